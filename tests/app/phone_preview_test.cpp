// The phone preview window of the real main window: opened from its menu
// item, its figures against the files a real export writes, its zoom, how it
// follows the settings, its refusals and its playback.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/app_setup.h"
#include "app/controls/radio_group.h"
#include "app/controls/spin_edit.h"
#include "app/error_translation.h"
#include "app/main_window.h"
#include "app/phone_preview_window.h"
#include "export/export_command.h"
#include "tests/app/window_controls.h"
#include "tests/app/window_test_support.h"
#include "tests/support/gif_builder.h"

namespace vestrin::app {

namespace {

using test::GifBuilder;
using test::Rgb;

// `frames` frames of width × height, red, green, red, ...
test::Bytes SolidGif(int width, int height, int frames) {
  GifBuilder gif;
  gif.Screen(width, height, {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}});
  for (int i = 0; i < frames; ++i) {
    gif.GraphicControl(dmLeave, 1)
        .Image(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height),
                                                        static_cast<std::uint8_t>(2 + i % 2)));
  }
  return gif.Trailer().Result();
}

}  // namespace

class PhonePreviewTest : public QObject, private WindowTestBench {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void cleanup();

  void opensFromTheMenuWithoutBlockingTheWindow();
  void figuresAreThoseOfTheExportedFiles();
  void zoomShowsSquarePixels();
  void refusalsAreShownPlainly();
  void animationStopsAfterItsCycles();

 private:
  TFormPhonePreview* Open();
  // Exports with the window's settings into a fresh folder; the sizes of the
  // files written, by name.
  QMap<QString, qint64> Export();

  int exports_ = 0;
};

void PhonePreviewTest::init() {
  StartBench();
  if (QTest::currentTestFailed()) return;
  dialogs_->openAnswers.push_back(WriteTestFile(*dir_, QStringLiteral("a.gif"), SolidGif(10, 6, 3)));
  Ui().Button("BLoadGif")->click();
  QCOMPARE(window_->Document().Image().Count(), 3);
}

void PhonePreviewTest::cleanup() { StopBench(); }

TFormPhonePreview* PhonePreviewTest::Open() {
  Ui().Item("MMRPreview")->trigger();
  auto* preview = window_->findChild<TFormPhonePreview*>(QStringLiteral("FormPhonePreview"));
  if (preview != nullptr) (void)QTest::qWaitForWindowExposed(preview);
  return preview;
}

QMap<QString, qint64> PhonePreviewTest::Export() {
  const QString folder = dir_->filePath(QStringLiteral("export%1").arg(++exports_));
  QDir().mkpath(folder);
  dialogs_->saveAnswer = folder + QStringLiteral("/preview");
  dialogs_->questionAnswer = true;
  Ui().Button("BSavFrame")->click();
  QMap<QString, qint64> sizes;
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) sizes[file.fileName()] = file.size();
  return sizes;
}

void PhonePreviewTest::opensFromTheMenuWithoutBlockingTheWindow() {
  QCOMPARE(Ui().Item("MMRPreview")->text(), QStringLiteral("&Просмотр…"));
  QVERIFY(Ui().Menu("MMResult")->actions().contains(Ui().Item("MMRPreview")));
  TFormPhonePreview* preview = Open();
  QVERIFY(preview != nullptr);
  QVERIFY(preview->isVisible());
  QVERIFY(!preview->isModal());
  QVERIFY(preview->isWindow());
  QVERIFY(window_->isEnabled());
  // A second trigger shows the same window.
  Ui().Item("MMRPreview")->trigger();
  QCOMPARE(window_->findChildren<TFormPhonePreview*>().size(), 1);
  for (const char* name : {"SEZoom", "PBPhone", "LFrames", "LBytes", "LBFiles", "LReason", "LFrame"}) {
    QVERIFY2(preview->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
  }
}

void PhonePreviewTest::figuresAreThoseOfTheExportedFiles() {
  TFormPhonePreview* preview = Open();
  QVERIFY(preview != nullptr);
  // Start settings: "EMA (M)", "2", all frames: one file. Then one file per
  // frame: "EMS (M)", "BMP" (with "Как есть" too) and "WBMP".
  struct Step {
    int format;
    int colorMode;
  };
  for (const Step step : {Step{1, 3}, Step{0, 3}, Step{2, 3}, Step{2, 0}, Step{3, 3}, Step{4, 3}, Step{0, 1}}) {
    Ui().Radio("RGFmt")->SetItemIndex(step.format);
    Ui().Radio("RGColor")->SetItemIndex(step.colorMode);
    QTRY_VERIFY(preview->UpToDate());
    const QMap<QString, qint64> written = Export();
    QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join('\n')));
    const PhonePreview& shown = preview->Preview();
    QCOMPARE(static_cast<qsizetype>(shown.files.size()), written.size());
    qint64 total = 0;
    for (std::size_t i = 0; i < shown.files.size(); ++i) {
      const QString name = QString::fromStdString(shown.files[i].name);
      QVERIFY2(written.contains(name), qPrintable(name));
      QCOMPARE(shown.files[i].bytes, written[name]);
      QCOMPARE(preview->LBFiles->item(static_cast<int>(i))->text(),
               QStringLiteral("%1: %2 байт").arg(name).arg(written[name]));
      total += written[name];
    }
    QCOMPARE(shown.totalBytes, total);
    QVERIFY2(preview->LBytes->text().contains(QString::number(total)), qPrintable(preview->LBytes->text()));
    QCOMPARE(preview->LFrames->text(), QStringLiteral("Кадров: 3"));
    QCOMPARE(static_cast<int>(shown.frames.size()), 3);
    QVERIFY(preview->LReason->isHidden() == !shown.widthQuestion);
  }

  // "Один" with the spin at 2: one frame, one file.
  Ui().Radio("RGPack")->SetItemIndex(0);
  Ui().Spin("SpinEit")->SetValue(2);
  QTRY_COMPARE(preview->LFrames->text(), QStringLiteral("Кадров: 1"));
  const QMap<QString, qint64> one = Export();
  QCOMPARE(one.keys(), QStringList{QStringLiteral("preview0002.ems")});
  QCOMPARE(preview->Preview().files.at(0).bytes, one.first());
}

