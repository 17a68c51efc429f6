#include "compose/replay_layer.h"

#include <algorithm>

#include "compose/reduced_draw.h"

namespace vestrin {

namespace {

std::size_t Count(std::int64_t n) { return static_cast<std::size_t>(n); }

}  // namespace

void ReplayLayer::Reset(const Area& region, TColor background) {
  region_ = region;
  background_ = background;
  Clear();
}

void ReplayLayer::Clear() {
  stored_ = Area{};
  pixels_.clear();
}

TColor* ReplayLayer::At(std::int64_t x, std::int64_t y) {
  return pixels_.data() + Count((y - stored_.top) * stored_.Width() + (x - stored_.left));
}

void ReplayLayer::Cover(const Area& rect) {
  if (rect.Empty() || stored_.Contains(rect)) return;
  const Area grown = stored_.Empty() ? rect : stored_.Span(rect);
  std::vector<TColor> pixels(Count(grown.Width() * grown.Height()), background_);
  for (std::int64_t y = stored_.top; y < stored_.bottom; ++y) {
    const TColor* from = At(stored_.left, y);
    std::copy_n(from, Count(stored_.Width()),
                pixels.data() + Count((y - grown.top) * grown.Width() + (stored_.left - grown.left)));
  }
  pixels_ = std::move(pixels);
  stored_ = grown;
}

void ReplayLayer::DrawFrame(const TBitmap& raster, std::int64_t originX, std::int64_t originY,
                            const PixelReducer& reducer) {
  const Placement placement = Placement::Of(raster.Width(), raster.Height(), originX, originY, region_);
  if (placement.Empty()) return;
  Cover(placement.Covered());
  DrawReduced(raster, placement, reducer, true, [&](std::int64_t y) { return At(placement.targetX, y); });
}

void ReplayLayer::FillBackground(const Area& rect) {
  const Area filled = rect.Intersect(stored_);
  if (filled.Empty()) return;
  for (std::int64_t y = filled.top; y < filled.bottom; ++y) {
    std::fill_n(At(filled.left, y), Count(filled.Width()), background_);
  }
}

void ReplayLayer::CopyTo(TBitmap& target) const {
  for (std::int64_t y = stored_.top; y < stored_.bottom; ++y) {
    const TColor* from = pixels_.data() + Count((y - stored_.top) * stored_.Width());
    TColor* to = target.Row(static_cast<int>(y - region_.top)) + (stored_.left - region_.left);
    std::copy_n(from, Count(stored_.Width()), to);
  }
}

}  // namespace vestrin
