#pragma once
// The About window: a small tool window with one read-only, centred,
// scrollable text. Created hidden with the main window and kept for the
// life of the program, so the text keeps its scroll position and selection
// from one showing to the next.

#include <QDialog>

class QTextEdit;

namespace vestrin::app {

class TFormAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TFormAbout(QWidget* mainWindow);

  // Modal. The first showing centres the window on the main window (edges
  // kept at 0 or more); later showings open it where it was closed.
  void ShowModal();
  // Where the first showing puts the window's top-left corner.
  QPoint FirstPosition() const;

  QTextEdit* MAbout;

  static constexpr int kClientWidth = 292;
  static constexpr int kClientHeight = 173;

 private:
  bool shown_ = false;
};

}  // namespace vestrin::app
