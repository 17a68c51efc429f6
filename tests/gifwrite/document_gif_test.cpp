// The document written as a GIF: what Vestrin and giflib read back shows the
// same frames as the document, with the same delays and loop count; frames
// never changed keep their image data byte for byte; the optimized writing
// of replaced frames never changes a shown pixel; the refusals and the safe
// write of the other outputs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "tests/compose/random_animation.h"
#include "compose/unpack.h"
#include "export/gif_save.h"
#include "imaging/messages.h"
#include "tests/gifwrite/gif_readback.h"
#include "tests/support/error_message.h"

namespace vestrin {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Shown;

int WrittenDelay(int ms) { return std::min((ms + 5) / 10, 65535); }

// The document and what was read back from its GIF show the same.
void ExpectSameShown(TGIFImage& document, const Bytes& written) {
  Shown expected = test::ShownByVestrin(document);
  for (int i = 0; i < document.Count(); ++i) {
    expected.delays[static_cast<std::size_t>(i)] = WrittenDelay(document.Frames(i).AnimateInterval());
  }
  TGIFImage back;
  test::LoadGif(back, written);
  const Shown vestrin = test::ShownByVestrin(back);
  const Shown giflib = test::ShownByGiflib(written);
  for (const auto& [reader, shown] : {std::pair{"vestrin", &vestrin}, std::pair{"giflib", &giflib}}) {
    SCOPED_TRACE(reader);
    ASSERT_EQ(shown->frames.size(), expected.frames.size());
    EXPECT_EQ(shown->width, expected.width);
    EXPECT_EQ(shown->height, expected.height);
    for (std::size_t i = 0; i < expected.frames.size(); ++i) {
      EXPECT_TRUE(shown->frames[i] == expected.frames[i]) << "frame " << i;
    }
    EXPECT_EQ(shown->delays, expected.delays);
  }
  EXPECT_EQ(back.Looping(), document.Looping());
  if (document.Looping()) {
    EXPECT_EQ(back.RepeatCount(), document.RepeatCount());
  }
  EXPECT_LE(static_cast<std::int64_t>(written.size()), DocumentGifSizeBound(document));
}

bool FitsTheFile(TGIFImage& image) {
  for (int i = 0; i < image.Count(); ++i) {
    const TPoint at = image.Frames(i).TopLeft();
    if (at.X < 0 || at.Y < 0) return false;
  }
  return true;
}

Bytes WrittenUnpacked(TGIFImage& image) {
  TMemoryStream stream;
  WriteUnpackedGif(image, stream);
  return stream.Bytes();
}

TEST(DocumentGif, RandomAnimationsRoundTripAsTheyStandAndOptimized) {
  test::AnimationGenerator generator(2126);
  int asTheyStand = 0;
  int optimized = 0;
  for (int n = 0; n < 400; ++n) {
    const test::RandomAnimation animation = generator.Next();
    SCOPED_TRACE(std::to_string(n) + ": " + animation.description);
    TGIFImage image;
    animation.build(image);
    // Frames at negative places cannot be written as they stand.
    if (FitsTheFile(image) && !WritesOptimized(image, {})) {
      // Now and then one frame replaced by a picture of its own: written
      // anew, beside the others copied.
      if (image.Count() > 1 && generator.Chance(30)) {
        TGIFFrame& frame = image.Frames(generator.Int(0, image.Count() - 1));
        const TColor transparent = frame.TransparentColor();
        const TBitmap copy = frame.Bitmap();
        frame.Assign(&copy);
        frame.SetTransparentColor(transparent);
      }
      ExpectSameShown(image, test::WrittenGif(image));
      ++asTheyStand;
    }
    TGIFImage unpacked;
    animation.build(unpacked);
    // The unpack written a picture at a time, before the document is
    // unpacked, is the unpacked document written.
    const Bytes streamed = WrittenUnpacked(unpacked);
    UnpackAnimation(unpacked);
    // A rebuild of an empty screen has frames without pictures.
    EXPECT_EQ(WritesOptimized(unpacked, {}), unpacked.ScreenWidth() > 0 && unpacked.ScreenHeight() > 0);
    ExpectSameShown(unpacked, test::WrittenGif(unpacked));
    EXPECT_TRUE(streamed == test::WrittenGif(unpacked));
    // And each replaced frame written as its own picture.
    ExpectSameShown(unpacked, test::WrittenGif(unpacked, {false}));
    ++optimized;
  }
  EXPECT_GT(asTheyStand, 100);
  EXPECT_EQ(optimized, 400);
}

// Frames read from a file come back with the very bytes they were read with.
void ExpectImageDataKept(TGIFImage& image, const Bytes& written) {
  TGIFImage back;
  test::LoadGif(back, written);
  ASSERT_EQ(back.Count(), image.Count());
  for (int i = 0; i < image.Count(); ++i) {
    const TGIFFrame& source = image.Frames(i);
    const TGIFFrame& read = back.Frames(i);
    ASSERT_TRUE(source.HasEncodedData());
    EXPECT_TRUE(source.Item()->EncodedData->Bytes() == read.Item()->EncodedData->Bytes()) << "frame " << i;
    EXPECT_EQ(source.TopLeft(), read.TopLeft());
    EXPECT_EQ(source.Item()->ImageWidth, read.Item()->ImageWidth);
    EXPECT_EQ(source.Item()->ImageHeight, read.Item()->ImageHeight);
    EXPECT_EQ(source.Interlaced(), read.Interlaced());
    EXPECT_EQ(source.LocalColors(), read.LocalColors());
    EXPECT_EQ(source.DisposalMethod(), read.DisposalMethod());
    EXPECT_EQ(source.AnimateInterval(), read.AnimateInterval());
    EXPECT_EQ(source.TransparentColor(), read.TransparentColor());
  }
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const fs::path kCorpus = VESTRIN_CORPUS_DIR;

TEST(DocumentGif, CorpusFilesKeepTheirImageDataAndShowTheSameUnpacked) {
  const fs::path wuffs = kCorpus / "wuffs/test/data";
  if (!fs::exists(wuffs)) GTEST_SKIP() << "GIF corpus not found at " << kCorpus;
  for (const char* name : {"muybridge.gif", "animated-red-blue.gif", "hat.gif", "hippopotamus.interlaced.gif",
                           "bricks-dither.gif", "pjw-thumbnail.gif"}) {
    SCOPED_TRACE(name);
    const Bytes bytes = ReadFile(wuffs / name);
    TGIFImage image;
    test::LoadGif(image, bytes);
    const Bytes written = test::WrittenGif(image);
    ExpectImageDataKept(image, written);
    ExpectSameShown(image, written);
    // The image data are the file's own bytes.
    EXPECT_LE(written.size(), bytes.size() + 8);

    const Bytes streamed = WrittenUnpacked(image);
    UnpackAnimation(image);
    ExpectSameShown(image, test::WrittenGif(image));
    EXPECT_TRUE(streamed == test::WrittenGif(image));
  }
}

TEST(DocumentGif, KeepsLoopCountCommentsAndDelays) {
  test::GifBuilder gif;
  gif.Screen(3, 2, {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}})
      .Loop(7)
      .Comment({"before the first frame"})
      .GraphicControl(1, 25, 2)
      .Image(3, 2, {0, 1, 2, 3, 2, 1})
      .GraphicControl(2, 300)
      .Image(2, 1, {3, 3}, test::ImageOptions{}.At(1, 1))
      .Comment({"at the end", "two lines"})
      .Trailer();
  TGIFImage image;
  test::LoadGif(image, gif.Result());
  const Bytes written = test::WrittenGif(image);
  TGIFImage back;
  test::LoadGif(back, written);
  EXPECT_TRUE(back.Looping());
  EXPECT_EQ(back.RepeatCount(), 7);
  ASSERT_EQ(back.Count(), 2);
  ASSERT_NE(back.Frames(0).FindComment(), nullptr);
  EXPECT_EQ(*back.Frames(0).FindComment(), std::vector<std::string>{"before the first frame"});
  EXPECT_EQ(back.Comment(), (std::vector<std::string>{"at the end", "two lines"}));
  EXPECT_EQ(back.Frames(0).AnimateInterval(), 250);
  EXPECT_EQ(back.Frames(1).AnimateInterval(), 3000);
  EXPECT_EQ(back.Frames(1).DisposalMethod(), dmRestoreBackground);
  ExpectSameShown(image, written);
  // The same after the unpack, written optimized.
  UnpackAnimation(image);
  const Bytes optimized = test::WrittenGif(image);
  TGIFImage again;
  test::LoadGif(again, optimized);
  EXPECT_EQ(again.RepeatCount(), 7);
  EXPECT_EQ(again.Comment(), (std::vector<std::string>{"at the end", "two lines"}));
  ExpectSameShown(image, optimized);
}

// A frame's transparent index is written as it was read: its own index when
// another entry has the same colour, and an index beyond the colour table
// (which makes no pixel transparent) too.
TEST(DocumentGif, KeepsTheTransparentIndexAsRead) {
  const std::vector<test::Rgb> table = {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {255, 0, 0}};
  test::GifBuilder gif;
  gif.Screen(4, 1, table)
      .GraphicControl(1, 10, 1)
      .Image(4, 1, {0, 1, 2, 3})
      .GraphicControl(1, 10, 200)
      .Image(4, 1, {1, 0, 3, 2})
      .Trailer();
  TGIFImage image;
  test::LoadGif(image, gif.Result());
  EXPECT_EQ(image.Frames(0).TransparentIndex(), 1);
  const test::GiflibResult back = test::GiflibDecode(test::WrittenGif(image));
  ASSERT_TRUE(back.complete);
  ASSERT_EQ(back.frames.size(), 2u);
  EXPECT_EQ(back.frames[0].transparentIndex, 1);
  EXPECT_EQ(back.frames[1].transparentIndex, 200);
  ExpectSameShown(image, test::WrittenGif(image));
}

// A picture of `colors` colours, each pixel its own where there are enough.
TBitmap ManyColors(int colors) {
  TBitmap bitmap(20, 20);
  for (int i = 0; i < 400; ++i) {
    bitmap.Row(i / 20)[i % 20] = RGB(static_cast<std::uint8_t>(i % colors), static_cast<std::uint8_t>((i % colors) / 256), 1);
  }
  return bitmap;
}

TEST(DocumentGif, PicturesOfUpTo256ColoursAndNoMore) {
  struct Case {
    int colors;
    TColor transparent;
    bool written;
  };
  for (const Case& c : {Case{256, clNone, true}, Case{255, RGB(9, 9, 9), true}, Case{256, RGB(0, 0, 1), true},
                        Case{257, clNone, false}, Case{300, clNone, false}}) {
    SCOPED_TRACE(c.colors);
    for (const bool optimize : {true, false}) {
      TGIFImage image;
      const TBitmap picture = ManyColors(c.colors);
      TGIFFrame& frame = image.AddFrame(&picture);
      frame.SetTransparentColor(c.transparent);
      if (c.written) {
        ExpectSameShown(image, test::WrittenGif(image, {optimize}));
      } else {
        EXPECT_EQ(test::ErrorMessageOf([&] { test::WrittenGif(image, {optimize}); }),
                  Format(kGifTooManyColors, 0));
      }
    }
  }
}

class SafeGifSave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vestrin_gif_save_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(SafeGifSave, RefusesTheInputAndEmptyDocumentsAndKeepsTheOldFile) {
  test::GifBuilder gif;
  gif.Screen(2, 2, {{0, 0, 0}, {255, 255, 255}}).Image(2, 2, {0, 1, 1, 0}).Trailer();
  const fs::path input = dir_ / "in.gif";
  {
    std::ofstream out(input, std::ios::binary);
    out.write(reinterpret_cast<const char*>(gif.Result().data()), static_cast<std::streamsize>(gif.Result().size()));
  }
  TGIFImage image;
  image.LoadFromFile(input.string());
  EXPECT_EQ(test::ErrorMessageOf([&] { SaveDocumentGif(image, input.string()); }), Format(kOutputIsInput, input.string().c_str()));
  EXPECT_EQ(ReadFile(input), gif.Result());

  const fs::path output = dir_ / "out.gif";
  SaveDocumentGif(image, output.string());
  const Bytes first = ReadFile(output);
  ExpectImageDataKept(image, first);

  // A frame that cannot be written: the old file stays, no temporary file.
  TGIFImage tooMany;
  const TBitmap picture = ManyColors(300);
  tooMany.AddFrame(&picture);
  EXPECT_NE(test::ErrorMessageOf([&] { SaveDocumentGif(tooMany, output.string()); }), "(no error)");
  EXPECT_EQ(ReadFile(output), first);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

  TGIFImage empty;
  EXPECT_EQ(test::ErrorMessageOf([&] { SaveDocumentGif(empty, output.string()); }), std::string(kGifNoFrames));
  EXPECT_EQ(test::ErrorMessageOf([&] { SaveDocumentGif(image, (dir_ / "no/such/folder.gif").string()); })
                .rfind(Format(kCannotCreateFile, (dir_ / "no/such/folder.gif").string().c_str()), 0),
            0u);
}

}  // namespace
}  // namespace vestrin
