// The result compositor on hand-made animations: geometry, fills, the
// replay from the key frame, the debug line and the failures. The pixel
// rules in general are compared against the literal version in
// compose_equivalence_test.cpp.

#include "compose/result_compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "imaging/error.h"
#include "imaging/limits.h"
#include "tests/support/gif_builder.h"

namespace vestrin::test {
namespace {

constexpr TColor kBlack = RGB(0, 0, 0);
constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kGreen = RGB(0, 255, 0);
constexpr TColor kBlue = RGB(0, 0, 255);
constexpr TColor kMagenta = RGB(255, 0, 255);
// Indices into kTable.
enum : std::uint8_t { B = 0, R = 1, G = 2, U = 3, M = 4 };
const std::vector<Rgb> kTable = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 0, 255}};

struct Frame {
  int left, top, width, height;
  int disposal;
  int transparent;  // index, -1 for none
  std::vector<std::uint8_t> pixels;
  int delay = 0;
};

// Pixels of one index.
std::vector<std::uint8_t> All(int width, int height, std::uint8_t index) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), index);
}

void Load(TGIFImage& image, int screenWidth, int screenHeight, const std::vector<Frame>& frames) {
  GifBuilder gif;
  gif.Screen(screenWidth, screenHeight, kTable);
  for (const Frame& f : frames) {
    gif.GraphicControl(f.disposal, f.delay, f.transparent);
    ImageOptions options;
    options.left = f.left;
    options.top = f.top;
    gif.Image(f.width, f.height, f.pixels, options);
  }
  LoadGif(image, gif.Trailer().Result());
}

ComposeSettings AsIs(bool optimization = true, TColor background = clWhite) {
  ComposeSettings s;
  s.colorMode = ColorMode::kAsIs;
  s.optimization = optimization;
  s.background = background;
  return s;
}

// The result as rows of characters: one letter per known colour.
std::vector<std::string> Picture(const TBitmap& bitmap) {
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x) {
      switch (bitmap.Row(y)[x]) {
        case kBlack: row += 'B'; break;
        case kRed: row += 'R'; break;
        case kGreen: row += 'G'; break;
        case kBlue: row += 'U'; break;
        case kMagenta: row += 'M'; break;
        case clWhite: row += '.'; break;
        default: row += '?'; break;
      }
    }
    rows.push_back(row);
  }
  return rows;
}

using Rows = std::vector<std::string>;

TEST(ResultCompositor, DebugLineNamesDisposalDelayTransparentColourPositionAndSize) {
  TGIFImage image;
  GifBuilder gif;
  gif.Screen(40, 40, kTable).GraphicControl(dmRestoreBackground, 1).Image(32, 32, All(32, 32, R));
  ImageOptions at;
  at.left = 3;
  at.top = 4;
  gif.GraphicControl(dmLeave, 0, M).Image(10, 6, All(10, 6, G), at);
  LoadGif(image, gif.Trailer().Result());
  std::string line;
  ComposeResultFrame(image, 0, nullptr, AsIs(), &line);
  EXPECT_EQ(line, "2:10:1FFFFFFF (0, 0, 32, 32)");
  ComposeResultFrame(image, 1, nullptr, AsIs(), &line);
  EXPECT_EQ(line, "1:0:00FF00FF (3, 4, 10, 6)");
}

// The line gives the delay in milliseconds modulo 65536, whatever the
// delay the document keeps.
TEST(ResultCompositor, DebugLineGivesTheDelayModulo65536) {
  const std::pair<int, const char*> cases[] = {
      {6553, "1:65530:1FFFFFFF (0, 0, 2, 2)"}, {6554, "1:4:1FFFFFFF (0, 0, 2, 2)"},
      {10000, "1:34464:1FFFFFFF (0, 0, 2, 2)"}, {65535, "1:65526:1FFFFFFF (0, 0, 2, 2)"}};
  for (const auto& [hundredths, expected] : cases) {
    SCOPED_TRACE(hundredths);
    TGIFImage image;
    GifBuilder gif;
    gif.Screen(2, 2, kTable).GraphicControl(dmLeave, hundredths).Image(2, 2, All(2, 2, R));
    LoadGif(image, gif.Trailer().Result());
    std::string line;
    ComposeResultFrame(image, 0, nullptr, AsIs(), &line);
    EXPECT_EQ(line, expected);
  }
}

