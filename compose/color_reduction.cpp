#include "compose/color_reduction.h"

#include "compose/pixel_reducer.h"

namespace vestrin {

std::optional<PackingMode> PackingModeFor(ColorMode colorMode) {
  switch (colorMode) {
    case ColorMode::k64:
      return PackingMode::k64Colors;
    case ColorMode::k4:
      return PackingMode::k4Colors;
    case ColorMode::k2:
      return PackingMode::k2Colors;
    default:
      return std::nullopt;
  }
}

TColor ReduceColor(TColor pixel, ColorMode colorMode, TColor background, bool* isTransparent) {
  const bool transparentPixel = IsTransparentPixel(pixel);
  if (isTransparent != nullptr) *isTransparent = transparentPixel;
  return ReduceWorkingColor(transparentPixel ? background : DrawnColor(pixel), colorMode);
}

int ColorCode(TColor color, PackingMode packingMode) {
  switch (packingMode) {
    case PackingMode::k64Colors:
      // Red in bits 5-4, green in bits 3-2, blue in bits 1-0.
      return GetRValue(color) / 85 * 16 + GetGValue(color) / 85 * 4 + GetBValue(color) / 85;
    case PackingMode::k4Colors:
      // The whole value is compared: only the three greys and white have codes.
      if (color == 0x808080) return 1;
      if (color == 0xC0C0C0) return 2;
      if (color == 0xFFFFFF) return 3;
      return 0;
    default:
      // Two colours, either polarity: exact white is 0, every other value 1;
      // the WBMP writer inverts the bits.
      return color == 0xFFFFFF ? 0 : 1;
  }
}

}  // namespace vestrin
