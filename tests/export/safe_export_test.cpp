// Nothing already written is lost by an export: a write that fails at any
// byte, a frame that fails to decode, a folder the user may not write into,
// an output that is the source file and a disk without room all leave the
// old files byte for byte and no temporary file; links stay links.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "export/export_command.h"
#include "export/output_check.h"
#include "export_test_support.h"
#include "imaging/file_system.h"
#include "tests/support/file_faults.h"
#include "tests/support/gif_builder.h"

namespace vestrin {
namespace {

namespace fs = std::filesystem;

using testing::Bytes;
using testing::DocumentOf;
using testing::ErrorMessageOf;
using testing::FakeExportDialogs;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

ExportSettings Settings(ExportFormat format, ColorMode colorMode) {
  ExportSettings s;
  s.format = format;
  s.compose.colorMode = colorMode;
  return s;
}

// Three 16 × 4 frames, each a different shade.
std::unique_ptr<TGIFImage> ThreeFrames() {
  return DocumentOf(std::vector<TBitmap>{TBitmap(16, 4, clBlack), TBitmap(16, 4, clWhite), TBitmap(16, 4, 0x404040)});
}

// Every file of the folder with its bytes (hidden names included).
std::map<std::string, Bytes> Contents(const ScratchDir& dir) {
  std::map<std::string, Bytes> files;
  for (const std::string& name : dir.FileNames()) {
    if (fs::is_regular_file(dir.File(name))) files[name] = ReadBytes(dir.File(name));
  }
  return files;
}

struct FormatCase {
  ExportFormat format;
  ColorMode colorMode;
  std::vector<std::string> files;
};

const FormatCase kFormats[] = {
    {ExportFormat::kEmsM, ColorMode::k4, {"pic0000.ems", "pic0001.ems", "pic0002.ems"}},
    {ExportFormat::kEmaM, ColorMode::k64, {"pic.ema"}},
    {ExportFormat::kBmp, ColorMode::kAsIs, {"pic0000.bmp", "pic0001.bmp", "pic0002.bmp"}},
    {ExportFormat::kWbmp, ColorMode::k2, {"pic0000.wbmp", "pic0001.wbmp", "pic0002.wbmp"}},
    {ExportFormat::kEmsSe, ColorMode::k2, {"pic.ems"}},
};

// Old files under every name the export writes, each with its own bytes.
void WriteOldFiles(const ScratchDir& dir, const std::vector<std::string>& names) {
  for (const std::string& name : names) WriteBytes(dir.File(name), Bytes(name.begin(), name.end()));
}

// The writes of the export fail at byte N of each file, as on a disk that
// fills up there: the error names the file and why, every old file keeps
// its bytes, and no temporary file stays.
TEST(SafeExport, AWriteFailingAtAnyByteKeepsEveryOldFile) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.files.front());
    ScratchDir reference;
    auto image = ThreeFrames();
    FakeExportDialogs referenceDialogs(reference.File("pic"));
    ASSERT_EQ(ExportFrames(*image, Settings(c.format, c.colorMode), referenceDialogs, nullptr),
              ExportOutcome::kWritten);
    const std::size_t size = ReadBytes(reference.File(c.files.front())).size();
    for (const std::size_t failAt : {std::size_t{0}, std::size_t{1}, size / 2, size - 1}) {
      SCOPED_TRACE(failAt);
      ScratchDir dir;
      WriteOldFiles(dir, c.files);
      const auto before = Contents(dir);
      FakeExportDialogs dialogs(dir.File("pic"));
      std::string message;
      {
        const test::FileSizeLimit limit(failAt);
        message = ErrorMessageOf([&] { ExportFrames(*image, Settings(c.format, c.colorMode), dialogs, nullptr); });
      }
      EXPECT_EQ(message, "Невозможно записать файл " + dir.File(c.files.front()) + ": File too large");
      EXPECT_EQ(Contents(dir), before);
    }
  }
}

