// The real main window, driven through its object names with the dialogs
// answered by the test: start state, load, frame spin and deletion, margins
// and scroll bars with the pixels of the preview, colour mode and background,
// play and pause, unpack, export, errors, About, drop.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMap>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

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
#include "app/scale_form.h"
#include "app/startup.h"
#include "app/window_dialogs.h"
#include "gif/gif_image.h"
#include "imaging/error.h"
#include "tests/app/window_controls.h"
#include "tests/app/window_test_support.h"
#include "tests/support/gif_builder.h"

namespace vestrin::app {

namespace {

using test::GifBuilder;
using test::ImageOptions;
using test::Rgb;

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

// Two 8 x 8 frames; frame 1 has no colour table at all and cannot be decoded.
test::Bytes SecondFrameUndecodable() {
  return GifBuilder()
      .Screen(8, 8)
      .Image(8, 8, Filled(64, 1), ImageOptions().Local(kPalette))
      .Image(8, 8, Filled(64, 1), ImageOptions().CodeSize(2))
      .Trailer()
      .Result();
}

// The layout of the window: each control's group, kind, place and size
// (left, top, width, height in the group), caption, group title or text at
// the start, and its place in the tab order of its group (-1: none).
enum class Kind {
  kGroup,
  kAnimation,
  kRadioGroup,
  kButton,
  kCheckBox,
  kEdit,
  kLabel,
  kPaintBox,
  kHorizontalBar,
  kVerticalBar,
  kSpin
};

struct SpinBounds {
  int min;
  int max;
  int value;
};

struct LayoutRow {
  const char* name;
  const char* parent;
  Kind kind;
  QRect rect;
  const char* caption = "";
  const char* items = "";  // a radio group's items, separated by ';'
  int columns = 0;         // a radio group's columns
  std::optional<SpinBounds> spin = std::nullopt;
  int tab = -1;
};

const LayoutRow kLayout[] = {
    {.name = "GBSOriginal", .parent = "ClientArea", .kind = Kind::kGroup, .rect = {0, 0, 177, 241},
     .caption = "Оригинал", .tab = 0},
    {.name = "GBSResult", .parent = "ClientArea", .kind = Kind::kGroup, .rect = {184, 0, 313, 241},
     .caption = "Результат", .tab = 1},
    {.name = "GBSExport", .parent = "ClientArea", .kind = Kind::kGroup, .rect = {0, 248, 497, 89},
     .caption = "Экспорт (WBMP)", .tab = 2},
    // "Оригинал"
    {.name = "GIFAnimator", .parent = "GBSOriginal", .kind = Kind::kAnimation, .rect = {8, 16, 153, 153}},
    {.name = "RGMove", .parent = "GBSOriginal", .kind = Kind::kRadioGroup, .rect = {8, 172, 89, 33},
     .caption = "Отображение", .items = ">;||", .columns = 2, .tab = 0},
    {.name = "BLoadGif", .parent = "GBSOriginal", .kind = Kind::kButton, .rect = {104, 180, 59, 25},
     .caption = "Загрузить", .tab = 1},
    {.name = "CBFullPic", .parent = "GBSOriginal", .kind = Kind::kCheckBox, .rect = {8, 214, 33, 17},
     .caption = "><", .tab = 2},
    {.name = "EPropsO", .parent = "GBSOriginal", .kind = Kind::kEdit, .rect = {48, 210, 41, 21}, .tab = 3},
    {.name = "BUPackGif", .parent = "GBSOriginal", .kind = Kind::kButton, .rect = {104, 208, 59, 25},
     .caption = "Разжать", .tab = 4},
    // "Результат"
    {.name = "PBGif", .parent = "GBSResult", .kind = Kind::kPaintBox, .rect = {8, 16, 153, 153}},
    {.name = "SBW", .parent = "GBSResult", .kind = Kind::kHorizontalBar, .rect = {8, 169, 153, 16}, .tab = 0},
    {.name = "SBH", .parent = "GBSResult", .kind = Kind::kVerticalBar, .rect = {161, 16, 16, 153}, .tab = 1},
    {.name = "RGColor", .parent = "GBSResult", .kind = Kind::kRadioGroup, .rect = {200, 16, 89, 73},
     .caption = "Цветность", .items = "Как есть;64;4;2", .columns = 1, .tab = 2},
    {.name = "CSEUp", .parent = "GBSResult", .kind = Kind::kSpin, .rect = {224, 96, 41, 22},
     .spin = SpinBounds{-30000, 30000, 0}, .tab = 3},
    {.name = "CSELeft", .parent = "GBSResult", .kind = Kind::kSpin, .rect = {184, 120, 41, 22},
     .spin = SpinBounds{-30000, 30000, 0}, .tab = 4},
    {.name = "EPropsR", .parent = "GBSResult", .kind = Kind::kEdit, .rect = {224, 120, 41, 21}, .tab = 5},
    {.name = "CSERight", .parent = "GBSResult", .kind = Kind::kSpin, .rect = {264, 120, 41, 22},
     .spin = SpinBounds{-30000, 30000, 0}, .tab = 6},
    {.name = "CSEDown", .parent = "GBSResult", .kind = Kind::kSpin, .rect = {224, 144, 41, 22},
     .spin = SpinBounds{-30000, 30000, 0}, .tab = 7},
    {.name = "CBClear", .parent = "GBSResult", .kind = Kind::kCheckBox, .rect = {200, 176, 105, 17},
     .caption = "Чистить экран", .tab = 8},
    {.name = "EDInfo", .parent = "GBSResult", .kind = Kind::kEdit, .rect = {8, 188, 169, 21},
     .caption = "Отладочная информация", .tab = 9},
    {.name = "CBFull", .parent = "GBSResult", .kind = Kind::kCheckBox, .rect = {8, 210, 169, 17},
     .caption = "Поддерживать оптимизацию", .tab = 10},
    {.name = "LSpin", .parent = "GBSResult", .kind = Kind::kLabel, .rect = {184, 192, 28, 13}, .caption = "Кадр:"},
    {.name = "SpinEit", .parent = "GBSResult", .kind = Kind::kSpin, .rect = {184, 208, 41, 22},
     .spin = SpinBounds{0, 0, 0}, .tab = 11},
    {.name = "BDelFrame", .parent = "GBSResult", .kind = Kind::kButton, .rect = {240, 208, 25, 25}, .caption = "X",
     .tab = 12},
    {.name = "BColor", .parent = "GBSResult", .kind = Kind::kButton, .rect = {280, 208, 25, 25}, .caption = "Ф",
     .tab = 13},
    // "Экспорт (WBMP)"
    {.name = "RGFmt", .parent = "GBSExport", .kind = Kind::kRadioGroup, .rect = {16, 16, 217, 65},
     .caption = "Формат", .items = "EMS (M);EMA (M);BMP;WBMP;EMS (SE);GIF", .columns = 3, .tab = 0},
    {.name = "RGPack", .parent = "GBSExport", .kind = Kind::kRadioGroup, .rect = {248, 16, 113, 33},
     .caption = "Кадры", .items = "Один;Все", .columns = 2, .tab = 1},
    {.name = "LCycles", .parent = "GBSExport", .kind = Kind::kLabel, .rect = {384, 8, 37, 13}, .caption = "Циклы:"},
    {.name = "CSECycles", .parent = "GBSExport", .kind = Kind::kSpin, .rect = {384, 27, 41, 22},
     .spin = SpinBounds{0, 15, 0}, .tab = 2},
    {.name = "LPause", .parent = "GBSExport", .kind = Kind::kLabel, .rect = {440, 8, 34, 13}, .caption = "Пауза:"},
    {.name = "CSEPause", .parent = "GBSExport", .kind = Kind::kSpin, .rect = {440, 27, 41, 22},
     .spin = SpinBounds{0, 255, 10}, .tab = 3},
    {.name = "CBGoodL", .parent = "GBSExport", .kind = Kind::kCheckBox, .rect = {248, 56, 113, 17},
     .caption = "Плавная ширина", .tab = 4},
    {.name = "BSavFrame", .parent = "GBSExport", .kind = Kind::kButton, .rect = {400, 56, 65, 25},
     .caption = "Сохранить", .tab = 5},
};

// The class a control of each kind is.
const QMetaObject& KindOf(Kind kind) {
  switch (kind) {
    case Kind::kGroup:
      return TGroupBox::staticMetaObject;
    case Kind::kAnimation:
      return TRxGIFAnimator::staticMetaObject;
    case Kind::kRadioGroup:
      return TRadioGroup::staticMetaObject;
    case Kind::kButton:
      return QPushButton::staticMetaObject;
    case Kind::kCheckBox:
      return QCheckBox::staticMetaObject;
    case Kind::kEdit:
      return QLineEdit::staticMetaObject;
    case Kind::kLabel:
      return QLabel::staticMetaObject;
    case Kind::kPaintBox:
      return TPaintBox::staticMetaObject;
    case Kind::kHorizontalBar:
    case Kind::kVerticalBar:
      return TScrollBar::staticMetaObject;
    case Kind::kSpin:
      return TCSpinEdit::staticMetaObject;
  }
  return QObject::staticMetaObject;
}

// The caption of a button or label, the title of a group, the text of an
// edit; empty for the rest.
QString TextOf(const QWidget* widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
  return {};
}

}  // namespace

class MainWindowTest : public QObject, private WindowTestBench {
  Q_OBJECT

 private Q_SLOTS:
  void init();
  void cleanup();

  void startState();
  void layoutFollowsTheTables();
  void componentsCarryTheirNames();
  void documentTellsOfEachChange();
  void keyboardWorksEveryTabStop();
  void startupErrorIsShownAndPrinted();
  void menuBarHasInformationAtTheRight();
  void loadRangesTheSpinAndShowsTheSizes();
  void cancelledLoadChangesNothing();
  void loadKeepsOrLowersTheFrameSpin();
  void openThatFailsKeepsEverything();
  void previewOfASmallResultIsCentredAndOutlined();
  void scrollBarsMoveALargeResult();
  void marginsSetTheSizeTextAndTheRanges();
  void negativeSizeClearsTheBox();
  void clearScreenDecidesWhatStays();
  void smallerDocumentAfterALargeOneDisablesTheBars();
  void previewExamplesOfScrollingAndPainting();
  void marginSpinWaitsForAConfirmedValue();
  void colourModeAndBackground();
  void deleteFrames();
  void loadDeleteAndPaintExamples();
  void playAndPauseLockTheResultGroup();
  void stretchFollowsTheCheckBox();
  void unpackButtonState();
  void unpackWindowSide();
  void exportAsksAboutTheWidthAndWritesFiles();
  void exportWritesOneAnimationFile();
  void exportThatCannotWriteSaysWhy();
  void exportAndGifSaveKeepAnExtensionAsTyped();
  void paintFailureIsReportedOnce();
  void negativeFrameSpinClearsTheBoxSilently();
  void exposurePaintsOnceAndSettles();
  void aboutWindow();
  void aboutReopensWhereLeftWithItsScroll();
  void droppedGifIsLoaded();
  void phoneFilesAndPicturesOpenLikeAGif();
  void exitClosesTheWindow();
  void resultMenuHasSizeAndDithering();
  void sizeDialogScalesThePreviewAndTheExport();
  void ditheringShowsInThePreview();
  void sizeDialogControls();

