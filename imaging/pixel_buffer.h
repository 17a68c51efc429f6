#pragma once
// The pixel memory of a bitmap: a block of TColor values that can be made
// without writing each value first, and that compares with and converts to a
// std::vector<TColor> for callers that keep a copy.
//
// Large blocks (kLargeBlockBytes and up) come straight from the system,
// aligned to and backed by huge pages where the system offers them
// (imaging/huge_pages.h): a new picture is written once, right after it is
// made, and a 4 MiB picture then costs two first-write traps instead of
// about a thousand. The large block given back last is kept for the next
// one of about its size (the next frame of an animation, say). Many blocks
// of one size that are made together and kept (the pictures of a rebuilt
// animation) come from PixelBlocks.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/color.h"
#include "imaging/huge_pages.h"

namespace vestrin {

class PixelBuffer {
 public:
  using value_type = TColor;
  using iterator = TColor*;
  using const_iterator = const TColor*;

  // Blocks from this size up are taken from the system in huge pages.
  static constexpr std::size_t kLargeBlockBytes = kHugePageBytes;

  PixelBuffer() = default;
  // `count` values, all `fill`.
  PixelBuffer(std::size_t count, TColor fill);
  PixelBuffer(const PixelBuffer& other);
  PixelBuffer(PixelBuffer&& other) noexcept;
  // Copies in place when the sizes agree; otherwise takes a block of the
  // source's size and gives the old one back.
  PixelBuffer& operator=(const PixelBuffer& other);
  PixelBuffer& operator=(PixelBuffer&& other) noexcept;
  ~PixelBuffer();

  // `count` values that the caller writes before reading any.
  static PixelBuffer ForOverwrite(std::size_t count);

  TColor* data() { return data_; }
  const TColor* data() const { return data_; }
  std::size_t size() const { return size_; }
  // The values the memory block has room for: the size, or more for a large
  // block that ends in a whole huge page or was used before by a larger one.
  std::size_t capacity() const { return mappedBytes_ > 0 ? mappedBytes_ / sizeof(TColor) : size_; }
  bool empty() const { return size_ == 0; }
  TColor* begin() { return data_; }
  TColor* end() { return data_ + size_; }
  const TColor* begin() const { return data_; }
  const TColor* end() const { return data_ + size_; }
  TColor& operator[](std::size_t i) { return data_[i]; }
  const TColor& operator[](std::size_t i) const { return data_[i]; }

  // A copy as a vector, for callers that keep the pixels of a moment.
  operator std::vector<TColor>() const { return std::vector<TColor>(begin(), end()); }

  friend bool operator==(const PixelBuffer& a, const PixelBuffer& b);
  friend bool operator==(const PixelBuffer& a, const std::vector<TColor>& b);

 private:
  friend class PixelBlocks;

  // Replaces the memory by room for `count` values; true when it reads as
  // zero.
  bool Allocate(std::size_t count);
  void Release() noexcept;

  TColor* data_ = nullptr;
  std::size_t size_ = 0;
  // Bytes mapped from the system for a large block; 0 for heap memory.
  std::size_t mappedBytes_ = 0;
};

// Blocks of one size made together, for pictures that are kept side by side.
// Where large blocks come from the system, all of them lie back to back in
// one stretch of memory, each starting on a page of its own and owning its
// pages alone: the stretch is backed by huge pages although a block does not
// fill whole ones (a 1000 × 800 picture would otherwise take one huge page
// and some three hundred first-write traps of ordinary pages, or waste most
// of a second huge page). Each block is a PixelBuffer like any other; giving
// one back leaves the others as they are. Elsewhere, and when a block would
// leave more than a little of its last page unused, each block is made on
// its own.
class PixelBlocks {
 public:
  // Room for `blocks` blocks of `count` values.
  PixelBlocks(std::size_t count, std::size_t blocks);
  PixelBlocks(const PixelBlocks&) = delete;
  PixelBlocks& operator=(const PixelBlocks&) = delete;
  // The memory of the blocks not taken goes back.
  ~PixelBlocks();

  // The next block, its values to be written before any is read (as
  // PixelBuffer::ForOverwrite). Blocks beyond those the room was made for
  // are made on their own.
  PixelBuffer Take();

 private:
  std::size_t count_;
  // Bytes from one block's start to the next one's.
  std::size_t stride_ = 0;
  // What is left of the stretch, and the blocks it is for; none when the
  // blocks are made one by one.
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace vestrin
