#pragma once
// The window's document: the GIF image that every command works on and
// every view shows. The window holds one for its whole life; a load puts a
// freshly read image in place of the one it held. Views follow Changed and
// read the image when they need it.

#include <QObject>
#include <QUndoStack>
#include <cstdint>
#include <memory>

namespace vestrin {
class TGIFImage;
}

namespace vestrin::app {

class GifDocument : public QObject {
  Q_OBJECT

 public:
  // Starts empty: no frames, screen size 0 × 0.
  explicit GifDocument(QObject* parent = nullptr);
  ~GifDocument() override;

  TGIFImage& Image() { return *image_; }
  const TGIFImage& Image() const { return *image_; }

  // Takes `image` in place of the image held, which goes with the history
  // of its edits; a null image changes nothing.
  void Replace(std::unique_ptr<TGIFImage> image);

  // The edits of the image that can be undone and redone, one stack of
  // DocumentCommand (app/document_commands.h). Every edit of the frames
  // goes through it, so that undo and redo find the image as each command
  // left it.
  QUndoStack& History() { return history_; }
  // Bytes of memory that the history keeps for its commands.
  std::int64_t HistoryBytes() const;

  // Grows with each Replace: with the image's Revision() it tells whether
  // what was worked out from the frames is still valid.
  std::uint64_t Replacements() const { return replacements_; }

 signals:
  // After every change notice of the image (its current frame moved, a
  // frame deleted, the frames rebuilt) and after Replace.
  void Changed();

 private:
  void Follow();

  std::unique_ptr<TGIFImage> image_;
  // Goes before the image, which its commands' kept frames name as their
  // owner.
  QUndoStack history_;
  std::uint64_t replacements_ = 0;
};

}  // namespace vestrin::app
