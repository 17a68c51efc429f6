// The preview's export in memory against a real export of the same settings:
// the same files, byte for byte, and the frames read back equal to what the
// real files open as. Then the timing each format gives, the width question
// and the refusals.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/export_command.h"
#include "export/export_format.h"
#include "export/export_sink.h"
#include "imaging/messages.h"
#include "import/phone_reader.h"
#include "import/picture_file.h"
#include "phonepreview/phone_preview.h"
#include "phonepreview/phone_playback.h"
#include "tests/export/export_test_support.h"
#include "tests/support/gif_builder.h"

namespace vestrin {
namespace {

using testing::DocumentOf;
using testing::FakeExportDialogs;
using testing::FramePicture;
using testing::ReadBytes;
using testing::ScratchDir;

// Three frames on a 13 × 5 screen (13 needs the width correction in every
// reduced mode), with delays 70, 0 and 250 ms.
std::unique_ptr<TGIFImage> Animation() {
  // The first frame fills the screen with a different colour at each pixel, so a shifted or
  // swapped pixel shows up in full colour. The largest values are 12 * 19 = 228, 4 * 60 = 240 and
  // 255, so the casts to a byte lose nothing.
  TBitmap first(13, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 13; ++x) {
      first.Canvas().SetPixel(x, y, RGB(static_cast<std::uint8_t>(x * 19), static_cast<std::uint8_t>(y * 60),
                                        static_cast<std::uint8_t>(255 - x * 9)));
    }
  }
  // The second frame covers columns 3 to 6 of rows 1 to 3, the third columns 6 to 10 of rows 2 and
  // 3. They overlap in column 6, so the result depends on the frames being composed in order.
  auto image = DocumentOf(std::vector<FramePicture>{
      {first},
      {TBitmap(4, 3, RGB(250, 250, 250)), {3, 1}, clNone, dmLeave},
      {TBitmap(5, 2, RGB(10, 20, 30)), {6, 2}, clNone, dmRestoreBackground},
  });
  // Three different delays, so that one taken from the wrong frame is noticed; the 0 must come
  // through as 0, since the floor belongs to the playback and not to the preview.
  image->Frames(0).SetAnimateInterval(70);
  image->Frames(1).SetAnimateInterval(0);
  image->Frames(2).SetAnimateInterval(250);
  return image;
}

// One combination of settings to compare. With allFrames off only the frame in currentFrame is
// exported; what becomes the test's name and so must differ between the cases of the suite.
struct Case {
  ExportFormat format = ExportFormat::kEmsM;
  ColorMode colorMode = ColorMode::k2;
  bool allFrames = true;
  bool smoothWidth = false;
  std::string what;
};

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  const std::pair<ExportFormat, const char*> formats[] = {{ExportFormat::kEmsM, "EmsM"}, {ExportFormat::kEmaM, "EmaM"}, {ExportFormat::kBmp, "Bmp"},
                                                 {ExportFormat::kWbmp, "Wbmp"}, {ExportFormat::kEmsSe, "EmsSe"}};
  const std::pair<ColorMode, const char*> modes[] = {{ColorMode::kAsIs, "AsIs"}, {ColorMode::k64, "64"}, {ColorMode::k4, "4"}, {ColorMode::k2, "2"}};
  for (const auto& [format, formatName] : formats) {
    for (const auto& [mode, modeName] : modes) {
      // A mode the format does not take would be refused and leave no files to compare; the
      // refusals have their own test below.
      if (!ExportFormatFits(format, mode)) continue;
      cases.push_back({format, mode, true, false, std::string(formatName) + "_" + modeName});
    }
    // These two come once per format and not once per mode. They use two colours because each
    // format in the list takes that mode.
    cases.push_back({format, ColorMode::k2, false, false, std::string(formatName) + "_OneFrame"});
    cases.push_back({format, ColorMode::k2, true, true, std::string(formatName) + "_SmoothWidth"});
  }
  return cases;
}

// The margins turn the 13 × 5 screen into a 14 × 7 picture: one column more on the left, two rows
// more at the bottom. 14 is not a whole number of pixel groups in the reduced modes, so the width
// question comes up unless smoothWidth is on.
ExportSettings SettingsOf(const Case& c) {
  ExportSettings s;
  s.format = c.format;
  s.allFrames = c.allFrames;
  // Has an effect only when allFrames is off. Frame 1 is neither the first nor the last and has
  // the delay 0, so the tests can tell it from its neighbours.
  s.currentFrame = 1;
  s.smoothWidth = c.smoothWidth;
  s.cycles = 3;
  s.pause = 7;
  s.compose.left = 1;
  s.compose.top = 0;
  s.compose.right = 0;
  s.compose.bottom = 2;
  s.compose.optimization = true;
  s.compose.colorMode = c.colorMode;
  s.compose.background = RGB(40, 200, 90);
  return s;
}

