// vestrin-cli: the command-line front end over the core. Each command lives
// in its own file; this one dispatches and turns failures into exit
// statuses.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/export_command.h"
#include "cli/frames_command.h"
#include "cli/info_command.h"
#include "imaging/error.h"
#include "imaging/file_commit.h"
#include "vestrin_version.h"

namespace vestrin::cli {
namespace {

std::vector<Command> AllCommands() { return {InfoCommand(), FramesCommand(), ExportCommand()}; }

void PrintHelp(std::ostream& out) {
  out << "vestrin-cli: the structure and frames of GIF animations, phone files and pictures, and\n"
         "phone picture files made from them, from the command line.\n\n"
         "Usage:\n"
         "  vestrin-cli info FILE\n"
         "  vestrin-cli frames FILE -o BASE [OPTIONS]\n"
         "  vestrin-cli frames FILE... -o DIR/ [OPTIONS]\n"
         "  vestrin-cli export FILE -o BASE [OPTIONS]\n"
         "  vestrin-cli export FILE... -o DIR/ [OPTIONS]\n"
         "  vestrin-cli COMMAND --help\n"
         "  vestrin-cli --help | --version\n\n"
         "Commands:\n";
  for (const Command& command : AllCommands()) {
    const std::string name = command.name;
    out << "  " << name << std::string(8 - name.size(), ' ') << command.summary << '\n';
  }
  out << "\nFILE is a GIF, a phone file (EMS (M), EMA (M), EMS (SE), WBMP) or a picture of another\n"
         "format (PNG, JPEG, BMP, WebP, ...), told apart by its content; it may be - for standard\n"
         "input; pipes and FIFOs are read to their end.\n"
         "-o BASE begins every output name; -o DIR/ (ending in /) puts each file's output into the\n"
         "folder DIR, named after the file without its extension; several files need -o DIR/.\n"
         "Files are written whole or not at all: each goes to a temporary file beside it first,\n"
         "which replaces the old file once it is complete (also when interrupted, the old file stays).\n"
         "frames and export print a line per input on standard output; --verbose lists each file\n"
         "written with its size, --quiet prints nothing but errors. On a terminal, long work shows\n"
         "its progress on standard error.\n"
         "\nExamples:\n"
         "  vestrin-cli info anim.gif\n"
         "  vestrin-cli frames anim.gif -o frames/anim_\n"
         "  vestrin-cli export anim.gif -o anim.ema\n"
         "  vestrin-cli export --format wbmp --colors 2 a.gif b.gif -o out/\n"
         "\nExit status:\n"
         "  0  done\n"
         "  1  a file could not be read or written, or holds no frame, or standard output could\n"
         "     not be written (the message ends with the reason the system gave)\n"
         "  2  bad command line, or a setting the file does not allow; nothing is written\n"
         "  3  the result does not fit the format (too large, too many frames, a pause beyond\n"
         "     the format's range); nothing is written\n"
         "With several files each is done in turn, and the status is the highest of theirs.\n"
         "Every error line on standard error begins with \"vestrin-cli: \".\n";
}

// Whether `args` ask for help: -h or --help before any "--".
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

int Main(const std::vector<std::string>& args) {
  try {
    if (args.empty()) throw UsageError("no command given");
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
      PrintHelp(std::cout);
      return kExitOk;
    }
    if (args[0] == "--version") {
      std::cout << "vestrin-cli " << kVersion << '\n';
      return kExitOk;
    }
    for (const Command& command : AllCommands()) {
      if (args[0] != command.name) continue;
      const std::vector<std::string> rest(args.begin() + 1, args.end());
      if (AsksForHelp(rest)) {
        std::cout << CommandHelp(command);
        return kExitOk;
      }
      try {
        return RunCommand(command, rest);
      } catch (const std::exception&) {
        return ReportFailure(&command);
      }
    }
    throw UsageError("unknown command " + args[0]);
  } catch (const std::exception&) {
    return ReportFailure(nullptr);
  }
}

// Whether everything written to a standard stream reached it: the stream
// flushed, and no write failed on the way (a full disk, a closed stream).
// *reason gets the errno of the failure where one can be had.
bool Delivered(std::ostream& out, std::FILE* file, int* reason) {
  out.flush();
  errno = 0;
  if (std::fflush(file) == 0 && !out.fail() && std::ferror(file) == 0) return true;
  *reason = errno;
  if (*reason == 0) {
    // The failing write came before and its errno is gone: one more byte,
    // on output that is lost already, says why.
    std::clearerr(file);
    if (std::fputc('\n', file) == EOF || std::fflush(file) != 0) *reason = errno;
  }
  return false;
}

// A status that reports failed output: 1 where the command itself succeeded.
int WithOutputChecked(int status) {
  int reason = 0;
  if (!Delivered(std::cout, stdout, &reason)) {
    std::cerr << "vestrin-cli: Cannot write standard output" << (reason != 0 ? ": " : "")
              << (reason != 0 ? std::strerror(reason) : "") << '\n';
    if (status == kExitOk) status = kExitFileError;
  }
  if (!Delivered(std::cerr, stderr, &reason) && status == kExitOk) status = kExitFileError;
  return status;
}

}  // namespace
}  // namespace vestrin::cli

int main(int argc, char** argv) {
  // An interrupted command leaves no temporary file behind.
  vestrin::InstallTemporaryFileCleanup();
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = vestrin::cli::kExitFileError;
  try {
    status = vestrin::cli::Main(args);
  } catch (const std::exception& error) {
    std::cerr << "vestrin-cli: " << error.what() << '\n';
  }
  return vestrin::cli::WithOutputChecked(status);
}
