#pragma once
// Bringing a result to another size: the size a scale setting gives, and the
// resampling itself (an average of the covered area when a side shrinks,
// repeated pixels when it grows, so that pixel art stays crisp).

#include <cstdint>
#include <functional>

#include "compose/compose_settings.h"
#include "imaging/bitmap.h"

namespace vestrin {

// A width and height of a result; zero or negative when margins leave
// nothing.
struct ResultSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
  friend bool operator==(const ResultSize&, const ResultSize&) = default;
};

// The size that the scale setting gives a result of `composed` size (both
// sides positive): unchanged for "none"; for "fit" the largest size with
// the proportions kept (the other side rounded to the nearest pixel) that
// fits into width × height, growing or shrinking, each side at least 1; for
// "exact" width × height. Width and height of the setting outside
// 1..kMaxScaleSide are taken as the nearest bound.
// With `group` above 1 (the pixels the colour mode packs together), "fit"
// gives a width of whole groups whenever the box is at least one group
// wide: of the two widths of whole groups around the fitted one that stay
// within the box, the one whose size (height rounded and kept within
// 1..box) is nearest the proportions, the narrower on a tie. So the export's
// widening to whole groups leaves a fitted result as it is, within the box.
[[nodiscard]] ResultSize ScaledSize(ResultSize composed, const ScaleSetting& scale, int group = 0);

// Sets `target` to width × height pixels holding `source` resampled, each
// direction on its own: a side that shrinks averages, per channel, the
// source area that each target pixel covers (edge pixels weighted by the
// part covered, the sum rounded to the nearest value); a side that grows or
// stays takes the source pixel under each target pixel's centre. Reads the
// low 24 bits of the source; writes plain colours. `source` and `target`
// are different bitmaps; width and height are positive.
void ScaleBitmap(const TBitmap& source, TBitmap& target, int width, int height);

// The same for a source of sourceWidth × sourceHeight pixels that is not
// held whole: sourceRow(y) gives row y (sourceWidth colours, valid until the
// next call). Rows are asked for in increasing order, each at most once, so
// the source can be made a band of rows at a time; the result is that of
// ScaleBitmap on a bitmap of those rows.
void ScaleRows(int sourceWidth, int sourceHeight, const std::function<const TColor*(int)>& sourceRow,
               TBitmap& target, int width, int height);

}  // namespace vestrin
