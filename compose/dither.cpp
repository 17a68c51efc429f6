#include "compose/dither.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "compose/blue_noise.h"
#include "compose/linear_light.h"
#include "compose/pixel_reducer.h"

namespace vestrin {

namespace {

// Rec. 709 weights of red, green and blue in 1/32768; they add up to
// exactly 32768, so that a grey's luminance is its own light.
constexpr std::uint32_t kRedWeight = 6966;
constexpr std::uint32_t kGreenWeight = 23436;
constexpr std::uint32_t kBlueWeight = 2366;
static_assert(kRedWeight + kGreenWeight + kBlueWeight == 32768);

// The palette of a colour mode in working values, all linear light: the
// levels of one channel ("64") or of the relative luminance ("4" and "2"),
// ascending, and the colour each level stands for.
struct Palette {
  int channels = 1;  // working values a pixel has: 3 per channel, or 1 luminance
  std::array<int, 4> levels{};
  std::array<std::uint8_t, 4> codes{};  // the channel code of each level ("64")
  std::array<TColor, 4> colors{};       // the colour of each level ("4" and "2")
  int count = 0;
  const std::array<int, 256>* light = &LinearLight();

  int Top() const { return levels[static_cast<std::size_t>(count - 1)]; }

  // The pixel's working values.
  void Split(TColor c, std::array<int, 3>& values) const {
    const std::array<int, 256>& l = *light;
    if (channels == 3) {
      values = {l[GetRValue(c)], l[GetGValue(c)], l[GetBValue(c)]};
    } else {
      const std::uint32_t weighted = kRedWeight * static_cast<std::uint32_t>(l[GetRValue(c)]) +
                                     kGreenWeight * static_cast<std::uint32_t>(l[GetGValue(c)]) +
                                     kBlueWeight * static_cast<std::uint32_t>(l[GetBValue(c)]);
      values[0] = static_cast<int>((weighted + 16384) >> 15);
    }
  }

  // The colour of the chosen levels, one per working value.
  TColor Join(const std::array<int, 3>& level) const {
    if (channels == 3) {
      return RGB(codes[static_cast<std::size_t>(level[0])], codes[static_cast<std::size_t>(level[1])],
                 codes[static_cast<std::size_t>(level[2])]);
    }
    return colors[static_cast<std::size_t>(level[0])];
  }

  // The levels of a colour of the palette, as Join made it; false for a
  // colour that is none of the palette's.
  bool LevelsOf(TColor c, std::array<int, 3>& level) const {
    if (channels == 3) {
      const std::array<int, 3> channelCodes = {GetRValue(c), GetGValue(c), GetBValue(c)};
      for (std::size_t i = 0; i < 3; ++i) {
        if (channelCodes[i] % 0x55 != 0 || (c >> 24) != 0) return false;
        level[i] = channelCodes[i] / 0x55;
      }
      return true;
    }
    for (int i = 0; i < count; ++i) {
      if (colors[static_cast<std::size_t>(i)] == c) {
        level[0] = i;
        return true;
      }
    }
    return false;
  }

