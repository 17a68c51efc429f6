#pragma once
// The settings of the result compositor, given with each call.

#include <cstdint>

#include "imaging/color.h"

namespace vestrin {

// The palette a result is reduced to.
enum class ColorMode : std::uint8_t {
  kAsIs = 0,  // every 24-bit colour as it is
  k64 = 1,    // 64 colours: each channel 0x00, 0x55, 0xAA or 0xFF
  k4 = 2,     // black, 0x808080, 0xC0C0C0 and white
  k2 = 3,     // black and white
};

struct ComposeSettings {
  // Columns added at the left, rows added at the top, columns added at the
  // right, rows added at the bottom; negative values cut. -30000..30000.
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  // Replay the frames before the wanted one from the last key frame, so
  // that frames holding only what changed show the whole picture.
  bool optimization = true;
  ColorMode colorMode = ColorMode::k2;
  // What transparent pixels and the margins show, before reduction.
  TColor background = clWhite;
};

}  // namespace vestrin
