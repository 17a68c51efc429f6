#pragma once
// The English texts of vestrin-cli and of the core's messages, made at build
// time from app/translations/vestrin_en.ts (the window's translation file)
// by translation_table_generator.cpp.

#include <span>
#include <string_view>

namespace vestrin::cli {

struct TranslationEntry {
  std::string_view source;       // as written in the code, in Russian
  std::string_view translation;  // English; empty where none is given yet
};

// Every entry, sorted by source text.
std::span<const TranslationEntry> TranslationTable();

}  // namespace vestrin::cli
