#pragma once
// Rebuilds an optimized animation in place: every frame becomes a bitmap of
// the whole logical screen at (0, 0), disposal dmRestoreBackground; its
// delay stays.
//
// Parts of the screen that no replayed frame covers, and the rectangles that
// dmRestoreBackground frames cleared, are transparent pixels (marked
// kTransparentPixel) of the rebuilt frame's transparent colour as a bitmap
// draws it (its low 24 bits; white for a frame without one): transparency is
// the mark, never a colour that a covered pixel may have too.

#include "compose/frame_draw.h"
#include "compose/replay_walk.h"
#include "gif/gif_image.h"
#include "imaging/bitmap.h"

namespace vestrin {

// The rebuilt pictures of a document's frames, one after another from frame
// 0, each built from the one before with one replay step. A caller that
// writes each picture before asking for the next can keep one bitmap for
// all of them. The document must not change while the walk runs. Once the
// walk is past a frame read from a file, its decoded picture is let go (it
// decodes again when somebody asks for it), so the walk holds the decoded
// pictures of two frames at most, however many the document has.
class UnpackWalk {
 public:
  // Reads the screen size; a screen beyond the bitmap pixel limit fails with
  // the bitmap size error.
  explicit UnpackWalk(TGIFImage& image);

  // The frame whose picture Next builds; Count() once every picture is built.
  int NextFrame() const { return next_; }
  bool Done() const { return next_ >= image_.Count(); }

  // Builds the picture of frame NextFrame() into `picture`, sized to the
  // screen (a bitmap of that size is reused as it is, its pixels all
  // rewritten), and returns the transparent colour that the rebuilt frame
  // takes: its own with bit 25 set, clNone as it is. Decoding errors pass to
  // the caller; the walk is then spent.
  TColor Next(TBitmap& picture);

  // Goes on to frame `index` (at most Count()) without building the pictures
  // of the frames on the way; an earlier frame than NextFrame() changes
  // nothing. Decoding errors as in Next.
  void SkipTo(int index);

 private:
  // Replays the frames from the walk's next step up to index - 1, letting
  // go of each one's decoded picture after its step.
  void StepTo(int index);

  TGIFImage& image_;
  int width_;
  int height_;
  int next_ = 0;
  ReplayWalk<PixelsAsTheyAre> walk_{kUnpackReplay};
};

// Refuses, with the message of UnpackAnimation, a document whose rebuild
// would hold more than maxUnpackPixels pixels, or whose screen passes
// maxBitmapPixels, of the document's limits (TGIFImage::ReadOptions()).
void CheckUnpackSize(const TGIFImage& image);

// Everything the rebuild can fail on, tried before a caller that writes
// each picture as the walk builds it writes anything: CheckUnpackSize, then
// every frame decoded once in the walk's order, its picture let go again. A
// frame that fails to decode fails here with the rebuild's error.
void CheckUnpackable(TGIFImage& image);

// Hears how far the unpack command has come, and may stop it. The default
// goes on to the end.
class UnpackProgress {
 public:
  virtual ~UnpackProgress() = default;
  // After the new picture of frame `done` - 1 is built: `done` of the
  // document's `total` frames. False stops the command before any frame has
  // changed.
  [[nodiscard]] virtual bool FrameBuilt(int done, int total) {
    (void)done;
    (void)total;
    return true;
  }
};

// The unpack command: rebuilds every frame as a whole-screen picture. Nothing
// is left to replay afterwards, so the front end turns
// ComposeSettings::optimization off. Every frame's new picture is built
// before the first frame changes, so a failure leaves the document exactly as
// it was; a document refused by CheckUnpackSize too, and so does a stop
// asked by `progress` (told of each picture built, when given). Costs one
// replay step per frame; the frames take their pictures without a copy, the
// pictures made together as PixelBlocks.
void UnpackAnimation(TGIFImage& image, UnpackProgress* progress = nullptr);

}  // namespace vestrin
