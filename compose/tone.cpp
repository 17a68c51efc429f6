/*
 * Turns tone settings into a 256-entry lookup table, stretched between level bounds measured from
 * a picture. CountCodes adds rows to a histogram that the caller starts at zero, AutoLevelBounds
 * reads the bounds from its two ends, and the ToneCurve constructor works them into the table
 * once, leaving one lookup per channel.
 */
#include "compose/tone.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "imaging/color.h"

namespace vestrin {

LevelBounds AutoLevelBounds(const CodeHistogram& histogram) {
  std::uint64_t total = 0;
  for (const std::uint64_t n : histogram) total += n;
  if (total == 0) return {};
  // The values in 0.5 % of the total, at least one.
  const std::uint64_t tail = std::max<std::uint64_t>(1, total / 200);
  LevelBounds bounds;
  std::uint64_t seen = 0;
  for (int code = 0; code < 256; ++code) {
    seen += histogram[static_cast<std::size_t>(code)];
    // With 1000 counted values the tail is 5: counts of 3, 1 and 4 at codes 0, 1 and 2 put black
    // at 2.
    if (seen >= tail) {
      bounds.black = code;
      break;
    }
  }
  seen = 0;
  for (int code = 255; code >= 0; --code) {
    seen += histogram[static_cast<std::size_t>(code)];
    if (seen >= tail) {
      bounds.white = code;
      break;
    }
  }
  // Equal bounds, as from a picture of one grey, would make ToneCurve divide by zero.
  if (bounds.white <= bounds.black) return {};
  return bounds;
}

void CountCodes(const TColor* row, int width, CodeHistogram& histogram, TColor only) {
  for (int x = 0; x < width; ++x) {
    if ((row[x] & only) != only) continue;
    ++histogram[GetRValue(row[x])];
    ++histogram[GetGValue(row[x])];
    ++histogram[GetBValue(row[x])];
  }
}

ToneCurve::ToneCurve(const ToneSetting& setting, LevelBounds bounds) {
  const int brightness = std::clamp(setting.brightness, -100, 100);
  const int contrast = std::clamp(setting.contrast, -100, 100);
  if (!setting.autoLevels) bounds = {};
  for (int code = 0; code < 256; ++code) {
    double v = code;
    if (bounds != LevelBounds{}) v = (v - bounds.black) * 255.0 / (bounds.white - bounds.black);
    v = std::clamp(std::round(v), 0.0, 255.0);
    if (contrast != 0) {
      if (contrast == 100) {
        v = v > 127.5 ? 255 : 0;
      } else {
        // Contrast 50 gives slope 2, taking code 100 to 72.5, rounded to 73; -100 gives slope 0,
        // so every code becomes 128.
        const double slope = contrast < 0 ? (100.0 + contrast) / 100.0 : 100.0 / (100.0 - contrast);
        v = std::clamp(std::round(127.5 + (v - 127.5) * slope), 0.0, 255.0);
      }
    }
    if (brightness != 0) v = std::clamp(std::round(v + brightness * 255.0 / 100.0), 0.0, 255.0);
    if (setting.invert) v = 255 - v;
    table_[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(v);
  }
}

}  // namespace vestrin
