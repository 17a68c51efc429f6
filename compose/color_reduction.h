#pragma once
// Colour reduction to the palette of a colour mode, and the pixel codes of
// the phone formats.

#include <cstdint>
#include <optional>

#include "compose/compose_settings.h"
#include "imaging/color.h"

namespace vestrin {

// How the phone formats code the pixels of a reduced result.
enum class PackingMode : std::uint8_t {
  k64Colors = 1,     // 6 bits a pixel, 4 pixels in 3 bytes
  k4Colors = 2,      // 2 bits a pixel
  k2Colors = 3,      // 1 bit a pixel, white is 0
  k2ColorsWbmp = 4,  // 1 bit a pixel, white is 1 (WBMP polarity)
};

// The packing mode that holds the colours of a colour mode: "64" 6 bits,
// "4" 2 bits, "2" 1 bit; none for "as is" and unknown modes.
[[nodiscard]] std::optional<PackingMode> PackingModeFor(ColorMode colorMode);

// Maps a source pixel to the palette of the colour mode. A pixel with the
// transparency mark (kTransparentPixel) is transparent, whatever its colour:
// it becomes `background` reduced like any other colour, and *isTransparent
// (when given) says so. Unknown modes keep the colour as "as is" does.
TColor ReduceColor(TColor pixel, ColorMode colorMode, TColor background, bool* isTransparent = nullptr);

// The code of an already reduced colour in a packing mode: 0..63, 0..3, or
// 0 and 1.
int ColorCode(TColor color, PackingMode packingMode);

}  // namespace vestrin
