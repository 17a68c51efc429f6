// The main window's desktop habits: standard shortcuts shared by menu items
// and buttons, the preview cleared when the result changes size, the
// folders of the dialogs and the recent files.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "tests/app/window_controls.h"
#include "tests/app/window_test_support.h"
#include "tests/support/gif_builder.h"

namespace vestrin::app {

namespace {

using test::GifBuilder;
using test::Rgb;

const std::vector<Rgb> kPalette = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}};
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);

// `frames` frames of width × height, frame i filled with index (2 + i % 2).
test::Bytes SolidGif(int width, int height, int frames = 1) {
  GifBuilder gif;
  gif.Screen(width, height, kPalette);
  for (int i = 0; i < frames; ++i) {
    gif.GraphicControl(dmLeave, 1)
        .Image(width, height,
               std::vector<std::uint8_t>(static_cast<std::size_t>(width * height),
                                         static_cast<std::uint8_t>(2 + i % 2)));
  }
  return gif.Trailer().Result();
}

}  // namespace

class WindowHabitsTest : public QObject, private WindowTestBench {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void cleanup();

  void menuItemsShowTheStandardShortcuts();
  void shortcutsRunTheirCommandsWhereverTheFocusIs();
  void buttonsShareTheActionOfTheirMenuItem();
  void spinEditKeepsItsTextShortcuts();
  void resizedResultLeavesNothingBehind();
  void openDialogStartsInTheFolderOfTheLastOpenedFile();
  void saveDialogProposesTheFolderAndTheName();
  void foldersAndRecentFilesOutliveTheWindow();
  void recentFilesKeepEightLatestFirst();
  void missingRecentFileIsDroppedWithAMessage();

