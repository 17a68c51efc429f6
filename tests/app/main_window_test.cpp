// The real main window, driven through its object names with the dialogs
// answered by the test: start state, load, frame spin and deletion, margins
// and scroll bars with the pixels of the preview, colour mode and background,
// play and pause, unpack, export, errors, About, drop.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "app/about_form.h"
#include "app/animation_view.h"
#include "app/app_setup.h"
#include "app/controls/group_box.h"
#include "app/controls/radio_group.h"
#include "app/controls/scroll_bar.h"
#include "app/controls/spin_edit.h"
#include "app/dialog_components.h"
#include "app/main_window.h"
#include "app/preview_box.h"
#include "app/window_dialogs.h"
#include "gif/gif_image.h"
#include "tests/support/gif_builder.h"

namespace vestrin::app {

namespace {

using test::GifBuilder;
using test::ImageOptions;
using test::Rgb;

// Answers every dialog from a script and records what was asked.
class ScriptedDialogs final : public WindowDialogs {
 public:
  QStringList openAnswers;  // an empty answer cancels
  QStringList openFilters;
  QStringList openFolders;
  std::optional<QString> saveAnswer;
  QStringList saveFilters;
  std::optional<TColor> colorAnswer;
  std::vector<TColor> colorsOffered;
  bool questionAnswer = true;
  QStringList questionCaptions;
  QStringList questionTexts;
  QStringList errorCaptions;
  QStringList errors;

  std::optional<QString> OpenFileName(const QString& filter, const QString& folder) override {
    openFilters << filter;
    openFolders << folder;
    const QString answer = openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    if (answer.isEmpty()) return std::nullopt;
    return answer;
  }
  std::optional<QString> SaveFileName(const QString& filter) override {
    saveFilters << filter;
    return saveAnswer;
  }
  std::optional<TColor> ChooseColor(TColor current) override {
    colorsOffered.push_back(current);
    return colorAnswer;
  }
  bool AskYesNo(const QString& caption, const QString& text) override {
    questionCaptions << caption;
    questionTexts << text;
    return questionAnswer;
  }
  void ShowError(const QString& caption, const QString& text) override {
    errorCaptions << caption;
    errors << text;
  }
};

// Palette of the test pictures: 0 black, 1 white, 2 red, 3 green.
const std::vector<Rgb> kPalette = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}};
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

std::vector<std::uint8_t> Filled(int count, std::uint8_t index) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(count), index);
}

// `frames` frames of width × height, frame i filled with index (2 + i % 2).
test::Bytes SolidGif(int width, int height, int frames = 1) {
  GifBuilder gif;
  gif.Screen(width, height, kPalette);
  for (int i = 0; i < frames; ++i) {
    gif.GraphicControl(dmLeave, 1).Image(width, height, Filled(width * height, static_cast<std::uint8_t>(2 + i % 2)));
  }
  return gif.Trailer().Result();
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void cleanup();

  void startState();
  void layoutFollowsTheTables();
  void menuBarHasInformationAtTheRight();
  void loadRangesTheSpinAndShowsTheSizes();
  void cancelledLoadChangesNothing();
  void loadKeepsOrLowersTheFrameSpin();
  void loadOfAFileWithoutFrames();
  void failedLoadIsReportedAndKeepsTheControls();
  void previewOfASmallResultIsCentredAndOutlined();
  void scrollBarsMoveALargeResult();
  void marginsSetTheSizeTextAndTheRanges();
  void negativeSizeClearsTheBox();
  void clearScreenDecidesWhatStays();
  void smallerDocumentAfterALargeOneDisablesTheBars();
  void colourModeAndBackground();
  void deleteFrames();
  void playAndPauseLockTheResultGroup();
  void stretchFollowsTheCheckBox();
  void unpackButtonState();
  void exportAsksAboutTheWidthAndWritesFiles();
  void exportWritesOneAnimationFile();
  void exportNotApplicableShowsNothing();
  void paintFailureIsReportedOnce();
  void negativeFrameSpinClearsTheBoxSilently();
  void exposurePaintsOnceAndSettles();
  void aboutWindow();
  void droppedGifIsLoaded();
  void exitClosesTheWindow();

 private:
  QString WriteGif(const QString& name, const test::Bytes& bytes);
  void Load(const QString& path);
  QImage Box();

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<ScriptedDialogs> dialogs_;
  std::unique_ptr<TFormM7Main> window_;
};

void MainWindowTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
  dialogs_ = std::make_unique<ScriptedDialogs>();
  window_ = std::make_unique<TFormM7Main>(dialogs_.get());
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void MainWindowTest::cleanup() {
  window_.reset();
  dialogs_.reset();
  dir_.reset();
}

QString MainWindowTest::WriteGif(const QString& name, const test::Bytes& bytes) {
  const QString path = dir_->filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  return path;
}

void MainWindowTest::Load(const QString& path) {
  dialogs_->openAnswers.push_back(path);
  window_->BLoadGif->click();
}

QImage MainWindowTest::Box() { return window_->PBGif->grab().toImage().convertToFormat(QImage::Format_RGB32); }

