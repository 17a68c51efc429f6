// The unpack rebuild on hand-made animations; compose_equivalence_test.cpp
// compares it with the literal rebuild on random ones.

#include "compose/unpack.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "imaging/error.h"
#include "imaging/limits.h"
#include "tests/support/frame_state.h"
#include "tests/support/gif_builder.h"

namespace vestrin::test {
namespace {

enum : std::uint8_t { B = 0, R = 1, G = 2, U = 3, M = 4 };
const std::vector<Rgb> kTable = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 0, 255}};

struct Frame {
  int left, top, width, height;
  int disposal;
  int transparent;  // index, -1 for none
  std::vector<std::uint8_t> pixels;
};

void Load(TGIFImage& image, int screenWidth, int screenHeight, const std::vector<Frame>& frames) {
  GifBuilder gif;
  gif.Screen(screenWidth, screenHeight, kTable);
  for (const Frame& f : frames) {
    gif.GraphicControl(f.disposal, 25, f.transparent);
    ImageOptions options;
    options.left = f.left;
    options.top = f.top;
    gif.Image(f.width, f.height, f.pixels, options);
  }
  LoadGif(image, gif.Trailer().Result());
}

// A frame's picture as letters: B, R, G, U, M for the table colours, '.'
// for white; in lower case (',' for white) where the pixel is transparent.
std::string Picture(TGIFFrame& frame) {
  std::string out;
  const TBitmap& bitmap = frame.Bitmap();
  for (int y = 0; y < bitmap.Height(); ++y) {
    if (y > 0) out += '/';
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor c = DrawnColor(bitmap.Row(y)[x]);
      const bool transparent = IsTransparentPixel(bitmap.Row(y)[x]);
      const char* letters = transparent ? "brgum" : "BRGUM";
      char letter = c == clWhite ? (transparent ? ',' : '.') : '?';
      for (std::size_t i = 0; i < kTable.size(); ++i) {
        if (ColorOf(kTable[i]) == c) letter = letters[i];
      }
      out += letter;
    }
  }
  return out;
}

TEST(Unpack, SingleFullScreenFrameKeepsItsPictureAndTakesTheNewAttributes) {
  TGIFImage image;
  Load(image, 3, 1, {{0, 0, 3, 1, dmLeave, M, {R, M, G}}});
  image.SetVersion(gv87a);
  UnpackAnimation(image);
  TGIFFrame& frame = image.Frames(0);
  EXPECT_EQ(Picture(frame), "RmG") << "the transparent pixel stays transparent, in its colour";
  EXPECT_EQ(frame.AnimateInterval(), 250) << "the delay of 25 hundredths stays";
  EXPECT_EQ(frame.DisposalMethod(), dmRestoreBackground);
  EXPECT_EQ(frame.TransparentColor(), ColorOf(kTable[M]) | kPaletteRgbFlag);
  EXPECT_EQ(frame.TopLeft(), (TPoint{0, 0}));
  EXPECT_FALSE(frame.HasEncodedData());
  EXPECT_EQ(image.Version(), gv89a);
}

TEST(Unpack, PatchesAccumulateOnTheFirstFrame) {
  TGIFImage image;
  Load(image, 3, 2,
       {{0, 0, 3, 2, dmLeave, -1, {R, R, R, R, R, R}},
        {1, 0, 1, 1, dmLeave, -1, {G}},
        {2, 1, 1, 1, dmLeave, -1, {U}}});
  UnpackAnimation(image);
  EXPECT_EQ(Picture(image.Frames(0)), "RRR/RRR");
  EXPECT_EQ(Picture(image.Frames(1)), "RGR/RRR");
  EXPECT_EQ(Picture(image.Frames(2)), "RGR/RRU");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(image.Frames(i).TransparentColor(), clNone) << "a frame without transparent colour keeps none";
    EXPECT_EQ(image.Frames(i).Width(), 3);
  }
  EXPECT_EQ(image.ScreenWidth(), 3);
  EXPECT_EQ(image.ScreenHeight(), 2);
}

