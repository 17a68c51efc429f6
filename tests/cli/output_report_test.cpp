// What vestrin-cli says about written files and its progress line, with a
// clock the test moves.

#include "cli/output_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vestrin::cli {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Checks the two channels of OutputReport: the summary in out_ and the progress line in progress_,
// both captured as strings. Make hands the report a clock that reads now_, so a test moves time by
// adding to now_ between Begin, Progress and Written, without sleeping. The tests then compare the
// exact characters, carriage returns and blanks included.
class Report : public ::testing::Test {
 protected:
  OutputReport Make(Verbosity verbosity, bool terminal) {
    return OutputReport(verbosity, out_, progress_, terminal, [this] { return now_; });
  }
  std::ostringstream out_;
  std::ostringstream progress_;
  OutputReport::Clock::time_point now_{};
};

TEST_F(Report, ProgressShowsOnlyForLongWorkOnATerminalAndIsCleared) {
  OutputReport report = Make(Verbosity::kNormal, true);
  report.Begin("anim.gif");
  now_ += milliseconds(499);
  report.Progress(1, 200);
  EXPECT_EQ(progress_.str(), "") << "short work shows nothing";
  // This reaches exactly 500 ms after Begin, so the limit itself already counts as long work.
  now_ += milliseconds(1);
  report.Progress(2, 200);
  EXPECT_EQ(progress_.str(), "\rvestrin-cli: anim.gif: 2 of 200 frames");
  now_ += milliseconds(10);
  report.Progress(3, 200);
  EXPECT_EQ(progress_.str(), "\rvestrin-cli: anim.gif: 2 of 200 frames") << "redrawn at most every 100 ms";
  // The last drawing was at 500 ms and the call at 510 was dropped; 610 is 110 ms after that
  // drawing, so the line is drawn again.
  now_ += milliseconds(100);
  report.Progress(10, 200);
  const std::string line = "vestrin-cli: anim.gif: 10 of 200 frames";
  EXPECT_EQ(progress_.str(), "\rvestrin-cli: anim.gif: 2 of 200 frames\r" + line);
  progress_.str("");
  report.ClearProgress();
  // Clearing overwrites the line with as many blanks as it had characters, then returns the cursor
  // to the start.
  EXPECT_EQ(progress_.str(), "\r" + std::string(line.size(), ' ') + "\r");
  progress_.str("");
  report.ClearProgress();
  EXPECT_EQ(progress_.str(), "") << "nothing left to clear";
}

TEST_F(Report, NoProgressWhenQuietOrNotATerminal) {
  for (const auto& [verbosity, terminal] : {std::pair{Verbosity::kQuiet, true}, std::pair{Verbosity::kNormal, false},
                                            std::pair{Verbosity::kVerbose, false}}) {
    OutputReport report = Make(verbosity, terminal);
    report.Begin("-");
    // Far beyond the 500 ms, so only the verbosity or the missing terminal can keep the line away.
    now_ += milliseconds(5000);
    report.Progress(1, 2);
    report.Written(std::vector<std::string>{});
    EXPECT_EQ(progress_.str(), "");
  }
}

TEST_F(Report, WrittenFilesByVerbosity) {
  const fs::path dir = fs::temp_directory_path() / ("vestrin-report-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string a = (dir / "a0000.wbmp").string();
  const std::string b = (dir / "a0001.wbmp").string();
  // The temporary stream closes at the end of the statement, so all 5 bytes are on disk before the
  // report asks for the size.
  std::ofstream(a) << "12345";
  std::ofstream(b) << "123";
  for (const auto& [verbosity, expected] : std::vector<std::pair<Verbosity, std::string>>{
           {Verbosity::kQuiet, ""},
           {Verbosity::kNormal, "a.gif: 2 files written, 8 bytes\n"},
           {Verbosity::kVerbose, a + ": 5 bytes\n" + b + ": 3 bytes\na.gif: 2 files written, 8 bytes\n"}}) {
    out_.str("");
    OutputReport report = Make(verbosity, true);
    report.Begin("a.gif");
    now_ += milliseconds(600);
    report.Progress(1, 2);
    report.Written({a, b});
    EXPECT_EQ(out_.str(), expected);
    if (verbosity != Verbosity::kQuiet) {
      // A drawn line ends in "frames", so a final carriage return shows that it was cleared.
      // progress_ is not emptied between the cases; the quiet one comes first and is left out.
      EXPECT_TRUE(progress_.str().ends_with('\r')) << "the progress line is gone before the report";
    }
  }
  out_.str("");
  OutputReport single = Make(Verbosity::kNormal, false);
  single.Begin("-");
  single.Written({a});
  EXPECT_EQ(out_.str(), "standard input: 1 file written, 5 bytes\n");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vestrin::cli
