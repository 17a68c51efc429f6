// What a GIF holds comes back out of every way of writing it: each frame's
// delay (0 to 65535 hundredths of a second), the loop count (0 to 65535),
// and frames whose descriptor gives a width or height of 0, which the
// writer turns into frames that giflib and ImageMagick read and that show
// what Vestrin shows. Every file is read back by giflib, not only by
// Vestrin's own reader.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "compose/unpack.h"
#include "export/export_command.h"
#include "export/export_format.h"
#include "gif/edit_records.h"
#include "tests/gifwrite/gif_readback.h"
#include "tests/support/gif_builder.h"

namespace vestrin {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::GifBuilder;
using test::ImageOptions;

const std::vector<test::Rgb> kColours = {{0, 0, 0}, {255, 0, 0}, {0, 200, 90}, {250, 250, 250}};

ExportSettings GifExport() {
  ExportSettings settings;
  settings.format = ExportFormat::kGif;
  settings.compose.colorMode = ColorMode::kAsIs;
  return settings;
}

Bytes ExportedGif(TGIFImage& image) {
  const ExportSettings settings = GifExport();
  MemoryExportSink sink;
  FixedAnswerDialogs dialogs("anim", false);
  if (WriteExportFiles(image, settings, "anim", sink, dialogs, nullptr) != ExportOutcome::kWritten ||
      sink.Files().size() != 1) {
    return {};
  }
  return sink.Files()[0].bytes;
}

Bytes UnpackedGif(TGIFImage& image) {
  TMemoryStream stream;
  WriteUnpackedGif(image, stream);
  return stream.Bytes();
}

// The ways a document read from a file is written again; each may change
// the document it is given.
struct Writing {
  const char* name;
  std::function<Bytes(TGIFImage&)> write;
  // Whether the file shows the document's frames (the export shows its
  // result frames instead).
  bool showsTheDocument = true;
  // Whether it shows them as the unpack rebuilds them.
  bool unpacked = false;
};

const std::vector<Writing>& Writings() {
  static const std::vector<Writing> writings = {
      {"as it stands", [](TGIFImage& image) { return test::WrittenGif(image); }},
      {"unpacked a picture at a time", UnpackedGif, true, true},
      {"unpacked, then written optimized",
       [](TGIFImage& image) {
         UnpackAnimation(image);
         return test::WrittenGif(image);
       },
       true, true},
      {"exported as GIF", ExportedGif, false},
      {"a shared copy", [](TGIFImage& image) { return test::WrittenGif(*image.SharedCopy()); }},
      {"after the unpack was taken back",
       [](TGIFImage& image) {
         const FramePicturesRecord record(image);
         UnpackAnimation(image);
         for (int i = 0; i < image.Count(); ++i) image.Frames(i).SetAnimateInterval(0);
         record.Restore(image);
         return test::WrittenGif(image);
       }},
  };
  return writings;
}

// --- Delays ----------------------------------------------------------------

constexpr int kHundredths[] = {0, 1, 7, 6553, 6554, 10000, 65535};

// One 2 × 2 frame for each delay of kHundredths, each another picture.
Bytes FramesOfEveryDelay() {
  GifBuilder gif;
  gif.Screen(2, 2, kColours).Loop(0);
  std::uint8_t n = 0;
  for (const int delay : kHundredths) {
    gif.GraphicControl(dmLeave, delay).Image(2, 2, {n, static_cast<std::uint8_t>((n + 1) % 4), 0, 3});
    n = static_cast<std::uint8_t>((n + 1) % 4);
  }
  return gif.Trailer().Result();
}

std::vector<int> AllDelays() { return {std::begin(kHundredths), std::end(kHundredths)}; }

TEST(ReadValues, EveryDelayIsReadInMilliseconds) {
  TGIFImage image;
  test::LoadGif(image, FramesOfEveryDelay());
  ASSERT_EQ(image.Count(), static_cast<int>(std::size(kHundredths)));
  for (int i = 0; i < image.Count(); ++i) {
    EXPECT_EQ(image.Frames(i).AnimateInterval(), 10 * kHundredths[i]) << "frame " << i;
  }
}

void CheckDelaysWritten(const Writing& writing) {
  TGIFImage image;
  test::LoadGif(image, FramesOfEveryDelay());
  const Bytes written = writing.write(image);
  const test::GiflibResult giflib = test::GiflibDecode(written);
  ASSERT_TRUE(giflib.complete) << "giflib error " << giflib.error;
  EXPECT_EQ(test::ShownByGiflib(written).delays, AllDelays());
  TGIFImage back;
  test::LoadGif(back, written);
  ASSERT_EQ(back.Count(), static_cast<int>(std::size(kHundredths)));
  for (int i = 0; i < back.Count(); ++i) {
    EXPECT_EQ(back.Frames(i).AnimateInterval(), 10 * kHundredths[i]) << "frame " << i;
  }
}

TEST(ReadValues, EveryDelayIsWrittenAsRead) {
  for (const Writing& writing : Writings()) {
    SCOPED_TRACE(writing.name);
    CheckDelaysWritten(writing);
  }
}

// --- Loop counts -----------------------------------------------------------

constexpr int kLoopCounts[] = {0, 7, 30000, 30001, 40000, 65535};

Bytes LoopingTwoFrames(int loopCount) {
  return GifBuilder()
      .Screen(2, 2, kColours)
      .Loop(loopCount)
      .GraphicControl(dmLeave, 10)
      .Image(2, 2, {0, 1, 2, 3})
      .GraphicControl(dmLeave, 20)
      .Image(2, 2, {3, 2, 1, 0})
      .Trailer()
      .Result();
}

void CheckLoopCountWritten(int count, const Writing& writing) {
  TGIFImage image;
  test::LoadGif(image, LoopingTwoFrames(count));
  EXPECT_TRUE(image.Looping());
  EXPECT_EQ(image.RepeatCount(), std::min(count, kMaxRepeatCount)) << "the document's own bound";
  const test::GiflibResult giflib = test::GiflibDecode(writing.write(image));
  ASSERT_TRUE(giflib.complete) << "giflib error " << giflib.error;
  EXPECT_EQ(giflib.loopCount, count);
}

TEST(ReadValues, TheLoopCountIsWrittenAsRead) {
  for (const int count : kLoopCounts) {
    for (const Writing& writing : Writings()) {
      SCOPED_TRACE(std::to_string(count) + ", " + writing.name);
      CheckLoopCountWritten(count, writing);
    }
  }
}

TEST(ReadValues, ALoopCountSetSinceIsWrittenInstead) {
  struct Case {
    int read;
    int set;
    int written;
  };
  for (const Case& c : {Case{65535, 12, 12}, Case{40000, 0, 0}, Case{7, 40000, kMaxRepeatCount}}) {
    SCOPED_TRACE(std::to_string(c.read) + " set to " + std::to_string(c.set));
    TGIFImage image;
    test::LoadGif(image, LoopingTwoFrames(c.read));
    image.SetRepeatCount(c.set);
    const test::GiflibResult giflib = test::GiflibDecode(test::WrittenGif(image));
    ASSERT_TRUE(giflib.complete);
    EXPECT_EQ(giflib.loopCount, c.written);
  }
}

// --- Frames with a side of 0 -------------------------------------------------

int Shell(const std::string& line) {
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The LZW data of `values` (each below 4) as sub-blocks.
Bytes DataOf(const std::vector<std::uint8_t>& values) { return test::SubBlocks(test::EncodeLzw(values, 2)); }

struct ZeroSideCase {
  const char* name;
  Bytes gif;
};

std::vector<ZeroSideCase> ZeroSideCases() {
  // The screen and a first frame (the whole screen, or 2 × 2 on a screen
  // without pixels), then the graphic control of the frame under test.
  const auto screen = [](int width, int height, int disposal = dmLeave, int transparent = -1) {
    GifBuilder gif;
    gif.Screen(width, height, kColours).GraphicControl(dmLeave, 10);
    if (width > 0 && height > 0) {
      gif.Image(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 3));
    } else {
      gif.Image(2, 2, {3, 2, 2, 3});
    }
    gif.GraphicControl(disposal, 20, transparent);
    return gif;
  };
  return {
      {"width 0, no data", screen(4, 3).ImageData(0, 2, DataOf({}), 2, ImageOptions{}.At(1, 1)).Trailer().Result()},
      {"height 0, no data", screen(4, 3).ImageData(3, 0, DataOf({}), 2, ImageOptions{}.At(0, 1)).Trailer().Result()},
      {"both 0, no data", screen(4, 3).ImageData(0, 0, DataOf({}), 2).Trailer().Result()},
      {"width 0, the screen's width of pixels",
       screen(4, 3).ImageData(0, 2, DataOf({1, 2, 1, 2, 2, 1, 2, 1}), 2, ImageOptions{}.At(0, 1)).Trailer().Result()},
      {"both 0, a transparent index, cleared after",
       screen(4, 3, dmRestoreBackground, 1)
           .ImageData(0, 0, DataOf({1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2}), 2)
           .GraphicControl(dmLeave, 10)
           .Image(1, 1, {2}, ImageOptions{}.At(3, 2))
           .Trailer()
           .Result()},
      {"width 0 on a screen 0 wide",
       screen(0, 3).ImageData(0, 2, DataOf({}), 2, ImageOptions{}.At(1, 0)).Trailer().Result()},
  };
}

bool MagickReads(const Bytes& bytes) {
  const fs::path file = fs::temp_directory_path() / ("vestrin_zero_side_" + std::to_string(::getpid()) + ".gif");
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  const bool read = Shell("identify '" + file.string() + "' >/dev/null 2>&1") == 0;
  fs::remove(file);
  return read;
}

// Writes the file of `c` one way and reads it back with giflib, ImageMagick
// (when `magick`) and Vestrin.
void CheckZeroSide(const ZeroSideCase& c, const Writing& writing, bool magick) {
  TGIFImage image;
  test::LoadGif(image, c.gif);
  ASSERT_GE(image.Count(), 2);
  if (!writing.showsTheDocument && ExportRefusal(image, GifExport())) return;  // no result to export
  // What the document shows (rebuilt by the unpack where the file is)
  // before anything else touches it.
  TGIFImage shownSource;
  test::LoadGif(shownSource, c.gif);
  if (writing.unpacked) UnpackAnimation(shownSource);
  const test::Shown expected = test::ShownByVestrin(shownSource);

  const Bytes written = writing.write(image);
  const test::GiflibResult giflib = test::GiflibDecode(written);
  ASSERT_TRUE(giflib.complete) << "giflib error " << giflib.error;
  for (const test::GiflibFrame& frame : giflib.frames) {
    EXPECT_GT(frame.width, 0);
    EXPECT_GT(frame.height, 0);
  }
  if (magick) {
    EXPECT_TRUE(MagickReads(written)) << "ImageMagick refuses the file";
  }
  if (!writing.showsTheDocument) return;
  const test::Shown byGiflib = test::ShownByGiflib(written);
  EXPECT_EQ(byGiflib.width, expected.width);
  EXPECT_EQ(byGiflib.height, expected.height);
  ASSERT_EQ(byGiflib.frames.size(), expected.frames.size());
  for (std::size_t i = 0; i < expected.frames.size(); ++i) {
    EXPECT_TRUE(byGiflib.frames[i] == expected.frames[i]) << "frame " << i << " as giflib shows it";
  }
  TGIFImage back;
  test::LoadGif(back, written);
  const test::Shown byVestrin = test::ShownByVestrin(back);
  ASSERT_EQ(byVestrin.frames.size(), expected.frames.size());
  for (std::size_t i = 0; i < expected.frames.size(); ++i) {
    EXPECT_TRUE(byVestrin.frames[i] == expected.frames[i]) << "frame " << i << " as Vestrin reads it back";
  }
}

TEST(ReadValues, FramesWithASideOf0AreWrittenAsVestrinShowsThem) {
  const bool magick = Shell("command -v identify >/dev/null") == 0;
  for (const ZeroSideCase& c : ZeroSideCases()) {
    for (const Writing& writing : Writings()) {
      SCOPED_TRACE(std::string(c.name) + ", " + writing.name);
      CheckZeroSide(c, writing, magick);
    }
  }
}

}  // namespace
}  // namespace vestrin
