#include "cli/cli_support.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <new>
#include <set>

#include "cli/import_program_reader.h"
#include "imaging/error.h"
#include "imaging/messages.h"
#include "imaging/stream.h"
#include "import/picture_file.h"

namespace vestrin::cli {

namespace {

// Sets up the CLI11 app of one command: options may be given more than once, the
// last one counts; what CLI11 does not know is left for UsageError.
void SetUpCommandApp(CLI::App& app) {
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.allow_extras();
  app.set_help_flag("-h,--help", "print this help and end");
}

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
  if (end.empty() || text.size() <= end.size()) return false;
  return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                std::tolower(static_cast<unsigned char>(b)); });
}

// BASE without the extension it ends with; a BASE that is nothing but the
// extension, or a folder and the extension, keeps it.
std::string WithoutExtension(const std::string& base, const std::string& extension) {
  if (!EndsWithIgnoringCase(base, extension)) return base;
  const std::string rest = base.substr(0, base.size() - extension.size());
  return rest.back() == '/' ? base : rest;
}

}  // namespace

std::string CommandHelp(const Command& command) {
  CLI::App app(command.summary, std::string("vestrin-cli ") + command.name);
  SetUpCommandApp(app);
  (void)command.declare(app);
  return app.help();
}

int RunCommand(const Command& command, const std::vector<std::string>& args) {
  CLI::App app(command.summary, std::string("vestrin-cli ") + command.name);
  SetUpCommandApp(app);
  const std::function<int()> run = command.declare(app);
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    throw UsageError(error.what());
  }
  for (const std::string& extra : app.remaining()) {
    if (extra.size() > 1 && extra[0] == '-') throw UsageError("unknown option " + extra);
    throw UsageError("unexpected argument " + extra);
  }
  return run();
}

std::vector<OutputJob> OutputJobs(const std::vector<std::string>& inputs, const std::string& output,
                                  const std::string& extension) {
  if (inputs.empty()) throw UsageError("expected an input file");
  if (output.empty()) throw UsageError("expected -o BASE");
  std::vector<OutputJob> jobs;
  if (output.back() != '/') {
    if (inputs.size() != 1) throw UsageError("several input files need -o DIR/, a folder for their files");
    jobs.push_back({inputs[0], WithoutExtension(output, extension)});
    return jobs;
  }
  std::set<std::string> bases;
  for (const std::string& input : inputs) {
    if (input == "-") throw UsageError("standard input has no name for -o DIR/: use -o BASE");
    const std::string name = std::filesystem::path(input).stem().string();
    if (name.empty()) throw UsageError("\"" + input + "\" has no name for -o DIR/: use -o BASE");
    const std::string base = output + name;
    if (!bases.insert(base).second) {
      throw UsageError("two input files named \"" + name + "\" would write the same files in " + output);
    }
    jobs.push_back({input, base});
  }
  return jobs;
}

int ReportFailure(const Command* command) {
  const auto say = [](const std::string& text) { std::cerr << "vestrin-cli: " << text << '\n'; };
  try {
    throw;
  } catch (const UsageError& error) {
    say(error.what());
    say(command != nullptr ? "usage: vestrin-cli " + std::string(command->name) + ' ' + command->usage
                           : "usage: vestrin-cli COMMAND ARGS... (see vestrin-cli --help)");
    return kExitUsage;
  } catch (const FormatLimitError& error) {
    say(error.what());
    return kExitFormatLimit;
  } catch (const std::bad_alloc&) {
    say("Недостаточно памяти");
    return kExitFileError;
  } catch (const std::exception& error) {
    // vestrin::Error: a file that cannot be read or written.
    say(error.what());
    return kExitFileError;
  }
}

int RunJobs(const std::vector<OutputJob>& jobs, const Command& command,
            const std::function<void(const OutputJob&)>& job) {
  int status = kExitOk;
  for (const OutputJob& each : jobs) {
    try {
      job(each);
    } catch (const std::exception&) {
      status = std::max(status, ReportFailure(&command));
    }
  }
  return status;
}

std::string HexColor(TColor color) {
  // As printf's "%08X" gives it; info writes one for every frame.
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i, color >>= 4) text[static_cast<std::size_t>(i)] = kDigits[color & 0xFu];
  return text;
}

std::string LoadInputFile(TGIFImage& image, const std::string& fileName) {
  ImportProgramReader pictures;
  // The program's own tolerance and limits, handed to the read.
  image.SetReadOptions(DefaultGifReadOptions());
  return OpenPictureFile(image, fileName, {&pictures});
}

}  // namespace vestrin::cli
