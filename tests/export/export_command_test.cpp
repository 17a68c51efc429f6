// The export command: where it acts, its dialogs, file names, the width
// correction, the animation files, overwriting, errors and refusals.

#include "export/export_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "compose/color_reduction.h"
#include "compose/result_compositor.h"
#include "compose/result_pipeline.h"
#include "export/export_format.h"
#include "export/export_sink.h"
#include "export/picture_files.h"
#include "export_test_support.h"
#include "imaging/stream.h"
#include "phone_picture_decoder.h"

namespace vestrin {
namespace {

using testing::Bytes;
using testing::DocumentOf;
using testing::ErrorMessageOf;
using testing::FakeExportDialogs;
using testing::FramePicture;
using testing::HexOf;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

constexpr TColor W = clWhite;
constexpr TColor B = clBlack;
constexpr const char* kQuestionText = "Ширина изображения должна быть кратна 4м или 8ми!\nСкорректировать?";

// Colour modes as the tables write them: 0 "Как есть", 1 "64", 2 "4", 3 "2";
// other numbers are none.
ExportSettings Settings(ExportFormat format, int colorMode) {
  ExportSettings s;
  s.format = format;
  s.compose.colorMode = static_cast<ColorMode>(colorMode);
  return s;
}

// A number that is no export format.
constexpr ExportFormat NoFormat(int value) { return static_cast<ExportFormat>(value); }

// n frames of width × height, frame i black with one white column at x = i
// (mod width), so every frame packs differently.
std::unique_ptr<TGIFImage> Frames(int n, int width, int height) {
  std::vector<TBitmap> frames;
  for (int i = 0; i < n; ++i) {
    TBitmap b(width, height, clBlack);
    for (int y = 0; y < height; ++y) b.Canvas().SetPixel(i % width, y, clWhite);
    frames.push_back(std::move(b));
  }
  return DocumentOf(frames);
}

TBitmap LoadBmp(const std::string& name) {
  TFileStream file(name, TFileStream::fmOpenRead);
  TBitmap b;
  b.LoadFromStream(file);
  return b;
}

// --- Where the command acts ---------------------------------------------

struct FitCase {
  ExportFormat format;
  int colorMode;
  const char* refusal;  // nullptr: the command goes on to its dialog
};

void PrintTo(const FitCase& c, std::ostream* os) {
  *os << "format " << static_cast<int>(c.format) << ", colour mode " << c.colorMode;
}

class ExportFitTest : public ::testing::TestWithParam<FitCase> {};

// A format that does not fit the colour mode is refused with the reason
// before any dialog; values that no radio group holds do nothing at all.
TEST_P(ExportFitTest, ActsOnlyWhereTheFormatFitsTheColourMode) {
  const FitCase& c = GetParam();
  auto image = Frames(1, 8, 2);
  FakeExportDialogs dialogs(std::nullopt);  // cancels, so nothing is written either way
  ExportOutcome outcome = ExportOutcome::kWritten;
  const std::string message =
      ErrorMessageOf([&] { outcome = ExportFrames(*image, Settings(c.format, c.colorMode), dialogs, nullptr); });
  const bool inRange = static_cast<int>(c.format) <= 5 && c.colorMode >= 0 && c.colorMode <= 3;
  if (c.refusal != nullptr) {
    EXPECT_EQ(message, c.refusal);
    const std::optional<Error> refusal = ExportRefusal(*image, Settings(c.format, c.colorMode));
    EXPECT_EQ(refusal ? std::optional<std::string>(refusal->what()) : std::nullopt, std::optional<std::string>(c.refusal));
  } else {
    EXPECT_EQ(message, "(no error)");
    EXPECT_EQ(outcome, inRange ? ExportOutcome::kCancelled : ExportOutcome::kNotApplicable);
  }
  EXPECT_EQ(dialogs.saveDialogs.size(), c.refusal == nullptr && inRange ? 1u : 0u);
  EXPECT_TRUE(dialogs.questions.empty());
}

constexpr const char* kEmsMAsIs =
    "Формат EMS (M) не сохраняет цветность \"Как есть\": выберите цветность \"64\", \"4\" или \"2\"!";
constexpr const char* kEmaMAsIs =
    "Формат EMA (M) не сохраняет цветность \"Как есть\": выберите цветность \"64\", \"4\" или \"2\"!";
constexpr const char* kWbmpAsIs = "Формат WBMP не сохраняет цветность \"Как есть\": выберите цветность \"2\"!";
constexpr const char* kWbmp64 = "Формат WBMP не сохраняет цветность \"64\": выберите цветность \"2\"!";
constexpr const char* kWbmp4 = "Формат WBMP не сохраняет цветность \"4\": выберите цветность \"2\"!";
constexpr const char* kEmsSeAsIs = "Формат EMS (SE) не сохраняет цветность \"Как есть\": выберите цветность \"2\"!";
constexpr const char* kEmsSe64 = "Формат EMS (SE) не сохраняет цветность \"64\": выберите цветность \"2\"!";
constexpr const char* kEmsSe4 = "Формат EMS (SE) не сохраняет цветность \"4\": выберите цветность \"2\"!";

INSTANTIATE_TEST_SUITE_P(FormatByColourMode, ExportFitTest,
                         ::testing::Values(
                             // colour modes: 0 "Как есть", 1 "64", 2 "4", 3 "2"
                             FitCase{ExportFormat::kEmsM, 0, kEmsMAsIs}, FitCase{ExportFormat::kEmsM, 1, nullptr},
                             FitCase{ExportFormat::kEmsM, 2, nullptr}, FitCase{ExportFormat::kEmsM, 3, nullptr},
                             FitCase{ExportFormat::kEmaM, 0, kEmaMAsIs}, FitCase{ExportFormat::kEmaM, 1, nullptr},
                             FitCase{ExportFormat::kEmaM, 2, nullptr}, FitCase{ExportFormat::kEmaM, 3, nullptr},
                             FitCase{ExportFormat::kBmp, 0, nullptr}, FitCase{ExportFormat::kBmp, 1, nullptr},
                             FitCase{ExportFormat::kBmp, 2, nullptr}, FitCase{ExportFormat::kBmp, 3, nullptr},
                             FitCase{ExportFormat::kWbmp, 0, kWbmpAsIs}, FitCase{ExportFormat::kWbmp, 1, kWbmp64},
                             FitCase{ExportFormat::kWbmp, 2, kWbmp4}, FitCase{ExportFormat::kWbmp, 3, nullptr},
                             FitCase{ExportFormat::kEmsSe, 0, kEmsSeAsIs}, FitCase{ExportFormat::kEmsSe, 1, kEmsSe64},
                             FitCase{ExportFormat::kEmsSe, 2, kEmsSe4}, FitCase{ExportFormat::kEmsSe, 3, nullptr},
                             FitCase{ExportFormat::kGif, 0, nullptr}, FitCase{ExportFormat::kGif, 1, nullptr},
                             FitCase{ExportFormat::kGif, 2, nullptr}, FitCase{ExportFormat::kGif, 3, nullptr},
                             // values no radio group holds
                             FitCase{NoFormat(6), 3, nullptr}, FitCase{NoFormat(-1), 3, nullptr},
                             FitCase{ExportFormat::kBmp, 4, nullptr}, FitCase{ExportFormat::kBmp, -1, nullptr}));

// --- Dialog filters and file names ---------------------------------------

struct NamingCase {
  const char* what;
  ExportFormat format;
  int colorMode;
  int documentFrames;
  bool allFrames;
  int currentFrame;
  const char* baseName;  // in the scratch folder
  const char* filter;
  const char* extension;
  std::vector<std::string> files;
};

void PrintTo(const NamingCase& c, std::ostream* os) { *os << c.what; }

class ExportNamingTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(ExportNamingTest, DialogFilterAndFileNames) {
  const NamingCase& c = GetParam();
  ScratchDir dir;
  auto image = Frames(c.documentFrames, 8, 2);
  ExportSettings s = Settings(c.format, c.colorMode);
  s.allFrames = c.allFrames;
  s.currentFrame = c.currentFrame;
  FakeExportDialogs dialogs(dir.File(c.baseName));
  EXPECT_EQ(ExportFrames(*image, s, dialogs, nullptr), ExportOutcome::kWritten);
  ASSERT_EQ(dialogs.saveDialogs.size(), 1u);
  EXPECT_EQ(dialogs.saveDialogs[0].first, c.filter);
  EXPECT_EQ(dialogs.saveDialogs[0].second, c.extension);
  EXPECT_EQ(dir.FileNames(), c.files);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ExportNamingTest,
    ::testing::Values(
        NamingCase{"EmsMAll",
                   ExportFormat::kEmsM,
                   3,
                   3,
                   true,
                   0,
                   "pic",
                   "EMS(WBMP)|*.ems",
                   ".ems",
                   {"pic0000.ems", "pic0001.ems", "pic0002.ems"}},
        NamingCase{"EmsMOne", ExportFormat::kEmsM, 2, 9, false, 7, "pic", "EMS(WBMP)|*.ems", ".ems", {"pic0007.ems"}},
        NamingCase{"EmaMAll", ExportFormat::kEmaM, 1, 5, true, 0, "anim", "EMA(WBMP)|*.ema", ".ema", {"anim.ema"}},
        NamingCase{
            "BmpAll", ExportFormat::kBmp, 0, 2, true, 0, "pic", "BMP|*.bmp", ".bmp", {"pic0000.bmp", "pic0001.bmp"}},
        NamingCase{
            "WbmpOneAtTwelve", ExportFormat::kWbmp, 3, 13, false, 12, "pic", "WBMP|*.wbmp", ".wbmp", {"pic0012.wbmp"}},
        NamingCase{"EmsSeAll", ExportFormat::kEmsSe, 3, 4, true, 0, "anim", "EMS(WBMP)|*.ems", ".ems", {"anim.ems"}},
        // A base name that already ends in the extension, in any case,
        // does not get it twice and keeps it as written; another format's
        // extension is part of the base.
        NamingCase{"EmaKeepsChosenExtension",
                   ExportFormat::kEmaM,
                   3,
                   2,
                   true,
                   0,
                   "pic.ema",
                   "EMA(WBMP)|*.ema",
                   ".ema",
                   {"pic.ema"}},
        NamingCase{"EmaKeepsTheCaseOfTheChosenExtension",
                   ExportFormat::kEmaM,
                   3,
                   2,
                   true,
                   0,
                   "pic.EMA",
                   "EMA(WBMP)|*.ema",
                   ".ema",
                   {"pic.EMA"}},
        NamingCase{"EmsMKeepsChosenExtension",
                   ExportFormat::kEmsM,
                   3,
                   2,
                   true,
                   0,
                   "pic.Ems",
                   "EMS(WBMP)|*.ems",
                   ".ems",
                   {"pic0000.Ems", "pic0001.Ems"}},
        NamingCase{"WbmpKeepsAnotherExtension",
                   ExportFormat::kWbmp,
                   3,
                   1,
                   true,
                   0,
                   "pic.ems",
                   "WBMP|*.wbmp",
                   ".wbmp",
                   {"pic.ems0000.wbmp"}}),
    testing::CaseName());

// The names of a base and an extension: the extension is told in any case
// and kept as written, never changed or doubled.
TEST(ExportNaming, OutputFileNames) {
  struct Case {
    std::string base;
    std::string extension;
    std::optional<int> frame;
    std::string name;
  };
  const Case cases[] = {
      {"out", ".gif", std::nullopt, "out.gif"},
      {"out.gif", ".gif", std::nullopt, "out.gif"},
      {"x.GIF", ".gif", std::nullopt, "x.GIF"},
      {"w.EMA", ".ema", std::nullopt, "w.EMA"},
      {"d/y.GiF", ".gif", std::nullopt, "d/y.GiF"},
      {"out.bmp", ".ema", std::nullopt, "out.bmp.ema"},
      {"x.bmp.bmp", ".bmp", std::nullopt, "x.bmp.bmp"},
      {"xgif", ".gif", std::nullopt, "xgif.gif"},
      {".ema", ".ema", std::nullopt, ".ema.ema"},
      {"d/.EMA", ".ema", std::nullopt, "d/.EMA.ema"},
      {"out", ".wbmp", 1, "out0001.wbmp"},
      {"out.WBMP", ".wbmp", 1, "out0001.WBMP"},
      {"out.wbmp", ".wbmp", 12345, "out12345.wbmp"},
      {"out.bmp", ".wbmp", 0, "out.bmp0000.wbmp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutputFileName(c.base, c.extension, c.frame), c.name) << c.base << " " << c.extension;
  }
}

// The number is the frame index as given, with more digits from 10000 on (a
// frame spin past the last frame composes the background alone).
TEST(ExportNaming, FrameNumbersGrowPastFourDigits) {
  ScratchDir dir;
  auto image = Frames(1, 8, 1);
  ExportSettings s = Settings(ExportFormat::kWbmp, 3);
  s.allFrames = false;
  s.currentFrame = 10000;
  FakeExportDialogs dialogs(dir.File("pic"));
  ASSERT_EQ(ExportFrames(*image, s, dialogs, nullptr), ExportOutcome::kWritten);
  EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"pic10000.wbmp"});
  EXPECT_EQ(HexOf(ReadBytes(dir.File("pic10000.wbmp"))), HexOf({0x00, 0x00, 0x08, 0x01, 0xFF}));
}

TEST(ExportCommand, CancelOrNoFramesWritesNothing) {
  ScratchDir dir;
  auto image = Frames(2, 13, 2);  // 13 would need the question
  FakeExportDialogs cancel(std::nullopt);
  EXPECT_EQ(ExportFrames(*image, Settings(ExportFormat::kEmsM, 3), cancel, nullptr), ExportOutcome::kCancelled);
  EXPECT_TRUE(cancel.questions.empty());

  // Nothing loaded, or the last frame deleted: the reason, before the dialog.
  TGIFImage nothing;
  auto deleted = Frames(1, 8, 2);
  deleted->DeleteFrame(0);
  for (TGIFImage* empty : {&nothing, deleted.get()}) {
    FakeExportDialogs named(dir.File("pic"));
    EXPECT_EQ(ErrorMessageOf([&] { ExportFrames(*empty, Settings(ExportFormat::kEmsM, 3), named, nullptr); }),
              "Нет кадров для экспорта: загрузите файл GIF!");
    EXPECT_TRUE(named.saveDialogs.empty());
  }
  EXPECT_TRUE(dir.FileNames().empty());
}

// --- Width correction ----------------------------------------------------

struct WidthCase {
  const char* what;
  int colorMode;
  int composedWidth;
  bool smoothWidth;
  bool answer;
  bool asked;
  int headerWidth;  // -1: nothing written
  int rowWidth;
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.what; }

class WidthCorrectionTest : public ::testing::TestWithParam<WidthCase> {};

// "EMS (M)" of three frames: the question at most once, on the first frame;
// every file carries the header width and rows of the corrected width.
TEST_P(WidthCorrectionTest, HeaderAndRowWidths) {
  const WidthCase& c = GetParam();
  ScratchDir dir;
  auto image = Frames(3, c.composedWidth, 2);
  ExportSettings s = Settings(ExportFormat::kEmsM, c.colorMode);
  s.smoothWidth = c.smoothWidth;
  FakeExportDialogs dialogs(dir.File("pic"), c.answer);
  const ExportOutcome outcome = ExportFrames(*image, s, dialogs, nullptr);

  ASSERT_EQ(dialogs.questions.size(), c.asked ? 1u : 0u);
  if (c.asked) {
    EXPECT_EQ(dialogs.questions[0].first, "Не верные параметры!");
    EXPECT_EQ(dialogs.questions[0].second, kQuestionText);
  }
  if (c.headerWidth < 0) {
    EXPECT_EQ(outcome, ExportOutcome::kDeclined);
    EXPECT_TRUE(dir.FileNames().empty());
    return;
  }
  EXPECT_EQ(outcome, ExportOutcome::kWritten);
  ASSERT_EQ(dir.FileNames().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const auto picture = testing::DecodeEmsM(ReadBytes(dir.File("pic000" + std::to_string(i) + ".ems")));
    EXPECT_EQ(picture.headerWidth, c.headerWidth);
    EXPECT_EQ(picture.rowWidth, c.rowWidth);  // the decoder also checks the data length
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WidthCorrectionTest,
                         ::testing::Values(
                             // colour mode, composed width, smooth, answer -> asked, header width, row width
                             WidthCase{"Two13Yes", 3, 13, false, true, true, 16, 16},
                             WidthCase{"Two13Smooth", 3, 13, true, false, false, 13, 16},
                             WidthCase{"Two13No", 3, 13, false, false, true, -1, 0},
                             WidthCase{"Two12Yes", 3, 12, false, true, true, 16, 16},
                             WidthCase{"Two16", 3, 16, false, false, false, 16, 16},
                             WidthCase{"Four12", 2, 12, false, false, false, 12, 12},
                             WidthCase{"Sixty4_12", 1, 12, false, false, false, 12, 12},
                             WidthCase{"Four10Yes", 2, 10, false, true, true, 12, 12},
                             WidthCase{"Sixty4_9Smooth", 1, 9, true, false, false, 9, 12}),
                         testing::CaseName());

// "BMP" with "4" and width 10: asked; Yes gives 12-pixel images whose two
// added columns hold the background colour reduced to "4".
TEST(WidthCorrection, BmpWidenedWithTheReducedBackground) {
  ScratchDir dir;
  auto image = Frames(2, 10, 3);
  ExportSettings s = Settings(ExportFormat::kBmp, 2);
  s.compose.background = RGB(100, 100, 100);  // mean 100: 0x808080 in "4"
  FakeExportDialogs dialogs(dir.File("pic"), true);
  ASSERT_EQ(ExportFrames(*image, s, dialogs, nullptr), ExportOutcome::kWritten);
  EXPECT_EQ(dialogs.questions.size(), 1u);
  for (int i = 0; i < 2; ++i) {
    const TBitmap saved = LoadBmp(dir.File("pic000" + std::to_string(i) + ".bmp"));
    ASSERT_EQ(saved.Width(), 12);
    ASSERT_EQ(saved.Height(), 3);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 10; ++x) EXPECT_EQ(saved.Canvas().Pixel(x, y), x == i ? clWhite : clBlack) << x << "," << y;
      EXPECT_EQ(saved.Canvas().Pixel(10, y), 0x808080u);
      EXPECT_EQ(saved.Canvas().Pixel(11, y), 0x808080u);
    }
  }
}

