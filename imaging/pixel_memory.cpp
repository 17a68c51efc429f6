/*
 * Keeps one byte count and its bound for the whole process in two atomics, so threads claim and
 * release without a lock; a successful claim is paired with a release of the same size.
 */
#include "imaging/pixel_memory.h"

#include <atomic>

#include "imaging/error.h"
#include "imaging/messages.h"

namespace vestrin {

namespace {

std::atomic<std::size_t> gHeld{0};
std::atomic<std::size_t> gLimit{0};

}  // namespace

std::size_t PixelMemoryHeld() { return gHeld.load(std::memory_order_relaxed); }

void SetPixelMemoryLimit(std::size_t bytes) { gLimit.store(bytes, std::memory_order_relaxed); }

std::size_t PixelMemoryLimit() { return gLimit.load(std::memory_order_relaxed); }

void ClaimPixelMemory(std::size_t bytes) {
  const std::size_t held = gHeld.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  const std::size_t limit = PixelMemoryLimit();
  // Adding before checking keeps two threads from both passing on the same room. A sum below
  // `bytes` has wrapped around.
  if (limit != 0 && (held > limit || held < bytes)) {
    gHeld.fetch_sub(bytes, std::memory_order_relaxed);
    throw Error(kPixelMemoryLimit, static_cast<long long>(limit >> 20));
  }
}

void ReleasePixelMemory(std::size_t bytes) noexcept { gHeld.fetch_sub(bytes, std::memory_order_relaxed); }

}  // namespace vestrin
