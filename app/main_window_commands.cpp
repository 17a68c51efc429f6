// The commands of the main window: start-up, load, frame selection and
// deletion, play and pause, stretching, background colour, unpack, export,
// exit and About, and loading a dropped file.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <optional>
#include <string>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "app/about_form.h"
#include "app/animation_view.h"
#include "app/controls/group_box.h"
#include "app/controls/radio_group.h"
#include "app/controls/spin_edit.h"
#include "app/dialog_components.h"
#include "app/error_translation.h"
#include "app/event_guard.h"
#include "app/file_names.h"
#include "app/gif_document.h"
#include "app/main_window.h"
#include "app/openable_files.h"
#include "app/phone_preview_window.h"
#include "app/preview_box.h"
#include "app/quit_signals.h"
#include "app/waiting_open.h"
#include "app/window_dialogs.h"
#include "app/work_progress.h"
#include "compose/result_pipeline.h"
#include "compose/unpack.h"
#include "export/export_command.h"
#include "export/export_format.h"
#include "gif/edit_records.h"
#include "gif/gif_image.h"
#include "imaging/error.h"
#include "imaging/messages.h"
#include "import/picture_file.h"
#include "qtimport/qt_picture_reader.h"

namespace vestrin::app {

namespace {

// The export's dialogs run through the window: the save dialog keeps its
// filter and chosen name in DlgSave; the frames written drive the progress.
class WindowExportDialogs final : public ExportDialogs {
 public:
  WindowExportDialogs(TSaveDialog& save, WindowDialogs& dialogs, WorkProgress& progress,
                      std::function<void(const QString&)> chosen)
      : save_(save), dialogs_(dialogs), progress_(progress), chosen_(std::move(chosen)) {}

  std::optional<std::string> ChooseFileName(const std::string& filter, const std::string& /*extension*/) override {
    save_.Filter = QString::fromStdString(filter);
    if (!save_.Execute()) return std::nullopt;
    chosen_(save_.FileName);
    return FileNameBytes(save_.FileName);
  }

  bool AskQuestion(const std::string& caption, const std::string& text) override {
    return dialogs_.AskYesNo(TranslatedCoreText(caption.c_str()), TranslatedCoreText(text.c_str()));
  }

  bool FrameWritten(int done, int total) override { return progress_.Step(done, total); }

 private:
  TSaveDialog& save_;
  WindowDialogs& dialogs_;
  WorkProgress& progress_;
  std::function<void(const QString&)> chosen_;
};

// The pictures the unpack builds drive the progress.
class WindowUnpackProgress final : public UnpackProgress {
 public:
  explicit WindowUnpackProgress(WorkProgress& progress) : progress_(progress) {}
  bool FrameBuilt(int done, int total) override { return progress_.Step(done, total); }

 private:
  WorkProgress& progress_;
};

// The bytes a GIF read has walked drive the progress, in thousandths of the
// file.
class WindowReadProgress final : public GifReadProgress {
 public:
  explicit WindowReadProgress(WorkProgress& progress) : progress_(progress) {}
  bool BytesRead(std::int64_t done, std::int64_t total) override {
    constexpr std::int64_t kSteps = 1000;
    return progress_.Step(static_cast<int>(done * kSteps / total), static_cast<int>(kSteps));
  }

