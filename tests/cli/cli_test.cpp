// vestrin-cli from the outside: its output, the files it writes and its exit
// statuses.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "cli/import_program_reader.h"
#include "gif/gif_image.h"
#include "import/import_reply.h"
#include "import/imported_document.h"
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
  // ("&-" closes it), `language` sets the environment's language variables
  // (by default the "C" locale: English).
  Result Run(const std::string& args, const std::string& before = "", const std::string& output = "",
             const std::string& language = "LC_ALL=C LANGUAGE=") {
    const fs::path out = dir_ / "stdout.txt";
    const fs::path err = dir_ / "stderr.txt";
    const std::string stdoutTo = output == "&-" ? ">&-" : "> '" + (output.empty() ? out.string() : output) + "'";
    const std::string command =
        before + "env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE " + language + " '" + VESTRIN_CLI + "' " + args +
        " " + stdoutTo + " 2> '" + err.string() + "'";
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
      {"left": 1, "top": 2, "width": 2, "height": 1, "delay_ms": 50, "disposal": 1, "transparent": null,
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
    // The colours of the frame's pixels; the transparent ones show their
    // entry's colour, a BMP having no transparency.
    std::vector<TColor> colours(image.Frames(i).Bitmap().Pixels());
    for (TColor& colour : colours) colour = DrawnColor(colour);
    EXPECT_EQ(std::vector<TColor>(written.Pixels()), colours);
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
      "'" + Write("text.txt", Bytes{'h', 'e', 'l', 'l', 'o'}).string() + "'",
      "'" + Write("second.gif", secondBad).string() + "'",
      "'" + dir_.string() + "'",
  };
  const std::string messages[] = {
      "vestrin-cli: Cannot open file " + (dir_ / "missing.gif").string() + ": No such file or directory\n",
      // Named as a GIF and taken by no reader: the GIF reader's fault,
      // with the file's name in front.
      "vestrin-cli: " + (dir_ / "text.gif").string() + ": Unknown GIF image version\n",
      // Not a GIF, no other reader takes it, and the name says nothing.
      "vestrin-cli: The format of file " + (dir_ / "text.txt").string() +
          " is not recognized: it is not a GIF, not an EMS, EMA or WBMP file and not a picture of a known format\n",
      // A fault found past the header, named too.
      "vestrin-cli: " + (dir_ / "second.gif").string() + ": Invalid number of colours; must be a power of 2\n",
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

// The signature is read in any case, as the GIF reader reads it.
TEST_F(Cli, LowerCaseSignatureOpens) {
  Bytes lower = TwoFrames();
  std::copy_n("gif87a", 6, lower.begin());
  const Result upper = Run("info '" + Write("upper.gif", TwoFrames()).string() + "'");
  ASSERT_EQ(upper.status, 0) << upper.err;
  const Result result = Run("info '" + Write("lower.bin", lower).string() + "'");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("87a"), std::string::npos) << result.out;
  EXPECT_EQ(result.out, upper.out);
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
      EXPECT_EQ(result.err, "vestrin-cli: File " + path + " holds no frame\n");
      EXPECT_EQ(result.out, "");
    }
    const Result piped = Run("info -", "cat '" + path + "' | ");
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.err, "vestrin-cli: File - holds no frame\n");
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
  EXPECT_EQ(same.err, "vestrin-cli: File " + (dir_ / "in0001.bmp").string() +
                          " is the source GIF file: the export would write over it!\n");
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

