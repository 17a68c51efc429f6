#include "app/error_translation.h"

#include <QCoreApplication>

#include "imaging/error.h"

namespace vestrin::app {

std::string TranslatedErrorText(const Error& error) {
  const std::string& messageTemplate = error.Template();
  const QString translated = QCoreApplication::translate(kCoreMessageContext, messageTemplate.c_str());
  const std::string translatedTemplate = translated.toStdString();
  if (translatedTemplate == messageTemplate) return error.what();
  return error.Reformat(translatedTemplate);
}

QString TranslatedCoreText(const char* text) { return QCoreApplication::translate(kCoreMessageContext, text); }

}  // namespace vestrin::app
