// Telling the formats apart by content, the order in which the readers are
// asked, what the name of a damaged phone file adds, and opening files,
// pipes and standard input.

#include "import/picture_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "imaging/limits.h"
#include "import/import_reply.h"
#include "tests/export/export_test_support.h"
#include "tests/support/error_message.h"
#include "tests/support/gif_builder.h"

namespace vestrin {
namespace {

using testing::Bytes;
using testing::ScratchDir;
using test::ErrorMessageOf;

const Bytes kEmsM = {0x02, 0x08, 0x02, 0xA1, 0x00};
const Bytes kEmaM = {0x06, 0x08, 0x02, 0x02, 0xA0, 0xA1, 0x00, 0xFF, 0xFF};
const Bytes kEmsSe = {'E', 'M', 'S', 'R', ' ', '1', 0x01, 0x01, 0x00, 0x08, 0x01, 0x01, 0x0A, 0x00, 0x80, 0x00, 0x0F};
const Bytes kWbmp = {0x00, 0x00, 0x08, 0x02, 0x5E, 0xFF};

Bytes Gif(const std::string& signature = "GIF89a") {
  return test::GifBuilder()
      .Header(signature)
      .Screen(2, 1, {{0, 0, 0}, {255, 255, 255}})
      .Image(2, 1, {0, 1})
      .Trailer()
      .Result();
}

// A reader of a made-up format: files beginning "PICT" become one frame of
// 1 × 1; it counts the calls.
class FakeReader final : public PictureReader {
 public:
  explicit FakeReader(std::string name, std::string magic = "PICT") : name_(std::move(name)), magic_(std::move(magic)) {}
  std::optional<std::string> Read(std::span<const std::uint8_t> bytes, const std::string& /*fileName*/,
                                  TGIFImage& image) override {
    ++calls;
    if (bytes.size() < magic_.size() || !std::equal(magic_.begin(), magic_.end(), bytes.begin())) return std::nullopt;
    const TBitmap picture(1, 1, clBlack);
    image.Assign(&picture);
    return name_;
  }
  int calls = 0;

