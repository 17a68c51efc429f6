// Frame decoding: the BMP image of a frame, the LZW rules with their
// tolerances, interlaced rows, the corrupt marks and the pixel limit.

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "gif/bmp_stream.h"
#include "gif/frame_decoder.h"
#include "gif/gif_image.h"
#include "imaging/error.h"
#include "tests/support/gif_builder.h"

namespace vestrin::test {
namespace {

// Distinct colours for a table of n entries.
std::vector<Rgb> Colours(int n) {
  std::vector<Rgb> colours;
  for (int i = 0; i < n; ++i) {
    colours.push_back(Rgb{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7});
  }
  return colours;
}

// A one-frame GIF with a global table of `tableSize` entries whose image data
// holds exactly the given codes.
Bytes WithCodes(int width, int height, int tableSize, int minCodeSize, const CodeWriter& codes,
                bool interlaced = false) {
  return GifBuilder()
      .Screen(width, height, Colours(tableSize))
      .ImageData(width, height, SubBlocks(codes.Result()), static_cast<std::uint8_t>(minCodeSize),
                 ImageOptions().Interlaced(interlaced))
      .Trailer()
      .Result();
}

struct Decoded {
  std::vector<int> indices;
  bool corrupted = false;
  std::string error;
  int width = 0;
  int height = 0;
};

// Reads the file without decoding, then decodes frame 0; with options, by
// them.
Decoded Decode(const Bytes& bytes, std::optional<GifReadOptions> options = std::nullopt) {
  TGIFImage image;
  image.SetReadOptions(std::move(options));
  TMemoryStream stream(bytes);
  image.ReadStream(stream.Size(), stream, false);
  Decoded result;
  try {
    result.indices = FrameIndices(image.Frames(0));
    result.width = image.Frames(0).Bitmap().Width();
    result.height = image.Frames(0).Bitmap().Height();
  } catch (const Error& e) {
    result.error = e.what();
  }
  result.corrupted = image.Frames(0).Corrupted();
  return result;
}

TEST(GifDecoder, ThreeByOneExample) {
  // Codes clear, 1, 0, 1 (3 bits each) and the end code (4 bits: the table
  // has reached 8 entries).
  CodeWriter codes;
  codes.Put(4, 3).Put(1, 3).Put(0, 3).Put(1, 3).Put(5, 4);
  const Decoded d = Decode(WithCodes(3, 1, 4, 2, codes));
  EXPECT_EQ(d.indices, (std::vector<int>{1, 0, 1}));
  EXPECT_FALSE(d.corrupted);
}

// The pixels of the frame's transparent index carry the transparency mark
// beside their colour; a pixel of another index with the same colour does
// not. Of several graphic control blocks the last one sets the index, one
// without transparency clears it, and an index beyond the colour table
// keeps the one an earlier block set.
TEST(GifDecoder, TransparencyIsTheIndexNeverTheColour) {
  const std::vector<Rgb> table = {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {10, 20, 30}};
  const std::vector<std::uint8_t> pixels = {0, 1, 2, 3, 1, 0};
  struct Case {
    const char* name;
    std::vector<int> controls;  // transparent index of each block, -1 none
    int index;                  // the index that is transparent, -1 none
  };
  const Case cases[] = {
      {"one block", {1}, 1},
      {"the other entry of the same colour", {0}, 0},
      {"the last block sets it", {0, 3}, 3},
      {"a block without transparency clears it", {1, -1}, -1},
      {"an index beyond the table keeps the earlier one", {1, 200}, 1},
      {"an index beyond the table alone", {200}, -1},
      {"no block", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GifBuilder gif;
    gif.Screen(3, 2, table);
    for (const int control : c.controls) gif.GraphicControl(1, 10, control);
    TGIFImage image;
    LoadGif(image, gif.Image(3, 2, pixels).Trailer().Result());
    TGIFFrame& frame = image.Frames(0);
    EXPECT_EQ(frame.TransparentIndex(), c.index);
    EXPECT_EQ(frame.TransparentColor(), c.index >= 0 ? ColorOf(table[static_cast<std::size_t>(c.index)]) : clNone);
    const TBitmap& bitmap = frame.Bitmap();
    for (std::size_t p = 0; p < pixels.size(); ++p) {
      const TColor colour = ColorOf(table[pixels[p]]);
      const TColor pixel = bitmap.Row(static_cast<int>(p / 3))[p % 3];
      EXPECT_EQ(pixel, pixels[p] == c.index ? TransparentPixelOf(colour) : colour) << "pixel " << p;
      EXPECT_EQ(bitmap.Canvas().Pixel(static_cast<int>(p % 3), static_cast<int>(p / 3)), colour)
          << "the canvas reads the colour alone";
    }
  }
}

TEST(GifDecoder, CodeEqualToTheNextFreeSlot) {
  // clear, 1, then 6 (the slot being made): 1 followed by 1 1.
  CodeWriter codes;
  codes.Put(4, 3).Put(1, 3).Put(6, 3).Put(5, 3);
  EXPECT_EQ(Decode(WithCodes(3, 1, 4, 2, codes)).indices, (std::vector<int>{1, 1, 1}));
}

TEST(GifDecoder, StreamWithoutLeadingClearCode) {
  // 1, 2, then 6 = (1, 2): as if the stream began with a clear code the
  // first code adds no entry. (Decoding it as an ordinary code would put an
  // entry (0, 1) at slot 6 and give 1 2 0 1.)
  CodeWriter codes;
  codes.Put(1, 3).Put(2, 3).Put(6, 3).Put(5, 4);
  const Decoded d = Decode(WithCodes(4, 1, 4, 2, codes));
  EXPECT_EQ(d.indices, (std::vector<int>{1, 2, 1, 2}));
  EXPECT_FALSE(d.corrupted);
}

TEST(GifDecoder, ClearAfterClearIsAnotherClear) {
  CodeWriter codes;
  codes.Put(4, 3).Put(4, 3).Put(4, 3).Put(2, 3).Put(3, 3).Put(5, 3);
  const Decoded d = Decode(WithCodes(2, 1, 4, 2, codes));
  EXPECT_EQ(d.indices, (std::vector<int>{2, 3}));
  EXPECT_FALSE(d.corrupted);
}

TEST(GifDecoder, EndAfterClearEndsThePicture) {
  CodeWriter codes;
  codes.Put(4, 3).Put(1, 3).Put(4, 3).Put(5, 3).Put(2, 3).Put(3, 3);
  const Decoded d = Decode(WithCodes(4, 1, 4, 2, codes));
  EXPECT_EQ(d.indices, (std::vector<int>{1, 0, 0, 0}));
  EXPECT_FALSE(d.corrupted);
}

TEST(GifDecoder, ValuesAreMaskedToTheColourTable) {
  // A 4-entry table with minimum code size 3: code 5 is written as 1.
  CodeWriter codes;
  codes.Put(8, 4).Put(5, 4).Put(6, 4).Put(9, 4);
  EXPECT_EQ(Decode(WithCodes(2, 1, 4, 3, codes)).indices, (std::vector<int>{1, 2}));
}

TEST(GifDecoder, CodeBeyondTheNextFreeSlot) {
  // clear, 1, then 7 while slot 6 is next: the previous string followed by
  // its first value, without an error.
  CodeWriter codes;
  codes.Put(4, 3).Put(1, 3).Put(7, 3).Put(5, 3);
  const Decoded d = Decode(WithCodes(3, 1, 4, 2, codes));
  EXPECT_EQ(d.indices, (std::vector<int>{1, 1, 1}));
  EXPECT_FALSE(d.corrupted);
}

TEST(GifDecoder, SurplusCodesAndAMissingEndCodeAreIgnoredOnceTheRowsAreFull) {
  std::vector<std::uint8_t> pixels = {1, 2, 3, 0, 1, 2, 3, 0, 1};
  CodeWriter codes;
  const Bytes lzw = EncodeLzw(pixels, 2, LzwOptions().EndCode(false));
  for (const std::uint8_t byte : lzw) codes.Put(byte, 8);
  for (const int width : {9, 5}) {
    SCOPED_TRACE(width);
    const Decoded d = Decode(WithCodes(width, 1, 4, 2, codes));
    EXPECT_EQ(d.indices, std::vector<int>(pixels.begin(), pixels.begin() + width));
    EXPECT_FALSE(d.corrupted);
  }
}

TEST(GifDecoder, FullTableKeepsDecodingAndClearRestoresTheCodeSize) {
  std::mt19937 random(7);
  std::vector<std::uint8_t> pixels(200 * 100);
  for (auto& p : pixels) p = static_cast<std::uint8_t>(random() % 13 == 0 ? random() % 16 : random() % 3);
  for (const bool clearWhenFull : {true, false}) {
    SCOPED_TRACE(clearWhenFull);
    const Bytes gif = GifBuilder()
                          .Screen(200, 100, Colours(16))
                          .Image(200, 100, pixels, ImageOptions().Lzw(LzwOptions().ClearWhenFull(clearWhenFull)))
                          .Trailer()
                          .Result();
    const Decoded d = Decode(gif);
    EXPECT_EQ(d.indices, std::vector<int>(pixels.begin(), pixels.end()));
    EXPECT_FALSE(d.corrupted);
  }
}

TEST(GifDecoder, InterlacedRowsComeInPassOrder) {
  for (const int height : {1, 2, 3, 4, 5, 8, 9, 17}) {
    SCOPED_TRACE(height);
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) pixels.insert(pixels.end(), {static_cast<std::uint8_t>(y), 0});
    const Bytes gif =
        GifBuilder().Screen(2, height, Colours(32)).Image(2, height, pixels, ImageOptions().Interlaced()).Trailer().Result();
    EXPECT_EQ(Decode(gif).indices, std::vector<int>(pixels.begin(), pixels.end()));
  }
  const auto order = [](int height) {
    std::vector<int> rows = {0};
    int pass = 0;
    for (int row = NextInterlacedRow(0, height, pass); row < height; row = NextInterlacedRow(row, height, pass)) {
      rows.push_back(row);
    }
    return rows;
  };
  EXPECT_EQ(order(1), std::vector<int>{0});
  EXPECT_EQ(order(3), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(order(5), (std::vector<int>{0, 4, 2, 1, 3}));
  EXPECT_EQ(order(9), (std::vector<int>{0, 8, 4, 2, 6, 1, 3, 5, 7}));
}

TEST(GifDecoder, ZeroWidthOrHeight) {
  // With width 0 each value moves on a row: the decoding ends after `height`
  // values, so the damage after them goes unnoticed.
  CodeWriter codes;
  codes.Put(4, 3).Put(1, 3).Put(2, 3).Put(7, 3).Put(7, 3);
  TGIFImage image;
  LoadGif(image, GifBuilder().Screen(1, 1, Colours(4)).ImageData(0, 0, SubBlocks(codes.Result()), 2).Trailer().Result());
  EXPECT_EQ(image.Frames(0).Width(), 1);  // 0 takes the screen size
  // With a screen side of 0 too, the frame stays empty.
  for (const auto& [width, height] : {std::pair{0, 2}, std::pair{2, 0}}) {
    SCOPED_TRACE(width);
    TGIFImage empty;
    LoadGif(empty, GifBuilder()
                       .Screen(width, height, Colours(4))
                       .ImageData(width, height, SubBlocks(codes.Result()), 2)
                       .Trailer()
                       .Result());
    TGIFFrame& frame = empty.Frames(0);
    EXPECT_TRUE(frame.Bitmap().Empty());
    EXPECT_EQ(frame.Width(), width);
    EXPECT_EQ(frame.Height(), height);
    EXPECT_FALSE(frame.Corrupted());
  }
}

TEST(GifDecoder, BadMinimumCodeSize) {
  // Code size byte 12: clamped to 9, only the values right after clear codes
  // are written.
  CodeWriter codes;
  codes.Put(512, 10).Put(3, 10).Put(512, 10).Put(2, 10).Put(1, 10).Put(513, 10);
  const Bytes gif = WithCodes(4, 1, 4, 12, codes);
  const Decoded d = Decode(gif);
  EXPECT_EQ(d.error, "");
  EXPECT_TRUE(d.corrupted);
  EXPECT_EQ(d.indices, (std::vector<int>{3, 2, 0, 0}));

  for (const int size : {0, 1, 10, 12}) {
    const Decoded strict = Decode(WithCodes(4, 1, 4, size, codes), StrictReading());
    EXPECT_EQ(strict.error, "Размер кода GIF не принадлежит диапазону от 2 до 9") << size;
    EXPECT_FALSE(strict.corrupted);
  }
}

// clear; 7 right after it, written as 7 AND 3 = 3; 7 again, beyond the next
// free slot: the empty slot 7 (0 0) followed by the first value 3, making
// slot 6 = (7, 0); 6 gives 0 0 0 and makes slot 7 = (7, 0), which points at
// itself; then 7, whose expansion never ends.
CodeWriter LoopingCodes() {
  CodeWriter codes;
  codes.Put(4, 3).Put(7, 3).Put(7, 3).Put(6, 3).Put(7, 4).Put(1, 4).Put(5, 4);
  return codes;
}

TEST(GifDecoder, ExpansionThatNeverEnds) {
  const Decoded d = Decode(WithCodes(8, 1, 4, 2, LoopingCodes()));
  EXPECT_EQ(d.error, "");
  EXPECT_TRUE(d.corrupted);
  // The pixels before the looping code stay, the rest keeps index 0.
  EXPECT_EQ(d.indices, (std::vector<int>{3, 0, 0, 3, 0, 0, 0, 0}));

  const Decoded strict = Decode(WithCodes(8, 1, 4, 2, LoopingCodes()), StrictReading());
  EXPECT_EQ(strict.error, "Неверные данные в формате GIF");
  EXPECT_FALSE(strict.corrupted);
}

TEST(GifDecoder, DataEndingBeforeTheRowsAreFull) {
  CodeWriter codes;
  codes.Put(4, 3).Put(1, 3).Put(2, 3);
  const Decoded d = Decode(WithCodes(3, 2, 4, 2, codes));
  EXPECT_EQ(d.error, "");
  EXPECT_TRUE(d.corrupted);
  EXPECT_EQ(d.indices, (std::vector<int>{1, 2, 0, 0, 0, 0}));

  EXPECT_EQ(Decode(WithCodes(3, 2, 4, 2, codes), StrictReading()).error, "Ошибка чтения потока");
}

// More rows than one decoding window holds, the data ending inside a row:
// every row lands where its place in the data says, and the pixels after
// the cut are index 0.
TEST(GifDecoder, LargePictureCutInsideARow) {
  constexpr int kWidth = 301;
  constexpr int kHeight = 200;
  std::mt19937 random(3);
  std::vector<std::uint8_t> pixels(kWidth * kHeight);
  for (auto& p : pixels) p = static_cast<std::uint8_t>(random() % 3 == 0 ? random() % 4 : 1);
  for (const bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced);
    const std::vector<std::uint8_t> ordered = interlaced ? InterlaceRows(pixels, kWidth, kHeight) : pixels;
    Bytes codes = EncodeLzw(ordered, 2, LzwOptions().EndCode(false));
    codes.resize(codes.size() * 2 / 3);

    // The values the data holds, in data order, by the LZW decoder alone.
    LzwDecoder lzw;
    LzwDecoder::Options options;
    options.minCodeSize = 2;
    options.valueMask = 3;
    Bytes padded = codes;
    padded.resize(codes.size() + LzwDecoder::kInputPadding);
    std::vector<std::uint8_t> values(ordered.size() + LzwDecoder::kOutputSlack);
    const std::size_t written =
        lzw.Decode(options, padded.data(), codes.size(), values.data(), ordered.size()).written;
    ASSERT_GT(written, 16u * 1024u);
    ASSERT_NE(written % kWidth, 0u);
    std::vector<int> expected(ordered.size(), 0);
    int row = 0;
    int pass = 0;
    for (std::size_t i = 0; i < written; ++i) {
      if (i > 0 && i % kWidth == 0) row = interlaced ? NextInterlacedRow(row, kHeight, pass) : row + 1;
      expected[static_cast<std::size_t>(row) * kWidth + i % kWidth] = values[i];
    }

    const Bytes gif = GifBuilder()
                          .Screen(kWidth, kHeight, Colours(4))
                          .ImageData(kWidth, kHeight, SubBlocks(codes), 2, ImageOptions().Interlaced(interlaced))
                          .Trailer()
                          .Result();
    const Decoded d = Decode(gif);
    EXPECT_EQ(d.error, "");
    EXPECT_TRUE(d.corrupted);
    EXPECT_EQ(d.indices, expected);
  }
}

TEST(GifDecoder, FailedDecodingLeavesAnEmptyBitmapAndDecodesAgain) {
  TGIFImage image;
  image.SetReadOptions(StrictReading());
  TMemoryStream stream(WithCodes(8, 1, 4, 2, LoopingCodes()));
  image.ReadStream(stream.Size(), stream, false);
  std::vector<std::string> ends;
  int starts = 0;
  image.OnProgress = [&](TGraphic& sender, TProgressStage stage, int percent, const std::string& message) {
    EXPECT_EQ(&sender, &image);
    if (stage == TProgressStage::psStarting) ++starts;
    if (stage == TProgressStage::psEnding) ends.push_back(std::to_string(percent) + " " + message);
  };
  TGIFFrame& frame = image.Frames(0);
  EXPECT_THROW(frame.Bitmap(), Error);
  ASSERT_NE(frame.CachedBitmap(), nullptr);
  EXPECT_TRUE(frame.CachedBitmap()->Empty());
  EXPECT_THROW(frame.Width(), Error);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(ends, (std::vector<std::string>{"0 Неверные данные в формате GIF", "0 Неверные данные в формате GIF"}));
  EXPECT_FALSE(frame.Corrupted());
}

TEST(GifDecoder, EmptyEncodedDataFailsWithAReadError) {
  TGIFImage image;
  LoadGif(image, WithCodes(1, 1, 2, 2, CodeWriter().Put(4, 3).Put(1, 3).Put(5, 3)));
  TGIFFrame& frame = image.Frames(0);
  frame.Item()->EncodedData = std::make_unique<TMemoryStream>();
  frame.DropBitmap();
  EXPECT_THROW(
      {
        try {
          frame.Bitmap();
        } catch (const Error& e) {
          EXPECT_STREQ(e.what(), "Ошибка чтения потока");
          throw;
        }
      },
      Error);
}

TEST(GifDecoder, TableSizesGiveOneFourOrEightBitImages) {
  struct Case {
    int tableSize;
    int bitCount;
  };
  for (const Case c : {Case{2, 1}, Case{4, 4}, Case{8, 4}, Case{16, 4}, Case{32, 8}, Case{256, 8}}) {
    SCOPED_TRACE(c.tableSize);
    const int width = 13;
    const int height = 3;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 7) % static_cast<std::size_t>(c.tableSize));
    TGIFImage image;
    LoadGif(image, GifBuilder().Screen(width, height, Colours(c.tableSize)).Image(width, height, pixels).Trailer().Result());
    TGIFFrame& frame = image.Frames(0);

