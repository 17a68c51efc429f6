#include "imaging/error.h"

#include <locale.h>
#include <string.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace vestrin {

namespace {

using message_detail::Argument;

// A template cut into plain text and conversions.
struct Segment {
  bool conversion = false;
  std::string text;  // plain text ("%%" already made "%"), or the conversion as written
  // For a conversion: its parts.
  std::string flagsWidthPrecision;
  std::string length;
  char letter = 0;
};

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsConversionLetter(char c) { return std::string_view("diouxXcsfFeEgGaA").find(c) != std::string_view::npos; }

// Reads the conversion that starts at text[start] ('%'); the index after it,
// or none when it is not a conversion that this code writes.
std::optional<std::size_t> ReadConversion(std::string_view text, std::size_t start, Segment& segment) {
  std::size_t i = start + 1;
  const std::size_t flagsStart = i;
  while (i < text.size() && IsFlag(text[i])) ++i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  segment.flagsWidthPrecision = std::string(text.substr(flagsStart, i - flagsStart));
  const std::size_t lengthStart = i;
  if (i < text.size() && (text[i] == 'h' || text[i] == 'l')) {
    ++i;
    if (i < text.size() && text[i] == text[i - 1]) ++i;
  } else if (i < text.size() && (text[i] == 'j' || text[i] == 'z' || text[i] == 't' || text[i] == 'L')) {
    ++i;
  }
  segment.length = std::string(text.substr(lengthStart, i - lengthStart));
  if (i >= text.size() || !IsConversionLetter(text[i])) return std::nullopt;
  segment.letter = text[i];
  segment.conversion = true;
  segment.text = std::string(text.substr(start, i + 1 - start));
  return i + 1;
}

// The segments of a template. Strict: none when a "%" starts anything but a
// conversion or "%%". Otherwise such a "%" is plain text.
std::optional<std::vector<Segment>> Segments(std::string_view text, bool strict) {
  std::vector<Segment> segments;
  std::string plain;
  const auto flushPlain = [&] {
    if (plain.empty()) return;
    Segment segment;
    segment.text = std::move(plain);
    segments.push_back(std::move(segment));
    plain.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '%') {
      plain += text[i++];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      plain += '%';
      i += 2;
      continue;
    }
    Segment segment;
    const std::optional<std::size_t> next = ReadConversion(text, i, segment);
    if (!next) {
      if (strict) return std::nullopt;
      plain += text[i++];
      continue;
    }
    flushPlain();
    segments.push_back(std::move(segment));
    i = *next;
  }
  flushPlain();
  return segments;
}

[[gnu::format(printf, 1, 0)]] std::string VFormat(const char* fmt, va_list args) {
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
  return out;
}

// The argument as it reads without a conversion.
std::string PlainForm(const Argument& argument) {
  switch (argument.kind) {
    case Argument::Kind::kSigned:
      return std::to_string(argument.asSigned);
    case Argument::Kind::kUnsigned:
      return std::to_string(argument.asUnsigned);
    case Argument::Kind::kFloat:
      return Format("%g", argument.asFloat);
    case Argument::Kind::kText:
      break;
  }
  return argument.text;
}

bool IsInteger(const Argument& argument) {
  return argument.kind == Argument::Kind::kSigned || argument.kind == Argument::Kind::kUnsigned;
}

// One conversion with its argument. The value goes to printf in a type that
// the rewritten conversion names exactly (long long, unsigned long long,
// int, double or a text), so printf never reads what was not passed.
std::string FormatOne(const Segment& conversion, const Argument& argument) {
  const std::string head = "%" + conversion.flagsWidthPrecision;
  const char letter = conversion.letter;
  const std::string& length = conversion.length;
  if (letter == 's') {
    if (argument.kind != Argument::Kind::kText) return PlainForm(argument);
    return Format((head + "s").c_str(), argument.text.c_str());
  }
  if (letter == 'c') {
    if (!IsInteger(argument)) return PlainForm(argument);
    return Format((head + "c").c_str(), static_cast<int>(argument.asSigned));
  }
  if (letter == 'd' || letter == 'i') {
    if (!IsInteger(argument)) return PlainForm(argument);
    long long value = argument.asSigned;
    if (length == "hh") value = static_cast<signed char>(value);
    if (length == "h") value = static_cast<short>(value);
    return Format((head + "ll" + letter).c_str(), value);
  }
  if (letter == 'o' || letter == 'u' || letter == 'x' || letter == 'X') {
    if (!IsInteger(argument)) return PlainForm(argument);
    unsigned long long value = argument.asUnsigned;
    if (length == "hh") value = static_cast<unsigned char>(value);
    if (length == "h") value = static_cast<unsigned short>(value);
    return Format((head + "ll" + letter).c_str(), value);
  }
  if (argument.kind != Argument::Kind::kFloat) return PlainForm(argument);
  return Format((head + letter).c_str(), argument.asFloat);
}