void MainWindowTest::startState() {
  TFormM7Main& w = *window_;
  QCOMPARE(w.windowTitle(), QStringLiteral("Vestrin"));
  QCOMPARE(w.centralWidget()->size(), QSize(500, 338));
  QCOMPARE(w.minimumSize(), w.maximumSize());
  QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));

  QCOMPARE(w.RGMove->ItemIndex(), 1);
  QVERIFY(!w.GIFAnimator->Animate());
  QVERIFY(w.GBSResult->isEnabled());
  QVERIFY(w.SpinEit->isEnabled());
  QCOMPARE(w.SpinEit->MinValue(), 0);
  QCOMPARE(w.SpinEit->MaxValue(), 0);
  QCOMPARE(w.SpinEit->Value(), 0);
  QVERIFY(w.BUPackGif->isEnabled());
  QVERIFY(w.CBFull->isChecked());
  QVERIFY(!w.CBClear->isChecked());
  QVERIFY(!w.CBFullPic->isChecked());
  QVERIFY(!w.CBGoodL->isChecked());
  QCOMPARE(w.RGColor->ItemIndex(), 3);
  QCOMPARE(w.RGFmt->ItemIndex(), 1);
  QCOMPARE(w.RGPack->ItemIndex(), 1);
  for (TCSpinEdit* margin : {w.CSELeft, w.CSEUp, w.CSERight, w.CSEDown}) {
    QCOMPARE(margin->Value(), 0);
    QCOMPARE(margin->MinValue(), -30000);
    QCOMPARE(margin->MaxValue(), 30000);
  }
  QCOMPARE(w.CSECycles->Value(), 0);
  QCOMPARE(w.CSECycles->MaxValue(), 15);
  QCOMPARE(w.CSEPause->Value(), 10);
  QCOMPARE(w.CSEPause->MaxValue(), 255);
  for (TScrollBar* bar : {w.SBH, w.SBW}) {
    QVERIFY(!bar->isEnabled());
    QCOMPARE(bar->Min(), 0);
    QCOMPARE(bar->Max(), 0);
    QCOMPARE(bar->Position(), 0);
  }
  QVERIFY(w.EPropsO->text().isEmpty());
  QVERIFY(w.EPropsR->text().isEmpty());
  QCOMPARE(w.EDInfo->text(), QStringLiteral("Отладочная информация"));
  for (QLineEdit* edit : {w.EPropsO, w.EPropsR, w.EDInfo}) QVERIFY(edit->isReadOnly());
  QCOMPARE(w.DlgColor->Color, clWhite);
  QCOMPARE(w.DlgOpen->Filter, QStringLiteral("GIF|*.gif"));
  QCOMPARE(w.DlgOpen->InitialDir, QStringLiteral("."));
  QCOMPARE(w.Document().Count(), 0);

  const QImage box = Box();
  QCOMPARE(box.size(), QSize(153, 153));
  QCOMPARE(box.pixel(0, 0), w.PBGif->Color().rgb());
  QCOMPARE(box.pixel(76, 76), w.PBGif->Color().rgb());

  // "X" has nothing to delete.
  w.BDelFrame->click();
  QVERIFY(dialogs_->errors.isEmpty());
  QCOMPARE(w.SpinEit->Value(), 0);
}

