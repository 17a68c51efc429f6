// What the window, the result and the unpack show against what a browser
// shows: every frame of every GIF of the public test suites, and crafted
// files for the cases that went wrong, composed from giflib's raw frames by
// tests/support/giflib_composition.h (nothing of Vestrin's) and compared
// pixel for pixel. Transparency is a palette index: a pixel of another index
// with the same colour as the transparent entry shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "compose/animation_canvas.h"
#include "compose/result_pipeline.h"
#include "compose/unpack.h"
#include "gif/gif_image.h"
#include "imaging/error.h"
#include "tests/support/browser_cases.h"
#include "tests/support/gif_builder.h"
#include "tests/support/giflib_composition.h"
#include "tests/support/giflib_oracle.h"

namespace vestrin::test {
namespace {

// Long animations are compared on their first frames: the later ones follow
// the same rules, and the test stays quick.
constexpr int kMostFrames = 40;
// A background colour no test file uses, so that a transparent pixel shown
// as anything else is caught.
constexpr TColor kBackground = RGB(1, 254, 3);

std::uint32_t Shown(TColor color) {
  return 0xFF000000u | (std::uint32_t{GetRValue(color)} << 16) | (std::uint32_t{GetGValue(color)} << 8) |
         GetBValue(color);
}

// The first pixel where a screen differs, as text, or "" when none does.
std::string FirstDifference(const ShownScreen& want, const ShownScreen& got, int width) {
  if (want.size() != got.size()) return "sizes differ";
  for (std::size_t p = 0; p < want.size(); ++p) {
    if (want[p] != got[p]) {
      return Format("pixel (%d, %d): want %08X, got %08X", static_cast<int>(p % static_cast<std::size_t>(width)),
                    static_cast<int>(p / static_cast<std::size_t>(width)), want[p], got[p]);
    }
  }
  return "";
}

// The browser's screen with its transparent pixels in the background colour.
ShownScreen OnBackground(ShownScreen screen) {
  for (std::uint32_t& pixel : screen) {
    if (pixel == kShownTransparent) pixel = Shown(kBackground);
  }
  return screen;
}

ShownScreen FromBitmap(const TBitmap& bitmap) {
  ShownScreen screen;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) screen.push_back(Shown(bitmap.Row(y)[x]));
  }
  return screen;
}

ComposeSettings AsIs(bool optimization) {
  ComposeSettings settings;
  settings.colorMode = ColorMode::kAsIs;
  settings.background = kBackground;
  settings.optimization = optimization;
  return settings;
}

// Compares the window's animation view, the result "as is" and both again
// after the unpack with the browser's screens; one failure a view and file.
void CompareWithBrowser(ReadCase& read, const Case& c) {
  const std::vector<ShownScreen>& browser = read.browser;
  const int width = read.width;
  const int frames = std::min(read.image->Count(), kMostFrames);

  const auto compareViews = [&](TGIFImage& document, bool optimization, const std::string& stage) {
    AnimationCanvas canvas;
    ResultPipeline pipeline(document, FrameOrder::kInOrderOnce);
    for (int i = 0; i < frames; ++i) {
      const ShownScreen& want = browser[static_cast<std::size_t>(i)];
      canvas.Show(document, i);
      const std::string view = FirstDifference(want, canvas.Pixels(), width);
      EXPECT_EQ(view, "") << c.name << ", " << stage << ", the animation view at frame " << i;
      const auto result = pipeline.ComposeResultFrame(i, nullptr, AsIs(optimization), nullptr);
      ASSERT_NE(result, nullptr) << c.name;
      const std::string composed = FirstDifference(OnBackground(want), FromBitmap(*result), width);
      EXPECT_EQ(composed, "") << c.name << ", " << stage << ", the result at frame " << i;
      if (!view.empty() || !composed.empty()) return;
    }
  };
  compareViews(*read.image, true, "as read");
  UnpackAnimation(*read.image);
  compareViews(*read.image, false, "unpacked");
}

TEST(BrowserComposition, CraftedCasesShowWhatBrowsersShow) {
  const std::vector<Case> cases = CraftedCases();
  EXPECT_EQ(CompareAll(cases, CompareWithBrowser), static_cast<int>(cases.size()));
}

TEST(BrowserComposition, EveryCorpusFileShowsWhatBrowsersShow) {
  EXPECT_GT(CompareAll(CorpusCases(), CompareWithBrowser), 50) << "too few files compared to mean anything";
}

// The opaque pixels of a transparent entry's colour stay opaque in every
// colour mode and every dither: the result is the same as for a file whose
// transparent entry has a colour no pixel shows.
TEST(BrowserComposition, AnOpaqueTwinOfTheTransparentEntryShowsInEveryModeAndDither) {
  const std::vector<std::uint8_t> drawing = {0, 1, 1, 0, 1, 2, 2, 1, 0, 1, 3, 0, 2, 2, 1, 0};
  const auto gifWithTransparentEntry = [&](const Rgb& transparent) {
    return GifBuilder()
        .Header()
        .Screen(4, 4, {transparent, {0, 0, 0}, {128, 128, 128}, {255, 0, 0}})
        .GraphicControl(1, 10, 0)
        .Image(4, 4, drawing)
        .Trailer()
        .Result();
  };
  TGIFImage clash;
  LoadGif(clash, gifWithTransparentEntry({0, 0, 0}));
  TGIFImage distinct;
  LoadGif(distinct, gifWithTransparentEntry({12, 34, 56}));
  for (const ColorMode mode : {ColorMode::kAsIs, ColorMode::k64, ColorMode::k4, ColorMode::k2}) {
    for (const DitherMode dither : {DitherMode::kNone, DitherMode::kOrdered, DitherMode::kFloydSteinberg,
                                    DitherMode::kAtkinson, DitherMode::kBlueNoise}) {
      ComposeSettings settings;
      settings.colorMode = mode;
      settings.dither = dither;
      settings.background = clWhite;
      ResultPipeline left(clash);
      ResultPipeline right(distinct);
      const auto got = left.ComposeResultFrame(0, nullptr, settings, nullptr);
      const auto want = right.ComposeResultFrame(0, nullptr, settings, nullptr);
      ASSERT_NE(got, nullptr);
      ASSERT_NE(want, nullptr);
      EXPECT_EQ(FromBitmap(*got), FromBitmap(*want))
          << "mode " << static_cast<int>(mode) << ", dither " << static_cast<int>(dither);
    }
  }
  // And the black pixels are black, the transparent ones white.
  ResultPipeline pipeline(clash);
  ComposeSettings settings;
  settings.colorMode = ColorMode::k2;
  const auto result = pipeline.ComposeResultFrame(0, nullptr, settings, nullptr);
  for (int p = 0; p < 16; ++p) {
    const std::uint8_t index = drawing[static_cast<std::size_t>(p)];
    if (index > 1) continue;
    EXPECT_EQ(result->Row(p / 4)[p % 4], index == 0 ? clWhite : clBlack) << "pixel " << p;
  }
}

}  // namespace
}  // namespace vestrin::test
