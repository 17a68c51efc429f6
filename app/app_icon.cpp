/*
 * Draws the program's icon in code at six sizes and hands out one shared QIcon. DrawIcon() paints
 * each size from the same coordinates, so the shapes stay sharp instead of being scaled from one
 * bitmap.
 */
#include "app/app_icon.h"

#include <QPainter>
#include <QPixmap>

namespace vestrin::app {

namespace {

// The picture on a 64 × 64 grid, scaled to `size`.
QPixmap DrawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 64.0, size / 64.0);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x2b, 0x57, 0x97));
  painter.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
  painter.setBrush(QColor(0xf0, 0xf0, 0xf0));
  painter.drawRoundedRect(QRectF(20, 8, 24, 48), 4, 4);
  painter.setBrush(QColor(0x1e, 0x1e, 0x1e));
  painter.drawRect(QRectF(23, 13, 18, 24));
  painter.setBrush(Qt::white);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Even sums get a white square, which leaves 6 of the 12 cells dark. The 3 by 4 squares of 6
      // units fill the 18 by 24 screen exactly.
      if ((row + column) % 2 == 0) painter.drawRect(QRectF(23 + 6 * column, 13 + 6 * row, 6, 6));
    }
  }
  painter.setBrush(QColor(0x2b, 0x57, 0x97));
  painter.drawEllipse(QPointF(32, 46.5), 3.5, 3.5);
  return pixmap;
}

}  // namespace

QIcon AppIcon() {
  // Drawn at the first call, which needs the application object because it makes pixmaps.
  static const QIcon icon = [] {
    QIcon result;
    for (const int size : {16, 24, 32, 48, 64, 128}) result.addPixmap(DrawIcon(size));
    return result;
  }();
  return icon;
}

}  // namespace vestrin::app