void MainWindowTest::layoutFollowsTheTables() {
  struct Place {
    const char* name;
    QRect rect;
  };
  const Place places[] = {
      {"GBSOriginal", {0, 0, 177, 241}},   {"GBSResult", {184, 0, 313, 241}},
      {"GBSExport", {0, 248, 497, 89}},    {"GIFAnimator", {8, 16, 153, 153}},
      {"RGMove", {8, 172, 89, 33}},        {"BLoadGif", {104, 180, 59, 25}},
      {"CBFullPic", {8, 214, 33, 17}},     {"EPropsO", {48, 210, 41, 21}},
      {"BUPackGif", {104, 208, 59, 25}},   {"PBGif", {8, 16, 153, 153}},
      {"SBW", {8, 169, 153, 16}},          {"SBH", {161, 16, 16, 153}},
      {"RGColor", {200, 16, 89, 73}},      {"CSEUp", {224, 96, 41, 22}},
      {"CSELeft", {184, 120, 41, 22}},     {"EPropsR", {224, 120, 41, 21}},
      {"CSERight", {264, 120, 41, 22}},    {"CSEDown", {224, 144, 41, 22}},
      {"CBClear", {200, 176, 105, 17}},    {"EDInfo", {8, 188, 169, 21}},
      {"CBFull", {8, 210, 169, 17}},       {"LSpin", {184, 192, 28, 13}},
      {"SpinEit", {184, 208, 41, 22}},     {"BDelFrame", {240, 208, 25, 25}},
      {"BColor", {280, 208, 25, 25}},      {"RGFmt", {16, 16, 217, 65}},
      {"RGPack", {248, 16, 113, 33}},      {"LCycles", {384, 8, 37, 13}},
      {"CSECycles", {384, 27, 41, 22}},    {"LPause", {440, 8, 34, 13}},
      {"CSEPause", {440, 27, 41, 22}},     {"CBGoodL", {248, 56, 113, 17}},
      {"BSavFrame", {400, 56, 65, 25}},
  };
  for (const Place& place : places) {
    auto* widget = window_->findChild<QWidget*>(QString::fromLatin1(place.name));
    QVERIFY2(widget != nullptr, place.name);
    QCOMPARE(widget->geometry(), place.rect);
  }
  const auto caption = [&](const char* name) {
    auto* widget = window_->findChild<QWidget*>(QString::fromLatin1(name));
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
    return QString();
  };
  QCOMPARE(caption("GBSOriginal"), QStringLiteral("Оригинал"));
  QCOMPARE(caption("GBSExport"), QStringLiteral("Экспорт (WBMP)"));
  QCOMPARE(caption("BLoadGif"), QStringLiteral("Загрузить"));
  QCOMPARE(caption("BUPackGif"), QStringLiteral("Разжать"));
  QCOMPARE(caption("CBFullPic"), QStringLiteral("><"));
  QCOMPARE(caption("CBFull"), QStringLiteral("Поддерживать оптимизацию"));
  QCOMPARE(caption("CBClear"), QStringLiteral("Чистить экран"));
  QCOMPARE(caption("CBGoodL"), QStringLiteral("Плавная ширина"));
  QCOMPARE(caption("BColor"), QStringLiteral("Ф"));
  QCOMPARE(caption("BSavFrame"), QStringLiteral("Сохранить"));
  QCOMPARE(caption("LSpin"), QStringLiteral("Кадр:"));
  QCOMPARE(window_->RGMove->Items(), (QStringList{QStringLiteral(">"), QStringLiteral("||")}));
  QCOMPARE(window_->RGFmt->Items(), (QStringList{QStringLiteral("EMS (M)"), QStringLiteral("EMA (M)"),
                                                 QStringLiteral("BMP"), QStringLiteral("WBMP"),
                                                 QStringLiteral("EMS (SE)")}));
  QCOMPARE(window_->RGPack->Items(), (QStringList{QStringLiteral("Один"), QStringLiteral("Все")}));

  // The tab order of every group, group after group.
  QStringList expected = {"RGMoveItem0", "RGMoveItem1", "BLoadGif", "CBFullPic", "EPropsO", "BUPackGif",
                          "SBW", "SBH", "RGColorItem0", "RGColorItem1", "RGColorItem2", "RGColorItem3",
                          "CSEUp", "CSELeft", "EPropsR", "CSERight", "CSEDown", "CBClear", "EDInfo", "CBFull",
                          "SpinEit", "BDelFrame", "BColor", "RGFmtItem0", "RGFmtItem1", "RGFmtItem2",
                          "RGFmtItem3", "RGFmtItem4", "RGPackItem0", "RGPackItem1", "CSECycles", "CSEPause",
                          "CBGoodL", "BSavFrame"};
  QStringList order;
  QWidget* widget = window_->RGMove->Button(0);
  for (int step = 0; step < 1000 && order.size() < expected.size(); ++step, widget = widget->nextInFocusChain()) {
    const QString name = widget->objectName();
    if (expected.contains(name) && !order.contains(name)) order << name;
  }
  QCOMPARE(order, expected);
  QVERIFY(!window_->GIFAnimator->isEnabled());
}

void MainWindowTest::menuBarHasInformationAtTheRight() {
  QStringList titles;
  for (QAction* action : window_->MyMainMenu->actions()) titles << action->text();
  QCOMPARE(titles, (QStringList{QStringLiteral("&Главное"), QStringLiteral("&Результат")}));
  auto* corner = qobject_cast<QMenuBar*>(window_->MyMainMenu->cornerWidget(Qt::TopRightCorner));
  QVERIFY(corner != nullptr);
  QCOMPARE(corner->actions().size(), 1);
  QCOMPARE(corner->actions().first()->text(), QStringLiteral("&Информация"));
  QCOMPARE(corner->actions().first()->menu()->actions().first(), window_->MMISome);
  QVERIFY(corner->geometry().right() > window_->MyMainMenu->width() - 20);

  QStringList items;
  for (QAction* action : window_->MMMain->actions()) items << (action->isSeparator() ? "-" : action->text());
  QCOMPARE(items, (QStringList{QStringLiteral("&Загрузить"), QStringLiteral("&Экспорт"), QStringLiteral("-"),
                               QStringLiteral("&Выход")}));
  QCOMPARE(window_->MMRColorB->text(), QStringLiteral("&Цвет фона"));
}

void MainWindowTest::loadRangesTheSpinAndShowsTheSizes() {
  const QString path = WriteGif(QStringLiteral("a.gif"), SolidGif(120, 80, 3));
  dialogs_->openAnswers.push_back(path);
  window_->MMMLoad->trigger();  // the menu runs the button's command
  QCOMPARE(dialogs_->openFilters, QStringList{QStringLiteral("GIF|*.gif")});
  QCOMPARE(dialogs_->openFolders, QStringList{QStringLiteral(".")});
  QCOMPARE(window_->Document().Count(), 3);
  QCOMPARE(window_->EPropsO->text(), QStringLiteral("120x80"));
  QCOMPARE(window_->EPropsR->text(), QStringLiteral("120x80"));
  QVERIFY(window_->SpinEit->isEnabled());
  QCOMPARE(window_->SpinEit->MaxValue(), 2);
  QCOMPARE(window_->EDInfo->text(), QStringLiteral("1:10:1FFFFFFF (0, 0, 120, 80)"));
  QVERIFY(dialogs_->errors.isEmpty());

  window_->SpinEit->stepBy(1);
  QCOMPARE(window_->Document().FrameIndex(), 1);
  QCOMPARE(window_->GIFAnimator->ShownFrame(), 1);
}

