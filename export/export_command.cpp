#include "export/export_command.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "compose/color_reduction.h"
#include "compose/result_pipeline.h"
#include "compose/unpack.h"
#include "export/export_format.h"
#include "export/export_sink.h"
#include "export/output_check.h"
#include "export/picture_files.h"
#include "export/picture_header.h"
#include "export/raster_packer.h"
#include "gifwrite/document_writer.h"
#include "gifwrite/frame_quantizer.h"
#include "gifwrite/gif_stream_writer.h"
#include "imaging/error.h"
#include "imaging/limits.h"
#include "imaging/messages.h"

namespace vestrin {

namespace {

constexpr std::int64_t kMaxOneByteValue = 255;

struct FrameRange {
  int first = 0;
  int last = 0;
  int Count() const { return last - first + 1; }
};

// What the export's checks read of the frames it writes: how many there
// are and the screen they are composed on.
struct ExportedFrames {
  int count = 0;
  int screenWidth = 0;
  int screenHeight = 0;

  static ExportedFrames Of(const TGIFImage& image) { return {image.Count(), image.ScreenWidth(), image.ScreenHeight()}; }
};

FrameRange RangeOf(const ExportedFrames& frames, const ExportSettings& settings) {
  if (!settings.allFrames) return {settings.currentFrame, settings.currentFrame};
  return {0, frames.count - 1};
}

// The next multiple of the group above a width that is not one (13 → 16 with
// group 8, 10 → 12 with group 4).
std::int64_t CorrectedWidth(std::int64_t width, int group) { return (width / group + 1) * group; }

// The largest pause that the four bits of an "EMA (M)" header hold.
constexpr int kMaxEmaPause = 15;

// The result's size as the export writes it: the screen with the margins,
// brought to the scale setting.
ResultSize ResultSizeOf(const ExportedFrames& frames, const ComposeSettings& c) {
  return FinalResultSize(frames.screenWidth, frames.screenHeight, c);
}

// The width the pixel data has: corrected to whole groups when the colour
// mode packs pixels in groups (the width question's Yes, or
// ExportSettings::smoothWidth, which keeps only the header's width).
std::int64_t DataWidth(std::int64_t width, ColorMode colorMode) {
  const int group = PixelGroupWidth(colorMode);
  return (group != 0 && width % group != 0) ? CorrectedWidth(width, group) : width;
}

// The width an animation or picture header carries.
std::int64_t HeaderWidth(std::int64_t width, const ExportSettings& settings) {
  return settings.smoothWidth ? width : DataWidth(width, settings.compose.colorMode);
}

// Why the format does not keep the colour mode. Only "2" fits every
// format; the formats that do not take "64" take "2" alone.
Error ColorModeRefusal(ExportFormat format, const char* formatName, ColorMode colorMode) {
  const bool twoColorsOnly = !ExportFormatFits(format, ColorMode::k64);
  if (colorMode == ColorMode::kAsIs) {
    return Error(twoColorsOnly ? kAsIsNotForTwoColorFormat : kAsIsNotForFormat, formatName);
  }
  return Error(kColorsNotForTwoColorFormat, formatName, ColorModeName(colorMode));
}

// "EMS (M)", "EMA (M)" and "EMS (SE)" keep width, height and frame count in
// one byte each; a result they cannot describe is refused before any file is
// written, instead of a header that contradicts its own data.
std::optional<Error> OneByteRefusal(const ExportedFrames& frames, const ExportSettings& settings,
                                    const ExportFormatInfo& format, FrameRange range) {
  if (!format.oneByteSizes) return std::nullopt;
  const ResultSize size = ResultSizeOf(frames, settings.compose);
  const std::int64_t headerWidth = HeaderWidth(size.width, settings);
  if (headerWidth > kMaxOneByteValue || size.height > kMaxOneByteValue) {
    return Error(kTooLargeForFormat, static_cast<int>(headerWidth), static_cast<int>(size.height), format.name);
  }
  if (format.singleFile && range.Count() > kMaxOneByteValue) {
    return Error(kTooManyFramesForFormat, format.name, range.Count());
  }
  return std::nullopt;
}

// "BMP" and "WBMP" keep sides that a document cannot hold (a WBMP's are
// numbers of any length): a result whose file would not open again is
// refused before any file is written. A "BMP" file has the corrected
// width; a "WBMP" header the width HeaderWidth gives (with "Плавная
// ширина", the composed one).
std::optional<Error> PictureSideRefusal(ResultSize size, const ExportSettings& settings,
                                        const ExportFormatInfo& format) {
  if (settings.format != ExportFormat::kBmp && settings.format != ExportFormat::kWbmp) return std::nullopt;
  if (size.width > kMaxDocumentSide || size.height > kMaxDocumentSide) {
    return Error(kTooLargeForPictureFormat, static_cast<long long>(size.width), static_cast<long long>(size.height),
                 format.name);
  }
  const ColorMode colorMode = settings.compose.colorMode;
  const std::int64_t written =
      settings.format == ExportFormat::kWbmp ? HeaderWidth(size.width, settings) : DataWidth(size.width, colorMode);
  if (written > kMaxDocumentSide) {
    return Error(kWidenedTooLargeForFormat, static_cast<long long>(size.width), PixelGroupWidth(colorMode),
                 static_cast<long long>(written), format.name);
  }
  return std::nullopt;
}

// The files the export writes, in order, with their sizes: every result has
// the size of the screen with the margins, its data the corrected width.
std::vector<PlannedFile> PlannedFiles(const ExportedFrames& frames, const ExportSettings& settings,
                                      const ExportFormatInfo& format, const std::string& baseName, FrameRange range) {
  const ResultSize size = ResultSizeOf(frames, settings.compose);
  const std::int64_t dataWidth = DataWidth(size.width, settings.compose.colorMode);
  const std::optional<PackingMode> packingMode = ExportPackingMode(settings.format, settings.compose.colorMode);
  const int frameCount = format.singleFile ? range.Count() : 0;
  if (settings.format == ExportFormat::kGif) {
    // The most the GIF writer writes: every frame the whole result, with a
    // colour table of its own.
    GifScreenBlock screen;
    screen.globalColors.assign(256, 0);
    screen.loopCount = 0;
    GifFrameBlock frame;
    frame.localColors.assign(256, 0);
    frame.width = static_cast<int>(size.width);
    frame.height = static_cast<int>(size.height);
    return {{ExportFileName(format, baseName, 0),
             GifStreamWriter::ScreenSize(screen) + 1 + range.Count() * GifStreamWriter::FrameSizeBound(frame)}};
  }
  std::int64_t headerBytes = 0;
  std::int64_t frameBytes = TBitmap::BmpFileSize(dataWidth, size.height);
  if (packingMode) {
    const std::optional<std::vector<std::uint8_t>> header = PictureHeaderBytes(
        {*packingMode, settings.format, frameCount, static_cast<int>(HeaderWidth(size.width, settings)),
         static_cast<int>(size.height), settings.cycles, settings.pause});
    headerBytes = static_cast<std::int64_t>(header ? header->size() : 0);
    frameBytes = PackedRasterBytes(dataWidth, size.height, *packingMode);
  }
  if (format.singleFile) return {{ExportFileName(format, baseName, 0), headerBytes + range.Count() * frameBytes}};
  std::vector<PlannedFile> files;
  files.reserve(static_cast<std::size_t>(range.Count()));
  for (int i = range.first; i <= range.last; ++i) {
    files.push_back({ExportFileName(format, baseName, i), headerBytes + frameBytes});
  }
  return files;
}

// The delay of the source's frame `index` in milliseconds, as a GIF export
// gives it to result frame `index`: 0 without one.
int SourceDelay(const TGIFImage* source, int index) {
  return source != nullptr && index < source->Count() ? source->Frames(index).AnimateInterval() : 0;
}

// Writes one result frame: a per-frame file named "%s%04d%s", or the next
// frame of the single animation file, whose header goes in with the first.
// Each file is made in the sink; the animation file is committed in
// Finish(), once every frame its header counts is in. Without a packing mode
// the frames are bitmap files, or for "GIF" the frames of a GIF document,
// written in Finish() with the delays of the source's frames and its loop
// count.
class FrameWriter {
 public:
  FrameWriter(const ExportSettings& settings, const ExportFormatInfo& format, std::string baseName, FrameRange range,
              std::optional<PackingMode> packingMode, ExportSink& sink, const TGIFImage* source)
      : settings_(settings),
        format_(format),
        baseName_(std::move(baseName)),
        frameCount_(range.Count()),
        packingMode_(packingMode),
        sink_(sink),
        source_(source) {}

