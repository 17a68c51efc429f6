#pragma once
// Bitmaps of the core on Qt images.

#include <QImage>
#include <QPoint>

#include "imaging/bitmap.h"

namespace vestrin::app {

// Copies the bitmap opaque onto an RGB32 image with its top-left pixel at
// `at`, clipped to the image.
void DrawBitmap(QImage& target, QPoint at, const TBitmap& bitmap);

// A colour of the core as a Qt colour, and back (flag bits dropped).
QRgb ToQRgb(TColor color);
TColor FromQRgb(QRgb rgb);

}  // namespace vestrin::app
