#pragma once
// Pictures brought to a palette of up to 256 colours chosen elsewhere: each
// pixel to the nearest colour of the palette, or dithered onto it with the
// dither modes of the result.

#include <cstdint>
#include <vector>

#include "compose/compose_settings.h"
#include "imaging/bitmap.h"

namespace vestrin {

// Replaces every pixel of `bitmap` whose low 24 bits are not those of
// `transparent` (clNone: every pixel) with a colour of `palette` (1..256
// colours, low 24 bits, none of them the transparent one):
//   kNone          the nearest colour (least squared difference of the
//                  channel codes); equal pixels get equal colours wherever
//                  they are, so what stays still in an animation stays
//                  exactly still;
//   kOrdered,      the pixel moved by the threshold of its place (8 × 8
//   kBlueNoise     Bayer matrix, 64 × 64 blue-noise mask) by up to the
//                  palette's spacing, then the nearest colour;
//   kFloydSteinberg, kAtkinson
//                  the nearest colour, the difference in linear light passed
//                  on to the pixels right and below with the weights of the
//                  mode, so that an area keeps its light.
// Transparent pixels (kTransparentPixel) stay as they are and take no part
// in the diffusion; an opaque pixel of the same colour is mapped as any other.
void MapBitmapToPalette(TBitmap& bitmap, const std::vector<TColor>& palette, DitherMode dither);

}  // namespace vestrin
