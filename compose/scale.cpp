#include "compose/scale.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace vestrin {

namespace {

// a × b / c rounded to the nearest whole number, halves up; a, b ≥ 0, c > 0.
std::int64_t RoundedRatio(std::int64_t a, std::int64_t b, std::int64_t c) { return (2 * a * b + c) / (2 * c); }

// The source pixels that make up each target pixel along one direction, and
// their weights: shrinking, target pixel t covers source positions
// [t·S/T, (t+1)·S/T), counted in 1/T of a pixel so that every weight is a
// whole number and the weights of one target pixel add up to S; otherwise
// one source pixel of weight 1.
struct Taps {
  std::vector<std::size_t> first;  // per target pixel, its first entry in index/weight; one more at the end
  std::vector<int> index;          // source pixel
  std::vector<std::uint32_t> weight;
  std::uint64_t divisor = 1;  // the sum of the weights of each target pixel

  Taps(int sourceSize, int targetSize) {
    const auto s = static_cast<std::int64_t>(sourceSize);
    const auto t = static_cast<std::int64_t>(targetSize);
    first.reserve(static_cast<std::size_t>(targetSize) + 1);
    if (targetSize >= sourceSize) {
      for (std::int64_t x = 0; x < t; ++x) {
        first.push_back(index.size());
        index.push_back(static_cast<int>((2 * x + 1) * s / (2 * t)));
        weight.push_back(1);
      }
    } else {
      divisor = static_cast<std::uint64_t>(s);
      for (std::int64_t x = 0; x < t; ++x) {
        first.push_back(index.size());
        const std::int64_t start = x * s;
        const std::int64_t end = start + s;
        for (std::int64_t i = start / t; i * t < end; ++i) {
          const std::int64_t covered = std::min(end, (i + 1) * t) - std::max(start, i * t);
          index.push_back(static_cast<int>(i));
          weight.push_back(static_cast<std::uint32_t>(covered));
        }
      }
    }
    first.push_back(index.size());
  }
};

// (sum + divisor / 2) / divisor for sums of at most 255 × divisor, a
// channel value 0..255. A division per channel would cost more than all the
// rest of the work: for divisors below 2^23 the quotient is a
// multiplication by a rounded-up reciprocal of 2^55 and a shift, exact for
// every dividend below 256 × divisor (its error stays below one part in the
// dividend); larger divisors go through a floating-point reciprocal, put
// right where its rounding missed by one.
class RoundedQuotient {
 public:
  explicit RoundedQuotient(std::uint64_t divisor)
      : divisor_(divisor),
        half_(divisor / 2),
        exact_(divisor < kMaxExactDivisor),
        multiplier_(exact_ ? ((std::uint64_t{1} << kShift) + divisor - 1) / divisor : 0),
        reciprocal_(1.0 / static_cast<double>(divisor)) {}

  std::uint8_t operator()(std::uint64_t sum) const {
    const std::uint64_t n = sum + half_;
    if (exact_) return static_cast<std::uint8_t>(std::min<std::uint64_t>((n * multiplier_) >> kShift, 255));
    auto q = static_cast<std::uint64_t>(static_cast<double>(n) * reciprocal_);
    if (q * divisor_ > n) --q;
    if ((q + 1) * divisor_ <= n) ++q;
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(q, 255));
  }

 private:
  static constexpr int kShift = 55;
  static constexpr std::uint64_t kMaxExactDivisor = std::uint64_t{1} << 23;

  std::uint64_t divisor_;
  std::uint64_t half_;
  bool exact_;
  std::uint64_t multiplier_;
  double reciprocal_;
};

// The scaled size, whatever the pixel groups.
ResultSize PlainScaledSize(ResultSize composed, const ScaleSetting& scale) {
  const std::int64_t width = std::clamp(scale.width, 1, kMaxScaleSide);
  const std::int64_t height = std::clamp(scale.height, 1, kMaxScaleSide);
  switch (scale.mode) {
    case ScaleMode::kExact:
      return {width, height};
    case ScaleMode::kFit:
      if (composed.width <= 0 || composed.height <= 0) return composed;
      // Width decides when the source is at least as wide, in proportion,
      // as the box; the other side is then rounded and kept within 1..box.
      if (composed.width * height >= composed.height * width) {
        return {width, std::clamp<std::int64_t>(RoundedRatio(composed.height, width, composed.width), 1, height)};
      }
      return {std::clamp<std::int64_t>(RoundedRatio(composed.width, height, composed.height), 1, width), height};
    case ScaleMode::kNone:
    default:
      return composed;
  }
}

}  // namespace

ResultSize ScaledSize(ResultSize composed, const ScaleSetting& scale, int group) {
  const ResultSize scaled = PlainScaledSize(composed, scale);
  if (scale.mode != ScaleMode::kFit || group <= 1 || composed.width <= 0 || composed.height <= 0 ||
      scaled.width % group == 0) {
    return scaled;
  }
  const std::int64_t boxWidth = std::clamp(scale.width, 1, kMaxScaleSide);
  const std::int64_t boxHeight = std::clamp(scale.height, 1, kMaxScaleSide);
  if (boxWidth < group) return scaled;
  const std::int64_t below = scaled.width / group * group;
  ResultSize best{};
  double bestDistortion = 0;
  for (const std::int64_t width : {below, below + group}) {
    if (width < group || width > boxWidth) continue;
    const std::int64_t height =
        std::clamp<std::int64_t>(RoundedRatio(composed.height, width, composed.width), 1, boxHeight);
    // How far the proportions are off, as a ratio of the wanted ones.
    const double distortion =
        std::abs(std::log(static_cast<double>(width * composed.height) / static_cast<double>(height * composed.width)));
    if (best.width == 0 || distortion < bestDistortion) {
      best = {width, height};
      bestDistortion = distortion;
    }
  }
  return best;
}