 private:
  QString WriteGif(const QString& name, const test::Bytes& bytes) { return WriteTestFile(*dir_, name, bytes); }
  // A GIF in the folder `folder` of the test's folder, made as needed.
  QString WriteGifIn(const QString& folder, const QString& name) {
    QDir(dir_->path()).mkpath(folder);
    return WriteGif(folder + QLatin1Char('/') + name, SolidGif(8, 8, 2));
  }
  QString Folder(const QString& folder) const { return QDir(dir_->filePath(folder)).absolutePath(); }
  // The files "Недавние файлы" lists, in order.
  QStringList RecentItems() {
    emit ui_->Menu("MMMRecent")->aboutToShow();
    QStringList files;
    for (const QAction* item : ui_->Menu("MMMRecent")->actions()) files << item->data().toString();
    return files;
  }
  void NewWindow() {
    ui_.reset();
    window_ = std::make_unique<TFormM7Main>(dialogs_.get());
    ui_ = std::make_unique<WindowControls>(*window_);
  }
  void Load(const QString& path) {
    dialogs_->openAnswers.push_back(path);
    ui_->Item("MMMLoad")->trigger();
  }
  QImage Box() { return ui_->Box("PBGif")->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  bool Activate() {
    QApplication::setActiveWindow(window_.get());
    return QTest::qWaitForWindowActive(window_.get());
  }
};

void WindowHabitsTest::init() { StartBench(); }

void WindowHabitsTest::cleanup() { StopBench(); }

void WindowHabitsTest::menuItemsShowTheStandardShortcuts() {
  const struct {
    const char* item;
    QKeySequence::StandardKey key;
    QKeySequence expected;
  } cases[] = {
      {"MMMLoad", QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"MMMExport", QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"MMMExit", QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
      {"MMISome", QKeySequence::HelpContents, QKeySequence(Qt::Key_F1)},
      {"MMMSaveGif", QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
  };
  for (const auto& c : cases) {
    const QAction* item = ui_->Item(c.item);
    QVERIFY2(item->shortcuts().contains(c.expected), c.item);
    for (const QKeySequence& key : QKeySequence::keyBindings(c.key)) QVERIFY2(item->shortcuts().contains(key), c.item);
    // The menu shows the shortcut beside the item.
    QVERIFY2(item->isShortcutVisibleInContextMenu() || !item->shortcut().isEmpty(), c.item);
  }
  // Ctrl+Shift+S belongs to "Сохранить как GIF…" alone.
  for (const QAction* action : window_->findChildren<QAction*>()) {
    QVERIFY2(action == ui_->Item("MMMSaveGif") ||
                 !action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
             qPrintable(action->objectName()));
  }
}

void WindowHabitsTest::shortcutsRunTheirCommandsWhereverTheFocusIs() {
  QVERIFY(Activate());
  const QString path = WriteGif(QStringLiteral("a.gif"), SolidGif(20, 10, 3));
  // Each place the focus can be: a button, the preview, a spin edit.
  for (QWidget* focus : std::vector<QWidget*>{ui_->Button("BSavFrame"), ui_->Box("PBGif"), ui_->Spin("CSEPause")}) {
    const QString where = focus->objectName();
    focus->setFocus();
    QCOMPARE(QApplication::focusWidget() == focus || focus->isAncestorOf(QApplication::focusWidget()), true);

    // Ctrl+O: the open dialog, then the file loaded.
    const qsizetype opened = dialogs_->openFilters.size();
    dialogs_->openAnswers = {path};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY2(dialogs_->openFilters.size() == opened + 1, qPrintable(where));
    QCOMPARE(window_->Document().Image().Count(), 3);

    // Ctrl+S: the export's save dialog (cancelled).
    const qsizetype saved = dialogs_->saveFilters.size();
    dialogs_->saveAnswer.reset();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(dialogs_->saveFilters.size() == saved + 1, qPrintable(where));
    QVERIFY(dialogs_->errors.isEmpty());

    // Ctrl+Shift+S: the save dialog of "Сохранить как GIF…" (cancelled).
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY2(dialogs_->saveFilters.size() == saved + 2, qPrintable(where));
    QCOMPARE(dialogs_->saveFilters.last(), QStringLiteral("GIF|*.gif"));
    QVERIFY(dialogs_->errors.isEmpty());
  }

  // F1: the About window.
  TFormAbout* about = ui_->About("FormAbout");
  bool seen = false;
  QTimer::singleShot(50, about, [&] {
    seen = about->isVisible();
    about->close();
  });
  ui_->Button("BLoadGif")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  QVERIFY(seen);

  // Ctrl+Q: the window closes.
  QVERIFY(Activate());
  ui_->Box("PBGif")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
  QVERIFY(!window_->isVisible());
}

void WindowHabitsTest::buttonsShareTheActionOfTheirMenuItem() {
  // The button's click triggers the item: whatever watches the item sees
  // the button's command too.
  const struct {
    const char* button;
    const char* item;
  } cases[] = {{"BLoadGif", "MMMLoad"}, {"BSavFrame", "MMMExport"}, {"BColor", "MMRColorB"}};
  dialogs_->openAnswers = {WriteGif(QStringLiteral("a.gif"), SolidGif(8, 8))};
  for (const auto& c : cases) {
    int triggered = 0;
    const QMetaObject::Connection watch =
        connect(ui_->Item(c.item), &QAction::triggered, this, [&triggered] { ++triggered; });
    ui_->Button(c.button)->click();
    disconnect(watch);
    QVERIFY2(triggered == 1, c.button);
  }
  // And each ran its command once: one open, one save, one colour dialog.
  QCOMPARE(dialogs_->openFilters.size(), qsizetype{1});
  QCOMPARE(dialogs_->saveFilters.size(), qsizetype{1});
  QCOMPARE(dialogs_->colorsOffered.size(), std::size_t{1});
}

void WindowHabitsTest::spinEditKeepsItsTextShortcuts() {
  QVERIFY(Activate());
  TCSpinEdit* spin = ui_->Spin("CSEPause");
  spin->setFocus();
  auto* edit = spin->findChild<QLineEdit*>();
  QVERIFY(edit != nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("42"));
  QCOMPARE(edit->text(), QStringLiteral("42"));
  // Ctrl+Z undoes the typing in the edit; no command of the window runs.
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(edit->text(), QStringLiteral("10"));
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(edit->selectedText(), QStringLiteral("10"));
  QVERIFY(dialogs_->openFilters.isEmpty());
  QVERIFY(window_->isVisible());
}

void WindowHabitsTest::resizedResultLeavesNothingBehind() {
  ui_->Radio("RGColor")->Button(0)->click();  // "Как есть"
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(100, 100)));
  const QRgb background = ui_->Box("PBGif")->Color().rgb();
  QVERIFY(!ui_->Check("CBClear")->isChecked());
  QImage box = Box();
  QCOMPARE(box.pixel(25, 76), kBlack);  // the outline of 100 x 100
  QCOMPARE(box.pixel(30, 76), kRed);

  // "Размер…" makes it 50 x 50: nothing of the larger result stays.
  dialogs_->scaleAnswer = ScaleSetting{ScaleMode::kFit, 50, 50};
  ui_->Item("MMRSize")->trigger();
  box = Box();
  QCOMPARE(box.pixel(25, 76), background);
  QCOMPARE(box.pixel(30, 76), background);
  QCOMPARE(box.pixel(76, 30), background);
  QCOMPARE(box.pixel(50, 76), kBlack);  // the outline of 50 x 50
  QCOMPARE(box.pixel(51, 76), kRed);

  // Dithering keeps the size; the margins keep their rule: with "Чистить
  // экран" off, a smaller result leaves the former outline.
  dialogs_->scaleAnswer = ScaleSetting{};
  ui_->Item("MMRSize")->trigger();
  ui_->Item("MMRDitherOrdered")->trigger();
  QCOMPARE(Box().pixel(25, 76), kBlack);
  ui_->Spin("CSEUp")->SetValue(20);  // 100 x 120: the top line on row 15
  ui_->Spin("CSEUp")->SetValue(0);
  QCOMPARE(Box().pixel(76, 15), kBlack);
}

void WindowHabitsTest::openDialogStartsInTheFolderOfTheLastOpenedFile() {
  ui_->Button("BLoadGif")->click();  // cancelled
  QCOMPARE(dialogs_->openFolders, QStringList{QStringLiteral(".")});
  Load(WriteGifIn(QStringLiteral("one"), QStringLiteral("a.gif")));
  ui_->Button("BLoadGif")->click();
  QCOMPARE(dialogs_->openFolders.last(), Folder(QStringLiteral("one")));
  // A dropped or recent file counts as opened too: any load moves it.
  window_->LoadGifFile(WriteGifIn(QStringLiteral("two"), QStringLiteral("b.gif")));
  ui_->Button("BLoadGif")->click();
  QCOMPARE(dialogs_->openFolders.last(), Folder(QStringLiteral("two")));
  // A file that cannot be opened moves nothing.
  QDir(dir_->path()).mkpath(QStringLiteral("bad"));
  const QString bad = WriteTestFile(*dir_, QStringLiteral("bad/c.gif"), test::Bytes{'G', 'I', 'F'});
  Load(bad);
  QCOMPARE(dialogs_->errors.size(), qsizetype{1});
  ui_->Button("BLoadGif")->click();
  QCOMPARE(dialogs_->openFolders.last(), Folder(QStringLiteral("two")));
}

void WindowHabitsTest::saveDialogProposesTheFolderAndTheName() {
  ui_->Radio("RGFmt")->Button(2)->click();  // "BMP"
  // The opened file's folder and name without its extension.
  Load(WriteGifIn(QStringLiteral("in"), QStringLiteral("walk.cycle.gif")));
  ui_->Button("BSavFrame")->click();
  QCOMPARE(dialogs_->saveFolders.last(), Folder(QStringLiteral("in")));
  QCOMPARE(dialogs_->saveNames.last(), QStringLiteral("walk.cycle"));

  // Saved elsewhere: that folder from then on, also for the next file.
  QDir(dir_->path()).mkpath(QStringLiteral("out"));
  dialogs_->saveAnswer = Folder(QStringLiteral("out")) + QStringLiteral("/frames");
  ui_->Button("BSavFrame")->click();
  QVERIFY(QFile::exists(Folder(QStringLiteral("out")) + QStringLiteral("/frames0000.bmp")));
  dialogs_->saveAnswer.reset();
  Load(WriteGifIn(QStringLiteral("in2"), QStringLiteral("run.gif")));
  ui_->Button("BSavFrame")->click();
  QCOMPARE(dialogs_->saveFolders.last(), Folder(QStringLiteral("out")));
  QCOMPARE(dialogs_->saveNames.last(), QStringLiteral("run"));
  QVERIFY(dialogs_->errors.isEmpty());
}

void WindowHabitsTest::foldersAndRecentFilesOutliveTheWindow() {
  const QString first = WriteGifIn(QStringLiteral("one"), QStringLiteral("a.gif"));
  const QString second = WriteGifIn(QStringLiteral("two"), QStringLiteral("b.gif"));
  Load(first);
  Load(second);
  QDir(dir_->path()).mkpath(QStringLiteral("out"));
  dialogs_->saveAnswer = Folder(QStringLiteral("out")) + QStringLiteral("/frames");
  ui_->Button("BSavFrame")->click();
  // Controls changed in the first window.
  ui_->Spin("CSEUp")->SetValue(5);
  ui_->Radio("RGColor")->Button(0)->click();

  NewWindow();
  QCOMPARE(ui_->OpenDialog("DlgOpen")->InitialDir, Folder(QStringLiteral("two")));
  QCOMPARE(RecentItems(), (QStringList{second, first}));
  QVERIFY(ui_->Menu("MMMRecent")->isEnabled());
  dialogs_->saveAnswer.reset();
  Load(first);
  ui_->Button("BSavFrame")->click();
  QCOMPARE(dialogs_->saveFolders.last(), Folder(QStringLiteral("out")));
  // Nothing else is kept: the controls start as always.
  QCOMPARE(ui_->Spin("CSEUp")->Value(), 0);
  QCOMPARE(ui_->Radio("RGColor")->ItemIndex(), 3);
  QCOMPARE(RecentItems(), (QStringList{first, second}));
}

void WindowHabitsTest::recentFilesKeepEightLatestFirst() {
  QVERIFY(!ui_->Menu("MMMRecent")->isEnabled());
  QCOMPARE(RecentItems(), QStringList{});
  QStringList files;
  for (int i = 0; i < 10; ++i) files << WriteGifIn(QStringLiteral("f"), QStringLiteral("%1.gif").arg(i));
  for (const QString& file : files) Load(file);
  Load(files[4]);  // again: to the top, not twice
  QCOMPARE(RecentItems(), (QStringList{files[4], files[9], files[8], files[7], files[6], files[5], files[3],
                                       files[2]}));
  // Chosen, an item opens its file.
  const QString chosen = ui_->Menu("MMMRecent")->actions().at(3)->data().toString();
  QCOMPARE(chosen, files[7]);
  ui_->Menu("MMMRecent")->actions().at(3)->trigger();
  QCOMPARE(window_->windowTitle(), QStringLiteral("7.gif \u2014 Vestrin"));
  QCOMPARE(RecentItems().first(), files[7]);
  QVERIFY(ui_->Menu("MMMRecent")->actions().first()->text().contains(QDir::toNativeSeparators(files[7])));
}

void WindowHabitsTest::missingRecentFileIsDroppedWithAMessage() {
  const QString kept = WriteGifIn(QStringLiteral("f"), QStringLiteral("kept.gif"));
  const QString gone = WriteGifIn(QStringLiteral("f"), QStringLiteral("gone.gif"));
  Load(kept);
  Load(gone);
  Load(kept);
  QVERIFY(QFile::remove(gone));
  QCOMPARE(RecentItems(), (QStringList{kept, gone}));
  ui_->Menu("MMMRecent")->actions().at(1)->trigger();
  QCOMPARE(dialogs_->errors.size(), qsizetype{1});
  QVERIFY2(dialogs_->errors[0].contains(QDir::toNativeSeparators(gone)), qPrintable(dialogs_->errors[0]));
  QCOMPARE(window_->windowTitle(), QStringLiteral("kept.gif \u2014 Vestrin"));
  QCOMPARE(RecentItems(), QStringList{kept});
  // Gone for a new window too.
  NewWindow();
  QCOMPARE(RecentItems(), QStringList{kept});
}

}  // namespace vestrin::app

QTEST_MAIN(vestrin::app::WindowHabitsTest)
#include "window_habits_test.moc"
