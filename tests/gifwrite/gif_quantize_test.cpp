// "GIF" export in "Как есть" of frames of more than 256 colours: they come
// back (giflib, Vestrin) with at most 256 colours a frame and close to the
// result; a frame of 256 colours or fewer comes back exactly.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "compose/result_pipeline.h"
#include "export/export_command.h"
#include "gif/pinned_picture.h"
#include "gifwrite/frame_quantizer.h"
#include "gifwrite/palette_mapping.h"
#include "tests/gifwrite/gif_readback.h"

namespace vestrin {
namespace {

using test::Bytes;

constexpr int kSide = 64;

// 4096 colours: red across, green down, blue from both; `shift` moves the
// pattern so that frames differ.
TBitmap Gradient(int shift) {
  TBitmap bitmap(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int sx = (x + shift) % kSide;
      bitmap.Row(y)[x] = RGB(static_cast<std::uint8_t>(sx * 4), static_cast<std::uint8_t>(y * 4),
                             static_cast<std::uint8_t>((sx + y) * 2));
    }
  }
  return bitmap;
}

// 200 colours in stripes.
TBitmap FewColors() {
  TBitmap bitmap(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int c = (x * 3 + y * 5) % 200;
      bitmap.Row(y)[x] = RGB(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(255 - c), 77);
    }
  }
  return bitmap;
}

std::uint32_t Shown(TColor color) {
  return 0xFF000000u | (std::uint32_t{GetRValue(color)} << 16) | (std::uint32_t{GetGValue(color)} << 8) |
         GetBValue(color);
}

// The mean absolute difference of the channels of two pictures.
double MeanError(const test::Picture& a, const test::Picture& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (const int shift : {0, 8, 16}) {
      sum += std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
    }
  }
  return sum / static_cast<double>(a.size() * 3);
}

TEST(GifQuantize, ManyColoursComeBackClosePicturesOfFewExactly) {
  struct Case {
    DitherMode dither;
    double maxError;
  };
  // 256 colours for a plane of 64 × 64 colours leave steps of about 16
  // codes in red and green: a mean error of about 4 a channel; a palette
  // used wrongly (channels swapped, indices off) costs tens.
  for (const Case& c : {Case{DitherMode::kNone, 5.0}, Case{DitherMode::kFloydSteinberg, 6.0},
                        Case{DitherMode::kAtkinson, 6.0}, Case{DitherMode::kOrdered, 10.0},
                        Case{DitherMode::kBlueNoise, 10.0}}) {
    SCOPED_TRACE(static_cast<int>(c.dither));
    TGIFImage image;
    const TBitmap frames[] = {Gradient(0), FewColors(), Gradient(9)};
    for (const TBitmap& frame : frames) image.AddFrame(&frame).SetAnimateInterval(70);

    ExportSettings settings;
    settings.format = ExportFormat::kGif;
    settings.allFrames = true;
    settings.compose.colorMode = ColorMode::kAsIs;
    settings.compose.dither = c.dither;
    MemoryExportSink sink;
    FixedAnswerDialogs dialogs("anim", false);
    ASSERT_EQ(WriteExportFiles(image, settings, "anim", sink, dialogs, nullptr), ExportOutcome::kWritten);
    ASSERT_EQ(sink.Files().size(), 1u);
    const Bytes& written = sink.Files()[0].bytes;

    ResultPipeline pipeline(image);
    const test::Shown giflib = test::ShownByGiflib(written);
    ASSERT_EQ(giflib.frames.size(), 3u);
    TGIFImage back;
    test::LoadGif(back, written);
    const test::Shown vestrin = test::ShownByVestrin(back);
    ASSERT_EQ(vestrin.frames.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const std::unique_ptr<TBitmap> result =
          pipeline.ComposeResultFrame(static_cast<int>(i), nullptr, settings.compose, nullptr);
      test::Picture expected;
      for (int y = 0; y < result->Height(); ++y) {
        for (int x = 0; x < result->Width(); ++x) expected.push_back(Shown(result->Row(y)[x]));
      }
      const test::Picture& got = giflib.frames[i];
      ASSERT_EQ(got.size(), expected.size());
      EXPECT_TRUE(vestrin.frames[i] == got);
      EXPECT_EQ(giflib.delays[i], 7);
      const std::set<std::uint32_t> colours(got.begin(), got.end());
      EXPECT_LE(colours.size(), 256u);
      if (i == 1) {
        EXPECT_TRUE(got == expected) << "a frame of 200 colours is kept exactly";
      } else {
        EXPECT_GT(std::set<std::uint32_t>(expected.begin(), expected.end()).size(), 256u);
        EXPECT_LE(MeanError(got, expected), c.maxError);
        EXPECT_GT(MeanError(got, expected), 0.0);
      }
    }
  }
}

