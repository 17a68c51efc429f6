#pragma once
// The headers of the phone picture files that the export writes, read back:
// what a header says, where the frames lie, and what is wrong with a file
// whose header or length does not add up.
//
// Every packed row holds the header width rounded up to whole pixel groups
// (4 pixels for 64 and 4 colours, 8 for 2 colours): with "Плавная ширина" the
// header keeps the composed width while the rows carry the corrected one,
// and WBMP rows always end on a byte. The frames read back have the header
// width; the padding pixels at the right of each row are dropped.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "compose/color_reduction.h"
#include "export/export_format.h"
#include "imaging/error.h"
#include "imaging/messages.h"

namespace vestrin {

// The phone formats, with the key that `vestrin-cli` uses for each.
enum class PhoneFormat {
  kEmsM,   // "EMS (M)", "ems-m": one picture
  kEmaM,   // "EMA (M)", "ema-m": an animation, cycles and pause in one byte
  kEmsSe,  // "EMS (SE)", "ems-se": a black-and-white animation, "EMSR 1"
  kWbmp,   // "WBMP", "wbmp": WBMP type 0, one picture
};

// "ems-m", "ema-m", "ems-se", "wbmp".
const char* PhoneFormatKey(PhoneFormat format);
// The item of "Формат" that writes the format: "EMS (M)", ...
const char* PhoneFormatName(PhoneFormat format);
// The export format (item of "Формат") that writes it.
ExportFormat PhoneExportFormat(PhoneFormat format);

// Where a well-formed file's frames lie and what its header says.
struct PhoneLayout {
  PackingMode packingMode{};  // as the export packs
  std::int64_t width = 0;   // header width: the width of the frames read back
  std::int64_t height = 0;
  std::int64_t rowWidth = 0;  // pixels packed a row: width rounded up to whole groups
  int frameCount = 1;       // 1 for the picture formats
  bool animation = false;   // cycles and pause below come from the header
  int cycles = 0;
  int pause = 0;
  std::size_t dataOffset = 0;    // the header's length
  std::int64_t frameBytes = 0;   // packed bytes of one frame
};

// What is wrong with a file, in the order the checks find it.
struct PhoneFault {
  enum class Kind {
    kNone,
    kHeaderCut,      // the file ends inside the header; value: its length
    kUnknownType,    // the type byte is none of the format's; value: the byte
    kFixedByte,      // a fixed header byte differs; values: offset, byte, expected
    kHugeNumber,     // a WBMP size needs more than 31 bits
    kZeroSize,       // values: width, height
    kNoFrames,       // an animation header announcing 0 frames
    kDataShort,      // values: data bytes after the header, bytes announced
    kDataLong,       // the same
  };
  Kind kind = Kind::kNone;
  std::int64_t values[3] = {0, 0, 0};
};

// The header of a file of this format and the length its data must have.
// On a fault, the layout holds what was read so far and *fault says why.
PhoneLayout ReadPhoneHeader(PhoneFormat format, std::span<const std::uint8_t> bytes, PhoneFault* fault);

// The fault as a message naming the file and the format (an unknown type
// byte: the file alone, since the type byte is what tells the format).
[[noreturn]] void ThrowPhoneFault(const PhoneFault& fault, PhoneFormat format, const std::string& fileName);

}  // namespace vestrin
