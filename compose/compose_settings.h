#pragma once
// What the result compositor reads from the window at each call.

#include "imaging/color.h"

namespace vestrin {

// Colour modes: the items of "Цветность".
enum ColorMode : int { kColorAsIs = 0, kColor64 = 1, kColor4 = 2, kColor2 = 3 };

struct ComposeSettings {
  int left = 0;    // CSELeft
  int top = 0;     // CSEUp
  int right = 0;   // CSERight
  int bottom = 0;  // CSEDown
  bool optimization = true;  // CBFull, "Поддерживать оптимизацию"
  int colorMode = kColor2;   // RGColor item index
  TColor background = clWhite;  // DlgColor colour
};

}  // namespace vestrin
