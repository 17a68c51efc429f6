#pragma once
// Phone picture files: headers and packed rasters.

#include <string>

#include "imaging/bitmap.h"
#include "imaging/stream.h"

namespace vestrin {

// Packing modes: 1 = 64 colours (6 bits), 2 = 4 colours (2 bits),
// 3 = 2 colours (1 bit), 4 = 2 colours in WBMP polarity (white = 1).

// Creates (or empties) the file and writes the header of the export format;
// false, touching no file, when the format has no header for the packing
// mode. Only the bitmap's height is read; header width, height, frame count,
// cycles and pause keep their low bits as the format stores them. A file that
// cannot be created fails with "Cannot create file %s", a write that does not
// reach the disk with "Cannot write file %s".
bool WritePictureHeader(const std::string& fileName, const TBitmap& bitmap, int packingMode, int exportFormat,
                        int frameCount, int headerWidth, int cycles, int pause);
// The same header written to a stream at its position (the export command
// builds each file in a FileCommit); false, writing nothing, as above.
bool WritePictureHeader(TStream& stream, const TBitmap& bitmap, int packingMode, int exportFormat, int frameCount,
                        int headerWidth, int cycles, int pause);

// The colour of pixel k = y × width + x; 0xFFFFFFFF outside the bitmap.
TColor PixelAtIndex(const TBitmap& bitmap, long long index);

// Appends the packed pixels of the bitmap to the existing file; false,
// opening nothing, for a packing mode outside 1..4. A missing file fails with
// "Cannot open file %s", a write that does not reach the disk with
// "Cannot write file %s".
bool AppendPackedRaster(const std::string& fileName, const TBitmap& bitmap, int packingMode);
// The same packed pixels written to a stream at its position.
bool AppendPackedRaster(TStream& stream, const TBitmap& bitmap, int packingMode);

}  // namespace vestrin
