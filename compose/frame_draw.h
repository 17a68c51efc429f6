#pragma once
// The one transparent draw: a frame raster placed on a picture, its
// transparent pixels left out (or given one value), every other pixel mapped
// to what the picture holds, a whole row at a time. The compositor, the
// unpack and the animation view differ only in the match and the mapping.

#include <cstdint>
#include <optional>

#include "compose/result_area.h"
#include "imaging/bitmap.h"

namespace vestrin {

// How a pixel is found to be of the frame's transparent colour.
enum class TransparencyMatch {
  // The low 24 bits of both are compared: flag bits (such as the bit 25
  // that an unpacked frame's colour carries) do not count, and clNone
  // matches nothing, not even white. The compositor and the animation view.
  kLow24Bits,
  // The whole 32-bit values are compared: a transparent colour with flag
  // bits, or clNone, matches no pixel (pixels hold 24-bit colours). The
  // unpack.
  kWholeValue,
};

class TransparentTest {
 public:
  TransparentTest(TColor transparent, TransparencyMatch match)
      : mask_(match == TransparencyMatch::kLow24Bits ? kColorRgbMask : ~TColor{0}),
        value_(transparent & mask_),
        matchesAny_(match == TransparencyMatch::kWholeValue || transparent != clNone) {}

  bool operator()(TColor pixel) const { return matchesAny_ && (pixel & mask_) == value_; }

  // The parts of the test, for loops that keep them in registers.
  bool MatchesAny() const { return matchesAny_; }
  TColor Mask() const { return mask_; }
  TColor Value() const { return value_; }

 private:
  TColor mask_;
  TColor value_;
  bool matchesAny_;
};

// A pixel map that keeps the colours as they are.
struct PixelsAsTheyAre {
  TColor operator()(TColor pixel) const { return pixel; }
};

namespace frame_draw_detail {

// The row loop, with the choices that do not change within a draw made at
// compile time.
template <bool kTestTransparent, bool kFillTransparent, typename Map, typename PixelAt>
void DrawRows(const TBitmap& raster, const Placement& placement, TColor mask, TColor value, TColor fill, Map map,
              PixelAt pixelAt) {
  const int count = placement.lastX - placement.firstX;
  for (int y = placement.firstY; y < placement.lastY; ++y) {
    const TColor* source = raster.Row(y) + placement.firstX;
    TColor* target = pixelAt(placement.targetX, placement.targetY + (y - placement.firstY));
    for (int x = 0; x < count; ++x) {
      const TColor pixel = source[x];
      if (kTestTransparent && (pixel & mask) == value) {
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
void DrawPlacedRows(const TBitmap& raster, const Placement& placement, const TransparentTest& transparent,
                    std::optional<TColor> transparentAs, const Map& map, PixelAt pixelAt) {
  using frame_draw_detail::DrawRows;
  const TColor mask = transparent.Mask();
  const TColor value = transparent.Value();
  if (!transparent.MatchesAny()) {
    DrawRows<false, false>(raster, placement, mask, value, 0, map, pixelAt);
  } else if (transparentAs) {
    DrawRows<true, true>(raster, placement, mask, value, *transparentAs, map, pixelAt);
  } else {
    DrawRows<true, false>(raster, placement, mask, value, 0, map, pixelAt);
  }
}

// The same for a raster whose pixel (0, 0) lands on `origin`, clipped to
// `clip`.
template <typename Map, typename PixelAt>
void DrawFrameRaster(const TBitmap& raster, std::int64_t originX, std::int64_t originY, const Area& clip,
                     const TransparentTest& transparent, std::optional<TColor> transparentAs, const Map& map,
                     PixelAt pixelAt) {
  const Placement placement = Placement::Of(raster.Width(), raster.Height(), originX, originY, clip);
  if (placement.Empty()) return;
  DrawPlacedRows(raster, placement, transparent, transparentAs, map, pixelAt);
}

}  // namespace vestrin