 private:
  QString WriteGif(const QString& name, const test::Bytes& bytes);
  void Load(const QString& path);
  QImage Box();
  // Paints the preview anew, as an exposure of its box does.
  void Expose();
  bool Activate();
  // The tab stop that has the focus, named as in the tables.
  static QString FocusName();
  QStringList PressRepeatedly(Qt::Key key, int times);
};

void MainWindowTest::init() { StartBench(); }

void MainWindowTest::cleanup() { StopBench(); }

QString MainWindowTest::WriteGif(const QString& name, const test::Bytes& bytes) {
  return WriteTestFile(*dir_, name, bytes);
}

void MainWindowTest::Load(const QString& path) {
  dialogs_->openAnswers.push_back(path);
  ui_->Button("BLoadGif")->click();
}

QImage MainWindowTest::Box() { return ui_->Box("PBGif")->grab().toImage().convertToFormat(QImage::Format_RGB32); }

void MainWindowTest::Expose() {
  // A paint the window has just made is shown by the box's next paint event
  // without painting again; the paint event after it paints anew.
  ui_->Box("PBGif")->repaint();
  ui_->Box("PBGif")->repaint();
}

bool MainWindowTest::Activate() {
  QApplication::setActiveWindow(window_.get());
  return QTest::qWaitForWindowActive(window_.get());
}

QString MainWindowTest::FocusName() {
  // A spin edit's inner edit and other parts without a name count as the
  // control they belong to.
  for (const QWidget* widget = QApplication::focusWidget(); widget != nullptr; widget = widget->parentWidget()) {
    const QString name = widget->objectName();
    if (!name.isEmpty() && !name.startsWith(QStringLiteral("qt_"))) return name;
  }
  return {};
}

QStringList MainWindowTest::PressRepeatedly(Qt::Key key, int times) {
  QStringList reached;
  for (int i = 0; i < times; ++i) {
    QTest::keyClick(QApplication::focusWidget(), key);
    reached << FocusName();
  }
  return reached;
}

void MainWindowTest::startState() {
  const WindowControls w(*window_);
  QCOMPARE(window_->windowTitle(), QStringLiteral("Vestrin"));
  QCOMPARE(window_->centralWidget()->size(), QSize(500, 338));
  QCOMPARE(window_->minimumSize(), window_->maximumSize());
  QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));

  QCOMPARE(w.Radio("RGMove")->ItemIndex(), 1);
  QVERIFY(!w.View("GIFAnimator")->Animate());
  QVERIFY(w.Group("GBSResult")->isEnabled());
  QVERIFY(w.Spin("SpinEit")->isEnabled());
  QCOMPARE(w.Spin("SpinEit")->MinValue(), 0);
  QCOMPARE(w.Spin("SpinEit")->MaxValue(), 0);
  QCOMPARE(w.Spin("SpinEit")->Value(), 0);
  QVERIFY(w.Button("BUPackGif")->isEnabled());
  QVERIFY(w.Check("CBFull")->isChecked());
  QVERIFY(!w.Check("CBClear")->isChecked());
  QVERIFY(!w.Check("CBFullPic")->isChecked());
  QVERIFY(!w.Check("CBGoodL")->isChecked());
  QCOMPARE(w.Radio("RGColor")->ItemIndex(), 3);
  QCOMPARE(w.Radio("RGFmt")->ItemIndex(), 1);
  QCOMPARE(w.Radio("RGPack")->ItemIndex(), 1);
  for (TCSpinEdit* margin : {w.Spin("CSELeft"), w.Spin("CSEUp"), w.Spin("CSERight"), w.Spin("CSEDown")}) {
    QCOMPARE(margin->Value(), 0);
    QCOMPARE(margin->MinValue(), -30000);
    QCOMPARE(margin->MaxValue(), 30000);
  }
  QCOMPARE(w.Spin("CSECycles")->Value(), 0);
  QCOMPARE(w.Spin("CSECycles")->MaxValue(), 15);
  QCOMPARE(w.Spin("CSEPause")->Value(), 10);
  QCOMPARE(w.Spin("CSEPause")->MaxValue(), 255);
  for (TScrollBar* bar : {w.Bar("SBH"), w.Bar("SBW")}) {
    QVERIFY(!bar->isEnabled());
    QCOMPARE(bar->Min(), 0);
    QCOMPARE(bar->Max(), 0);
    QCOMPARE(bar->Position(), 0);
  }
  QVERIFY(w.Edit("EPropsO")->text().isEmpty());
  QVERIFY(w.Edit("EPropsR")->text().isEmpty());
  QCOMPARE(w.Edit("EDInfo")->text(), QStringLiteral("Отладочная информация"));
  for (QLineEdit* edit : {w.Edit("EPropsO"), w.Edit("EPropsR"), w.Edit("EDInfo")}) QVERIFY(edit->isReadOnly());
  QCOMPARE(w.ColorDialog("DlgColor")->Color, clWhite);
  // Every file the program reads first, then GIF as the dialog always had
  // it, then the phone files and the pictures of Qt's image plugins.
  const QStringList filter = w.OpenDialog("DlgOpen")->Filter.split(QLatin1Char('|'));
  QCOMPARE(filter.size(), 8);
  QCOMPARE(filter[0], QStringLiteral("Все поддерживаемые"));
  QVERIFY(filter[1].startsWith(QStringLiteral("*.gif;*.ems;*.ema;*.wbmp;")));
  QCOMPARE(filter.mid(2, 4), (QStringList{QStringLiteral("GIF"), QStringLiteral("*.gif"),
                                          QStringLiteral("Файлы телефонов"), QStringLiteral("*.ems;*.ema;*.wbmp")}));
  QCOMPARE(filter[6], QStringLiteral("Изображения"));
  for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.webp"}) {
    QVERIFY2(filter[7].split(QLatin1Char(';')).contains(QLatin1String(pattern)), pattern);
  }
  QVERIFY(filter[1].endsWith(filter[7]));
  QCOMPARE(w.OpenDialog("DlgOpen")->InitialDir, QStringLiteral("."));
  QCOMPARE(window_->Document().Image().Count(), 0);

  const QImage box = Box();
  QCOMPARE(box.size(), QSize(153, 153));
  QCOMPARE(box.pixel(0, 0), w.Box("PBGif")->Color().rgb());
  QCOMPARE(box.pixel(76, 76), w.Box("PBGif")->Color().rgb());

  // "X" has nothing to delete.
  w.Button("BDelFrame")->click();
  QVERIFY(dialogs_->errors.isEmpty());
  QCOMPARE(w.Spin("SpinEit")->Value(), 0);
}

void MainWindowTest::layoutFollowsTheTables() {
  // Every control where the layout puts it, of its kind, with its caption
  // (or title, items, start text, bounds) and its place in the tab order of
  // its group.
  for (const LayoutRow& row : kLayout) {
    const QString where = QString::fromLatin1(row.name);
    auto* widget = window_->findChild<QWidget*>(where);
    QVERIFY2(widget != nullptr, row.name);
    QVERIFY2(widget->parentWidget() != nullptr &&
                 widget->parentWidget()->objectName() == QLatin1String(row.parent),
             row.name);
    QVERIFY2(widget->geometry() == row.rect,
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                            .arg(where)
                            .arg(widget->x())
                            .arg(widget->y())
                            .arg(widget->width())
                            .arg(widget->height())));
    QVERIFY2(KindOf(row.kind).cast(widget) != nullptr, row.name);
    QCOMPARE(TextOf(widget), QString::fromUtf8(row.caption));
    if (auto* group = qobject_cast<TRadioGroup*>(widget)) {
      QCOMPARE(group->Items(), QString::fromUtf8(row.items).split(QLatin1Char(';')));
      QCOMPARE(group->Columns(), row.columns);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) QVERIFY2(edit->isReadOnly(), row.name);
    if (auto* bar = qobject_cast<TScrollBar*>(widget)) {
      QCOMPARE(bar->orientation(), row.kind == Kind::kHorizontalBar ? Qt::Horizontal : Qt::Vertical);
    }
    if (auto* spin = qobject_cast<TCSpinEdit*>(widget)) {
      QVERIFY2(row.spin.has_value(), row.name);
      QCOMPARE(spin->MinValue(), row.spin->min);
      QCOMPARE(spin->MaxValue(), row.spin->max);
      QCOMPARE(spin->Value(), row.spin->value);
    }
  }

  // The tab stops as Tab and Shift+Tab reach them, group after group, with
  // the scroll bars enabled by a result larger than the box: one stop a
  // radio group, on its selected item (the start items: "||", "2",
  // "EMA (M)", "Все").
  const QMap<QString, int> startItems = {{QStringLiteral("RGMove"), 1}, {QStringLiteral("RGColor"), 3},
                                         {QStringLiteral("RGFmt"), 1}, {QStringLiteral("RGPack"), 1}};
  std::vector<const LayoutRow*> ordered;
  for (const LayoutRow& row : kLayout) {
    if (row.tab >= 0 && QLatin1String(row.parent) != QLatin1String("ClientArea")) ordered.push_back(&row);
  }
  const auto groupTab = [](const LayoutRow* row) {
    for (const LayoutRow& group : kLayout) {
      if (QLatin1String(group.name) == QLatin1String(row->parent)) return group.tab;
    }
    return -1;
  };
  std::stable_sort(ordered.begin(), ordered.end(), [&](const LayoutRow* a, const LayoutRow* b) {
    return std::pair(groupTab(a), a->tab) < std::pair(groupTab(b), b->tab);
  });
  QStringList stops;
  for (const LayoutRow* row : ordered) {
    const QString name = QString::fromLatin1(row->name);
    stops << (row->kind == Kind::kRadioGroup ? name + QStringLiteral("Item%1").arg(startItems.value(name)) : name);
  }
  QCOMPARE(stops.size(), 25);

  Load(WriteGif(QStringLiteral("big.gif"), SolidGif(200, 200, 2)));
  QVERIFY(Activate());
  ui_->Button("BSavFrame")->setFocus(Qt::TabFocusReason);
  QCOMPARE(PressRepeatedly(Qt::Key_Tab, static_cast<int>(stops.size())), stops);
  QStringList backwards(stops.rbegin() + 1, stops.rend());
  backwards << stops.back();
  QCOMPARE(PressRepeatedly(Qt::Key_Backtab, static_cast<int>(stops.size())), backwards);
  QVERIFY(!ui_->View("GIFAnimator")->isEnabled());
}

void MainWindowTest::componentsCarryTheirNames() {
  // Each of the window's 46 components is found by its name, once, as what
  // it is: the controls of the layout, the menu bar, its menus and items,
  // and the dialogs.
  const auto count = [this](const QMetaObject& kind, const char* name) {
    int found = 0;
    for (const QObject* object : window_->findChildren<QObject*>(QString::fromLatin1(name))) {
      found += kind.cast(object) != nullptr ? 1 : 0;
    }
    return found;
  };
  int components = 0;
  for (const LayoutRow& row : kLayout) {
    QVERIFY2(count(QWidget::staticMetaObject, row.name) == 1, row.name);
    ++components;
  }
  QCOMPARE(components, 33);
  const std::pair<const QMetaObject*, const char*> others[] = {
      {&QMenuBar::staticMetaObject, "MyMainMenu"}, {&QMenu::staticMetaObject, "MMInfo"},
      {&QAction::staticMetaObject, "MMISome"},     {&QMenu::staticMetaObject, "MMMain"},
      {&QAction::staticMetaObject, "MMMLoad"},     {&QAction::staticMetaObject, "MMMExport"},
      {&QAction::staticMetaObject, "N1"},          {&QAction::staticMetaObject, "MMMExit"},
      {&QMenu::staticMetaObject, "MMResult"},      {&QAction::staticMetaObject, "MMRColorB"},
      {&TOpenDialog::staticMetaObject, "DlgOpen"}, {&TColorDialog::staticMetaObject, "DlgColor"},
      {&TSaveDialog::staticMetaObject, "DlgSave"},
  };
  for (const auto& [kind, name] : others) {
    QVERIFY2(count(*kind, name) == 1, name);
    ++components;
  }
  QCOMPARE(components, 46);
  QVERIFY(ui_->Item("N1")->isSeparator());
}

