/*
 * Builds the window: places the controls of three groups at fixed pixel positions, fills the menus
 * and ties each event to its handler. The constructor runs these steps in order, because tooltips,
 * connections and tab order dereference widgets that the earlier steps create. Button and menu
 * commands run through RunHandler, while the program's own controls call handlers through callback
 * members such as OnChange. Errors end in ReportError, which shows them through dialogs_; paint
 * failures first pass ReportPaintFailure, which drops repeats. The destructor detaches the
 * callbacks that could still fire while the child widgets go.
 */
#include "app/main_window.h"

#include <QAction>
#include <QRadioButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "app/about_form.h"
#include "app/animation_view.h"
#include "app/app_icon.h"
#include "app/controls/group_box.h"
#include "app/controls/radio_group.h"
#include "app/controls/scroll_bar.h"
#include "app/controls/spin_edit.h"
#include "app/dialog_components.h"
#include "app/event_guard.h"
#include "app/file_names.h"
#include "app/gif_document.h"
#include "app/openable_files.h"
#include "app/preview_box.h"
#include "app/window_dialogs.h"

namespace vestrin::app {

namespace {

// Returns the widget under its own type, so that creating, naming and placing it fit into one
// assignment. The position counts from the parent's corner, not the window's: BLoadGif at 104, 180
// lies inside GBSOriginal. The parent keeps ownership.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(left, top, width, height);
  return widget;
}

// A read-only single-line edit in the button-face colour.
QLineEdit* MakeInfoEdit(QWidget* parent, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  edit->setReadOnly(true);
  // Works on a copy, since palette() gives a const reference. A line edit fills its text area with
  // the Base colour, so that role takes the Window colour.
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  edit->setPalette(palette);
  // A line edit made with a text has its cursor at the end; moved to 0, a text too long for the
  // field shows its beginning.
  edit->setCursorPosition(0);
  return edit;
}

// A label of the layout. Its widths are made for the Russian captions; a
// translated caption that needs more room gets it (nothing lies to the right
// of the window's labels).
QLabel* MakeLabel(QWidget* parent, const char* caption, const char* name, int left, int top, int width, int height) {
  // Callers pass the caption untranslated, marked by QT_TR_NOOP so that the translation tools find
  // it, and it is looked up here. The source text is needed below to tell whether a translation
  // was found.
  const QString text = TFormM7Main::tr(caption);
  auto* label = Place(new QLabel(text, parent), name, left, top, width, height);
  // An unchanged text keeps the width of the layout. A translated one can only widen the label:
  // with a width of 37, a text 45 pixels wide gets 45, and one of 30 stays at 37.
  if (text != QString::fromUtf8(caption)) {
    label->resize(std::max(width, label->fontMetrics().horizontalAdvance(text)), height);
  }
  return label;
}

// The platform's shortcuts for a standard command, or `fallback` where the
// platform has none for it.
QList<QKeySequence> StandardShortcuts(QKeySequence::StandardKey key, QKeySequence fallback) {
  // The list can be empty, as for Quit on Windows, where Ctrl+Q then comes from the fallback. When
  // the platform has several bindings, all of them are kept.
  QList<QKeySequence> keys = QKeySequence::keyBindings(key);
  if (keys.isEmpty()) keys << fallback;
  return keys;
}

// A tooltip that wraps into lines of a readable width.
QString WrappedTip(const QString& text) { return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()); }

// The limits are set before the value, so that the value meets its own range and not the one a new
// spin starts with.
TCSpinEdit* MakeSpin(QWidget* parent, int minValue, int maxValue, int value) {
  auto* spin = new TCSpinEdit(parent);
  spin->SetMinValue(minValue);
  spin->SetMaxValue(maxValue);
  spin->SetValue(value);
  return spin;
}

}  // namespace