TEST(ResultCompositor, PastTheLastFrameTheResultIsAllBackground) {
  TGIFImage image;
  Load(image, 3, 2, {{0, 0, 3, 2, 1, -1, All(3, 2, R)}});
  ComposeSettings s = AsIs(true, RGB(0, 255, 1));
  s.colorMode = ColorMode::k4;  // mean 85: 0x808080
  std::string line;
  const auto result = ComposeResultFrame(image, 1, nullptr, s, &line);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->Pixels(), std::vector<TColor>(6, 0x808080));
  // No frame gives the disposal method and the delay: both show as 0; the
  // colour is the background colour, the size the screen's.
  EXPECT_EQ(line, "0:0:0001FF00 (0, 0, 3, 2)");
}

TEST(ResultCompositor, FirstFrameOverTheReducedBackground) {
  TGIFImage image;
  // A frame smaller than the screen, with transparent pixels.
  Load(image, 4, 3, {{1, 1, 2, 2, 1, M, {R, M, M, G}}});
  for (bool optimization : {true, false}) {
    // Without optimization support the transparent pixels are painted in the
    // reduced background colour, with it they let the fill show: the same.
    const auto result = ComposeResultFrame(image, 0, nullptr, AsIs(optimization, kBlue), nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Picture(*result), (Rows{"UUUU", "URUU", "UUGU"}));
    EXPECT_EQ(result->Canvas().Brush.Color, kBlue);
  }
}

TEST(ResultCompositor, MarginsAddAndCut) {
  TGIFImage image;
  std::vector<std::uint8_t> pixels(400);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) pixels[static_cast<std::size_t>(y * 20 + x)] = (x + y) % 2 ? R : G;
  }
  Load(image, 20, 20, {{0, 0, 20, 20, 1, -1, pixels}});
  ComposeSettings s = AsIs();
  s.left = s.right = s.top = s.bottom = -5;
  auto result = ComposeResultFrame(image, 0, nullptr, s, nullptr);
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->Width(), 10);
  ASSERT_EQ(result->Height(), 10);
  EXPECT_EQ(result->Row(0)[0], kGreen) << "screen pixel (5, 5)";
  EXPECT_EQ(result->Row(0)[1], kRed);

  s = AsIs();
  s.left = 2;
  s.top = 1;
  s.bottom = 3;
  result = ComposeResultFrame(image, 0, nullptr, s, nullptr);
  ASSERT_EQ(result->Width(), 22);
  ASSERT_EQ(result->Height(), 24);
  EXPECT_EQ(result->Row(0)[0], clWhite);
  EXPECT_EQ(result->Row(1)[2], kGreen) << "the screen's origin lies at (L, U)";
  EXPECT_EQ(result->Row(23)[21], clWhite);
}

TEST(ResultCompositor, NoResultWhenTheMarginsCutTheWholeScreen) {
  TGIFImage image;
  Load(image, 20, 20, {{0, 0, 20, 20, 1, -1, All(20, 20, R)}});
  ComposeSettings s = AsIs();
  s.left = -20;
  std::string line = "before";
  EXPECT_EQ(ComposeResultFrame(image, 0, nullptr, s, &line), nullptr);
  EXPECT_EQ(line, "before") << "no debug line";
  // A handed-in bitmap comes back untouched.
  auto handed = std::make_unique<TBitmap>(3, 3, kBlue);
  TBitmap* raw = handed.get();
  s = AsIs();
  s.top = -30;
  auto back = ComposeResultFrame(image, 0, std::move(handed), s, &line);
  EXPECT_EQ(back.get(), raw);
  EXPECT_EQ(back->Pixels(), std::vector<TColor>(9, kBlue));
  EXPECT_EQ(line, "before");
}

TEST(ResultCompositor, ReplayStartsAtTheKeyFrameBeforeTheWantedOne) {
  TGIFImage image;
  Load(image, 3, 1,
       {{0, 0, 3, 1, 1, -1, {R, R, R}},
        // Full-screen, opaque: the key frame.
        {0, 0, 3, 1, 1, -1, {G, G, B}},
        // Transparent except its middle pixel.
        {0, 0, 3, 1, 1, M, {M, U, M}}});
  const auto result = ComposeResultFrame(image, 2, nullptr, AsIs(), nullptr);
  EXPECT_EQ(Picture(*result), (Rows{"GUB"}));
}

TEST(ResultCompositor, KeyFrameThatClearsItselfLeavesTheBackground) {
  TGIFImage image;
  Load(image, 4, 1,
       {{0, 0, 4, 1, 1, -1, {R, R, R, R}},
        // Full-screen with a transparent colour but dmRestoreBackground: key.
        {0, 0, 4, 1, 2, M, {G, G, G, G}},
        {0, 0, 1, 1, 1, -1, {U}},
        {3, 0, 1, 1, 1, M, {M}}});
  const auto result = ComposeResultFrame(image, 3, nullptr, AsIs(), nullptr);
  EXPECT_EQ(Picture(*result), (Rows{"U..."}));
}

