#pragma once
// The export formats: their save-dialog filters, file name extensions,
// which colour modes they take and how they pack pixels.

#include <optional>
#include <string>

#include "compose/color_reduction.h"
#include "compose/compose_settings.h"
#include "export/export_settings.h"

namespace vestrin {

struct ExportFormatInfo {
  const char* name;       // as messages name it, e.g. "EMA (M)"
  const char* filter;     // the one entry of the save dialog, e.g. "EMA(WBMP)|*.ema"
  const char* extension;  // appended to the chosen name, e.g. ".ema"
  bool singleFile;        // one file for the whole range (the animation formats)
  bool oneByteSizes;      // width, height and frame count are single bytes
};

// The description of an export format; nullptr for a value that is none.
[[nodiscard]] const ExportFormatInfo* FindExportFormat(ExportFormat format);

// Whether the export command acts for this format and colour mode: kBmp
// and kGif take every colour mode, kEmsM and kEmaM the reduced ones (k64, k4, k2),
// kWbmp and kEmsSe only k2. False for values that are no format or mode.
[[nodiscard]] bool ExportFormatFits(ExportFormat format, ColorMode colorMode);

// How the export command packs the pixels of a format and colour mode that
// fit: "WBMP" in WBMP polarity, the other phone formats in the packing mode
// of the colour mode. None for "BMP" (the bitmap writes its own file), "GIF"
// (the GIF writer encodes the frames) and for a pair that does not fit.
[[nodiscard]] std::optional<PackingMode> ExportPackingMode(ExportFormat format, ColorMode colorMode);

// Pixels in one packing group of a colour mode: 4 for k64 and k4, 8 for k2,
// 0 for kAsIs (no width correction at all).
[[nodiscard]] int PixelGroupWidth(ColorMode colorMode);

// The name of a file of `base` with `extension` (".gif"), and for a file of
// one frame its number before the extension ("out0001.bmp"). A base that
// ends with the extension in any case ("x.GIF") does not get it twice and
// keeps it as written: "x.GIF", "x0001.WBMP". The name is never changed
// otherwise: a file system tells "x.GIF" and "x.gif" apart. A base that is
// nothing but the extension, or a folder and the extension (".gif",
// "d/.gif"), is a name without one.
[[nodiscard]] std::string OutputFileName(const std::string& base, const std::string& extension,
                                         std::optional<int> frameIndex = std::nullopt);

// The colour mode as messages name it: "Как есть", "64", "4", "2"; empty
// for an unknown mode.
[[nodiscard]] const char* ColorModeName(ColorMode colorMode);

}  // namespace vestrin
