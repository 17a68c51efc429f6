// The stream reader: header, screen, block walk, extension runs, images and
// the state a failed load leaves behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "gif/gif_image.h"
#include "imaging/error.h"
#include "tests/support/gif_builder.h"

namespace vestrin::test {
namespace {

using namespace std::string_literals;

// Drives the GIF reader with streams built in memory and checks the document each one leaves:
// frames, colours, extensions, change notifications and error text. Most tests build bytes from a
// 2 by 2 screen with a four-colour global table, read them through Load, and compare its three
// members with the expected outcome. The cut streams rely on exact block sizes, so a change to the
// shared screen or pixels shifts their offsets. Tests of progress, stops and byte counts use the
// image directly, because they need to set its progress object, see the exception itself or look
// at the stream position.
const std::vector<Rgb> kColours = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
// Uses each entry of the four-colour table once, which fills a 2 by 2 image: row 0 is entries 0
// and 1, row 1 is entries 2 and 3. A pixel check such as Row(1)[1] therefore reads entry 3.
const std::vector<std::uint8_t> kPixels = {0, 1, 2, 3};

// A load and what it left: the error message ("" on success) and the
// number of change notifications.
struct Load {
  TGIFImage image;
  std::string error;
  int changes = 0;

  // With options, the document reads by them; without, by the process-wide
  // defaults.
  explicit Load(const Bytes& bytes, std::optional<GifReadOptions> options = std::nullopt) {
    // Options and handler are both set before the read, so the read runs under them and its
    // notifications are counted.
    image.SetReadOptions(std::move(options));
    // The handler captures this, so a Load has to stay where it was constructed; a copy would go
    // on counting into the original object.
    image.OnChange = [this](TGraphic&) { ++changes; };
    // An Error becomes text so that the image can still be examined after a failed read.
    // Exceptions of unrelated types pass through and fail the test.
    try {
      LoadGif(image, bytes);
    } catch (const Error& e) {
      error = e.what();
    }
  }
};

// Returns a fresh builder on each call, so what one table row appends can't reach another. Its
// output starts with 13 bytes of header and screen descriptor and 12 bytes of colours (4 entries
// of 3 bytes), the 13 + 12 in the cut offsets below.
GifBuilder Screen() { return GifBuilder().Screen(2, 2, kColours); }

// Works on its own copy, so the caller can cut the same stream several times. The size has to be
// at most the current one, since resize would otherwise pad with zero bytes.
Bytes Truncated(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Each stream must fail with its exact message and without a change notification. Three of the
// cuts count from the start of the stream: 25 bytes reach the first image descriptor, 10 more
// complete it, and a local table follows if there is one.
TEST(GifReader, FailureTable) {
  const Bytes image = Screen().Image(2, 2, kPixels).Result();
  struct Case {
    const char* name;
    Bytes bytes;
    std::string message;
  };
  // The label rows show that the message prints two uppercase hex digits with a leading zero, so
  // 0x0B gives 0B. Both stray byte rows contain no image; after an image the same byte 0x55 ends
  // the read quietly, as QuietEnds checks.
  const Case cases[] = {
      {"not GIF", GifBuilder().Header("GIX89a").Screen(1, 1).Trailer().Result(), "Неизвестная версия изображения GIF"},
      {"shorter than the signature", Bytes{'G', 'I'}, "Неизвестная версия изображения GIF"},
      {"no version", Bytes{'G', 'I', 'F', '8'}, "Неизвестная версия изображения GIF"},
      {"version 90a", GifBuilder().Header("GIF90a").Screen(1, 1).Trailer().Result(),
       "Неизвестная версия изображения GIF"},
      {"label 2A", Screen().Append(Bytes{0x21, 0x2A, 0}).Trailer().Result(), "Неопределенное расширение GIF: 2A"},
      {"label 0B", Screen().Append(Bytes{0x21, 0x0B, 0}).Trailer().Result(), "Неопределенное расширение GIF: 0B"},
      {"label AB", Screen().Append(Bytes{0x21, 0xAB, 0}).Trailer().Result(), "Неопределенное расширение GIF: AB"},
      {"stray byte where a block begins", Screen().Append(Bytes{0x55, 0x3B}).Result(), "Ошибка чтения потока"},
      {"stray byte after an extension run", Screen().Comment({"c"}).Comment({"d"}).Append(Bytes{0x55, 0x3B}).Result(),
       "Ошибка чтения потока"},
      {"cut in the image descriptor", Truncated(image, 13 + 12 + 5), "Ошибка чтения потока"},
      {"cut in the local table", Truncated(Screen().Image(2, 2, kPixels, ImageOptions().Local(kColours)).Result(), 13 + 12 + 10 + 5),
       "Ошибка чтения потока"},
      {"cut before the code size", Truncated(image, 13 + 12 + 10), "Ошибка чтения потока"},
      {"no colour table for frame 0", GifBuilder().Screen(2, 2).Image(2, 2, kPixels).Trailer().Result(),
       "Неверное число цветов; должно быть степенью числа 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load load(c.bytes);
    EXPECT_EQ(load.error, c.message);
    EXPECT_EQ(load.changes, 0);
  }
}

// The counterpart of the failure table: once an image has been read, these irregular endings count
// as a normal end, with no error and no corruption mark.
TEST(GifReader, QuietEnds) {
  // A stray last byte, bytes after an image, zero bytes between blocks, no
  // trailer, bytes after the trailer, an introducer at the very end.
  const Bytes frame = Screen().Image(2, 2, kPixels).Result();
  const Bytes cases[] = {
      Screen().Image(2, 2, kPixels).Append(Bytes{0x55}).Result(),
      Screen().Image(2, 2, kPixels).Append(Bytes{0x55, 0x21, 0xF9, 1, 2, 3}).Result(),
      Screen().Append(Bytes{0, 0, 0}).Image(2, 2, kPixels).Append(Bytes{0, 0}).Image(2, 2, kPixels).Trailer().Result(),
      Screen().Image(2, 2, kPixels).Image(2, 2, kPixels).Result(),
      Screen().Image(2, 2, kPixels).Image(2, 2, kPixels).Trailer().Append(Bytes{1, 2, 3, 0x2C}).Result(),
      Screen().Image(2, 2, kPixels).Image(2, 2, kPixels).Append(Bytes{0x21, 0xFE, 1, 'x', 0, 0x21}).Result(),
  };
  // Paired with the streams by index, so a new stream needs its count at the same place. The fifth
  // stream has 0x2C, the image introducer, after its trailer; the count stays 2 because the walk
  // ends at the trailer.
  const int counts[] = {1, 1, 2, 2, 2, 2};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    Load load(cases[i]);
    EXPECT_EQ(load.error, "");
    EXPECT_EQ(load.image.Count(), counts[i]);
    EXPECT_EQ(load.image.FrameIndex(), 0);
    // One notification for the whole load, whether it brought one frame or two.
    EXPECT_EQ(load.changes, 1);
    EXPECT_FALSE(load.image.Corrupted());
  }
}

// An error in the middle of the walk keeps complete frames and the loop setting, but selects no
// frame and notifies nobody.
TEST(GifReader, FailedWalkKeepsFramesReadSoFar) {
  const Bytes three = Screen().Loop(5).Image(2, 2, kPixels).Image(2, 2, kPixels).Image(2, 2, kPixels).Trailer().Result();
  // Cut inside the image descriptor of the third image.
  const std::size_t thirdImage = three.size() - 1 - (10 + 1 + 4 + 1);
  Load load(Truncated(three, thirdImage + 4));
  EXPECT_EQ(load.error, "Ошибка чтения потока");
  EXPECT_EQ(load.image.Count(), 2);
  EXPECT_EQ(load.image.FrameIndex(), -1);
  EXPECT_EQ(load.changes, 0);
  // What was read before stays.
  EXPECT_TRUE(load.image.Looping());
  EXPECT_EQ(load.image.RepeatCount(), 5);
  // Entry 0 of the global table, so the background taken from the screen descriptor survives the
  // failure as well.
  EXPECT_EQ(load.image.BackgroundColor(), EntryColor({10, 20, 30}));
}

// Records what a read tells, and stops it at call `stopAt` (1 is the first;
// 0 never).
class RecordedReadProgress final : public GifReadProgress {
 public:
  explicit RecordedReadProgress(int stopAt = 0) : stopAt_(stopAt) {}
  bool BytesRead(std::int64_t done, std::int64_t total) override {
    told.emplace_back(done, total);
    // The call is recorded before the comparison, so the size is the number of the current call,
    // starting at 1. That is why stopAt 0 matches no call, and why the stopping call itself is
    // among those recorded.
    return static_cast<int>(told.size()) != stopAt_;
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> told;

 private:
  int stopAt_;
};

Bytes ThreeImages() {
  return Screen().Loop(5).Image(2, 2, kPixels).Image(2, 2, kPixels).Image(2, 2, kPixels).Trailer().Result();
}

TEST(GifReader, ProgressIsToldAfterEachImageAndAtTheEnd) {
  const Bytes three = ThreeImages();
  const auto size = static_cast<std::int64_t>(three.size());
  TGIFImage image;
  RecordedReadProgress progress;
  // The image is handed a plain pointer to a local object. It has to be replaced or cleared with
  // nullptr before a read that would outlive the recorder.
  image.SetReadProgress(&progress);
  LoadGif(image, three);
  ASSERT_EQ(image.Count(), 3);
  EXPECT_EQ(image.FrameIndex(), 0);
  // The ends of three equal images, then the trailer's end.
  ASSERT_EQ(progress.told.size(), 4U);
  for (const auto& [done, total] : progress.told) EXPECT_EQ(total, size);
  // Positions are compared as differences because the first one also includes the header, colour
  // table and loop block. Being above 10, the size of an image descriptor, shows that progress is
  // told after the image data and not after the descriptor.
  const std::int64_t imageSize = progress.told[1].first - progress.told[0].first;
  EXPECT_GT(imageSize, 10);
  EXPECT_EQ(progress.told[2].first - progress.told[1].first, imageSize);
  EXPECT_EQ(progress.told[3].first, size);
  EXPECT_EQ(size - progress.told[2].first, 1);

  // An image that ends the stream is told once.
  RecordedReadProgress atEnd;
  image.SetReadProgress(&atEnd);
  const Bytes noTrailer = Truncated(three, three.size() - 1);
  LoadGif(image, noTrailer);
  EXPECT_EQ(image.Count(), 3);
  ASSERT_EQ(atEnd.told.size(), 3U);
  EXPECT_EQ(atEnd.told.back().first, static_cast<std::int64_t>(noTrailer.size()));

  // Without a progress nothing is told and the read is the same.
  image.SetReadProgress(nullptr);
  LoadGif(image, three);
  EXPECT_EQ(image.Count(), 3);
  // Still 3 from the read before, so the detached recorder was not called again.
  EXPECT_EQ(atEnd.told.size(), 3U);
}

// Unlike a failed walk, which keeps the frames read so far, a stop requested through the progress
// object empties the document.
TEST(GifReader, AStopEndsTheReadAndLeavesNothingOfIt) {
  // Calls 1 to 3 follow the three images and call 4 follows the trailer, so a stop discards the
  // result even when the whole stream has been read.
  for (const int stopAt : {1, 2, 3, 4}) {
    SCOPED_TRACE(stopAt);
    TGIFImage image;
    int changes = 0;
    image.OnChange = [&changes](TGraphic&) { ++changes; };
    RecordedReadProgress progress(stopAt);
    image.SetReadProgress(&progress);
    const Bytes three = ThreeImages();
    EXPECT_THROW(LoadGif(image, three), GifReadStopped);
    // Nothing is told after the stop.
    EXPECT_EQ(progress.told.size(), static_cast<std::size_t>(stopAt));
    EXPECT_EQ(image.Count(), 0);
    EXPECT_EQ(image.FrameIndex(), -1);
    // The loop block stands before the first image and has been read by the time of any stop, so
    // this checks that document settings are dropped along with the frames.
    EXPECT_FALSE(image.Looping());
    EXPECT_EQ(changes, 0);

    // The next read goes on to its end.
    image.SetReadProgress(nullptr);
    LoadGif(image, three);
    EXPECT_EQ(image.Count(), 3);
    EXPECT_EQ(changes, 1);
  }
}

// By default a cut in the image data keeps the frame and marks it, where a cut in a descriptor or
// colour table is an error.
TEST(GifReader, CutInImageDataMarksTheFrame) {
  const Bytes three = Screen().Image(2, 2, kPixels).Image(2, 2, kPixels).Image(2, 2, kPixels).Trailer().Result();
  // Cut two bytes into the data sub-block of the third image.
  Load load(Truncated(three, three.size() - 4));
  EXPECT_EQ(load.error, "");
  ASSERT_EQ(load.image.Count(), 3);
  EXPECT_FALSE(load.image.Frames(1).Corrupted());
  EXPECT_TRUE(load.image.Frames(2).Corrupted());
  // The document reports corruption as soon as one of its frames does; frame 1 is intact here.
  EXPECT_TRUE(load.image.Corrupted());
  // The cut sub-block is left out: only the code size byte was kept.
  EXPECT_EQ(load.image.Frames(2).Item()->EncodedData->Size(), 1);
  EXPECT_EQ(load.image.Frames(2).Width(), 2);

  // Strict reading turns the same cut into an error, and the incomplete third frame is not kept.
  Load strict(Truncated(three, three.size() - 4), StrictReading());
  EXPECT_EQ(strict.error, "Ошибка чтения потока");
  EXPECT_EQ(strict.image.Count(), 2);
}

// The missing table for frame 0 is reported although the image after it has been read. Frame 0 is
// then dropped and the second image moves to index 0, which its local colours prove. The load
// still counts as failed, so there is no notification.
TEST(GifReader, FailedFirstFrameIsRemoved) {
  // Frame 0 has no colour table at all; frame 1 has a local one.
  Load load(GifBuilder().Screen(2, 2).Image(2, 2, kPixels).Image(2, 2, kPixels, ImageOptions().Local(kColours)).Trailer().Result());
  EXPECT_EQ(load.error, "Неверное число цветов; должно быть степенью числа 2");
  EXPECT_EQ(load.image.Count(), 1);
  EXPECT_EQ(load.image.FrameIndex(), 0);
  EXPECT_TRUE(load.image.Frames(0).LocalColors());
  EXPECT_EQ(load.changes, 0);
}

TEST(GifReader, ScreenWithoutImages) {
  Load load(GifBuilder().Screen(30, 20).Trailer().Result());
  EXPECT_EQ(load.error, "");
  EXPECT_EQ(load.image.Count(), 0);
  EXPECT_EQ(load.image.FrameIndex(), -1);
  EXPECT_EQ(load.image.BackgroundColor(), clNone);
  // The stream declares a width of 30, but a document without frames reports 0. The version is
  // kept all the same.
  EXPECT_EQ(load.image.ScreenWidth(), 0);  // empty document
  EXPECT_EQ(load.image.Version(), gv89a);
  EXPECT_EQ(load.changes, 1);
}

// Checks how far each entry point moves the source stream. ReadStream takes a byte count,
// LoadFromStream reads what remains, and ReadData finds the count in the stream itself.
TEST(GifReader, ByteCounts) {
  const Bytes gif = Screen().Image(2, 2, kPixels).Trailer().Result();
  {
    TGIFImage image;
    int changes = 0;
    image.OnChange = [&](TGraphic&) { ++changes; };
    TMemoryStream stream(gif);
    // A count of 0 gives an empty document: no byte is consumed, no error is raised, and the
    // change is still notified once.
    image.ReadStream(0, stream, true);
    EXPECT_EQ(image.Count(), 0);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(changes, 1);
  }
  {
    // The source is left byte-count bytes further on.
    Bytes twice = gif;
    twice.insert(twice.end(), gif.begin(), gif.end());
    TMemoryStream stream(twice);
    TGIFImage image;
    image.LoadFromStream(stream);
    // The position is at the end of both copies although the first GIF ends at its trailer halfway
    // through. With an explicit count, the read further down stops exactly after the first copy.
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(twice.size()));
    stream.SetPosition(0);
    // With false as the last argument the frame's bitmap is left undecoded, so no cached bitmap
    // exists after the read.
    image.ReadStream(static_cast<std::int64_t>(gif.size()), stream, false);
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(gif.size()));
    EXPECT_EQ(image.Frames(0).CachedBitmap(), nullptr);  // not decoded
  }
  {
    TMemoryStream stream(gif);
    TGIFImage image;
    EXPECT_THROW(image.ReadStream(static_cast<std::int64_t>(gif.size()) + 1, stream, true), Error);
    // A count far beyond the stream fails without allocating for it.
    stream.SetPosition(0);
    EXPECT_THROW(image.ReadStream(std::int64_t{1} << 40, stream, true), Error);
  }
  {
    // ReadData: a 32-bit count, then the GIF.
    const auto n = static_cast<std::uint32_t>(gif.size());
    // The count is stored low byte first. The stream has 13 + 12 + 16 + 1 = 42 bytes, giving 42,
    // 0, 0, 0. Writing the upper two bytes as zero holds as long as the GIF stays under 65536
    // bytes.
    Bytes data = {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), 0, 0};
    data.insert(data.end(), gif.begin(), gif.end());
    TMemoryStream stream(data);
    TGIFImage image;
    image.ReadData(stream);
    EXPECT_EQ(image.Count(), 1);
  }
}

// Letter case is ignored in both the signature and the version suffix, and the version digits
// decide the result.
TEST(GifReader, HeaderCaseAndVersions) {
  const std::pair<std::string, TGIFVersion> cases[] = {
      {"GIF87a", gv87a}, {"GIF89a", gv89a}, {"gif89a", gv89a}, {"GiF87A", gv87a}};
  for (const auto& [header, version] : cases) {
    Load load(GifBuilder().Header(header).Screen(2, 2, kColours).Image(2, 2, kPixels).Trailer().Result());
    EXPECT_EQ(load.error, "") << header;
    EXPECT_EQ(load.image.Version(), version) << header;
  }
}

TEST(GifReader, ScreenDescriptorAndBackground) {
  Load load(GifBuilder().Screen(300, 200, kColours, 2, 49).Image(2, 2, kPixels).Trailer().Result());
  // 300 doesn't fit in one byte, so this needs both bytes of the width field.
  EXPECT_EQ(load.image.ScreenWidth(), 300);
  EXPECT_EQ(load.image.ScreenHeight(), 200);
  EXPECT_EQ(load.image.BackgroundColor(), EntryColor({70, 80, 90}));
  EXPECT_EQ(load.image.Data()->AspectRatio, 49);
  // Four table entries need 2 bits per pixel.
  EXPECT_EQ(load.image.Data()->BitsPerPixel, 2);
  EXPECT_EQ(load.image.Data()->ColorResolution, 8);
  // 4 is the first index past the four-entry table and 255 the largest a byte can hold. Both give
  // clNone and are not an error.
  for (const int background : {4, 255}) {
    Load outside(GifBuilder().Screen(2, 2, kColours, background).Image(2, 2, kPixels).Trailer().Result());
    EXPECT_EQ(outside.image.BackgroundColor(), clNone);
  }
}

TEST(GifReader, FramesWithoutATableOfTheirOwnShareTheGlobalOne) {
  const std::vector<Rgb> local = {{1, 2, 3}, {4, 5, 6}};
  Load load(Screen()
                .Image(2, 2, kPixels)
                .Image(2, 1, {1, 0}, ImageOptions().Local(local))
                .Image(2, 2, kPixels)
                .Trailer()
                .Result());
  ASSERT_EQ(load.error, "");
  const auto& first = load.image.Frames(0).Item()->Colors;
  ASSERT_NE(first, nullptr);
  // Compares pointers, not colours: both frames refer to one table object, while the frame with a
  // local table has its own.
  EXPECT_EQ(first, load.image.Frames(2).Item()->Colors);
  EXPECT_NE(first, load.image.Frames(1).Item()->Colors);
  EXPECT_EQ(load.image.Frames(1).Bitmap().Row(0)[0], EntryColor({4, 5, 6}));

  // Another file read into the same document brings its own global table,
  // and the frames of the first keep theirs.
  const std::shared_ptr<TGIFItem> kept = load.image.Frames(0).Item();
  const std::vector<Rgb> other = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {9, 9, 9}};
  LoadGif(load.image, GifBuilder().Screen(2, 2, other).Image(2, 2, kPixels).Trailer().Result());
  EXPECT_EQ(load.image.Frames(0).Bitmap().Row(1)[1], EntryColor({9, 9, 9}));
  // The kept item holds its old table alive after the document has been reloaded, so entry 3 still
  // has the first file's colour.
  EXPECT_EQ(EntryColor(kept->ColorTable().Colors[3]), EntryColor({100, 110, 120}));
}

