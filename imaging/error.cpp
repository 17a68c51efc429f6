#include "imaging/error.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vestrin {

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out;
  if (needed > 0) {
    out.resize(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<std::size_t>(needed));
  }
  va_end(args);
  return out;
}

std::string FileErrorMessage(const char* message, const std::string& fileName, int errorNumber) {
  std::string text = Format(message, fileName.c_str());
  if (errorNumber != 0) {
    text += ": ";
    text += std::strerror(errorNumber);
  }
  return text;
}

}  // namespace vestrin
