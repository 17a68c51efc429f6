// The result pipeline: with scale and dithering off it is the compositor,
// call for call; with them on it is the unreduced composition, resampled,
// then reduced.

#include "compose/result_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "compose/color_reduction.h"
#include "compose/dither.h"
#include "imaging/pixel_memory.h"
#include "tests/compose/random_animation.h"

namespace vestrin::test {
namespace {

constexpr int kAnimations = 600;

// Empty when both are equal, pixels and brush colour, else what differs.
std::string Difference(const TBitmap* a, const TBitmap* b) {
  if ((a == nullptr) != (b == nullptr)) return a == nullptr ? "no bitmap, expected one" : "a bitmap, expected none";
  if (a == nullptr) return {};
  if (a->Width() != b->Width() || a->Height() != b->Height()) {
    return Format("size %dx%d, expected %dx%d", a->Width(), a->Height(), b->Width(), b->Height());
  }
  if (!(a->Pixels() == b->Pixels())) return "pixels differ";
  if (a->Canvas().Brush.Color != b->Canvas().Brush.Color) {
    return Format("brush %08X, expected %08X", a->Canvas().Brush.Color, b->Canvas().Brush.Color);
  }
  return {};
}

class ResultPipelineTest : public ::testing::Test {
 protected:
  // A random animation built twice: a document for the code under test and
  // one for the reference it is compared with.
  struct TwinDocuments {
    explicit TwinDocuments(RandomAnimation made) : animation(std::move(made)) {
      animation.build(image);
      animation.build(twin);
    }
    RandomAnimation animation;
    TGIFImage image;
    TGIFImage twin;
  };

  std::unique_ptr<TwinDocuments> NextTwins() { return std::make_unique<TwinDocuments>(gen_.Next()); }
  ComposeSettings RandomSettings() { return gen_.Settings(); }

