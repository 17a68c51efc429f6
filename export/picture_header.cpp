#include "export/picture_header.h"

namespace vestrin {

namespace {

std::uint8_t LowByte(int value) { return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFu); }
std::uint8_t LowNibble(int value) { return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0x0Fu); }

// The picture and animation types of "EMS (M)" and "EMA (M)" for the
// packing modes of the colour modes; none for any other packing mode.
struct PhoneTypes {
  std::uint8_t picture;
  std::uint8_t animation;
};
std::optional<PhoneTypes> PhoneTypesOf(PackingMode mode) {
  switch (mode) {
    case PackingMode::k64Colors:
      return PhoneTypes{4, 8};
    case PackingMode::k4Colors:
      return PhoneTypes{3, 7};
    case PackingMode::k2Colors:
      return PhoneTypes{2, 6};
    default:
      return std::nullopt;
  }
}

// "EMS (M)": picture type; width; height.
std::vector<std::uint8_t> EmsMHeader(const PictureHeaderFields& f, PhoneTypes types) {
  return {types.picture, LowByte(f.headerWidth), LowByte(f.height)};
}

// "EMA (M)": animation type; width; height; frame count; then cycles in the
// low and pause in the high half of one byte.
std::vector<std::uint8_t> EmaMHeader(const PictureHeaderFields& f, PhoneTypes types) {
  const auto timing = static_cast<std::uint8_t>(LowNibble(f.cycles) | (LowNibble(f.pause) << 4));
  return {types.animation, LowByte(f.headerWidth), LowByte(f.height), LowByte(f.frameCount), timing};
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
  const std::optional<PhoneTypes> types = PhoneTypesOf(fields.packingMode);
  switch (fields.exportFormat) {
    case ExportFormat::kEmsM:
      if (!types) return std::nullopt;
      return EmsMHeader(fields, *types);
    case ExportFormat::kEmaM:
      if (!types) return std::nullopt;
      return EmaMHeader(fields, *types);
    case ExportFormat::kWbmp:
      if (fields.packingMode != PackingMode::k2ColorsWbmp) return std::nullopt;
      return WbmpHeader(fields);
    case ExportFormat::kEmsSe:
      return EmsSeHeader(fields);
    default:
      return std::nullopt;
  }
}

}  // namespace vestrin
