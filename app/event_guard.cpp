#include "app/event_guard.h"

#include <cstdio>
#include <exception>
#include <new>
#include <utility>

#include "app/error_translation.h"
#include "imaging/error.h"
#include "imaging/printable_text.h"

namespace vestrin::app {

namespace {

ErrorSink& Sink() {
  static ErrorSink sink;
  return sink;
}

}  // namespace

void SetErrorSink(ErrorSink sink) { Sink() = std::move(sink); }

std::string RunCatching(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (const Error& e) {
    // Every error of the core, in the window's language.
    const std::string message = TranslatedErrorText(e);
    return message.empty() ? std::string("Error") : message;
  } catch (const std::exception& e) {
    // Errors of the standard library.
    const std::string message = e.what();
    return message.empty() ? std::string("Error") : message;
  } catch (...) {
    return "Unknown error";
  }
  return {};
}

void RunHandler(const std::function<void()>& handler) {
  const std::string message = RunCatching(handler);
  if (message.empty()) return;
  if (Sink()) {
    Sink()(message);
  } else {
    std::fprintf(stderr, "%s\n", ReportText(message).c_str());
  }
}

std::string ReportText(const std::string& message) {
  // A name in the message is shown as it is: bytes that are no UTF-8 and
  // control characters escaped.
  const std::string text = Printable(message);
  // In UTF-8 the last byte of a non-ASCII character is at least 0x80, so a
  // byte comparison gives the character comparison.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) return text + ".";
  return text;
}

}  // namespace vestrin::app
