#pragma once
// The picture that an animation shows at one of its frames: the frames drawn
// one after another on the logical screen, each disposed of as its disposal
// method says before the next one is drawn. Pixels that no frame covers stay
// transparent, so the viewer's own background shows through them.

#include <cstdint>
#include <vector>

#include "compose/replay_walk.h"
#include "gif/gif_image.h"

namespace vestrin {

class AnimationCanvas {
 public:
  // Forgets the picture: the next Show starts again from the first frame.
  void Reset();

  // Brings the picture to frame `index` (0..Count-1) of the document: one
  // step when it follows the frame shown, the first frame afresh after the
  // last one, otherwise a replay from the first frame. An index outside the
  // frames, or a document without frames, leaves an empty picture. Decoding
  // errors pass to the caller and leave the canvas reset.
  void Show(TGIFImage& image, int index);

  // Frame shown, -1 for none.
  int Shown() const { return shown_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Width × Height words 0xAARRGGBB, row after row: alpha 0xFF where a frame
  // drew, 0 (and no colour) where the picture is transparent.
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

 private:
  // A frame's pixels as opaque display colours, 0xFFRRGGBB.
  struct OpaquePixels {
    std::uint32_t operator()(TColor color) const {
      return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
    }
  };

  void Start(TGIFImage& image);
  // The steps so far, with `frame` drawn on top.
  void Paint(TGIFFrame& frame);

  int width_ = 0;
  int height_ = 0;
  int shown_ = -1;
  std::vector<std::uint32_t> pixels_;
  ReplayWalk<OpaquePixels> walk_{kAnimationViewReplay};
};

}  // namespace vestrin
