#include "app/work_progress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <utility>

#include "app/quit_signals.h"

namespace vestrin::app {

WorkProgress::WorkProgress(QWidget* window, QString label, ProgressTiming timing)
    : window_(window), label_(std::move(label)), timing_(timing) {}

WorkProgress::~WorkProgress() = default;

bool WorkProgress::Step(int done, int total) {
  done_ = done;
  Update(done, total);
  emit Stepped(done, total);
  if ((dialog_ && dialog_->wasCanceled()) || QuitSignalReceived() != 0) cancelled_ = true;
  return !cancelled_;
}

bool WorkProgress::Wait(const std::function<bool()>& over) {
  // A busy bar: no range.
  if (!dialog_) MakeDialog(0);
  while (!over()) {
    if (dialog_->wasCanceled() || QuitSignalReceived() != 0) cancelled_ = true;
    if (cancelled_) return false;
    const QEventLoop::ProcessEventsFlags input =
        dialog_->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(input | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void WorkProgress::MakeDialog(int total) {
  dialog_ = std::make_unique<QProgressDialog>(window_);
  dialog_->setObjectName(QStringLiteral("WorkProgress"));
  dialog_->setLabelText(label_);
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setAutoReset(false);
  dialog_->setAutoClose(false);
  dialog_->setMinimumDuration(timing_.showAfterMs);
  dialog_->setRange(0, total);
  // The dialog's clock starts at its first value.
  dialog_->setValue(0);
}

void WorkProgress::Update(int done, int total) {
  if (!dialog_) {
    // Work of one step, or at its last step, has nothing left to show.
    if (done >= total) return;
    MakeDialog(total);
  } else if (sinceUpdate_.isValid() && sinceUpdate_.elapsed() < timing_.updateEveryMs && done < total) {
    return;
  }
  // A wait (a busy bar) may come before the steps.
  if (dialog_->maximum() != total) dialog_->setRange(0, total);
  // Shows the dialog when the work promises to be long; once shown, the
  // dialog handles the pending events (paints, its cancel button).
  dialog_->setValue(done);
  sinceUpdate_.start();
}

}  // namespace vestrin::app
