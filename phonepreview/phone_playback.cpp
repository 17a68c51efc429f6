/*
 * Steps through a list of frame delays, wrapping to the first frame for each new run until the run
 * limit is reached.
 */
#include "phonepreview/phone_playback.h"

#include <algorithm>
#include <utility>

namespace vestrin {

// A negative run count becomes 0, which repeats endlessly.
PhonePlayback::PhonePlayback(std::vector<int> delaysMs, int runs)
    : delays_(std::move(delaysMs)), runs_(std::max(runs, 0)) {}

bool PhonePlayback::Running() const {
  if (delays_.size() < 2) return false;
  const bool lastFrame = frame_ + 1 == FrameCount();
  // With runs_ 2, the last frame of run_ 1 gives 2 >= 2 and playback stops there.
  return !(lastFrame && runs_ != 0 && run_ + 1 >= runs_);
}

int PhonePlayback::DelayMs() const {
  if (delays_.empty()) return kMinPlaybackDelayMs;
  return std::max(delays_[static_cast<std::size_t>(frame_)], kMinPlaybackDelayMs);
}

void PhonePlayback::Advance() {
  if (!Running()) return;
  if (++frame_ == FrameCount()) {
    frame_ = 0;
    ++run_;
  }
}

void PhonePlayback::Restart() {
  frame_ = 0;
  run_ = 0;
}

}  // namespace vestrin
