/*
 * Builds the dialog for the result's final size and turns its controls into a ScaleSetting. The
 * constructor fills the controls from the current setting, and Setting() reads them back on
 * demand, so the controls themselves hold the state. Clicks in the mode group and picks in the
 * screen list both end in UpdateEnabled(), which ties the size fields to the chosen mode.
 */
#include "app/scale_form.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/controls/radio_group.h"
#include "app/controls/spin_edit.h"

namespace vestrin::app {

namespace {

TCSpinEdit* SideSpin(QWidget* parent, const char* name, int value) {
  auto* spin = new TCSpinEdit(parent);
  spin->setObjectName(QString::fromLatin1(name));
  spin->SetMinValue(1);
  spin->SetMaxValue(kMaxScaleSide);
  spin->SetValue(value);
  return spin;
}

}  // namespace

// The widgets are children of the dialog, which deletes them with itself; the public pointers are
// valid only as long as it lives.
TFormScale::TFormScale(const ScaleSetting& current, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormScale"));
  setWindowTitle(tr("Размер результата"));

  RGScale = new TRadioGroup(this);
  RGScale->setObjectName(QStringLiteral("RGScale"));
  RGScale->setTitle(tr("Размер"));
  RGScale->SetItems({tr("Нет: как собран кадр"), tr("Вписать в размер, сохраняя пропорции"), tr("Ровно этот размер")});
  RGScale->setMinimumHeight(90);
  // The cast needs the values of ScaleMode to follow the order of the items above. Setting() maps
  // positions back to modes, so a new or moved item means changing both places.
  RGScale->SetItemIndex(static_cast<int>(current.mode));
  // UpdateEnabled() touches labels and spins that are created further down, so it must not run
  // before they exist; the constructor calls it as its last step.
  RGScale->OnClick = [this](QObject*) { UpdateEnabled(); };

  LScaleW = new QLabel(tr("Ширина:"), this);
  LScaleW->setObjectName(QStringLiteral("LScaleW"));
  CSEScaleW = SideSpin(this, "CSEScaleW", current.width);
  LScaleW->setBuddy(CSEScaleW);
  LScaleH = new QLabel(tr("Высота:"), this);
  LScaleH->setObjectName(QStringLiteral("LScaleH"));
  CSEScaleH = SideSpin(this, "CSEScaleH", current.height);
  LScaleH->setBuddy(CSEScaleH);

  LScreens = new QLabel(tr("Экраны телефонов:"), this);
  LScreens->setObjectName(QStringLiteral("LScreens"));
  LBScreens = new QListWidget(this);
  LBScreens->setObjectName(QStringLiteral("LBScreens"));
  for (const PhoneScreenSize& screen : kPhoneScreens) {
    auto* item = new QListWidgetItem(QStringLiteral("%1x%2").arg(screen.width).arg(screen.height), LBScreens);
    // The size travels with the item, so ScreenPicked() needs no parsing of the text: the item
    // "128x160" carries QSize(128, 160).
    item->setData(Qt::UserRole, QSize(screen.width, screen.height));
  }
  LScreens->setBuddy(LBScreens);
  // One pick can raise both signals, a double click for example. That does no harm, because a
  // second run of ScreenPicked() writes the same values.
  connect(LBScreens, &QListWidget::itemClicked, this, &TFormScale::ScreenPicked);
  connect(LBScreens, &QListWidget::itemActivated, this, &TFormScale::ScreenPicked);

  BBScale = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  BBScale->setObjectName(QStringLiteral("BBScale"));
  BBScale->button(QDialogButtonBox::Ok)->setText(tr("ОК"));
  BBScale->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
  connect(BBScale, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(BBScale, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QGridLayout(this);
  layout->addWidget(RGScale, 0, 0, 1, 2);
  layout->addWidget(LScaleW, 1, 0);
  layout->addWidget(CSEScaleW, 1, 1);
  layout->addWidget(LScaleH, 2, 0);
  layout->addWidget(CSEScaleH, 2, 1);
  layout->addWidget(LScreens, 3, 0, 1, 2);
  layout->addWidget(LBScreens, 4, 0, 1, 2);
  layout->addWidget(BBScale, 5, 0, 1, 2);
  UpdateEnabled();
}

ScaleSetting TFormScale::Setting() {
  const int index = RGScale->ItemIndex();
  // Any index but 1 and 2, including -1 for no selection, gives kNone. Width and height are
  // returned in that mode too, so the numbers are not lost while scaling is off.
  const ScaleMode mode = index == 1 ? ScaleMode::kFit : index == 2 ? ScaleMode::kExact : ScaleMode::kNone;
  return {mode, CSEScaleW->Value(), CSEScaleH->Value()};
}

void TFormScale::ScreenPicked(QListWidgetItem* item) {
  if (item == nullptr) return;
  const QSize size = item->data(Qt::UserRole).toSize();
  CSEScaleW->SetValue(size.width());
  CSEScaleH->SetValue(size.height());
  // Picking a screen while the size is off means fitting into it.
  if (RGScale->ItemIndex() == 0) RGScale->SetItemIndex(1);
  // Called directly, so the fields are right whether or not setting the index from code runs
  // OnClick.
  UpdateEnabled();
}

// The screen list stays enabled in every mode, because picking from it is also a way to switch
// scaling on.
void TFormScale::UpdateEnabled() {
  const bool sized = RGScale->ItemIndex() != 0;
  for (QWidget* widget : {static_cast<QWidget*>(LScaleW), static_cast<QWidget*>(CSEScaleW),
                          static_cast<QWidget*>(LScaleH), static_cast<QWidget*>(CSEScaleH)}) {
    widget->setEnabled(sized);
  }
}

}  // namespace vestrin::app