  void Write(const TBitmap& bitmap, int frameIndex, int headerWidth, bool firstFrame) {
    const std::string name = ExportFileName(format_, baseName_, frameIndex);
    if (settings_.format == ExportFormat::kGif) {
      AddGifFrame(bitmap, frameIndex, firstFrame);
      return;
    }
    if (!packingMode_) {
      const std::unique_ptr<ExportSink::File> file = sink_.Create(name);
      bitmap.SaveToStream(file->Stream());
      file->Commit();
      return;
    }
    if (!format_.singleFile) {
      const std::unique_ptr<ExportSink::File> file = sink_.Create(name);
      WriteHeader(file->Stream(), bitmap, 0, headerWidth);
      AppendRaster(file->Stream(), bitmap);
      file->Commit();
      return;
    }
    if (firstFrame) {
      animation_ = sink_.Create(name);
      WriteHeader(animation_->Stream(), bitmap, frameCount_, headerWidth);
    }
    AppendRaster(animation_->Stream(), bitmap);
    ++framesWritten_;
  }

  // Whether WriteRows writes the frames: a file of each frame's own, a
  // bitmap file or a packed one (the animation files and "GIF" hold
  // several frames and take them whole).
  bool WritesRows() const { return settings_.format != ExportFormat::kGif && !format_.singleFile; }

