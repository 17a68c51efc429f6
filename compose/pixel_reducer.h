#pragma once
// The colour reduction of one colour mode, split so that whole rows can be
// worked without calls.

#include <cstdint>
#include <optional>
#include <utility>

#include "compose/compose_settings.h"
#include "compose/tone.h"
#include "imaging/color.h"

namespace vestrin {

// The working colour (a transparent pixel's background colour with all its
// bits, else a pixel's low 24 bits) mapped to the palette of the colour mode;
// ColorMode::kAsIs and unknown modes keep it as it is.
inline TColor ReduceWorkingColor(TColor working, ColorMode colorMode) {
  const int r = GetRValue(working);
  const int g = GetGValue(working);
  const int b = GetBValue(working);
  const auto level64 = [](int channel) { return static_cast<std::uint8_t>(channel / 85 * 85); };
  switch (colorMode) {
    case ColorMode::k64:
      // Each channel rounded down to a multiple of 85: 0x00, 0x55, 0xAA, 0xFF.
      return RGB(level64(r), level64(g), level64(b));
    case ColorMode::k4: {
      const int mean = (r + g + b) / 3;
      if (mean > 190) return 0xFFFFFF;
      if (mean > 127) return 0xC0C0C0;
      if (mean > 63) return 0x808080;
      return 0x000000;
    }
    case ColorMode::k2:
      return (r + g + b) / 3 > 127 ? 0xFFFFFF : 0x000000;
    default:
      return working;
  }
}

// Pixels that are not transparent, toned when a tone curve is given, reduced
// and given the flag bits `mark`: the pixel map of the compositor's draws.
// Neighbouring pixels mostly repeat a colour, so the last mapping is
// remembered.
class ReducedPixels {
 public:
  explicit ReducedPixels(ColorMode colorMode = ColorMode::kAsIs, std::optional<ToneCurve> tone = std::nullopt,
                         TColor mark = 0)
      : colorMode_(colorMode), tone_(std::move(tone)), mark_(mark), lastOut_(Map(lastIn_)) {}

  TColor operator()(TColor pixel) {
    if (pixel != lastIn_) {
      lastIn_ = pixel;
      lastOut_ = Map(pixel);
    }
    return lastOut_;
  }

 private:
  TColor Map(TColor pixel) const {
    const TColor drawn = DrawnColor(pixel);
    return ReduceWorkingColor(tone_ ? tone_->Color(drawn) : drawn, colorMode_) | mark_;
  }

  ColorMode colorMode_;
  std::optional<ToneCurve> tone_;
  TColor mark_;
  TColor lastIn_ = kOutsidePixel;
  TColor lastOut_;
};

}  // namespace vestrin
