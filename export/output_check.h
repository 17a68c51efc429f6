#pragma once
// The checks made before the first file of an export (or of the frames of
// `vestrin-cli frames`) is written: no output may be the file the document
// was read from, and the file systems must have room for everything.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imaging/file_system.h"

namespace vestrin {

// A file a command is about to write, with its exact size in bytes.
struct PlannedFile {
  std::string name;
  std::int64_t bytes = 0;
};

// Refuses, with a vestrin::Error and nothing written:
// - an output name that leads to the input file (same device and inode,
//   through symbolic and hard links too): kOutputIsInput;
// - an output that exists and may not be written, or a name the system
//   cannot follow (see WriteRefusal): kCannotCreateFile with the reason;
// - files that need more room than their file system has free:
//   kNotEnoughSpace with both figures. The room needed is counted in whole
//   blocks, file after file in the order written: each file's new content
//   is made before the old file it replaces goes, so the need is the
//   largest amount the run holds at any one time.
// Names leading to a device or a FIFO need no room; a folder that cannot be
// asked (it does not exist, say) is left to the write's own error.
void CheckOutputFiles(const std::vector<PlannedFile>& files, const std::optional<FileIdentity>& input);

}  // namespace vestrin
