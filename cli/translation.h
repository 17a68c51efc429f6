#pragma once
// The language vestrin-cli speaks. Its own texts and the core's messages are
// written in Russian; English, the default, is their translation from the
// window's translation file (cli/translation_table.h).
//
// A text of vestrin-cli is written as CliText("...") where it is used: the
// window's translation update (lupdate) collects those calls into the
// context `vestrin::cli` of app/translations/vestrin_en.ts.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "imaging/error.h"

namespace vestrin::cli {

enum class Language { kEnglish, kRussian };

// The language of the environment as GNU programs read it: the locale of
// messages is the first set of LC_ALL, LC_MESSAGES and LANG; where it is
// not "C" or "POSIX" (or unset), the colon-separated list of LANGUAGE
// comes first, its first entry of a language we speak deciding. Russian
// when that language is "ru", English otherwise. `get` reads a variable
// (null or empty: not set).
Language LanguageOfEnvironment(const std::function<const char*(const char*)>& get);

// "en" or "ru" of --lang; none for anything else.
std::optional<Language> LanguageNamed(std::string_view name);

// The language of this process's texts (English until set).
void SetLanguage(Language language);
Language CurrentLanguage();

// The text in the current language: `source` itself in Russian, its
// translation in English (the source where the translation is missing).
const char* CliText(const char* source);

// A message of the core in the current language: its template translated
// and its arguments written in again.
std::string CoreMessage(const Error& error);

// The form of a count for the current language, each form already in it
// (CliText): in Russian `one` for 1, 21, 31 ..., `few` for 2-4, 22-24 ...,
// `many` for the others; in English `one` for 1 and `many` otherwise.
const char* CountForm(unsigned long long count, const char* one, const char* few, const char* many);

}  // namespace vestrin::cli
