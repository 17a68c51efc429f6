// The cache of decoded frame pictures stays within Limits().maxDecodedPixels:
// decoding a frame past it lets go of the pictures used longest ago, which
// decode again when asked for. Nothing a caller sees changes: the pixels of
// frames, results, unpacked frames and the animation stay the same.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "compose/animation_canvas.h"
#include "compose/result_compositor.h"
#include "compose/unpack.h"
#include "gif/gif_image.h"
#include "gif/pinned_picture.h"
#include "imaging/limits.h"
#include "tests/support/gif_builder.h"
#include "tests/support/limits_guard.h"

namespace vestrin::test {
namespace {

const std::vector<Rgb> kTable = {{0, 0, 0}, {255, 255, 255}, {200, 30, 30}, {30, 200, 30}};

std::vector<std::uint8_t> Pattern(int width, int height, int seed) {
  std::vector<std::uint8_t> values(static_cast<std::size_t>(width * height));
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::uint8_t>((i / 3 + i % 5 + static_cast<std::size_t>(seed)) % 4);
  return values;
}

// An optimized animation on a 16 × 12 screen: a full opaque frame, then
// patches with every disposal method and transparent index 0, and a second
// full frame in the middle (a key frame).
Bytes Animation() {
  GifBuilder gif;
  gif.Screen(16, 12, kTable);
  gif.GraphicControl(dmLeave, 0).Image(16, 12, Pattern(16, 12, 0));
  for (int i = 1; i < 12; ++i) {
    if (i == 6) {
      gif.GraphicControl(dmRestoreBackground, 0, 0).Image(16, 12, Pattern(16, 12, i));
      continue;
    }
    gif.GraphicControl(i % 4, 0, 0).Image(5 + i % 3, 4 + i % 2, Pattern(5 + i % 3, 4 + i % 2, i),
                                          ImageOptions().At(i % 13, (i * 5) % 10));
  }
  return gif.Trailer().Result();
}

// Frames of side × side pixels whose data is one clear code and the end
// code: a large picture of index 0 from a few bytes of file each.
[[gnu::noinline]] Bytes LargeFrames(int count, int side) {
  CodeWriter codes;
  codes.Put(4, 3).Put(5, 3);
  GifBuilder gif;
  gif.Header().Screen(side, side, kTable);
  for (int i = 0; i < count; ++i) gif.ImageData(side, side, SubBlocks(codes.Result()), 2);
  return gif.Trailer().Result();
}

// The pixels the cached pictures hold, counted by the memory their buffers
// keep: a picture let go that still held its buffer would count.
std::int64_t CachedPixels(const TGIFImage& image) {
  std::int64_t pixels = 0;
  for (int i = 0; i < image.Count(); ++i) {
    const TBitmap* bitmap = image.Frames(i).CachedBitmap();
    if (bitmap != nullptr) pixels += static_cast<std::int64_t>(bitmap->Pixels().capacity());
  }
  return pixels;
}

std::vector<std::vector<TColor>> EveryResult(TGIFImage& image, const ComposeSettings& settings) {
  std::vector<std::vector<TColor>> results;
  ResultCompositor compositor(image);
  std::unique_ptr<TBitmap> work;
  for (int i = 0; i < image.Count(); ++i) {
    work = compositor.ComposeResultFrame(i, std::move(work), settings, nullptr);
    results.push_back(work->Pixels());
    // Composed alone too: the wanted frame is decoded first and then drawn
    // after a replay that may have let go of its picture.
    results.push_back(ComposeResultFrame(image, i, nullptr, settings, nullptr)->Pixels());
  }
  return results;
}

class DecodedPixels : public ::testing::Test {
 protected:
  void Load(TGIFImage& image) { LoadGif(image, Animation()); }
  // Room for two full-screen pictures and a bit: every replay step lets go
  // of older pictures.
  void Tighten() { Limits().maxDecodedPixels = 2 * 16 * 12 + 20; }
  LimitsGuard guard_;
};

TEST_F(DecodedPixels, PicturesUsedLongestAgoGoFirstAndDecodeAgainTheSame) {
  TGIFImage reference;
  Load(reference);
  TGIFImage image;
  Load(image);
  Tighten();
  const TBitmap& first = image.Frames(0).Bitmap();
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < image.Count(); ++i) {
      const TBitmap& bitmap = image.Frames(i).Bitmap();
      EXPECT_EQ(bitmap.Pixels(), reference.Frames(i).Bitmap().Pixels()) << "frame " << i << ", round " << round;
      EXPECT_LE(CachedPixels(image), Limits().maxDecodedPixels) << "frame " << i;
    }
  }
  // The picture of frame 0 went long ago, but the reference to it from the
  // first request still names a bitmap: an empty one, filled again by the
  // next request.
  EXPECT_TRUE(first.Empty());
  EXPECT_EQ(&image.Frames(0).Bitmap(), &first);
  EXPECT_EQ(first.Width(), 16);

