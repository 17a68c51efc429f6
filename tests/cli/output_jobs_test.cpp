// The output names of -o BASE and -o DIR/ for one or several inputs.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/cli_support.h"
#include "cli/output_plan.h"
#include "imaging/error.h"
#include "imaging/messages.h"

namespace vestrin::cli {
namespace {

struct Case {
  std::vector<std::string> inputs;
  std::string output;
  std::vector<std::string> bases;  // one per input
};

// A BASE is kept as given, an extension it ends with too: the names made
// from it keep that extension as written (OutputFileName).
TEST(OutputJobs, NamesForBaseAndFolder) {
  const Case cases[] = {
      {{"a.gif"}, "out", {"out"}},
      {{"a.gif"}, "out.ema", {"out.ema"}},
      {{"a.gif"}, "out.EMA", {"out.EMA"}},
      {{"-"}, "out.ems", {"out.ems"}},
      {{"x/a.gif"}, "d/", {"d/a"}},
      {{"x/a.gif", "y/b.GIF", "c"}, "d/", {"d/a", "d/b", "d/c"}},
      {{"anim.tar.gif"}, "/tmp/", {"/tmp/anim.tar"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const std::vector<OutputJob> jobs = OutputJobs(c.inputs, c.output);
    ASSERT_EQ(jobs.size(), c.inputs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      EXPECT_EQ(jobs[i].input, c.inputs[i]);
      EXPECT_EQ(jobs[i].base, c.bases[i]);
    }
  }
}

TEST(OutputJobs, RefusedCombinations) {
  const std::pair<Case, const char*> cases[] = {
      {{{}, "out", {}}, "expected an input file"},
      {{{"a.gif"}, "", {}}, "expected -o BASE"},
      {{{"a.gif", "b.gif"}, "out", {}}, "several input files need -o DIR/"},
      {{{"-"}, "d/", {}}, "standard input has no name for -o DIR/"},
      {{{"a.gif", "-"}, "d/", {}}, "standard input has no name for -o DIR/"},
      {{{"x/a.gif", "y/a.gif"}, "d/", {}}, "two input files named \"a\" would write the same files in d/"},
      {{{"a.gif", "a.png"}, "d/", {}}, "two input files named \"a\""},
  };
  for (const auto& [c, message] : cases) {
    SCOPED_TRACE(c.output);
    try {
      (void)OutputJobs(c.inputs, c.output);
      ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

// Names and texts as printed: one line, no terminal command, UTF-8 kept.
// Each failed job's line names its input, in front of a message that does
// not; the bound on pixel memory is status 1, as memory running out is.
TEST(RunJobs, EachFailureLineNamesItsInput) {
  const Command command{"export", "FILE", "", {}};
  const std::vector<OutputJob> jobs = {
      {"a.gif", "a", nullptr}, {"b.gif", "b", nullptr}, {"-", "c", nullptr}, {"d\n.gif", "d", nullptr}};
  std::ostringstream err;
  std::streambuf* const saved = std::cerr.rdbuf(err.rdbuf());
  const int status = RunJobs(jobs, command, [](const OutputJob& job) {
    if (job.input == "a.gif") throw Error(kPixelMemoryLimit, 2816LL);
    if (job.input == "b.gif") throw Error("Cannot open b.gif: gone");
    if (job.input == "-") throw Error(kStreamReadError);
    throw Error("Cannot write file x");
  });
  std::cerr.rdbuf(saved);
  EXPECT_EQ(status, kExitFileError);
  EXPECT_EQ(err.str(), "vestrin-cli: a.gif: The pictures of this run need more memory than the limit of 2816 MiB "
                           "allows\n"
                           "vestrin-cli: Cannot open b.gif: gone\n"
                           "vestrin-cli: standard input: Stream read error\n"
                           "vestrin-cli: d\\n.gif: Cannot write file x\n");
  // Statuses of other kinds stay theirs.
  std::cerr.rdbuf(err.rdbuf());
  const int other = RunJobs({jobs[1]}, command, [](const OutputJob&) { throw FormatLimitError("too large"); });
  std::cerr.rdbuf(saved);
  EXPECT_EQ(other, kExitFormatLimit);
}

TEST(Printable, EscapesControlsBackslashesAndInvalidUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain name.gif", "plain name.gif"},
      {"Привет ✓ 😀.gif", "Привет ✓ 😀.gif"},
      {"a\nvestrin-cli: forged", "a\\nvestrin-cli: forged"},
      {"\a\b\t\n\v\f\r\\", "\\a\\b\\t\\n\\v\\f\\r\\\\"},
      {"\x1B[31mred", "\\033[31mred"},
      {std::string("nul\0x", 5), "nul\\000x"},
      {"\x7F", "\\177"},
      {"\xC2\x85 next line", "\\302\\205 next line"},  // U+0085, a C1 control
      {"cp1251 \xEF\xF0\xE8.gif", "cp1251 \\357\\360\\350.gif"},
      {"cut \xD0", "cut \\320"},
      {"overlong \xC0\xAF", "overlong \\300\\257"},
      {"surrogate \xED\xA0\x80", "surrogate \\355\\240\\200"},
      {"past \xF4\x90\x80\x80", "past \\364\\220\\200\\200"},
  };
  for (const auto& [text, printed] : cases) EXPECT_EQ(Printable(text), printed) << printed;
}

// The message of what `claim` throws; "" when it takes the files.
template <typename Claim>
std::string RefusalOf(Claim claim) {
  try {
    claim();
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

class OutputPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("vestrin-output-plan-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "out");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  std::string Make(const std::string& name) const {
    std::ofstream(dir_ / name) << "x";
    return File(name);
  }
  std::vector<PlannedFile> Frames(const std::string& base, int from, int count) const {
    std::vector<PlannedFile> files;
    for (int i = from; i < from + count; ++i) files.push_back({File(Format("%s%04d.bmp", base.c_str(), i)), 1});
    return files;
  }

  std::filesystem::path dir_;
};

// An output that is an input of the run, under its own name or any other.
TEST_F(OutputPlanTest, NoOutputIsAnInputOfTheRun) {
  const std::string second = Make("out/a0000.bmp");
  std::filesystem::create_symlink(second, File("link.bmp"));
  std::filesystem::create_hard_link(second, File("out/hard0003.bmp"));
  OutputPlan plan({File("a.gif"), second, "-"});
  EXPECT_EQ(RefusalOf([&] { plan.Claim(Frames("out/a", 0, 2), File("a.gif")); }),
            File("out/a0000.bmp") + " would replace the input file " + second + "; nothing of " + File("a.gif") +
                " is written");
  EXPECT_NE(RefusalOf([&] { plan.Claim({{File("link.bmp"), 1}}, File("a.gif")); }), "");
  EXPECT_NE(RefusalOf([&] { plan.Claim(Frames("out/hard", 0, 4), File("a.gif")); }), "");
  // Refused jobs claimed nothing: the input's own outputs are free.
  EXPECT_EQ(RefusalOf([&] { plan.Claim(Frames("out/a0000", 0, 2), second); }), "");
}

// The files of one job and of the jobs before it, frame numbers past 9999
// included: a10000.bmp of "a" is a1's frame 0.
TEST_F(OutputPlanTest, NoOutputIsWrittenTwice) {
  OutputPlan plan({});
  EXPECT_EQ(RefusalOf([&] { plan.Claim(Frames("out/a", 9998, 3), File("a.tif")); }), "");
  // As written by the first job.
  Make("out/a10000.bmp");
  EXPECT_EQ(RefusalOf([&] { plan.Claim(Frames("out/a1", 0, 2), File("a1.tif")); }),
            File("out/a10000.bmp") + " would replace " + File("out/a10000.bmp") + ", written from " + File("a.tif") +
                "; nothing of " + File("a1.tif") + " is written");
  // Not yet written, through another spelling of the folder.
  std::filesystem::create_symlink(dir_ / "out", dir_ / "also");
  EXPECT_NE(RefusalOf([&] { plan.Claim({{File("also/a9999.bmp"), 1}}, File("b.tif")); }), "");
  // Two frames of one job through a link.
  std::filesystem::create_symlink("c0000.bmp", dir_ / "out" / "c0001.bmp");
  EXPECT_EQ(RefusalOf([&] { plan.Claim(Frames("out/c", 0, 2), File("c.gif")); }),
            File("out/c0001.bmp") + " and " + File("out/c0000.bmp") + " are one file; nothing of " + File("c.gif") +
                " is written");
  // Devices take whatever is written to them, as often as it comes.
  EXPECT_EQ(RefusalOf([&] { plan.Claim({{"/dev/null", 1}, {"/dev/null", 1}}, File("d.gif")); }), "");
  EXPECT_EQ(RefusalOf([&] { plan.Claim({{"/dev/null", 1}}, File("e.gif")); }), "");
}

}  // namespace
}  // namespace vestrin::cli
