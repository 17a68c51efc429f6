#pragma once
// Frame decoding: turns a frame's encoded picture (the LZW minimum code size
// byte and the image's data sub-blocks) into pixels, around the
// container-free LzwDecoder.

#include <cstdint>
#include <memory>
#include <vector>

#include "gif/gif_image.h"

namespace vestrin {

// The decoding buffers of one document, kept from frame to frame.
class FrameDecoder {
 public:
  FrameDecoder();
  ~FrameDecoder();
  FrameDecoder(const FrameDecoder&) = delete;
  FrameDecoder& operator=(const FrameDecoder&) = delete;

  // Decodes the frame's encoded picture into the bitmap.
  void DecodeBitmap(TGIFFrame& frame, TBitmap& bitmap);
};

}  // namespace vestrin
