#include "cli/cli_support.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <new>
#include <set>
#include <string_view>

#include "cli/import_program_reader.h"
#include "cli/output_plan.h"
#include "cli/translation.h"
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
  app.option_defaults()->group(CliText("Параметры"));
  app.allow_extras();
  app.set_help_flag("-h,--help", CliText("показать эту справку и закончить"));
  app.get_formatter()->label("Usage", CliText("Вызов"));
  app.get_formatter()->label("OPTIONS", CliText("ПАРАМЕТРЫ"));
  app.get_formatter()->label("Positionals", CliText("Аргументы"));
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
    // CLI11's own messages for the two parse errors it reports here, in the
    // user's language: an option given last without its value, and two
    // options that exclude each other. Anything else keeps CLI11's text.
    const std::string text = error.what();
    const std::size_t colon = text.find(": ");
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr && colon != text.npos &&
        text.find(" required ", colon) != text.npos && text.ends_with(" missing")) {
      throw UsageError(Format(CliText("параметру %s нужно значение"), text.substr(0, colon).c_str()));
    }
    constexpr std::string_view kExcludes = " excludes ";
    const std::size_t at = text.find(kExcludes);
    if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr && at != text.npos) {
      throw UsageError(Format(CliText("%s нельзя задавать вместе с %s"), text.substr(0, at).c_str(),
                              text.substr(at + kExcludes.size()).c_str()));
    }
    throw UsageError(text);
  }
  for (const std::string& extra : app.remaining()) {
    if (extra.size() > 1 && extra[0] == '-') throw UsageError(Format(CliText("неизвестный параметр %s"), extra.c_str()));
    throw UsageError(Format(CliText("лишний аргумент %s"), extra.c_str()));
  }
  return run();
}

std::vector<OutputJob> OutputJobs(const std::vector<std::string>& inputs, const std::string& output) {
  if (inputs.empty()) throw UsageError(CliText("нужен входной файл"));
  if (output.empty()) throw UsageError(CliText("нужно -o ОСНОВА"));
  std::vector<OutputJob> jobs;
  if (output.back() != '/') {
    if (inputs.size() != 1) throw UsageError(CliText("нескольким входным файлам нужно -o ПАПКА/, папка для их файлов"));
    jobs.push_back({inputs[0], output, std::make_shared<OutputPlan>(inputs)});
    return jobs;
  }
  std::set<std::string> bases;
  for (const std::string& input : inputs) {
    if (input == "-") throw UsageError(CliText("у стандартного ввода нет имени для -o ПАПКА/: задайте -o ОСНОВА"));
    const std::string name = std::filesystem::path(input).stem().string();
    if (name.empty()) {
      throw UsageError(Format(CliText("у \"%s\" нет имени для -o ПАПКА/: задайте -o ОСНОВА"), input.c_str()));
    }
    const std::string base = output + name;
    if (!bases.insert(base).second) {
      throw UsageError(Format(CliText("два входных файла с именем \"%s\" записали бы одни и те же файлы в %s"),
                              name.c_str(), output.c_str()));
    }
    jobs.push_back({input, base, nullptr});
  }
  const auto plan = std::make_shared<OutputPlan>(inputs);
  for (OutputJob& job : jobs) job.plan = plan;
  return jobs;
}

void ClaimOutputFiles(const OutputJob& job, const std::vector<PlannedFile>& files) {
  if (job.plan) job.plan->Claim(files, job.input);
}

// How messages name standard input.
const char* StandardInputName() { return CliText("стандартный ввод"); }

int ReportFailure(const Command* command, const std::string* input) {
  // Names and texts from outside in the message are shown escaped: a line
  // is one line, and nothing in it reaches the terminal as a command.
  const auto say = [](const std::string& text) { std::cerr << "vestrin-cli: " << Printable(text) << '\n'; };
  // The message of a job's failure names its input: in a run of several
  // files, the line tells which one failed.
  const auto sayMessage = [&](const std::string& text) {
    if (input == nullptr || text.find(*input) != std::string::npos) return say(text);
    say((*input == "-" ? std::string(StandardInputName()) : *input) + ": " + text);
  };
  try {
    throw;
  } catch (const UsageError& error) {
    sayMessage(error.what());
    say(command != nullptr ? CliText("вызов: vestrin-cli ") + std::string(command->name) + ' ' + command->usage
                           : CliText("вызов: vestrin-cli КОМАНДА АРГУМЕНТЫ... (см. vestrin-cli --help)"));
    return kExitUsage;
  } catch (const FormatLimitError& error) {
    sayMessage(error.what());
    return kExitFormatLimit;
  } catch (const std::bad_alloc&) {
    sayMessage(CliText("Недостаточно памяти"));
    return kExitFileError;
  } catch (const Error& error) {
    // A message of the core: a file that cannot be read or written (or,
    // as when memory runs out, a run whose pictures would pass the bound
    // on pixel memory).
    sayMessage(CoreMessage(error));
    return kExitFileError;
  } catch (const std::exception& error) {
    // vestrin::Error: a file that cannot be read or written.
    sayMessage(error.what());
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
      status = std::max(status, ReportFailure(&command, &each.input));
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
  try {
    return OpenPictureFile(image, fileName, {&pictures});
  } catch (const Error& error) {
    // A message that does not name the file ("Stream read error" of a cut
    // GIF, say) gets its name in front: in a run of several files, the line
    // tells which one failed.
    const std::string message = CoreMessage(error);
    if (message.find(fileName) != std::string::npos) throw;
    const char* name = fileName == "-" ? StandardInputName() : fileName.c_str();
    throw Error(name + (": " + message));
  }
}

}  // namespace vestrin::cli
