#pragma once
// What the window remembers between runs: the folder of the file opened
// last, the folder of the last save of each kind and the files opened last.
// Nothing else is kept: every control starts with its start values.

#include <QString>
#include <QStringList>

namespace vestrin::app {

class WindowSettings {
 public:
  // The most files "Недавние файлы" lists.
  static constexpr int kRecentFiles = 8;

  // The folder of the file opened last; empty when none is remembered.
  QString OpenFolder() const;
  // A file has been opened: its folder and the head of the recent files.
  void FileOpened(const QString& fileName);

  // The folder of the last save of `kind` ("export", ...); empty when none.
  QString SaveFolder(const QString& kind) const;
  void FileSaved(const QString& kind, const QString& fileName);

  // The files opened last, the latest first, at most kRecentFiles.
  QStringList RecentFiles() const;
  void ForgetRecentFile(const QString& fileName);
};

// Forgets everything the window remembers (`vestrin --reset-settings`).
void ForgetWindowSettings();

}  // namespace vestrin::app
