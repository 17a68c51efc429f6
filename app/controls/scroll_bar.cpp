/*
 * A scroll bar that reports each change of its value through OnChange, whoever made it. User input
 * comes through valueChanged; SetMin, SetMax and SetPosition go through ProgramWrite(), which
 * mutes that signal and compares the value before and after.
 */
#include "app/controls/scroll_bar.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <QStylePainter>

#include "app/event_guard.h"

namespace vestrin::app {

TScrollBar::TScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  setRange(0, 0);
  setSingleStep(1);
  setPageStep(1);
  // A tab stop, moved with the arrow, page, Home and End keys.
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QScrollBar::valueChanged, this, [this] {
    if (programWrite_ || !OnChange) return;
    RunHandler([this] { OnChange(this); });
  });
}

template <typename Write>
void TScrollBar::ProgramWrite(Write write) {
  // New limits can move the value too: at position 8, SetMax(5) pulls it to 5 and OnChange runs
  // once, while SetMax(20) leaves it and runs nothing.
  const int before = value();
  programWrite_ = true;
  write();
  // Reset before OnChange is called, so that a handler may itself write to the bar.
  programWrite_ = false;
  if (value() != before && OnChange) OnChange(this);
}

void TScrollBar::SetMin(int value) {
  ProgramWrite([&] { setMinimum(value); });
}

void TScrollBar::SetMax(int value) {
  ProgramWrite([&] { setMaximum(value); });
}

void TScrollBar::SetPosition(int value) {
  ProgramWrite([&] { setValue(value); });
}

void TScrollBar::keyPressEvent(QKeyEvent* event) {
  // Qt's scroll bar turns the horizontal arrow keys round.
  SliderAction action = SliderNoAction;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      action = SliderSingleStepSub;
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      action = SliderSingleStepAdd;
      break;
    case Qt::Key_PageUp:
      action = SliderPageStepSub;
      break;
    case Qt::Key_PageDown:
      action = SliderPageStepAdd;
      break;
    case Qt::Key_Home:
      action = SliderToMinimum;
      break;
    case Qt::Key_End:
      action = SliderToMaximum;
      break;
    default:
      // Other keys keep Qt's handling.
      QScrollBar::keyPressEvent(event);
      return;
  }
  // The action changes the value with the signal unmuted, so OnChange runs as it does for the
  // mouse.
  triggerAction(action);
  event->accept();
}

void TScrollBar::paintEvent(QPaintEvent* event) {
  QScrollBar::paintEvent(event);
  if (!hasFocus()) return;
  QStyleOptionSlider slider;
  initStyleOption(&slider);
  QStyleOptionFocusRect focus;
  focus.initFrom(this);
  // The focus frame goes round the slider, not the whole bar, and is drawn after the base class so
  // that it lies on top.
  focus.rect = style()->subControlRect(QStyle::CC_ScrollBar, &slider, QStyle::SC_ScrollBarSlider, this);
  QStylePainter painter(this);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

}  // namespace vestrin::app