// The document is made in the initialiser list because CreateOriginalGroup hands its pointer to
// the animator. Dialogs passed in are borrowed, not owned, and must live as long as the window
// uses them.
TFormM7Main::TFormM7Main(WindowDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), document_(std::make_unique<GifDocument>()), dialogs_(dialogs) {
  // ownDialogs_ only holds ownership; the rest of the code goes through dialogs_, whichever source
  // it came from.
  if (dialogs_ == nullptr) {
    ownDialogs_ = std::make_unique<QtWindowDialogs>(this);
    dialogs_ = ownDialogs_.get();
  }
  // Installed before the first RunHandler call below, so that an error in FormCreate already has
  // somewhere to go. The lambda captures this window, which is why the destructor has to clear it.
  SetErrorSink([this](const std::string& message) { ReportError(message); });

  setObjectName(QStringLiteral("FormM7Main"));
  setWindowTitle(QStringLiteral("Vestrin"));
  setWindowIcon(AppIcon());
  // CustomizeWindowHint drops the default title bar hints, leaving those listed. The maximize
  // button is not among them, in keeping with the fixed size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setAcceptDrops(true);

  // The groups are laid out to fit this area: GBSResult ends at 184 + 313 = 497 of 500 across, and
  // GBSExport at 248 + 89 = 337 of 338 down. A group made larger needs the constants raised too.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);

  CreateOriginalGroup(client);
  CreateResultGroup(client);
  CreateExportGroup(client);
  CreateMenu();
  SetToolTips();

  DlgOpen = new TOpenDialog(*dialogs_, this);
  DlgOpen->setObjectName(QStringLiteral("DlgOpen"));
  DlgOpen->Filter = OpenDialogFilter(tr("Все поддерживаемые"), tr("Файлы телефонов"), tr("Изображения"));
  // The folder of the file opened last, in this run or an earlier one.
  DlgOpen->InitialDir = settings_.OpenFolder().isEmpty() ? QStringLiteral(".") : settings_.OpenFolder();
  DlgColor = new TColorDialog(*dialogs_, this);
  DlgColor->setObjectName(QStringLiteral("DlgColor"));
  DlgColor->Color = clWhite;
  DlgSave = new TSaveDialog(*dialogs_, this);
  DlgSave->setObjectName(QStringLiteral("DlgSave"));

  // Comes after the controls have received their starting values: the SetValue calls made while
  // building them find OnChange still empty, so no handler runs on a half-built window.
  ConnectHandlers();
  SetTabOrder();
  UpdateRecentMenu();
  // Fixed size: the client area plus the menu bar, not resizable.
  setFixedSize(sizeHint());
  // Needs the final size, so it follows setFixedSize. The available area leaves out panels and
  // taskbars: for one of 1920 × 1040 at the origin the centre is 959, 519, and a window 500 wide
  // starts at x = 709. Without a screen the position is left to the window system.
  if (const QScreen* screen = this->screen()) {
    const QRect desktop = screen->availableGeometry();
    move(desktop.center() - QPoint(width() / 2, height() / 2));
  }

  // Runs through RunHandler like a user's command, once every control, menu item and file dialog
  // made above exists and is connected.
  RunHandler([this] { FormCreate(this); });

  formAbout_ = new TFormAbout(this);
}

// The child widgets are deleted by the base class, after this body and after the members,
// document_ among them, are gone. A callback still set at that point would run on a window that is
// no longer whole.
TFormM7Main::~TFormM7Main() {
  // A shown window that goes moves the focus out of its spin edit, which then
  // confirms its text and reports; no handler of this window may run by then.
  for (TCSpinEdit* spin : findChildren<TCSpinEdit*>()) spin->OnChange = nullptr;
  // These callbacks capture this window as well, and the bars and the paint box outlive its
  // members.
  for (TScrollBar* bar : {SBW, SBH}) bar->OnChange = nullptr;
  PBGif->OnPaint = nullptr;
  // Without this the sink would keep a pointer to the destroyed window, and the next error
  // reported would go through it.
  SetErrorSink(nullptr);
}

