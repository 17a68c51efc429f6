// The small control layer the window relies on: the spin edit's Value and
// text rules, the radio group's ItemIndex writes, the scroll bar's clamping.

#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "app/app_setup.h"
#include "app/event_guard.h"
#include "app/controls/radio_group.h"
#include "app/controls/scroll_bar.h"
#include "app/controls/spin_edit.h"

namespace vestrin::app {

class ControlsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void spinValueReadsTheText();
  void spinNonIntegerReadsAsMinValueAndIsReplaced();
  void spinWritesAreClampedAndBoundsAreSettings();
  void spinReportsEveryTextChange();
  void spinStepsWithinBoundsAndConfirmsOnFocusLoss();
  void spinAcceptsOnlyIntegerText();
  void radioItemIndexWriteRunsTheClickHandler();
  void radioUserClickRunsTheHandlerOnlyOnChange();
  void radioItemsFillColumnByColumn();
  void scrollBarClampingCountsAsAChange();
  void scrollBarUserMoveRunsTheHandler();
  void reportTextAppendsAFullStopAfterHigherCharacters();
};

void ControlsTest::spinValueReadsTheText() {
  TCSpinEdit spin;
  spin.SetMinValue(0);
  spin.SetMaxValue(10);
  // Typed text is read as it stands, even outside the bounds.
  spin.lineEdit()->setText(QStringLiteral("70"));
  QCOMPARE(spin.Value(), 70);
  spin.lineEdit()->setText(QStringLiteral("-5"));
  QCOMPARE(spin.Value(), -5);
}

void ControlsTest::spinNonIntegerReadsAsMinValueAndIsReplaced() {
  TCSpinEdit spin;
  spin.SetMinValue(-30000);
  spin.SetMaxValue(30000);
  int changes = 0;
  spin.OnChange = [&](QObject* sender) {
    QCOMPARE(sender, &spin);
    ++changes;
  };
  for (const QString& text : {QString(), QStringLiteral("-")}) {
    spin.lineEdit()->setText(text);  // a user's edit: one change
    changes = 0;
    QCOMPARE(spin.Value(), -30000);
    QCOMPARE(spin.Text(), QStringLiteral("-30000"));
    QCOMPARE(changes, 1);  // the replacement is a change of the text
  }
}

void ControlsTest::spinWritesAreClampedAndBoundsAreSettings() {
  TCSpinEdit spin;
  spin.SetMinValue(0);
  spin.SetMaxValue(15);
  spin.SetValue(99);
  QCOMPARE(spin.Text(), QStringLiteral("15"));
  spin.SetValue(-3);
  QCOMPARE(spin.Text(), QStringLiteral("0"));
  spin.SetValue(7);
  spin.SetMaxValue(2);  // a plain setting: the value stays
  QCOMPARE(spin.Value(), 7);
  spin.SetMinValue(9);
  QCOMPARE(spin.Value(), 7);
}

void ControlsTest::spinReportsEveryTextChange() {
  TCSpinEdit spin;
  spin.SetMinValue(0);
  spin.SetMaxValue(100);
  QStringList seen;
  spin.OnChange = [&](QObject*) { seen << spin.Text(); };
  spin.SetValue(0);  // no change of the text: no report
  QVERIFY(seen.isEmpty());
  spin.SetValue(5);
  spin.SetValue(500);
  QTest::keyClick(&spin, Qt::Key_Backspace);  // the user deletes a digit: "100" becomes "10"
  QCOMPARE(seen, (QStringList{QStringLiteral("5"), QStringLiteral("100"), QStringLiteral("10")}));
}

void ControlsTest::spinStepsWithinBoundsAndConfirmsOnFocusLoss() {
  TCSpinEdit spin;
  spin.SetMinValue(0);
  spin.SetMaxValue(2);
  spin.SetValue(1);
  spin.stepBy(1);
  QCOMPARE(spin.Value(), 2);
  spin.stepBy(1);
  QCOMPARE(spin.Value(), 2);
  spin.stepBy(-5);
  QCOMPARE(spin.Value(), 0);

  QWidget window;
  auto* typed = new TCSpinEdit(&window);
  auto* other = new QLineEdit(&window);
  typed->SetMinValue(0);
  typed->SetMaxValue(10);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  typed->setFocus();
  typed->lineEdit()->setText(QStringLiteral("42"));
  QCOMPARE(typed->Value(), 42);
  other->setFocus();
  QTRY_COMPARE(typed->Text(), QStringLiteral("10"));
}

