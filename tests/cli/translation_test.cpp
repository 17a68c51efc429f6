// The language of vestrin-cli: how the environment and --lang choose it, the
// Russian plural forms, and the table of English texts made from the
// window's translation file.

#include "cli/translation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cli/translation_table.h"
#include "imaging/error.h"
#include "imaging/messages.h"

namespace vestrin::cli {
namespace {

// Restores English after each test: the language is the process's.
class Translation : public ::testing::Test {
 protected:
  void TearDown() override { SetLanguage(Language::kEnglish); }
};

TEST_F(Translation, LanguageOfTheEnvironmentAsGnuProgramsReadIt) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    Language expected;
  };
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
      return it == c.environment.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(language, c.expected) << c.name;
  }
}

TEST_F(Translation, LanguageNames) {
  EXPECT_EQ(LanguageNamed("en"), Language::kEnglish);
  EXPECT_EQ(LanguageNamed("ru"), Language::kRussian);
  for (const char* other : {"", "RU", "ru_RU", "de", "english"}) EXPECT_FALSE(LanguageNamed(other)) << other;
}

TEST_F(Translation, TextsAndCoreMessagesInBothLanguages) {
  EXPECT_STREQ(CliText("нужен входной файл"), "expected an input file");
  const Error noFrames(kNoFramesInFile, std::string("a.gif"));
  EXPECT_EQ(CoreMessage(noFrames), "File a.gif holds no frame");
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
  const Case cases[] = {{0, "many", "many"}, {1, "one", "one"},    {2, "many", "few"},   {4, "many", "few"},
                        {5, "many", "many"}, {11, "many", "many"}, {12, "many", "many"}, {14, "many", "many"},
                        {21, "many", "one"}, {22, "many", "few"},  {111, "many", "many"}, {1001, "many", "one"}};
  for (const Case& c : cases) {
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
  ASSERT_GT(table.size(), 50u);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const TranslationEntry& entry = table[i];
    SCOPED_TRACE(std::string(entry.source));
    EXPECT_FALSE(entry.translation.empty()) << "no translation";
    if (i > 0) {
      EXPECT_LT(table[i - 1].source, entry.source) << "not sorted";
    }
    EXPECT_EQ(PrintfConversions(entry.source), PrintfConversions(entry.translation));
  }
}

}  // namespace
}  // namespace vestrin::cli
