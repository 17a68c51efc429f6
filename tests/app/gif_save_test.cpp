// The window's GIF writing: "Сохранить как GIF…" with its shortcut, its
// dialog's folder and name, the document as it stands after deleting and
// unpacking, the refusal of the opened file; and "GIF" as the sixth export
// format, in the export and in the phone preview.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/controls/radio_group.h"
#include "app/file_names.h"
#include "app/main_window.h"
#include "app/phone_preview_window.h"
#include "compose/animation_canvas.h"
#include "gif/gif_image.h"
#include "imaging/stream.h"
#include "import/picture_file.h"
#include "tests/app/window_controls.h"
#include "tests/app/window_test_support.h"
#include "tests/support/browser_cases.h"
#include "tests/support/gif_builder.h"
#include "tests/support/giflib_composition.h"

namespace vestrin::app {

namespace {

using test::GifBuilder;
using test::ImageOptions;
using test::Rgb;

// 0 black, 1 white, 2 red, 3 green, 4 blue.
const std::vector<Rgb> kPalette = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

std::vector<std::uint8_t> Filled(int count, std::uint8_t index) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(count), index);
}

// An optimized animation on a 12 × 8 screen, looping endlessly: a red
// screen, a green 4 × 3 patch at (2, 1) drawn over it, a blue 5 × 2 patch at
// (6, 5) drawn over both; delays 0.1 s, 0.2 s, 0.35 s.
test::Bytes PatchedGif() {
  return GifBuilder()
      .Screen(12, 8, kPalette)
      .Loop(0)
      .GraphicControl(dmLeave, 10)
      .Image(12, 8, Filled(96, 2))
      .GraphicControl(dmLeave, 20)
      .Image(4, 3, Filled(12, 3), ImageOptions().At(2, 1))
      .GraphicControl(dmLeave, 35)
      .Image(5, 2, Filled(10, 4), ImageOptions().At(6, 5))
      .Trailer()
      .Result();
}

// What an animation shows frame by frame, and each frame's delay in
// milliseconds.
struct Shown {
  int width = 0;
  int height = 0;
  std::vector<std::vector<std::uint32_t>> frames;
  std::vector<int> delays;
};

Shown ShownBy(TGIFImage& image) {
  Shown shown{image.ScreenWidth(), image.ScreenHeight(), {}, {}};
  AnimationCanvas canvas;
  for (int i = 0; i < image.Count(); ++i) {
    canvas.Show(image, i);
    shown.frames.push_back(canvas.Pixels());
    shown.delays.push_back(image.Frames(i).AnimateInterval());
  }
  return shown;
}

// The file as the core's reader opens it; an empty document for a file it
// cannot read.
Shown ShownByFile(const QString& path) {
  TGIFImage image;
  try {
    OpenPictureFile(image, QFile::encodeName(path).toStdString());
  } catch (const std::exception& error) {
    qWarning("%s", error.what());
    return {};
  }
  return ShownBy(image);
}

std::uint32_t PixelAt(const Shown& shown, std::size_t frame, int x, int y) {
  return shown.frames[frame][static_cast<std::size_t>(y * shown.width + x)];
}

QByteArray ContentOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

class GifSaveTest : public QObject, private WindowTestBench {
  Q_OBJECT

 private Q_SLOTS:
  void init() { StartBench(); }
  void cleanup() { StopBench(); }

  void itemFollowsTheExportWithItsShortcut();
  void itemIsEnabledWhileTheDocumentHasAFrame();
  void shortcutSavesTheDocumentWhereverTheFocusIs();
  void savedDocumentShowsWhatTheWindowShows();
  void pictureOfThousandsOfColoursIsSavedWithAPalette();
  void dialogProposesTheFolderAndTheName();
  void openedFileIsNotOverwritten();
  void sixthFormatTakesTheFreePlace();
  void sixthFormatExportsOneAnimatedGif();
  void nameOfBytesThatAreNoUtf8IsKept();
  void phonePreviewShowsTheGifFrames();
  void unpackedAndSavedShowsWhatBrowsersShow();

 private:
  QString WriteGif(const QString& name, const test::Bytes& bytes = PatchedGif()) {
    return WriteTestFile(*dir_, name, bytes);
  }
  QString Folder(const QString& folder) const {
    QDir(dir_->path()).mkpath(folder);
    return QDir(dir_->filePath(folder)).absolutePath();
  }
  void Load(const QString& path) {
    dialogs_->openAnswers.push_back(path);
    ui_->Item("MMMLoad")->trigger();
  }
  // "Сохранить как GIF…" answered with `path`.
  void SaveAs(const QString& path) {
    dialogs_->saveAnswer = path;
    ui_->Item("MMMSaveGif")->trigger();
  }
  bool Activate() {
    QApplication::setActiveWindow(window_.get());
    return QTest::qWaitForWindowActive(window_.get());
  }
};

