#pragma once
// What replaying frames leaves in one rectangle of a picture. Only the part
// that replayed frames have touched is stored; everywhere else the layer is
// uncovered, and what "uncovered" shows is the owner's choice (the reduced
// background colour, transparent).

#include <algorithm>
#include <cstdint>
#include <vector>

#include "compose/frame_draw.h"
#include "compose/result_area.h"
#include "imaging/bitmap.h"

namespace vestrin {

class ReplayLayer {
 public:
  // An untouched layer over `region` (picture coordinates); `uncovered` is
  // the value that stored pixels hold where nothing was drawn.
  void Reset(const Area& region, TColor uncovered);
  // Uncovered all over again, the region kept.
  void Clear();

  // Draws the raster's pixels that are not transparent, mapped, with its
  // top-left pixel on `origin`.
  template <typename Map>
  void DrawFrame(const TBitmap& raster, std::int64_t originX, std::int64_t originY, const Map& map) {
    const Placement placement = Placement::Of(raster.Width(), raster.Height(), originX, originY, region_);
    if (placement.Empty()) return;
    Cover(placement.Covered());
    DrawPlacedRows(raster, placement, std::nullopt, map,
                   [this](std::int64_t x, std::int64_t y) { return At(x, y); });
  }
  // Fills a rectangle with a value.
  void Fill(const Area& rect, TColor value);
  // Makes a rectangle uncovered again.
  void Uncover(const Area& rect) { Fill(rect, uncovered_); }

  // Copies the stored part onto a picture of the region that holds
  // `uncoveredAs` everywhere else; stored pixels that are uncovered become
  // `uncoveredAs`. pixelAt(x, y) gives the picture's pixel (x, y) in the
  // region's coordinates.
  template <typename PixelAt>
  void CopyTo(TColor uncoveredAs, PixelAt pixelAt) const {
    CopyRowsTo(stored_.Top, stored_.Bottom, uncoveredAs, pixelAt);
  }
  // The same for the stored rows from `top` to before `bottom` only.
  template <typename PixelAt>
  void CopyRowsTo(std::int64_t top, std::int64_t bottom, TColor uncoveredAs, PixelAt pixelAt) const {
    for (std::int64_t y = std::max(top, stored_.Top); y < std::min(bottom, stored_.Bottom); ++y) {
      CopyRow(y, uncoveredAs, pixelAt(stored_.Left, y));
    }
  }
  // Paints the whole region onto a picture: the stored part as CopyTo does,
  // `uncoveredAs` everywhere else.
  template <typename PixelAt>
  void PaintTo(TColor uncoveredAs, PixelAt pixelAt) const {
    for (std::int64_t y = region_.Top; y < region_.Bottom; ++y) {
      TColor* row = pixelAt(region_.Left, y);
      if (stored_.Empty() || y < stored_.Top || y >= stored_.Bottom) {
        std::fill_n(row, Count(region_.Width()), uncoveredAs);
        continue;
      }
      std::fill_n(row, Count(stored_.Left - region_.Left), uncoveredAs);
      CopyRow(y, uncoveredAs, row + (stored_.Left - region_.Left));
      std::fill_n(row + (stored_.Right - region_.Left), Count(region_.Right - stored_.Right), uncoveredAs);
    }
  }

  const Area& Region() const { return region_; }
  TColor Uncovered() const { return uncovered_; }

 private:
  static std::size_t Count(std::int64_t n) { return static_cast<std::size_t>(n); }
  // Makes sure that `rect` (within the region) is stored.
  void Cover(const Area& rect);
  TColor* At(std::int64_t x, std::int64_t y) {
    return pixels_.data() + Count((y - stored_.Top) * stored_.Width() + (x - stored_.Left));
  }
  const TColor* At(std::int64_t x, std::int64_t y) const {
    return pixels_.data() + Count((y - stored_.Top) * stored_.Width() + (x - stored_.Left));
  }
  // Stored row y onto `to`, uncovered pixels as `uncoveredAs`.
  void CopyRow(std::int64_t y, TColor uncoveredAs, TColor* to) const;

  Area region_;
  Area stored_;
  std::vector<TColor> pixels_;
  TColor uncovered_ = clWhite;
};

}  // namespace vestrin
