#pragma once
// A scroll bar whose OnChange runs whenever Position changes, whether the
// user or the program moves it. Setting Min or Max so that Position falls
// outside Min..Max moves Position to the nearer bound, which counts as such
// a change. Small and large steps are 1. It is a tab stop while enabled.

#include <QScrollBar>
#include <functional>

namespace vestrin::app {

class TScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  explicit TScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  int Min() const { return minimum(); }
  void SetMin(int value);
  int Max() const { return maximum(); }
  void SetMax(int value);
  int Position() const { return value(); }
  void SetPosition(int value);

  std::function<void(QObject* sender)> OnChange;

 protected:
  // Left and Up step back, Right and Down forward, the page keys by a page,
  // Home and End to the bounds, whatever the orientation.
  void keyPressEvent(QKeyEvent* event) override;
  // With the focus, the thumb is outlined as other controls show theirs.
  void paintEvent(QPaintEvent* event) override;

 private:
  template <typename Write>
  void ProgramWrite(Write write);

  bool programWrite_ = false;
};

}  // namespace vestrin::app
