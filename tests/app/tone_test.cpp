// "Тон…" in the window: the menu item, the dialog's controls, the result
// preview and the phone preview following the dialog while it is open,
// Cancel and OK, the export with the tone and without, and the automatic
// levels taken over the whole animation.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <functional>
#include <vector>

#include "gif/gif_image.h"
#include "app/app_setup.h"
#include "app/controls/radio_group.h"
#include "app/controls/spin_edit.h"
#include "app/language.h"
#include "app/main_window.h"
#include "app/phone_preview_window.h"
#include "app/preview_box.h"
#include "app/tone_form.h"
#include "tests/app/window_controls.h"
#include "tests/app/window_test_support.h"
#include "tests/support/gif_builder.h"

namespace vestrin::app {

namespace {

using test::GifBuilder;
using test::Rgb;

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kCyan = qRgb(0, 255, 255);
const QRgb kMagenta = qRgb(255, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// 20 × 10: the left half red, the right half green.
test::Bytes RedGreenGif() {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) pixels.push_back(x < 10 ? 0 : 1);
  }
  return GifBuilder().Screen(20, 10, {{255, 0, 0}, {0, 255, 0}}).Image(20, 10, pixels).Trailer().Result();
}

// Two 8 × 8 frames in greys 100 and 150: frame 0 the left half 100 and the
// right half 150, frame 1 all 100. Over the animation the darkest values
// are 100 and the lightest 150: they become black and white in every frame,
// so frame 1 turns all black (alone it would have nothing to stretch).
test::Bytes TwoGreyFrames() {
  std::vector<std::uint8_t> halves;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) halves.push_back(x < 4 ? 0 : 1);
  }
  return GifBuilder()
      .Screen(8, 8, {{100, 100, 100}, {150, 150, 150}})
      .GraphicControl(dmLeave, 1)
      .Image(8, 8, halves)
      .GraphicControl(dmLeave, 1)
      .Image(8, 8, std::vector<std::uint8_t>(64, 0))
      .Trailer()
      .Result();
}

}  // namespace

class ToneTest : public QObject, public WindowTestBench {
  Q_OBJECT

 private slots:
  void init() { StartBench(); }
  void cleanup() { StopBench(); }

  void menuItemFollowsSize();
  void dialogControls();
  void previewFollowsTheDialog();
  void marginsKeepTheBackground();
  void phonePreviewFollowsTheDialog();
  void exportWithToneAndWithout();
  void autoLevelsOneMappingForAllFrames();
  void dialogInEnglish();

 private:
  void Load(const test::Bytes& bytes, const QString& name);
  // The counts of the colours in the preview box.
  QMap<QRgb, int> BoxColours();
  // The bytes of the files that "Сохранить" writes into a new folder, by
  // name.
  QMap<QString, QByteArray> Export();
  // Runs "Тон…" with `script` working the dialog.
  void RunTone(const std::function<bool(TFormTone&)>& script);

  int exports_ = 0;
};

void ToneTest::Load(const test::Bytes& bytes, const QString& name) {
  dialogs_->openAnswers.push_back(WriteTestFile(*dir_, name, bytes));
  ui_->Button("BLoadGif")->click();
  QVERIFY(dialogs_->errors.isEmpty());
}

QMap<QRgb, int> ToneTest::BoxColours() {
  const QImage box = ui_->Box("PBGif")->Picture().convertToFormat(QImage::Format_RGB32);
  QMap<QRgb, int> counts;
  for (int y = 0; y < box.height(); ++y) {
    for (int x = 0; x < box.width(); ++x) ++counts[box.pixel(x, y)];
  }
  return counts;
}

QMap<QString, QByteArray> ToneTest::Export() {
  const QString folder = dir_->filePath(QStringLiteral("export%1").arg(++exports_));
  QDir().mkpath(folder);
  dialogs_->saveAnswer = folder + QStringLiteral("/pic");
  ui_->Button("BSavFrame")->click();
  QMap<QString, QByteArray> files;
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
    QFile read(file.filePath());
    if (read.open(QIODevice::ReadOnly)) files[file.fileName()] = read.readAll();
  }
  return files;
}