void MainWindowTest::documentTellsOfEachChange() {
  // The window's document is one object for the window's life; it tells of
  // each change of its image, and the views follow it.
  GifDocument& document = window_->Document();
  int changes = 0;
  connect(&document, &GifDocument::Changed, this, [&changes] { ++changes; });
  const QString three = WriteGif(QStringLiteral("three.gif"), SolidGif(20, 10, 3));
  struct Step {
    const char* name;
    std::function<void()> act;
    int changes;  // -1: one or more
  };
  const Step steps[] = {
      {"a load", [&] { Load(three); }, 1},
      {"a cancelled load", [&] { ui_->Button("BLoadGif")->click(); }, 0},
      {"a load that fails", [&] { Load(dir_->filePath(QStringLiteral("missing.gif"))); }, 0},
      {"the frame spin moved", [&] { ui_->Spin("SpinEit")->SetValue(2); }, 1},
      {"the frame spin written with its value", [&] { ui_->Spin("SpinEit")->SetValue(2); }, 0},
      {"a paint", [&] { Expose(); }, 0},
      {"a null image", [&] { document.Replace(nullptr); }, 0},
      {"a frame deleted", [&] { ui_->Button("BDelFrame")->click(); }, 1},
      {"an unpack", [&] { ui_->Button("BUPackGif")->click(); }, -1},
  };
  for (const Step& step : steps) {
    changes = 0;
    step.act();
    const QString what = QStringLiteral("%1: %2 changes").arg(QString::fromLatin1(step.name)).arg(changes);
    QVERIFY2(step.changes < 0 ? changes > 0 : changes == step.changes, qPrintable(what));
    QVERIFY2(&window_->Document() == &document, step.name);
  }
  QCOMPARE(document.Image().Count(), 2);
  QCOMPARE(ui_->View("GIFAnimator")->ShownFrame(), 1);
  QCOMPARE(dialogs_->errors.size(), 1);  // the missing file
}

void MainWindowTest::keyboardWorksEveryTabStop() {
  // Each key goes to the control that has the focus, as a user's would.
  Load(WriteGif(QStringLiteral("big.gif"), SolidGif(200, 200, 5)));
  QVERIFY(Activate());
  const WindowControls w(*window_);
  struct Case {
    const char* stop;
    Qt::Key key;
    std::function<int()> reading;
    int expected;
  };
  const auto wide = [&] { return w.Bar("SBW")->Position(); };
  const auto high = [&] { return w.Bar("SBH")->Position(); };
  const auto up = [&] { return w.Spin("CSEUp")->Value(); };
  const auto frame = [&] { return w.Spin("SpinEit")->Value(); };
  const auto pause = [&] { return w.Spin("CSEPause")->Value(); };
  const auto colour = [&] { return w.Radio("RGColor")->ItemIndex(); };
  const auto frames = [&] { return w.Radio("RGPack")->ItemIndex(); };
  const Case cases[] = {
      {"SBW", Qt::Key_Right, wide, 1},          {"SBW", Qt::Key_End, wide, 49},
      {"SBW", Qt::Key_PageUp, wide, 48},        {"SBW", Qt::Key_Home, wide, 0},
      {"SBH", Qt::Key_Down, high, 1},           {"SBH", Qt::Key_PageDown, high, 2},
      {"SBH", Qt::Key_Up, high, 1},             {"CSEUp", Qt::Key_PageUp, up, 1},
      {"CSEUp", Qt::Key_PageUp, up, 2},         {"CSEUp", Qt::Key_PageDown, up, 1},
      {"CSEUp", Qt::Key_Down, up, 0},           {"SpinEit", Qt::Key_PageUp, frame, 1},
      {"SpinEit", Qt::Key_Up, frame, 2},        {"SpinEit", Qt::Key_PageDown, frame, 1},
      {"CSEPause", Qt::Key_PageDown, pause, 9}, {"CSEPause", Qt::Key_PageUp, pause, 10},
      {"RGColorItem3", Qt::Key_Up, colour, 2},  {"RGPackItem1", Qt::Key_Left, frames, 0},
  };
  for (const Case& c : cases) {
    auto* control = window_->findChild<QWidget*>(QString::fromLatin1(c.stop));
    QVERIFY2(control != nullptr, c.stop);
    control->setFocus(Qt::TabFocusReason);
    QCOMPARE(FocusName(), QString::fromLatin1(c.stop));
    QTest::keyClick(QApplication::focusWidget(), c.key);
    QVERIFY2(c.reading() == c.expected, qPrintable(QStringLiteral("%1 after key %2: %3")
                                                        .arg(QString::fromLatin1(c.stop))
                                                        .arg(c.key, 0, 16)
                                                        .arg(c.reading())));
  }
  // The keys ran the handlers (the frame spin moved the document's frame),
  // and Tab now stops on the newly selected items.
  QCOMPARE(window_->Document().Image().FrameIndex(), 1);
  w.Spin("CSEDown")->setFocus(Qt::TabFocusReason);
  QCOMPARE(PressRepeatedly(Qt::Key_Backtab, 5),
           (QStringList{"CSERight", "EPropsR", "CSELeft", "CSEUp", "RGColorItem2"}));
  w.Spin("CSECycles")->setFocus(Qt::TabFocusReason);
  QCOMPARE(PressRepeatedly(Qt::Key_Backtab, 1), QStringList{"RGPackItem0"});
  // Disabled scroll bars are no tab stops.
  Load(WriteGif(QStringLiteral("small.gif"), SolidGif(20, 20)));
  w.Button("BUPackGif")->setFocus(Qt::TabFocusReason);
  QCOMPARE(PressRepeatedly(Qt::Key_Tab, 1), QStringList{"RGColorItem2"});
}

void MainWindowTest::startupErrorIsShownAndPrinted() {
  // An error escaping the start-up steps goes to both the message box and
  // standard error; the program's exit code stays 0.
  struct Case {
    const char* name;
    std::function<void()> steps;
    QString report;
  };
  const Case cases[] = {
      {"core error", [] { throw Error("Cannot open file a.gif"); }, QStringLiteral("Cannot open file a.gif.")},
      {"Russian text", [] { throw Error("Неверные данные в формате GIF"); },
       QStringLiteral("Неверные данные в формате GIF.")},
      {"no memory", [] { throw std::bad_alloc(); }, QStringLiteral("Out of memory.")},
      {"no error", [] {}, QString()},
  };
  for (const Case& c : cases) {
    ScriptedDialogs box;
    std::FILE* errors = std::tmpfile();
    QVERIFY(errors != nullptr);
    QCOMPARE(RunStartup(c.steps, box, errors), 0);
    std::rewind(errors);
    QByteArray printed(4096, '\0');
    const std::size_t length = std::fread(printed.data(), 1, static_cast<std::size_t>(printed.size()), errors);
    printed.resize(static_cast<qsizetype>(length));
    std::fclose(errors);
    if (c.report.isEmpty()) {
      QVERIFY2(box.errors.isEmpty() && printed.isEmpty(), c.name);
      continue;
    }
    QVERIFY2(box.errors == QStringList{c.report}, c.name);
    QVERIFY2(box.errorCaptions == QStringList{QStringLiteral("Vestrin")}, c.name);
    QVERIFY2(QString::fromUtf8(printed) == c.report + QLatin1Char('\n'), c.name);
  }
}

void MainWindowTest::menuBarHasInformationAtTheRight() {
  QStringList titles;
  for (QAction* action : ui_->MenuBar("MyMainMenu")->actions()) titles << action->text();
  QCOMPARE(titles, (QStringList{QStringLiteral("&Главное"), QStringLiteral("&Правка"), QStringLiteral("&Результат")}));
  auto* corner = qobject_cast<QMenuBar*>(ui_->MenuBar("MyMainMenu")->cornerWidget(Qt::TopRightCorner));
  QVERIFY(corner != nullptr);
  QCOMPARE(corner->actions().size(), 1);
  QCOMPARE(corner->actions().first()->text(), QStringLiteral("&Информация"));
  QCOMPARE(corner->actions().first()->menu()->actions().first(), ui_->Item("MMISome"));
  QVERIFY(corner->geometry().right() > ui_->MenuBar("MyMainMenu")->width() - 20);

  QStringList items;
  for (QAction* action : ui_->Menu("MMMain")->actions()) items << (action->isSeparator() ? "-" : action->text());
  QCOMPARE(items, (QStringList{QStringLiteral("&Загрузить"), QStringLiteral("&Экспорт"),
                               QStringLiteral("Сохранить как GIF…"), QStringLiteral("Недавние файлы"),
                               QStringLiteral("-"), QStringLiteral("&Выход")}));
  QCOMPARE(ui_->Item("MMRColorB")->text(), QStringLiteral("&Цвет фона"));
}

void MainWindowTest::loadRangesTheSpinAndShowsTheSizes() {
  const QString path = WriteGif(QStringLiteral("a.gif"), SolidGif(120, 80, 3));
  dialogs_->openAnswers.push_back(path);
  ui_->Item("MMMLoad")->trigger();  // the menu runs the button's command
  QCOMPARE(dialogs_->openFilters, QStringList{ui_->OpenDialog("DlgOpen")->Filter});
  QCOMPARE(dialogs_->openFolders, QStringList{QStringLiteral(".")});
  QCOMPARE(window_->Document().Image().Count(), 3);
  QCOMPARE(ui_->Edit("EPropsO")->text(), QStringLiteral("120x80"));
  QCOMPARE(ui_->Edit("EPropsR")->text(), QStringLiteral("120x80"));
  QVERIFY(ui_->Spin("SpinEit")->isEnabled());
  QCOMPARE(ui_->Spin("SpinEit")->MaxValue(), 2);
  QCOMPARE(ui_->Edit("EDInfo")->text(), QStringLiteral("1:10:1FFFFFFF (0, 0, 120, 80)"));
  QVERIFY(dialogs_->errors.isEmpty());

  ui_->Spin("SpinEit")->stepBy(1);
  QCOMPARE(window_->Document().Image().FrameIndex(), 1);
  QCOMPARE(ui_->View("GIFAnimator")->ShownFrame(), 1);
}

void MainWindowTest::cancelledLoadChangesNothing() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(100, 100)));
  const QImage before = Box();
  ui_->Button("BLoadGif")->click();  // no answer queued: cancelled
  QCOMPARE(Box(), before);
  QCOMPARE(window_->Document().Image().Count(), 1);
  QCOMPARE(dialogs_->openFilters.size(), 2);
}

void MainWindowTest::loadKeepsOrLowersTheFrameSpin() {
  Load(WriteGif(QStringLiteral("eight.gif"), SolidGif(10, 10, 8)));
  ui_->Spin("SpinEit")->SetValue(2);
  Load(WriteGif(QStringLiteral("five.gif"), SolidGif(10, 10, 5)));
  QCOMPARE(ui_->Spin("SpinEit")->Value(), 2);
  QCOMPARE(window_->Document().Image().FrameIndex(), 0);  // the view shows frame 0
  QVERIFY(ui_->Edit("EDInfo")->text().startsWith(QStringLiteral("1:10:")));

  ui_->Spin("SpinEit")->SetValue(4);
  Load(WriteGif(QStringLiteral("eight2.gif"), SolidGif(10, 10, 8)));
  ui_->Spin("SpinEit")->SetValue(7);
  int changes = 0;
  const auto previous = ui_->Spin("SpinEit")->OnChange;
  ui_->Spin("SpinEit")->OnChange = [&](QObject* sender) {
    ++changes;
    previous(sender);
  };
  Load(WriteGif(QStringLiteral("three.gif"), SolidGif(10, 10, 3)));
  QCOMPARE(ui_->Spin("SpinEit")->Value(), 2);
  QCOMPARE(changes, 1);
  QCOMPARE(window_->Document().Image().FrameIndex(), 2);
}

