#pragma once
// The main window: three group boxes under a menu bar, every setting of the
// composition and the export kept in its controls, every command a handler.

#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/gif_document.h"
#include "app/window_settings.h"
#include "app/work_progress.h"
#include "compose/compose_settings.h"
#include "compose/scale.h"
#include "export/export_settings.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace vestrin {
class FrameDeletion;
class FramePicturesRecord;
class TGIFImage;
}

namespace vestrin::app {

class TCSpinEdit;
class TColorDialog;
class TFormAbout;
class TFormPhonePreview;
class TGroupBox;
class TOpenDialog;
class TPaintBox;
class TRadioGroup;
class TRxGIFAnimator;
class TSaveDialog;
class TScrollBar;
class WindowDialogs;

class TFormM7Main : public QMainWindow {
  Q_OBJECT

 public:
  // Without dialogs the window shows Qt's own; tests hand in theirs. The
  // window installs itself as the application's error report.
  explicit TFormM7Main(WindowDialogs* dialogs = nullptr, QWidget* parent = nullptr);
  ~TFormM7Main() override;

  // The load command after its dialog: what "Загрузить", a file named on the
  // command line and a dropped file all run. It opens any file the program
  // reads (a GIF, a phone file, a picture), told apart by its content.
  // Errors reach the error report.
  void LoadGifFile(const QString& fileName);

  // The document that the commands work on and the views show.
  GifDocument& Document() { return *document_; }

  // The settings as the controls hold them now.
  ComposeSettings CurrentComposeSettings();
  ExportSettings CurrentExportSettings();
  // The automatic levels of the document under `settings`, counted once
  // for each change of the frames; none when a frame cannot be composed
  // (the pipeline then counts and reports it).
  std::optional<LevelBounds> AutomaticLevels(const ComposeSettings& settings);

  // When the progress of long work (unpack, export) appears; tests show it
  // at once.
  void SetProgressTiming(ProgressTiming timing) { progressTiming_ = timing; }

  // Client area of the window, below the menu bar.
  static constexpr int kClientWidth = 500;
  static constexpr int kClientHeight = 338;

  // Every control, menu item and dialog below carries its member's name as
  // its object name, by which tools and tests find it.

 signals:
  // After each step of long work (the frames of an unpack or an export),
  // with its progress dialog up to date.
  void WorkStepped(int done, int total);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // "Оригинал"
  TGroupBox* GBSOriginal;
  TRxGIFAnimator* GIFAnimator;
  TRadioGroup* RGMove;
  QPushButton* BLoadGif;
  QCheckBox* CBFullPic;
  QLineEdit* EPropsO;
  QPushButton* BUPackGif;
  // "Результат"
  TGroupBox* GBSResult;
  TPaintBox* PBGif;
  TScrollBar* SBW;
  TScrollBar* SBH;
  TRadioGroup* RGColor;
  TCSpinEdit* CSEUp;
  TCSpinEdit* CSELeft;
  QLineEdit* EPropsR;
  TCSpinEdit* CSERight;
  TCSpinEdit* CSEDown;
  QCheckBox* CBClear;
  QLineEdit* EDInfo;
  QCheckBox* CBFull;
  QLabel* LSpin;
  TCSpinEdit* SpinEit;
  QPushButton* BDelFrame;
  QPushButton* BColor;
  // "Экспорт (WBMP)"
  TGroupBox* GBSExport;
  TRadioGroup* RGFmt;
  TRadioGroup* RGPack;
  QLabel* LCycles;
  TCSpinEdit* CSECycles;
  QLabel* LPause;
  TCSpinEdit* CSEPause;
  QCheckBox* CBGoodL;
  QPushButton* BSavFrame;
  // Menu
  QMenuBar* MyMainMenu;
  QMenu* MMInfo;
  QAction* MMISome;
  QMenu* MMMain;
  QAction* MMMLoad;
  QAction* MMMExport;
  QAction* MMMSaveGif;  // "Сохранить как GIF…": the document as it is now
  QMenu* MMMRecent;  // "Недавние файлы": an item MMMRecent1… for each file
  QAction* N1;
  QAction* MMMExit;
  QMenu* MMEdit;     // "&Правка"
  QAction* MMEUndo;  // "&Отменить", with what it undoes
  QAction* MMERedo;  // "&Повторить", with what it redoes
  QMenu* MMResult;
  QAction* MMRColorB;
  QAction* MMRSize;           // "&Размер…": the scale dialog
  QAction* MMRTone;           // "&Тон…": the tone dialog
  QMenu* MMRDither;           // "&Смешение цветов": one checked item
  QAction* MMRDitherNone;     // "Нет"
  QAction* MMRDitherOrdered;  // "Упорядоченное"
  QAction* MMRDitherFloyd;    // "Флойд — Стейнберг"
  QAction* MMRDitherAtkinson; // "Аткинсон"
  QAction* MMRDitherBlueNoise;  // "Голубой шум"
  QAction* MMRPreview;
  // Dialogs
  TOpenDialog* DlgOpen;
  TColorDialog* DlgColor;
  TSaveDialog* DlgSave;

