#pragma once
// What the commands of vestrin-cli share: the command table entry, exit
// statuses, the errors that choose them, the reading of a command's options
// with CLI11, the output names of -o BASE and -o DIR/, and value formatting.

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "export/output_check.h"
#include "gif/gif_image.h"
#include "imaging/color.h"
#include "imaging/printable_text.h"

namespace vestrin::cli {
class OutputPlan;
}

namespace CLI {
class App;
}

namespace vestrin::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;    // a file that cannot be read or written; message on stderr
inline constexpr int kExitUsage = 2;        // bad command line; usage line on stderr
inline constexpr int kExitFormatLimit = 3;  // the result does not fit the format; message on stderr

// The pixel memory a run of vestrin-cli may hold (imaging/pixel_memory.h):
// 3 GiB less the largest GIF stream a load takes (512 MiB, whose encoded
// frames are held beside the pictures) and 64 MiB for the program, so that
// the whole process tree stays within 3 GiB.
inline constexpr std::size_t kPixelMemoryBound = std::size_t{2496} << 20;

// One command: `vestrin-cli NAME ARGS...`. `declare` adds the command's
// options to its CLI11 app and returns what runs the command once they are
// read (and gives the exit status); the options of a command are declared
// in one place, its file, each with its help line.
struct Command {
  const char* name;
  const char* usage;    // arguments after the name, e.g. "FILE -o BASE", in the current language
  const char* summary;  // one line for --help, in the current language
  std::function<std::function<int()>(CLI::App& app)> declare;
};

// The help of one command: its usage, summary, options and further text.
std::string CommandHelp(const Command& command);

// Reads the arguments after the command's name and runs it. An unknown
// option, a missing value or a value that an option refuses is a
// UsageError.
int RunCommand(const Command& command, const std::vector<std::string>& args);

// A command line that does not fit the command's usage.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A result that the chosen format cannot hold (too large, too many frames,
// a pause beyond its range): nothing is written.
class FormatLimitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One input and the BASE its files are named with, and the plan of the
// run's files that its own files are claimed in before they are written.
struct OutputJob {
  std::string input;
  std::string base;
  std::shared_ptr<OutputPlan> plan;
};

// Claims the files of `job` in its run's plan (see OutputPlan::Claim).
void ClaimOutputFiles(const OutputJob& job, const std::vector<PlannedFile>& files);

// The jobs of `-o output` for the inputs. A BASE is the job's base as
// given: the names made from it (OutputFileName, export/export_format.h)
// keep an extension it ends with as written. An output that ends with "/"
// is a folder: each input's files go into it, named after the input
// without its folder and extension. UsageErrors: no
// input, no -o, several inputs without a folder, standard input into a
// folder, two inputs of the same name. The jobs share one OutputPlan, which
// knows every input before anything is written.
std::vector<OutputJob> OutputJobs(const std::vector<std::string>& inputs, const std::string& output);

// Runs `job` for every job in turn; an error of one is reported on standard
// error ("vestrin-cli: " and the message) and the next goes on. Returns the
// highest exit status.
int RunJobs(const std::vector<OutputJob>& jobs, const Command& command, const std::function<void(const OutputJob&)>& job);

// The exit status of the exception in flight (call from a catch block),
// with its message written to standard error; for a UsageError also the
// command's usage line (command may be null). A message of a job that does
// not name its `input` (when given) gets the name in front.
int ReportFailure(const Command* command, const std::string* input = nullptr);

// A name or any text from outside as vestrin-cli prints it in a line of
// standard output or standard error: escaped as the window shows it too
// (imaging/printable_text.h).
using vestrin::Printable;

// A colour as 8 upper-case hex digits ("1FFFFFFF" for clNone).
std::string HexColor(TColor color);

// Loads any picture file as the window's load command does (a GIF, a phone
// file, a picture that vestrin-qtimport reads) and returns its format's name
// ("gif", "ems-m", "png", ...); "-" reads standard input. A pipe or FIFO is
// read to its end. A file that holds no frame (an empty file, one cut before
// its first image, a GIF without images) fails with "Файл %s не содержит ни
// одного кадра". A failure whose message does not name the file gets the
// name in front ("FILE: Stream read error"; "standard input: ..." for -).
std::string LoadInputFile(TGIFImage& image, const std::string& fileName);

}  // namespace vestrin::cli