  // Writes one result frame from its rows, as they are composed, `width`
  // wide: the columns past the rows' own width (the width correction's)
  // take the colour `fill`. The same file as Write gives for the result
  // made whole and widened with that brush colour.
  void WriteRows(ResultCompositor::Rows& rows, int frameIndex, int width, int headerWidth, TColor fill) {
    const std::unique_ptr<ExportSink::File> file = sink_.Create(ExportFileName(format_, baseName_, frameIndex));
    std::vector<TColor> widened;
    if (width != rows.Width()) widened.assign(static_cast<std::size_t>(width), fill);
    const TBitmap::RowAt rowAt = [&](int y) {
      const TColor* row = rows.Row(y);
      if (widened.empty()) return row;
      std::copy_n(row, rows.Width(), widened.data());
      return static_cast<const TColor*>(widened.data());
    };
    if (!packingMode_) {
      TBitmap::SaveRowsToStream(file->Stream(), width, rows.Height(), rowAt);
    } else {
      const std::optional<std::vector<std::uint8_t>> header = PictureHeaderBytes(
          {*packingMode_, settings_.format, 0, headerWidth, rows.Height(), settings_.cycles, settings_.pause});
      std::vector<std::uint8_t> raster;
      if (!header || !PackRows(width, rows.Height(), rowAt, *packingMode_, raster)) {
        throw Error(kNothingWrittenFor, format_.name);
      }
      file->Stream().WriteBuffer(header->data(), header->size());
      file->Stream().WriteBuffer(raster.data(), raster.size());
    }
    file->Commit();
  }

  // The animation file replaces the old one when it holds as many frames as
  // its header says; otherwise it is dropped and the old one stays.
  void Finish() {
    if (gif_ && framesWritten_ == frameCount_) {
      // "Как есть" may give frames of more than 256 colours.
      QuantizeFramesForGif(*gif_, settings_.compose.dither);
      const std::unique_ptr<ExportSink::File> file = sink_.Create(gifName_);
      WriteDocumentGif(*gif_, file->Stream());
      file->Commit();
    }
    gif_.reset();
    if (animation_ && framesWritten_ == frameCount_) animation_->Commit();
    animation_.reset();
  }

 private:
  void AddGifFrame(const TBitmap& bitmap, int frameIndex, bool firstFrame) {
    if (firstFrame) {
      gif_ = std::make_unique<TGIFImage>();
      gifName_ = ExportFileName(format_, baseName_, frameIndex);
      if (source_ != nullptr) {
        gif_->SetLooping(source_->Looping());
        gif_->SetLoopCount(source_->LoopCount());
      }
    }
    gif_->AddFrame(&bitmap).SetAnimateInterval(SourceDelay(source_, frameIndex));
    ++framesWritten_;
  }

