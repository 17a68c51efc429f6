// vestrin-cli: the command-line front end over the core. Each command lives
// in its own file; this one dispatches and turns failures into exit
// statuses.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cli/cli_support.h"
#include "cli/export_command.h"
#include "cli/frames_command.h"
#include "cli/gif_command.h"
#include "cli/info_command.h"
#include "cli/translation.h"
#include "imaging/error.h"
#include "imaging/file_commit.h"
#include "imaging/pixel_memory.h"
#include "vestrin_version.h"

namespace vestrin::cli {
namespace {

std::vector<Command> AllCommands() { return {InfoCommand(), FramesCommand(), ExportCommand(), GifCommand()}; }

void PrintHelp(std::ostream& out) {
  out << CliText(
      "vestrin-cli: строение и кадры анимаций GIF, файлов для телефонов и изображений, и\n"
      "файлы для телефонов из них, из командной строки.\n\n"
      "Вызов:\n"
      "  vestrin-cli info ФАЙЛ\n"
      "  vestrin-cli frames ФАЙЛ -o ОСНОВА [ПАРАМЕТРЫ]\n"
      "  vestrin-cli frames ФАЙЛ... -o ПАПКА/ [ПАРАМЕТРЫ]\n"
      "  vestrin-cli export ФАЙЛ -o ОСНОВА [ПАРАМЕТРЫ]\n"
      "  vestrin-cli export ФАЙЛ... -o ПАПКА/ [ПАРАМЕТРЫ]\n"
      "  vestrin-cli gif ФАЙЛ... -o ВЫХОД.gif|ПАПКА/ [--unpack]\n"
      "  vestrin-cli КОМАНДА --help\n"
      "  vestrin-cli --help | --version\n"
      "  vestrin-cli --lang en|ru ...\n\n"
      "Команды:\n");
  for (const Command& command : AllCommands()) {
    const std::string name = command.name;
    out << "  " << name << std::string(8 - name.size(), ' ') << command.summary << '\n';
  }
  out << CliText(
      "\nФАЙЛ — GIF, файл для телефона (EMS (M), EMA (M), EMS (SE), WBMP) или изображение другого\n"
      "формата (PNG, JPEG, BMP, WebP, ...), их различает содержимое; - читает стандартный ввод;\n"
      "каналы и FIFO читаются до конца. Изображения других форматов читает программа\n"
      "vestrin-qtimport; если она 30 секунд ничего не передаёт, не занимая процессор, её работа\n"
      "прекращается и файл не прочитан.\n"
      "-o ОСНОВА начинает имя каждого выходного файла; -o ПАПКА/ (с / в конце) кладёт файлы каждого\n"
      "входного файла в папку ПАПКА под его именем без расширения; нескольким файлам нужно -o ПАПКА/.\n"
      "Файлы пишутся целиком или никак: каждый сначала во временный файл рядом, который заменяет\n"
      "старый файл, когда готов (и при прерывании старый файл остаётся).\n"
      "Ни один файл не пишется поверх входного файла запуска или файла, записанного в нём раньше:\n"
      "такой файл отвергается, с обоими именами, до первого файла его входного файла.\n"
      "frames и export пишут по строке на каждый входной файл в стандартный вывод; --verbose\n"
      "перечисляет каждый записанный файл с размером, --quiet не пишет ничего, кроме ошибок. На\n"
      "терминале долгая работа показывает ход в стандартном выводе ошибок.\n"
      "--lang en|ru выбирает язык; без него — русский, если язык окружения русский (LC_ALL,\n"
      "LC_MESSAGES, LANG, LANGUAGE), иначе английский.\n"
      "\nПримеры:\n"
      "  vestrin-cli info anim.gif\n"
      "  vestrin-cli frames anim.gif -o frames/anim_\n"
      "  vestrin-cli export anim.gif -o anim.ema\n"
      "  vestrin-cli export --format wbmp --colors 2 a.gif b.gif -o out/\n"
      "\nКоды завершения:\n"
      "  0  готово\n"
      "  1  файл не удалось прочитать или записать, в нём нет ни одного кадра, или не удалось\n"
      "     писать в стандартный вывод (сообщение кончается причиной, которую назвала система)\n"
      "  2  неверная командная строка или параметр, который файл не допускает; ничего не записано\n"
      "  3  результат не помещается в формат (слишком велик, слишком много кадров, пауза вне\n"
      "     диапазона формата) или больше, чем может быть изображение; ничего не записано\n"
      "С несколькими файлами каждый обрабатывается по очереди, код — наибольший из их кодов.\n"
      "Каждая строка ошибки в стандартном выводе ошибок начинается с \"vestrin-cli: \".\n"
      "В каждой строке, которую пишет программа, управляющие символы, обратные косые черты и байты\n"
      "имён и текстов, не составляющие UTF-8, показаны экранированными, как их показывает\n"
      "ls --quoting-style=escape: \\n, \\t, \\\\, \\033 (три восьмеричные цифры для остальных).\n");
}

int Main(const std::vector<std::string>& args);

// Takes --lang LANG or --lang=LANG (before any "--", anywhere on the line)
// out of `args` and speaks that language from then on.
int MainInLanguage(std::vector<std::string> args) {
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    std::string value;
    std::size_t taken = 0;
    if (args[i] == "--lang") {
      taken = 2;
      if (i + 1 < args.size()) value = args[i + 1];
    } else if (args[i].rfind("--lang=", 0) == 0) {
      taken = 1;
      value = args[i].substr(7);
    } else {
      continue;
    }
    const std::optional<Language> language = LanguageNamed(value);
    if (!language) {
      try {
        throw UsageError(Format(CliText("--lang должен быть en или ru, а не \"%s\""), value.c_str()));
      } catch (const std::exception&) {
        return ReportFailure(nullptr);
      }
    }
    SetLanguage(*language);
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(std::min(i + taken, args.size())));
    --i;
  }
  return Main(args);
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
    if (args.empty()) throw UsageError(CliText("не задана команда"));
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
    throw UsageError(Format(CliText("неизвестная команда %s"), args[0].c_str()));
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
    std::cerr << "vestrin-cli: " << CliText("Невозможно писать в стандартный вывод") << (reason != 0 ? ": " : "")
              << (reason != 0 ? std::strerror(reason) : "") << '\n';
    if (status == kExitOk) status = kExitFileError;
  }
  if (!Delivered(std::cerr, stderr, &reason) && status == kExitOk) status = kExitFileError;
  return status;
}

}  // namespace
}  // namespace vestrin::cli

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Memory given back to the allocator is used again rather than returned
  // to the system and mapped anew: frame after frame of an animation needs
  // blocks of about the same sizes, and every first write to new memory
  // traps into the kernel. These are the bounds the C library's allocator
  // raises its own to as a program frees large blocks; here they hold from
  // the start.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
  // An interrupted command leaves no temporary file behind.
  vestrin::InstallTemporaryFileCleanup();
  // A run whose pictures would take more than this fails with a message
  // rather than taking what the machine has.
  vestrin::SetPixelMemoryLimit(vestrin::cli::kPixelMemoryBound);
  std::vector<std::string> args(argv + 1, argv + argc);
  vestrin::cli::SetLanguage(vestrin::cli::LanguageOfEnvironment([](const char* name) { return std::getenv(name); }));
  int status = vestrin::cli::kExitFileError;
  try {
    status = vestrin::cli::MainInLanguage(args);
  } catch (const std::exception& error) {
    std::cerr << "vestrin-cli: " << vestrin::cli::Printable(error.what()) << '\n';
  }
  return vestrin::cli::WithOutputChecked(status);
}
