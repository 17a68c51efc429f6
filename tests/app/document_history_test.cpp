// Undo and redo of the document's edits in the window: "&Правка", the
// deletion of a frame and the unpack taken back and made again, the
// controls following, the keys, and the history going with the document.

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <vector>

#include "app/gif_document.h"
#include "app/main_window.h"
#include "gif/gif_image.h"
#include "tests/app/window_controls.h"
#include "tests/app/window_test_support.h"
#include "tests/support/document_snapshot.h"
#include "tests/support/gif_builder.h"

namespace vestrin::app {

namespace {

using test::GifBuilder;
using test::ImageOptions;
using test::Rgb;

// Edits a document through the window's own buttons and menu items and checks that undo and redo
// bring back whole states. Now() records the document and the controls that follow it; a test
// keeps such states before and after an edit, and DifferenceFrom() names the first thing that is
// not as it was. Comparing whole states catches a control left behind even where the document is
// right. The GIFs built here are small, but their frames differ in size, place, delay and
// disposal, so frames put back in the wrong order show up.
const std::vector<Rgb> kPalette = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

std::vector<std::uint8_t> Filled(int width, int height, std::uint8_t index) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), index);
}

// An optimized animation on a 40 × 30 screen: a full first frame, then
// patches with a transparent index, each with its own delay and disposal;
// the last one reaches past the screen (to 44 × 32).
test::Bytes Patches() {
  GifBuilder gif;
  gif.Screen(40, 30, kPalette);
  gif.GraphicControl(dmLeave, 10).Image(40, 30, Filled(40, 30, 1));
  std::vector<std::uint8_t> patch = Filled(10, 8, 2);
  // Every third pixel becomes index 0, the transparent index of both patches: 27 of the 80.
  for (std::size_t i = 0; i < patch.size(); i += 3) patch[i] = 0;
  gif.GraphicControl(dmLeave, 20, 0).Image(10, 8, patch, ImageOptions().At(5, 4));
  // The one frame that restores the background as loaded. After the unpack frame 1 has this
  // disposal too, which is how a test tells that the frames were changed.
  gif.GraphicControl(dmRestoreBackground, 30, 0).Image(10, 8, patch, ImageOptions().At(20, 12));
  gif.GraphicControl(dmLeave, 40).Image(12, 10, Filled(12, 10, 4), ImageOptions().At(32, 22));
  return gif.Trailer().Result();
}

test::Bytes OneFrame() {
  // Deleting this frame leaves a document with no frames, the extreme case for the spin and the
  // preview.
  GifBuilder gif;
  gif.Screen(16, 12, kPalette).GraphicControl(dmLeave, 50).Image(16, 12, Filled(16, 12, 3));
  return gif.Trailer().Result();
}

// What the window shows of the controls that the edits set, and the
// preview.
struct Controls {
  int spinValue = 0;
  int spinMin = 0;
  int spinMax = 0;
  bool spinEnabled = false;
  bool unpackEnabled = false;
  bool optimization = false;
  QString screenSize;
  QString resultSize;
  QString debugLine;
  // Must be a copy of its own, since the window goes on painting while the state is kept.
  QImage preview;
  int shownFrame = 0;

  // The first difference, in words; empty when there is none.
  QString DifferenceFrom(const Controls& o) const {
    // Works for numbers, bools and strings alike, as all of them can be compared and put into a
    // text by arg().
    const auto differ = [](const char* what, auto a, auto b) {
      return a == b ? QString() : QStringLiteral("%1: %2 against %3").arg(QLatin1String(what)).arg(a).arg(b);
    };
    // The order of the list decides which difference is named when several exist.
    for (const QString& difference :
         {differ("spin value", spinValue, o.spinValue), differ("spin minimum", spinMin, o.spinMin),
          differ("spin maximum", spinMax, o.spinMax), differ("spin enabled", spinEnabled, o.spinEnabled),
          differ("unpack enabled", unpackEnabled, o.unpackEnabled),
          differ("optimization", optimization, o.optimization), differ("EPropsO", screenSize, o.screenSize),
          differ("EPropsR", resultSize, o.resultSize), differ("EDInfo", debugLine, o.debugLine),
          differ("shown frame", shownFrame, o.shownFrame)}) {
      if (!difference.isEmpty()) return difference;
    }
    // Compared last and just named, as a picture cannot be put into words.
    return preview == o.preview ? QString() : QStringLiteral("preview");
  }
};