TEST(GifReader, ImageDescriptorAndTables) {
  const std::vector<Rgb> local = {{1, 2, 3}, {4, 5, 6}};
  Load load(Screen()
                .Image(2, 2, kPixels, ImageOptions().At(3, 7))
                .Image(2, 1, {1, 0}, ImageOptions().Local(local).Interlaced())
                .ImageData(0, 0, SubBlocks(EncodeLzw({0, 1, 2, 3}, 2)), 2)
                .Trailer()
                .Result());
  ASSERT_EQ(load.error, "");
  ASSERT_EQ(load.image.Count(), 3);
  TGIFFrame& first = load.image.Frames(0);
  EXPECT_EQ(first.TopLeft(), (TPoint{3, 7}));
  EXPECT_FALSE(first.LocalColors());
  EXPECT_EQ(first.Item()->BitsPerPixel, 2);
  EXPECT_EQ(first.Item()->ColorTable().Count, 4);
  EXPECT_EQ(EntryColor(first.Item()->ColorTable().Colors[3]), EntryColor({100, 110, 120}));
  TGIFFrame& second = load.image.Frames(1);
  EXPECT_TRUE(second.LocalColors());
  EXPECT_TRUE(second.Interlaced());
  EXPECT_EQ(second.Item()->BitsPerPixel, 1);
  EXPECT_EQ(second.Item()->ColorTable().Count, 2);
  // 0x80 marks a local table and 0x40 interlacing. The low size bits are 0, which means 2 entries.
  EXPECT_EQ(second.Item()->PackedFields, 0xC0);
  EXPECT_EQ(second.Bitmap().Row(0)[0], EntryColor({4, 5, 6}));
  // Width and height 0 take the logical screen size.
  TGIFFrame& third = load.image.Frames(2);
  EXPECT_EQ(third.Item()->ImageWidth, 2);
  EXPECT_EQ(third.Item()->ImageHeight, 2);
  EXPECT_EQ(third.Width(), 2);
}