// The help speaks of the command line, not of the window, and gives
// examples and every exit status the program uses.
TEST_F(Cli, HelpIsForTheCommandLine) {
  for (const std::string& args : {std::string("--help"), std::string("help"), std::string("-h"),
                                   std::string("info --help"), std::string("frames -h"),
                                   std::string("export x.gif --cycles 99 --help"), std::string("gif --help")}) {
    SCOPED_TRACE(args);
    const Result result = Run(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    for (const char* window : {"Сохранить", "Разжать", "window", "button", "dialog"}) {
      EXPECT_EQ(result.out.find(window), std::string::npos) << window << " in\n" << result.out;
    }
    EXPECT_NE(result.out.find("Example"), std::string::npos);
    EXPECT_NE(result.out.find("Exit status"), std::string::npos);
  }
  const Result help = Run("--help");
  for (const char* status : {"\n  0  ", "\n  1  ", "\n  2  ", "\n  3  "}) {
    EXPECT_NE(help.out.find(status), std::string::npos) << status;
  }
  const Result exportHelp = Run("export --help");
  for (const char* option : {"--format", "--colors", "--frames", "--margins", "--background", "--no-optimization",
                             "--unpack", "--smooth-width", "--cycles", "--pause", "--width-correction", "--verbose",
                             "--quiet", "--output", "--fit", "--size", "--dither"}) {
    EXPECT_NE(exportHelp.out.find(option), std::string::npos) << option;
  }
  for (const char* value : {"none", "ordered", "floyd-steinberg", "atkinson", "blue-noise"}) {
    EXPECT_NE(exportHelp.out.find(value), std::string::npos) << value;
  }
  // Inputs are not only GIFs, and every help says so.
  for (const std::string& args : {std::string("--help"), std::string("info --help"), std::string("frames --help"),
                                   std::string("export --help")}) {
    const Result result = Run(args);
    EXPECT_NE(result.out.find("phone file"), std::string::npos) << args << ":\n" << result.out;
    EXPECT_EQ(result.out.find("FILE.gif"), std::string::npos) << args << ":\n" << result.out;
  }
}

// Every exit status that the help names, brought about: the help and the
// program agree. Every line on standard error begins with the program's
// name.
TEST_F(Cli, ExitStatusesAsTheHelpSays) {
  const std::string gif = "'" + Write("two.gif", TwoFrames()).string() + "'";
  const std::string out = " -o '" + (dir_ / "out").string() + "'";
  fs::create_directory(dir_ / "taken0000.wbmp");
  const std::pair<std::string, int> cases[] = {
      {"export " + gif + out, 0},
      {"export " + gif + " -o '" + (dir_ / "none" / "x").string() + "'", 1},
      {"export " + gif + " --format wbmp -o '" + (dir_ / "taken").string() + "'", 1},
      {"frames '" + (dir_ / "missing.gif").string() + "'" + out, 1},
      {"export " + gif + out + " --frames 2", 2},
      {"export " + gif + out + " --colors 7", 2},
      {"frames " + gif + " " + gif + out, 2},
      {"export " + gif + out + " --margins 0,0,252,0", 3},
      {"export " + gif + out + " --pause 16", 3},
      {"export " + gif + out + " --format ems-se --margins 0,0,0,300", 3},
      // Larger than any picture may be, composed or scaled.
      {"export " + gif + out + " --margins 30000,30000,30000,30000", 3},
      {"export " + gif + out + " --format bmp --colors asis --margins 30000,30000,30000,30000", 3},
      {"export " + gif + out + " --format wbmp --margins 30000,30000,30000,30000", 3},
      {"export " + gif + out + " --format wbmp --fit 64x64 --margins 30000,30000,30000,30000", 3},
  };
  for (const auto& [args, status] : cases) {
    SCOPED_TRACE(args);
    const Result result = Run(args + " --quiet");
    EXPECT_EQ(result.status, status) << result.err;
    EXPECT_EQ(result.err.empty(), status == 0) << result.err;
    std::istringstream lines(result.err);
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("vestrin-cli: ", 0), 0u) << line;
  }
}

// A GIF cut short fails with its file's name, so that in a run of several
// the line tells which one.
TEST_F(Cli, ReadErrorsNameTheirInput) {
  const Bytes whole =
      GifBuilder().Screen(4, 3, {{0, 0, 0}, {255, 255, 255}}).Image(4, 3, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}).Trailer().Result();
  // Cut within the first image's descriptor: header, screen, two colours, two bytes.
  const std::string cut = Write("cut.gif", Bytes(whole.begin(), whole.begin() + 6 + 7 + 6 + 2)).string();
  const Result result = Run("frames '" + cut + "' -o '" + (dir_ / "f").string() + "'");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "vestrin-cli: " + cut + ": Stream read error\n");
}

// A device or FIFO written to counts as written, with the bytes it got.
TEST_F(Cli, SpecialFilesCountAsWritten) {
  const std::string gif = Write("two.gif", TwoFrames()).string();
  fs::create_symlink("/dev/null", dir_ / "n0000.bmp");
  fs::create_symlink("/dev/null", dir_ / "n0001.bmp");
  const Result frames = Run("frames '" + gif + "' -o '" + (dir_ / "n").string() + "'");
  EXPECT_EQ(frames.status, 0) << frames.err;
  EXPECT_EQ(frames.out, gif + ": 2 files written, " + "152 bytes\n");  // 54 + 4 x 3 x 3, 54 + 2 x 3 + 2 padding
  fs::create_symlink("/dev/null", dir_ / "e.ems");
  const Result exported = Run("export '" + gif + "' --format ems-se -o '" + (dir_ / "e").string() + "'");
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out.rfind(gif + ": 1 file written, ", 0), 0u) << exported.out;
  EXPECT_EQ(exported.out.find(" 0 bytes"), std::string::npos) << exported.out;
}