// The window's document and controls at one moment.
struct State {
  test::DocumentSnapshot document;
  Controls controls;
};

}  // namespace

// The bench supplies the window, its control finder, the answers to dialogs and the folder for
// files that the helpers below use. A test that loops over cases goes on in the same window, so it
// relies on loading a file to clear the history.
class DocumentHistoryTest : public QObject, private WindowTestBench {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test calls init() before and cleanup() after each test function, not around the cases
  // inside one.
  void init() { StartBench(); }
  void cleanup() { StopBench(); }

  void editMenuSitsBetweenTheFileMenuAndResult();
  void deletionUndoneAndRedone();
  void unpackUndoneAndRedone();
  void editsUndoneAndRedoneInTurn();
  void keysUndoAndRedoWhereverTheFocusIs();
  void frameSpinKeepsItsOwnUndo();
  void openingAFileClearsTheHistory();
  void stoppedRedoOfTheUnpackKeepsTheHistory();

 private:
  void Load(const QString& path) {
    // The answer has to be queued first: the file dialog is asked for while the trigger runs.
    dialogs_->openAnswers.push_back(path);
    ui_->Item("MMMLoad")->trigger();
  }
  QString Write(const QString& name, const test::Bytes& bytes) { return WriteTestFile(*dir_, name, bytes); }
  State Now() {
    const WindowControls w(*window_);
    Controls c;
    TCSpinEdit* spin = w.Spin("SpinEit");
    // Value() is not a pure read: a text that is no integer would be replaced by the minimum here.
    c.spinValue = spin->Value();
    c.spinMin = spin->MinValue();
    c.spinMax = spin->MaxValue();
    c.spinEnabled = spin->isEnabled();
    c.unpackEnabled = w.Button("BUPackGif")->isEnabled();
    c.optimization = w.Check("CBFull")->isChecked();
    c.screenSize = w.Edit("EPropsO")->text();
    c.resultSize = w.Edit("EPropsR")->text();
    c.debugLine = w.Edit("EDInfo")->text();
    // copy() makes the pixels independent of the box, which later edits repaint.
    c.preview = w.Box("PBGif")->Picture().copy();
    c.shownFrame = w.View("GIFAnimator")->ShownFrame();
    return {test::SnapshotOf(window_->Document().Image()), c};
  }
  // The first difference between the window now and `expected`; empty when
  // there is none.
  QString DifferenceFrom(const State& expected, bool withPreview = true) {
    State now = Now();
    // The document comes first, because the controls follow from it and would only show the
    // consequences.
    const std::string document = test::FirstDifference(now.document, expected.document);
    if (!document.empty()) return QStringLiteral("document: ") + QString::fromStdString(document);
    if (!withPreview) {
      // Taking over the expected values makes these two compare as equal while the other controls
      // are still checked.
      now.controls.preview = expected.controls.preview;
      now.controls.debugLine = expected.controls.debugLine;
    }
    return now.controls.DifferenceFrom(expected.controls);
  }
  void Undo() { ui_->Item("MMEUndo")->trigger(); }
  void Redo() { ui_->Item("MMERedo")->trigger(); }
  // Key and focus tests call this first, because shortcuts and focus work only in an active
  // window.
  bool Activate() {
    QApplication::setActiveWindow(window_.get());
    return QTest::qWaitForWindowActive(window_.get());
  }
};

