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
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <utility>

#include "app/app_setup.h"
#include "app/bitmap_image.h"
#include "app/controls/radio_group.h"
#include "app/controls/spin_edit.h"
#include "app/error_translation.h"
#include "app/main_window.h"
#include "app/phone_preview_window.h"
#include "export/export_command.h"
#include "import/picture_file.h"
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
  void aChangeShowsTheFirstFrameAtOnceAndTheSizesLater();
  void aSecondChangeEndsWithItsOwnSizes();
  void closingOrLoadingWhileCountingIsSafe();
  void aDrawingInTheTransparentEntrysColourShowsInEveryPane();

 private:
  TFormPhonePreview* Open();
  // Exports with the window's settings into a fresh folder; the sizes of the
  // files written, by name.
  QMap<QString, qint64> Export();
  // Loads a GIF of `frames` frames of 64 × 48, enough for the background to
  // take a while.
  void LoadLong(int frames, const QString& name);
  // The sizes and the total the preview shows equal those of the files a
  // real export writes with the window's settings.
  void ExpectFiguresOfTheExport(TFormPhonePreview* preview);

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

void PhonePreviewTest::LoadLong(int frames, const QString& name) {
  dialogs_->openAnswers.push_back(WriteTestFile(*dir_, name, SolidGif(64, 48, frames)));
  Ui().Button("BLoadGif")->click();
  QCOMPARE(window_->Document().Image().Count(), frames);
}

void PhonePreviewTest::ExpectFiguresOfTheExport(TFormPhonePreview* preview) {
  const QMap<QString, qint64> written = Export();
  QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join('\n')));
  QCOMPARE(preview->LBFiles->count(), written.size());
  qint64 total = 0;
  int row = 0;
  for (auto file = written.cbegin(); file != written.cend(); ++file, ++row) {
    QCOMPARE(preview->LBFiles->item(row)->text(), QStringLiteral("%1: %2 байт").arg(file.key()).arg(file.value()));
    total += file.value();
  }
  QCOMPARE(preview->Preview().totalBytes, total);
  QCOMPARE(preview->LBytes->text(), QStringLiteral("Всего байт: %1, файлов: %2").arg(total).arg(written.size()));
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

// What the window shows right after a change, before the background is done.
struct Seen {
  bool counting = false;
  QString frames;
  QString frame;
  QString bytes;
  QString files;
  QImage picture;
};

void PhonePreviewTest::aChangeShowsTheFirstFrameAtOnceAndTheSizesLater() {
  LoadLong(60, QStringLiteral("long.gif"));
  TFormPhonePreview* preview = Open();
  QVERIFY(preview != nullptr);
  QTRY_VERIFY(preview->UpToDate());
  std::vector<Seen> seen;
  connect(preview, &TFormPhonePreview::Rebuilt, this, [&] {
    seen.push_back({preview->Counting(), preview->LFrames->text(), preview->LFrame->text(), preview->LBytes->text(),
                    preview->LBFiles->count() == 1 ? preview->LBFiles->item(0)->text() : QString(),
                    preview->PBPhone->Picture()});
  });
  QSignalSpy done(preview, &TFormPhonePreview::CountingDone);
  Ui().Radio("RGFmt")->SetItemIndex(0);  // "EMS (M)": a file per frame
  QTRY_COMPARE(done.count(), 1);
  QCOMPARE(seen.size(), std::size_t{1});
  QVERIFY(seen[0].counting);
  QCOMPARE(seen[0].frames, QStringLiteral("Кадров: 60"));
  QCOMPARE(seen[0].frame, QStringLiteral("Кадр 1 из 60"));
  QCOMPARE(seen[0].bytes, QStringLiteral("Всего байт: считается…"));
  QCOMPARE(seen[0].files, QStringLiteral("Размеры файлов считаются…"));
  QVERIFY(preview->UpToDate());
  QVERIFY(!preview->Counting());
  QCOMPARE(preview->LFrames->text(), QStringLiteral("Кадров: 60"));
  ExpectFiguresOfTheExport(preview);

  // The frame shown at once is the first exported file as it opens.
  TGIFImage first;
  OpenPictureFile(first, dir_->filePath(QStringLiteral("export%1/preview0000.ems").arg(exports_)).toStdString());
  QCOMPARE(first.Count(), 1);
  const TBitmap& expected = first.Frames(0).Bitmap();
  QCOMPARE(seen[0].picture.size(), QSize(expected.Width(), expected.Height()));
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      QCOMPARE(seen[0].picture.pixel(x, y) & 0xFFFFFFu, ToQRgb(expected.Canvas().Pixel(x, y)) & 0xFFFFFFu);
    }
  }
  QTRY_VERIFY(preview->Playing());
}

void PhonePreviewTest::aSecondChangeEndsWithItsOwnSizes() {
  LoadLong(60, QStringLiteral("long.gif"));
  TFormPhonePreview* preview = Open();
  QVERIFY(preview != nullptr);
  QTRY_VERIFY(preview->UpToDate());
  // The second change comes while the first is being made: right after its
  // first frame is shown, before the event loop runs again.
  int rebuilt = 0;
  connect(preview, &TFormPhonePreview::Rebuilt, this, [&] {
    if (++rebuilt == 1) {
      QVERIFY(preview->Counting());
      Ui().Radio("RGFmt")->SetItemIndex(2);  // "BMP"
    }
  });
  QSignalSpy done(preview, &TFormPhonePreview::CountingDone);
  Ui().Radio("RGFmt")->SetItemIndex(0);  // "EMS (M)"
  QTRY_VERIFY(preview->UpToDate());
  QCOMPARE(rebuilt, 2);
  QCOMPARE(done.count(), 1);  // the first was stopped, never shown
  QVERIFY(preview->LBFiles->item(0)->text().startsWith(QStringLiteral("preview0000.bmp: ")));
  ExpectFiguresOfTheExport(preview);
}

