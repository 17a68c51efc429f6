#include "app/window_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariantList>
#include <algorithm>

#include "app/file_names.h"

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

QString FolderOf(const QString& fileName) { return QFileInfo(AbsoluteFileName(fileName)).path(); }

// Names are kept with their bytes (file_names.h): a list of text and bytes.
// (A settings file gives a list of one as that one value.)
QStringList StoredNames(const QSettings& store, const QString& key) {
  const QVariant value = store.value(key);
  QVariantList stored;
  if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
    stored = value.toList();
  } else if (value.isValid()) {
    stored << value;
  }
  QStringList names;
  for (const QVariant& each : stored) names << FileNameFromStored(each);
  return names;
}

void StoreNames(QSettings& store, const QString& key, const QStringList& names) {
  QVariantList stored;
  for (const QString& name : names) stored << StoredFileName(name);
  const bool text = std::all_of(stored.cbegin(), stored.cend(),
                                [](const QVariant& each) { return each.typeId() == QMetaType::QString; });
  // Text only: a list of text, as it always was. A list of one is written
  // as that one value, which the file writes plainly.
  if (text) {
    store.setValue(key, names);
  } else if (stored.size() == 1) {
    store.setValue(key, stored.constFirst());
  } else {
    store.setValue(key, stored);
  }
}

QString StoredName(const QSettings& store, const QString& key) { return FileNameFromStored(store.value(key)); }

}  // namespace

QString WindowSettings::OpenFolder() const { return StoredName(Store(), kOpenFolder); }

void WindowSettings::FileOpened(const QString& fileName) {
  const QString path = AbsoluteFileName(fileName);
  Store store;
  store.setValue(kOpenFolder, StoredFileName(FolderOf(path)));
  QStringList recent = StoredNames(store, kRecent);
  recent.removeAll(path);
  recent.prepend(path);
  while (recent.size() > kRecentFiles) recent.removeLast();
  StoreNames(store, kRecent, recent);
}

QString WindowSettings::SaveFolder(const QString& kind) const { return StoredName(Store(), SaveKey(kind)); }

void WindowSettings::FileSaved(const QString& kind, const QString& fileName) {
  Store().setValue(SaveKey(kind), StoredFileName(FolderOf(fileName)));
}

QStringList WindowSettings::RecentFiles() const {
  QStringList recent = StoredNames(Store(), kRecent);
  while (recent.size() > kRecentFiles) recent.removeLast();
  return recent;
}

void WindowSettings::ForgetRecentFile(const QString& fileName) {
  Store store;
  QStringList recent = StoredNames(store, kRecent);
  recent.removeAll(fileName);
  StoreNames(store, kRecent, recent);
}

void ForgetWindowSettings() {
  Store store;
  store.clear();
  store.sync();
}

}  // namespace vestrin::app
