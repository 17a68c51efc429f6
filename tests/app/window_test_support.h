#pragma once
// What the window tests share: dialogs answered from a script, and test
// files written into a temporary folder.

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "app/window_dialogs.h"
#include "tests/support/gif_builder.h"

namespace vestrin::app {

// Answers every dialog from a script and records what was asked.
class ScriptedDialogs final : public WindowDialogs {
 public:
  QStringList openAnswers;  // an empty answer cancels
  QStringList openFilters;
  QStringList openFolders;
  std::optional<QString> saveAnswer;
  QStringList saveFilters;
  QStringList saveFolders;
  QStringList saveNames;  // the names proposed
  std::optional<TColor> colorAnswer;
  std::vector<TColor> colorsOffered;
  std::optional<ScaleSetting> scaleAnswer;
  std::vector<ScaleSetting> scalesOffered;
  bool questionAnswer = true;
  QStringList questionCaptions;
  QStringList questionTexts;
  QStringList errorCaptions;
  QStringList errors;
  QStringList informationCaptions;
  QStringList information;

  std::optional<QString> OpenFileName(const QString& filter, const QString& folder) override {
    openFilters << filter;
    openFolders << folder;
    const QString answer = openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    if (answer.isEmpty()) return std::nullopt;
    return answer;
  }
  std::optional<QString> SaveFileName(const QString& filter, const QString& folder, const QString& name) override {
    saveFilters << filter;
    saveFolders << folder;
    saveNames << name;
    return saveAnswer;
  }
  std::optional<TColor> ChooseColor(TColor current) override {
    colorsOffered.push_back(current);
    return colorAnswer;
  }
  std::optional<ScaleSetting> ChooseScale(const ScaleSetting& current) override {
    scalesOffered.push_back(current);
    return scaleAnswer;
  }
  bool AskYesNo(const QString& caption, const QString& text) override {
    questionCaptions << caption;
    questionTexts << text;
    return questionAnswer;
  }
  void ShowError(const QString& caption, const QString& text) override {
    errorCaptions << caption;
    errors << text;
  }
  void ShowInformation(const QString& caption, const QString& text) override {
    informationCaptions << caption;
    information << text;
  }
};

// The window's remembered folders and recent files kept in a temporary
// folder of their own, empty at the start, while this object lives.
class TemporarySettings {
 public:
  TemporarySettings() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
  }
  const QTemporaryDir& Dir() const { return dir_; }

 private:
  QTemporaryDir dir_;
};

// Writes `bytes` as the file `name` in `dir`; its path, or empty when it
// cannot be written.
inline QString WriteTestFile(const QTemporaryDir& dir, const QString& name, const test::Bytes& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  return path;
}

}  // namespace vestrin::app