TEST(Unpack, EveryFrameKeepsItsDelay) {
  TGIFImage image;
  Load(image, 3, 2,
       {{0, 0, 3, 2, dmLeave, -1, {R, R, R, R, R, R}},
        {1, 0, 1, 1, dmLeave, -1, {G}},
        {2, 1, 1, 1, dmLeave, -1, {U}}});
  const std::uint16_t delays[] = {70, 0, 65535};
  for (int i = 0; i < 3; ++i) image.Frames(i).SetAnimateInterval(delays[i]);
  UnpackAnimation(image);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(image.Frames(i).AnimateInterval(), delays[i]) << "frame " << i;
    EXPECT_EQ(image.Frames(i).DisposalMethod(), dmRestoreBackground) << "frame " << i;
  }
  EXPECT_EQ(Picture(image.Frames(2)), "RGR/RRU");
}

TEST(Unpack, DisposalMethodsOfTheFramesBefore) {
  TGIFImage image;
  Load(image, 4, 1,
       {{0, 0, 4, 1, dmLeave, -1, {R, R, R, R}},
        // Drawn in its own picture, nothing in the later ones.
        {0, 0, 1, 1, dmRestorePrevious, -1, {G}},
        // Its rectangle is cleared: transparent in the later pictures, in
        // their own transparent colour (white, the colour a clNone fill
        // gives, for a frame without one), never its own colour value.
        {1, 0, 1, 1, dmRestoreBackground, U, {G}},
        {2, 0, 1, 1, dmRestoreBackground, -1, {G}},
        // A reserved disposal value leaves the frame drawn, as dmLeave does.
        {3, 0, 1, 1, dmReserved5, -1, {B}},
        {0, 0, 1, 1, dmLeave, M, {M}},
        {0, 0, 1, 1, dmLeave, -1, {G}}});
  UnpackAnimation(image);
  EXPECT_EQ(Picture(image.Frames(1)), "GRRR");
  EXPECT_EQ(Picture(image.Frames(2)), "RGRR");
  EXPECT_EQ(Picture(image.Frames(3)), "R,GR");
  EXPECT_EQ(Picture(image.Frames(4)), "R,,B");
  EXPECT_EQ(Picture(image.Frames(5)), "RmmB") << "its own pixel is transparent: frame 0 shows through";
  EXPECT_EQ(Picture(image.Frames(6)), "G,,B");
}

TEST(Unpack, UncoveredScreenShowsEachFramesOwnTransparentColour) {
  TGIFImage image;
  Load(image, 3, 1, {{1, 0, 1, 1, dmLeave, -1, {R}}, {2, 0, 1, 1, dmLeave, G, {U}}});
  UnpackAnimation(image);
  EXPECT_EQ(Picture(image.Frames(0)), ",R,") << "no transparent colour: white, transparent";
  EXPECT_EQ(Picture(image.Frames(1)), "gRU");
}

TEST(Unpack, EmptyDocumentStaysEmpty) {
  TGIFImage image;
  UnpackAnimation(image);
  EXPECT_EQ(image.Count(), 0);
}

TEST(Unpack, ADamagedFrameLeavesTheDocumentAsItWas) {
  // Frame 1 has no colour table at all and cannot be decoded. The rebuild
  // goes from the last frame to the first, but every picture is made before
  // the first frame changes.
  GifBuilder gif;
  gif.Screen(2, 2);
  ImageOptions withTable;
  withTable.local = kTable;
  ImageOptions noTable;
  noTable.minCodeSize = 2;
  gif.GraphicControl(dmLeave, 10).Image(2, 2, {R, R, R, R}, withTable);
  gif.GraphicControl(dmLeave, 10).Image(1, 1, {0}, noTable);
  gif.GraphicControl(dmLeave, 10, M).Image(2, 2, {M, G, G, M}, withTable);
  TGIFImage image;
  LoadGif(image, gif.Trailer().Result());
  const std::vector<FrameState> before = StateOf(image);
  int changes = 0;
  image.OnChange = [&](TGraphic&) { ++changes; };
  EXPECT_THROW(UnpackAnimation(image), Error);
  EXPECT_EQ(StateOf(image), before);
  EXPECT_EQ(image.ScreenWidth(), 2);
  EXPECT_EQ(changes, 0);
}

