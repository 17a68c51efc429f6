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
  // kImportProgramSilent. The program ends with vestrin-cli.
  std::optional<std::string> Read(std::span<const std::uint8_t> bytes, const std::string& fileName,
                                  TGIFImage& image) override;
};

}  // namespace vestrin::cli
