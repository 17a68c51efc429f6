#pragma once
// A document of bitmap frames, as a file that is not a GIF gives it: each
// frame a picture of its own (the frame's Assign of a bitmap), shown for its
// delay, with the document's loop settings. The frames are held to the
// limits of imaging/limits.h before memory is taken for them, and a build
// that does not finish leaves the document empty.

#include <cstdint>
#include <string>

#include "imaging/error.h"
#include "imaging/messages.h"
#include "gif/gif_image.h"

namespace vestrin {

class ImportedDocument {
 public:
  // `image` is emptied; `fileName` is named in the messages.
  ImportedDocument(TGIFImage& image, std::string fileName);
  // Empties the document again unless Finish() was reached.
  ~ImportedDocument();
  ImportedDocument(const ImportedDocument&) = delete;
  ImportedDocument& operator=(const ImportedDocument&) = delete;

  // Refuses a file that announces more frames than a document takes, before
  // any is read.
  void CheckFrameCount(std::int64_t frames) const;
  // Refuses a next frame of width × height that would pass the limits (a
  // frame's pixels, a side longer than kMaxDocumentSide, all frames' pixels,
  // the number of frames), for a reader
  // that knows the size before it decodes the frame.
  void CheckFrame(std::int64_t width, std::int64_t height) const;
  // The same check, then the frame counts against the limits; call before
  // its bitmap is made.
  void ReserveFrame(std::int64_t width, std::int64_t height);

  // Adds a frame holding a copy of the picture (the frame's Assign of a
  // bitmap) with its delay in milliseconds (kept up to kMaxFrameDelay, the
  // longest a GIF frame holds), transparent colour and disposal method. The
  // transparent colour is the one that the picture's transparent pixels hold
  // and no opaque pixel has (a reader chooses an unused one); its pixels get
  // the transparency mark (kTransparentPixel), those already marked keep it.
  void AddFrame(const TBitmap& picture, std::int64_t delayMs, TColor transparent = clNone,
                TDisposalMethod disposal = dmUndefined);

  // The same with the picture's pixels moved into the frame, not copied;
  // the picture is left empty.
  void TakeFrame(TBitmap& picture, std::int64_t delayMs, TColor transparent = clNone,
                 TDisposalMethod disposal = dmUndefined);

  // The loop settings; then the document is complete: current frame 0, no
  // GIF version.
  void Finish(bool looping, int repeatCount);

 private:
  TGIFImage& image_;
  std::string fileName_;
  std::int64_t reservedFrames_ = 0;
  std::int64_t reservedPixels_ = 0;
  bool finished_ = false;
};

}  // namespace vestrin