  AnimationGenerator gen_{20261215};
};

TEST_F(ResultPipelineTest, OffIsTheCompositorCallForCall) {
  for (int a = 0; a < kAnimations; ++a) {
    const auto twins = NextTwins();
    const RandomAnimation& animation = twins->animation;
    TGIFImage& image = twins->image;
    TGIFImage& twin = twins->twin;
    ComposeSettings s = RandomSettings();
    // "Как есть" ignores dithering: still no extra pass.
    if (s.colorMode == ColorMode::kAsIs && gen_.Chance(50)) s.dither = DitherMode::kFloydSteinberg;
    ASSERT_FALSE(NeedsResultPasses(s));
    ResultPipeline pipeline(image);
    ResultCompositor compositor(twin);
    std::unique_ptr<TBitmap> mine;
    std::unique_ptr<TBitmap> theirs;
    for (int i = 0; i <= image.Count(); ++i) {
      std::string mineLine;
      std::string theirLine;
      mine = pipeline.ComposeResultFrame(i, std::move(mine), s, &mineLine);
      theirs = compositor.ComposeResultFrame(i, std::move(theirs), s, &theirLine);
      ASSERT_EQ(Difference(mine.get(), theirs.get()), "") << animation.description << ", frame " << i;
      ASSERT_EQ(mineLine, theirLine);
      const TRect visible{gen_.Int(-3, 5), gen_.Int(-3, 5), gen_.Int(0, 12), gen_.Int(0, 12)};
      const auto mineRegion = pipeline.ComposeResultRegion(i, s, visible, nullptr);
      const auto theirRegion = compositor.ComposeResultRegion(i, s, visible, nullptr);
      ASSERT_EQ(Difference(mineRegion.get(), theirRegion.get()), "") << animation.description << ", frame " << i;
    }
  }
}

// With optimization support, no scale and no error diffusion the results
// come as rows, each toned and reduced as it is composed: the rows, read
// from the bottom up as a bitmap file is written, are those of the whole
// result, their background its brush colour, the debug line the same.
TEST_F(ResultPipelineTest, RowsAreTheWholeResultsTonedAndReducedRowByRow) {
  constexpr std::array<DitherMode, 3> kEachPixelAlone = {DitherMode::kNone, DitherMode::kOrdered,
                                                         DitherMode::kBlueNoise};
  for (int a = 0; a < kAnimations / 2; ++a) {
    const auto twins = NextTwins();
    const RandomAnimation& animation = twins->animation;
    TGIFImage& image = twins->image;
    TGIFImage& twin = twins->twin;
    ComposeSettings s = RandomSettings();
    s.optimization = true;
    s.dither = kEachPixelAlone[static_cast<std::size_t>(gen_.Int(0, 2))];
    // "Как есть" ignores dithering, error diffusion too.
    if (s.colorMode == ColorMode::kAsIs && gen_.Chance(30)) s.dither = DitherMode::kAtkinson;
    if (gen_.Chance(50)) s.tone.brightness = gen_.Int(-100, 100);
    if (gen_.Chance(50)) s.tone.contrast = gen_.Int(-100, 100);
    if (gen_.Chance(30)) s.tone.autoLevels = true;
    if (gen_.Chance(30)) s.tone.invert = true;
    ASSERT_TRUE(ResultPipeline::GivesRows(s));
    ResultPipeline byRows(image);
    ResultPipeline whole(twin);
    for (int i = 0; i <= image.Count(); ++i) {
      std::string rowsLine;
      std::string wholeLine;
      const std::unique_ptr<ResultCompositor::Rows> rows = byRows.ComposeResultRows(i, s, &rowsLine);
      const std::unique_ptr<TBitmap> expected = whole.ComposeResultFrame(i, nullptr, s, &wholeLine);
      ASSERT_EQ(rows == nullptr, expected == nullptr) << animation.description << ", frame " << i;
      ASSERT_EQ(rowsLine, wholeLine);
      if (!rows) break;
      ASSERT_EQ(rows->Width(), expected->Width());
      ASSERT_EQ(rows->Height(), expected->Height());
      for (int y = rows->Height() - 1; y >= 0; --y) {
        ASSERT_TRUE(std::equal(expected->Row(y), expected->Row(y) + expected->Width(), rows->Row(y)))
            << animation.description << ", frame " << i << ", row " << y;
      }
      ASSERT_EQ(rows->Background(), expected->Canvas().Brush.Color) << animation.description << ", frame " << i;
    }
  }
}

// Whole results only: a scale, error diffusion in a colour mode with a
// palette, or no optimization support (each frame over the one before).
TEST_F(ResultPipelineTest, RowsAreRefusedWhereResultsAreMadeWhole) {
  TGIFImage image;
  gen_.Next().build(image);
  ResultPipeline pipeline(image);
  ComposeSettings s;
  s.optimization = true;
  s.colorMode = ColorMode::k4;
  for (const DitherMode dither : {DitherMode::kFloydSteinberg, DitherMode::kAtkinson}) {
    s.dither = dither;
    EXPECT_FALSE(ResultPipeline::GivesRows(s));
    EXPECT_THROW((void)pipeline.ComposeResultRows(0, s, nullptr), std::logic_error);
    s.colorMode = ColorMode::kAsIs;
    EXPECT_TRUE(ResultPipeline::GivesRows(s)) << "\"Как есть\" ignores the dithering";
    s.colorMode = ColorMode::k4;
  }
  s.dither = DitherMode::kOrdered;
  s.tone.invert = true;
  EXPECT_TRUE(ResultPipeline::GivesRows(s));
  s.scale = {ScaleMode::kExact, 3, 3};
  EXPECT_FALSE(ResultPipeline::GivesRows(s));
  s.scale = {};
  s.optimization = false;
  EXPECT_FALSE(ResultPipeline::GivesRows(s));
}

// Composing unreduced and reducing the whole result afterwards gives the
// pixels of reducing while composing: the compositor reduces every colour
// it draws, one by one. Scale "exact" at the composed size takes the
// pipeline's own way through the passes.
TEST_F(ResultPipelineTest, ReducingAfterComposingGivesTheCompositorsPixels) {
  for (int a = 0; a < kAnimations; ++a) {
    const auto twins = NextTwins();
    const RandomAnimation& animation = twins->animation;
    TGIFImage& image = twins->image;
    TGIFImage& twin = twins->twin;
    const ComposeSettings s = RandomSettings();
    ResultPipeline pipeline(image);
    ResultCompositor compositor(twin);
    std::unique_ptr<TBitmap> mine;
    std::unique_ptr<TBitmap> theirs;
    for (int i = 0; i <= image.Count(); ++i) {
      std::string mineLine;
      std::string theirLine;
      theirs = compositor.ComposeResultFrame(i, std::move(theirs), s, &theirLine);
      if (!theirs) break;
      // The screen size may grow as frames decode: the size of this call.
      ComposeSettings scaled = s;
      scaled.scale = {ScaleMode::kExact, theirs->Width(), theirs->Height()};
      ASSERT_TRUE(NeedsResultPasses(scaled));
      mine = pipeline.ComposeResultFrame(i, std::move(mine), scaled, &mineLine);
      ASSERT_TRUE(mine);
      ASSERT_EQ(mine->Width(), theirs->Width());
      ASSERT_TRUE(mine->Pixels() == theirs->Pixels()) << animation.description << ", frame " << i;
      ASSERT_EQ(mineLine, theirLine);
    }
  }
}

TEST_F(ResultPipelineTest, ScaledResultsAreTheCompositionResampledThenReduced) {
  for (int a = 0; a < kAnimations / 4; ++a) {
    const auto twins = NextTwins();
    const RandomAnimation& animation = twins->animation;
    TGIFImage& image = twins->image;
    TGIFImage& twin = twins->twin;
    ComposeSettings s = RandomSettings();
    s.scale = {gen_.Chance(50) ? ScaleMode::kFit : ScaleMode::kExact, gen_.Int(1, 20), gen_.Int(1, 20)};
    s.dither = static_cast<DitherMode>(gen_.Int(0, 4));
    ComposeSettings unreduced = s;
    unreduced.colorMode = ColorMode::kAsIs;
    unreduced.scale = {};
    unreduced.dither = DitherMode::kNone;
    ResultPipeline pipeline(image);
    ResultCompositor compositor(twin);
    std::unique_ptr<TBitmap> mine;
    std::unique_ptr<TBitmap> composed;
    TBitmap earlierSource;
    TBitmap earlierResult;
    for (int i = 0; i < image.Count(); ++i) {
      mine = pipeline.ComposeResultFrame(i, std::move(mine), s, nullptr);
      composed = compositor.ComposeResultFrame(i, std::move(composed), unreduced, nullptr);
      ASSERT_EQ(mine == nullptr, composed == nullptr);
      if (!composed) break;
      // A fitted width keeps to the colour mode's pixel groups.
      const ResultSize size =
          ScaledSize({composed->Width(), composed->Height()}, s.scale, PixelGroupOf(s.colorMode));
      TBitmap expected;
      ScaleBitmap(*composed, expected, static_cast<int>(size.width), static_cast<int>(size.height));
      // Error diffusion works after the frame before.
      const TBitmap scaled = expected;
      const bool diffusing = s.dither == DitherMode::kFloydSteinberg || s.dither == DitherMode::kAtkinson;
      const EarlierFrame earlier{&earlierSource, &earlierResult};
      ReduceBitmap(expected, s.colorMode, s.dither, diffusing && i > 0 ? &earlier : nullptr);
      earlierSource = scaled;
      earlierResult = expected;
      ASSERT_EQ(mine->Width(), expected.Width());
      ASSERT_EQ(mine->Height(), expected.Height());
      ASSERT_TRUE(mine->Pixels() == expected.Pixels()) << animation.description << ", frame " << i;
      EXPECT_EQ(mine->Canvas().Brush.Color, ReduceColor(s.background, s.colorMode, s.background));
      // The preview's part is cut from the same result.
      const TRect visible{1, 1, mine->Width(), mine->Height() + 3};
      const auto region = pipeline.ComposeResultRegion(i, s, visible, nullptr);
      if (mine->Width() <= 1 || mine->Height() <= 1) {
        EXPECT_EQ(region, nullptr);
        continue;
      }
      ASSERT_NE(region, nullptr);
      ASSERT_EQ(region->Width(), mine->Width() - 1);
      ASSERT_EQ(region->Height(), mine->Height() - 1);
      for (int y = 0; y < region->Height(); ++y) {
        for (int x = 0; x < region->Width(); ++x) ASSERT_EQ(region->Row(y)[x], mine->Row(y + 1)[x + 1]);
      }
    }
  }
}

// An export's run: each frame once, in order. Its results are those of a
// pipeline for any order, and the document keeps no picture that the run
// decoded beyond the frame just made: each is let go once the replay has
// drawn it. Frame 0, decoded by the load, was cached before the run and
// stays.
TEST_F(ResultPipelineTest, InOrderRunLetsGoOfEachPictureItDecodedAndGivesTheSameResults) {
  int longRuns = 0;
  for (int a = 0; a < kAnimations / 4; ++a) {
    const auto twins = NextTwins();
    const RandomAnimation& animation = twins->animation;
    TGIFImage& image = twins->image;
    TGIFImage& twin = twins->twin;
    ComposeSettings s = RandomSettings();
    if (gen_.Chance(60)) s.scale = {gen_.Chance(50) ? ScaleMode::kFit : ScaleMode::kExact, gen_.Int(1, 20), gen_.Int(1, 20)};
    if (gen_.Chance(30)) s.tone.autoLevels = true;
    ResultPipeline inOrder(image, FrameOrder::kInOrderOnce);
    ResultPipeline anyOrder(twin);
    std::unique_ptr<TBitmap> mine;
    std::unique_ptr<TBitmap> theirs;
    for (int i = 0; i <= image.Count(); ++i) {
      std::string mineLine;
      std::string theirLine;
      mine = inOrder.ComposeResultFrame(i, std::move(mine), s, &mineLine);
      theirs = anyOrder.ComposeResultFrame(i, std::move(theirs), s, &theirLine);
      ASSERT_EQ(Difference(mine.get(), theirs.get()), "") << animation.description << ", frame " << i;
      ASSERT_EQ(mineLine, theirLine) << animation.description << ", frame " << i;
      for (int f = 1; f < image.Count(); ++f) {
        const TBitmap* cached = image.Frames(f).CachedBitmap();
        const bool held = cached != nullptr && !cached->Empty() && image.Frames(f).HasEncodedData();
        ASSERT_TRUE(!held || f == i) << animation.description << ": frame " << f << " still decoded after frame " << i;
      }
    }
    if (image.Count() >= 3) ++longRuns;
  }
  EXPECT_GT(longRuns, 20);
}

TEST(ResultPipeline, OrderedDitheringGivesIdenticalFramesForIdenticalPictures) {
  // Two frames with the same picture, between them a different one: every
  // frame of the same picture comes out pixel for pixel the same.
  GifBuilder gif;
  std::vector<Rgb> greys;
  for (int i = 0; i < 256; ++i) greys.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)});
  gif.Screen(40, 30, greys);
  std::vector<std::uint8_t> picture(40 * 30);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>((i * 37) % 256);
  std::vector<std::uint8_t> other(40 * 30, 200);
  for (const auto* pixels : {&picture, &other, &picture}) {
    gif.GraphicControl(1, 10, -1);
    gif.Image(40, 30, *pixels, {});
  }
  TGIFImage image;
  LoadGif(image, gif.Trailer().Result());
  ComposeSettings s;
  s.colorMode = ColorMode::k2;
  s.dither = DitherMode::kOrdered;
  s.scale = {ScaleMode::kFit, 25, 25};
  ResultPipeline pipeline(image);
  std::unique_ptr<TBitmap> work;
  std::vector<PixelBuffer> frames;
  for (int i = 0; i < 3; ++i) {
    work = pipeline.ComposeResultFrame(i, std::move(work), s, nullptr);
    // Fitted to whole groups of 8 pixels: 24 × 18.
    ASSERT_EQ(work->Width(), 24);
    ASSERT_EQ(work->Height(), 18);
    frames.push_back(work->Pixels());
  }
  EXPECT_TRUE(frames[0] == frames[2]);
  EXPECT_FALSE(frames[0] == frames[1]);
}