void MainWindowTest::cancelledLoadChangesNothing() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(100, 100)));
  const QImage before = Box();
  window_->BLoadGif->click();  // no answer queued: cancelled
  QCOMPARE(Box(), before);
  QCOMPARE(window_->Document().Count(), 1);
  QCOMPARE(dialogs_->openFilters.size(), 2);
}

void MainWindowTest::loadKeepsOrLowersTheFrameSpin() {
  Load(WriteGif(QStringLiteral("eight.gif"), SolidGif(10, 10, 8)));
  window_->SpinEit->SetValue(2);
  Load(WriteGif(QStringLiteral("five.gif"), SolidGif(10, 10, 5)));
  QCOMPARE(window_->SpinEit->Value(), 2);
  QCOMPARE(window_->Document().FrameIndex(), 0);  // the view shows frame 0
  QVERIFY(window_->EDInfo->text().startsWith(QStringLiteral("1:10:")));

  window_->SpinEit->SetValue(4);
  Load(WriteGif(QStringLiteral("eight2.gif"), SolidGif(10, 10, 8)));
  window_->SpinEit->SetValue(7);
  int changes = 0;
  const auto previous = window_->SpinEit->OnChange;
  window_->SpinEit->OnChange = [&](QObject* sender) {
    ++changes;
    previous(sender);
  };
  Load(WriteGif(QStringLiteral("three.gif"), SolidGif(10, 10, 3)));
  QCOMPARE(window_->SpinEit->Value(), 2);
  QCOMPARE(changes, 1);
  QCOMPARE(window_->Document().FrameIndex(), 2);
}

void MainWindowTest::loadOfAFileWithoutFrames() {
  window_->BUPackGif->click();
  Load(WriteGif(QStringLiteral("empty.gif"), GifBuilder().Screen(30, 20, kPalette).Trailer().Result()));
  QVERIFY(dialogs_->errors.isEmpty());
  QVERIFY(!window_->SpinEit->isEnabled());
  QCOMPARE(window_->SpinEit->Value(), 0);
  QCOMPARE(window_->EPropsO->text(), QStringLiteral("0x0"));
  QVERIFY(window_->BUPackGif->isEnabled());
  QCOMPARE(Box().pixel(76, 76), window_->PBGif->Color().rgb());
}

void MainWindowTest::failedLoadIsReportedAndKeepsTheControls() {
  Load(WriteGif(QStringLiteral("good.gif"), SolidGif(120, 80, 2)));
  window_->BUPackGif->click();
  const test::Bytes junk = {'n', 'o', 't', ' ', 'a', ' ', 'g', 'i', 'f'};
  Load(WriteGif(QStringLiteral("bad.gif"), junk));
  QCOMPARE(dialogs_->errors.size(), 1);
  QCOMPARE(dialogs_->errorCaptions, QStringList{QStringLiteral("Vestrin")});
  QVERIFY(dialogs_->errors.first().endsWith(QLatin1Char('.')));
  QCOMPARE(window_->EPropsO->text(), QStringLiteral("120x80"));
  QCOMPARE(window_->SpinEit->MaxValue(), 1);
  QVERIFY(!window_->BUPackGif->isEnabled());
  QVERIFY(!window_->CBFull->isChecked());
  // The preview box was cleared once a file was chosen.
  QCOMPARE(window_->PBGif->Picture().pixel(76, 76), window_->PBGif->Color().rgb());

  Load(dir_->filePath(QStringLiteral("missing.gif")));
  QCOMPARE(dialogs_->errors.size(), 2);
}

void MainWindowTest::previewOfASmallResultIsCentredAndOutlined() {
  window_->RGColor->Button(0)->click();  // "Как есть": the colours as they are
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(100, 100)));
  QCOMPARE(window_->EPropsR->text(), QStringLiteral("100x100"));
  QVERIFY(!window_->SBH->isEnabled());
  QVERIFY(!window_->SBW->isEnabled());
  const QImage box = Box();
  const QRgb face = window_->PBGif->Color().rgb();
  for (const int i : {25, 126}) {
    QCOMPARE(box.pixel(i, 76), kBlack);
    QCOMPARE(box.pixel(76, i), kBlack);
  }
  for (const int i : {26, 76, 125}) {
    QCOMPARE(box.pixel(i, 26), kRed);
    QCOMPARE(box.pixel(125, i), kRed);
  }
  QCOMPARE(box.pixel(24, 76), face);
  QCOMPARE(box.pixel(127, 76), face);
}