// A frame that cannot be decoded stops the export there: the files of the
// frames before it are new and whole, those of the frames not reached keep
// their old bytes, and the animation files keep theirs entirely.
TEST(SafeExport, AFailureAtFrameKKeepsTheFilesNotReached) {
  const std::vector<test::Rgb> colours = {{0, 0, 0}, {255, 255, 255}};
  test::GifBuilder gif;
  gif.Screen(8, 2);
  for (int i = 0; i < 4; ++i) {
    test::ImageOptions options;
    if (i != 2) options.local = colours;  // frame 2 has no colour table at all
    gif.Image(8, 2, std::vector<std::uint8_t>(16, static_cast<std::uint8_t>(i % 2)), options);
  }
  TGIFImage image;
  test::LoadGif(image, gif.Trailer().Result());
  ASSERT_EQ(image.Count(), 4);

  ScratchDir dir;
  const std::vector<std::string> perFrame = {"pic0000.wbmp", "pic0001.wbmp", "pic0002.wbmp", "pic0003.wbmp"};
  WriteOldFiles(dir, perFrame);
  WriteOldFiles(dir, {"pic.ems"});
  const auto before = Contents(dir);
  FakeExportDialogs dialogs(dir.File("pic"));
  const std::string badColours = "Неверное число цветов; должно быть степенью числа 2";
  EXPECT_EQ(
      ErrorMessageOf([&] { ExportFrames(image, Settings(ExportFormat::kWbmp, ColorMode::k2), dialogs, nullptr); }),
      badColours);
  EXPECT_EQ(ReadBytes(dir.File("pic0000.wbmp")), (Bytes{0x00, 0x00, 0x08, 0x02, 0x00, 0x00}));  // black
  EXPECT_EQ(ReadBytes(dir.File("pic0001.wbmp")), (Bytes{0x00, 0x00, 0x08, 0x02, 0xFF, 0xFF}));  // white
  EXPECT_EQ(ReadBytes(dir.File("pic0002.wbmp")), before.at("pic0002.wbmp"));
  EXPECT_EQ(ReadBytes(dir.File("pic0003.wbmp")), before.at("pic0003.wbmp"));

  EXPECT_EQ(
      ErrorMessageOf([&] { ExportFrames(image, Settings(ExportFormat::kEmsSe, ColorMode::k2), dialogs, nullptr); }),
      badColours);
  EXPECT_EQ(ReadBytes(dir.File("pic.ems")), before.at("pic.ems"));
  EXPECT_EQ(dir.FileNames().size(), 5u) << "no temporary file";
}

// Dialogs that stop the export once `stopAfter` frames are written, and
// record what they were told.
class StoppingDialogs final : public ExportDialogs {
 public:
  StoppingDialogs(std::string fileName, int stopAfter) : fileName_(std::move(fileName)), stopAfter_(stopAfter) {}
  std::optional<std::string> ChooseFileName(const std::string&, const std::string&) override { return fileName_; }
  bool AskQuestion(const std::string&, const std::string&) override { return true; }
  bool FrameWritten(int done, int total) override {
    told.emplace_back(done, total);
    return done < stopAfter_;
  }
  std::vector<std::pair<int, int>> told;

 private:
  std::string fileName_;
  int stopAfter_;
};

// An export stopped after frame 2 of 3 leaves the first two per-frame
// files new and whole and the third one old; an animation file is not
// written at all. Stopping after the last frame changes nothing.
TEST(SafeExport, AStoppedExportLeavesOnlyWholeFiles) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.files.front());
    auto image = ThreeFrames();
    ScratchDir reference;
    FakeExportDialogs referenceDialogs(reference.File("pic"));
    ASSERT_EQ(ExportFrames(*image, Settings(c.format, c.colorMode), referenceDialogs, nullptr),
              ExportOutcome::kWritten);

    ScratchDir dir;
    WriteOldFiles(dir, c.files);
    const auto before = Contents(dir);
    StoppingDialogs dialogs(dir.File("pic"), 2);
    EXPECT_EQ(ExportFrames(*image, Settings(c.format, c.colorMode), dialogs, nullptr), ExportOutcome::kStopped);
    EXPECT_EQ(dialogs.told, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}}));
    for (std::size_t k = 0; k < c.files.size(); ++k) {
      const std::string& name = c.files[k];
      const bool written = c.files.size() == 3 && k < 2;
      EXPECT_EQ(ReadBytes(dir.File(name)), written ? ReadBytes(reference.File(name)) : before.at(name)) << name;
    }
    EXPECT_EQ(dir.FileNames().size(), c.files.size()) << "no temporary file";

    StoppingDialogs atTheEnd(dir.File("pic"), 3);
    EXPECT_EQ(ExportFrames(*image, Settings(c.format, c.colorMode), atTheEnd, nullptr), ExportOutcome::kWritten);
    EXPECT_EQ(Contents(dir), Contents(reference));
  }
}

