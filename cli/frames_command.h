#pragma once
// `vestrin-cli frames FILE... -o BASE|DIR/ [--unpack]`: every frame's
// bitmap as a 24-bit BMP named BASE0000.bmp, BASE0001.bmp, ...; with
// --unpack, the frames as the unpack command rebuilds them (each the whole
// screen). Nothing is written when a name would be FILE itself or the
// disk lacks room for all files; each file replaces an old one only once it
// is whole.

#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/output_report.h"

namespace vestrin::cli {

// Everything the frames command is asked to do; a new option is a member
// here and one declaration in DeclareFramesOptions.
struct FramesOptions {
  std::vector<std::string> inputs;  // the files to read
  std::string output;               // -o BASE or DIR/
  bool unpack = false;              // --unpack: rebuild every frame as the whole screen first
  Verbosity verbosity = Verbosity::kNormal;
};

void DeclareFramesOptions(CLI::App& app, FramesOptions& options);

// Writes the files of one input.
void FramesOne(const FramesOptions& options, const OutputJob& job, OutputReport& report);

// The name of frame `index`: the base, the index in four digits and ".bmp"
// (OutputFileName: a base ending in ".BMP" keeps it as written).
std::string FrameFileName(const std::string& base, int index);

Command FramesCommand();

}  // namespace vestrin::cli
