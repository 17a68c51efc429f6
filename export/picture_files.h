#pragma once
// Phone picture files: headers and packed rasters.

#include <string>

#include "compose/color_reduction.h"
#include "export/export_settings.h"
#include "imaging/bitmap.h"
#include "imaging/stream.h"

namespace vestrin {

// Creates (or empties) the file and writes the header of the export format;
// false, touching no file, when the format has no header for the packing
// mode. Only the bitmap's height is read; header width, height, frame count,
// cycles and pause keep their low bits as the format stores them. A file that
// cannot be created fails with "Cannot create file %s", a write that does not
// reach the disk with "Cannot write file %s".
[[nodiscard]] bool WritePictureHeader(const std::string& fileName, const TBitmap& bitmap, PackingMode packingMode,
                                      ExportFormat exportFormat, int frameCount, int headerWidth, int cycles,
                                      int pause);
// The same header written to a stream at its position (the export command
// builds each file in a FileCommit); false, writing nothing, as above.
[[nodiscard]] bool WritePictureHeader(TStream& stream, const TBitmap& bitmap, PackingMode packingMode,
                                      ExportFormat exportFormat, int frameCount, int headerWidth, int cycles,
                                      int pause);

// The colour of pixel k = y × width + x; 0xFFFFFFFF outside the bitmap.
TColor PixelAtIndex(const TBitmap& bitmap, long long index);

// Appends the packed pixels of the bitmap to the existing file; false,
// opening nothing, for a value that is no packing mode. A missing file fails
// with "Cannot open file %s", a write that does not reach the disk with
// "Cannot write file %s".
[[nodiscard]] bool AppendPackedRaster(const std::string& fileName, const TBitmap& bitmap, PackingMode packingMode);
// The same packed pixels written to a stream at its position.
[[nodiscard]] bool AppendPackedRaster(TStream& stream, const TBitmap& bitmap, PackingMode packingMode);

}  // namespace vestrin