class PreviewAgainstExport : public ::testing::TestWithParam<Case> {};

TEST_P(PreviewAgainstExport, SameFilesAndTheFramesTheyOpenAs) {
  const Case& c = GetParam();
  const ExportSettings settings = SettingsOf(c);
  auto image = Animation();

  ScratchDir dir;
  // The export gets the preview's own base name, so the file names can be compared as they are.
  // The true answers yes to the width question, which is also the answer the preview assumes.
  FakeExportDialogs dialogs(dir.File(kPreviewBaseName), true);
  ASSERT_EQ(ExportFrames(*image, settings, dialogs, nullptr), ExportOutcome::kWritten);
  const std::vector<std::string> written = dir.FileNames();

  const PhonePreview preview = MakePhonePreview(*image, settings);
  ASSERT_FALSE(preview.refusal);
  // The preview cannot ask, so it notes the question; the note must be set exactly when the real
  // export put a question to its dialogs.
  EXPECT_EQ(preview.widthQuestion, !dialogs.questions.empty());
  ASSERT_EQ(preview.files.size(), written.size());
  std::int64_t total = 0;
  std::vector<TBitmap> opened;
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(preview.files[i].name, written[i]);
    const std::string path = dir.File(written[i]);
    EXPECT_EQ(preview.files[i].bytes, static_cast<std::int64_t>(std::filesystem::file_size(path)));
    total += preview.files[i].bytes;
    // BMP is not among the formats OpenPictureFile knows by itself, and no other reader is handed
    // in here, so the bitmap loads the file directly.
    if (c.format == ExportFormat::kBmp) {
      TMemoryStream stream;
      stream.LoadFromFile(path);
      opened.emplace_back().LoadFromStream(stream);
      continue;
    }
    TGIFImage read;
    OpenPictureFile(read, path);
    // An animation file adds all its frames here and a per-frame file adds its one, so opened is a
    // flat list in frame order for both kinds.
    for (int f = 0; f < read.Count(); ++f) opened.push_back(read.Frames(f).Bitmap());
  }
  EXPECT_EQ(preview.totalBytes, total);

  ASSERT_EQ(preview.frames.size(), opened.size());
  EXPECT_EQ(preview.frames.size(), c.allFrames ? 3u : 1u);
  // The count must agree with the frames that are really made, also for a single-frame export,
  // where it is 1 although the document has three.
  EXPECT_EQ(PhonePreviewFrameCount(*image, settings), static_cast<int>(opened.size()));
  // The sizes are checked first so that the pixel loops stay inside both bitmaps. A failed ASSERT
  // leaves only this lambda, not the test, so the callers go on to the next frame.
  const auto expectOpened = [&opened](const TBitmap& shown, std::size_t i, const char* what) {
    ASSERT_EQ(shown.Width(), opened[i].Width()) << what << " frame " << i;
    ASSERT_EQ(shown.Height(), opened[i].Height()) << what << " frame " << i;
    for (int y = 0; y < shown.Height(); ++y) {
      for (int x = 0; x < shown.Width(); ++x) {
        ASSERT_EQ(shown.Canvas().Pixel(x, y), opened[i].Canvas().Pixel(x, y))
            << what << " frame " << i << " at " << x << "," << y;
      }
    }
  };
  for (std::size_t i = 0; i < opened.size(); ++i) expectOpened(preview.frames[i].picture, i, "whole preview");

  // Each frame alone, as the window shows it before the rest is made: the
  // same picture, delay and notes, and for a per-frame format its own file.
  for (std::size_t i = 0; i < opened.size(); ++i) {
    // A new document for each frame, so that nothing an earlier preview may have left in the image
    // can influence the result.
    auto fresh = Animation();
    // The index counts the frames of the result, not of the document: with allFrames off, index 0
    // stands for the document's frame 1.
    const PhonePreview alone = MakePhonePreviewFrame(*fresh, settings, static_cast<int>(i));
    ASSERT_FALSE(alone.refusal);
    ASSERT_EQ(alone.frames.size(), 1u) << i;
    expectOpened(alone.frames[0].picture, i, "alone");
    EXPECT_EQ(alone.frames[0].delayMs, preview.frames[i].delayMs) << i;
    EXPECT_EQ(alone.widthQuestion, preview.widthQuestion) << i;
    EXPECT_EQ(alone.fileTiming, preview.fileTiming) << i;
    // A file that carries its own timing holds all the frames, so the file of one frame alone
    // would differ from it and is not compared. A per-frame file must keep its place in the
    // numbering: frame 2 alone has the name of files[2], not of files[0].
    if (!preview.fileTiming) {
      ASSERT_EQ(alone.files.size(), 1u);
      EXPECT_EQ(alone.files[0].name, preview.files[i].name);
      EXPECT_EQ(alone.files[0].bytes, preview.files[i].bytes);
    }
  }
  // An index past the end or below zero gives a preview without frames and does not throw. The
  // first such index is the number of frames itself.
  EXPECT_TRUE(MakePhonePreviewFrame(*image, settings, static_cast<int>(opened.size())).frames.empty());
  EXPECT_TRUE(MakePhonePreviewFrame(*image, settings, -1).frames.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, PreviewAgainstExport, ::testing::ValuesIn(AllCases()), testing::CaseName());

