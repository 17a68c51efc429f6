/*
 * Rewrites the opaque pixels of a bitmap in place with colours of a given palette.
 * MapBitmapToPalette picks one of three paths: plain nearest colour, a position-dependent shift
 * before the nearest colour (MapThreshold), or error diffusion (MapDiffused). They share
 * NearestColor, which searches the palette by channel codes and remembers its answers for the
 * length of one call. Diffusion measures its errors in linear light but still searches in codes,
 * and it depends on pixels being visited left to right and top to bottom.
 */
#include "gifwrite/palette_mapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#include "compose/blue_noise.h"
#include "compose/linear_light.h"

namespace vestrin {

namespace {

// The nearest palette colour of a colour, remembered.
class NearestColor {
 public:
  // Keeps a reference, so the palette must outlive this object and stay unchanged, or the
  // remembered indices no longer fit.
  explicit NearestColor(const std::vector<TColor>& palette) : palette_(palette) {}

  // Channels have to be within 0..255, as the key narrows them to bytes. An empty palette would
  // give index 0, which is why MapBitmapToPalette returns early for one.
  int operator()(int r, int g, int b) {
    const TColor key = RGB(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
    if (const auto at = cache_.find(key); at != cache_.end()) return at->second;
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette_.size(); ++i) {
      const TColor c = palette_[i];
      const long dr = GetRValue(c) - r;
      const long dg = GetGValue(c) - g;
      const long db = GetBValue(c) - b;
      const long distance = dr * dr + dg * dg + db * db;
      // Strictly less, so among equally near colours the lowest index wins and the result does not
      // depend on the order of the pixels.
      if (bestDistance < 0 || distance < bestDistance) {
        bestDistance = distance;
        best = static_cast<int>(i);
      }
    }
    cache_.emplace(key, best);
    return best;
  }

 private:
  const std::vector<TColor>& palette_;
  std::unordered_map<TColor, int> cache_;
};

// The mean distance of a palette colour to its nearest other, in channel
// codes: how far a threshold moves a pixel.
int PaletteSpacing(const std::vector<TColor>& palette) {
  // A lone colour has no other to measure against; spacing 0 makes the thresholds shift nothing.
  if (palette.size() < 2) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    long nearest = -1;
    for (std::size_t j = 0; j < palette.size(); ++j) {
      if (i == j) continue;
      const long dr = GetRValue(palette[i]) - GetRValue(palette[j]);
      const long dg = GetGValue(palette[i]) - GetGValue(palette[j]);
      const long db = GetBValue(palette[i]) - GetBValue(palette[j]);
      const long d = dr * dr + dg * dg + db * db;
      if (nearest < 0 || d < nearest) nearest = d;
    }
    sum += std::sqrt(static_cast<double>(nearest));
  }
  // Dividing by the root of 3 turns a distance in the colour cube into a step per channel: black
  // and white are about 441.7 apart, which gives 255.
  return static_cast<int>(std::lround(sum / static_cast<double>(palette.size()) / std::sqrt(3.0)));
}

// Holds the values 0..63 once each, so over a full 8 × 8 tile the shifts balance out around zero.
constexpr std::array<std::array<int, 8>, 8> kBayer = {{{0, 32, 8, 40, 2, 34, 10, 42},
                                                       {48, 16, 56, 24, 50, 18, 58, 26},
                                                       {12, 44, 4, 36, 14, 46, 6, 38},
                                                       {60, 28, 52, 20, 62, 30, 54, 22},
                                                       {3, 35, 11, 43, 1, 33, 9, 41},
                                                       {51, 19, 59, 27, 49, 17, 57, 25},
                                                       {15, 47, 7, 39, 13, 45, 5, 37},
                                                       {63, 31, 55, 23, 61, 29, 53, 21}}};

// `cells` is the number of threshold levels, and thresholdAt has to return 0..cells - 1 for the
// shift to stay within half the spacing. The same shift goes to the three channels of a pixel.
template <typename Threshold>
void MapThreshold(TBitmap& bitmap, const std::vector<TColor>& palette,
                  int cells, Threshold thresholdAt) {
  NearestColor nearest(palette);
  const int spacing = PaletteSpacing(palette);
  for (int y = 0; y < bitmap.Height(); ++y) {
    TColor* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      // With 64 cells and spacing 40, threshold 0 gives -63 * 40 / 128 = -19 and threshold 63
      // gives 19. The 2t + 1 takes the middle of a level, which makes the range symmetric.
      if (IsTransparentPixel(row[x])) continue;
      // The threshold's place in the cells, -1/2..1/2, times the spacing.
      const int shift = static_cast<int>((2 * std::int64_t{thresholdAt(x, y)} + 1 - cells) * spacing / (2 * cells));
      const auto moved = [&](std::uint8_t code) { return std::clamp(code + shift, 0, 255); };
      row[x] = palette[static_cast<std::size_t>(nearest(moved(GetRValue(row[x])), moved(GetGValue(row[x])),
                                                        moved(GetBValue(row[x]))))];
    }
  }
}

