#pragma once
// The packed pixel codes of the phone formats turned back into colours.

#include <cstdint>
#include <span>

#include "compose/color_reduction.h"
#include "imaging/bitmap.h"

namespace vestrin {

// The colour a pixel code stands for in a packing mode: the colour that
// ColorCode gives the code for, one of the palette of the colour mode.
// Mode 1: red, green and blue levels (0, 0x55, 0xAA, 0xFF) in bits 5-4, 3-2
// and 1-0; mode 2: black, 0x808080, 0xC0C0C0, white; mode 3: 0 white,
// 1 black; mode 4 (WBMP polarity): 1 white, 0 black.
TColor ColorOfCode(unsigned code, PackingMode packingMode);

// Fills the bitmap (its size is the picture's) from packed rows of
// `rowWidth` pixels each, rowWidth a whole number of the mode's pixel groups
// and at least the bitmap's width; the pixels past the width are dropped.
// `data` holds exactly the frame's bytes.
void UnpackPhoneRaster(std::span<const std::uint8_t> data, PackingMode packingMode, std::int64_t rowWidth, TBitmap& bitmap);

}  // namespace vestrin
