#include "cli/heap_pages.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "imaging/huge_pages.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#if __GLIBC_PREREQ(2, 33) && defined(MADV_HUGEPAGE)
#define VESTRIN_HEAP_IN_HUGE_PAGES 1
#endif
#endif

namespace vestrin::cli {

#if defined(VESTRIN_HEAP_IN_HUGE_PAGES)

namespace {

// The address space the heap takes at a time; the huge page advice covers
// the first such stretch, enough for a large document's frames.
constexpr std::size_t kHeapStretch = std::size_t{64} << 20;
// Blocks up to this size come from the heap instead of mappings of their own
// (the largest value glibc accepts). Pictures from 2 MiB up take mappings
// of their own anyway (PixelBuffer).
constexpr std::size_t kLargestHeapBlock = std::size_t{32} << 20;
// Freed memory the heap keeps at its top instead of giving it back: giving
// it back and growing again would leave the new part without the advice.
constexpr std::size_t kKeptFreeTop = std::size_t{1} << 30;
// Room the heap's bookkeeping of its free top takes, left below the huge
// page boundary (glibc writes a 16-byte header at the start of the top).
constexpr std::uintptr_t kTopHeaderRoom = 64;
// glibc keeps each block in a chunk that starts this far before the block;
// a request of n bytes takes a chunk of n + 8 bytes rounded up to 16.
constexpr std::uintptr_t kChunkHeader = 2 * sizeof(std::size_t);
constexpr std::uintptr_t kChunkSizeOverRequest = sizeof(std::size_t);

std::uintptr_t RoundUp(std::uintptr_t value, std::uintptr_t step) { return (value + step - 1) / step * step; }

}  // namespace

void PutHeapInHugePages() {
  if (kAddressSanitizer) return;
  if (mallopt(M_TOP_PAD, static_cast<int>(kHeapStretch)) == 0 ||
      mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeTop)) == 0 ||
      mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock)) == 0) {
    return;
  }

  // The heap's free top runs from `top` to the current end of the heap. A
  // huge page takes the trap of its first write only while nothing in it has
  // been written yet, and the C library writes a header at the start of the
  // free top whenever it moves. So a block is taken from the free top that
  // reaches to just below the next huge page boundary past the heap's end:
  // the heap must grow for it, and the new free top, with its header, starts
  // below the boundary. Everything from the boundary on is still untouched
  // when it is advised. The block is kept for good; beyond its header it is
  // never written, so it takes address space only.
  const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t top = end - mallinfo2().keepcost;
  const std::uintptr_t boundary = RoundUp(end + kTopHeaderRoom + 1, kHugePageBytes);
  const std::uintptr_t blockEnd = boundary - kTopHeaderRoom;
  void* block = std::malloc(blockEnd - top - kChunkSizeOverRequest);
  const auto grownEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
  if (block == nullptr || reinterpret_cast<std::uintptr_t>(block) != top + kChunkHeader || grownEnd <= boundary) {
    // Not laid out as expected: the heap works as it did, without the advice.
    std::free(block);
    return;
  }
  const std::uintptr_t advised = (grownEnd - boundary) / kHugePageBytes * kHugePageBytes;
  madvise(reinterpret_cast<void*>(boundary), advised, MADV_HUGEPAGE);
}

#else

void PutHeapInHugePages() {}

#endif

}  // namespace vestrin::cli
