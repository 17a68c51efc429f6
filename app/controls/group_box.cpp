#include "app/controls/group_box.h"

namespace vestrin::app {

// Qt already carries a parent's disabled state to its children and gives
// each child its own state back when the parent is enabled again.
TGroupBox::TGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

}  // namespace vestrin::app
