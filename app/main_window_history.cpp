// The history of the document's edits in the window: the menu "&Правка"
// with undo and redo, the commands that "X" and "Разжать" leave in the
// history, and how the controls follow an undo or a redo.

#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUndoStack>
#include <utility>

#include "app/controls/spin_edit.h"
#include "app/document_commands.h"
#include "app/event_guard.h"
#include "app/gif_document.h"
#include "app/main_window.h"
#include "gif/edit_records.h"
#include "gif/gif_image.h"

namespace vestrin::app {

namespace {

// The platform's shortcuts for `key`, then each of `more` that they lack.
QList<QKeySequence> ShortcutsOf(QKeySequence::StandardKey key, std::initializer_list<QKeySequence> more) {
  QList<QKeySequence> keys = QKeySequence::keyBindings(key);
  for (const QKeySequence& extra : more) {
    if (!keys.contains(extra)) keys << extra;
  }
  return keys;
}

}  // namespace

void TFormM7Main::CreateEditMenu() {
  MMEdit = MyMainMenu->addMenu(tr("&Правка"));
  MMEdit->setObjectName(QStringLiteral("MMEdit"));
  MMEUndo = MMEdit->addAction(tr("&Отменить"));
  MMEUndo->setObjectName(QStringLiteral("MMEUndo"));
  MMEUndo->setShortcuts(ShortcutsOf(QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}));
  MMERedo = MMEdit->addAction(tr("&Повторить"));
  MMERedo->setObjectName(QStringLiteral("MMERedo"));
  MMERedo->setShortcuts(ShortcutsOf(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                         QKeySequence(Qt::CTRL | Qt::Key_Y)}));
  // Wherever the focus is in the window, menus closed. A text being typed
  // in a spin edit claims its own undo and redo keys before the window
  // sees them.
  addActions({MMEUndo, MMERedo});
  connect(MMEUndo, &QAction::triggered, this, [this] { RunHandler([this] { MMEUndoClick(MMEUndo); }); });
  connect(MMERedo, &QAction::triggered, this, [this] { RunHandler([this] { MMERedoClick(MMERedo); }); });
  QUndoStack& history = document_->History();
  connect(&history, &QUndoStack::indexChanged, this, [this] { UpdateHistoryItems(); });
  connect(&history, &QUndoStack::canRedoChanged, this, [this] { UpdateHistoryItems(); });
  UpdateHistoryItems();
}

void TFormM7Main::UpdateHistoryItems() {
  const QUndoStack& history = document_->History();
  MMEUndo->setEnabled(history.canUndo());
  MMEUndo->setText(history.canUndo() ? tr("&Отменить %1").arg(history.undoText()) : tr("&Отменить"));
  MMERedo->setEnabled(history.canRedo());
  MMERedo->setText(history.canRedo() ? tr("&Повторить %1").arg(history.redoText()) : tr("&Повторить"));
}

void TFormM7Main::MMEUndoClick(QObject* /*sender*/) {
  if (!document_->History().canUndo()) return;
  document_->History().undo();
}

void TFormM7Main::MMERedoClick(QObject* /*sender*/) {
  QUndoStack& history = document_->History();
  if (!history.canRedo()) return;
  // The stack owns its commands and hands them out read-only; the command
  // to redo does its work that can fail or be stopped before the stack
  // moves.
  auto* next = const_cast<DocumentCommand*>(dynamic_cast<const DocumentCommand*>(history.command(history.index())));
  if (next != nullptr && !next->PrepareRedo()) return;
  history.redo();
}

void TFormM7Main::ShowFrameEdit(int spinValue) {
  // The delete handler's steps after the deletion, the spin at the value
  // that it had then. The screen size may have changed with the frames: a
  // result of another size than the one painted last leaves nothing of it
  // behind, so that an undo shows the preview as it was.
  ClearPreviewIfResized();
  UpdateFrameSpin();
  if (Image().Count() > 0) SpinEit->SetValue(spinValue);
  SpinEitChange(SpinEit);
}

void TFormM7Main::RecordDeletion(std::unique_ptr<FrameDeletion> deletion, int spinBefore) {
  const int index = deletion->Index();
  document_->History().push(new DeleteFrameCommand(*document_, std::move(deletion), spinBefore, SpinEit->Value(),
                                                   [this](int spinValue) { ShowFrameEdit(spinValue); },
                                                   tr("удаление кадра %1").arg(index)));
}

void TFormM7Main::RecordUnpack(std::unique_ptr<FramePicturesRecord> before, bool unpackEnabled, bool optimization) {
  document_->History().push(new UnpackCommand(
      *document_, std::move(before), UnpackCommand::Controls{unpackEnabled, optimization},
      [this] { return RunUnpack(); },
      [this](const UnpackCommand::Controls& controls) {
        BUPackGif->setEnabled(controls.unpackEnabled);
        CBFull->setChecked(controls.optimization);
      },
      tr("«Разжать»")));
}

}  // namespace vestrin::app
