#pragma once
// GIF files written by Vestrin for the round trip through other readers:
// corpus animations and random ones, unpacked and written optimized, each
// with what it must show (Vestrin's composition of the document written:
// frames drawn in turn, disposal 2 clearing to transparent), its delays and
// its loop count.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compose/unpack.h"
#include "tests/compose/random_animation.h"
#include "tests/gifwrite/gif_readback.h"

namespace vestrin::test {

struct ReadbackSubject {
  std::string name;
  Bytes bytes;
  Shown expected;
  int loopCount = -1;  // -1: no loop block
};

inline ReadbackSubject SubjectOf(const std::string& name, TGIFImage& image) {
  ReadbackSubject subject;
  subject.name = name;
  subject.bytes = WrittenGif(image);
  subject.expected = ShownByVestrin(image);
  // The file keeps the delays in hundredths of a second, rounded.
  for (int i = 0; i < image.Count(); ++i) {
    subject.expected.delays[static_cast<std::size_t>(i)] = std::min((image.Frames(i).AnimateInterval() + 5) / 10, 65535);
  }
  subject.loopCount = image.Looping() ? image.RepeatCount() : -1;
  return subject;
}

// A few corpus files and `randomCount` random animations.
inline std::vector<ReadbackSubject> ReadbackSubjects(int randomCount) {
  std::vector<ReadbackSubject> subjects;
  const std::filesystem::path wuffs = std::filesystem::path(VESTRIN_CORPUS_DIR) / "wuffs/test/data";
  for (const char* name : {"muybridge.gif", "hat.gif", "pjw-thumbnail.gif", "bricks-dither.gif"}) {
    std::ifstream in(wuffs / name, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) continue;
    TGIFImage image;
    LoadGif(image, bytes);
    UnpackAnimation(image);
    subjects.push_back(SubjectOf(name, image));
  }
  AnimationGenerator generator(7207);
  for (int n = 0; n < randomCount; ++n) {
    const RandomAnimation animation = generator.Next();
    TGIFImage image;
    animation.build(image);
    UnpackAnimation(image);
    if (image.ScreenWidth() == 0 || image.ScreenHeight() == 0) continue;
    subjects.push_back(SubjectOf("random " + std::to_string(n) + ": " + animation.description, image));
  }
  return subjects;
}

// The frames that differ from what the subject must show, for a message.
inline std::string FramesDiffering(const Shown& expected, const Shown& read) {
  std::string differing;
  for (std::size_t i = 0; i < std::min(expected.frames.size(), read.frames.size()); ++i) {
    if (expected.frames[i] != read.frames[i]) differing += " " + std::to_string(i);
  }
  return differing;
}

}  // namespace vestrin::test
