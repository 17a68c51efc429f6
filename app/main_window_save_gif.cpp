// "&Главное" → "Сохранить как GIF…": the document as it stands (frames
// deleted, rebuilt by "Разжать", or as opened) written as one GIF file.

#include <QAction>
#include <memory>
#include <optional>
#include <string>

#include "app/file_names.h"
#include "app/gif_document.h"
#include "app/main_window.h"
#include "app/window_dialogs.h"
#include "export/gif_save.h"
#include "gif/gif_image.h"
#include "gifwrite/frame_quantizer.h"

namespace vestrin::app {

namespace {

// The kind of save whose folder the settings keep for this command.
const QString kGifSaveKind = QStringLiteral("gif");

}  // namespace

void TFormM7Main::UpdateSaveGifItem() { MMMSaveGif->setEnabled(Image().Count() > 0); }

void TFormM7Main::MMMSaveGifClick(QObject* /*sender*/) {
  // The folder of the last GIF saved, else that of the file shown; the name
  // of the file shown with ".gif" in place of its extension.
  // Every byte of the names is kept (file_names.h).
  QString folder = settings_.SaveFolder(kGifSaveKind);
  if (folder.isEmpty() && !openedFile_.isEmpty()) folder = FolderOfFileName(AbsoluteFileName(openedFile_));
  const QString proposed = openedFile_.isEmpty() ? QString() : BaseOfFileName(openedFile_) + QStringLiteral(".gif");
  const std::optional<QString> chosen = dialogs_->SaveFileName(QStringLiteral("GIF|*.gif"), folder, proposed);
  if (!chosen || chosen->isEmpty()) return;
  // A name typed without an extension gets the format's.
  QString fileName = *chosen;
  const QString leaf = LeafOfFileName(fileName);
  const qsizetype dot = leaf.lastIndexOf(QLatin1Char('.'));
  if (dot < 0 || dot + 1 == leaf.size()) fileName += QStringLiteral(".gif");

  // Frames never changed go out as read; the file replaces an old one only
  // once it is whole, and the file the document was read from is refused.
  // Pictures of more than 256 colours (an imported photograph, frames
  // rebuilt from several local tables) are quantized in a copy that shares
  // the other frames: the document itself keeps its colours.
  const std::unique_ptr<TGIFImage> saved = Image().SharedCopy();
  QuantizeFramesForGif(*saved, DitherMode::kNone);
  SaveDocumentGif(*saved, FileNameBytes(fileName));
  settings_.FileSaved(kGifSaveKind, fileName);
}

}  // namespace vestrin::app
