#pragma once
// Frames of more than 256 colours brought to what a GIF frame can hold.
//
// libimagequant chooses the palette; Vestrin maps the pixels to it
// (gifwrite/palette_mapping.h): with the result's dither mode where one is
// chosen, else each pixel to the nearest colour. The nearest colour rather
// than libimagequant's own remapping: equal colours then become equal
// indices in every frame, so the parts of an animation that stay still stay
// exactly still and the optimizer keeps writing only what changed.
//
// One palette serves every such frame when libimagequant finds one for all
// of them together at quality kSharedPaletteQuality or better (its 0..100
// scale); otherwise each frame gets a palette of its own. A frame of 256
// colours or fewer (255 with transparent pixels) is left exactly as it is.

#include "compose/compose_settings.h"
#include "gif/gif_image.h"

namespace vestrin {

inline constexpr int kSharedPaletteQuality = 80;

// Quantizes the frames of `image` whose own pictures (frames replaced
// since reading; frames read from a file hold at most 256 colours) have
// too many colours; returns how many it changed. Transparent pixels stay
// transparent. A picture that another document shares (SharedCopy) is
// copied before it changes: quantizing a shared copy leaves the document
// it was made from as it was.
int QuantizeFramesForGif(TGIFImage& image, DitherMode dither);

}  // namespace vestrin
