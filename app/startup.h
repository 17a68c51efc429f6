#pragma once
// The program's start-up guard: the start-up steps and the message loop run
// inside it, and an error that escapes them is printed to `errors` and shown
// in the error message box (when the application object exists by then).

#include <cstdio>
#include <functional>

#include <QString>

namespace vestrin::app {

class TFormM7Main;
class WindowDialogs;

// Runs `steps`; always returns 0, the program's exit code.
int RunStartup(const std::function<void()>& steps, WindowDialogs& dialogs, std::FILE* errors);

// Opens the file named on the command line once the message loop runs, as
// the load command would after its dialog; nothing for an empty name.
void OpenAtStart(TFormM7Main& window, const QString& fileName);

}  // namespace vestrin::app