// A file that cannot be written: the message ends with the system's reason.
TEST_F(Cli, WriteErrorsEndWithTheCause) {
  const std::string gif = "'" + Write("two.gif", TwoFrames()).string() + "'";
  const Result folder = Run("frames " + gif + " -o '" + (dir_ / "none" / "f").string() + "'");
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "vestrin-cli: " + (dir_ / "two.gif").string() + ": Cannot create file " +
                            (dir_ / "none" / "f0000.bmp").string() + ": No such file or directory\n");
}

// Several inputs into a folder: each input's files named after it; one that
// fails does not stop the others.
TEST_F(Cli, SeveralInputsIntoAFolder) {
  const std::string a = Write("a.gif", TwoFrames()).string();
  const std::string b = Write("b.GIF", TwoFrames()).string();
  const std::string bad = Write("bad.gif", Bytes{'x'}).string();
  fs::create_directory(dir_ / "out");
  const std::string folder = (dir_ / "out").string() + "/";
  const Result frames = Run("frames -q '" + a + "' '" + b + "' -o '" + folder + "'");
  EXPECT_EQ(frames.status, 0) << frames.err;
  const Result exported = Run("export '" + a + "' '" + bad + "' '" + b + "' --format ems-se -o '" + folder + "'");
  EXPECT_EQ(exported.status, 1);
  // Named as a GIF: the GIF reader's fault, with the file's name.
  EXPECT_EQ(exported.err, "vestrin-cli: " + bad + ": Unknown GIF image version\n");
  EXPECT_EQ(exported.out, a + ": 1 file written, " + std::to_string(fs::file_size(dir_ / "out" / "a.ems")) +
                              " bytes\n" + b + ": 1 file written, " +
                              std::to_string(fs::file_size(dir_ / "out" / "b.ems")) + " bytes\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_ / "out")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.ems", "a0000.bmp", "a0001.bmp", "b.ems", "b0000.bmp", "b0001.bmp"}));

  const Result one = Run("export -q '" + a + "' --format wbmp --frames 1 -o '" + folder + "'");
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_TRUE(fs::exists(dir_ / "out" / "a0001.wbmp"));

  // Refused before anything is written.
  const auto before = Files();
  for (const std::string& args : {"export '" + a + "' '" + b + "' -o '" + (dir_ / "x").string() + "'",
                                  "frames '" + a + "' '" + (dir_ / "out" / "a.gif").string() + "' -o '" + folder + "'",
                                  "export - '" + a + "' -o '" + folder + "'"}) {
    SCOPED_TRACE(args);
    const Result result = Run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(Files(), before);
  }
}

// A run never writes over its own inputs nor over what it wrote before: the
// job that would is refused before its first file, with both names.
TEST_F(Cli, ARunNeverWritesOverItsInputsOrOutputs) {
  const std::string a = Write("a.gif", TwoFrames()).string();
  fs::create_directory(dir_ / "out");
  const std::string folder = (dir_ / "out").string() + "/";
  for (const std::string extension : {"bmp", "wbmp"}) {
    SCOPED_TRACE(extension);
    // The user's own picture, which the first job's frame 0 would replace.
    const std::string second = Write("out/a0000." + extension, TwoFrames()).string();
    const std::string command = extension == "bmp" ? "frames" : "export --format wbmp";
    const Result result = Run(command + " -q '" + a + "' '" + second + "' -o '" + folder + "'");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "vestrin-cli: " + second + " would replace the input file " + second + "; nothing of " + a +
                              " is written\n");
    EXPECT_EQ(ReadText(second), ReadText(a));
    EXPECT_FALSE(fs::exists(dir_ / "out" / ("a0001." + extension)));
    EXPECT_TRUE(fs::exists(dir_ / "out" / ("a00000001." + extension)));
    fs::remove_all(dir_ / "out");
    fs::create_directory(dir_ / "out");
  }
  // The second job's file leads to the first job's.
  const std::string b = Write("b.gif", TwoFrames()).string();
  fs::create_symlink("a.ems", dir_ / "out" / "b.ems");
  const Result result = Run("export -q --format ems-se '" + a + "' '" + b + "' -o '" + folder + "'");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "vestrin-cli: " + folder + "b.ems would replace " + folder + "a.ems, written from " + a +
                            "; nothing of " + b + " is written\n");
  EXPECT_TRUE(fs::is_symlink(dir_ / "out" / "b.ems"));
}

