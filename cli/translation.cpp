/*
 * Chooses the language of the process and finds texts in it. Russian source texts double as the
 * lookup keys: in Russian they are returned untouched, in English they are searched in the sorted
 * table, with the source as the fallback. Both CliText and CoreMessage depend on current, so the
 * language has to be set before texts are fetched; a pointer already handed out does not change.
 */
#include "cli/translation.h"

#include <algorithm>

#include "cli/translation_table.h"

namespace vestrin::cli {

namespace {

Language current = Language::kEnglish;

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

// The language of a locale name or LANGUAGE entry: "ru_RU.UTF-8" -> "ru".
std::string_view LanguagePart(std::string_view name) {
  return name.substr(0, std::min(name.find_first_of("_.@"), name.size()));
}

// An empty result means a language not spoken here, which lets the caller try the next entry
// instead of settling on English.
std::optional<Language> Spoken(std::string_view name) {
  const std::string_view language = LanguagePart(name);
  if (language == "ru") return Language::kRussian;
  if (language == "en") return Language::kEnglish;
  return std::nullopt;
}

// The English translation of `source`, or none.
std::optional<std::string_view> Translation(std::string_view source) {
  const std::span<const TranslationEntry> table = TranslationTable();
  // Binary search relies on the table being sorted by source. It yields the first entry not less
  // than the text, so equality is still checked afterwards.
  const auto it = std::lower_bound(table.begin(), table.end(), source,
                                   [](const TranslationEntry& entry, std::string_view text) { return entry.source < text; });
  if (it == table.end() || it->source != source || it->translation.empty()) return std::nullopt;
  return it->translation;
}

}  // namespace

Language LanguageOfEnvironment(const std::function<const char*(const char*)>& get) {
  const char* locale = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (IsSet(get(name))) {
      locale = get(name);
      break;
    }
  }
  // Decided before LANGUAGE is read: with LANG=C, LANGUAGE=ru still gives English.
  if (locale == nullptr || std::string_view(locale) == "C" || std::string_view(locale) == "POSIX") {
    return Language::kEnglish;
  }
  // With LANG=en_US.UTF-8 and LANGUAGE=de:ru, de is passed over and ru decides.
  if (const char* list = get("LANGUAGE"); IsSet(list)) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const std::size_t colon = std::min(rest.find(':'), rest.size());
      if (const std::optional<Language> language = Spoken(rest.substr(0, colon))) return *language;
      // The last entry has no colon, so colon equals the remaining size; the clamp keeps the
      // removal within the view, which becomes empty and ends the loop.
      rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
  }
  return Spoken(locale).value_or(Language::kEnglish);
}

std::optional<Language> LanguageNamed(std::string_view name) {
  if (name == "en") return Language::kEnglish;
  if (name == "ru") return Language::kRussian;
  return std::nullopt;
}

void SetLanguage(Language language) { current = language; }

Language CurrentLanguage() { return current; }

const char* CliText(const char* source) {
  if (current == Language::kRussian) return source;
  const std::optional<std::string_view> translation = Translation(source);
  // The table's texts are string literals, so each ends with its zero.
  return translation ? translation->data() : source;
}

std::string CoreMessage(const Error& error) {
  if (current == Language::kRussian) return error.what();
  // The lookup uses the template because a finished message, with its arguments filled in, would
  // not match a table key.
  const std::optional<std::string_view> translation = Translation(error.Template());
  if (!translation || *translation == error.Template()) return error.what();
  return error.Reformat(*translation);
}

const char* CountForm(unsigned long long count, const char* one, const char* few, const char* many) {
  if (current == Language::kEnglish) return count == 1 ? one : many;
  // The last two digits single out the teens: 21 takes one and 22 few, but 11, 12 and 111 take
  // many, as does 0.
  const unsigned long long lastTwo = count % 100;
  const unsigned long long last = count % 10;
  if (last == 1 && lastTwo != 11) return one;
  if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return few;
  return many;
}

}  // namespace vestrin::cli
