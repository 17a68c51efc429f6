#pragma once
// An integer edit with up and down buttons and bounds.
//
// Value reads the integer in the text; a text that is not an integer reads
// as MinValue and is replaced by it. Writing Value brings it into
// MinValue..MaxValue and puts it into the text. MinValue and MaxValue are
// plain settings: writing them leaves Value alone.
//
// OnChange reports confirmed values only: a program write or a step that
// changes the text, and typed text once it is an integer within the bounds.
// A lone "-", an empty text or an integer outside the bounds waits without a
// report; Enter or the focus leaving the control confirms it: an integer is
// brought into the bounds, and a text that is no integer gives back the
// value last reported. The buttons, the arrow keys and the page keys step
// by 1; a step from a text that is no integer starts at the value last
// reported.

#include <QAbstractSpinBox>
#include <functional>
#include <optional>

namespace vestrin::app {

class TCSpinEdit : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit TCSpinEdit(QWidget* parent = nullptr);

  // May replace a text that is not an integer, which runs OnChange.
  int Value();
  void SetValue(int value);
  int MinValue() const { return minValue_; }
  void SetMinValue(int value) { minValue_ = value; }
  int MaxValue() const { return maxValue_; }
  void SetMaxValue(int value) { maxValue_ = value; }

  QString Text() const;
  // A program write of the text; OnChange runs when the text changes.
  void SetText(const QString& text);

  std::function<void(QObject* sender)> OnChange;

 signals:
  // Right after OnChange, for anyone else who follows the value.
  void Changed();

 public:

  // The edit inside, where the user types.
  using QAbstractSpinBox::lineEdit;

  void stepBy(int steps) override;

  // At most this many digits can be typed, so every sum of values fits an int.
  static constexpr int kMaxDigits = 7;

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  StepEnabled stepEnabled() const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::optional<int> ParsedValue() const;
  // The integer of the text, or the value last reported while the text is
  // no integer.
  int CurrentNumber() const;
  int Clamp(int value) const;
  void TypedTextChanged();
  // Enter or the focus leaving: typed text becomes a value within the bounds.
  void Confirm();
  void Report();

  int minValue_ = 0;
  int maxValue_ = 0;
  // The value that OnChange last reported (or that a program write set).
  int reported_ = 0;
  bool programWrite_ = false;
};

}  // namespace vestrin::app