TEST(MemoryExportSink, HoldsTheBytesTheDiskExportWrites) {
  auto image = Animation();
  // GIF takes part here although it is missing from AllCases: the comparison is of raw bytes, so
  // no frames have to be read back.
  for (const ExportFormat format : {ExportFormat::kEmsM, ExportFormat::kEmaM, ExportFormat::kBmp, ExportFormat::kWbmp,
                                    ExportFormat::kEmsSe, ExportFormat::kGif}) {
    ExportSettings settings = SettingsOf({format, ColorMode::k2, true, false, ""});
    ScratchDir dir;
    FakeExportDialogs disk(dir.File("out"), true);
    ASSERT_EQ(ExportFrames(*image, settings, disk, nullptr), ExportOutcome::kWritten);
    MemoryExportSink sink;
    // There is no path to hand out, because WriteExportFiles is given the base name as an
    // argument. It is the same base as the disk export's, so the names in the sink can be checked
    // against the real paths.
    FakeExportDialogs memory(std::nullopt, true);
    ASSERT_EQ(WriteExportFiles(*image, settings, dir.File("out"), sink, memory, nullptr), ExportOutcome::kWritten);
    EXPECT_TRUE(memory.saveDialogs.empty()) << "no save dialog";
    EXPECT_EQ(memory.questions.size(), disk.questions.size());
    const std::vector<std::string> names = dir.FileNames();
    ASSERT_EQ(sink.Files().size(), names.size()) << static_cast<int>(format);
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The sink keeps the whole path it was given, while the folder listing has bare names, hence
      // the joining.
      EXPECT_EQ(sink.Files()[i].name, dir.File(names[i]));
      EXPECT_EQ(sink.Files()[i].bytes, ReadBytes(dir.File(names[i]))) << names[i];
    }
  }
}

TEST(MemoryExportSink, NoToTheWidthQuestionKeepsNothing) {
  auto image = Animation();
  // 14 columns are not whole groups for four colours and smoothWidth is off, so the export has to
  // ask. The false in the dialogs below answers no, and that must end the export before any file
  // is kept.
  const ExportSettings settings = SettingsOf({ExportFormat::kEmaM, ColorMode::k4, true, false, ""});
  MemoryExportSink sink;
  FakeExportDialogs dialogs(std::nullopt, false);
  EXPECT_EQ(WriteExportFiles(*image, settings, "x", sink, dialogs, nullptr), ExportOutcome::kDeclined);
  EXPECT_TRUE(sink.Files().empty());
}

TEST(MemoryExportSink, AFileMadeAgainReplacesTheEarlierInItsPlace) {
  MemoryExportSink sink;
  // The second "a" takes the slot of the first instead of being added at the end, so the order
  // stays a, b.
  for (const char* name : {"a", "b", "a"}) {
    auto file = sink.Create(name);
    file->Stream().WriteBuffer(name, 1);
    file->Commit();
  }
  auto dropped = sink.Create("c");
  dropped->Stream().WriteBuffer("c", 1);
  // The file is destroyed without Commit, so "c" never enters the list and two files remain.
  dropped.reset();
  ASSERT_EQ(sink.Files().size(), 2u);
  EXPECT_EQ(sink.Files()[0].name, "a");
  EXPECT_EQ(sink.Files()[1].name, "b");
}

