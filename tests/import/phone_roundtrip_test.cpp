// Every phone format in every colour mode it takes, with and without
// "Плавная ширина" and with widths that need the correction and widths that
// do not: exported, opened again, and compared with the "BMP" export of the
// same settings, pixel for pixel. The frames read back are as wide as the
// header says: the composed width with "Плавная ширина", the corrected one
// without; the BMP frames are always corrected, so the frames read back
// equal their left part. A file read back also exports again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_command.h"
#include "export/export_format.h"
#include "imaging/error.h"
#include "import/phone_reader.h"
#include "import/picture_file.h"
#include "tests/export/export_test_support.h"
#include "tests/support/roundtrip_animation.h"

namespace vestrin {
namespace {

using testing::FakeExportDialogs;
using testing::RoundTripAnimation;
using testing::ScratchDir;

struct RoundTrip {
  ExportFormat format = ExportFormat::kEmsM;
  ColorMode colorMode = ColorMode::k2;
  bool smoothWidth = false;
  bool wholeGroups = false;  // the composed width is a whole number of groups already
  std::string name;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

std::vector<RoundTrip> AllRoundTrips() {
  const std::pair<ExportFormat, const char*> formats[] = {
      {ExportFormat::kEmsM, "EmsM"}, {ExportFormat::kEmaM, "EmaM"}, {ExportFormat::kEmsSe, "EmsSe"}, {ExportFormat::kWbmp, "Wbmp"}};
  const std::pair<ColorMode, const char*> modes[] = {{ColorMode::k64, "64"}, {ColorMode::k4, "4"}, {ColorMode::k2, "2"}};
  std::vector<RoundTrip> cases;
  for (const auto& [format, formatName] : formats) {
    for (const auto& [mode, modeName] : modes) {
      if (!ExportFormatFits(format, mode)) continue;
      for (const bool smooth : {false, true}) {
        for (const bool whole : {false, true}) {
          cases.push_back({format, mode, smooth, whole,
                           std::string(formatName) + "_" + modeName + (smooth ? "_Smooth" : "") +
                               (whole ? "_WholeGroups" : "_Corrected")});
        }
      }
    }
  }
  return cases;
}

ExportSettings SettingsOf(const RoundTrip& c, ExportFormat format) {
  ExportSettings s;
  s.format = format;
  const int group = PixelGroupWidth(c.colorMode);
  // The screen is 11 wide; a right margin makes it whole groups.
  const int right = c.wholeGroups ? (group - 11 % group) % group : 0;
  s.compose.left = 1;
  s.compose.top = 2;
  s.compose.right = right - 1;
  s.compose.bottom = -1;
  s.compose.optimization = true;
  s.compose.colorMode = c.colorMode;
  s.compose.background = RGB(30, 90, 250);
  s.smoothWidth = c.smoothWidth;
  s.cycles = 6;
  s.pause = c.format == ExportFormat::kEmaM ? 13 : 25;
  return s;
}

// The files the export wrote, in frame order.
std::vector<std::string> WrittenFiles(const ScratchDir& dir, ExportFormat format, int frames) {
  const ExportFormatInfo& info = *FindExportFormat(format);
  if (info.singleFile) return {dir.File(std::string("out") + info.extension)};
  std::vector<std::string> files;
  for (int i = 0; i < frames; ++i) files.push_back(dir.File(Format("out%04d%s", i, info.extension)));
  return files;
}

std::vector<TBitmap> ExportedBmpFrames(TGIFImage& image, const ExportSettings& settings) {
  ScratchDir dir;
  FakeExportDialogs dialogs(dir.File("out"), true);
  EXPECT_EQ(ExportFrames(image, settings, dialogs, nullptr), ExportOutcome::kWritten);
  std::vector<TBitmap> frames;
  for (const std::string& file : WrittenFiles(dir, ExportFormat::kBmp, image.Count())) {
    TMemoryStream stream;
    stream.LoadFromFile(file);
    frames.emplace_back().LoadFromStream(stream);
  }
  return frames;
}

class PhoneRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(PhoneRoundTrip, ReadBackThePixelsOfTheBmpExport) {
  const RoundTrip& c = GetParam();
  auto image = RoundTripAnimation(3);
  const ExportSettings settings = SettingsOf(c, c.format);
  const std::vector<TBitmap> bmp = ExportedBmpFrames(*image, SettingsOf(c, ExportFormat::kBmp));
  ASSERT_EQ(bmp.size(), 3u);
  const int composedWidth = 11 + settings.compose.left + settings.compose.right;
  const int group = PixelGroupWidth(c.colorMode);
  EXPECT_EQ(composedWidth % group == 0, c.wholeGroups);
  EXPECT_EQ(bmp[0].Width() % group, 0) << "the BMP frames are corrected too";

