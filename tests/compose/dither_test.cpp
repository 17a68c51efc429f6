// Reduction of whole results with dithering: the palettes of the colour
// modes, the mean values of a grey ramp, and the plain reduction unchanged.

#include "compose/dither.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <set>

#include "compose/blue_noise.h"
#include "compose/color_reduction.h"

namespace vestrin::test {
namespace {

TColor Grey(int v) { return RGB(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v)); }

// 256 × 32, column x in grey x.
TBitmap GreyRamp() {
  TBitmap ramp(256, 32);
  for (int y = 0; y < ramp.Height(); ++y) {
    for (int x = 0; x < ramp.Width(); ++x) ramp.Row(y)[x] = Grey(x);
  }
  return ramp;
}

// The light a screen gives an sRGB channel code, 0..1.
double Light(int code) {
  const double v = code / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The largest difference between the mean light of a 16 × 16 block of the
// dithered ramp and that of the ramp, in 1/255 of full light: a screen adds
// light, not codes.
double WorstBlockError(const TBitmap& dithered) {
  const TBitmap ramp = GreyRamp();
  double worst = 0;
  for (int by = 0; by < ramp.Height(); by += 16) {
    for (int bx = 0; bx < ramp.Width(); bx += 16) {
      double got = 0;
      double want = 0;
      for (int y = by; y < by + 16; ++y) {
        for (int x = bx; x < bx + 16; ++x) {
          got += Light(GetRValue(dithered.Row(y)[x]));
          want += Light(GetRValue(ramp.Row(y)[x]));
        }
      }
      worst = std::max(worst, 255 * std::abs(got - want) / 256.0);
    }
  }
  return worst;
}

struct RampCase {
  ColorMode colorMode;
  DitherMode dither;
  double bound;
};

TEST(ReduceBitmap, GreyRampKeepsItsBlockMeans) {
  const RampCase cases[] = {
      {ColorMode::k2, DitherMode::kOrdered, 20},  {ColorMode::k2, DitherMode::kFloydSteinberg, 20},
      {ColorMode::k2, DitherMode::kAtkinson, 32}, {ColorMode::k4, DitherMode::kFloydSteinberg, 12},
      {ColorMode::k4, DitherMode::kOrdered, 12},  {ColorMode::k64, DitherMode::kFloydSteinberg, 12},
      {ColorMode::k64, DitherMode::kOrdered, 12},
  };
  for (const RampCase& c : cases) {
    TBitmap ramp = GreyRamp();
    ReduceBitmap(ramp, c.colorMode, c.dither);
    EXPECT_LE(WorstBlockError(ramp), c.bound)
        << "mode " << static_cast<int>(c.colorMode) << " dither " << static_cast<int>(c.dither);
  }
  // Without dithering the ramp is off by far more: the reason for all this.
  TBitmap plain = GreyRamp();
  ReduceBitmap(plain, ColorMode::k2, DitherMode::kNone);
  EXPECT_GT(WorstBlockError(plain), 60);
}

TBitmap RandomPicture(std::mt19937& rng, int width, int height) {
  std::uniform_int_distribution<int> byte(0, 255);
  TBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.Row(y)[x] = RGB(static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                             static_cast<std::uint8_t>(byte(rng)));
    }
  }
  return bitmap;
}

TEST(ReduceBitmap, GivesOnlyThePaletteOfTheColourMode) {
  std::mt19937 rng(7);
  const std::set<TColor> fourGreys = {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF};
  const std::set<int> levels64 = {0x00, 0x55, 0xAA, 0xFF};
  for (const DitherMode dither : {DitherMode::kOrdered, DitherMode::kFloydSteinberg, DitherMode::kAtkinson, DitherMode::kBlueNoise}) {
    for (const ColorMode mode : {ColorMode::k64, ColorMode::k4, ColorMode::k2}) {
      TBitmap picture = RandomPicture(rng, 37, 23);
      ReduceBitmap(picture, mode, dither);
      for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
          const TColor c = picture.Row(y)[x];
          if (mode == ColorMode::k4) {
            ASSERT_TRUE(fourGreys.contains(c)) << std::hex << c;
          }
          if (mode == ColorMode::k2) {
            ASSERT_TRUE(c == 0 || c == 0xFFFFFF) << std::hex << c;
          }
          if (mode == ColorMode::k64) {
            ASSERT_TRUE(levels64.contains(GetRValue(c)) && levels64.contains(GetGValue(c)) &&
                        levels64.contains(GetBValue(c)))
                << std::hex << c;
          }
        }
      }
    }
  }
}

TEST(ReduceBitmap, WithoutDitheringIsTheColourReductionOfEveryPixel) {
  std::mt19937 rng(8);
  for (const ColorMode mode : {ColorMode::kAsIs, ColorMode::k64, ColorMode::k4, ColorMode::k2}) {
    const TBitmap source = RandomPicture(rng, 19, 11);
    TBitmap picture = source;
    ReduceBitmap(picture, mode, DitherMode::kNone);
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        ASSERT_EQ(picture.Row(y)[x], ReduceColor(source.Row(y)[x], mode, clWhite));
      }
    }
  }
}

TEST(ReduceBitmap, AsIsIgnoresDithering) {
  std::mt19937 rng(9);
  const TBitmap source = RandomPicture(rng, 9, 9);
  for (const DitherMode dither : {DitherMode::kOrdered, DitherMode::kFloydSteinberg, DitherMode::kAtkinson, DitherMode::kBlueNoise}) {
    TBitmap picture = source;
    ReduceBitmap(picture, ColorMode::kAsIs, dither);
    EXPECT_TRUE(picture.Pixels() == source.Pixels());
  }
}