  // Handlers: the sending object in, nothing out.
  void FormCreate(QObject* sender);
  void BLoadGifClick(QObject* sender);
  void MMMLoadClick(QObject* sender);
  void SpinEitChange(QObject* sender);
  void BDelFrameClick(QObject* sender);
  void RGMoveClick(QObject* sender);
  void CBFullPicClick(QObject* sender);
  void BColorClick(QObject* sender);
  void MMRColorBClick(QObject* sender);
  void MMRSizeClick(QObject* sender);
  void MMRToneClick(QObject* sender);
  void MMRDitherClick(QObject* sender);
  void MMRPreviewClick(QObject* sender);
  void MMMExitClick(QObject* sender);
  void MMISomeClick(QObject* sender);
  void BSavFrameClick(QObject* sender);
  void MMMExportClick(QObject* sender);
  // "Сохранить как GIF…": the document with its edits written as a GIF,
  // safely; the item is enabled while the document holds a frame.
  void MMMSaveGifClick(QObject* sender);
  void UpdateSaveGifItem();
  // An item of "Недавние файлы": the file opened as "Загрузить" opens it; a
  // file that is gone leaves the list, with a message.
  void MMMRecentClick(QObject* sender);
  void BUPackGifClick(QObject* sender);
  void MMEUndoClick(QObject* sender);
  void MMERedoClick(QObject* sender);
  void PBGifPaint(QObject* sender);
  void SBXChange(QObject* sender);
  void RGColorClick(QObject* sender);
  void CSESomeChange(QObject* sender);

  // The result preview.
  void UpdatePreviewGeometry(std::uint8_t flag);
  void PaintPreview();
  // Before the paint that follows a change of the scale, the dithering or
  // the tone: a result of another size than the one painted last leaves
  // nothing of it in the box. (The margins keep the box's rule: what lies
  // outside the result stays unless "Чистить экран" is on.)
  void ClearPreviewIfResized();
  // The result given `tone`: the preview and the phone preview follow.
  void ShowTone(const ToneSetting& tone);

  void CreateOriginalGroup(QWidget* client);
  void CreateResultGroup(QWidget* client);
  void CreateExportGroup(QWidget* client);
  void CreateMenu();
  // "&Правка", following the document's history (main_window_history.cpp).
  void CreateEditMenu();
  void UpdateHistoryItems();
  // The history's commands of "X" and "Разжать", pushed once their handler
  // has done the edit and set the controls.
  void RecordDeletion(std::unique_ptr<FrameDeletion> deletion, int spinBefore);
  void RecordUnpack(std::unique_ptr<FramePicturesRecord> before, bool unpackEnabled, bool optimization);
  // The frame spin, the current frame and the preview after a deletion, or
  // its undo or redo, the spin at `spinValue`.
  void ShowFrameEdit(int spinValue);
  // The unpack of the document with its progress: false when the user
  // stopped it, the document then as it was.
  bool RunUnpack();
  // Tooltips for the controls whose caption does not say what they do.
  void SetToolTips();
  void ConnectHandlers();
  // Tells the phone preview of every change of a setting its result depends
  // on: the settings of the result and the export and the background; it
  // follows the document itself.
  void ConnectPhonePreview();
  void SetTabOrder();
  void MoveInfoMenuRight();
  // The items of "Недавние файлы" as the settings list them now.
  void UpdateRecentMenu();
  // The opened file remembered: its folder, the recent files.
  void RememberOpenedFile(const QString& fileName);
  // The folder and the name the export's save dialog opens with.
  void ProposeSaveName();
  void UpdateFrameSpin();
  // "name.gif — Vestrin" for the file shown.
  void ShowFileInTitle(const QString& fileName);
  // The progress of a run of long work, its steps told on by WorkStepped.
  std::unique_ptr<WorkProgress> StartWork(const QString& label);
  // What a stopped export has left: the files of the frames written, or no
  // animation file.
  void ReportStoppedExport(const ExportSettings& settings, int framesWritten);
  void ReportError(const std::string& message);
  // A failure inside a paint: shown once, after the paint, and not again
  // while the same failure repeats.
  void ReportPaintFailure(const std::string& message);
  // The image of the document.
  TGIFImage& Image();

  // Goes before the window's widgets (its children), which by then run no
  // handler and no longer read it.
  std::unique_ptr<GifDocument> document_;
  std::unique_ptr<WindowDialogs> ownDialogs_;
  WindowDialogs* dialogs_;
  TFormAbout* formAbout_ = nullptr;
  TFormPhonePreview* formPhonePreview_ = nullptr;
  std::string lastPaintFailure_;
  // The setting of "Размер…", which has no control of its own in the window.
  ScaleSetting resultScale_;
  // The setting of "Тон…", likewise.
  ToneSetting resultTone_;
  // The automatic levels counted last, for the document as it stood then
  // (its image and that image's revision) and the settings they depend on:
  // every preview and export takes them instead of counting the whole
  // animation again.
  struct CountedLevels {
    std::uint64_t replacements = 0;
    std::uint64_t revision = 0;
    ComposeSettings settings;
    LevelBounds bounds;
  };
  std::optional<CountedLevels> countedLevels_;
  // The folders and recent files kept between runs, and the file shown.
  WindowSettings settings_;
  QString openedFile_;
  // The size of the result painted last.
  ResultSize paintedResultSize_;
  ProgressTiming progressTiming_;
};

}  // namespace vestrin::app