  // The frame just decoded keeps its picture, whatever the limit.
  Limits().maxDecodedPixels = 1;
  for (int i = 0; i < image.Count(); ++i) {
    EXPECT_EQ(image.Frames(i).Bitmap().Pixels(), reference.Frames(i).Bitmap().Pixels());
  }
  const TBitmap* last = image.Frames(image.Count() - 1).CachedBitmap();
  ASSERT_NE(last, nullptr);
  EXPECT_FALSE(last->Empty());
}

// Reaching a picture's pixels through a PinnedPicture needs a named handle.
template <typename Handle>
concept ReachableFromATemporary = requires(Handle&& handle) { *std::move(handle); } ||
                                  requires(Handle&& handle) { std::move(handle)->Pixels(); };
template <typename Handle>
concept ReachableFromANamedHandle = requires(const Handle& handle) {
  *handle;
  handle->Pixels();
};
static_assert(!ReachableFromATemporary<PinnedPicture>);
static_assert(ReachableFromANamedHandle<PinnedPicture>);

TEST_F(DecodedPixels, APinnedPictureStaysWhileOtherFramesDecode) {
  TGIFImage reference;
  Load(reference);
  TGIFImage image;
  Load(image);
  Tighten();
  for (const int held : {0, 5, 11}) {
    const PinnedPicture picture(image.Frames(held));
    const TColor* row = picture->Row(0);
    // Every other frame decodes, twice over: room for two pictures only.
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < image.Count(); ++i) {
        if (i != held) image.Frames(i).Bitmap();
      }
    }
    EXPECT_EQ(picture->Pixels(), reference.Frames(held).Bitmap().Pixels()) << "frame " << held;
    EXPECT_EQ(picture->Row(0), row) << "frame " << held << ": the same memory";
    EXPECT_TRUE(image.Frames(held).Pinned());
    EXPECT_EQ(image.Frames(held).CachedBitmap(), &*picture) << "still the frame's cached picture";
    EXPECT_LE(CachedPixels(image), Limits().maxDecodedPixels) << "frame " << held;
  }
  // Once the handles are gone, the picture may go like any other.
  EXPECT_FALSE(image.Frames(0).Pinned());
  for (int i = 1; i < image.Count(); ++i) image.Frames(i).Bitmap();
  EXPECT_TRUE(image.Frames(0).CachedBitmap()->Empty());
}

TEST_F(DecodedPixels, APinnedPictureOutlivesTheFramesOwnChanges) {
  TGIFImage image;
  Load(image);
  TGIFFrame& frame = image.Frames(3);
  const PinnedPicture picture(frame);
  const std::vector<TColor> pixels = picture->Pixels();
  // Dropped, then decoded again into a new bitmap; the handle keeps its own.
  frame.DropBitmap();
  EXPECT_EQ(frame.Bitmap().Pixels(), pixels);
  EXPECT_NE(&frame.Bitmap(), &*picture);
  // Replaced by an assignment.
  TBitmap other(2, 2, clBlack);
  frame.Assign(&other);
  EXPECT_EQ(picture->Pixels(), pixels);
  EXPECT_EQ(frame.Bitmap().Width(), 2);
}

