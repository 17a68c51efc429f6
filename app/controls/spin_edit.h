#pragma once
// An integer edit with up and down buttons and bounds.
//
// Value reads the integer in the text; a text that is not an integer reads
// as MinValue and is replaced by it. Writing Value brings it into
// MinValue..MaxValue and puts it into the text. MinValue and MaxValue are
// plain settings: writing them leaves Value alone. OnChange runs at every
// change of the text: typing, stepping, or a program write that changes it.
// Typed text is brought into the bounds when the focus leaves the control.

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

  // The edit inside, where the user types.
  using QAbstractSpinBox::lineEdit;

  void stepBy(int steps) override;

  // At most this many digits can be typed, so every sum of values fits an int.
  static constexpr int kMaxDigits = 7;

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  StepEnabled stepEnabled() const override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::optional<int> ParsedValue() const;
  int Clamp(int value) const;

  int minValue_ = 0;
  int maxValue_ = 0;
  bool programWrite_ = false;
};

}  // namespace vestrin::app