void MainWindowTest::openThatFailsKeepsEverything() {
  // A document with edits: a frame deleted, unpacked, a margin, scrolled.
  ui_->Radio("RGColor")->Button(0)->click();
  Load(WriteGif(QStringLiteral("good.gif"), SolidGif(120, 80, 3)));
  ui_->Button("BDelFrame")->click();
  ui_->Spin("CSEDown")->SetValue(100);
  ui_->Bar("SBH")->setValue(7);
  ui_->Spin("SpinEit")->SetValue(1);
  ui_->Button("BUPackGif")->click();
  QVERIFY(dialogs_->errors.isEmpty());
  const WindowControls w(*window_);
  const auto describe = [this, &w] {
    TGIFImage& document = window_->Document().Image();
    return QStringList{
        QString::number(reinterpret_cast<quintptr>(&document), 16),
        QStringLiteral("%1 frames, %2x%3, current %4, frame 0 disposal %5")
            .arg(document.Count())
            .arg(document.ScreenWidth())
            .arg(document.ScreenHeight())
            .arg(document.FrameIndex())
            .arg(document.Frames(0).DisposalMethod()),
        w.Edit("EPropsO")->text(), w.Edit("EPropsR")->text(), w.Edit("EDInfo")->text(),
        QStringLiteral("spin %1 %2..%3 %4")
            .arg(w.Spin("SpinEit")->Text())
            .arg(w.Spin("SpinEit")->MinValue())
            .arg(w.Spin("SpinEit")->MaxValue())
            .arg(w.Spin("SpinEit")->isEnabled()),
        QStringLiteral("bars %1 %2 %3 / %4 %5 %6")
            .arg(w.Bar("SBW")->Max())
            .arg(w.Bar("SBW")->Position())
            .arg(w.Bar("SBW")->isEnabled())
            .arg(w.Bar("SBH")->Max())
            .arg(w.Bar("SBH")->Position())
            .arg(w.Bar("SBH")->isEnabled()),
        QStringLiteral("unpack %1, optimization %2")
            .arg(w.Button("BUPackGif")->isEnabled())
            .arg(w.Check("CBFull")->isChecked()),
        QStringLiteral("view shows %1").arg(w.View("GIFAnimator")->ShownFrame()),
    };
  };
  const QStringList before = describe();
  const QImage box = w.Box("PBGif")->Picture().copy();
  const QImage view = w.View("GIFAnimator")->Picture();
  QVERIFY(box.pixel(76, 20) == kRed);

  // Signature, screen and colour table, then nothing; and the same cut
  // 5 bytes into the table.
  const test::Bytes screenOnly = GifBuilder().Screen(30, 20, kPalette).Result();
  const test::Bytes cutInTable(screenOnly.begin(), screenOnly.begin() + 13 + 5);
  const test::Bytes undecodable =
      GifBuilder().Screen(8, 8).Image(8, 8, Filled(64, 1), ImageOptions().CodeSize(2)).Trailer().Result();
  const QString noFrames = QStringLiteral("Файл %1 не содержит ни одного кадра.");
  struct Case {
    const char* name;
    std::optional<test::Bytes> bytes;  // none: the file does not exist
    bool holdsNoFrame;                 // the message is then the one of a file without frames
  };
  const Case cases[] = {
      {"not a GIF", test::Bytes{'n', 'o', 't', ' ', 'a', ' ', 'g', 'i', 'f'}, false},
      {"missing file", std::nullopt, false},
      {"empty file", test::Bytes{}, true},
      {"GIF without images", GifBuilder().Screen(30, 20, kPalette).Trailer().Result(), true},
      {"cut before the first image", screenOnly, true},
      {"cut inside the colour table", cutInTable, false},
      {"first frame cannot be decoded", undecodable, false},
  };
  for (const Case& c : cases) {
    const QString name = QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')) + ".gif";
    const QString path = c.bytes ? WriteGif(name, *c.bytes) : dir_->filePath(name);
    dialogs_->errors.clear();
    Load(path);
    QVERIFY2(dialogs_->errors.size() == 1, c.name);  // one message, whatever the reason
    QCOMPARE(dialogs_->errorCaptions.last(), QStringLiteral("Vestrin"));
    if (c.holdsNoFrame) QCOMPARE(dialogs_->errors.first(), noFrames.arg(path));
    QCOMPARE(describe(), before);
    QVERIFY2(w.Box("PBGif")->Picture() == box, c.name);
    QVERIFY2(w.View("GIFAnimator")->Picture() == view, c.name);
  }
  // The next good file is taken as usual.
  Load(WriteGif(QStringLiteral("next.gif"), SolidGif(40, 30, 2)));
  QCOMPARE(w.Edit("EPropsO")->text(), QStringLiteral("40x30"));
  QCOMPARE(window_->Document().Image().Count(), 2);
  QVERIFY(w.Button("BUPackGif")->isEnabled());
  QVERIFY(w.Check("CBFull")->isChecked());
}

void MainWindowTest::previewOfASmallResultIsCentredAndOutlined() {
  ui_->Radio("RGColor")->Button(0)->click();  // "Как есть": the colours as they are
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(100, 100)));
  QCOMPARE(ui_->Edit("EPropsR")->text(), QStringLiteral("100x100"));
  QVERIFY(!ui_->Bar("SBH")->isEnabled());
  QVERIFY(!ui_->Bar("SBW")->isEnabled());
  const QImage box = Box();
  const QRgb face = ui_->Box("PBGif")->Color().rgb();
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
  ui_->Radio("RGColor")->Button(0)->click();
  Load(WriteGif(QStringLiteral("wide.gif"), SolidGif(200, 100)));
  QVERIFY(ui_->Bar("SBW")->isEnabled());
  QCOMPARE(ui_->Bar("SBW")->Max(), 49);
  QCOMPARE(ui_->Bar("SBW")->Position(), 0);
  QVERIFY(!ui_->Bar("SBH")->isEnabled());
  QImage box = Box();
  QCOMPARE(box.pixel(152, 76), kRed);  // the bitmap's last column on the box's last
  QCOMPARE(box.pixel(0, 76), kRed);    // the outline's left line is outside

  ui_->Bar("SBW")->setValue(49);  // as the user drags the thumb
  box = Box();
  QCOMPARE(box.pixel(1, 76), kBlack);
  QCOMPARE(box.pixel(2, 76), kRed);
  QCOMPARE(box.pixel(0, 76), kRed);  // left behind by the earlier paint
}

void MainWindowTest::marginsSetTheSizeTextAndTheRanges() {
  ui_->Radio("RGColor")->Button(0)->click();
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(100, 100)));
  ui_->Spin("CSEDown")->SetValue(56);
  QCOMPARE(ui_->Edit("EPropsR")->text(), QStringLiteral("100x156"));
  QVERIFY(ui_->Bar("SBH")->isEnabled());
  QCOMPARE(ui_->Bar("SBH")->Max(), 5);
  ui_->Check("CBClear")->setChecked(true);
  ui_->Bar("SBH")->setValue(5);
  QImage box = Box();
  QCOMPARE(box.pixel(76, 1), kBlack);  // the frame starts at row 1
  QCOMPARE(box.pixel(76, 2), kRed);
  // The margin is background: white, reduced "as is".
  QCOMPARE(box.pixel(76, 2 + 100), kWhite);

  // A colour mode change repaints without touching the scroll positions; a
  // margin change puts the enabled bars back to 0.
  ui_->Radio("RGColor")->Button(1)->click();
  QCOMPARE(ui_->Bar("SBH")->Position(), 5);
  ui_->Spin("CSEDown")->SetValue(57);
  QCOMPARE(ui_->Bar("SBH")->Position(), 0);
  QCOMPARE(ui_->Bar("SBH")->Max(), 6);

  // Typing in a margin works as a change of the margin.
  ui_->Spin("CSELeft")->lineEdit()->selectAll();
  QTest::keyClicks(ui_->Spin("CSELeft"), QStringLiteral("60"));
  QCOMPARE(ui_->Edit("EPropsR")->text(), QStringLiteral("160x157"));
  QCOMPARE(ui_->Bar("SBW")->Max(), 9);
}

void MainWindowTest::negativeSizeClearsTheBox() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(100, 100)));
  const QString before = ui_->Edit("EDInfo")->text();
  ui_->Spin("CSELeft")->SetValue(-60);
  ui_->Spin("CSERight")->SetValue(-60);
  QVERIFY(ui_->Edit("EPropsR")->text().startsWith(QStringLiteral("-20x")));
  QVERIFY(!ui_->Bar("SBW")->isEnabled());
  const QImage box = Box();
  QCOMPARE(box.pixel(76, 76), ui_->Box("PBGif")->Color().rgb());
  QCOMPARE(box.pixel(25, 76), ui_->Box("PBGif")->Color().rgb());
  QVERIFY(dialogs_->errors.isEmpty());
  QCOMPARE(ui_->Edit("EDInfo")->text(), before);
}

void MainWindowTest::clearScreenDecidesWhatStays() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(100, 100)));
  ui_->Spin("CSEUp")->SetValue(20);  // 100 x 120: the outline's top line on row 15
  QCOMPARE(Box().pixel(76, 15), kBlack);
  ui_->Spin("CSEUp")->SetValue(0);  // smaller again: row 15 keeps the old line
  QImage box = Box();
  QCOMPARE(box.pixel(76, 25), kBlack);
  QCOMPARE(box.pixel(76, 15), kBlack);

  ui_->Check("CBClear")->setChecked(true);  // toggling paints nothing
  QCOMPARE(ui_->Box("PBGif")->Picture().pixel(76, 15), kBlack);
  ui_->Spin("CSEUp")->SetValue(20);
  ui_->Spin("CSEUp")->SetValue(0);
  box = Box();
  QCOMPARE(box.pixel(76, 15), ui_->Box("PBGif")->Color().rgb());
  QCOMPARE(box.pixel(76, 25), kBlack);
}

void MainWindowTest::smallerDocumentAfterALargeOneDisablesTheBars() {
  ui_->Radio("RGColor")->Button(0)->click();
  Load(WriteGif(QStringLiteral("big.gif"), SolidGif(200, 200)));
  QVERIFY(ui_->Bar("SBW")->isEnabled() && ui_->Bar("SBH")->isEnabled());
  ui_->Bar("SBW")->setValue(30);
  Load(WriteGif(QStringLiteral("small.gif"), SolidGif(50, 50)));
  for (TScrollBar* bar : {ui_->Bar("SBW"), ui_->Bar("SBH")}) {
    QVERIFY(!bar->isEnabled());
    QCOMPARE(bar->Max(), 0);
    QCOMPARE(bar->Position(), 0);
  }
  const QImage box = Box();
  QCOMPARE(box.pixel(50, 76), kBlack);  // (153 - 52) / 2 = 50
  QCOMPARE(box.pixel(51, 76), kRed);
  QCOMPARE(box.pixel(101, 76), kBlack);
}

