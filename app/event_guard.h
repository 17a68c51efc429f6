#pragma once
// The application's error report: every handler of a user event runs through
// RunHandler, and an error that leaves it is handed to the installed sink
// (the main window shows it in a message box); the window then goes on.

#include <functional>
#include <string>

namespace vestrin::app {

using ErrorSink = std::function<void(const std::string& message)>;

// Installs the sink that receives the message of every error leaving a
// handler; an empty sink writes the message to standard error.
void SetErrorSink(ErrorSink sink);

// Runs a handler of a user event and reports an error that leaves it.
void RunHandler(const std::function<void()>& handler);

// Runs a handler and returns the message of an error that left it, empty
// when it ran to its end (for callers that report in their own way).
std::string RunCatching(const std::function<void()>& handler);

// The text of a report: the message with control characters, backslashes
// and bytes that are no UTF-8 escaped as vestrin-cli prints them (a file
// name may hold any of them), and a full stop appended when its last
// character sorts after "." (any letter, digit or non-ASCII character).
std::string ReportText(const std::string& message);

}  // namespace vestrin::app
