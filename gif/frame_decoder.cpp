#include "gif/frame_decoder.h"

#include "imaging/error.h"

namespace vestrin {

FrameDecoder::FrameDecoder() = default;
FrameDecoder::~FrameDecoder() = default;

void FrameDecoder::DecodeBitmap(TGIFFrame& /*frame*/, TBitmap& /*bitmap*/) {
  throw Error("GIF decoding is not available yet");
}

FrameDecoder& TGIFImage::Decoder() {
  if (!decoder_) decoder_ = std::make_unique<FrameDecoder>();
  return *decoder_;
}

}  // namespace vestrin