void MainWindowTest::previewExamplesOfScrollingAndPainting() {
  ui_->Radio("RGColor")->Button(0)->click();
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(100, 100)));
  const WindowControls w(*window_);
  const QImage& picture = w.Box("PBGif")->Picture();

  // An even overflow M = 4 (a margin of 55 after 100 red rows or columns):
  // Position 0 puts the frame's bottom or right line on the box's last row
  // or column, Position M its top or left line on the first, and M / 2
  // centres it, the line and one row or column of the result hidden on each
  // side. `lastRed` is where the picture meets the white margin.
  w.Check("CBClear")->setChecked(true);
  struct Even {
    const char* bar;
    int position;
    QRgb first;  // row or column 0 of the box
    QRgb last;   // row or column 152
    int lastRed;
  };
  const Even evens[] = {
      {"SBH", 0, kRed, kBlack, 96}, {"SBH", 2, kRed, kWhite, 98}, {"SBH", 4, kBlack, kWhite, 100},
      {"SBW", 0, kRed, kBlack, 96}, {"SBW", 2, kRed, kWhite, 98}, {"SBW", 4, kBlack, kWhite, 100},
  };
  for (const Even& e : evens) {
    const bool vertical = QByteArray(e.bar) == "SBH";
    w.Spin("CSEDown")->SetValue(vertical ? 55 : 0);
    w.Spin("CSERight")->SetValue(vertical ? 0 : 55);
    TScrollBar* bar = vertical ? w.Bar("SBH") : w.Bar("SBW");
    QCOMPARE(bar->Max(), 4);
    bar->setValue(e.position);
    const auto at = [&](int along) { return vertical ? picture.pixel(76, along) : picture.pixel(along, 76); };
    const QString where = QStringLiteral("%1 at %2").arg(QString::fromLatin1(e.bar)).arg(e.position);
    QVERIFY2(at(0) == e.first, qPrintable(where));
    QVERIFY2(at(152) == e.last, qPrintable(where));
    QVERIFY2(at(e.lastRed) == kRed && at(e.lastRed + 1) == kWhite, qPrintable(where));
  }

  // Without "Чистить экран", a result 156 high (overflow 5): SBH from 4 to
  // 5 leaves the old frame's top line in row 0 above the new one in row 1.
  w.Spin("CSERight")->SetValue(0);
  w.Spin("CSEDown")->SetValue(56);
  w.Check("CBClear")->setChecked(false);
  w.Bar("SBH")->setValue(4);
  QCOMPARE(picture.pixel(76, 0), kBlack);
  QCOMPARE(picture.pixel(76, 1), kRed);
  w.Bar("SBH")->setValue(5);
  QCOMPARE(picture.pixel(76, 0), kBlack);
  QCOMPARE(picture.pixel(76, 1), kBlack);
  QCOMPARE(picture.pixel(76, 2), kRed);

  // One geometry update paints several times: each scroll bar put back to
  // Position 0 paints (before the size text is set), and the last paint is
  // the one after the size text.
  w.Spin("CSEDown")->SetValue(0);
  Load(WriteGif(QStringLiteral("big.gif"), SolidGif(200, 200)));
  w.Check("CBClear")->setChecked(true);
  w.Bar("SBH")->setValue(3);
  w.Bar("SBW")->setValue(7);
  QStringList sizeTextAtScrollPaints;
  const auto wrap = [&](TScrollBar* bar, bool markAfter) {
    const auto handler = bar->OnChange;
    bar->OnChange = [&, handler, markAfter](QObject* sender) {
      sizeTextAtScrollPaints << w.Edit("EPropsR")->text();
      handler(sender);
      if (markAfter) w.Edit("EDInfo")->setText(QStringLiteral("painted by a scroll bar"));
    };
  };
  wrap(w.Bar("SBH"), false);
  wrap(w.Bar("SBW"), true);
  w.Spin("CSELeft")->SetValue(1);
  QCOMPARE(sizeTextAtScrollPaints, (QStringList{QStringLiteral("200x200"), QStringLiteral("200x200")}));
  QCOMPARE(w.Edit("EPropsR")->text(), QStringLiteral("201x200"));
  QCOMPARE(w.Edit("EDInfo")->text(), QStringLiteral("1:10:1FFFFFFF (0, 0, 200, 200)"));  // composed once more
  const QImage last = picture.copy();
  Expose();
  QCOMPARE(picture, last);
}

void MainWindowTest::marginSpinWaitsForAConfirmedValue() {
  // Typing a negative margin: "-" and an empty text wait, so the preview
  // keeps the last confirmed margin; out-of-range numbers wait for Enter or
  // for the focus to leave.
  ui_->Radio("RGColor")->Button(0)->click();
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(100, 100)));
  QVERIFY(Activate());
  const WindowControls w(*window_);
  TCSpinEdit* margin = w.Spin("CSELeft");
  margin->setFocus(Qt::TabFocusReason);
  margin->lineEdit()->selectAll();
  struct Step {
    const char* name;
    std::function<void()> act;
    QString text;
    QString size;
  };
  const Step steps[] = {
      {"a lone minus", [&] { QTest::keyClicks(margin, QStringLiteral("-")); }, QStringLiteral("-"),
       QStringLiteral("100x100")},
      {"a digit after it", [&] { QTest::keyClicks(margin, QStringLiteral("5")); }, QStringLiteral("-5"),
       QStringLiteral("95x100")},
      {"text cleared",
       [&] {
         QTest::keyClick(margin, Qt::Key_Backspace);
         QTest::keyClick(margin, Qt::Key_Backspace);
       },
       QString(), QStringLiteral("95x100")},
      {"focus leaves", [&] { w.Spin("CSEUp")->setFocus(Qt::TabFocusReason); }, QStringLiteral("-5"),
       QStringLiteral("95x100")},
      {"too large", [&] {
         margin->setFocus(Qt::TabFocusReason);
         margin->lineEdit()->selectAll();
         QTest::keyClicks(margin, QStringLiteral("40000"));
       },
       QStringLiteral("40000"), QStringLiteral("4100x100")},
      {"Enter", [&] { QTest::keyClick(margin, Qt::Key_Return); }, QStringLiteral("30000"),
       QStringLiteral("30100x100")},
  };
  for (const Step& step : steps) {
    step.act();
    QVERIFY2(margin->Text() == step.text, qPrintable(QStringLiteral("%1: %2").arg(step.name, margin->Text())));
    const QString size = w.Edit("EPropsR")->text();
    QVERIFY2(size == step.size, qPrintable(QStringLiteral("%1: %2").arg(step.name, size)));
    if (size.startsWith(QStringLiteral("9"))) {
      QVERIFY2(w.Box("PBGif")->Picture().pixel(76, 76) == kRed, step.name);  // the picture stays shown
    }
  }
  QVERIFY(dialogs_->errors.isEmpty());

  // The window goes while a margin waits: its spin confirms the text as the
  // focus leaves, and no handler of the window runs any more.
  margin->lineEdit()->selectAll();
  QTest::keyClicks(margin, QStringLiteral("-99999"));
  QCOMPARE(margin->Text(), QStringLiteral("-99999"));
  window_.reset();
}

void MainWindowTest::colourModeAndBackground() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(100, 100)));
  ui_->Spin("CSELeft")->SetValue(10);
  // "2": red reduces to black, the white margin stays white.
  QImage box = Box();
  QCOMPARE(box.pixel(70, 76), kBlack);
  QCOMPARE(box.pixel(22, 76), kWhite);

  ui_->Radio("RGColor")->Button(0)->click();
  QCOMPARE(Box().pixel(70, 76), kRed);

  dialogs_->colorAnswer = RGB(0, 255, 0);
  ui_->Button("BColor")->click();
  QCOMPARE(dialogs_->colorsOffered, std::vector<TColor>{clWhite});
  QCOMPARE(ui_->ColorDialog("DlgColor")->Color, RGB(0, 255, 0));
  box = Box();
  QCOMPARE(box.pixel(22, 76), kGreen);
  QCOMPARE(box.pixel(70, 76), kRed);

  // Cancelled: nothing changes; the menu item opens the same dialog.
  dialogs_->colorAnswer.reset();
  ui_->Item("MMRColorB")->trigger();
  QCOMPARE(dialogs_->colorsOffered.size(), std::size_t{2});
  QCOMPARE(dialogs_->colorsOffered.back(), RGB(0, 255, 0));
  QCOMPARE(ui_->ColorDialog("DlgColor")->Color, RGB(0, 255, 0));
}

void MainWindowTest::deleteFrames() {
  Load(WriteGif(QStringLiteral("three.gif"), SolidGif(40, 30, 3)));
  ui_->Spin("SpinEit")->SetValue(2);
  ui_->Button("BDelFrame")->click();
  QCOMPARE(window_->Document().Image().Count(), 2);
  QCOMPARE(ui_->Spin("SpinEit")->MaxValue(), 1);
  QCOMPARE(ui_->Spin("SpinEit")->Value(), 1);
  QCOMPARE(window_->Document().Image().FrameIndex(), 1);
  QCOMPARE(ui_->Edit("EPropsO")->text(), QStringLiteral("40x30"));

  // A typed value that is no frame: the document refuses before deleting.
  ui_->Spin("SpinEit")->lineEdit()->setText(QStringLiteral("9"));
  ui_->Button("BDelFrame")->click();
  QCOMPARE(dialogs_->errors, QStringList{QStringLiteral("Индекс списка вне границ (9)")});
  QCOMPARE(window_->Document().Image().Count(), 2);
  dialogs_->errors.clear();
  ui_->Spin("SpinEit")->SetValue(1);

  ui_->Button("BDelFrame")->click();
  ui_->Button("BDelFrame")->click();
  QCOMPARE(window_->Document().Image().Count(), 0);
  QVERIFY(!ui_->Spin("SpinEit")->isEnabled());
  QCOMPARE(ui_->Spin("SpinEit")->Value(), 0);
  QCOMPARE(Box().pixel(76, 76), ui_->Box("PBGif")->Color().rgb());
  QVERIFY(dialogs_->errors.isEmpty());
}

void MainWindowTest::loadDeleteAndPaintExamples() {
  const WindowControls w(*window_);
  w.Radio("RGColor")->Button(0)->click();

  // The spin at 2, then a file of 5 different frames: the preview shows
  // frame 2, the animation view frame 0.
  Load(WriteGif(QStringLiteral("eight.gif"), SolidGif(10, 10, 8)));
  w.Spin("SpinEit")->SetValue(2);
  GifBuilder five;
  five.Screen(10, 10, kPalette);
  for (const std::uint8_t index : std::initializer_list<std::uint8_t>{2, 3, 0, 1, 2}) {
    five.GraphicControl(dmLeave, 1).Image(10, 10, Filled(100, index));
  }
  Load(WriteGif(QStringLiteral("five.gif"), five.Trailer().Result()));
  QCOMPARE(w.Spin("SpinEit")->Value(), 2);
  QCOMPARE(w.Box("PBGif")->Picture().pixel(76, 76), kBlack);  // frame 2 is black, frame 0 red
  QCOMPARE(w.View("GIFAnimator")->Picture().pixel(5, 5), QColor(kRed).rgba());
  QCOMPARE(window_->Document().Image().FrameIndex(), 0);

  // Deleting the frame whose extent set the screen size: the document's
  // screen shrinks, the size texts and the scroll bars stay until the next
  // load or margin change, and the preview places the smaller result with
  // the old ranges: left = (153 - 40 - 2) / 2 + (-49) / 2 + 20 = 51,
  // top = (153 - 30 - 2) / 2 + (-9) / 2 + 4 = 60.
  const auto patches = GifBuilder()
                           .Screen(200, 160, kPalette)
                           .GraphicControl(dmLeave, 1)
                           .Image(40, 30, Filled(40 * 30, 2))
                           .GraphicControl(dmLeave, 1)
                           .Image(200, 160, Filled(200 * 160, 3))
                           .Trailer()
                           .Result();
  Load(WriteGif(QStringLiteral("extent.gif"), patches));
  w.Check("CBClear")->setChecked(true);
  w.Bar("SBW")->setValue(20);
  w.Bar("SBH")->setValue(4);
  w.Spin("SpinEit")->SetValue(1);
  w.Button("BDelFrame")->click();
  QCOMPARE(window_->Document().Image().ScreenWidth(), 40);
  QCOMPARE(window_->Document().Image().ScreenHeight(), 30);
  QCOMPARE(w.Edit("EPropsO")->text(), QStringLiteral("200x160"));
  QCOMPARE(w.Edit("EPropsR")->text(), QStringLiteral("200x160"));
  QCOMPARE(QList<int>({w.Bar("SBW")->Max(), w.Bar("SBW")->Position(), w.Bar("SBH")->Max(), w.Bar("SBH")->Position()}),
           QList<int>({49, 20, 9, 4}));
  QVERIFY(w.Bar("SBW")->isEnabled() && w.Bar("SBH")->isEnabled());
  const QImage& box = w.Box("PBGif")->Picture();
  QCOMPARE(box.pixel(51, 75), kBlack);
  QCOMPARE(box.pixel(75, 60), kBlack);
  QCOMPARE(box.pixel(52, 61), kRed);
  QCOMPARE(box.pixel(50, 75), w.Box("PBGif")->Color().rgb());

  // While playing, "&Цвет фона" still repaints the preview.
  Load(WriteGif(QStringLiteral("two.gif"), SolidGif(20, 20, 2)));
  w.Spin("CSELeft")->SetValue(10);
  QCOMPARE(box.pixel(66, 76), kWhite);  // the left margin
  w.Radio("RGMove")->Button(0)->click();
  dialogs_->colorAnswer = RGB(0, 255, 0);
  w.Item("MMRColorB")->trigger();
  QCOMPARE(box.pixel(66, 76), kGreen);
  w.Radio("RGMove")->Button(1)->click();

  // Toggling "Поддерживать оптимизацию" paints nothing; the next paint
  // shows it. Frame 1 is a patch over frame 0.
  const auto patch = GifBuilder()
                         .Screen(20, 20, kPalette)
                         .GraphicControl(dmLeave, 1)
                         .Image(20, 20, Filled(400, 2))
                         .GraphicControl(dmLeave, 1)
                         .Image(4, 4, Filled(16, 0), ImageOptions().At(8, 8))
                         .Trailer()
                         .Result();
  Load(WriteGif(QStringLiteral("patch.gif"), patch));
  w.Spin("CSELeft")->SetValue(0);
  w.Spin("SpinEit")->SetValue(1);
  QCOMPARE(box.pixel(66, 66), kRed);  // frame 0 replayed under the patch
  for (const auto& [checked, shown] : {std::pair{false, kGreen}, std::pair{true, kRed}}) {
    const QImage before = box.copy();
    w.Check("CBFull")->click();
    QCOMPARE(w.Check("CBFull")->isChecked(), checked);
    QCOMPARE(box, before);
    Expose();
    QCOMPARE(box.pixel(66, 66), shown);  // without replay: the background
  }
}