// The stored data is the code size byte followed by the sub-blocks with their length bytes, not a
// joined run of codes. The stream is left at position 0, ready to be read from its start.
TEST(GifReader, EncodedDataIsCopiedAsRead) {
  const Bytes codes = EncodeLzw({0, 1, 2, 3, 3, 2, 1, 0, 0, 0}, 2);
  const Bytes framed = SubBlocks(codes, 3);
  Load load(Screen().ImageData(5, 2, framed, 2).Trailer().Result());
  Bytes expected = {2};
  expected.insert(expected.end(), framed.begin(), framed.end());
  EXPECT_EQ(load.image.Frames(0).Item()->EncodedData->Bytes(), expected);
  EXPECT_EQ(load.image.Frames(0).Item()->EncodedData->Position(), 0);
}

// Delays are hundredths of a second in the file and milliseconds in the frame, so 7 becomes 70.
// 6554 becomes 65540, which no longer fits in 16 bits and must not wrap.
TEST(GifReader, GraphicControlBlocks) {
  struct Case {
    const char* name;
    GifBuilder gif;
    TColor transparent;
    int interval;
    TDisposalMethod disposal;
  };
  // With two blocks before one image the longer delay counts in either order: 10 then 5 and 5 then
  // 10 both give 100. Disposal comes from the second block. A second index outside the table (200)
  // leaves the earlier colour in place, while a second block without transparency clears it.
  Case cases[] = {
      {"none", Screen(), clNone, 0, dmUndefined},
      {"delay 7", Screen().GraphicControl(dmRestorePrevious, 7, 1), EntryColor({40, 50, 60}), 70, dmRestorePrevious},
      {"delay 6554 kept whole", Screen().GraphicControl(dmLeave, 6554), clNone, 65540, dmLeave},
      {"index equal to the entry count", Screen().GraphicControl(dmLeave, 1, 4), clNone, 10, dmLeave},
      {"disposal 7 kept as read", Screen().GraphicControl(7, 0), clNone, 0, dmReserved7},
      {"two blocks", Screen().GraphicControl(dmLeave, 10, 2).GraphicControl(dmRestoreBackground, 5, 200),
       EntryColor({70, 80, 90}), 100, dmRestoreBackground},
      {"second block clears the flag", Screen().GraphicControl(dmLeave, 5, 2).GraphicControl(dmLeave, 10), clNone, 100,
       dmLeave},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The image is appended after the row's blocks, since a graphic control block applies to the
    // image that follows it.
    Load load(c.gif.Image(2, 2, kPixels).Trailer().Result());
    ASSERT_EQ(load.image.Count(), 1);
    const TGIFFrame& frame = load.image.Frames(0);
    EXPECT_EQ(frame.TransparentColor(), c.transparent);
    EXPECT_EQ(frame.AnimateInterval(), c.interval);
    EXPECT_EQ(frame.DisposalMethod(), c.disposal);
  }
}

