#include "app/work_progress.h"

#include <QProgressDialog>
#include <utility>

namespace vestrin::app {

WorkProgress::WorkProgress(QWidget* window, QString label, ProgressTiming timing)
    : window_(window), label_(std::move(label)), timing_(timing) {}

WorkProgress::~WorkProgress() = default;

bool WorkProgress::Step(int done, int total) {
  done_ = done;
  Update(done, total);
  emit Stepped(done, total);
  if (dialog_ && dialog_->wasCanceled()) cancelled_ = true;
  return !cancelled_;
}

void WorkProgress::Update(int done, int total) {
  if (!dialog_) {
    // Work of one step, or at its last step, has nothing left to show.
    if (done >= total) return;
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
  } else if (sinceUpdate_.isValid() && sinceUpdate_.elapsed() < timing_.updateEveryMs && done < total) {
    return;
  }
  // Shows the dialog when the work promises to be long; once shown, the
  // dialog handles the pending events (paints, its cancel button).
  dialog_->setValue(done);
  sinceUpdate_.start();
}

}  // namespace vestrin::app
