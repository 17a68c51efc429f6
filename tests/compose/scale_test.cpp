// Result sizes of the scale settings, and the resampling: exact area
// averages when a side shrinks, repeated pixels when it grows.

#include "compose/scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "imaging/error.h"

namespace vestrin::test {
namespace {

struct SizeCase {
  ScaleMode mode;
  int boxWidth, boxHeight;
  std::int64_t width, height;  // composed
  std::int64_t wantWidth, wantHeight;
};

TEST(ScaledSize, Table) {
  const SizeCase cases[] = {
      {ScaleMode::kNone, 128, 128, 320, 240, 320, 240},
      // Shrinking into a square: the wider side decides.
      {ScaleMode::kFit, 128, 128, 320, 240, 128, 96},
      {ScaleMode::kFit, 128, 128, 240, 320, 96, 128},
      // The other side rounded to the nearest pixel: 101 × 80 / 133 = 60.75.
      {ScaleMode::kFit, 101, 80, 133, 80, 101, 61},
      // 96 / 1.5 = 64 exactly; 65 high box leaves a row free.
      {ScaleMode::kFit, 96, 65, 300, 200, 96, 64},
      // Proportions equal to the box: the box itself.
      {ScaleMode::kFit, 128, 160, 256, 320, 128, 160},
      // Enlarging: the largest size that fits, also for tiny sources.
      {ScaleMode::kFit, 128, 128, 16, 8, 128, 64},
      {ScaleMode::kFit, 176, 208, 1, 1, 176, 176},
      {ScaleMode::kFit, 128, 128, 10, 10, 128, 128},
      // Extreme ratios: each side at least one pixel.
      {ScaleMode::kFit, 128, 128, 10000, 1, 128, 1},
      {ScaleMode::kFit, 128, 128, 1, 10000, 1, 128},
      {ScaleMode::kFit, 1, 1, 320, 240, 1, 1},
      {ScaleMode::kFit, 128, 128, 257, 1, 128, 1},
      // A half rounds up: 3 × 128 / 256 = 1.5.
      {ScaleMode::kFit, 128, 128, 256, 3, 128, 2},
      {ScaleMode::kExact, 96, 65, 320, 240, 96, 65},
      {ScaleMode::kExact, 255, 1, 2, 2, 255, 1},
      // Box sides out of range are taken as the nearest bound.
      {ScaleMode::kExact, 0, 100000, 5, 5, 1, kMaxScaleSide},
  };
  for (const SizeCase& c : cases) {
    const ResultSize got = ScaledSize({c.width, c.height}, {c.mode, c.boxWidth, c.boxHeight});
    EXPECT_EQ(got, (ResultSize{c.wantWidth, c.wantHeight}))
        << "mode " << static_cast<int>(c.mode) << " box " << c.boxWidth << "x" << c.boxHeight << " source "
        << c.width << "x" << c.height << " gave " << got.width << "x" << got.height;
  }
}

TEST(ScaledSize, FitNeverLeavesTheBoxAndTouchesIt) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> side(1, 2000);
  std::uniform_int_distribution<int> box(1, 300);
  for (int i = 0; i < 20000; ++i) {
    const ResultSize source{side(rng), side(rng)};
    const ScaleSetting fit{ScaleMode::kFit, box(rng), box(rng)};
    const ResultSize got = ScaledSize(source, fit);
    ASSERT_GE(got.width, 1);
    ASSERT_GE(got.height, 1);
    ASSERT_LE(got.width, fit.width);
    ASSERT_LE(got.height, fit.height);
    ASSERT_TRUE(got.width == fit.width || got.height == fit.height);
  }
}

TBitmap Grid(int width, int height, std::initializer_list<TColor> pixels) {
  TBitmap bitmap(width, height);
  auto it = pixels.begin();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.Row(y)[x] = *it++;
  }
  return bitmap;
}

TColor Grey(int v) { return RGB(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v)); }

TEST(ScaleBitmap, AveragesWholeBlocks) {
  const TBitmap source = Grid(4, 2, {Grey(0), Grey(10), RGB(255, 0, 0), RGB(0, 0, 255),  //
                                     Grey(20), Grey(31), RGB(255, 0, 0), RGB(0, 0, 255)});
  TBitmap target;
  ScaleBitmap(source, target, 2, 1);
  ASSERT_EQ(target.Width(), 2);
  ASSERT_EQ(target.Height(), 1);
  // (0 + 10 + 20 + 31) / 4 = 15.25; (2 × 255) / 4 = 127.5 rounds up.
  EXPECT_EQ(target.Row(0)[0], Grey(15));
  EXPECT_EQ(target.Row(0)[1], RGB(128, 0, 128));
}