TEST(ResultPipeline, FinalSizeFollowsTheScaleAndKeepsEmptyResultsEmpty) {
  ComposeSettings s;
  EXPECT_EQ(FinalResultSize(320, 240, s), (ResultSize{320, 240}));
  s.scale = {ScaleMode::kFit, 128, 128};
  EXPECT_EQ(FinalResultSize(320, 240, s), (ResultSize{128, 96}));
  s.left = 10;  // margins count in source pixels: 330 × 240
  EXPECT_EQ(FinalResultSize(320, 240, s), (ResultSize{128, 93}));
  s.left = -400;
  EXPECT_EQ(FinalResultSize(320, 240, s), (ResultSize{-80, 240}));
}

TEST(ResultPipeline, DiffusedFramesKeepStillPartsAndAnyOrderGivesTheSameResult) {
  // A grey ramp with a small square moving across it: with error diffusion
  // every pixel whose source stays the same keeps its result from frame to
  // frame, and a frame asked for alone, or out of order, is the frame of
  // the run in order.
  constexpr int kWidth = 48;
  constexpr int kHeight = 32;
  constexpr int kFrames = 6;
  GifBuilder gif;
  std::vector<Rgb> palette;
  for (int i = 0; i < 255; ++i) palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 2), 90});
  palette.push_back({255, 0, 255});
  gif.Screen(kWidth, kHeight, palette);
  std::vector<std::vector<bool>> square(kFrames);
  for (int f = 0; f < kFrames; ++f) {
    std::vector<std::uint8_t> pixels(kWidth * kHeight);
    square[static_cast<std::size_t>(f)].assign(pixels.size(), false);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const auto i = static_cast<std::size_t>(y * kWidth + x);
        const bool inSquare = x >= 4 + 6 * f && x < 10 + 6 * f && y >= 10 && y < 16;
        pixels[i] = static_cast<std::uint8_t>(inSquare ? 255 : (x * 5 + y * 3) % 255);
        square[static_cast<std::size_t>(f)][i] = inSquare;
      }
    }
    gif.GraphicControl(1, 10, -1).Image(kWidth, kHeight, pixels, {});
  }
  TGIFImage image;
  LoadGif(image, gif.Trailer().Result());
  for (const DitherMode dither : {DitherMode::kFloydSteinberg, DitherMode::kAtkinson}) {
    for (const ColorMode mode : {ColorMode::k2, ColorMode::k4, ColorMode::k64}) {
      ComposeSettings s;
      s.colorMode = mode;
      s.dither = dither;
      s.scale = {ScaleMode::kExact, kWidth, kHeight};
      ResultPipeline inOrder(image);
      std::vector<PixelBuffer> frames;
      std::unique_ptr<TBitmap> work;
      for (int f = 0; f < kFrames; ++f) {
        work = inOrder.ComposeResultFrame(f, std::move(work), s, nullptr);
        frames.push_back(work->Pixels());
      }
      for (int f = 1; f < kFrames; ++f) {
        for (std::size_t i = 0; i < frames[0].size(); ++i) {
          if (square[static_cast<std::size_t>(f)][i] || square[static_cast<std::size_t>(f - 1)][i]) continue;
          ASSERT_EQ(frames[static_cast<std::size_t>(f)][i], frames[static_cast<std::size_t>(f - 1)][i])
              << "frame " << f << " pixel " << i;
        }
      }
      // Alone, backwards and again: the frames of the run in order.
      ResultPipeline alone(image);
      EXPECT_TRUE(alone.ComposeResultFrame(4, nullptr, s, nullptr)->Pixels() == frames[4]);
      EXPECT_TRUE(alone.ComposeResultFrame(2, nullptr, s, nullptr)->Pixels() == frames[2]);
      EXPECT_TRUE(alone.ComposeResultFrame(2, nullptr, s, nullptr)->Pixels() == frames[2]);
      EXPECT_TRUE(alone.ComposeResultFrame(5, nullptr, s, nullptr)->Pixels() == frames[5]);
      // The first frame is dithered afresh: the others differ from it where
      // the square was.
      EXPECT_FALSE(frames[0] == frames[1]);
      // A run that goes over the frames once, in order, keeps nothing of
      // the last frame: the same frames all the same.
      ResultPipeline once(image, FrameOrder::kInOrderOnce);
      work.reset();
      for (int f = 0; f < kFrames; ++f) {
        work = once.ComposeResultFrame(f, std::move(work), s, nullptr);
        EXPECT_TRUE(work->Pixels() == frames[static_cast<std::size_t>(f)]) << "frame " << f;
      }
    }
  }
}