// A name with a line break, a terminal escape and a byte that is not UTF-8
// is printed escaped: one error line, one line of the report.
TEST_F(Cli, NamesArePrintedEscaped) {
  const std::string name = std::string("a\nvestrin-cli: forged \x1B[2J\xFF");
  Write(name + ".gif", Bytes{'x'});
  const std::string shown = dir_.string() + "/a\\nvestrin-cli: forged \\033[2J\\377.gif";
  const Result bad = Run("info '" + (dir_ / (name + ".gif")).string() + "'");
  EXPECT_EQ(bad.status, 1);
  // Named as a GIF and no GIF: the GIF reader's fault, after the name.
  EXPECT_EQ(bad.err, "vestrin-cli: " + shown + ": Unknown GIF image version\n");
  Write(name + ".gif", TwoFrames());
  fs::create_directory(dir_ / "out");
  const Result good = Run("frames --verbose '" + (dir_ / (name + ".gif")).string() + "' -o '" + (dir_ / "out").string() + "/'");
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(std::count(good.out.begin(), good.out.end(), '\n'), 3) << good.out;
  EXPECT_NE(good.out.find(shown + ": 2 files written"), std::string::npos) << good.out;
  EXPECT_NE(good.out.find("/out/a\\nvestrin-cli: forged \\033[2J\\3770000.bmp: "), std::string::npos) << good.out;
}

// A stand-in for vestrin-qtimport: vestrin-cli copied into the test's folder
// with a shell script of that name beside it. The script's reply is the file
// reply.bin: one frame of 2 × 1.
class CliHelper : public Cli {
 protected:
  void SetUp() override {
    Cli::SetUp();
    cli_ = (dir_ / "vestrin-cli").string();
    fs::copy_file(VESTRIN_CLI, cli_);
    fs::permissions(cli_, fs::perms::owner_all);
    TGIFImage image;
    {
      ImportedDocument document(image, "made");
      TBitmap picture(2, 1, RGB(10, 20, 30));
      document.ReserveFrame(2, 1);
      document.AddFrame(picture, 0);
      document.Finish(false, 1);
    }
    Bytes reply;
    WriteDocumentReply(image, "png", [&reply](std::span<const std::uint8_t> piece) {
      reply.insert(reply.end(), piece.begin(), piece.end());
    });
    Write("reply.bin", reply);
    Write("p.png", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0});
  }
  void TearDown() override {
    // Whatever a script left running.
    for (const char* name : {"helper.pid", "left.pid"}) {
      const std::string pid = ReadText(dir_ / name);
      if (!pid.empty()) ::kill(std::stoi(pid), SIGKILL);
    }
    Cli::TearDown();
  }
  void Helper(const std::string& script) {
    const fs::path path = dir_ / "vestrin-qtimport";
    std::ofstream(path) << "#!/bin/sh\ncd '" << dir_.string() << "'\necho $$ > helper.pid\n" << script << "\n";
    fs::permissions(path, fs::perms::owner_all);
  }
  // vestrin-cli info on the picture in a child of this process, with
  // `signalNumber` at its default action and its output thrown away.
  pid_t StartInfo(int signalNumber) const {
    const pid_t cli = fork();
    if (cli == 0) {
      ::signal(signalNumber, SIG_DFL);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::execl(cli_.c_str(), cli_.c_str(), "info", (dir_ / "p.png").c_str(), nullptr);
      ::_exit(127);
    }
    return cli;
  }
  // What `pid` gives once it gives a process (a script writes its file),
  // looked at every 10 ms for 10 s at most; -1 when it never does.
  static pid_t WhenWritten(const std::function<pid_t()>& pid) {
    pid_t found = -1;
    for (int i = 0; i < 1000 && found <= 0; ++i) {
      found = pid();
      if (found <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return found;
  }
  // vestrin-cli info on the picture, with the environment `before`.
  Result Info(const std::string& before = "") {
    const fs::path out = dir_ / "stdout.txt";
    const fs::path err = dir_ / "stderr.txt";
    const std::string command = before + " '" + cli_ + "' info '" + (dir_ / "p.png").string() + "' > '" +
                                out.string() + "' 2> '" + err.string() + "'";
    const int raw = std::system(command.c_str());
    Result result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadText(out);
    result.err = ReadText(err);
    return result;
  }
  // Whether the process is gone (or a zombie nobody waits for), within ten
  // seconds.
  static bool Ends(pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
      if (::kill(pid, 0) != 0) return true;
      const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
      const std::size_t close = stat.rfind(')');
      if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z') return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  pid_t HelperPid() const {
    const std::string pid = ReadText(dir_ / "helper.pid");
    return pid.empty() ? -1 : std::stoi(pid);
  }

  std::string cli_;
};

// A helper that sends nothing and uses no processor time is ended, with a
// message; the bound is lowered for the test.
// The message is in the language vestrin-cli speaks.
TEST_F(CliHelper, ASilentHelperIsEnded) {
  Helper("exec sleep 1000");
  const std::string helper = (dir_ / "vestrin-qtimport").string();
  const std::string picture = (dir_ / "p.png").string();
  const std::pair<std::string, std::string> cases[] = {
      {"LC_ALL=C LANGUAGE=", "vestrin-cli: The picture reader " + helper +
                                 " sent nothing for 0.3 s while using no processor time and was stopped: file " +
                                 picture + " not read\n"},
      {"LC_ALL=ru_RU.UTF-8 LANGUAGE=", "vestrin-cli: Программа чтения изображений " + helper +
                                           " ничего не передавала 0.3 с, не занимая процессор, и остановлена: файл " +
                                           picture + " не прочитан\n"},
  };
  for (const auto& [language, message] : cases) {
    SCOPED_TRACE(language);
    fs::remove(dir_ / "helper.pid");
    const Result result = Info(language + " VESTRIN_IMPORT_IDLE_MS=300");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, message);
    EXPECT_TRUE(Ends(HelperPid()));
  }
}

