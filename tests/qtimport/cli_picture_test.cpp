// vestrin-cli on files that are not GIFs: the "format" key of info, the
// frames of a phone file and of a picture, a phone file exported in another
// format, standard input, the messages of damaged files, and a command line
// without its picture import program.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "imaging/bitmap.h"
#include "imaging/stream.h"
#include "picture_files.h"
#include "tests/export/export_test_support.h"
#include "tests/support/gif_builder.h"

namespace vestrin {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

const Bytes kEmsM = {0x02, 0x08, 0x02, 0xA1, 0x00};
const Bytes kEmaM = {0x06, 0x08, 0x02, 0x02, 0xA0, 0xA1, 0x00, 0xFF, 0xFF};
const Bytes kEmsSe = {'E', 'M', 'S', 'R', ' ', '1', 0x01, 0x01, 0x00, 0x08, 0x01, 0x01, 0x0A, 0x03, 0x80, 0x00, 0x0F};
const Bytes kWbmp = {0x00, 0x00, 0x08, 0x02, 0x5E, 0xFF};

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

class CliPictures : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string file = dir_.File(name);
    testing::WriteBytes(file, bytes);
    return file;
  }

  // Runs the program (vestrin-cli unless told) with the arguments; `before`
  // comes first on the shell's command line.
  Result Run(const std::string& args, const std::string& before = "", const std::string& program = VESTRIN_CLI) {
    const std::string out = dir_.File("stdout.txt");
    const std::string err = dir_.File("stderr.txt");
    const int raw =
        std::system((before + "LC_ALL=C LANGUAGE= '" + program + "' " + args + " > '" + out + "' 2> '" + err + "'").c_str());
    Result result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const Bytes o = testing::ReadBytes(out);
    const Bytes e = testing::ReadBytes(err);
    result.out.assign(o.begin(), o.end());
    result.err.assign(e.begin(), e.end());
    fs::remove(out);
    fs::remove(err);
    return result;
  }

  nlohmann::ordered_json Info(const std::string& file) {
    const Result result = Run("info '" + file + "'");
    EXPECT_EQ(result.status, 0) << result.err;
    return nlohmann::ordered_json::parse(result.out.empty() ? "{}" : result.out);
  }

  static TBitmap ReadBmp(const std::string& file) {
    TMemoryStream stream;
    stream.LoadFromFile(file);
    TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    return bitmap;
  }

  testing::ScratchDir dir_;
};

TEST_F(CliPictures, InfoNamesTheFormat) {
  const Bytes gif =
      test::GifBuilder().Screen(2, 1, {{0, 0, 0}, {255, 255, 255}}).Image(2, 1, {0, 1}).Trailer().Result();
  const QImage picture = testing::ColourfulPicture(9, 7);
  for (const auto& [name, bytes, format] : {std::tuple<std::string, Bytes, std::string>{"a.gif", gif, "gif"},
                                            {"a.ems", kEmsM, "ems-m"},
                                            {"a.ema", kEmaM, "ema-m"},
                                            {"b.ems", kEmsSe, "ems-se"},
                                            {"a.wbmp", kWbmp, "wbmp"},
                                            {"a.png", testing::PictureBytes(picture, "png"), "png"},
                                            {"a.jpg", testing::PictureBytes(picture, "jpeg"), "jpeg"},
                                            {"a.webp", testing::PictureBytes(picture, "webp", 100), "webp"},
                                            {"a.bmp", testing::PictureBytes(picture, "bmp"), "bmp"}}) {
    SCOPED_TRACE(name);
    const nlohmann::ordered_json info = Info(Write(name, bytes));
    EXPECT_EQ(info.begin().key(), "format");
    EXPECT_EQ(info["format"], format);
    EXPECT_EQ(info["version"], format == "gif" ? "89a" : "");
  }
  // An animation's timing: pause 10 of the header, cycles 3.
  const nlohmann::ordered_json se = Info(Write("c.ems", kEmsSe));
  EXPECT_EQ(se["frames"][0]["delay_ms"], 1000);
  EXPECT_EQ(se["looping"], true);
  EXPECT_EQ(se["repeat_count"], 3);
  const nlohmann::ordered_json png = Info(dir_.File("a.png"));
  EXPECT_EQ(png["screen"], nlohmann::ordered_json::parse("[9, 7]"));
}

TEST_F(CliPictures, FramesOfAPhoneFileAndOfAPicture) {
  const std::string ema = Write("a.ema", kEmaM);
  Result result = Run("frames '" + ema + "' -o '" + dir_.File("ema_") + "'");
  ASSERT_EQ(result.status, 0) << result.err;
  const TBitmap first = testing::BitmapOfRows({
      {clBlack, clWhite, clBlack, clWhite, clWhite, clWhite, clWhite, clBlack},
      {clWhite, clWhite, clWhite, clWhite, clWhite, clWhite, clWhite, clWhite},
  });
  EXPECT_EQ(ReadBmp(dir_.File("ema_0000.bmp")).Pixels(), first.Pixels());
  EXPECT_EQ(ReadBmp(dir_.File("ema_0001.bmp")).Pixels(), TBitmap(8, 2, clBlack).Pixels());

  const QImage picture = testing::ColourfulPicture(13, 5);
  const std::string png = Write("p.png", testing::PictureBytes(picture, "png"));
  result = Run("frames '" + png + "' -o '" + dir_.File("png_") + "'");
  ASSERT_EQ(result.status, 0) << result.err;
  const TBitmap written = ReadBmp(dir_.File("png_0000.bmp"));
  ASSERT_EQ(written.Width(), 13);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 13; ++x) {
      const QRgb p = picture.pixel(x, y);
      ASSERT_EQ(written.Canvas().Pixel(x, y),
                RGB(static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                    static_cast<std::uint8_t>(qBlue(p))));
    }
  }
  EXPECT_FALSE(fs::exists(dir_.File("png_0001.bmp")));
}