    TMemoryStream bmp;
    frame.SaveToBitmapStream(bmp);
    EXPECT_EQ(bmp.Position(), 0);
    const std::uint8_t* b = bmp.Memory();
    const auto le32 = [&](std::size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24; };
    const int paletteSize = 4 << c.bitCount;
    const int stride = ((c.bitCount * width + 31) / 32) * 4;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(le32(2), stride * height + paletteSize + 54);
    EXPECT_EQ(le32(10), paletteSize + 54);
    EXPECT_EQ(le32(14), 40);
    EXPECT_EQ(le32(18), width);
    EXPECT_EQ(le32(22), height);
    EXPECT_EQ(b[28], c.bitCount);
    EXPECT_EQ(le32(34), stride * height);
    EXPECT_EQ(bmp.Size(), stride * height + paletteSize + 54);
    // Palette entries beyond the table are 0x80 0x80 0x80 0x80.
    for (int i = 0; i < (1 << c.bitCount); ++i) {
      const std::uint8_t* entry = b + 54 + 4 * i;
      if (i < c.tableSize) {
        EXPECT_EQ(RGB(entry[2], entry[1], entry[0]), ColorOf(Colours(c.tableSize)[static_cast<std::size_t>(i)]));
        EXPECT_EQ(entry[3], 0);
      } else {
        EXPECT_EQ(le32(54 + 4 * static_cast<std::size_t>(i)), 0x80808080) << i;
      }
    }