// Error diffusion keeps the frame it made (before reduction and after) for
// the next one; a run in order once keeps nothing of the last frame, so
// that a picture alone is dithered beside its result and nothing more.
TEST(ResultPipeline, DiffusionKeepsNothingOfTheLastFrameOfARunInOrder) {
  constexpr int kSide = 512;
  constexpr std::size_t kPictureBytes = std::size_t{kSide} * kSide * sizeof(TColor);
  TGIFImage image;
  {
    TBitmap picture(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        picture.Row(y)[x] = RGB(static_cast<std::uint8_t>(x / 2), static_cast<std::uint8_t>(y / 2), 60);
      }
    }
    image.AddFrame(&picture);
  }
  ComposeSettings s;
  s.colorMode = ColorMode::k4;
  s.dither = DitherMode::kAtkinson;
  for (const FrameOrder order : {FrameOrder::kAnyOrder, FrameOrder::kInOrderOnce}) {
    const std::size_t before = PixelMemoryHeld();
    ResultPipeline pipeline(image, order);
    const std::unique_ptr<TBitmap> result = pipeline.ComposeResultFrame(0, nullptr, s, nullptr);
    ASSERT_TRUE(result);
    const std::size_t kept = PixelMemoryHeld() - before - kPictureBytes;
    if (order == FrameOrder::kAnyOrder) {
      EXPECT_GE(kept, 2 * kPictureBytes) << "the frame kept before reduction and after";
    } else {
      EXPECT_LT(kept, kPictureBytes) << "nothing kept but the compositor's own";
    }
  }
}

