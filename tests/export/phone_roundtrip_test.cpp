// "EMS (M)", "EMA (M)" and "EMS (SE)" files of a composed animation, read
// back by the tests' own decoder of the formats: every frame comes back as
// composed, every header field as set.

#include <gtest/gtest.h>

#include "compose/color_reduction.h"
#include "compose/result_compositor.h"
#include "export/export_command.h"
#include "export_test_support.h"
#include "phone_picture_decoder.h"
#include "tests/support/roundtrip_animation.h"

namespace vestrin {
namespace {

using testing::FakeExportDialogs;
using testing::RoundTripAnimation;
using testing::PhonePicture;
using testing::ReadBytes;
using testing::ScratchDir;

// The frames as the export should have written them: composed into one
// bitmap, widened to whole groups with the reduced background.
std::vector<TBitmap> ComposedFrames(TGIFImage& image, const ComposeSettings& settings, int group) {
  std::vector<TBitmap> frames;
  std::unique_ptr<TBitmap> work;
  for (int i = 0; i < image.Count(); ++i) {
    work = ComposeResultFrame(image, i, std::move(work), settings, nullptr);
    if (work->Width() % group != 0) {
      work->Canvas().Brush.Color = ReduceColor(settings.background, settings.colorMode, settings.background);
      work->SetWidth((work->Width() / group + 1) * group);
    }
    frames.push_back(*work);
  }
  return frames;
}

struct RoundTripCase {
  const char* what;
  ExportFormat format;
  ColorMode colorMode;
  int left, top, right, bottom;
  bool optimization;
  bool smoothWidth;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.what; }

// The packing number that the type byte of the files gives for a colour
// mode: 1 for 64 colours, 2 for 4 greys, 3 for 2 colours.
int PackingNumberOf(ColorMode colorMode) {
  switch (colorMode) {
    case ColorMode::k64:
      return 1;
    case ColorMode::k4:
      return 2;
    default:
      return 3;
  }
}

class PhoneRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PhoneRoundTripTest, DecodedFramesEqualTheComposedOnes) {
  const RoundTripCase& c = GetParam();
  auto image = RoundTripAnimation();
  ExportSettings s;
  s.format = c.format;
  s.compose.left = c.left;
  s.compose.top = c.top;
  s.compose.right = c.right;
  s.compose.bottom = c.bottom;
  s.compose.optimization = c.optimization;
  s.compose.colorMode = c.colorMode;
  s.compose.background = RGB(30, 90, 250);
  s.smoothWidth = c.smoothWidth;
  s.cycles = 7;
  // "EMA (M)" holds pauses up to 15 in its four bits; "EMS (SE)" a whole byte.
  s.pause = c.format == ExportFormat::kEmaM ? 13 : 25;

  ScratchDir dir;
  FakeExportDialogs dialogs(dir.File("out"), true);
  ASSERT_EQ(ExportFrames(*image, s, dialogs, nullptr), ExportOutcome::kWritten);

  const int group = c.colorMode == ColorMode::k2 ? 8 : 4;
  const std::vector<TBitmap> expected = ComposedFrames(*image, s.compose, group);
  const int composedWidth = c.left + image->ScreenWidth() + c.right;
  const int height = c.top + image->ScreenHeight() + c.bottom;

  std::vector<PhonePicture> files;
  if (c.format == ExportFormat::kEmsM) {
    for (int i = 0; i < image->Count(); ++i) {
      files.push_back(testing::DecodeEmsM(ReadBytes(dir.File("out000" + std::to_string(i) + ".ems"))));
    }
  } else if (c.format == ExportFormat::kEmaM) {
    files.push_back(testing::DecodeEmaM(ReadBytes(dir.File("out.ema"))));
    EXPECT_EQ(files[0].cycles, 7);
    EXPECT_EQ(files[0].pause, 13);
  } else {
    files.push_back(testing::DecodeEmsSe(ReadBytes(dir.File("out.ems"))));
    EXPECT_EQ(files[0].cycles, 7);
    EXPECT_EQ(files[0].pause, 25);
  }

  std::vector<TBitmap> decoded;
  for (const PhonePicture& file : files) {
    EXPECT_EQ(file.packingMode, PackingNumberOf(c.colorMode));
    EXPECT_EQ(file.headerWidth, c.smoothWidth ? composedWidth : expected[0].Width());
    EXPECT_EQ(file.height, height);
    EXPECT_EQ(file.rowWidth, expected[0].Width());
    decoded.insert(decoded.end(), file.frames.begin(), file.frames.end());
  }
  ASSERT_EQ(decoded.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(decoded[i].Pixels(), expected[i].Pixels()) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PhoneRoundTripTest,
    ::testing::Values(
        // format, colour mode, margins L T R B, optimization, smooth width
        RoundTripCase{"EmsM64", ExportFormat::kEmsM, ColorMode::k64, 0, 0, 0, 0, true, false},
        RoundTripCase{"EmsM4Margins", ExportFormat::kEmsM, ColorMode::k4, 2, 1, -1, 3, true, false},
        RoundTripCase{"EmsM2Smooth", ExportFormat::kEmsM, ColorMode::k2, 0, 0, 0, 0, true, true},
        RoundTripCase{"EmaM64Margins", ExportFormat::kEmaM, ColorMode::k64, -3, -1, 4, 0, true, false},
        RoundTripCase{"EmaM4NoOptimization", ExportFormat::kEmaM, ColorMode::k4, 0, 0, 1, 0, false, false},
        RoundTripCase{"EmaM2Smooth", ExportFormat::kEmaM, ColorMode::k2, 1, 0, 1, 0, true, true},
        RoundTripCase{"EmsSe2", ExportFormat::kEmsSe, ColorMode::k2, 0, 2, 0, 0, true, false},
        RoundTripCase{"EmsSe2NoOptimization", ExportFormat::kEmsSe, ColorMode::k2, 0, 0, 5, 0, false, true}),
    testing::CaseName());

}  // namespace
}  // namespace vestrin
