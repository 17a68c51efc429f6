// `vestrin-cli frames FILE.gif -o BASE --unpack` against ImageMagick's
// `-coalesce` on the animations of the public GIF test suites (tests/data/corpus).
//
// Both give every frame as the whole screen the animation shows at it. Where
// a frame pixel shows, they must agree exactly. Where the two programs'
// rules differ, every differing pixel must be explained by one of Vestrin's
// rules, which the test names and counts:
//   uncovered  - no frame has drawn the pixel: Vestrin shows the rebuilt
//                frame's own transparent colour (white when it has none);
//                ImageMagick shows transparency or the GIF's background colour.
//   restore background - a dmRestoreBackground frame before it cleared the
//                pixel: Vestrin fills with that frame's transparent colour
//                (white when none); ImageMagick leaves it transparent.
//   key frame  - the replay starts at the last full-screen frame that has no
//                transparent colour or clears itself; what frames before it
//                drew around it does not show in Vestrin.
// Animations whose disposal methods are all 0 or 1 may differ only in
// uncovered pixels and by the key frame rule.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gif/gif_image.h"
#include "imaging/bitmap.h"
#include "imaging/error.h"
#include "imaging/stream.h"

namespace vestrin::test {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = VESTRIN_CORPUS_DIR;
// Long animations are compared on their first frames only (the rebuild of
// the later ones follows the same rules), which keeps the test quick.
constexpr int kMostFrames = 48;

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

bool ToolExists(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; standard error goes to `errors` (read back).
int RunShell(const std::string& command, std::string* errors, const fs::path& scratch) {
  const fs::path errorFile = scratch / "stderr.txt";
  const int status = std::system((command + " 2>" + Quote(errorFile) + " >/dev/null").c_str());
  std::ifstream in(errorFile);
  std::stringstream text;
  text << in.rdbuf();
  if (errors != nullptr) *errors = text.str();
  return status;
}

struct Rgba {
  std::uint8_t r, g, b, a;
  TColor Color() const { return RGB(r, g, b); }
};

// A PAM file as ImageMagick writes it: grey or colour, with or without
// alpha, 8 bits a sample.
bool ReadPam(const fs::path& path, int& width, int& height, std::vector<Rgba>& pixels) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  int depth = 0;
  int maxval = 0;
  while (std::getline(in, line) && line != "ENDHDR") {
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    if (key == "WIDTH") fields >> width;
    if (key == "HEIGHT") fields >> height;
    if (key == "DEPTH") fields >> depth;
    if (key == "MAXVAL") fields >> maxval;
  }
  if (depth < 1 || depth > 4 || maxval != 255 || width <= 0 || height <= 0) return false;
  const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> samples(count * static_cast<std::size_t>(depth));
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
  if (!in.good()) return false;
  pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* s = samples.data() + i * static_cast<std::size_t>(depth);
    const bool colour = depth >= 3;
    const bool alpha = depth == 2 || depth == 4;
    pixels[i] = colour ? Rgba{s[0], s[1], s[2], alpha ? s[3] : std::uint8_t{255}}
                       : Rgba{s[0], s[0], s[0], alpha ? s[1] : std::uint8_t{255}};
  }
  return true;
}

TBitmap ReadBmp(const fs::path& path) {
  TFileStream file(path.string(), TFileStream::fmOpenRead);
  TBitmap bitmap;
  bitmap.LoadFromStream(file);
  return bitmap;
}

// What the original frames say about one pixel, in screen coordinates.
class OriginalFrames {
 public:
  explicit OriginalFrames(TGIFImage& image) : image_(image) {}