    // The frame bitmap is what loading that BMP image gives.
    TBitmap loaded;
    loaded.LoadFromStream(bmp);
    const TBitmap& bitmap = frame.Bitmap();
    EXPECT_EQ(bitmap.Pixels(), loaded.Pixels());
    EXPECT_EQ(bitmap.Palette(), loaded.Palette());
    EXPECT_EQ(bitmap.Monochrome(), c.bitCount == 1);
    EXPECT_EQ(loaded.Monochrome(), c.bitCount == 1);
    EXPECT_EQ(FrameIndices(frame), std::vector<int>(pixels.begin(), pixels.end()));
  }
}

TEST(GifDecoder, BmpHelpers) {
  EXPECT_EQ(DibBitCount(1), 1);
  for (const int bits : {2, 3, 4}) EXPECT_EQ(DibBitCount(bits), 4);
  for (const int bits : {5, 6, 7, 8}) EXPECT_EQ(DibBitCount(bits), 8);
  for (const int bits : {0, 9}) EXPECT_THROW(DibBitCount(bits), Error);
  TGIFColorTable table;
  table.Count = 2;
  table.Colors[1] = {1, 2, 3};
  const auto palette = BuildBmpPalette(table);
  EXPECT_EQ(palette[4], 3);
  EXPECT_EQ(palette[5], 2);
  EXPECT_EQ(palette[6], 1);
  EXPECT_EQ(palette[7], 0);
  EXPECT_EQ(palette[8], 0x80);
  EXPECT_EQ(palette[1023], 0x80);
}