// Fetch the image anew for each use: Replace frees the old one, so a reference kept across a load
// would dangle.
TGIFImage& TFormM7Main::Image() { return document_->Image(); }

void TFormM7Main::CreateOriginalGroup(QWidget* client) {
  GBSOriginal = Place(new TGroupBox(tr("Оригинал"), client), "GBSOriginal", 0, 0, 177, 241);
  QWidget* g = GBSOriginal;
  GIFAnimator = Place(new TRxGIFAnimator(g), "GIFAnimator", 8, 16, 153, 153);
  GIFAnimator->SetCenter(true);
  // A disabled widget receives no mouse or keyboard input; the animation is controlled through
  // RGMove and the other controls.
  GIFAnimator->setEnabled(false);
  GIFAnimator->SetDocument(document_.get());
  RGMove = Place(new TRadioGroup(g), "RGMove", 8, 172, 89, 33);
  RGMove->setTitle(tr("Отображение"));
  RGMove->SetColumns(2);
  // The order fixes the indexes: Button(0) plays and Button(1) stops, as SetToolTips describes
  // them.
  RGMove->SetItems({QStringLiteral(">"), QStringLiteral("||")});
  BLoadGif = Place(new QPushButton(tr("Загрузить"), g), "BLoadGif", 104, 180, 59, 25);
  CBFullPic = Place(new QCheckBox(QStringLiteral("><"), g), "CBFullPic", 8, 214, 33, 17);
  EPropsO = Place(MakeInfoEdit(g, QString()), "EPropsO", 48, 210, 41, 21);
  BUPackGif = Place(new QPushButton(tr("Разжать"), g), "BUPackGif", 104, 208, 59, 25);
}

void TFormM7Main::CreateResultGroup(QWidget* client) {
  GBSResult = Place(new TGroupBox(tr("Результат"), client), "GBSResult", 184, 0, 313, 241);
  QWidget* g = GBSResult;
  PBGif = Place(new TPaintBox(g, QSize(153, 153)), "PBGif", 8, 16, 153, 153);
  // The bars touch the paint box: the horizontal one starts at y = 16 + 153 = 169, and the
  // vertical one at x = 8 + 153 = 161. Moving or resizing PBGif means moving both.
  SBW = Place(new TScrollBar(Qt::Horizontal, g), "SBW", 8, 169, 153, 16);
  // Both bars start disabled, since the document is empty and there is no result to scroll yet.
  SBW->setEnabled(false);
  SBH = Place(new TScrollBar(Qt::Vertical, g), "SBH", 161, 16, 16, 153);
  SBH->setEnabled(false);
  RGColor = Place(new TRadioGroup(g), "RGColor", 200, 16, 89, 73);
  RGColor->setTitle(tr("Цветность"));
  RGColor->SetColumns(1);
  // SetToolTips addresses these by index, 0 for unchanged colours up to 3 for two colours, so a
  // new item in the middle would shift the tips.
  RGColor->SetItems({tr("Как есть"), QStringLiteral("64"), QStringLiteral("4"), QStringLiteral("2")});
  // The four margins form a cross around the result's size in EPropsR. Columns are 40 pixels apart
  // and the fields 41 wide, so neighbours share one border pixel: CSELeft covers 184 to 224, and
  // EPropsR begins at 224.
  CSEUp = Place(MakeSpin(g, -30000, 30000, 0), "CSEUp", 224, 96, 41, 22);
  CSELeft = Place(MakeSpin(g, -30000, 30000, 0), "CSELeft", 184, 120, 41, 22);
  EPropsR = Place(MakeInfoEdit(g, QString()), "EPropsR", 224, 120, 41, 21);
  CSERight = Place(MakeSpin(g, -30000, 30000, 0), "CSERight", 264, 120, 41, 22);
  CSEDown = Place(MakeSpin(g, -30000, 30000, 0), "CSEDown", 224, 144, 41, 22);
  CBClear = Place(new QCheckBox(tr("Чистить экран"), g), "CBClear", 200, 176, 105, 17);
  EDInfo = Place(MakeInfoEdit(g, tr("Отладочная информация")), "EDInfo", 8, 188, 169, 21);
  CBFull = Place(new QCheckBox(tr("Поддерживать оптимизацию"), g), "CBFull", 8, 210, 169, 17);
  CBFull->setChecked(true);
  LSpin = MakeLabel(g, QT_TR_NOOP("Кадр:"), "LSpin", 184, 192, 28, 13);
  // With the range 0 to 0 the spin has nowhere to go while the document is empty.
  SpinEit = Place(MakeSpin(g, 0, 0, 0), "SpinEit", 184, 208, 41, 22);
  BDelFrame = Place(new QPushButton(QStringLiteral("X"), g), "BDelFrame", 240, 208, 25, 25);
  BColor = Place(new QPushButton(tr("Ф"), g), "BColor", 280, 208, 25, 25);
}

