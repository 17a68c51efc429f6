// Inputs that the fuzz targets found (tests/data/regressions/) and the public
// corpus, replayed through the fuzz targets' own routines with the fuzzing
// limits: each must load or fail with a clear error, and every invariant
// that the fuzz targets check must hold. A .lzw file is a bare LZW stream of
// the "lzw" target; any other file goes through "gif_load", "gif_export" and
// "picture_load".

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "fuzz/hostile_input.h"
#include "tests/support/limits_guard.h"

namespace vestrin::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> FilesUnder(const fs::path& folder, const std::vector<std::string>& extensions) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string extension = entry.path().extension().string();
    if (extensions.empty() || std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

class HostileInput : public ::testing::Test {
 protected:
  void SetUp() override {
    fuzz::LowerLimitsForFuzzing();
    folder_ = fs::temp_directory_path() / ("vestrin-hostile-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs the routines of the fuzz targets that take this kind of input; a
  // HarnessFailure or any exception but vestrin::Error fails the test.
  void Replay(const fs::path& path) {
    SCOPED_TRACE(path.string());
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    try {
      if (path.extension() == ".lzw" || path.extension() == ".giflzw") {
        fuzz::DecodeLzwStream(bytes.data(), bytes.size());
      } else {
        fuzz::LoadAndDecode(bytes.data(), bytes.size());
        fuzz::ComposeAndExport(bytes.data(), bytes.size(), folder_.string());
        fuzz::ReadPictureInput(bytes.data(), bytes.size());
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }

  LimitsGuard guard_;
  fs::path folder_;
};

TEST_F(HostileInput, FoundByFuzzing) {
  const std::vector<fs::path> files = FilesUnder(VESTRIN_REGRESSION_DIR, {});
  ASSERT_FALSE(files.empty()) << "no regression files in " << VESTRIN_REGRESSION_DIR;
  for (const fs::path& file : files) Replay(file);
}

TEST_F(HostileInput, PublicCorpus) {
  const std::vector<fs::path> files = FilesUnder(VESTRIN_CORPUS_DIR, {".gif", ".giflzw"});
  ASSERT_FALSE(files.empty()) << "no GIF files in " << VESTRIN_CORPUS_DIR;
  for (const fs::path& file : files) Replay(file);
}

}  // namespace
}  // namespace vestrin::test
