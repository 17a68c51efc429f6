#pragma once
// The dialogs and message boxes that the main window runs, behind one small
// interface: the program shows Qt's own, tests answer them directly.

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "compose/compose_settings.h"
#include "imaging/color.h"

class QWidget;

namespace vestrin::app {

class WindowDialogs {
 public:
  virtual ~WindowDialogs() = default;
  // Filters come as "Description|pattern" pairs ("GIF|*.gif"). The chosen
  // file, or none when the user cancels.
  virtual std::optional<QString> OpenFileName(const QString& filter, const QString& initialFolder) = 0;
  // The save dialog opens in `initialFolder` (empty: Qt's choice) with
  // `proposedName` (a name without folder, or empty) filled in.
  virtual std::optional<QString> SaveFileName(const QString& filter, const QString& initialFolder,
                                              const QString& proposedName) = 0;
  // The colour dialog opened with `current`; the confirmed colour or none.
  virtual std::optional<TColor> ChooseColor(TColor current) = 0;
  // The dialog of "Размер…" opened with `current`; the confirmed setting or
  // none.
  virtual std::optional<ScaleSetting> ChooseScale(const ScaleSetting& current) = 0;
  // The dialog of "Тон…" opened with `current`; `changed` runs with the
  // setting its controls show after each change, while it is open. The
  // confirmed setting or none.
  virtual std::optional<ToneSetting> ChooseTone(const ToneSetting& current,
                                                const std::function<void(const ToneSetting&)>& changed) = 0;
  // A Yes/No message box without icon; true for Yes.
  virtual bool AskYesNo(const QString& caption, const QString& text) = 0;
  // A message box with the error icon.
  virtual void ShowError(const QString& caption, const QString& text) = 0;
  // A message box with the information icon.
  virtual void ShowInformation(const QString& caption, const QString& text) = 0;
};

// The real dialogs, modal to `parent`.
class QtWindowDialogs final : public WindowDialogs {
 public:
  explicit QtWindowDialogs(QWidget* parent) : parent_(parent) {}
  std::optional<QString> OpenFileName(const QString& filter, const QString& initialFolder) override;
  std::optional<QString> SaveFileName(const QString& filter, const QString& initialFolder,
                                      const QString& proposedName) override;
  std::optional<TColor> ChooseColor(TColor current) override;
  std::optional<ScaleSetting> ChooseScale(const ScaleSetting& current) override;
  std::optional<ToneSetting> ChooseTone(const ToneSetting& current,
                                        const std::function<void(const ToneSetting&)>& changed) override;
  bool AskYesNo(const QString& caption, const QString& text) override;
  void ShowError(const QString& caption, const QString& text) override;
  void ShowInformation(const QString& caption, const QString& text) override;

 private:
  QWidget* parent_;
};

// The application's error report: the error box with the application's
// title as caption and the message with its full stop (ReportText).
void ShowErrorReport(WindowDialogs& dialogs, const std::string& message);

// "GIF|*.gif" in Qt's filter syntax: "GIF (*.gif)"; several pairs become
// several lines.
QString QtFileFilter(const QString& filter);

}  // namespace vestrin::app
