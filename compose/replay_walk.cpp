/*
 * Decides where a replay may begin and what each replayed frame does to the layer.
 */
#include "compose/replay_walk.h"

namespace vestrin {

bool IsKeyFrame(TGIFFrame& frame, int screenWidth, int screenHeight) {
  return frame.Width() == screenWidth && frame.Height() == screenHeight && frame.TopLeft().X == 0 &&
         frame.TopLeft().Y == 0 && (frame.TransparentColor() == clNone || frame.DisposalMethod() == dmRestoreBackground);
}

int ReplayStart(TGIFImage& image, int index, const ReplayRules& rules, int screenWidth, int screenHeight) {
  if (rules.restart == KeyFrameRestart::kNever) return 0;
  int start = index;
  while (start > 0) {
    // The shown frame is passed over even when it is a key frame: one with background disposal may
    // have transparent pixels that still show earlier frames. With key frames 2 and 5, index 5
    // starts at 2.
    if (start != index && IsKeyFrame(image.Frames(start), screenWidth, screenHeight)) break;
    --start;
  }
  return start;
}

StepEffect StepEffectOf(TDisposalMethod disposal) {
  switch (disposal) {
    case dmUndefined:
    case dmLeave:
      return StepEffect::kStaysDrawn;
    case dmRestoreBackground:
      return StepEffect::kAreaRestored;
    case dmRestorePrevious:
      return StepEffect::kNothing;
    default:
      // Values 4-7 mean nothing yet: browsers leave such a frame drawn.
      return StepEffect::kStaysDrawn;
  }
}

}  // namespace vestrin
