/*
 * Keeps an integer as the text of a line edit and decides when that text counts as a value. Typing
 * enters through TypedTextChanged, steps and program writes through SetText, and both paths end in
 * Report, which updates reported_ before the callbacks run. Enter or a lost focus calls Confirm to
 * settle text left waiting. programWrite_ marks text set by code, so that the edit's own signal
 * does not report it a second time.
 */
#include "app/controls/spin_edit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <climits>

#include "app/event_guard.h"

namespace vestrin::app {

TCSpinEdit::TCSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setFocusPolicy(Qt::StrongFocus);
  lineEdit()->setText(QStringLiteral("0"));
  connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
    if (!programWrite_) TypedTextChanged();
  });
}

// The whole text has to be consumed: "12" gives 12, while "12a", "+5", " 5" and an integer beyond
// the range of int give no value.
std::optional<int> TCSpinEdit::ParsedValue() const {
  const QByteArray text = lineEdit()->text().toLatin1();
  const char* first = text.constData();
  const char* last = first + text.size();
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (text.isEmpty() || error != std::errc() || end != last) return std::nullopt;
  return value;
}

int TCSpinEdit::CurrentNumber() const { return ParsedValue().value_or(reported_); }

// The lower bound is applied last, so it wins when the bounds are crossed: with 5..0, a value of 3
// becomes 0 and then 5.
int TCSpinEdit::Clamp(int value) const {
  if (value > maxValue_) value = maxValue_;
  if (value < minValue_) value = minValue_;
  return value;
}

int TCSpinEdit::Value() {
  if (const auto value = ParsedValue()) return *value;
  SetText(QString::number(minValue_));
  return minValue_;
}

void TCSpinEdit::SetValue(int value) { SetText(QString::number(Clamp(value))); }

QString TCSpinEdit::Text() const { return lineEdit()->text(); }

void TCSpinEdit::SetText(const QString& text) {
  // Texts are compared, not numbers: writing 7 over "007" is a change and reports.
  if (lineEdit()->text() == text) return;
  programWrite_ = true;
  lineEdit()->setText(text);
  programWrite_ = false;
  Report();
}

void TCSpinEdit::Report() {
  reported_ = ParsedValue().value_or(reported_);
  if (OnChange) OnChange(this);
  emit Changed();
}

void TCSpinEdit::TypedTextChanged() {
  const std::optional<int> typed = ParsedValue();
  if (!typed || Clamp(*typed) != *typed) return;  // waits for more, or for Enter
  RunHandler([this] { Report(); });
}

void TCSpinEdit::Confirm() {
  const std::optional<int> typed = ParsedValue();
  if (!typed) {
    // Nothing to take: the value last reported comes back, which the
    // handlers have already seen.
    programWrite_ = true;
    lineEdit()->setText(QString::number(reported_));
    programWrite_ = false;
  }
  // A restored number can lie outside bounds set since its report: with 40 reported and the
  // maximum lowered to 20, an empty text becomes 40, then 20, and only the 20 is reported.
  const int value = CurrentNumber();
  if (Clamp(value) != value) {
    SetValue(value);
  } else if (value != reported_) {
    Report();  // typed while the bounds were narrower
  }
}

void TCSpinEdit::stepBy(int steps) {
  RunHandler([this, steps] {
    // Widened first, because one step up from INT_MAX would overflow an int.
    const long long target = static_cast<long long>(CurrentNumber()) + steps;
    SetValue(static_cast<int>(std::clamp<long long>(target, INT_MIN, INT_MAX)));
  });
}

QValidator::State TCSpinEdit::validate(QString& input, int& /*pos*/) const {
  // An empty text and a lone "-" pass, and the bounds are not checked, since typing goes through
  // such texts on its way to a value.
  static const QRegularExpression integer(
      QStringLiteral("^-?[0-9]{0,%1}$").arg(kMaxDigits));
  return integer.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled TCSpinEdit::stepEnabled() const {
  const int value = CurrentNumber();
  StepEnabled enabled = StepNone;
  if (value < maxValue_) enabled |= StepUpEnabled;
  if (value > minValue_) enabled |= StepDownEnabled;
  return enabled;
}

void TCSpinEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // Steps of 1 here too, like the buttons and the arrow keys.
      if (!isReadOnly()) stepBy(event->key() == Qt::Key_PageUp ? 1 : -1);
      event->accept();
      return;
    case Qt::Key_Enter:
    case Qt::Key_Return:
      RunHandler([this] { Confirm(); });
      break;
    default:
      break;
  }
  QAbstractSpinBox::keyPressEvent(event);
}

void TCSpinEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusOutEvent(event);
  RunHandler([this] { Confirm(); });
}

}  // namespace vestrin::app
