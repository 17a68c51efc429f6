// What Vestrin writes, read back by ImageMagick (`convert -coalesce`,
// `identify`): the same composed frames, delays and loop count as Vestrin
// shows. ImageMagick is a test tool that scripts/install-deps.sh installs;
// without it the test is skipped, except in CI, where it fails.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/gifwrite/readback_subjects.h"

namespace vestrin {
namespace {

namespace fs = std::filesystem;

int Shell(const std::string& line) {
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct MagickRead {
  test::Shown shown;
  int iterations = -1;
};

// ImageMagick's reading of a GIF file.
MagickRead ReadWithMagick(const fs::path& dir, const test::Bytes& bytes, int width, int height) {
  const fs::path gif = dir / "in.gif";
  {
    std::ofstream out(gif, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  const std::string quoted = "'" + gif.string() + "'";
  MagickRead read;
  // The composed frames as raw RGBA with each frame's delay beside them,
  // then the first frame's properties (with a loop block "Iterations: N").
  if (Shell("convert " + quoted + " -coalesce -format '%T\\n' -write info:'" + (dir / "delays.txt").string() +
            "' rgba:'" + (dir / "frames.rgba").string() + "' 2>/dev/null") != 0 ||
      Shell("identify -verbose " + quoted + "'[0]' >'" + (dir / "verbose.txt").string() + "' 2>/dev/null") != 0) {
    return read;
  }
  std::ifstream in(dir / "frames.rgba", std::ios::binary);
  const test::Bytes rgba((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t frameBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  read.shown.width = width;
  read.shown.height = height;
  for (std::size_t at = 0; frameBytes > 0 && at + frameBytes <= rgba.size(); at += frameBytes) {
    test::Picture picture;
    for (std::size_t p = at; p < at + frameBytes; p += 4) {
      picture.push_back(rgba[p + 3] == 0 ? 0u
                                         : 0xFF000000u | (std::uint32_t{rgba[p]} << 16) |
                                               (std::uint32_t{rgba[p + 1]} << 8) | rgba[p + 2]);
    }
    read.shown.frames.push_back(picture);
  }
  std::istringstream delays(ReadText(dir / "delays.txt"));
  for (int delay = 0; delays >> delay;) read.shown.delays.push_back(delay);
  const std::string verbose = ReadText(dir / "verbose.txt");
  if (const std::size_t at = verbose.find("Iterations: "); at != std::string::npos) {
    read.iterations = std::atoi(verbose.c_str() + at + 12);
  }
  return read;
}

TEST(GifImageMagick, ReadsTheFramesDelaysAndLoopCountVestrinShows) {
  if (Shell("command -v convert >/dev/null && command -v identify >/dev/null") != 0) {
    if (std::getenv("CI") != nullptr) FAIL() << "ImageMagick is missing (scripts/install-deps.sh installs it)";
    GTEST_SKIP() << "ImageMagick is missing";
  }
  const fs::path dir = fs::temp_directory_path() / ("vestrin_gif_magick_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::vector<test::ReadbackSubject> subjects = test::ReadbackSubjects(8);
  ASSERT_GE(subjects.size(), 8u);
  for (const test::ReadbackSubject& subject : subjects) {
    SCOPED_TRACE(subject.name);
    const MagickRead read = ReadWithMagick(dir, subject.bytes, subject.expected.width, subject.expected.height);
    ASSERT_EQ(read.shown.frames.size(), subject.expected.frames.size());
    EXPECT_TRUE(read.shown.frames == subject.expected.frames)
        << "frames differing:" << test::FramesDiffering(subject.expected, read.shown);
    EXPECT_EQ(read.shown.delays, subject.expected.delays);
    // ImageMagick counts the plays: a loop block of n repetitions (n > 0)
    // plays n + 1 times, 0 forever; without a block it names none (-1 here).
    const int plays = subject.loopCount > 0 ? subject.loopCount + 1 : subject.loopCount;
    EXPECT_EQ(read.iterations, plays);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vestrin