void GifSaveTest::itemFollowsTheExportWithItsShortcut() {
  const QList<QAction*> items = ui_->Menu("MMMain")->actions();
  const qsizetype place = items.indexOf(ui_->Item("MMMSaveGif"));
  QCOMPARE(place, items.indexOf(ui_->Item("MMMExport")) + 1);
  QAction* item = ui_->Item("MMMSaveGif");
  QCOMPARE(item->text(), QStringLiteral("Сохранить как GIF…"));
  // The platform's "save as" keys, Ctrl+Shift+S among them, shown in the
  // menu; no other command of the window takes them.
  QVERIFY(item->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
  for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::SaveAs)) QVERIFY(item->shortcuts().contains(key));
  QVERIFY(item->isShortcutVisibleInContextMenu() || !item->shortcut().isEmpty());
  QVERIFY(window_->actions().contains(item));
  for (const QAction* action : window_->findChildren<QAction*>()) {
    if (action == item) continue;
    QVERIFY2(!action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
             qPrintable(action->objectName()));
  }
}

void GifSaveTest::itemIsEnabledWhileTheDocumentHasAFrame() {
  QVERIFY(!ui_->Item("MMMSaveGif")->isEnabled());
  // Disabled, the item runs nothing.
  dialogs_->saveAnswer = dir_->filePath(QStringLiteral("none.gif"));
  ui_->Item("MMMSaveGif")->trigger();
  QVERIFY(dialogs_->saveFilters.isEmpty());
  QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("none.gif"))));

  Load(WriteGif(QStringLiteral("three.gif")));
  QVERIFY(ui_->Item("MMMSaveGif")->isEnabled());
  // "X" down to the last frame and past it.
  for (int left = 2; left >= 0; --left) {
    ui_->Button("BDelFrame")->click();
    QCOMPARE(window_->Document().Image().Count(), left);
    QCOMPARE(ui_->Item("MMMSaveGif")->isEnabled(), left > 0);
  }
  Load(WriteGif(QStringLiteral("again.gif")));
  QVERIFY(ui_->Item("MMMSaveGif")->isEnabled());
  // A load that fails keeps the document, and the item with it.
  Load(dir_->filePath(QStringLiteral("missing.gif")));
  QCOMPARE(dialogs_->errors.size(), 1);
  QVERIFY(ui_->Item("MMMSaveGif")->isEnabled());
}

void GifSaveTest::shortcutSavesTheDocumentWhereverTheFocusIs() {
  const QString source = WriteGif(QStringLiteral("walk.gif"));
  Load(source);
  QVERIFY(Activate());
  int saves = 0;
  for (QWidget* focus : std::vector<QWidget*>{ui_->Button("BSavFrame"), ui_->Box("PBGif"), ui_->Spin("CSEPause")}) {
    const QString where = focus->objectName();
    focus->setFocus();
    QVERIFY2(QApplication::focusWidget() == focus || focus->isAncestorOf(QApplication::focusWidget()),
             qPrintable(where));
    const QString target = dir_->filePath(where + QStringLiteral(".gif"));
    dialogs_->saveAnswer = target;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY2(dialogs_->saveFilters.size() == ++saves, qPrintable(where));
    QCOMPARE(dialogs_->saveFilters.last(), QStringLiteral("GIF|*.gif"));
    QVERIFY2(QFile::exists(target), qPrintable(where));
    QCOMPARE(ShownByFile(target).frames.size(), std::size_t{3});
  }
  // Cancelled: nothing written.
  dialogs_->saveAnswer.reset();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(dialogs_->saveFilters.size(), saves + 1);
  QCOMPARE(QDir(dir_->path()).entryList({QStringLiteral("*.gif")}, QDir::Files).size(), 4);
  QVERIFY(dialogs_->errors.isEmpty());
}