// A loop block is recognised by its application name and then by a sub-block with id 1 and a
// two-byte count, low byte first. Without a match the document doesn't loop and its count is 1.
TEST(GifReader, LoopBlocks) {
  struct Case {
    const char* name;
    GifBuilder gif;
    bool looping;
    int count;
  };
  // As many name bytes are compared as the block size says: 3 checks just NET, 0 accepts any name,
  // and 12 exceeds the 11-byte name and fails. The s suffix keeps the zero high byte of the count;
  // a plain literal would end there and become the row that is too short. Counts are capped, so
  // 40000 gives 30000.
  Case cases[] = {
      {"count 0", Screen().Loop(0), true, 0},
      {"count 40000", Screen().Loop(40000), true, 30000},
      {"ANIMEXTS1.0", Screen().Loop(3, "ANIMEXTS1.0"), true, 3},
      {"other application", Screen().Loop(3, "XMP DataXMP"), false, 1},
      {"block size 3 compares 3 bytes", Screen().Application("NETxxxxxxxx", {"\x01\x07\x00"s}, 3), true, 7},
      {"block size 0 compares nothing", Screen().Application("whatever", {"\x01\x09\x00"s}, 0), true, 9},
      {"block size 12", Screen().Application("NETSCAPE2.0", {"\x01\x07\x00"s}, 12), false, 1},
      {"sub-block too short", Screen().Application("NETSCAPE2.0", {"\x01\x07"s}), false, 1},
      {"sub-block id 2", Screen().Application("NETSCAPE2.0", {"\x02\x07\x00"s}), false, 1},
      {"the last block wins", Screen().Loop(50).Loop(40), true, 40},
      {"after the image", Screen().Image(2, 2, kPixels).Loop(9), true, 9},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load load(c.gif.Image(2, 2, kPixels).Trailer().Result());
    ASSERT_EQ(load.error, "");
    EXPECT_EQ(load.image.Looping(), c.looping);
    EXPECT_EQ(load.image.RepeatCount(), c.count);
  }
}

