#include "imaging/huge_pages.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vestrin {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
void* MapLargeBlock(std::size_t length) {
  // Mapped with a huge page to spare, then the parts before the boundary and
  // after the block are given back.
  const std::size_t reserved = length + kHugePageBytes;
  void* raw = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto rawAddress = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t start = (rawAddress + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  const std::size_t head = start - rawAddress;
  const std::size_t tail = reserved - head - length;
  if (head > 0) munmap(raw, head);
  if (tail > 0) munmap(reinterpret_cast<void*>(start + length), tail);
  // Only whole huge pages. The advice is a hint; without it the pages are
  // ordinary.
  const std::size_t whole = length / kHugePageBytes * kHugePageBytes;
  if (whole > 0) madvise(reinterpret_cast<void*>(start), whole, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(start);
}

void UnmapLargeBlock(void* start, std::size_t length) noexcept { munmap(start, length); }

void ReleaseLargeBlockPages(void* start, std::size_t length) noexcept { madvise(start, length, MADV_DONTNEED); }
#else
void* MapLargeBlock(std::size_t) { throw std::bad_alloc(); }
void UnmapLargeBlock(void*, std::size_t) noexcept {}
void ReleaseLargeBlockPages(void*, std::size_t) noexcept {}
#endif

}  // namespace vestrin
