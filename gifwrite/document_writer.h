#pragma once
// Writing a GIF document as it stands: its frames, delays, disposal
// methods, transparency, loop count and comments, as a GIF89a stream.
//
// A frame read from a file and never changed keeps its image data as read,
// byte for byte, with its descriptor and colour table; a frame whose picture
// was replaced (an edit, the unpack's rebuild, a picture from another
// format), or whose descriptor gave a width or height of 0 (shown with the
// screen's side there, which its data does not fill), is encoded anew from
// the picture it shows. A document whose frames were all replaced (the
// unpack's rebuild of full frames, pictures) is written optimized: each
// frame as the smallest rectangle that changed from what the frames before
// leave, pixels equal to those below made transparent where the data comes
// out smaller, the disposal method that keeps the next frame smallest, one
// global colour table and a local one only where it pays. The composed
// pictures (frames drawn one after another, disposal 2 clearing to
// transparent) stay exactly those of the document.

#include <cstdint>
#include <optional>
#include <vector>

#include "gif/gif_image.h"
#include "imaging/stream.h"

namespace vestrin {

struct GifWriteOptions {
  // Rewrites a document of replaced frames optimized (otherwise each frame
  // is written as its own picture).
  bool optimize = true;
};

// The most bytes WriteDocumentGif writes for the document. Decodes no frame
// read from a file; a replaced frame's size is that of its picture.
std::int64_t DocumentGifSizeBound(TGIFImage& image, const GifWriteOptions& options = {});

// Writes the document to `out`. A frame of more than 256 colours (a
// replaced picture, after the optimization took what it could) fails with
// kGifTooManyColors before anything of that frame is written; a document
// without frames with kGifNoFrames. Decoding errors pass to the caller.
void WriteDocumentGif(TGIFImage& image, TStream& out, const GifWriteOptions& options = {});

// Writes what the unpack (UnpackAnimation) makes of the document, exactly
// as WriteDocumentGif writes the unpacked document, without changing the
// document or holding the rebuilt pictures: they are rebuilt one at a time
// (twice: once for the colour table, once to write). Decoding errors pass
// to the caller.
void WriteUnpackedGif(TGIFImage& image, TStream& out);
// The most bytes WriteUnpackedGif writes.
std::int64_t UnpackedGifSizeBound(TGIFImage& image);

// Pictures of one size given one at a time, each the whole screen of a
// frame with every pixel shown; Rewind starts again from the first.
class GifPictureRun {
 public:
  virtual ~GifPictureRun() = default;
  virtual void Rewind() = 0;
  // The next picture, valid until the next call.
  virtual const TBitmap& Next() = 0;
};

// What an animation of such pictures holds beside them.
struct GifRunOutline {
  int width = 0;  // 1..65535, every picture's size
  int height = 0;
  std::optional<int> loopCount;  // the NETSCAPE2.0 block's repetitions; none: no block
  std::vector<int> delays;       // one a frame, in milliseconds
};

// Writes the run's pictures as WriteDocumentGif writes a document whose
// frames were all replaced by them (optimized, one global table), going
// through the run twice (once for the colour table, once to write): it
// holds a few pictures' worth of pixels at a time, never the whole run.
// kGifTooManyColors as there, before anything of that frame is written.
void WritePictureRunGif(const GifRunOutline& outline, GifPictureRun& pictures, TStream& out);

// Whether the document would be written optimized.
bool WritesOptimized(const TGIFImage& image, const GifWriteOptions& options);

}  // namespace vestrin
