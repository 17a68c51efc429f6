#include "export/export_command.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "compose/color_reduction.h"
#include "compose/result_compositor.h"
#include "export/export_format.h"
#include "export/picture_files.h"
#include "imaging/error.h"

namespace vestrin {

namespace {

constexpr std::int64_t kMaxOneByteValue = 255;

struct FrameRange {
  int first = 0;
  int last = 0;
  int Count() const { return last - first + 1; }
};

FrameRange RangeOf(const TGIFImage& image, const ExportSettings& settings) {
  if (!settings.allFrames) return {settings.frameSpin, settings.frameSpin};
  return {0, image.Count() - 1};
}

// The next multiple of the group above a width that is not one (13 → 16 with
// group 8, 10 → 12 with group 4).
std::int64_t CorrectedWidth(std::int64_t width, int group) { return (width / group + 1) * group; }

// "EMS (M)", "EMA (M)" and "EMS (SE)" keep width, height and frame count in
// one byte each; a result they cannot describe is refused before any file is
// written, instead of a header that contradicts its own data.
void CheckOneByteSizes(const TGIFImage& image, const ExportSettings& settings, const ExportFormatInfo& format,
                       FrameRange range) {
  if (!format.oneByteSizes) return;
  const ComposeSettings& c = settings.compose;
  const std::int64_t width = std::int64_t{c.left} + image.ScreenWidth() + c.right;
  const std::int64_t height = std::int64_t{c.top} + image.ScreenHeight() + c.bottom;
  if (width > 0 && height > 0) {
    // The header carries the corrected width unless "Плавная ширина" keeps the
    // composed one.
    const int group = PixelGroupWidth(c.colorMode);
    const std::int64_t headerWidth =
        (group != 0 && width % group != 0 && !settings.smoothWidth) ? CorrectedWidth(width, group) : width;
    if (headerWidth > kMaxOneByteValue || height > kMaxOneByteValue) {
      throw Error(Format(kTooLargeForFormat, static_cast<int>(headerWidth), static_cast<int>(height), format.name));
    }
  }
  if (format.singleFile && range.Count() > kMaxOneByteValue) {
    throw Error(Format(kTooManyFramesForFormat, format.name, range.Count()));
  }
}

// Writes one result frame: a per-frame file named "%s%04d%s", or the next
// frame of the single animation file, whose header goes in with the first.
class FrameWriter {
 public:
  FrameWriter(const ExportSettings& settings, const ExportFormatInfo& format, std::string baseName, FrameRange range)
      : settings_(settings),
        format_(format),
        baseName_(std::move(baseName)),
        frameCount_(range.Count()),
        packingMode_(ExportPackingMode(settings.format, settings.compose.colorMode)) {}

  void Write(const TBitmap& bitmap, int frameIndex, int headerWidth, bool firstFrame) const {
    const std::string name = format_.singleFile ? baseName_ + format_.extension
                                                : Format("%s%04d%s", baseName_.c_str(), frameIndex, format_.extension);
    if (settings_.format == kFormatBmp) {
      bitmap.SaveToFile(name);
      return;
    }
    if (!format_.singleFile || firstFrame) {
      WritePictureHeader(name, bitmap, packingMode_, settings_.format, format_.singleFile ? frameCount_ : 0,
                         headerWidth, settings_.cycles, settings_.pause);
    }
    AppendPackedRaster(name, bitmap, packingMode_);
  }

 private:
  const ExportSettings& settings_;
  const ExportFormatInfo& format_;
  std::string baseName_;
  int frameCount_;
  int packingMode_;
};

}  // namespace

ExportOutcome BSavFrameClick(TGIFImage& image, const ExportSettings& settings, ExportDialogs& dialogs,
                             std::string* debugLine) {
  const int colorMode = settings.compose.colorMode;
  if (!ExportFormatFits(settings.format, colorMode)) return ExportOutcome::kNotApplicable;
  const ExportFormatInfo& format = *FindExportFormat(settings.format);

  const std::optional<std::string> baseName = dialogs.ChooseFileName(format.filter, format.extension);
  if (!baseName) return ExportOutcome::kCancelled;
  if (image.Count() == 0) return ExportOutcome::kNoFrames;

  const FrameRange range = RangeOf(image, settings);
  CheckOneByteSizes(image, settings, format, range);

  const FrameWriter writer(settings, format, *baseName, range);
  const int group = PixelGroupWidth(colorMode);
  // The colour the compositor fills the result with; the columns that the
  // width correction adds take it.
  const TColor fill = ReduceColor(settings.compose.background, colorMode, clNone, settings.compose.background);

  // One compositor and one bitmap for the whole run: every frame is composed
  // into the bitmap of the frame before.
  ResultCompositor compositor(image);
  std::unique_ptr<TBitmap> work;
  bool firstFrame = true;
  for (int i = range.first; i <= range.last; ++i) {
    work = compositor.ComposeResultFrame(i, std::move(work), settings.compose, debugLine);
    if (!work) break;

    int headerWidth = work->Width();
    if (group != 0 && work->Width() % group != 0) {
      if (firstFrame && !settings.smoothWidth && !dialogs.AskQuestion(kWidthQuestionCaption, kWidthQuestionText)) {
        return ExportOutcome::kDeclined;
      }
      work->Canvas().Brush.Color = fill;
      work->SetWidth(static_cast<int>(CorrectedWidth(work->Width(), group)));
    }
    if (!settings.smoothWidth) headerWidth = work->Width();

    writer.Write(*work, i, headerWidth, firstFrame);
    firstFrame = false;
  }
  return ExportOutcome::kWritten;
}

}  // namespace vestrin
