#pragma once
// File names in the window. A name on Linux is bytes, not text: a name from
// an old archive may hold bytes that are no UTF-8 (a name written in cp1251
// or KOI8-R). Qt turns names into text with UTF-8 and loses such bytes, so
// the window keeps every name whole in its QStrings on its own terms: UTF-8
// text as it decodes, and each byte that is no part of valid UTF-8 as the
// lone surrogate U+DC80..U+DCFF (U+DC00 plus the byte), which no decoded
// text holds. Names go to the core as their bytes again, and to the user
// escaped as vestrin-cli prints them (imaging/printable_text.h).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <string>
#include <string_view>

class QUrl;

namespace vestrin::app {

// The name of the bytes, each kept.
QString FileNameFromBytes(std::string_view bytes);

// The bytes of a name: those kept of FileNameFromBytes, UTF-8 for the rest
// (a lone surrogate of another kind, which no name has, as U+FFFD).
std::string FileNameBytes(const QString& fileName);

// The name as the window shows it (titles, messages, menus): control
// characters, backslashes and bytes that are no UTF-8 escaped.
QString ShownFileName(const QString& fileName);

// The program's arguments, each kept whole as FileNameFromBytes keeps it
// (QCoreApplication::arguments() would lose the bytes of a name that are no
// UTF-8).
QStringList ArgumentsFromBytes(int argc, const char* const* argv);

// The name of a local file's URL (a dropped file) with its bytes kept; empty
// for a URL that names no local file.
QString FileNameOfUrl(const QUrl& url);

// Whether something is under the name (symbolic links followed).
bool FileNameExists(const QString& fileName);

// The name made absolute against the current folder, "." and ".." parts
// taken out.
QString AbsoluteFileName(const QString& fileName);

// A name as the settings keep it: as text when it is text, as its bytes
// when it has bytes that are no UTF-8 (a settings file holds UTF-8 text);
// and back.
QVariant StoredFileName(const QString& fileName);
QString FileNameFromStored(const QVariant& stored);

}  // namespace vestrin::app
