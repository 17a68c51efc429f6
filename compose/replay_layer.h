#pragma once
// What replaying the frames before the wanted one leaves in one rectangle of
// the result. Only the part that replayed frames have touched is stored;
// everywhere else the layer is the reduced background colour, as the fill
// left it.

#include <vector>

#include "compose/pixel_reducer.h"
#include "compose/result_area.h"
#include "imaging/bitmap.h"

namespace vestrin {

class ReplayLayer {
 public:
  // An untouched layer over `region` (result coordinates) whose background
  // is `background`, as a pixel holds it.
  void Reset(const Area& region, TColor background);
  // Back to the background all over, the region kept.
  void Clear();

  // Draws the raster's pixels that are not transparent, reduced, with its
  // top-left pixel on `origin`.
  void DrawFrame(const TBitmap& raster, std::int64_t originX, std::int64_t originY, const PixelReducer& reducer);
  // Fills a rectangle with the background colour.
  void FillBackground(const Area& rect);

  // Copies the touched part onto a target whose pixel (0, 0) is the region's
  // top-left corner and which already holds the background colour.
  void CopyTo(TBitmap& target) const;

  const Area& Region() const { return region_; }

 private:
  // Makes sure that `rect` (within the region) is stored.
  void Cover(const Area& rect);
  TColor* At(std::int64_t x, std::int64_t y);

  Area region_;
  Area stored_;
  std::vector<TColor> pixels_;
  TColor background_ = clWhite;
};

}  // namespace vestrin
