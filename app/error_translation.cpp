#include "app/error_translation.h"

#include <QCoreApplication>

#include "imaging/error.h"

namespace vestrin::app {

std::string TranslatedErrorText(const Error& error) {
  const std::string& messageTemplate = error.Template();
  const QString translated = QCoreApplication::translate(kCoreMessageContext, messageTemplate.c_str());
  // Without a translation the lookup gives the template back as text; a
  // message without arguments may name a file whose bytes are no UTF-8,
  // which only the message itself keeps.
  if (translated == QString::fromStdString(messageTemplate)) return error.what();
  return error.Reformat(translated.toStdString());
}

QString TranslatedCoreText(const char* text) { return QCoreApplication::translate(kCoreMessageContext, text); }

}  // namespace vestrin::app