// Silence is the idle time without output and without processor time,
// counted from the last of either: the processor time a helper takes to
// start does not make it wait a second idle time.
TEST(SilenceWatch, CountsFromTheLastOutputOrProcessorTime) {
  using namespace std::chrono_literals;
  using Clock = cli::SilenceWatch::Clock;
  const Clock::time_point start{};
  struct Look {
    std::chrono::milliseconds at;
    long long ticks;
    bool sent;
    bool silent;
  };
  struct Case {
    const char* what;
    std::vector<Look> looks;
  };
  const Case cases[] = {
      {"idle from the start", {{100ms, 7, false, false}, {29900ms, 7, false, false}, {30000ms, 7, false, true}}},
      {"busy starting, then idle",
       {{100ms, 9, false, false}, {29900ms, 9, false, false}, {30000ms, 9, false, false}, {30099ms, 9, false, false},
        {30100ms, 9, false, true}}},
      {"working now and then",
       {{10000ms, 8, false, false}, {39000ms, 9, false, false}, {69000ms, 9, false, true}}},
      {"sending", {{20000ms, 7, true, false}, {49900ms, 7, false, false}, {50000ms, 7, false, true}}},
      {"processor time unknown", {{100ms, -1, false, false}, {30000ms, -1, false, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cli::SilenceWatch watch(30000ms, start, 7);
    for (const Look& look : c.looks) {
      if (look.sent) watch.Sent(start + look.at);
      EXPECT_EQ(watch.Silent(start + look.at, look.ticks), look.silent) << look.at.count() << " ms";
    }
  }
}

// What the helper started, in a session of its own too, ends with it:
// when vestrin-cli ends the silent helper, and when a signal ends
// vestrin-cli.
TEST_F(CliHelper, WhatTheHelperStartedEndsWithIt) {
  Helper("setsid sh -c 'echo $$ > left.pid; exec sleep 1000' &\n"
         "while [ ! -s left.pid ]; do sleep 0.01; done\n"
         "exec sleep 1000");
  const auto left = [this] {
    const std::string pid = ReadText(dir_ / "left.pid");
    return pid.empty() ? pid_t{-1} : static_cast<pid_t>(std::stoi(pid));
  };
  const Result silent = Info("LC_ALL=C VESTRIN_IMPORT_IDLE_MS=300");
  EXPECT_EQ(silent.status, 1);
  ASSERT_GT(left(), 0) << "the helper started nothing";
  EXPECT_TRUE(Ends(HelperPid()));
  EXPECT_TRUE(Ends(left()));

  for (const int signalNumber : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signalNumber));
    fs::remove(dir_ / "helper.pid");
    fs::remove(dir_ / "left.pid");
    const pid_t cli = StartInfo(signalNumber);
    ASSERT_GE(cli, 0);
    // The helper goes on to its sleep once the pid is written.
    const pid_t started = WhenWritten(left);
    ASSERT_GT(started, 0) << "the helper started nothing";
    EXPECT_NE(::getsid(started), ::getsid(0)) << "not in a session of its own";
    ::kill(cli, signalNumber);
    int status = 0;
    ::waitpid(cli, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber);
    EXPECT_TRUE(Ends(HelperPid()));
    EXPECT_TRUE(Ends(started));
  }
}

// A helper that stays after its whole reply, or exits leaving a process
// that holds its output: the reply is taken and vestrin-cli is done.
TEST_F(CliHelper, AWholeReplyIsTakenWhateverHoldsThePipe) {
  for (const std::string script : {"cat reply.bin; exec sleep 1000", "cat reply.bin; sleep 1000 & echo $! > left.pid"}) {
    SCOPED_TRACE(script);
    Helper(script);
    const Result result = Info("VESTRIN_IMPORT_IDLE_MS=800");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\"format\": \"png\""), std::string::npos) << result.out;
    EXPECT_TRUE(Ends(HelperPid()));
  }
  // A helper that exits with a failure after part of its reply failed.
  Helper("head -c 20 reply.bin; exit 3");
  const Result cut = Info();
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(cut.err, "vestrin-cli: The picture reader " + (dir_ / "vestrin-qtimport").string() +
                         " did not read the file " + (dir_ / "p.png").string() + "\n");
}