  ScratchDir dir;
  FakeExportDialogs dialogs(dir.File("out"), true);
  ASSERT_EQ(ExportFrames(*image, settings, dialogs, nullptr), ExportOutcome::kWritten);
  std::vector<TBitmap> frames;
  const bool animation = FindExportFormat(c.format)->singleFile;
  for (const std::string& file : WrittenFiles(dir, c.format, image->Count())) {
    TGIFImage read;
    const std::string key = OpenPictureFile(read, file);
    EXPECT_EQ(key, c.format == ExportFormat::kEmsM   ? "ems-m"
                   : c.format == ExportFormat::kEmaM ? "ema-m"
                   : c.format == ExportFormat::kEmsSe ? "ems-se"
                                              : "wbmp");
    EXPECT_EQ(read.Looping(), animation);
    EXPECT_EQ(read.RepeatCount(), animation ? settings.cycles : 1);
    for (int i = 0; i < read.Count(); ++i) {
      EXPECT_EQ(read.Frames(i).AnimateInterval(), animation ? settings.pause * kPhonePauseMilliseconds : 0);
      frames.push_back(read.Frames(i).Bitmap());
    }
  }

  ASSERT_EQ(frames.size(), bmp.size());
  const int width = c.smoothWidth ? composedWidth : bmp[0].Width();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    ASSERT_EQ(frames[i].Width(), width);
    ASSERT_EQ(frames[i].Height(), bmp[i].Height());
    for (int y = 0; y < frames[i].Height(); ++y) {
      ASSERT_EQ(std::vector<TColor>(frames[i].Row(y), frames[i].Row(y) + width),
                std::vector<TColor>(bmp[i].Row(y), bmp[i].Row(y) + width))
          << "row " << y;
    }
  }
}

// A file read back plays like a loaded GIF and exports again, here as the
// BMP frames it holds and as another phone format.
TEST(PhoneRoundTrip, AFileReadBackExportsAgain) {
  auto image = RoundTripAnimation(3);
  ExportSettings ema;
  ema.format = ExportFormat::kEmaM;
  ema.compose.colorMode = ColorMode::k4;
  ScratchDir dir;
  FakeExportDialogs dialogs(dir.File("anim"), true);
  ASSERT_EQ(ExportFrames(*image, ema, dialogs, nullptr), ExportOutcome::kWritten);

  TGIFImage read;
  ASSERT_EQ(OpenPictureFile(read, dir.File("anim.ema")), "ema-m");
  ExportSettings asIs;
  asIs.format = ExportFormat::kBmp;
  asIs.compose.colorMode = ColorMode::kAsIs;
  const std::vector<TBitmap> again = ExportedBmpFrames(read, asIs);
  ASSERT_EQ(static_cast<int>(again.size()), read.Count());
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].Pixels(), read.Frames(static_cast<int>(i)).Bitmap().Pixels());
  }

  ExportSettings wbmp;
  wbmp.format = ExportFormat::kWbmp;
  FakeExportDialogs wbmpDialogs(dir.File("again"), true);
  ASSERT_EQ(ExportFrames(read, wbmp, wbmpDialogs, nullptr), ExportOutcome::kWritten);
  TGIFImage second;
  ASSERT_EQ(OpenPictureFile(second, dir.File("again0002.wbmp")), "wbmp");
  // 12 pixels wide (11 corrected for 4 colours), corrected again for 2.
  EXPECT_EQ(read.ScreenWidth(), 12);
  EXPECT_EQ(second.Frames(0).Width(), 16);
}

INSTANTIATE_TEST_SUITE_P(Formats, PhoneRoundTrip, ::testing::ValuesIn(AllRoundTrips()),
                         [](const ::testing::TestParamInfo<RoundTrip>& param) { return param.param.name; });

}  // namespace
}  // namespace vestrin
