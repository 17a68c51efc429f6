#pragma once
// Colour reduction to the palette of a colour mode, and the pixel codes of
// the phone formats.

#include "imaging/color.h"

namespace vestrin {

// Maps a source colour to the palette of the colour mode. A pixel whose low
// 24 bits equal those of `transparent` (never when it is clNone) is
// transparent: it becomes `background` reduced like any other colour, and
// *isTransparent (when given) says so.
TColor ReduceColor(TColor color, int colorMode, TColor transparent, TColor background,
                   bool* isTransparent = nullptr);

// The code of an already reduced colour in packing mode 1..4.
int ColorCode(TColor color, int packingMode);

}  // namespace vestrin
