// The language of vestrin-cli: how the environment and --lang choose it, the
// Russian plural forms, and the table of English texts made from the
// window's translation file.

#include "cli/translation.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/import_program_reader.h"
#include "cli/translation_table.h"
#include "imaging/error.h"
#include "imaging/messages.h"

namespace vestrin::cli {
namespace {

// Restores English after each test: the language is the process's.
class Translation : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so a test may leave Russian set wherever it stops.
  void TearDown() override { SetLanguage(Language::kEnglish); }
};

TEST_F(Translation, LanguageOfTheEnvironmentAsGnuProgramsReadIt) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    Language expected;
  };
  // The cases fix the order of precedence: LC_ALL, then LC_MESSAGES, then LANG name the locale,
  // and the first one that is set and not empty decides. LANGUAGE, a list separated by colons,
  // goes before that locale unless the locale is C, POSIX or unset. Its unknown and empty entries
  // are skipped: "de:fr:ru" gives Russian, while "de:fr" leaves the choice to LANG.
  const Case cases[] = {
      {"nothing set", {}, Language::kEnglish},
      {"LANG Russian", {{"LANG", "ru_RU.UTF-8"}}, Language::kRussian},
      {"LANG bare language", {{"LANG", "ru"}}, Language::kRussian},
      {"LANG with modifier", {{"LANG", "ru_UA@euro"}}, Language::kRussian},
      {"LANG German", {{"LANG", "de_DE.UTF-8"}}, Language::kEnglish},
      {"LC_MESSAGES before LANG", {{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, Language::kEnglish},
      {"LC_ALL before LC_MESSAGES", {{"LC_MESSAGES", "en_GB.UTF-8"}, {"LC_ALL", "ru_RU.UTF-8"}}, Language::kRussian},
      {"empty LC_ALL is unset", {{"LC_ALL", ""}, {"LANG", "ru_RU.UTF-8"}}, Language::kRussian},
      {"C locale", {{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}}, Language::kEnglish},
      {"LANGUAGE ignored in the C locale", {{"LANG", "C"}, {"LANGUAGE", "ru"}}, Language::kEnglish},
      {"LANGUAGE ignored in the POSIX locale", {{"LC_ALL", "POSIX"}, {"LANGUAGE", "ru"}}, Language::kEnglish},
      {"LANGUAGE ignored without a locale", {{"LANGUAGE", "ru"}}, Language::kEnglish},
      {"LANGUAGE before the locale", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ru_RU:en"}}, Language::kRussian},
      {"LANGUAGE English first", {{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "en:ru"}}, Language::kEnglish},
      {"LANGUAGE unknown first", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de:fr:ru"}}, Language::kRussian},
      {"LANGUAGE none known", {{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "de:fr"}}, Language::kRussian},
      {"LANGUAGE empty entries", {{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "::ru"}}, Language::kRussian},
  };
  for (const Case& c : cases) {
    const Language language = LanguageOfEnvironment([&c](const char* name) -> const char* {
      const auto it = c.environment.find(name);
      // A null pointer means unset, as with getenv, while a variable set to "" arrives as an empty
      // string; the lookup has to treat both alike. The pointer stays valid because the map
      // belongs to the case.
      return it == c.environment.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(language, c.expected) << c.name;
  }
}

TEST_F(Translation, LanguageNames) {
  EXPECT_EQ(LanguageNamed("en"), Language::kEnglish);
  EXPECT_EQ(LanguageNamed("ru"), Language::kRussian);
  // Only the exact lower-case codes count here; locale names such as ru_RU are for the
  // environment, not for this function.
  for (const char* other : {"", "RU", "ru_RU", "de", "english"}) EXPECT_FALSE(LanguageNamed(other)) << other;
}

TEST_F(Translation, TextsAndCoreMessagesInBothLanguages) {
  // The Russian text is itself the key: English is looked up by it, and Russian gives it back
  // unchanged.
  EXPECT_STREQ(CliText("нужен входной файл"), "expected an input file");
  // Made once and said in both languages below, so the language is chosen when CoreMessage is
  // called and not when the error is made.
  const Error noFrames(kNoFramesInFile, std::string("a.gif"));
  EXPECT_EQ(CoreMessage(noFrames), "File a.gif holds no frame");
  // A ready text with no message key behind it comes out as it is.
  const Error cannotOpen("Cannot open file a.gif: No such file or directory");
  EXPECT_EQ(CoreMessage(cannotOpen), "Cannot open file a.gif: No such file or directory");
  SetLanguage(Language::kRussian);
  EXPECT_STREQ(CliText("нужен входной файл"), "нужен входной файл");
  EXPECT_EQ(CoreMessage(noFrames), "Файл a.gif не содержит ни одного кадра");
}

TEST_F(Translation, CountForms) {
  struct Case {
    unsigned long long count;
    const char* english;
    const char* russian;
  };
  // English uses "one" for 1 alone. Russian goes by the last digits: 1 takes "one" and 2 to 4 take
  // "few", except that 11 to 14 take "many". So 21 and 1001 are "one", 22 is "few", and 111 is
  // "many" because it ends in 11.
  const Case cases[] = {{0, "many", "many"}, {1, "one", "one"},    {2, "many", "few"},   {4, "many", "few"},
                        {5, "many", "many"}, {11, "many", "many"}, {12, "many", "many"}, {14, "many", "many"},
                        {21, "many", "one"}, {22, "many", "few"},  {111, "many", "many"}, {1001, "many", "one"}};
  for (const Case& c : cases) {
    // Set anew for each case, since the one before leaves Russian behind.
    SetLanguage(Language::kEnglish);
    EXPECT_STREQ(CountForm(c.count, "one", "few", "many"), c.english) << c.count;
    SetLanguage(Language::kRussian);
    EXPECT_STREQ(CountForm(c.count, "one", "few", "many"), c.russian) << c.count;
  }
}

// Every text of vestrin-cli and every message of the core has its English,
// with the same printf conversions in the same order.
TEST_F(Translation, EveryTextHasItsTranslation) {
  const auto table = TranslationTable();
  // An empty or cut-off table would pass the loop below without checking much, so its size is
  // checked first.
  ASSERT_GT(table.size(), 50u);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const TranslationEntry& entry = table[i];
    SCOPED_TRACE(std::string(entry.source));
    EXPECT_FALSE(entry.translation.empty()) << "no translation";
    if (i > 0) {
      // Strictly less, so a source text that appears twice fails as well as one out of order.
      EXPECT_LT(table[i - 1].source, entry.source) << "not sorted";
    }
    // Either text may serve as the format for the same arguments; a conversion missing, added or
    // moved in one of them would read the wrong argument.
    EXPECT_EQ(PrintfConversions(entry.source), PrintfConversions(entry.translation));
  }
}

// The message texts a header declares: each `inline constexpr const char*
// kName = ...;` with its string literals joined, as the compiler joins them.
std::vector<std::pair<std::string, std::string>> DeclaredMessages(const std::string& path) {
  // A header that cannot be opened gives an empty text and so an empty list, which the caller
  // reports as a failure.
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  const std::string text = contents.str();
  std::vector<std::pair<std::string, std::string>> messages;
  const std::string declaration = "inline constexpr const char* ";
  for (std::size_t at = text.find(declaration); at != std::string::npos; at = text.find(declaration, at + 1)) {
    const std::size_t nameStart = at + declaration.size();
    const std::size_t nameEnd = text.find_first_of(" =", nameStart);
    if (nameEnd == std::string::npos) break;
    std::string message;
    // Up to the ";" that ends the declaration, outside the literals.
    for (std::size_t i = nameEnd; i < text.size() && text[i] != ';'; ++i) {
      // Spaces, line breaks and the equals sign between literals are passed over, which joins
      // neighbouring literals. A semicolon inside a literal is consumed by the inner loop and so
      // does not end the declaration.
      if (text[i] != '"') continue;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] != '\\') {
          message += text[i];
          continue;
        }
        const char escaped = text[++i];
        message += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
      }
    }
    messages.emplace_back(text.substr(nameStart, nameEnd - nameStart), message);
  }
  return messages;
}

// One such byte is enough. Continuation bytes in UTF-8 lie in 80..BF, so in valid text a hit is
// the start of a letter and not the middle of another one.
bool HasCyrillic(std::string_view text) {
  // The lead bytes of U+0400..U+04FF in UTF-8.
  return text.find('\xD0') != std::string_view::npos || text.find('\xD1') != std::string_view::npos;
}

// Every message of the core (imaging/messages.h) and every message about
// the picture helper is written in Russian and has its English in the
// translation file: vestrin-cli says each in the language it speaks.
TEST_F(Translation, EveryMessageOfTheCoreAndTheHelperInBothLanguages) {
  std::size_t count = 0;
  for (const char* header : {"imaging/messages.h", "cli/import_program_reader.h"}) {
    const auto messages = DeclaredMessages(std::string(VESTRIN_SOURCE_DIR) + "/" + header);
    EXPECT_FALSE(messages.empty()) << header;
    count += messages.size();
    for (const auto& [name, text] : messages) {
      SCOPED_TRACE(std::string(header) + ": " + name + " \"" + text + "\"");
      EXPECT_TRUE(HasCyrillic(text)) << "not written in Russian";
      SetLanguage(Language::kRussian);
      // In Russian the text must come back untouched, whether or not the table has an entry for
      // it.
      EXPECT_EQ(CliText(text.c_str()), text);
      SetLanguage(Language::kEnglish);
      const std::string english = CliText(text.c_str());
      // Together with the next check this refuses an entry that merely repeats the Russian, and
      // one translated only in part.
      EXPECT_NE(english, text) << "no English";
      EXPECT_FALSE(HasCyrillic(english)) << english;
    }
  }
  // Guards against a change in how the headers write their declarations, which would make
  // DeclaredMessages find only a few and let the loop pass.
  EXPECT_GT(count, 50u);
}

// Messages of the core as vestrin-cli says them: the English ones of
// before, word for word, and their Russian; a file's message keeps the
// system's reason after it in both.
TEST_F(Translation, CoreMessagesInEitherLanguage) {
  struct Case {
    Error error;
    const char* english;
    const char* russian;
  };
  // The arguments fill the conversions in either language: 9 ends up in the brackets, and 0.3 is
  // said as "0.3 s". FileError adds the system's text for the error number after a colon, in
  // English even behind a Russian message; number 0 adds neither colon nor reason.
  const Case cases[] = {
      {Error(kStreamReadError), "Stream read error", "Ошибка чтения потока"},
      {Error(kStreamWriteError), "Stream write error", "Ошибка записи в поток"},
      {Error(kListIndexError, 9), "List index out of bounds (9)", "Индекс списка вне границ (9)"},
      {Error(kCannotAssign, "TBitmap", "TGIFFrame"), "Cannot assign a TBitmap to a TGIFFrame",
       "Невозможно присвоить TBitmap объекту TGIFFrame"},
      {Error(kInvalidBitmap), "Bitmap image is not valid", "Неверное точечное изображение"},
      {FileError(kCannotOpenFile, "a.gif", ENOENT), "Cannot open file a.gif: No such file or directory",
       "Невозможно открыть файл a.gif: No such file or directory"},
      {FileError(kCannotCreateFile, "b.ema", EISDIR), "Cannot create file b.ema: Is a directory",
       "Невозможно создать файл b.ema: Is a directory"},
      {FileError(kCannotWriteFile, "c.bmp", ENOSPC), "Cannot write file c.bmp: No space left on device",
       "Невозможно записать файл c.bmp: No space left on device"},
      {FileError(kCannotWriteFile, "d.bmp", 0), "Cannot write file d.bmp", "Невозможно записать файл d.bmp"},
      {Error(kNothingWrittenFor, "WBMP"), "The WBMP format was not written: it has no packing for the chosen colour mode!",
       "Формат WBMP не записан: у него нет упаковки для выбранной цветности!"},
      {Error(kImportProgramSilent, "q", 0.3, "p.png"),
       "The picture reader q sent nothing for 0.3 s while using no processor time and was stopped: file p.png not read",
       "Программа чтения изображений q ничего не передавала 0.3 с, не занимая процессор, и остановлена: файл p.png не "
       "прочитан"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    SetLanguage(Language::kEnglish);
    // The same error object is said in both languages, so saying it once must not fix its wording.
    EXPECT_EQ(CoreMessage(c.error), c.english);
    SetLanguage(Language::kRussian);
    EXPECT_EQ(CoreMessage(c.error), c.russian);
  }
}

}  // namespace
}  // namespace vestrin::cli
