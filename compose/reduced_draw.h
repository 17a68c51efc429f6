#pragma once
// Drawing a frame raster through the colour reduction, a whole row at a time.

#include "compose/pixel_reducer.h"
#include "compose/result_area.h"
#include "imaging/bitmap.h"

namespace vestrin {

// Draws the placed part of the raster: every pixel reduced; a transparent
// pixel is left out when `skipTransparent`, else it becomes the reduced
// background colour. rowAt(y) gives the target pixel on which column
// placement.targetX of result row y lands.
template <typename RowAt>
void DrawReduced(const TBitmap& raster, const Placement& placement, const PixelReducer& reducer,
                 bool skipTransparent, RowAt rowAt) {
  const TColor background = DrawnColor(reducer.ReducedBackground());
  const int count = placement.lastX - placement.firstX;
  // Neighbouring pixels mostly repeat a colour: remember the last reduction.
  TColor lastIn = kOutsidePixel;
  TColor lastOut = reducer.ReduceOpaque(lastIn);
  for (int y = placement.firstY; y < placement.lastY; ++y) {
    const TColor* source = raster.Row(y) + placement.firstX;
    TColor* target = rowAt(placement.targetY + (y - placement.firstY));
    for (int x = 0; x < count; ++x) {
      const TColor pixel = source[x];
      if (reducer.IsTransparent(pixel)) {
        if (!skipTransparent) target[x] = background;
        continue;
      }
      if (pixel != lastIn) {
        lastIn = pixel;
        lastOut = reducer.ReduceOpaque(pixel);
      }
      target[x] = lastOut;
    }
  }
}

}  // namespace vestrin