TEST(ReduceBitmap, PaletteColoursStayAsTheyAre) {
  // A picture already in the palette has no error to spread.
  for (const DitherMode dither : {DitherMode::kOrdered, DitherMode::kFloydSteinberg, DitherMode::kAtkinson, DitherMode::kBlueNoise}) {
    TBitmap picture(8, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) picture.Row(y)[x] = ((x + y) % 3 == 0) ? 0xC0C0C0 : ((x * y) % 2 ? 0x808080 : 0);
    }
    const TBitmap before = picture;
    ReduceBitmap(picture, ColorMode::k4, dither);
    EXPECT_TRUE(picture.Pixels() == before.Pixels()) << static_cast<int>(dither);
  }
}

TEST(ReduceBitmap, OrderedDependsOnlyOnThePixelAndItsPlace) {
  // A still area gives the same pixels whatever surrounds it, so that an
  // animation does not shimmer; error diffusion gives no such promise.
  std::mt19937 rng(10);
  TBitmap first = RandomPicture(rng, 24, 24);
  TBitmap second = RandomPicture(rng, 24, 24);
  for (int y = 8; y < 16; ++y) {
    for (int x = 8; x < 16; ++x) second.Row(y)[x] = first.Row(y)[x];
  }
  for (const DitherMode dither : {DitherMode::kOrdered, DitherMode::kBlueNoise}) {
    TBitmap a = first;
    TBitmap b = second;
    ReduceBitmap(a, ColorMode::k2, dither);
    ReduceBitmap(b, ColorMode::k2, dither);
    for (int y = 8; y < 16; ++y) {
      for (int x = 8; x < 16; ++x) ASSERT_EQ(a.Row(y)[x], b.Row(y)[x]) << x << "," << y;
    }
  }
}

TEST(BlueNoise, MaskRanksEveryPlaceOnceAndSpreadsTheFirstRanks) {
  const std::vector<std::uint16_t>& mask = BlueNoiseMask();
  ASSERT_EQ(mask.size(), static_cast<std::size_t>(kBlueNoiseSide * kBlueNoiseSide));
  std::vector<bool> seen(mask.size(), false);
  for (const std::uint16_t rank : mask) {
    ASSERT_LT(rank, mask.size());
    ASSERT_FALSE(seen[rank]) << rank;
    seen[rank] = true;
  }
  // The first eighth of the ranks (the dots of a dark grey) lie apart: no
  // two of them side by side, the mask read as a torus, as it is tiled.
  const auto at = [&](int x, int y) {
    return mask[static_cast<std::size_t>(((y + kBlueNoiseSide) % kBlueNoiseSide) * kBlueNoiseSide +
                                         (x + kBlueNoiseSide) % kBlueNoiseSide)];
  };
  const int eighth = kBlueNoiseSide * kBlueNoiseSide / 8;
  for (int y = 0; y < kBlueNoiseSide; ++y) {
    for (int x = 0; x < kBlueNoiseSide; ++x) {
      if (at(x, y) >= eighth) continue;
      EXPECT_GE(at(x + 1, y), eighth) << x << "," << y;
      EXPECT_GE(at(x, y + 1), eighth) << x << "," << y;
    }
  }
  // Made again, the same mask.
  EXPECT_TRUE(VoidAndClusterMask(kBlueNoiseSide) == mask);
}

TEST(ReduceBitmap, FloydSteinbergSpreadsAFlatGreyEvenly) {
  // Grey 0x40 in two colours gives 5.1 % of full light: so many of the
  // pixels white.
  TBitmap picture(64, 64);
  for (int y = 0; y < 64; ++y) std::fill_n(picture.Row(y), 64, Grey(0x40));
  ReduceBitmap(picture, ColorMode::k2, DitherMode::kFloydSteinberg);
  int white = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) white += picture.Row(y)[x] == 0xFFFFFF ? 1 : 0;
  }
  EXPECT_NEAR(white, 64 * 64 * Light(0x40), 24);
}

TEST(ReduceBitmap, PrimariesKeepTheirOwnLight) {
  // Pure red, green and blue have the same channel sum but not the same
  // light: in two colours each lights the share of white pixels that its
  // relative luminance is (0.2126, 0.7152, 0.0722); in four colours the mean
  // light of the greys is the same.
  struct Primary {
    TColor color;
    double luminance;
  };
  const Primary primaries[] = {{0x0000FF, 0.2126}, {0x00FF00, 0.7152}, {0xFF0000, 0.0722}};
  for (const DitherMode dither : {DitherMode::kOrdered, DitherMode::kFloydSteinberg, DitherMode::kAtkinson, DitherMode::kBlueNoise}) {
    for (const ColorMode mode : {ColorMode::k2, ColorMode::k4}) {
      for (const Primary& p : primaries) {
        TBitmap picture(64, 64);
        for (int y = 0; y < 64; ++y) std::fill_n(picture.Row(y), 64, p.color);
        ReduceBitmap(picture, mode, dither);
        double light = 0;
        for (int y = 0; y < 64; ++y) {
          for (int x = 0; x < 64; ++x) light += Light(GetRValue(picture.Row(y)[x]));
        }
        EXPECT_NEAR(light / (64 * 64), p.luminance, 0.01)
            << "dither " << static_cast<int>(dither) << " mode " << static_cast<int>(mode) << " colour " << std::hex
            << p.color;
      }
    }
  }
}

}  // namespace
}  // namespace vestrin::test
