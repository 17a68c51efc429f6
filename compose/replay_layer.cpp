#include "compose/replay_layer.h"

#include <algorithm>

namespace vestrin {

void ReplayLayer::Reset(const Area& region, TColor uncovered) {
  region_ = region;
  uncovered_ = uncovered;
  Clear();
}

void ReplayLayer::Clear() {
  stored_ = Area{};
  pixels_.clear();
}

void ReplayLayer::Cover(const Area& rect) {
  if (rect.Empty() || stored_.Contains(rect)) return;
  if (stored_.Empty()) {
    // Nothing to keep: the memory of an earlier replay (a layer cleared at a
    // key frame) takes the new area, without a second block beside it.
    pixels_.assign(Count(rect.Width() * rect.Height()), uncovered_);
    stored_ = rect;
    return;
  }
  const Area grown = stored_.Span(rect);
  std::vector<TColor> pixels(Count(grown.Width() * grown.Height()), uncovered_);
  for (std::int64_t y = stored_.Top; y < stored_.Bottom; ++y) {
    std::copy_n(At(stored_.Left, y), Count(stored_.Width()),
                pixels.data() + Count((y - grown.Top) * grown.Width() + (stored_.Left - grown.Left)));
  }
  pixels_ = std::move(pixels);
  stored_ = grown;
}

void ReplayLayer::Fill(const Area& rect, TColor value) {
  // Uncovering needs nothing beyond what is stored: the rest is uncovered.
  if (value != uncovered_) Cover(rect.Intersect(region_));
  const Area filled = rect.Intersect(stored_);
  if (filled.Empty()) return;
  for (std::int64_t y = filled.Top; y < filled.Bottom; ++y) {
    std::fill_n(At(filled.Left, y), Count(filled.Width()), value);
  }
}

void ReplayLayer::CopyRow(std::int64_t y, TColor uncoveredAs, TColor* to) const {
  const TColor* from = At(stored_.Left, y);
  const std::size_t count = Count(stored_.Width());
  if (uncoveredAs == uncovered_) {
    std::copy_n(from, count, to);
    return;
  }
  const TColor uncovered = uncovered_;
  std::transform(from, from + count, to,
                 [uncovered, uncoveredAs](TColor pixel) { return pixel == uncovered ? uncoveredAs : pixel; });
}

}  // namespace vestrin