std::string Join(const std::vector<Segment>& segments, const std::vector<std::string>& pieces) {
  std::string text;
  std::size_t next = 0;
  for (const Segment& segment : segments) {
    if (segment.conversion && next < pieces.size()) {
      text += pieces[next++];
    } else {
      text += segment.text;
    }
  }
  return text;
}

// The system's reason for an errno value in the C locale's words, as the
// file messages themselves are: a program that set the user's locale (the
// window does) would otherwise mix languages within one message.
std::string SystemReason(int errorNumber) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  if (cLocale == nullptr) return std::strerror(errorNumber);
  return strerror_l(errorNumber, cLocale);
}

}  // namespace

namespace message_detail {

Formatted FormatTemplate(std::string_view messageTemplate, const std::vector<Argument>& arguments) {
  Formatted formatted;
  const std::vector<Segment> segments = *Segments(messageTemplate, false);
  for (const Segment& segment : segments) {
    if (!segment.conversion) continue;
    // A conversion without an argument stays as written; arguments beyond
    // the conversions are left out, as printf leaves them.
    if (formatted.pieces.size() >= arguments.size()) break;
    formatted.pieces.push_back(FormatOne(segment, arguments[formatted.pieces.size()]));
  }
  formatted.text = Join(segments, formatted.pieces);
  return formatted;
}

}  // namespace message_detail

std::optional<std::vector<std::string>> PrintfConversions(std::string_view messageTemplate) {
  const std::optional<std::vector<Segment>> segments = Segments(messageTemplate, true);
  if (!segments) return std::nullopt;
  std::vector<std::string> conversions;
  for (const Segment& segment : *segments) {
    if (segment.conversion) conversions.push_back(segment.text);
  }
  return conversions;
}

Error::Error(const std::string& message)
    : std::runtime_error(message), detail_(std::make_shared<const Detail>(Detail{message, {}, false, {}})) {}

Error::Error(const char* message) : Error(std::string(message)) {}

Error::Error(const char* messageTemplate, const std::vector<message_detail::Argument>& arguments)
    : Error(std::string(messageTemplate), message_detail::FormatTemplate(messageTemplate, arguments)) {}

Error::Error(std::string messageTemplate, message_detail::Formatted formatted)
    : std::runtime_error(formatted.text),
      detail_(std::make_shared<const Detail>(Detail{std::move(messageTemplate), std::move(formatted.pieces), true, {}})) {}

Error::Error(const std::string& text, std::shared_ptr<const Detail> detail)
    : std::runtime_error(text), detail_(std::move(detail)) {}

std::string Error::Reformat(std::string_view otherTemplate) const {
  const std::optional<std::vector<std::string>> own = PrintfConversions(detail_->messageTemplate);
  const std::optional<std::vector<std::string>> other = PrintfConversions(otherTemplate);
  const std::string reason = detail_->reason.empty() ? std::string() : ": " + detail_->reason;
  if (!HasArguments()) {
    // A plain message is its own template: only a translation without
    // conversions can stand for it.
    if (other && other->empty() && own && own->empty()) return std::string(otherTemplate) + reason;
    return what();
  }
  if (!own || !other || *own != *other || own->size() != detail_->pieces.size()) return what();
  return Join(*Segments(otherTemplate, true), detail_->pieces) + reason;
}

Error Error::WithReason(const std::string& reason) const {
  if (reason.empty()) return *this;
  const std::string joined = detail_->reason.empty() ? reason : detail_->reason + ": " + reason;
  auto detail = std::make_shared<Detail>(*detail_);
  detail->reason = joined;
  return Error(std::string(what()) + ": " + reason, std::move(detail));
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string out = VFormat(fmt, args);
  va_end(args);
  return out;
}

Error FileError(const char* messageTemplate, const std::string& fileName, int errorNumber) {
  const Error message(messageTemplate, fileName);
  return errorNumber == 0 ? message : message.WithReason(SystemReason(errorNumber));
}

}  // namespace vestrin
