// The window in its two languages: the choice of the language, the English
// translation of every text (window, tooltips, About, messages of the core)
// with conversions that stay as in the original, Qt's own translations for
// the Russian window, the tooltips, the title and the About text.

#include "app/language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTranslator>
#include <QXmlStreamReader>
#include <memory>

#include "app/about_form.h"
#include "app/about_text.h"
#include "app/app_setup.h"
#include "app/controls/group_box.h"
#include "app/controls/radio_group.h"
#include "app/controls/spin_edit.h"
#include "app/dialog_components.h"
#include "app/error_translation.h"
#include "app/event_guard.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "export/export_command.h"
#include "gif/gif_image.h"
#include "imaging/error.h"
#include "imaging/messages.h"
#include "tests/app/window_controls.h"
#include "tests/app/window_test_support.h"
#include "tests/support/gif_builder.h"
#include "vestrin_version.h"

namespace vestrin::app {

namespace {

// One letter of the Cyrillic block U+0400 to U+04FF is enough for true. The expression is static,
// so it is compiled once however many texts are checked.
bool HasCyrillic(const QString& text) {
  static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
  return text.contains(cyrillic);
}

// Every text that the window shows, with where it is.
QList<QPair<QString, QString>> WindowTexts(const TFormM7Main& window) {
  QList<QPair<QString, QString>> texts;
  // Climbs to the nearest ancestor that has a name, so an unnamed child is reported under the name
  // of what holds it. With no named ancestor the result is empty and the text is still listed.
  const auto name = [](const QObject* object) {
    for (; object != nullptr; object = object->parent()) {
      if (!object->objectName().isEmpty()) return object->objectName();
    }
    return QString();
  };
  // The search goes through all levels of children. The checks below are separate ifs, not a
  // chain, so one widget can add both its caption and its tooltip. Empty captions are added too;
  // only empty tooltips are left out.
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts.append({name(button), button->text()});
    if (const auto* label = qobject_cast<const QLabel*>(widget)) texts.append({name(label), label->text()});
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) texts.append({name(group), group->title()});
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) texts.append({name(edit), edit->text()});
    if (!widget->toolTip().isEmpty()) texts.append({name(widget) + QStringLiteral(" tooltip"), widget->toolTip()});
  }
  // Menus need a pass of their own: their titles and the texts of their actions belong to none of
  // the widget classes tested above.
  for (const QMenu* menu : window.findChildren<QMenu*>()) {
    texts.append({menu->objectName(), menu->title()});
    for (const QAction* action : menu->actions()) texts.append({action->objectName(), action->text()});
  }
  return texts;
}

// The controls whose caption does not say what they do, and the radio items
// that are symbols or bare numbers.
QList<QWidget*> ControlsThatNeedATooltip(const TFormM7Main& window) {
  const WindowControls w(window);
  QList<QWidget*> controls;
  // The list type is spelled out because the helpers return pointers to different widget classes,
  // from which no common element type could be deduced.
  for (QWidget* control : std::initializer_list<QWidget*>{
           w.Check("CBFullPic"), w.Edit("EPropsO"),     w.Button("BUPackGif"), w.Spin("CSEUp"),
           w.Spin("CSELeft"),    w.Spin("CSERight"),    w.Spin("CSEDown"),     w.Edit("EPropsR"),
           w.Check("CBClear"),   w.Edit("EDInfo"),      w.Check("CBFull"),     w.Label("LSpin"),
           w.Spin("SpinEit"),    w.Button("BDelFrame"), w.Button("BColor"),    w.Label("LCycles"),
           w.Spin("CSECycles"),  w.Label("LPause"),     w.Spin("CSEPause"),    w.Check("CBGoodL")}) {
    controls << control;
  }
  for (TRadioGroup* group : {w.Radio("RGMove"), w.Radio("RGColor"), w.Radio("RGFmt"), w.Radio("RGPack")}) {
    // Button(i) gives null past the last item, which ends the loop, so a radio item added to a
    // group is covered without a change here.
    for (int i = 0; group->Button(i) != nullptr; ++i) controls << group->Button(i);
  }
  return controls;
}

// A translator whose every translation of the core's templates is wrong in
// its own way, as a careless translation might be.
class FaultyTranslator final : public QTranslator {
 public:
  // The text given back for every template of the core; the test sets it before the translator is
  // installed.
  QString faulty;
  // No .qm file is loaded, so the base class would call this translator empty, and
  // installTranslator() returns false for an empty one.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                    int /*n*/) const override {
    // A null string means "no translation here" and lets Qt go on to the next translator, so texts
    // of other contexts are left alone. The views compare the characters of the two names, not
    // their addresses.
    if (QByteArrayView(context) != QByteArrayView(kCoreMessageContext)) return {};
    Q_UNUSED(sourceText);
    return faulty;
  }
};

// One message of a .ts file.
struct TsMessage {
  QString context;
  QString source;
  QString translation;
  // False as soon as the translation element carries a type attribute, whatever its value.
  bool finished = true;
};

