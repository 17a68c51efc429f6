#pragma once
// The window's language: Russian, the language its texts are written in, or
// English from its translation. Chosen once at start: `--lang en|ru`, or
// else English when the system's language is English, and Russian for every
// other system language.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QTranslator;

namespace vestrin::app {

enum class Language { kRussian, kEnglish };

// The language that `--lang` names ("en", "ru"; case ignored); none for any
// other name.
std::optional<Language> LanguageFromName(const QString& name);

// The language asked for, or else the one that the system's preferred user
// interface languages give (QLocale::uiLanguages, first one first).
Language ChooseLanguage(std::optional<Language> asked, const QStringList& systemUiLanguages);

// The translations of one language, installed into the application for as
// long as this object lives: Qt's own (standard dialogs and buttons) and the
// window's. Russian takes Qt's Russian translation only; English needs none
// of Qt's.
class WindowTranslations {
 public:
  explicit WindowTranslations(Language language);
  ~WindowTranslations();
  WindowTranslations(const WindowTranslations&) = delete;
  WindowTranslations& operator=(const WindowTranslations&) = delete;

  // False when a translation that the language needs was not found (Qt's
  // translations are a package of their own); the window then shows those
  // texts untranslated.
  bool Complete() const { return complete_; }

 private:
  std::unique_ptr<QTranslator> qt_;
  std::unique_ptr<QTranslator> window_;
  bool complete_ = true;
};

}  // namespace vestrin::app
