#pragma once
// Packing of a result bitmap into the pixel codes of the phone formats, in
// memory.

#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/bitmap.h"

namespace vestrin {

// One packing group: so many pixels packed into so many bytes.
struct PackingGroup {
  int pixels = 0;
  int bytes = 0;
};

// The group of packing mode 1 (4 pixels in 3 bytes), 2 (4 in 1), 3 and 4
// (8 in 1); none for any other mode.
std::optional<PackingGroup> PackingGroupOf(int packingMode);

// Appends the packed pixels of the bitmap to `out`: the pixels in linear
// order (row by row, each row left to right), n at a time, each group written
// whole. Positions past the last pixel of a last, partial group read as
// 0xFFFFFFFF, like a read outside the bitmap. False, appending nothing, for a
// packing mode outside 1..4.
bool PackRaster(const TBitmap& bitmap, int packingMode, std::vector<std::uint8_t>& out);

// The bytes PackRaster appends for a bitmap of width × height: whole groups,
// the last one written whole. 0 for a packing mode outside 1..4.
std::int64_t PackedRasterBytes(std::int64_t width, std::int64_t height, int packingMode);

}  // namespace vestrin