 private:
  WorkProgress& progress_;
};

// The items of "Цветность" (RGColor) in order: "Как есть", "64", "4", "2".
constexpr std::array<ColorMode, 4> kColorItems = {ColorMode::kAsIs, ColorMode::k64, ColorMode::k4, ColorMode::k2};
// The items of "Формат" (RGFmt) in order: "EMS (M)", "EMA (M)", "BMP",
// "WBMP", "EMS (SE)", "GIF".
constexpr std::array<ExportFormat, 6> kFormatItems = {ExportFormat::kEmsM, ExportFormat::kEmaM, ExportFormat::kBmp,
                                                      ExportFormat::kWbmp, ExportFormat::kEmsSe, ExportFormat::kGif};

// The setting of a radio group's item; with no item selected, a value that
// is no setting at all, for which the core does nothing.
template <typename Setting, std::size_t N>
Setting SettingOfItem(const std::array<Setting, N>& items, int itemIndex) {
  if (itemIndex < 0 || itemIndex >= static_cast<int>(N)) return static_cast<Setting>(0xFF);
  return items[static_cast<std::size_t>(itemIndex)];
}

bool IsOpenableFile(const QUrl& url) { return url.isLocalFile() && IsOpenableFileName(FileNameOfUrl(url)); }

}  // namespace

void TFormM7Main::FormCreate(QObject* /*sender*/) {
  // Each selection runs its group's click handler as a user's click would.
  RGMove->SetItemIndex(1);
  RGColor->SetItemIndex(3);
  RGFmt->SetItemIndex(1);
  RGPack->SetItemIndex(1);
  MoveInfoMenuRight();
}

void TFormM7Main::MoveInfoMenuRight() {
  // The first entry of the bar moves to its right end: Qt shows a bar's
  // corner widget there, so the menu goes into a small bar of its own.
  QAction* entry = MyMainMenu->actions().value(0);
  if (entry == nullptr || entry->menu() != MMInfo) return;
  MyMainMenu->removeAction(entry);
  auto* cornerBar = new QMenuBar(MyMainMenu);
  cornerBar->setObjectName(QStringLiteral("MyMainMenuRight"));
  cornerBar->addMenu(MMInfo);
  MyMainMenu->setCornerWidget(cornerBar, Qt::TopRightCorner);
  cornerBar->show();
}

// The composition settings as the controls hold them at this moment: the
// margin spins, "Поддерживать оптимизацию", "Цветность", the colour of
// "&Цвет фона" and the settings of "Результат"'s dialogs and dithering.
ComposeSettings TFormM7Main::CurrentComposeSettings() {
  ComposeSettings settings;
  settings.left = CSELeft->Value();
  settings.right = CSERight->Value();
  settings.top = CSEUp->Value();
  settings.bottom = CSEDown->Value();
  settings.optimization = CBFull->isChecked();
  settings.colorMode = SettingOfItem(kColorItems, RGColor->ItemIndex());
  settings.background = DlgColor->Color;
  settings.scale = resultScale_;
  settings.tone = resultTone_;
  for (QAction* dither : {MMRDitherNone, MMRDitherOrdered, MMRDitherFloyd, MMRDitherAtkinson, MMRDitherBlueNoise}) {
    if (dither->isChecked()) settings.dither = static_cast<DitherMode>(dither->data().toInt());
  }
  if (settings.tone.autoLevels) settings.tone.levels = AutomaticLevels(settings);
  return settings;
}

std::optional<LevelBounds> TFormM7Main::AutomaticLevels(const ComposeSettings& settings) {
  // What the levels depend on: the composition before its passes.
  ComposeSettings composition = settings;
  composition.colorMode = ColorMode::kAsIs;
  composition.scale = {};
  composition.dither = DitherMode::kNone;
  composition.tone = {};
  const std::uint64_t replacements = Document().Replacements();
  const std::uint64_t revision = Image().Revision();
  if (countedLevels_ && countedLevels_->replacements == replacements && countedLevels_->revision == revision &&
      countedLevels_->settings == composition) {
    return countedLevels_->bounds;
  }
  try {
    const LevelBounds bounds = ResultPipeline(Image()).AutomaticLevels(composition);
    countedLevels_ = CountedLevels{replacements, revision, composition, bounds};
    return bounds;
  } catch (const Error&) {
    return std::nullopt;
  }
}

// The export settings: "Формат", "Кадры" ("Один" is the frame of "Кадр:",
// "Все" every frame), "Плавная ширина", "Циклы:", "Пауза:", and the
// composition settings.
ExportSettings TFormM7Main::CurrentExportSettings() {
  ExportSettings settings;
  settings.format = SettingOfItem(kFormatItems, RGFmt->ItemIndex());
  settings.allFrames = RGPack->ItemIndex() != 0;
  settings.currentFrame = SpinEit->Value();
  settings.smoothWidth = CBGoodL->isChecked();
  settings.cycles = CSECycles->Value();
  settings.pause = CSEPause->Value();
  settings.compose = CurrentComposeSettings();
  return settings;
}

void TFormM7Main::BLoadGifClick(QObject* /*sender*/) {
  if (!DlgOpen->Execute()) return;
  LoadGifFile(DlgOpen->FileName);
}

void TFormM7Main::LoadGifFile(const QString& fileName) {
  // The file is read into a document of its own: until it has been read
  // whole and holds a frame, the shown document, its edits, the controls and
  // the preview stay exactly as they are.
  // A stopped read is such a case too, without a message.
  const std::string name = FileNameBytes(fileName);
  auto image = std::make_unique<TGIFImage>();
  QtPictureReader pictures;
  const std::unique_ptr<WorkProgress> work = StartWork(tr("Открытие файла…"));
  WindowReadProgress progress(*work);
  image->SetReadProgress(&progress);
  try {
    // A FIFO's data is waited for with the event loop running.
    OpenPictureWithoutBlocking(*image, name, {&pictures}, *work);
  } catch (const GifReadStopped&) {
    return;
  }
  image->SetReadProgress(nullptr);

  PBGif->Clear();
  PBGif->Painted();
  lastPaintFailure_.clear();
  document_->Replace(std::move(image));
  UpdateFrameSpin();
  UpdatePreviewGeometry(1);
  EPropsO->setText(QStringLiteral("%1x%2").arg(Image().ScreenWidth()).arg(Image().ScreenHeight()));
  EPropsO->setCursorPosition(0);
  BUPackGif->setEnabled(true);
  CBFull->setChecked(true);
  ShowFileInTitle(fileName);
  RememberOpenedFile(fileName);
}

void TFormM7Main::RememberOpenedFile(const QString& fileName) {
  openedFile_ = AbsoluteFileName(fileName);
  settings_.FileOpened(openedFile_);
  DlgOpen->InitialDir = settings_.OpenFolder();
  UpdateRecentMenu();
}

void TFormM7Main::UpdateRecentMenu() {
  MMMRecent->clear();
  const QStringList files = settings_.RecentFiles();
  for (qsizetype i = 0; i < files.size(); ++i) {
    QAction* item = MMMRecent->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(ShownFileName(files[i])));
    item->setObjectName(QStringLiteral("MMMRecent%1").arg(i + 1));
    item->setData(files[i]);
    connect(item, &QAction::triggered, this, [this, item] { RunHandler([this, item] { MMMRecentClick(item); }); });
  }
  MMMRecent->setEnabled(!files.isEmpty());
}

