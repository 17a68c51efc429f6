#include "app/window_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace vestrin::app {

namespace {

// The user's settings file of the program (on Linux
// ~/.config/vestrin/vestrin.conf).
class Store : public QSettings {
 public:
  Store() : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("vestrin"), QStringLiteral("vestrin")) {}
};

const QString kOpenFolder = QStringLiteral("folders/open");
const QString kRecent = QStringLiteral("recentFiles");

QString SaveKey(const QString& kind) { return QStringLiteral("folders/save-%1").arg(kind); }

QString FolderOf(const QString& fileName) { return QFileInfo(fileName).absolutePath(); }

}  // namespace

QString WindowSettings::OpenFolder() const { return Store().value(kOpenFolder).toString(); }

void WindowSettings::FileOpened(const QString& fileName) {
  const QString path = QFileInfo(fileName).absoluteFilePath();
  Store store;
  store.setValue(kOpenFolder, FolderOf(path));
  QStringList recent = store.value(kRecent).toStringList();
  recent.removeAll(path);
  recent.prepend(path);
  while (recent.size() > kRecentFiles) recent.removeLast();
  store.setValue(kRecent, recent);
}

QString WindowSettings::SaveFolder(const QString& kind) const { return Store().value(SaveKey(kind)).toString(); }

void WindowSettings::FileSaved(const QString& kind, const QString& fileName) {
  Store().setValue(SaveKey(kind), FolderOf(fileName));
}

QStringList WindowSettings::RecentFiles() const {
  QStringList recent = Store().value(kRecent).toStringList();
  while (recent.size() > kRecentFiles) recent.removeLast();
  return recent;
}

void WindowSettings::ForgetRecentFile(const QString& fileName) {
  Store store;
  QStringList recent = store.value(kRecent).toStringList();
  recent.removeAll(fileName);
  store.setValue(kRecent, recent);
}

void ForgetWindowSettings() {
  Store store;
  store.clear();
  store.sync();
}

}  // namespace vestrin::app
