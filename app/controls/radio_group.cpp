/*
 * Keeps a row of radio buttons in an exclusive QButtonGroup, where a button's id is its index in
 * buttons_. User clicks arrive through idToggled; writes by the program go through Select(), which
 * silences that path, and SetItemIndex() then calls OnClick itself. Either way one change of
 * selection gives one OnClick.
 */
#include "app/controls/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <algorithm>

#include "app/event_guard.h"

namespace vestrin::app {

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
  group_->setExclusive(true);
  // A move from item 0 to item 2 sends two signals, one for the button switched off and one for
  // the button switched on. The tab stop is brought up to date at both and also for program
  // writes; OnClick runs for the second alone.
  connect(group_, &QButtonGroup::idToggled, this, [this](int /*id*/, bool checked) {
    UpdateTabStop();
    if (!checked || programWrite_ || !OnClick) return;
    RunHandler([this] { OnClick(this); });
  });
}

void TRadioGroup::SetItems(const QStringList& items) {
  for (QRadioButton* button : buttons_) delete button;
  buttons_.clear();
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    // The names are built from the group's own object name, which must be set before the items.
    button->setObjectName(objectName() + QStringLiteral("Item%1").arg(i));
    group_->addButton(button, i);
    buttons_.push_back(button);
    button->show();
  }
  UpdateTabStop();
  Arrange();
}

void TRadioGroup::UpdateTabStop() {
  // With nothing selected ItemIndex() is -1, and the first item becomes the tab stop.
  const int stop = std::max(ItemIndex(), 0);
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->setFocusPolicy(static_cast<int>(i) == stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

QStringList TRadioGroup::Items() const {
  QStringList items;
  for (const QRadioButton* button : buttons_) items << button->text();
  return items;
}

void TRadioGroup::SetColumns(int columns) {
  // At least one column, as Arrange() divides by this number.
  columns_ = columns < 1 ? 1 : columns;
  Arrange();
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

bool TRadioGroup::Select(int index) {
  if (index == ItemIndex()) return false;
  programWrite_ = true;
  // An index outside the items clears the selection.
  if (index >= 0 && index < static_cast<int>(buttons_.size())) {
    buttons_[static_cast<std::size_t>(index)]->setChecked(true);
  } else if (QAbstractButton* checked = group_->checkedButton()) {
    // Clearing an exclusive group needs the exclusivity lifted for a moment.
    group_->setExclusive(false);
    checked->setChecked(false);
    group_->setExclusive(true);
  }
  programWrite_ = false;
  return true;
}

void TRadioGroup::SetItemIndex(int index) {
  if (Select(index) && OnClick) OnClick(this);
}

QRadioButton* TRadioGroup::Button(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return nullptr;
  return buttons_[static_cast<std::size_t>(index)];
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  Arrange();
}

void TRadioGroup::Arrange() {
  if (buttons_.empty()) return;
  const int count = static_cast<int>(buttons_.size());
  // Rounded up: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows, so item 3 starts the second
  // column.
  const int perColumn = (count + columns_ - 1) / columns_;
  // The items share the area inside the frame, column by column.
  const QRect area = contentsRect();
  const int columnWidth = std::max(1, (area.width() - 4) / columns_);
  const int rowHeight = std::max(1, area.height() / perColumn);
  for (int i = 0; i < count; ++i) {
    QRadioButton* button = buttons_[static_cast<std::size_t>(i)];
    const int column = i / perColumn;
    const int row = i % perColumn;
    button->setGeometry(area.left() + 4 + column * columnWidth, area.top() + row * rowHeight, columnWidth, rowHeight);
  }
}

}  // namespace vestrin::app
