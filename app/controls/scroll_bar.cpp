#include "app/controls/scroll_bar.h"

#include "app/event_guard.h"

namespace vestrin::app {

TScrollBar::TScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
  setRange(0, 0);
  setSingleStep(1);
  setPageStep(1);
  connect(this, &QScrollBar::valueChanged, this, [this] {
    if (programWrite_ || !OnChange) return;
    RunHandler([this] { OnChange(this); });
  });
}

template <typename Write>
void TScrollBar::ProgramWrite(Write write) {
  const int before = value();
  programWrite_ = true;
  write();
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

}  // namespace vestrin::app