// Pictures large enough that the rebuild keeps them back to back in one
// stretch of memory: 640 x 480, frames of every disposal, each with its own
// colour table (the screen has none); `damaged` adds a last frame without
// any colour table, which cannot be decoded.
Bytes LargeAnimation(bool damaged) {
  const auto patch = [](int width, int height, std::size_t seed) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 13 + seed) % 5);
    return pixels;
  };
  GifBuilder gif;
  gif.Screen(640, 480);
  const auto image = [&](int disposal, int transparent, int left, int top, int width, int height) {
    ImageOptions options;
    options.local = kTable;
    gif.GraphicControl(disposal, 10, transparent)
        .Image(width, height, patch(width, height, static_cast<std::size_t>(left + top)), options.At(left, top));
  };
  image(dmLeave, -1, 0, 0, 640, 480);
  image(dmRestoreBackground, U, 50, 40, 300, 200);
  image(dmLeave, B, 0, 0, 640, 480);
  image(dmRestorePrevious, -1, 500, 300, 100, 100);
  image(dmLeave, G, 0, 380, 640, 100);
  image(dmLeave, -1, 0, 0, 20, 20);
  if (damaged) {
    ImageOptions noTable;
    noTable.minCodeSize = 2;
    gif.GraphicControl(dmLeave, 10).Image(1, 1, {0}, noTable);
  }
  return gif.Trailer().Result();
}

TEST(Unpack, LargePicturesStayApartWhenFramesChangeOrGo) {
  const Bytes file = LargeAnimation(false);
  // The pictures as the walk builds them one by one, each in a bitmap of
  // its own.
  TGIFImage original;
  LoadGif(original, file);
  std::vector<std::vector<TColor>> expected;
  std::vector<TColor> expectedTransparent;
  UnpackWalk walk(original);
  while (!walk.Done()) {
    TBitmap picture;
    expectedTransparent.push_back(walk.Next(picture));
    expected.push_back(picture.Pixels());
  }

  TGIFImage image;
  LoadGif(image, file);
  UnpackAnimation(image);
  ASSERT_EQ(image.Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < image.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(image.Frames(i).Bitmap().Pixels(), expected[static_cast<std::size_t>(i)]);
    EXPECT_EQ(image.Frames(i).TransparentColor(), expectedTransparent[static_cast<std::size_t>(i)]);
  }

  // One frame deleted, two given new pictures: the others keep theirs.
  image.DeleteFrame(2);
  expected.erase(expected.begin() + 2);
  const TBitmap small(3, 3, ColorOf(kTable[G]));
  image.Frames(0).Assign(&small);
  TBitmap replacement(640, 480, ColorOf(kTable[U]));
  image.Frames(4).TakePicture(replacement);
  EXPECT_EQ(image.Frames(0).Bitmap().Pixels(), std::vector<TColor>(9, ColorOf(kTable[G])));
  EXPECT_EQ(image.Frames(4).Bitmap().Pixels(), std::vector<TColor>(640 * 480, ColorOf(kTable[U])));
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(image.Frames(i).Bitmap().Pixels(), expected[static_cast<std::size_t>(i)]);
  }
  // A copy of the document outlives it.
  TGIFImage copy;
  copy.Assign(&image);
  image.Clear();
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(copy.Frames(i).Bitmap().Pixels(), expected[static_cast<std::size_t>(i)]);
  }
}