TEST(PhonePreviewTiming, AnimationFilesPlayWithTheirPauseAndCycles) {
  auto image = Animation();
  for (const ExportFormat format : {ExportFormat::kEmaM, ExportFormat::kEmsSe}) {
    // These files store one pause for all frames and a cycle count. The settings' 7 and 3
    // therefore replace the document's delays of 70, 0 and 250 ms and its own loop count.
    const PhonePreview preview = MakePhonePreview(*image, SettingsOf({format, ColorMode::k2, true, false, ""}));
    EXPECT_TRUE(preview.fileTiming);
    EXPECT_EQ(preview.cycles, 3);
    ASSERT_EQ(preview.frames.size(), 3u);
    for (const PreviewFrame& frame : preview.frames) EXPECT_EQ(frame.delayMs, 7 * kPhonePauseMilliseconds);
  }
}

// "GIF": one file, whose frames (each stored as the rectangle that changed)
// are shown composed; they are the result frames the "BMP" export writes,
// without the widening to whole pixel groups that the GIF does not need.
TEST(PhonePreviewGif, ShowsTheComposedResultFramesOfOneFile) {
  auto image = Animation();
  for (const ColorMode mode : {ColorMode::kAsIs, ColorMode::k64, ColorMode::k4, ColorMode::k2}) {
    SCOPED_TRACE(ColorModeName(mode));
    const PhonePreview gif = MakePhonePreview(*image, SettingsOf({ExportFormat::kGif, mode, true, false, ""}));
    // Smooth width is on only for the BMP side. Its frames can still be wider than the GIF's 14
    // columns, so the loops below run over the GIF's size and leave any extra columns on the right
    // uncompared.
    const PhonePreview bmp = MakePhonePreview(*image, SettingsOf({ExportFormat::kBmp, mode, true, true, ""}));
    ASSERT_FALSE(gif.refusal);
    EXPECT_FALSE(gif.widthQuestion);
    ASSERT_EQ(gif.files.size(), 1u);
    EXPECT_EQ(gif.files[0].name, "preview.gif");
    EXPECT_EQ(gif.totalBytes, gif.files[0].bytes);
    ASSERT_EQ(gif.frames.size(), 3u);
    ASSERT_EQ(bmp.frames.size(), 3u);
    for (std::size_t i = 0; i < gif.frames.size(); ++i) {
      const TBitmap& shown = gif.frames[i].picture;
      const TBitmap& result = bmp.frames[i].picture;
      ASSERT_EQ(shown.Width(), 14) << "13 and the left margin of 1, not widened";
      ASSERT_EQ(shown.Height(), 7);
      // Keeps the pixel loop below inside the BMP frame, which may be wider but must not be
      // narrower.
      ASSERT_GE(result.Width(), shown.Width());
      for (int y = 0; y < shown.Height(); ++y) {
        for (int x = 0; x < shown.Width(); ++x) {
          ASSERT_EQ(shown.Canvas().Pixel(x, y), result.Canvas().Pixel(x, y)) << "frame " << i << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(PhonePreviewGif, PlaysWithTheDelaysAndLoopCountOfTheFile) {
  auto image = Animation();
  const ExportSettings settings = SettingsOf({ExportFormat::kGif, ColorMode::k4, true, false, ""});
  const PhonePreview once = MakePhonePreview(*image, settings);
  EXPECT_TRUE(once.fileTiming);
  ASSERT_EQ(once.frames.size(), 3u);
  EXPECT_EQ(once.frames[0].delayMs, 70);
  EXPECT_EQ(once.frames[1].delayMs, 0);
  EXPECT_EQ(once.frames[2].delayMs, 250);
  EXPECT_EQ(once.cycles, 1) << "no loop extension: one run";
  // "Циклы:" and "Пауза:" are the phone formats' own; the GIF keeps the
  // document's timing.
  image->SetLooping(true);
  // The repeat count leaves out the first run, so 2 repeats become 3 cycles. 0 is not counted up
  // to 1: it means endless in the document and stays 0, which PhonePlayback also plays endlessly.
  image->SetRepeatCount(0);
  EXPECT_EQ(MakePhonePreview(*image, settings).cycles, 0) << "endlessly";
  image->SetRepeatCount(2);
  EXPECT_EQ(MakePhonePreview(*image, settings).cycles, 3) << "the first run and two repeats";
  const PhonePreview one = MakePhonePreview(*image, SettingsOf({ExportFormat::kGif, ColorMode::k4, false, false, ""}));
  ASSERT_EQ(one.frames.size(), 1u);
  EXPECT_EQ(one.frames[0].delayMs, 0) << "the delay of frame 1, the frame in the frame spin";
}

TEST(PhonePreviewTiming, PerFrameFilesPlayWithTheDocumentsDelays) {
  auto image = Animation();
  for (const ExportFormat format : {ExportFormat::kEmsM, ExportFormat::kBmp, ExportFormat::kWbmp}) {
    // These files have no room for timing, so fileTiming is off and the pause of 7 in the settings
    // has no effect on the delays.
    const PhonePreview all = MakePhonePreview(*image, SettingsOf({format, ColorMode::k2, true, false, ""}));
    EXPECT_FALSE(all.fileTiming);
    ASSERT_EQ(all.frames.size(), 3u);
    EXPECT_EQ(all.frames[0].delayMs, 70);
    EXPECT_EQ(all.frames[1].delayMs, 0);
    EXPECT_EQ(all.frames[2].delayMs, 250);
    const PhonePreview one = MakePhonePreview(*image, SettingsOf({format, ColorMode::k2, false, false, ""}));
    ASSERT_EQ(one.frames.size(), 1u);
    EXPECT_EQ(one.frames[0].delayMs, 0) << "the frame in the frame spin, 1";
  }
}

// Delays past 65535 ms (a GIF frame holds up to 655350) play as long as
// the document's frames last, in the "GIF" file and in per-frame files.
TEST(PhonePreviewTiming, LongDelaysPlayWhole) {
  // 6554 is the first delay whose milliseconds exceed 16 bits: 6553 gives 65530, 6554 gives 65540.
  // 65535 is the largest a GIF can store and gives 655350.
  const std::vector<int> hundredths = {6554, 10000, 65535};
  test::GifBuilder gif;
  gif.Screen(3, 2, {{0, 0, 0}, {255, 255, 255}});
  for (const int delay : hundredths) gif.GraphicControl(dmLeave, delay).Image(3, 2, {0, 1, 1, 0, 1, 0});
  const test::Bytes bytes = gif.Trailer().Result();
  for (const ExportFormat format : {ExportFormat::kGif, ExportFormat::kBmp, ExportFormat::kEmsM}) {
    SCOPED_TRACE(static_cast<int>(format));
    TGIFImage image;
    test::LoadGif(image, bytes);
    const PhonePreview preview = MakePhonePreview(image, SettingsOf({format, ColorMode::k2, true, false, ""}));
    ASSERT_EQ(preview.frames.size(), hundredths.size());
    std::vector<int> delays;
    for (const PreviewFrame& frame : preview.frames) delays.push_back(frame.delayMs);
    EXPECT_EQ(delays, (std::vector<int>{65540, 100000, 655350}));
    // The playback must hold the long delays too: cut to 16 bits, 100000 would come out as 34464.
    PhonePlayback playback(delays, 0);
    playback.Advance();
    EXPECT_EQ(playback.DelayMs(), 100000);
  }
}

TEST(PhonePreviewTiming, OneFrameBeyondTheLastShowsTheBackground) {
  auto image = Animation();
  ExportSettings settings = SettingsOf({ExportFormat::kWbmp, ColorMode::k2, false, false, ""});
  // The document has frames 0 to 2. A number beyond them is not refused: the file is still
  // numbered 9, and the delay is 0 because there is no frame to take one from.
  settings.currentFrame = 9;
  const PhonePreview preview = MakePhonePreview(*image, settings);
  ASSERT_FALSE(preview.refusal);
  ASSERT_EQ(preview.frames.size(), 1u);
  EXPECT_EQ(preview.files[0].name, "preview0009.wbmp");
  EXPECT_EQ(preview.frames[0].delayMs, 0);
}

TEST(PhonePreviewWidth, TheQuestionIsNotedAndAnsweredYes) {
  auto image = Animation();
  // The left margin makes the picture 14 wide, and the assumed yes rounds it up to the next
  // multiple of 4, which is 16. With smooth width on there is nothing to ask and the 14 stays.
  const PhonePreview asked = MakePhonePreview(*image, SettingsOf({ExportFormat::kEmsM, ColorMode::k64, true, false, ""}));
  EXPECT_TRUE(asked.widthQuestion);
  ASSERT_FALSE(asked.frames.empty());
  EXPECT_EQ(asked.frames[0].picture.Width(), 16) << "14 corrected to whole groups of 4";
  const PhonePreview smooth = MakePhonePreview(*image, SettingsOf({ExportFormat::kEmsM, ColorMode::k64, true, true, ""}));
  EXPECT_FALSE(smooth.widthQuestion);
  ASSERT_FALSE(smooth.frames.empty());
  EXPECT_EQ(smooth.frames[0].picture.Width(), 14) << "the header keeps the composed width";
}

// A preview asked to stop leaves at the next frame or file; one never asked
// is the preview made without asking.
TEST(PhonePreviewStop, StopsWhenAskedAndOnlyThen) {
  auto image = Animation();
  for (const ExportFormat format : {ExportFormat::kEmsM, ExportFormat::kEmaM}) {
    const ExportSettings settings = SettingsOf({format, ColorMode::k2, true, false, ""});
    // The number of times the callback says no before its first yes. With 2 it answers no, no,
    // yes, and asked must end at 3: one more would mean that the preview went on after being told
    // to stop.
    for (int allowed = 0; allowed < 3; ++allowed) {
      int asked = 0;
      EXPECT_THROW(MakePhonePreview(*image, settings, [&] { return ++asked > allowed; }), PhonePreviewStopped);
      EXPECT_EQ(asked, allowed + 1) << "stops at the first yes";
    }
    int asked = 0;
    // The count only grows from 0, so this callback never says yes, yet it records how often it
    // was asked.
    const PhonePreview unstopped = MakePhonePreview(*image, settings, [&] { return ++asked < 0; });
    EXPECT_GE(asked, 3) << "asked between the frames";
    const PhonePreview plain = MakePhonePreview(*image, settings);
    ASSERT_EQ(unstopped.files.size(), plain.files.size());
    for (std::size_t i = 0; i < plain.files.size(); ++i) EXPECT_EQ(unstopped.files[i].bytes, plain.files[i].bytes);
    EXPECT_EQ(unstopped.totalBytes, plain.totalBytes);
    EXPECT_EQ(unstopped.frames.size(), plain.frames.size());
  }
}

// Every refusal of the export is the preview's, with the same message, and
// nothing else is shown.
TEST(PhonePreviewRefusal, SameMessageAsTheExport) {
  auto image = Animation();
  std::vector<ExportSettings> refused;
  ExportSettings s = SettingsOf({ExportFormat::kWbmp, ColorMode::k4, true, false, ""});
  refused.push_back(s);  // colour mode not taken
  // Without a reduction of the colours the phone format is refused as well.
  s = SettingsOf({ExportFormat::kEmsM, ColorMode::kAsIs, true, false, ""});
  refused.push_back(s);
  s = SettingsOf({ExportFormat::kEmaM, ColorMode::k2, true, false, ""});
  // The width becomes 13 + 1 + 300 = 314, and one byte holds at most 255.
  s.compose.right = 300;  // too large for one-byte sizes
  refused.push_back(s);
  s = SettingsOf({ExportFormat::kEmaM, ColorMode::k2, true, false, ""});
  // Four bits end at 15, so 16 is the smallest pause that is refused.
  s.pause = 16;  // beyond the four bits
  refused.push_back(s);
  s = SettingsOf({ExportFormat::kBmp, ColorMode::k2, true, false, ""});
  // 13 - 20 leaves a width of -7.
  s.compose.left = -20;  // no picture left
  refused.push_back(s);
  for (const ExportSettings& settings : refused) {
    // The export's own check supplies the expected message, so the two cannot drift apart in
    // wording. It must hold a value before what() is read from it.
    const std::optional<Error> expected = ExportRefusal(*image, settings);
    ASSERT_TRUE(expected);
    const PhonePreview preview = MakePhonePreview(*image, settings);
    ASSERT_TRUE(preview.refusal);
    EXPECT_EQ(std::string(preview.refusal->what()), std::string(expected->what()));
    EXPECT_TRUE(preview.files.empty());
    EXPECT_TRUE(preview.frames.empty());
    EXPECT_EQ(preview.totalBytes, 0);
  }
  // A document without frames is refused before any setting matters; these same settings work on
  // the animation.
  TGIFImage empty;
  const PhonePreview none = MakePhonePreview(empty, SettingsOf({ExportFormat::kBmp, ColorMode::k2, true, false, ""}));
  ASSERT_TRUE(none.refusal);
  EXPECT_EQ(std::string(none.refusal->what()), std::string(kNothingToExport));
}

}  // namespace
}  // namespace vestrin
