#pragma once
// What vestrin-cli says about the files it writes: by default one line per
// input, with --verbose each file and its size, with --quiet nothing; and a
// progress line on standard error while long work runs on a terminal.

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace CLI {
class App;
}

namespace vestrin::cli {

enum class Verbosity { kQuiet, kNormal, kVerbose };

// Adds --verbose and -q/--quiet to a command; the two exclude each other.
void AddVerbosityOptions(CLI::App& app, Verbosity& verbosity);

class OutputReport {
 public:
  using Clock = std::chrono::steady_clock;

  // `out` gets the lines about written files, `progress` the progress line
  // when `progressShown` (standard error is a terminal) and not quiet.
  // `now` tells the time (a test passes its own clock).
  OutputReport(Verbosity verbosity, std::ostream& out, std::ostream& progress, bool progressShown,
               std::function<Clock::time_point()> now = Clock::now);
  ~OutputReport();
  OutputReport(const OutputReport&) = delete;
  OutputReport& operator=(const OutputReport&) = delete;

  // The report of standard output and standard error.
  static OutputReport ForProcess(Verbosity verbosity);

  // The work on `input` begins: the progress line waits half a second from
  // here before it shows.
  void Begin(const std::string& input);
  // `done` of `total` steps of the input are done.
  void Progress(int done, int total);
  // The input is done and these files were written: each with its size
  // (--verbose), then a line with their count and bytes (not --quiet).
  void Written(const std::vector<std::string>& files);
  // The same for files whose sizes are known: a device or FIFO written to
  // counts as written, with the bytes it was given.
  void Written(const std::vector<std::pair<std::string, std::int64_t>>& files);
  // Some frames of the input are damaged (cut short, say) and were read as
  // far as they go: a warning line on standard error (the progress stream),
  // not with --quiet. `frames` are their numbers, from 0.
  void Damaged(const std::vector<int>& frames);

  // Clears the progress line, if one is shown.
  void ClearProgress();

 private:
  static constexpr std::chrono::milliseconds kQuietTime{500};   // work shorter than this shows no progress
  static constexpr std::chrono::milliseconds kRedrawTime{100};  // the line is redrawn at most this often

  Verbosity verbosity_;
  std::ostream& out_;
  std::ostream& progress_;
  bool progressShown_;
  std::function<Clock::time_point()> now_;
  std::string input_;
  Clock::time_point start_{};
  Clock::time_point drawn_{};
  std::size_t lineLength_ = 0;  // of the progress line on the terminal, 0 when none
};

}  // namespace vestrin::cli
