/*
 * Checks the bitmap class through its public interface: sizing, pixel access, transparency,
 * assignment and BMP files. Tests build their own bitmaps and share no fixture, so they can run in
 * any order. Pixels are mostly written and read through the canvas, while the raw pixel buffer is
 * inspected where its contents as a whole or its reserved memory matter. The file round trip goes
 * through a fixed name in the temporary folder and removes it at the end.
 */
#include "imaging/bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "imaging/error.h"
#include "imaging/limits.h"
#include "imaging/stream.h"

namespace vestrin {
namespace {

TEST(Bitmap, NewBitmapIsEmpty) {
  TBitmap bmp;
  EXPECT_TRUE(bmp.Empty());
  EXPECT_EQ(bmp.Width(), 0);
  EXPECT_EQ(bmp.Height(), 0);
  EXPECT_EQ(bmp.Canvas().Pixel(0, 0), kOutsidePixel);
}

TEST(Bitmap, ResizeKeepsPixelsAndFillsWithBrushColour) {
  TBitmap bmp;
  // A canvas never used fills with white.
  bmp.SetHeight(2);
  // Until now the bitmap was 0 x 2 and held no pixels, so this step creates all four of them.
  bmp.SetWidth(2);
  EXPECT_EQ(bmp.Canvas().Pixel(1, 1), clWhite);
  bmp.Canvas().SetPixel(1, 1, 0x123456);
  bmp.Canvas().Brush.Color = 0x00FF0000;
  // The brush changed after the first four pixels existed, so only the new cells turn to its
  // colour: (3, 0) comes from the wider rows, (0, 2) from the added row.
  bmp.SetWidth(4);
  bmp.SetHeight(3);
  EXPECT_EQ(bmp.Canvas().Pixel(1, 1), 0x123456u);
  EXPECT_EQ(bmp.Canvas().Pixel(0, 0), clWhite);
  EXPECT_EQ(bmp.Canvas().Pixel(3, 0), 0x00FF0000u);
  EXPECT_EQ(bmp.Canvas().Pixel(0, 2), 0x00FF0000u);
  // Shrinking keeps what still fits, from the top-left.
  bmp.SetWidth(2);
  EXPECT_EQ(bmp.Canvas().Pixel(1, 1), 0x123456u);
  EXPECT_EQ(bmp.Canvas().Pixel(2, 1), kOutsidePixel);
  // Width and height are kept separately: a zero width empties the bitmap, yet the height stays 3.
  bmp.SetWidth(0);
  EXPECT_TRUE(bmp.Empty());
  EXPECT_EQ(bmp.Height(), 3);
}

TEST(Bitmap, PixelWritesDropFlagsAndOutsideWrites) {
  TBitmap bmp(3, 2);
  bmp.Canvas().SetPixel(0, 0, 0x02FF00FF);
  EXPECT_EQ(bmp.Canvas().Pixel(0, 0), 0x00FF00FFu);
  bmp.Canvas().SetPixel(-1, 0, 0);
  // In a buffer stored row by row, an unchecked write at x = 3 would land on (0, 1). The loop
  // below would find that black pixel.
  bmp.Canvas().SetPixel(3, 0, 0);
  bmp.Canvas().SetPixel(0, 2, 0);
  for (TColor c : bmp.Pixels()) EXPECT_EQ(c == clWhite || c == 0x00FF00FFu, true);
  EXPECT_EQ(bmp.Canvas().Pixel(-1, 0), kOutsidePixel);
  EXPECT_EQ(bmp.Canvas().Pixel(0, -1), kOutsidePixel);
}

TEST(Bitmap, FillRectIsClippedAndExcludesRightAndBottom) {
  TBitmap bmp(4, 4, clBlack);
  bmp.Canvas().Brush.Color = clNone;  // draws as its low 24 bits: white
  // Clipping leaves columns 0 and 1 of rows 1 and 2, four pixels in all.
  bmp.Canvas().FillRect({-5, 1, 2, 3});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool inside = x < 2 && y >= 1 && y < 3;
      EXPECT_EQ(bmp.Canvas().Pixel(x, y), inside ? clWhite : clBlack) << x << "," << y;
    }
  }
}

TEST(Bitmap, TransparentColourReadsWithBit25) {
  TBitmap bmp(2, 2, 0x00112233);
  EXPECT_EQ(bmp.TransparentColor(), 0x02112233u);  // auto: bottom-left pixel
  // Setting a colour also switches the mode to fixed, so the bottom-left pixel no longer decides.
  bmp.SetTransparentColor(0x00FF00FF);
  EXPECT_EQ(bmp.TransparentMode(), TTransparentMode::tmFixed);
  EXPECT_EQ(bmp.TransparentColor(), 0x02FF00FFu);
  bmp.SetTransparentColor(clNone);
  EXPECT_EQ(bmp.TransparentColor(), clNone);
}

