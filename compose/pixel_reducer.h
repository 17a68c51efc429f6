#pragma once
// The colour reduction of one frame's pixels, with the frame's transparent
// colour and the background colour fixed: what ReduceColor does for every
// pixel, split so that whole rows can be worked without calls.

#include "compose/compose_settings.h"
#include "imaging/color.h"

namespace vestrin {

class PixelReducer {
 public:
  PixelReducer(int colorMode, TColor transparent, TColor background)
      : colorMode_(colorMode),
        hasTransparent_(transparent != clNone),
        transparentRgb_(transparent & kColorRgbMask),
        background_(background),
        reducedBackground_(ReduceWorking(background, colorMode)) {}

  // Whether a source pixel is transparent: its low 24 bits equal those of the
  // transparent colour (never when that is clNone).
  bool IsTransparent(TColor pixel) const { return hasTransparent_ && (pixel & kColorRgbMask) == transparentRgb_; }

  // The reduced colour of a pixel that is not transparent.
  TColor ReduceOpaque(TColor pixel) const { return ReduceWorking(pixel & kColorRgbMask, colorMode_); }

  // What ReduceColor gives for any pixel: a transparent one becomes the
  // background colour, reduced.
  TColor Reduce(TColor pixel) const { return IsTransparent(pixel) ? reducedBackground_ : ReduceOpaque(pixel); }

  // The background colour reduced to the colour mode (bits 24-31 as the
  // background colour has them in mode "Как есть").
  TColor ReducedBackground() const { return reducedBackground_; }
  TColor Background() const { return background_; }

  // The working colour (a transparent pixel's background colour with all its
  // bits, else the pixel's low 24 bits) mapped to the palette of the mode.
  static TColor ReduceWorking(TColor working, int colorMode) {
    const int r = GetRValue(working);
    const int g = GetGValue(working);
    const int b = GetBValue(working);
    switch (colorMode) {
      case kColor64:
        // Each channel rounded down to a multiple of 85: 0x00, 0x55, 0xAA, 0xFF.
        return RGB(Level64(r), Level64(g), Level64(b));
      case kColor4: {
        const int mean = (r + g + b) / 3;
        if (mean > 190) return 0xFFFFFF;
        if (mean > 127) return 0xC0C0C0;
        if (mean > 63) return 0x808080;
        return 0x000000;
      }
      case kColor2:
        return (r + g + b) / 3 > 127 ? 0xFFFFFF : 0x000000;
      default:
        return working;
    }
  }

 private:
  static constexpr std::uint8_t Level64(int channel) { return static_cast<std::uint8_t>(channel / 85 * 85); }

  int colorMode_;
  bool hasTransparent_;
  TColor transparentRgb_;
  TColor background_;
  TColor reducedBackground_;
};

}  // namespace vestrin