// The helper ends with vestrin-cli, whatever ends it.
TEST_F(CliHelper, TheHelperEndsWithTheCommandLine) {
  Helper("exec sleep 1000");
  for (const int signalNumber : {SIGTERM, SIGQUIT, SIGKILL}) {
    SCOPED_TRACE(strsignal(signalNumber));
    fs::remove(dir_ / "helper.pid");
    const pid_t cli = StartInfo(signalNumber);
    ASSERT_GE(cli, 0);
    const pid_t helper = WhenWritten([this] { return HelperPid(); });
    ASSERT_GT(helper, 0) << "the helper did not start";
    ::kill(cli, signalNumber);
    int status = 0;
    ::waitpid(cli, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber);
    EXPECT_TRUE(Ends(helper));
  }
}

// A BASE that ends with the format's extension does not get it twice.
TEST_F(Cli, BaseWithTheExtension) {
  const std::string gif = "'" + Write("two.gif", TwoFrames()).string() + "'";
  struct Case {
    const char* command;
    const char* base;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"export", "anim.ema", {"anim.ema"}},
      {"export --format ems-se", "anim.ems", {"anim.ems"}},
      {"export --format bmp", "out.bmp", {"out0000.bmp", "out0001.bmp"}},
      {"export --format wbmp", "out.WBMP", {"out0000.WBMP", "out0001.WBMP"}},
      {"export --format wbmp", "out.bmp", {"out.bmp0000.wbmp", "out.bmp0001.wbmp"}},
      {"frames", "out.bmp", {"out0000.bmp", "out0001.bmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.base);
    const fs::path sub = dir_ / "sub";
    fs::remove_all(sub);
    fs::create_directory(sub);
    const Result result = Run(std::string(c.command) + " -q " + gif + " -o '" + (sub / c.base).string() + "'");
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(sub)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.files);
  }
}

// An extension in another case is told as the extension and kept as
// typed: the file of that name is written, and a file whose name differs
// only in case is another file, left as it was.
TEST_F(Cli, AnExtensionInAnotherCaseIsKeptAsTyped) {
  const std::string gif = "'" + Write("good.gif", TwoFrames()).string() + "'";
  struct Case {
    const char* command;
    const char* output;
    std::vector<std::string> written;
    const char* other;  // a file of the name with the extension in lower case
  };
  const Case cases[] = {
      {"gif", "x.GIF", {"x.GIF"}, "x.gif"},
      {"export --format gif", "y.GIF", {"y.GIF"}, "y.gif"},
      {"export", "w.EMA", {"w.EMA"}, "w.ema"},
      {"export --format ems-se", "s.Ems", {"s.Ems"}, "s.ems"},
      {"export --format wbmp", "p.WBMP", {"p0000.WBMP", "p0001.WBMP"}, "p0000.wbmp"},
      {"frames", "f.BMP", {"f0000.BMP", "f0001.BMP"}, "f0000.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " -o " + c.output);
    const fs::path sub = dir_ / "sub";
    fs::remove_all(sub);
    fs::create_directory(sub);
    std::ofstream(sub / c.other) << "precious\n";
    const Result result = Run(std::string(c.command) + " -q " + gif + " -o '" + (sub / c.output).string() + "'");
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> names = c.written;
    names.push_back(c.other);
    std::sort(names.begin(), names.end());
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(sub)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, names);
    EXPECT_EQ(ReadText(sub / c.other), "precious\n");
  }
}

