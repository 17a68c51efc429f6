#pragma once
// The order and timing in which the phone preview shows its frames: each
// frame for its delay, the whole run repeated as often as the file says.

#include <vector>

namespace vestrin {

// Delays below this play as this, so that a pause of 0 (the phone's
// fastest) does not turn into a busy loop.
inline constexpr int kMinPlaybackDelayMs = 20;

class PhonePlayback {
 public:
  PhonePlayback() = default;
  // `runs` 0 repeats the frames endlessly; n > 0 plays them n times and then
  // stays on the last frame.
  PhonePlayback(std::vector<int> delaysMs, int runs);

  int FrameCount() const { return static_cast<int>(delays_.size()); }
  // The frame shown now; -1 when there is none.
  int Frame() const { return delays_.empty() ? -1 : frame_; }
  // The run the frame belongs to, from 0.
  int Run() const { return run_; }
  // Whether another frame follows the one shown: false for fewer than two
  // frames, and on the last frame of the last run.
  bool Running() const;
  // How long the shown frame stays, at least kMinPlaybackDelayMs.
  int DelayMs() const;
  // Shows the next frame, the first of the next run after the last; does
  // nothing when not Running().
  void Advance();
  // Back to the first frame of the first run.
  void Restart();

 private:
  std::vector<int> delays_;
  int runs_ = 0;
  int frame_ = 0;
  int run_ = 0;
};

}  // namespace vestrin
