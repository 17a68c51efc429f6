/*
 * Shows a trial export frame by frame and keeps it in step with the document. A change marks the
 * preview stale; Rebuild then makes the first frame on the window's thread and, for a longer
 * range, hands a copy of the document to the worker. The worker's result returns as a queued call
 * to TakeCounted, which takes it only if it answers the latest request. Both paths replace the
 * preview, its pictures and the playback together, because the playback's frame number indexes the
 * pictures. Hiding the window stops the timer and the worker; showing it resumes or rebuilds.
 */
#include "app/phone_preview_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QMetaObject>
#include <exception>
#include <utility>

#include "app/bitmap_image.h"
#include "app/error_translation.h"
#include "app/gif_document.h"
#include "gif/gif_image.h"
#include "imaging/error.h"

namespace vestrin::app {

namespace {

QImage ImageOf(const TBitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  DrawBitmap(image, QPoint(0, 0), bitmap);
  return image;
}

}  // namespace

PhoneScreen::PhoneScreen(QWidget* parent) : QWidget(parent) {}

// The scroll area leaves its widget's size alone by default, so the screen resizes itself when the
// picture's size changes. A null picture has size 0 × 0 and shrinks it to nothing.
void PhoneScreen::SetPicture(const QImage& picture) {
  const bool resized = picture.size() != picture_.size();
  picture_ = picture;
  if (resized) resize(sizeHint());
  update();
}

void PhoneScreen::SetZoom(int zoom) {
  zoom_ = zoom;
  resize(sizeHint());
  update();
}

QSize PhoneScreen::sizeHint() const { return picture_.size() * zoom_; }

void PhoneScreen::paintEvent(QPaintEvent* /*event*/) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  // Without smoothing every pixel of the file becomes a zoom × zoom square.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(QPoint(0, 0), picture_.size() * zoom_), picture_);
}

TFormPhonePreview::TFormPhonePreview(GifDocument& document, std::function<ExportSettings()> settings, QWidget* parent)
    : QWidget(parent, Qt::Window), document_(document), settings_(std::move(settings)) {
  setObjectName(QStringLiteral("FormPhonePreview"));
  setWindowTitle(tr("Просмотр на телефоне"));

  LZoom = new QLabel(tr("Масштаб:"), this);
  LZoom->setObjectName(QStringLiteral("LZoom"));
  SEZoom = new QSpinBox(this);
  SEZoom->setObjectName(QStringLiteral("SEZoom"));
  SEZoom->setRange(1, kMaxZoom);
  SEZoom->setValue(2);
  SEZoom->setPrefix(QStringLiteral("×"));
  LZoom->setBuddy(SEZoom);
  LFrame = new QLabel(this);
  LFrame->setObjectName(QStringLiteral("LFrame"));

  PBPhone = new PhoneScreen;
  PBPhone->setObjectName(QStringLiteral("PBPhone"));
  // The spin box got its value before its signal is connected below, so the first zoom is passed
  // by hand.
  PBPhone->SetZoom(SEZoom->value());
  SBPhone = new QScrollArea(this);
  SBPhone->setObjectName(QStringLiteral("SBPhone"));
  SBPhone->setAlignment(Qt::AlignCenter);
  SBPhone->setWidget(PBPhone);
  SBPhone->setMinimumSize(160, 120);

  LReason = new QLabel(this);
  LReason->setObjectName(QStringLiteral("LReason"));
  LReason->setWordWrap(true);
  LFrames = new QLabel(this);
  LFrames->setObjectName(QStringLiteral("LFrames"));
  LBFiles = new QListWidget(this);
  LBFiles->setObjectName(QStringLiteral("LBFiles"));
  LBFiles->setMaximumHeight(110);
  LBytes = new QLabel(this);
  LBytes->setObjectName(QStringLiteral("LBytes"));

  auto* zoomRow = new QHBoxLayout;
  zoomRow->addWidget(LZoom);
  zoomRow->addWidget(SEZoom);
  zoomRow->addStretch();
  zoomRow->addWidget(LFrame);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(zoomRow);
  layout->addWidget(SBPhone, 1);
  layout->addWidget(LReason);
  layout->addWidget(LFrames);
  layout->addWidget(LBFiles);
  layout->addWidget(LBytes);
  resize(380, 440);

  // Frames have delays of their own, so ShowFrame starts the timer anew for each one.
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  connect(SEZoom, &QSpinBox::valueChanged, this, [this](int zoom) { PBPhone->SetZoom(zoom); });
  connect(&document_, &GifDocument::Changed, this, &TFormPhonePreview::SettingsChanged);

  // The worker's thread turns the frames into pictures too, and hands both
  // to this window's thread.
  worker_ = std::make_unique<PhonePreviewWorker>([this](PhonePreviewWorker::Result result) {
    struct Made {
      PhonePreviewWorker::Result result;
      std::vector<QImage> pictures;
    };
    // The shared pointer keeps the lambda below copyable without copying pictures, and lets
    // TakeCounted move out of what it holds.
    auto made = std::make_shared<Made>();
    made->pictures.reserve(result.preview.frames.size());
    for (const PreviewFrame& frame : result.preview.frames) made->pictures.push_back(ImageOf(frame.picture));
    made->result = std::move(result);
    // The queued call runs in this window's event loop, so the worker's thread never touches the
    // widgets.
    QMetaObject::invokeMethod(
        this, [this, made] { TakeCounted(made->result, made->pictures); }, Qt::QueuedConnection);
  });
}