// Plain text uses up the extensions gathered before it, so the first control block and the comment
// don't reach the frame. The delay is 200 from the second block, not 100, and that block is the
// one extension left.
TEST(GifReader, PlainTextTakesItsGraphicControlBlock) {
  Load load(Screen()
                .GraphicControl(dmLeave, 10, 1)
                .Comment({"lost"})
                .PlainText()
                .GraphicControl(dmRestoreBackground, 20)
                .Image(2, 2, kPixels)
                .Trailer()
                .Result());
  ASSERT_EQ(load.image.Count(), 1);
  const TGIFFrame& frame = load.image.Frames(0);
  EXPECT_EQ(frame.AnimateInterval(), 200);
  EXPECT_EQ(frame.DisposalMethod(), dmRestoreBackground);
  EXPECT_EQ(frame.TransparentColor(), clNone);
  EXPECT_EQ(frame.FindComment(), nullptr);
  ASSERT_NE(frame.Extensions(), nullptr);
  EXPECT_EQ(frame.Extensions()->size(), 1u);
}

TEST(GifReader, Comments) {
  Load load(Screen()
                .Comment({"frame"})
                .Image(2, 2, kPixels)
                .Comment({"one", "two"})
                .GraphicControl(dmLeave, 1)
                .Comment({"three"})
                .Trailer()
                .Result());
  ASSERT_EQ(load.image.Count(), 1);
  ASSERT_NE(load.image.Frames(0).FindComment(), nullptr);
  EXPECT_EQ(*load.image.Frames(0).FindComment(), std::vector<std::string>{"frame"});
  // Comments after the last image belong to the document. Separate comment blocks are divided by
  // an entry of two line breaks, sub-blocks within one block are not, and the control block
  // between them adds nothing.
  EXPECT_EQ(load.image.Comment(), (std::vector<std::string>{"one", "two", "\r\n\r\n", "three"}));

  // Sub-blocks keep their bytes, zero bytes included.
  Load raw(Screen().Image(2, 2, kPixels).Comment({std::string("a\0b", 3)}).Trailer().Result());
  // The explicit length 3 is needed on both sides, because a string built from the bare literal
  // would end at the zero byte.
  EXPECT_EQ(raw.image.Comment(), std::vector<std::string>{std::string("a\0b", 3)});
}

