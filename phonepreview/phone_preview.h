#pragma once
// The result as the exported file shows it on a phone: the export of the
// current settings made in memory, through the same path as the export
// command, then read back by the readers of the phone files, so that what is
// shown is what the phone gets. Nothing touches the disk.

#include <cstdint>
#include <exception>
#include <functional>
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

// Asked between the frames of a preview being made; true stops it there with
// PhonePreviewStopped.
using PreviewStopCheck = std::function<bool()>;

// A preview whose PreviewStopCheck asked it to stop. Not a failure: nothing
// of it is kept.
class PhonePreviewStopped final : public std::exception {
 public:
  const char* what() const noexcept override { return "phone preview stopped"; }
};

// MakePhonePreview that asks `stop` after each frame written and each file
// read back, and leaves with PhonePreviewStopped when it says so.
PhonePreview MakePhonePreview(TGIFImage& image, const ExportSettings& settings, const PreviewStopCheck& stop);

// How many frames the preview of these settings shows when the export takes
// them: every frame of the document, or the one frame of "Один".
[[nodiscard]] int PhonePreviewFrameCount(const TGIFImage& image, const ExportSettings& settings);

// Frame `index` (from 0) of the preview alone, made by the export of that
// one frame: its picture and delay are those of frames[index] of
// MakePhonePreview, as are refusal, widthQuestion and fileTiming, at the
// cost of one frame (error diffusion still makes the frames before it; see
// ResultPipeline). `files`, `totalBytes` and `cycles` are those of the one
// frame's export, not of the whole range; an index outside the range gives
// no frame.
PhonePreview MakePhonePreviewFrame(TGIFImage& image, const ExportSettings& settings, int index);

}  // namespace vestrin