 private:
  std::string name_;
  std::string magic_;
};

struct Recognition {
  const char* what;
  Bytes bytes;
  std::string fileName;
  std::string result;  // the format's name, or the message
};

void PrintTo(const Recognition& r, std::ostream* os) { *os << r.what; }

Bytes With(Bytes bytes, std::initializer_list<std::uint8_t> more) {
  bytes.insert(bytes.end(), more);
  return bytes;
}

class Recognize : public ::testing::TestWithParam<Recognition> {};

TEST_P(Recognize, TellsTheFormatByContent) {
  const Recognition& r = GetParam();
  FakeReader pictures("pict");
  TGIFImage image;
  std::string result;
  try {
    result = ReadPictureBytes(image, r.bytes, r.fileName, {&pictures});
  } catch (const Error& e) {
    result = e.what();
    EXPECT_EQ(image.Count(), 0);
  }
  EXPECT_EQ(result, r.result);
}

const std::string kUnknownX = "Формат файла x не распознан: это не GIF, не файл EMS, EMA или WBMP и не изображение "
                              "известного формата";

INSTANTIATE_TEST_SUITE_P(
    Contents, Recognize,
    ::testing::Values(
        Recognition{"Gif", Gif(), "x.ems", "gif"},
        // The GIF reader takes its signature in any case, and so does the
        // recognition.
        Recognition{"GifLowerCase", Gif("gif89a"), "x", "gif"},
        Recognition{"GifMixedCase", Gif("Gif87A"), "x.png", "gif"},
        Recognition{"EmsM", kEmsM, "x", "ems-m"},
        Recognition{"EmsMNamedEma", kEmsM, "x.ema", "ems-m"},
        Recognition{"EmaM", kEmaM, "x.gif", "ema-m"},
        Recognition{"EmsSe", kEmsSe, "x.ems", "ems-se"},
        Recognition{"Wbmp", kWbmp, "x.png", "wbmp"},
        Recognition{"Other", Bytes{'P', 'I', 'C', 'T', 0}, "x.ems", "pict"},
        Recognition{"Text", Bytes{'h', 'e', 'l', 'l', 'o'}, "x", kUnknownX},
        // Damaged phone files: their fault when the name says what they are
        // (any case), "not recognised" otherwise.
        Recognition{"EmsMLongNamedEms", With(kEmsM, {0}), "x.ems",
                    "Файл x.ems (EMS (M)) повреждён: данных больше, чем обещает заголовок: 3 байт вместо 2"},
        Recognition{"EmsMLongNamedUpperCase", With(kEmsM, {0}), "D/X.EMS",
                    "Файл D/X.EMS (EMS (M)) повреждён: данных больше, чем обещает заголовок: 3 байт вместо 2"},
        Recognition{"EmsMLong", With(kEmsM, {0}), "x", kUnknownX},
        Recognition{"EmsMLongInAFolderNamedEms", With(kEmsM, {0}), "a.ems/x",
                    "Формат файла a.ems/x не распознан: это не GIF, не файл EMS, EMA или WBMP и не изображение "
                    "известного формата"},
        Recognition{"WbmpShortNamedWbmp", Bytes{0x00, 0x00, 0x08, 0x02, 0x5E}, "x.wbmp",
                    "Файл x.wbmp (WBMP) повреждён: данных меньше, чем обещает заголовок: 1 байт вместо 2"},
        Recognition{"EmaMCutNamedEma", Bytes{0x07, 0x04}, "x.ema",
                    "Файл x.ema (EMA (M)) повреждён: он обрывается в заголовке, длина файла 2 байт"},
        Recognition{"UnknownTypeNamedEms", Bytes{0x09, 0x08, 0x02}, "x.ems",
                    "Файл x.ems не распознан: неизвестный тип изображения 9"},
        // "EMSR" is a signature: whatever the name, such a file is "EMS (SE)".
        Recognition{"EmsSeDamaged", With(kEmsSe, {0}), "x",
                    "Файл x (EMS (SE)) повреждён: данных больше, чем обещает заголовок: 2 байт вместо 1"},
        // A reader that takes the content wins over the name.
        Recognition{"OtherNamedEms", Bytes{'P', 'I', 'C', 'T', 0x02}, "x.wbmp", "pict"},
        Recognition{"OtherNamedGif", Bytes{'P', 'I', 'C', 'T', 0x02}, "x.gif", "pict"},
        // A file named as a GIF that no reader takes goes to the GIF reader
        // and gets its fault, whatever the case of the name; a damaged phone
        // file so named among them.
        Recognition{"TextNamedGif", Bytes{'h', 'e', 'l', 'l', 'o'}, "x.gif", "Неизвестная версия изображения GIF"},
        Recognition{"TextNamedUpperCaseGif", Bytes{'h', 'e', 'l', 'l', 'o'}, "D/X.GIF",
                    "Неизвестная версия изображения GIF"},
        Recognition{"EmsMLongNamedGif", With(kEmsM, {0}), "x.Gif", "Неизвестная версия изображения GIF"},
        Recognition{"EmptyNamedGif", Bytes{}, "x.gif", "gif"},
        Recognition{"BadVersion", Bytes{'g', 'i', 'f', '9', '0', 'a'}, "x", "Неизвестная версия изображения GIF"},
        Recognition{"TextInAFolderNamedGif", Bytes{'h', 'e', 'l', 'l', 'o'}, "a.gif/x",
                    "Формат файла a.gif/x не распознан: это не GIF, не файл EMS, EMA или WBMP и не изображение "
                    "известного формата"},
        Recognition{"TextNamedGifs", Bytes{'h', 'e', 'l', 'l', 'o'}, "x.gifs",
                    "Формат файла x.gifs не распознан: это не GIF, не файл EMS, EMA или WBMP и не изображение "
                    "известного формата"}),
    testing::CaseName());

// Files of the core's formats never reach a reader handed in; the readers
// are asked in order until one takes the file, and one that does not take
// it leaves the document alone.
TEST(PictureFile, ReadersAreAskedInOrderForWhatTheCoreDoesNotRead) {
  FakeReader first("first", "NOPE");
  FakeReader second("second");
  FakeReader third("third");
  TGIFImage image;
  for (const Bytes& core : {Gif(), kEmsM, kEmaM, kEmsSe, kWbmp}) ReadPictureBytes(image, core, "x", {&first, &second});
  EXPECT_EQ(first.calls + second.calls, 0);
  EXPECT_EQ(ReadPictureBytes(image, Bytes{'P', 'I', 'C', 'T'}, "x", {&first, &second, &third}), "second");
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(third.calls, 0);
  EXPECT_EQ(image.Count(), 1);
}

class OpenFiles : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string file = dir_.File(name);
    testing::WriteBytes(file, bytes);
    return file;
  }
  ScratchDir dir_;
};

TEST_F(OpenFiles, EveryFormatOpensAndRemembersItsFile) {
  for (const auto& [name, bytes, format] : {std::tuple<std::string, Bytes, std::string>{"a.gif", Gif(), "gif"},
                                            {"a.ems", kEmsM, "ems-m"},
                                            {"b.ems", kEmsSe, "ems-se"},
                                            {"a.ema", kEmaM, "ema-m"},
                                            {"a.wbmp", kWbmp, "wbmp"}}) {
    SCOPED_TRACE(name);
    const std::string file = Write(name, bytes);
    TGIFImage image;
    EXPECT_EQ(OpenPictureFile(image, file), format);
    EXPECT_GE(image.Count(), 1);
    EXPECT_EQ(image.SourceFile(), IdentityOfFile(file)) << "an export cannot write over it";
  }
}

