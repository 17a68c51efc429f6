#pragma once
// Small helpers of the export tests: a scratch folder, file bytes, bitmaps
// given row by row, and the message of a failed call.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compose/color_reduction.h"
#include "export/export_settings.h"
#include "gif/gif_image.h"
#include "imaging/bitmap.h"

namespace vestrin::testing {

using Bytes = std::vector<std::uint8_t>;

// A packing mode as the tables write it: 1 = 64 colours, 2 = 4 colours,
// 3 = 2 colours, 4 = 2 colours in WBMP polarity; other numbers are none.
inline PackingMode Packing(int mode) { return static_cast<PackingMode>(mode); }

// A fresh folder under the system's temporary folder, removed with
// everything in it at the end of the test.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The full name of a file in the folder.
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // The names of the files in the folder, sorted.
  std::vector<std::string> FileNames() const;

 private:
  std::filesystem::path path_;
};

Bytes ReadBytes(const std::string& fileName);
void WriteBytes(const std::string& fileName, const Bytes& bytes);

// A bitmap whose rows are given top to bottom, each left to right.
TBitmap BitmapOfRows(std::initializer_list<std::initializer_list<TColor>> rows);

// The message of the vestrin::Error that the action throws, or
// "(no error)".
std::string ErrorMessageOf(const std::function<void()>& action);

// Names the cases of a parameterized test after their `what` field.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& param) const {
    return param.param.what;
  }
};

// Bytes as "0x02 0x08 0x02", for readable failure output.
std::string HexOf(const Bytes& bytes);

// Runs a shell command and collects its standard output (binary safe).
struct ShellResult {
  int exitCode = -1;  // the exit status, or -1 when it did not exit normally
  std::string out;
};
ShellResult RunShell(const std::string& command);

// Whether a program is found on the search path.
bool HasProgram(const std::string& name);

// A document whose frames are these bitmaps, each at (0, 0) unless placed
// otherwise; the screen spans them all.
struct FramePicture {
  TBitmap bitmap;
  TPoint topLeft{};
  TColor transparent = clNone;
  TDisposalMethod disposal = dmUndefined;
};
std::unique_ptr<TGIFImage> DocumentOf(const std::vector<FramePicture>& frames);
std::unique_ptr<TGIFImage> DocumentOf(const std::vector<TBitmap>& frames);

// The export dialogs answered by the test: a fixed file name (or a cancel)
// and a fixed answer to the question, with every call recorded.
class FakeExportDialogs final : public ExportDialogs {
 public:
  struct Call {
    std::string first;
    std::string second;
  };

  explicit FakeExportDialogs(std::optional<std::string> fileName, bool answer = true)
      : fileName_(std::move(fileName)), answer_(answer) {}

  std::optional<std::string> ChooseFileName(const std::string& filter, const std::string& extension) override {
    saveDialogs.push_back({filter, extension});
    return fileName_;
  }
  bool AskQuestion(const std::string& caption, const std::string& text) override {
    questions.push_back({caption, text});
    return answer_;
  }

  std::vector<Call> saveDialogs;  // filter, extension
  std::vector<Call> questions;    // caption, text

 private:
  std::optional<std::string> fileName_;
  bool answer_;
};

}  // namespace vestrin::testing