void DocumentHistoryTest::editMenuSitsBetweenTheFileMenuAndResult() {
  QStringList titles;
  for (QAction* action : ui_->MenuBar("MyMainMenu")->actions()) titles << action->text();
  // Compared as a whole list, so a menu added or moved fails here as well as a renamed one.
  QCOMPARE(titles, (QStringList{QStringLiteral("&Главное"), QStringLiteral("&Правка"), QStringLiteral("&Результат")}));
  QStringList items;
  for (QAction* action : ui_->Menu("MMEdit")->actions()) items << action->objectName();
  QCOMPARE(items, (QStringList{QStringLiteral("MMEUndo"), QStringLiteral("MMERedo")}));

  // Nothing to undo at the start.
  for (const char* name : {"MMEUndo", "MMERedo"}) QVERIFY2(!ui_->Item(name)->isEnabled(), name);
  // With nothing to undo the text is the bare verb; after an edit its description follows, as in
  // "&Отменить удаление кадра 3".
  QCOMPARE(ui_->Item("MMEUndo")->text(), QStringLiteral("&Отменить"));
  QCOMPARE(ui_->Item("MMERedo")->text(), QStringLiteral("&Повторить"));

  const struct {
    const char* item;
    QKeySequence::StandardKey standard;
    // These keys must work on any platform. The platform's own bindings for the standard action,
    // which vary, are checked in addition.
    std::vector<QKeySequence> keys;
  } cases[] = {
      {"MMEUndo", QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
      {"MMERedo",
       QKeySequence::Redo,
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}},
  };
  for (const auto& c : cases) {
    const QList<QKeySequence> shortcuts = ui_->Item(c.item)->shortcuts();
    // Further shortcuts are allowed, so the lists are searched and not compared as a whole.
    for (const QKeySequence& key : c.keys) QVERIFY2(shortcuts.contains(key), c.item);
    for (const QKeySequence& key : QKeySequence::keyBindings(c.standard)) QVERIFY2(shortcuts.contains(key), c.item);
  }
}

void DocumentHistoryTest::deletionUndoneAndRedone() {
  const QString patches = Write(QStringLiteral("patches.gif"), Patches());
  const QString one = Write(QStringLiteral("one.gif"), OneFrame());
  const struct {
    const char* name;
    QString file;
    int spin;
    QString undoText;
    // A file loaded before, which the spin keeps its value over: the
    // document's current frame then differs from the spin.
    QString loadedBefore;
  } cases[] = {
      {"the last frame", patches, 3, QStringLiteral("удаление кадра 3"), {}},
      {"a frame between others", patches, 1, QStringLiteral("удаление кадра 1"), {}},
      {"the first frame", patches, 0, QStringLiteral("удаление кадра 0"), {}},
      {"the only frame", one, 0, QStringLiteral("удаление кадра 0"), {}},
      {"a frame other than the current one", patches, 2, QStringLiteral("удаление кадра 2"), patches},
  };
  // All cases run in one window. Each load empties the history, which is why a single undo below
  // must leave nothing more to undo.
  for (const auto& c : cases) {
    if (!c.loadedBefore.isEmpty()) {
      // The first load lets the spin reach c.spin. The second replaces the document but not the
      // spin's value, so the two disagree about the current frame.
      Load(c.loadedBefore);
      ui_->Spin("SpinEit")->SetValue(c.spin);
      Load(c.file);
      // Guards the case itself: if both were equal, it would repeat an ordinary deletion.
      QVERIFY2(window_->Document().Image().FrameIndex() != c.spin, c.name);
    } else {
      Load(c.file);
      ui_->Spin("SpinEit")->SetValue(c.spin);
    }
    QCOMPARE(ui_->Spin("SpinEit")->Value(), c.spin);
    // Taken after the spin is set, so undo has to bring back the selected frame as well as the
    // deleted one.
    const State before = Now();
    ui_->Button("BDelFrame")->click();
    const State after = Now();
    QVERIFY2(after.document.count == before.document.count - 1, c.name);
    QVERIFY(dialogs_->errors.isEmpty());

    QVERIFY2(ui_->Item("MMEUndo")->isEnabled(), c.name);
    // The text names the number from the spin, which is the frame deleted, even where the
    // document's current frame is another.
    QCOMPARE(ui_->Item("MMEUndo")->text(), QStringLiteral("&Отменить ") + c.undoText);
    // A fresh edit leaves nothing to redo.
    QVERIFY2(!ui_->Item("MMERedo")->isEnabled(), c.name);
    Undo();
    QVERIFY2(DifferenceFrom(before).isEmpty(), qPrintable(QStringLiteral("%1, undone: %2").arg(c.name, DifferenceFrom(before))));
    QVERIFY2(!ui_->Item("MMEUndo")->isEnabled(), c.name);
    QCOMPARE(ui_->Item("MMERedo")->text(), QStringLiteral("&Повторить ") + c.undoText);
    Redo();
    QVERIFY2(DifferenceFrom(after).isEmpty(), qPrintable(QStringLiteral("%1, redone: %2").arg(c.name, DifferenceFrom(after))));
    // The second round shows that redo stored again what undo needs; an undo that used up its data
    // the first time would fail here.
    Undo();
    QVERIFY2(DifferenceFrom(before).isEmpty(), qPrintable(QStringLiteral("%1, undone again: %2").arg(c.name, DifferenceFrom(before))));
    QVERIFY(dialogs_->errors.isEmpty());
  }
}

