#pragma once
// A captioned group box. Disabling it makes every control inside it
// unavailable to the user; enabling it gives them back their own state.

#include <QGroupBox>

namespace vestrin::app {

class TGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  TGroupBox(const QString& caption, QWidget* parent = nullptr);
};

}  // namespace vestrin::app