void MainWindowTest::scrollBarsMoveALargeResult() {
  window_->RGColor->Button(0)->click();
  Load(WriteGif(QStringLiteral("wide.gif"), SolidGif(200, 100)));
  QVERIFY(window_->SBW->isEnabled());
  QCOMPARE(window_->SBW->Max(), 49);
  QCOMPARE(window_->SBW->Position(), 0);
  QVERIFY(!window_->SBH->isEnabled());
  QImage box = Box();
  QCOMPARE(box.pixel(152, 76), kRed);  // the bitmap's last column on the box's last
  QCOMPARE(box.pixel(0, 76), kRed);    // the outline's left line is outside

  window_->SBW->setValue(49);  // as the user drags the thumb
  box = Box();
  QCOMPARE(box.pixel(1, 76), kBlack);
  QCOMPARE(box.pixel(2, 76), kRed);
  QCOMPARE(box.pixel(0, 76), kRed);  // left behind by the earlier paint
}

void MainWindowTest::marginsSetTheSizeTextAndTheRanges() {
  window_->RGColor->Button(0)->click();
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(100, 100)));
  window_->CSEDown->SetValue(56);
  QCOMPARE(window_->EPropsR->text(), QStringLiteral("100x156"));
  QVERIFY(window_->SBH->isEnabled());
  QCOMPARE(window_->SBH->Max(), 5);
  window_->CBClear->setChecked(true);
  window_->SBH->setValue(5);
  QImage box = Box();
  QCOMPARE(box.pixel(76, 1), kBlack);  // the frame starts at row 1
  QCOMPARE(box.pixel(76, 2), kRed);
  // The margin is background: white, reduced "as is".
  QCOMPARE(box.pixel(76, 2 + 100), kWhite);

  // A colour mode change repaints without touching the scroll positions; a
  // margin change puts the enabled bars back to 0.
  window_->RGColor->Button(1)->click();
  QCOMPARE(window_->SBH->Position(), 5);
  window_->CSEDown->SetValue(57);
  QCOMPARE(window_->SBH->Position(), 0);
  QCOMPARE(window_->SBH->Max(), 6);

  // Typing in a margin works as a change of the margin.
  window_->CSELeft->lineEdit()->selectAll();
  QTest::keyClicks(window_->CSELeft, QStringLiteral("60"));
  QCOMPARE(window_->EPropsR->text(), QStringLiteral("160x157"));
  QCOMPARE(window_->SBW->Max(), 9);
}

void MainWindowTest::negativeSizeClearsTheBox() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(100, 100)));
  const QString before = window_->EDInfo->text();
  window_->CSELeft->SetValue(-60);
  window_->CSERight->SetValue(-60);
  QVERIFY(window_->EPropsR->text().startsWith(QStringLiteral("-20x")));
  QVERIFY(!window_->SBW->isEnabled());
  const QImage box = Box();
  QCOMPARE(box.pixel(76, 76), window_->PBGif->Color().rgb());
  QCOMPARE(box.pixel(25, 76), window_->PBGif->Color().rgb());
  QVERIFY(dialogs_->errors.isEmpty());
  QCOMPARE(window_->EDInfo->text(), before);
}

void MainWindowTest::clearScreenDecidesWhatStays() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(100, 100)));
  window_->CSEUp->SetValue(20);  // 100 x 120: the outline's top line on row 15
  QCOMPARE(Box().pixel(76, 15), kBlack);
  window_->CSEUp->SetValue(0);  // smaller again: row 15 keeps the old line
  QImage box = Box();
  QCOMPARE(box.pixel(76, 25), kBlack);
  QCOMPARE(box.pixel(76, 15), kBlack);

  window_->CBClear->setChecked(true);  // toggling paints nothing
  QCOMPARE(window_->PBGif->Picture().pixel(76, 15), kBlack);
  window_->CSEUp->SetValue(20);
  window_->CSEUp->SetValue(0);
  box = Box();
  QCOMPARE(box.pixel(76, 15), window_->PBGif->Color().rgb());
  QCOMPARE(box.pixel(76, 25), kBlack);
}

void MainWindowTest::smallerDocumentAfterALargeOneDisablesTheBars() {
  window_->RGColor->Button(0)->click();
  Load(WriteGif(QStringLiteral("big.gif"), SolidGif(200, 200)));
  QVERIFY(window_->SBW->isEnabled() && window_->SBH->isEnabled());
  window_->SBW->setValue(30);
  Load(WriteGif(QStringLiteral("small.gif"), SolidGif(50, 50)));
  for (TScrollBar* bar : {window_->SBW, window_->SBH}) {
    QVERIFY(!bar->isEnabled());
    QCOMPARE(bar->Max(), 0);
    QCOMPARE(bar->Position(), 0);
  }
  const QImage box = Box();
  QCOMPARE(box.pixel(50, 76), kBlack);  // (153 - 52) / 2 = 50
  QCOMPARE(box.pixel(51, 76), kRed);
  QCOMPARE(box.pixel(101, 76), kBlack);
}