TEST(ResultCompositor, ReplayedDisposalMethods) {
  TGIFImage image;
  Load(image, 5, 1,
       {{0, 0, 5, 1, 1, -1, {R, R, R, R, R}},
        {0, 0, 1, 1, 3, -1, {G}},  // restore previous: nothing
        {1, 0, 1, 1, 2, -1, {G}},  // restore background: its pixel cleared
        {2, 0, 1, 1, 7, -1, {G}},  // reserved: drawn, as 1
        {3, 0, 1, 1, 0, -1, {U}},  // undefined: drawn
        {4, 0, 1, 1, 1, M, {M}}});
  const auto result = ComposeResultFrame(image, 5, nullptr, AsIs(), nullptr);
  EXPECT_EQ(Picture(*result), (Rows{"R.GUR"}));
}

TEST(ResultCompositor, HandedInBitmapWithoutOptimizationKeepsTheEarlierPicture) {
  TGIFImage image;
  Load(image, 3, 2, {{0, 0, 3, 2, 1, -1, All(3, 2, R)}, {1, 0, 1, 1, 1, M, {G}}});
  ResultCompositor compositor(image);
  const ComposeSettings s = AsIs(false, kBlue);
  auto bitmap = compositor.ComposeResultFrame(0, nullptr, s, nullptr);
  bitmap->Canvas().Brush.Color = kBlue;
  bitmap = compositor.ComposeResultFrame(1, std::move(bitmap), s, nullptr);
  EXPECT_EQ(Picture(*bitmap), (Rows{"RGR", "RRR"}));
  // No fill: the brush colour stays where the export may have left it.
  bitmap->Canvas().Brush.Color = kMagenta;
  bitmap = compositor.ComposeResultFrame(1, std::move(bitmap), s, nullptr);
  EXPECT_EQ(bitmap->Canvas().Brush.Color, kMagenta);
  // With optimization support the bitmap is filled and replayed anew.
  bitmap = compositor.ComposeResultFrame(1, std::move(bitmap), AsIs(true, kBlue), nullptr);
  EXPECT_EQ(Picture(*bitmap), (Rows{"RGR", "RRR"}));
  EXPECT_EQ(bitmap->Canvas().Brush.Color, kBlue);
}

// A result too large for one band of rows is made in several: every row
// as the whole result has it, for frames that show through each other, with
// margins, with optimization and without, whether the rows are read down,
// up (as a bottom-up file is written) or jumping about.
TEST(ResultCompositor, RowsInBandsAreTheWholeResult) {
  const int width = 1100;
  const int height = 1000;
  std::vector<std::uint8_t> stripes(static_cast<std::size_t>(width * height));
  for (std::size_t i = 0; i < stripes.size(); ++i) stripes[i] = static_cast<std::uint8_t>((i / 7 + i / width) % 5);
  std::vector<std::uint8_t> holes = stripes;
  for (std::size_t i = 0; i < holes.size(); i += 3) holes[i] = M;
  TGIFImage image;
  Load(image, width + 20, height + 10,
       {{0, 0, width, height, 1, -1, stripes},
        {15, 7, width, height, 2, M, holes},
        {3, 9, 600, 500, 1, B, All(600, 500, G)},
        {0, 0, width, height, 3, M, holes}});
  const int resultHeight = height + 10 - 5 + 4;
  // The order the rows are read in: row number k of the reading.
  const std::vector<std::pair<const char*, std::function<int(int)>>> orders = {
      {"down", [](int k) { return k; }},
      {"up", [&](int k) { return resultHeight - 1 - k; }},
      // The lower half up, then the upper half down, then a row near the
      // end and one near the start again.
      {"jumping", [&](int k) {
         const int half = resultHeight / 2;
         if (k < resultHeight - half) return resultHeight - 1 - k;
         return k - (resultHeight - half);
       }},
  };
  for (const auto& [order, rowAt] : orders) {
    for (const bool optimization : {true, false}) {
      ComposeSettings s = AsIs(optimization, kBlue);
      s.left = 3;
      s.top = -5;
      s.bottom = 4;
      ResultCompositor whole(image);
      ResultCompositor banded(image);
      for (int i = 0; i <= image.Count(); ++i) {
        std::string wholeLine;
        std::string bandLine;
        const auto expected = whole.ComposeResultFrame(i, nullptr, s, &wholeLine);
        const auto rows = banded.ComposeResultRows(i, s, &bandLine);
        ASSERT_TRUE(expected && rows);
        ASSERT_EQ(rows->Width(), expected->Width());
        ASSERT_EQ(rows->Height(), resultHeight);
        ASSERT_EQ(rows->Height(), expected->Height());
        ASSERT_EQ(bandLine, wholeLine);
        std::vector<int> reads;
        for (int k = 0; k < rows->Height(); ++k) reads.push_back(rowAt(k));
        reads.push_back(rows->Height() - 2);
        reads.push_back(1);
        for (const int y : reads) {
          ASSERT_TRUE(std::equal(expected->Row(y), expected->Row(y) + expected->Width(), rows->Row(y)))
              << "read " << order << ", frame " << i << ", row " << y << (optimization ? "" : ", without optimization");
        }
      }
    }
  }
  ComposeSettings s = AsIs();
  s.top = -(height + 10);
  EXPECT_EQ(ResultCompositor(image).ComposeResultRows(1, s, nullptr), nullptr);
}

