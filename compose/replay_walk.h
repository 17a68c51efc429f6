#pragma once
// The one walk over an animation's frames, shared by the compositor's
// replay, the unpack's rebuild and the animation view.
//
// What an animation shows at frame i is the frames before it, each drawn and
// then disposed of, with frame i drawn on top. For a frame before the shown
// one, being drawn and then disposed of comes to one step, the one every
// browser takes:
//
//   dmUndefined, dmLeave        the frame stays drawn
//   dmRestoreBackground         its rectangle is uncovered again
//   dmRestorePrevious           nothing: what it covered comes back
//   dmReserved4..dmReserved7    the frame stays drawn, as dmLeave
//
// A walk keeps the layer that the steps of the frames before the next one
// leave; its owner draws the shown frame over a copy of it. Where a walk
// restarts at key frames, a key frame hides everything before it: the layer
// is uncovered again before its step. The first frame of a replay therefore
// always finds the layer uncovered, and restoring its area to "uncovered"
// changes nothing. A pixel of a frame is transparent when it carries the
// transparency mark (its palette index is the frame's transparent one), never
// because of its colour.

#include <cstdint>

#include "compose/frame_draw.h"
#include "compose/replay_layer.h"
#include "gif/gif_image.h"
#include "gif/pinned_picture.h"

namespace vestrin {

// Where a replay may start afresh.
enum class KeyFrameRestart {
  kAtKeyFrames,  // at the last key frame before the shown one
  kNever,        // always at frame 0
};

struct ReplayRules {
  KeyFrameRestart restart;
};

// The three walks side by side. What "uncovered" shows is each owner's:
// the reduced background colour (compositor), transparent (unpack, animation
// view).
inline constexpr ReplayRules kCompositorReplay{KeyFrameRestart::kAtKeyFrames};
inline constexpr ReplayRules kUnpackReplay{KeyFrameRestart::kAtKeyFrames};
inline constexpr ReplayRules kAnimationViewReplay{KeyFrameRestart::kNever};

// A frame that covers the whole screen (its size, placed at (0, 0)) and
// either has no transparent colour or clears itself to the background:
// nothing before it shows through after it. Asking for its size decodes it.
[[nodiscard]] bool IsKeyFrame(TGIFFrame& frame, int screenWidth, int screenHeight);

// The frame that a walk to frame `index` starts at: with restarts at key
// frames the highest index from index - 1 down to 1 of a key frame, else 0
// (frame 0 is never tested); without, 0.
[[nodiscard]] int ReplayStart(TGIFImage& image, int index, const ReplayRules& rules, int screenWidth, int screenHeight);

// What one step of a frame does to the layer.
enum class StepEffect { kStaysDrawn, kAreaRestored, kNothing };
StepEffect StepEffectOf(TDisposalMethod disposal);

// Where a walk draws: a layer over `region` of the picture; each frame is
// placed with its top-left pixel on origin + TopLeft; key frames have the
// screen's size.
struct ReplayPlacement {
  Area region;
  std::int64_t originX = 0;
  std::int64_t originY = 0;
  int screenWidth = 0;
  int screenHeight = 0;
};

// The walk itself. `Map` turns a frame's pixels that are not transparent into
// what the layer holds (reduced colours, the colours as they are, opaque
// display colours).
template <typename Map>
class ReplayWalk {
 public:
  explicit ReplayWalk(const ReplayRules& rules) : rules_(rules) {}

  // Begins at frame `first` on a layer that is uncovered all over
  // (`uncovered` as its pixels hold it).
  void Start(TGIFImage& image, const ReplayPlacement& placement, TColor uncovered, Map map, int first) {
    image_ = &image;
    placement_ = placement;
    map_ = map;
    layer_.Reset(placement.region, uncovered);
    next_ = first;
  }

  // Steps the frames from Next() to index - 1: the layer then holds what the
  // frames before `index` leave. Every stepped frame is decoded (asked for
  // its size), whatever its disposal method; decoding errors pass to the
  // caller, after which the walk must start again.
  void StepTo(int index) {
    while (next_ < index) {
      Step(next_);
      ++next_;
    }
  }

  const TGIFImage* Image() const { return image_; }
  // The frame whose step comes next.
  int Next() const { return next_; }
  const ReplayLayer& Layer() const { return layer_; }
  const ReplayRules& Rules() const { return rules_; }
  const Map& PixelMap() const { return map_; }

 private:
  void Step(int index) {
    TGIFFrame& frame = image_->Frames(index);
    const int width = frame.Width();
    const int height = frame.Height();
    if (rules_.restart == KeyFrameRestart::kAtKeyFrames && index > 0 &&
        IsKeyFrame(frame, placement_.screenWidth, placement_.screenHeight)) {
      layer_.Clear();
    }
    const TPoint at = frame.TopLeft();
    const std::int64_t x = placement_.originX + at.X;
    const std::int64_t y = placement_.originY + at.Y;
    switch (StepEffectOf(frame.DisposalMethod())) {
      case StepEffect::kStaysDrawn:
        // A frame without pixels is not asked for its picture: asking a frame
        // that has none at all gives it an empty one, which the document then
        // reports as not empty.
        if (width > 0 && height > 0) {
          const PinnedPicture picture(frame);
          layer_.DrawFrame(*picture, x, y, map_);
        }
        break;
      case StepEffect::kAreaRestored:
        layer_.Uncover(Area{x, y, x + width, y + height});
        break;
      case StepEffect::kNothing:
        break;
    }
  }

  ReplayRules rules_;
  TGIFImage* image_ = nullptr;
  ReplayPlacement placement_;
  Map map_{};
  ReplayLayer layer_;
  int next_ = 0;
};

}  // namespace vestrin
