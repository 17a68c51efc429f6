// The progress of long work in the real main window: the dialog shows for
// work that runs long and not for short work, keeps the windows painting
// and blocks them, and its cancel button stops an export (leaving only whole
// files), an unpack (leaving the document as it was) or the opening of a
// file (leaving the shown document as it was).

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "app/animation_view.h"
#include "app/app_setup.h"
#include "app/controls/radio_group.h"
#include "app/controls/spin_edit.h"
#include "app/main_window.h"
#include "app/window_dialogs.h"
#include "gif/gif_image.h"
#include "tests/app/window_controls.h"
#include "tests/app/window_test_support.h"
#include "tests/support/frame_state.h"
#include "tests/support/gif_builder.h"

namespace vestrin::app {

namespace {

using test::GifBuilder;
using test::ImageOptions;
using test::StateOf;

// `count` frames on a 9 x 4 screen: a full frame, then one-pixel patches
// that move along the top row, so that each rebuilt frame differs.
test::Bytes MovingPatch(int count) {
  const std::vector<test::Rgb> palette = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}};
  GifBuilder gif;
  gif.Screen(9, 4, palette);
  gif.GraphicControl(dmLeave, 5).Image(9, 4, std::vector<std::uint8_t>(36, 1));
  for (int i = 1; i < count; ++i) {
    ImageOptions at;
    at.left = i % 9;
    gif.GraphicControl(dmLeave, 5).Image(1, 1, {static_cast<std::uint8_t>(2 + i % 2)}, at);
  }
  return gif.Trailer().Result();
}

// Every file of a folder with its content.
std::map<QString, QByteArray> Contents(const QString& folder) {
  std::map<QString, QByteArray> files;
  for (const QString& name : QDir(folder).entryList(QDir::Files)) {
    QFile file(QDir(folder).filePath(name));
    if (file.open(QIODevice::ReadOnly)) files[name] = file.readAll();
  }
  return files;
}

// Shown at once, brought up to date at every step.
constexpr ProgressTiming kShowAtOnce{0, 0};
// Never shown in a test's lifetime.
constexpr ProgressTiming kNeverShown{24 * 60 * 60 * 1000, 0};

}  // namespace

class ProgressTest : public QObject, private WindowTestBench {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void cleanup();

  void cancelledExportLeavesOnlyWholeFiles_data();
  void cancelledExportLeavesOnlyWholeFiles();
  void exportThatRunsToItsEndSaysNothingMore();
  void shortWorkShowsNoProgress();
  void progressKeepsThePaintingAndBlocksTheWindow();
  void cancelledUnpackLeavesTheDocumentAsItWas();
  void cancelledOpenLeavesTheShownDocumentAsItWas();

 private:
  void Load(int frames);
  // The progress dialog while it shows; nullptr when there is none or it is
  // hidden.
  QProgressDialog* ShownProgress() const;
  // Records each step of the window's long work in steps_ and runs
  // `onStep` (in place of the one given before).
  void OnEachStep(std::function<void(int done, int total)> onStep);
  void ClickCancel();

  std::vector<std::pair<int, int>> steps_;
};

void ProgressTest::init() {
  StartBench();
  steps_.clear();
}

void ProgressTest::cleanup() { StopBench(); }

void ProgressTest::Load(int frames) {
  dialogs_->openAnswers.push_back(WriteTestFile(*dir_, QStringLiteral("moving.gif"), MovingPatch(frames)));
  Ui().Button("BLoadGif")->click();
  QCOMPARE(window_->Document().Image().Count(), frames);
}

QProgressDialog* ProgressTest::ShownProgress() const {
  auto* dialog = window_->findChild<QProgressDialog*>(QStringLiteral("WorkProgress"));
  return dialog != nullptr && dialog->isVisible() ? dialog : nullptr;
}

void ProgressTest::OnEachStep(std::function<void(int done, int total)> onStep) {
  disconnect(window_.get(), &TFormM7Main::WorkStepped, this, nullptr);
  connect(window_.get(), &TFormM7Main::WorkStepped, this, [this, onStep](int done, int total) {
    steps_.emplace_back(done, total);
    onStep(done, total);
  });
}

void ProgressTest::ClickCancel() {
  QProgressDialog* dialog = ShownProgress();
  QVERIFY(dialog != nullptr);
  auto* cancel = dialog->findChild<QPushButton*>();
  QVERIFY(cancel != nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton);
}

