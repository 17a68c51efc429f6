#pragma once
// The files the load command opens, by name pattern: GIFs, the phone files
// the export writes, and the pictures Qt's image plugins read. The open
// dialog's filter lists them; a dropped file is taken when its name fits.
// (What a file is, is told from its content when it is read.)

#include <QString>
#include <QStringList>

namespace vestrin::app {

// "*.gif"; "*.ems", "*.ema", "*.wbmp"; the pictures' patterns.
QStringList GifFilePatterns();
QStringList PhoneFilePatterns();
QStringList PictureFilePatterns();

// The open dialog's filter: first all of them under `allName`, then
// "GIF|*.gif", then the phone files under `phoneName` and the pictures under
// `picturesName` ("Description|pattern;pattern|..."). The names come in
// translated.
QString OpenDialogFilter(const QString& allName, const QString& phoneName, const QString& picturesName);

// Whether the name of the file (the last part of a path) fits one of the
// patterns, in any case.
bool IsOpenableFileName(const QString& fileName);

}  // namespace vestrin::app
