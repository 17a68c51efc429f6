/*
 * Prints what a command wrote and, during long work, keeps one progress line redrawn in place.
 * Begin sets the input's name and start time, Progress draws against that time, and Damaged and
 * Written end with the lines that stay. The two kinds of output may share a terminal, so methods
 * that print lasting lines clear the progress line first, as does the destructor. lineLength_ ties
 * them together: it tells whether a line is showing and how much to blank.
 */
#include "cli/output_report.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "cli/cli_support.h"
#include "cli/translation.h"
#include "imaging/error.h"

namespace vestrin::cli {

// The callbacks hold a reference to verbosity and run during parsing, so that variable must
// outlive the parse. With neither flag it keeps the value the caller gave it.
void AddVerbosityOptions(CLI::App& app, Verbosity& verbosity) {
  CLI::Option* verbose = app.add_flag_callback("--verbose", [&verbosity] { verbosity = Verbosity::kVerbose; },
                                               CliText("перечислить каждый записанный файл с размером"));
  CLI::Option* quiet =
      app.add_flag_callback("-q,--quiet", [&verbosity] { verbosity = Verbosity::kQuiet; },
                            CliText("не выводить ничего, кроме ошибок"));
  // Asking for more and for nothing at once is a bad command line.
  quiet->excludes(verbose);
}

OutputReport::OutputReport(Verbosity verbosity, std::ostream& out, std::ostream& progress, bool progressShown,
                           std::function<Clock::time_point()> now)
    : verbosity_(verbosity),
      out_(out),
      progress_(progress),
      progressShown_(progressShown && verbosity != Verbosity::kQuiet),
      now_(std::move(now)) {}

OutputReport::~OutputReport() { ClearProgress(); }

// Copying is deleted; returning the temporary directly works because it is built in the caller's
// object.
OutputReport OutputReport::ForProcess(Verbosity verbosity) {
  return OutputReport(verbosity, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}

// drawn_ needs no reset: with lineLength_ back at 0, Progress ignores it.
void OutputReport::Begin(const std::string& input) {
  ClearProgress();
  input_ = input == "-" ? CliText("стандартный ввод") : Printable(input);
  start_ = now_();
}

void OutputReport::Progress(int done, int total) {
  if (!progressShown_) return;
  const Clock::time_point now = now_();
  // With steps at 400, 520, 580 and 630 ms, the first is too early, the second draws, the third
  // falls within 100 ms of it and the fourth draws again. The final step skips the redraw wait, so
  // the line can end on the full count, but not the initial half second.
  if (now - start_ < kQuietTime || (lineLength_ != 0 && now - drawn_ < kRedrawTime && done != total)) return;
  const std::string line = "vestrin-cli: " + Format(CliText("%s: %d из %d кадров"), input_.c_str(), done, total);
  // Over the line before; a shorter line blanks what is left of it.
  progress_ << '\r' << line;
  // The text is written a second time so that the cursor rests at its end, not after the blanks.
  if (line.size() < lineLength_) progress_ << std::string(lineLength_ - line.size(), ' ') << '\r' << line;
  progress_.flush();
  lineLength_ = line.size();
  drawn_ = now;
}

void OutputReport::ClearProgress() {
  if (lineLength_ == 0) return;
  progress_ << '\r' << std::string(lineLength_, ' ') << '\r';
  progress_.flush();
  lineLength_ = 0;
}

void OutputReport::Damaged(const std::vector<int>& frames) {
  ClearProgress();
  if (verbosity_ == Verbosity::kQuiet || frames.empty()) return;
  std::string list;
  for (const int frame : frames) list += (list.empty() ? "" : ", ") + std::to_string(frame);
  const char* text = frames.size() == 1
                         ? CliText("предупреждение: %s: повреждён кадр %s, прочитан, насколько возможно")
                         : CliText("предупреждение: %s: повреждены кадры %s, прочитаны, насколько возможно");
  progress_ << "vestrin-cli: " << Format(text, input_.c_str(), list.c_str()) << '\n';
}

void OutputReport::Written(const std::vector<std::string>& files) {
  // -1 marks a size as unknown. Regular files are still measured on disk, but a device or FIFO
  // given this way is left out of the count.
  std::vector<std::pair<std::string, std::int64_t>> unknown;
  unknown.reserve(files.size());
  for (const std::string& file : files) unknown.emplace_back(file, -1);
  Written(unknown);
}

void OutputReport::Written(const std::vector<std::pair<std::string, std::int64_t>>& files) {
  ClearProgress();
  if (verbosity_ == Verbosity::kQuiet) return;
  std::size_t count = 0;
  std::uintmax_t total = 0;
  for (const auto& [file, written] : files) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status)) continue;  // not there after all: not counted
    std::uintmax_t bytes = 0;
    // A regular file's size comes from the disk, even when the caller passed one.
    if (std::filesystem::is_regular_file(status)) {
      bytes = std::filesystem::file_size(file, error);
      if (error) continue;
    } else if (written >= 0 && !std::filesystem::is_directory(status)) {
      // A device or FIFO keeps no size: what went into it counts.
      bytes = static_cast<std::uintmax_t>(written);
    } else {
      continue;
    }
    ++count;
    total += bytes;
    if (verbosity_ == Verbosity::kVerbose) out_ << Format(CliText("%s: %ju байт"), Printable(file).c_str(), bytes) << '\n';
  }
  // The line appears even when nothing was counted. All three forms take the same arguments in the
  // same order, so one Format call serves whichever is chosen.
  const char* summary = CountForm(count, CliText("%s: записан %zu файл, %ju байт"),
                                  CliText("%s: записано %zu файла, %ju байт"),
                                  CliText("%s: записано %zu файлов, %ju байт"));
  out_ << Format(summary, input_.c_str(), count, total) << '\n';
}

}  // namespace vestrin::cli
