// What the animation view shows at each frame: disposal methods, transparent
// pixels, looping back, and stepping that gives what a replay gives.

#include "compose/animation_canvas.h"

#include <gtest/gtest.h>

#include "tests/support/gif_builder.h"

namespace vestrin {
namespace {

using test::GifBuilder;
using test::ImageOptions;
using test::Rgb;

// Builds small GIFs in memory, shows chosen frames on a canvas and compares pixels with the
// colours expected. A pixel is a 32-bit value with alpha in its top byte, then red, green and
// blue, so an area where nothing is drawn reads as 0. A canvas keeps its picture between calls of
// Show(): a later index draws on from there, an earlier one starts again from frame 0. The order
// of the Show() calls in a test is therefore part of what it checks.
constexpr std::uint32_t kClear = 0;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// Palette: 0 red, 1 green, 2 blue, 3 white (used as the transparent index).
const std::vector<Rgb> kPalette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// One index per pixel, so `count` must be the frame's width times its height: 16 for 4 × 4.
std::vector<std::uint8_t> Filled(int count, std::uint8_t index) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(count), index);
}

// Pixels lie row by row: on a screen 4 wide, (3, 3) is element 3 * 4 + 3 = 15. The position is not
// checked here, so it must be on the screen.
std::uint32_t At(const AnimationCanvas& canvas, int x, int y) {
  return canvas.Pixels()[static_cast<std::size_t>(y * canvas.Width() + x)];
}

// A 4 × 4 red background frame (dmLeave), then a 2 × 2 patch at (1, 1) with
// the given disposal, then a 1 × 1 blue patch at (3, 3).
TGIFImage& PatchAnimation(TGIFImage& image, int patchDisposal, std::uint8_t patchIndex = 1) {
  // The patch's fourth pixel has index 3, which its graphic control names as transparent, so (2,
  // 2) is covered by the patch but not painted. The blue pixel at (3, 3) lies outside the patch
  // and shows that frame 2 was drawn, whatever the patch's disposal did.
  const auto bytes = GifBuilder()
                         .Screen(4, 4, kPalette)
                         .GraphicControl(dmLeave, 10)
                         .Image(4, 4, Filled(16, 0))
                         .GraphicControl(patchDisposal, 10, 3)
                         .Image(2, 2, {patchIndex, patchIndex, patchIndex, 3}, ImageOptions().At(1, 1))
                         .GraphicControl(dmLeave, 10)
                         .Image(1, 1, {2}, ImageOptions().At(3, 3))
                         .Trailer()
                         .Result();
  // The caller's image is filled and handed back, so a test can load it inside a Show() call and
  // still use it afterwards.
  test::LoadGif(image, bytes);
  return image;
}

TEST(AnimationCanvas, LeaveKeepsThePatchAndTransparentPixelsShowWhatIsBelow) {
  TGIFImage image;
  AnimationCanvas canvas;
  canvas.Show(PatchAnimation(image, dmLeave), 2);
  ASSERT_EQ(canvas.Width(), 4);
  EXPECT_EQ(At(canvas, 1, 1), kGreen);
  EXPECT_EQ(At(canvas, 2, 2), kRed);  // the patch's transparent corner
  EXPECT_EQ(At(canvas, 3, 3), kBlue);
  EXPECT_EQ(At(canvas, 0, 0), kRed);
}

TEST(AnimationCanvas, RestoreBackgroundClearsThePatchAreaToTransparent) {
  TGIFImage image;
  AnimationCanvas canvas;
  canvas.Show(PatchAnimation(image, dmRestoreBackground), 1);
  // The disposal belongs to the step to the next frame: while the patch itself is shown it is
  // still green.
  EXPECT_EQ(At(canvas, 1, 1), kGreen);
  canvas.Show(image, 2);
  // (2, 2) is among them although the patch left it red: the disposal clears the whole rectangle,
  // not just the painted pixels.
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}, std::pair{2, 2}}) {
    EXPECT_EQ(At(canvas, x, y), kClear) << x << "," << y;
  }
  EXPECT_EQ(At(canvas, 0, 0), kRed);
}

TEST(AnimationCanvas, RestorePreviousPutsBackWhatThePatchCovered) {
  TGIFImage image;
  AnimationCanvas canvas;
  canvas.Show(PatchAnimation(image, dmRestorePrevious), 2);
  // Green while frame 1 was shown, now the red of frame 0 again.
  EXPECT_EQ(At(canvas, 1, 1), kRed);
  EXPECT_EQ(At(canvas, 2, 2), kRed);
  EXPECT_EQ(At(canvas, 3, 3), kBlue);
}