void GifSaveTest::savedDocumentShowsWhatTheWindowShows() {
  const QString source = WriteGif(QStringLiteral("patched.gif"));
  const Shown original = ShownByFile(source);
  QCOMPARE(original.frames.size(), std::size_t{3});
  // The source as drawn: red, the green patch, then the blue one over both.
  QCOMPARE(PixelAt(original, 2, 0, 0), kRed);
  QCOMPARE(PixelAt(original, 2, 3, 2), kGreen);
  QCOMPARE(PixelAt(original, 2, 7, 6), kBlue);

  // As opened: the same pictures, delays and loop count.
  Load(source);
  const QString asOpened = dir_->filePath(QStringLiteral("as-opened.gif"));
  SaveAs(asOpened);
  const Shown saved = ShownByFile(asOpened);
  QCOMPARE(saved.width, 12);
  QCOMPARE(saved.height, 8);
  QVERIFY(saved.frames == original.frames);
  QCOMPARE(saved.delays, (std::vector<int>{100, 200, 350}));
  {
    TGIFImage read;
    OpenPictureFile(read, QFile::encodeName(asOpened).toStdString());
    QVERIFY(read.Looping());
    QCOMPARE(read.RepeatCount(), 0);
  }

  // Frame 1 (the green patch) deleted with "X": one frame fewer, and the
  // blue patch now lies on red alone, as the window composes it.
  ui_->Spin("SpinEit")->SetValue(1);
  ui_->Button("BDelFrame")->click();
  const QString deleted = dir_->filePath(QStringLiteral("deleted.gif"));
  SaveAs(deleted);
  const Shown fewer = ShownByFile(deleted);
  QCOMPARE(fewer.frames.size(), std::size_t{2});
  QVERIFY(fewer.frames == ShownBy(window_->Document().Image()).frames);
  QCOMPARE(fewer.frames[0], original.frames[0]);
  QCOMPARE(PixelAt(fewer, 1, 3, 2), kRed);
  QCOMPARE(PixelAt(fewer, 1, 7, 6), kBlue);
  QCOMPARE(fewer.delays, (std::vector<int>{100, 350}));

  // Unpacked: full frames rebuilt, written optimized, showing the same.
  Load(source);
  ui_->Button("BUPackGif")->click();
  QVERIFY(!ui_->Button("BUPackGif")->isEnabled());
  const QString unpacked = dir_->filePath(QStringLiteral("unpacked.gif"));
  SaveAs(unpacked);
  const Shown rebuilt = ShownByFile(unpacked);
  QVERIFY(rebuilt.frames == original.frames);
  QCOMPARE(rebuilt.delays, (std::vector<int>{100, 200, 350}));
  QVERIFY(dialogs_->errors.isEmpty());
}

void GifSaveTest::pictureOfThousandsOfColoursIsSavedWithAPalette() {
  // 4096 colours: red across, green down.
  TBitmap picture(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) picture.Row(y)[x] = RGB(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 90);
  }
  TMemoryStream bmp;
  picture.SaveToStream(bmp);
  Load(WriteGif(QStringLiteral("picture.bmp"), bmp.Bytes()));
  QCOMPARE(window_->Document().Image().Count(), 1);

  const QString saved = dir_->filePath(QStringLiteral("picture.gif"));
  SaveAs(saved);
  QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join(QLatin1Char('\n'))));
  const Shown shown = ShownByFile(saved);
  QCOMPARE(shown.frames.size(), std::size_t{1});
  QCOMPARE(shown.frames[0].size(), std::size_t{64 * 64});
  std::set<std::uint32_t> colours(shown.frames[0].begin(), shown.frames[0].end());
  QVERIFY(colours.size() <= 256);
  double error = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const std::uint32_t got = PixelAt(shown, 0, x, y);
      error += std::abs(static_cast<int>((got >> 16) & 0xFF) - x * 4) + std::abs(static_cast<int>((got >> 8) & 0xFF) - y * 4) +
               std::abs(static_cast<int>(got & 0xFF) - 90);
    }
  }
  QVERIFY2(error / (64 * 64 * 3) <= 5.0, qPrintable(QString::number(error / (64 * 64 * 3))));
  // The document itself keeps every colour it had.
  const TBitmap& kept = window_->Document().Image().Frames(0).Bitmap();
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) QCOMPARE(kept.Row(y)[x], picture.Row(y)[x]);
  }
}