void ProgressTest::cancelledExportLeavesOnlyWholeFiles_data() {
  QTest::addColumn<int>("formatItem");
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<QString>("message");
  const QString perFrame =
      QStringLiteral("Сохранение остановлено. Записаны файлы кадров с 0 по 1; файлы следующих кадров не записаны.");
  const QString animation = QStringLiteral(
      "Сохранение остановлено. Файл анимации не записан; прежний файл с этим именем, если он был, не изменён.");
  const auto numbered = [](const QString& extension) {
    QStringList names;
    for (int i = 0; i < 6; ++i) names << QStringLiteral("pic%1%2").arg(i, 4, 10, QLatin1Char('0')).arg(extension);
    return names;
  };
  QTest::newRow("EMS (M)") << 0 << numbered(QStringLiteral(".ems")) << perFrame;
  QTest::newRow("EMA (M)") << 1 << QStringList{QStringLiteral("pic.ema")} << animation;
  QTest::newRow("BMP") << 2 << numbered(QStringLiteral(".bmp")) << perFrame;
  QTest::newRow("WBMP") << 3 << numbered(QStringLiteral(".wbmp")) << perFrame;
  QTest::newRow("EMS (SE)") << 4 << QStringList{QStringLiteral("pic.ems")} << animation;
}

// Cancelled after frame 2 of 6: the files of frames 0 and 1 are new and
// whole, the others keep their old content; an animation file keeps its
// old content. No other file is left, and the window says what was written.
void ProgressTest::cancelledExportLeavesOnlyWholeFiles() {
  QFETCH(int, formatItem);
  QFETCH(QStringList, files);
  QFETCH(QString, message);
  Load(6);
  Ui().Radio("RGFmt")->Button(formatItem)->click();  // colour "2" fits every format
  QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("whole")));
  QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("stopped")));
  const QString whole = dir_->filePath(QStringLiteral("whole"));
  const QString stopped = dir_->filePath(QStringLiteral("stopped"));

  dialogs_->saveAnswer = QDir(whole).filePath(QStringLiteral("pic"));
  Ui().Button("BSavFrame")->click();
  const std::map<QString, QByteArray> written = Contents(whole);
  QCOMPARE(static_cast<qsizetype>(written.size()), files.size());

  for (const QString& name : files) {
    QFile old(QDir(stopped).filePath(name));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old " + name.toUtf8());
  }
  const std::map<QString, QByteArray> before = Contents(stopped);
  window_->SetProgressTiming(kShowAtOnce);
  bool modal = false;
  OnEachStep([&](int done, int) {
    if (done != 2) return;
    modal = ShownProgress() != nullptr && QApplication::activeModalWidget() == ShownProgress();
    ClickCancel();
  });
  dialogs_->saveAnswer = QDir(stopped).filePath(QStringLiteral("pic"));
  Ui().Button("BSavFrame")->click();

  QCOMPARE(steps_, (std::vector<std::pair<int, int>>{{1, 6}, {2, 6}}));
  QVERIFY(modal);
  const std::map<QString, QByteArray> after = Contents(stopped);
  QCOMPARE(after.size(), before.size());
  for (qsizetype i = 0; i < files.size(); ++i) {
    const QString& name = files[i];
    const bool isNew = files.size() > 1 && i < 2;
    QVERIFY2(after.at(name) == (isNew ? written.at(name) : before.at(name)), qPrintable(name));
  }
  QCOMPARE(dialogs_->information, QStringList{message});
  QCOMPARE(dialogs_->informationCaptions, QStringList{QApplication::applicationDisplayName()});
  QVERIFY(dialogs_->errors.isEmpty());
  QVERIFY(window_->findChild<QProgressDialog*>() == nullptr);
}

