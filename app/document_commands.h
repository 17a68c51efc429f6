#pragma once
// The edits of the window's document as commands of its history
// (GifDocument::History()): deleting a frame and unpacking the animation.
// A command is pushed once its handler has done the edit and set the
// controls; undoing it brings the document and the controls back to what
// they were before, redoing it to what the handler left. The window tells
// each command how it shows its controls, the way the handler did after the
// edit.

#include <QString>
#include <QUndoCommand>
#include <cstdint>
#include <functional>
#include <memory>

namespace vestrin {
class FrameDeletion;
class FramePicturesRecord;
}  // namespace vestrin

namespace vestrin::app {

class GifDocument;

class DocumentCommand : public QUndoCommand {
 public:
  DocumentCommand(GifDocument& document, const QString& text);

  // The work of a redo that can fail or be stopped, done before
  // QUndoStack::redo(), which then only finishes the edit. False when it was
  // stopped: the document is as it was and the stack must stay where it is.
  // Errors pass to the caller, the document as it was.
  virtual bool PrepareRedo() { return true; }

  // Bytes of memory that the command keeps to undo or redo its edit.
  virtual std::int64_t KeptBytes() const = 0;

 protected:
  GifDocument& document_;
  // QUndoStack::push() runs redo() on an edit that its handler has done.
  bool pushed_ = false;
};

// "X": a frame deleted. The frame is kept aside while it is deleted (its
// encoded data, and its bitmap only when that is its only picture).
class DeleteFrameCommand final : public DocumentCommand {
 public:
  // Shows the frame spin at a value, as the delete handler does after the
  // deletion: the spin ranged to the frames, the current frame and the
  // preview following it.
  using ShowFrame = std::function<void(int spinValue)>;

  // `deletion` has been done; the spin showed `spinBefore` before it and
  // shows `spinAfter` now.
  DeleteFrameCommand(GifDocument& document, std::unique_ptr<FrameDeletion> deletion, int spinBefore, int spinAfter,
                     ShowFrame show, const QString& text);
  ~DeleteFrameCommand() override;

  void undo() override;
  void redo() override;
  std::int64_t KeptBytes() const override;

 private:
  std::unique_ptr<FrameDeletion> deletion_;
  int spinBefore_;
  int spinAfter_;
  ShowFrame show_;
};

// "Разжать": every frame rebuilt as a picture of the whole screen. While
// the edit is done the command keeps what the frames were before it: their
// encoded data, not their decoded pictures, which come back by decoding when
// they are asked for. A redo runs the unpack again.
class UnpackCommand final : public DocumentCommand {
 public:
  // The states of "Разжать" and "Поддерживать оптимизацию".
  struct Controls {
    bool unpackEnabled = true;
    bool optimization = true;
  };
  using ShowControls = std::function<void(const Controls&)>;
  // Runs the unpack on the document as the window's handler does (with its
  // progress): false when the user stopped it, the document then as it was.
  using Unpack = std::function<bool()>;

  // The unpack has been done; `before` is the document as it was before it,
  // `controls` the states of the two controls then (the handler turned both
  // off).
  UnpackCommand(GifDocument& document, std::unique_ptr<FramePicturesRecord> before, Controls controls,
                Unpack unpack, ShowControls show, const QString& text);
  ~UnpackCommand() override;

  bool PrepareRedo() override;
  void undo() override;
  void redo() override;
  std::int64_t KeptBytes() const override;

 private:
  std::unique_ptr<FramePicturesRecord> before_;
  Controls controls_;
  Unpack unpack_;
  ShowControls show_;
  // PrepareRedo has run the unpack for the coming redo().
  bool prepared_ = false;
};

}  // namespace vestrin::app
