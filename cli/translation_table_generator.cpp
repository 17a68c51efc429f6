// Build tool: turns the translation file of the window (Qt Linguist's XML)
// into the C++ table that vestrin-cli looks its texts up in, so that both
// front ends read one translation file.
//
//   vestrin-translation-table TS_FILE OUTPUT_CPP
//
// Taken are the messages of the context `vestrin` (the core's message
// templates) and of every context that begins with `vestrin::cli` (the
// command line's own texts), each with its source text and translation; an
// unfinished translation is written as an empty one. The table is sorted by
// source text for a binary search; one source text with two different
// translations is an error.

#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace {

// The text of an XML element's content with the five predefined entities
// and numeric character references replaced.
std::optional<std::string> Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const std::size_t end = text.find(';', i);
    if (end == std::string::npos) return std::nullopt;
    const std::string name = text.substr(i + 1, end - i - 1);
    if (name == "amp") {
      out += '&';
    } else if (name == "lt") {
      out += '<';
    } else if (name == "gt") {
      out += '>';
    } else if (name == "quot") {
      out += '"';
    } else if (name == "apos") {
      out += '\'';
    } else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x';
      unsigned long code = 0;
      try {
        code = std::stoul(name.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10);
      } catch (const std::exception&) {
        return std::nullopt;
      }
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      }
    } else {
      return std::nullopt;
    }
    i = end;
  }
  return out;
}

// The content of the first element `tag` in text[from, to), or none. An
// empty element (<tag/> or with attributes only) has empty content.
struct Element {
  std::string attributes;
  std::string content;
};
std::optional<Element> FindElement(const std::string& text, std::size_t from, std::size_t to, const std::string& tag) {
  const std::string open = "<" + tag;
  std::size_t start = text.find(open, from);
  while (start != std::string::npos && start < to) {
    const char next = text[start + open.size()];
    if (next == '>' || next == ' ' || next == '/') break;
    start = text.find(open, start + 1);
  }
  if (start == std::string::npos || start >= to) return std::nullopt;
  const std::size_t close = text.find('>', start);
  if (close == std::string::npos || close >= to) return std::nullopt;
  Element element;
  element.attributes = text.substr(start + open.size(), close - start - open.size());
  if (!element.attributes.empty() && element.attributes.back() == '/') return element;
  const std::size_t end = text.find("</" + tag + ">", close);
  if (end == std::string::npos || end > to) return std::nullopt;
  element.content = text.substr(close + 1, end - close - 1);
  return element;
}

// A C++ string literal of `text`.
std::string Literal(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '?': out += "\\?"; break;  // no trigraphs
      default: out += c;
    }
  }
  return out + "\"";
}

bool Wanted(const std::string& context) {
  return context == "vestrin" || context.rfind("vestrin::cli", 0) == 0;
}

int Fail(const std::string& what) {
  std::cerr << "vestrin-translation-table: " << what << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: vestrin-translation-table TS_FILE OUTPUT_CPP");
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return Fail(std::string("cannot read ") + argv[1]);
  std::ostringstream contents;
  contents << in.rdbuf();
  const std::string text = contents.str();

  std::map<std::string, std::string> table;
  std::size_t at = 0;
  while (true) {
    const std::size_t contextStart = text.find("<context>", at);
    if (contextStart == std::string::npos) break;
    const std::size_t contextEnd = text.find("</context>", contextStart);
    if (contextEnd == std::string::npos) return Fail("a context is not closed");
    at = contextEnd;
    const std::optional<Element> name = FindElement(text, contextStart, contextEnd, "name");
    if (!name) return Fail("a context without a name");
    if (!Wanted(name->content)) continue;

    std::size_t messageAt = contextStart;
    while (true) {
      const std::size_t messageStart = text.find("<message", messageAt);
      if (messageStart == std::string::npos || messageStart >= contextEnd) break;
      const std::size_t messageEnd = text.find("</message>", messageStart);
      if (messageEnd == std::string::npos || messageEnd > contextEnd) return Fail("a message is not closed");
      messageAt = messageEnd;
      const std::optional<Element> source = FindElement(text, messageStart, messageEnd, "source");
      const std::optional<Element> translation = FindElement(text, messageStart, messageEnd, "translation");
      if (!source || !translation) return Fail("a message without source or translation in " + name->content);
      const bool gone = translation->attributes.find("obsolete") != std::string::npos ||
                        translation->attributes.find("vanished") != std::string::npos;
      if (gone) continue;
      const bool unfinished = translation->attributes.find("unfinished") != std::string::npos;
      const std::optional<std::string> sourceText = Unescape(source->content);
      const std::optional<std::string> translationText = Unescape(translation->content);
      if (!sourceText || !translationText) return Fail("a bad character reference in " + name->content);
      const std::string value = unfinished ? std::string() : *translationText;
      const auto [entry, added] = table.emplace(*sourceText, value);
      if (!added && entry->second != value) return Fail("two translations of \"" + *sourceText + "\"");
    }
  }

  std::string out =
      "// Made by vestrin-translation-table from the window's translation file; do not edit.\n"
      "#include \"cli/translation_table.h\"\n\n"
      "namespace vestrin::cli {\n\n"
      "namespace {\n"
      "constexpr TranslationEntry kEntries[] = {\n";
  for (const auto& [source, translation] : table) {
    out += "    {" + Literal(source) + ",\n     " + Literal(translation) + "},\n";
  }
  out +=
      "};\n"
      "}  // namespace\n\n"
      "std::span<const TranslationEntry> TranslationTable() { return kEntries; }\n\n"
      "}  // namespace vestrin::cli\n";

  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << out;
  file.close();
  if (!file) return Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