namespace {

// sums[i] += weight × summed[i] for n values, in blocks of a fixed length
// copied out first, so that the compiler sees that the two do not overlap
// and uses vector instructions.
template <typename Sum, typename RowSum>
void AddWeighted(Sum* sums, const RowSum* summed, Sum weight, std::size_t n) {
  constexpr std::size_t kBlock = 16;
  std::size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    std::array<RowSum, kBlock> block;
    std::copy_n(summed + i, kBlock, block.begin());
    for (std::size_t j = 0; j < kBlock; ++j) sums[i + j] += weight * static_cast<Sum>(block[j]);
  }
  for (; i < n; ++i) sums[i] += weight * static_cast<Sum>(summed[i]);
}

// The resampling with the sums across of one source row in RowSum, the
// sums of a target pixel in Sum. sourceRow(y) gives source row y; rows are
// asked for in increasing order, each once.
template <typename RowSum, typename Sum, typename SourceRow>
void Resample(SourceRow& sourceRow, TBitmap& target, const Taps& across, const Taps& down) {
  const int width = target.Width();
  const int height = target.Height();
  const std::uint64_t divisor = across.divisor * down.divisor;
  const auto channels = static_cast<std::size_t>(width) * 3;

  // The weighted sums across of the source row last asked for, per target
  // column and channel; target rows that share a source row reuse it.
  std::vector<RowSum> rowSums(channels);
  int summedRow = -1;
  const auto sumsOf = [&](int row) -> const std::vector<RowSum>& {
    if (row == summedRow) return rowSums;
    const TColor* in = sourceRow(row);
    for (std::size_t x = 0; x < across.first.size() - 1; ++x) {
      RowSum r = 0;
      RowSum g = 0;
      RowSum b = 0;
      for (std::size_t k = across.first[x]; k < across.first[x + 1]; ++k) {
        const TColor c = in[across.index[k]];
        const RowSum w = across.weight[k];
        r += w * GetRValue(c);
        g += w * GetGValue(c);
        b += w * GetBValue(c);
      }
      rowSums[3 * x] = r;
      rowSums[3 * x + 1] = g;
      rowSums[3 * x + 2] = b;
    }
    summedRow = row;
    return rowSums;
  };

  std::vector<Sum> sums(channels);
  const RoundedQuotient rounded(divisor);
  for (int y = 0; y < height; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    const auto row = static_cast<std::size_t>(y);
    for (std::size_t k = down.first[row]; k < down.first[row + 1]; ++k) {
      const std::vector<RowSum>& summed = sumsOf(down.index[k]);
      AddWeighted<Sum, RowSum>(sums.data(), summed.data(), down.weight[k], channels);
    }
    TColor* out = target.Row(y);
    for (std::size_t x = 0; x < channels / 3; ++x) {
      out[x] = RGB(rounded(sums[3 * x]), rounded(sums[3 * x + 1]), rounded(sums[3 * x + 2]));
    }
  }
}

}  // namespace

namespace {

template <typename SourceRow>
void ScaleRowsInOrder(int sourceWidth, int sourceHeight, SourceRow& sourceRow, TBitmap& target, int width,
                      int height) {
  target.SetSizeForOverwrite(width, height);
  if (sourceWidth <= 0 || sourceHeight <= 0) {
    for (int y = 0; y < height; ++y) std::fill_n(target.Row(y), width, clBlack);
    return;
  }
  const Taps across(sourceWidth, width);
  const Taps down(sourceHeight, height);
  // A sum is at most 255 times its weights, which add up to the source
  // width across, and to the source area for a target pixel when both sides
  // shrink: 32 bits hold the sums across for any source narrower than 16
  // million pixels, and those of a target pixel for sources of up to 16
  // million pixels.
  constexpr std::uint64_t kMaxWeights = std::numeric_limits<std::uint32_t>::max() / 255;
  if (across.divisor * down.divisor <= kMaxWeights) {
    Resample<std::uint32_t, std::uint32_t>(sourceRow, target, across, down);
  } else if (across.divisor <= kMaxWeights) {
    Resample<std::uint32_t, std::uint64_t>(sourceRow, target, across, down);
  } else {
    Resample<std::uint64_t, std::uint64_t>(sourceRow, target, across, down);
  }
}

}  // namespace

void ScaleBitmap(const TBitmap& source, TBitmap& target, int width, int height) {
  assert(&source != &target && width > 0 && height > 0);
  const auto sourceRow = [&source](int y) { return source.Row(y); };
  ScaleRowsInOrder(source.Width(), source.Height(), sourceRow, target, width, height);
}

void ScaleRows(int sourceWidth, int sourceHeight, const std::function<const TColor*(int)>& sourceRow,
               TBitmap& target, int width, int height) {
  assert(width > 0 && height > 0);
  ScaleRowsInOrder(sourceWidth, sourceHeight, sourceRow, target, width, height);
}

}  // namespace vestrin
