// Preview arithmetic: scroll ranges, where the outline and the bitmap land
// under the scroll offsets, the visible part of the result, the size text.

#include "app/preview_geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace vestrin::app {
namespace {

constexpr int kBox = 153;

struct RangeCase {
  std::string name;
  int size;
  ScrollRange expected;
};

class ScrollRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(ScrollRangeTest, RangeFollowsTheOverflow) {
  EXPECT_EQ(PreviewScrollRange(GetParam().size, kBox), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollRangeTest,
    testing::Values(RangeCase{"FitsWithRoomToSpare", 100, {false, 0}},
                    RangeCase{"FillsTheViewingAreaExactly", 151, {false, 0}},
                    RangeCase{"OnePixelTooLarge", 152, {true, 1}},
                    RangeCase{"TwiceTheBox", 200, {true, 49}},
                    RangeCase{"OddOverflow", 156, {true, 5}},
                    RangeCase{"LargestMargins", 65535 + 60000, {true, 125535 - 151}},
                    RangeCase{"Zero", 0, {false, 0}},
                    RangeCase{"Negative", -20, {false, 0}}),
    [](const testing::TestParamInfo<RangeCase>& param) { return param.param.name; });

struct PlacementCase {
  std::string name;
  int size;       // result width (or height)
  int position;   // scroll position; the max follows from the size
  int outline;    // first line of the outline in the box
  int firstShown; // first result pixel inside the box
  int lastShown;  // one past the last result pixel inside the box
};

class PlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, OutlineAndVisiblePartAlongOneAxis) {
  const PlacementCase& c = GetParam();
  const ScrollState scroll{PreviewScrollRange(c.size, kBox).max, c.position};
  // The same case along both axes: the arithmetic is one for both.
  const PreviewPlacement p = PlacePreview(kBox, kBox, c.size, c.size, scroll, scroll);
  EXPECT_EQ(p.outline.Left, c.outline);
  EXPECT_EQ(p.outline.Top, c.outline);
  EXPECT_EQ(p.outline.Right, c.outline + c.size + 2);
  EXPECT_EQ(p.origin.X, c.outline + 1);
  EXPECT_EQ(p.visible.Left, c.firstShown);
  EXPECT_EQ(p.visible.Right, c.lastShown);
  EXPECT_EQ(p.visible.Top, c.firstShown);
  EXPECT_EQ(p.visible.Bottom, c.lastShown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    testing::Values(
        // 100 pixels: outline on 25 and 126, the bitmap on 26..125.
        PlacementCase{"SmallResultIsCentred", 100, 0, 25, 0, 100},
        // 200 pixels, range 0..49: at 0 the outline starts at -48 and the
        // bitmap's last column lands on the box's column 152.
        PlacementCase{"LargeResultAtPositionZero", 200, 0, -48, 47, 200},
        PlacementCase{"LargeResultAtItsMax", 200, 49, 1, 0, 151},
        PlacementCase{"LargeResultHalfWay", 200, 24, -24, 23, 176},
        // Overflow 5: the truncations shift the ends by one pixel.
        PlacementCase{"OddOverflowAtPositionZero", 156, 0, -4, 3, 156},
        PlacementCase{"OddOverflowAtItsMax", 156, 5, 1, 0, 151},
        PlacementCase{"OddSmallResult", 151, 0, 0, 0, 151},
        PlacementCase{"OnePixel", 1, 0, 75, 0, 1}),
    [](const testing::TestParamInfo<PlacementCase>& param) { return param.param.name; });

TEST(PreviewPlacement, BitmapLeftBehindByAStaleRangeIsNotVisible) {
  // A frame deletion shrinks the screen without recomputing the ranges.
  const PreviewPlacement p = PlacePreview(kBox, kBox, 50, 50, {849, 849}, {0, 0});
  EXPECT_GE(p.outline.Left, kBox);
  EXPECT_TRUE(p.visible.Empty());
}

TEST(PreviewPlacement, NegativeOffsetsTruncateTowardZero) {
  // (153 - 200 - 2) / 2 is -24 (not -25), (-49) / 2 is -24.
  EXPECT_EQ(PreviewOutlineStart(kBox, 200, 49, 0), -48);
  EXPECT_EQ(PreviewOutlineStart(kBox, 156, 5, 0), -4);
}

TEST(PreviewOutline, LinesAreClippedToTheBox) {
  const auto lines = OutlineLines(TRect{-48, 25, 154, 127}, kBox, kBox);
  EXPECT_EQ(lines[0], (TRect{0, 25, kBox, 26}));    // top
  EXPECT_EQ(lines[1], (TRect{0, 126, kBox, 127}));  // bottom
  EXPECT_TRUE(lines[2].Empty());               // left, outside
  EXPECT_TRUE(lines[3].Empty());               // right, at column 153
}

struct TextCase {
  std::string name;
  int width;
  int height;
  std::string text;
};

class SizeTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(SizeTextTest, WidthFirstWithoutSpaces) {
  EXPECT_EQ(PreviewSizeText(GetParam().width, GetParam().height), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeTextTest,
                         testing::Values(TextCase{"Plain", 100, 60, "100x60"},
                                         TextCase{"NegativeWidth", -20, 60, "-20x60"},
                                         TextCase{"BothNegative", -1, -30000, "-1x-30000"},
                                         TextCase{"Empty", 0, 0, "0x0"}),
                         [](const testing::TestParamInfo<TextCase>& param) { return param.param.name; });

}  // namespace
}  // namespace vestrin::app
