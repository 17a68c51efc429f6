#pragma once
// The phone preview: a window of its own (not modal) that shows the result
// as the exported file shows it. The export of the current settings is made
// in memory and read back (phonepreview/), the frames play with the file's
// timing, at a zoom of ×1 to ×8 with square pixels, and the window lists the
// files the export would write with their sizes. It follows the document and
// the settings while it is open; when the export would refuse, it shows why.
// After a change the first frame is made at once, alone; the other frames,
// the files and their sizes are made on a thread of their own from a copy of
// the document (TGIFImage::SharedCopy), and a newer change stops that work.

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "export/export_settings.h"
#include "phonepreview/phone_playback.h"
#include "phonepreview/phone_preview.h"
#include "phonepreview/phone_preview_worker.h"

class QLabel;
class QListWidget;
class QScrollArea;
class QSpinBox;

namespace vestrin::app {

class GifDocument;

// The frame shown, drawn at the zoom with square pixels.
class PhoneScreen : public QWidget {
 public:
  explicit PhoneScreen(QWidget* parent = nullptr);
  void SetPicture(const QImage& picture);
  void SetZoom(int zoom);
  int Zoom() const { return zoom_; }
  const QImage& Picture() const { return picture_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  int zoom_ = 1;
};

class TFormPhonePreview : public QWidget {
  Q_OBJECT

 public:
  // Shows `document` (which must outlive the window) and follows its
  // changes; `settings` gives the settings the main window holds at the
  // moment it is called.
  TFormPhonePreview(GifDocument& document, std::function<ExportSettings()> settings, QWidget* parent = nullptr);
  // Stops the frames being made and waits for their thread.
  ~TFormPhonePreview() override;

  // Something the result depends on may have changed: the preview is made
  // again once the event loop runs (many changes, one new preview), or when
  // the window is shown next.
  void SettingsChanged();
  // Shows the first frame of the current settings now and has the rest
  // made in the background; the whole preview plays once it is there.
  void Rebuild();

  // The preview shown: while the rest is being made, that of the first frame
  // alone (its files and sizes are not those of the range).
  const PhonePreview& Preview() const { return preview_; }
  // The frames, files and sizes are being made in the background.
  bool Counting() const { return counting_; }
  // The frames of the preview, also while they are being made.
  int FrameCount() const { return frameCount_; }
  // The frame shown, -1 for none.
  int ShownFrame() const { return playback_.Frame(); }
  bool Playing() const { return timer_.isActive(); }
  // No change is waiting to be shown, and nothing is being made.
  bool UpToDate() const { return !stale_ && !counting_; }

  static constexpr int kMaxZoom = 8;

  QLabel* LZoom;
  QSpinBox* SEZoom;
  QScrollArea* SBPhone;
  PhoneScreen* PBPhone;
  QLabel* LFrame;
  QLabel* LFrames;
  QLabel* LBytes;
  QListWidget* LBFiles;
  QLabel* LReason;

 signals:
  // Rebuild has shown the first frame of the current settings (or why there
  // is none); the rest may still be being made.
  void Rebuilt();
  // The whole preview made in the background is shown, or the failure that
  // ended it.
  void CountingDone();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowPreview();
  void ShowFrame();
  void ShowReason(const QString& failure);
  void Tick();
  // The whole preview of request `result.request`, with its frames as
  // pictures, back from the worker.
  void TakeCounted(PhonePreviewWorker::Result& result, std::vector<QImage>& pictures);
  void StopCounting();

  GifDocument& document_;
  std::function<ExportSettings()> settings_;
  PhonePreview preview_;
  std::vector<QImage> pictures_;
  PhonePlayback playback_;
  QTimer timer_;
  bool stale_ = true;
  bool pending_ = false;
  bool counting_ = false;
  int frameCount_ = 0;
  std::uint64_t request_ = 0;
  // Last: it goes first, and with it its thread, which delivers to this
  // window.
  std::unique_ptr<PhonePreviewWorker> worker_;
};

}  // namespace vestrin::app