TFormPhonePreview::~TFormPhonePreview() { worker_.reset(); }

// The flag is set before the early return, so a change to a hidden window is not lost: showEvent
// rebuilds. Three changes within one event start one zero timer and cause one Rebuild.
void TFormPhonePreview::SettingsChanged() {
  stale_ = true;
  if (!isVisible() || pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, [this] {
    pending_ = false;
    // Rebuild may have run directly in the meantime, or the window may have been hidden.
    if (stale_ && isVisible()) Rebuild();
  });
}

void TFormPhonePreview::Rebuild() {
  stale_ = false;
  timer_.stop();
  preview_ = {};
  pictures_.clear();
  frameCount_ = 0;
  QString failure;
  bool counting = false;
  try {
    TGIFImage& image = document_.Image();
    const ExportSettings settings = settings_();
    preview_ = MakePhonePreviewFrame(image, settings, 0);
    if (!preview_.refusal) frameCount_ = PhonePreviewFrameCount(image, settings);
    // A range of one frame is all there is to make: its export is the
    // preview's.
    if (!preview_.refusal && !preview_.frames.empty() && frameCount_ > 1) {
      request_ = worker_->Request(image.SharedCopy(), settings);
      // Set only once Request has returned: if anything up to there throws, the worker is
      // cancelled below.
      counting = true;
      // Only the frame is shown until the whole preview comes.
      preview_.files.clear();
      preview_.totalBytes = 0;
    }
  } catch (const Error& error) {
    preview_ = {};
    failure = QString::fromStdString(TranslatedErrorText(error));
  } catch (const std::exception& error) {
    preview_ = {};
    failure = QString::fromLocal8Bit(error.what());
  }
  // With no new request to replace it, an older one would still be at work for settings no longer
  // shown.
  if (!counting) worker_->Cancel();
  counting_ = counting;
  // The count must not outlive the frames, as it would if the request threw after the counting.
  if (preview_.frames.empty()) frameCount_ = 0;
  std::vector<int> delays;
  for (const PreviewFrame& frame : preview_.frames) {
    pictures_.push_back(ImageOf(frame.picture));
    delays.push_back(frame.delayMs);
  }
  playback_ = PhonePlayback(std::move(delays), preview_.fileTiming ? preview_.cycles : 0);
  ShowReason(failure);
  ShowPreview();
  emit Rebuilt();
}

