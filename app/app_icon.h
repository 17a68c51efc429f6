#pragma once
// The icon of the program and its windows: a phone with a chequered screen
// on a blue tile, drawn like icons/vestrin.svg.

#include <QIcon>

namespace vestrin::app {

QIcon AppIcon();

}  // namespace vestrin::app
