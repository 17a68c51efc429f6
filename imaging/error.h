#pragma once
// The one error type of the core: a message text in UTF-8, shown to the user
// as it stands (message box or standard error).

#include <stdexcept>
#include <string>

namespace vestrin {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// printf-style formatting into a std::string.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* fmt, ...);

// A file message ("Cannot write file %s" and its kind) with the file name in
// place of %s, followed by the system's reason for `errorNumber` (an errno
// value) as ": No space left on device"; the bare message for 0.
std::string FileErrorMessage(const char* message, const std::string& fileName, int errorNumber);

// Messages of the platform layer, used by more than one subsystem.
inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kStreamWriteError = "Stream write error";
inline constexpr const char* kListIndexError = "List index out of bounds (%d)";
inline constexpr const char* kCannotCreateFile = "Cannot create file %s";
inline constexpr const char* kCannotOpenFile = "Cannot open file %s";
inline constexpr const char* kCannotWriteFile = "Cannot write file %s";
inline constexpr const char* kCannotAssign = "Cannot assign a %s to a %s";

}  // namespace vestrin