void PhonePreviewTest::closingOrLoadingWhileCountingIsSafe() {
  LoadLong(60, QStringLiteral("long.gif"));
  TFormPhonePreview* preview = Open();
  QVERIFY(preview != nullptr);
  QTRY_VERIFY(preview->UpToDate());
  QSignalSpy done(preview, &TFormPhonePreview::CountingDone);

  // Closed while counting: nothing arrives, and opened again it counts anew.
  QMetaObject::Connection closing = connect(preview, &TFormPhonePreview::Rebuilt, this, [&] {
    QVERIFY(preview->Counting());
    preview->close();
  });
  Ui().Radio("RGFmt")->SetItemIndex(0);
  QTRY_VERIFY(!preview->isVisible());
  disconnect(closing);
  QVERIFY(!preview->Counting());
  QTest::qWait(100);
  QCOMPARE(done.count(), 0);
  QVERIFY(Open() == preview);
  QTRY_VERIFY(preview->UpToDate());
  ExpectFiguresOfTheExport(preview);

  // Another file loaded while counting: the preview ends with its figures.
  dialogs_->openAnswers.push_back(WriteTestFile(*dir_, QStringLiteral("other.gif"), SolidGif(40, 30, 25)));
  bool loaded = false;
  QMetaObject::Connection loading = connect(preview, &TFormPhonePreview::Rebuilt, this, [&] {
    if (std::exchange(loaded, true)) return;
    QVERIFY(preview->Counting());
    QTimer::singleShot(0, this, [this] { Ui().Button("BLoadGif")->click(); });
  });
  Ui().Radio("RGFmt")->SetItemIndex(2);  // "BMP"
  QTRY_COMPARE(window_->Document().Image().Count(), 25);
  disconnect(loading);
  QTRY_VERIFY(preview->UpToDate());
  QCOMPARE(preview->LFrames->text(), QStringLiteral("Кадров: 25"));
  ExpectFiguresOfTheExport(preview);

  // The whole window goes while counting.
  connect(preview, &TFormPhonePreview::Rebuilt, this, [&] {
    QVERIFY(preview->Counting());
    QTimer::singleShot(0, this, [this] {
      ui_.reset();
      window_.reset();
    });
  });
  Ui().Radio("RGFmt")->SetItemIndex(0);
  QTRY_VERIFY(window_ == nullptr);
  QTest::qWait(50);
}

// A black drawing whose transparent palette entry is black too, as
// ImageMagick writes one: the left half of the picture is opaque black, the
// right half transparent. "Оригинал" shows the black half and lets the right
// one through; the result and the phone preview show it black on the white
// background.
void PhonePreviewTest::aDrawingInTheTransparentEntrysColourShowsInEveryPane() {
  std::vector<std::uint8_t> indices(100 * 100);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = i % 100 < 50 ? 1 : 0;
  const test::Bytes gif = GifBuilder()
                              .Header()
                              .Screen(100, 100, {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {255, 0, 0}})
                              .GraphicControl(dmLeave, 10, 0)
                              .Image(100, 100, indices)
                              .Trailer()
                              .Result();
  dialogs_->openAnswers.push_back(WriteTestFile(*dir_, QStringLiteral("cat.gif"), gif));
  Ui().Button("BLoadGif")->click();
  QCOMPARE(window_->Document().Image().Count(), 1);

  const QImage original = Ui().View("GIFAnimator")->Picture();
  QCOMPARE(original.size(), QSize(100, 100));
  QCOMPARE(original.pixel(25, 50), qRgba(0, 0, 0, 255));
  QCOMPARE(qAlpha(original.pixel(75, 50)), 0);

  // The 100 × 100 result is centred in the 153 × 153 box, its outline on
  // column and row 25: picture pixel (x, y) is box pixel (26 + x, 26 + y).
  Ui().Radio("RGColor")->Button(3)->click();  // "2"
  const QImage& box = Ui().Box("PBGif")->Picture();
  QCOMPARE(box.pixel(26 + 25, 26 + 50) & 0xFFFFFFu, 0x000000u);
  QCOMPARE(box.pixel(26 + 75, 26 + 50) & 0xFFFFFFu, 0xFFFFFFu);

  TFormPhonePreview* preview = Open();
  QVERIFY(preview != nullptr);
  QTRY_VERIFY(preview->UpToDate());
  QVERIFY(!preview->Preview().frames.empty());
  const TBitmap& phone = preview->Preview().frames[0].picture;
  QCOMPARE(phone.Width(), 104);  // widened to whole groups of 8 pixels
  QCOMPARE(phone.Canvas().Pixel(25, 50), clBlack);
  QCOMPARE(phone.Canvas().Pixel(75, 50), clWhite);
}

}  // namespace vestrin::app

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  vestrin::app::ConfigureApplication(application);
  vestrin::app::PhonePreviewTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "phone_preview_test.moc"