void MainWindowTest::colourModeAndBackground() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(100, 100)));
  window_->CSELeft->SetValue(10);
  // "2": red reduces to black, the white margin stays white.
  QImage box = Box();
  QCOMPARE(box.pixel(70, 76), kBlack);
  QCOMPARE(box.pixel(22, 76), kWhite);

  window_->RGColor->Button(0)->click();
  QCOMPARE(Box().pixel(70, 76), kRed);

  dialogs_->colorAnswer = RGB(0, 255, 0);
  window_->BColor->click();
  QCOMPARE(dialogs_->colorsOffered, std::vector<TColor>{clWhite});
  QCOMPARE(window_->DlgColor->Color, RGB(0, 255, 0));
  box = Box();
  QCOMPARE(box.pixel(22, 76), kGreen);
  QCOMPARE(box.pixel(70, 76), kRed);

  // Cancelled: nothing changes; the menu item opens the same dialog.
  dialogs_->colorAnswer.reset();
  window_->MMRColorB->trigger();
  QCOMPARE(dialogs_->colorsOffered.size(), std::size_t{2});
  QCOMPARE(dialogs_->colorsOffered.back(), RGB(0, 255, 0));
  QCOMPARE(window_->DlgColor->Color, RGB(0, 255, 0));
}

void MainWindowTest::deleteFrames() {
  Load(WriteGif(QStringLiteral("three.gif"), SolidGif(40, 30, 3)));
  window_->SpinEit->SetValue(2);
  window_->BDelFrame->click();
  QCOMPARE(window_->Document().Count(), 2);
  QCOMPARE(window_->SpinEit->MaxValue(), 1);
  QCOMPARE(window_->SpinEit->Value(), 1);
  QCOMPARE(window_->Document().FrameIndex(), 1);
  QCOMPARE(window_->EPropsO->text(), QStringLiteral("40x30"));

  // A typed value that is no frame: the document refuses before deleting.
  window_->SpinEit->lineEdit()->setText(QStringLiteral("9"));
  window_->BDelFrame->click();
  QCOMPARE(dialogs_->errors, QStringList{QStringLiteral("List index out of bounds (9)")});
  QCOMPARE(window_->Document().Count(), 2);
  dialogs_->errors.clear();
  window_->SpinEit->SetValue(1);

  window_->BDelFrame->click();
  window_->BDelFrame->click();
  QCOMPARE(window_->Document().Count(), 0);
  QVERIFY(!window_->SpinEit->isEnabled());
  QCOMPARE(window_->SpinEit->Value(), 0);
  QCOMPARE(Box().pixel(76, 76), window_->PBGif->Color().rgb());
  QVERIFY(dialogs_->errors.isEmpty());
}

void MainWindowTest::playAndPauseLockTheResultGroup() {
  Load(WriteGif(QStringLiteral("three.gif"), SolidGif(20, 20, 3)));
  window_->RGMove->Button(0)->click();
  QVERIFY(window_->GIFAnimator->Animate());
  QVERIFY(window_->GIFAnimator->Playing());
  QVERIFY(!window_->GBSResult->isEnabled());
  QVERIFY(!window_->SpinEit->isEnabled());
  QVERIFY(window_->GBSExport->isEnabled());
  QVERIFY(window_->BLoadGif->isEnabled());
  // Frames of 10 ms play for 50 ms each: the view moves on, the document and
  // the spin do not.
  QTRY_VERIFY_WITH_TIMEOUT(window_->GIFAnimator->ShownFrame() != 0, 2000);
  QCOMPARE(window_->Document().FrameIndex(), 0);
  QCOMPARE(window_->SpinEit->Value(), 0);

  // The background colour can still be chosen from the menu.
  dialogs_->colorAnswer = RGB(1, 2, 3);
  window_->MMRColorB->trigger();
  QCOMPARE(window_->DlgColor->Color, RGB(1, 2, 3));

  window_->RGMove->Button(1)->click();
  QVERIFY(!window_->GIFAnimator->Playing());
  QVERIFY(window_->GBSResult->isEnabled());
  QVERIFY(window_->SpinEit->isEnabled());

  // One frame does not play.
  Load(WriteGif(QStringLiteral("one.gif"), SolidGif(20, 20, 1)));
  window_->RGMove->Button(0)->click();
  QVERIFY(window_->GIFAnimator->Animate());
  QVERIFY(!window_->GIFAnimator->Playing());
  QCOMPARE(TRxGIFAnimator::FrameDelay(0), 50);
  QCOMPARE(TRxGIFAnimator::FrameDelay(65530), 10000);
}

void MainWindowTest::stretchFollowsTheCheckBox() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(20, 20)));
  QVERIFY(!window_->GIFAnimator->Stretch());
  window_->CBFullPic->click();
  QVERIFY(window_->GIFAnimator->Stretch());
  const QImage stretched = window_->GIFAnimator->grab().toImage();
  QCOMPARE(stretched.pixel(2, 2), kRed);
  window_->CBFullPic->click();
  const QImage centred = window_->GIFAnimator->grab().toImage();
  QCOMPARE(centred.pixel(76, 76), kRed);
  QVERIFY(centred.pixel(2, 2) != kRed);
}

