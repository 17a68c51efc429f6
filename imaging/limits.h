#pragma once
// Every size that comes from a file, or that a file can make us allocate, is
// checked against one of these limits before memory is taken for it. Real
// pictures stay far below them; a hostile file gets a clear error instead of
// exhausting memory.
//
// The limits are process-wide and adjustable so that fuzzing harnesses can
// lower them; the program itself never changes them.

#include <cstdint>

namespace vestrin {

struct CoreLimits {
  // Largest bitmap, in pixels (width × height). 2^28 pixels is 1 GiB of
  // pixel memory; a 65535 × 65535 GIF frame (2^32 pixels) is refused.
  std::int64_t maxBitmapPixels = std::int64_t{1} << 28;
};

CoreLimits& Limits();

}  // namespace vestrin
