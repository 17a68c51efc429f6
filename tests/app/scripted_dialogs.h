#pragma once
// Window dialogs for tests: every dialog is answered from a script and what
// was asked is recorded.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/window_dialogs.h"

namespace vestrin::app {

// Answers every dialog from a script and records what was asked.
class ScriptedDialogs final : public WindowDialogs {
 public:
  QStringList openAnswers;  // an empty answer cancels
  QStringList openFilters;
  QStringList openFolders;
  std::optional<QString> saveAnswer;
  QStringList saveFilters;
  std::optional<TColor> colorAnswer;
  std::vector<TColor> colorsOffered;
  bool questionAnswer = true;
  QStringList questionCaptions;
  QStringList questionTexts;
  QStringList errorCaptions;
  QStringList errors;

  std::optional<QString> OpenFileName(const QString& filter, const QString& folder) override {
    openFilters << filter;
    openFolders << folder;
    const QString answer = openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    if (answer.isEmpty()) return std::nullopt;
    return answer;
  }
  std::optional<QString> SaveFileName(const QString& filter) override {
    saveFilters << filter;
    return saveAnswer;
  }
  std::optional<TColor> ChooseColor(TColor current) override {
    colorsOffered.push_back(current);
    return colorAnswer;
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
};

}  // namespace vestrin::app