void MainWindowTest::unpackButtonState() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(20, 10, 2)));
  window_->BUPackGif->click();
  QVERIFY(dialogs_->errors.isEmpty());
  QVERIFY(!window_->BUPackGif->isEnabled());
  QVERIFY(!window_->CBFull->isChecked());
  QCOMPARE(window_->Document().Frames(1).DisposalMethod(), dmRestoreBackground);
  window_->CBFull->setChecked(true);  // the user may check it by hand
  Load(WriteGif(QStringLiteral("b.gif"), SolidGif(20, 10, 2)));
  QVERIFY(window_->BUPackGif->isEnabled());
  QVERIFY(window_->CBFull->isChecked());
}

void MainWindowTest::exportAsksAboutTheWidthAndWritesFiles() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(10, 6, 2)));
  window_->RGFmt->Button(2)->click();    // "BMP"
  window_->RGColor->Button(2)->click();  // "4": whole groups of 4 pixels
  const QString base = dir_->filePath(QStringLiteral("out"));
  dialogs_->saveAnswer = base;
  dialogs_->questionAnswer = false;
  window_->BSavFrame->click();
  QCOMPARE(dialogs_->saveFilters, QStringList{QStringLiteral("BMP|*.bmp")});
  QCOMPARE(window_->DlgSave->Filter, QStringLiteral("BMP|*.bmp"));
  QCOMPARE(dialogs_->questionCaptions, QStringList{QStringLiteral("Не верные параметры!")});
  QCOMPARE(dialogs_->questionTexts,
           QStringList{QStringLiteral("Ширина изображения должна быть кратна 4м или 8ми!\nСкорректировать?")});
  QVERIFY(!QFile::exists(base + QStringLiteral("0000.bmp")));

  dialogs_->questionAnswer = true;
  window_->MMMExport->trigger();  // the menu item runs the same command
  QCOMPARE(dialogs_->questionTexts.size(), 2);  // asked once for both frames
  for (const QString& name : {QStringLiteral("0000.bmp"), QStringLiteral("0001.bmp")}) {
    const QImage written(base + name);
    QVERIFY2(!written.isNull(), qPrintable(name));
    QCOMPARE(written.size(), QSize(12, 6));
  }
  QVERIFY(window_->EDInfo->text().startsWith(QStringLiteral("1:10:")));
  QVERIFY(dialogs_->errors.isEmpty());

  // "Плавная ширина": no question.
  window_->CBGoodL->click();
  window_->BSavFrame->click();
  QCOMPARE(dialogs_->questionTexts.size(), 2);
}

void MainWindowTest::exportWritesOneAnimationFile() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(16, 4, 3)));
  const QString base = dir_->filePath(QStringLiteral("anim"));
  dialogs_->saveAnswer = base;
  window_->BSavFrame->click();  // "EMA (M)", "2", "Все" from the start
  QCOMPARE(dialogs_->saveFilters, QStringList{QStringLiteral("EMA(WBMP)|*.ema")});
  QVERIFY(dialogs_->questionTexts.isEmpty());
  QFile file(base + QStringLiteral(".ema"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  // Header, then 3 frames of 4 rows of 2 bytes.
  QVERIFY(file.size() >= 3 * 4 * 2);

  // "Один" with the spin at 2.
  window_->RGPack->Button(0)->click();
  window_->RGFmt->Button(0)->click();  // "EMS (M)": one file a frame
  window_->SpinEit->SetValue(2);
  window_->BSavFrame->click();
  QVERIFY(QFile::exists(base + QStringLiteral("0002.ems")));
  QVERIFY(!QFile::exists(base + QStringLiteral("0000.ems")));

  // A folder that does not exist: the error of the file reaches the report.
  dialogs_->saveAnswer = dir_->filePath(QStringLiteral("no/such/folder/x"));
  window_->BSavFrame->click();
  QCOMPARE(dialogs_->errors.size(), 1);
  QCOMPARE(dialogs_->errorCaptions.first(), QStringLiteral("Vestrin"));
}

void MainWindowTest::exportNotApplicableShowsNothing() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(8, 8)));
  window_->RGFmt->Button(3)->click();    // "WBMP"
  window_->RGColor->Button(2)->click();  // "4"
  dialogs_->saveAnswer = dir_->filePath(QStringLiteral("x"));
  window_->BSavFrame->click();
  QVERIFY(dialogs_->saveFilters.isEmpty());
  QVERIFY(dialogs_->questionTexts.isEmpty());
  QVERIFY(dialogs_->errors.isEmpty());
}

