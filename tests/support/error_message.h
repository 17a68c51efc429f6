#pragma once
// The message of the vestrin::Error an action throws, for tests that compare
// messages.

#include <functional>
#include <string>

#include "imaging/error.h"

namespace vestrin::test {

// The message, or "(no error)" when the action went through.
inline std::string ErrorMessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace vestrin::test
