#pragma once
// What the commands of vestrin-cli share: the command table entry, exit
// statuses, usage errors, a small argument parser and value formatting.

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "gif/gif_image.h"
#include "imaging/color.h"

namespace vestrin::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;  // a file that cannot be read or written; message on stderr
inline constexpr int kExitUsage = 2;      // bad command line; usage line on stderr

// One command: `vestrin-cli NAME ARGS...`.
struct Command {
  const char* name;
  const char* usage;    // arguments after the name, e.g. "FILE -o BASE"
  const char* summary;  // one line for --help
  const char* details;  // further lines for --help, may be empty
  int (*run)(const std::vector<std::string>& args);  // the arguments after the name
};

// A command line that does not fit the command's usage.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits arguments into positional ones, options with a value (`-o BASE`,
// `--output=BASE`) and flags (`--unpack`). Anything else starting with '-'
// is a usage error.
class Arguments {
 public:
  // `valueOptions` and `flags` list the accepted spellings, e.g. {"-o", "--output"}.
  Arguments(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
            const std::set<std::string>& flags);

  const std::vector<std::string>& Positional() const { return positional_; }
  // The value of the first of `names` that was given, or "" with *found false.
  std::string Value(const std::set<std::string>& names, bool* found = nullptr) const;
  bool Flag(const std::set<std::string>& names) const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string> values_;
  std::set<std::string> flags_;
};

// A colour as 8 upper-case hex digits ("1FFFFFFF" for clNone).
std::string HexColor(TColor color);

// Loads any picture file as the window's load command does (a GIF, a phone
// file, a picture that vestrin-qtimport reads) and returns its format's name
// ("gif", "ems-m", "png", ...); "-" reads standard input. A pipe or FIFO is
// read to its end. A file that holds no frame (an empty file, one cut before
// its first image, a GIF without images) fails with "Файл %s не содержит ни
// одного кадра".
std::string LoadInputFile(TGIFImage& image, const std::string& fileName);

}  // namespace vestrin::cli