// Reads the file as a stream and relies on the order of its elements: the context's name before
// its messages, and the source before the translation. A read error also ends the loop, because
// atEnd() is true after one, and the messages read so far are returned.
QList<TsMessage> ReadTs(const QString& path) {
  QList<TsMessage> messages;
  QFile file(path);
  // A file that cannot be opened gives an empty list and no error of its own, so the caller has to
  // check the number of messages.
  if (!file.open(QIODevice::ReadOnly)) return messages;
  QXmlStreamReader xml(&file);
  QString context;
  TsMessage message;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("name")) {
      // The name holds for all following messages until the next context replaces it.
      context = xml.readElementText();
    } else if (xml.name() == QLatin1String("message")) {
      // Starts from a fresh value, so that nothing of the previous message is carried over.
      message = TsMessage{context, {}, {}, true};
    } else if (xml.name() == QLatin1String("source")) {
      message.source = xml.readElementText();
    } else if (xml.name() == QLatin1String("translation")) {
      // The attributes belong to the current start element, so they are taken before
      // readElementText() moves the reader on to the end element.
      message.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
      message.translation = xml.readElementText();
      // The translation closes a message, so it is stored here; a message without a translation
      // element does not get into the list.
      messages << message;
    }
  }
  return messages;
}

// Qt's placeholders %1..%99 of a text, as a set (their order may change).
QSet<QString> QtPlaceholders(const QString& text) {
  // One or two digits are taken greedily: "%10" is one placeholder and not "%1" followed by a
  // zero. A placeholder used twice counts once in the set.
  static const QRegularExpression placeholder(QStringLiteral("%[0-9]{1,2}"));
  QSet<QString> found;
  for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) found << match.captured();
  return found;
}

// One frame of 4x4 pixels, all of them with colour 1 of a palette of two. The size is what the
// test of the file named at start expects to read as "4x4".
test::Bytes SmallGif() {
  return test::GifBuilder()
      .Screen(4, 4, {{0, 0, 0}, {255, 255, 255}})
      .Image(4, 4, std::vector<std::uint8_t>(16, 1))
      .Trailer()
      .Result();
}

}  // namespace

// Qt Test runs each private slot below as a test of its own, in the order of declaration, with
// init() before and cleanup() after each. A test installs a language, builds a window in it,
// drives the controls by their names and reads what the window reported from dialogs_. The
// translations act on the whole application, so they are held here and not by the windows, and
// must not outlive a test.
class LanguageTest : public QObject, private WindowTestBench {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void cleanup();

  void languageFromTheOptionOrTheSystem();
  void russianWindowKeepsItsTextsAndTakesQtsRussian();
  void englishWindowHasNoRussianText();
  void tooltipsInBothLanguages();
  void cyclesAndPauseTooltipsGiveTheRanges();
  void titleShowsTheOpenFile();
  void fileNamedAtStartIsOpened();
  void aboutTellsTheBuild();
  void aboutInEnglishKeepsTheLines();
  void coreMessagesInEnglish();
  void faultyTranslationShowsTheOriginal();
  void translationsKeepEveryConversion();
  void progressInBothLanguages();
  void editMenuTellsTheEditInBothLanguages();

 private:
  std::unique_ptr<TFormM7Main> MakeWindow(Language language);
  QString WriteGif(const QString& name, const test::Bytes& bytes);

  // The translations installed for the running test; null until a test chooses a language.
  std::unique_ptr<WindowTranslations> translations_;
};

void LanguageTest::init() { StartBench(false); }

void LanguageTest::cleanup() {
  // Runs after a failed test too, so the language of one test cannot leak into the next. The
  // windows are locals of the tests and are gone by now.
  translations_.reset();
  StopBench();
}

// The language is installed before the window is built, so texts fetched while it is constructed
// are already translated. The window gets a bare pointer to dialogs_, which the test keeps and
// reads afterwards.
std::unique_ptr<TFormM7Main> LanguageTest::MakeWindow(Language language) {
  // Drops the old language before the new one is installed. The assignment alone would build the
  // new object while the old one still exists.
  translations_.reset();
  translations_ = std::make_unique<WindowTranslations>(language);
  auto window = std::make_unique<TFormM7Main>(dialogs_.get());
  // Shown at once because some tests depend on it: label widths are only settled when a layout has
  // run.
  window->show();
  return window;
}

// Returns the full path, ready to be opened. The bytes need not be a GIF: tests also write damaged
// files, a phone file and plain text this way.
QString LanguageTest::WriteGif(const QString& name, const test::Bytes& bytes) {
  return WriteTestFile(*dir_, name, bytes);
}

