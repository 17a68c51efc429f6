#pragma once
// The progress of long work in the window: a dialog with a bar and a cancel
// button that appears only once the work runs long, modal to the whole
// program so that no other command can start in between, and that lets the
// windows paint while it shows.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace vestrin::app {

// When the progress of long work appears, and how often it is brought up to
// date.
struct ProgressTiming {
  // The dialog appears once the work, at its pace so far, takes at least
  // this long.
  int showAfterMs = 500;
  // The least time between two updates of the dialog. Each update of the
  // shown dialog lets the windows paint and the cancel button be pressed.
  int updateEveryMs = 50;
};

// One run of long work, told of each of its steps. The dialog (object name
// "WorkProgress") is made at the first step that is not the last and goes
// with this object. Before it shows, no event is handled: the work goes on
// untouched.
class WorkProgress final : public QObject {
  Q_OBJECT

 public:
  WorkProgress(QWidget* window, QString label, ProgressTiming timing);
  ~WorkProgress() override;

  // Step `done` of `total` is over. False once the user has cancelled, or
  // a signal has asked the program to end (QuitSignalReceived()).
  bool Step(int done, int total);
  // A wait for something from outside the program (the data of a FIFO) of
  // a length nobody knows: runs the event loop until `over` says the wait
  // is over, and returns true then; false, as Step, once the user has
  // cancelled or a signal has asked the program to end. The dialog shows a
  // busy bar from showAfterMs on; until it shows, timers run and the
  // windows paint, but no input reaches them.
  bool Wait(const std::function<bool()>& over);
  bool Cancelled() const { return cancelled_; }
  // The last step told, 0 before the first.
  int Done() const { return done_; }

 signals:
  // After each step, with the dialog up to date.
  void Stepped(int done, int total);

 private:
  void Update(int done, int total);
  void MakeDialog(int total);

  QWidget* window_;
  QString label_;
  ProgressTiming timing_;
  std::unique_ptr<QProgressDialog> dialog_;
  QElapsedTimer sinceUpdate_;
  int done_ = 0;
  bool cancelled_ = false;
};

}  // namespace vestrin::app