void TFormM7Main::CreateExportGroup(QWidget* client) {
  GBSExport = Place(new TGroupBox(tr("Экспорт (WBMP)"), client), "GBSExport", 0, 248, 497, 89);
  QWidget* g = GBSExport;
  RGFmt = Place(new TRadioGroup(g), "RGFmt", 16, 16, 217, 65);
  RGFmt->setTitle(tr("Формат"));
  RGFmt->SetColumns(3);
  RGFmt->SetItems({QStringLiteral("EMS (M)"), QStringLiteral("EMA (M)"), QStringLiteral("BMP"),
                   QStringLiteral("WBMP"), QStringLiteral("EMS (SE)"), QStringLiteral("GIF")});
  RGPack = Place(new TRadioGroup(g), "RGPack", 248, 16, 113, 33);
  RGPack->setTitle(tr("Кадры"));
  RGPack->SetColumns(2);
  RGPack->SetItems({tr("Один"), tr("Все")});
  LCycles = MakeLabel(g, QT_TR_NOOP("Циклы:"), "LCycles", 384, 8, 37, 13);
  CSECycles = Place(MakeSpin(g, 0, 15, 0), "CSECycles", 384, 27, 41, 22);
  LPause = MakeLabel(g, QT_TR_NOOP("Пауза:"), "LPause", 440, 8, 34, 13);
  // One range serves every format: 255 is the most that EMS (SE) stores, while EMA (M) takes no
  // more than 15. The starting value 10 fits both.
  CSEPause = Place(MakeSpin(g, 0, 255, 10), "CSEPause", 440, 27, 41, 22);
  CBGoodL = Place(new QCheckBox(tr("Плавная ширина"), g), "CBGoodL", 248, 56, 113, 17);
  BSavFrame = Place(new QPushButton(tr("Сохранить"), g), "BSavFrame", 400, 56, 65, 25);
}

