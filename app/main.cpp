// vestrin: the desktop window. `vestrin FILE.gif` opens that file at start
// as the load command would after its dialog.

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "app/app_setup.h"
#include "app/event_guard.h"
#include "app/main_window.h"

int main(int argc, char* argv[]) {
  try {
    QApplication application(argc, argv);
    vestrin::app::ConfigureApplication(application);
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
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", vestrin::app::ReportText(e.what()).c_str());
  }
  return 0;
}
