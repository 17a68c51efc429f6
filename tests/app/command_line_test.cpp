// The command line of `vestrin`: the parser in the process, and the real
// program for help, version and mistakes, which must end without a window.

#include "app/command_line.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "app/app_setup.h"
#include "app/language.h"
#include "vestrin_version.h"

namespace vestrin::app {

namespace {

// Checks the command line at two levels: the parsing functions are called directly with argument
// lists, and the built program is started as a child process whose exit code and output are
// compared. RunProgram() gives the child a controlled environment and returns the results in this
// struct. An exit code of -1 stands for a run that did not finish, -2 for a crash, so neither can
// pass for a code the tests expect.
struct Run {
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs the real program with a clean language setting of its own (`locale`
// is LC_ALL; none of the other language variables is set) on the offscreen
// platform. A program that opened a window would not end: the wait ends in a
// failure then. With `configHome`, the program's settings live there.
Run RunProgram(const QStringList& arguments, const QString& locale = QStringLiteral("C.UTF-8"),
               const QString& configHome = QString()) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The child would otherwise inherit the variables of whoever runs the tests, and a LANGUAGE or
  // LANG set there could change the language that `locale` is meant to decide.
  for (const char* name : {"LANGUAGE", "LANG", "LC_MESSAGES", "LC_ALL"}) environment.remove(QString::fromLatin1(name));
  environment.insert(QStringLiteral("LC_ALL"), locale);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // With no `configHome` given, the child keeps whatever XDG_CONFIG_HOME the test run has.
  if (!configHome.isEmpty()) environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(VESTRIN_TEST_PROGRAM), arguments);
  Run run;
  // One minute at most. The result is false as well when the program could not be started, and the
  // caller then gets the -1 of an untouched Run. The second wait lets the killed process end
  // before its QProcess is destroyed.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  // A crash leaves no meaningful exit code, so it gets one of its own.
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

}  // namespace

class CommandLineTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void fileAndLanguage();
  void helpInTheWindowsLanguage();
  void versionFromTheBuild();
  void mistakesEndWithoutAWindow();
  void qtsOwnOptionsAreLeftToQt();
  void resetSettingsForgetsFoldersAndRecentFiles();
};

void CommandLineTest::fileAndLanguage() {
  const QString program = QStringLiteral("vestrin");
  struct Case {
    QStringList arguments;
    std::optional<Language> language;
    QString file;
  };
  // As in main(), the first argument is the program's own name. No language given is nullopt,
  // which differs from a language given that happens to be the default.
  const Case cases[] = {
      {{program}, std::nullopt, {}},
      {{program, QStringLiteral("a.gif")}, std::nullopt, QStringLiteral("a.gif")},
      {{program, QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("a.gif")},
       Language::kEnglish,
       QStringLiteral("a.gif")},
      {{program, QStringLiteral("a.gif"), QStringLiteral("--lang=ru")}, Language::kRussian, QStringLiteral("a.gif")},
      {{program, QStringLiteral("-lang"), QStringLiteral("EN")}, Language::kEnglish, {}},
      // The last --lang counts; "--" ends the options.
      {{program, QStringLiteral("--lang=ru"), QStringLiteral("--lang=en")}, Language::kEnglish, {}},
      {{program, QStringLiteral("--"), QStringLiteral("--help.gif")}, std::nullopt, QStringLiteral("--help.gif")},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    const QString what = c.arguments.join(QLatin1Char(' '));
    // A set exit code means that the program should end at once with `output`. None of these lines
    // may ask for that.
    QVERIFY2(!line.exitCode.has_value(), qPrintable(what + QStringLiteral(": ") + line.output));
    QVERIFY2(line.language == c.language, qPrintable(what));
    QCOMPARE(line.fileName, c.file);
  }
  // The language is found even on a line with a mistake in it, so a message about "--bogus" can be
  // in the language asked for.
  QCOMPARE(AskedLanguage({program, QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--bogus")}),
           std::optional(Language::kEnglish));
  // An unknown language counts here as none asked for; reporting it is left to the full parse.
  QCOMPARE(AskedLanguage({program, QStringLiteral("--lang=xx")}), std::optional<Language>());
  QCOMPARE(AskedLanguage({program}), std::optional<Language>());
}

void CommandLineTest::helpInTheWindowsLanguage() {
  struct Case {
    QStringList arguments;
    QString locale;
    QString expected;  // a text of the help in the language expected
  };
  // English is expected for the en_ locales, Russian for the others, including C and German.
  // --lang wins over the locale, whether it stands before or after --help: "--lang=ru" gives
  // Russian help under en_GB.
  const Case cases[] = {
      {{QStringLiteral("--help")}, QStringLiteral("C.UTF-8"), QStringLiteral("Файл, который открыть при запуске: GIF, файл телефона")},
      {{QStringLiteral("-h")}, QStringLiteral("ru_RU.UTF-8"), QStringLiteral("Язык окна: en (английский)")},
      {{QStringLiteral("--help")}, QStringLiteral("de_DE.UTF-8"), QStringLiteral("Параметры:")},
      {{QStringLiteral("--help")}, QStringLiteral("en_US.UTF-8"), QStringLiteral("File to open at start: a GIF, a phone file")},
      {{QStringLiteral("--help"), QStringLiteral("--lang"), QStringLiteral("en")},
       QStringLiteral("C.UTF-8"),
       QStringLiteral("--lang <language>")},
      {{QStringLiteral("--lang=ru"), QStringLiteral("--help")},
       QStringLiteral("en_GB.UTF-8"),
       QStringLiteral("--lang <язык>")},
      {{QStringLiteral("--help-all")}, QStringLiteral("en_US.UTF-8"), QStringLiteral("-v, --version")},
  };
  for (const Case& c : cases) {
    const Run run = RunProgram(c.arguments, c.locale);
    const QString what = c.arguments.join(QLatin1Char(' ')) + QStringLiteral(" with ") + c.locale;
    QVERIFY2(run.exitCode == 0, qPrintable(what + QStringLiteral(": ") + run.err));
    QVERIFY2(run.out.contains(c.expected), qPrintable(what + QStringLiteral(":\n") + run.out));
    // Option names are the same in both languages, so they can be looked for in each case.
    QVERIFY2(run.out.contains(QStringLiteral("--lang")) && run.out.contains(QStringLiteral("--version")),
             qPrintable(run.out));
    // Help that was asked for goes to standard output. Even a stray warning on the error stream
    // fails the test.
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
  }
}

void CommandLineTest::versionFromTheBuild() {
  for (const char* option : {"--version", "-v"}) {
    const Run run = RunProgram({QString::fromLatin1(option)});
    QCOMPARE(run.exitCode, 0);
    // The whole output is compared, line end included, so no further line may be printed.
    QCOMPARE(run.out, QStringLiteral("vestrin %1\n").arg(QString::fromLatin1(kVersion)));
    QVERIFY(run.err.isEmpty());
  }
  // The version compiled into the header must equal the one that the build hands to this test as a
  // macro.
  QCOMPARE(QString::fromLatin1(kVersion), QStringLiteral(VESTRIN_TEST_PROJECT_VERSION));
}

void CommandLineTest::mistakesEndWithoutAWindow() {
  struct Case {
    QStringList arguments;
    QString locale;
    QString message;
  };
  // A language named with --lang must be known, or the run ends with a mistake: "--lang de" fails,
  // while the locale de_DE in the help test quietly gives Russian.
  const Case cases[] = {
      {{QStringLiteral("--bogus")}, QStringLiteral("en_US.UTF-8"), QStringLiteral("vestrin: Unknown option 'bogus'.")},
      {{QStringLiteral("--bogus"), QStringLiteral("a.gif")},
       QStringLiteral("C.UTF-8"),
       QStringLiteral("vestrin: Неизвестный параметр")},
      {{QStringLiteral("-x")}, QStringLiteral("en_US.UTF-8"), QStringLiteral("vestrin: Unknown option 'x'.")},
      {{QStringLiteral("--lang")},
       QStringLiteral("en_US.UTF-8"),
       QStringLiteral("vestrin: Missing value after '--lang'.")},
      {{QStringLiteral("--lang"), QStringLiteral("de")},
       QStringLiteral("en_US.UTF-8"),
       QStringLiteral("vestrin: Unknown language \"de\": use en or ru.")},
      {{QStringLiteral("--lang=xx")},
       QStringLiteral("C.UTF-8"),
       QStringLiteral("vestrin: Неизвестный язык \"xx\": допустимы en и ru.")},
      {{QStringLiteral("a.gif"), QStringLiteral("b.gif")},
       QStringLiteral("en_US.UTF-8"),
       QStringLiteral("vestrin: Only one file can be opened, but 2 were named.")},
  };
  for (const Case& c : cases) {
    const Run run = RunProgram(c.arguments, c.locale);
    const QString what = c.arguments.join(QLatin1Char(' '));
    // The program's own code for mistakes, so neither a crash (-2) nor a run that had to be killed
    // (-1) passes.
    QVERIFY2(run.exitCode == kExitUsage, qPrintable(what + QStringLiteral(": exit ") + QString::number(run.exitCode)));
    // Just the start is compared, because the hint about --help follows the message.
    QVERIFY2(run.err.startsWith(c.message), qPrintable(what + QStringLiteral(": ") + run.err));
    QVERIFY2(run.err.contains(QStringLiteral("vestrin --help")), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
  }
}

void CommandLineTest::qtsOwnOptionsAreLeftToQt() {
  // -platform and -style take a value each, -reverse takes none. The line must still get as far as
  // --version and end with code 0.
  const Run run = RunProgram({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-style"),
                              QStringLiteral("fusion"), QStringLiteral("-reverse"), QStringLiteral("--version")});
  QCOMPARE(run.exitCode, 0);
  QCOMPARE(run.out, QStringLiteral("vestrin %1\n").arg(QString::fromLatin1(kVersion)));
  // Hidden from the help.
  const Run help = RunProgram({QStringLiteral("--help")});
  QVERIFY(!help.out.contains(QStringLiteral("platform")));
}

void CommandLineTest::resetSettingsForgetsFoldersAndRecentFiles() {
  QTemporaryDir config;
  QVERIFY(config.isValid());
  // The place below XDG_CONFIG_HOME where the program looks for its settings; the run below is
  // given the folder, not this file.
  const QString file = config.filePath(QStringLiteral("vestrin/vestrin.conf"));
  {
    // The inner scope matters: the destructor of QSettings writes the values to disk, and they
    // must be there before the other process starts.
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(QStringLiteral("folders/open"), QStringLiteral("/somewhere"));
    settings.setValue(QStringLiteral("recentFiles"), QStringList{QStringLiteral("/somewhere/a.gif")});
  }
  // Makes sure that there is something to forget; otherwise the check for no keys after the run
  // would prove nothing.
  QCOMPARE(QSettings(file, QSettings::IniFormat).allKeys().size(), 2);

  const Run run = RunProgram({QStringLiteral("--reset-settings")}, QStringLiteral("C.UTF-8"), config.path());
  QCOMPARE(run.exitCode, 0);
  QCOMPARE(run.out, QStringLiteral("Запомненные папки и недавние файлы забыты.\n"));
  // A new QSettings object, so that the keys come from the file as the program left it.
  QVERIFY(QSettings(file, QSettings::IniFormat).allKeys().isEmpty());

  // The help names the option, in each language.
  const Run ru = RunProgram({QStringLiteral("--help")});
  QVERIFY2(ru.out.contains(QStringLiteral("--reset-settings")) && ru.out.contains(QStringLiteral("недавних файлов")),
           qPrintable(ru.out));
  const Run en = RunProgram({QStringLiteral("--help"), QStringLiteral("--lang"), QStringLiteral("en")});
  QVERIFY2(en.out.contains(QStringLiteral("--reset-settings")) && en.out.contains(QStringLiteral("recent files")),
           qPrintable(en.out));
}

}  // namespace vestrin::app

int main(int argc, char* argv[]) {
  // A core application is enough, since the windows, if any, would belong to the child processes.
  QCoreApplication application(argc, argv);
  vestrin::app::SetProgramNames();
  vestrin::app::CommandLineTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "command_line_test.moc"
