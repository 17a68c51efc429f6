#include "export/raster_packer.h"

#include <array>
#include <cstddef>

#include "compose/color_reduction.h"

namespace vestrin {

namespace {

using Codes = std::array<unsigned, 8>;

// Codes c0 c1 c2 c3 of 6 bits as one 24-bit run, c0 in the top bits.
void Pack64Colors(const Codes& c, std::vector<std::uint8_t>& out) {
  const unsigned run = (c[0] << 18) | (c[1] << 12) | (c[2] << 6) | c[3];
  out.push_back(static_cast<std::uint8_t>(run >> 16));
  out.push_back(static_cast<std::uint8_t>(run >> 8));
  out.push_back(static_cast<std::uint8_t>(run));
}

// Codes c0..c3 of 2 bits, c0 in bits 7-6.
std::uint8_t Pack4Colors(const Codes& c) {
  return static_cast<std::uint8_t>((c[0] << 6) | (c[1] << 4) | (c[2] << 2) | c[3]);
}

// Codes c0..c7 of 1 bit, c0 in bit 7.
std::uint8_t PackBits(const Codes& c) {
  unsigned byte = 0;
  for (std::size_t i = 0; i < 8; ++i) byte = (byte << 1) | c[i];
  return static_cast<std::uint8_t>(byte);
}

}  // namespace

std::optional<PackingGroup> PackingGroupOf(PackingMode packingMode) {
  switch (packingMode) {
    case PackingMode::k64Colors:
      return PackingGroup{4, 3};
    case PackingMode::k4Colors:
      return PackingGroup{4, 1};
    case PackingMode::k2Colors:
    case PackingMode::k2ColorsWbmp:
      return PackingGroup{8, 1};
  }
  return std::nullopt;
}

std::int64_t PackedRasterBytes(std::int64_t width, std::int64_t height, PackingMode packingMode) {
  const std::optional<PackingGroup> group = PackingGroupOf(packingMode);
  if (!group || width <= 0 || height <= 0) return 0;
  return (width * height + group->pixels - 1) / group->pixels * group->bytes;
}

namespace {

// Packs `total` pixels that nextPixel() gives one after another in linear
// order (row by row, each row left to right), n at a time, each group
// written whole; positions past the last pixel read as kOutsidePixel.
template <typename NextPixel>
void PackPixels(std::int64_t total, PackingMode packingMode, const PackingGroup& group, NextPixel nextPixel,
                std::vector<std::uint8_t>& out) {
  const auto n = static_cast<std::size_t>(group.pixels);
  out.reserve(out.size() + static_cast<std::size_t>((total + group.pixels - 1) / group.pixels * group.bytes));
  Codes codes{};
  for (std::int64_t k = 0; k < total; k += group.pixels) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::int64_t index = k + static_cast<std::int64_t>(i);
      const TColor color = index < total ? nextPixel() : kOutsidePixel;
      codes[i] = static_cast<unsigned>(ColorCode(color, packingMode));
    }
    switch (packingMode) {
      case PackingMode::k64Colors:
        Pack64Colors(codes, out);
        break;
      case PackingMode::k4Colors:
        out.push_back(Pack4Colors(codes));
        break;
      case PackingMode::k2Colors:
        out.push_back(PackBits(codes));
        break;
      case PackingMode::k2ColorsWbmp:
        // White is 1.
        out.push_back(static_cast<std::uint8_t>(PackBits(codes) ^ 0xFFu));
        break;
    }
  }
}

}  // namespace

bool PackRaster(const TBitmap& bitmap, PackingMode packingMode, std::vector<std::uint8_t>& out) {
  const std::optional<PackingGroup> group = PackingGroupOf(packingMode);
  if (!group) return false;
  // The pixels are stored row after row, so the linear index k = y × W + x is
  // the position in the pixel buffer.
  const TColor* next = bitmap.Pixels().data();
  PackPixels(std::int64_t{bitmap.Width()} * bitmap.Height(), packingMode, *group, [&next] { return *next++; }, out);
  return true;
}

bool PackRows(int width, int height, const TBitmap::RowAt& rowAt, PackingMode packingMode,
              std::vector<std::uint8_t>& out) {
  const std::optional<PackingGroup> group = PackingGroupOf(packingMode);
  if (!group) return false;
  if (width <= 0 || height <= 0) return true;
  int y = -1;
  int x = width;
  const TColor* row = nullptr;
  PackPixels(std::int64_t{width} * height, packingMode, *group,
             [&] {
               if (x == width) {
                 row = rowAt(++y);
                 x = 0;
               }
               return row[x++];
             },
             out);
  return true;
}

}  // namespace vestrin