void LanguageTest::languageFromTheOptionOrTheSystem() {
  // The name of a language is taken in either case, but only as a whole: the loop below refuses a
  // prefix such as "r", a locale such as "en_US" and the full word "english".
  QCOMPARE(LanguageFromName(QStringLiteral("en")), std::optional(Language::kEnglish));
  QCOMPARE(LanguageFromName(QStringLiteral("RU")), std::optional(Language::kRussian));
  for (const char* other : {"", "de", "english", "en_US", "r"}) {
    QVERIFY2(!LanguageFromName(QString::fromLatin1(other)).has_value(), other);
  }

  struct Case {
    std::optional<Language> asked;
    // In the order of preference. Only the first entry decides: German before English gives
    // Russian, although English is in the list.
    QStringList system;
    Language chosen;
  };
  const Case cases[] = {
      // The system decides without --lang: English only for English.
      {std::nullopt, {QStringLiteral("en-US"), QStringLiteral("ru-RU")}, Language::kEnglish},
      {std::nullopt, {QStringLiteral("en-GB")}, Language::kEnglish},
      {std::nullopt, {QStringLiteral("en")}, Language::kEnglish},
      {std::nullopt, {QStringLiteral("ru-RU"), QStringLiteral("en-US")}, Language::kRussian},
      {std::nullopt, {QStringLiteral("de-DE"), QStringLiteral("en-US")}, Language::kRussian},
      {std::nullopt, {QStringLiteral("uk-UA")}, Language::kRussian},
      {std::nullopt, {QStringLiteral("C")}, Language::kRussian},
      {std::nullopt, {}, Language::kRussian},
      // --lang wins over the system.
      {Language::kEnglish, {QStringLiteral("ru-RU")}, Language::kEnglish},
      {Language::kEnglish, {}, Language::kEnglish},
      {Language::kRussian, {QStringLiteral("en-US")}, Language::kRussian},
  };
  for (const Case& c : cases) {
    QCOMPARE(ChooseLanguage(c.asked, c.system), c.chosen);
  }
}

void LanguageTest::russianWindowKeepsItsTextsAndTakesQtsRussian() {
  const auto window = MakeWindow(Language::kRussian);
  const WindowControls ui(*window);
  // Asked first, so that an absent Qt translation is reported as such and not as a puzzling
  // difference in a button's caption further down.
  QVERIFY2(translations_->Complete(), "Qt's Russian translation (qt6-translations-l10n) is missing");
  QCOMPARE(ui.Group("GBSOriginal")->title(), QStringLiteral("Оригинал"));
  QCOMPARE(ui.Button("BColor")->text(), QStringLiteral("Ф"));
  QCOMPARE(ui.Item("MMMExit")->text(), QStringLiteral("&Выход"));
  QCOMPARE(ui.Edit("EDInfo")->text(), QStringLiteral("Отладочная информация"));
  // Qt's standard buttons and dialogs speak Russian.
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vestrin"), QStringLiteral("?"),
                  QMessageBox::Yes | QMessageBox::No);
  // The box is never shown; its buttons exist and have their captions from construction on, so
  // nothing here waits for a user.
  QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
  QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Нет"));
  // Looks the texts up in Qt's own contexts, which avoids opening the dialogs. Without a
  // translation the English source text comes back, and that holds no Cyrillic letter.
  QVERIFY(HasCyrillic(QCoreApplication::translate("QColorDialog", "Select Color")));
  QVERIFY(HasCyrillic(QCoreApplication::translate("QFileDialog", "Open")));
}

void LanguageTest::englishWindowHasNoRussianText() {
  const auto window = MakeWindow(Language::kEnglish);
  const WindowControls ui(*window);
  QVERIFY(translations_->Complete());
  const auto texts = WindowTexts(*window);
  // Guards the loop below: with an empty or much too short list it would pass without having
  // checked the window.
  QVERIFY(texts.size() > 60);
  for (const auto& [where, text] : texts) {
    QVERIFY2(!HasCyrillic(text), qPrintable(where + QStringLiteral(": ") + text));
  }
  // A translated label that needs more room than the layout gives gets it.
  for (const QLabel* label : {ui.Label("LSpin"), ui.Label("LCycles"), ui.Label("LPause")}) {
    // The width is compared with what the label's own font needs for the text, so the check
    // follows the fonts of the machine it runs on.
    QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), qPrintable(label->text()));
  }
  QCOMPARE(ui.Group("GBSOriginal")->title(), QStringLiteral("Original"));
  QCOMPARE(ui.Group("GBSExport")->title(), QStringLiteral("Export (WBMP)"));
  QCOMPARE(ui.Item("MMMExit")->text(), QStringLiteral("E&xit"));
  QCOMPARE(ui.Edit("EDInfo")->text(), QStringLiteral("Debug information"));
  QCOMPARE(ui.Radio("RGColor")->Items(),
           (QStringList{QStringLiteral("As is"), QStringLiteral("64"), QStringLiteral("4"), QStringLiteral("2")}));
  // Qt's buttons stay in their own English.
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vestrin"), QStringLiteral("?"),
                  QMessageBox::Yes | QMessageBox::No);
  QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
  // The menu's accelerators stay distinct within each menu.
  for (QMenu* menu : {ui.Menu("MMMain"), ui.Menu("MMEdit"), ui.Menu("MMResult"), ui.Menu("MMInfo")}) {
    // A new set for each menu, since the same letter may be used again in another menu.
    QSet<QChar> keys;
    for (const QAction* action : menu->actions()) {
      // In "E&xit" the mark is at 1 and the key is the "x" at 2. Actions without a mark, such as
      // separators, give -1 and are skipped.
      const qsizetype amp = action->text().indexOf(QLatin1Char('&'));
      if (amp < 0) continue;
      // Lower case, because accelerators do not tell "X" from "x".
      const QChar key = action->text().at(amp + 1).toLower();
      QVERIFY2(!keys.contains(key), qPrintable(action->text()));
      keys << key;
    }
  }
}

