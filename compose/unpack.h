#pragma once
// Rebuilds an optimized animation in place: every frame becomes a bitmap of
// the whole logical screen at (0, 0), disposal dmRestoreBackground.
//
// Parts of the screen that no replayed frame covers take the rebuilt frame's
// transparent colour as a bitmap draws it (its low 24 bits); a frame without
// one (clNone) gets white there, and so does the rectangle of a
// dmRestoreBackground frame without one.

#include "gif/gif_image.h"

namespace vestrin {

// The rebuild of the "Разжать" command; the window disables its button and
// clears "Поддерживать оптимизацию" afterwards. Every frame that the rebuild
// needs is decoded before the first frame changes, so a failure leaves the
// document exactly as it was. A document that would hold more than
// Limits().maxUnpackPixels pixels afterwards is refused the same way. Costs
// one replay step per frame.
void BUPackGifClick(TGIFImage& image);

}  // namespace vestrin
