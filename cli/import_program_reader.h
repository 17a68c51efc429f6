#pragma once
// The command line's reader of the pictures that the core does not read
// itself: it runs vestrin-qtimport, which reads them with Qt's image plugins,
// and takes back the document it sends (import/import_reply.h). Qt's
// libraries thus load only for such files: linked into vestrin-cli, they
// would make every start slower than reading most GIFs.

#include <chrono>
#include <optional>
#include <string>

#include "imaging/error.h"
#include "import/picture_file.h"

namespace vestrin::cli {

// No import program where it should be: the file name and the program's
// name.
inline constexpr const char* kNoImportProgram =
    VESTRIN_MESSAGE("Формат файла %s не распознан: это не GIF и не файл EMS, EMA или WBMP, а программы чтения других "
    "изображений %s нет");
// The program ended without a whole reply: its name and the file name.
inline constexpr const char* kImportProgramFailed =
    VESTRIN_MESSAGE("Программа чтения изображений %s не прочитала файл %s");
// The program sent nothing and used no processor time for the idle time:
// its name, the seconds and the file name.
inline constexpr const char* kImportProgramSilent = VESTRIN_MESSAGE(
    "Программа чтения изображений %s ничего не передавала %g с, не занимая процессор, и остановлена: файл %s не "
    "прочитан");

// How long the program may send nothing while using no processor time
// before it is ended. The environment variable VESTRIN_IMPORT_IDLE_MS, a
// number of milliseconds, makes it shorter (for tests); it never makes it
// longer.
inline constexpr long long kImportProgramIdleSeconds = 30;
std::chrono::milliseconds ImportProgramIdleTime();

// Whether the program has gone silent: it sent nothing and used no
// processor time for the whole idle time. It is told each time the program
// sends something, and at each look its processor time as read then (-1
// when it cannot be read); processor time used at any moment, the start
// of the program included, counts from that moment.
class SilenceWatch {
 public:
  using Clock = std::chrono::steady_clock;
  SilenceWatch(std::chrono::milliseconds idle, Clock::time_point start, long long ticks)
      : idle_(idle), lastNews_(start), lastTicks_(ticks) {}
  void Sent(Clock::time_point now) { lastNews_ = now; }
  [[nodiscard]] bool Silent(Clock::time_point now, long long ticks) {
    if (ticks >= 0 && ticks != lastTicks_) {
      lastTicks_ = ticks;
      lastNews_ = now;
    }
    return now - lastNews_ >= idle_;
  }

 private:
  std::chrono::milliseconds idle_;
  Clock::time_point lastNews_;
  long long lastTicks_;
};

// Where the program is: beside vestrin-cli (as built), else in
// VESTRIN_IMPORT_PROGRAM_DIR relative to it (as installed); none when it
// is in neither place.
std::optional<std::string> ImportProgramPath();

class ImportProgramReader final : public PictureReader {
 public:
  // The program gets the bytes on its standard input and the file's name as
  // its argument; what it writes to standard error is dropped. Its reply
  // goes into the document as it comes. The reply is over when it is whole
  // and the program has exited (a process the program left behind holding
  // its output changes nothing); a program that stays after a whole reply
  // is ended after two seconds. A program that sends nothing for
  // ImportProgramIdleTime() while using no processor time is ended, with
  // kImportProgramSilent. The program runs in a process group of its own;
  // it ends with vestrin-cli, and so does every process it started (in a
  // session of its own too): vestrin-cli keeps its descendants
  // (imaging/process_tree.h) and ends them when the program is done or
  // ended, or vestrin-cli itself is ended by a signal.
  std::optional<std::string> Read(std::span<const std::uint8_t> bytes, const std::string& fileName,
                                  TGIFImage& image) override;
};

}  // namespace vestrin::cli