void LanguageTest::tooltipsInBothLanguages() {
  for (const Language language : {Language::kRussian, Language::kEnglish}) {
    const auto window = MakeWindow(language);
    const WindowControls ui(*window);
    QSet<QString> seen;
    for (QWidget* control : ControlsThatNeedATooltip(*window)) {
      const QString tip = control->toolTip();
      // A control without a name of its own is a radio item here, so a failure shows the name of
      // its parent and its caption instead. The cast needs such a control to be a button.
      const QString where = control->objectName().isEmpty() ? control->parentWidget()->objectName() + QLatin1Char('/') +
                                                                  qobject_cast<QAbstractButton*>(control)->text()
                                                            : control->objectName();
      QVERIFY2(!tip.trimmed().isEmpty(), qPrintable(where));
      // Works in both directions: a Russian tooltip needs at least one Cyrillic letter, an English
      // one must have none.
      QCOMPARE(HasCyrillic(tip), language == Language::kRussian);
      seen << tip;
    }
    // A tooltip says something of its own control: the margins each name
    // their side, the labels share their spin's.
    QCOMPARE(QSet<QString>({ui.Spin("CSEUp")->toolTip(), ui.Spin("CSELeft")->toolTip(), ui.Spin("CSERight")->toolTip(),
                            ui.Spin("CSEDown")->toolTip()})
                 .size(),
             4);
    QCOMPARE(ui.Label("LCycles")->toolTip(), ui.Spin("CSECycles")->toolTip());
    QCOMPARE(ui.Label("LPause")->toolTip(), ui.Spin("CSEPause")->toolTip());
    for (TCSpinEdit* margin : {ui.Spin("CSEUp"), ui.Spin("CSELeft"), ui.Spin("CSERight"), ui.Spin("CSEDown")}) {
      QVERIFY(margin->toolTip().contains(QStringLiteral("-30000")));
      QVERIFY(margin->toolTip().contains(QStringLiteral("30000")));
    }
  }
}

void LanguageTest::cyclesAndPauseTooltipsGiveTheRanges() {
  for (const Language language : {Language::kRussian, Language::kEnglish}) {
    const auto window = MakeWindow(language);
    const WindowControls ui(*window);
    const QString cycles = ui.Spin("CSECycles")->toolTip();
    const QString pause = ui.Spin("CSEPause")->toolTip();
    for (const QString& tip : {cycles, pause}) {
      for (const char* format : {"EMA (M)", "EMS (SE)", "EMS (M)", "BMP", "WBMP"}) {
        QVERIFY2(tip.contains(QLatin1String(format)), qPrintable(tip));
      }
    }
    QVERIFY(cycles.contains(QStringLiteral("15")));
    // "EMA (M)" keeps four bits of the pause, "EMS (SE)" a whole byte.
    const qsizetype ema = pause.indexOf(QStringLiteral("EMA (M)"));
    // The positions of the format names are where the searches below start, so each limit is
    // looked for from its own format on. Four bits hold at most 15, a byte at most 255. A missing
    // 255 gives -1, which is not beyond the name, and fails.
    const qsizetype se = pause.indexOf(QStringLiteral("EMS (SE)"));
    QVERIFY(pause.indexOf(QStringLiteral("15"), ema) < se);
    QVERIFY(pause.indexOf(QStringLiteral("255"), se) > se);
  }
}

void LanguageTest::titleShowsTheOpenFile() {
  const auto window = MakeWindow(Language::kRussian);
  const WindowControls ui(*window);
  QCOMPARE(window->windowTitle(), QStringLiteral("Vestrin"));

  // A failed open with nothing open leaves the title alone.
  dialogs_->openAnswers << dir_->filePath(QStringLiteral("missing.gif"));
  // The click takes its file name from the answers queued in openAnswers, so no real file dialog
  // appears.
  ui.Button("BLoadGif")->click();
  // The list of errors grows through the whole test, which is why the second failure below expects
  // two entries.
  QCOMPARE(dialogs_->errors.size(), 1);
  QCOMPARE(window->windowTitle(), QStringLiteral("Vestrin"));

  const QString first = WriteGif(QStringLiteral("первый.gif"), SmallGif());
  dialogs_->openAnswers << first;
  ui.Button("BLoadGif")->click();
  // The title takes the file's name without its directory. The Cyrillic name also shows that such
  // letters survive the way from the path to the title.
  QCOMPARE(window->windowTitle(), QStringLiteral("первый.gif \u2014 Vestrin"));

  // A failed open keeps the file that stays shown in the title.
  dialogs_->openAnswers << WriteGif(QStringLiteral("broken.gif"), test::Bytes{'G', 'I', 'F', '8', '9'});
  // The file ends inside the signature, so the reader has to refuse it while the first picture is
  // still open.
  ui.Button("BLoadGif")->click();
  QCOMPARE(dialogs_->errors.size(), 2);
  QCOMPARE(window->windowTitle(), QStringLiteral("первый.gif \u2014 Vestrin"));

  window->LoadGifFile(WriteGif(QStringLiteral("second.GIF"), SmallGif()));
  // The extension keeps its capitals: the name is shown as it is on disk.
  QCOMPARE(window->windowTitle(), QStringLiteral("second.GIF \u2014 Vestrin"));
}

