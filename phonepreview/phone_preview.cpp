#include "phonepreview/phone_preview.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "compose/animation_canvas.h"
#include "export/export_command.h"
#include "export/export_format.h"
#include "export/export_sink.h"
#include "import/picture_file.h"
#include "imaging/stream.h"

namespace vestrin {

namespace {

// The export's dialogs as the preview answers them: no save dialog is run
// (the files are named after kPreviewBaseName), and the width question is
// answered Yes and noted.
class PreviewDialogs final : public ExportDialogs {
 public:
  std::optional<std::string> ChooseFileName(const std::string& /*filter*/,
                                            const std::string& /*extension*/) override {
    return kPreviewBaseName;
  }
  bool AskQuestion(const std::string& /*caption*/, const std::string& /*text*/) override {
    asked = true;
    return true;
  }

  bool asked = false;
};

// The delay of a document frame; 0 for an index that is no frame ("Один"
// with the frame spin beyond the last frame composes the background alone).
int DocumentDelay(const TGIFImage& image, int index) {
  return index >= 0 && index < image.Count() ? image.Frames(index).AnimateInterval() : 0;
}

// Reads one exported file back and appends its frames. A per-frame file
// shows for the delay of the document frame it was made of.
void ReadBack(const ExportedFile& file, bool bitmapFile, int documentDelay, PhonePreview& preview) {
  if (bitmapFile) {
    TMemoryStream stream(file.bytes);
    PreviewFrame frame{TBitmap(), documentDelay};
    frame.picture.LoadFromStream(stream);
    preview.frames.push_back(std::move(frame));
    return;
  }
  TGIFImage read;
  ReadPictureBytes(read, file.bytes, file.name);
  if (preview.fileTiming) preview.cycles = read.RepeatCount();
  for (int i = 0; i < read.Count(); ++i) {
    TGIFFrame& frame = read.Frames(i);
    preview.frames.push_back({frame.Bitmap(), preview.fileTiming ? frame.AnimateInterval() : documentDelay});
  }
}

// Reads the exported GIF back and appends what it shows frame by frame: the
// frames drawn in turn as any GIF viewer draws them (the writer stores each
// frame as the rectangle that changed), where nothing is drawn the result's
// background. The frames play with the file's delays, as often as its loop
// extension says: without one once, with a count of 0 endlessly, with n the
// first run and n repeats.
void ReadBackGif(const ExportedFile& file, TColor background, PhonePreview& preview) {
  TGIFImage read;
  ReadPictureBytes(read, file.bytes, file.name);
  preview.cycles = !read.Looping() ? 1 : read.RepeatCount() == 0 ? 0 : read.RepeatCount() + 1;
  AnimationCanvas canvas;
  for (int i = 0; i < read.Count(); ++i) {
    canvas.Show(read, i);
    TBitmap picture(canvas.Width(), canvas.Height(), background);
    const std::vector<std::uint32_t>& pixels = canvas.Pixels();
    for (int y = 0; y < canvas.Height(); ++y) {
      TColor* row = picture.Row(y);
      const std::uint32_t* shown = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.Width());
      for (int x = 0; x < canvas.Width(); ++x) {
        const std::uint32_t argb = shown[x];
        if ((argb >> 24) == 0) continue;
        row[x] = ((argb & 0xFFu) << 16) | (argb & 0xFF00u) | ((argb >> 16) & 0xFFu);
      }
    }
    preview.frames.push_back({std::move(picture), read.Frames(i).AnimateInterval()});
  }
}

}  // namespace

PhonePreview MakePhonePreview(TGIFImage& image, const ExportSettings& settings) {
  PhonePreview preview;
  if (std::optional<Error> refusal = ExportRefusal(image, settings)) {
    preview.refusal = std::move(refusal);
    return preview;
  }
  const ExportFormatInfo* format = FindExportFormat(settings.format);
  MemoryExportSink sink;
  PreviewDialogs dialogs;
  std::string debugLine;
  if (format == nullptr ||
      WriteExportFiles(image, settings, kPreviewBaseName, sink, dialogs, &debugLine) != ExportOutcome::kWritten) {
    return preview;
  }
  preview.widthQuestion = dialogs.asked;
  preview.fileTiming = format->singleFile;

  const int first = settings.allFrames ? 0 : settings.currentFrame;
  for (std::size_t k = 0; k < sink.Files().size(); ++k) {
    const ExportedFile& file = sink.Files()[k];
    const auto bytes = static_cast<std::int64_t>(file.bytes.size());
    preview.files.push_back({file.name, bytes});
    preview.totalBytes += bytes;
    if (settings.format == ExportFormat::kGif) {
      ReadBackGif(file, settings.compose.background, preview);
      continue;
    }
    ReadBack(file, settings.format == ExportFormat::kBmp, DocumentDelay(image, first + static_cast<int>(k)), preview);
  }
  return preview;
}

}  // namespace vestrin