// Moves the preview and the pictures out of its arguments. A result may already be queued when its
// request is cancelled or replaced, hence the check of counting_ and the request number.
void TFormPhonePreview::TakeCounted(PhonePreviewWorker::Result& result, std::vector<QImage>& pictures) {
  // A count made for settings that have changed since is never shown: the
  // rebuild that the change asked for makes a new one. (The worker may end
  // between the change and that rebuild.)
  if (!counting_ || result.request != request_ || stale_) return;
  counting_ = false;
  QString failure;
  try {
    // An exception from the worker's thread is thrown again here, so that the handlers below word
    // it just as Rebuild does.
    if (result.failure) std::rethrow_exception(result.failure);
    preview_ = std::move(result.preview);
    pictures_ = std::move(pictures);
  } catch (const Error& error) {
    preview_ = {};
    pictures_.clear();
    failure = QString::fromStdString(TranslatedErrorText(error));
  } catch (const std::exception& error) {
    preview_ = {};
    pictures_.clear();
    failure = QString::fromLocal8Bit(error.what());
  }
  frameCount_ = static_cast<int>(preview_.frames.size());
  std::vector<int> delays;
  for (const PreviewFrame& frame : preview_.frames) delays.push_back(frame.delayMs);
  playback_ = PhonePlayback(std::move(delays), preview_.fileTiming ? preview_.cycles : 0);
  ShowReason(failure);
  ShowPreview();
  emit CountingDone();
}

void TFormPhonePreview::StopCounting() {
  if (!counting_) return;
  worker_->Cancel();
  counting_ = false;
  // What was being made is made again when the window shows next.
  stale_ = true;
}

// A thrown failure goes before a refusal, and a refusal before the width question; with none of
// them the label is hidden and takes no space.
void TFormPhonePreview::ShowReason(const QString& failure) {
  QString reason = failure;
  if (failure.isEmpty() && preview_.refusal) reason = QString::fromStdString(TranslatedErrorText(*preview_.refusal));
  if (reason.isEmpty() && preview_.widthQuestion) {
    reason = tr("Ширина не кратна 4 или 8: экспорт спросит, исправить ли её. Показано то, что запишет ответ \"Да\".");
  }
  LReason->setText(reason);
  LReason->setVisible(!reason.isEmpty());
}

void TFormPhonePreview::ShowPreview() {
  LFrames->setText(tr("Кадров: %1").arg(frameCount_));
  LBFiles->clear();
  if (counting_) {
    LBFiles->addItem(tr("Размеры файлов считаются…"));
    LBytes->setText(tr("Всего байт: считается…"));
  } else {
    for (const PreviewFile& file : preview_.files) {
      LBFiles->addItem(tr("%1: %2 байт").arg(QString::fromStdString(file.name)).arg(file.bytes));
    }
    LBytes->setText(tr("Всего байт: %1, файлов: %2").arg(preview_.totalBytes).arg(preview_.files.size()));
  }
  ShowFrame();
}

// Frame numbers count from 0 and the label from 1: frame 0 of 12 reads "Кадр 1 из 12", even while
// pictures_ still holds only the first. Frame -1 empties both screen and label.
void TFormPhonePreview::ShowFrame() {
  const int frame = playback_.Frame();
  PBPhone->SetPicture(frame >= 0 ? pictures_[static_cast<std::size_t>(frame)] : QImage());
  LFrame->setText(frame >= 0 ? tr("Кадр %1 из %2").arg(frame + 1).arg(frameCount_) : QString());
  // A hidden window does not tick; showEvent comes back here to go on from the same frame.
  if (playback_.Running() && isVisible()) {
    timer_.start(playback_.DelayMs());
  } else {
    timer_.stop();
  }
}

// Advance comes first, so that ShowFrame starts the timer with the new frame's delay; once the
// playback no longer runs, the chain of ticks ends there.
void TFormPhonePreview::Tick() {
  playback_.Advance();
  ShowFrame();
}

void TFormPhonePreview::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // stale_ starts out true, so the first show builds the preview.
  if (stale_) {
    Rebuild();
  } else {
    ShowFrame();
  }
}

void TFormPhonePreview::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  timer_.stop();
  StopCounting();
}

}  // namespace vestrin::app
