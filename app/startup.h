#pragma once
// The program's start-up guard: the start-up steps and the message loop run
// inside it, and an error that escapes them is printed to `errors` and shown
// in the error message box (when the application object exists by then).

#include <cstdio>
#include <functional>

namespace vestrin::app {

class WindowDialogs;

// Runs `steps`; always returns 0, the program's exit code.
int RunStartup(const std::function<void()>& steps, WindowDialogs& dialogs, std::FILE* errors);

}  // namespace vestrin::app
