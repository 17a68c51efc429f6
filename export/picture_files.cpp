/*
 * Writes a picture file in two steps: WritePictureHeader puts the header down, then
 * AppendPackedRaster adds the pixels behind it. Each has a version that opens and closes a named
 * file and one that writes to a stream at its position. The bytes are built in memory first, so a
 * refused packing mode leaves the target untouched.
 */
#include "export/picture_files.h"

#include <optional>
#include <vector>

#include "export/picture_header.h"
#include "export/raster_packer.h"
#include "imaging/stream.h"

namespace vestrin {

bool WritePictureHeader(const std::string& fileName, const TBitmap& bitmap, PackingMode packingMode,
                        ExportFormat exportFormat, int frameCount, int headerWidth, int cycles, int pause) {
  const std::optional<std::vector<std::uint8_t>> header =
      PictureHeaderBytes({packingMode, exportFormat, frameCount, headerWidth, bitmap.Height(), cycles, pause});
  if (!header) return false;
  TFileStream file(fileName, TFileStream::fmCreate);
  file.WriteBuffer(header->data(), header->size());
  file.Close();  // a failed flush (a full disk) is reported here
  return true;
}

bool WritePictureHeader(TStream& stream, const TBitmap& bitmap, PackingMode packingMode, ExportFormat exportFormat,
                        int frameCount, int headerWidth, int cycles, int pause) {
  const std::optional<std::vector<std::uint8_t>> header =
      PictureHeaderBytes({packingMode, exportFormat, frameCount, headerWidth, bitmap.Height(), cycles, pause});
  if (!header) return false;
  stream.WriteBuffer(header->data(), header->size());
  return true;
}

TColor PixelAtIndex(const TBitmap& bitmap, long long index) {
  const int width = bitmap.Width();
  // A zero width must not reach the division below.
  if (width <= 0 || index < 0) return kOutsidePixel;
  // The row stays a long long until it is compared with the height, so a huge index cannot wrap in
  // the cast to int. With width 10, index 23 gives row 2 and column 3.
  const long long row = index / width;
  if (row >= bitmap.Height()) return kOutsidePixel;
  return bitmap.Canvas().Pixel(static_cast<int>(index % width), static_cast<int>(row));
}

bool AppendPackedRaster(const std::string& fileName, const TBitmap& bitmap, PackingMode packingMode) {
  std::vector<std::uint8_t> data;
  if (!PackRaster(bitmap, packingMode, data)) return false;
  TFileStream file(fileName, TFileStream::fmOpenWrite);
  // Moves to the end, so the pixels follow the header instead of overwriting it.
  file.SetPosition(file.Size());
  file.WriteBuffer(data.data(), data.size());
  file.Close();
  return true;
}

bool AppendPackedRaster(TStream& stream, const TBitmap& bitmap, PackingMode packingMode) {
  std::vector<std::uint8_t> data;
  if (!PackRaster(bitmap, packingMode, data)) return false;
  stream.WriteBuffer(data.data(), data.size());
  return true;
}

}  // namespace vestrin
