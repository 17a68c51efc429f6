/*
 * Turns the leading bytes of a phone picture file into a layout and checks that the file's length
 * agrees with it. ReadPhoneHeader clears the fault, hands the bytes to the field reader of the
 * format, then applies the checks and size arithmetic common to all four. Checking stops at the
 * first fault, recorded through Fail and signalled by a false return inside the field readers, so
 * later steps may rely on what earlier ones checked. Bad input is thus reported as a value;
 * ThrowPhoneFault turns it into an exception when the caller wants one.
 */
#include "import/phone_header.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "export/export_format.h"
#include "export/export_settings.h"
#include "export/raster_packer.h"
#include "imaging/error.h"

namespace vestrin {

namespace {

using Kind = PhoneFault::Kind;

constexpr std::array<std::uint8_t, 9> kEmsSeStart = {'E', 'M', 'S', 'R', ' ', '1', 0x01, 0x01, 0x00};
constexpr std::size_t kEmsSeHeaderBytes = 16;
constexpr std::uint8_t kEmsSeByte14 = 0x80;
constexpr std::uint8_t kEmsSeByte15 = 0x00;

// Overwrites all three values, so those a kind does not use read as 0.
void Fail(PhoneFault* fault, Kind kind, std::int64_t a = 0, std::int64_t b = 0, std::int64_t c = 0) {
  fault->kind = kind;
  fault->values[0] = a;
  fault->values[1] = b;
  fault->values[2] = c;
}

bool HeaderComplete(std::span<const std::uint8_t> bytes, std::size_t length, PhoneFault* fault) {
  if (bytes.size() >= length) return true;
  Fail(fault, Kind::kHeaderCut, static_cast<std::int64_t>(bytes.size()));
  return false;
}

// The offset must already lie inside bytes: callers run HeaderComplete first, since nothing is
// checked here.
bool FixedByte(std::span<const std::uint8_t> bytes, std::size_t offset, std::uint8_t expected, PhoneFault* fault) {
  if (bytes[offset] == expected) return true;
  Fail(fault, Kind::kFixedByte, static_cast<std::int64_t>(offset), bytes[offset], expected);
  return false;
}

// A WBMP multi-byte integer at *offset: 7-bit groups, most significant
// first, bit 7 set on every byte but the last. Values beyond 31 bits are
// refused (no picture that large can be held anyway).
bool WbmpInteger(std::span<const std::uint8_t> bytes, std::size_t* offset, std::int64_t* value, PhoneFault* fault) {
  constexpr std::int64_t kLargest = 0x7FFFFFFF;
  std::int64_t v = 0;
  while (true) {
    if (*offset >= bytes.size()) {
      Fail(fault, Kind::kHeaderCut, static_cast<std::int64_t>(bytes.size()));
      return false;
    }
    // Advancing the caller's offset lets the height be read right behind the width and leaves the
    // header's length once both are done.
    const std::uint8_t byte = bytes[(*offset)++];
    v = (v << 7) | (byte & 0x7F);
    // Testing after every group keeps v below 2^31 before the next shift, so v << 7 stays below
    // 2^38 and cannot overflow. The bytes 0x81 0x00 give 1, then 1 * 128 + 0 = 128; leading 0x80
    // bytes add nothing and are accepted.
    if (v > kLargest) {
      Fail(fault, Kind::kHugeNumber);
      return false;
    }
    if ((byte & 0x80) == 0) break;
  }
  *value = v;
  return true;
}

// The header fields of each format; false with *fault set when they are
// wrong in themselves.
bool ReadEmsMFields(std::span<const std::uint8_t> bytes, PhoneLayout& layout, PhoneFault* fault) {
  if (!HeaderComplete(bytes, 3, fault)) return false;
  if (bytes[0] < 2 || bytes[0] > 4) {
    Fail(fault, Kind::kUnknownType, bytes[0]);
    return false;
  }
  // Depends on the numeric values of PackingMode: type 4 becomes 1 and type 2 becomes 3, so
  // renumbering the enum would change how files are read.
  layout.packingMode = static_cast<PackingMode>(5 - bytes[0]);  // picture type 4, 3, 2: 64, 4, 2 colours
  layout.width = bytes[1];
  layout.height = bytes[2];
  layout.dataOffset = 3;
  return true;
}

bool ReadEmaMFields(std::span<const std::uint8_t> bytes, PhoneLayout& layout, PhoneFault* fault) {
  if (!HeaderComplete(bytes, 5, fault)) return false;
  if (bytes[0] < 6 || bytes[0] > 8) {
    Fail(fault, Kind::kUnknownType, bytes[0]);
    return false;
  }
  layout.packingMode = static_cast<PackingMode>(9 - bytes[0]);  // animation type 8, 7, 6: 64, 4, 2 colours
  layout.width = bytes[1];
  layout.height = bytes[2];
  layout.frameCount = bytes[3];
  layout.animation = true;
  // The low four bits are the cycles and the high four the pause: 0x3A means 10 cycles and pause
  // 3.
  layout.cycles = bytes[4] & 0x0F;
  layout.pause = bytes[4] >> 4;
  layout.dataOffset = 5;
  return true;
}

bool ReadEmsSeFields(std::span<const std::uint8_t> bytes, PhoneLayout& layout, PhoneFault* fault) {
  // All 16 bytes are required up front, which makes every fixed index below valid.
  if (!HeaderComplete(bytes, kEmsSeHeaderBytes, fault)) return false;
  for (std::size_t i = 0; i < kEmsSeStart.size(); ++i) {
    if (!FixedByte(bytes, i, kEmsSeStart[i], fault)) return false;
  }
  if (!FixedByte(bytes, 14, kEmsSeByte14, fault) || !FixedByte(bytes, 15, kEmsSeByte15, fault)) return false;
  layout.packingMode = PackingMode::k2Colors;  // two colours, 1 = black
  layout.width = bytes[9];
  layout.height = bytes[10];
  layout.frameCount = bytes[11];
  layout.animation = true;
  // Pause comes before cycles here, each with a whole byte, so both reach 255 where EMA (M) stops
  // at 15.
  layout.pause = bytes[12];
  layout.cycles = bytes[13];
  layout.dataOffset = kEmsSeHeaderBytes;
  return true;
}

bool ReadWbmpFields(std::span<const std::uint8_t> bytes, PhoneLayout& layout, PhoneFault* fault) {
  if (!HeaderComplete(bytes, 2, fault)) return false;
  if (bytes[0] != 0) {
    Fail(fault, Kind::kUnknownType, bytes[0]);
    return false;
  }
  // The fixed header field of type 0 is 0: no extension headers follow.
  if (!FixedByte(bytes, 1, 0x00, fault)) return false;
  std::size_t offset = 2;
  if (!WbmpInteger(bytes, &offset, &layout.width, fault) || !WbmpInteger(bytes, &offset, &layout.height, fault)) {
    return false;
  }
  layout.packingMode = PackingMode::k2ColorsWbmp;  // two colours, 1 = white
  layout.dataOffset = offset;
  return true;
}

}  // namespace

const char* PhoneFormatKey(PhoneFormat format) {
  switch (format) {
    case PhoneFormat::kEmsM:
      return "ems-m";
    case PhoneFormat::kEmaM:
      return "ema-m";
    case PhoneFormat::kEmsSe:
      return "ems-se";
    case PhoneFormat::kWbmp:
      return "wbmp";
  }
  return "";
}

ExportFormat PhoneExportFormat(PhoneFormat format) {
  switch (format) {
    case PhoneFormat::kEmsM:
      return ExportFormat::kEmsM;
    case PhoneFormat::kEmaM:
      return ExportFormat::kEmaM;
    case PhoneFormat::kEmsSe:
      return ExportFormat::kEmsSe;
    case PhoneFormat::kWbmp:
      return ExportFormat::kWbmp;
  }
  return ExportFormat::kBmp;
}

// Dereferences the lookup directly, so the export formats must include an entry for each
// PhoneFormat.
const char* PhoneFormatName(PhoneFormat format) { return FindExportFormat(PhoneExportFormat(format))->name; }

PhoneLayout ReadPhoneHeader(PhoneFormat format, std::span<const std::uint8_t> bytes, PhoneFault* fault) {
  *fault = PhoneFault{};
  PhoneLayout layout;
  bool fields = false;
  switch (format) {
    case PhoneFormat::kEmsM:
      fields = ReadEmsMFields(bytes, layout, fault);
      break;
    case PhoneFormat::kEmaM:
      fields = ReadEmaMFields(bytes, layout, fault);
      break;
    case PhoneFormat::kEmsSe:
      fields = ReadEmsSeFields(bytes, layout, fault);
      break;
    case PhoneFormat::kWbmp:
      fields = ReadWbmpFields(bytes, layout, fault);
      break;
  }
  if (!fields) return layout;
  if (layout.width == 0 || layout.height == 0) {
    Fail(fault, Kind::kZeroSize, layout.width, layout.height);
    return layout;
  }
  // Only the animation readers set the count from the file; the picture formats keep the default 1
  // and pass.
  if (layout.frameCount == 0) {
    Fail(fault, Kind::kNoFrames);
    return layout;
  }
  const PackingGroup group = *PackingGroupOf(layout.packingMode);
  // Width and height are below 2^31: a frame takes less than 2^62 bytes,
  // and only the one-byte formats have more than one frame.
  layout.rowWidth = (layout.width + group.pixels - 1) / group.pixels * group.pixels;
  // rowWidth is a multiple of group.pixels, so the division is exact: 10 pixels in 2 colours
  // become 16, that is 2 bytes a row, and a height of 5 gives 10 bytes.
  layout.frameBytes = layout.rowWidth / group.pixels * group.bytes * layout.height;
  // The subtraction cannot wrap below zero, because a field reader succeeds only after seeing at
  // least dataOffset bytes.
  const std::int64_t data = static_cast<std::int64_t>(bytes.size() - layout.dataOffset);
  const std::int64_t announced = layout.frameBytes * layout.frameCount;
  // The length must match exactly, so one surplus byte is a fault as well. The layout is fully
  // filled in by then.
  if (data != announced) Fail(fault, data < announced ? Kind::kDataShort : Kind::kDataLong, data, announced);
  return layout;
}

void ThrowPhoneFault(const PhoneFault& fault, PhoneFormat format, const std::string& fileName) {
  const char* file = fileName.c_str();
  const char* name = PhoneFormatName(format);
  const auto v = [&fault](int i) { return static_cast<long long>(fault.values[i]); };
  switch (fault.kind) {
    case Kind::kHeaderCut:
      throw Error(kPhoneHeaderCut, file, name, v(0));
    case Kind::kUnknownType:
      throw Error(kPhoneUnknownType, file, v(0));
    case Kind::kFixedByte:
      throw Error(kPhoneFixedByte, file, name, v(0), static_cast<unsigned long long>(fault.values[1]),
                  static_cast<unsigned long long>(fault.values[2]));
    case Kind::kHugeNumber:
      throw Error(kPhoneHugeNumber, file, name);
    case Kind::kZeroSize:
      throw Error(kPhoneZeroSize, file, name, v(0), v(1));
    case Kind::kNoFrames:
      throw Error(kPhoneNoFrames, file, name);
    case Kind::kDataShort:
      throw Error(kPhoneDataShort, file, name, v(0), v(1));
    case Kind::kDataLong:
      throw Error(kPhoneDataLong, file, name, v(0), v(1));
    case Kind::kNone:
      break;
  }
  // Calling with kNone ends here: that is a mistake of the caller and not of the file, so it is
  // not reported as an Error.
  throw std::logic_error("ThrowPhoneFault without a fault");
}

}  // namespace vestrin