void MainWindowTest::playAndPauseLockTheResultGroup() {
  Load(WriteGif(QStringLiteral("three.gif"), SolidGif(20, 20, 3)));
  ui_->Radio("RGMove")->Button(0)->click();
  QVERIFY(ui_->View("GIFAnimator")->Animate());
  QVERIFY(ui_->View("GIFAnimator")->Playing());
  QVERIFY(!ui_->Group("GBSResult")->isEnabled());
  QVERIFY(!ui_->Spin("SpinEit")->isEnabled());
  QVERIFY(ui_->Group("GBSExport")->isEnabled());
  QVERIFY(ui_->Button("BLoadGif")->isEnabled());
  // Frames of 10 ms play for 50 ms each: the view moves on, the document and
  // the spin do not.
  QTRY_VERIFY_WITH_TIMEOUT(ui_->View("GIFAnimator")->ShownFrame() != 0, 2000);
  QCOMPARE(window_->Document().Image().FrameIndex(), 0);
  QCOMPARE(ui_->Spin("SpinEit")->Value(), 0);

  // The background colour can still be chosen from the menu.
  dialogs_->colorAnswer = RGB(1, 2, 3);
  ui_->Item("MMRColorB")->trigger();
  QCOMPARE(ui_->ColorDialog("DlgColor")->Color, RGB(1, 2, 3));

  ui_->Radio("RGMove")->Button(1)->click();
  QVERIFY(!ui_->View("GIFAnimator")->Playing());
  QVERIFY(ui_->Group("GBSResult")->isEnabled());
  QVERIFY(ui_->Spin("SpinEit")->isEnabled());

  // One frame does not play.
  Load(WriteGif(QStringLiteral("one.gif"), SolidGif(20, 20, 1)));
  ui_->Radio("RGMove")->Button(0)->click();
  QVERIFY(ui_->View("GIFAnimator")->Animate());
  QVERIFY(!ui_->View("GIFAnimator")->Playing());
  QCOMPARE(TRxGIFAnimator::FrameDelay(0), 50);
  QCOMPARE(TRxGIFAnimator::FrameDelay(65530), 10000);
}

void MainWindowTest::stretchFollowsTheCheckBox() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(20, 20)));
  QVERIFY(!ui_->View("GIFAnimator")->Stretch());
  ui_->Check("CBFullPic")->click();
  QVERIFY(ui_->View("GIFAnimator")->Stretch());
  const QImage stretched = ui_->View("GIFAnimator")->grab().toImage();
  QCOMPARE(stretched.pixel(2, 2), kRed);
  ui_->Check("CBFullPic")->click();
  const QImage centred = ui_->View("GIFAnimator")->grab().toImage();
  QCOMPARE(centred.pixel(76, 76), kRed);
  QVERIFY(centred.pixel(2, 2) != kRed);
}

void MainWindowTest::unpackButtonState() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(20, 10, 2)));
  ui_->Button("BUPackGif")->click();
  QVERIFY(dialogs_->errors.isEmpty());
  QVERIFY(!ui_->Button("BUPackGif")->isEnabled());
  QVERIFY(!ui_->Check("CBFull")->isChecked());
  QCOMPARE(window_->Document().Image().Frames(1).DisposalMethod(), dmRestoreBackground);
  ui_->Check("CBFull")->setChecked(true);  // the user may check it by hand
  Load(WriteGif(QStringLiteral("b.gif"), SolidGif(20, 10, 2)));
  QVERIFY(ui_->Button("BUPackGif")->isEnabled());
  QVERIFY(ui_->Check("CBFull")->isChecked());
}

void MainWindowTest::unpackWindowSide() {
  const WindowControls w(*window_);
  // Before any load: the button is disabled and the check box cleared,
  // nothing else happens.
  const QImage startBox = w.Box("PBGif")->Picture().copy();
  w.Button("BUPackGif")->click();
  QVERIFY(!w.Button("BUPackGif")->isEnabled());
  QVERIFY(!w.Check("CBFull")->isChecked());
  QCOMPARE(window_->Document().Image().Count(), 0);
  QCOMPARE(w.Box("PBGif")->Picture(), startBox);
  QCOMPARE(w.Edit("EDInfo")->text(), QStringLiteral("Отладочная информация"));
  QVERIFY(dialogs_->errors.isEmpty());

  // A frame that cannot be decoded: the error is shown, the button stays
  // enabled and the check box keeps its state, checked or not.
  Load(WriteGif(QStringLiteral("broken.gif"), SecondFrameUndecodable()));
  for (const bool optimization : {true, false}) {
    w.Check("CBFull")->setChecked(optimization);
    const qsizetype shown = dialogs_->errors.size();
    w.Button("BUPackGif")->click();
    QCOMPARE(dialogs_->errors.size(), shown + 1);
    QVERIFY(w.Button("BUPackGif")->isEnabled());
    QCOMPARE(w.Check("CBFull")->isChecked(), optimization);
  }

  // The command does not repaint: the debug line and the picture keep the
  // last paint's frame until the next paint shows the rebuilt one.
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(20, 10, 2)));
  const QString painted = w.Edit("EDInfo")->text();
  QCOMPARE(painted, QStringLiteral("1:10:1FFFFFFF (0, 0, 20, 10)"));
  const QImage box = w.Box("PBGif")->Picture().copy();
  w.Button("BUPackGif")->click();
  QCOMPARE(w.Edit("EDInfo")->text(), painted);
  QCOMPARE(w.Box("PBGif")->Picture(), box);
  Expose();
  // The rebuilt frame keeps its delay of 10 ms.
  QCOMPARE(w.Edit("EDInfo")->text(), QStringLiteral("2:10:1FFFFFFF (0, 0, 20, 10)"));
}

void MainWindowTest::exportAsksAboutTheWidthAndWritesFiles() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(10, 6, 2)));
  ui_->Radio("RGFmt")->Button(2)->click();    // "BMP"
  ui_->Radio("RGColor")->Button(2)->click();  // "4": whole groups of 4 pixels
  const QString base = dir_->filePath(QStringLiteral("out"));
  dialogs_->saveAnswer = base;
  dialogs_->questionAnswer = false;
  ui_->Button("BSavFrame")->click();
  QCOMPARE(dialogs_->saveFilters, QStringList{QStringLiteral("BMP|*.bmp")});
  QCOMPARE(ui_->SaveDialog("DlgSave")->Filter, QStringLiteral("BMP|*.bmp"));
  QCOMPARE(dialogs_->questionCaptions, QStringList{QStringLiteral("Не верные параметры!")});
  QCOMPARE(dialogs_->questionTexts,
           QStringList{QStringLiteral("Ширина изображения должна быть кратна 4м или 8ми!\nСкорректировать?")});
  QVERIFY(!QFile::exists(base + QStringLiteral("0000.bmp")));

  dialogs_->questionAnswer = true;
  ui_->Item("MMMExport")->trigger();  // the menu item runs the same command
  QCOMPARE(dialogs_->questionTexts.size(), 2);  // asked once for both frames
  for (const QString& name : {QStringLiteral("0000.bmp"), QStringLiteral("0001.bmp")}) {
    const QImage written(base + name);
    QVERIFY2(!written.isNull(), qPrintable(name));
    QCOMPARE(written.size(), QSize(12, 6));
  }
  QVERIFY(ui_->Edit("EDInfo")->text().startsWith(QStringLiteral("1:10:")));
  QVERIFY(dialogs_->errors.isEmpty());

  // "Плавная ширина": no question.
  ui_->Check("CBGoodL")->click();
  ui_->Button("BSavFrame")->click();
  QCOMPARE(dialogs_->questionTexts.size(), 2);
}

void MainWindowTest::exportWritesOneAnimationFile() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(16, 4, 3)));
  const QString base = dir_->filePath(QStringLiteral("anim"));
  dialogs_->saveAnswer = base;
  ui_->Button("BSavFrame")->click();  // "EMA (M)", "2", "Все" from the start
  QCOMPARE(dialogs_->saveFilters, QStringList{QStringLiteral("EMA(WBMP)|*.ema")});
  QVERIFY(dialogs_->questionTexts.isEmpty());
  QFile file(base + QStringLiteral(".ema"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  // Header, then 3 frames of 4 rows of 2 bytes.
  QVERIFY(file.size() >= 3 * 4 * 2);

  // "Один" with the spin at 2.
  ui_->Radio("RGPack")->Button(0)->click();
  ui_->Radio("RGFmt")->Button(0)->click();  // "EMS (M)": one file a frame
  ui_->Spin("SpinEit")->SetValue(2);
  ui_->Button("BSavFrame")->click();
  QVERIFY(QFile::exists(base + QStringLiteral("0002.ems")));
  QVERIFY(!QFile::exists(base + QStringLiteral("0000.ems")));

  // A folder that does not exist: the error of the file reaches the report.
  dialogs_->saveAnswer = dir_->filePath(QStringLiteral("no/such/folder/x"));
  ui_->Button("BSavFrame")->click();
  QCOMPARE(dialogs_->errors.size(), 1);
  QCOMPARE(dialogs_->errorCaptions.first(), QStringLiteral("Vestrin"));
}

// A chosen name that ends with the format's extension in another case is
// written as chosen, not with the extension again; the file whose name
// differs only in case is another file and stays as it was.
void MainWindowTest::exportAndGifSaveKeepAnExtensionAsTyped() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(16, 4, 3)));
  const auto precious = [this](const QString& name) {
    QFile file(dir_->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("precious\n");
  };
  const auto holdsPrecious = [this](const QString& name) {
    QFile file(dir_->filePath(name));
    return file.open(QIODevice::ReadOnly) && file.readAll() == QByteArray("precious\n");
  };
  precious(QStringLiteral("y.ema"));
  dialogs_->saveAnswer = dir_->filePath(QStringLiteral("y.EMA"));
  ui_->Button("BSavFrame")->click();  // "EMA (M)", "2", "Все" from the start
  QVERIFY(dialogs_->errors.isEmpty());
  QVERIFY(QFile::exists(dir_->filePath(QStringLiteral("y.EMA"))));
  QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("y.EMA.ema"))));
  QVERIFY(holdsPrecious(QStringLiteral("y.ema")));

  precious(QStringLiteral("x.gif"));
  dialogs_->saveAnswer = dir_->filePath(QStringLiteral("x.GIF"));
  ui_->Item("MMMSaveGif")->trigger();
  QVERIFY(dialogs_->errors.isEmpty());
  QVERIFY(QFile::exists(dir_->filePath(QStringLiteral("x.GIF"))));
  QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("x.GIF.gif"))));
  QVERIFY(holdsPrecious(QStringLiteral("x.gif")));
}