TEST(ScaleBitmap, WeighsEdgePixelsByTheirCoveredPart) {
  // Three pixels into two: the middle one is shared half and half, so each
  // target pixel is (2 × its own + the middle) / 3.
  const TBitmap source = Grid(3, 1, {Grey(0), Grey(90), Grey(255)});
  TBitmap target;
  ScaleBitmap(source, target, 2, 1);
  EXPECT_EQ(target.Row(0)[0], Grey(30));
  EXPECT_EQ(target.Row(0)[1], Grey(200));
  // Five into three, down: weights 3,2 | 1,3,1 | 2,3 of 5.
  const TBitmap column = Grid(1, 5, {Grey(100), Grey(200), Grey(0), Grey(50), Grey(250)});
  ScaleBitmap(column, target, 1, 3);
  EXPECT_EQ(target.Row(0)[0], Grey(140));  // (300 + 400) / 5
  EXPECT_EQ(target.Row(1)[0], Grey(50));   // (200 + 0 + 50) / 5
  EXPECT_EQ(target.Row(2)[0], Grey(170));  // (100 + 750) / 5
}

TEST(ScaleBitmap, EnlargingRepeatsPixels) {
  const TBitmap source = Grid(2, 2, {Grey(1), Grey(2), Grey(3), Grey(4)});
  TBitmap target;
  ScaleBitmap(source, target, 6, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(target.Row(y)[x], Grey(1 + x / 3 + 2 * (y / 2))) << x << "," << y;
    }
  }
  // Growing one way and shrinking the other: columns repeated, rows averaged.
  ScaleBitmap(source, target, 4, 1);
  EXPECT_EQ(target.Row(0)[0], Grey(2));  // (1 + 3) / 2
  EXPECT_EQ(target.Row(0)[3], Grey(3));  // (2 + 4) / 2
}

TEST(ScaleBitmap, SameSizeKeepsThePixelsAndDropsFlagBits) {
  const TBitmap source = Grid(2, 1, {0x02123456, RGB(7, 8, 9)});
  TBitmap target;
  ScaleBitmap(source, target, 2, 1);
  EXPECT_EQ(target.Row(0)[0], 0x00123456u);
  EXPECT_EQ(target.Row(0)[1], RGB(7, 8, 9));
}

// The area average of the target pixel, straight from its definition: every
// source pixel weighted by the area it shares with the target pixel, the
// areas counted in 1/(tw·th) of a source pixel; used only where both sides
// shrink or stay.
TColor ReferencePixel(const TBitmap& source, int tw, int th, int tx, int ty) {
  const std::int64_t sw = source.Width();
  const std::int64_t sh = source.Height();
  std::int64_t sums[3] = {0, 0, 0};
  for (std::int64_t y = 0; y < sh; ++y) {
    const std::int64_t hy = std::max<std::int64_t>(0, std::min((ty + 1) * sh, (y + 1) * th) - std::max(ty * sh, y * th));
    for (std::int64_t x = 0; x < sw; ++x) {
      const std::int64_t hx =
          std::max<std::int64_t>(0, std::min((tx + 1) * sw, (x + 1) * tw) - std::max(tx * sw, x * tw));
      const TColor c = source.Row(static_cast<int>(y))[x];
      sums[0] += hx * hy * GetRValue(c);
      sums[1] += hx * hy * GetGValue(c);
      sums[2] += hx * hy * GetBValue(c);
    }
  }
  const std::int64_t area = sw * sh;
  const auto channel = [&](int i) { return static_cast<std::uint8_t>((sums[i] + area / 2) / area); };
  return RGB(channel(0), channel(1), channel(2));
}

TEST(ScaleBitmap, ShrinkingMatchesThePlainAreaAverage) {
  std::mt19937 rng(2026);
  std::uniform_int_distribution<int> side(1, 40);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 300; ++round) {
    TBitmap source(side(rng), side(rng));
    for (int y = 0; y < source.Height(); ++y) {
      for (int x = 0; x < source.Width(); ++x) {
        source.Row(y)[x] = RGB(static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                               static_cast<std::uint8_t>(byte(rng)));
      }
    }
    const int tw = std::uniform_int_distribution<int>(1, source.Width())(rng);
    const int th = std::uniform_int_distribution<int>(1, source.Height())(rng);
    TBitmap target;
    ScaleBitmap(source, target, tw, th);
    for (int y = 0; y < th; ++y) {
      for (int x = 0; x < tw; ++x) {
        ASSERT_EQ(target.Row(y)[x], ReferencePixel(source, tw, th, x, y))
            << source.Width() << "x" << source.Height() << " to " << tw << "x" << th << " at " << x << "," << y;
      }
    }
  }
}

