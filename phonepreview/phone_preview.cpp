#include "phonepreview/phone_preview.h"

#include <utility>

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
    ReadBack(file, settings.format == ExportFormat::kBmp, DocumentDelay(image, first + static_cast<int>(k)), preview);
  }
  return preview;
}

}  // namespace vestrin