void ToneTest::RunTone(const std::function<bool(TFormTone&)>& script) {
  dialogs_->toneScript = script;
  ui_->Item("MMRTone")->trigger();
  dialogs_->toneScript = nullptr;
}

void ToneTest::menuItemFollowsSize() {
  QAction* tone = ui_->Item("MMRTone");
  QCOMPARE(tone->text(), QStringLiteral("&Тон…"));
  const QList<QAction*> items = ui_->Menu("MMResult")->actions();
  const qsizetype size = items.indexOf(ui_->Item("MMRSize"));
  QVERIFY(size >= 0);
  QCOMPARE(items.indexOf(tone), size + 1);
  // Off at the start; the dialog opens with the window's setting.
  QVERIFY(window_->CurrentComposeSettings().tone.Off());
  RunTone([](TFormTone& form) {
    form.CBInvert->click();
    return true;
  });
  QCOMPARE(dialogs_->tonesOffered.size(), std::size_t{1});
  QCOMPARE(dialogs_->tonesOffered[0], ToneSetting{});
  RunTone(nullptr);
  QCOMPARE(dialogs_->tonesOffered.size(), std::size_t{2});
  QCOMPARE(dialogs_->tonesOffered[1], (ToneSetting{.invert = true}));
  QCOMPARE(window_->CurrentExportSettings().compose.tone, (ToneSetting{.invert = true}));
}

