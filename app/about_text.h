#pragma once
// The text of the About window, one entry per line, in the window's
// language.

#include <QStringList>

namespace vestrin::app {

// 51 lines; most end in a space because the memo wraps them as one text.
// Line 2 gives the version of this build, line 11 the library it is built
// with (Qt, the version it runs with, and its licence).
QStringList AboutLines();

}  // namespace vestrin::app
