#pragma once
// Rebuilds an optimized animation in place: every frame becomes a bitmap of
// the whole logical screen at (0, 0), disposal dmRestoreBackground.
//
// Parts of the screen that no replayed frame covers take the rebuilt frame's
// transparent colour as a bitmap draws it (its low 24 bits); a frame without
// one (clNone) gets white there, and so does the rectangle of a
// dmRestoreBackground frame without one.

#include "compose/frame_draw.h"
#include "compose/replay_walk.h"
#include "gif/gif_image.h"
#include "imaging/bitmap.h"

namespace vestrin {

// The rebuilt pictures of a document's frames, one after another from frame
// 0, each built from the one before with one replay step. A caller that
// writes each picture before asking for the next can keep one bitmap for
// all of them. The document must not change while the walk runs.
class UnpackWalk {
 public:
  // Reads the screen size; a screen beyond the bitmap pixel limit fails with
  // the bitmap size error.
  explicit UnpackWalk(TGIFImage& image);

  // The frame whose picture Next builds; Count() once every picture is built.
  int NextFrame() const { return next_; }
  bool Done() const { return next_ >= image_.Count(); }

  // Builds the picture of frame NextFrame() into `picture`, sized to the
  // screen (a bitmap of an earlier call is reused as it is), and returns the
  // transparent colour that the rebuilt frame takes: its own with bit 25
  // set, clNone as it is. Decoding errors pass to the caller; the walk is
  // then spent.
  TColor Next(TBitmap& picture);

 private:
  TGIFImage& image_;
  int width_;
  int height_;
  int next_ = 0;
  ReplayWalk<PixelsAsTheyAre> walk_{kUnpackReplay};
};

// The unpack command: rebuilds every frame as a whole-screen picture. Nothing
// is left to replay afterwards, so the front end turns
// ComposeSettings::optimization off. Every frame that the rebuild
// needs is decoded before the first frame changes, so a failure leaves the
// document exactly as it was. A document that would hold more than
// Limits().maxUnpackPixels pixels afterwards is refused the same way. Costs
// one replay step per frame.
void BUPackGifClick(TGIFImage& image);

}  // namespace vestrin
