/*
 * Keeps an off-screen picture and copies it to the screen; fresh_ tells whether an exposure must
 * first have OnPaint draw it anew.
 */
#include "app/preview_box.h"

#include <QPainter>

#include "app/event_guard.h"
#include "app/preview_geometry.h"

namespace vestrin::app {

TPaintBox::TPaintBox(QWidget* parent, QSize size)
    : QWidget(parent), picture_(size, QImage::Format_RGB32) {
  setFixedSize(size);
  // The picture covers the whole fixed-size box, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  picture_.fill(Color());
}

QColor TPaintBox::Color() const {
  const QWidget* source = parentWidget() != nullptr ? parentWidget() : this;
  return source->palette().color(QPalette::Active, QPalette::Window);
}

void TPaintBox::Clear() { picture_.fill(Color()); }

void TPaintBox::FillRect(const TRect& rect, QColor color) {
  const TRect clipped = rect.Intersect(TRect{0, 0, picture_.width(), picture_.height()});
  if (clipped.Empty()) return;
  QPainter painter(&picture_);
  painter.fillRect(QRect(clipped.Left, clipped.Top, clipped.Width(), clipped.Height()), color);
}

void TPaintBox::Painted() {
  fresh_ = true;
  // A paint made by the paint event itself is shown by that event; asking
  // for another one there would paint for ever.
  if (!inPaintEvent_) update();
}

void TPaintBox::paintEvent(QPaintEvent* /*event*/) {
  if (!fresh_ && OnPaint) {
    inPaintEvent_ = true;
    // An exception must not pass through Qt's event handling, so it becomes text here;
    // inPaintEvent_ is thereby reset after a failure too.
    const std::string failure = RunCatching([this] { OnPaint(this); });
    inPaintEvent_ = false;
    if (!failure.empty() && OnPaintError) OnPaintError(failure);
  }
  // Cleared even if OnPaint called Painted, so that the next exposure paints anew.
  fresh_ = false;
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

}  // namespace vestrin::app