void LanguageTest::fileNamedAtStartIsOpened() {
  const auto window = MakeWindow(Language::kEnglish);
  const WindowControls ui(*window);
  const QString path = WriteGif(QStringLiteral("start.gif"), SmallGif());
  OpenAtStart(*window, path);
  // Tries again while events are processed, so the test does not depend on whether the file is
  // opened within the call or later from the event loop.
  QTRY_COMPARE(window->windowTitle(), QStringLiteral("start.gif \u2014 Vestrin"));
  QCOMPARE(ui.Edit("EPropsO")->text(), QStringLiteral("4x4"));

  // No name, nothing opened; a name that cannot be opened is reported.
  const auto other = MakeWindow(Language::kEnglish);
  OpenAtStart(*other, QString());
  // The name looks like an option but is an ordinary path in the test's directory, and must be
  // treated as a file that does not exist.
  OpenAtStart(*other, dir_->filePath(QStringLiteral("--help")));
  QTRY_COMPARE(dialogs_->errors.size(), 1);
  // The first error has to be that of the missing file; had the empty name above been reported,
  // its message would stand here.
  QCOMPARE(
      dialogs_->errors.first(),
      QStringLiteral("Cannot open file %1: No such file or directory.").arg(dir_->filePath(QStringLiteral("--help"))));
  QCOMPARE(other->windowTitle(), QStringLiteral("Vestrin"));
}

void LanguageTest::aboutTellsTheBuild() {
  // The text the About window shows, against the version of the build's
  // project, the Qt the program runs with and the lines of each language.
  const QString version = QStringLiteral(VESTRIN_TEST_PROJECT_VERSION);
  // qVersion() is the Qt library loaded at run time, not the one the test was compiled against, so
  // the expectation holds after an update of the library.
  const QString library = QStringLiteral("Qt %1 (GNU LGPL v3).").arg(QString::fromLatin1(qVersion()));
  struct Case {
    Language language;
    QList<QPair<int, QString>> lines;  // line number from 1, text
  };
  const Case cases[] = {
      {Language::kRussian,
       {{1, QStringLiteral("Vestrin ")},
        {2, QStringLiteral("Версия %1 ").arg(version)},
        {4, QStringLiteral("Программа формирования ")},
        {5, QStringLiteral("статических и анимационных файлов ")},
        {6, QStringLiteral("для мобильных телефонов из файлов ")},
        {7, QStringLiteral("в формате gif. Cоздана на основе ")},
        {11, library},
        {51, QStringLiteral("плавной ширины.")}}},
      {Language::kEnglish,
       {{1, QStringLiteral("Vestrin ")},
        {2, QStringLiteral("Version %1 ").arg(version)},
        {4, QStringLiteral("A program that makes ")},
        {5, QStringLiteral("still and animated picture files ")},
        {6, QStringLiteral("for mobile phones from files ")},
        {7, QStringLiteral("in GIF format. Made from ")},
        {11, library},
        {51, QStringLiteral("of smooth width.")}}},
  };
  for (const Case& c : cases) {
    const auto window = MakeWindow(c.language);
    const WindowControls ui(*window);
    const QStringList lines = ui.About("FormAbout")->MAbout->toPlainText().split(QLatin1Char('\n'));
    // Comes before any access by index: a failed QCOMPARE leaves the test, so the lines up to 51
    // are known to exist below.
    QCOMPARE(lines.size(), 51);
    for (const auto& [number, text] : c.lines) QCOMPARE(lines[number - 1], text);
    QVERIFY2(lines[1].contains(version), qPrintable(lines[1]));
    QVERIFY2(lines[10].contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())), qPrintable(lines[10]));
    QVERIFY(lines[10].contains(QStringLiteral("LGPL")));
    for (const int empty : {3, 12, 21, 26, 28, 36, 40, 46, 49}) QVERIFY(lines[empty - 1].isEmpty());
    const QString text = lines.join(QLatin1Char('\n'));
    // Nothing stands where the project has nothing: no site, no address.
    for (const char* placeholder : {"example", "RxLib", "@", "www.", "e-mail", "web site"}) {
      QVERIFY2(!text.contains(QLatin1String(placeholder), Qt::CaseInsensitive), placeholder);
    }
  }
}

void LanguageTest::aboutInEnglishKeepsTheLines() {
  // No window is needed: AboutLines() builds its texts in the language installed at the moment of
  // the call. The Russian list keeps its texts when the language changes below.
  translations_ = std::make_unique<WindowTranslations>(Language::kRussian);
  const QStringList russian = AboutLines();
  translations_ = std::make_unique<WindowTranslations>(Language::kEnglish);
  const QStringList english = AboutLines();
  // The sizes must agree first, because the loop reads both lists with one index.
  QCOMPARE(english.size(), russian.size());
  for (qsizetype i = 0; i < english.size(); ++i) {
    QVERIFY2(!HasCyrillic(english[i]), qPrintable(english[i]));
    // Empty lines stay empty, and a line that continues the flowing text
    // keeps its closing space.
    QCOMPARE(english[i].isEmpty(), russian[i].isEmpty());
    QCOMPARE(english[i].endsWith(QLatin1Char(' ')), russian[i].endsWith(QLatin1Char(' ')));
  }
  QCOMPARE(english[1], QStringLiteral("Version %1 ").arg(QString::fromLatin1(kVersion)));
}

