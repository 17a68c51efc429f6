#include "app/animation_view.h"

#include <QPainter>
#include <algorithm>

#include "app/event_guard.h"

namespace vestrin::app {

TRxGIFAnimator::TRxGIFAnimator(QWidget* parent) : QWidget(parent), image_(std::make_unique<TGIFImage>()) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  image_->OnChange = [this](TGraphic&) { ImageChanged(); };
}

TRxGIFAnimator::~TRxGIFAnimator() { image_->OnChange = nullptr; }

void TRxGIFAnimator::SetImage(std::unique_ptr<TGIFImage> image) {
  if (!image) return;
  image_->OnChange = nullptr;
  image_ = std::move(image);
  image_->OnChange = [this](TGraphic&) { ImageChanged(); };
  ImageChanged();
}

int TRxGIFAnimator::FrameDelay(int animateInterval) { return std::clamp(animateInterval, 50, 10000); }

void TRxGIFAnimator::ImageChanged() {
  errorReported_ = false;
  canvas_.Reset();
  shown_ = image_->Count() > 0 ? std::clamp(image_->FrameIndex(), 0, image_->Count() - 1) : -1;
  dirty_ = true;
  update();
  if (animate_) Schedule();
  emit DocumentChanged();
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
  if (!animate_ || image_->Count() < 2 || shown_ < 0 || shown_ >= image_->Count()) {
    timer_.stop();
    return;
  }
  timer_.start(FrameDelay(image_->Frames(shown_).AnimateInterval()));
}

void TRxGIFAnimator::Tick() {
  if (image_->Count() < 2) return;
  shown_ = (shown_ + 1) % image_->Count();
  dirty_ = true;
  update();
  Schedule();
}

void TRxGIFAnimator::Render() {
  dirty_ = false;
  const std::string failure = RunCatching([this] {
    canvas_.Show(*image_, shown_);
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
    painter.drawImage(QPoint((width() - picture_.width()) / 2, (height() - picture_.height()) / 2), picture_);
  } else {
    painter.drawImage(QPoint(0, 0), picture_);
  }
}

}  // namespace vestrin::app
