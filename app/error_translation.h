#pragma once
// Messages of the core in the window's language. The core's templates are
// looked up in the window's translations under the context "vestrin"; a
// translation is used only when it has exactly the printf conversions of the
// template, so a faulty translation shows the original message instead of a
// wrong one.

#include <QString>
#include <string>

namespace vestrin {
class Error;
}

namespace vestrin::app {

// The translation context of the core's message templates.
inline constexpr const char* kCoreMessageContext = "vestrin";

// The error's message in the window's language.
std::string TranslatedErrorText(const Error& error);

// A text of the core without arguments (a question, a caption) in the
// window's language.
QString TranslatedCoreText(const char* text);

}  // namespace vestrin::app
