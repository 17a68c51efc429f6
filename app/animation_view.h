#pragma once
// The animation view of the "Оригинал" group: follows the window's document
// (see SetDocument), shows its current frame after every change of it, and
// plays the frames in order, each for its delay (50 ms at least, 10 s at
// most), over and over, when Animate is on and there are two frames or more.
// While playing it keeps its own frame counter and changes neither the
// document's FrameIndex nor anything else of the window. Stretch draws the
// picture over the whole view; otherwise Center puts it in the middle at its
// size. Transparent pixels, and an empty document, show the parent's
// background.

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "app/gif_document.h"
#include "compose/animation_canvas.h"

namespace vestrin::app {

class TRxGIFAnimator : public QWidget {
  Q_OBJECT

 public:
  explicit TRxGIFAnimator(QWidget* parent = nullptr);

  // Shows `document` and follows its changes from now on; without one the
  // view shows only its background.
  void SetDocument(GifDocument* document);

  bool Animate() const { return animate_; }
  void SetAnimate(bool value);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  bool Center() const { return center_; }
  void SetCenter(bool value);

  // Whether the frame timer runs (Animate on and two frames or more).
  bool Playing() const { return timer_.isActive(); }
  // The frame the view shows, -1 for none.
  int ShownFrame() const { return shown_; }
  // The picture as last drawn, ARGB with transparent pixels (tests and tools).
  QImage Picture();

  // Receives a failure to show a frame (a frame that cannot be decoded),
  // once until the document changes.
  std::function<void(const std::string& message)> OnError;

  static int FrameDelay(int animateInterval);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Shows the document's current frame afresh, after its change notice.
  void DocumentChanged();
  // The document's image; none without a document.
  TGIFImage* Image() const;
  // The frames of the document; none without one.
  int FrameCount() const;
  void Tick();
  void Schedule();
  void Render();

  QPointer<GifDocument> document_;
  AnimationCanvas canvas_;
  QImage picture_;
  QTimer timer_;
  int shown_ = -1;
  bool dirty_ = true;
  bool animate_ = false;
  bool stretch_ = false;
  bool center_ = true;
  bool errorReported_ = false;
};

}  // namespace vestrin::app
