#pragma once
// The paint box of the result preview. Its picture is an image of its own:
// every paint of the preview draws into it, and what an earlier paint drew
// and a later one does not cover stays. An exposure of the box runs OnPaint
// (the preview paints anew) before the picture is shown; a paint that the
// window has just made is shown without painting again.

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

#include "imaging/rect.h"

namespace vestrin::app {

class TPaintBox : public QWidget {
  Q_OBJECT

 public:
  TPaintBox(QWidget* parent, QSize size);

  // The box's own colour, taken from its parent.
  QColor Color() const;
  QImage& Picture() { return picture_; }
  const QImage& Picture() const { return picture_; }

  // Fills the whole box with its own colour.
  void Clear();
  // Fills a rectangle (right and bottom edges excluded), clipped to the box.
  void FillRect(const TRect& rect, QColor color);
  // Marks the picture as freshly painted and has it shown.
  void Painted();

  std::function<void(QObject* sender)> OnPaint;
  // Receives an error that left OnPaint during an exposure; a message box
  // cannot open inside a paint event, so the receiver shows it later.
  std::function<void(const std::string& message)> OnPaintError;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  bool fresh_ = false;
  bool inPaintEvent_ = false;
};

}  // namespace vestrin::app
