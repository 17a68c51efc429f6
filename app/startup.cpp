#include "app/startup.h"

#include <QApplication>
#include <QTimer>

#include "app/event_guard.h"
#include "app/main_window.h"
#include "app/window_dialogs.h"

namespace vestrin::app {

int RunStartup(const std::function<void()>& steps, WindowDialogs& dialogs, std::FILE* errors) {
  const std::string message = RunCatching(steps);
  if (message.empty()) return 0;
  std::fprintf(errors, "%s\n", ReportText(message).c_str());
  std::fflush(errors);
  // A message box needs the application object; an error in its creation is
  // only printed.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) ShowErrorReport(dialogs, message);
  return 0;
}

void OpenAtStart(TFormM7Main& window, const QString& fileName) {
  if (fileName.isEmpty()) return;
  QTimer::singleShot(0, &window,
                     [&window, fileName] { RunHandler([&window, fileName] { window.LoadGifFile(fileName); }); });
}

}  // namespace vestrin::app