// The tone controls act on the picture alone: the margin and the columns
// that the width correction adds keep the background colour as chosen,
// whether the files are written from rows as they are composed or from
// whole results (error diffusion, no optimization support, the rebuilt
// frames), while the picture is inverted.
TEST(WidthCorrection, ToneLeavesTheMarginAndTheAddedColumnsTheBackground) {
  struct Case {
    const char* what;
    bool optimization;
    DitherMode dither;
    bool unpacked;
  };
  for (const Case& c : {Case{"rows", true, DitherMode::kNone, false},
                        Case{"Floyd-Steinberg, whole results", true, DitherMode::kFloydSteinberg, false},
                        Case{"without optimization", false, DitherMode::kNone, false},
                        Case{"rebuilt frames", true, DitherMode::kNone, true}}) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    auto image = Frames(2, 10, 3);
    ExportSettings s = Settings(ExportFormat::kBmp, 2);
    s.compose.background = clWhite;
    s.compose.right = 1;  // a margin column: 11 wide, widened to 12
    s.compose.optimization = c.optimization;
    s.compose.dither = c.dither;
    s.compose.tone.invert = true;
    FakeExportDialogs dialogs(dir.File("pic"), true);
    const ExportOutcome outcome =
        c.unpacked ? ExportUnpackedFrames(*image, s, dialogs, nullptr) : ExportFrames(*image, s, dialogs, nullptr);
    ASSERT_EQ(outcome, ExportOutcome::kWritten);
    for (int i = 0; i < 2; ++i) {
      const TBitmap saved = LoadBmp(dir.File("pic000" + std::to_string(i) + ".bmp"));
      ASSERT_EQ(saved.Width(), 12);
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 10; ++x) {
          EXPECT_EQ(saved.Canvas().Pixel(x, y), x == i ? clBlack : clWhite) << x << "," << y;
        }
        EXPECT_EQ(saved.Canvas().Pixel(10, y), clWhite) << "margin, row " << y;
        EXPECT_EQ(saved.Canvas().Pixel(11, y), clWhite) << "added column, row " << y;
      }
    }
  }
}