TEST(GifQuantize, TransparentPixelsStayAndNoColourTakesTheirPlace) {
  TGIFImage image;
  TBitmap picture = Gradient(3);
  const TColor transparent = picture.Row(10)[10];
  picture.Row(10)[10] = TransparentPixelOf(transparent);
  for (int x = 0; x < kSide; ++x) picture.Row(20)[x] = TransparentPixelOf(transparent);
  TGIFFrame& frame = image.AddFrame(&picture);
  frame.SetTransparentColor(transparent);
  EXPECT_EQ(QuantizeFramesForGif(image, DitherMode::kFloydSteinberg), 1);
  const TBitmap& now = image.Frames(0).Bitmap();
  std::set<TColor> colours;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool wasTransparent = y == 20 || (y == 10 && x == 10);
      EXPECT_EQ(IsTransparentPixel(now.Row(y)[x]), wasTransparent) << x << "," << y;
      if (wasTransparent) {
        EXPECT_EQ(now.Row(y)[x], TransparentPixelOf(transparent)) << x << "," << y;
      }
      if (!wasTransparent) colours.insert(DrawnColor(now.Row(y)[x]));
    }
  }
  EXPECT_LE(colours.size(), 255u);
  // Read back as the writer writes it, the picture is the quantized one.
  const test::Shown written = test::ShownByGiflib(test::WrittenGif(image));
  ASSERT_EQ(written.frames.size(), 1u);
  EXPECT_TRUE(written.frames[0] == test::ShownByVestrin(image).frames[0]);
  // Nothing more to do a second time.
  EXPECT_EQ(QuantizeFramesForGif(image, DitherMode::kNone), 0);
}

TEST(GifQuantize, AQuantizedSharedCopyLeavesTheDocumentAsItWas) {
  TGIFImage image;
  const TBitmap many = Gradient(0);
  const TBitmap few = FewColors();
  image.AddFrame(&many);
  image.AddFrame(&few);
  // A picture held elsewhere too, as the phone preview holds one.
  const PinnedPicture pinned(image.Frames(0));

  const std::unique_ptr<TGIFImage> copy = image.SharedCopy();
  EXPECT_EQ(QuantizeFramesForGif(*copy, DitherMode::kNone), 1);
  std::set<TColor> colours;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // The document and the pinned picture keep every pixel.
      EXPECT_EQ(image.Frames(0).Bitmap().Row(y)[x], many.Row(y)[x]) << x << "," << y;
      EXPECT_EQ(pinned->Row(y)[x], many.Row(y)[x]) << x << "," << y;
      EXPECT_EQ(image.Frames(1).Bitmap().Row(y)[x], few.Row(y)[x]) << x << "," << y;
      colours.insert(copy->Frames(0).Bitmap().Row(y)[x]);
    }
  }
  EXPECT_LE(colours.size(), 256u);
  EXPECT_GT(colours.size(), 64u);
  // The frame it had no need to change is still the one picture of both.
  EXPECT_EQ(copy->Frames(1).CachedBitmap(), image.Frames(1).CachedBitmap());
}

TEST(GifQuantize, NearestColourMapsEqualPixelsAlike) {
  const std::vector<TColor> palette = {RGB(0, 0, 0), RGB(250, 10, 10), RGB(10, 250, 10), RGB(255, 255, 255)};
  TBitmap bitmap(4, 2);
  const TColor row[4] = {RGB(200, 40, 30), RGB(20, 20, 20), RGB(200, 40, 30), RGB(240, 240, 230)};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) bitmap.Row(y)[x] = row[x];
  }
  bitmap.Row(1)[1] = TransparentPixelOf(RGB(1, 2, 3));
  bitmap.Row(1)[3] = RGB(1, 2, 3);
  MapBitmapToPalette(bitmap, palette, DitherMode::kNone);
  const TColor want[4] = {RGB(250, 10, 10), RGB(0, 0, 0), RGB(250, 10, 10), RGB(255, 255, 255)};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(bitmap.Row(0)[x], want[x]) << x;
  EXPECT_EQ(bitmap.Row(1)[1], TransparentPixelOf(RGB(1, 2, 3))) << "the transparent pixel stays";
  EXPECT_EQ(bitmap.Row(1)[2], RGB(250, 10, 10));
  EXPECT_EQ(bitmap.Row(1)[3], RGB(0, 0, 0)) << "an opaque pixel of the transparent pixel's colour is mapped";
}

}  // namespace
}  // namespace vestrin
