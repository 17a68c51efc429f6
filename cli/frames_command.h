#pragma once
// `vestrin-cli frames FILE.gif -o BASE [--unpack]`: every frame's bitmap as a
// 24-bit BMP named BASE0000.bmp, BASE0001.bmp, ...; with --unpack, the frames
// as the unpack command rebuilds them (each the whole screen). Nothing is
// written when a name would be FILE.gif itself or the disk lacks room for
// all files; each file replaces an old one only once it is whole.

#include <string>
#include <vector>

#include "cli/cli_support.h"

namespace vestrin::cli {

// Everything the frames command is asked to do; new options go here, are
// read by ParseFramesOptions and used by RunFrames.
struct FramesOptions {
  std::string input;       // the file to read
  std::string outputBase;  // BASE of "%s%04d%s"
  bool unpack = false;     // --unpack: rebuild every frame as the whole screen first
};

FramesOptions ParseFramesOptions(const std::vector<std::string>& args);

// Writes the files; returns the exit status.
int RunFrames(const FramesOptions& options);

// The name of frame `index`: "%s%04d%s" from the base, the index and ".bmp".
std::string FrameFileName(const std::string& base, int index);

Command FramesCommand();

}  // namespace vestrin::cli
