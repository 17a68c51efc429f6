#include "imaging/pixel_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "imaging/huge_pages.h"
#include "imaging/pixel_memory.h"

namespace vestrin {

namespace {

// Under the address sanitizer every block comes from the heap, where the
// sanitizer sees reads and writes beyond it.
#if defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr bool kLargeBlocksFromSystem = !kAddressSanitizer;
#else
constexpr bool kLargeBlocksFromSystem = false;
#endif

constexpr std::size_t kPageBytes = 4096;
// A block may leave at most this share of its memory unused: a block ends in
// a whole huge page (a 1000 × 800 picture takes two for its 3.2 MB), and a
// block given back earlier is used again, only within it.
constexpr std::size_t kMostUnusedShare = 4;  // a quarter

constexpr std::size_t RoundUp(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

bool LittleUnused(std::size_t length, std::size_t used) { return length - used <= used / kMostUnusedShare; }

// The length to map for a block of `bytes`: whole huge pages when little of
// the last one would go unused (a huge page is taken whole once any of it is
// written), else whole ordinary pages.
std::size_t MappedLength(std::size_t bytes) {
  const std::size_t hugeLength = RoundUp(bytes, kHugePageBytes);
  return LittleUnused(hugeLength, bytes) ? hugeLength : RoundUp(bytes, kPageBytes);
}

// The large block given back last, kept for the next block that fits it:
// decoding frame after frame of one size would otherwise map the same
// memory, take its first-write traps and unmap it every time. Plain values,
// so that nothing runs when the thread ends; a spare block still kept then
// goes with the process.
struct SpareBlock {
  void* start;
  std::size_t length;
};
thread_local SpareBlock tSpare{nullptr, 0};

// What `take` gives of `bytes` bytes, counted as pixel memory: nothing is
// counted when the bound refuses it or `take` fails.
template <typename Take>
auto Counted(std::size_t bytes, Take take) {
  ClaimPixelMemory(bytes);
  try {
    return take();
  } catch (...) {
    ReleasePixelMemory(bytes);
    throw;
  }
}

// A block of at least `length` bytes: the spare one when it fits (holding
// what it held), else a new mapping (reading as zero, `fresh`).
void* TakeLargeBlock(std::size_t length, std::size_t& mapped, bool& fresh) {
  if (tSpare.start != nullptr && tSpare.length >= length && LittleUnused(tSpare.length, length)) {
    void* start = tSpare.start;
    mapped = tSpare.length;
    tSpare = {nullptr, 0};
    fresh = false;
    return start;
  }
  // The spare block is counted while it is kept: only a new block counts.
  void* start = Counted(length, [length] { return MapLargeBlock(length); });
  mapped = length;
  fresh = true;
  return start;
}

void GiveBackLargeBlock(void* start, std::size_t length) noexcept {
  if (tSpare.start != nullptr) {
    UnmapLargeBlock(tSpare.start, tSpare.length);
    ReleasePixelMemory(tSpare.length);
  }
  tSpare = {start, length};
}

}  // namespace

PixelBuffer::PixelBuffer(std::size_t count, TColor fill) {
  const bool zero = Allocate(count);
  if (fill != 0 || !zero) std::fill_n(data_, size_, fill);
}

PixelBuffer::PixelBuffer(const PixelBuffer& other) {
  Allocate(other.size_);
  std::copy_n(other.data_, size_, data_);
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : data_(other.data_), size_(other.size_), mappedBytes_(other.mappedBytes_) {
  other.data_ = nullptr;
  other.size_ = 0;
  other.mappedBytes_ = 0;
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
  if (this == &other) return *this;
  if (other.size_ == size_) {
    std::copy_n(other.data_, size_, data_);
  } else {
    *this = PixelBuffer(other);
  }
  return *this;
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = other.data_;
    size_ = other.size_;
    mappedBytes_ = other.mappedBytes_;
    other.data_ = nullptr;
    other.size_ = 0;
    other.mappedBytes_ = 0;
  }
  return *this;
}

PixelBuffer::~PixelBuffer() { Release(); }

PixelBuffer PixelBuffer::ForOverwrite(std::size_t count) {
  PixelBuffer buffer;
  buffer.Allocate(count);
  return buffer;
}

bool PixelBuffer::Allocate(std::size_t count) {
  Release();
  if (count == 0) return true;
  const std::size_t bytes = count * sizeof(TColor);
  bool zero = false;
  if (kLargeBlocksFromSystem && bytes >= kLargeBlockBytes) {
    data_ = static_cast<TColor*>(TakeLargeBlock(MappedLength(bytes), mappedBytes_, zero));
  } else {
    data_ = static_cast<TColor*>(Counted(bytes, [bytes] { return ::operator new(bytes); }));
  }
  size_ = count;
  return zero;
}

void PixelBuffer::Release() noexcept {
  if (data_ != nullptr) {
    if (mappedBytes_ > 0) {
      GiveBackLargeBlock(data_, mappedBytes_);
    } else {
      ::operator delete(data_);
      ReleasePixelMemory(size_ * sizeof(TColor));
    }
  }
  data_ = nullptr;
  size_ = 0;
  mappedBytes_ = 0;
}

PixelBlocks::PixelBlocks(std::size_t count, std::size_t blocks) : count_(count) {
  // Sizes beyond any memory are left to the blocks made one by one, which
  // fail on them.
  if (!kLargeBlocksFromSystem || count == 0 || blocks == 0 || count > SIZE_MAX / 4 / sizeof(TColor) / blocks) return;
  const std::size_t bytes = count * sizeof(TColor);
  const std::size_t stride = RoundUp(bytes, kPageBytes);
  if (!LittleUnused(stride, bytes) || stride * blocks < PixelBuffer::kLargeBlockBytes) return;
  const std::size_t length = MappedLength(stride * blocks);
  next_ = static_cast<char*>(MapLargeBlock(length));
  end_ = next_ + length;
  stride_ = stride;
  left_ = blocks;
}

PixelBlocks::~PixelBlocks() {
  if (next_ != end_) UnmapLargeBlock(next_, static_cast<std::size_t>(end_ - next_));
}

PixelBuffer PixelBlocks::Take() {
  if (left_ == 0) return PixelBuffer::ForOverwrite(count_);
  // The last block takes the end of the stretch with it. A block counts
  // once it is taken: the rest of the stretch holds no memory yet.
  const std::size_t length = left_ == 1 ? static_cast<std::size_t>(end_ - next_) : stride_;
  ClaimPixelMemory(length);
  --left_;
  PixelBuffer block;
  block.data_ = reinterpret_cast<TColor*>(next_);
  block.size_ = count_;
  block.mappedBytes_ = length;
  next_ += length;
  return block;
}

bool operator==(const PixelBuffer& a, const PixelBuffer& b) {
  return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
}

bool operator==(const PixelBuffer& a, const std::vector<TColor>& b) {
  return a.size_ == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace vestrin
