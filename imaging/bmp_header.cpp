/*
 * Lays out the 54 bytes ahead of a BMP's palette and rows, each field little-endian at its fixed
 * offset.
 */
#include "imaging/bmp_header.h"

#include "imaging/byte_order.h"

namespace vestrin {

std::array<std::uint8_t, kBmpHeaderBytes> BmpHeaders(std::int32_t width, std::int32_t height, int bitCount,
                                                     std::uint32_t paletteBytes, std::uint32_t imageBytes) {
  constexpr auto kHeaderBytes = static_cast<std::uint32_t>(kBmpHeaderBytes);
  // Zeroed because fields not set below must read 0, such as compression at offset 30, where 0
  // means uncompressed.
  std::array<std::uint8_t, kBmpHeaderBytes> header{};
  header[0] = 'B';
  header[1] = 'M';
  // For 3 × 2 pixels at 24 bits, rows take 12 bytes: 54 + 0 + 24 = 78.
  PutLE32(&header[2], kHeaderBytes + paletteBytes + imageBytes);  // file size
  PutLE32(&header[10], kHeaderBytes + paletteBytes);              // offset of the rows
  PutLE32(&header[14], 40);                                       // info header size
  PutLE32(&header[18], static_cast<std::uint32_t>(width));
  // A positive height tells readers the rows run bottom-up.
  PutLE32(&header[22], static_cast<std::uint32_t>(height));
  PutLE16(&header[26], 1);  // planes
  PutLE16(&header[28], static_cast<std::uint32_t>(bitCount));
  PutLE32(&header[34], imageBytes);
  return header;
}

}  // namespace vestrin
