#pragma once
// Value types of the GIF document: versions, disposal methods, colour tables,
// extension blocks and the shared document data and encoded items.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/color.h"
#include "imaging/error.h"
#include "imaging/stream.h"

namespace vestrin {

enum TGIFVersion : std::uint8_t { gvUnknown = 0, gv87a = 1, gv89a = 2 };

enum TDisposalMethod : std::uint8_t {
  dmUndefined = 0,
  dmLeave = 1,
  dmRestoreBackground = 2,
  dmRestorePrevious = 3,
  dmReserved4 = 4,
  dmReserved5 = 5,
  dmReserved6 = 6,
  dmReserved7 = 7,
};

enum TExtensionKind : std::uint8_t {
  ekGraphicControl = 0,  // label 0xF9
  ekPlainText = 1,       // label 0x01
  ekApplication = 2,     // label 0xFF
  ekComment = 3,         // label 0xFE
};

// "" for gvUnknown, "87a", "89a".
const char* GIFVersionName(TGIFVersion version);

// The smallest b in 1..8 with 2^b = count; any other count fails with
// "Неверное число цветов; должно быть степенью числа 2".
int BitsForColorCount(int count);

// Largest loop count a document keeps.
inline constexpr int kMaxRepeatCount = 30000;
// Largest loop count a GIF's loop block holds.
inline constexpr int kMaxLoopCount = 65535;
// Longest delay of a frame in milliseconds: the 65535 hundredths of a
// second a graphic control block holds.
inline constexpr int kMaxFrameDelay = 655350;

// Process-wide tolerance switch: while true (always, in Vestrin), damaged
// image data marks the frame corrupted instead of failing. Only the default
// of GifReadOptions::keepDamagedImages (gif/gif_read_options.h): a document
// read with options of its own does not look at it.
extern bool GIFLoadCorrupted;

struct TGIFColorItem {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
};

struct TGIFColorTable {
  std::int32_t Count = 0;  // 0: no table; else a power of two 2..256
  std::array<TGIFColorItem, 256> Colors{};
};

// The TColor of a colour table entry: red + green × 256 + blue × 65536.
constexpr TColor EntryColor(const TGIFColorItem& item) { return RGB(item.Red, item.Green, item.Blue); }

// Document-wide data, shared between documents.
struct TGIFData {
  std::vector<std::string> Comment;
  std::uint8_t AspectRatio = 0;
  std::uint8_t BitsPerPixel = 0;
  std::uint8_t ColorResolution = 0;
  TGIFColorTable ColorTable;
};

// The encoded picture of a frame, shared between frames. Released (its data
// cut to size 0) when the last frame holding it goes.
struct TGIFItem {
  ~TGIFItem() {
    if (EncodedData) EncodedData->Clear();
  }
  // Minimum code size byte, then the image's data sub-blocks as in the file;
  // none for a frame not read from a file.
  std::unique_ptr<TMemoryStream> EncodedData;
  std::int32_t ImageWidth = 0;
  std::int32_t ImageHeight = 0;
  std::uint8_t PackedFields = 0;
  // The image descriptor gave a width or height of 0, which the size above
  // takes from the screen: the data holds no picture of that size.
  bool SideFromScreen = false;
  std::uint8_t BitsPerPixel = 0;  // 1..8; 0 when no colour table applies
  // The frame's own colour table, or the document's global one shared by
  // every frame without a table of its own (a frame holds no copy of it);
  // none when no table applies.
  std::shared_ptr<const TGIFColorTable> Colors;

  // The table that applies; an empty one (Count 0) when none does.
  const TGIFColorTable& ColorTable() const { return Colors ? *Colors : kNoColorTable; }

 private:
  static inline const TGIFColorTable kNoColorTable{};
};

// One extension block kept with a frame (graphic control or comment).
struct TExtension {
  TExtensionKind Kind = ekGraphicControl;
  std::optional<std::vector<std::string>> SubBlocks;  // none for graphic control
  std::array<std::uint8_t, 13> Header{};
};

using TExtensionList = std::vector<std::unique_ptr<TExtension>>;

}  // namespace vestrin