TEST(WidthCorrection, AsIsNeverChangesTheWidth) {
  ScratchDir dir;
  auto image = Frames(1, 10, 3);
  FakeExportDialogs dialogs(dir.File("pic"), true);
  ASSERT_EQ(ExportFrames(*image, Settings(ExportFormat::kBmp, 0), dialogs, nullptr), ExportOutcome::kWritten);
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_EQ(LoadBmp(dir.File("pic0000.bmp")).Width(), 10);
}

// --- Animation files -----------------------------------------------------

// 8 × 1 frames, frame i black with white at column i: in "2" black is 1 and
// white 0, so frame i packs as 0xFF with bit 7 - i cleared.
TEST(AnimationFiles, EmaAllFramesIsOneHeaderThenEveryFrame) {
  ScratchDir dir;
  auto image = Frames(5, 8, 1);
  ExportSettings s = Settings(ExportFormat::kEmaM, 3);
  s.cycles = 3;
  s.pause = 10;
  FakeExportDialogs dialogs(dir.File("anim"));
  ASSERT_EQ(ExportFrames(*image, s, dialogs, nullptr), ExportOutcome::kWritten);
  EXPECT_EQ(HexOf(ReadBytes(dir.File("anim.ema"))),
            HexOf({0x06, 0x08, 0x01, 0x05, 0xA3,  // type, width, height, 5 frames, pause 10 << 4 | cycles 3
                   0b0111'1111, 0b1011'1111, 0b1101'1111, 0b1110'1111, 0b1111'0111}));
}

TEST(AnimationFiles, EmaOneFrameHasCountOne) {
  ScratchDir dir;
  auto image = Frames(5, 8, 1);
  ExportSettings s = Settings(ExportFormat::kEmaM, 3);
  s.allFrames = false;
  s.currentFrame = 2;
  FakeExportDialogs dialogs(dir.File("anim"));
  ASSERT_EQ(ExportFrames(*image, s, dialogs, nullptr), ExportOutcome::kWritten);
  EXPECT_EQ(HexOf(ReadBytes(dir.File("anim.ema"))), HexOf({0x06, 0x08, 0x01, 0x01, 0xA0, 0b1101'1111}));
}

TEST(AnimationFiles, EmsSeStoresPauseThenCyclesAndEveryFrame) {
  ScratchDir dir;
  auto image = Frames(3, 8, 1);
  ExportSettings s = Settings(ExportFormat::kEmsSe, 3);
  s.cycles = 3;
  s.pause = 20;
  FakeExportDialogs dialogs(dir.File("anim"));
  ASSERT_EQ(ExportFrames(*image, s, dialogs, nullptr), ExportOutcome::kWritten);
  EXPECT_EQ(HexOf(ReadBytes(dir.File("anim.ems"))),
            HexOf({'E', 'M', 'S', 'R', ' ', '1', 0x01, 0x01, 0x00, 0x08, 0x01, 0x03, 20, 3, 0x80, 0x00,  //
                   0b0111'1111, 0b1011'1111, 0b1101'1111}));
}

TEST(AnimationFiles, WbmpFilesEachHaveTheirHeader) {
  ScratchDir dir;
  auto image = Frames(2, 8, 1);
  FakeExportDialogs dialogs(dir.File("pic"));
  ASSERT_EQ(ExportFrames(*image, Settings(ExportFormat::kWbmp, 3), dialogs, nullptr), ExportOutcome::kWritten);
  // White is 1 in WBMP.
  EXPECT_EQ(HexOf(ReadBytes(dir.File("pic0000.wbmp"))), HexOf({0x00, 0x00, 0x08, 0x01, 0b1000'0000}));
  EXPECT_EQ(HexOf(ReadBytes(dir.File("pic0001.wbmp"))), HexOf({0x00, 0x00, 0x08, 0x01, 0b0100'0000}));
}

// A second export to the same names replaces the files: the animation file
// keeps no frame of the first export, per-frame files no byte of the old one.
TEST(AnimationFiles, SecondExportOverwrites) {
  ScratchDir dir;
  WriteBytes(dir.File("pic0000.ems"), Bytes(100, 0xEE));
  auto five = Frames(5, 8, 1);
  FakeExportDialogs dialogs(dir.File("anim"));
  ExportFrames(*five, Settings(ExportFormat::kEmaM, 3), dialogs, nullptr);
  auto two = Frames(2, 8, 1);
  ExportFrames(*two, Settings(ExportFormat::kEmaM, 3), dialogs, nullptr);
  EXPECT_EQ(HexOf(ReadBytes(dir.File("anim.ema"))), HexOf({0x06, 0x08, 0x01, 0x02, 0xA0, 0b0111'1111, 0b1011'1111}));

  FakeExportDialogs perFrame(dir.File("pic"));
  ExportFrames(*two, Settings(ExportFormat::kEmsM, 3), perFrame, nullptr);
  EXPECT_EQ(HexOf(ReadBytes(dir.File("pic0000.ems"))), HexOf({0x02, 0x08, 0x01, 0b0111'1111}));
}

// --- One bitmap for the whole run ----------------------------------------

// Without optimization support every frame is composed into the bitmap of
// the frame before, so a small frame shows over what the last one left.
TEST(ExportCommand, FramesAreComposedIntoTheBitmapOfTheFrameBefore) {
  ScratchDir dir;
  auto image = DocumentOf(std::vector<FramePicture>{{TBitmap(8, 1, clBlack)}, {TBitmap(2, 1, clWhite)}});
  ExportSettings s = Settings(ExportFormat::kEmaM, 3);
  s.compose.optimization = false;
  FakeExportDialogs dialogs(dir.File("anim"));
  std::string debugLine;
  ASSERT_EQ(ExportFrames(*image, s, dialogs, &debugLine), ExportOutcome::kWritten);
  // Frame 1: two white pixels over the black of frame 0 (a fresh bitmap
  // would show the white background instead).
  EXPECT_EQ(HexOf(ReadBytes(dir.File("anim.ema"))), HexOf({0x06, 0x08, 0x01, 0x02, 0xA0, 0xFF, 0b0011'1111}));
  EXPECT_EQ(debugLine, "0:0:1FFFFFFF (0, 0, 2, 1)") << "the debug line of the last frame";
}

// --- Errors keep what was written ----------------------------------------

TEST(ExportErrors, FileThatCannotBeCreatedStopsAndKeepsEarlierFiles) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.File("pic0001.ems"));  // in the way of the second file
  auto image = Frames(3, 8, 1);
  FakeExportDialogs dialogs(dir.File("pic"));
  EXPECT_EQ(ErrorMessageOf([&] { ExportFrames(*image, Settings(ExportFormat::kEmsM, 3), dialogs, nullptr); }),
            "Невозможно создать файл " + dir.File("pic0001.ems") + ": Is a directory");
  EXPECT_EQ(HexOf(ReadBytes(dir.File("pic0000.ems"))), HexOf({0x02, 0x08, 0x01, 0b0111'1111}));
  EXPECT_FALSE(std::filesystem::exists(dir.File("pic0002.ems")));
  EXPECT_EQ(dir.FileNames(), (std::vector<std::string>{"pic0000.ems", "pic0001.ems"})) << "no temporary file left";
}

TEST(ExportErrors, FullDiskIsReportedForEveryFormat) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is missing: no full device to write to";
  struct Case {
    ExportFormat format;
    const char* file;
  };
  for (const Case c : {Case{ExportFormat::kEmsM, "pic0000.ems"}, Case{ExportFormat::kEmaM, "pic.ema"},
                       Case{ExportFormat::kBmp, "pic0000.bmp"}, Case{ExportFormat::kWbmp, "pic0000.wbmp"},
                       Case{ExportFormat::kEmsSe, "pic.ems"}}) {
    SCOPED_TRACE(c.file);
    ScratchDir dir;
    std::filesystem::create_symlink("/dev/full", dir.File(c.file));
    auto image = Frames(2, 8, 1);
    FakeExportDialogs dialogs(dir.File("pic"));
    EXPECT_EQ(ErrorMessageOf([&] { ExportFrames(*image, Settings(c.format, 3), dialogs, nullptr); }),
              "Невозможно записать файл " + dir.File(c.file) + ": No space left on device");
  }
}

// --- Results the one-byte fields cannot hold -----------------------------

struct LimitCase {
  const char* what;
  ExportFormat format;
  int colorMode;
  int screenWidth;
  int screenHeight;
  int frames;
  bool allFrames;
  bool smoothWidth;
  const char* message;  // nullptr: written
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.what; }

class OneByteLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(OneByteLimitTest, RefusedBeforeAnyFileIsWritten) {
  const LimitCase& c = GetParam();
  ScratchDir dir;
  auto image = Frames(c.frames, c.screenWidth, c.screenHeight);
  ExportSettings s = Settings(c.format, c.colorMode);
  s.allFrames = c.allFrames;
  s.smoothWidth = c.smoothWidth;
  // A file of the animation's name from before stays as it was.
  const Bytes before = {1, 2, 3};
  WriteBytes(dir.File("pic.ema"), before);
  FakeExportDialogs dialogs(dir.File("pic"), true);
  const std::string message = ErrorMessageOf([&] { ExportFrames(*image, s, dialogs, nullptr); });
  if (c.message == nullptr) {
    EXPECT_EQ(message, "(no error)");
    EXPECT_TRUE(dir.FileNames().size() > 1 || ReadBytes(dir.File("pic.ema")) != before) << "nothing written";
  } else {
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"pic.ema"});
    EXPECT_EQ(ReadBytes(dir.File("pic.ema")), before);
    EXPECT_TRUE(dialogs.questions.empty()) << "refused before the question";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneByteLimitTest,
    ::testing::Values(
        LimitCase{"EmsMWidth256", ExportFormat::kEmsM, 3, 256, 1, 1, true, false,
                  "Изображение 256x1 слишком велико для формата EMS (M): ширина и высота должны быть не больше 255!"},
        LimitCase{"EmaMHeight256", ExportFormat::kEmaM, 2, 4, 256, 1, true, false,
                  "Изображение 4x256 слишком велико для формата EMA (M): ширина и высота должны быть не больше 255!"},
        // 250 is corrected to 256 in "2" unless "Плавная ширина" keeps 250.
        LimitCase{"EmsSeWidth250Corrected", ExportFormat::kEmsSe, 3, 250, 1, 1, true, false,
                  "Изображение 256x1 слишком велико для формата EMS (SE): ширина и высота должны быть не больше 255!"},
        LimitCase{"EmsSeWidth250Smooth", ExportFormat::kEmsSe, 3, 250, 1, 1, true, true, nullptr},
        LimitCase{"EmaMFrames256", ExportFormat::kEmaM, 3, 8, 1, 256, true, false,
                  "Слишком много кадров для одного файла EMA (M): 256, допустимо не больше 255!"},
        LimitCase{"EmsSeFrames256", ExportFormat::kEmsSe, 3, 8, 1, 256, true, false,
                  "Слишком много кадров для одного файла EMS (SE): 256, допустимо не больше 255!"},
        // The limits themselves, and the formats without them.
        LimitCase{"EmaM252x255", ExportFormat::kEmaM, 2, 252, 255, 1, true, false, nullptr},
        LimitCase{"EmaM255Frames", ExportFormat::kEmaM, 3, 8, 1, 255, true, false, nullptr},
        LimitCase{"EmaMOneOf256Frames", ExportFormat::kEmaM, 3, 8, 1, 256, false, false, nullptr},
        LimitCase{"EmsM256Frames", ExportFormat::kEmsM, 3, 8, 1, 256, true, false, nullptr},
        LimitCase{"Wbmp256x256", ExportFormat::kWbmp, 3, 256, 256, 1, true, false, nullptr},
        LimitCase{"Bmp300x2", ExportFormat::kBmp, 0, 300, 2, 1, true, false, nullptr}),
    testing::CaseName());

// "EMA (M)" keeps the pause in four bits: a larger one is refused, with the
// range, before the dialog; "EMS (SE)" keeps a whole byte.
TEST(PauseLimit, EmaTakesZeroToFifteen) {
  struct Case {
    ExportFormat format;
    int pause;
    bool refused;
  };
  for (const Case c :
       {Case{ExportFormat::kEmaM, 0, false}, Case{ExportFormat::kEmaM, 15, false}, Case{ExportFormat::kEmaM, 16, true},
        Case{ExportFormat::kEmaM, 20, true}, Case{ExportFormat::kEmaM, 255, true},
        Case{ExportFormat::kEmsSe, 255, false}, Case{ExportFormat::kEmsM, 255, false}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.format)) + ", pause " + std::to_string(c.pause));
    ScratchDir dir;
    auto image = Frames(2, 8, 1);
    ExportSettings s = Settings(c.format, 3);
    s.pause = c.pause;
    FakeExportDialogs dialogs(dir.File("anim"));
    const std::string message = ErrorMessageOf([&] { ExportFrames(*image, s, dialogs, nullptr); });
    if (c.refused) {
      EXPECT_EQ(message, "Пауза " + std::to_string(c.pause) + " не умещается в формат EMA (M): допустимо от 0 до 15!");
      EXPECT_TRUE(dialogs.saveDialogs.empty());
      EXPECT_TRUE(dir.FileNames().empty());
    } else {
      EXPECT_EQ(message, "(no error)");
      EXPECT_FALSE(dir.FileNames().empty());
    }
  }
  ScratchDir dir;
  auto image = Frames(1, 8, 1);
  ExportSettings s = Settings(ExportFormat::kEmaM, 3);
  s.pause = 15;
  s.cycles = 2;
  FakeExportDialogs dialogs(dir.File("anim"));
  ExportFrames(*image, s, dialogs, nullptr);
  EXPECT_EQ(ReadBytes(dir.File("anim.ema"))[4], 0xF2);
}

// The result size counts the margins, and the width as corrected to whole
// groups of 4 in "4".
TEST(OneByteLimit, MarginsAndCorrectionCount) {
  ScratchDir dir;
  auto image = Frames(1, 248, 4);
  ExportSettings s = Settings(ExportFormat::kEmsM, 2);
  FakeExportDialogs dialogs(dir.File("pic"));
  const std::string tooLarge =
      "Изображение 256x4 слишком велико для формата EMS (M): ширина и высота должны быть не больше 255!";
  s.compose.left = 4;
  s.compose.right = 4;  // 4 + 248 + 4 = 256
  EXPECT_EQ(ErrorMessageOf([&] { ExportFrames(*image, s, dialogs, nullptr); }), tooLarge);
  s.compose.right = 3;  // 255, corrected to 256
  EXPECT_EQ(ErrorMessageOf([&] { ExportFrames(*image, s, dialogs, nullptr); }), tooLarge);
  EXPECT_TRUE(dir.FileNames().empty());
  s.compose.left = 0;
  s.compose.right = 4;  // 252
  EXPECT_EQ(ErrorMessageOf([&] { ExportFrames(*image, s, dialogs, nullptr); }), "(no error)");
  EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"pic0000.ems"});
}

// Margins that cut the whole screen leave nothing to write: refused with
// the result size before the dialog.
TEST(ExportCommand, NoResultWritesNothing) {
  ScratchDir dir;
  auto image = Frames(2, 8, 2);
  ExportSettings s = Settings(ExportFormat::kEmsM, 3);
  s.compose.left = -8;
  s.compose.bottom = -5;
  FakeExportDialogs dialogs(dir.File("pic"));
  EXPECT_EQ(ErrorMessageOf([&] { ExportFrames(*image, s, dialogs, nullptr); }),
            "Поля не оставляют изображения: результат 0x-3, ширина и высота должны быть больше 0!");
  EXPECT_TRUE(dialogs.saveDialogs.empty());
  EXPECT_TRUE(dir.FileNames().empty());
}

// --- Files of one frame written from the rows of the result -------------

// Frames that show through each other on a screen of width × height: a
// picture of the whole screen, then pictures with holes (their transparent
// colour) that are restored to the background, restored to what was before
// and left in place.
std::unique_ptr<TGIFImage> LayeredFrames(int width, int height) {
  constexpr TColor kHole = RGB(255, 0, 255);
  const auto Byte = [](int value) { return static_cast<std::uint8_t>(value % 256); };
  const auto picture = [&Byte](int w, int h, int seed, bool holes) {
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y) {
      TColor* row = b.Row(y);
      for (int x = 0; x < w; ++x) {
        row[x] = holes && (x + 2 * y + seed) % 5 == 0
                     ? kHole
                     : RGB(Byte(x * 7 + y * 3 + seed * 40), Byte(x * y + seed), Byte(x + 2 * y));
      }
    }
    return b;
  };
  return DocumentOf(std::vector<FramePicture>{
      {picture(width, height, 0, false), {0, 0}, clNone, dmLeave},
      {picture(width / 2, height / 2, 1, true), {2, 1}, kHole, dmRestoreBackground},
      {picture(width / 2, height / 3, 2, true), {width / 3, height / 4}, kHole, dmRestorePrevious},
      {picture(width - 2, height - 3, 3, true), {1, 2}, kHole, dmLeave},
  });
}

struct FrameFileRowsCase {
  const char* what;
  ExportFormat format;
  int colorMode;  // as Settings takes it
  int left, top, right, bottom;
  bool smoothWidth;
  int width, height;  // of the screen
  int group;          // the colour mode's pixel group: the width is corrected to it
  int packing;        // as testing::Packing takes it; 0 for "BMP"
  ToneSetting tone = {};
  DitherMode dither = DitherMode::kNone;
};

void PrintTo(const FrameFileRowsCase& c, std::ostream* os) { *os << c.what; }

class FrameFileRowsTest : public ::testing::TestWithParam<FrameFileRowsCase> {};

// With optimization support a file of one frame ("BMP", "WBMP", "EMS (M)")
// is written from the rows of the result as they are composed, never from a
// result held whole, toned and reduced pixel by pixel (no dithering,
// "Ordered", blue noise) as the rows come: the files are exactly those of
// each result composed whole (toned and reduced whole by the pipeline),
// widened to whole groups with the background colour reduced, and
// saved or packed after its header. The large screens take more than one
// band of rows.
TEST_P(FrameFileRowsTest, FilesAreTheWholeResultsSaved) {
  const FrameFileRowsCase& c = GetParam();
  auto image = LayeredFrames(c.width, c.height);
  auto twin = LayeredFrames(c.width, c.height);
  ExportSettings s = Settings(c.format, c.colorMode);
  s.compose.background = RGB(90, 160, 30);
  s.compose.left = c.left;
  s.compose.top = c.top;
  s.compose.right = c.right;
  s.compose.bottom = c.bottom;
  s.smoothWidth = c.smoothWidth;
  s.compose.tone = c.tone;
  s.compose.dither = c.dither;
  ASSERT_TRUE(s.compose.optimization);
  MemoryExportSink sink;
  FakeExportDialogs dialogs(std::string("pic"), true);
  std::string debugLine;
  ASSERT_EQ(WriteExportFiles(*image, s, "pic", sink, dialogs, &debugLine), ExportOutcome::kWritten);
  ASSERT_EQ(sink.Files().size(), static_cast<std::size_t>(twin->Count()));

  // The results composed whole: by the compositor alone, or with the tone
  // or dithering by the pipeline, which tones and reduces the whole result.
  ResultCompositor whole(*twin);
  ResultPipeline wholePasses(*twin);
  const bool passes = NeedsResultPasses(s.compose);
  ASSERT_EQ(passes, !c.tone.Off() || (c.dither != DitherMode::kNone && c.colorMode != 0));
  // The added columns take the background reduced, never toned.
  const TColor fill = ReduceColor(s.compose.background, s.compose.colorMode, s.compose.background);
  std::string wholeLine;
  for (int i = 0; i < twin->Count(); ++i) {
    std::unique_ptr<TBitmap> expected = passes ? wholePasses.ComposeResultFrame(i, nullptr, s.compose, &wholeLine)
                                               : whole.ComposeResultFrame(i, nullptr, s.compose, &wholeLine);
    ASSERT_TRUE(expected);
    const int composedWidth = expected->Width();
    if (c.group != 0 && expected->Width() % c.group != 0) {
      expected->Canvas().Brush.Color = fill;
      expected->SetWidth((expected->Width() / c.group + 1) * c.group);
    }
    TMemoryStream bytes;
    if (c.packing == 0) {
      expected->SaveToStream(bytes);
    } else {
      const int headerWidth = c.smoothWidth ? composedWidth : expected->Width();
      ASSERT_TRUE(WritePictureHeader(bytes, *expected, testing::Packing(c.packing), c.format, 0, headerWidth, s.cycles,
                                     s.pause));
      ASSERT_TRUE(AppendPackedRaster(bytes, *expected, testing::Packing(c.packing)));
    }
    const char* extension = c.format == ExportFormat::kBmp ? ".bmp" : c.format == ExportFormat::kWbmp ? ".wbmp" : ".ems";
    EXPECT_EQ(sink.Files()[static_cast<std::size_t>(i)].name, "pic000" + std::to_string(i) + extension);
    ASSERT_TRUE(sink.Files()[static_cast<std::size_t>(i)].bytes == bytes.Bytes()) << c.what << ", frame " << i;
  }
  EXPECT_EQ(debugLine, wholeLine);
  EXPECT_EQ(dialogs.questions.size(), c.group != 0 && !c.smoothWidth &&
                                              (c.left + c.width + c.right) % c.group != 0
                                          ? 1u
                                          : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ExportCommand, FrameFileRowsTest,
    ::testing::Values(
        FrameFileRowsCase{"AsIsWithMargins", ExportFormat::kBmp, 0, 3, -2, 5, 4, false, 13, 9, 0, 0},
        FrameFileRowsCase{"TwoWidened", ExportFormat::kBmp, 3, 0, 0, 0, 0, false, 13, 9, 8, 0},
        FrameFileRowsCase{"FourSmoothWidth", ExportFormat::kBmp, 2, 1, 0, 0, 0, true, 13, 9, 4, 0},
        FrameFileRowsCase{"SixtyFourInBands", ExportFormat::kBmp, 1, 0, 0, 2, 1, false, 1030, 1100, 4, 0},
        FrameFileRowsCase{"TwoWidenedInBands", ExportFormat::kBmp, 3, 2, -3, 0, 0, false, 1031, 1100, 8, 0},
        FrameFileRowsCase{"AsIsInBands", ExportFormat::kBmp, 0, 0, 0, 0, 0, false, 1031, 1100, 0, 0},
        FrameFileRowsCase{"WbmpWidenedWithMargins", ExportFormat::kWbmp, 3, 3, -2, 5, 4, false, 13, 9, 8, 4},
        FrameFileRowsCase{"WbmpSmoothWidth", ExportFormat::kWbmp, 3, 1, 0, 0, 0, true, 13, 9, 8, 4},
        FrameFileRowsCase{"WbmpWidenedInBands", ExportFormat::kWbmp, 3, 2, -3, 0, 0, false, 1031, 1100, 8, 4},
        FrameFileRowsCase{"EmsSixtyFourWidened", ExportFormat::kEmsM, 1, 0, 0, 0, 0, false, 13, 9, 4, 1},
        FrameFileRowsCase{"EmsFourSmoothWidth", ExportFormat::kEmsM, 2, 1, 0, 0, 0, true, 13, 9, 4, 2},
        FrameFileRowsCase{"EmsTwo", ExportFormat::kEmsM, 3, 0, 0, 3, 0, false, 13, 9, 8, 3},
        // Toned and reduced pixel by pixel: each row as it comes.
        FrameFileRowsCase{"AsIsInverted", ExportFormat::kBmp, 0, 3, -2, 5, 4, false, 13, 9, 0, 0,
                          {.invert = true}, DitherMode::kNone},
        FrameFileRowsCase{"TwoTonedWidenedInBands", ExportFormat::kBmp, 3, 2, -3, 0, 0, false, 1031, 1100, 8, 0,
                          {.brightness = 30, .contrast = -40}, DitherMode::kNone},
        FrameFileRowsCase{"SixtyFourLevelsCounted", ExportFormat::kBmp, 1, 0, 0, 3, 1, false, 13, 9, 4, 0,
                          {.autoLevels = true}, DitherMode::kNone},
        FrameFileRowsCase{"FourLevelsGivenInverted", ExportFormat::kBmp, 2, 1, 0, 0, 0, false, 13, 9, 4, 0,
                          {.autoLevels = true, .invert = true, .levels = LevelBounds{40, 200}}, DitherMode::kNone},
        FrameFileRowsCase{"SixtyFourOrderedInBands", ExportFormat::kBmp, 1, 0, 0, 2, 1, false, 1030, 1100, 4, 0, {},
                          DitherMode::kOrdered},
        FrameFileRowsCase{"TwoBlueNoiseTonedInBands", ExportFormat::kBmp, 3, 2, -3, 0, 0, false, 1031, 1100, 8, 0,
                          {.contrast = 60, .invert = true}, DitherMode::kBlueNoise},
        FrameFileRowsCase{"FourBlueNoise", ExportFormat::kBmp, 2, 0, 0, 0, 0, false, 70, 67, 4, 0, {},
                          DitherMode::kBlueNoise},
        FrameFileRowsCase{"WbmpOrderedInBands", ExportFormat::kWbmp, 3, 2, -3, 0, 0, false, 1031, 1100, 8, 4, {},
                          DitherMode::kOrdered},
        FrameFileRowsCase{"EmsFourOrderedToned", ExportFormat::kEmsM, 2, 1, 0, 0, 0, false, 13, 9, 4, 2,
                          {.brightness = -20}, DitherMode::kOrdered},
        FrameFileRowsCase{"EmsSixtyFourBlueNoiseLevelsCounted", ExportFormat::kEmsM, 1, 0, 0, 0, 0, true, 13, 9, 4,
                          1, {.autoLevels = true}, DitherMode::kBlueNoise}),
    testing::CaseName());

}  // namespace
}  // namespace vestrin

// --- Scaled and dithered results ----------------------------------------

namespace vestrin {
namespace {

// A 320 × 240 picture that the one-byte formats refuse is written once it
// is fitted into a phone screen; the width question, "Плавная ширина" and
// the refusals judge the final size.
TEST(ScaledExport, FitMakesALargePictureWritable) {
  ScratchDir dir;
  auto image = Frames(2, 320, 240);
  ExportSettings s = Settings(ExportFormat::kEmsM, 3);
  FakeExportDialogs refused(dir.File("pic"), true);
  EXPECT_EQ(ErrorMessageOf([&] { ExportFrames(*image, s, refused, nullptr); }),
            "Изображение 320x240 слишком велико для формата EMS (M): ширина и высота должны быть не больше 255!");

  // 101 × 76 would be no multiple of 8: the fit keeps to whole groups
  // within the screen, 96 × 72, and nothing is asked.
  s.compose.scale = {ScaleMode::kFit, 101, 80};
  s.compose.dither = DitherMode::kFloydSteinberg;
  FakeExportDialogs dialogs(dir.File("pic"), false);
  ASSERT_EQ(ExportFrames(*image, s, dialogs, nullptr), ExportOutcome::kWritten);
  EXPECT_TRUE(dialogs.questions.empty());
  for (const char* name : {"pic0000.ems", "pic0001.ems"}) {
    const auto picture = testing::DecodeEmsM(ReadBytes(dir.File(name)));
    EXPECT_EQ(picture.headerWidth, 96);
    EXPECT_EQ(picture.rowWidth, 96);
    EXPECT_EQ(picture.height, 72);
  }
}

// The written size of a fitted export, header and rows, as the files give it.
struct WrittenSize {
  int width = 0;  // the widest of header and rows
  int height = 0;
};

WrittenSize FirstFileSize(const MemoryExportSink& sink, ExportFormat format) {
  const std::vector<std::uint8_t>& bytes = sink.Files().front().bytes;
  switch (format) {
    case ExportFormat::kEmsM:
    case ExportFormat::kEmaM:
    case ExportFormat::kEmsSe: {
      const testing::PhonePicture p = format == ExportFormat::kEmsM   ? testing::DecodeEmsM(bytes)
                                      : format == ExportFormat::kEmaM ? testing::DecodeEmaM(bytes)
                                                                      : testing::DecodeEmsSe(bytes);
      return {std::max(p.headerWidth, p.rowWidth), p.height};
    }
    case ExportFormat::kWbmp:
      // Type 0, fixed header 0, then width and height as WBMP integers
      // (one byte each below 128, two otherwise).
      {
        std::size_t at = 2;
        const auto next = [&] {
          int value = 0;
          while (bytes[at] & 0x80) value = (value << 7) | (bytes[at++] & 0x7F);
          return (value << 7) | bytes[at++];
        };
        const int width = next();
        return {(width + 7) / 8 * 8, next()};
      }
    default: {
      // BMP: width and height at 18 and 22, little-endian.
      const auto at = [&](std::size_t i) {
        return static_cast<int>(bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (bytes[i + 3] << 24));
      };
      return {at(18), std::abs(at(22))};
    }
  }
}

TEST(ScaledExport, FitNeverExceedsTheBox) {
  // The phone screens of "Размер…" and random boxes, every format with every
  // colour mode it takes, pictures of many proportions: the files, after
  // any widening to whole pixel groups, lie within the box, nothing is
  // asked, and the fitted size is near the proportions.
  struct Box {
    int width;
    int height;
  };
  std::vector<Box> boxes = {{96, 65}, {101, 80}, {128, 128}, {128, 160}, {176, 208}};
  std::mt19937 rng(20);
  for (int i = 0; i < 15; ++i) {
    boxes.push_back({std::uniform_int_distribution<int>(8, 250)(rng), std::uniform_int_distribution<int>(1, 250)(rng)});
  }
  const std::pair<int, int> pictures[] = {{320, 240}, {240, 320}, {33, 7}, {7, 33}, {250, 249}, {13, 200}};
  for (const auto& [pw, ph] : pictures) {
    auto image = Frames(1, pw, ph);
    for (const Box& box : boxes) {
      for (const ExportFormat format :
           {ExportFormat::kEmsM, ExportFormat::kEmaM, ExportFormat::kBmp, ExportFormat::kWbmp, ExportFormat::kEmsSe}) {
        for (const ColorMode mode : {ColorMode::kAsIs, ColorMode::k64, ColorMode::k4, ColorMode::k2}) {
          if (!ExportFormatFits(format, mode)) continue;
          ExportSettings s = Settings(format, static_cast<int>(mode));
          s.allFrames = false;
          s.compose.scale = {ScaleMode::kFit, box.width, box.height};
          s.compose.dither = DitherMode::kFloydSteinberg;
          const std::string what = std::to_string(pw) + "x" + std::to_string(ph) + " into " +
                                   std::to_string(box.width) + "x" + std::to_string(box.height) + " format " +
                                   std::to_string(static_cast<int>(format)) + " mode " +
                                   std::to_string(static_cast<int>(mode));
          MemoryExportSink sink;
          FakeExportDialogs dialogs("pic", false);
          ASSERT_EQ(WriteExportFiles(*image, s, "pic", sink, dialogs, nullptr), ExportOutcome::kWritten) << what;
          ASSERT_TRUE(dialogs.questions.empty()) << what;
          const WrittenSize size = FirstFileSize(sink, format);
          EXPECT_LE(size.width, box.width) << what;
          EXPECT_LE(size.height, box.height) << what;
          // Within one group of the plain fit's width and its proportions.
          const double plainWidth = std::min<double>(box.width, static_cast<double>(box.height) * pw / ph);
          EXPECT_GE(size.width, plainWidth - 8.5) << what;
        }
      }
    }
  }
}

TEST(ScaledExport, SmoothWidthKeepsTheScaledWidth) {
  ScratchDir dir;
  auto image = Frames(1, 20, 10);
  ExportSettings s = Settings(ExportFormat::kEmsM, 2);
  s.smoothWidth = true;
  s.compose.scale = {ScaleMode::kExact, 13, 7};
  FakeExportDialogs dialogs(dir.File("pic"), false);
  ASSERT_EQ(ExportFrames(*image, s, dialogs, nullptr), ExportOutcome::kWritten);
  EXPECT_TRUE(dialogs.questions.empty());
  const auto picture = testing::DecodeEmsM(ReadBytes(dir.File("pic0000.ems")));
  EXPECT_EQ(picture.headerWidth, 13);
  EXPECT_EQ(picture.rowWidth, 16);
  EXPECT_EQ(picture.height, 7);
}

TEST(ScaledExport, RefusalsJudgeTheFinalSize) {
  ScratchDir dir;
  auto image = Frames(1, 100, 100);
  ExportSettings s = Settings(ExportFormat::kEmaM, 3);
  s.compose.scale = {ScaleMode::kExact, 300, 50};  // enlarged past the one-byte width
  FakeExportDialogs dialogs(dir.File("pic"), true);
  EXPECT_EQ(ErrorMessageOf([&] { ExportFrames(*image, s, dialogs, nullptr); }),
            "Изображение 304x50 слишком велико для формата EMA (M): ширина и высота должны быть не больше 255!");
  EXPECT_TRUE(dir.FileNames().empty());
}

TEST(ScaledExport, BmpHoldsTheScaledDitheredResult) {
  ScratchDir dir;
  auto image = Frames(1, 16, 16);
  ExportSettings s = Settings(ExportFormat::kBmp, 1);
  s.compose.scale = {ScaleMode::kFit, 8, 8};
  s.compose.dither = DitherMode::kOrdered;
  FakeExportDialogs dialogs(dir.File("pic"), true);
  ASSERT_EQ(ExportFrames(*image, s, dialogs, nullptr), ExportOutcome::kWritten);
  const TBitmap written = LoadBmp(dir.File("pic0000.bmp"));
  ASSERT_EQ(written.Width(), 8);
  ASSERT_EQ(written.Height(), 8);
  // Column 0 of the source is white, the rest black: the first target
  // column averages 0x80 and shows both levels of "64" around it.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const TColor c = written.Row(y)[x] & 0xFFFFFF;
      if (x == 0) {
        EXPECT_TRUE(c == 0x555555 || c == 0xAAAAAA) << std::hex << c;
      } else {
        EXPECT_EQ(c, 0u) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace vestrin