  // Whether frame j drew an opaque pixel at (x, y): inside it, and not of
  // its transparent colour.
  bool Drew(int j, int x, int y) const {
    TGIFFrame& frame = image_.Frames(j);
    const int fx = x - frame.TopLeft().X;
    const int fy = y - frame.TopLeft().Y;
    if (fx < 0 || fy < 0 || fx >= frame.Width() || fy >= frame.Height()) return false;
    return frame.Bitmap().Row(fy)[fx] != frame.TransparentColor();
  }
  bool Inside(int j, int x, int y) const {
    TGIFFrame& frame = image_.Frames(j);
    const int fx = x - frame.TopLeft().X;
    const int fy = y - frame.TopLeft().Y;
    return fx >= 0 && fy >= 0 && fx < frame.Width() && fy < frame.Height();
  }
  // The rule of Vestrin's rebuild that explains pixel (x, y) of frame i's
  // picture being `shown` when it differs from ImageMagick's, or "" when no
  // rule does. The replay starts at `keyFrame`.
  std::string Rule(int keyFrame, int i, int x, int y, TColor shown) const {
    for (int j = i; j >= keyFrame; --j) {
      TGIFFrame& frame = image_.Frames(j);
      // The frame itself, and frames before it that are left in place: a
      // frame pixel shows, and no rule excuses a difference.
      if ((j == i || frame.DisposalMethod() <= dmLeave) && Drew(j, x, y)) return "";
      if (j < i && frame.DisposalMethod() == dmRestoreBackground && Inside(j, x, y)) {
        return shown == DrawnColor(frame.TransparentColor()) ? "restore background" : "";
      }
      // dmRestorePrevious and the reserved methods leave nothing behind.
    }
    if (shown != DrawnColor(image_.Frames(i).TransparentColor())) return "";
    for (int j = 0; j < keyFrame; ++j) {
      if (Drew(j, x, y)) return "key frame";
    }
    return "uncovered";
  }

 private:
  TGIFImage& image_;
};

struct Verdict {
  std::int64_t equal = 0;
  std::map<std::string, std::int64_t> explained;  // rule -> pixels
  std::string unexplained;                         // the first one
  std::int64_t unexplainedCount = 0;
};

