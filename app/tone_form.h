#pragma once
// The dialog of "Тон…": brightness and contrast (a slider and a spin each),
// automatic levels and invert, as the result is given them before it is
// reduced. Every change is reported at once, so that the previews follow
// while the dialog is open.

#include <QDialog>
#include <functional>

#include "compose/compose_settings.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QSlider;

namespace vestrin::app {

class TCSpinEdit;

class TFormTone : public QDialog {
  Q_OBJECT

 public:
  explicit TFormTone(const ToneSetting& current, QWidget* parent = nullptr);

  // The setting as the controls show it.
  ToneSetting Setting();
  // The controls brought to `setting`; OnChange runs once when that changes
  // what they show.
  void SetSetting(const ToneSetting& setting);

  // After each change of the setting that the controls show.
  std::function<void(const ToneSetting&)> OnChange;

  QLabel* LBright;
  QSlider* TBBright;      // -100..100
  TCSpinEdit* CSEBright;  // -100..100, the slider's value
  QLabel* LContrast;
  QSlider* TBContrast;
  TCSpinEdit* CSEContrast;
  QCheckBox* CBAutoLevels;  // "Автоуровни"
  QCheckBox* CBInvert;      // "Инвертировать"
  QPushButton* BToneReset;  // every control back to off
  QDialogButtonBox* BBTone;

 private:
  // A slider and its spin kept together.
  void Pair(QSlider* slider, TCSpinEdit* spin);
  void Report();

  // The setting last reported; while several controls are written at once,
  // nothing is reported until the last.
  ToneSetting reported_;
  bool writing_ = false;
};

}  // namespace vestrin::app