void ToneTest::dialogControls() {
  TFormTone form(ToneSetting{});
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  for (const char* name :
       {"TBBright", "CSEBright", "TBContrast", "CSEContrast", "CBAutoLevels", "CBInvert", "BToneReset", "BBTone"}) {
    QVERIFY2(form.findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
  }
  QCOMPARE(form.Setting(), ToneSetting{});
  QCOMPARE(form.TBBright->minimum(), -100);
  QCOMPARE(form.TBBright->maximum(), 100);
  QCOMPARE(form.TBContrast->value(), 0);

  std::vector<ToneSetting> reported;
  form.OnChange = [&reported](const ToneSetting& setting) { reported.push_back(setting); };
  // The slider moves its spin and the spin its slider; each change is
  // reported once.
  form.TBBright->setValue(30);
  QCOMPARE(form.CSEBright->Value(), 30);
  form.CSEContrast->SetValue(-45);
  QCOMPARE(form.TBContrast->value(), -45);
  form.CSEContrast->SetValue(1000);  // kept within its bounds
  QCOMPARE(form.TBContrast->value(), 100);
  form.CBAutoLevels->click();
  form.CBInvert->click();
  const std::vector<ToneSetting> expected = {
      {.brightness = 30},
      {.brightness = 30, .contrast = -45},
      {.brightness = 30, .contrast = 100},
      {.brightness = 30, .contrast = 100, .autoLevels = true},
      {.brightness = 30, .contrast = 100, .autoLevels = true, .invert = true},
  };
  QCOMPARE(reported, expected);

  // "Сбросить": everything off, told once.
  form.BToneReset->click();
  QCOMPARE(form.Setting(), ToneSetting{});
  QCOMPARE(form.TBBright->value(), 0);
  QCOMPARE(reported.size(), expected.size() + 1);
  QCOMPARE(reported.back(), ToneSetting{});
  form.BBTone->button(QDialogButtonBox::Ok)->click();
  QCOMPARE(form.result(), static_cast<int>(QDialog::Accepted));

  // Opened with a setting, the controls show it.
  const ToneSetting shown{.brightness = -20, .contrast = 60, .autoLevels = false, .invert = true};
  TFormTone again(shown);
  QCOMPARE(again.Setting(), shown);
  QCOMPARE(again.TBBright->value(), -20);
  QCOMPARE(again.TBContrast->value(), 60);
  QVERIFY(again.CBInvert->isChecked());
  QVERIFY(!again.CBAutoLevels->isChecked());
}

void ToneTest::previewFollowsTheDialog() {
  ui_->Radio("RGColor")->SetItemIndex(0);  // "Как есть"
  Load(RedGreenGif(), QStringLiteral("rg.gif"));
  const QMap<QRgb, int> plain = BoxColours();
  QCOMPARE(plain.value(kRed), 100);
  QCOMPARE(plain.value(kGreen), 100);
  QCOMPARE(plain.value(kCyan), 0);

  // While the dialog is open the preview shows each change: red inverted is
  // cyan, green magenta. Cancel puts the picture back.
  bool seen = false;
  RunTone([&](TFormTone& form) {
    form.CBInvert->click();
    const QMap<QRgb, int> inverted = BoxColours();
    seen = inverted.value(kCyan) == 100 && inverted.value(kMagenta) == 100 && inverted.value(kRed) == 0 &&
           inverted.value(kGreen) == 0;
    // Brightness -100 comes before the invert: every pixel of the result
    // black, then white.
    form.TBBright->setValue(-100);
    const QMap<QRgb, int> white = BoxColours();
    seen = seen && white.value(kCyan) == 0 && white.value(kMagenta) == 0 &&
           white.value(kWhite) == inverted.value(kWhite) + 200;
    return false;
  });
  QVERIFY(seen);
  QVERIFY(window_->CurrentComposeSettings().tone.Off());
  QCOMPARE(BoxColours(), plain);

  // OK keeps it.
  RunTone([](TFormTone& form) {
    form.CBInvert->click();
    return true;
  });
  QCOMPARE(window_->CurrentComposeSettings().tone, (ToneSetting{.invert = true}));
  QMap<QRgb, int> kept = BoxColours();
  QCOMPARE(kept.value(kCyan), 100);
  QCOMPARE(kept.value(kMagenta), 100);
  QCOMPARE(kept.value(kRed), 0);
  // A repaint of the box keeps showing it.
  ui_->Box("PBGif")->repaint();
  QCOMPARE(BoxColours(), kept);
  QCOMPARE(ui_->Edit("EPropsR")->text(), QStringLiteral("20x10"));

  // Cancel on a changed dialog goes back to the setting it opened with.
  RunTone([](TFormTone& form) {
    form.CBInvert->click();
    form.CSEContrast->SetValue(50);
    return false;
  });
  QCOMPARE(window_->CurrentComposeSettings().tone, (ToneSetting{.invert = true}));
  QCOMPARE(BoxColours(), kept);
}

// The tone acts on the picture alone: inverted, the red and green turn cyan
// and magenta while the margins keep the white background, in the preview
// and in the exported file.
void ToneTest::marginsKeepTheBackground() {
  ui_->Radio("RGFmt")->SetItemIndex(2);    // "BMP"
  ui_->Radio("RGColor")->SetItemIndex(0);  // "Как есть"
  Load(RedGreenGif(), QStringLiteral("rg.gif"));
  ui_->Spin("CSELeft")->SetValue(2);
  ui_->Spin("CSEDown")->SetValue(1);
  QCOMPARE(ui_->Edit("EPropsR")->text(), QStringLiteral("22x11"));
  const QMap<QRgb, int> plain = BoxColours();
  QCOMPARE(plain.value(kRed), 100);

  RunTone([](TFormTone& form) {
    form.CBInvert->click();
    return true;
  });
  const QMap<QRgb, int> inverted = BoxColours();
  QCOMPARE(inverted.value(kCyan), 100);
  QCOMPARE(inverted.value(kMagenta), 100);
  QCOMPARE(inverted.value(kWhite), plain.value(kWhite));
  QCOMPARE(inverted.value(kBlack), plain.value(kBlack));

  const QMap<QString, QByteArray> files = Export();
  QCOMPARE(files.keys(), QStringList{QStringLiteral("pic0000.bmp")});
  const QImage picture = QImage::fromData(files.first()).convertToFormat(QImage::Format_RGB32);
  QCOMPARE(picture.size(), QSize(22, 11));
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 22; ++x) {
      const QRgb expected = x < 2 || y == 10 ? kWhite : x < 12 ? kCyan : kMagenta;
      QCOMPARE(picture.pixel(x, y), expected);
    }
  }
}

