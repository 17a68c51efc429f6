/*
 * Reads the command line in two passes over the same set of options. AskedLanguage() looks for
 * --lang alone, so that the translations can be installed; ParseCommandLine() then builds its
 * options afresh, now with translated texts, and gives the full answer. Neither prints or exits:
 * the outcome is returned as a CommandLine, whose exitCode stays empty when the program is to go
 * on and open its window.
 */
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include "vestrin_version.h"

namespace vestrin::app {

namespace {

// Options that Qt's application object takes from the command line itself
// (`vestrin -platform offscreen`, `-style fusion`): accepted and left to it.
// Those after a name take a value.
constexpr const char* kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin",     "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "display",  "geometry",           "style",         "stylesheet", "session",
};
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The parser's own messages come from Qt's translations; the rest of the
// help is the program's.
class Texts {
  // Gives the free functions here a tr() with a fixed translation context.
  Q_DECLARE_TR_FUNCTIONS(vestrin::app::CommandLine)
};

QCommandLineOption ResetSettingsOption() {
  return QCommandLineOption(QStringLiteral("reset-settings"),
                            Texts::tr("Забыть запомненные папки диалогов и список недавних файлов и завершить работу."));
}

// Both passes need the same options; one known to a single pass would be an error in the other.
void AddOptions(QCommandLineParser& parser, const QCommandLineOption& lang) {
  parser.setApplicationDescription(
      Texts::tr("Vestrin: статические и анимационные файлы для мобильных телефонов из файлов GIF."));
  // A single dash may start a whole word: "-platform" is the option platform, not a row of
  // one-letter options.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(lang);
  parser.addOption(ResetSettingsOption());
  for (const char* name : kQtOptionsWithValue) {
    // The value name makes the parser take the next word as well. Without it, "offscreen" in
    // "-platform offscreen" would count as the file to open.
    QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  for (const char* name : kQtFlags) {
    // No value name, so in "-sync a.gif" the second word remains the file.
    QCommandLineOption option(QString::fromLatin1(name));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
  parser.addPositionalArgument(Texts::tr("файл"),
                               Texts::tr("Файл, который открыть при запуске: GIF, файл телефона (EMS, EMA, WBMP) "
                                         "или изображение другого формата."),
                               Texts::tr("[файл]"));
}

CommandLine Mistake(const QString& message) {
  CommandLine result;
  result.exitCode = kExitUsage;
  // The three texts are inserted in one arg() call. Chained calls would also replace a "%2" that
  // happens to stand in the message, for instance in an option the user typed.
  result.output = QStringLiteral("%1: %2\n%3\n")
                      .arg(QCoreApplication::applicationName(), message,
                           Texts::tr("Справка: %1 --help").arg(QCoreApplication::applicationName()));
  return result;
}

QCommandLineOption LanguageOption() {
  return QCommandLineOption(QStringLiteral("lang"),
                            Texts::tr("Язык окна: en (английский) или ru (русский). Без этого параметра окно говорит "
                                      "по-английски, когда язык системы английский, и по-русски при любом другом."),
                            Texts::tr("язык"));
}

}  // namespace

std::optional<Language> AskedLanguage(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption lang = LanguageOption();
  AddOptions(parser, lang);
  // The result is ignored here, because ParseCommandLine() parses the same arguments again and
  // reports the mistake.
  parser.parse(arguments);
  if (!parser.isSet(lang)) return std::nullopt;
  return LanguageFromName(parser.value(lang));
}

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption lang = LanguageOption();
  AddOptions(parser, lang);
  // Parse errors come before everything else, so --help together with an unknown option is a
  // mistake and prints no help.
  if (!parser.parse(arguments)) return Mistake(parser.errorText());
  // --help-all would add Qt's own options, which this program leaves to Qt.
  if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
    CommandLine result;
    result.exitCode = 0;
    result.output = parser.helpText();
    return result;
  }
  // Help has returned by now, so --help with --version prints the help alone.
  if (parser.isSet(QStringLiteral("version"))) {
    CommandLine result;
    result.exitCode = 0;
    result.output = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(), QString::fromLatin1(kVersion));
    return result;
  }
  if (parser.isSet(QStringLiteral("reset-settings"))) {
    CommandLine result;
    result.exitCode = 0;
    // Nothing is erased here; the flag passes the request to the caller. A file name given along
    // with it is not looked at.
    result.resetSettings = true;
    result.output = Texts::tr("Запомненные папки и недавние файлы забыты.") + QLatin1Char('\n');
    return result;
  }
  CommandLine result;
  if (parser.isSet(lang)) {
    const QStringList values = parser.values(lang);
    // The last --lang wins: "--lang en --lang ru" gives ru, as value() does in AskedLanguage().
    // The list can't be empty, since the option is set and was parsed without error.
    result.language = LanguageFromName(values.constLast());
    if (!result.language) {
      return Mistake(Texts::tr("Неизвестный язык \"%1\": допустимы en и ru.").arg(values.constLast()));
    }
  }
  const QStringList files = parser.positionalArguments();
  // A second file is refused rather than dropped: "a.gif b.gif" is answered with the number 2.
  if (files.size() > 1) return Mistake(Texts::tr("Можно открыть только один файл, а названо %1.").arg(files.size()));
  if (!files.isEmpty()) result.fileName = files.constFirst();
  return result;
}

}  // namespace vestrin::app