void LanguageTest::coreMessagesInEnglish() {
  // Without a translation (Russian) every message is its own text.
  translations_ = std::make_unique<WindowTranslations>(Language::kRussian);
  // The same object is shown in both languages below. The translation is made when the text is
  // asked for, so what() stays Russian even while the English window text differs.
  const Error noFrames(kNoFramesInFile, std::string("/tmp/a.gif"));
  QCOMPARE(TranslatedErrorText(noFrames), std::string(noFrames.what()));
  // The number is printed in hexadecimal: 0x2A appears as "2A", not as 42.
  QCOMPARE(RunCatching([] { throw Error(kUndefinedGifExtension, 0x2Au); }),
           std::string("Неопределенное расширение GIF: 2A"));

  translations_ = std::make_unique<WindowTranslations>(Language::kEnglish);
  QCOMPARE(TranslatedErrorText(noFrames), std::string("File /tmp/a.gif holds no frame"));
  QCOMPARE(noFrames.what(), std::string("Файл /tmp/a.gif не содержит ни одного кадра"));
  QCOMPARE(RunCatching([] { throw Error(kUndefinedGifExtension, 0x2Au); }), std::string("Undefined GIF extension: 2A"));
  QCOMPARE(RunCatching([] { throw Error(kTooLargeForFormat, 264, 2, "EMA (M)"); }),
           std::string("Picture 264x2 too large for the EMA (M) format: width and height must be at most 255!"));
  QCOMPARE(RunCatching([] { throw Error(kBadGifData); }), std::string("Invalid GIF data"));
  // The file messages of the core in English, as before.
  QCOMPARE(RunCatching([] { throw Error(kCannotOpenFile, std::string("x.gif")); }),
           std::string("Cannot open file x.gif"));
  QCOMPARE(TranslatedCoreText(kWidthQuestionCaption), QStringLiteral("Wrong parameters!"));
  QCOMPARE(TranslatedCoreText(kWidthQuestionText),
           QStringLiteral("The picture width must be a multiple of 4 or 8!\nCorrect it?"));

  // Through the window: the export's refusals, a GIF reader's refusal and
  // the width question.
  const auto window = MakeWindow(Language::kEnglish);
  const WindowControls ui(*window);
  ui.Button("BSavFrame")->click();
  QCOMPARE(dialogs_->errors, QStringList{QStringLiteral("No frames to export: open a GIF file!")});
  // There is still no file open, yet the refusal now speaks of the colours: the choice of format
  // and colours is checked before the frames.
  ui.Radio("RGColor")->Button(0)->click();  // "As is"
  ui.Button("BSavFrame")->click();
  QCOMPARE(dialogs_->errors.last(),
           QStringLiteral(
               "The EMA (M) format does not keep the colours \"As is\": choose the colours \"64\", \"4\" or \"2\"!"));
  ui.Radio("RGFmt")->Button(3)->click();    // "WBMP"
  ui.Radio("RGColor")->Button(2)->click();  // "4"
  ui.Item("MMMExport")->trigger();
  QCOMPARE(dialogs_->errors.last(),
           QStringLiteral("The WBMP format does not keep the colours \"4\": choose the colours \"2\"!"));
  // Back to a pair that the export accepts, so that the save at the end of this test reaches the
  // question about the width.
  ui.Radio("RGFmt")->Button(1)->click();    // "EMA (M)"
  ui.Radio("RGColor")->Button(3)->click();  // "2"
  // None of the refused exports got as far as asking for a file name.
  QVERIFY(dialogs_->saveFilters.isEmpty());
  dialogs_->errors.clear();

  // As the load command runs it: errors go to the error report.
  const auto open = [&window](const QString& path) { RunHandler([&] { window->LoadGifFile(path); }); };
  // The signature is complete, but its version is neither of the two known ones, "87a" and "89a".
  open(WriteGif(QStringLiteral("bad.gif"), test::Bytes{'G', 'I', 'F', '8', '8', 'a'}));
  QCOMPARE(dialogs_->errors, QStringList{QStringLiteral("Unknown GIF image version.")});
  QCOMPARE(dialogs_->errorCaptions.last(), QStringLiteral("Vestrin"));
  // A screen and a trailer with no image between them: a well-formed file that leaves nothing to
  // show.
  const QString empty = WriteGif(QStringLiteral("empty.gif"), test::GifBuilder().Screen(4, 4).Trailer().Result());
  open(empty);
  QCOMPARE(dialogs_->errors.last(), QStringLiteral("File %1 holds no frame.").arg(empty));
  // A damaged phone file and a file nobody reads; the open dialog's filter.
  const QString cut = WriteGif(QStringLiteral("cut.ems"), test::Bytes{0x02, 0x08, 0x02, 0xA1});
  open(cut);
  QCOMPARE(dialogs_->errors.last(),
           QStringLiteral("File %1 (EMS (M)) is damaged: less data than the header promises: 1 bytes instead of 2.")
               .arg(cut));
  const QString text = WriteGif(QStringLiteral("notes.txt"), test::Bytes{'n', 'o', 't', 'e', 's'});
  open(text);
  QCOMPARE(dialogs_->errors.last(),
           QStringLiteral("The format of file %1 is not recognized: it is not a GIF, not an EMS, EMA or WBMP file "
                          "and not a picture of a known format.")
               .arg(text));
  // The filter is a row of name and pattern pairs parted by "|", so the names stand at the even
  // places: 0, 4 and 6 are the first, third and fourth of them.
  const QStringList filter = ui.OpenDialog("DlgOpen")->Filter.split(QLatin1Char('|'));
  QCOMPARE(filter[0], QStringLiteral("All supported"));
  QCOMPARE(filter[4], QStringLiteral("Phone files"));
  QCOMPARE(filter[6], QStringLiteral("Pictures"));

  // Five is a multiple of neither 4 nor 8, so exporting this picture has to raise the question
  // about the width. The 20 pixels are 5 times 4.
  open(WriteGif(QStringLiteral("odd.gif"), test::GifBuilder()
                                               .Screen(5, 4, {{0, 0, 0}, {255, 255, 255}})
                                               .Image(5, 4, std::vector<std::uint8_t>(20, 1))
                                               .Trailer()
                                               .Result()));
  dialogs_->saveAnswer = dir_->filePath(QStringLiteral("out"));
  // Answers the question with no; the test is only about the question's words.
  dialogs_->questionAnswer = false;
  ui.Button("BSavFrame")->click();
  QCOMPARE(dialogs_->questionCaptions, QStringList{QStringLiteral("Wrong parameters!")});
  QCOMPARE(dialogs_->questionTexts,
           QStringList{QStringLiteral("The picture width must be a multiple of 4 or 8!\nCorrect it?")});
}

