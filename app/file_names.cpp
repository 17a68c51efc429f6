/*
 * Converts file names between bytes and QString without losing bytes that are not UTF-8, and does
 * the path work of the window on names in that form. FileNameFromBytes and FileNameBytes are the
 * two directions, and most of the other functions are built on them. System calls get the bytes,
 * while splitting and joining work on the QString, where "/" and "." are ordinary characters.
 * Names shown by a Qt dialog have already lost such bytes, so FileNameFromDialog recovers them by
 * looking through the folders on disk.
 */
#include "app/file_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <vector>

#include "imaging/printable_text.h"

namespace vestrin::app {

namespace {

constexpr char16_t kKeptByteBase = 0xDC00;

bool IsKeptByte(char16_t unit) { return unit >= kKeptByteBase + 0x80 && unit <= kKeptByteBase + 0xFF; }

// The size of the code point picks one to four bytes, six bits in each byte after the first:
// U+0416 gives 0xD0 0x96. Surrogates are not checked here, so the caller has to sort them out
// first.
void AppendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace

QString FileNameFromBytes(std::string_view bytes) {
  QString name;
  name.reserve(static_cast<qsizetype>(bytes.size()));
  while (!bytes.empty()) {
    char32_t point = 0;
    std::size_t length = Utf8Sequence(bytes, point);
    // A length of 0 means that no valid sequence starts here. Just one byte is then kept, and
    // decoding resumes at the next: 0x61 0xFF 0x62 becomes "a", U+DCFF, "b".
    if (length == 0) {
      name += QChar(static_cast<char16_t>(kKeptByteBase + static_cast<unsigned char>(bytes.front())));
      length = 1;
    } else {
      const char32_t units[] = {point};
      name += QString::fromUcs4(units, 1);
    }
    bytes.remove_prefix(length);
  }
  return name;
}

std::string FileNameBytes(const QString& fileName) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(fileName.size()));
  const qsizetype size = fileName.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = fileName.at(i).unicode();
    // Pairs have to be tested before kept bytes, because the low half of a real character can fall
    // in the same range: U+1F480 is stored as U+D83D U+DC80, and its second unit must not become
    // the byte 0x80.
    if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(fileName.at(i + 1).unicode())) {
      AppendUtf8(bytes, QChar::surrogateToUcs4(unit, fileName.at(i + 1).unicode()));
      ++i;
    } else if (IsKeptByte(unit)) {
      bytes += static_cast<char>(unit - kKeptByteBase);
    } else if (QChar::isSurrogate(unit)) {
      AppendUtf8(bytes, 0xFFFD);
    } else {
      AppendUtf8(bytes, unit);
    }
  }
  return bytes;
}

QString ShownFileName(const QString& fileName) { return QString::fromStdString(Printable(FileNameBytes(fileName))); }

QStringList ArgumentsFromBytes(int argc, const char* const* argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << FileNameFromBytes(argv[i] == nullptr ? "" : argv[i]);
  return arguments;
}

QString FileNameOfUrl(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  // The path as the URL spells it, every byte beyond ASCII percent-encoded,
  // decoded to the bytes themselves.
  const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  QString name = FileNameFromBytes(std::string_view(path.constData(), static_cast<std::size_t>(path.size())));
  // As QUrl::toLocalFile: a host makes the name a network one.
  if (const QString host = url.host(); !host.isEmpty()) name = QStringLiteral("//") + host + name;
  return name;
}

bool FileNameExists(const QString& fileName) {
  struct stat status {};
  // A failing stat counts as absent, which includes a symbolic link whose target is gone. A folder
  // counts as existing.
  return !fileName.isEmpty() && ::stat(FileNameBytes(fileName).c_str(), &status) == 0;
}

QString AbsoluteFileName(const QString& fileName) {
  if (fileName.startsWith(QLatin1Char('/'))) return QDir::cleanPath(fileName);
  std::vector<char> folder(PATH_MAX + 1);
  QString base;
  // The folder is asked for as bytes, so that its own name survives whole; Qt's text form serves
  // only when getcwd fails. In "/srv/pics", "../a.gif" becomes "/srv/a.gif".
  if (::getcwd(folder.data(), folder.size()) != nullptr) {
    base = FileNameFromBytes(folder.data());
  } else {
    base = QDir::currentPath();
  }
  return QDir::cleanPath(base + QLatin1Char('/') + fileName);
}

QString DialogFileName(const QString& fileName) {
  return QFile::decodeName(QByteArray::fromStdString(FileNameBytes(fileName)));
}

QString LeafOfFileName(const QString& fileName) {
  const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? fileName : fileName.mid(slash + 1);
}

QString FolderOfFileName(const QString& fileName) {
  const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return QStringLiteral(".");
  // The root needs its own case: for "/a.gif" the text before the slash is empty.
  return slash == 0 ? QStringLiteral("/") : fileName.left(slash);
}

QString BaseOfFileName(const QString& fileName) {
  const QString leaf = LeafOfFileName(fileName);
  // The dot is looked for in the last part only, so "/a.b/c" gives "c"; a leaf of ".gif" gives an
  // empty base.
  const qsizetype dot = leaf.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? leaf : leaf.left(dot);
}

QString FileNameFromDialog(const QString& chosen, const QString& proposed) {
  constexpr QChar kReplaced(0xFFFD);
  if (!chosen.contains(kReplaced)) return chosen;
  // Parts are repaired from left to right, since each folder has to be opened under its recovered
  // name before the next part can be looked up.
  const QStringList parts = chosen.split(QLatin1Char('/'));
  QString name;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    QString part = parts[i];
    if (part.contains(kReplaced)) {
      // An absolute name splits into an empty first part, so an empty name after the first round
      // stands for the root.
      const std::string folder = i == 0 ? std::string(".") : name.isEmpty() ? std::string("/") : FileNameBytes(name);
      QString found;
      int matches = 0;
      if (DIR* entries = ::opendir(folder.c_str())) {
        // The scan goes on after a match, because a second entry with the same shown form makes
        // the choice ambiguous. A folder that cannot be opened leaves matches at 0.
        while (const dirent* entry = ::readdir(entries)) {
          if (QFile::decodeName(entry->d_name) != part) continue;
          found = FileNameFromBytes(entry->d_name);
          ++matches;
        }
        ::closedir(entries);
      }
      const QString proposedLeaf = LeafOfFileName(proposed);
      if (matches == 1) {
        part = found;
      } else if (matches == 0 && i + 1 == parts.size() && !proposedLeaf.isEmpty() &&
                 DialogFileName(proposedLeaf) == part) {
        part = proposedLeaf;
      }
    }
    name += (i == 0 ? QString() : QStringLiteral("/")) + part;
  }
  return name;
}

QVariant StoredFileName(const QString& fileName) {
  // The type of the variant tells FileNameFromStored which form it reads. A character whose low
  // surrogate falls in the kept range is stored as bytes too and reads back unchanged.
  if (std::none_of(fileName.cbegin(), fileName.cend(), [](QChar c) { return IsKeptByte(c.unicode()); })) {
    return fileName;
  }
  const std::string bytes = FileNameBytes(fileName);
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString FileNameFromStored(const QVariant& stored) {
  if (stored.typeId() == QMetaType::QByteArray) {
    const QByteArray bytes = stored.toByteArray();
    return FileNameFromBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  }
  return stored.toString();
}

}  // namespace vestrin::app