  // The export checked the format and packing mode before its dialog, so a
  // header or raster that is not written is a fault of this program: the
  // file is then left out rather than written without it.
  void WriteHeader(TStream& file, const TBitmap& bitmap, int frameCount, int headerWidth) const {
    if (!WritePictureHeader(file, bitmap, *packingMode_, settings_.format, frameCount, headerWidth, settings_.cycles,
                            settings_.pause)) {
      throw Error(kNothingWrittenFor, format_.name);
    }
  }
  void AppendRaster(TStream& file, const TBitmap& bitmap) const {
    if (!AppendPackedRaster(file, bitmap, *packingMode_)) throw Error(kNothingWrittenFor, format_.name);
  }

  const ExportSettings& settings_;
  const ExportFormatInfo& format_;
  std::string baseName_;
  int frameCount_;
  std::optional<PackingMode> packingMode_;
  ExportSink& sink_;
  std::unique_ptr<ExportSink::File> animation_;
  int framesWritten_ = 0;
  const TGIFImage* source_;
  std::unique_ptr<TGIFImage> gif_;
  std::string gifName_;
};

}  // namespace

std::string ExportFileName(const ExportFormatInfo& format, const std::string& baseName, int frameIndex) {
  return OutputFileName(baseName, format.extension, format.singleFile ? std::nullopt : std::optional<int>(frameIndex));
}

std::vector<std::string> ExportFileNames(const TGIFImage& image, const ExportSettings& settings,
                                         const std::string& baseName) {
  const ExportFormatInfo* format = FindExportFormat(settings.format);
  if (format == nullptr || image.Count() == 0) return {};
  const FrameRange range = RangeOf(ExportedFrames::Of(image), settings);
  if (format->singleFile) return {ExportFileName(*format, baseName, range.first)};
  std::vector<std::string> names;
  for (int i = range.first; i <= range.last; ++i) names.push_back(ExportFileName(*format, baseName, i));
  return names;
}

namespace {

std::optional<Error> RefusalFor(const ExportedFrames& frames, const ExportSettings& settings) {
  const ExportFormatInfo* format = FindExportFormat(settings.format);
  const ColorMode colorMode = settings.compose.colorMode;
  if (format == nullptr || *ColorModeName(colorMode) == '\0') return std::nullopt;
  if (!ExportFormatFits(settings.format, colorMode)) {
    return ColorModeRefusal(settings.format, format->name, colorMode);
  }
  if (frames.count == 0) return Error(kNothingToExport);
  const ResultSize size = ResultSizeOf(frames, settings.compose);
  if (size.width <= 0 || size.height <= 0) {
    return Error(kNoPictureLeft, static_cast<long long>(size.width), static_cast<long long>(size.height));
  }
  if (std::optional<Error> refusal = OneByteRefusal(frames, settings, *format, RangeOf(frames, settings))) {
    return refusal;
  }
  if (settings.format == ExportFormat::kGif && (size.width > 65535 || size.height > 65535)) {
    return Error(kTooLargeForGif, static_cast<long long>(size.width), static_cast<long long>(size.height));
  }
  if (std::optional<Error> refusal = PictureSideRefusal(size, settings, *format)) return refusal;
  if (settings.format == ExportFormat::kEmaM && (settings.pause < 0 || settings.pause > kMaxEmaPause)) {
    return Error(kPauseOutOfRange, settings.pause, format->name);
  }
  return std::nullopt;
}

// The result of frame i as rows (ResultPipeline::ComposeResultRows), or
// nullptr when there is no result.
using ComposeRows = std::function<std::unique_ptr<ResultCompositor::Rows>(int index)>;

// compose(i, bitmap): the result of frame i, drawn into the bitmap of the
// frame before (none for the first), or nullptr when there is no result.
using ComposeFrame = std::function<std::unique_ptr<TBitmap>(int index, std::unique_ptr<TBitmap> bitmap)>;
// A compose function of a pipeline of its own, for a run over the frames
// from the start.
using StartComposing = std::function<ComposeFrame()>;

// The results of a GIF export for the GIF writer, composed anew at each
// pass over them. The writing pass tells the dialogs of each frame and
// stops where they ask it to.
class ResultRun final : public GifPictureRun {
 public:
  // Thrown out of the writer where the run ends early.
  struct NoResult {};
  struct Stopped {};