// A picture of several huge pages through the helper, which gives back its
// memory as it sends the rows (rows straddle the pages' ends, one of them in
// the first row of a band): every pixel arrives as drawn.
TEST_F(CliPictures, ALargePictureArrivesWhole) {
  const QImage picture = testing::PatternPicture(909, 1237, QImage::Format_ARGB32);
  const std::string png = Write("large.png", testing::PictureBytes(picture, "png", 90));
  const Result result = Run("frames '" + png + "' -o '" + dir_.File("large_") + "'");
  ASSERT_EQ(result.status, 0) << result.err;
  const TBitmap written = ReadBmp(dir_.File("large_0000.bmp"));
  ASSERT_EQ(written.Width(), 909);
  ASSERT_EQ(written.Height(), 1237);
  std::size_t wrong = 0;
  for (int y = 0; y < 1237; ++y) {
    for (int x = 0; x < 909; ++x) {
      // A BMP keeps no transparency: a transparent pixel has the frame's
      // transparent colour, fuchsia (no other pixel has it).
      if (written.Row(y)[x] != testing::PatternColour(x, y, QImage::Format_ARGB32).value_or(clFuchsia)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0u);
}

// A phone file opened from the command line exports like a GIF: as the BMP
// frames it holds, and as another phone format, but never over itself.
TEST_F(CliPictures, APhoneFileExportsInAnotherFormat) {
  const std::string ema = Write("anim.ema", kEmaM);
  Result result = Run("export '" + ema + "' -o '" + dir_.File("bmp") + "' --format bmp --colors asis");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadBmp(dir_.File("bmp0001.bmp")).Pixels(), TBitmap(8, 2, clBlack).Pixels());

  result = Run("export '" + ema + "' -o '" + dir_.File("w") + "' --format wbmp");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(testing::ReadBytes(dir_.File("w0000.wbmp")), (Bytes{0x00, 0x00, 0x08, 0x02, 0x5E, 0xFF}));

  result = Run("export '" + ema + "' -o '" + dir_.File("anim") + "' --format ema-m");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "vestrin-cli: File " + ema + " is the source GIF file: the export would write over it!\n");
  EXPECT_EQ(testing::ReadBytes(ema), kEmaM);
}

TEST_F(CliPictures, StandardInputOfEveryKind) {
  const std::string png = Write("p.png", testing::PictureBytes(testing::ColourfulPicture(3, 3), "png"));
  const std::string ems = Write("a.ems", kEmsM);
  for (const auto& [file, format] : {std::pair<std::string, std::string>{png, "png"}, {ems, "ems-m"}}) {
    SCOPED_TRACE(format);
    const Result result = Run("info -", "cat '" + file + "' | ");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(nlohmann::ordered_json::parse(result.out)["format"], format);
  }
}

TEST_F(CliPictures, DamagedFilesSayWhatIsWrong) {
  Bytes png = testing::PictureBytes(testing::ColourfulPicture(40, 30), "png");
  png.resize(png.size() / 2);
  const std::string cut = Write("cut.png", png);
  // The picture helper's own faults reach vestrin-cli as finished text, in
  // the language vestrin-cli speaks (the reason is the image plugin's own).
  Result result = Run("info '" + cut + "'");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind("vestrin-cli: File " + cut + " (png) was not read: ", 0), 0u) << result.err;
  EXPECT_EQ(result.out, "");
  result = Run("--lang ru info '" + cut + "'");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind("vestrin-cli: Файл " + cut + " (png) не прочитан: ", 0), 0u) << result.err;

  const std::string ems = Write("long.ems", {0x02, 0x08, 0x02, 0xA1, 0x00, 0x00});
  result = Run("frames '" + ems + "' -o '" + dir_.File("x") + "'");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "vestrin-cli: File " + ems +
                            " (EMS (M)) is damaged: more data than the header promises: 3 bytes instead of 2\n");

  const std::string huge = Write("huge.png", testing::PngHeaderOnly(100000, 100000));
  result = Run("info '" + huge + "'");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "vestrin-cli: The picture in file " + huge +
                            " is too large: 100000 x 100000 pixels (at most 268435456 pixels allowed)\n");
  result = Run("--lang ru info '" + huge + "'");
  EXPECT_EQ(result.err, "vestrin-cli: Изображение в файле " + huge +
                            " слишком велико: 100000 x 100000 точек (допустимо не более 268435456 точек)\n");
}

// Without vestrin-qtimport beside it (nor where it is installed), the
// command line still reads GIFs and phone files and says why it cannot read
// a picture.
TEST_F(CliPictures, WithoutTheImportProgram) {
  const std::string alone = dir_.File("vestrin-cli");
  fs::copy_file(VESTRIN_CLI, alone);
  fs::permissions(alone, fs::perms::owner_all);
  const std::string png = Write("p.png", testing::PictureBytes(testing::ColourfulPicture(3, 3), "png"));
  Result result = Run("info '" + png + "'", "", alone);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "vestrin-cli: The format of file " + png +
                            " is not recognised: it is not a GIF nor an EMS, EMA or WBMP file, and the reader of "
                            "other pictures vestrin-qtimport is missing\n");
  result = Run("info '" + Write("a.ema", kEmaM) + "'", "", alone);
  EXPECT_EQ(result.status, 0) << result.err;
}

}  // namespace
}  // namespace vestrin