void LanguageTest::faultyTranslationShowsTheOriginal() {
  // Whatever a translation of a template holds, the message is either the
  // translation with the arguments in their places or the original text.
  const Error error(kTooLargeForFormat, 264, 2, "EMA (M)");
  // The text that every rejected translation must fall back to, with the arguments already filled
  // in.
  const std::string original = error.what();
  struct Case {
    const char* translation;
    std::string shown;
  };
  const Case cases[] = {
      {"Picture %dx%d too large for %s", "Picture 264x2 too large for EMA (M)"},
      {"Picture %s too large", original},                  // %s would read a number
      {"Picture %dx%d too large", original},               // an argument lost
      {"Picture %dx%d too large for %s %s", original},     // one that is not there
      {"Picture %n%dx%d %s", original},                    // would write through an argument
      {"%s %dx%d", original},                              // the order changed
      {"Picture %dx%d too large for %s: 100%", original},  // a lone %
      {"", original},
  };
  // A translation is used only if its conversions are those of the template in the same order.
  // "Picture %dx%d too large for %s" takes 264, 2 and "EMA (M)"; "%s %dx%d" has the same three in
  // another order and is dropped.
  for (const Case& c : cases) {
    FaultyTranslator translator;
    translator.faulty = QString::fromUtf8(c.translation);
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const std::string shown = TranslatedErrorText(error);
    // Removed before the comparison: a failed QCOMPARE returns from the test at once and would
    // skip the removal.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(shown, c.shown);
  }
}

void LanguageTest::translationsKeepEveryConversion() {
  const QList<TsMessage> messages = ReadTs(QStringLiteral(VESTRIN_TEST_TS_FILE));
  // Also catches a file that could not be opened, for which ReadTs() returns an empty list and the
  // loop would check nothing.
  QVERIFY(messages.size() > 100);
  int core = 0;
  for (const TsMessage& m : messages) {
    const QString where = m.context + QStringLiteral(": ") + m.source;
    QVERIFY2(m.finished && !m.translation.isEmpty(), qPrintable(where));
    QVERIFY2(!HasCyrillic(m.translation), qPrintable(where));
    if (m.context == QLatin1String(kCoreMessageContext)) {
      ++core;
      const auto source = PrintfConversions(m.source.toStdString());
      // Both sides may be without a value if they cannot be read as templates, and two such
      // results compare equal. The source is therefore checked on its own first.
      QVERIFY2(source.has_value(), qPrintable(where));
      // The order counts here, since printf arguments are taken one after another. Qt's numbered
      // placeholders may change places, so in the other branch sets are compared.
      QVERIFY2(PrintfConversions(m.translation.toStdString()) == source, qPrintable(where));
    } else {
      QVERIFY2(QtPlaceholders(m.translation) == QtPlaceholders(m.source), qPrintable(where));
    }
  }
  // If the core's context were renamed in one place only, its messages would fall into the weaker
  // check above; this lower bound notices that.
  QVERIFY(core >= 20);
}

