// The small control layer the window relies on: the spin edit's Value and
// text rules, the radio group's ItemIndex writes, the scroll bar's clamping.

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "app/app_setup.h"
#include "app/event_guard.h"
#include "app/controls/radio_group.h"
#include "app/controls/scroll_bar.h"
#include "app/controls/spin_edit.h"

namespace vestrin::app {

// Drives three controls without the main window, partly through their own setters and partly
// through simulated keys, clicks and focus changes. In most tests a handler in OnChange or OnClick
// counts or records what is reported, so a change reported twice or not at all fails as surely as
// a wrong value. The handlers capture local variables by reference, so a control must not report
// after those are gone. The last test checks the text rule of ReportText() instead of a control.
class ControlsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void spinValueReadsTheText();
  void spinNonIntegerReadsAsMinValueAndIsReplaced();
  void spinWritesAreClampedAndBoundsAreSettings();
  void spinReportsWritesStepsAndTypedValues();
  void spinReportsOnlyConfirmedValues();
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
  // Writing to the line edit goes round SetValue(), which would have clamped the 70 to 10.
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
    // Setting the text was itself reported, so the count starts again and covers just what reading
    // Value() causes.
    changes = 0;
    // Reading has a side effect here: Value() finds no integer, writes MinValue into the edit and
    // so runs OnChange. Code that reads the value inside a handler has to reckon with this.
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
  // The minimum is now above the maximum and 7 lies outside both, yet a setter of a bound does not
  // touch the value.
  spin.SetMinValue(9);
  QCOMPARE(spin.Value(), 7);
}

void ControlsTest::spinReportsWritesStepsAndTypedValues() {
  TCSpinEdit spin;
  spin.SetMinValue(0);
  spin.SetMaxValue(100);
  QStringList seen;
  spin.OnChange = [&](QObject*) { seen << spin.Text(); };
  spin.SetValue(0);  // no change of the text: no report
  QVERIFY(seen.isEmpty());
  spin.SetValue(5);
  // Reported once, with the clamped text "100"; the 500 is never seen by the handler.
  spin.SetValue(500);
  QTest::keyClick(&spin, Qt::Key_Backspace);  // the user deletes a digit: "100" becomes "10"
  QCOMPARE(seen, (QStringList{QStringLiteral("5"), QStringLiteral("100"), QStringLiteral("10")}));
}

