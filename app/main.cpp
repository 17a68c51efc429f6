// vestrin: the desktop window. `vestrin FILE.gif` opens that file at start
// as the load command would after its dialog; `vestrin --help` tells the
// rest. SIGTERM, SIGHUP and SIGINT end it cleanly (app/quit_signals.h); every
// other signal that ends it removes the temporary files of the files being
// written first, and a file size limit is a write error with a message. A
// closed pipe on standard output or error does not end it.

#include <QApplication>
#include <QLocale>
#include <csignal>
#include <cstdio>
#include <memory>

#include "app/app_setup.h"
#include "app/command_line.h"
#include "app/file_names.h"
#include "app/language.h"
#include "app/main_window.h"
#include "app/quit_signals.h"
#include "app/window_settings.h"
#include "app/startup.h"
#include "app/window_dialogs.h"
#include "imaging/file_commit.h"

namespace {

vestrin::app::Language WindowLanguage(std::optional<vestrin::app::Language> asked) {
  return vestrin::app::ChooseLanguage(asked, QLocale::system().uiLanguages());
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace vestrin::app;
  // The command line is read before any window exists: help, version and
  // mistakes are answered on the terminal, without a display.
  CommandLine commandLine;
  {
    QCoreApplication reader(argc, argv);
    SetProgramNames();
    // The arguments as given, a file name's bytes kept.
    const QStringList arguments = ArgumentsFromBytes(argc, argv);
    const WindowTranslations translations(WindowLanguage(AskedLanguage(arguments)));
    commandLine = ParseCommandLine(arguments);
    if (commandLine.resetSettings) ForgetWindowSettings();
    if (commandLine.exitCode) {
      std::fputs(commandLine.output.toLocal8Bit().constData(), *commandLine.exitCode == 0 ? stdout : stderr);
      return *commandLine.exitCode;
    }
  }

  // Outlive the start-up steps, so that an error escaping them can still be
  // shown in a message box in the window's language.
  std::unique_ptr<QApplication> application;
  std::unique_ptr<WindowTranslations> translations;
  QtWindowDialogs dialogs(nullptr);
  // The signal that ended the event loop, if one did.
  int quitSignal = 0;
  const int status = RunStartup(
      [&] {
        application = std::make_unique<QApplication>(argc, argv);
        ConfigureApplication(*application);
        const QuitSignals quitSignals;
        vestrin::InstallTemporaryFileCleanup();
        // A write to a pipe nobody reads any more (`vestrin 2>&1 | less`
        // after less ended) fails as a write, instead of ending the window
        // and the user's work with it.
        std::signal(SIGPIPE, SIG_IGN);
        translations = std::make_unique<WindowTranslations>(WindowLanguage(commandLine.language));
        {
          TFormM7Main window;
          window.show();
          OpenAtStart(window, commandLine.fileName);
          QApplication::exec();
        }
        quitSignal = QuitSignalReceived();
      },
      dialogs, stderr);
  translations.reset();
  application.reset();
  EndBySignal(quitSignal);
  return status;
}