void GifSaveTest::dialogProposesTheFolderAndTheName() {
  // The opened file's folder and its name with ".gif" for its extension.
  Folder(QStringLiteral("in"));
  const QString walk = WriteGif(QStringLiteral("in/walk.cycle.gif"));
  Load(walk);
  dialogs_->saveAnswer.reset();
  ui_->Item("MMMSaveGif")->trigger();
  QCOMPARE(dialogs_->saveFolders.last(), Folder(QStringLiteral("in")));
  QCOMPARE(dialogs_->saveNames.last(), QStringLiteral("walk.cycle.gif"));

  // A name typed without an extension gets ".gif"; from then on the dialog
  // starts in that folder, for the next file too.
  SaveAs(Folder(QStringLiteral("gifs")) + QStringLiteral("/shared"));
  QVERIFY(QFile::exists(Folder(QStringLiteral("gifs")) + QStringLiteral("/shared.gif")));
  Folder(QStringLiteral("in2"));
  Load(WriteGif(QStringLiteral("in2/run.GIF")));
  dialogs_->saveAnswer.reset();
  ui_->Item("MMMSaveGif")->trigger();
  QCOMPARE(dialogs_->saveFolders.last(), Folder(QStringLiteral("gifs")));
  QCOMPARE(dialogs_->saveNames.last(), QStringLiteral("run.gif"));

  // The export keeps a folder of its own, and so does this command.
  ui_->Radio("RGFmt")->Button(2)->click();  // "BMP"
  dialogs_->saveAnswer = Folder(QStringLiteral("frames")) + QStringLiteral("/f");
  ui_->Button("BSavFrame")->click();
  QVERIFY(QFile::exists(Folder(QStringLiteral("frames")) + QStringLiteral("/f0000.bmp")));
  dialogs_->saveAnswer.reset();
  ui_->Item("MMMSaveGif")->trigger();
  QCOMPARE(dialogs_->saveFolders.last(), Folder(QStringLiteral("gifs")));
  ui_->Button("BSavFrame")->click();
  QCOMPARE(dialogs_->saveFolders.last(), Folder(QStringLiteral("frames")));
  QVERIFY(dialogs_->errors.isEmpty());
}

void GifSaveTest::openedFileIsNotOverwritten() {
  const QString source = WriteGif(QStringLiteral("keep.gif"));
  const QByteArray before = ContentOf(source);
  Load(source);
  ui_->Button("BDelFrame")->click();
  // The same file by another spelling of its path.
  for (const QString& name : {source, dir_->path() + QStringLiteral("/./keep.gif")}) {
    const qsizetype errors = dialogs_->errors.size();
    SaveAs(name);
    QCOMPARE(dialogs_->errors.size(), errors + 1);
    QVERIFY2(dialogs_->errors.last().contains(QStringLiteral("исходный файл GIF")), qPrintable(dialogs_->errors.last()));
    QCOMPARE(dialogs_->errorCaptions.last(), QApplication::applicationDisplayName());
    QCOMPARE(ContentOf(source), before);
  }
  // A folder that is not there: the write fails with a message, nothing is
  // left behind, and the window goes on.
  const QString nowhere = dir_->filePath(QStringLiteral("no/such/folder/out.gif"));
  SaveAs(nowhere);
  QCOMPARE(dialogs_->errors.size(), 3);
  QVERIFY(!QFile::exists(nowhere));
  const QString fine = dir_->filePath(QStringLiteral("fine.gif"));
  SaveAs(fine);
  QCOMPARE(ShownByFile(fine).frames.size(), std::size_t{2});
  QCOMPARE(dialogs_->errors.size(), 3);
}

void GifSaveTest::sixthFormatTakesTheFreePlace() {
  TRadioGroup* formats = ui_->Radio("RGFmt");
  QCOMPARE(formats->Items(), (QStringList{QStringLiteral("EMS (M)"), QStringLiteral("EMA (M)"), QStringLiteral("BMP"),
                                          QStringLiteral("WBMP"), QStringLiteral("EMS (SE)"), QStringLiteral("GIF")}));
  QCOMPARE(formats->Columns(), 3);
  // The five formats where a group of five puts them; "GIF" under
  // "EMS (SE)", beside "WBMP".
  TRadioGroup five(nullptr);
  five.setTitle(formats->title());
  five.setGeometry(formats->geometry());
  five.SetColumns(3);
  five.SetItems(formats->Items().mid(0, 5));
  for (int i = 0; i < 5; ++i) QCOMPARE(formats->Button(i)->geometry(), five.Button(i)->geometry());
  QCOMPARE(formats->Button(5)->x(), formats->Button(4)->x());
  QCOMPARE(formats->Button(5)->y(), formats->Button(3)->y());
  QCOMPARE(formats->Button(5)->size(), formats->Button(4)->size());
  QVERIFY(!formats->Button(5)->toolTip().isEmpty());

  // Each item sets its format; the start item stays "EMA (M)".
  QCOMPARE(formats->ItemIndex(), 1);
  const ExportFormat expected[] = {ExportFormat::kEmsM, ExportFormat::kEmaM, ExportFormat::kBmp,
                                   ExportFormat::kWbmp, ExportFormat::kEmsSe, ExportFormat::kGif};
  for (int i = 5; i >= 0; --i) {
    formats->Button(i)->click();
    QCOMPARE(window_->CurrentExportSettings().format, expected[i]);
  }
}