TEST(ResultCompositor, NegativeIndexFailsWithTheDocumentsIndexError) {
  TGIFImage image;
  Load(image, 2, 2, {{0, 0, 2, 2, 1, -1, All(2, 2, R)}});
  try {
    ComposeResultFrame(image, -1, nullptr, AsIs(), nullptr);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Индекс списка вне границ (-1)");
  }
}

TEST(ResultCompositor, DecodingErrorInTheReplayReachesTheCaller) {
  // No global table; frame 1 has no local one either, so it cannot be
  // decoded.
  GifBuilder gif;
  gif.Screen(2, 1);
  ImageOptions withTable;
  withTable.local = kTable;
  ImageOptions noTable;
  noTable.minCodeSize = 2;
  gif.GraphicControl(dmLeave, 0).Image(2, 1, {R, R}, withTable);
  gif.GraphicControl(dmLeave, 0).Image(1, 1, {0}, noTable);
  gif.GraphicControl(dmLeave, 0, M).Image(2, 1, {M, U}, withTable);
  TGIFImage image;
  LoadGif(image, gif.Trailer().Result());

  ResultCompositor compositor(image);
  EXPECT_THROW(compositor.ComposeResultFrame(2, nullptr, AsIs(), nullptr), Error);
  EXPECT_THROW(compositor.ComposeResultFrame(2, nullptr, AsIs(), nullptr), Error) << "again, not a half replay";
  EXPECT_EQ(Picture(*compositor.ComposeResultFrame(2, nullptr, AsIs(false), nullptr)), (Rows{".U"}));
  EXPECT_EQ(Picture(*compositor.ComposeResultFrame(0, nullptr, AsIs(), nullptr)), (Rows{"RR"}));
}

TEST(ResultCompositor, HugeMarginsFailForTheWholeResultButNotForARegion) {
  TGIFImage image;
  Load(image, 100, 100, {{10, 10, 3, 3, 1, -1, All(3, 3, R)}, {0, 0, 1, 1, 1, -1, {G}}});
  ComposeSettings s = AsIs(true, kBlue);
  s.left = s.right = s.top = s.bottom = 30000;
  ResultCompositor compositor(image);
  try {
    compositor.ComposeResultFrame(1, nullptr, s, nullptr);
    ADD_FAILURE() << "no error for a 60100 x 60100 result";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("60100"), std::string::npos) << e.what();
  }
  std::string line;
  const auto region = compositor.ComposeResultRegion(1, s, {30009, 30009, 30160, 30160}, &line);
  ASSERT_NE(region, nullptr);
  ASSERT_EQ(region->Width(), 151);
  EXPECT_EQ(line, "1:0:1FFFFFFF (0, 0, 1, 1)");
  EXPECT_EQ(region->Row(0)[0], kBlue);
  EXPECT_EQ(region->Row(1)[1], kRed) << "the replayed frame 0 at screen (10, 10)";
  EXPECT_EQ(region->Row(3)[3], kRed);
  EXPECT_EQ(region->Row(4)[4], kBlue);
  // A region beside the result, or empty: nothing, but the debug line.
  line.clear();
  EXPECT_EQ(compositor.ComposeResultRegion(1, s, {70000, 0, 70100, 10}, &line), nullptr);
  EXPECT_EQ(line, "1:0:1FFFFFFF (0, 0, 1, 1)");
  EXPECT_EQ(compositor.ComposeResultRegion(1, s, {5, 5, 5, 50}, nullptr), nullptr);
}

}  // namespace
}  // namespace vestrin::test
