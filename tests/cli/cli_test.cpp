// vestrin-cli from the outside: its output, the files it writes and its exit
// statuses.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "gif/gif_image.h"
#include "tests/support/gif_builder.h"

namespace vestrin::test {
namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vestrin-cli-test-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const Bytes& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // Runs vestrin-cli with the arguments; `before` comes first on the shell's
  // command line (a pipe into it, say), `output` takes its standard output
  // ("&-" closes it).
  Result Run(const std::string& args, const std::string& before = "", const std::string& output = "") {
    const fs::path out = dir_ / "stdout.txt";
    const fs::path err = dir_ / "stderr.txt";
    const std::string stdoutTo = output == "&-" ? ">&-" : "> '" + (output.empty() ? out.string() : output) + "'";
    const std::string command =
        before + "'" + VESTRIN_CLI + "' " + args + " " + stdoutTo + " 2> '" + err.string() + "'";
    const int raw = std::system(command.c_str());
    Result result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadText(out);
    result.err = ReadText(err);
    fs::remove(out);
    fs::remove(err);
    return result;
  }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

const std::vector<Rgb> kColours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {1, 2, 3}};

Bytes TwoFrames() {
  return GifBuilder()
      .Header("GIF87a")
      .Screen(4, 3, kColours, 2)
      .Loop(3)
      .GraphicControl(dmRestoreBackground, 12, 3)
      .Image(4, 3, {0, 1, 2, 3, 3, 2, 1, 0, 0, 0, 1, 1})
      .GraphicControl(dmLeave, 5)
      .Image(2, 1, {1, 2}, ImageOptions().At(1, 2).Local({{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}}).Interlaced())
      .Comment({"first line", "second"})
      .Trailer()
      .Result();
}

TEST_F(Cli, InfoPrintsTheDocumentAsJson) {
  const fs::path gif = Write("two.gif", TwoFrames());
  const Result result = Run("info '" + gif.string() + "'");
  ASSERT_EQ(result.status, 0) << result.err;
  const auto info = nlohmann::ordered_json::parse(result.out);
  const auto expected = nlohmann::ordered_json::parse(R"({
    "format": "gif", "version": "87a", "screen": [4, 3], "background": "00FF0000", "looping": true, "repeat_count": 3,
    "comment": ["first line", "second"], "corrupted": false,
    "frames": [
      {"left": 0, "top": 0, "width": 4, "height": 3, "delay_ms": 120, "disposal": 2, "transparent": "00030201",
       "interlaced": false, "local_colors": false, "corrupted": false},
      {"left": 1, "top": 2, "width": 2, "height": 1, "delay_ms": 50, "disposal": 1, "transparent": "1FFFFFFF",
       "interlaced": true, "local_colors": true, "corrupted": false}
    ]})");
  EXPECT_EQ(info, expected);
  EXPECT_EQ(info.begin().key(), "format");  // keys in the documented order
  EXPECT_EQ(result.err, "");
}

TEST_F(Cli, InfoReportsCorruptionAndOddComments) {
  Bytes gif = GifBuilder().Screen(3, 3, kColours).Image(3, 3, {0, 1, 2, 3, 0, 1, 2, 3, 0}).Trailer().Result();
  gif.resize(gif.size() - 4);  // cut into the image data
  const Result result = Run("info '" + Write("cut.gif", gif).string() + "'");
  ASSERT_EQ(result.status, 0) << result.err;
  const auto info = nlohmann::json::parse(result.out);
  EXPECT_TRUE(info["corrupted"].get<bool>());
  EXPECT_TRUE(info["frames"][0]["corrupted"].get<bool>());

  const Bytes comment =
      GifBuilder().Screen(1, 1, kColours).Image(1, 1, {0}).Append(Bytes{0x21, 0xFE, 2, 0xC3, 0x28, 0}).Trailer().Result();
  const Result odd = Run("info '" + Write("comment.gif", comment).string() + "'");
  ASSERT_EQ(odd.status, 0) << odd.err;
  EXPECT_EQ(nlohmann::json::parse(odd.out)["comment"][0], "\xEF\xBF\xBD(");  // not UTF-8: U+FFFD
}

