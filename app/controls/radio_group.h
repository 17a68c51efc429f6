#pragma once
// A captioned group of radio items in columns, filled column by column.
// ItemIndex reads the selected item (-1 for none); writing it selects that
// item and runs OnClick just as a user's click does. A click that changes the
// selection runs OnClick; a click on the selected item changes nothing.
// The group is one tab stop: Tab lands on the selected item (the first when
// none is), and the arrow keys move the selection between the items.

#include <QGroupBox>
#include <QStringList>
#include <functional>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace vestrin::app {

class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit TRadioGroup(QWidget* parent = nullptr);

  void SetItems(const QStringList& items);
  QStringList Items() const;
  int Columns() const { return columns_; }
  void SetColumns(int columns);

  int ItemIndex() const;
  void SetItemIndex(int index);

  // The radio button of item i, for tests and tools.
  QRadioButton* Button(int index) const;

  std::function<void(QObject* sender)> OnClick;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Arrange();
  bool Select(int index);
  // Only the selected item (or the first) takes the focus by Tab.
  void UpdateTabStop();

  QButtonGroup* group_;
  std::vector<QRadioButton*> buttons_;
  int columns_ = 1;
  bool programWrite_ = false;
};

}  // namespace vestrin::app
