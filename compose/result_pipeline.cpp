#include "compose/result_pipeline.h"

#include <algorithm>

#include "compose/color_reduction.h"
#include "compose/dither.h"
#include "compose/result_area.h"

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
  return settings.scale.mode != ScaleMode::kNone ||
         (settings.dither != DitherMode::kNone && settings.colorMode != ColorMode::kAsIs);
}

ResultPipeline::ResultPipeline(TGIFImage& image) : compositor_(image) {}

std::unique_ptr<TBitmap> ResultPipeline::ComposeResultFrame(int frameIndex, std::unique_ptr<TBitmap> bitmap,
                                                            const ComposeSettings& settings,
                                                            std::string* debugLine) {
  if (!NeedsResultPasses(settings)) {
    return compositor_.ComposeResultFrame(frameIndex, std::move(bitmap), settings, debugLine);
  }
  ComposeSettings unreduced = settings;
  unreduced.colorMode = ColorMode::kAsIs;
  unreduced.scale = {};
  unreduced.dither = DitherMode::kNone;
  composed_ = compositor_.ComposeResultFrame(frameIndex, std::move(composed_), unreduced, debugLine);
  if (!composed_) return bitmap;

  const ResultSize size =
      ScaledSize({composed_->Width(), composed_->Height()}, settings.scale, PixelGroupOf(settings.colorMode));
  if (!bitmap) bitmap = std::make_unique<TBitmap>();
  if (size.width == composed_->Width() && size.height == composed_->Height()) {
    bitmap->Assign(*composed_);
  } else {
    ScaleBitmap(*composed_, *bitmap, static_cast<int>(size.width), static_cast<int>(size.height));
  }
  ReduceBitmap(*bitmap, settings.colorMode, settings.dither);
  bitmap->Canvas().Brush.Color =
      ReduceColor(settings.background, settings.colorMode, clNone, settings.background);
  return bitmap;
}

std::unique_ptr<TBitmap> ResultPipeline::ComposeResultRegion(int frameIndex, const ComposeSettings& settings,
                                                             const TRect& visible, std::string* debugLine) {
  if (!NeedsResultPasses(settings)) {
    return compositor_.ComposeResultRegion(frameIndex, settings, visible, debugLine);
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