void GifSaveTest::sixthFormatExportsOneAnimatedGif() {
  const QString source = WriteGif(QStringLiteral("anim.gif"));
  const Shown original = ShownByFile(source);
  Load(source);
  ui_->Radio("RGFmt")->Button(5)->click();
  ui_->Radio("RGColor")->Button(0)->click();  // "Как есть": the source's colours
  dialogs_->saveAnswer = dir_->filePath(QStringLiteral("result"));
  ui_->Button("BSavFrame")->click();
  QVERIFY(dialogs_->errors.isEmpty());
  QCOMPARE(dialogs_->saveFilters.last(), QStringLiteral("GIF|*.gif"));
  QVERIFY(dialogs_->questionTexts.isEmpty());  // no width question
  const Shown all = ShownByFile(dir_->filePath(QStringLiteral("result.gif")));
  QCOMPARE(all.width, 12);
  QCOMPARE(all.height, 8);
  QVERIFY(all.frames == original.frames);
  QCOMPARE(all.delays, (std::vector<int>{100, 200, 350}));

  // "Один" with margins: one frame of the result's size, in two colours.
  ui_->Radio("RGPack")->Button(0)->click();
  ui_->Spin("SpinEit")->SetValue(2);
  ui_->Spin("CSELeft")->SetValue(3);
  ui_->Spin("CSEDown")->SetValue(-2);
  ui_->Radio("RGColor")->Button(3)->click();  // "2"
  dialogs_->saveAnswer = dir_->filePath(QStringLiteral("one"));
  ui_->Button("BSavFrame")->click();
  QVERIFY(dialogs_->errors.isEmpty());
  const Shown one = ShownByFile(dir_->filePath(QStringLiteral("one.gif")));
  QCOMPARE(one.frames.size(), std::size_t{1});
  QCOMPARE(one.width, 15);
  QCOMPARE(one.height, 6);
  QCOMPARE(ui_->Edit("EPropsR")->text(), QStringLiteral("15x6"));
  QCOMPARE(QDir(dir_->path()).entryList({QStringLiteral("one*")}, QDir::Files), QStringList{"one.gif"});

  // The name the dialog proposes, taken as it is, leads to the opened file
  // itself: refused, the file kept.
  const QByteArray before = ContentOf(source);
  dialogs_->saveAnswer.reset();
  ui_->Button("BSavFrame")->click();
  QCOMPARE(dialogs_->saveNames.last(), QStringLiteral("anim"));
  dialogs_->saveAnswer = QFileInfo(source).absolutePath() + QLatin1Char('/') + dialogs_->saveNames.last();
  ui_->Button("BSavFrame")->click();
  QCOMPARE(dialogs_->errors.size(), 1);
  QVERIFY2(dialogs_->errors.last().contains(QStringLiteral("исходный файл GIF")), qPrintable(dialogs_->errors.last()));
  QCOMPARE(ContentOf(source), before);
}

