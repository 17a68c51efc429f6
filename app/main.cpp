// vestrin: the desktop window. `vestrin FILE.gif` opens that file at start
// as the load command would after its dialog.

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/app_setup.h"
#include "app/event_guard.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/window_dialogs.h"

int main(int argc, char* argv[]) {
  // Outlives the start-up steps, so that an error escaping them can still be
  // shown in a message box.
  std::unique_ptr<QApplication> application;
  vestrin::app::QtWindowDialogs dialogs(nullptr);
  return vestrin::app::RunStartup(
      [&] {
        application = std::make_unique<QApplication>(argc, argv);
        vestrin::app::ConfigureApplication(*application);
        vestrin::app::TFormM7Main window;
        window.show();
        const QStringList arguments = QApplication::arguments();
        if (arguments.size() > 1) {
          const QString fileName = arguments.at(1);
          QTimer::singleShot(0, &window, [&window, fileName] {
            vestrin::app::RunHandler([&window, fileName] { window.LoadGifFile(fileName); });
          });
        }
        QApplication::exec();
      },
      dialogs, stderr);
}
