#pragma once
// What the window tests share: dialogs answered from a script, test files
// written into a temporary folder, and the set-up of each test function.

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/main_window.h"
#include "app/tone_form.h"
#include "app/window_dialogs.h"
#include "tests/app/window_controls.h"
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
  // The dialog of "Тон…" is the real one, not shown: the script works its
  // controls (the window follows each change) and answers true for OK.
  // Without a script the dialog is cancelled untouched.
  std::function<bool(TFormTone&)> toneScript;
  std::vector<ToneSetting> tonesOffered;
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
  std::optional<ToneSetting> ChooseTone(const ToneSetting& current,
                                        const std::function<void(const ToneSetting&)>& changed) override {
    tonesOffered.push_back(current);
    TFormTone form(current);
    form.OnChange = changed;
    if (!toneScript || !toneScript(form)) return std::nullopt;
    return form.Setting();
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

// The set-up the window tests share: for each test function a fresh
// temporary folder, fresh scripted dialogs and a window shown over them. A
// test class derives from it, calls StartBench() from init() and StopBench()
// from cleanup().
class WindowTestBench {
 protected:
  // Without `withWindow` only the folder and the dialogs (a test that makes
  // its windows itself). A failure counts as the test function's
  // (QTest::currentTestFailed()).
  void StartBench(bool withWindow = true) {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    settings_ = std::make_unique<TemporarySettings>();
    dialogs_ = std::make_unique<ScriptedDialogs>();
    if (!withWindow) return;
    window_ = std::make_unique<TFormM7Main>(dialogs_.get());
    ui_ = std::make_unique<WindowControls>(*window_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  // The window first, then the dialogs it uses, the settings, the folder.
  void StopBench() {
    ui_.reset();
    window_.reset();
    dialogs_.reset();
    settings_.reset();
    dir_.reset();
  }

  // The window's controls, found by their names.
  WindowControls Ui() const { return WindowControls(*window_); }

  std::unique_ptr<QTemporaryDir> dir_;
  // The window remembers folders and files only here, empty for each test.
  std::unique_ptr<TemporarySettings> settings_;
  std::unique_ptr<ScriptedDialogs> dialogs_;
  std::unique_ptr<TFormM7Main> window_;
  std::unique_ptr<WindowControls> ui_;
};

}  // namespace vestrin::app
