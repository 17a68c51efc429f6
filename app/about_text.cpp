/*
 * Turns a fixed table of source strings into the lines of the About text. AboutLines() walks the
 * table in order, translates each entry that needs it, and then puts the two version numbers into
 * their lines. Nothing is cached, so each call uses the translations installed at that moment. The
 * table and the two line indexes below it depend on each other and have to be changed together.
 */
#include "app/about_text.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <array>

#include "vestrin_version.h"

namespace vestrin::app {

namespace {

// The text is translated in the About window's context.
constexpr const char* kContext = "vestrin::app::TFormAbout";

// Empty entries are empty lines; "%1" in line 2 is the version, in line 11
// the version of Qt.
constexpr std::array<const char*, 51> kLines = {
    "Vestrin ",
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "Версия %1 "),
    "",
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "Программа формирования "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "статических и анимационных файлов "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "для мобильных телефонов из файлов "),
    // The first letter of "Cоздана" is the Latin capital C.
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "в формате gif. Cоздана на основе "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "открытых описаний форматов "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "с использованием свободно "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "распространяемой библиотеки "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "Qt %1 (GNU LGPL v3)."),
    "",
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "Результаты работы программы "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "проверялись на телефоне "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "Motorola C350. "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "Данная версия является "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "тестовой. Автор не несёт "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "ответственности за ущерб, "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "возникший в результате "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "её использования. "),
    "",
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "P.S. В оптимизированной gif-анимации "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "кадр хранит только ту часть "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "изображения, которая изменилась "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "после предыдущего кадра. "),
    "",
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "P.P.S. Остальное берётся из предыдущих кадров. "),
    "",
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "P.S. Программа также умеет "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "разбивать gif-анимацию "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "на отдельные кадры "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "в формате BMP "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "без потери цветов "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "и без ограничений "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "на размер кадра. "),
    "",
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "P.S. Кадры можно сохранять "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "в двухцветном формате "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "WBMP. "),
    "",
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "P.S. Добавлена чёрно-белая "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "анимация в формате "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "\"SonyEricsson\" по материалам, "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "которые предоставил "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "один из пользователей. "),
    "",
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "P.S. Улучшена работа "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "с оптимизированными gif-анимациями. "),
    "",
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "P.S. Добавлена опция "),
    QT_TRANSLATE_NOOP("vestrin::app::TFormAbout", "плавной ширины."),
};

// Indexes count from 0, so 1 is the second line and 10 the eleventh. An entry inserted above
// either line moves it, and the index must move too; otherwise arg() would meet a line without a
// marker and the real line would show a bare "%1".
constexpr std::size_t kVersionLine = 1;
constexpr std::size_t kLibraryLine = 10;

}  // namespace

// The result has exactly one string per table entry, empty ones included, so a caller can join it
// with line feeds and keep the blank lines.
QStringList AboutLines() {
  QStringList lines;
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    const char* line = kLines[i];
    // The program's name and the empty lines bypass the translator and are the same in every
    // language. For the others the lookup key is the context plus the exact source text, trailing
    // space included, so editing an entry detaches it from its existing translation. Without a
    // translation, translate() gives back the source text.
    QString text = *line == '\0' || i == 0 ? QString::fromUtf8(line) : QCoreApplication::translate(kContext, line);
    // The number goes in after the translation, because the key contains the literal "%1". A
    // translated line must therefore keep that marker.
    if (i == kVersionLine) text = text.arg(QString::fromLatin1(kVersion));
    // qVersion() is the version of the Qt library loaded at run time, which can be newer than the
    // one used for the build.
    if (i == kLibraryLine) text = text.arg(QString::fromLatin1(qVersion()));
    lines << text;
  }
  return lines;
}

}  // namespace vestrin::app
