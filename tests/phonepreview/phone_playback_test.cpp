// The order and timing of the preview's frames.

#include <gtest/gtest.h>

#include <vector>

#include "phonepreview/phone_playback.h"

namespace vestrin {
namespace {

// The frames shown from the start until the playback stops or `limit`
// frames were shown.
std::vector<int> Shown(PhonePlayback playback, int limit) {
  // The first entry is the frame on show before any step, so a playback of n frames over c cycles
  // gives n times c entries.
  std::vector<int> frames{playback.Frame()};
  // The limit is what ends a playback without cycles; one with cycles ends when Running() turns
  // false.
  while (playback.Running() && static_cast<int>(frames.size()) < limit) {
    playback.Advance();
    frames.push_back(playback.Frame());
  }
  return frames;
}

TEST(PhonePlayback, CyclesPlayTheFramesSoManyTimesThenStayOnTheLast) {
  EXPECT_EQ(Shown(PhonePlayback({100, 100, 100}, 2), 100), (std::vector<int>{0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(Shown(PhonePlayback({100, 100}, 1), 100), (std::vector<int>{0, 1}));
}

TEST(PhonePlayback, NoCyclesPlaysOnEndlessly) {
  EXPECT_EQ(Shown(PhonePlayback({10, 20, 30}, 0), 8), (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1}));
}

TEST(PhonePlayback, ASingleFrameOrNoneDoesNotRun) {
  PhonePlayback one({500}, 0);
  EXPECT_FALSE(one.Running());
  // Stepping a playback that does not run leaves it on its frame.
  one.Advance();
  EXPECT_EQ(one.Frame(), 0);
  PhonePlayback none({}, 0);
  EXPECT_EQ(none.Frame(), -1);
  EXPECT_FALSE(none.Running());
}

TEST(PhonePlayback, DelaysAreTheFramesOwnWithAFloor) {
  // 0 and 5 lie below the floor and are raised to it; 700 passes unchanged.
  PhonePlayback playback({0, 700, 5}, 0);
  EXPECT_EQ(playback.DelayMs(), kMinPlaybackDelayMs);
  playback.Advance();
  EXPECT_EQ(playback.DelayMs(), 700);
  playback.Advance();
  EXPECT_EQ(playback.DelayMs(), kMinPlaybackDelayMs);
  // The third step wraps from frame 2 to frame 0, which completes the first run, so Run() goes
  // from 0 to 1.
  playback.Advance();
  EXPECT_EQ(playback.Run(), 1);
  playback.Restart();
  EXPECT_EQ(playback.Frame(), 0);
  EXPECT_EQ(playback.Run(), 0);
}

}  // namespace
}  // namespace vestrin