// Default: a line per input; --verbose: each file with its size; --quiet:
// nothing. Standard error stays empty (it is no terminal here).
TEST_F(Cli, VerboseAndQuiet) {
  const std::string gif = Write("two.gif", TwoFrames()).string();
  const std::string base = (dir_ / "f").string();
  const Result normal = Run("frames '" + gif + "' -o '" + base + "'");
  const std::string f0 = base + "0000.bmp";
  const std::string f1 = base + "0001.bmp";
  const auto size0 = fs::file_size(f0);
  const auto size1 = fs::file_size(f1);
  const std::string summary = gif + ": 2 files written, " + std::to_string(size0 + size1) + " bytes\n";
  EXPECT_EQ(normal.out, summary);
  EXPECT_EQ(normal.err, "");
  const Result verbose = Run("frames --verbose '" + gif + "' -o '" + base + "'");
  EXPECT_EQ(verbose.out,
            f0 + ": " + std::to_string(size0) + " bytes\n" + f1 + ": " + std::to_string(size1) + " bytes\n" + summary);
  EXPECT_EQ(verbose.err, "");
  for (const std::string& quiet : {std::string("--quiet"), std::string("-q")}) {
    const Result result = Run("export " + quiet + " '" + gif + "' -o '" + base + "'");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
  }
  // Both at once is a bad command line, in either order; nothing is written.
  for (const std::string& both : {std::string("--verbose --quiet"), std::string("-q --verbose")}) {
    const Result result = Run("export " + both + " '" + gif + "' -o '" + (dir_ / "both").string() + "'");
    EXPECT_EQ(result.status, 2) << both;
    EXPECT_EQ(result.out, "") << both;
    EXPECT_NE(result.err.find("usage: vestrin-cli export"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(dir_ / "both.ema")) << both;
  }
  const Result piped = Run("export --format wbmp --verbose - -o '" + base + "'", "cat '" + gif + "' | ");
  EXPECT_EQ(piped.out, base + "0000.wbmp: 7 bytes\n" + base + "0001.wbmp: 7 bytes\nstandard input: 2 files written, 14 bytes\n");
}

// The language: English by default and in the "C" locale, Russian when the
// environment's language is Russian, and --lang chooses whatever the
// environment says. In each: the help, a message of the core, the summary
// of written files and a usage error.
TEST_F(Cli, SpeaksTheLanguageOfTheEnvironmentOrOfLang) {
  const std::string empty = Write("empty.gif", Bytes{}).string();
  const std::string gif = Write("two.gif", TwoFrames()).string();
  const std::string base = (dir_ / "f").string();
  struct Case {
    const char* name;
    std::string language;  // the environment
    std::string lang;      // --lang and its value, if given
    bool russian;
  };
  const Case cases[] = {
      {"C locale", "LC_ALL=C", "", false},
      {"nothing set", "", "", false},
      {"LANG English", "LANG=en_US.UTF-8", "", false},
      {"LANG Russian", "LANG=ru_RU.UTF-8", "", true},
      {"LC_MESSAGES Russian", "LANG=en_US.UTF-8 LC_MESSAGES=ru_RU.UTF-8", "", true},
      {"LC_ALL over LC_MESSAGES", "LC_MESSAGES=ru_RU.UTF-8 LC_ALL=en_US.UTF-8", "", false},
      {"LANGUAGE Russian first", "LANG=en_US.UTF-8 LANGUAGE=ru:en", "", true},
      {"--lang ru over English", "LC_ALL=C", "--lang ru", true},
      {"--lang=ru", "", "--lang=ru", true},
      {"--lang en over Russian", "LANG=ru_RU.UTF-8", "--lang en", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result help = Run(c.lang + " --help", "", "", c.language);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find(c.russian ? "Команды:" : "Commands:"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find(c.russian ? "вывести документ и его кадры" : "print the document and its frames"),
              std::string::npos);

    const Result noFrame = Run("info " + c.lang + " '" + empty + "'", "", "", c.language);
    EXPECT_EQ(noFrame.status, 1);
    EXPECT_EQ(noFrame.err, c.russian ? "vestrin-cli: Файл " + empty + " не содержит ни одного кадра\n"
                                     : "vestrin-cli: File " + empty + " holds no frame\n");

    const Result written = Run("frames '" + gif + "' -o '" + base + "' " + c.lang, "", "", c.language);
    ASSERT_EQ(written.status, 0) << written.err;
    const std::string bytes = std::to_string(fs::file_size(base + "0000.bmp") + fs::file_size(base + "0001.bmp"));
    EXPECT_EQ(written.out, c.russian ? gif + ": записано 2 файла, " + bytes + " байт\n"
                                     : gif + ": 2 files written, " + bytes + " bytes\n");

    // CLI11's own errors in the same language.
    const Result noValue = Run(c.lang + " export '" + gif + "' -o", "", "", c.language);
    EXPECT_EQ(noValue.status, 2);
    EXPECT_EQ(noValue.err.substr(0, noValue.err.find('\n')),
              c.russian ? "vestrin-cli: параметру --output нужно значение" : "vestrin-cli: --output needs a value");
    const Result both = Run(c.lang + " export --verbose --quiet '" + gif + "' -o '" + base + "'", "", "", c.language);
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.err.substr(0, both.err.find('\n')), c.russian
                                                          ? "vestrin-cli: --verbose нельзя задавать вместе с --quiet"
                                                          : "vestrin-cli: --verbose cannot be given with --quiet");

    const Result usage = Run(c.lang + " export", "", "", c.language);
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err, c.russian ? "vestrin-cli: нужен входной файл\n"
                                     "vestrin-cli: вызов: vestrin-cli export ФАЙЛ... -o ОСНОВА|ПАПКА/ [ПАРАМЕТРЫ]\n"
                                   : "vestrin-cli: expected an input file\n"
                                     "vestrin-cli: usage: vestrin-cli export FILE... -o BASE|DIR/ [OPTIONS]\n");
  }
  // One file in Russian: the singular form.
  const Result one = Run("export --format ema-m '" + gif + "' -o '" + base + "'", "", "", "LANG=ru_RU.UTF-8");
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out.rfind(gif + ": записан 1 файл, ", 0), 0u) << one.out;

  const Result bad = Run("--lang de --help");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("--lang must be en or ru, not \"de\""), std::string::npos) << bad.err;
}

