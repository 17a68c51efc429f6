#include "export/picture_header.h"

#include "export/export_settings.h"

namespace vestrin {

namespace {

std::uint8_t LowByte(int value) { return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFu); }
std::uint8_t LowNibble(int value) { return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0x0Fu); }

bool IsPhonePackingMode(int mode) { return mode >= 1 && mode <= 3; }

// "EMS (M)": picture type 4, 3, 2 for packing modes 1, 2, 3; width; height.
std::vector<std::uint8_t> EmsMHeader(const PictureHeaderFields& f) {
  return {static_cast<std::uint8_t>(5 - f.packingMode), LowByte(f.headerWidth), LowByte(f.height)};
}

// "EMA (M)": animation type 8, 7, 6; width; height; frame count; then cycles
// in the low and pause in the high half of one byte.
std::vector<std::uint8_t> EmaMHeader(const PictureHeaderFields& f) {
  const auto timing = static_cast<std::uint8_t>(LowNibble(f.cycles) | (LowNibble(f.pause) << 4));
  return {static_cast<std::uint8_t>(9 - f.packingMode), LowByte(f.headerWidth), LowByte(f.height),
          LowByte(f.frameCount), timing};
}

// "WBMP": type 0, fixed header 0, then width and height as multi-byte integers.
std::vector<std::uint8_t> WbmpHeader(const PictureHeaderFields& f) {
  std::vector<std::uint8_t> bytes = {0x00, 0x00};
  AppendWbmpInteger(bytes, f.headerWidth);
  AppendWbmpInteger(bytes, f.height);
  return bytes;
}

// "EMS (SE)": "EMSR 1", three fixed bytes, width, height, frame count, pause
// and cycles (a whole byte each, pause first), two fixed bytes.
std::vector<std::uint8_t> EmsSeHeader(const PictureHeaderFields& f) {
  // clang-format off
  return {'E', 'M', 'S', 'R', ' ', '1', 0x01, 0x01, 0x00,
          LowByte(f.headerWidth), LowByte(f.height), LowByte(f.frameCount), LowByte(f.pause), LowByte(f.cycles),
          0x80, 0x00};
  // clang-format on
}

}  // namespace

void AppendWbmpInteger(std::vector<std::uint8_t>& out, int value) {
  const auto v = static_cast<std::uint32_t>(value);
  int shift = 28;  // 32 bits need at most five 7-bit groups
  while (shift > 0 && (v >> shift) == 0) shift -= 7;
  for (; shift > 0; shift -= 7) out.push_back(static_cast<std::uint8_t>(0x80u | ((v >> shift) & 0x7Fu)));
  out.push_back(static_cast<std::uint8_t>(v & 0x7Fu));
}

std::optional<std::vector<std::uint8_t>> PictureHeaderBytes(const PictureHeaderFields& fields) {
  switch (fields.exportFormat) {
    case kFormatEmsM:
      if (!IsPhonePackingMode(fields.packingMode)) return std::nullopt;
      return EmsMHeader(fields);
    case kFormatEmaM:
      if (!IsPhonePackingMode(fields.packingMode)) return std::nullopt;
      return EmaMHeader(fields);
    case kFormatWbmp:
      if (fields.packingMode != 4) return std::nullopt;
      return WbmpHeader(fields);
    case kFormatEmsSe:
      return EmsSeHeader(fields);
    default:
      return std::nullopt;
  }
}

}  // namespace vestrin