TEST(Bitmap, AssignMakesAnIndependentCopy) {
  TBitmap src(2, 1, 0x000000FF);
  TBitmap dst;
  dst.Assign(src);
  src.Canvas().SetPixel(0, 0, 0);
  EXPECT_EQ(dst.Width(), 2);
  EXPECT_EQ(dst.Canvas().Pixel(0, 0), 0x000000FFu);
}

// A bitmap emptied or made smaller by an assignment gives its memory back:
// nothing of the old pixel buffer stays reserved.
TEST(Bitmap, AssigningASmallerPictureReleasesTheMemory) {
  TBitmap bitmap(1000, 1000, clBlack);
  bitmap = TBitmap();
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.Pixels().capacity(), 0u);
  // Grows the buffer again so that Assign, too, starts from a million pixels; the capacity must
  // then drop to exactly 10 * 10.
  bitmap.SetSize(1000, 1000);
  bitmap.Assign(TBitmap(10, 10, clWhite));
  EXPECT_EQ(bitmap.Pixels().capacity(), 100u);
  EXPECT_EQ(bitmap.Canvas().Pixel(9, 9), clWhite);
}

TEST(Bitmap, SizeBeyondTheLimitFailsBeforeChanging) {
  TBitmap bmp(3, 3);
  // 65535 x 3 is accepted; 65535 x 65535 is refused, and the height must still be 3 after the
  // throw.
  bmp.SetWidth(65535);
  EXPECT_THROW(bmp.SetHeight(65535), Error);
  EXPECT_EQ(bmp.Height(), 3);
  EXPECT_EQ(bmp.Width(), 65535);
}

TEST(Bitmap, BmpFileRoundTripKeepsEveryColour) {
  TBitmap bmp(5, 3);
  // The products reach at most 200 and 180, so they fit a byte and give 15 distinct colours;
  // swapped rows or channels would show.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) bmp.Canvas().SetPixel(x, y, RGB(static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 90), 7));
  const auto path = std::filesystem::temp_directory_path() / "vestrin_bitmap_roundtrip.bmp";
  bmp.SaveToFile(path.string());
  EXPECT_EQ(std::filesystem::file_size(path), 54u + 3u * 16u);  // rows padded to 16 bytes
  EXPECT_EQ(TBitmap::BmpFileSize(5, 3), 54 + 3 * 16);
  TMemoryStream stream;
  stream.LoadFromFile(path.string());
  TBitmap back;
  back.LoadFromStream(stream);
  EXPECT_EQ(back.Pixels(), bmp.Pixels());
  std::filesystem::remove(path);
}

// The pixel data starts at 14 + 40 + 8 = 62, and two rows of 4 bytes make 70 in total. Palette
// entries are stored blue first, so 0x30, 0x20, 0x10 reads as RGB(0x10, 0x20, 0x30).
TEST(Bitmap, LoadsPalettedBottomUpImages) {
  // A 3 × 2 image of 1 bit a pixel: bottom row first, rows padded to 4 bytes.
  const std::uint8_t bytes[] = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,               // file header
      40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0,  // info header
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0x30, 0x20, 0x10, 0, 0xFF, 0xEE, 0xDD, 0,  // palette: entry 0, entry 1
      0b10100000, 0, 0, 0,                       // bottom row: 1 0 1
      0b01000000, 0, 0, 0};                      // top row: 0 1 0
  TMemoryStream stream(std::vector<std::uint8_t>(std::begin(bytes), std::end(bytes)));
  TBitmap bmp;
  bmp.LoadFromStream(stream);
  EXPECT_TRUE(bmp.Monochrome());
  ASSERT_EQ(bmp.Palette().size(), 2u);
  // The top row comes last in the data: its first bit is 0, which picks palette entry 0.
  EXPECT_EQ(bmp.Canvas().Pixel(0, 0), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(bmp.Canvas().Pixel(1, 0), RGB(0xDD, 0xEE, 0xFF));
  EXPECT_EQ(bmp.Canvas().Pixel(0, 1), RGB(0xDD, 0xEE, 0xFF));
  EXPECT_EQ(bmp.Canvas().Pixel(1, 1), RGB(0x10, 0x20, 0x30));
}

}  // namespace
}  // namespace vestrin
