#pragma once
// Names and texts from outside (file names, a helper's reply) as the front
// ends show them: one line, nothing in it that a terminal takes as a
// command, every byte that is not UTF-8 text visible as what it is.

#include <cstddef>
#include <string>
#include <string_view>

namespace vestrin {

// The length of the UTF-8 sequence at the start of `text` (1 to 4) with its
// code point in `point`, or 0 when the bytes there are no valid sequence
// (cut, overlong, a surrogate, past U+10FFFF) or `text` is empty.
std::size_t Utf8Sequence(std::string_view text, char32_t& point);

// `text` with control characters (C0, DEL, C1), backslashes and bytes that
// are not UTF-8 written as escapes, as `ls --quoting-style=escape` writes
// them: \a \b \t \n \v \f \r and \\, and \ooo (three octal digits) for every
// other such byte. Everything else, UTF-8 text included, stays as it is.
std::string Printable(std::string_view text);

}  // namespace vestrin
