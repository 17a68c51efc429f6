#pragma once
// The headers of an uncompressed, bottom-up BMP file: the 14-byte file
// header and the 40-byte info header.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vestrin {

inline constexpr std::size_t kBmpHeaderBytes = 14 + 40;

// Bytes of one BMP row of `width` pixels at `bitCount` bits a pixel, padded
// to a whole number of 32-bit words; 0 for a negative width.
constexpr std::int64_t BmpStride(std::int64_t width, int bitCount) {
  return width <= 0 ? 0 : (bitCount * width + 31) / 32 * 4;
}

// The headers of a file whose `paletteBytes` of palette follow them and
// whose `imageBytes` of rows follow the palette.
std::array<std::uint8_t, kBmpHeaderBytes> BmpHeaders(std::int32_t width, std::int32_t height, int bitCount,
                                                     std::uint32_t paletteBytes, std::uint32_t imageBytes);

}  // namespace vestrin
