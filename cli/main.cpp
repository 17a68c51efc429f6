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
#include "cli/heap_pages.h"
#include "cli/info_command.h"
#include "imaging/error.h"
#include "imaging/file_commit.h"
#include "vestrin_version.h"

namespace vestrin::cli {
namespace {

std::vector<Command> AllCommands() { return {InfoCommand(), FramesCommand(), ExportCommand()}; }

void PrintHelp(std::ostream& out) {
  out << "Usage: vestrin-cli COMMAND ARGS...\n"
         "       vestrin-cli --help\n"
         "       vestrin-cli --version\n\n"
         "Commands:\n";
  for (const Command& command : AllCommands()) {
    out << "  vestrin-cli " << command.name << ' ' << command.usage << "\n      " << command.summary << '\n';
    if (command.details[0] != '\0') out << command.details << '\n';
  }
  out << "\nFILE is a GIF, a phone file (EMS (M), EMA (M), EMS (SE), WBMP) or a picture of another\n"
         "format (PNG, JPEG, BMP, WebP, ...), told apart by its content; it may be - for standard\n"
         "input; pipes and FIFOs are read to their end.\n"
         "Files are written whole or not at all: each goes to a temporary file beside it first,\n"
         "which replaces the old file once it is complete (also when interrupted, the old file stays).\n"
         "\nExit status: 0 done, 1 a file could not be read or written, or holds no frame, or the\n"
         "output could not be written (message on standard error), 2 bad command line (usage on\n"
         "standard error).\n";
}

int Usage(const std::string& problem, const Command* command) {
  std::cerr << "vestrin-cli: " << problem << '\n';
  if (command != nullptr) {
    std::cerr << "usage: vestrin-cli " << command->name << ' ' << command->usage << '\n';
  } else {
    std::cerr << "usage: vestrin-cli COMMAND ARGS... (see vestrin-cli --help)\n";
  }
  return kExitUsage;
}

int Main(const std::vector<std::string>& args) {
  if (args.empty()) return Usage("no command given", nullptr);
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
    for (const std::string& arg : rest) {
      if (arg == "--help" || arg == "-h") {
        std::cout << "usage: vestrin-cli " << command.name << ' ' << command.usage << "\n  " << command.summary
                  << '\n';
        if (command.details[0] != '\0') std::cout << command.details << '\n';
        return kExitOk;
      }
    }
    try {
      return command.run(rest);
    } catch (const UsageError& error) {
      return Usage(error.what(), &command);
    } catch (const Error& error) {
      std::cerr << "vestrin-cli: " << error.what() << '\n';
      return kExitFileError;
    } catch (const std::bad_alloc&) {
      std::cerr << "vestrin-cli: Недостаточно памяти\n";
      return kExitFileError;
    }
  }
  return Usage("unknown command " + args[0], nullptr);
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
  vestrin::cli::PutHeapInHugePages();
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
