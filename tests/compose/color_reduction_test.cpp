#include "compose/color_reduction.h"

#include <gtest/gtest.h>

#include "compose/compose_settings.h"

namespace vestrin {
namespace {

struct Example {
  TColor source;
  ColorMode mode;
  TColor reduced;
  int code;  // in the packing mode of the colour mode
};

// The worked examples, then each threshold from both sides.
const Example kExamples[] = {
    {RGB(100, 200, 30), ColorMode::k64, RGB(85, 170, 0), 24},
    {RGB(200, 200, 100), ColorMode::k4, 0xC0C0C0, 2},
    {RGB(64, 64, 63), ColorMode::k4, 0x000000, 0},
    {RGB(190, 190, 191), ColorMode::k4, 0xC0C0C0, 2},
    {RGB(127, 128, 129), ColorMode::k2, 0xFFFFFF, 0},
    // Mode 64 rounds each channel down: 84, 85, 169, 170, 254, 255.
    {RGB(84, 85, 169), ColorMode::k64, RGB(0, 85, 85), 0 * 16 + 1 * 4 + 1},
    {RGB(170, 254, 255), ColorMode::k64, RGB(170, 170, 255), 2 * 16 + 2 * 4 + 3},
    // Mode 4: means 191, 190, 128, 127, 64, 63.
    {RGB(191, 191, 191), ColorMode::k4, 0xFFFFFF, 3},
    {RGB(190, 190, 190), ColorMode::k4, 0xC0C0C0, 2},
    {RGB(128, 128, 128), ColorMode::k4, 0xC0C0C0, 2},
    {RGB(127, 127, 127), ColorMode::k4, 0x808080, 1},
    {RGB(64, 64, 64), ColorMode::k4, 0x808080, 1},
    {RGB(63, 63, 63), ColorMode::k4, 0x000000, 0},
    // The mean drops the remainder: (255 + 255 + 64) / 3 = 191.
    {RGB(255, 255, 64), ColorMode::k4, 0xFFFFFF, 3},
    // Mode 2: means 127 and 128.
    {RGB(127, 127, 127), ColorMode::k2, 0x000000, 1},
    {RGB(128, 128, 128), ColorMode::k2, 0xFFFFFF, 0},
    {RGB(0, 0, 255), ColorMode::k2, 0x000000, 1},
};

TEST(ColorReduction, WorkedExamplesAndThresholds) {
  for (const Example& e : kExamples) {
    SCOPED_TRACE(testing::Message() << std::hex << "source " << e.source << " mode " << static_cast<int>(e.mode));
    bool transparent = true;
    const TColor reduced = ReduceColor(e.source, e.mode, clWhite, &transparent);
    EXPECT_EQ(reduced, e.reduced);
    EXPECT_FALSE(transparent);
    EXPECT_EQ(ColorCode(reduced, *PackingModeFor(e.mode)), e.code);
  }
}

TEST(ColorReduction, AsIsKeepsTheLow24BitsOfAnyOpaquePixel) {
  EXPECT_EQ(ReduceColor(0x00123456, ColorMode::kAsIs, clWhite), 0x00123456u);
  EXPECT_EQ(ReduceColor(0x7E123456, ColorMode::kAsIs, clWhite), 0x00123456u);
  // A value that is no colour mode works as "as is".
  EXPECT_EQ(ReduceColor(0x00123456, static_cast<ColorMode>(9), clWhite), 0x00123456u);
}

TEST(ColorReduction, TransparencyIsThePixelsMarkNeverItsColour) {
  const TColor background = RGB(10, 200, 90);
  bool transparent = false;
  // The marked pixel becomes the background, reduced: mode 64.
  EXPECT_EQ(ReduceColor(TransparentPixelOf(RGB(255, 0, 255)), ColorMode::k64, background, &transparent),
            RGB(0, 170, 85));
  EXPECT_TRUE(transparent);
  // An opaque pixel of the very same colour keeps its own reduction.
  EXPECT_EQ(ReduceColor(RGB(255, 0, 255), ColorMode::k64, background, &transparent), RGB(255, 0, 255));
  EXPECT_FALSE(transparent);
  // In mode "as is" the background comes out with all its bits.
  EXPECT_EQ(ReduceColor(TransparentPixelOf(0x00FF00FF), ColorMode::kAsIs, 0x01ABCDEF, &transparent), 0x01ABCDEFu);
  EXPECT_TRUE(transparent);
  // Black and white, the colours transparent entries take most often, are
  // opaque without the mark.
  for (const TColor color : {clBlack, clWhite}) {
    EXPECT_EQ(ReduceColor(color, ColorMode::k2, RGB(128, 128, 128), &transparent), color);
    EXPECT_FALSE(transparent);
    EXPECT_EQ(ReduceColor(TransparentPixelOf(color), ColorMode::k2, clBlack, &transparent), clBlack);
    EXPECT_TRUE(transparent);
  }
}


TEST(ColorCode, ValuesOutsideThePalettes) {
  // Packing mode 2 knows the three greys and white only, by their whole value.
  EXPECT_EQ(ColorCode(RGB(127, 127, 127), PackingMode::k4Colors), 0);
  EXPECT_EQ(ColorCode(0x01808080, PackingMode::k4Colors), 0);
  EXPECT_EQ(ColorCode(clBlack, PackingMode::k4Colors), 0);
  // Packing modes 3 and 4: anything but exact white is 1.
  for (const PackingMode mode : {PackingMode::k2Colors, PackingMode::k2ColorsWbmp}) {
    EXPECT_EQ(ColorCode(clWhite, mode), 0);
    EXPECT_EQ(ColorCode(0xFEFFFF, mode), 1);
    EXPECT_EQ(ColorCode(0x02FFFFFF, mode), 1);
  }
  // What a read outside a bitmap gives.
  EXPECT_EQ(ColorCode(kOutsidePixel, PackingMode::k64Colors), 63);
  EXPECT_EQ(ColorCode(kOutsidePixel, PackingMode::k4Colors), 0);
  EXPECT_EQ(ColorCode(kOutsidePixel, PackingMode::k2Colors), 1);
  EXPECT_EQ(ColorCode(kOutsidePixel, PackingMode::k2ColorsWbmp), 1);
}

TEST(ColorCode, EveryLevelOfMode64HasItsCode) {
  const std::uint8_t levels[] = {0x00, 0x55, 0xAA, 0xFF};
  for (int r = 0; r < 4; ++r) {
    for (int g = 0; g < 4; ++g) {
      for (int b = 0; b < 4; ++b)
        EXPECT_EQ(ColorCode(RGB(levels[r], levels[g], levels[b]), PackingMode::k64Colors), r * 16 + g * 4 + b);
    }
  }
}

}  // namespace
}  // namespace vestrin