  // The level nearest to a value counted in 1/scale (ties go up): the
  // number of midpoints between neighbouring levels that the value reaches.
  // The levels ascend, so the midpoints do too; counting them takes no
  // branch that the pixels decide.
  int Nearest(int scaled, int scale) const {
    int nearest = 0;
    for (std::size_t i = 1; i < levels.size(); ++i) {
      const bool reached = i < static_cast<std::size_t>(count) && 2 * scaled >= (levels[i - 1] + levels[i]) * scale;
      nearest += reached ? 1 : 0;
    }
    return nearest;
  }
};

// The palettes in the light the screen gives their colours: "64" the four
// channel codes, "4" its four greys, "2" black and white.
Palette PaletteOf(ColorMode colorMode) {
  const std::array<int, 256>& l = LinearLight();
  switch (colorMode) {
    case ColorMode::k64:
      return {3, {l[0x00], l[0x55], l[0xAA], l[0xFF]}, {0x00, 0x55, 0xAA, 0xFF}, {}, 4};
    case ColorMode::k4:
      return {1, {l[0x00], l[0x80], l[0xC0], l[0xFF]}, {}, {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF}, 4};
    default:
      return {1, {l[0x00], l[0xFF], 0, 0}, {}, {0x000000, 0xFFFFFF, 0, 0}, 2};
  }
}

// The 8 × 8 Bayer matrix: thresholds 0..63 spread so that every level of
// grey lights an even pattern.
constexpr std::array<std::array<int, 8>, 8> kBayer = {{{0, 32, 8, 40, 2, 34, 10, 42},
                                                        {48, 16, 56, 24, 50, 18, 58, 26},
                                                        {12, 44, 4, 36, 14, 46, 6, 38},
                                                        {60, 28, 52, 20, 62, 30, 54, 22},
                                                        {3, 35, 11, 43, 1, 33, 9, 41},
                                                        {51, 19, 59, 27, 49, 17, 57, 25},
                                                        {15, 47, 7, 39, 13, 45, 5, 37},
                                                        {63, 31, 55, 23, 61, 29, 53, 21}}};

// Between the two levels around the value, the upper one when the value's
// place between them passes the threshold (t + 1/2) / cells.
int OrderedLevel(const Palette& palette, int value, int threshold, int cells) {
  int lower = 0;
  while (lower + 1 < palette.count && palette.levels[static_cast<std::size_t>(lower + 1)] <= value) ++lower;
  if (lower + 1 == palette.count) return lower;
  const std::int64_t from = palette.levels[static_cast<std::size_t>(lower)];
  const std::int64_t to = palette.levels[static_cast<std::size_t>(lower + 1)];
  return (value - from) * 2 * cells > (2 * std::int64_t{threshold} + 1) * (to - from) ? lower + 1 : lower;
}

// The threshold of the 8 × 8 Bayer matrix at a place of the result.
int BayerThreshold(int x, int y) {
  return kBayer[static_cast<std::size_t>(y % 8)][static_cast<std::size_t>(x % 8)];
}

// Threshold dithering of row y with a square mask of side × side thresholds
// 0..side²-1, tiled from the result's top left corner: each pixel depends on
// its own value and place alone.
template <typename Threshold>
void DitherThresholdRow(TColor* row, int width, int y, const Palette& palette, int cells, Threshold thresholdAt) {
  std::array<int, 3> values{};
  std::array<int, 3> level{};
  for (int x = 0; x < width; ++x) {
    palette.Split(row[x], values);
    const int threshold = thresholdAt(x, y);
    for (int c = 0; c < palette.channels; ++c) {
      level[static_cast<std::size_t>(c)] = OrderedLevel(palette, values[static_cast<std::size_t>(c)], threshold, cells);
    }
    row[x] = palette.Join(level);
  }
}

// One neighbour that receives part of a pixel's error: its offset and its
// share in sixteenths.
struct Share {
  int dx;
  int dy;
  int sixteenths;
};

constexpr std::array<Share, 4> kFloydSteinberg = {{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
// Atkinson's six neighbours, two to the right, three below and one two
// rows down. The classic split passes 1/8 to each and drops the other 2/8;
// in linear light that drop would turn every area darker than 1/8 of full
// light (L* 42, deep blue, most shadows) black, so the whole error is
// passed on, the nearest neighbours taking a little more.
constexpr std::array<Share, 6> kAtkinson = {{{1, 0, 3}, {2, 0, 2}, {-1, 1, 2}, {0, 1, 3}, {1, 1, 3}, {0, 2, 3}}};

// Error diffusion, row by row from the left. Errors are kept in 1/16 of a
// working value; each pixel's error is split by its shares, the last share
// taking what rounding left, so that Floyd–Steinberg passes all of it on.
// Error that would leave the bitmap is dropped. The working values per
// pixel and the shares are fixed at compile time, so that the loops over
// them unroll; the shares that stay in the row (at most two pixels ahead)
// are carried along in variables rather than through the pending row.
template <std::size_t kChannels, const auto& kShares>
void DitherDiffusing(TBitmap& bitmap, const Palette& palette, const EarlierFrame* earlier) {
  constexpr int kScale = 16;
  constexpr int kPad = 2;  // columns beyond each edge that take the errors leaving it
  constexpr std::size_t kShareCount = std::tuple_size_v<std::remove_cvref_t<decltype(kShares)>>;
  constexpr int kTotalShares = [] {
    int total = 0;
    for (const Share& share : kShares) total += share.sixteenths;
    return total;
  }();
  static_assert([] {
    for (const Share& share : kShares) {
      if (share.dy == 0 && (share.dx < 1 || share.dx > kPad)) return false;
      if (share.dy < 0 || share.dy > 2 || share.dx < -kPad || share.dx > kPad) return false;
    }
    return true;
  }());
  // The part of `error` that share i passes on.
  const auto partOf = []<std::size_t kIndex>(int error, int passed) {
    constexpr int kSharesAfter = [] {
      int after = 0;
      for (std::size_t i = kIndex + 1; i < kShareCount; ++i) after += kShares[i].sixteenths;
      return after;
    }();
    // The last share of a full split takes the rest of the error.
    if constexpr (kSharesAfter == 0 && kTotalShares == kScale) {
      return error - passed;
    } else {
      return error * kShares[kIndex].sixteenths / kScale;
    }
  };

  const int width = bitmap.Width();
  const auto stride = static_cast<std::size_t>(width + 2 * kPad) * kChannels;
  // Rows y, y + 1 and y + 2 of pending errors, rolling.
  std::array<std::vector<int>, 3> pending;
  for (std::vector<int>& row : pending) row.assign(stride, 0);
  const int top = palette.Top() * kScale;

  std::array<int, 3> values{};
  std::array<int, 3> level{};
  for (int y = 0; y < bitmap.Height(); ++y) {
    TColor* row = bitmap.Row(y);
    const TColor* earlierSource = earlier != nullptr ? earlier->source->Row(y) : nullptr;
    const TColor* earlierResult = earlier != nullptr ? earlier->result->Row(y) : nullptr;
    // The pending errors of rows y, y + 1 and y + 2.
    const std::array<int*, 3> rows = {pending[static_cast<std::size_t>(y % 3)].data(),
                                      pending[static_cast<std::size_t>((y + 1) % 3)].data(),
                                      pending[static_cast<std::size_t>((y + 2) % 3)].data()};
    const int* here = rows[0];
    // Errors passed along the row to the next pixel and the one after.
    std::array<int, kChannels> next{};
    std::array<int, kChannels> afterNext{};
    for (int x = 0; x < width; ++x) {
      // A pixel as it was in the earlier frame keeps its levels there.
      const bool kept = earlierSource != nullptr && (row[x] & 0xFFFFFF) == (earlierSource[x] & 0xFFFFFF) &&
                        palette.LevelsOf(earlierResult[x], level);
      palette.Split(row[x], values);
      for (std::size_t c = 0; c < kChannels; ++c) {
        const auto at = static_cast<std::size_t>(x + kPad) * kChannels + c;
        const int wanted = std::clamp(values[c] * kScale + here[at] + next[c], 0, top);
        const int chosen = kept ? level[c] : palette.Nearest(wanted, kScale);
        level[c] = chosen;
        const int error = wanted - palette.levels[static_cast<std::size_t>(chosen)] * kScale;
        next[c] = afterNext[c];
        afterNext[c] = 0;
        int passed = 0;
        [&]<std::size_t... kIndex>(std::index_sequence<kIndex...>) {
          const auto pass = [&]<std::size_t kI>(std::integral_constant<std::size_t, kI>) {
            constexpr Share kShare = kShares[kI];
            const int part = partOf.template operator()<kI>(error, passed);
            passed += part;
            if constexpr (kShare.dy == 0) {
              (kShare.dx == 1 ? next : afterNext)[c] += part;
            } else {
              const std::ptrdiff_t offset = kShare.dx * static_cast<std::ptrdiff_t>(kChannels);
              rows[kShare.dy][static_cast<std::ptrdiff_t>(at) + offset] += part;
            }
          };
          (pass(std::integral_constant<std::size_t, kIndex>{}), ...);
        }(std::make_index_sequence<kShareCount>{});
      }
      row[x] = palette.Join(level);
    }
    std::fill_n(rows[0], stride, 0);
  }
}

template <const auto& kShares>
void DitherDiffusing(TBitmap& bitmap, const Palette& palette, const EarlierFrame* earlier) {
  if (palette.channels == 3) {
    DitherDiffusing<3, kShares>(bitmap, palette, earlier);
  } else {
    DitherDiffusing<1, kShares>(bitmap, palette, earlier);
  }
}

// The colour modes that reduce to a palette; the others leave the colours.
bool HasPalette(ColorMode colorMode) {
  return colorMode == ColorMode::k64 || colorMode == ColorMode::k4 || colorMode == ColorMode::k2;
}

}  // namespace

void ReduceBitmap(TBitmap& bitmap, ColorMode colorMode, DitherMode dither, const EarlierFrame* earlier) {
  if (!HasPalette(colorMode)) return;
  const Palette palette = PaletteOf(colorMode);
  if (earlier != nullptr &&
      (earlier->source == nullptr || earlier->result == nullptr || earlier->source->Width() != bitmap.Width() ||
       earlier->source->Height() != bitmap.Height() || earlier->result->Width() != bitmap.Width() ||
       earlier->result->Height() != bitmap.Height())) {
    earlier = nullptr;
  }
  switch (dither) {
    case DitherMode::kFloydSteinberg:
      DitherDiffusing<kFloydSteinberg>(bitmap, palette, earlier);
      return;
    case DitherMode::kAtkinson:
      DitherDiffusing<kAtkinson>(bitmap, palette, earlier);
      return;
    default: {
      const PixelReduction reduction(colorMode, dither);
      for (int y = 0; y < bitmap.Height(); ++y) reduction.ReduceRow(bitmap.Row(y), bitmap.Width(), y);
      return;
    }
  }
}

bool ReducesEachPixelAlone(DitherMode dither) {
  return dither != DitherMode::kFloydSteinberg && dither != DitherMode::kAtkinson;
}

PixelReduction::PixelReduction(ColorMode colorMode, DitherMode dither)
    : colorMode_(colorMode),
      dither_(dither),
      blueNoise_(dither == DitherMode::kBlueNoise ? &BlueNoiseMask() : nullptr) {
  if (HasPalette(colorMode) && !ReducesEachPixelAlone(dither)) {
    throw std::logic_error("PixelReduction: error diffusion reduces no pixel alone");
  }
}

void PixelReduction::ReduceRow(TColor* row, int width, int y) const {
  if (!HasPalette(colorMode_)) return;
  switch (dither_) {
    case DitherMode::kOrdered:
      DitherThresholdRow(row, width, y, PaletteOf(colorMode_), 64, BayerThreshold);
      return;
    case DitherMode::kBlueNoise: {
      const std::vector<std::uint16_t>& mask = *blueNoise_;
      DitherThresholdRow(row, width, y, PaletteOf(colorMode_), kBlueNoiseSide * kBlueNoiseSide, [&](int x, int at) {
        return static_cast<int>(
            mask[static_cast<std::size_t>((at % kBlueNoiseSide) * kBlueNoiseSide + x % kBlueNoiseSide)]);
      });
      return;
    }
    default: {
      ReducedPixels reduced(colorMode_);
      std::transform(row, row + width, row, [&](TColor c) { return reduced(DrawnColor(c)); });
      return;
    }
  }
}

}  // namespace vestrin
