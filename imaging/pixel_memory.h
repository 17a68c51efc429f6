#pragma once
// The pixel memory the process holds at once, counted: the values of every
// PixelBuffer (the pictures of bitmaps, the screens a GIF writer keeps), a
// large block kept for reuse included. A bound set on it turns a run that
// would hold more into an error before the memory is taken, instead of a
// process that takes what the machine has; vestrin-cli sets one, the window
// none.

#include <cstddef>

namespace vestrin {

// Bytes held now.
std::size_t PixelMemoryHeld();

// The bound in bytes; 0 (the default) for none.
void SetPixelMemoryLimit(std::size_t bytes);
std::size_t PixelMemoryLimit();

// Counts `bytes` more. Past the bound it counts nothing and throws
// vestrin::Error(kPixelMemoryLimit) with the bound in MiB.
void ClaimPixelMemory(std::size_t bytes);
void ReleasePixelMemory(std::size_t bytes) noexcept;

}  // namespace vestrin
