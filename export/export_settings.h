#pragma once
// What the export command reads from the window, and the two dialogs it runs.

#include <optional>
#include <string>

#include "compose/compose_settings.h"

namespace vestrin {

// Export formats: the items of "Формат".
enum ExportFormat : int { kFormatEmsM = 0, kFormatEmaM = 1, kFormatBmp = 2, kFormatWbmp = 3, kFormatEmsSe = 4 };

struct ExportSettings {
  int format = kFormatEmaM;    // RGFmt item index
  bool allFrames = true;       // RGPack: false "Один", true "Все"
  int frameSpin = 0;           // SpinEit value, the frame for "Один"
  bool smoothWidth = false;    // CBGoodL, "Плавная ширина"
  int cycles = 0;              // CSECycles, 0..15
  int pause = 10;              // CSEPause, 0..255
  ComposeSettings compose;     // margins, optimization, colour mode, background
};

// The dialogs of the export command; the window shows real ones, tests and
// the command line answer them directly.
class ExportDialogs {
 public:
  virtual ~ExportDialogs() = default;
  // The save dialog with one filter entry ("EMA(WBMP)|*.ema"); the chosen
  // name, or none when the user cancels.
  virtual std::optional<std::string> ChooseFileName(const std::string& filter, const std::string& extension) = 0;
  // The Yes/No question; true for Yes.
  virtual bool AskQuestion(const std::string& caption, const std::string& text) = 0;
};

}  // namespace vestrin