TEST(AnimationCanvas, SteppingGivesWhatAReplayGives) {
  for (const int disposal : {dmUndefined, dmLeave, dmRestoreBackground, dmRestorePrevious}) {
    TGIFImage image;
    PatchAnimation(image, disposal);
    AnimationCanvas stepped;
    // This canvas passes through each frame in turn, while `jumped` is asked for frame 2 at once
    // and has to work through frames 0 and 1, disposals included, by itself.
    for (int i = 0; i < 3; ++i) stepped.Show(image, i);
    AnimationCanvas jumped;
    jumped.Show(image, 2);
    EXPECT_EQ(stepped.Pixels(), jumped.Pixels()) << "disposal " << disposal;
    // Backwards is a replay from the first frame.
    jumped.Show(image, 1);
    AnimationCanvas fresh;
    fresh.Show(image, 1);
    EXPECT_EQ(jumped.Pixels(), fresh.Pixels()) << "disposal " << disposal;
  }
}

TEST(AnimationCanvas, AfterTheLastFrameTheFirstStartsOnAnEmptyScreen) {
  // Frame 0 is a patch only: whatever later frames drew must be gone.
  const auto bytes = GifBuilder()
                         .Screen(3, 1, kPalette)
                         .GraphicControl(dmLeave, 10)
                         .Image(1, 1, {0})
                         .GraphicControl(dmLeave, 10)
                         .Image(1, 1, {2}, ImageOptions().At(2, 0))
                         .Trailer()
                         .Result();
  TGIFImage image;
  test::LoadGif(image, bytes);
  AnimationCanvas canvas;
  canvas.Show(image, 0);
  canvas.Show(image, 1);
  EXPECT_EQ(At(canvas, 2, 0), kBlue);
  // Frame 0 covers just (0, 0), so it cannot paint over the blue at (2, 0); that pixel is clear
  // only if the screen was emptied first.
  canvas.Show(image, 0);
  EXPECT_EQ(At(canvas, 0, 0), kRed);
  EXPECT_EQ(At(canvas, 1, 0), kClear);
  EXPECT_EQ(At(canvas, 2, 0), kClear);
}

TEST(AnimationCanvas, FramesReachingPastTheScreenAreClipped) {
  const auto bytes = GifBuilder()
                         .Screen(2, 2, kPalette)
                         .Image(3, 3, Filled(9, 1), ImageOptions().At(1, 1))
                         .Trailer()
                         .Result();
  TGIFImage image;
  test::LoadGif(image, bytes);
  AnimationCanvas canvas;
  canvas.Show(image, 0);
  ASSERT_EQ(canvas.Width(), 2);
  // The frame covers 1 to 3 in both directions, so of the 2 × 2 screen it reaches (1, 1) alone.
  EXPECT_EQ(At(canvas, 0, 0), kClear);
  EXPECT_EQ(At(canvas, 1, 1), kGreen);
}

TEST(AnimationCanvas, FramesWhollyOffTheScreenChangeNothing) {
  // Patches that restore their area, beside and below the 3 × 2 screen: as
  // a file may place them, before any screen size recomputation.
  for (const TPoint at : {TPoint{5, 0}, TPoint{0, 4}, TPoint{6, 6}}) {
    const auto bytes = GifBuilder()
                           .Screen(3, 2, kPalette)
                           .GraphicControl(dmLeave, 10)
                           .Image(3, 2, Filled(6, 0))
                           .GraphicControl(dmRestoreBackground, 10)
                           .Image(2, 2, Filled(4, 1), ImageOptions().At(at.X, at.Y))
                           .GraphicControl(dmLeave, 10)
                           .Image(1, 1, {2}, ImageOptions().At(2, 1))
                           .Trailer()
                           .Result();
    TGIFImage image;
    test::LoadGif(image, bytes);
    AnimationCanvas canvas;
    // Going straight to frame 2 makes the canvas both draw the patch off the screen and clear its
    // area, and both must be clipped to nothing.
    canvas.Show(image, 2);
    ASSERT_EQ(canvas.Width(), 3) << at.X << "," << at.Y;
    EXPECT_EQ(At(canvas, 0, 0), kRed) << at.X << "," << at.Y;
    EXPECT_EQ(At(canvas, 2, 1), kBlue) << at.X << "," << at.Y;
  }
}

TEST(AnimationCanvas, IndexOutsideTheFramesLeavesAnEmptyPicture) {
  TGIFImage image;
  AnimationCanvas canvas;
  // The image has no frames yet, so even index 0 is outside.
  canvas.Show(image, 0);
  EXPECT_EQ(canvas.Shown(), -1);
  canvas.Show(PatchAnimation(image, dmLeave), 1);
  EXPECT_EQ(canvas.Shown(), 1);
  // The valid indices are 0 to 2. One past the end drops the picture shown before instead of
  // keeping it.
  canvas.Show(image, 3);
  EXPECT_EQ(canvas.Shown(), -1);
  EXPECT_TRUE(canvas.Pixels().empty());
}

}  // namespace
}  // namespace vestrin
