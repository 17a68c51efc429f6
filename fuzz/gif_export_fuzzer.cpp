// Fuzz target "gif_export": a GIF loaded from the input, every frame
// composed with settings taken from the input's last bytes, unpacked, and
// exported in the format the settings choose into a temporary folder of
// this process.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/hostile_input.h"
#include "imaging/limits.h"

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
  // Every input composes, scales and reduces each frame several times over:
  // pictures of at most 128 × 128 keep it at a few hundred inputs a second
  // (a larger picture is refused with the size error, which is fuzzed too).
  if (std::getenv("VESTRIN_FUZZ_PROGRAM_LIMITS") == nullptr) vestrin::Limits().maxBitmapPixels = std::int64_t{1} << 14;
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