// Two frames on a 4 × 2 screen whose first and last columns no frame
// covers: frame 0 is 2 × 2 at (1, 0), grey 40 and a transparent pixel
// above two pixels of grey 200; frame 1 is one pixel of grey 40 at (1, 1).
// With one column of margin at the left the results are, a the picture's
// grey 40, b its grey 200, B the background:
//   frame 0   B B a B B      frame 1   B B a B B
//             B B b b B                B B a b B
TGIFImage& TwoSmallFrames(TGIFImage& image) {
  GifBuilder gif;
  gif.Screen(4, 2, {{40, 40, 40}, {200, 200, 200}, {255, 0, 0}, {0, 0, 0}});
  gif.GraphicControl(1, 10, 2).Image(2, 2, {0, 2, 1, 1}, ImageOptions{}.At(1, 0));
  gif.GraphicControl(1, 10, -1).Image(1, 1, {0}, ImageOptions{}.At(1, 1));
  LoadGif(image, gif.Trailer().Result());
  return image;
}

constexpr std::array<const char*, 2> kTwoSmallFrames = {"BBaBB" "BBbbB", "BBaBB" "BBabB"};

TColor Grey(std::uint8_t v) { return RGB(v, v, v); }

// The tone acts on the picture alone: the background colour comes out as
// it was chosen, reduced to the colour mode as ever, in the margin, in the
// transparent pixel and where no frame covers the screen, with the
// optimization support and without, in whole results, in rows and in the
// preview's part, enlarged too; the automatic levels are those of the
// picture's greys 40 and 200. Every value worked out by hand.
TEST(ResultPipeline, ToneLeavesTheBackgroundAsChosen) {
  constexpr TColor kBackground = RGB(11, 131, 251);
  struct Case {
    const char* what;
    ToneSetting tone;
    ColorMode colorMode;
    bool optimization;
    DitherMode dither;
    int zoom;  // the result scaled exactly this many times, 1: not scaled
    TColor background;
    std::optional<TColor> a;  // grey 40 toned and reduced; none: not looked at
    std::optional<TColor> b;  // grey 200 toned and reduced
    TColor backgroundOut;     // the background reduced
  };
  const Case cases[] = {
      {"invert", {.invert = true}, ColorMode::kAsIs, true, DitherMode::kNone, 1, kBackground, Grey(215), Grey(55),
       kBackground},
      {"invert without optimization", {.invert = true}, ColorMode::kAsIs, false, DitherMode::kNone, 1, kBackground,
       Grey(215), Grey(55), kBackground},
      {"automatic levels", {.autoLevels = true}, ColorMode::kAsIs, true, DitherMode::kNone, 1, kBackground, Grey(0),
       Grey(255), kBackground},
      {"automatic levels inverted without optimization", {.autoLevels = true, .invert = true}, ColorMode::kAsIs, false,
       DitherMode::kNone, 1, kBackground, Grey(255), Grey(0), kBackground},
      // 40 + 51 and 200 + 51; 127.5 + (40 - 127.5) / 2 and 127.5 + (200 - 127.5) / 2, rounded.
      {"brighter", {.brightness = 20}, ColorMode::kAsIs, true, DitherMode::kNone, 1, kBackground, Grey(91), Grey(251),
       kBackground},
      {"less contrast", {.contrast = -50}, ColorMode::kAsIs, true, DitherMode::kNone, 1, kBackground, Grey(84),
       Grey(164), kBackground},
      // Each channel down to a multiple of 85.
      {"invert, 64 colours", {.invert = true}, ColorMode::k64, true, DitherMode::kNone, 1, kBackground, Grey(170),
       Grey(0), RGB(0, 85, 170)},
      // The background's mean 131 is light grey in "4" and white in "2";
      // inverted it would be 124, dark grey and black.
      {"invert, 4 colours", {.invert = true}, ColorMode::k4, true, DitherMode::kNone, 1, kBackground, clWhite, clBlack,
       0xC0C0C0},
      {"invert, 2 colours without optimization", {.invert = true}, ColorMode::k2, false, DitherMode::kNone, 1,
       kBackground, clWhite, clBlack, clWhite},
      // White is a colour of the palette: dithering leaves it white.
      {"invert, 2 colours ordered", {.invert = true}, ColorMode::k2, true, DitherMode::kOrdered, 1, clWhite,
       std::nullopt, std::nullopt, clWhite},
      {"automatic levels, enlarged", {.autoLevels = true}, ColorMode::kAsIs, true, DitherMode::kNone, 2, kBackground,
       Grey(0), Grey(255), kBackground},
      {"invert, enlarged without optimization, 64 colours", {.invert = true}, ColorMode::k64, false,
       DitherMode::kNone, 3, kBackground, Grey(170), Grey(0), RGB(0, 85, 170)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGIFImage image;
    TGIFImage rowsImage;
    TGIFImage regionImage;
    ComposeSettings s;
    s.left = 1;
    s.colorMode = c.colorMode;
    s.optimization = c.optimization;
    s.dither = c.dither;
    s.background = c.background;
    s.tone = c.tone;
    if (c.zoom != 1) s.scale = {ScaleMode::kExact, 5 * c.zoom, 2 * c.zoom};
    ResultPipeline whole(TwoSmallFrames(image));
    ResultPipeline rows(TwoSmallFrames(rowsImage));
    ResultPipeline region(TwoSmallFrames(regionImage));
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(i);
      const std::unique_ptr<TBitmap> result = whole.ComposeResultFrame(i, nullptr, s, nullptr);
      ASSERT_NE(result, nullptr);
      ASSERT_EQ(result->Width(), 5 * c.zoom);
      ASSERT_EQ(result->Height(), 2 * c.zoom);
      EXPECT_EQ(result->Canvas().Brush.Color, c.backgroundOut);
      const std::string layout = kTwoSmallFrames[static_cast<std::size_t>(i)];
      for (int y = 0; y < result->Height(); ++y) {
        for (int x = 0; x < result->Width(); ++x) {
          const char what = layout[static_cast<std::size_t>(y / c.zoom * 5 + x / c.zoom)];
          const std::optional<TColor> expected = what == 'B' ? c.backgroundOut : what == 'a' ? c.a : c.b;
          if (expected) {
            EXPECT_EQ(result->Row(y)[x], *expected) << what << " at " << x << "," << y;
          }
        }
      }
      const std::unique_ptr<TBitmap> part =
          region.ComposeResultRegion(i, s, {0, 0, result->Width(), result->Height()}, nullptr);
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(Difference(part.get(), result.get()), "");
      if (!ResultPipeline::GivesRows(s)) continue;
      const std::unique_ptr<ResultCompositor::Rows> band = rows.ComposeResultRows(i, s, nullptr);
      ASSERT_NE(band, nullptr);
      EXPECT_EQ(band->Background(), c.backgroundOut);
      for (int y = 0; y < result->Height(); ++y) {
        EXPECT_TRUE(std::equal(result->Row(y), result->Row(y) + result->Width(), band->Row(y))) << "row " << y;
      }
    }
  }
}

