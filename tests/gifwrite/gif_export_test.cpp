// "GIF" as an export format: one animated file of the composed, scaled,
// reduced result frames, with the document's delays and loop count, that
// giflib and Vestrin read back to the very result frames.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compose/result_pipeline.h"
#include "export/export_command.h"
#include "export/export_format.h"
#include "imaging/messages.h"
#include "imaging/pixel_memory.h"
#include "tests/gifwrite/gif_readback.h"
#include "tests/support/error_message.h"

namespace vestrin {
namespace {

using test::Bytes;

// Exports small animations to a sink in memory and compares what comes out with values worked out
// separately in the test. Most tests start from the bytes built here: a 6 × 5 screen, three frames
// with delays of 12, 34 and 56 hundredths of a second, and a loop count of 4. Later tests write
// these numbers out by hand, so a change here has to be carried into them. The rest covers
// progress and stopping, results of too many colours, the bound on pixel memory, which is
// process-wide state that must be put back, and the refusal of sizes.
test::Bytes Animation() {
  const std::vector<test::Rgb> colors = {{0, 0, 0}, {255, 0, 0}, {0, 200, 90}, {250, 250, 250}};
  std::vector<std::uint8_t> first(30);
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<std::uint8_t>((i * 7 / 3) % 4);
  return test::GifBuilder()
      .Screen(6, 5, colors)
      .Loop(4)
      .GraphicControl(1, 12)
      .Image(6, 5, first)
      .GraphicControl(2, 34, 0)
      .Image(3, 2, {1, 0, 2, 2, 0, 1}, test::ImageOptions{}.At(2, 1))
      .GraphicControl(1, 56)
      .Image(2, 2, {3, 3, 3, 1}, test::ImageOptions{}.At(0, 3))
      .Trailer()
      .Result();
}

// Packs a pixel as 0xFFRRGGBB, the layout of the pictures the readers return, so that both can be
// compared with ==. For example RGB(10, 20, 30) becomes 0xFF0A141E.
std::uint32_t Shown(TColor color) {
  return 0xFF000000u | (std::uint32_t{GetRValue(color)} << 16) | (std::uint32_t{GetGValue(color)} << 8) |
         GetBValue(color);
}

TEST(GifExport, TheResultFramesWithTheDocumentsDelaysAndLoopCount) {
  // Pins the number itself, so inserting or reordering formats before this one fails here.
  EXPECT_EQ(static_cast<int>(ExportFormat::kGif), 5);
  ASSERT_NE(FindExportFormat(ExportFormat::kGif), nullptr);
  EXPECT_STREQ(FindExportFormat(ExportFormat::kGif)->extension, ".gif");
  struct Case {
    ColorMode colors;
    ScaleSetting scale;
    DitherMode dither;
    int margin;
  };
  // The results stay small, the 13 × 7 one being 91 pixels, so none can hold more than 256
  // colours. That is why exact equality can be asked below even with dithering.
  for (const Case& c : {Case{ColorMode::kAsIs, {}, DitherMode::kNone, 0}, Case{ColorMode::k64, {}, DitherMode::kNone, 2},
                        Case{ColorMode::k4, {ScaleMode::kExact, 13, 7}, DitherMode::kFloydSteinberg, 0},
                        Case{ColorMode::k2, {ScaleMode::kFit, 4, 4}, DitherMode::kOrdered, -1}}) {
    SCOPED_TRACE(static_cast<int>(c.colors));
    for (const bool allFrames : {true, false}) {
      TGIFImage image;
      test::LoadGif(image, Animation());
      ExportSettings settings;
      settings.format = ExportFormat::kGif;
      settings.allFrames = allFrames;
      // Counts from 0 and matters when allFrames is false. Frame 1 covers only 3 × 2 pixels and
      // has transparent ones, so its result is right only if frame 0 is composed beneath it.
      settings.currentFrame = 1;
      settings.compose.colorMode = c.colors;
      settings.compose.scale = c.scale;
      settings.compose.dither = c.dither;
      settings.compose.left = settings.compose.right = c.margin;
      settings.compose.background = RGB(10, 20, 30);
      ASSERT_FALSE(ExportRefusal(image, settings).has_value());
      MemoryExportSink sink;
      FixedAnswerDialogs dialogs("anim", false);
      ASSERT_EQ(WriteExportFiles(image, settings, "anim", sink, dialogs, nullptr), ExportOutcome::kWritten);
      ASSERT_EQ(sink.Files().size(), 1u);
      EXPECT_EQ(sink.Files()[0].name, "anim.gif");
      const Bytes& written = sink.Files()[0].bytes;

      // The result frames, composed here.
      TGIFImage source;
      // Loaded afresh, so the expected frames do not depend on anything the export may have done
      // to `image`.
      test::LoadGif(source, Animation());
      ResultPipeline pipeline(source);
      std::vector<test::Picture> expected;
      std::vector<int> delays;
      for (int i = allFrames ? 0 : 1; i <= (allFrames ? 2 : 1); ++i) {
        const std::unique_ptr<TBitmap> result = pipeline.ComposeResultFrame(i, nullptr, settings.compose, nullptr);
        test::Picture picture;
        for (int y = 0; y < result->Height(); ++y) {
          for (int x = 0; x < result->Width(); ++x) picture.push_back(Shown(result->Row(y)[x]));
        }
        expected.push_back(picture);
        // AnimateInterval() is in milliseconds and GIF delays are in hundredths of a second: 120
        // becomes 12.
        delays.push_back(source.Frames(i).AnimateInterval() / 10);
      }
      const test::Shown giflib = test::ShownByGiflib(written);
      ASSERT_EQ(giflib.frames.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(giflib.frames[i] == expected[i]) << "frame " << i;
      EXPECT_EQ(giflib.delays, delays);
      TGIFImage back;
      test::LoadGif(back, written);
      EXPECT_TRUE(back.Looping());
      // Expected for the single exported frame too: the loop count comes from the document, not
      // from the number of frames written.
      EXPECT_EQ(back.RepeatCount(), 4);
      const test::Shown vestrin = test::ShownByVestrin(back);
      ASSERT_EQ(vestrin.frames.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(vestrin.frames[i] == expected[i]) << "frame " << i;
    }
  }
}

// Leaves allFrames at its default. The totals of 3 expected below rely on that default exporting
// all the frames.
ExportSettings GifSettings(ColorMode colors) {
  ExportSettings settings;
  settings.format = ExportFormat::kGif;
  settings.compose.colorMode = colors;
  return settings;
}

// Tells the frames written and stops after `stopAfter` of them (never at 0).
class CountingDialogs final : public FixedAnswerDialogs {
 public:
  explicit CountingDialogs(int stopAfter = 0) : FixedAnswerDialogs("anim", false), stopAfter_(stopAfter) {}
  bool FrameWritten(int done, int total) override {
    // Recorded before the answer is given, so the call that stops the export is in the list too.
    told.emplace_back(done, total);
    // With stopAfter_ 2 the call for frame 1 answers true (1 < 2) and the call for frame 2 answers
    // false, which ends the export.
    return stopAfter_ == 0 || done < stopAfter_;
  }
  std::vector<std::pair<int, int>> told;

 private:
  int stopAfter_;
};

TEST(GifExport, TellsEachFrameOnceAndStopsWithoutAFile) {
  const ExportSettings settings = GifSettings(ColorMode::k4);
  {
    TGIFImage image;
    test::LoadGif(image, Animation());
    MemoryExportSink sink;
    CountingDialogs dialogs;
    ASSERT_EQ(WriteExportFiles(image, settings, "anim", sink, dialogs, nullptr), ExportOutcome::kWritten);
    EXPECT_EQ(sink.Files().size(), 1u);
    EXPECT_EQ(dialogs.told, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
  }
  {
    TGIFImage image;
    test::LoadGif(image, Animation());
    MemoryExportSink sink;
    CountingDialogs dialogs(2);
    EXPECT_EQ(WriteExportFiles(image, settings, "anim", sink, dialogs, nullptr), ExportOutcome::kStopped);
    // Two of the three frames were already done when the export stopped, yet the sink must not
    // hold a partial file.
    EXPECT_TRUE(sink.Files().empty());
    EXPECT_EQ(dialogs.told, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
  }
}

// Frames of thousands of colours "Как есть": each written with at most 256,
// close to the result.
TEST(GifExport, ResultsOfThousandsOfColoursAreQuantized) {
  TGIFImage image;
  for (int frame = 0; frame < 2; ++frame) {
    TBitmap picture(64, 64);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        // The largest value is 63 * 4 = 252, so the casts lose nothing and the 64 × 64 pixels have
        // 4096 different colours. Blue alone tells the two frames apart.
        picture.Row(y)[x] = RGB(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                                static_cast<std::uint8_t>(frame == 0 ? 40 : 200));
      }
    }
    image.AddFrame(&picture).SetAnimateInterval(80);
  }
  MemoryExportSink sink;
  CountingDialogs dialogs;
  ASSERT_EQ(WriteExportFiles(image, GifSettings(ColorMode::kAsIs), "anim", sink, dialogs, nullptr),
            ExportOutcome::kWritten);
  ASSERT_EQ(sink.Files().size(), 1u);
  const test::Shown giflib = test::ShownByGiflib(sink.Files()[0].bytes);
  ASSERT_EQ(giflib.frames.size(), 2u);
  EXPECT_EQ(giflib.delays, (std::vector<int>{8, 8}));
  for (std::size_t frame = 0; frame < 2; ++frame) {
    std::set<std::uint32_t> colors(giflib.frames[frame].begin(), giflib.frames[frame].end());
    EXPECT_LE(colors.size(), 256u);
    std::int64_t error = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const std::uint32_t shown = giflib.frames[frame][static_cast<std::size_t>(y * 64 + x)];
        // Compares with the formula that painted the picture. A frame shown with the other's blue
        // would be off by 160 in that channel, about 53 in the mean, far past the limit.
        error += std::abs(static_cast<int>((shown >> 16) & 0xFF) - x * 4) +
                 std::abs(static_cast<int>((shown >> 8) & 0xFF) - y * 4) +
                 std::abs(static_cast<int>(shown & 0xFF) - (frame == 0 ? 40 : 200));
      }
    }
    // The mean over 12288 channel values. Integer division drops the fraction, so any mean below 7
    // passes.
    EXPECT_LE(error / (64 * 64 * 3), 6) << "frame " << frame;
  }
}

// The template of the error that the export into `sink` fails with while
// the pixel memory is bounded `room` bytes above what is held now; empty
// when it does not fail.
std::string ExportErrorWithRoom(TGIFImage& image, const ExportSettings& settings, MemoryExportSink& sink,
                                std::size_t room) {
  // Sets the bound for the time of the export and lifts it on every way out, including a thrown
  // error; left in place it would reach the tests that follow. The memory held is read on
  // construction, so the image must be loaded before the call for `room` to mean extra room.
  struct Bound {
    explicit Bound(std::size_t room) { SetPixelMemoryLimit(PixelMemoryHeld() + room); }
    ~Bound() { SetPixelMemoryLimit(0); }
  } const bound(room);
  CountingDialogs dialogs;
  try {
    (void)WriteExportFiles(image, settings, "anim", sink, dialogs, nullptr);
  } catch (const Error& error) {
    return error.Template();
  }
  return {};
}

// Past the bound on pixel memory the export fails with its message and
// leaves no file.
TEST(GifExport, PastThePixelMemoryBoundNoFileIsLeft) {
  TGIFImage image;
  test::LoadGif(image, Animation());
  const ExportSettings settings = GifSettings(ColorMode::k64);
  MemoryExportSink sink;
  // Room for less than the decoded frames and the results of 6 × 5 pixels.
  EXPECT_EQ(ExportErrorWithRoom(image, settings, sink, 200), kPixelMemoryLimit);
  EXPECT_TRUE(sink.Files().empty());
  CountingDialogs dialogs;
  // The same image, settings and sink once the bound is lifted: the failed attempt must leave the
  // document fit for export.
  EXPECT_EQ(WriteExportFiles(image, settings, "anim", sink, dialogs, nullptr), ExportOutcome::kWritten);
  EXPECT_EQ(sink.Files().size(), 1u);
}

// A result the format takes but a picture cannot hold (margins of
// thousands of pixels) fails with the picture's own error, before the
// writer takes room for a screen of that size.
TEST(GifExport, AResultLargerThanAPictureFailsBeforeTheWriterTakesRoomForIt) {
  TGIFImage image;
  test::LoadGif(image, Animation());
  ExportSettings settings = GifSettings(ColorMode::k64);
  // Gives 59006 × 59005, both within the format's 65535, so ExportRefusal lets it pass and the
  // failure has to come during the export.
  settings.compose.right = 59000;
  settings.compose.bottom = 59000;
  ASSERT_FALSE(ExportRefusal(image, settings).has_value());
  MemoryExportSink sink;
  // The room of 64 MiB is far below the roughly 3.5 billion pixels of such a screen. Taking pixel
  // memory for it first would give kPixelMemoryLimit, so the message shows which check came first.
  EXPECT_EQ(ExportErrorWithRoom(image, settings, sink, std::size_t{64} << 20), kBitmapTooLarge);
  EXPECT_TRUE(sink.Files().empty());
}

TEST(GifExport, RefusesResultsBeyondTheFormatsSizes) {
  TGIFImage image;
  test::LoadGif(image, Animation());
  ExportSettings settings = GifSettings(ColorMode::k2);
  // The margin adds to the width of 6: 65530 makes 65536, one past the largest, and 65529 below
  // makes exactly 65535, which is accepted.
  settings.compose.right = 65535 - 6 + 1;
  const std::optional<Error> refusal = ExportRefusal(image, settings);
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(std::string(refusal->what()), Format(kTooLargeForGif, 65536LL, 5LL));
  settings.compose.right = 65535 - 6;
  EXPECT_FALSE(ExportRefusal(image, settings).has_value());
}

}  // namespace
}  // namespace vestrin