TEST_F(DecodedPixels, ResultsUnpackingAndPlaybackDoNotChange) {
  TGIFImage reference;
  Load(reference);
  TGIFImage image;
  Load(image);
  Tighten();
  for (const bool optimization : {true, false}) {
    ComposeSettings settings;
    settings.colorMode = ColorMode::kAsIs;
    settings.optimization = optimization;
    settings.left = 3;
    settings.top = -2;
    EXPECT_EQ(EveryResult(image, settings), EveryResult(reference, settings)) << "optimization " << optimization;
    EXPECT_LE(CachedPixels(image), Limits().maxDecodedPixels);
  }

  AnimationCanvas played;
  AnimationCanvas expected;
  for (int i = 0; i < image.Count(); ++i) {
    played.Show(image, i);
    expected.Show(reference, i);
    EXPECT_EQ(played.Pixels(), expected.Pixels()) << "frame " << i;
  }

  UnpackAnimation(image);
  UnpackAnimation(reference);
  for (int i = 0; i < image.Count(); ++i) {
    EXPECT_EQ(image.Frames(i).Bitmap().Pixels(), reference.Frames(i).Bitmap().Pixels()) << "frame " << i;
  }
}

TEST_F(DecodedPixels, AWantedFrameLetGoDuringTheReplayIsDrawnAllTheSame) {
  // The wanted frame is decoded first; the replay then decodes the patches
  // and frame 0, which lets go of the pictures used longest ago: the wanted
  // frame's first of all.
  GifBuilder gif;
  gif.Screen(16, 12, kTable);
  gif.GraphicControl(dmLeave, 0).Image(16, 12, Pattern(16, 12, 0));
  for (int i = 1; i < 5; ++i) {
    gif.GraphicControl(dmLeave, 0, 0).Image(6, 5, Pattern(6, 5, i), ImageOptions().At(2 * i, i));
  }
  gif.GraphicControl(dmLeave, 0, 0).Image(16, 12, Pattern(16, 12, 5));
  const Bytes bytes = gif.Trailer().Result();
  ComposeSettings settings;
  settings.colorMode = ColorMode::kAsIs;
  settings.optimization = true;
  TGIFImage reference;
  LoadGif(reference, bytes);
  const std::unique_ptr<TBitmap> expected = ComposeResultFrame(reference, 5, nullptr, settings, nullptr);

  Tighten();
  TGIFImage image;
  LoadGif(image, bytes);
  image.Frames(0).DropBitmap();
  const std::unique_ptr<TBitmap> result = ComposeResultFrame(image, 5, nullptr, settings, nullptr);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->Pixels(), expected->Pixels());
  EXPECT_LE(CachedPixels(image), Limits().maxDecodedPixels);
}

TEST_F(DecodedPixels, ManyLargeFramesOfAFewBytesEachStayWithinTheLimit) {
  // 24 frames of a quarter of a million pixels each, 16 bytes of file each.
  TGIFImage image;
  LoadGif(image, LargeFrames(24, 500));
  Limits().maxDecodedPixels = 1'000'000;
  ComposeSettings settings;
  settings.colorMode = ColorMode::k2;
  ResultCompositor compositor(image);
  std::unique_ptr<TBitmap> work;
  for (int i = 0; i < image.Count(); ++i) {
    work = compositor.ComposeResultFrame(i, std::move(work), settings, nullptr);
    EXPECT_LE(CachedPixels(image), Limits().maxDecodedPixels) << "frame " << i;
  }
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(work->Canvas().Pixel(499, 499), clBlack) << "index 0 everywhere";
}

}  // namespace
}  // namespace vestrin::test
