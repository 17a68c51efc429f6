// The pixel memory the process holds, counted, and its bound.

#include "imaging/pixel_memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "imaging/bitmap.h"
#include "imaging/error.h"
#include "imaging/messages.h"
#include "imaging/pixel_buffer.h"

namespace vestrin {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Sets a bound for one test and takes it away again.
class BoundForTest {
 public:
  explicit BoundForTest(std::size_t bytes) { SetPixelMemoryLimit(bytes); }
  ~BoundForTest() { SetPixelMemoryLimit(0); }
};

TEST(PixelMemory, EveryPictureCountsWhileItIsHeld) {
  // Small pictures come from the heap, large ones from the system (a block
  // given back may be kept for the next one, and counts while it is kept).
  for (const int side : {10, 300, 1024}) {
    SCOPED_TRACE(side);
    const std::size_t bytes = static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * sizeof(TColor);
    const std::size_t before = PixelMemoryHeld();
    std::optional<TBitmap> picture(std::in_place, side, side);
    EXPECT_GE(PixelMemoryHeld(), before + bytes);
    EXPECT_LE(PixelMemoryHeld(), before + bytes + bytes / 4 + PixelBuffer::kLargeBlockBytes);
    {
      const TBitmap copy(*picture);
      EXPECT_GE(PixelMemoryHeld(), before + 2 * bytes);
      picture.reset();
    }
    // What is left is at most a block kept for reuse.
    EXPECT_LE(PixelMemoryHeld(), before + (bytes >= PixelBuffer::kLargeBlockBytes ? bytes + bytes / 4 : 0));
  }
}

TEST(PixelMemory, PastTheBoundNothingIsTakenAndNothingCounted) {
  TBitmap first(1024, 1024);  // 4 MiB
  const std::size_t held = PixelMemoryHeld();
  const BoundForTest bound(held + 2 * kMiB);
  try {
    TBitmap second(1024, 1024);
    FAIL() << "a second 4 MiB picture passed a bound 2 MiB above the first";
  } catch (const Error& error) {
    EXPECT_EQ(error.Template(), kPixelMemoryLimit);
    EXPECT_EQ(std::string(error.what()), Format(kPixelMemoryLimit, static_cast<long long>((held >> 20) + 2)));
  }
  EXPECT_EQ(PixelMemoryHeld(), held);
  // A picture that fits is still made, and one that fails leaves the
  // bitmap it was asked of as it was.
  EXPECT_NO_THROW(TBitmap(512, 512));
  TBitmap small(4, 4, RGB(255, 0, 0));
  EXPECT_THROW(small.SetSize(1024, 1024), Error);
  EXPECT_EQ(small.Width(), 4);
}

}  // namespace
}  // namespace vestrin