void ControlsTest::spinReportsOnlyConfirmedValues() {
  // Typed text is reported once it is an integer within the bounds; a lone
  // "-", an empty text or an integer outside waits for Enter or the focus
  // leaving, which bring it into the bounds or give back the last value.
  using Act = std::function<void(TCSpinEdit& spin, QWidget& other)>;
  // The helpers build actions to be run later, so they capture keys and inner actions by value:
  // the temporaries in the table are gone by then.
  const auto type = [](const QString& keys) {
    return [keys](TCSpinEdit& spin, QWidget&) { QTest::keyClicks(&spin, keys); };
  };
  // Joins two actions; nesting it gives longer chains, such as the three page keys.
  const auto then = [](Act first, Act second) {
    return [first, second](TCSpinEdit& spin, QWidget& other) {
      first(spin, other);
      second(spin, other);
    };
  };
  const auto key = [](Qt::Key pressed) {
    return [pressed](TCSpinEdit& spin, QWidget&) { QTest::keyClick(&spin, pressed); };
  };
  // Leaving is a real change of focus to the second widget, which is why the window has to be
  // active.
  const Act leave = [](TCSpinEdit&, QWidget& other) { other.setFocus(Qt::TabFocusReason); };
  const Act none = [](TCSpinEdit&, QWidget&) {};
  struct Case {
    const char* name;
    int minValue;
    int maxValue;
    Act act;
    QStringList reports;
    QString text;
  };
  // Each case starts at 7 with the text selected, so the first key replaces it. With bounds 0 to
  // 255, typing "300" reports "3" and "30", then holds back "300" until Enter turns it into 255.
  // With -30000 to 30000, "-40000" reports "-4" to "-4000", while the lone "-" before and the full
  // number after wait. A step from "-" counts from the kept 7 and gives 8.
  const Case cases[] = {
      {"lone minus waits", -30000, 30000, type(QStringLiteral("-")), {}, QStringLiteral("-")},
      {"lone minus, Enter gives back the value", -30000, 30000,
       then(type(QStringLiteral("-")), key(Qt::Key_Return)), {}, QStringLiteral("7")},
      {"empty text, leaving gives back the value", -30000, 30000, then(key(Qt::Key_Delete), leave), {},
       QStringLiteral("7")},
      {"negative number taken as typed", -30000, 30000, then(type(QStringLiteral("-5")), key(Qt::Key_Enter)),
       {QStringLiteral("-5")}, QStringLiteral("-5")},
      {"too large: waits, Enter brings it into the bounds", 0, 255,
       then(type(QStringLiteral("300")), key(Qt::Key_Return)),
       {QStringLiteral("3"), QStringLiteral("30"), QStringLiteral("255")}, QStringLiteral("255")},
      {"too small: waits", -30000, 30000, type(QStringLiteral("-40000")),
       {QStringLiteral("-4"), QStringLiteral("-40"), QStringLiteral("-400"), QStringLiteral("-4000")},
       QStringLiteral("-40000")},
      {"too small: leaving brings it into the bounds", -30000, 30000, then(type(QStringLiteral("-40000")), leave),
       {QStringLiteral("-4"), QStringLiteral("-40"), QStringLiteral("-400"), QStringLiteral("-4000"),
        QStringLiteral("-30000")},
       QStringLiteral("-30000")},
      {"a step from a lone minus starts at the last value", -30000, 30000,
       then(type(QStringLiteral("-")), key(Qt::Key_Up)), {QStringLiteral("8")}, QStringLiteral("8")},
      {"page keys step by 1", 0, 255,
       then(key(Qt::Key_PageUp), then(key(Qt::Key_PageUp), key(Qt::Key_PageDown))),
       {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("8")}, QStringLiteral("8")},
      {"arrow keys step by 1", 0, 255, then(key(Qt::Key_Down), key(Qt::Key_Down)),
       {QStringLiteral("6"), QStringLiteral("5")}, QStringLiteral("5")},
      {"nothing typed, leaving reports nothing", 0, 255, leave, {}, QStringLiteral("7")},
      {"nothing done", 0, 255, none, {}, QStringLiteral("7")},
  };
  for (const Case& c : cases) {
    // A new window for each case, so that no confirmed value or focus is carried over. It owns
    // both widgets.
    QWidget window;
    auto* spin = new TCSpinEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    spin->SetMinValue(c.minValue);
    spin->SetMaxValue(c.maxValue);
    // Set before the handler is attached, so the 7 is not among the reports.
    spin->SetValue(7);
    window.show();
    QApplication::setActiveWindow(&window);
    // Qt gives the focus to a widget only in the active window; without the wait the keys would
    // arrive but leaving would do nothing.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    spin->setFocus(Qt::TabFocusReason);
    spin->lineEdit()->selectAll();
    QStringList reports;
    spin->OnChange = [&](QObject*) { reports << spin->Text(); };
    c.act(*spin, *other);
    QVERIFY2(reports == c.reports, qPrintable(QStringLiteral("%1: %2").arg(c.name, reports.join(' '))));
    QVERIFY2(spin->Text() == c.text, qPrintable(QStringLiteral("%1: %2").arg(c.name, spin->Text())));
    // A handler left in place would write to a destroyed list.
    spin->OnChange = nullptr;  // the window goes before `reports`; its close confirms the text
  }
}

