#pragma once
// The one transparent draw: a frame raster placed on a picture, its
// transparent pixels (those with the transparency mark, kTransparentPixel)
// left out or given one value, every other pixel mapped to what the picture
// holds, a whole row at a time. The compositor, the unpack and the animation
// view differ only in the mapping.

#include <cstdint>
#include <optional>

#include "compose/result_area.h"
#include "imaging/bitmap.h"

namespace vestrin {

// A pixel map that keeps the colours as they are.
struct PixelsAsTheyAre {
  TColor operator()(TColor pixel) const { return pixel; }
};

namespace frame_draw_detail {

// The row loop, with the choices that do not change within a draw made at
// compile time.
template <bool kFillTransparent, typename Map, typename PixelAt>
void DrawRows(const TBitmap& raster, const Placement& placement, TColor fill, Map map, PixelAt pixelAt) {
  const int count = placement.lastX - placement.firstX;
  for (int y = placement.firstY; y < placement.lastY; ++y) {
    const TColor* source = raster.Row(y) + placement.firstX;
    TColor* target = pixelAt(placement.targetX, placement.targetY + (y - placement.firstY));
    for (int x = 0; x < count; ++x) {
      const TColor pixel = source[x];
      if (IsTransparentPixel(pixel)) {
        if (kFillTransparent) target[x] = fill;
        continue;
      }
      target[x] = map(pixel);
    }
  }
}

}  // namespace frame_draw_detail

// Draws the placed part of the raster. A transparent pixel is left out, or
// becomes *transparentAs when given; every other pixel becomes map(pixel).
// pixelAt(x, y) gives the picture's pixel (x, y), in the coordinates of the
// area the placement was clipped to. The map is copied: as a local it stays
// in registers while the rows are written.
template <typename Map, typename PixelAt>
void DrawPlacedRows(const TBitmap& raster, const Placement& placement, std::optional<TColor> transparentAs,
                    const Map& map, PixelAt pixelAt) {
  using frame_draw_detail::DrawRows;
  if (transparentAs) {
    DrawRows<true>(raster, placement, *transparentAs, map, pixelAt);
  } else {
    DrawRows<false>(raster, placement, 0, map, pixelAt);
  }
}

// The same for a raster whose pixel (0, 0) lands on `origin`, clipped to
// `clip`.
template <typename Map, typename PixelAt>
void DrawFrameRaster(const TBitmap& raster, std::int64_t originX, std::int64_t originY, const Area& clip,
                     std::optional<TColor> transparentAs, const Map& map, PixelAt pixelAt) {
  const Placement placement = Placement::Of(raster.Width(), raster.Height(), originX, originY, clip);
  if (placement.Empty()) return;
  DrawPlacedRows(raster, placement, transparentAs, map, pixelAt);
}

}  // namespace vestrin