TEST_F(Cli, FramesWritesEveryFrameBitmap) {
  const Bytes bytes = TwoFrames();
  const fs::path gif = Write("two.gif", bytes);
  const Result result = Run("frames '" + gif.string() + "' -o '" + (dir_ / "out_").string() + "'");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Files(), (std::vector<std::string>{"out_0000.bmp", "out_0001.bmp", "two.gif"}));

  TGIFImage image;
  LoadGif(image, bytes);
  for (int i = 0; i < image.Count(); ++i) {
    TMemoryStream file;
    file.LoadFromFile((dir_ / ("out_000" + std::to_string(i) + ".bmp")).string());
    EXPECT_EQ(file.Memory()[28], 24);  // 24 bits a pixel
    TBitmap written;
    written.LoadFromStream(file);
    EXPECT_EQ(written.Width(), image.Frames(i).Width());
    EXPECT_EQ(written.Pixels(), image.Frames(i).Bitmap().Pixels());
  }
}

TEST_F(Cli, UnreadableFilesFailWithoutOutput) {
  // The second frame has no colour table: the load succeeds, its decoding
  // fails, and no frame file may be written.
  const Bytes secondBad =
      GifBuilder().Screen(2, 1).Image(2, 1, {0, 1}, ImageOptions().Local(kColours)).Image(2, 1, {0, 1}).Trailer().Result();
  const std::string cases[] = {
      "'" + (dir_ / "missing.gif").string() + "'",
      "'" + Write("text.gif", Bytes{'h', 'e', 'l', 'l', 'o'}).string() + "'",
      "'" + Write("second.gif", secondBad).string() + "'",
      "'" + dir_.string() + "'",
  };
  const std::string messages[] = {
      "vestrin-cli: Cannot open file " + (dir_ / "missing.gif").string() + ": No such file or directory\n",
      // Not a GIF whatever its name says, and no other reader takes it.
      "vestrin-cli: Формат файла " + (dir_ / "text.gif").string() +
          " не распознан: это не GIF, не файл EMS, EMA или WBMP и не изображение известного формата\n",
      "vestrin-cli: Неверное число цветов; должно быть степенью числа 2\n",
      "vestrin-cli: Cannot open file " + dir_.string() + ": Is a directory\n",
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i]);
    const auto before = Files();
    for (const std::string& command : std::vector<std::string>{"info ", "frames -o '" + (dir_ / "x_").string() + "' "}) {
      const Result result = Run(command + cases[i]);
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, messages[i]);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(Files(), before);
    }
  }
}

// Standard input as "-", a pipe and /dev/stdin: read to their end, never by
// their size (a pipe has none).
TEST_F(Cli, InfoReadsStandardInputAndPipes) {
  const fs::path gif = Write("two.gif", TwoFrames());
  const Result fromFile = Run("info '" + gif.string() + "'");
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  const std::string cat = "cat '" + gif.string() + "' | ";
  for (const auto& [args, before] : std::vector<std::pair<std::string, std::string>>{
           {"info -", cat}, {"info /dev/stdin", cat}, {"info - < '" + gif.string() + "'", ""}}) {
    SCOPED_TRACE(before + args);
    const Result result = Run(args, before);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, fromFile.out);
  }
  const Result frames = Run("frames - -o '" + (dir_ / "in_").string() + "'", cat);
  EXPECT_EQ(frames.status, 0) << frames.err;
  EXPECT_TRUE(fs::exists(dir_ / "in_0001.bmp"));
}