void ControlsTest::spinStepsWithinBoundsAndConfirmsOnFocusLoss() {
  TCSpinEdit spin;
  spin.SetMinValue(0);
  spin.SetMaxValue(2);
  spin.SetValue(1);
  spin.stepBy(1);
  QCOMPARE(spin.Value(), 2);
  // At the maximum a further step changes nothing, and a step too long, as the -5 below, stops at
  // the bound.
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
  // Even with the focus in the edit, reading 42 does not clamp it; that happens when the focus
  // leaves.
  QCOMPARE(typed->Value(), 42);
  other->setFocus();
  // The focus change may need the event loop, so the comparison is repeated until it holds or
  // times out.
  QTRY_COMPARE(typed->Text(), QStringLiteral("10"));
}

void ControlsTest::spinAcceptsOnlyIntegerText() {
  TCSpinEdit spin;
  spin.SetMinValue(-30000);
  spin.SetMaxValue(30000);
  spin.lineEdit()->selectAll();
  // The "x" is refused and typing goes on after it, which leaves "-12".
  QTest::keyClicks(&spin, QStringLiteral("-1x2"));
  QCOMPARE(spin.Text(), QStringLiteral("-12"));
  // Seven digits at most, so that sums of values stay in range.
  spin.lineEdit()->selectAll();
  QTest::keyClicks(&spin, QStringLiteral("123456789"));
  // Far above the maximum of 30000 and still accepted: typing is limited by the number of digits,
  // the bounds come in at confirmation.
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
  // Writing the index it already has is not a change and runs nothing.
  group.SetItemIndex(2);
  QCOMPARE(clicks, 1);
  // Taking the choice away is a change like any other.
  group.SetItemIndex(-1);
  QCOMPARE(group.ItemIndex(), -1);
  QCOMPARE(clicks, 2);
}

void ControlsTest::radioUserClickRunsTheHandlerOnlyOnChange() {
  TRadioGroup group;
  group.SetItems({QStringLiteral("a"), QStringLiteral("b")});
  group.SetItemIndex(0);
  QList<int> seen;
  // The handler reads the index itself, so the test also shows that ItemIndex() is up to date when
  // OnClick runs.
  group.OnClick = [&](QObject*) { seen << group.ItemIndex(); };
  group.Button(1)->click();
  // A second click on the chosen button is not reported.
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
  // Five items in three columns need two rows, so the fifth stands alone in the third column.
  QVERIFY(group.Button(4)->x() > group.Button(2)->x());
}

void ControlsTest::scrollBarClampingCountsAsAChange() {
  TScrollBar bar(Qt::Horizontal);
  QList<int> seen;
  bar.OnChange = [&](QObject*) { seen << bar.Position(); };
  // The position is 0 and stays within the bounds, so there is nothing to report.
  bar.SetMax(49);
  QVERIFY(seen.isEmpty());
  bar.SetPosition(30);
  bar.SetPosition(30);
  // From 30 to 10, reported like a write of the position.
  bar.SetMax(10);  // Position moves to the nearer bound
  bar.SetPosition(0);
  bar.SetMin(0);
  QCOMPARE(seen, (QList<int>{30, 10, 0}));
  QCOMPARE(bar.singleStep(), 1);
  // Qt's own default for a page step is 10, so the control has to set this.
  QCOMPARE(bar.pageStep(), 1);
}

void ControlsTest::scrollBarUserMoveRunsTheHandler() {
  TScrollBar bar(Qt::Vertical);
  bar.SetMax(5);
  int changes = 0;
  bar.OnChange = [&](QObject*) { ++changes; };
  // The same action that Qt triggers for an arrow key or a click on the bar's arrow.
  bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QCOMPARE(bar.Position(), 1);
  QCOMPARE(changes, 1);
}

void ControlsTest::reportTextAppendsAFullStopAfterHigherCharacters() {
  // A full stop is added when the last character sorts after "." (0x2E): "?" is 0x3F and gets one,
  // ")" is 0x29 and a space 0x20, so they do not. "." itself is not higher, and an empty text has
  // no last character. A Cyrillic letter ends in a UTF-8 byte of 0x80 or more, which must count as
  // higher and not as a negative char.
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
  // Widgets need a QApplication, and it has to exist before the first of them is made.
  QApplication application(argc, argv);
  vestrin::app::ConfigureApplication(application);
  vestrin::app::ControlsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "controls_test.moc"
