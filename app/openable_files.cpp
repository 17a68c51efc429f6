#include "app/openable_files.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "app/file_names.h"
#include "qtimport/qt_picture_reader.h"

namespace vestrin::app {

QStringList GifFilePatterns() { return {QStringLiteral("*.gif")}; }

QStringList PhoneFilePatterns() { return {QStringLiteral("*.ems"), QStringLiteral("*.ema"), QStringLiteral("*.wbmp")}; }

QStringList PictureFilePatterns() { return QtPictureReader::FilePatterns(); }

QString OpenDialogFilter(const QString& allName, const QString& phoneName, const QString& picturesName) {
  const QString separator = QStringLiteral(";");
  const QStringList all = GifFilePatterns() + PhoneFilePatterns() + PictureFilePatterns();
  return QStringList{allName,   all.join(separator),
                     QStringLiteral("GIF"), GifFilePatterns().join(separator),
                     phoneName, PhoneFilePatterns().join(separator),
                     picturesName, PictureFilePatterns().join(separator)}
      .join(QLatin1Char('|'));
}

bool IsOpenableFileName(const QString& fileName) {
  // The patterns are matched against the name alone: a wildcard does not
  // reach across the folders of a path.
  // A name's bytes that are no UTF-8 (file_names.h) are no text for a
  // regular expression: they match as U+FFFD.
  const QString name = QString::fromStdString(FileNameBytes(QFileInfo(fileName).fileName()));
  for (const QString& pattern : GifFilePatterns() + PhoneFilePatterns() + PictureFilePatterns()) {
    const QRegularExpression expression(QRegularExpression::wildcardToRegularExpression(pattern),
                                        QRegularExpression::CaseInsensitiveOption);
    if (expression.match(name).hasMatch()) return true;
  }
  return false;
}

}  // namespace vestrin::app