// A file that holds no frame is not an empty success: every command says so
// and fails, writing nothing.
TEST_F(Cli, AFileWithoutFramesIsAnError) {
  Bytes cutInTable = GifBuilder().Screen(4, 4, kColours).Image(4, 4, Bytes(16, 1)).Trailer().Result();
  cutInTable.resize(20);
  const std::pair<std::string, Bytes> files[] = {
      {"empty.gif", Bytes{}},
      {"cut.gif", cutInTable},
      {"none.gif", GifBuilder().Screen(4, 4, kColours).Trailer().Result()},
  };
  for (const auto& [name, bytes] : files) {
    const std::string path = Write(name, bytes).string();
    for (const std::string& command : {std::string("info"), "frames -o '" + (dir_ / "x").string() + "'",
                                       "export -o '" + (dir_ / "x").string() + "'"}) {
      SCOPED_TRACE(name + ": " + command);
      const Result result = Run(command + " '" + path + "'");
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, "vestrin-cli: Файл " + path + " не содержит ни одного кадра\n");
      EXPECT_EQ(result.out, "");
    }
    const Result piped = Run("info -", "cat '" + path + "' | ");
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.err, "vestrin-cli: Файл - не содержит ни одного кадра\n");
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"cut.gif", "empty.gif", "none.gif"}));
}

// Output that does not reach standard output or standard error fails the
// command.
TEST_F(Cli, OutputThatCannotBeWrittenFails) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full is missing: no full device to write to";
  const std::string gif = "'" + Write("two.gif", TwoFrames()).string() + "'";
  for (const std::string& args : {"info " + gif, std::string("--help")}) {
    SCOPED_TRACE(args);
    const Result result = Run(args, "", "/dev/full");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "vestrin-cli: Cannot write standard output: No space left on device\n");
  }
  const Result closed = Run("info " + gif, "", "&-");
  EXPECT_EQ(closed.status, 1);
  EXPECT_EQ(closed.err, "vestrin-cli: Cannot write standard output: Bad file descriptor\n");
  // A message that cannot be shown: still a failure.
  const Result noError = Run("info '" + (dir_ / "missing.gif").string() + "' 2>/dev/full");
  EXPECT_EQ(noError.status, 1);
}

// The frame files never replace the GIF they come from, whatever name leads
// to it.
TEST_F(Cli, FramesNeverWriteOverTheirSource) {
  const fs::path gif = Write("in0001.bmp", TwoFrames());
  const Result same = Run("frames '" + gif.string() + "' -o '" + (dir_ / "in").string() + "'");
  EXPECT_EQ(same.status, 1);
  EXPECT_EQ(same.err, "vestrin-cli: Файл " + (dir_ / "in0001.bmp").string() +
                          " - это исходный файл GIF: экспорт записал бы поверх него!\n");
  fs::create_symlink(gif, dir_ / "out0000.bmp");
  const Result linked = Run("frames '" + gif.string() + "' -o '" + (dir_ / "out").string() + "'");
  EXPECT_EQ(linked.status, 1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"in0001.bmp", "out0000.bmp"}));
  EXPECT_EQ(ReadText(gif), ReadText(dir_ / "out0000.bmp"));
}

TEST_F(Cli, UsageErrors) {
  const std::string gif = "'" + Write("two.gif", TwoFrames()).string() + "'";
  const std::vector<std::string> commandLines = {
      "", "info", "info " + gif + " " + gif, "frames " + gif, "frames " + gif + " -o", "frames " + gif + " -x y",
      "convert " + gif};
  for (const std::string& args : commandLines) {
    SCOPED_TRACE(args);
    const Result result = Run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("usage: vestrin-cli"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"two.gif"});
  const Result help = Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("vestrin-cli frames FILE -o BASE"), std::string::npos);
  EXPECT_NE(help.out.find("vestrin-cli info FILE"), std::string::npos);
}

// The version is the one of the build, as the window's --version gives it.
TEST_F(Cli, VersionIsTheProjectVersion) {
  const Result version = Run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("vestrin-cli ") + VESTRIN_TEST_PROJECT_VERSION + "\n");
  EXPECT_EQ(version.err, "");
}

}  // namespace
}  // namespace vestrin::test
