#pragma once
// The frame from which a replay of an optimized animation can start.

#include "gif/gif_image.h"

namespace vestrin {

// A frame of the whole screen's size that either has no transparent colour or
// clears itself to the background: nothing before it shows through or after
// it. Asking for its size decodes it.
inline bool IsKeyFrame(TGIFFrame& frame, int screenWidth, int screenHeight) {
  return frame.Width() == screenWidth && frame.Height() == screenHeight &&
         (frame.TransparentColor() == clNone || frame.DisposalMethod() == dmRestoreBackground);
}

}  // namespace vestrin