// With the progress shown and never cancelled, every step is told, the files
// are those of a run without progress and no message follows.
void ProgressTest::exportThatRunsToItsEndSaysNothingMore() {
  Load(5);
  Ui().Radio("RGFmt")->Button(2)->click();  // "BMP"
  const QString plain = dir_->filePath(QStringLiteral("plain"));
  const QString shown = dir_->filePath(QStringLiteral("shown"));
  QVERIFY(QDir().mkpath(plain) && QDir().mkpath(shown));
  dialogs_->saveAnswer = QDir(plain).filePath(QStringLiteral("pic"));
  Ui().Button("BSavFrame")->click();

  window_->SetProgressTiming(kShowAtOnce);
  int shownAt = 0;
  OnEachStep([&](int done, int) {
    if (ShownProgress() != nullptr && shownAt == 0) shownAt = done;
  });
  dialogs_->saveAnswer = QDir(shown).filePath(QStringLiteral("pic"));
  Ui().Button("BSavFrame")->click();
  QCOMPARE(steps_, (std::vector<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
  QCOMPARE(shownAt, 1);
  QCOMPARE(Contents(shown), Contents(plain));
  QVERIFY(dialogs_->information.isEmpty());
  QVERIFY(dialogs_->errors.isEmpty());
  QVERIFY(window_->findChild<QProgressDialog*>() == nullptr);
}

// Work that does not run long shows nothing, and work of one step makes no
// dialog at all.
void ProgressTest::shortWorkShowsNoProgress() {
  Load(4);
  window_->SetProgressTiming(kNeverShown);
  bool everShown = false;
  OnEachStep([&](int, int) { everShown = everShown || ShownProgress() != nullptr; });
  dialogs_->saveAnswer = dir_->filePath(QStringLiteral("anim"));
  Ui().Button("BSavFrame")->click();  // "EMA (M)", "2", "Все" from the start
  QVERIFY(QFile::exists(dir_->filePath(QStringLiteral("anim.ema"))));
  Ui().Button("BUPackGif")->click();
  QVERIFY(!Ui().Button("BUPackGif")->isEnabled());
  QCOMPARE(steps_.size(), std::size_t{8});
  QVERIFY(!everShown);

  window_->SetProgressTiming(kShowAtOnce);
  bool dialogMade = false;
  steps_.clear();
  OnEachStep([&](int, int) { dialogMade = dialogMade || window_->findChild<QProgressDialog*>() != nullptr; });
  Ui().Radio("RGPack")->Button(0)->click();  // "Один"
  Ui().Button("BSavFrame")->click();
  QCOMPARE(steps_, (std::vector<std::pair<int, int>>{{1, 1}}));
  QVERIFY(!dialogMade);
  QVERIFY(dialogs_->information.isEmpty());
  QVERIFY(dialogs_->errors.isEmpty());
}

// While the progress shows, events are handled (a timer runs, the window
// can repaint), but a click on the window does not reach it.
void ProgressTest::progressKeepsThePaintingAndBlocksTheWindow() {
  Load(6);
  window_->SetProgressTiming(kShowAtOnce);
  bool timerRan = false;
  bool ranDuringWork = false;
  bool clicked = false;
  OnEachStep([&](int done, int) {
    if (done == 1 && !clicked) {
      clicked = true;
      QTimer::singleShot(0, this, [&] { timerRan = true; });
      const QPoint unpack = Ui().Button("BUPackGif")->mapTo(window_.get(), Ui().Button("BUPackGif")->rect().center());
      QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, unpack);
    }
    if (done == 4) ranDuringWork = timerRan;
  });
  dialogs_->saveAnswer = dir_->filePath(QStringLiteral("pic"));
  Ui().Button("BSavFrame")->click();
  QVERIFY(ranDuringWork);
  QCOMPARE(steps_.size(), std::size_t{6});
  QVERIFY2(Ui().Button("BUPackGif")->isEnabled(), "the click on \"Разжать\" did not run it");
  QVERIFY(Ui().Check("CBFull")->isChecked());
  QVERIFY(dialogs_->errors.isEmpty());
}

// Cancelled while the pictures are built: the document, the button and the
// box stay as they were; a second run unpacks.
void ProgressTest::cancelledUnpackLeavesTheDocumentAsItWas() {
  Load(5);
  const std::vector<test::FrameState> before = StateOf(window_->Document().Image());
  int changes = 0;
  connect(&window_->Document(), &GifDocument::Changed, this, [&] { ++changes; });
  window_->SetProgressTiming(kShowAtOnce);
  bool cancelNext = true;
  OnEachStep([&](int done, int) {
    if (done == 3 && cancelNext) ClickCancel();
  });
  Ui().Button("BUPackGif")->click();
  QCOMPARE(steps_, (std::vector<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}}));
  QVERIFY(StateOf(window_->Document().Image()) == before);
  QCOMPARE(changes, 0);
  QVERIFY(Ui().Button("BUPackGif")->isEnabled());
  QVERIFY(Ui().Check("CBFull")->isChecked());
  QVERIFY(window_->findChild<QProgressDialog*>() == nullptr);

  cancelNext = false;
  steps_.clear();
  Ui().Button("BUPackGif")->click();
  QCOMPARE(steps_.size(), std::size_t{5});
  QVERIFY(!Ui().Button("BUPackGif")->isEnabled());
  QVERIFY(!Ui().Check("CBFull")->isChecked());
  for (int i = 0; i < window_->Document().Image().Count(); ++i) {
    QCOMPARE(window_->Document().Image().Frames(i).DisposalMethod(), dmRestoreBackground);
    QCOMPARE(window_->Document().Image().Frames(i).Width(), 9);
  }
  QVERIFY(dialogs_->information.isEmpty());
  QVERIFY(dialogs_->errors.isEmpty());
}

