// Pixel memory: small blocks from the heap, large ones from the system in
// huge pages; both must behave as one plain array of colours.

#include "imaging/pixel_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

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

// What block `block` of a test writes at `i`: differs between blocks and
// along each one.
TColor BlockValue(std::size_t block, std::size_t i) {
  return static_cast<TColor>((block * 7919 + i) * 2654435761u) & 0xFFFFFF;
}

void WriteBlock(PixelBuffer& buffer, std::size_t block) {
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = BlockValue(block, i);
}

// The index of the first value that differs from what WriteBlock wrote, or
// the size.
std::size_t FirstChanged(const PixelBuffer& buffer, std::size_t block) {
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    if (buffer[i] != BlockValue(block, i)) return i;
  }
  return buffer.size();
}

// Blocks made together share one stretch of memory where large blocks come
// from the system; each must still be a block of its own: apart from the
// others, kept when its maker goes, given back alone, in any order.
TEST(PixelBlocks, EachBlockIsApartAndLivesOnItsOwn) {
  struct Case {
    std::size_t count;
    std::size_t blocks;
  };
  const Case cases[] = {
      {1000 * 800, 5},  // back to back, the stretch ending in a whole huge page
      {300 * 300, 8},   // back to back, the stretch ending in ordinary pages
      {1024, 600},      // a page a block exactly
      {1025, 600},      // most of the last page unused: one by one
      {1000, 3},        // little in all: one by one
      {1, 1},          {7, 0}, {0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " x " << c.blocks);
    std::vector<PixelBuffer> taken;
    {
      PixelBlocks blocks(c.count, c.blocks);
      // One more than the room was made for.
      for (std::size_t b = 0; b <= c.blocks; ++b) {
        taken.push_back(blocks.Take());
        ASSERT_EQ(taken.back().size(), c.count);
        WriteBlock(taken.back(), b);
      }
    }
    for (std::size_t a = 0; a < taken.size(); ++a) {
      for (std::size_t b = a + 1; b < taken.size() && c.count > 0; ++b) {
        const bool apart = taken[a].data() + c.count <= taken[b].data() || taken[b].data() + c.count <= taken[a].data();
        EXPECT_TRUE(apart) << "blocks " << a << " and " << b << " overlap";
      }
    }
    // The last block of the stretch, which holds its end, moved into a
    // bitmap and given back from there.
    if (c.count > 0 && c.blocks > 0) {
      TBitmap bitmap;
      bitmap.SetSizeForOverwrite(static_cast<int>(c.count), 1, std::move(taken[c.blocks - 1]));
      EXPECT_EQ(bitmap.Row(0)[c.count - 1], BlockValue(c.blocks - 1, c.count - 1));
    }
    // Every other block given back, and new memory made and written where
    // it may land in what they held.
    for (std::size_t b = 0; b < taken.size(); b += 2) taken[b] = PixelBuffer();
    const PixelBuffer newcomer(c.count, 0x00ABCDEF);
    const PixelBuffer another(c.count, 0x00FEDCBA);
    for (std::size_t b = 1; b < taken.size(); b += 2) {
      if (!taken[b].empty()) {
        EXPECT_EQ(FirstChanged(taken[b], b), c.count) << "block " << b;
      }
    }
    EXPECT_EQ(newcomer, std::vector<TColor>(c.count, 0x00ABCDEF));
    EXPECT_EQ(another, std::vector<TColor>(c.count, 0x00FEDCBA));
  }
}

TEST(Bitmap, SetSizeForOverwriteInABlockOfTheCallers) {
  TBitmap bmp(3, 2, 0x00010203);
  PixelBuffer block = PixelBuffer::ForOverwrite(1100 * 1000);
  const TColor* memory = block.data();
  block[1100 * 1000 - 1] = 0x00ABCDEF;
  bmp.SetSizeForOverwrite(1100, 1000, std::move(block));
  EXPECT_EQ(bmp.Width(), 1100);
  EXPECT_EQ(bmp.Height(), 1000);
  EXPECT_EQ(bmp.Row(0), memory) << "the block itself, not a copy";
  EXPECT_EQ(bmp.Canvas().Pixel(1099, 999), 0x00ABCDEFu);
  // A block of another size changes nothing.
  TBitmap small(2, 2, 0x00040506);
  EXPECT_THROW(small.SetSizeForOverwrite(3, 2, PixelBuffer(5, 0)), std::invalid_argument);
  EXPECT_EQ(small.Width(), 2);
  EXPECT_EQ(small.Pixels(), std::vector<TColor>(4, 0x00040506));
  small.SetSizeForOverwrite(0, 5, PixelBuffer());
  EXPECT_TRUE(small.Empty());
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