void ToneTest::phonePreviewFollowsTheDialog() {
  ui_->Radio("RGFmt")->SetItemIndex(2);    // "BMP"
  ui_->Radio("RGColor")->SetItemIndex(0);  // "Как есть"
  Load(RedGreenGif(), QStringLiteral("rg.gif"));
  ui_->Item("MMRPreview")->trigger();
  auto* preview = window_->findChild<TFormPhonePreview*>(QStringLiteral("FormPhonePreview"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview));
  QTRY_COMPARE(preview->PBPhone->Picture().size(), QSize(20, 10));
  QCOMPARE(preview->PBPhone->Picture().pixel(0, 0), kRed);

  bool followed = false;
  RunTone([&](TFormTone& form) {
    form.CBInvert->click();
    followed = QTest::qWaitFor([&] { return preview->UpToDate() && preview->PBPhone->Picture().pixel(0, 0) == kCyan; });
    return false;
  });
  QVERIFY(followed);
  QTRY_COMPARE(preview->PBPhone->Picture().pixel(0, 0), kRed);
  QCOMPARE(preview->PBPhone->Picture().pixel(19, 9), kGreen);
}

void ToneTest::exportWithToneAndWithout() {
  ui_->Radio("RGFmt")->SetItemIndex(2);    // "BMP"
  ui_->Radio("RGColor")->SetItemIndex(0);  // "Как есть"
  Load(RedGreenGif(), QStringLiteral("rg.gif"));
  const QMap<QString, QByteArray> before = Export();
  QCOMPARE(before.keys(), QStringList{QStringLiteral("pic0000.bmp")});
  QVERIFY(dialogs_->errors.isEmpty());

  RunTone([](TFormTone& form) {
    form.CBInvert->click();
    return true;
  });
  const QMap<QString, QByteArray> inverted = Export();
  QCOMPARE(inverted.keys(), before.keys());
  const QImage picture = QImage::fromData(inverted.first()).convertToFormat(QImage::Format_RGB32);
  QCOMPARE(picture.size(), QSize(20, 10));
  QCOMPARE(picture.pixel(0, 0), kCyan);
  QCOMPARE(picture.pixel(9, 9), kCyan);
  QCOMPARE(picture.pixel(10, 0), kMagenta);
  QCOMPARE(picture.pixel(19, 9), kMagenta);

  // Every control moved and put back, then "Сбросить": off again, the same
  // bytes as before the tone was touched.
  RunTone([](TFormTone& form) {
    form.TBBright->setValue(40);
    form.TBBright->setValue(0);
    form.CSEContrast->SetValue(-30);
    form.CSEContrast->SetValue(0);
    form.CBAutoLevels->click();
    form.CBAutoLevels->click();
    return true;
  });
  QCOMPARE(window_->CurrentComposeSettings().tone, (ToneSetting{.invert = true}));
  RunTone([](TFormTone& form) {
    form.BToneReset->click();
    return true;
  });
  QVERIFY(window_->CurrentComposeSettings().tone.Off());
  QCOMPARE(Export(), before);

  // In "2" with a width not of whole groups, as an "EMS (M)" file: off
  // gives the same bytes before and after a tone was on.
  ui_->Radio("RGFmt")->SetItemIndex(0);
  ui_->Radio("RGColor")->SetItemIndex(3);
  ui_->Item("MMRDitherFloyd")->trigger();
  dialogs_->questionAnswer = true;
  const QMap<QString, QByteArray> plainEms = Export();
  QCOMPARE(plainEms.size(), 1);
  RunTone([](TFormTone& form) {
    form.CSEContrast->SetValue(70);
    form.CBInvert->click();
    return true;
  });
  QVERIFY(Export() != plainEms);
  RunTone([](TFormTone& form) {
    form.BToneReset->click();
    return true;
  });
  QCOMPARE(Export(), plainEms);
  QVERIFY(dialogs_->errors.isEmpty());
}