// A GIF whose frame is cut short is exported as far as it goes, and the
// export says so on standard error, not with --quiet; an intact one says
// nothing there.
TEST_F(Cli, ExportOfADamagedGifWarns) {
  Bytes cut = GifBuilder().Screen(4, 4, kColours).Image(4, 4, std::vector<std::uint8_t>(16, 1)).Trailer().Result();
  cut.resize(cut.size() - 4);  // into the image data
  const std::string gif = Write("cut.gif", cut).string();
  const std::string base = (dir_ / "cut").string();
  const Result result = Run("export --format wbmp '" + gif + "' -o '" + base + "'");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(fs::exists(base + "0000.wbmp"));
  EXPECT_EQ(result.err, "vestrin-cli: warning: " + gif + ": damaged frame 0, read as far as it goes\n");
  EXPECT_NE(result.out.find("1 file written"), std::string::npos) << result.out;

  const Result quiet = Run("export --quiet --format wbmp '" + gif + "' -o '" + base + "'");
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");

  const Result intact = Run("export --format wbmp '" + Write("two.gif", TwoFrames()).string() + "' -o '" + base + "'");
  EXPECT_EQ(intact.status, 0);
  EXPECT_EQ(intact.err, "");
}

// The frames rebuilt one at a time (--unpack) are listed as the others are:
// every file written, with the size it has on disk.
TEST_F(Cli, VerboseListsTheUnpackedFrames) {
  const std::string gif = Write("two.gif", TwoFrames()).string();
  const std::string base = (dir_ / "u").string();
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"frames --unpack", {"u0000.bmp", "u0001.bmp"}},
      {"export --unpack --format wbmp", {"u0000.wbmp", "u0001.wbmp"}},
      {"export --unpack --format bmp --colors 64 --fit 8x8", {"u0000.bmp", "u0001.bmp"}},
      {"export --unpack --format ema-m", {"u.ema"}},
  };
  for (const auto& [command, names] : cases) {
    SCOPED_TRACE(command);
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename() != "two.gif") fs::remove(entry.path());
    }
    const Result result = Run(command + " --verbose '" + gif + "' -o '" + base + "'");
    ASSERT_EQ(result.status, 0) << result.err;
    std::string expected;
    std::uintmax_t total = 0;
    for (const std::string& name : names) {
      const std::uintmax_t size = fs::file_size(dir_ / name);
      expected += (dir_ / name).string() + ": " + std::to_string(size) + " bytes\n";
      total += size;
    }
    expected += gif + ": " + std::to_string(names.size()) + (names.size() == 1 ? " file" : " files") + " written, " +
                std::to_string(total) + " bytes\n";
    EXPECT_EQ(result.out, expected);
    std::vector<std::string> all = {"two.gif"};  // sorts before the outputs
    all.insert(all.end(), names.begin(), names.end());
    EXPECT_EQ(Files(), all);
  }
}

}  // namespace
}  // namespace vestrin::test