void DocumentHistoryTest::unpackUndoneAndRedone() {
  const QString patches = Write(QStringLiteral("patches.gif"), Patches());
  // The unpack clears this box whatever it was, so undo must remember the old setting and not
  // simply tick it.
  for (const bool optimization : {true, false}) {
    Load(patches);
    ui_->Spin("SpinEit")->SetValue(2);
    ui_->Check("CBFull")->setChecked(optimization);
    const State before = Now();
    ui_->Button("BUPackGif")->click();
    QVERIFY(dialogs_->errors.isEmpty());
    const State after = Now();
    QVERIFY(!after.controls.unpackEnabled);
    QVERIFY(!after.controls.optimization);
    // This frame was loaded with dmLeave, so the unpack did rewrite the frames.
    QCOMPARE(after.document.frames.at(1).disposal, dmRestoreBackground);
    QCOMPARE(ui_->Item("MMEUndo")->text(), QStringLiteral("&Отменить «Разжать»"));
    // The history keeps the frames' encoded data, far less than their
    // decoded pictures.
    const GifDocument& document = window_->Document();
    QVERIFY(document.HistoryBytes() > 0);
    // Four frames of 40 × 30 pixels at 4 bytes each are 19200 bytes, the size to stay below.
    QVERIFY(document.HistoryBytes() < 4 * 40 * 30 * 4);

    Undo();
    QVERIFY2(DifferenceFrom(before).isEmpty(), qPrintable(DifferenceFrom(before)));
    QCOMPARE(ui_->Item("MMERedo")->text(), QStringLiteral("&Повторить «Разжать»"));
    // Once undone, the old frames are back in the document and the history holds no data: redo
    // does the unpack anew, which is why it can be stopped, as the last test does.
    QCOMPARE(window_->Document().HistoryBytes(), std::int64_t{0});
    Redo();
    QVERIFY2(DifferenceFrom(after).isEmpty(), qPrintable(DifferenceFrom(after)));
    Undo();
    QVERIFY2(DifferenceFrom(before).isEmpty(), qPrintable(DifferenceFrom(before)));
    QVERIFY(dialogs_->errors.isEmpty());
  }
}

void DocumentHistoryTest::editsUndoneAndRedoneInTurn() {
  // The preview is left out: the unpack does not repaint it, while undoing
  // a deletion after it does.
  Load(Write(QStringLiteral("patches.gif"), Patches()));
  ui_->Spin("SpinEit")->SetValue(1);  // not an edit: not in the history
  const State loaded = Now();
  ui_->Button("BUPackGif")->click();
  const State unpacked = Now();
  ui_->Button("BDelFrame")->click();
  const State deleted = Now();
  // Moving the spin adds no step to the history, yet `moved` and not `deleted` is the state that
  // the next undo returns to, because the second deletion began there.
  ui_->Spin("SpinEit")->SetValue(2);
  const State moved = Now();
  ui_->Button("BDelFrame")->click();
  const State deletedAgain = Now();
  // Four frames, less one for each of the two deletions.
  QCOMPARE(deletedAgain.document.count, 2);
  QCOMPARE(ui_->Item("MMEUndo")->text(), QStringLiteral("&Отменить удаление кадра 2"));

  // Each undo goes back to the state before its edit, the spin included.
  for (const State* expected : {&moved, &unpacked, &loaded}) {
    Undo();
    QVERIFY2(DifferenceFrom(*expected, false).isEmpty(), qPrintable(DifferenceFrom(*expected, false)));
  }
  QVERIFY(!ui_->Item("MMEUndo")->isEnabled());
  // Redo goes from `deleted` straight to `deletedAgain`, passing over `moved`. The deletion must
  // therefore remember its own frame 2 and not take the one the spin shows.
  for (const State* expected : {&unpacked, &deleted, &deletedAgain}) {
    Redo();
    QVERIFY2(DifferenceFrom(*expected, false).isEmpty(), qPrintable(DifferenceFrom(*expected, false)));
  }
  QVERIFY(!ui_->Item("MMERedo")->isEnabled());

  // A new edit after an undo drops what could be redone.
  Undo();
  // The redo dropped here was made for the document as it stood before this deletion and would no
  // longer match it.
  ui_->Button("BDelFrame")->click();
  QVERIFY(!ui_->Item("MMERedo")->isEnabled());
  QVERIFY(dialogs_->errors.isEmpty());
}

