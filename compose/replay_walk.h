#pragma once
// The one walk over an animation's frames, shared by the compositor's
// replay, the unpack's rebuild and the animation view.
//
// What an animation shows at frame i is the frames before it, each drawn and
// then disposed of, with frame i drawn on top. For a frame before the shown
// one, being drawn and then disposed of comes to one step:
//
//   dmUndefined, dmLeave        the frame stays drawn
//   dmRestoreBackground         its rectangle is restored (AreaRestore)
//   dmRestorePrevious           nothing: what it covered comes back
//   dmReserved4..dmReserved7    nothing, or it stays drawn (ReservedDisposal)
//
// A walk keeps the layer that the steps of the frames before the next one
// leave; its owner draws the shown frame over a copy of it. Where a walk
// restarts at key frames, a key frame hides everything before it: the layer
// is uncovered again before its step. The first frame of a replay therefore
// always finds the layer uncovered, and restoring its area to "uncovered"
// changes nothing.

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

// What the rectangle of a dmRestoreBackground frame becomes.
enum class AreaRestore {
  kUncovered,             // uncovered, like the parts that no frame covers
  kOwnTransparentValue,   // the frame's transparent colour as stored, drawn
                          // as its low 24 bits (white for clNone)
};

// What a frame with a reserved disposal method (4..7) leaves.
enum class ReservedDisposal {
  kNothing,     // as dmRestorePrevious
  kStaysDrawn,  // as dmLeave
};

struct ReplayRules {
  KeyFrameRestart restart;
  AreaRestore restore;
  ReservedDisposal reserved;
  TransparencyMatch match;
};

// The three walks side by side. What "uncovered" shows is each owner's:
// the reduced background colour (compositor), the rebuilt frame's
// transparent colour (unpack), transparent (animation view).
inline constexpr ReplayRules kCompositorReplay{KeyFrameRestart::kAtKeyFrames, AreaRestore::kUncovered,
                                               ReservedDisposal::kNothing, TransparencyMatch::kLow24Bits};
inline constexpr ReplayRules kUnpackReplay{KeyFrameRestart::kAtKeyFrames, AreaRestore::kOwnTransparentValue,
                                           ReservedDisposal::kNothing, TransparencyMatch::kWholeValue};
inline constexpr ReplayRules kAnimationViewReplay{KeyFrameRestart::kNever, AreaRestore::kUncovered,
                                                  ReservedDisposal::kStaysDrawn, TransparencyMatch::kLow24Bits};

// A frame of the whole screen's size that either has no transparent colour
// or clears itself to the background: nothing before it shows through after
// it. Asking for its size decodes it.
[[nodiscard]] bool IsKeyFrame(TGIFFrame& frame, int screenWidth, int screenHeight);

// The frame that a walk to frame `index` starts at: with restarts at key
// frames the highest index from index - 1 down to 1 of a key frame, else 0
// (frame 0 is never tested); without, 0.
[[nodiscard]] int ReplayStart(TGIFImage& image, int index, const ReplayRules& rules, int screenWidth, int screenHeight);

// What one step of a frame does to the layer.
enum class StepEffect { kStaysDrawn, kAreaRestored, kNothing };
StepEffect StepEffectOf(TDisposalMethod disposal, ReservedDisposal reserved);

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
  // The transparency test of a frame under the walk's match.
  TransparentTest TransparencyOf(const TGIFFrame& frame) const {
    return TransparentTest(frame.TransparentColor(), rules_.match);
  }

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
    switch (StepEffectOf(frame.DisposalMethod(), rules_.reserved)) {
      case StepEffect::kStaysDrawn:
        // A frame without pixels is not asked for its picture: asking a frame
        // that has none at all gives it an empty one, which the document then
        // reports as not empty.
        if (width > 0 && height > 0) {
          const PinnedPicture picture(frame);
          layer_.DrawFrame(*picture, x, y, TransparencyOf(frame), map_);
        }
        break;
      case StepEffect::kAreaRestored: {
        const Area area{x, y, x + width, y + height};
        if (rules_.restore == AreaRestore::kUncovered) {
          layer_.Uncover(area);
        } else {
          layer_.Fill(area, DrawnColor(frame.TransparentColor()));
        }
        break;
      }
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
