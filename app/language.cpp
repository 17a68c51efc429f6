/*
 * Picks the window's language and installs the translation files it needs. ChooseLanguage's answer
 * goes to WindowTranslations, which registers its translators with QCoreApplication, so an
 * application object has to exist first.
 */
#include "app/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vestrin::app {

std::optional<Language> LanguageFromName(const QString& name) {
  if (name.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0) return Language::kEnglish;
  if (name.compare(QLatin1String("ru"), Qt::CaseInsensitive) == 0) return Language::kRussian;
  return std::nullopt;
}

// An explicit request wins over the system; an empty list gives Russian.
Language ChooseLanguage(std::optional<Language> asked, const QStringList& systemUiLanguages) {
  if (asked) return *asked;
  if (systemUiLanguages.isEmpty()) return Language::kRussian;
  // Only the first entry counts: "en-GB" gives English, but "de-DE" followed by "en-US" gives
  // Russian.
  return QLocale(systemUiLanguages.constFirst()).language() == QLocale::English ? Language::kEnglish
                                                                                : Language::kRussian;
}

WindowTranslations::WindowTranslations(Language language) {
  const auto install = [this](std::unique_ptr<QTranslator>& translator, const QString& file, const QString& folder) {
    translator = std::make_unique<QTranslator>();
    // A translator is kept only when both steps succeed, so a non-null pointer means it is
    // installed.
    if (translator->load(file, folder) && QCoreApplication::installTranslator(translator.get())) return;
    translator.reset();
    complete_ = false;
  };
  if (language == Language::kRussian) {
    install(qt_, QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  } else {
    install(window_, QStringLiteral("vestrin_en"), QStringLiteral(":/i18n"));
  }
}

// Unregisters the translators before the members free them.
WindowTranslations::~WindowTranslations() {
  for (const std::unique_ptr<QTranslator>* translator : {&qt_, &window_}) {
    if (*translator) QCoreApplication::removeTranslator(translator->get());
  }
}

}  // namespace vestrin::app
