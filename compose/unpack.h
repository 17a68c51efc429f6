#pragma once
// Rebuilds an optimized animation in place: every frame becomes a bitmap of
// the whole logical screen at (0, 0), disposal dmRestoreBackground.

#include "gif/gif_image.h"

namespace vestrin {

// The rebuild of the "Разжать" command; the window disables its button and
// clears "Поддерживать оптимизацию" afterwards. Every frame that the rebuild
// needs is decoded before the first frame changes, so a failure leaves the
// document exactly as it was.
void BUPackGifClick(TGIFImage& image);

}  // namespace vestrin
