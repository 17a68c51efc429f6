#pragma once
// The phone preview: a window of its own (not modal) that shows the result
// as the exported file shows it. The export of the current settings is made
// in memory and read back (phonepreview/), the frames play with the file's
// timing, at a zoom of ×1 to ×8 with square pixels, and the window lists the
// files the export would write with their sizes. It follows the document and
// the settings while it is open; when the export would refuse, it shows why.

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "export/export_settings.h"
#include "phonepreview/phone_playback.h"
#include "phonepreview/phone_preview.h"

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

  // Something the result depends on may have changed: the preview is made
  // again once the event loop runs (many changes, one new preview), or when
  // the window is shown next.
  void SettingsChanged();
  // Makes the preview now from the current settings and starts playing.
  void Rebuild();

  const PhonePreview& Preview() const { return preview_; }
  // The frame shown, -1 for none.
  int ShownFrame() const { return playback_.Frame(); }
  bool Playing() const { return timer_.isActive(); }
  // No change is waiting to be shown.
  bool UpToDate() const { return !stale_; }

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

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowPreview();
  void ShowFrame();
  void Tick();

  GifDocument& document_;
  std::function<ExportSettings()> settings_;
  PhonePreview preview_;
  std::vector<QImage> pictures_;
  PhonePlayback playback_;
  QTimer timer_;
  bool stale_ = true;
  bool pending_ = false;
};

}  // namespace vestrin::app
