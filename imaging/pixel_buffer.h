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
// one of about its size (the next frame of an animation, say).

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
  // Replaces the memory by room for `count` values; true when it reads as
  // zero.
  bool Allocate(std::size_t count);
  void Release() noexcept;

  TColor* data_ = nullptr;
  std::size_t size_ = 0;
  // Bytes mapped from the system for a large block; 0 for heap memory.
  std::size_t mappedBytes_ = 0;
};

}  // namespace vestrin
