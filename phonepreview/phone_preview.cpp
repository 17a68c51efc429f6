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
  bool FrameWritten(int /*done*/, int /*total*/) override {
    stopped = stopped || (stop && stop());
    return !stopped;
  }

  bool asked = false;
  PreviewStopCheck stop;
  // The export ignores a stop after its last frame; it is kept here.
  bool stopped = false;
};

void StopIfAsked(const PreviewStopCheck& stop) {
  if (stop && stop()) throw PhonePreviewStopped();
}

// The delay of a document frame; 0 for an index that is no frame ("Один"
// with the frame spin beyond the last frame composes the background alone).
int DocumentDelay(const TGIFImage& image, int index) {
  return index >= 0 && index < image.Count() ? image.Frames(index).AnimateInterval() : 0;
}

// Reads one exported file back and appends its frames. A per-frame file
// shows for the delay of the document frame it was made of.
void ReadBack(const ExportedFile& file, bool bitmapFile, int documentDelay, PhonePreview& preview,
              const PreviewStopCheck& stop) {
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
    StopIfAsked(stop);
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

// The preview of the range that begins at document frame `first`.
PhonePreview Make(TGIFImage& image, const ExportSettings& settings, int first, const PreviewStopCheck& stop) {
  PhonePreview preview;
  if (std::optional<Error> refusal = ExportRefusal(image, settings)) {
    preview.refusal = std::move(refusal);
    return preview;
  }
  const ExportFormatInfo* format = FindExportFormat(settings.format);
  MemoryExportSink sink;
  PreviewDialogs dialogs;
  dialogs.stop = stop;
  std::string debugLine;
  if (format == nullptr) return preview;
  const ExportOutcome outcome = WriteExportFiles(image, settings, kPreviewBaseName, sink, dialogs, &debugLine);
  if (outcome == ExportOutcome::kStopped || dialogs.stopped) throw PhonePreviewStopped();
  if (outcome != ExportOutcome::kWritten) return preview;
  preview.widthQuestion = dialogs.asked;
  preview.fileTiming = format->singleFile;

  for (std::size_t k = 0; k < sink.Files().size(); ++k) {
    const ExportedFile& file = sink.Files()[k];
    const auto bytes = static_cast<std::int64_t>(file.bytes.size());
    preview.files.push_back({file.name, bytes});
    preview.totalBytes += bytes;
    if (settings.format == ExportFormat::kGif) {
      ReadBackGif(file, settings.compose.background, preview);
      StopIfAsked(stop);
      continue;
    }
    ReadBack(file, settings.format == ExportFormat::kBmp, DocumentDelay(image, first + static_cast<int>(k)), preview,
             stop);
    StopIfAsked(stop);
  }
  return preview;
}

int FirstFrame(const ExportSettings& settings) { return settings.allFrames ? 0 : settings.currentFrame; }

}  // namespace

PhonePreview MakePhonePreview(TGIFImage& image, const ExportSettings& settings) {
  return Make(image, settings, FirstFrame(settings), {});
}

PhonePreview MakePhonePreview(TGIFImage& image, const ExportSettings& settings, const PreviewStopCheck& stop) {
  return Make(image, settings, FirstFrame(settings), stop);
}

int PhonePreviewFrameCount(const TGIFImage& image, const ExportSettings& settings) {
  if (ExportRefusal(image, settings) || FindExportFormat(settings.format) == nullptr) return 0;
  return settings.allFrames ? image.Count() : 1;
}

PhonePreview MakePhonePreviewFrame(TGIFImage& image, const ExportSettings& settings, int index) {
  PhonePreview preview;
  if (std::optional<Error> refusal = ExportRefusal(image, settings)) {
    preview.refusal = std::move(refusal);
    return preview;
  }
  if (index < 0 || index >= PhonePreviewFrameCount(image, settings)) return preview;
  ExportSettings one = settings;
  one.allFrames = false;
  one.currentFrame = FirstFrame(settings) + index;
  return Make(image, one, one.currentFrame, {});
}

}  // namespace vestrin
