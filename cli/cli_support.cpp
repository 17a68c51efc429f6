#include "cli/cli_support.h"

#include <system_error>

#include "cli/import_program_reader.h"
#include "imaging/error.h"
#include "imaging/messages.h"
#include "imaging/stream.h"
#include "import/picture_file.h"

namespace vestrin::cli {

Arguments::Arguments(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                     const std::set<std::string>& flags) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') {
      positional_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      positional_.insert(positional_.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    if (flags.count(arg) != 0) {
      flags_.insert(arg);
      continue;
    }
    const auto eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    if (valueOptions.count(name) == 0) throw UsageError("unknown option " + arg);
    if (eq != std::string::npos) {
      values_[name] = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      values_[name] = args[++i];
    } else {
      throw UsageError("option " + arg + " needs a value");
    }
  }
}

std::string Arguments::Value(const std::set<std::string>& names, bool* found) const {
  for (const std::string& name : names) {
    const auto it = values_.find(name);
    if (it != values_.end()) {
      if (found != nullptr) *found = true;
      return it->second;
    }
  }
  if (found != nullptr) *found = false;
  return {};
}

bool Arguments::Flag(const std::set<std::string>& names) const {
  for (const std::string& name : names) {
    if (flags_.count(name) != 0) return true;
  }
  return false;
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
  return OpenPictureFile(image, fileName, {&pictures});
}

}  // namespace vestrin::cli
