#include "app/phone_preview_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <exception>
#include <utility>

#include "app/bitmap_image.h"
#include "app/error_translation.h"
#include "app/gif_document.h"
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

  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  connect(SEZoom, &QSpinBox::valueChanged, this, [this](int zoom) { PBPhone->SetZoom(zoom); });
  connect(&document_, &GifDocument::Changed, this, &TFormPhonePreview::SettingsChanged);
}

void TFormPhonePreview::SettingsChanged() {
  stale_ = true;
  if (!isVisible() || pending_) return;
  pending_ = true;
  QTimer::singleShot(0, this, [this] {
    pending_ = false;
    if (stale_ && isVisible()) Rebuild();
  });
}

void TFormPhonePreview::Rebuild() {
  stale_ = false;
  QString failure;
  try {
    preview_ = MakePhonePreview(document_.Image(), settings_());
  } catch (const Error& error) {
    preview_ = {};
    failure = QString::fromStdString(TranslatedErrorText(error));
  } catch (const std::exception& error) {
    preview_ = {};
    failure = QString::fromLocal8Bit(error.what());
  }
  if (preview_.refusal) failure = QString::fromStdString(TranslatedErrorText(*preview_.refusal));
  pictures_.clear();
  std::vector<int> delays;
  for (const PreviewFrame& frame : preview_.frames) {
    pictures_.push_back(ImageOf(frame.picture));
    delays.push_back(frame.delayMs);
  }
  playback_ = PhonePlayback(std::move(delays), preview_.fileTiming ? preview_.cycles : 0);

  QString reason = failure;
  if (failure.isEmpty() && preview_.widthQuestion) {
    reason = tr("Ширина не кратна 4 или 8: экспорт спросит, исправить ли её. Показано то, что запишет ответ \"Да\".");
  }
  LReason->setText(reason);
  LReason->setVisible(!reason.isEmpty());
  ShowPreview();
}

void TFormPhonePreview::ShowPreview() {
  LFrames->setText(tr("Кадров: %1").arg(preview_.frames.size()));
  LBFiles->clear();
  for (const PreviewFile& file : preview_.files) {
    LBFiles->addItem(tr("%1: %2 байт").arg(QString::fromStdString(file.name)).arg(file.bytes));
  }
  LBytes->setText(tr("Всего байт: %1, файлов: %2").arg(preview_.totalBytes).arg(preview_.files.size()));
  ShowFrame();
}

void TFormPhonePreview::ShowFrame() {
  const int frame = playback_.Frame();
  PBPhone->SetPicture(frame >= 0 ? pictures_[static_cast<std::size_t>(frame)] : QImage());
  LFrame->setText(frame >= 0 ? tr("Кадр %1 из %2").arg(frame + 1).arg(playback_.FrameCount()) : QString());
  if (playback_.Running() && isVisible()) {
    timer_.start(playback_.DelayMs());
  } else {
    timer_.stop();
  }
}

void TFormPhonePreview::Tick() {
  playback_.Advance();
  ShowFrame();
}

void TFormPhonePreview::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_) {
    Rebuild();
  } else {
    ShowFrame();
  }
}

void TFormPhonePreview::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  timer_.stop();
}

}  // namespace vestrin::app