// Where a shrunk result mixes picture and background, the picture is toned
// before it meets the background colour: the background is never toned.
// Six columns (two of margin) halved, inverted: 11, 131, 251 and 215
// (grey 40 inverted) give 113, 173, 233; with 55 (grey 200 inverted) 33,
// 93, 153.
TEST(ResultPipeline, ShrinkingMixesThePictureTonedWithTheBackgroundAsChosen) {
  constexpr TColor kBackground = RGB(11, 131, 251);
  for (const bool optimization : {true, false}) {
    SCOPED_TRACE(optimization);
    TGIFImage image;
    ComposeSettings s;
    s.left = 2;
    s.colorMode = ColorMode::kAsIs;
    s.optimization = optimization;
    s.background = kBackground;
    s.tone.invert = true;
    s.scale = {ScaleMode::kExact, 3, 2};
    ResultPipeline pipeline(TwoSmallFrames(image));
    const std::unique_ptr<TBitmap> result = pipeline.ComposeResultFrame(0, nullptr, s, nullptr);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->Width(), 3);
    ASSERT_EQ(result->Height(), 2);
    const TColor withA = RGB(113, 173, 233);
    const TColor withB = RGB(33, 93, 153);
    const TColor expected[2][3] = {{kBackground, withA, kBackground}, {kBackground, withB, withB}};
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) EXPECT_EQ(result->Row(y)[x], expected[y][x]) << x << "," << y;
    }
  }
}

