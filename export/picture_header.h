#pragma once
// The bytes of the phone picture headers, built in memory.

#include <cstdint>
#include <optional>
#include <vector>

#include "compose/color_reduction.h"
#include "export/export_settings.h"

namespace vestrin {

// The values a header is made of. Every field but the WBMP sizes is a single
// byte and keeps only its low 8 bits (the value modulo 256); nothing here is
// rejected for being too large.
struct PictureHeaderFields {
  PackingMode packingMode = PackingMode::k2Colors;
  ExportFormat exportFormat = ExportFormat::kEmsM;
  int frameCount = 0;  // animation formats only
  int headerWidth = 0;
  int height = 0;
  int cycles = 0;
  int pause = 0;
};

// The header of the export format for the packing mode: "EMS (M)" 3 bytes,
// "EMA (M)" 5, "EMS (SE)" 16, "WBMP" 2 + its two multi-byte integers. None
// when the format has no header for that packing mode ("EMS (M)" and
// "EMA (M)" take modes 1..3, "WBMP" only 4, "EMS (SE)" any, "BMP" and unknown
// formats none).
[[nodiscard]] std::optional<std::vector<std::uint8_t>> PictureHeaderBytes(const PictureHeaderFields& fields);

// Appends a WBMP multi-byte integer: 7-bit groups, most significant first,
// bit 7 set on every byte but the last. Negative values are taken as their
// unsigned 32-bit pattern.
void AppendWbmpInteger(std::vector<std::uint8_t>& out, int value);

}  // namespace vestrin
