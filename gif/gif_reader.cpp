#include "imaging/error.h"
#include "gif/gif_image.h"

namespace vestrin {

void TGIFImage::LoadFromStream(TStream& stream) { ReadStream(stream.Size() - stream.Position(), stream, true); }

void TGIFImage::ReadStream(std::int64_t /*byteCount*/, TStream& /*stream*/, bool /*decodeFirst*/) {
  NewImage();
  throw Error("GIF reading is not available yet");
}

void TGIFImage::ReadData(TStream& stream) {
  std::int32_t count = 0;
  stream.ReadBuffer(&count, sizeof count);
  ReadStream(count, stream, true);
}

void TGIFImage::ReadSignature(TStream& /*stream*/) { throw Error(kUnknownGifVersion); }

void TGIFFrame::LoadFromStream(TStream& /*source*/) { throw Error(kStreamReadError); }

}  // namespace vestrin