// GIF's sizes are 16 bits: the longest side a GIF can give is read whole.
TEST_F(OpenFiles, AGifOfTheLongestSideKeepsIt) {
  const std::string file = Write("wide.gif", test::GifBuilder()
                                                 .Screen(65535, 65535, {{0, 0, 0}, {255, 255, 255}})
                                                 .Image(2, 1, {0, 1}, test::ImageOptions().At(65533, 65534))
                                                 .Trailer()
                                                 .Result());
  TGIFImage image;
  EXPECT_EQ(OpenPictureFile(image, file), "gif");
  EXPECT_EQ(image.ScreenWidth(), 65535);
  EXPECT_EQ(image.ScreenHeight(), 65535);
  EXPECT_EQ(image.Frames(0).TopLeft().X, 65533);
}

TEST_F(OpenFiles, FilesWithoutFramesAndFilesTooLarge) {
  TGIFImage image;
  const std::string empty = Write("empty.ems", {});
  EXPECT_EQ(ErrorMessageOf([&] { OpenPictureFile(image, empty); }),
            "Файл " + empty + " не содержит ни одного кадра");
  const std::string none = Write("none.gif", test::GifBuilder().Screen(2, 2).Trailer().Result());
  EXPECT_EQ(ErrorMessageOf([&] { OpenPictureFile(image, none); }), "Файл " + none + " не содержит ни одного кадра");
  EXPECT_EQ(ErrorMessageOf([&] { OpenPictureFile(image, dir_.File("missing.ems")); }),
            "Невозможно открыть файл " + dir_.File("missing.ems") + ": No such file or directory");

  CoreLimits limits;
  limits.maxGifStreamBytes = 8;
  image.SetReadOptions(test::ReadingWithin(limits));
  const std::string ema = Write("a.ema", kEmaM);
  EXPECT_EQ(ErrorMessageOf([&] { OpenPictureFile(image, ema); }),
            "Файл " + ema + " слишком велик (допустимо не более 8 байт)");
  limits.maxGifStreamBytes = 9;
  image.SetReadOptions(test::ReadingWithin(limits));
  EXPECT_EQ(OpenPictureFile(image, ema), "ema-m");
}

// A signature in lower case opens as the version it names, from a file and
// from a pipe; a damaged file named .gif gets the GIF reader's fault.
TEST_F(OpenFiles, GifSignatureInAnyCaseAndDamagedGifFiles) {
  for (const auto& [signature, version] : {std::pair<std::string, TGIFVersion>{"gif89a", gv89a}, {"gIf87A", gv87a}}) {
    SCOPED_TRACE(signature);
    const std::string file = Write("lower-" + signature, Gif(signature));
    TGIFImage image;
    EXPECT_EQ(OpenPictureFile(image, file), "gif");
    EXPECT_EQ(image.Version(), version);
    EXPECT_EQ(image.Count(), 1);

    const std::string fifo = dir_.File("fifo-" + signature);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&fifo, bytes = Gif(signature)] { testing::WriteBytes(fifo, bytes); });
    TGIFImage piped;
    std::string read;
    try {
      read = OpenPictureFile(piped, fifo);
    } catch (const Error& e) {
      read = e.what();
    }
    writer.join();
    EXPECT_EQ(read, "gif");
    EXPECT_EQ(piped.Version(), version);
  }
  for (const std::string name : {"bad.gif", "BAD.GIF"}) {
    const std::string file = Write(name, Bytes{'P', 'K', 3, 4, 0, 0});
    TGIFImage image;
    EXPECT_EQ(ErrorMessageOf([&] { OpenPictureFile(image, file); }), "Неизвестная версия изображения GIF") << name;
    EXPECT_EQ(image.Count(), 0);
  }
  const std::string other = Write("bad.bin", Bytes{'P', 'K', 3, 4, 0, 0});
  TGIFImage image;
  EXPECT_EQ(ErrorMessageOf([&] { OpenPictureFile(image, other); }),
            "Формат файла " + other + " не распознан: это не GIF, не файл EMS, EMA или WBMP и не изображение "
            "известного формата");
}

// A FIFO has no size: it is read to its end, for every format.
TEST_F(OpenFiles, PipesAreReadToTheirEnd) {
  for (const auto& [bytes, format] : {std::pair<Bytes, std::string>{Gif(), "gif"}, {kEmaM, "ema-m"}, {kWbmp, "wbmp"}}) {
    SCOPED_TRACE(format);
    const std::string fifo = dir_.File("fifo-" + format);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&fifo, &bytes = bytes] { testing::WriteBytes(fifo, bytes); });
    TGIFImage image;
    std::string read;
    try {
      read = OpenPictureFile(image, fifo);
    } catch (const Error& e) {
      read = e.what();
    }
    writer.join();
    EXPECT_EQ(read, format);
    EXPECT_GE(image.Count(), 1);
  }
}

}  // namespace
}  // namespace vestrin