void TFormM7Main::MMMRecentClick(QObject* sender) {
  const QString fileName = qobject_cast<QAction*>(sender)->data().toString();
  if (!FileNameExists(fileName)) {
    settings_.ForgetRecentFile(fileName);
    // Later, from the event loop: the item that ran this goes with the list.
    QTimer::singleShot(0, this, [this] { UpdateRecentMenu(); });
    dialogs_->ShowError(QGuiApplication::applicationDisplayName(),
                        tr("Файл %1 не найден; он убран из недавних файлов.").arg(ShownFileName(fileName)));
    return;
  }
  LoadGifFile(fileName);
}

void TFormM7Main::ProposeSaveName() {
  // The folder of the last export, else that of the file shown; the name of
  // the file shown without its extension.
  QString folder = settings_.SaveFolder(QStringLiteral("export"));
  if (folder.isEmpty() && !openedFile_.isEmpty()) folder = FolderOfFileName(AbsoluteFileName(openedFile_));
  DlgSave->InitialDir = folder;
  DlgSave->FileName = openedFile_.isEmpty() ? QString() : BaseOfFileName(openedFile_);
}

void TFormM7Main::MMMLoadClick(QObject* sender) { BLoadGifClick(sender); }

void TFormM7Main::UpdateFrameSpin() {
  SpinEit->SetMinValue(0);
  if (Image().Count() == 0) {
    SpinEit->setEnabled(false);
    SpinEit->SetMaxValue(SpinEit->MinValue());
    SpinEit->SetValue(0);
    return;
  }
  SpinEit->setEnabled(true);
  SpinEit->SetMaxValue(Image().Count() - 1);
  if (SpinEit->Value() > SpinEit->MaxValue()) SpinEit->SetValue(SpinEit->MaxValue());
  if (SpinEit->Value() < SpinEit->MinValue()) SpinEit->SetValue(SpinEit->MinValue());
}

void TFormM7Main::SpinEitChange(QObject* sender) {
  Image().SetFrameIndex(SpinEit->Value());
  PBGifPaint(sender);
}

void TFormM7Main::BDelFrameClick(QObject* sender) {
  if (Image().Count() == 0) return;
  const int spinBefore = SpinEit->Value();
  auto deletion = std::make_unique<FrameDeletion>(Image(), spinBefore);
  UpdateFrameSpin();
  SpinEitChange(sender);
  RecordDeletion(std::move(deletion), spinBefore);
}

void TFormM7Main::RGMoveClick(QObject* /*sender*/) {
  const bool play = RGMove->ItemIndex() == 0;
  GIFAnimator->SetAnimate(play);
  GBSResult->setEnabled(!play);
}

void TFormM7Main::CBFullPicClick(QObject* /*sender*/) { GIFAnimator->SetStretch(CBFullPic->isChecked()); }

void TFormM7Main::BColorClick(QObject* sender) {
  if (DlgColor->Execute()) PBGifPaint(sender);
}

void TFormM7Main::MMRColorBClick(QObject* sender) { BColorClick(sender); }

// "Размер…": a confirmed setting changes the result size, so the scroll
// ranges and the size text are recomputed.
void TFormM7Main::MMRSizeClick(QObject* /*sender*/) {
  const std::optional<ScaleSetting> chosen = dialogs_->ChooseScale(resultScale_);
  if (!chosen) return;
  resultScale_ = *chosen;
  ClearPreviewIfResized();
  UpdatePreviewGeometry(1);
}

