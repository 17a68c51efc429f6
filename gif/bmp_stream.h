#pragma once
// The in-memory BMP image of a decoded frame: file header, info header, a
// palette built from the frame's colour table and bottom-up rows of 1, 4 or
// 8 bits a pixel.

#include <array>
#include <cstdint>

#include "gif/gif_types.h"
#include "imaging/bmp_header.h"
#include "imaging/stream.h"

namespace vestrin {

class TGIFImage;

inline constexpr std::size_t kBmpPaletteBytes = 1024;

// Bits a pixel of the BMP image for a colour table of 2^bitsPerPixel
// entries: 1 → 1, 2..4 → 4, 5..8 → 8; anything else fails with
// "Неверное число цветов; должно быть степенью числа 2".
int DibBitCount(int bitsPerPixel);

// 256 BMP palette entries (blue, green, red, 0) of the table's entries; the
// entries beyond its count are 0x80, 0x80, 0x80, 0x80.
std::array<std::uint8_t, kBmpPaletteBytes> BuildBmpPalette(const TGIFColorTable& table);

// Decodes encoded data into zero-filled bottom-up BMP rows of `bitCount` bits
// a pixel (height × BmpStride bytes); `corrupt` receives the decoding's
// corrupt mark. Progress goes to `image` when given. The values are masked
// to `colorBits` bits; `tolerant` chooses marks over errors.
void DecodeRaster(const TMemoryStream& encoded, int width, int height, int bitCount, bool interlaced,
                  TGIFImage* image, bool& corrupt, std::uint8_t* pixels, int colorBits, bool tolerant);

}  // namespace vestrin