void ToneTest::autoLevelsOneMappingForAllFrames() {
  ui_->Radio("RGFmt")->SetItemIndex(2);    // "BMP"
  ui_->Radio("RGColor")->SetItemIndex(0);  // "Как есть"
  ui_->Radio("RGPack")->SetItemIndex(1);   // "Все"
  Load(TwoGreyFrames(), QStringLiteral("greys.gif"));
  const QRgb grey100 = qRgb(100, 100, 100);
  QCOMPARE(BoxColours().value(grey100), 32);

  RunTone([](TFormTone& form) {
    form.CBAutoLevels->click();
    return true;
  });
  // Frame 0: 100 black, 150 white.
  QMap<QRgb, int> frame0 = BoxColours();
  QCOMPARE(frame0.value(grey100), 0);
  QCOMPARE(frame0.value(qRgb(150, 150, 150)), 0);
  QVERIFY(frame0.value(kWhite) >= 32);
  // Frame 1 under the same mapping: 100 is black there too.
  ui_->Spin("SpinEit")->SetValue(1);
  QCOMPARE(BoxColours().value(grey100), 0);

  const QMap<QString, QByteArray> files = Export();
  QCOMPARE(files.keys(), (QStringList{QStringLiteral("pic0000.bmp"), QStringLiteral("pic0001.bmp")}));
  const QImage first = QImage::fromData(files.value(QStringLiteral("pic0000.bmp"))).convertToFormat(QImage::Format_RGB32);
  const QImage second = QImage::fromData(files.value(QStringLiteral("pic0001.bmp"))).convertToFormat(QImage::Format_RGB32);
  QCOMPARE(first.size(), QSize(8, 8));
  QCOMPARE(second.size(), QSize(8, 8));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      QCOMPARE(first.pixel(x, y), x < 4 ? kBlack : kWhite);
      QCOMPARE(second.pixel(x, y), kBlack);
    }
  }

  // The levels follow the frames: with frame 0 deleted only grey 100 is
  // left, which has nothing to stretch; undone, it is black again.
  ui_->Spin("SpinEit")->SetValue(0);
  ui_->Button("BDelFrame")->click();
  QCOMPARE(window_->Document().Image().Count(), 1);
  QCOMPARE(BoxColours().value(grey100), 64);
  ui_->Item("MMEUndo")->trigger();
  QCOMPARE(window_->Document().Image().Count(), 2);
  ui_->Spin("SpinEit")->SetValue(1);
  QCOMPARE(BoxColours().value(grey100), 0);
}

void ToneTest::dialogInEnglish() {
  const WindowTranslations english(Language::kEnglish);
  const TFormM7Main window(dialogs_.get());
  QCOMPARE(WindowControls(window).Item("MMRTone")->text(), QStringLiteral("&Tone…"));
  TFormTone form(ToneSetting{});
  QCOMPARE(form.windowTitle(), QStringLiteral("Result tone"));
  QCOMPARE(form.LBright->text(), QStringLiteral("Brightness:"));
  QCOMPARE(form.LContrast->text(), QStringLiteral("Contrast:"));
  QCOMPARE(form.CBAutoLevels->text(), QStringLiteral("Auto levels"));
  QCOMPARE(form.CBInvert->text(), QStringLiteral("Invert"));
  QCOMPARE(form.BToneReset->text(), QStringLiteral("Reset"));
  QCOMPARE(form.BBTone->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
  QCOMPARE(form.BBTone->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

}  // namespace vestrin::app

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  vestrin::app::ConfigureApplication(application);
  vestrin::app::ToneTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tone_test.moc"