// "Тон…": the previews follow the dialog's controls while it is open;
// Cancel puts back the setting it opened with.
void TFormM7Main::MMRToneClick(QObject* /*sender*/) {
  const ToneSetting before = resultTone_;
  const std::optional<ToneSetting> chosen =
      dialogs_->ChooseTone(resultTone_, [this](const ToneSetting& shown) { ShowTone(shown); });
  ShowTone(chosen ? *chosen : before);
}

void TFormM7Main::ShowTone(const ToneSetting& tone) {
  if (tone == resultTone_) return;
  resultTone_ = tone;
  // The tone keeps the size; the rule holds all the same.
  ClearPreviewIfResized();
  UpdatePreviewGeometry(0);
  if (formPhonePreview_ != nullptr) formPhonePreview_->SettingsChanged();
}

// An item of "Смешение цветов": the size stays, the preview repaints.
void TFormM7Main::MMRDitherClick(QObject* /*sender*/) {
  ClearPreviewIfResized();
  UpdatePreviewGeometry(0);
}

void TFormM7Main::MMMExitClick(QObject* /*sender*/) { close(); }

void TFormM7Main::MMISomeClick(QObject* /*sender*/) { formAbout_->ShowModal(); }

std::unique_ptr<WorkProgress> TFormM7Main::StartWork(const QString& label) {
  auto work = std::make_unique<WorkProgress>(this, label, progressTiming_);
  connect(work.get(), &WorkProgress::Stepped, this, &TFormM7Main::WorkStepped);
  return work;
}

void TFormM7Main::BUPackGifClick(QObject* /*sender*/) {
  const bool unpackEnabled = BUPackGif->isEnabled();
  const bool optimization = CBFull->isChecked();
  auto before = std::make_unique<FramePicturesRecord>(Image());
  // Cancelled: the document is as it was, and so are the button and the box.
  if (!RunUnpack()) return;
  BUPackGif->setEnabled(false);
  CBFull->setChecked(false);
  // Without frames there was nothing to unpack, and nothing to undo.
  if (before->Count() > 0) RecordUnpack(std::move(before), unpackEnabled, optimization);
}

bool TFormM7Main::RunUnpack() {
  const std::unique_ptr<WorkProgress> work = StartWork(tr("Разжатие кадров…"));
  WindowUnpackProgress progress(*work);
  vestrin::UnpackAnimation(Image(), &progress);
  return !work->Cancelled();
}

void TFormM7Main::BSavFrameClick(QObject* /*sender*/) {
  const std::unique_ptr<WorkProgress> work = StartWork(tr("Сохранение кадров…"));
  ProposeSaveName();
  WindowExportDialogs dialogs(*DlgSave, *dialogs_, *work,
                              [this](const QString& fileName) { settings_.FileSaved(QStringLiteral("export"), fileName); });
  std::string debugLine;
  const ExportSettings settings = CurrentExportSettings();
  ExportOutcome outcome = ExportOutcome::kNotApplicable;
  try {
    outcome = vestrin::ExportFrames(Image(), settings, dialogs, &debugLine);
  } catch (...) {
    if (!debugLine.empty()) EDInfo->setText(QString::fromStdString(debugLine));
    throw;
  }
  if (!debugLine.empty()) {
    EDInfo->setText(QString::fromStdString(debugLine));
    EDInfo->setCursorPosition(0);
  }
  // Stopped by a signal that ends the program: no one is left to be told.
  if (outcome == ExportOutcome::kStopped && QuitSignalReceived() == 0) ReportStoppedExport(settings, work->Done());
}

void TFormM7Main::ReportStoppedExport(const ExportSettings& settings, int framesWritten) {
  const ExportFormatInfo* format = FindExportFormat(settings.format);
  if (format == nullptr) return;
  // A run that can stop writes every frame from the first: the files
  // written are those of frames 0 to framesWritten - 1.
  const QString text =
      format->singleFile
          ? tr("Сохранение остановлено. Файл анимации не записан; прежний файл с этим именем, если он был, "
               "не изменён.")
          : tr("Сохранение остановлено. Записаны файлы кадров с 0 по %1; файлы следующих кадров не записаны.")
                .arg(framesWritten - 1);
  dialogs_->ShowInformation(QGuiApplication::applicationDisplayName(), text);
}

void TFormM7Main::MMMExportClick(QObject* sender) { BSavFrameClick(sender); }

void TFormM7Main::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (std::any_of(urls.begin(), urls.end(), IsOpenableFile)) event->acceptProposedAction();
}

void TFormM7Main::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  const auto file = std::find_if(urls.begin(), urls.end(), IsOpenableFile);
  if (file == urls.end()) return;
  event->acceptProposedAction();
  const QString fileName = FileNameOfUrl(*file);
  // Loaded once the drop is over, so that a message box does not hold up
  // the program the file came from.
  QTimer::singleShot(0, this, [this, fileName] { RunHandler([this, fileName] { LoadGifFile(fileName); }); });
}

}  // namespace vestrin::app
