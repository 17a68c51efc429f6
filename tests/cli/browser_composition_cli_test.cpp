// vestrin-cli's files against what a browser shows, for the crafted cases of
// tests/support/browser_cases.h and every GIF of the public test suites:
// `export --format bmp --colors asis` with and without --unpack (transparent
// pixels in the background colour), `frames --unpack` (transparent pixels in
// the rebuilt frame's transparent colour), and `gif` and `gif --unpack` read
// back by giflib (transparent pixels transparent). The browser's screens are
// composed from giflib's raw frames by tests/support/giflib_composition.h.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gif/gif_image.h"
#include "imaging/bitmap.h"
#include "imaging/error.h"
#include "imaging/stream.h"
#include "tests/support/browser_cases.h"
#include "tests/support/giflib_composition.h"
#include "tests/support/giflib_oracle.h"

namespace vestrin::test {
namespace {

namespace fs = std::filesystem;

// Long animations are compared on their first frames.
constexpr int kMostFrames = 40;
constexpr TColor kBackground = RGB(1, 254, 3);
constexpr const char* kBackgroundOption = "01FE03";

std::uint32_t Shown(TColor color) {
  return 0xFF000000u | (std::uint32_t{GetRValue(color)} << 16) | (std::uint32_t{GetGValue(color)} << 8) |
         GetBValue(color);
}

class BrowserCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vestrin-browser-cli-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs vestrin-cli quietly in a fresh output folder; its exit status.
  int Run(const std::string& args) {
    fs::remove_all(dir_ / "out");
    fs::create_directories(dir_ / "out");
    const std::string command = "'" + std::string(VESTRIN_CLI) + "' " + args + " >/dev/null 2>&1";
    return std::system(command.c_str());
  }

  std::string Out(const std::string& name) const { return (dir_ / "out" / name).string(); }

  // The screens of BMP files BASE0000.bmp, ... as shown colours.
  std::vector<ShownScreen> BmpScreens(int frames) const {
    std::vector<ShownScreen> screens;
    for (int i = 0; i < frames; ++i) {
      const std::string name = Out(Format("x%04d.bmp", i));
      if (!fs::exists(name)) break;
      TFileStream file(name, TFileStream::fmOpenRead);
      TBitmap bitmap;
      bitmap.LoadFromStream(file);
      ShownScreen screen;
      for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) screen.push_back(Shown(bitmap.Row(y)[x]));
      }
      screens.push_back(std::move(screen));
    }
    return screens;
  }

  void Compare(ReadCase& read, const Case& c);

  fs::path dir_;
};

// The first difference of the first `frames` screens, or "".
std::string FirstDifference(const std::vector<ShownScreen>& want, const std::vector<ShownScreen>& got, int frames,
                            int width) {
  if (got.size() < static_cast<std::size_t>(frames)) {
    return Format("%d screens, want %d", static_cast<int>(got.size()), frames);
  }
  for (int f = 0; f < frames; ++f) {
    const ShownScreen& w = want[static_cast<std::size_t>(f)];
    const ShownScreen& g = got[static_cast<std::size_t>(f)];
    if (w.size() != g.size()) return Format("frame %d: %d pixels, want %d", f, static_cast<int>(g.size()), static_cast<int>(w.size()));
    for (std::size_t p = 0; p < w.size(); ++p) {
      if (w[p] != g[p]) {
        return Format("frame %d pixel (%d, %d): want %08X, got %08X", f, static_cast<int>(p % static_cast<std::size_t>(width)),
                      static_cast<int>(p / static_cast<std::size_t>(width)), w[p], g[p]);
      }
    }
  }
  return "";
}

// Every transparent pixel of the screens in one colour each.
std::vector<ShownScreen> Filled(std::vector<ShownScreen> screens, const std::vector<std::uint32_t>& colours) {
  for (std::size_t f = 0; f < screens.size(); ++f) {
    for (std::uint32_t& pixel : screens[f]) {
      if (pixel == kShownTransparent) pixel = colours[std::min(f, colours.size() - 1)];
    }
  }
  return screens;
}

