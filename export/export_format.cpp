#include "export/export_format.h"

#include <array>

#include "compose/compose_settings.h"
#include "export/export_settings.h"

namespace vestrin {

namespace {

constexpr std::array<ExportFormatInfo, 5> kFormats = {{
    {"EMS (M)", "EMS(WBMP)|*.ems", ".ems", false, true},
    {"EMA (M)", "EMA(WBMP)|*.ema", ".ema", true, true},
    {"BMP", "BMP|*.bmp", ".bmp", false, false},
    {"WBMP", "WBMP|*.wbmp", ".wbmp", false, false},
    {"EMS (SE)", "EMS(WBMP)|*.ems", ".ems", true, true},
}};

bool IsColorMode(int colorMode) { return colorMode >= kColorAsIs && colorMode <= kColor2; }

}  // namespace

const ExportFormatInfo* FindExportFormat(int exportFormat) {
  if (exportFormat < 0 || exportFormat >= static_cast<int>(kFormats.size())) return nullptr;
  return &kFormats[static_cast<std::size_t>(exportFormat)];
}

bool ExportFormatFits(int exportFormat, int colorMode) {
  if (!IsColorMode(colorMode)) return false;
  switch (exportFormat) {
    case kFormatBmp:
      return true;
    case kFormatEmsM:
    case kFormatEmaM:
      return colorMode != kColorAsIs;
    case kFormatWbmp:
    case kFormatEmsSe:
      return colorMode == kColor2;
    default:
      return false;
  }
}

int ExportPackingMode(int exportFormat, int colorMode) {
  switch (exportFormat) {
    case kFormatBmp:
      return 0;
    case kFormatWbmp:
      return 4;
    default:
      return colorMode;
  }
}

int PixelGroupWidth(int colorMode) {
  switch (colorMode) {
    case kColor64:
    case kColor4:
      return 4;
    case kColor2:
      return 8;
    default:
      return 0;
  }
}

}  // namespace vestrin
