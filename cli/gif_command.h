#pragma once
// `vestrin-cli gif FILE... -o OUTPUT.gif|DIR/ [--unpack]`: the document
// saved as a GIF file, as it stands or with every frame rebuilt as the
// whole screen (the unpack).

#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/output_report.h"

namespace vestrin::cli {

struct GifOptions {
  std::vector<std::string> inputs;
  std::string output;  // -o OUTPUT.gif or DIR/
  bool unpack = false;  // --unpack: every frame rebuilt as the whole screen first
  Verbosity verbosity = Verbosity::kNormal;
};

void DeclareGifOptions(CLI::App& app, GifOptions& options);

// Loads one input and writes it to the job's BASE with ".gif".
void GifOne(const GifOptions& options, const OutputJob& job, OutputReport& report);

Command GifCommand();

}  // namespace vestrin::cli
