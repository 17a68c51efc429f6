#include "import/phone_raster.h"

#include <array>
#include <cstddef>
#include <vector>

#include "export/raster_packer.h"

namespace vestrin {

namespace {

constexpr std::uint8_t kLevel = 0x55;  // one step of a channel in mode 1

// Every code of the mode with its colour, codes 0 .. 2^bits − 1.
std::vector<TColor> CodeColors(PackingMode packingMode, int bits) {
  std::vector<TColor> colors(std::size_t{1} << bits);
  for (std::size_t code = 0; code < colors.size(); ++code) {
    colors[code] = ColorOfCode(static_cast<unsigned>(code), packingMode);
  }
  return colors;
}

int BitsPerCode(PackingMode packingMode) {
  return packingMode == PackingMode::k64Colors ? 6 : packingMode == PackingMode::k4Colors ? 2 : 1;
}

}  // namespace

TColor ColorOfCode(unsigned code, PackingMode packingMode) {
  switch (packingMode) {
    case PackingMode::k64Colors: {
      const auto level = [](unsigned value) { return static_cast<std::uint8_t>((value & 3u) * kLevel); };
      return RGB(level(code >> 4), level(code >> 2), level(code));
    }
    case PackingMode::k4Colors: {
      constexpr std::array<TColor, 4> kGreys = {clBlack, 0x808080, 0xC0C0C0, clWhite};
      return kGreys[code & 3u];
    }
    case PackingMode::k2Colors:
      return (code & 1u) != 0 ? clBlack : clWhite;
    case PackingMode::k2ColorsWbmp:
      break;
  }
  return (code & 1u) != 0 ? clWhite : clBlack;
}

void UnpackPhoneRaster(std::span<const std::uint8_t> data, PackingMode packingMode, std::int64_t rowWidth, TBitmap& bitmap) {
  const PackingGroup group = *PackingGroupOf(packingMode);
  const int bits = BitsPerCode(packingMode);
  const std::vector<TColor> colors = CodeColors(packingMode, bits);
  const auto rowBytes = static_cast<std::size_t>(rowWidth / group.pixels * group.bytes);
  const auto width = static_cast<std::size_t>(bitmap.Width());
  const unsigned mask = (1u << bits) - 1u;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* in = data.data() + static_cast<std::size_t>(y) * rowBytes;
    TColor* out = bitmap.Row(y);
    // Codes run most significant bits first through the row; a group's
    // bytes hold whole codes, so the row is read as one run of bits.
    std::uint32_t run = 0;
    int held = 0;
    for (std::size_t x = 0; x < width; ++x) {
      if (held < bits) {
        run = (run << 8) | *in++;
        held += 8;
      }
      held -= bits;
      out[x] = colors[(run >> held) & mask];
    }
  }
}

}  // namespace vestrin
