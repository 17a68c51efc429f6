#pragma once
// Reduction of a whole result to the palette of a colour mode, with or
// without dithering.

#include "compose/compose_settings.h"
#include "imaging/bitmap.h"

namespace vestrin {

// Every pixel of `bitmap` (its low 24 bits) brought to the palette of the
// colour mode: with kNone exactly as ReduceColor reduces an opaque pixel;
// otherwise dithered onto the same palette ("64": each channel 0x00, 0x55,
// 0xAA or 0xFF; "4": black, 0x808080, 0xC0C0C0, white; "2": black, white),
// working on the channel values as stored ("64" each channel, "4" and "2"
// the sum of the three, whose nearest grey is the nearest palette colour).
// "Ordered" compares each pixel with the 8 × 8 Bayer threshold of its
// position, so equal areas give equal pixels wherever they are redrawn;
// "Floyd–Steinberg" and "Atkinson" send each pixel to the nearest palette
// colour and pass the difference on to the pixels right and below.
// "Как есть" leaves the bitmap as it is.
void ReduceBitmap(TBitmap& bitmap, ColorMode colorMode, DitherMode dither);

}  // namespace vestrin
