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

// The name as a Qt file dialog shows it: each byte that is no UTF-8 as
// U+FFFD, as Qt decodes the names it lists. The dialog gets names in this
// form, so that it opens in the folder and selects the file they name.
QString DialogFileName(const QString& fileName);

// A name a Qt file dialog gave back, with the bytes Qt lost put back: each
// part of it that holds U+FFFD is the one entry of its folder that Qt shows
// so, or for the last part, where no entry is (a new file), the last part
// of `proposed` when Qt shows that so. A part that cannot be told (two
// entries shown alike) stays as Qt gave it.
QString FileNameFromDialog(const QString& chosen, const QString& proposed = QString());

// The last part of a name (after its last "/") and the folder before it
// ("." for a name without one), every byte kept.
QString LeafOfFileName(const QString& fileName);
QString FolderOfFileName(const QString& fileName);
// The last part without its extension, from its last "." on, as
// QFileInfo::completeBaseName cuts it ("a.b.gif" -> "a.b"), every byte kept.
QString BaseOfFileName(const QString& fileName);

// A name as the settings keep it: as text when it is text, as its bytes
// when it has bytes that are no UTF-8 (a settings file holds UTF-8 text);
// and back.
QVariant StoredFileName(const QString& fileName);
QString FileNameFromStored(const QVariant& stored);

}  // namespace vestrin::app
