// Pixel memory: small blocks from the heap, large ones from the system in
// huge pages; both must behave as one plain array of colours.

#include "imaging/pixel_buffer.h"

#include <gtest/gtest.h>

#include "imaging/bitmap.h"

namespace vestrin {
namespace {

// Sizes around the large-block threshold and the huge page size, in pixels:
// small, just below, exactly at, just above, a 4 MB picture whose last huge
// page is taken whole, and one whose end stays in ordinary pages.
const std::size_t kSizes[] = {0,
                              1,
                              1000,
                              PixelBuffer::kLargeBlockBytes / sizeof(TColor) - 1,
                              PixelBuffer::kLargeBlockBytes / sizeof(TColor),
                              PixelBuffer::kLargeBlockBytes / sizeof(TColor) + 1,
                              1165 * 859,
                              3 * PixelBuffer::kLargeBlockBytes / sizeof(TColor) / 2 + 7};

TEST(PixelBuffer, HoldsItsValuesAtEverySize) {
  for (const std::size_t size : kSizes) {
    SCOPED_TRACE(size);
    for (const TColor fill : {TColor{0}, TColor{0x00123456}}) {
      const PixelBuffer filled(size, fill);
      ASSERT_EQ(filled.size(), size);
      EXPECT_EQ(filled.empty(), size == 0);
      EXPECT_EQ(filled, std::vector<TColor>(size, fill));
    }
    // Written first and read back, to the last value.
    PixelBuffer written = PixelBuffer::ForOverwrite(size);
    ASSERT_EQ(written.size(), size);
    for (std::size_t i = 0; i < size; ++i) written[i] = static_cast<TColor>(i * 2654435761u);
    std::vector<TColor> expected(size);
    for (std::size_t i = 0; i < size; ++i) expected[i] = static_cast<TColor>(i * 2654435761u);
    EXPECT_EQ(written, expected);
    const std::vector<TColor> copied = written;
    EXPECT_EQ(copied, expected);
  }
}

TEST(PixelBuffer, CopiesAreIndependentAndMovesTakeTheMemory) {
  for (const std::size_t size : {std::size_t{5}, PixelBuffer::kLargeBlockBytes / sizeof(TColor) + 3}) {
    SCOPED_TRACE(size);
    PixelBuffer a(size, 7);
    PixelBuffer b = a;
    b[size - 1] = 9;
    EXPECT_EQ(a[size - 1], 7u);
    EXPECT_FALSE(a == b);
    const TColor* memory = b.data();
    PixelBuffer c = std::move(b);
    EXPECT_EQ(c.data(), memory);
    EXPECT_TRUE(b.empty());  // the moved-from buffer is left empty
    a = c;
    EXPECT_EQ(a, c);
    const PixelBuffer small(3, 1);
    a = small;  // a block of the new size; the large one goes back
    EXPECT_EQ(a, std::vector<TColor>(3, 1));
    EXPECT_EQ(a.capacity(), 3u);
    a = std::move(c);
    EXPECT_EQ(a.size(), size);
    EXPECT_EQ(a[size - 1], 9u);
  }
}

// A large block given back is used again for the next one of about its
// size; what it held must not show through a fill.
TEST(PixelBuffer, ALargeBlockUsedAgainIsFilledAfresh) {
  const std::size_t size = 1000 * 800;
  for (const std::size_t next : {size, size - 1000, size * 9 / 10}) {
    SCOPED_TRACE(next);
    { const PixelBuffer old(size, 0x00123456); }
    const PixelBuffer zero(next, 0);
    EXPECT_EQ(zero, std::vector<TColor>(next, 0));
    { const PixelBuffer old(size, 0x00123456); }
    const PixelBuffer white(next, clWhite);
    EXPECT_EQ(white, std::vector<TColor>(next, clWhite));
  }
  // A much smaller or larger block does not take it; all still reads right.
  { const PixelBuffer old(size, 7); }
  EXPECT_EQ(PixelBuffer(size / 2, 0), std::vector<TColor>(size / 2, 0));
  EXPECT_EQ(PixelBuffer(size * 2, 0), std::vector<TColor>(size * 2, 0));
}

TEST(Bitmap, SetSizeForOverwriteGivesTheSizeWithoutKeepingPixels) {
  TBitmap bmp(3, 2, 0x00010203);
  bmp.SetSizeForOverwrite(1100, 1000);  // a large block
  EXPECT_EQ(bmp.Width(), 1100);
  EXPECT_EQ(bmp.Height(), 1000);
  EXPECT_EQ(bmp.Pixels().size(), 1100u * 1000u);
  bmp.Row(999)[1099] = 0x00ABCDEF;
  EXPECT_EQ(bmp.Canvas().Pixel(1099, 999), 0x00ABCDEFu);
  bmp.SetSizeForOverwrite(-4, 2);
  EXPECT_TRUE(bmp.Empty());
}

}  // namespace
}  // namespace vestrin