void ControlsTest::spinAcceptsOnlyIntegerText() {
  TCSpinEdit spin;
  spin.SetMinValue(-30000);
  spin.SetMaxValue(30000);
  spin.lineEdit()->selectAll();
  QTest::keyClicks(&spin, QStringLiteral("-1x2"));
  QCOMPARE(spin.Text(), QStringLiteral("-12"));
  // Seven digits at most, so that sums of values stay in range.
  spin.lineEdit()->selectAll();
  QTest::keyClicks(&spin, QStringLiteral("123456789"));
  QCOMPARE(spin.Text(), QStringLiteral("1234567"));
}

void ControlsTest::radioItemIndexWriteRunsTheClickHandler() {
  TRadioGroup group;
  group.SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  QCOMPARE(group.ItemIndex(), -1);
  int clicks = 0;
  group.OnClick = [&](QObject*) { ++clicks; };
  group.SetItemIndex(2);
  QCOMPARE(group.ItemIndex(), 2);
  QCOMPARE(clicks, 1);
  group.SetItemIndex(2);
  QCOMPARE(clicks, 1);
  group.SetItemIndex(-1);
  QCOMPARE(group.ItemIndex(), -1);
  QCOMPARE(clicks, 2);
}

void ControlsTest::radioUserClickRunsTheHandlerOnlyOnChange() {
  TRadioGroup group;
  group.SetItems({QStringLiteral("a"), QStringLiteral("b")});
  group.SetItemIndex(0);
  QList<int> seen;
  group.OnClick = [&](QObject*) { seen << group.ItemIndex(); };
  group.Button(1)->click();
  group.Button(1)->click();
  group.Button(0)->click();
  QCOMPARE(seen, (QList<int>{1, 0}));
}

void ControlsTest::radioItemsFillColumnByColumn() {
  TRadioGroup group;
  group.resize(217, 65);
  group.SetColumns(3);
  group.SetItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                  QStringLiteral("5")});
  // Two items a column: 1 and 2 in the first, 3 and 4 in the second.
  QCOMPARE(group.Button(1)->x(), group.Button(0)->x());
  QVERIFY(group.Button(1)->y() > group.Button(0)->y());
  QVERIFY(group.Button(2)->x() > group.Button(0)->x());
  QCOMPARE(group.Button(2)->y(), group.Button(0)->y());
  QVERIFY(group.Button(4)->x() > group.Button(2)->x());
}

void ControlsTest::scrollBarClampingCountsAsAChange() {
  TScrollBar bar(Qt::Horizontal);
  QList<int> seen;
  bar.OnChange = [&](QObject*) { seen << bar.Position(); };
  bar.SetMax(49);
  QVERIFY(seen.isEmpty());
  bar.SetPosition(30);
  bar.SetPosition(30);
  bar.SetMax(10);  // Position moves to the nearer bound
  bar.SetPosition(0);
  bar.SetMin(0);
  QCOMPARE(seen, (QList<int>{30, 10, 0}));
  QCOMPARE(bar.singleStep(), 1);
  QCOMPARE(bar.pageStep(), 1);
}

void ControlsTest::scrollBarUserMoveRunsTheHandler() {
  TScrollBar bar(Qt::Vertical);
  bar.SetMax(5);
  int changes = 0;
  bar.OnChange = [&](QObject*) { ++changes; };
  bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QCOMPARE(bar.Position(), 1);
  QCOMPARE(changes, 1);
}

void ControlsTest::reportTextAppendsAFullStopAfterHigherCharacters() {
  const std::pair<std::string, std::string> cases[] = {
      {"Stream read error", "Stream read error."},
      {"List index out of bounds (9)", "List index out of bounds (9)"},  // ")" sorts before "."
      {"Cannot open file a.gif", "Cannot open file a.gif."},
      {"Done.", "Done."},
      {"Ends with a space ", "Ends with a space "},
      {"Скорректировать?", "Скорректировать?."},  // "?" sorts after "."
      {"Неверное число цветов; должно быть степенью числа 2", "Неверное число цветов; должно быть степенью числа 2."},
      {"Ошибка", "Ошибка."},
      {"", ""},
  };
  for (const auto& [message, shown] : cases) QCOMPARE(ReportText(message), shown);
}

}  // namespace vestrin::app

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  vestrin::app::ConfigureApplication(application);
  vestrin::app::ControlsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "controls_test.moc"
