/*
 * Answers what each export format can do from one constant table and a few switches over format
 * and colour mode, and builds output file names. ExportPackingMode asks ExportFormatFits, which
 * asks IsColorMode, so a pair is checked before a packing mode is chosen for it. Nothing here
 * keeps state or touches the disk.
 */
#include "export/export_format.h"

#include <array>
#include <cstdio>

namespace vestrin {

namespace {

// Rows stand in the numeric order of ExportFormat, because FindExportFormat uses the enum value as
// the index: kGif = 5 is the last row.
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

// Whether `base` ends with `extension` in any case (ASCII letters only, as
// the extensions are), after something that is no folder's end.
bool EndsWithExtension(const std::string& base, const std::string& extension) {
  if (extension.empty() || base.size() <= extension.size()) return false;
  const std::size_t start = base.size() - extension.size();
  if (base[start - 1] == '/') return false;
  for (std::size_t i = 0; i < extension.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(base[start + i]) != lower(extension[i])) return false;
  }
  return true;
}

}  // namespace

std::string OutputFileName(const std::string& base, const std::string& extension, std::optional<int> frameIndex) {
  const bool typed = EndsWithExtension(base, extension);
  const std::string stem = typed ? base.substr(0, base.size() - extension.size()) : base;
  // Cut from the base, not copied from the extension, to keep the typed case: "d/pic.GIF" with
  // frame 12 splits into "d/pic" and ".GIF" and gives "d/pic0012.GIF".
  const std::string ending = typed ? base.substr(stem.size()) : extension;
  if (!frameIndex) return stem + ending;
  char number[16];
  // Four digits are a minimum: frame 12345 keeps all five.
  std::snprintf(number, sizeof number, "%04d", *frameIndex);
  return stem + number + ending;
}

const ExportFormatInfo* FindExportFormat(ExportFormat format) {
  const auto index = static_cast<std::size_t>(format);
  if (index >= kFormats.size()) return nullptr;
  return &kFormats[index];
}

bool ExportFormatFits(ExportFormat format, ColorMode colorMode) {
  // Without this check kBmp and kGif would accept a value that names no colour mode.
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
    // Only kEmsM, kEmaM and kEmsSe get here, since the fit check has turned unknown formats away.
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