void TFormM7Main::CreateMenu() {
  MyMainMenu = menuBar();
  MyMainMenu->setObjectName(QStringLiteral("MyMainMenu"));
  MMInfo = MyMainMenu->addMenu(tr("&Информация"));
  MMInfo->setObjectName(QStringLiteral("MMInfo"));
  MMISome = MMInfo->addAction(tr("Обо всём"));
  MMISome->setObjectName(QStringLiteral("MMISome"));
  MMISome->setShortcuts(StandardShortcuts(QKeySequence::HelpContents, Qt::Key_F1));
  MMMain = MyMainMenu->addMenu(tr("&Главное"));
  MMMain->setObjectName(QStringLiteral("MMMain"));
  MMMLoad = MMMain->addAction(tr("&Загрузить"));
  MMMLoad->setObjectName(QStringLiteral("MMMLoad"));
  MMMLoad->setShortcuts(StandardShortcuts(QKeySequence::Open, Qt::CTRL | Qt::Key_O));
  MMMExport = MMMain->addAction(tr("&Экспорт"));
  MMMExport->setObjectName(QStringLiteral("MMMExport"));
  MMMExport->setShortcuts(StandardShortcuts(QKeySequence::Save, Qt::CTRL | Qt::Key_S));
  MMMSaveGif = MMMain->addAction(tr("Сохранить как GIF…"));
  MMMSaveGif->setObjectName(QStringLiteral("MMMSaveGif"));
  MMMSaveGif->setShortcuts(StandardShortcuts(QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  // Matches the empty document at start; from then on UpdateSaveGifItem follows the document's
  // Changed signal.
  MMMSaveGif->setEnabled(false);
  MMMRecent = MMMain->addMenu(tr("Недавние файлы"));
  MMMRecent->setObjectName(QStringLiteral("MMMRecent"));
  N1 = MMMain->addSeparator();
  N1->setObjectName(QStringLiteral("N1"));
  MMMExit = MMMain->addAction(tr("&Выход"));
  MMMExit->setObjectName(QStringLiteral("MMMExit"));
  MMMExit->setShortcuts(StandardShortcuts(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
  // The shortcuts work wherever the focus is in the window, menus closed.
  addActions({MMMLoad, MMMExport, MMMSaveGif, MMMExit, MMISome});
  // Menus stand in the bar in the order they are added, so this call's place puts "Правка" between
  // "Главное" and "Результат".
  CreateEditMenu();
  MMResult = MyMainMenu->addMenu(tr("&Результат"));
  MMResult->setObjectName(QStringLiteral("MMResult"));
  MMRColorB = MMResult->addAction(tr("&Цвет фона"));
  MMRColorB->setObjectName(QStringLiteral("MMRColorB"));
  MMRSize = MMResult->addAction(tr("&Размер…"));
  MMRSize->setObjectName(QStringLiteral("MMRSize"));
  MMRTone = MMResult->addAction(tr("&Тон…"));
  MMRTone->setObjectName(QStringLiteral("MMRTone"));
  MMRDither = MMResult->addMenu(tr("&Смешение цветов"));
  MMRDither->setObjectName(QStringLiteral("MMRDither"));
  // An action group is exclusive by default: checking one item unchecks the one before. The
  // submenu owns the group.
  auto* dithers = new QActionGroup(MMRDither);
  dithers->setObjectName(QStringLiteral("MMRDitherGroup"));
  const auto ditherItem = [&](const QString& caption, const char* name, DitherMode mode) {
    QAction* action = MMRDither->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    // The mode travels with the action as an int, so that the one handler shared by these items
    // can read it from its sender.
    action->setData(static_cast<int>(mode));
    dithers->addAction(action);
    return action;
  };
  MMRDitherNone = ditherItem(tr("Нет"), "MMRDitherNone", DitherMode::kNone);
  MMRDitherOrdered = ditherItem(tr("Упорядоченное"), "MMRDitherOrdered", DitherMode::kOrdered);
  MMRDitherFloyd = ditherItem(tr("Флойд — Стейнберг"), "MMRDitherFloyd", DitherMode::kFloydSteinberg);
  MMRDitherAtkinson = ditherItem(tr("Аткинсон"), "MMRDitherAtkinson", DitherMode::kAtkinson);
  MMRDitherBlueNoise = ditherItem(tr("Голубой шум"), "MMRDitherBlueNoise", DitherMode::kBlueNoise);
  // Gives the group its first checked item. Checking from code emits toggled but not triggered, so
  // it would not run the handler even if that were connected.
  MMRDitherNone->setChecked(true);
  MMRPreview = MMResult->addAction(tr("&Просмотр…"));
  MMRPreview->setObjectName(QStringLiteral("MMRPreview"));
}

// Radio groups get a tip on each button instead of one on the whole group, so the indexes here
// must keep step with the SetItems lists in the Create methods.
void TFormM7Main::SetToolTips() {
  // Several widgets can share one text, as a label and its spin do. WrappedTip escapes the text,
  // so characters such as < appear as written in the rich text tooltip.
  const auto tip = [](std::initializer_list<QWidget*> widgets, const QString& text) {
    for (QWidget* widget : widgets) widget->setToolTip(WrappedTip(text));
  };
  // "Оригинал"
  tip({RGMove->Button(0)}, tr("Воспроизводить анимацию"));
  tip({RGMove->Button(1)}, tr("Остановить анимацию на показанном кадре"));
  tip({CBFullPic}, tr("Растянуть анимацию на всё поле просмотра, без сохранения пропорций"));
  tip({EPropsO}, tr("Размер экрана GIF: ширина x высота, в точках"));
  tip({BUPackGif}, tr("Переписать оптимизированную анимацию полными кадрами размером с экран"));
  // "Результат"
  tip({RGColor->Button(0)}, tr("Цвета кадра без изменений"));
  tip({RGColor->Button(1)}, tr("64 цвета, 6 бит на точку"));
  tip({RGColor->Button(2)}, tr("4 цвета, 2 бита на точку"));
  tip({RGColor->Button(3)}, tr("2 цвета, 1 бит на точку"));
  tip({CSEUp}, tr("Поле сверху, в точках: от -30000 до 30000; отрицательное обрезает изображение"));
  tip({CSELeft}, tr("Поле слева, в точках: от -30000 до 30000; отрицательное обрезает изображение"));
  tip({CSERight}, tr("Поле справа, в точках: от -30000 до 30000; отрицательное обрезает изображение"));
  tip({CSEDown}, tr("Поле снизу, в точках: от -30000 до 30000; отрицательное обрезает изображение"));
  tip({EPropsR}, tr("Размер результата: ширина x высота, в точках"));
  tip({CBClear}, tr("Очищать поле просмотра перед каждой прорисовкой результата"));
  tip({EDInfo}, tr("Последний собранный кадр: метод удаления:задержка:прозрачный цвет "
                   "(слева, сверху, ширина, высота)"));
  tip({CBFull}, tr("Собирать кадр поверх предыдущих кадров, как требует оптимизированная анимация"));
  tip({LSpin, SpinEit}, tr("Номер текущего кадра, от 0"));
  tip({BDelFrame}, tr("Удалить текущий кадр"));
  tip({BColor}, tr("Выбрать цвет фона результата"));
  // "Экспорт (WBMP)"
  tip({RGFmt->Button(0)}, tr("Картинка для телефона: файл .ems на каждый кадр; цветность 64, 4 или 2"));
  tip({RGFmt->Button(1)}, tr("Анимация для телефона: один файл .ema со всеми кадрами; цветность 64, 4 или 2"));
  tip({RGFmt->Button(2)}, tr("Рисунок BMP на каждый кадр, при любой цветности"));
  tip({RGFmt->Button(3)}, tr("Двухцветный рисунок WBMP на каждый кадр; цветность 2"));
  tip({RGFmt->Button(4)}, tr("Чёрно-белая анимация для телефона: один файл .ems со всеми кадрами; цветность 2"));
  tip({RGFmt->Button(5)}, tr("Анимация GIF: один файл .gif со всеми кадрами, с задержками и числом повторов "
                             "исходной анимации; при любой цветности"));
  tip({RGPack->Button(0)}, tr("Сохранить только текущий кадр"));
  tip({RGPack->Button(1)}, tr("Сохранить все кадры"));
  tip({LCycles, CSECycles}, tr("Циклы анимации в заголовке файла: EMA (M) и EMS (SE), от 0 до 15. "
                               "EMS (M), BMP и WBMP их не хранят."));
  tip({LPause, CSEPause}, tr("Пауза между кадрами в заголовке файла, в единицах, которые задаёт телефон: "
                             "EMA (M) от 0 до 15 (4 бита), EMS (SE) от 0 до 255. EMS (M), BMP и WBMP её не хранят."));
  tip({CBGoodL}, tr("Не спрашивать о ширине: в заголовок пишется ширина как есть, "
                    "а строки дополняются до 4 или 8 точек"));
}

void TFormM7Main::ConnectHandlers() {
  // Every handler of a user event runs through the error report.
  const auto onClick = [this](QPushButton* button, void (TFormM7Main::*handler)(QObject*)) {
    // The handler gets the button as an explicit argument and need not ask QObject::sender(). With
    // this window as context, the connection ends together with it.
    connect(button, &QPushButton::clicked, this, [this, button, handler] {
      RunHandler([this, button, handler] { (this->*handler)(button); });
    });
  };
  // One connection covers the menu click, the shortcut and the buttons that call trigger(), since
  // each of them makes the action emit triggered.
  const auto onTrigger = [this](QAction* action, void (TFormM7Main::*handler)(QObject*)) {
    connect(action, &QAction::triggered, this, [this, action, handler] {
      RunHandler([this, action, handler] { (this->*handler)(action); });
    });
  };
  // A button that runs the command of a menu item triggers the item's
  // action: one action, one shortcut, one handler.
  connect(BLoadGif, &QPushButton::clicked, MMMLoad, &QAction::trigger);
  connect(BSavFrame, &QPushButton::clicked, MMMExport, &QAction::trigger);
  connect(BColor, &QPushButton::clicked, MMRColorB, &QAction::trigger);
  onClick(BUPackGif, &TFormM7Main::BUPackGifClick);
  onClick(BDelFrame, &TFormM7Main::BDelFrameClick);
  onTrigger(MMISome, &TFormM7Main::MMISomeClick);
  onTrigger(MMMLoad, &TFormM7Main::MMMLoadClick);
  onTrigger(MMMExport, &TFormM7Main::MMMExportClick);
  onTrigger(MMMSaveGif, &TFormM7Main::MMMSaveGifClick);
  // Changed follows a load as well as an edit, so the commands need not update the item
  // themselves.
  connect(document_.get(), &GifDocument::Changed, this, [this] { UpdateSaveGifItem(); });
  onTrigger(MMMExit, &TFormM7Main::MMMExitClick);
  onTrigger(MMRColorB, &TFormM7Main::MMRColorBClick);
  onTrigger(MMRSize, &TFormM7Main::MMRSizeClick);
  onTrigger(MMRTone, &TFormM7Main::MMRToneClick);
  // Choosing the item that is already checked emits triggered too, so the handler can run without
  // a change of mode.
  for (QAction* dither : {MMRDitherNone, MMRDitherOrdered, MMRDitherFloyd, MMRDitherAtkinson, MMRDitherBlueNoise}) {
    onTrigger(dither, &TFormM7Main::MMRDitherClick);
  }
  onTrigger(MMRPreview, &TFormM7Main::MMRPreviewClick);
  // Another window may have opened files since.
  connect(MMMRecent, &QMenu::aboutToShow, this, [this] { UpdateRecentMenu(); });
  // toggled also fires when code changes the check mark, not only on a click, so the handler
  // follows the box's state either way.
  connect(CBFullPic, &QCheckBox::toggled, this, [this] { RunHandler([this] { CBFullPicClick(CBFullPic); }); });

  RGMove->OnClick = [this](QObject* sender) { RGMoveClick(sender); };
  RGColor->OnClick = [this](QObject* sender) { RGColorClick(sender); };
  SpinEit->OnChange = [this](QObject* sender) { SpinEitChange(sender); };
  // The four margins share one handler, as the two scroll bars below do; the sender tells them
  // apart.
  for (TCSpinEdit* margin : {CSEUp, CSELeft, CSERight, CSEDown}) {
    margin->OnChange = [this](QObject* sender) { CSESomeChange(sender); };
  }
  SBW->OnChange = [this](QObject* sender) { SBXChange(sender); };
  SBH->OnChange = [this](QObject* sender) { SBXChange(sender); };
  PBGif->OnPaint = [this](QObject* sender) { PBGifPaint(sender); };
  // Failures of the preview and the animator can come back with each repaint, so both go through
  // the filter in ReportPaintFailure and not straight to ReportError.
  PBGif->OnPaintError = [this](const std::string& message) { ReportPaintFailure(message); };
  GIFAnimator->OnError = [this](const std::string& message) { ReportPaintFailure(message); };
}

// Flattens the controls into one list in reading order, group by group, then links neighbours. A
// new control needs its place in this list, or its position in the Tab sequence depends on when it
// was created.
void TFormM7Main::SetTabOrder() {
  // A radio group takes its place in the chain through its items.
  QList<QWidget*> chain;
  const auto add = [&chain](QWidget* widget) {
    if (auto* group = qobject_cast<TRadioGroup*>(widget)) {
      // Relies on Button returning null past the last item. RGMove adds two buttons and RGFmt six.
      for (int i = 0; group->Button(i) != nullptr; ++i) chain << group->Button(i);
    } else {
      chain << widget;
    }
  };
  // The casts give the list a single element type; pointers to different widget classes would not
  // deduce one.
  for (QWidget* widget : {static_cast<QWidget*>(RGMove), static_cast<QWidget*>(BLoadGif),
                          static_cast<QWidget*>(CBFullPic), static_cast<QWidget*>(EPropsO),
                          static_cast<QWidget*>(BUPackGif),
                          // "Результат"
                          static_cast<QWidget*>(SBW), static_cast<QWidget*>(SBH), static_cast<QWidget*>(RGColor),
                          static_cast<QWidget*>(CSEUp), static_cast<QWidget*>(CSELeft),
                          static_cast<QWidget*>(EPropsR), static_cast<QWidget*>(CSERight),
                          static_cast<QWidget*>(CSEDown), static_cast<QWidget*>(CBClear),
                          static_cast<QWidget*>(EDInfo), static_cast<QWidget*>(CBFull),
                          static_cast<QWidget*>(SpinEit), static_cast<QWidget*>(BDelFrame),
                          static_cast<QWidget*>(BColor),
                          // "Экспорт (WBMP)"
                          static_cast<QWidget*>(RGFmt), static_cast<QWidget*>(RGPack),
                          static_cast<QWidget*>(CSECycles), static_cast<QWidget*>(CSEPause),
                          static_cast<QWidget*>(CBGoodL), static_cast<QWidget*>(BSavFrame)}) {
    add(widget);
  }
  // Goes front to back, because each call puts the second widget right after the first, and the
  // next pair builds on that. The 35 widgets of the chain make 34 calls.
  for (qsizetype i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);
}

// Only the last part of the path is shown. The name goes in by a single arg call, so a "%1" inside
// a file name stays plain text.
void TFormM7Main::ShowFileInTitle(const QString& fileName) {
  setWindowTitle(QStringLiteral("%1 \u2014 Vestrin").arg(ShownFileName(QFileInfo(fileName).fileName())));
}

// Serves both the error sink and postponed paint failures. Going through dialogs_ means that a
// window given its own dialogs reports there too.
void TFormM7Main::ReportError(const std::string& message) { ShowErrorReport(*dialogs_, message); }

void TFormM7Main::ReportPaintFailure(const std::string& message) {
  // Compares with the latest failure only: the sequence A, A, B, A is reported as A, B, A.
  if (message == lastPaintFailure_) return;
  // Remembered before the message is shown: the box can uncover the window and cause another
  // paint, which would fail the same way and queue one more box. The postponed call copies the
  // text, as the reference may be dead by then, and is dropped if the window goes first.
  lastPaintFailure_ = message;
  // Paints cannot open a message box; show it once the paint is over.
  QTimer::singleShot(0, this, [this, message] { ReportError(message); });
}

}  // namespace vestrin::app
