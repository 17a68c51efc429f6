/*
 * Checks the whole header and length first, then passes every frame's size to ReserveFrame, and
 * only after that unpacks the frames one by one into a single bitmap that is handed to the
 * document each time.
 */
#include "import/phone_reader.h"

#include "import/imported_document.h"
#include "import/phone_raster.h"

namespace vestrin {

void ReadPhoneFile(PhoneFormat format, std::span<const std::uint8_t> bytes, const std::string& fileName,
                   TGIFImage& image) {
  ImportedDocument document(image, fileName);
  PhoneFault fault;
  const PhoneLayout layout = ReadPhoneHeader(format, bytes, &fault);
  if (fault.kind != PhoneFault::Kind::kNone) ThrowPhoneFault(fault, format, fileName);
  document.CheckFrameCount(layout.frameCount);
  for (int i = 0; i < layout.frameCount; ++i) document.ReserveFrame(layout.width, layout.height);

  TBitmap picture;
  picture.SetSizeForOverwrite(static_cast<int>(layout.width), static_cast<int>(layout.height));
  const std::int64_t delay = layout.animation ? std::int64_t{layout.pause} * kPhonePauseMilliseconds : 0;
  for (int i = 0; i < layout.frameCount; ++i) {
    // ReadPhoneHeader found the data to be exactly frameCount * frameBytes long, so each slice
    // lies inside bytes. With a 5-byte header and 90-byte frames, frame 2 starts at 185.
    const std::size_t offset = layout.dataOffset + static_cast<std::size_t>(i * layout.frameBytes);
    UnpackPhoneRaster(bytes.subspan(offset, static_cast<std::size_t>(layout.frameBytes)), layout.packingMode,
                      layout.rowWidth, picture);
    document.AddFrame(picture, delay);
  }
  document.Finish(layout.animation, layout.animation ? layout.cycles : 1);
}

}  // namespace vestrin