void DocumentHistoryTest::keysUndoAndRedoWhereverTheFocusIs() {
  QVERIFY(Activate());
  Load(Write(QStringLiteral("patches.gif"), Patches()));
  ui_->Button("BDelFrame")->click();
  // A reference to the live image, so its count follows each key press below without being fetched
  // again.
  const TGIFImage& image = window_->Document().Image();
  QCOMPARE(image.Count(), 3);
  // A button and the picture box, neither of which has an undo of its own, so the keys must reach
  // the menu items.
  for (QWidget* focus : std::vector<QWidget*>{ui_->Button("BLoadGif"), ui_->Box("PBGif")}) {
    const QByteArray where = focus->objectName().toLatin1();
    focus->setFocus();
    QVERIFY2(QApplication::focusWidget() == focus, where);
    const struct {
      QKeyCombination key;
      // The frames expected after the key. The four presses end at 3, where they began, so the
      // second widget starts from the same state.
      int count;
    } presses[] = {
        {Qt::CTRL | Qt::Key_Z, 4},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, 3},
        {Qt::CTRL | Qt::Key_Z, 4},
        {Qt::CTRL | Qt::Key_Y, 3},
    };
    for (const auto& press : presses) {
      // Sent to the widget that has the focus, as a real key would be, and not to the window.
      QTest::keyClick(QApplication::focusWidget(), press.key.key(), press.key.keyboardModifiers());
      QVERIFY2(image.Count() == press.count,
               qPrintable(QStringLiteral("%1, %2").arg(QString::fromLatin1(where), QKeySequence(press.key).toString())));
    }
  }
  QVERIFY(dialogs_->errors.isEmpty());
}

void DocumentHistoryTest::frameSpinKeepsItsOwnUndo() {
  QVERIFY(Activate());
  Load(Write(QStringLiteral("patches.gif"), Patches()));
  ui_->Spin("SpinEit")->SetValue(3);
  ui_->Button("BDelFrame")->click();
  const TGIFImage& image = window_->Document().Image();
  QCOMPARE(image.Count(), 3);
  // The last of four frames is gone, so the spin moves from 3 to 2, the highest index left.
  QCOMPARE(ui_->Spin("SpinEit")->Value(), 2);

  TCSpinEdit* spin = ui_->Spin("SpinEit");
  spin->setFocus();
  QLineEdit* edit = spin->lineEdit();
  // With "2" selected, typing "1" replaces it, and the edit's own undo has one change to take
  // back.
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("1"));
  QCOMPARE(edit->text(), QStringLiteral("1"));
  // Ctrl+Z undoes the typing; the deletion stays.
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(edit->text(), QStringLiteral("2"));
  QCOMPARE(image.Count(), 3);
  // The document's undo is still available, just not reached by the key while the edit has the
  // focus.
  QVERIFY(ui_->Item("MMEUndo")->isEnabled());
  // Ctrl+Shift+Z redoes it.
  QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  // The redo key is taken by the edit in the same way.
  QCOMPARE(edit->text(), QStringLiteral("1"));
  QCOMPARE(image.Count(), 3);

  // Away from the edit, Ctrl+Z undoes the deletion.
  ui_->Button("BColor")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
  // Four frames again: the same key now reaches the menu item.
  QCOMPARE(image.Count(), 4);
}

