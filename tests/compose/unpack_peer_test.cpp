// `vestrin-cli frames FILE.gif -o BASE --unpack` against ImageMagick's
// `-coalesce` on the animations of the public GIF test suites (tests/data/corpus).
//
// Both give every frame as the whole screen the animation shows at it, and
// both follow the rules browsers follow: a pixel is transparent by its
// palette index; areas a frame cleared with disposal 2 are transparent.
// Where ImageMagick shows a pixel, Vestrin's must be the very same colour;
// where ImageMagick shows transparency, Vestrin's rebuilt pixel is
// transparent (asked of the unpacked document: the BMP, which has no alpha,
// shows the rebuilt frame's transparent colour, white for a frame without
// one). One rule differs: ImageMagick starts the screen in the GIF's
// background colour, opaque, where browsers and Vestrin leave it
// transparent; such pixels are counted apart.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "compose/unpack.h"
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

struct Verdict {
  std::int64_t equal = 0;
  std::int64_t transparent = 0;  // transparent in both
  std::int64_t background = 0;   // transparent here, ImageMagick's background colour there
  std::string different;         // the first pixel that differs
  std::int64_t differentCount = 0;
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
  std::int64_t transparentTotal = 0;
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

    TGIFImage unpacked;
    unpacked.LoadFromFile(file.string());
    UnpackAnimation(unpacked);
    Verdict verdict;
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
      const TColor transparent = DrawnColor(image.Frames(i).TransparentColor());
      const TBitmap& rebuilt = unpacked.Frames(i).Bitmap();
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const TColor v = mine.Row(y)[x];
          const bool vestrinTransparent = IsTransparentPixel(rebuilt.Row(y)[x]);
          const Rgba m = theirs[static_cast<std::size_t>(y * width + x)];
          if (m.a == 255 && m.Color() == v && !vestrinTransparent) {
            ++verdict.equal;
          } else if (m.a == 0 && v == transparent && vestrinTransparent) {
            ++verdict.transparent;
          } else if (m.a == 255 && m.Color() == DrawnColor(image.BackgroundColor()) && v == transparent &&
                     vestrinTransparent) {
            ++verdict.background;
          } else if (verdict.differentCount++ == 0) {
            verdict.different = Format("frame %d pixel (%d, %d): Vestrin %06X, ImageMagick %06X alpha %d", i, x, y, v,
                                       m.Color(), m.a);
          }
        }
      }
    }
    EXPECT_EQ(verdict.differentCount, 0) << name << ": " << verdict.different;
    std::cout << "[ compare ] " << name << ": " << frames << " of " << image.Count() << " frames, " << verdict.equal
              << " pixels equal, " << verdict.transparent << " transparent in both, " << verdict.background
              << " transparent here and ImageMagick's background colour there\n";
    transparentTotal += verdict.transparent;
  }
  fs::remove_all(scratch);
  std::cout << "[ summary ] " << compared << " files compared (" << animations << " animations), " << transparentTotal
            << " pixels transparent in both\n";
  EXPECT_GT(animations, 5) << "too few animations compared to mean anything";
}

}  // namespace
}  // namespace vestrin::test
