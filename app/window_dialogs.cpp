/*
 * Implements the window's dialogs with Qt's own and with the program's scale and tone forms. Each
 * call builds its dialog on the stack, runs it modally and returns once the user has closed it.
 * Choices come back as an optional that is empty after a cancel, so callers can tell a cancel from
 * a confirmed but unchanged value. File names and filters are converted on the way in, and chosen
 * names on the way out.
 */
#include "app/window_dialogs.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "app/event_guard.h"
#include "app/file_names.h"
#include "app/scale_form.h"
#include "app/tone_form.h"

namespace vestrin::app {

void ShowErrorReport(WindowDialogs& dialogs, const std::string& message) {
  dialogs.ShowError(QGuiApplication::applicationDisplayName(), QString::fromStdString(ReportText(message)));
}

QString QtFileFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  // Takes description and pattern in twos; a last part without a partner is dropped.
  // "GIF|*.gif|Other|*.png;*.bmp" becomes "GIF (*.gif);;Other (*.png *.bmp)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // Both values go into one arg() call, so a "%2" inside a description stays plain text; chained
    // calls would replace it.
    entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
  }
  return entries.join(QStringLiteral(";;"));
}

// Qt's dialogs list names as Qt decodes them: they get names in that form
// and give back names whose bytes are put back (file_names.h).
std::optional<QString> QtWindowDialogs::OpenFileName(const QString& filter, const QString& initialFolder) {
  QFileDialog dialog(parent_, QString(), DialogFileName(initialFolder), QtFileFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return FileNameFromDialog(dialog.selectedFiles().constFirst());
}

std::optional<QString> QtWindowDialogs::SaveFileName(const QString& filter, const QString& initialFolder,
                                                     const QString& proposedName) {
  QFileDialog dialog(parent_, QString(), DialogFileName(initialFolder), QtFileFilter(filter));
  if (!proposedName.isEmpty()) dialog.selectFile(DialogFileName(proposedName));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The export appends its format's extension to a name without it and
  // overwrites without asking.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Unlike when opening, the proposed name goes along to the conversion, in the form it had before
  // DialogFileName() changed it for the dialog.
  return FileNameFromDialog(dialog.selectedFiles().constFirst(), proposedName);
}

std::optional<TColor> QtWindowDialogs::ChooseColor(TColor current) {
  const QColor initial(GetRValue(current), GetGValue(current), GetBValue(current));
  const QColor chosen = QColorDialog::getColor(initial, parent_);
  // Qt reports a cancelled colour dialog as an invalid colour.
  if (!chosen.isValid()) return std::nullopt;
  return RGB(static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
             static_cast<std::uint8_t>(chosen.blue()));
}

std::optional<ScaleSetting> QtWindowDialogs::ChooseScale(const ScaleSetting& current) {
  TFormScale form(current, parent_);
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  // The form is closed but not yet destroyed, so its controls can still be read.
  return form.Setting();
}

std::optional<ToneSetting> QtWindowDialogs::ChooseTone(const ToneSetting& current,
                                                       const std::function<void(const ToneSetting&)>& changed) {
  TFormTone form(current, parent_);
  // Set after construction, so filling in `current` does not run `changed`. On Cancel, `changed`
  // has already seen the settings tried and is not called again with `current`; a caller that
  // applied them must go back by itself.
  form.OnChange = changed;
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  return form.Setting();
}

bool QtWindowDialogs::AskYesNo(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, parent_);
  // Only the Yes button gives true; closing the box in another way counts as No.
  return box.exec() == QMessageBox::Yes;
}

void QtWindowDialogs::ShowError(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent_);
  box.exec();
}

void QtWindowDialogs::ShowInformation(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent_);
  box.exec();
}

}  // namespace vestrin::app
