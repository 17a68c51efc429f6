#pragma once
// The result as the exported file shows it on a phone: the export of the
// current settings made in memory, through the same path as the export
// command, then read back by the readers of the phone files, so that what is
// shown is what the phone gets. Nothing touches the disk.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/export_settings.h"
#include "gif/gif_image.h"
#include "imaging/bitmap.h"
#include "imaging/error.h"

namespace vestrin {

// The base name the files of a preview are named after, as if the save
// dialog had given it: "preview0000.ems", "preview.ema".
inline constexpr const char* kPreviewBaseName = "preview";

// A file the export would write, with its size in bytes.
struct PreviewFile {
  std::string name;
  std::int64_t bytes = 0;
};

// A frame as read back from the files, and how long it stays, in
// milliseconds as the file or the document gives it.
struct PreviewFrame {
  TBitmap picture;
  int delayMs = 0;
};

struct PhonePreview {
  // Why the export would write nothing (ExportRefusal); the rest is empty.
  std::optional<Error> refusal;
  // The composed width is not a whole number of pixel groups and "Плавная
  // ширина" is off: the export asks its width question first. The preview
  // shows the files that its Yes writes.
  bool widthQuestion = false;
  std::vector<PreviewFile> files;
  std::int64_t totalBytes = 0;
  std::vector<PreviewFrame> frames;
  // "EMA (M)" and "EMS (SE)": the frames play with the pause of the file and
  // end after its cycles (0: endlessly). "GIF": with the file's delays, its
  // loop count made into runs. The per-frame formats hold no timing: their
  // frames play with the delays of the document's frames, endlessly.
  bool fileTiming = false;
  int cycles = 0;
};

// Exports the frames of the range with these settings into memory and reads
// every file back: the phone files through the readers of the phone formats
// (told by content), "BMP" files through the bitmap's BMP reader, the "GIF"
// file through the GIF reader, its frames composed as a GIF viewer shows them. A refusal
// of the export fills `refusal` only. Failures of composing or reading leave
// as vestrin::Error.
PhonePreview MakePhonePreview(TGIFImage& image, const ExportSettings& settings);

}  // namespace vestrin