void MainWindowTest::paintFailureIsReportedOnce() {
  // Frame 1 has no colour table at all: it cannot be decoded.
  const auto bytes = GifBuilder()
                         .Screen(8, 8)
                         .Image(8, 8, Filled(64, 1), ImageOptions().Local(kPalette))
                         .Image(8, 8, Filled(64, 1), ImageOptions().CodeSize(2))
                         .Trailer()
                         .Result();
  Load(WriteGif(QStringLiteral("broken.gif"), bytes));
  QVERIFY(dialogs_->errors.isEmpty());
  window_->SpinEit->stepBy(1);
  QTRY_COMPARE(dialogs_->errors.size(), 1);
  QCOMPARE(dialogs_->errorCaptions.first(), QStringLiteral("Vestrin"));
  QVERIFY(dialogs_->errors.first().endsWith(QLatin1Char('.')));
  for (int i = 0; i < 3; ++i) {
    window_->PBGif->repaint();
    window_->GIFAnimator->repaint();
    window_->RGColor->Button(i)->click();
    QTest::qWait(20);
  }
  QCOMPARE(dialogs_->errors.size(), 1);
  QCOMPARE(window_->PBGif->Picture().pixel(76, 76), window_->PBGif->Color().rgb());

  // A good frame paints again; the next failure is reported again.
  window_->SpinEit->stepBy(-1);
  QCOMPARE(window_->PBGif->Picture().pixel(76, 76), kWhite);
  window_->SpinEit->stepBy(1);
  QTRY_COMPARE(dialogs_->errors.size(), 2);
}

void MainWindowTest::negativeFrameSpinClearsTheBoxSilently() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(20, 20, 2)));
  window_->SpinEit->lineEdit()->setText(QStringLiteral("-3"));  // typed, not confirmed
  QTest::qWait(20);
  QCOMPARE(window_->PBGif->Picture().pixel(76, 76), window_->PBGif->Color().rgb());
  window_->PBGif->repaint();
  QVERIFY(dialogs_->errors.isEmpty());
  // Beyond the last frame: the result is all background.
  window_->SpinEit->lineEdit()->setText(QStringLiteral("5"));
  QCOMPARE(Box().pixel(76, 76), kWhite);
  QVERIFY(window_->EDInfo->text().endsWith(QStringLiteral("(0, 0, 20, 20)")));
}

// Counts the paint events of one widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

void MainWindowTest::exposurePaintsOnceAndSettles() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(60, 40)));
  PaintCounter counter;
  window_->PBGif->installEventFilter(&counter);
  window_->PBGif->update();  // an exposure: the preview paints anew
  QTest::qWait(200);
  QVERIFY(counter.paints >= 1);
  QVERIFY2(counter.paints <= 2, qPrintable(QString::number(counter.paints)));
  window_->PBGif->removeEventFilter(&counter);
}

void MainWindowTest::aboutWindow() {
  TFormAbout* about = window_->FormAbout();
  QVERIFY(about != nullptr);
  QVERIFY(!about->isVisible());
  QCOMPARE(about->size(), QSize(292, 173));
  QCOMPARE(about->windowTitle(), QStringLiteral("Vestrin"));
  QVERIFY(about->windowFlags() & Qt::Tool);
  const QStringList lines = about->MAbout->toPlainText().split(QLatin1Char('\n'));
  QCOMPARE(lines.size(), 54);
  QCOMPARE(lines[3], QStringLiteral("Программа формирования "));
  QCOMPARE(lines[6], QStringLiteral("в формате gif. Cоздана на основе "));
  QCOMPARE(lines[6][15], QLatin1Char('C'));
  QVERIFY(lines[22].startsWith(QStringLiteral("e-mail: ")));
  QCOMPARE(lines[53], QStringLiteral("плавной ширины."));
  for (const int empty : {3, 13, 22, 24, 29, 31, 39, 43, 49, 52}) QVERIFY(lines[empty - 1].isEmpty());
  QVERIFY(about->MAbout->isReadOnly());
  QCOMPARE(about->MAbout->document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter,
           Qt::AlignHCenter);

  bool seen = false;
  QTimer::singleShot(50, about, [&] {
    seen = about->isVisible() && about->isModal();
    about->close();
  });
  window_->MMISome->trigger();
  QVERIFY(seen);
  QVERIFY(!about->isVisible());
  const QPoint first = about->pos();
  // Centred on the main window (give or take the frame the platform adds).
  const QPoint offset = about->frameGeometry().center() - window_->frameGeometry().center();
  QVERIFY2(offset.manhattanLength() <= 6, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));

  // Moved by the user, it opens there the next time.
  QTimer::singleShot(50, about, [&] {
    about->move(first + QPoint(15, 7));
    about->close();
  });
  window_->MMISome->trigger();
  QTimer::singleShot(50, about, [&] { about->close(); });
  window_->MMISome->trigger();
  QCOMPARE(about->pos(), first + QPoint(15, 7));
}

void MainWindowTest::droppedGifIsLoaded() {
  const QString path = WriteGif(QStringLiteral("dropped.GIF"), SolidGif(30, 20));
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window_.get(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window_.get(), &drop);
  QTRY_COMPARE(window_->EPropsO->text(), QStringLiteral("30x20"));
  QVERIFY(dialogs_->openFilters.isEmpty());

  QMimeData other;
  other.setUrls({QUrl::fromLocalFile(dir_->filePath(QStringLiteral("picture.png")))});
  QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
  refused.setAccepted(false);
  QApplication::sendEvent(window_.get(), &refused);
  QVERIFY(!refused.isAccepted());
}

void MainWindowTest::exitClosesTheWindow() {
  window_->MMMExit->trigger();
  QVERIFY(!window_->isVisible());
}

}  // namespace vestrin::app

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  vestrin::app::ConfigureApplication(application);
  vestrin::app::MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
