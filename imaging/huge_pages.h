#pragma once
// What the memory code needs to know about huge pages and the address
// sanitizer.
//
// On many machines, and on virtual ones above all, the first write to every
// 4 KiB page of new memory traps into the kernel; where the system offers
// transparent huge pages, memory advised for them takes one such trap per
// 2 MiB instead. Decoding writes a lot of new memory once, so this is where
// much of its time went.

#include <cstddef>

namespace vestrin {

// The huge page size of x86-64 and of most 64-bit ARM systems. Memory is
// aligned to it; where the system's huge pages differ, the advice simply has
// less effect.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Under the address sanitizer memory stays with the sanitizer's allocator,
// which sees reads and writes beyond each block.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// Maps `length` bytes (whole pages) from the system, starting on a huge page
// boundary, the whole huge pages among them advised to be backed by huge
// pages; the memory reads as zero. Throws std::bad_alloc when the system has
// no memory to map, or where it offers no huge pages.
void* MapLargeBlock(std::size_t length);
// Gives back a block of MapLargeBlock.
void UnmapLargeBlock(void* start, std::size_t length) noexcept;
// Gives the memory of `length` bytes of such a block, from `start` (both
// whole huge pages from the block's start) back to the system while the block
// stays mapped: they read as zero afterwards. Where the system cannot, it
// does nothing.
void ReleaseLargeBlockPages(void* start, std::size_t length) noexcept;

}  // namespace vestrin