void PhonePreviewTest::zoomShowsSquarePixels() {
  TFormPhonePreview* preview = Open();
  QVERIFY(preview != nullptr);
  Ui().Radio("RGFmt")->SetItemIndex(2);    // "BMP"
  Ui().Radio("RGColor")->SetItemIndex(0);  // "Как есть": 10 × 6 as composed
  QTRY_COMPARE(preview->PBPhone->Picture().size(), QSize(10, 6));
  preview->SEZoom->setValue(1);
  for (int zoom = 1; zoom <= TFormPhonePreview::kMaxZoom; ++zoom) {
    QCOMPARE(preview->PBPhone->Zoom(), zoom);
    QCOMPARE(preview->PBPhone->size(), QSize(10 * zoom, 6 * zoom));
    const QImage drawn = preview->PBPhone->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage& picture = preview->PBPhone->Picture();
    for (const QPoint pixel : {QPoint(0, 0), QPoint(9, 5), QPoint(4, 3)}) {
      for (const QPoint corner : {QPoint(0, 0), QPoint(zoom - 1, zoom - 1)}) {
        QCOMPARE(drawn.pixel(pixel * zoom + corner), picture.pixel(pixel));
      }
    }
    QTest::keyClick(preview->SEZoom, Qt::Key_Up);
  }
  QCOMPARE(preview->SEZoom->value(), TFormPhonePreview::kMaxZoom);
  QTest::keyClick(preview->SEZoom, Qt::Key_Up);
  QCOMPARE(preview->SEZoom->value(), TFormPhonePreview::kMaxZoom);
  QCOMPARE(preview->SEZoom->minimum(), 1);
}

void PhonePreviewTest::refusalsAreShownPlainly() {
  TFormPhonePreview* preview = Open();
  QVERIFY(preview != nullptr);
  Ui().Radio("RGFmt")->SetItemIndex(3);    // "WBMP"
  Ui().Radio("RGColor")->SetItemIndex(2);  // "4": not taken
  const std::optional<Error> refusal = ExportRefusal(window_->Document().Image(), window_->CurrentExportSettings());
  QVERIFY(refusal.has_value());
  const QString expected = QString::fromStdString(TranslatedErrorText(*refusal));
  QTRY_COMPARE(preview->LReason->text(), expected);
  QVERIFY(preview->LReason->isVisible());
  QCOMPARE(preview->LFrames->text(), QStringLiteral("Кадров: 0"));
  QCOMPARE(preview->LBFiles->count(), 0);
  QVERIFY(preview->PBPhone->Picture().isNull());

  // Too large for a one-byte size: a margin of 300.
  Ui().Radio("RGColor")->SetItemIndex(3);
  Ui().Radio("RGFmt")->SetItemIndex(1);  // "EMA (M)"
  Ui().Spin("CSERight")->SetValue(300);
  QTRY_VERIFY(preview->LReason->text().contains(QStringLiteral("255")));
  QCOMPARE(preview->LReason->text(), QString::fromStdString(TranslatedErrorText(*ExportRefusal(
                                         window_->Document().Image(), window_->CurrentExportSettings()))));
  // Back within bounds: the frames are shown again.
  Ui().Spin("CSERight")->SetValue(6);
  QTRY_COMPARE(preview->LFrames->text(), QStringLiteral("Кадров: 3"));
  QVERIFY(preview->LReason->isHidden());
}

void PhonePreviewTest::animationStopsAfterItsCycles() {
  Ui().Spin("CSECycles")->SetValue(2);
  Ui().Spin("CSEPause")->SetValue(1);  // 100 ms a frame
  TFormPhonePreview* preview = Open();
  QVERIFY(preview != nullptr);
  QTRY_VERIFY(preview->Playing());
  QCOMPARE(preview->Preview().cycles, 2);
  QTRY_VERIFY_WITH_TIMEOUT(!preview->Playing(), 10000);
  QCOMPARE(preview->ShownFrame(), 2);
  QCOMPARE(preview->LFrame->text(), QStringLiteral("Кадр 3 из 3"));

  // A per-frame format plays on.
  Ui().Radio("RGFmt")->SetItemIndex(0);
  QTRY_VERIFY(!preview->Preview().fileTiming);
  QTRY_VERIFY(preview->Playing());
  preview->close();
  QVERIFY(!preview->Playing());
}

}  // namespace vestrin::app

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  vestrin::app::ConfigureApplication(application);
  vestrin::app::PhonePreviewTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "phone_preview_test.moc"