  ResultRun(StartComposing start, FrameRange range, ExportDialogs& dialogs)
      : start_(std::move(start)), range_(range), dialogs_(dialogs) {}

  void Rewind() override {
    // The pipeline of the last pass goes before the next one starts.
    compose_ = nullptr;
    work_.reset();
    compose_ = start_();
    next_ = range_.first;
    ++pass_;
  }
  const TBitmap& Next() override {
    const int index = next_++;
    work_ = compose_(index, std::move(work_));
    if (!work_) throw NoResult{};
    if (pass_ > 1 && !dialogs_.FrameWritten(index - range_.first + 1, range_.Count()) && index < range_.last) {
      throw Stopped{};
    }
    return *work_;
  }

 private:
  StartComposing start_;
  FrameRange range_;
  ExportDialogs& dialogs_;
  ComposeFrame compose_;
  std::unique_ptr<TBitmap> work_;
  int next_ = 0;
  int pass_ = 0;
};

// The results of the range written as one GIF, frame after frame, without
// holding them: with the delays of the source's frames and its loop count.
// None when a frame shows more than 256 colours (nothing is left of the
// file then); the export must then quantize the frames it holds.
std::optional<ExportOutcome> StreamGif(const ExportSettings& settings, const ExportFormatInfo& format,
                                       const std::string& baseName, FrameRange range, ExportSink& sink,
                                       ExportDialogs& dialogs, const TGIFImage* source, const ExportedFrames& frames,
                                       StartComposing start) {
  const ResultSize size = ResultSizeOf(frames, settings.compose);
  GifRunOutline outline;
  outline.width = static_cast<int>(size.width);
  outline.height = static_cast<int>(size.height);
  if (source != nullptr && source->Looping()) outline.loopCount = source->LoopCount();
  for (int i = range.first; i <= range.last; ++i) outline.delays.push_back(SourceDelay(source, i));
  ResultRun run(std::move(start), range, dialogs);
  try {
    const std::unique_ptr<ExportSink::File> file = sink.Create(ExportFileName(format, baseName, range.first));
    WritePictureRunGif(outline, run, file->Stream());
    file->Commit();
  } catch (const ResultRun::NoResult&) {
    return ExportOutcome::kWritten;
  } catch (const ResultRun::Stopped&) {
    return ExportOutcome::kStopped;
  } catch (const Error& error) {
    if (error.Template() != kGifTooManyColors) throw;
    return std::nullopt;
  }
  return ExportOutcome::kWritten;
}

// Composes and writes the frames of the range into the sink:
// compose(i, bitmap) gives the result of frame i, drawn into the bitmap of
// the frame before (none for the first), or nullptr when there is no result.
// Where composeRows is given, a file of one frame ("BMP", "WBMP", "EMS (M)")
// is written from its rows instead, as they are composed: the result is
// never held whole beside the replayed layer and the frame's picture. The
// files are the same. The width question goes to dialogs.AskQuestion.
// A GIF is written as its frames are composed (StreamGif), and only when
// a frame shows more than 256 colours collected whole and quantized.
ExportOutcome WriteFrames(const ExportSettings& settings, const ExportFormatInfo& format, const std::string& baseName,
                          FrameRange range, ExportSink& sink, ExportDialogs& dialogs, const TGIFImage* source,
                          const ExportedFrames& frames, const StartComposing& start,
                          const ComposeRows& composeRows = {}) {
  if (settings.format == ExportFormat::kGif) {
    if (std::optional<ExportOutcome> outcome =
            StreamGif(settings, format, baseName, range, sink, dialogs, source, frames, start)) {
      return *outcome;
    }
  }
  const ComposeFrame compose = start();
  const ColorMode colorMode = settings.compose.colorMode;
  FrameWriter writer(settings, format, baseName, range, ExportPackingMode(settings.format, colorMode), sink, source);
  // A GIF packs no pixels in groups: its width needs no correction.
  const int group = settings.format == ExportFormat::kGif ? 0 : PixelGroupWidth(colorMode);
  // The colour the compositor fills the result with, the tone controls
  // or not; the columns that the width correction adds take it.
  const TColor fill = ReduceColor(settings.compose.background, colorMode, settings.compose.background);

  // One bitmap for the whole run: every frame is composed into the bitmap
  // of the frame before.
  std::unique_ptr<TBitmap> work;
  const bool byRows = composeRows && writer.WritesRows();
  bool firstFrame = true;
  for (int i = range.first; i <= range.last; ++i) {
    std::unique_ptr<ResultCompositor::Rows> rows;
    int width = 0;
    if (byRows) {
      rows = composeRows(i);
      if (!rows) break;
      width = rows->Width();
    } else {
      work = compose(i, std::move(work));
      if (!work) break;
      width = work->Width();
    }

    int headerWidth = width;
    if (group != 0 && width % group != 0) {
      if (firstFrame && !settings.smoothWidth && !dialogs.AskQuestion(kWidthQuestionCaption, kWidthQuestionText)) {
        return ExportOutcome::kDeclined;
      }
      width = static_cast<int>(CorrectedWidth(width, group));
      if (work) {
        work->Canvas().Brush.Color = fill;
        work->SetWidth(width);
      } else {
        // Rows are widened one at a time, but the widened picture is refused
        // where a bitmap of its size would be.
        CheckBitmapSize(width, rows->Height());
      }
    }
    if (!settings.smoothWidth) headerWidth = width;

    if (rows) {
      // The added columns take the fill.
      writer.WriteRows(*rows, i, width, headerWidth, fill);
      // The rows hold the frame's picture: let go before the next frame.
      rows.reset();
    } else {
      writer.Write(*work, i, headerWidth, firstFrame);
    }
    firstFrame = false;
    if (!dialogs.FrameWritten(i - range.first + 1, range.Count()) && i < range.last) {
      writer.Finish();
      return ExportOutcome::kStopped;
    }
  }
  writer.Finish();
  return ExportOutcome::kWritten;
}

// The export of ExportFrames over any result frames (see WriteFrames):
// refusals, the save dialog and the output checks, then the files on disk.
ExportOutcome WriteExport(const ExportedFrames& frames, const TGIFImage& source, const ExportSettings& settings,
                          ExportDialogs& dialogs, const StartComposing& start, const ComposeRows& composeRows = {}) {
  const std::optional<FileIdentity>& sourceFile = source.SourceFile();
  const ColorMode colorMode = settings.compose.colorMode;
  if (std::optional<Error> refusal = RefusalFor(frames, settings)) throw *refusal;
  // What is left not fitting are values that are no format or colour mode.
  if (!ExportFormatFits(settings.format, colorMode)) return ExportOutcome::kNotApplicable;
  const ExportFormatInfo& format = *FindExportFormat(settings.format);

  const std::optional<std::string> baseName = dialogs.ChooseFileName(format.filter, format.extension);
  if (!baseName) return ExportOutcome::kCancelled;

  const FrameRange range = RangeOf(frames, settings);
  const std::vector<PlannedFile> planned = PlannedFiles(frames, settings, format, *baseName, range);
  CheckOutputFiles(planned, sourceFile);
  dialogs.FilesPlanned(planned);
  FileExportSink disk;
  return WriteFrames(settings, format, *baseName, range, disk, dialogs, &source, frames, start, composeRows);
}

// Results of the document's frames, each run over them from a pipeline of
// its own: frame after frame costs one replay step each, and each frame's
// picture is let go once it is drawn.
StartComposing ResultsOf(TGIFImage& image, const ComposeSettings& settings, std::string* debugLine) {
  return [&image, &settings, debugLine]() -> ComposeFrame {
    auto pipeline = std::make_shared<ResultPipeline>(image, FrameOrder::kInOrderOnce);
    return [pipeline, &settings, debugLine](int index, std::unique_ptr<TBitmap> bitmap) {
      return pipeline->ComposeResultFrame(index, std::move(bitmap), settings, debugLine);
    };
  };
}

// The pipeline's results as rows, where it gives them under the settings.
ComposeRows RowsOf(ResultPipeline& pipeline, const ComposeSettings& settings, std::string* debugLine) {
  if (!ResultPipeline::GivesRows(settings)) return {};
  return [&pipeline, &settings, debugLine](int index) {
    return pipeline.ComposeResultRows(index, settings, debugLine);
  };
}

}  // namespace

std::optional<Error> ExportRefusal(const TGIFImage& image, const ExportSettings& settings) {
  return RefusalFor(ExportedFrames::Of(image), settings);
}

ExportOutcome ExportFrames(TGIFImage& image, const ExportSettings& settings, ExportDialogs& dialogs,
                             std::string* debugLine) {
  ResultPipeline rows(image, FrameOrder::kInOrderOnce);
  return WriteExport(ExportedFrames::Of(image), image, settings, dialogs,
                     ResultsOf(image, settings.compose, debugLine), RowsOf(rows, settings.compose, debugLine));
}

ExportOutcome WriteExportFiles(TGIFImage& image, const ExportSettings& settings, const std::string& baseName,
                               ExportSink& sink, ExportDialogs& dialogs, std::string* debugLine) {
  const ExportFormatInfo* format = FindExportFormat(settings.format);
  if (format == nullptr || !ExportFormatFits(settings.format, settings.compose.colorMode)) {
    return ExportOutcome::kNotApplicable;
  }
  const ExportedFrames frames = ExportedFrames::Of(image);
  ResultPipeline rows(image, FrameOrder::kInOrderOnce);
  return WriteFrames(settings, *format, baseName, RangeOf(frames, settings), sink, dialogs, &image, frames,
                     ResultsOf(image, settings.compose, debugLine), RowsOf(rows, settings.compose, debugLine));
}

ExportOutcome ExportUnpackedFrames(TGIFImage& image, const ExportSettings& settings, ExportDialogs& dialogs,
                                   std::string* debugLine) {
  ExportSettings unpacked = settings;
  unpacked.compose.optimization = false;
  // Without frames the rebuild does nothing.
  if (image.Count() == 0) return ExportFrames(image, unpacked, dialogs, debugLine);
  // What the rebuild refuses or fails on, it refuses before anything else,
  // and before the first file is written: every frame is decoded once.
  CheckUnpackable(image);
  // The rebuilt frames hold pictures of the whole screen at (0, 0), or no
  // picture at all when the screen is empty; the screen is then theirs.
  ExportedFrames frames = ExportedFrames::Of(image);
  if (frames.screenWidth == 0 || frames.screenHeight == 0) frames.screenWidth = frames.screenHeight = 0;

  // Each rebuilt picture goes into the one frame of a scratch document, as
  // the rebuild would leave it in frame i, and one pipeline composes the
  // frames from there in turn; the compositor reads nothing but that frame
  // and the screen. The pixels move in and out of the frame without a copy.
  std::optional<UnpackWalk> walk;
  TGIFImage scratch;
  TGIFFrame& holder = scratch.AddFrame(nullptr);
  TBitmap picture;
  const auto load = [&](int index) {
    // The picture's pixels back for the next picture.
    if (holder.CachedBitmap() != nullptr) picture.TakePixels(holder.Bitmap());
    if (index >= image.Count()) {
      // Past the last frame: the result without a frame, on the screen of
      // the rebuilt frames.
      TBitmap blank(frames.screenWidth, frames.screenHeight);
      holder.TakePicture(blank);
      return;
    }
    if (!walk || index < walk->NextFrame()) walk.emplace(image);
    walk->SkipTo(index);
    const TColor transparent = walk->Next(picture);
    holder.TakePicture(picture);
    holder.SetDisposalMethod(dmRestoreBackground);
    holder.SetTransparentColor(transparent);
    holder.SetAnimateInterval(image.Frames(index).AnimateInterval());
  };
  const StartComposing start = [&]() -> ComposeFrame {
    auto pipeline = std::make_shared<ResultPipeline>(scratch);
    pipeline->FeedFrames(image.Count(), load);
    return [pipeline, &unpacked, debugLine](int index, std::unique_ptr<TBitmap> bitmap) {
      return pipeline->ComposeResultFrame(index, std::move(bitmap), unpacked.compose, debugLine);
    };
  };
  return WriteExport(frames, image, unpacked, dialogs, start);
}

}  // namespace vestrin
