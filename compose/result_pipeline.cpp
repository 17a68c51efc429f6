#include "compose/result_pipeline.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "compose/color_reduction.h"
#include "compose/dither.h"
#include "compose/result_area.h"
#include "compose/tone.h"

namespace vestrin {

ResultSize ComposedSize(int screenWidth, int screenHeight, const ComposeSettings& settings) {
  return {std::int64_t{settings.left} + screenWidth + settings.right,
          std::int64_t{settings.top} + screenHeight + settings.bottom};
}

ResultSize FinalResultSize(int screenWidth, int screenHeight, const ComposeSettings& settings) {
  const ResultSize composed = ComposedSize(screenWidth, screenHeight, settings);
  if (composed.width <= 0 || composed.height <= 0) return composed;
  return ScaledSize(composed, settings.scale, PixelGroupOf(settings.colorMode));
}

bool NeedsResultPasses(const ComposeSettings& settings) {
  return settings.scale.mode != ScaleMode::kNone || !settings.tone.Off() ||
         (settings.dither != DitherMode::kNone && settings.colorMode != ColorMode::kAsIs);
}

ResultPipeline::ResultPipeline(TGIFImage& image, FrameOrder order)
    : image_(image), order_(order), compositor_(image, order) {}

namespace {

bool DiffusesErrors(const ComposeSettings& settings) {
  return settings.colorMode != ColorMode::kAsIs &&
         (settings.dither == DitherMode::kFloydSteinberg || settings.dither == DitherMode::kAtkinson);
}

// The settings of the composition that the passes take on: at its own
// size, unreduced, the tone kept.
ComposeSettings Unreduced(const ComposeSettings& settings) {
  ComposeSettings unreduced = settings;
  unreduced.colorMode = ColorMode::kAsIs;
  unreduced.scale = {};
  unreduced.dither = DitherMode::kNone;
  return unreduced;
}

// The same with the automatic levels counted: the compositor tones the
// frames' pixels as it draws them, the background not.
ComposeSettings Composition(const ComposeSettings& settings, const std::optional<LevelBounds>& levels) {
  ComposeSettings composition = Unreduced(settings);
  if (levels) composition.tone.levels = levels;
  return composition;
}

// The background as the reduction leaves it (the tone leaves it as it is):
// the result's brush colour, for whatever the caller adds around the result
// (the width correction's columns).
TColor BackgroundOf(const ComposeSettings& settings) {
  return ReduceColor(settings.background, settings.colorMode, settings.background);
}

}  // namespace

std::unique_ptr<TBitmap> ResultPipeline::ComposeResultFrame(int frameIndex, std::unique_ptr<TBitmap> bitmap,
                                                            const ComposeSettings& settings,
                                                            std::string* debugLine) {
  if (!NeedsResultPasses(settings)) {
    return compositor_.ComposeResultFrame(Place(frameIndex), std::move(bitmap), settings, debugLine);
  }
  if (DiffusesErrors(settings)) {
    const bool kept = earlierResult_ && earlierSettings_ == settings && earlierFrame_ <= frameIndex;
    if (kept && earlierFrame_ == frameIndex) {
      // The same frame again: the result already made.
      if (!bitmap) bitmap = std::make_unique<TBitmap>();
      bitmap->Assign(*earlierResult_);
      bitmap->Canvas().Brush.Color = earlierResult_->Canvas().Brush.Color;
      return bitmap;
    }
    // Every result follows from the one before, from frame 0 on: the
    // frames between the last one made (or the start) and this one are
    // made first, so that any frame asked for alone is the frame of a run
    // in order.
    int next = kept ? earlierFrame_ + 1 : 0;
    if (!kept) ForgetEarlierFrame();
    for (; next < frameIndex; ++next) {
      if (!ResultOf(next, nullptr, settings, nullptr)) ForgetEarlierFrame();
    }
  }
  return ResultOf(frameIndex, std::move(bitmap), settings, debugLine);
}

bool ResultPipeline::GivesRows(const ComposeSettings& settings) {
  return settings.optimization && settings.scale.mode == ScaleMode::kNone && !DiffusesErrors(settings);
}

std::unique_ptr<ResultCompositor::Rows> ResultPipeline::ComposeResultRows(int frameIndex,
                                                                          const ComposeSettings& settings,
                                                                          std::string* debugLine) {
  if (!GivesRows(settings)) throw std::logic_error("ResultPipeline::ComposeResultRows: settings need whole results");
  if (!NeedsResultPasses(settings)) return compositor_.ComposeResultRows(Place(frameIndex), settings, debugLine);
  // As ResultOf makes the whole result, each row as it is composed: the
  // automatic levels counted first, the composition unreduced with its
  // picture toned, then each row reduced on its own.
  const std::optional<LevelBounds> levels = LevelsFor(settings);
  std::unique_ptr<ResultCompositor::Rows> rows =
      compositor_.ComposeResultRows(Place(frameIndex), Composition(settings, levels), debugLine);
  if (!rows) return rows;
  const PixelReduction reduction(settings.colorMode, settings.dither);
  rows->PassRowsThrough([reduction](TColor* row, int width, int y) { reduction.ReduceRow(row, width, y); },
                        BackgroundOf(settings));
  return rows;
}

std::optional<LevelBounds> ResultPipeline::LevelsFor(const ComposeSettings& settings) {
  if (settings.tone.Off() || !settings.tone.autoLevels) return std::nullopt;
  return AutomaticLevels(settings);
}

LevelBounds ResultPipeline::AutomaticLevels(const ComposeSettings& settings) {
  if (settings.tone.levels) return *settings.tone.levels;
  ComposeSettings unreduced = Unreduced(settings);
  unreduced.tone = {};
  if (levels_ && levelsSettings_ == unreduced) return *levels_;
  // Every frame composed once, the channel values of its picture's pixels
  // counted (the background colour is not the picture's): with
  // optimization a band of rows at a time, as nothing is carried from one
  // frame to the next; without, each frame is composed over the one before.
  ResultCompositor counter(image_, FrameOrder::kInOrderOnce);
  counter.MarkPicturePixels();
  CodeHistogram histogram{};
  std::unique_ptr<TBitmap> frame;
  const int count = FrameCount();
  for (int i = 0; i < count; ++i) {
    if (unreduced.optimization) {
      const std::unique_ptr<ResultCompositor::Rows> rows = counter.ComposeResultRows(Place(i), unreduced, nullptr);
      if (rows) {
        for (int y = 0; y < rows->Height(); ++y) CountCodes(rows->Row(y), rows->Width(), histogram, kPicturePixel);
      }
      continue;
    }
    frame = counter.ComposeResultFrame(Place(i), std::move(frame), unreduced, nullptr);
    if (frame) {
      for (int y = 0; y < frame->Height(); ++y) CountCodes(frame->Row(y), frame->Width(), histogram, kPicturePixel);
    }
  }
  levels_ = AutoLevelBounds(histogram);
  levelsSettings_ = unreduced;
  return *levels_;
}

void ResultPipeline::FeedFrames(int count, FrameLoader load) {
  fedCount_ = count;
  load_ = std::move(load);
  loaded_ = -1;
  levels_.reset();
  ForgetEarlierFrame();
}

int ResultPipeline::FrameCount() const { return fedCount_ >= 0 ? fedCount_ : image_.Count(); }

int ResultPipeline::Place(int frameIndex) {
  if (fedCount_ < 0) return frameIndex;
  if (loaded_ != frameIndex) {
    // Nothing is loaded while the loader fails.
    loaded_ = -1;
    load_(frameIndex);
    loaded_ = frameIndex;
  }
  return frameIndex < fedCount_ ? 0 : image_.Count();
}

void ResultPipeline::ForgetEarlierFrame() {
  earlierSource_.reset();
  earlierResult_.reset();
  earlierFrame_ = -1;
}

std::unique_ptr<TBitmap> ResultPipeline::ResultOf(int frameIndex, std::unique_ptr<TBitmap> bitmap,
                                                  const ComposeSettings& settings, std::string* debugLine) {
  // The automatic levels count every frame: before this frame's composition
  // is made, so that the two are not held at once.
  const std::optional<LevelBounds> levels = LevelsFor(settings);
  const ComposeSettings unreduced = Composition(settings, levels);
  // With frames fed in turn, the screen is that of the frame put in place.
  const int place = Place(frameIndex);

  const ResultSize composedSize = ComposedSize(image_.ScreenWidth(), image_.ScreenHeight(), settings);
  const bool positive = composedSize.width > 0 && composedSize.height > 0;
  const ResultSize size = positive ? ScaledSize(composedSize, settings.scale, PixelGroupOf(settings.colorMode))
                                   : composedSize;
  if (settings.optimization && positive) {
    // Nothing is carried from the frame before: composed in bands, which go
    // into the result as they come, scaled or as they are.
    composed_.reset();
    const std::unique_ptr<ResultCompositor::Rows> rows = compositor_.ComposeResultRows(place, unreduced, debugLine);
    if (!rows) return bitmap;
    if (!bitmap) bitmap = std::make_unique<TBitmap>();
    if (size != composedSize) {
      ScaleRows(rows->Width(), rows->Height(), [&rows](int y) { return rows->Row(y); }, *bitmap,
                static_cast<int>(size.width), static_cast<int>(size.height));
    } else {
      // As assigning the whole composition would leave it: its size, no
      // palette, not monochrome.
      bitmap->Assign(TBitmap());
      bitmap->SetSizeForOverwrite(rows->Width(), rows->Height());
      for (int y = 0; y < rows->Height(); ++y) std::copy_n(rows->Row(y), rows->Width(), bitmap->Row(y));
    }
  } else {
    composed_ = compositor_.ComposeResultFrame(place, std::move(composed_), unreduced, debugLine);
    if (!composed_) return bitmap;
    const ResultSize scaled =
        ScaledSize({composed_->Width(), composed_->Height()}, settings.scale, PixelGroupOf(settings.colorMode));
    if (!bitmap) bitmap = std::make_unique<TBitmap>();
    if (scaled.width == composed_->Width() && scaled.height == composed_->Height()) {
      bitmap->Assign(*composed_);
    } else {
      ScaleBitmap(*composed_, *bitmap, static_cast<int>(scaled.width), static_cast<int>(scaled.height));
    }
  }
  const TColor brush = BackgroundOf(settings);
  if (DiffusesErrors(settings)) {
    const bool follows = earlierResult_ && earlierFrame_ + 1 == frameIndex && earlierSettings_ == settings;
    const EarlierFrame earlier{earlierSource_.get(), earlierResult_.get()};
    // No frame is asked for after the last one of a run in order once: it
    // is not kept, nor copied first to be kept.
    const bool keep = order_ != FrameOrder::kInOrderOnce || frameIndex + 1 < FrameCount();
    std::unique_ptr<TBitmap> source = keep ? std::make_unique<TBitmap>(*bitmap) : nullptr;
    ReduceBitmap(*bitmap, settings.colorMode, settings.dither, follows ? &earlier : nullptr);
    bitmap->Canvas().Brush.Color = brush;
    if (!keep) {
      ForgetEarlierFrame();
      return bitmap;
    }
    earlierSource_ = std::move(source);
    if (!earlierResult_) earlierResult_ = std::make_unique<TBitmap>();
    earlierResult_->Assign(*bitmap);
    earlierResult_->Canvas().Brush.Color = brush;
    earlierFrame_ = frameIndex;
    earlierSettings_ = settings;
    return bitmap;
  }
  ReduceBitmap(*bitmap, settings.colorMode, settings.dither);
  bitmap->Canvas().Brush.Color = brush;
  return bitmap;
}

std::unique_ptr<TBitmap> ResultPipeline::ComposeResultRegion(int frameIndex, const ComposeSettings& settings,
                                                             const TRect& visible, std::string* debugLine) {
  if (!NeedsResultPasses(settings)) {
    return compositor_.ComposeResultRegion(Place(frameIndex), settings, visible, debugLine);
  }
  std::unique_ptr<TBitmap> whole = ComposeResultFrame(frameIndex, nullptr, settings, debugLine);
  if (!whole) return nullptr;
  const Area region = Area{0, 0, whole->Width(), whole->Height()}.Intersect(AreaOf(visible));
  if (region.Empty()) return nullptr;
  auto part = std::make_unique<TBitmap>();
  part->Canvas().Brush.Color = whole->Canvas().Brush.Color;
  part->SetSizeForOverwrite(static_cast<int>(region.Width()), static_cast<int>(region.Height()));
  for (int y = 0; y < part->Height(); ++y) {
    const TColor* from = whole->Row(static_cast<int>(region.Top) + y) + region.Left;
    std::copy(from, from + part->Width(), part->Row(y));
  }
  return part;
}

}  // namespace vestrin