// Error diffusion in linear light: `spread` lists (dx, dy, weight) with the
// weights' sum `total`, which may be less than their denominator (Atkinson
// passes on 6/8).
struct Spread {
  int dx;
  int dy;
  int weight;
};

// An error buffer of three rows is used as a ring: row y reads slot y % 3 and passes errors to the
// slots of y + 1 and y + 2. A spread reaching further down than two rows would land in a slot
// still in use.
template <std::size_t N>
void MapDiffused(TBitmap& bitmap, const std::vector<TColor>& palette,
                 const std::array<Spread, N>& spread, int denominator) {
  const std::array<int, 256>& light = LinearLight();
  NearestColor nearest(palette);
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  // Errors of three rows ahead (Atkinson reaches two rows down), 3 channels.
  const std::size_t stride = static_cast<std::size_t>(width + 4) * 3;
  std::vector<int> errors(stride * 3, 0);
  for (int y = 0; y < height; ++y) {
    TColor* row = bitmap.Row(y);
    int* now = errors.data() + stride * static_cast<std::size_t>(y % 3);
    for (int x = 0; x < width; ++x) {
      // Errors that reached a transparent pixel are dropped here, not passed on, and vanish when
      // the row's slot is cleared.
      if (IsTransparentPixel(row[x])) continue;
      int* e = now + static_cast<std::size_t>(x + 2) * 3;
      // Must be read before row[x] is overwritten, since the error is the difference between this
      // wanted light and the chosen colour's.
      const std::array<int, 3> wanted = {light[GetRValue(row[x])] + e[0], light[GetGValue(row[x])] + e[1],
                                         light[GetBValue(row[x])] + e[2]};
      const int index = nearest(CodeOfLight(wanted[0]), CodeOfLight(wanted[1]), CodeOfLight(wanted[2]));
      const TColor chosen = palette[static_cast<std::size_t>(index)];
      const std::array<int, 3> got = {light[GetRValue(chosen)], light[GetGValue(chosen)], light[GetBValue(chosen)]};
      row[x] = chosen;
      for (const Spread& s : spread) {
        // Shares that would leave the picture are discarded, not given to other neighbours.
        if (x + s.dx < 0 || x + s.dx >= width || y + s.dy >= height) continue;
        int* to = errors.data() + stride * static_cast<std::size_t>((y + s.dy) % 3) +
                  static_cast<std::size_t>(x + s.dx + 2) * 3;
        for (std::size_t c = 0; c < 3; ++c) {
          // The clamp keeps colours the palette cannot reach from piling up an ever larger error.
          // Division truncates: an error of 10 under Floyd-Steinberg passes on 4, 1, 3 and 0.
          // Atkinson hands on 6/8 by design: of 80, six neighbours get 10 each.
          to[c] += std::clamp(wanted[c] - got[c], -kFullLight, kFullLight) * s.weight / denominator;
        }
      }
    }
    // The slot serves row y + 3 next, so errors left in it would be added there a second time.
    std::fill(now, now + stride, 0);
  }
}

}  // namespace

void MapBitmapToPalette(TBitmap& bitmap, const std::vector<TColor>& palette, DitherMode dither) {
  if (palette.empty()) return;
  switch (dither) {
    case DitherMode::kOrdered:
      MapThreshold(bitmap, palette, 64,
                   [](int x, int y) { return kBayer[static_cast<std::size_t>(y % 8)][static_cast<std::size_t>(x % 8)]; });
      return;
    case DitherMode::kBlueNoise: {
      const std::vector<std::uint16_t>& mask = BlueNoiseMask();
      // The mask is stored row by row and repeated across the picture by the remainders.
      MapThreshold(bitmap, palette, kBlueNoiseSide * kBlueNoiseSide, [&](int x, int y) {
        return static_cast<int>(mask[static_cast<std::size_t>((y % kBlueNoiseSide) * kBlueNoiseSide + x % kBlueNoiseSide)]);
      });
      return;
    }
    case DitherMode::kFloydSteinberg:
      MapDiffused(bitmap, palette,
                  std::array<Spread, 4>{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}}, 16);
      return;
    case DitherMode::kAtkinson:
      MapDiffused(bitmap, palette,
                  std::array<Spread, 6>{{{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}}, 8);
      return;
    default: {
      NearestColor nearest(palette);
      for (int y = 0; y < bitmap.Height(); ++y) {
        TColor* row = bitmap.Row(y);
        // Runs of equal pixels skip even the cache lookup. The start value must differ from any
        // stored opaque pixel, as an equal one would receive the initial lastOut.
        TColor lastIn = kOutsidePixel;
        TColor lastOut = 0;
        for (int x = 0; x < bitmap.Width(); ++x) {
          if (IsTransparentPixel(row[x])) continue;
          if (row[x] != lastIn) {
            lastIn = row[x];
            lastOut = palette[static_cast<std::size_t>(nearest(GetRValue(row[x]), GetGValue(row[x]), GetBValue(row[x])))];
          }
          row[x] = lastOut;
        }
      }
      return;
    }
  }
}

}  // namespace vestrin