// The automatic levels count the channel values of the picture alone: the
// margins, the transparent pixel and the uncovered columns show the
// background, which is not counted. The picture's greys are 40 and 200.
TEST(ResultPipeline, AutomaticLevelsCountThePictureAlone) {
  for (const bool optimization : {true, false}) {
    for (const TColor background : {clWhite, clBlack, RGB(11, 131, 251)}) {
      TGIFImage image;
      ComposeSettings s;
      s.left = 3;
      s.bottom = 2;
      s.optimization = optimization;
      s.background = background;
      s.tone.autoLevels = true;
      EXPECT_EQ(ResultPipeline(TwoSmallFrames(image)).AutomaticLevels(s), (LevelBounds{40, 200}))
          << optimization << " " << background;
    }
  }
}

TEST(ResultPipeline, ToneControlsActBeforeReductionWithOneLevelMappingForAllFrames) {
  // Frame 0 holds greys 40 and 100, frame 1 greys 100 and 180: the levels
  // of the whole animation run from 40 to 180, and grey 100 comes out the
  // same in both frames.
  GifBuilder gif;
  gif.Screen(20, 20, {{40, 40, 40}, {100, 100, 100}, {180, 180, 180}, {0, 0, 0}});
  std::vector<std::uint8_t> first(400, 0);
  std::vector<std::uint8_t> second(400, 2);
  for (std::size_t i = 0; i < 200; ++i) first[i] = second[i] = 1;
  gif.GraphicControl(1, 10, -1).Image(20, 20, first, {});
  gif.GraphicControl(1, 10, -1).Image(20, 20, second, {});
  TGIFImage image;
  LoadGif(image, gif.Trailer().Result());
  ComposeSettings s;
  s.colorMode = ColorMode::kAsIs;
  s.tone.autoLevels = true;
  ResultPipeline pipeline(image);
  const auto f0 = pipeline.ComposeResultFrame(0, nullptr, s, nullptr);
  const auto f1 = pipeline.ComposeResultFrame(1, nullptr, s, nullptr);
  EXPECT_EQ(f0->Row(0)[0], f1->Row(0)[0]);
  EXPECT_EQ(f0->Row(0)[0], RGB(109, 109, 109));  // (100 - 40) × 255 / 140, rounded
  EXPECT_EQ(f0->Row(19)[0], RGB(0, 0, 0));
  EXPECT_EQ(f1->Row(19)[0], RGB(255, 255, 255));
  EXPECT_EQ(ResultPipeline(image).AutomaticLevels(s), (LevelBounds{40, 180}));
  // Levels given with the setting are taken as they are, not counted: the
  // bounds counted give the same frames, others another mapping.
  s.tone.levels = LevelBounds{40, 180};
  EXPECT_EQ(ResultPipeline(image).AutomaticLevels(s), (LevelBounds{40, 180}));
  EXPECT_TRUE(ResultPipeline(image).ComposeResultFrame(1, nullptr, s, nullptr)->Pixels() == f1->Pixels());
  s.tone.levels = LevelBounds{100, 180};
  EXPECT_EQ(ResultPipeline(image).ComposeResultFrame(0, nullptr, s, nullptr)->Row(0)[0], RGB(0, 0, 0));
  // Invert, and invert off again: the plain result.
  s.tone = {};
  s.tone.invert = true;
  EXPECT_EQ(ResultPipeline(image).ComposeResultFrame(0, nullptr, s, nullptr)->Row(0)[0], RGB(155, 155, 155));
  s.tone = {};
  EXPECT_FALSE(NeedsResultPasses(s));
  EXPECT_EQ(ResultPipeline(image).ComposeResultFrame(0, nullptr, s, nullptr)->Row(0)[0], RGB(100, 100, 100));
}

}  // namespace
}  // namespace vestrin::test