TEST(UnpackPeer, UnpackedFramesAgreeWithImageMagickCoalesce) {
  std::string magick;
  for (const char* tool : {"convert-im6.q16", "convert"}) {
    if (ToolExists(tool)) {
      magick = tool;
      break;
    }
  }
  if (magick.empty()) GTEST_SKIP() << "ImageMagick (convert-im6.q16) is not installed";
  const fs::path cli = VESTRIN_CLI;
  ASSERT_TRUE(fs::exists(cli)) << cli;

  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kCorpus)) {
    if (entry.is_regular_file() && entry.path().extension() == ".gif") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  const fs::path scratch = fs::temp_directory_path() / ("vestrin-unpack-peer-" + std::to_string(::getpid()));

  int compared = 0;  // animations, and single frames that leave part of the screen
  int animations = 0;
  std::map<std::string, std::int64_t> ruleTotals;
  for (const fs::path& file : files) {
    const std::string name = fs::relative(file, kCorpus).string();
    // Files whose data is damaged, or that either program refuses, say
    // nothing about the rebuild: decoders differ in their tolerance.
    TGIFImage image;
    try {
      image.LoadFromFile(file.string());
      for (int i = 0; i < image.Count(); ++i) image.Frames(i).Width();
    } catch (const Error&) {
      continue;
    }
    if (image.Count() == 0 || image.Corrupted() || image.ScreenWidth() == 0 || image.ScreenHeight() == 0) continue;
    // A single frame that fills the screen is rebuilt as itself: nothing to
    // learn about the rebuild.
    if (image.Count() == 1 && image.Frames(0).TopLeft() == TPoint{} &&
        image.Frames(0).Width() == image.ScreenWidth() && image.Frames(0).Height() == image.ScreenHeight() &&
        image.Frames(0).TransparentColor() == clNone) {
      continue;
    }
    const int frames = std::min(image.Count(), kMostFrames);
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    std::string errors;
    const std::string firstFrames = Format("[0-%d]", frames - 1);
    if (RunShell(magick + " " + Quote(file.string() + firstFrames) + " -coalesce -alpha set +adjoin " +
                     Quote(scratch / "m-%04d.pam"),
            &errors, scratch) != 0 ||
        !errors.empty()) {
      continue;
    }
    ASSERT_EQ(RunShell(Quote(cli) + " frames " + Quote(file) + " -o " + Quote(scratch / "v") + " --unpack", &errors, scratch),
              0)
        << name << ": " << errors;
    ++compared;
    if (image.Count() > 1) ++animations;

    const OriginalFrames original(image);
    bool onlyLeaveOrUndefined = true;
    for (int i = 0; i < image.Count(); ++i) onlyLeaveOrUndefined &= image.Frames(i).DisposalMethod() <= dmLeave;
    Verdict verdict;
    int keyFrame = 0;  // the replay's start for the frame being compared
    for (int i = 0; i < frames; ++i) {
      const fs::path vestrinFile = scratch / Format("v%04d.bmp", i);
      const fs::path magickFile = scratch / Format("m-%04d.pam", i);
      ASSERT_TRUE(fs::exists(vestrinFile)) << name << ": no " << vestrinFile.filename();
      ASSERT_TRUE(fs::exists(magickFile)) << name << ": ImageMagick gave fewer frames";
      const TBitmap mine = ReadBmp(vestrinFile);
      int width = 0;
      int height = 0;
      std::vector<Rgba> theirs;
      ASSERT_TRUE(ReadPam(magickFile, width, height, theirs)) << magickFile;
      ASSERT_EQ(mine.Width(), image.ScreenWidth()) << name;
      ASSERT_EQ(mine.Height(), image.ScreenHeight()) << name;
      ASSERT_EQ(width, mine.Width()) << name << " frame " << i;
      ASSERT_EQ(height, mine.Height()) << name << " frame " << i;

      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const TColor v = mine.Row(y)[x];
          const Rgba m = theirs[static_cast<std::size_t>(y * width + x)];
          if (m.a == 255 && m.Color() == v) {
            ++verdict.equal;
            continue;
          }
          std::string rule = original.Rule(keyFrame, i, x, y, v);
          if (onlyLeaveOrUndefined && rule == "restore background") rule.clear();
          if (rule.empty()) {
            if (verdict.unexplainedCount++ == 0) {
              verdict.unexplained = Format("frame %d pixel (%d, %d): Vestrin %06X, ImageMagick %06X alpha %d", i, x,
                                           y, v, m.Color(), m.a);
            }
          } else {
            ++verdict.explained[rule];
          }
        }
      }
      // The key frame for the next frame, as the replay searches it.
      TGIFFrame& frame = image.Frames(i);
      if (i > 0 && frame.Width() == image.ScreenWidth() && frame.Height() == image.ScreenHeight() &&
          (frame.TransparentColor() == clNone || frame.DisposalMethod() == dmRestoreBackground)) {
        keyFrame = i;
      }
    }
    EXPECT_EQ(verdict.unexplainedCount, 0) << name << ": " << verdict.unexplained;
    std::cout << "[ compare ] " << name << ": " << frames << " of " << image.Count() << " frames, " << verdict.equal
              << " pixels equal";
    for (const auto& [rule, count] : verdict.explained) {
      std::cout << ", " << count << " differ by rule \"" << rule << "\"";
      ruleTotals[rule] += count;
    }
    std::cout << '\n';
  }
  fs::remove_all(scratch);
  std::cout << "[ summary ] " << compared << " files compared (" << animations << " animations)";
  for (const auto& [rule, count] : ruleTotals) std::cout << "; rule \"" << rule << "\": " << count << " pixels";
  std::cout << '\n';
  EXPECT_GT(animations, 5) << "too few animations compared to mean anything";
}

}  // namespace
}  // namespace vestrin::test
