// Tone controls: exact where they can be, and one level mapping from the
// counted codes of a whole animation.

#include "compose/tone.h"

#include <gtest/gtest.h>

namespace vestrin::test {
namespace {

TEST(ToneCurve, OffAndZeroSettingsKeepEveryCode) {
  for (const ToneSetting& s : {ToneSetting{}, ToneSetting{0, 0, false, false, {}}}) {
    const ToneCurve curve(s, {30, 200});  // bounds count only with automatic levels
    for (int code = 0; code < 256; ++code) ASSERT_EQ(curve(code), code);
  }
}

TEST(ToneCurve, InvertTwiceIsTheIdentity) {
  const ToneCurve invert({0, 0, false, true, {}}, {});
  for (int code = 0; code < 256; ++code) {
    ASSERT_EQ(invert(code), 255 - code);
    ASSERT_EQ(invert(invert(code)), code);
  }
  TBitmap bitmap(3, 1);
  bitmap.Row(0)[0] = 0x01020304;
  bitmap.Row(0)[1] = 0x00FFFFFF;
  bitmap.Row(0)[2] = 0x00000000;
  for (int x = 0; x < 3; ++x) bitmap.Row(0)[x] = invert.Color(bitmap.Row(0)[x]);
  EXPECT_EQ(bitmap.Row(0)[0], 0x01FDFCFBU);  // the high byte kept
  EXPECT_EQ(bitmap.Row(0)[1], 0x00000000U);
  EXPECT_EQ(bitmap.Row(0)[2], 0x00FFFFFFU);
}

TEST(ToneCurve, BrightnessContrastAndLevels) {
  struct Case {
    ToneSetting setting;
    LevelBounds bounds;
    int code;
    int expected;
  };
  const Case cases[] = {
      {{100, 0, false, false, {}}, {}, 0, 255},       {{-100, 0, false, false, {}}, {}, 255, 0},
      {{50, 0, false, false, {}}, {}, 100, 228},      {{0, 100, false, false, {}}, {}, 127, 0},
      {{0, 100, false, false, {}}, {}, 128, 255},     {{0, -100, false, false, {}}, {}, 0, 128},
      {{0, 50, false, false, {}}, {}, 100, 73},       {{0, 0, true, false, {}}, {20, 220}, 20, 0},
      {{0, 0, true, false, {}}, {20, 220}, 220, 255}, {{0, 0, true, false, {}}, {20, 220}, 120, 128},
      {{0, 0, true, true, {}}, {20, 220}, 10, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToneCurve(c.setting, c.bounds)(c.code), c.expected)
        << c.setting.brightness << " " << c.setting.contrast << " code " << c.code;
  }
}

TEST(AutoLevels, BoundsCutHalfAPercentAtEachEndOfAllFrames) {
  // Two frames counted into one histogram: one mapping for both.
  TBitmap dark(100, 10, RGB(40, 40, 40));
  TBitmap light(100, 10, RGB(180, 180, 180));
  dark.Row(0)[0] = RGB(0, 0, 0);  // 3 values of 6000: under 0.5 %
  light.Row(0)[0] = RGB(255, 255, 255);
  CodeHistogram histogram{};
  const auto count = [](const TBitmap& bitmap, CodeHistogram& into) {
    for (int y = 0; y < bitmap.Height(); ++y) CountCodes(bitmap.Row(y), bitmap.Width(), into);
  };
  count(dark, histogram);
  count(light, histogram);
  EXPECT_EQ(AutoLevelBounds(histogram), (LevelBounds{40, 180}));
  // A flat picture has no levels to stretch; nothing counted neither.
  CodeHistogram flat{};
  count(TBitmap(4, 4, RGB(9, 9, 9)), flat);
  EXPECT_EQ(AutoLevelBounds(flat), LevelBounds{});
  EXPECT_EQ(AutoLevelBounds(CodeHistogram{}), LevelBounds{});
}

}  // namespace
}  // namespace vestrin::test
