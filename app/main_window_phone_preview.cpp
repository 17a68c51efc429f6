// "&Результат" → "&Просмотр…": the phone preview window and what it follows.

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "app/controls/radio_group.h"
#include "app/controls/spin_edit.h"
#include "app/main_window.h"
#include "app/phone_preview_window.h"

namespace vestrin::app {

void TFormM7Main::MMRPreviewClick(QObject* /*sender*/) {
  if (formPhonePreview_ == nullptr) {
    formPhonePreview_ = new TFormPhonePreview(*document_, [this] { return CurrentExportSettings(); }, this);
    ConnectPhonePreview();
  }
  formPhonePreview_->show();
  formPhonePreview_->raise();
  formPhonePreview_->activateWindow();
}

void TFormM7Main::ConnectPhonePreview() {
  TFormPhonePreview* preview = formPhonePreview_;
  const auto changed = [preview] { preview->SettingsChanged(); };
  for (TRadioGroup* group : {RGColor, RGFmt, RGPack}) {
    for (int i = 0; i < group->Items().size(); ++i) connect(group->Button(i), &QRadioButton::toggled, preview, changed);
  }
  for (TCSpinEdit* spin : {CSEUp, CSELeft, CSERight, CSEDown, SpinEit, CSECycles, CSEPause}) {
    connect(spin, &TCSpinEdit::Changed, preview, changed);
  }
  for (QCheckBox* box : {CBFull, CBGoodL}) connect(box, &QCheckBox::toggled, preview, changed);
  // The background colour changes only in the colour command, the scale
  // and dithering in their menu items; these run after their handlers.
  connect(BColor, &QPushButton::clicked, preview, changed);
  connect(MMRColorB, &QAction::triggered, preview, changed);
  // The scale and dithering settings live in "Результат" alone.
  for (QAction* item : {MMRSize, MMRDitherNone, MMRDitherOrdered, MMRDitherFloyd, MMRDitherAtkinson,
                        MMRDitherBlueNoise}) {
    connect(item, &QAction::triggered, preview, changed);
  }
}

}  // namespace vestrin::app
