// vestrin-cli: the command-line front end over the core. Each command lives
// in its own file; this one dispatches and turns failures into exit
// statuses.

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

namespace vestrin::cli {
namespace {

std::vector<Command> AllCommands() { return {InfoCommand(), FramesCommand(), ExportCommand()}; }

void PrintHelp(std::ostream& out) {
  out << "Usage: vestrin-cli COMMAND ARGS...\n"
         "       vestrin-cli --help\n\n"
         "Commands:\n";
  for (const Command& command : AllCommands()) {
    out << "  vestrin-cli " << command.name << ' ' << command.usage << "\n      " << command.summary << '\n';
    if (command.details[0] != '\0') out << command.details << '\n';
  }
  out << "\nExit status: 0 done, 1 a file could not be read or written (message on standard error),\n"
         "2 bad command line (usage on standard error).\n";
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
      std::cerr << error.what() << '\n';
      return kExitFileError;
    } catch (const std::bad_alloc&) {
      std::cerr << "Недостаточно памяти\n";
      return kExitFileError;
    }
  }
  return Usage("unknown command " + args[0], nullptr);
}

}  // namespace
}  // namespace vestrin::cli

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    return vestrin::cli::Main(args);
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return vestrin::cli::kExitFileError;
  }
}