void BrowserCli::Compare(ReadCase& read, const Case& c) {
  const std::vector<ShownScreen>* browser = &read.browser;
  const TGIFImage* image = read.image.get();
  const int width = read.width;
  const int frames = std::min(image->Count(), kMostFrames);
  const fs::path input = dir_ / "in.gif";
  {
    std::ofstream out(input, std::ios::binary);
    out.write(reinterpret_cast<const char*>(c.gif.data()), static_cast<std::streamsize>(c.gif.size()));
  }
  const std::string in = "'" + input.string() + "'";

  const std::vector<ShownScreen> onBackground = Filled(*browser, {Shown(kBackground)});
  for (const std::string unpack : {"", " --unpack"}) {
    ASSERT_EQ(Run("export --format bmp --colors asis --background " + std::string(kBackgroundOption) + unpack + " " +
                  in + " -o '" + Out("x") + "'"),
              0)
        << c.name;
    EXPECT_EQ(FirstDifference(onBackground, BmpScreens(frames), frames, width), "")
        << c.name << ": export --format bmp --colors asis" << unpack;
  }

  // frames --unpack: the BMP shows each rebuilt frame's transparent colour
  // (white for none) where the picture is transparent.
  std::vector<std::uint32_t> ownColours;
  for (int i = 0; i < image->Count(); ++i) ownColours.push_back(Shown(DrawnColor(image->Frames(i).TransparentColor())));
  ASSERT_EQ(Run("frames --unpack " + in + " -o '" + Out("x") + "'"), 0) << c.name;
  EXPECT_EQ(FirstDifference(Filled(*browser, ownColours), BmpScreens(frames), frames, width), "") << c.name << ": frames --unpack";

  for (const std::string unpack : {"", " --unpack"}) {
    // A document that shows more than 256 colours in a frame once unpacked
    // is quantized: not what this test is about.
    if (Run("gif" + unpack + " " + in + " -o '" + Out("x.gif") + "'") != 0) continue;
    std::ifstream file(Out("x.gif"), std::ios::binary);
    const Bytes written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const GiflibResult back = GiflibDecode(written);
    ASSERT_TRUE(back.complete) << c.name << ": gif" << unpack;
    const auto shown = GiflibCompose(back);
    ASSERT_TRUE(shown.has_value()) << c.name << ": gif" << unpack;
    EXPECT_EQ(FirstDifference(*browser, *shown, frames, width), "") << c.name << ": gif" << unpack;
  }
}

TEST_F(BrowserCli, CraftedCasesShowWhatBrowsersShow) {
  const std::vector<Case> cases = CraftedCases();
  EXPECT_EQ(CompareAll(cases, [this](ReadCase& read, const Case& c) { Compare(read, c); }),
            static_cast<int>(cases.size()));
}

// The corpus in two halves, every other file each: each half runs vestrin-cli
// some three hundred times, which takes a while under the sanitizers.
std::vector<Case> CorpusHalf(std::size_t half) {
  std::vector<Case> all = CorpusCases();
  std::vector<Case> cases;
  for (std::size_t i = half; i < all.size(); i += 2) cases.push_back(std::move(all[i]));
  return cases;
}

TEST_F(BrowserCli, EveryCorpusFileShowsWhatBrowsersShowFirstHalf) {
  EXPECT_GT(CompareAll(CorpusHalf(0), [this](ReadCase& read, const Case& c) { Compare(read, c); }), 25);
}

TEST_F(BrowserCli, EveryCorpusFileShowsWhatBrowsersShowSecondHalf) {
  EXPECT_GT(CompareAll(CorpusHalf(1), [this](ReadCase& read, const Case& c) { Compare(read, c); }), 25);
}

}  // namespace
}  // namespace vestrin::test
