#pragma once
// The five export formats of "Формат": their save-dialog filters, file name
// extensions, which colour modes they take and how they pack pixels.

namespace vestrin {

struct ExportFormatInfo {
  const char* name;       // the item of "Формат", e.g. "EMA (M)"
  const char* filter;     // the one entry of the save dialog, e.g. "EMA(WBMP)|*.ema"
  const char* extension;  // appended to the chosen name, e.g. ".ema"
  bool singleFile;        // one file for the whole range (the animation formats)
  bool oneByteSizes;      // width, height and frame count are single bytes
};

// The description of an export format 0..4; nullptr for any other value.
const ExportFormatInfo* FindExportFormat(int exportFormat);

// Whether the export command acts for this format and colour mode: "BMP"
// takes every colour mode, "EMS (M)" and "EMA (M)" the reduced ones, "WBMP"
// and "EMS (SE)" only "2". False for values outside the radio groups.
bool ExportFormatFits(int exportFormat, int colorMode);

// The packing mode that the export command passes for a format and colour
// mode that fit: 4 for "WBMP", the colour mode for the other phone formats,
// 0 for "BMP" (the platform bitmap writes it).
int ExportPackingMode(int exportFormat, int colorMode);

// Pixels in one packing group of a colour mode: 4 for "64" and "4", 8 for
// "2", 0 for "Как есть" (no width correction at all).
int PixelGroupWidth(int colorMode);

}  // namespace vestrin