TEST(Unpack, ADamagedLastFrameLeavesALargeDocumentAsItWas) {
  TGIFImage image;
  LoadGif(image, LargeAnimation(true));
  const std::vector<FrameState> before = StateOf(image);
  EXPECT_THROW(UnpackAnimation(image), Error);
  EXPECT_EQ(StateOf(image), before);
  // The frames still show their own pictures.
  TGIFImage fresh;
  LoadGif(fresh, LargeAnimation(true));
  for (int i = 0; i + 1 < image.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(image.Frames(i).Bitmap().Pixels(), fresh.Frames(i).Bitmap().Pixels());
  }
}

TEST(Unpack, TooManyPixelsForTheDocumentFailBeforeAnythingChanges) {
  TGIFImage image;
  Load(image, 4, 4, {{0, 0, 4, 4, dmLeave, -1, std::vector<std::uint8_t>(16, R)}, {1, 1, 1, 1, dmLeave, -1, {G}}});
  const std::vector<FrameState> before = StateOf(image);
  GifReadOptions options;
  options.limits.maxUnpackPixels = 31;  // two frames of 16 pixels ask for 32
  image.SetReadOptions(options);
  try {
    UnpackAnimation(image);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("2 кадров по 4 x 4"), std::string::npos) << e.what();
  }
  image.SetReadOptions(std::nullopt);
  EXPECT_EQ(StateOf(image), before);
  UnpackAnimation(image);
  EXPECT_EQ(Picture(image.Frames(1)), "RRRR/RGRR/RRRR/RRRR");
}

// Records what the unpack tells it and stops once `stopAt` pictures are
// built (never with 0).
class RecordingProgress final : public UnpackProgress {
 public:
  explicit RecordingProgress(int stopAt = 0) : stopAt_(stopAt) {}
  bool FrameBuilt(int done, int total) override {
    told.emplace_back(done, total);
    return done != stopAt_;
  }
  std::vector<std::pair<int, int>> told;

 private:
  int stopAt_;
};

// Three frames whose rebuilt pictures differ from the stored ones.
void LoadPatches(TGIFImage& image) {
  Load(image, 3, 2,
       {{0, 0, 3, 2, dmLeave, -1, {R, R, R, R, R, R}},
        {1, 0, 1, 1, dmLeave, -1, {G}},
        {2, 1, 1, 1, dmLeave, M, {U}}});
}

TEST(Unpack, ProgressHearsOfEachPictureAndChangesNothingOfTheResult) {
  TGIFImage plain;
  LoadPatches(plain);
  UnpackAnimation(plain);

  TGIFImage image;
  LoadPatches(image);
  RecordingProgress progress;
  UnpackAnimation(image, &progress);
  EXPECT_EQ(progress.told, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
  ASSERT_EQ(image.Count(), plain.Count());
  for (int i = 0; i < image.Count(); ++i) {
    EXPECT_EQ(Picture(image.Frames(i)), Picture(plain.Frames(i))) << i;
    EXPECT_EQ(image.Frames(i).TransparentColor(), plain.Frames(i).TransparentColor()) << i;
    EXPECT_EQ(image.Frames(i).DisposalMethod(), dmRestoreBackground) << i;
  }
}

TEST(Unpack, AStopLeavesTheDocumentAsItWas) {
  // Stopped after the first picture, in the middle, and after the last one:
  // no frame has changed yet in any case.
  for (const int stopAt : {1, 2, 3}) {
    SCOPED_TRACE(stopAt);
    TGIFImage image;
    LoadPatches(image);
    const std::vector<FrameState> before = StateOf(image);
    int changes = 0;
    image.OnChange = [&](TGraphic&) { ++changes; };
    RecordingProgress progress(stopAt);
    UnpackAnimation(image, &progress);
    EXPECT_EQ(static_cast<int>(progress.told.size()), stopAt) << "nothing built after the stop";
    EXPECT_EQ(StateOf(image), before);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Picture(image.Frames(1)), "G") << "the stored patch decodes as before";
  }
}

TEST(Unpack, AnEmptyDocumentTellsNoProgress) {
  TGIFImage image;
  RecordingProgress progress;
  UnpackAnimation(image, &progress);
  EXPECT_TRUE(progress.told.empty());
}

}  // namespace
}  // namespace vestrin::test
