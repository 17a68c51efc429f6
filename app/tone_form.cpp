/*
 * Runs the tone dialog and reports each new setting while it is open. The spins and check boxes
 * hold the setting, and the sliders only mirror the spins. Changes by the user and by code both
 * pass through Report(), which drops repeats and stays silent while SetSetting() writes several
 * controls. Each slider must be paired with its spin before the first SetSetting(), since it gets
 * its position through the spin.
 */
#include "app/tone_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include "app/controls/spin_edit.h"

namespace vestrin::app {

namespace {

// Shared by sliders and spins: with equal ranges, a value passed from one to the other always
// fits.
constexpr int kToneLimit = 100;

QSlider* ToneSlider(QWidget* parent, const char* name) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(QString::fromLatin1(name));
  slider->setRange(-kToneLimit, kToneLimit);
  slider->setSingleStep(1);
  slider->setPageStep(10);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setTickInterval(50);
  slider->setMinimumWidth(200);
  return slider;
}

TCSpinEdit* ToneSpin(QWidget* parent, const char* name) {
  auto* spin = new TCSpinEdit(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->SetMinValue(-kToneLimit);
  spin->SetMaxValue(kToneLimit);
  spin->SetValue(0);
  return spin;
}

}  // namespace

TFormTone::TFormTone(const ToneSetting& current, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormTone"));
  setWindowTitle(tr("Тон результата"));

  LBright = new QLabel(tr("Яркость:"), this);
  LBright->setObjectName(QStringLiteral("LBright"));
  TBBright = ToneSlider(this, "TBBright");
  CSEBright = ToneSpin(this, "CSEBright");
  LBright->setBuddy(TBBright);
  LContrast = new QLabel(tr("Контраст:"), this);
  LContrast->setObjectName(QStringLiteral("LContrast"));
  TBContrast = ToneSlider(this, "TBContrast");
  CSEContrast = ToneSpin(this, "CSEContrast");
  LContrast->setBuddy(TBContrast);

  CBAutoLevels = new QCheckBox(tr("Автоуровни"), this);
  CBAutoLevels->setObjectName(QStringLiteral("CBAutoLevels"));
  CBAutoLevels->setToolTip(
      tr("Самые тёмные и самые светлые 0,5 % точек всей анимации становятся чёрными и белыми, одинаково во всех кадрах"));
  CBInvert = new QCheckBox(tr("Инвертировать"), this);
  CBInvert->setObjectName(QStringLiteral("CBInvert"));
  CBInvert->setToolTip(tr("Заменить каждый цвет противоположным"));

  BToneReset = new QPushButton(tr("Сбросить"), this);
  BToneReset->setObjectName(QStringLiteral("BToneReset"));
  BToneReset->setToolTip(tr("Выключить все настройки тона"));
  // Push buttons in a QDialog are auto-default, so Enter could press this one while it has the
  // focus and wipe the setting instead of confirming the dialog.
  BToneReset->setAutoDefault(false);
  // The empty braces make a default ToneSetting, so its member defaults decide what a reset means.
  connect(BToneReset, &QPushButton::clicked, this, [this] { SetSetting({}); });

  BBTone = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  BBTone->setObjectName(QStringLiteral("BBTone"));
  BBTone->button(QDialogButtonBox::Ok)->setText(tr("ОК"));
  BBTone->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
  connect(BBTone, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(BBTone, &QDialogButtonBox::rejected, this, &QDialog::reject);

  Pair(TBBright, CSEBright);
  Pair(TBContrast, CSEContrast);
  connect(CBAutoLevels, &QCheckBox::toggled, this, [this] { Report(); });
  connect(CBInvert, &QCheckBox::toggled, this, [this] { Report(); });

  auto* layout = new QGridLayout(this);
  layout->addWidget(LBright, 0, 0);
  layout->addWidget(TBBright, 0, 1);
  layout->addWidget(CSEBright, 0, 2);
  layout->addWidget(LContrast, 1, 0);
  layout->addWidget(TBContrast, 1, 1);
  layout->addWidget(CSEContrast, 1, 2);
  layout->addWidget(CBAutoLevels, 2, 0, 1, 3);
  layout->addWidget(CBInvert, 3, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BToneReset);
  buttons->addStretch();
  buttons->addWidget(BBTone);
  layout->addLayout(buttons, 4, 0, 1, 3);

  // Comes after the pairing, so that the sliders follow the spins. OnChange is still empty here:
  // the starting setting is noted in reported_ without anyone being called, and only later
  // differences are reported.
  SetSetting(current);
}

void TFormTone::Pair(QSlider* slider, TCSpinEdit* spin) {
  // The slider writes the spin, whose change moves the slider back to the
  // same value (no further signal) and reports.
  connect(slider, &QSlider::valueChanged, spin, [spin](int value) { spin->SetValue(value); });
  // Dragging the slider to 30 sets the spin to 30, and this handler then finds the slider already
  // there. Typing 30 into the spin moves the slider with its signals blocked, so it does not write
  // to the spin again. Both ways lead to Report().
  spin->OnChange = [this, slider, spin](QObject* /*sender*/) {
    const QSignalBlocker quiet(slider);
    slider->setValue(spin->Value());
    Report();
  };
}

ToneSetting TFormTone::Setting() {
  ToneSetting setting;
  setting.brightness = CSEBright->Value();
  setting.contrast = CSEContrast->Value();
  setting.autoLevels = CBAutoLevels->isChecked();
  setting.invert = CBInvert->isChecked();
  return setting;
}

// Without writing_, going from brightness 10 and contrast 5 to zeros would first report 0 and 5, a
// setting nobody chose. The controls are written silently, and one Report() at the end compares
// the final state with the last one reported.
void TFormTone::SetSetting(const ToneSetting& setting) {
  writing_ = true;
  CSEBright->SetValue(setting.brightness);
  CSEContrast->SetValue(setting.contrast);
  CBAutoLevels->setChecked(setting.autoLevels);
  CBInvert->setChecked(setting.invert);
  writing_ = false;
  Report();
}

void TFormTone::Report() {
  if (writing_) return;
  const ToneSetting setting = Setting();
  if (setting == reported_) return;
  // Stored before the callback runs, so if OnChange leads back here with the same setting, the
  // comparison above ends it.
  reported_ = setting;
  if (OnChange) OnChange(setting);
}

}  // namespace vestrin::app
