#pragma once
// Tone controls applied to a picture before it is reduced: brightness,
// contrast, levels and invert, as one table per channel code.

#include <array>
#include <cstdint>

#include "compose/compose_settings.h"
#include "imaging/bitmap.h"

namespace vestrin {

// The counts of each channel code (all three channels of every pixel).
using CodeHistogram = std::array<std::uint64_t, 256>;

// The bounds of the darkest and the lightest 0.5 % of the counted values
// (LevelBounds, compose/compose_settings.h); {0, 255} when nothing is
// counted or the two meet.
[[nodiscard]] LevelBounds AutoLevelBounds(const CodeHistogram& histogram);

// Adds the channel codes (low 24 bits) of the `width` pixels of a row that
// carry every flag bit of `only` (all of them for 0) to the histogram.
void CountCodes(const TColor* row, int width, CodeHistogram& histogram, TColor only = 0);

// The code each channel code becomes: levels (bounds to 0..255, with the
// automatic levels only), then contrast (the slope (100 + c) / 100 below 0,
// 100 / (100 - c) above, around 127.5; 100 a threshold), then brightness
// (b × 255 / 100 added), then invert (255 - code); each step rounded and
// kept within 0..255. With the setting off, every code stays itself.
class ToneCurve {
 public:
  ToneCurve(const ToneSetting& setting, LevelBounds bounds);
  [[nodiscard]] std::uint8_t operator()(int code) const { return table_[static_cast<std::size_t>(code & 0xFF)]; }
  // A colour's three channels through the table; the high byte is kept.
  [[nodiscard]] TColor Color(TColor color) const {
    return (color & 0xFF000000U) | RGB((*this)(GetRValue(color)), (*this)(GetGValue(color)), (*this)(GetBValue(color)));
  }

 private:
  std::array<std::uint8_t, 256> table_{};
};

}  // namespace vestrin
