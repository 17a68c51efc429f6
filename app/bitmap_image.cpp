/*
 * Converts colours between TColor and QRgb and copies bitmaps onto Qt images. DrawBitmap() clips
 * first, then converts row by row with ToQRgb(), whose result has full alpha.
 */
#include "app/bitmap_image.h"

#include <algorithm>

namespace vestrin::app {

QRgb ToQRgb(TColor color) { return qRgb(GetRValue(color), GetGValue(color), GetBValue(color)); }

TColor FromQRgb(QRgb rgb) {
  return RGB(static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
             static_cast<std::uint8_t>(qBlue(rgb)));
}

void DrawBitmap(QImage& target, QPoint at, const TBitmap& bitmap) {
  const TRect drawn = TRect{at.x(), at.y(), at.x() + bitmap.Width(), at.y() + bitmap.Height()}.Intersect(
      {0, 0, target.width(), target.height()});
  if (drawn.Empty()) return;
  for (int y = drawn.Top; y < drawn.Bottom; ++y) {
    // Skips the pixels cut off at the left: with at.x() = -3, drawn.Left is 0 and the row starts
    // at its pixel 3.
    const TColor* source = bitmap.Row(y - at.y()) + (drawn.Left - at.x());
    auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
    std::transform(source, source + drawn.Width(), line + drawn.Left, ToQRgb);
  }
}

}  // namespace vestrin::app
