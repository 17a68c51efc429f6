#pragma once
// The dialog of "Размер…": how the result is brought to its final size
// ("Нет", "Вписать в", "Ровно"), the width and height, and a list of common
// phone screens that fills them in.

#include <QDialog>

#include "compose/compose_settings.h"

class QDialogButtonBox;
class QListWidget;
class QListWidgetItem;
class QLabel;

namespace vestrin::app {

class TCSpinEdit;
class TRadioGroup;

// Common phone screens, width × height.
struct PhoneScreenSize {
  int width;
  int height;
};
inline constexpr PhoneScreenSize kPhoneScreens[] = {{96, 65}, {101, 80}, {128, 128}, {128, 160}, {176, 208}};

class TFormScale : public QDialog {
  Q_OBJECT

 public:
  explicit TFormScale(const ScaleSetting& current, QWidget* parent = nullptr);

  // The setting as the controls show it.
  ScaleSetting Setting();

  TRadioGroup* RGScale;     // "Нет", "Вписать в", "Ровно"
  QLabel* LScaleW;
  TCSpinEdit* CSEScaleW;    // 1..kMaxScaleSide
  QLabel* LScaleH;
  TCSpinEdit* CSEScaleH;
  QLabel* LScreens;
  QListWidget* LBScreens;   // picking a screen sets width and height
  QDialogButtonBox* BBScale;

 private:
  void ScreenPicked(QListWidgetItem* item);
  void UpdateEnabled();
};

}  // namespace vestrin::app
