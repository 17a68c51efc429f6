#pragma once
// The animation view of the "Оригинал" group: owns the GIF document (a load
// hands it a new one, see SetImage), shows its current frame after every
// change notification, and plays the frames in order, each for its delay
// (50 ms at least, 10 s at most), over and over, when Animate is on and there
// are two frames or more. While playing it keeps its own frame counter and
// changes neither the document's FrameIndex nor anything else of the window. Stretch draws the picture over the whole
// view; otherwise Center puts it in the middle at its size. Transparent
// pixels, and an empty document, show the parent's background.

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "compose/animation_canvas.h"
#include "gif/gif_image.h"

namespace vestrin::app {

class TRxGIFAnimator : public QWidget {
  Q_OBJECT

 public:
  explicit TRxGIFAnimator(QWidget* parent = nullptr);
  ~TRxGIFAnimator() override;

  TGIFImage& Image() { return *image_; }
  // Takes `image` as its document in place of the one it had, which goes;
  // shows it as after a change notification.
  void SetImage(std::unique_ptr<TGIFImage> image);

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

 signals:
  // After every change notice of the document, and when it is replaced.
  void DocumentChanged();

 public:

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Shows the document's current frame afresh, after its change notice.
  void ImageChanged();
  void Tick();
  void Schedule();
  void Render();

  std::unique_ptr<TGIFImage> image_;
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