TEST(GifReader, StreamEndingInsideAnExtension) {
  // The comment still reaches the document; a cut graphic control block
  // takes no effect.
  Load comment(Screen().Image(2, 2, kPixels).Append(Bytes{0x21, 0xFE, 5, 'a', 'b'}).Result());
  EXPECT_EQ(comment.error, "");
  // The sub-block announces 5 bytes and the stream has 2; those 2 are kept, unlike a cut sub-block
  // of image data.
  EXPECT_EQ(comment.image.Comment(), std::vector<std::string>{"ab"});
  Load control(Screen().Image(2, 2, kPixels).Append(Bytes{0x21, 0xF9, 4, 1}).Result());
  EXPECT_EQ(control.error, "");
  EXPECT_EQ(control.image.Count(), 1);
}

TEST(GifReader, Limits) {
  const Bytes four = Screen().Image(2, 2, kPixels).Image(2, 2, kPixels).Image(2, 2, kPixels).Image(2, 2, kPixels)
                         .Trailer().Result();
  CoreLimits limits;
  limits.maxGifFrames = 3;
  Load frames(four, ReadingWithin(limits));
  // The first three frames fit and stay in the document; the fourth raises the error.
  EXPECT_EQ(frames.error, "Слишком много кадров в изображении GIF (допустимо не более 3)");
  EXPECT_EQ(frames.image.Count(), 3);

  // Starts from default limits again, so that the previous case's limit can't cause the next
  // error.
  limits = CoreLimits{};
  limits.maxGifMetadataBytes = 4096;
  // The text adds up to just 200 bytes, well under 4096, so the limit must also count a cost for
  // each sub-block. It takes an average above 20 bytes per entry to get past it.
  Load comments(Screen().Comment(std::vector<std::string>(200, "x")).Image(2, 2, kPixels).Trailer().Result(),
                ReadingWithin(limits));
  EXPECT_EQ(comments.error, "Слишком много комментариев и расширений в изображении GIF (допустимо не более 4096 байт)");

  limits = CoreLimits{};
  limits.maxGifStreamBytes = 20;
  Load big(four, ReadingWithin(limits));
  // The message names the actual size, here 25 + 4 * 16 + 1 = 90 bytes. No frame is kept, in
  // contrast to the frame limit above.
  EXPECT_EQ(big.error, "Файл GIF слишком велик: " + std::to_string(four.size()) +
                           " байт (допустимо не более 20 байт)");
  EXPECT_EQ(big.image.Count(), 0);
}

}  // namespace
}  // namespace vestrin::test
