#include "export/export_format.h"

#include <array>

namespace vestrin {

namespace {

constexpr std::array<ExportFormatInfo, 6> kFormats = {{
    {"EMS (M)", "EMS(WBMP)|*.ems", ".ems", false, true},
    {"EMA (M)", "EMA(WBMP)|*.ema", ".ema", true, true},
    {"BMP", "BMP|*.bmp", ".bmp", false, false},
    {"WBMP", "WBMP|*.wbmp", ".wbmp", false, false},
    {"EMS (SE)", "EMS(WBMP)|*.ems", ".ems", true, true},
    {"GIF", "GIF|*.gif", ".gif", true, false},
}};

bool IsColorMode(ColorMode colorMode) {
  switch (colorMode) {
    case ColorMode::kAsIs:
    case ColorMode::k64:
    case ColorMode::k4:
    case ColorMode::k2:
      return true;
  }
  return false;
}

}  // namespace

const ExportFormatInfo* FindExportFormat(ExportFormat format) {
  const auto index = static_cast<std::size_t>(format);
  if (index >= kFormats.size()) return nullptr;
  return &kFormats[index];
}

bool ExportFormatFits(ExportFormat format, ColorMode colorMode) {
  if (!IsColorMode(colorMode)) return false;
  switch (format) {
    case ExportFormat::kBmp:
    case ExportFormat::kGif:
      return true;
    case ExportFormat::kEmsM:
    case ExportFormat::kEmaM:
      return colorMode != ColorMode::kAsIs;
    case ExportFormat::kWbmp:
    case ExportFormat::kEmsSe:
      return colorMode == ColorMode::k2;
  }
  return false;
}

std::optional<PackingMode> ExportPackingMode(ExportFormat format, ColorMode colorMode) {
  if (!ExportFormatFits(format, colorMode)) return std::nullopt;
  switch (format) {
    case ExportFormat::kBmp:
    case ExportFormat::kGif:
      return std::nullopt;
    case ExportFormat::kWbmp:
      return PackingMode::k2ColorsWbmp;
    default:
      return PackingModeFor(colorMode);
  }
}

int PixelGroupWidth(ColorMode colorMode) { return PixelGroupOf(colorMode); }

const char* ColorModeName(ColorMode colorMode) {
  switch (colorMode) {
    case ColorMode::kAsIs:
      return "Как есть";
    case ColorMode::k64:
      return "64";
    case ColorMode::k4:
      return "4";
    case ColorMode::k2:
      return "2";
  }
  return "";
}

}  // namespace vestrin