// A source handed over a row at a time, as a result composed in bands is:
// every row asked for once, in increasing order (shrinking needs all of
// them), each handed out in a buffer of its own that the next request
// overwrites, and the pixels those of the plain area average.
TEST(ScaleRows, AsksForEachRowOnceInOrderAndAveragesAsAWholeBitmap) {
  std::mt19937 rng(2027);
  std::uniform_int_distribution<int> side(1, 40);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 300; ++round) {
    TBitmap source(side(rng), side(rng));
    for (int y = 0; y < source.Height(); ++y) {
      for (int x = 0; x < source.Width(); ++x) {
        source.Row(y)[x] = RGB(static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                               static_cast<std::uint8_t>(byte(rng)));
      }
    }
    // Growing now and then along either side: the order holds there too.
    const bool grows = round % 3 == 0;
    const int tw = std::uniform_int_distribution<int>(1, source.Width() * (grows ? 3 : 1))(rng);
    const int th = std::uniform_int_distribution<int>(1, source.Height() * (grows ? 3 : 1))(rng);
    std::vector<int> asked;
    std::vector<TColor> buffer(static_cast<std::size_t>(source.Width()));
    TBitmap target;
    ScaleRows(
        source.Width(), source.Height(),
        [&](int y) {
          asked.push_back(y);
          std::fill(buffer.begin(), buffer.end(), clBlack);
          std::copy_n(source.Row(y), source.Width(), buffer.begin());
          return buffer.data();
        },
        target, tw, th);
    const std::string what = std::to_string(source.Width()) + "x" + std::to_string(source.Height()) + " to " +
                              std::to_string(tw) + "x" + std::to_string(th);
    ASSERT_EQ(target.Width(), tw) << what;
    ASSERT_EQ(target.Height(), th) << what;
    for (std::size_t i = 1; i < asked.size(); ++i) ASSERT_LT(asked[i - 1], asked[i]) << what;
    if (grows) continue;
    ASSERT_EQ(asked.size(), static_cast<std::size_t>(source.Height())) << what;
    for (int y = 0; y < th; ++y) {
      for (int x = 0; x < tw; ++x) {
        ASSERT_EQ(target.Row(y)[x], ReferencePixel(source, tw, th, x, y)) << what << " at " << x << "," << y;
      }
    }
  }
}

// Whole pictures shrunk to one pixel, large enough that the sums pass the
// sizes where the resampling changes how it holds and divides them: an
// area just below 2^23 pixels, an area whose sum of 255 for every pixel
// needs more than 32 bits, and a row so wide that its own sum does. Mostly
// white pixels, so the sums are as large as they can be.
TEST(ScaleBitmap, LargeSourcesAverageExactly) {
  struct Case {
    int width, height;
  };
  const Case cases[] = {{2896, 2896}, {4200, 4200}, {16843010, 1}};
  for (const Case& c : cases) {
    TBitmap source(c.width, c.height);
    std::uint64_t sums[3] = {0, 0, 0};
    std::uint32_t state = 12345;
    for (int y = 0; y < c.height; ++y) {
      TColor* row = source.Row(y);
      for (int x = 0; x < c.width; ++x) {
        state = state * 1664525u + 1013904223u;
        const auto low = static_cast<std::uint8_t>(255 - ((state >> 24) & 7));
        const TColor pixel = (state & 0x100) != 0 ? RGB(low, 255, static_cast<std::uint8_t>(state >> 16)) : clWhite;
        row[x] = pixel;
        sums[0] += GetRValue(pixel);
        sums[1] += GetGValue(pixel);
        sums[2] += GetBValue(pixel);
      }
    }
    const std::uint64_t count = static_cast<std::uint64_t>(c.width) * static_cast<std::uint64_t>(c.height);
    const auto mean = [&](int i) { return static_cast<std::uint8_t>((sums[i] + count / 2) / count); };
    TBitmap target;
    ScaleBitmap(source, target, 1, 1);
    EXPECT_EQ(target.Row(0)[0], RGB(mean(0), mean(1), mean(2))) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace vestrin::test
