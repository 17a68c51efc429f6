/*
 * Plays and draws the frames of a document. A change of the document or a timer tick chooses
 * shown_ and sets dirty_; the decoding waits until the next paint or Picture() call, where
 * Render() turns that frame into picture_. Several changes between two paints thus cost one
 * rendering.
 */
#include "app/animation_view.h"

#include <QPainter>
#include <algorithm>

#include "app/event_guard.h"
#include "gif/gif_image.h"

namespace vestrin::app {

TRxGIFAnimator::TRxGIFAnimator(QWidget* parent) : QWidget(parent) {
  // Frames differ in their delays, so the timer fires once and Schedule() starts it again with the
  // delay of the new frame.
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void TRxGIFAnimator::SetDocument(GifDocument* document) {
  if (document_ != nullptr) disconnect(document_, nullptr, this, nullptr);
  document_ = document;
  if (document_ != nullptr) connect(document_, &GifDocument::Changed, this, &TRxGIFAnimator::DocumentChanged);
  DocumentChanged();
}

TGIFImage* TRxGIFAnimator::Image() const {
  // The QPointer turns null when the document is destroyed, so the view then behaves as if it had
  // none.
  GifDocument* document = document_.data();
  return document != nullptr ? &document->Image() : nullptr;
}

int TRxGIFAnimator::FrameCount() const {
  const TGIFImage* image = Image();
  return image != nullptr ? image->Count() : 0;
}

// A delay of 0 becomes 50 and one of 60000 becomes 10000, so a frame without a delay can't make
// the timer spin.
int TRxGIFAnimator::FrameDelay(int animateInterval) { return std::clamp(animateInterval, 50, 10000); }

void TRxGIFAnimator::DocumentChanged() {
  errorReported_ = false;
  canvas_.Reset();
  const TGIFImage* image = Image();
  const int count = image != nullptr ? image->Count() : 0;
  // The index is held within the frames: with 3 frames, an index of 5 shows frame 2.
  shown_ = count > 0 ? std::clamp(image->FrameIndex(), 0, count - 1) : -1;
  dirty_ = true;
  update();
  if (animate_) Schedule();
}

void TRxGIFAnimator::SetAnimate(bool value) {
  animate_ = value;
  if (animate_) {
    Schedule();
  } else {
    timer_.stop();
  }
}

void TRxGIFAnimator::SetStretch(bool value) {
  stretch_ = value;
  update();
}

void TRxGIFAnimator::SetCenter(bool value) {
  center_ = value;
  update();
}

void TRxGIFAnimator::Schedule() {
  TGIFImage* image = Image();
  const int count = image != nullptr ? image->Count() : 0;
  if (!animate_ || image == nullptr || count < 2 || shown_ < 0 || shown_ >= count) {
    timer_.stop();
    return;
  }
  timer_.start(FrameDelay(image->Frames(shown_).AnimateInterval()));
}

void TRxGIFAnimator::Tick() {
  const int count = FrameCount();
  if (count < 2) return;
  // After the last frame comes the first: with 4 frames, (3 + 1) % 4 is 0.
  shown_ = (shown_ + 1) % count;
  dirty_ = true;
  update();
  Schedule();
}

void TRxGIFAnimator::Render() {
  // Cleared before the attempt, so a frame that fails isn't decoded again at every repaint.
  dirty_ = false;
  const std::string failure = RunCatching([this] {
    TGIFImage* image = Image();
    if (image == nullptr) {
      picture_ = QImage();
      return;
    }
    canvas_.Show(*image, shown_);
    if (canvas_.Shown() < 0) {
      picture_ = QImage();
      return;
    }
    // A deep copy: the canvas goes on changing while the picture is shown.
    picture_ = QImage(reinterpret_cast<const uchar*>(canvas_.Pixels().data()), canvas_.Width(),
                      canvas_.Height(), canvas_.Width() * 4, QImage::Format_ARGB32)
                   .copy();
  });
  if (failure.empty()) return;
  picture_ = QImage();
  if (!errorReported_ && OnError) {
    errorReported_ = true;
    OnError(failure);
  }
}

QImage TRxGIFAnimator::Picture() {
  if (dirty_) Render();
  return picture_;
}

void TRxGIFAnimator::paintEvent(QPaintEvent* /*event*/) {
  if (dirty_) Render();
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Window));
  if (picture_.isNull()) return;
  if (stretch_) {
    painter.drawImage(rect(), picture_);
  } else if (center_) {
    // A picture larger than the view gets a negative offset and is cut at both sides: (100 - 140)
    // / 2 is -20.
    painter.drawImage(QPoint((width() - picture_.width()) / 2, (height() - picture_.height()) / 2), picture_);
  } else {
    painter.drawImage(QPoint(0, 0), picture_);
  }
}

}  // namespace vestrin::app