void MainWindowTest::exportThatCannotWriteSaysWhy() {
  // Each way of pressing "Сохранить" or "&Экспорт" that cannot write a file
  // shows its reason, the one the command line gives too, in the error box
  // before any dialog opens.
  dialogs_->saveAnswer = dir_->filePath(QStringLiteral("x"));
  const auto refused = [this](const QString& reason, bool byMenu = false) {
    dialogs_->errors.clear();
    if (byMenu) {
      ui_->Item("MMMExport")->trigger();
    } else {
      ui_->Button("BSavFrame")->click();
    }
    QCOMPARE(dialogs_->errors, QStringList{reason});
    QCOMPARE(dialogs_->errorCaptions.last(), QStringLiteral("Vestrin"));
    QVERIFY(dialogs_->saveFilters.isEmpty());
    QVERIFY(dialogs_->questionTexts.isEmpty());
  };
  const QString noFrames = QStringLiteral("Нет кадров для экспорта: загрузите файл GIF!");
  refused(noFrames);  // nothing loaded: "EMA (M)" and "2" from the start
  refused(noFrames, true);

  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(8, 8)));
  const QStringList before = QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden);
  ui_->Radio("RGColor")->Button(0)->click();  // "Как есть"
  refused(QStringLiteral(
      "Формат EMA (M) не сохраняет цветность \"Как есть\": выберите цветность \"64\", \"4\" или \"2\"!"));
  ui_->Radio("RGFmt")->Button(3)->click();    // "WBMP"
  ui_->Radio("RGColor")->Button(2)->click();  // "4"
  refused(QStringLiteral("Формат WBMP не сохраняет цветность \"4\": выберите цветность \"2\"!"), true);

  ui_->Radio("RGFmt")->Button(1)->click();    // "EMA (M)"
  ui_->Radio("RGColor")->Button(3)->click();  // "2"
  ui_->Spin("CSEPause")->SetValue(16);
  refused(QStringLiteral("Пауза 16 не умещается в формат EMA (M): допустимо от 0 до 15!"));
  ui_->Spin("CSEPause")->SetValue(15);

  ui_->Spin("CSERight")->SetValue(248);  // 256 wide
  refused(QStringLiteral(
      "Изображение 256x8 слишком велико для формата EMA (M): ширина и высота должны быть не больше 255!"));
  ui_->Spin("CSERight")->SetValue(-8);
  refused(QStringLiteral("Поля не оставляют изображения: результат 0x8, ширина и высота должны быть больше 0!"));
  ui_->Spin("CSERight")->SetValue(0);

  ui_->Button("BDelFrame")->click();  // the last frame
  refused(noFrames);
  QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), before);

  // The file the document was opened from is never written over: once the
  // name is chosen, the export says so before the first file.
  const QString source = WriteGif(QStringLiteral("pic.ema"), SolidGif(8, 8));
  Load(source);
  dialogs_->saveAnswer = dir_->filePath(QStringLiteral("pic"));
  dialogs_->errors.clear();
  ui_->Button("BSavFrame")->click();
  QCOMPARE(dialogs_->saveFilters.size(), 1);
  QCOMPARE(dialogs_->errors,
           QStringList{QStringLiteral("Файл %1 - это исходный файл GIF: экспорт записал бы поверх него!").arg(source)});
  QFile kept(source);
  QVERIFY(kept.open(QIODevice::ReadOnly));
  const test::Bytes gif = SolidGif(8, 8);
  QCOMPARE(kept.readAll(), QByteArray(reinterpret_cast<const char*>(gif.data()), static_cast<qsizetype>(gif.size())));
}

void MainWindowTest::paintFailureIsReportedOnce() {
  Load(WriteGif(QStringLiteral("broken.gif"), SecondFrameUndecodable()));
  QVERIFY(dialogs_->errors.isEmpty());
  ui_->Spin("SpinEit")->stepBy(1);
  QTRY_COMPARE(dialogs_->errors.size(), 1);
  QCOMPARE(dialogs_->errorCaptions.first(), QStringLiteral("Vestrin"));
  QVERIFY(dialogs_->errors.first().endsWith(QLatin1Char('.')));
  for (int i = 0; i < 3; ++i) {
    ui_->Box("PBGif")->repaint();
    ui_->View("GIFAnimator")->repaint();
    ui_->Radio("RGColor")->Button(i)->click();
    QTest::qWait(20);
  }
  QCOMPARE(dialogs_->errors.size(), 1);
  QCOMPARE(ui_->Box("PBGif")->Picture().pixel(76, 76), ui_->Box("PBGif")->Color().rgb());

  // A good frame paints again; the next failure is reported again.
  ui_->Spin("SpinEit")->stepBy(-1);
  QCOMPARE(ui_->Box("PBGif")->Picture().pixel(76, 76), kWhite);
  ui_->Spin("SpinEit")->stepBy(1);
  QTRY_COMPARE(dialogs_->errors.size(), 2);
}

void MainWindowTest::negativeFrameSpinClearsTheBoxSilently() {
  Load(WriteGif(QStringLiteral("a.gif"), SolidGif(20, 20, 2)));
  // Typed, not confirmed: the spin waits, and a paint of the box meanwhile
  // (an exposure) finds no frame to show.
  QTest::qWait(20);  // the load's paint shown
  ui_->Spin("SpinEit")->lineEdit()->setText(QStringLiteral("-3"));
  QCOMPARE(ui_->Spin("SpinEit")->Text(), QStringLiteral("-3"));
  for (int i = 0; i < 2; ++i) {
    ui_->Box("PBGif")->repaint();
    QCOMPARE(ui_->Box("PBGif")->Picture().pixel(76, 76), ui_->Box("PBGif")->Color().rgb());
  }
  QTest::qWait(20);
  QVERIFY(dialogs_->errors.isEmpty());
  // Beyond the last frame: the result is all background.
  ui_->Spin("SpinEit")->lineEdit()->setText(QStringLiteral("5"));
  ui_->Box("PBGif")->repaint();
  QCOMPARE(ui_->Box("PBGif")->Picture().pixel(76, 76), kWhite);
  QVERIFY(ui_->Edit("EDInfo")->text().endsWith(QStringLiteral("(0, 0, 20, 20)")));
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
  ui_->Box("PBGif")->installEventFilter(&counter);
  ui_->Box("PBGif")->update();  // an exposure: the preview paints anew
  QTest::qWait(200);
  QVERIFY(counter.paints >= 1);
  QVERIFY2(counter.paints <= 2, qPrintable(QString::number(counter.paints)));
  ui_->Box("PBGif")->removeEventFilter(&counter);
}

void MainWindowTest::aboutWindow() {
  TFormAbout* about = ui_->About("FormAbout");
  QVERIFY(about != nullptr);
  QVERIFY(!about->isVisible());
  QCOMPARE(about->size(), QSize(292, 173));
  QCOMPARE(about->windowTitle(), QStringLiteral("Vestrin"));
  QVERIFY(about->windowFlags() & Qt::Tool);
  const QStringList lines = about->MAbout->toPlainText().split(QLatin1Char('\n'));
  QCOMPARE(lines.size(), 51);
  QCOMPARE(lines[3], QStringLiteral("Программа формирования "));
  QCOMPARE(lines[6], QStringLiteral("в формате gif. Cоздана на основе "));
  QCOMPARE(lines[6][15], QLatin1Char('C'));
  QCOMPARE(lines[50], QStringLiteral("плавной ширины."));
  for (const int empty : {3, 12, 21, 26, 28, 36, 40, 46, 49}) QVERIFY(lines[empty - 1].isEmpty());
  QVERIFY(about->MAbout->isReadOnly());
  QCOMPARE(about->MAbout->document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter,
           Qt::AlignHCenter);

  bool seen = false;
  QTimer::singleShot(50, about, [&] {
    seen = about->isVisible() && about->isModal();
    about->close();
  });
  ui_->Item("MMISome")->trigger();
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
  ui_->Item("MMISome")->trigger();
  QTimer::singleShot(50, about, [&] { about->close(); });
  ui_->Item("MMISome")->trigger();
  QCOMPARE(about->pos(), first + QPoint(15, 7));
}

void MainWindowTest::aboutReopensWhereLeftWithItsScroll() {
  TFormAbout* about = ui_->About("FormAbout");
  QScrollBar* scroll = about->MAbout->verticalScrollBar();
  QPoint left;
  int scrolled = 0;
  // The user moves the window and scrolls the text with the keyboard.
  QTimer::singleShot(50, about, [&] {
    about->move(about->pos() + QPoint(40, 30));
    left = about->pos();
    about->MAbout->setFocus();
    QTest::keyClick(about->MAbout, Qt::Key_PageDown);
    scrolled = scroll->value();
    about->close();
  });
  ui_->Item("MMISome")->trigger();
  QVERIFY(scrolled > 0);

  // The main window moves; the About window opens where the user left it,
  // its text scrolled as it was.
  window_->move(window_->pos() + QPoint(120, 60));
  QPoint reopened;
  int scrollReopened = -1;
  QTimer::singleShot(50, about, [&] {
    reopened = about->pos();
    scrollReopened = scroll->value();
    about->close();
  });
  ui_->Item("MMISome")->trigger();
  QCOMPARE(reopened, left);
  QCOMPARE(scrollReopened, scrolled);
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
  QTRY_COMPARE(ui_->Edit("EPropsO")->text(), QStringLiteral("30x20"));
  QVERIFY(dialogs_->openFilters.isEmpty());

  QMimeData other;
  other.setUrls({QUrl::fromLocalFile(dir_->filePath(QStringLiteral("notes.txt")))});
  QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
  refused.setAccepted(false);
  QApplication::sendEvent(window_.get(), &refused);
  QVERIFY(!refused.isAccepted());
}