// Cancelled while a GIF is read: the shown document, the controls and the
// title stay as they were, and nothing is said; an open that runs to its end
// is told in growing thousandths of the file.
void ProgressTest::cancelledOpenLeavesTheShownDocumentAsItWas() {
  Load(5);
  Ui().Button("BUPackGif")->click();
  QVERIFY(!Ui().Button("BUPackGif")->isEnabled());
  const std::vector<test::FrameState> before = StateOf(window_->Document().Image());
  const TGIFImage* shown = &window_->Document().Image();
  const QString title = window_->windowTitle();
  const QString size = Ui().Edit("EPropsO")->text();
  const int lastFrame = Ui().Spin("SpinEit")->MaxValue();
  int changes = 0;
  connect(&window_->Document(), &GifDocument::Changed, this, [&] { ++changes; });

  window_->SetProgressTiming(kShowAtOnce);
  bool cancelNext = true;
  QString label;
  OnEachStep([&](int, int) {
    if (!cancelNext) return;
    if (QProgressDialog* dialog = ShownProgress()) label = dialog->labelText();
    ClickCancel();
  });
  const QString other = WriteTestFile(*dir_, QStringLiteral("other.gif"), MovingPatch(8));
  dialogs_->openAnswers.push_back(other);
  Ui().Button("BLoadGif")->click();
  QCOMPARE(label, QStringLiteral("Открытие файла…"));
  QCOMPARE(steps_.size(), std::size_t{1});
  QCOMPARE(steps_[0].second, 1000);
  QVERIFY(steps_[0].first < 1000);
  QVERIFY(&window_->Document().Image() == shown);
  QVERIFY(StateOf(window_->Document().Image()) == before);
  QCOMPARE(changes, 0);
  QVERIFY(!Ui().Button("BUPackGif")->isEnabled());
  QVERIFY(!Ui().Check("CBFull")->isChecked());
  QCOMPARE(window_->windowTitle(), title);
  QCOMPARE(Ui().Edit("EPropsO")->text(), size);
  QCOMPARE(Ui().Spin("SpinEit")->MaxValue(), lastFrame);
  QVERIFY(window_->findChild<QProgressDialog*>() == nullptr);
  QVERIFY(dialogs_->errors.isEmpty());
  QVERIFY(dialogs_->information.isEmpty());

  cancelNext = false;
  steps_.clear();
  dialogs_->openAnswers.push_back(other);
  Ui().Button("BLoadGif")->click();
  QCOMPARE(window_->Document().Image().Count(), 8);
  // After each of the 8 images, then at the trailer's end.
  QCOMPARE(steps_.size(), std::size_t{9});
  for (std::size_t i = 1; i < steps_.size(); ++i) QVERIFY(steps_[i].first > steps_[i - 1].first);
  QCOMPARE(steps_.back(), (std::pair<int, int>{1000, 1000}));
  QVERIFY(Ui().Button("BUPackGif")->isEnabled());
  QVERIFY(Ui().Check("CBFull")->isChecked());
  QVERIFY(window_->findChild<QProgressDialog*>() == nullptr);
  QVERIFY(dialogs_->errors.isEmpty());
}

}  // namespace vestrin::app

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  vestrin::app::ConfigureApplication(application);
  vestrin::app::ProgressTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "progress_test.moc"
