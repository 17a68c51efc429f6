/*
 * Turns arbitrary bytes into one printable line. Printable walks the text from the front, asks
 * Utf8Sequence what starts there, then copies that sequence whole or passes its bytes to
 * AppendEscape. Each round removes at least one byte, so the walk ends on any input.
 */
#include "imaging/printable_text.h"

namespace vestrin {

std::size_t Utf8Sequence(std::string_view text, char32_t& point) {
  if (text.empty()) return 0;
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  std::size_t length = 0;
  // The smallest code point that needs this length: C0 AF decodes to 0x2F, below 0x80, and is
  // refused as overlong.
  char32_t least = 0;
  if (first < 0x80) {
    point = first;
    return 1;
  } else if ((first & 0xE0) == 0xC0) {
    length = 2, point = first & 0x1Fu, least = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3, point = first & 0x0Fu, least = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4, point = first & 0x07u, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    point = (point << 6) | (byte(i) & 0x3Fu);
  }
  if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

namespace {

void AppendEscape(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\v': out += "\\v"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    case '\\': out += "\\\\"; return;
    default: break;
  }
  out += '\\';
  // Always three digits, so that a digit following in the text cannot join the escape: 0x9B gives
  // \233.
  out += static_cast<char>('0' + ((byte >> 6) & 7));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    char32_t point = 0;
    std::size_t length = Utf8Sequence(text, point);
    // After a failed decode `point` may hold a partial value; this does no harm, as length 0 leads
    // to the same branch.
    const bool control = point < 0x20 || point == 0x7F || (point >= 0x80 && point < 0xA0) || point == '\\';
    if (length == 0 || control) {
      // An invalid byte alone, or every byte of a control character.
      if (length == 0) length = 1;
      for (std::size_t i = 0; i < length; ++i) AppendEscape(out, static_cast<unsigned char>(text[i]));
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace vestrin