TEST(GifDecoder, BmpStreamMatchesTheBitmapForInterlacedAndDamagedFrames) {
  std::mt19937 random(3);
  std::vector<std::uint8_t> pixels(31 * 19);
  for (auto& p : pixels) p = static_cast<std::uint8_t>(random() % 8);
  const Bytes whole = GifBuilder()
                          .Screen(31, 19, Colours(8))
                          .Image(31, 19, pixels, ImageOptions().Interlaced())
                          .Trailer()
                          .Result();
  for (const std::size_t cut : {whole.size(), whole.size() - 60}) {
    SCOPED_TRACE(cut);
    TGIFImage image;
    LoadGif(image, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
    TGIFFrame& frame = image.Frames(0);
    TMemoryStream bmp;
    frame.SaveToBitmapStream(bmp);
    TBitmap loaded;
    loaded.LoadFromStream(bmp);
    EXPECT_EQ(frame.Bitmap().Pixels(), loaded.Pixels());
    EXPECT_EQ(frame.Corrupted(), cut != whole.size());
  }
}

TEST(GifDecoder, PixelLimit) {
  // 65535 × 65535 in a few bytes fails before anything is allocated.
  CodeWriter codes;
  codes.Put(4, 3).Put(1, 3).Put(5, 3);
  TGIFImage image;
  try {
    LoadGif(image, WithCodes(65535, 65535, 4, 2, codes));
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("65535 x 65535"), std::string::npos) << e.what();
  }
  EXPECT_EQ(image.Count(), 0);

  CoreLimits limits;
  limits.maxBitmapPixels = 100;
  EXPECT_NO_THROW(Decode(WithCodes(10, 10, 4, 2, codes), ReadingWithin(limits)));
  EXPECT_NE(Decode(WithCodes(11, 10, 4, 2, codes), ReadingWithin(limits)).error, "");
  TGIFImage big;
  big.SetReadOptions(ReadingWithin(limits));
  TMemoryStream stream(WithCodes(11, 10, 4, 2, codes));
  big.ReadStream(stream.Size(), stream, false);
  TMemoryStream bmp;
  EXPECT_THROW(big.Frames(0).SaveToBitmapStream(bmp), Error);
}

TEST(GifDecoder, ProgressOfADecoding) {
  std::vector<std::uint8_t> pixels(300 * 300, 1);
  for (std::size_t i = 0; i < pixels.size(); i += 7) pixels[i] = 2;
  TGIFImage image;
  std::vector<std::pair<TProgressStage, int>> events;
  image.OnProgress = [&](TGraphic&, TProgressStage stage, int percent, const std::string&) {
    events.emplace_back(stage, percent);
  };
  LoadGif(image, GifBuilder().Screen(300, 300, Colours(4)).Image(300, 300, pixels).Trailer().Result());
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), std::make_pair(TProgressStage::psStarting, 0));
  EXPECT_EQ(events.back(), std::make_pair(TProgressStage::psEnding, 100));
  for (std::size_t i = 1; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i].first, TProgressStage::psRunning);
    EXPECT_GE(events[i].second, events[i - 1].second);
    EXPECT_LE(events[i].second, 100);
  }
}

}  // namespace
}  // namespace vestrin::test
