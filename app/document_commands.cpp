#include "app/document_commands.h"

#include <utility>

#include "app/gif_document.h"
#include "gif/edit_records.h"
#include "gif/gif_image.h"

namespace vestrin::app {

DocumentCommand::DocumentCommand(GifDocument& document, const QString& text) : document_(document) {
  setText(text);
}

// --- DeleteFrameCommand ----------------------------------------------------

DeleteFrameCommand::DeleteFrameCommand(GifDocument& document, std::unique_ptr<FrameDeletion> deletion,
                                       int spinBefore, int spinAfter, ShowFrame show, const QString& text)
    : DocumentCommand(document, text),
      deletion_(std::move(deletion)),
      spinBefore_(spinBefore),
      spinAfter_(spinAfter),
      show_(std::move(show)) {}

DeleteFrameCommand::~DeleteFrameCommand() = default;

void DeleteFrameCommand::undo() {
  TGIFImage& image = document_.Image();
  deletion_->Undo(image);
  show_(spinBefore_);
  // The spin moved the document's current frame to its value; before the
  // deletion the two could differ (a load keeps the spin's value).
  image.SetFrameIndex(deletion_->Before().frameIndex);
}

void DeleteFrameCommand::redo() {
  if (!pushed_) {
    pushed_ = true;
    return;
  }
  deletion_->Redo(document_.Image());
  show_(spinAfter_);
}

std::int64_t DeleteFrameCommand::KeptBytes() const { return deletion_->KeptBytes(); }

// --- UnpackCommand ---------------------------------------------------------

UnpackCommand::UnpackCommand(GifDocument& document, std::unique_ptr<FramePicturesRecord> before, Controls controls,
                             Unpack unpack, ShowControls show, const QString& text)
    : DocumentCommand(document, text),
      before_(std::move(before)),
      controls_(controls),
      unpack_(std::move(unpack)),
      show_(std::move(show)) {}

UnpackCommand::~UnpackCommand() = default;

bool UnpackCommand::PrepareRedo() {
  if (prepared_ || before_) return true;
  auto before = std::make_unique<FramePicturesRecord>(document_.Image());
  if (!unpack_()) return false;
  before_ = std::move(before);
  prepared_ = true;
  return true;
}

void UnpackCommand::undo() {
  if (!before_) return;
  before_->Restore(document_.Image());
  // Nothing of the frames' former pictures is needed any more: a redo
  // records the document again before it unpacks.
  before_.reset();
  prepared_ = false;
  show_(controls_);
}

void UnpackCommand::redo() {
  if (!pushed_) {
    pushed_ = true;
    return;
  }
  // A redo that QUndoStack runs on its own unpacks here; stopped, it leaves
  // the document and the controls as they are.
  if (!prepared_ && !PrepareRedo()) return;
  prepared_ = false;
  show_(Controls{false, false});
}

std::int64_t UnpackCommand::KeptBytes() const { return before_ ? before_->KeptBytes() : 0; }

}  // namespace vestrin::app
