#include "compose/color_reduction.h"

#include "compose/frame_draw.h"
#include "compose/pixel_reducer.h"

namespace vestrin {

TColor ReduceColor(TColor color, int colorMode, TColor transparent, TColor background, bool* isTransparent) {
  const bool transparentPixel = TransparentTest(transparent, TransparencyMatch::kLow24Bits)(color);
  if (isTransparent != nullptr) *isTransparent = transparentPixel;
  return ReduceWorkingColor(transparentPixel ? background : DrawnColor(color), colorMode);
}

int ColorCode(TColor color, int packingMode) {
  switch (packingMode) {
    case 1:
      // Red in bits 5-4, green in bits 3-2, blue in bits 1-0.
      return GetRValue(color) / 85 * 16 + GetGValue(color) / 85 * 4 + GetBValue(color) / 85;
    case 2:
      // The whole value is compared: only the three greys and white have codes.
      if (color == 0x808080) return 1;
      if (color == 0xC0C0C0) return 2;
      if (color == 0xFFFFFF) return 3;
      return 0;
    default:
      // Packing modes 3 and 4: exact white is 0, every other value 1.
      return color == 0xFFFFFF ? 0 : 1;
  }
}

}  // namespace vestrin