// An "EMA (M)" file, a damaged "EMS (M)" file and a PNG through the load
// command and a drop: everything a load does happens for each of them.
void MainWindowTest::phoneFilesAndPicturesOpenLikeAGif() {
  // Three 12 x 2 frames in 4 colours (rows of 3 bytes), pause 5, cycles 2.
  const test::Bytes ema = {0x07, 0x0C, 0x02, 0x03, 0x52, 0x00, 0x55, 0xAA, 0xFF, 0xFF, 0xFF, 0xE4, 0xE4, 0xE4,
                           0x00, 0x00, 0x00, 0x1B, 0x1B, 0x1B, 0xFF, 0x00, 0xFF};
  ui_->Radio("RGColor")->Button(0)->click();  // "Как есть": the colours as they are
  ui_->Button("BUPackGif")->click();  // nothing to unpack, but "Разжать" goes off
  QVERIFY(!ui_->Button("BUPackGif")->isEnabled());
  ui_->Check("CBFull")->setChecked(false);
  Load(WriteGif(QStringLiteral("anim.ema"), ema));
  QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join(QLatin1Char('\n'))));
  QCOMPARE(window_->Document().Image().Count(), 3);
  QCOMPARE(ui_->Edit("EPropsO")->text(), QStringLiteral("12x2"));
  QCOMPARE(ui_->Edit("EPropsR")->text(), QStringLiteral("12x2"));
  QVERIFY(ui_->Spin("SpinEit")->isEnabled());
  QCOMPARE(ui_->Spin("SpinEit")->MaxValue(), 2);
  QVERIFY(ui_->Button("BUPackGif")->isEnabled());
  QVERIFY(ui_->Check("CBFull")->isChecked());
  QCOMPARE(window_->Document().Image().Frames(1).AnimateInterval(), 500);
  // The preview shows the frame: frame 0's first row is black, 0x808080
  // and 0xC0C0C0, four pixels each; the result sits in the box's middle.
  QTRY_COMPARE(Box().pixel(76 - 6, 76 - 1), kBlack);
  QCOMPARE(Box().pixel(76 - 6 + 4, 76 - 1), qRgb(0x80, 0x80, 0x80));
  ui_->Spin("SpinEit")->SetValue(2);
  QCOMPARE(ui_->View("GIFAnimator")->ShownFrame(), 2);
  // It plays: ">" moves the view on by itself.
  ui_->Radio("RGMove")->Button(0)->click();
  QTRY_VERIFY(ui_->View("GIFAnimator")->ShownFrame() != 2);
  ui_->Radio("RGMove")->Button(1)->click();

  // A damaged phone file: its fault in the error box, the document stays.
  Load(WriteGif(QStringLiteral("cut.ems"), {0x02, 0x08, 0x02, 0xA1}));
  QCOMPARE(dialogs_->errors,
           QStringList{QStringLiteral("Файл ") + dir_->filePath(QStringLiteral("cut.ems")) +
                       QStringLiteral(" (EMS (M)) повреждён: данных меньше, чем обещает заголовок: 1 байт вместо 2.")});
  QCOMPARE(window_->Document().Image().Count(), 3);

  // A PNG, dropped: one frame of its colours.
  QImage picture(5, 4, QImage::Format_RGB32);
  picture.fill(qRgb(10, 200, 30));
  const QString png = dir_->filePath(QStringLiteral("picture.PNG"));
  QVERIFY(picture.save(png, "png"));
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(png)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window_.get(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window_.get(), &drop);
  QTRY_COMPARE(ui_->Edit("EPropsO")->text(), QStringLiteral("5x4"));
  QCOMPARE(window_->Document().Image().Count(), 1);
  QCOMPARE(ui_->Spin("SpinEit")->MaxValue(), 0);
  QCOMPARE(window_->Document().Image().Frames(0).Bitmap().Canvas().Pixel(4, 3), RGB(10, 200, 30));
  QCOMPARE(dialogs_->errors.size(), 1);
}

void MainWindowTest::exitClosesTheWindow() {
  ui_->Item("MMMExit")->trigger();
  QVERIFY(!window_->isVisible());
}


void MainWindowTest::resultMenuHasSizeAndDithering() {
  const WindowControls w(*window_);
  QCOMPARE(window_->findChildren<QAction*>(QStringLiteral("MMRSize")).size(), 1);
  QCOMPARE(w.Item("MMRSize")->text(), QStringLiteral("&Размер…"));
  QCOMPARE(window_->findChildren<QMenu*>(QStringLiteral("MMRDither")).size(), 1);
  QCOMPARE(w.Menu("MMRDither")->title(), QStringLiteral("&Смешение цветов"));
  const QList<QAction*> resultItems = w.Menu("MMResult")->actions();
  QCOMPARE(resultItems.size(), 5);
  QCOMPARE(resultItems[0], w.Item("MMRColorB"));
  QCOMPARE(resultItems[1], w.Item("MMRSize"));
  QCOMPARE(resultItems[2], w.Item("MMRTone"));
  QCOMPARE(resultItems[3], w.Menu("MMRDither")->menuAction());
  QCOMPARE(resultItems[4], w.Item("MMRPreview"));
  QStringList captions;
  for (QAction* item : w.Menu("MMRDither")->actions()) captions << item->text();
  QCOMPARE(captions, QStringList({QStringLiteral("Нет"), QStringLiteral("Упорядоченное"),
                                  QStringLiteral("Флойд — Стейнберг"), QStringLiteral("Аткинсон"),
                                  QStringLiteral("Голубой шум")}));
  for (const char* name :
       {"MMRDitherNone", "MMRDitherOrdered", "MMRDitherFloyd", "MMRDitherAtkinson", "MMRDitherBlueNoise"}) {
    QVERIFY2(window_->findChild<QAction*>(QString::fromLatin1(name)) != nullptr, name);
  }
  // "Нет" at start, and one checked item at a time.
  QVERIFY(w.Item("MMRDitherNone")->isChecked());
  QCOMPARE(window_->CurrentComposeSettings().dither, DitherMode::kNone);
  QCOMPARE(window_->CurrentComposeSettings().scale, ScaleSetting{});
  w.Item("MMRDitherAtkinson")->trigger();
  QVERIFY(w.Item("MMRDitherAtkinson")->isChecked());
  QVERIFY(!w.Item("MMRDitherNone")->isChecked());
  QCOMPARE(window_->CurrentComposeSettings().dither, DitherMode::kAtkinson);
  w.Item("MMRDitherFloyd")->trigger();
  QVERIFY(!w.Item("MMRDitherAtkinson")->isChecked());
  QCOMPARE(window_->CurrentExportSettings().compose.dither, DitherMode::kFloydSteinberg);
  w.Item("MMRDitherBlueNoise")->trigger();
  QVERIFY(!w.Item("MMRDitherFloyd")->isChecked());
  QCOMPARE(window_->CurrentExportSettings().compose.dither, DitherMode::kBlueNoise);
}

void MainWindowTest::sizeDialogScalesThePreviewAndTheExport() {
  const WindowControls w(*window_);
  w.Radio("RGColor")->Button(0)->click();
  Load(WriteGif(QStringLiteral("wide.gif"), SolidGif(200, 100)));
  QCOMPARE(w.Edit("EPropsR")->text(), QStringLiteral("200x100"));
  QVERIFY(w.Bar("SBW")->isEnabled());

  dialogs_->scaleAnswer = ScaleSetting{ScaleMode::kFit, 128, 128};
  w.Item("MMRSize")->trigger();
  QCOMPARE(dialogs_->scalesOffered.size(), std::size_t{1});
  QCOMPARE(dialogs_->scalesOffered[0], ScaleSetting{});
  QCOMPARE(w.Edit("EPropsR")->text(), QStringLiteral("128x64"));
  QVERIFY(!w.Bar("SBW")->isEnabled());
  QVERIFY(!w.Bar("SBH")->isEnabled());
  // 128 × 64 centred: the outline on columns 11 and 140, rows 43 and 108.
  QImage box = Box();
  QCOMPARE(box.pixel(11, 76), kBlack);
  QCOMPARE(box.pixel(12, 76), kRed);
  QCOMPARE(box.pixel(139, 76), kRed);
  QCOMPARE(box.pixel(140, 76), kBlack);
  QCOMPARE(box.pixel(76, 43), kBlack);
  QCOMPARE(box.pixel(76, 107), kRed);
  QCOMPARE(box.pixel(76, 108), kBlack);

  // Cancelling keeps the setting; the dialog opens with it.
  dialogs_->scaleAnswer.reset();
  w.Item("MMRSize")->trigger();
  QCOMPARE(dialogs_->scalesOffered.size(), std::size_t{2});
  QCOMPARE(dialogs_->scalesOffered[1], (ScaleSetting{ScaleMode::kFit, 128, 128}));
  QCOMPARE(w.Edit("EPropsR")->text(), QStringLiteral("128x64"));

  // The export writes the final size.
  dialogs_->scaleAnswer = ScaleSetting{ScaleMode::kExact, 30, 20};
  w.Item("MMRSize")->trigger();
  QCOMPARE(w.Edit("EPropsR")->text(), QStringLiteral("30x20"));
  w.Radio("RGFmt")->Button(2)->click();  // "BMP"
  dialogs_->saveAnswer = dir_->filePath(QStringLiteral("pic"));
  w.Button("BSavFrame")->click();
  QVERIFY(dialogs_->errors.isEmpty());
  const QImage written(dir_->filePath(QStringLiteral("pic0000.bmp")));
  QCOMPARE(written.size(), QSize(30, 20));
  QCOMPARE(written.pixel(0, 0), kRed);

  // Back to "none": the composed size again.
  dialogs_->scaleAnswer = ScaleSetting{ScaleMode::kNone, 30, 20};
  w.Item("MMRSize")->trigger();
  QCOMPARE(w.Edit("EPropsR")->text(), QStringLiteral("200x100"));
  QVERIFY(w.Bar("SBW")->isEnabled());

  // A fit shows the size the export writes: in "2" whole groups of 8
  // within the box (101 × 51 would be widened to 104), in "Как есть" the
  // plain fit; the colour mode changes it at once.
  dialogs_->scaleAnswer = ScaleSetting{ScaleMode::kFit, 101, 80};
  w.Item("MMRSize")->trigger();
  QCOMPARE(w.Edit("EPropsR")->text(), QStringLiteral("101x51"));
  w.Radio("RGColor")->Button(3)->click();
  QCOMPARE(w.Edit("EPropsR")->text(), QStringLiteral("96x48"));
  w.Radio("RGColor")->Button(0)->click();
  QCOMPARE(w.Edit("EPropsR")->text(), QStringLiteral("101x51"));
}

void MainWindowTest::ditheringShowsInThePreview() {
  const WindowControls w(*window_);
  w.Radio("RGColor")->Button(3)->click();  // "2"
  Load(WriteGif(QStringLiteral("red.gif"), SolidGif(100, 100)));
  // Red has the mean 85: plain reduction makes it black all over.
  const auto count = [this](QRgb colour) {
    const QImage box = Box();
    int n = 0;
    for (int y = 26; y <= 125; ++y) {
      for (int x = 26; x <= 125; ++x) n += box.pixel(x, y) == colour ? 1 : 0;
    }
    return n;
  };
  QCOMPARE(count(kWhite), 0);
  w.Item("MMRDitherOrdered")->trigger();
  // Red gives 0.2126 of white's light: so much of the area white.
  const int white = count(kWhite);
  QVERIFY2(white > 1950 && white < 2300, qPrintable(QString::number(white)));
  QCOMPARE(white + count(kBlack), 100 * 100);
  QCOMPARE(w.Edit("EPropsR")->text(), QStringLiteral("100x100"));
  w.Item("MMRDitherNone")->trigger();
  QCOMPARE(count(kWhite), 0);
}

void MainWindowTest::sizeDialogControls() {
  TFormScale form(ScaleSetting{});
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  for (const char* name : {"RGScale", "CSEScaleW", "CSEScaleH", "LBScreens", "BBScale"}) {
    QVERIFY2(form.findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
  }
  QCOMPARE(form.RGScale->ItemIndex(), 0);
  QVERIFY(!form.CSEScaleW->isEnabled());
  QStringList screens;
  for (int i = 0; i < form.LBScreens->count(); ++i) screens << form.LBScreens->item(i)->text();
  QCOMPARE(screens, QStringList({QStringLiteral("96x65"), QStringLiteral("101x80"), QStringLiteral("128x128"),
                                 QStringLiteral("128x160"), QStringLiteral("176x208")}));

  // Picking a screen fills in its size and fits into it.
  QListWidgetItem* phone = form.LBScreens->item(4);
  QTest::mouseClick(form.LBScreens->viewport(), Qt::LeftButton, {}, form.LBScreens->visualItemRect(phone).center());
  QCOMPARE(form.Setting(), (ScaleSetting{ScaleMode::kFit, 176, 208}));
  QVERIFY(form.CSEScaleW->isEnabled());
  form.RGScale->Button(2)->click();
  form.CSEScaleH->SetValue(100000);  // kept within its bounds
  QCOMPARE(form.Setting(), (ScaleSetting{ScaleMode::kExact, 176, kMaxScaleSide}));
  form.BBScale->button(QDialogButtonBox::Ok)->click();
  QCOMPARE(form.result(), static_cast<int>(QDialog::Accepted));
}

}  // namespace vestrin::app

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  vestrin::app::ConfigureApplication(application);
  vestrin::app::MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
