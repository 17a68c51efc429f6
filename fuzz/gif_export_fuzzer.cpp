// Fuzz target "gif_export": a GIF loaded from the input, every frame
// composed with settings taken from the input's last bytes, unpacked, and
// exported in every format into a temporary folder of this process.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/hostile_input.h"

namespace {

std::string& ExportFolder() {
  static std::string folder;
  return folder;
}

void RemoveExportFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(ExportFolder(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  vestrin::fuzz::LowerLimitsForFuzzing();
  std::string pattern = (std::filesystem::temp_directory_path() / "vestrin-fuzz-export-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  ExportFolder() = pattern;
  std::atexit(RemoveExportFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vestrin::fuzz::ComposeAndExport(data, size, ExportFolder());
  return 0;
}