// The progress of an export and the message after its cancel speak the
// window's language, Qt's cancel button too.
void LanguageTest::editMenuTellsTheEditInBothLanguages() {
  const struct {
    Language language;
    QStringList deletion;  // undo and redo of deleting frame 1
    QStringList unpack;    // undo and redo of the unpack
  } cases[] = {
      {Language::kRussian,
       {QStringLiteral("&Отменить удаление кадра 1"), QStringLiteral("&Повторить удаление кадра 1")},
       {QStringLiteral("&Отменить «Разжать»"), QStringLiteral("&Повторить «Разжать»")}},
      {Language::kEnglish,
       {QStringLiteral("&Undo deletion of frame 1"), QStringLiteral("&Redo deletion of frame 1")},
       {QStringLiteral("&Undo “Unpack”"), QStringLiteral("&Redo “Unpack”")}},
  };
  test::GifBuilder gif;
  gif.Screen(4, 4, {{0, 0, 0}, {255, 255, 255}});
  // The frames take colours 0, 1 and 0, so neighbouring frames differ.
  for (int i = 0; i < 3; ++i) gif.Image(4, 4, std::vector<std::uint8_t>(16, static_cast<std::uint8_t>(i % 2)));
  const QString path = WriteGif(QStringLiteral("three.gif"), gif.Trailer().Result());
  for (const auto& c : cases) {
    const auto window = MakeWindow(c.language);
    const WindowControls ui(*window);
    window->LoadGifFile(path);
    // The same two actions serve the window throughout and only their texts change, so the
    // pointers are taken once.
    QAction* undo = ui.Item("MMEUndo");
    QAction* redo = ui.Item("MMERedo");
    // Selects the frame that the button deletes, hence the "1" in the captions expected below.
    ui.Spin("SpinEit")->SetValue(1);
    ui.Button("BDelFrame")->click();
    QCOMPARE(undo->text(), c.deletion.at(0));
    undo->trigger();
    QCOMPARE(redo->text(), c.deletion.at(1));
    // Made after the deletion was undone, so all three frames are back, and the undo item must now
    // name the unpack instead of the deletion.
    ui.Button("BUPackGif")->click();
    QCOMPARE(undo->text(), c.unpack.at(0));
    undo->trigger();
    QCOMPARE(redo->text(), c.unpack.at(1));
  }
}

void LanguageTest::progressInBothLanguages() {
  struct Case {
    Language language;
    QString label;
    QString cancel;
    QString stopped;
  };
  const Case cases[] = {
      {Language::kRussian, QStringLiteral("Сохранение кадров…"), QStringLiteral("Отменить"),
       QStringLiteral("Сохранение остановлено. Записаны файлы кадров с 0 по 0; файлы следующих кадров не записаны.")},
      {Language::kEnglish, QStringLiteral("Saving the frames…"), QStringLiteral("Cancel"),
       QStringLiteral("Saving stopped. The files of frames 0 to 0 were written; the files of the later frames were "
                      "not.")},
  };
  test::GifBuilder gif;
  gif.Screen(4, 4, {{0, 0, 0}, {255, 255, 255}});
  for (int i = 0; i < 3; ++i) gif.Image(4, 4, std::vector<std::uint8_t>(16, static_cast<std::uint8_t>(i % 2)));
  const QString path = WriteGif(QStringLiteral("three.gif"), gif.Trailer().Result());
  for (const Case& c : cases) {
    const auto window = MakeWindow(c.language);
    const WindowControls ui(*window);
    window->LoadGifFile(path);
    ui.Radio("RGFmt")->Button(2)->click();  // "BMP"
    // Saving three tiny frames takes next to no time, so the timing is set to zero for the dialog
    // to be up while the export still runs.
    window->SetProgressTiming({0, 0});
    QString label;
    QString cancel;
    // Called from inside the export, while the click on the save button below is still being
    // handled. The texts have to be read here, because the dialog is gone once the export is over.
    QObject::connect(window.get(), &TFormM7Main::WorkStepped, window.get(), [&] {
      auto* dialog = window->findChild<QProgressDialog*>(QStringLiteral("WorkProgress"));
      // Steps without a visible dialog are passed over, so the texts read earlier are not
      // overwritten after the cancel.
      if (dialog == nullptr || !dialog->isVisible()) return;
      label = dialog->labelText();
      auto* button = dialog->findChild<QPushButton*>();
      if (button == nullptr) return;
      cancel = button->text();
      // Cancels at the first step that shows the dialog. Only frame 0 has been written by then,
      // which is why the expected message says "0 to 0".
      button->click();
    });
    // Both windows report to the same dialogs_, so the message of the previous language is removed
    // before the whole list is compared.
    dialogs_->information.clear();
    dialogs_->saveAnswer = dir_->filePath(QStringLiteral("pic"));
    ui.Button("BSavFrame")->click();
    // The click above returns when the export has ended, so the texts are complete. If the dialog
    // never appeared, they are still empty and the test fails here.
    QCOMPARE(label, c.label);
    QCOMPARE(cancel, c.cancel);
    QCOMPARE(dialogs_->information, QStringList{c.stopped});
  }
}

}  // namespace vestrin::app

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  vestrin::app::ConfigureApplication(application);
  // Built after the application and destroyed before it, so the translations it may hold never
  // outlive the application they are installed in.
  vestrin::app::LanguageTest test;
  // The result is the number of failed tests, so the process ends with 0 only if all passed.
  return QTest::qExec(&test, argc, argv);
}

#include "language_test.moc"
