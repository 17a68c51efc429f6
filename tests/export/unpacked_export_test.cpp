// ExportUnpackedFrames, which rebuilds and writes one frame at a time,
// against the rebuild of the whole document followed by the export: the same
// files, byte for byte, the same debug line, the same errors, and the
// document left as it was read.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compose/unpack.h"
#include "export/export_command.h"
#include "tests/compose/random_animation.h"
#include "tests/export/export_test_support.h"
#include "imaging/error.h"
#include "imaging/stream.h"
#include "tests/support/gif_builder.h"

namespace vestrin::testing {
namespace {

using test::GifBuilder;
using test::ImageOptions;
using test::Rgb;

struct Written {
  std::string outcome;
  std::string error;
  std::string debugLine;
  std::vector<std::string> names;
  std::vector<Bytes> files;
};

// What one way of exporting leaves in a fresh folder.
template <typename Export>
Written ExportInFreshFolder(const Export& exportFrames) {
  const ScratchDir dir;
  Written written;
  FakeExportDialogs dialogs(dir.File("out"), true);
  written.error = ErrorMessageOf([&] {
    written.outcome = std::to_string(static_cast<int>(exportFrames(dialogs, &written.debugLine)));
  });
  written.names = dir.FileNames();
  for (const std::string& name : written.names) written.files.push_back(ReadBytes(dir.File(name)));
  return written;
}

void ExpectSame(const Written& streamed, const Written& whole, const std::string& what) {
  EXPECT_EQ(streamed.outcome, whole.outcome) << what;
  EXPECT_EQ(streamed.error, whole.error) << what;
  EXPECT_EQ(streamed.debugLine, whole.debugLine) << what;
  ASSERT_EQ(streamed.names, whole.names) << what;
  for (std::size_t i = 0; i < whole.files.size(); ++i) {
    EXPECT_EQ(streamed.files[i], whole.files[i]) << what << ", " << whole.names[i];
  }
}

// The export settings the comparisons run with: every format, colour modes,
// margins that add and cut, a background, one frame alone.
std::vector<std::pair<std::string, ExportSettings>> SettingsTable() {
  std::vector<std::pair<std::string, ExportSettings>> table;
  const auto add = [&table](const std::string& what, ExportFormat format, ColorMode colors, int margin, bool all) {
    ExportSettings s;
    s.format = format;
    s.compose.colorMode = colors;
    s.compose.left = margin;
    s.compose.top = -margin / 2;
    s.compose.right = margin / 3;
    s.compose.bottom = margin;
    s.compose.background = RGB(10, 200, 30);
    s.allFrames = all;
    s.currentFrame = 1;
    table.emplace_back(what, s);
  };
  add("bmp as is", ExportFormat::kBmp, ColorMode::kAsIs, 0, true);
  add("bmp 64 with margins", ExportFormat::kBmp, ColorMode::k64, 3, true);
  add("wbmp", ExportFormat::kWbmp, ColorMode::k2, 0, true);
  add("ems-m 4 with margins", ExportFormat::kEmsM, ColorMode::k4, 2, true);
  add("ema-m 64", ExportFormat::kEmaM, ColorMode::k64, 1, true);
  add("ems-se", ExportFormat::kEmsSe, ColorMode::k2, 0, true);
  add("frame 1 alone", ExportFormat::kBmp, ColorMode::kAsIs, 1, false);
  // The result passes: each frame's error diffusion follows the frame
  // before it (frame 1 alone too), the automatic levels are counted over
  // the whole animation, the composed frames are drawn over each other.
  add("ems-m 2 Floyd-Steinberg fitted", ExportFormat::kEmsM, ColorMode::k2, 1, true);
  table.back().second.compose.dither = DitherMode::kFloydSteinberg;
  table.back().second.compose.scale = {ScaleMode::kFit, 13, 5};
  add("bmp 4 Atkinson, automatic levels", ExportFormat::kBmp, ColorMode::k4, 0, true);
  table.back().second.compose.dither = DitherMode::kAtkinson;
  table.back().second.compose.tone.autoLevels = true;
  add("frame 1 alone, Floyd-Steinberg", ExportFormat::kBmp, ColorMode::k2, 0, false);
  table.back().second.compose.dither = DitherMode::kFloydSteinberg;
  add("bmp as is, scaled and brighter", ExportFormat::kBmp, ColorMode::kAsIs, 2, true);
  table.back().second.compose.scale = {ScaleMode::kExact, 9, 7};
  table.back().second.compose.tone.brightness = 20;
  return table;
}

// The streamed export and the whole rebuild plus export, each on its own
// copy of the document.
template <typename Build>
void CompareOn(const Build& build, const std::string& what) {
  for (const auto& [name, settings] : SettingsTable()) {
    TGIFImage streamedImage;
    build(streamedImage);
    const Written streamed = ExportInFreshFolder([&](ExportDialogs& dialogs, std::string* line) {
      return ExportUnpackedFrames(streamedImage, settings, dialogs, line);
    });
    TGIFImage wholeImage;
    build(wholeImage);
    const Written whole = ExportInFreshFolder([&](ExportDialogs& dialogs, std::string* line) {
      UnpackAnimation(wholeImage);
      ExportSettings unpacked = settings;
      unpacked.compose.optimization = false;
      return ExportFrames(wholeImage, unpacked, dialogs, line);
    });
    ExpectSame(streamed, whole, what + ", " + name);

    // The document is as it was read.
    TGIFImage fresh;
    build(fresh);
    ASSERT_EQ(streamedImage.Count(), fresh.Count()) << what;
    for (int i = 0; i < fresh.Count(); ++i) {
      EXPECT_EQ(streamedImage.Frames(i).TopLeft(), fresh.Frames(i).TopLeft()) << what;
      EXPECT_EQ(streamedImage.Frames(i).DisposalMethod(), fresh.Frames(i).DisposalMethod()) << what;
      EXPECT_EQ(streamedImage.Frames(i).TransparentColor(), fresh.Frames(i).TransparentColor()) << what;
    }
  }
}

const std::vector<Rgb> kPalette = {{0, 0, 0}, {255, 255, 255}, {200, 30, 30}, {30, 200, 30}};

void Load(TGIFImage& image, const test::Bytes& bytes) { test::LoadGif(image, bytes); }

// Restore-background and restore-previous patches with transparency, frames
// partly and wholly off the screen, a reserved disposal method, a key frame
// in the middle.
test::Bytes Disposals() {
  return GifBuilder()
      .Screen(6, 5, kPalette)
      .GraphicControl(dmLeave, 3)
      .Image(6, 5, std::vector<std::uint8_t>(30, 2))
      .GraphicControl(dmRestoreBackground, 3, 1)
      .Image(3, 2, {0, 1, 3, 3, 1, 0}, ImageOptions().At(1, 1))
      .GraphicControl(dmRestorePrevious, 3, 0)
      .Image(4, 4, std::vector<std::uint8_t>(16, 3), ImageOptions().At(4, 3))
      .GraphicControl(5, 3, 3)
      .Image(2, 2, {1, 3, 3, 1}, ImageOptions().At(9, 9))
      .GraphicControl(dmLeave, 3)
      .Image(6, 5, std::vector<std::uint8_t>(30, 1))
      .GraphicControl(dmLeave, 3, 2)
      .Image(2, 3, {2, 0, 2, 0, 2, 0}, ImageOptions().At(5, 0))
      .Trailer()
      .Result();
}

// Damaged data: the last frame's codes cut short, decoded as far as they go
// (tolerated, the frame marked corrupted).
test::Bytes CutShort() {
  test::Bytes cut = GifBuilder()
                        .Screen(4, 4, kPalette)
                        .GraphicControl(dmLeave, 3, 1)
                        .Image(4, 4, {0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3, 3, 2, 1, 0})
                        .GraphicControl(dmRestoreBackground, 3)
                        .Image(4, 4, {2, 3, 2, 3, 0, 0, 0, 0, 1, 1, 1, 1, 3, 2, 1, 0}, ImageOptions().Interlaced())
                        .Trailer()
                        .Result();
  cut.resize(cut.size() - 5);
  return cut;
}

// The third frame has no colour table at all: it fails to decode.
test::Bytes ThirdFrameFails() {
  return GifBuilder()
      .Screen(3, 2)
      .Image(3, 2, {0, 1, 0, 1, 0, 1}, ImageOptions().Local(kPalette))
      .Image(3, 2, {1, 1, 0, 0, 1, 1}, ImageOptions().Local(kPalette))
      .Image(3, 2, {0, 1, 0, 1, 0, 1})
      .Trailer()
      .Result();
}

TEST(UnpackedExport, SameFilesAsTheWholeRebuildOnTrickyAnimations) {
  for (const auto& [what, bytes] : {std::pair{"disposals", Disposals()}, std::pair{"cut", CutShort()}}) {
    CompareOn([&bytes = bytes](TGIFImage& image) { Load(image, bytes); }, what);
  }
}

TEST(UnpackedExport, SameFilesAsTheWholeRebuildOnRandomAnimations) {
  test::AnimationGenerator generator(1414);
  for (int a = 0; a < 150; ++a) {
    const test::RandomAnimation animation = generator.Next();
    CompareOn(animation.build, animation.description);
    if (HasFailure()) return;
  }
}

TEST(UnpackedExport, AFrameThatFailsLeavesNoFile) {
  // The whole rebuild fails before the export; so must the streamed one.
  ExportSettings settings;
  settings.format = ExportFormat::kBmp;
  settings.compose.colorMode = ColorMode::kAsIs;
  TGIFImage image;
  Load(image, ThirdFrameFails());
  const Written streamed = ExportInFreshFolder([&](ExportDialogs& dialogs, std::string* line) {
    return ExportUnpackedFrames(image, settings, dialogs, line);
  });
  EXPECT_NE(streamed.error, "(no error)");
  EXPECT_TRUE(streamed.names.empty());
  TGIFImage whole;
  Load(whole, ThirdFrameFails());
  EXPECT_EQ(streamed.error, ErrorMessageOf([&] { UnpackAnimation(whole); }));
}

// `vestrin-cli frames --unpack` builds each frame into one bitmap and writes
// it before the next: its files must be the pictures that the whole rebuild
// leaves in the frames, and a frame that fails must leave no file.
TEST(UnpackedExport, CommandLineFramesAreTheRebuiltFrames) {
  const std::pair<const char*, test::Bytes> cases[] = {
      {"disposals", Disposals()}, {"cut", CutShort()}, {"fails", ThirdFrameFails()}};
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    const ScratchDir dir;
    WriteBytes(dir.File("in.gif"), bytes);
    const ShellResult shell = RunShell("'" VESTRIN_CLI "' frames '" + dir.File("in.gif") + "' -o '" +
                                       dir.File("u_") + "' --unpack 2>/dev/null");
    TGIFImage image;
    Load(image, bytes);
    const std::string error = ErrorMessageOf([&] { UnpackAnimation(image); });
    if (error != "(no error)") {
      EXPECT_EQ(shell.exitCode, 1);
      EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"in.gif"});
      continue;
    }
    ASSERT_EQ(shell.exitCode, 0);
    ASSERT_EQ(dir.FileNames().size(), static_cast<std::size_t>(image.Count()) + 1);
    for (int i = 0; i < image.Count(); ++i) {
      TMemoryStream expected;
      image.Frames(i).Bitmap().SaveToStream(expected);
      const Bytes file = ReadBytes(dir.File(Format("u_%04d.bmp", i)));
      EXPECT_EQ(file, Bytes(expected.Memory(), expected.Memory() + expected.Size())) << "frame " << i;
    }
  }
}

}  // namespace
}  // namespace vestrin::testing