// A file whose name has bytes that are no UTF-8: the save dialogs propose
// its name with those bytes, and a chosen name is written with its bytes;
// no file of another name (U+FFFD in place of the bytes) appears.
void GifSaveTest::nameOfBytesThatAreNoUtf8IsKept() {
  const std::string folder = QFile::encodeName(dir_->path()).toStdString();
  const auto entries = [&folder] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  };
  const std::string source = folder + "/bad\xFFname.gif";
  const test::Bytes bytes = PatchedGif();
  std::ofstream(source, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  window_->LoadGifFile(FileNameFromBytes(source));
  QVERIFY(dialogs_->errors.isEmpty());

  dialogs_->saveAnswer.reset();
  ui_->Item("MMMSaveGif")->trigger();
  QCOMPARE(FileNameBytes(dialogs_->saveNames.last()), std::string("bad\xFFname.gif"));
  QCOMPARE(FileNameBytes(dialogs_->saveFolders.last()), folder);
  ui_->Button("BSavFrame")->click();
  QCOMPARE(FileNameBytes(dialogs_->saveNames.last()), std::string("bad\xFFname"));
  QCOMPARE(FileNameBytes(dialogs_->saveFolders.last()), folder);

  // The proposed name taken as it is: the opened file itself, refused.
  dialogs_->saveAnswer = FileNameFromBytes(source);
  ui_->Item("MMMSaveGif")->trigger();
  QCOMPARE(dialogs_->errors.size(), 1);
  QCOMPARE(entries(), (std::set<std::string>{"bad\xFFname.gif"}));

  // Another name with such bytes, with and without its extension.
  for (const std::string& chosen : {std::string("copy\xFE.gif"), std::string("copy\xFD")}) {
    dialogs_->saveAnswer = FileNameFromBytes(folder + "/" + chosen);
    ui_->Item("MMMSaveGif")->trigger();
  }
  QCOMPARE(dialogs_->errors.size(), 1);
  QCOMPARE(entries(), (std::set<std::string>{"bad\xFFname.gif", "copy\xFE.gif", "copy\xFD.gif"}));
  TGIFImage written;
  OpenPictureFile(written, folder + "/copy\xFE.gif");
  QCOMPARE(written.Count(), 3);
  // The folder of the last GIF saved, with its bytes, is proposed next.
  ui_->Item("MMMSaveGif")->trigger();
  QCOMPARE(FileNameBytes(dialogs_->saveFolders.last()), folder);
}

void GifSaveTest::phonePreviewShowsTheGifFrames() {
  Load(WriteGif(QStringLiteral("phone.gif")));
  ui_->Radio("RGFmt")->Button(5)->click();
  ui_->Item("MMRPreview")->trigger();
  auto* preview = window_->findChild<TFormPhonePreview*>(QStringLiteral("FormPhonePreview"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview));
  QTRY_VERIFY(preview->UpToDate());
  QVERIFY2(preview->LReason->text().isEmpty(), qPrintable(preview->LReason->text()));
  QCOMPARE(preview->Preview().frames.size(), std::size_t{3});
  QCOMPARE(preview->LBFiles->count(), 1);
  QVERIFY(preview->LBFiles->item(0)->text().startsWith(QStringLiteral("preview.gif: ")));
  QCOMPARE(preview->Preview().totalBytes, preview->Preview().files.at(0).bytes);
  QCOMPARE(preview->PBPhone->Picture().size(), QSize(12, 8));
  // "2": the frames in black and white.
  const QImage last = [&] {
    const PhonePreview& shown = preview->Preview();
    const TBitmap& bitmap = shown.frames.back().picture;
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x) {
        const TColor c = bitmap.Canvas().Pixel(x, y);
        image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
      }
    }
    return image;
  }();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 12; ++x) {
      const QRgb pixel = last.pixel(x, y);
      QVERIFY(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255));
    }
  }
  preview->close();
}


// "Разжать" then "Сохранить как GIF…" of the cases where transparency once
// was a colour: the file, read by giflib and composed as a browser does,
// shows what the original shows, transparent pixels transparent.
void GifSaveTest::unpackedAndSavedShowsWhatBrowsersShow() {
  int n = 0;
  for (const test::Case& c : test::CraftedCases()) {
    const std::optional<test::ReadCase> read = test::ReadAlike(c);
    QVERIFY2(read.has_value(), c.name.c_str());
    const QString source = WriteTestFile(*dir_, QStringLiteral("case%1.gif").arg(n), c.gif);
    Load(source);
    ui_->Button("BUPackGif")->click();
    QVERIFY2(!ui_->Button("BUPackGif")->isEnabled(), c.name.c_str());
    const QString saved = dir_->filePath(QStringLiteral("saved%1.gif").arg(n++));
    SaveAs(saved);
    QVERIFY2(dialogs_->errors.isEmpty(), qPrintable(dialogs_->errors.join('\n')));
    const QByteArray bytes = ContentOf(saved);
    const test::GiflibResult back = test::GiflibDecode(test::Bytes(bytes.begin(), bytes.end()));
    QVERIFY2(back.complete, c.name.c_str());
    const auto shown = test::GiflibCompose(back);
    QVERIFY2(shown.has_value(), c.name.c_str());
    QVERIFY2(*shown == read->browser, c.name.c_str());
  }
}

}  // namespace vestrin::app

QTEST_MAIN(vestrin::app::GifSaveTest)
#include "gif_save_test.moc"