void DocumentHistoryTest::openingAFileClearsTheHistory() {
  const QString patches = Write(QStringLiteral("patches.gif"), Patches());
  Load(patches);
  ui_->Button("BDelFrame")->click();
  // Two edits with one undone leave something on both sides, so the checks below cover undo and
  // redo together.
  ui_->Button("BUPackGif")->click();
  Undo();
  QVERIFY(ui_->Item("MMEUndo")->isEnabled());
  QVERIFY(ui_->Item("MMERedo")->isEnabled());

  // A file that cannot be read leaves the document and its history.
  Load(dir_->filePath(QStringLiteral("missing.gif")));
  // The failed load was reported once; it must not have touched the history before failing.
  QCOMPARE(dialogs_->errors.size(), 1);
  QVERIFY(ui_->Item("MMEUndo")->isEnabled());
  QVERIFY(ui_->Item("MMERedo")->isEnabled());

  // Another file opened: nothing to undo or redo.
  Load(Write(QStringLiteral("one.gif"), OneFrame()));
  QCOMPARE(window_->Document().Image().Count(), 1);
  QVERIFY(!ui_->Item("MMEUndo")->isEnabled());
  QVERIFY(!ui_->Item("MMERedo")->isEnabled());
  QCOMPARE(ui_->Item("MMEUndo")->text(), QStringLiteral("&Отменить"));
  QCOMPARE(ui_->Item("MMERedo")->text(), QStringLiteral("&Повторить"));
  // The texts and the disabled items could be right by themselves, so the history is asked
  // directly too.
  QCOMPARE(window_->Document().History().count(), 0);
  // An undo asked for with nothing left must not bring back frames of the document before.
  Undo();
  QCOMPARE(window_->Document().Image().Count(), 1);
}

void DocumentHistoryTest::stoppedRedoOfTheUnpackKeepsTheHistory() {
  Load(Write(QStringLiteral("patches.gif"), Patches()));
  const State before = Now();
  ui_->Button("BUPackGif")->click();
  const State after = Now();
  Undo();
  // The handler below needs the progress dialog to exist by the second frame. If it did not,
  // nothing would be cancelled, the redo would run to its end and the comparison with `before`
  // would fail.
  window_->SetProgressTiming({0, 0});
  // The progress of the redo's unpack is cancelled at its second frame.
  const QMetaObject::Connection cancel = connect(window_.get(), &TFormM7Main::WorkStepped, this, [this](int done) {
    // Looked up at each step, by name, because the dialog is tied to the work in progress and not
    // to the window's whole life.
    auto* dialog = window_->findChild<QProgressDialog*>(QStringLiteral("WorkProgress"));
    if (done != 2 || dialog == nullptr) return;
    // Clicks the button as a user would, so the ordinary way of cancelling is tested.
    if (auto* button = dialog->findChild<QPushButton*>()) button->click();
  });
  Redo();
  // Without this the second redo would be cancelled as well.
  disconnect(cancel);
  // The unpack was stopped partway, yet no frame may be left changed and no control moved.
  QVERIFY2(DifferenceFrom(before).isEmpty(), qPrintable(DifferenceFrom(before)));
  // A stopped redo is not used up and does not count as done: it can be asked for again, and there
  // is still nothing to undo.
  QVERIFY(ui_->Item("MMERedo")->isEnabled());
  QVERIFY(!ui_->Item("MMEUndo")->isEnabled());
  Redo();
  // The full redo gives what the first unpack gave, so the stopped one left nothing behind.
  QVERIFY2(DifferenceFrom(after).isEmpty(), qPrintable(DifferenceFrom(after)));
  QVERIFY(dialogs_->errors.isEmpty());
}

}  // namespace vestrin::app

// Creates the QApplication that the window needs and runs the test functions.
QTEST_MAIN(vestrin::app::DocumentHistoryTest)
#include "document_history_test.moc"
