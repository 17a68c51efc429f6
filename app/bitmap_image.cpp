#include "app/bitmap_image.h"

#include <algorithm>

namespace vestrin::app {

QRgb ToQRgb(TColor color) { return qRgb(GetRValue(color), GetGValue(color), GetBValue(color)); }

TColor FromQRgb(QRgb rgb) {
  return RGB(static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
             static_cast<std::uint8_t>(qBlue(rgb)));
}

void DrawBitmap(QImage& target, QPoint at, const TBitmap& bitmap) {
  const int left = std::max(0, at.x());
  const int top = std::max(0, at.y());
  const int right = std::min(target.width(), at.x() + bitmap.Width());
  const int bottom = std::min(target.height(), at.y() + bitmap.Height());
  for (int y = top; y < bottom; ++y) {
    const TColor* source = bitmap.Row(y - at.y()) + (left - at.x());
    auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
    std::transform(source, source + (right - left), line + left, ToQRgb);
  }
}

}  // namespace vestrin::app
