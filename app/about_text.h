#pragma once
// The text of the About window, one entry per line.

#include <QStringList>

namespace vestrin::app {

// 54 lines; most end in a space because the memo wraps them as one text.
QStringList AboutLines();

}  // namespace vestrin::app
