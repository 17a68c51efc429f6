#pragma once
// Packing of a result bitmap into the pixel codes of the phone formats, in
// memory.

#include <cstdint>
#include <optional>
#include <vector>

#include "compose/color_reduction.h"
#include "imaging/bitmap.h"

namespace vestrin {

// One packing group: so many pixels packed into so many bytes.
struct PackingGroup {
  int pixels = 0;
  int bytes = 0;
};

// The group of a packing mode: 64 colours 4 pixels in 3 bytes, 4 colours 4
// in 1, 2 colours 8 in 1; none for a value that is no packing mode.
[[nodiscard]] std::optional<PackingGroup> PackingGroupOf(PackingMode packingMode);

// Appends the packed pixels of the bitmap to `out`: the pixels in linear
// order (row by row, each row left to right), n at a time, each group written
// whole. Positions past the last pixel of a last, partial group read as
// 0xFFFFFFFF, like a read outside the bitmap. False, appending nothing, for a
// value that is no packing mode.
[[nodiscard]] bool PackRaster(const TBitmap& bitmap, PackingMode packingMode, std::vector<std::uint8_t>& out);

// The same for a picture of width × height whose row y (`width` colours,
// valid until the next call) rowAt(y) gives, for a writer whose rows are
// made as they are packed, never held whole. The rows are asked for once
// each, from the top down.
[[nodiscard]] bool PackRows(int width, int height, const TBitmap::RowAt& rowAt, PackingMode packingMode,
                            std::vector<std::uint8_t>& out);

// The bytes PackRaster appends for a bitmap of width × height: whole groups,
// the last one written whole. 0 for a value that is no packing mode.
[[nodiscard]] std::int64_t PackedRasterBytes(std::int64_t width, std::int64_t height, PackingMode packingMode);

}  // namespace vestrin
