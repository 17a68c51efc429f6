#pragma once
// The settings of the export command, and the two dialogs it runs.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compose/compose_settings.h"
#include "export/output_check.h"

namespace vestrin {

// The file formats of the export.
enum class ExportFormat : std::uint8_t {
  kEmsM = 0,   // "EMS (M)": a picture file per frame
  kEmaM = 1,   // "EMA (M)": one animation file
  kBmp = 2,    // "BMP": a 24-bit bitmap file per frame
  kWbmp = 3,   // "WBMP": a wireless bitmap file per frame
  kEmsSe = 4,  // "EMS (SE)": one black-and-white animation file
  kGif = 5,    // "GIF": one animated GIF file with the document's delays and loop count
};

struct ExportSettings {
  ExportFormat format = ExportFormat::kEmaM;
  // All frames, or the frame `currentFrame` alone.
  bool allFrames = true;
  int currentFrame = 0;
  // Keep the composed width in the headers and never ask about the width:
  // the pixel data are widened to whole pixel groups all the same.
  bool smoothWidth = false;
  // Animation cycles (0..15) and the pause between frames (0..255), as the
  // animation headers store them.
  int cycles = 0;
  int pause = 10;
  ComposeSettings compose;  // margins, optimization, colour mode, background
};

// The dialogs of the export command; the window shows real ones, tests and
// the command line answer them directly.
class ExportDialogs {
 public:
  virtual ~ExportDialogs() = default;
  // The save dialog with one filter entry ("EMA(WBMP)|*.ema"); the chosen
  // name, or none when the user cancels.
  [[nodiscard]] virtual std::optional<std::string> ChooseFileName(const std::string& filter,
                                                                  const std::string& extension) = 0;
  // The Yes/No question; true for Yes.
  [[nodiscard]] virtual bool AskQuestion(const std::string& caption, const std::string& text) = 0;
  // After each frame is written (its own file, or its part of the animation
  // file): `done` of the `total` frames of the range. False stops the
  // export there; the default goes on.
  [[nodiscard]] virtual bool FrameWritten(int done, int total) {
    (void)done;
    (void)total;
    return true;
  }
  // The files the export is about to write, after its own checks and before
  // the first byte; an exception refuses them, and nothing is written. The
  // default takes them.
  virtual void FilesPlanned(const std::vector<PlannedFile>& files) { (void)files; }
};

// Dialogs answered without asking anyone: the save dialog with one fixed
// name, the question with one fixed answer.
class FixedAnswerDialogs : public ExportDialogs {
 public:
  FixedAnswerDialogs(std::string fileName, bool answer) : fileName_(std::move(fileName)), answer_(answer) {}
  std::optional<std::string> ChooseFileName(const std::string&, const std::string&) override { return fileName_; }
  bool AskQuestion(const std::string&, const std::string&) override { return answer_; }

 private:
  std::string fileName_;
  bool answer_;
};

}  // namespace vestrin