// A folder the user may not write into (the test gives up the superuser's
// rights, who could): nothing can be created, every old file stays.
TEST(SafeExport, AReadOnlyFolderKeepsItsFiles) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.files.front());
    ScratchDir dir;
    WriteOldFiles(dir, c.files);
    const auto before = Contents(dir);
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    auto image = ThreeFrames();
    FakeExportDialogs dialogs(dir.File("pic"));
    const std::string message = test::RunUnprivileged([&] {
      return ErrorMessageOf([&] { ExportFrames(*image, Settings(c.format, c.colorMode), dialogs, nullptr); });
    });
    fs::permissions(dir.Path(), fs::perms::owner_all);
    EXPECT_EQ(message, "Невозможно создать файл " + dir.File(c.files.front()) + ": Permission denied");
    EXPECT_EQ(Contents(dir), before);
  }
}

// The document read from a file is never written over, whatever name leads
// to it: the output itself, a symbolic link or a hard link among the names.
TEST(SafeExport, AnOutputThatIsTheSourceFileIsRefused) {
  ScratchDir dir;
  const std::vector<test::Rgb> colours = {{0, 0, 0}, {255, 255, 255}};
  test::GifBuilder gif;
  gif.Screen(8, 2, colours);
  for (int i = 0; i < 3; ++i) gif.Image(8, 2, std::vector<std::uint8_t>(16, 1));
  const Bytes source = gif.Trailer().Result();
  struct Case {
    const char* what;
    ExportFormat format;
    std::function<void()> prepare;
    const char* refused;  // the output name that leads to the source
  };
  const std::string input = dir.File("in.gif");
  const Case cases[] = {
      {"the source named like a frame file", ExportFormat::kEmsM, [&] { fs::rename(input, dir.File("pic0001.ems")); },
       "pic0001.ems"},
      {"a symbolic link", ExportFormat::kEmaM, [&] { fs::create_symlink(input, dir.File("pic.ema")); }, "pic.ema"},
      {"a hard link", ExportFormat::kWbmp, [&] { fs::create_hard_link(input, dir.File("pic0002.wbmp")); },
       "pic0002.wbmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : dir.FileNames()) fs::remove(dir.File(name));
    WriteBytes(input, source);
    c.prepare();
    const std::string loaded = fs::exists(input) ? input : dir.File(c.refused);
    TGIFImage image;
    image.LoadFromFile(loaded);
    const auto before = Contents(dir);
    FakeExportDialogs dialogs(dir.File("pic"));
    EXPECT_EQ(ErrorMessageOf([&] { ExportFrames(image, Settings(c.format, ColorMode::k2), dialogs, nullptr); }),
              "Файл " + dir.File(c.refused) + " - это исходный файл GIF: экспорт записал бы поверх него!");
    EXPECT_EQ(Contents(dir), before);
  }
}

// More than the disk holds is refused before the first file, with what is
// needed and what is free; a device needs no room.
TEST(SafeExport, TooLittleRoomIsRefusedWithBothFigures) {
  ScratchDir dir;
  const std::optional<FolderSpace> space = SpaceOfFolder(dir.Path().string());
  ASSERT_TRUE(space.has_value());
  // Results of 30008 × 30001 pixels: about 2.7 GB a BMP file.
  const std::int64_t fileBytes = TBitmap::BmpFileSize(30008, 30001);
  const std::int64_t frames = space->freeBytes / fileBytes + 2;
  if (frames > 5000) GTEST_SKIP() << "the disk has more room than a test can ask for";
  std::vector<TBitmap> pictures(static_cast<std::size_t>(frames), TBitmap(8, 1, clBlack));
  auto image = DocumentOf(pictures);
  ExportSettings s = Settings(ExportFormat::kBmp, ColorMode::kAsIs);
  s.compose.right = 30000;
  s.compose.bottom = 30000;
  FakeExportDialogs dialogs(dir.File("pic"));
  const std::string message = ErrorMessageOf([&] { ExportFrames(*image, s, dialogs, nullptr); });
  const std::string start = "Недостаточно места на диске в " + dir.Path().string() + ": для экспорта нужно ";
  EXPECT_EQ(message.rfind(start, 0), 0u) << message;
  long long need = 0;
  long long free = 0;
  ASSERT_EQ(std::sscanf(message.c_str() + start.size(), "%lld байт, свободно %lld байт!", &need, &free), 2) << message;
  EXPECT_GE(need, frames * fileBytes);
  EXPECT_LT(need, frames * (fileBytes + space->blockBytes));
  EXPECT_GT(need, free);
  EXPECT_TRUE(dir.FileNames().empty());

  // Names that lead to a device take no room on any disk.
  fs::create_symlink("/dev/null", dir.File("null.bmp"));
  EXPECT_EQ(ErrorMessageOf([&] { CheckOutputFiles({{dir.File("null.bmp"), space->freeBytes + 1}}, std::nullopt); }),
            "(no error)");
}

// A file that no writer could replace is refused before the first file of
// the run is written, with the system's reason.
TEST(SafeExport, AnUnwritableOutputIsRefusedBeforeTheFirst) {
  ScratchDir dir;
  fs::create_symlink("b0001.bmp", dir.File("b0002.bmp"));
  fs::create_symlink("b0002.bmp", dir.File("b0001.bmp"));
  const std::vector<PlannedFile> files = {{dir.File("b0000.bmp"), 10}, {dir.File("b0001.bmp"), 10}};
  EXPECT_EQ(ErrorMessageOf([&] { CheckOutputFiles(files, std::nullopt); }),
            "Невозможно создать файл " + dir.File("b0001.bmp") + ": Too many levels of symbolic links");

  WriteBytes(dir.File("c0001.bmp"), {1});
  fs::permissions(dir.File("c0001.bmp"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir.Path(), fs::perms::all);
  const std::string message = test::RunUnprivileged([&] {
    return ErrorMessageOf([&] { CheckOutputFiles({{dir.File("c0000.bmp"), 10}, {dir.File("c0001.bmp"), 10}}, std::nullopt); });
  });
  EXPECT_EQ(message, "Невозможно создать файл " + dir.File("c0001.bmp") + ": Permission denied");
}

// An output name that is a symbolic link stays one: the file it points at
// gets the new content and keeps its permissions.
TEST(SafeExport, LinksStayLinksAndModesStay) {
  ScratchDir dir;
  fs::create_directory(dir.File("real"));
  WriteBytes(dir.File("real/anim.ema"), {1, 2, 3});
  fs::permissions(dir.File("real/anim.ema"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real/anim.ema", dir.File("anim.ema"));
  auto image = ThreeFrames();
  FakeExportDialogs dialogs(dir.File("anim"));
  ASSERT_EQ(ExportFrames(*image, Settings(ExportFormat::kEmaM, ColorMode::k2), dialogs, nullptr),
            ExportOutcome::kWritten);
  EXPECT_TRUE(fs::is_symlink(dir.File("anim.ema")));
  EXPECT_EQ(ReadBytes(dir.File("real/anim.ema")).size(), 5u + 3u * 8u);
  EXPECT_EQ(fs::status(dir.File("real/anim.ema")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(dir.FileNames(), (std::vector<std::string>{"anim.ema", "real"}));
}

}  // namespace
}  // namespace vestrin
