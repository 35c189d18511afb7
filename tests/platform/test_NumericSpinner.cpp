/*
 * Drives a NumericSpinner through its setters, typed keys, steps and focus events, and checks the
 * value it keeps, the text it shows and the signals it raises. The fixture sets one decimal, a 0.1
 * increment, limits 0 to 20 and a " %" unit. It counts beeps through a listener installed in SetUp
 * and cleared in TearDown, so a test can tell a refused entry, which beeps once, from an accepted
 * one. TypeAndLeave acts as a user retyping the field, and the tests read its CommitEdit result as
 * taken or refused. A last test checks that SpinButton raises one signal per arrow click.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "platform/Beep.h"
#include "platform/NumericSpinner.h"
#include "platform/SpinButton.h"

using namespace fenlor;

namespace {

class NumericSpinnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures this, so TearDown clears the listener, leaving no global listener
        // that points at a destroyed fixture.
        SetBeepListener([this] { ++beeps; });
        spinner.SetDecimals(1);
        spinner.SetIncrement(0.1);
        spinner.SetMin(0);
        spinner.SetMax(20);
        spinner.SetUnitText(" %");
    }
    void TearDown() override { SetBeepListener({}); }

    // The user selects the text, types over it and leaves the control.
    bool TypeAndLeave(const QString& text) {
        // Selecting all and then pressing Backspace empties the field, so typing an empty string
        // leaves it blank instead of leaving the old text there.
        spinner.selectAll();
        QTest::keyClick(&spinner, Qt::Key_Backspace);
        QTest::keyClicks(&spinner, text);
        return spinner.CommitEdit();
    }

    NumericSpinner spinner;
    int beeps = 0;
};

}  // namespace

TEST_F(NumericSpinnerTest, ValuesTheProgramSetsAreKeptAsSet) {
    // Beyond either limit, between two steps, with more decimals than shown:
    // kept exactly, shown rounded half away from zero.
    const struct {
        double value;
        const char* shown;
    } cases[] = {{30, "30.0 %"}, {-5, "-5.0 %"}, {19.55, "19.6 %"}, {0.25, "0.3 %"}, {7.04999, "7.0 %"}};
    for (const auto& c : cases) {
        spinner.SetValue(c.value);
        EXPECT_EQ(spinner.Value(), c.value);
        EXPECT_EQ(spinner.Text(), c.shown) << c.value;
    }
    // New limits never move a value already set.
    spinner.SetValue(30);
    // Here the max is below the min and both are below the value. The limits are stored as given
    // and the 30 already held is not clamped.
    spinner.SetMax(10);
    spinner.SetMin(15);
    EXPECT_EQ(spinner.Value(), 30);
}

TEST_F(NumericSpinnerTest, LeavingWithoutTypingKeepsTheValueAndRaisesValidateThenLostFocus) {
    spinner.SetValue(19.55);
    QStringList events;
    QObject::connect(&spinner, &NumericSpinner::Validate, [&](bool&) { events << "Validate"; });
    QObject::connect(&spinner, &NumericSpinner::LostFocus, [&] { events << "LostFocus"; });
    // CommitEdit with nothing typed still raises Validate and then LostFocus, in that order, and
    // reports success.
    EXPECT_TRUE(spinner.CommitEdit());
    EXPECT_EQ(spinner.Value(), 19.55);
    EXPECT_EQ(events, QStringList({"Validate", "LostFocus"}));
}

TEST_F(NumericSpinnerTest, AValidateHandlerCanRefuseTheLeave) {
    bool lost = false;
    // Setting cancel in Validate makes CommitEdit return false and holds back LostFocus. The typed
    // 12.5 is already the value, so refusing the leave does not roll the number back.
    QObject::connect(&spinner, &NumericSpinner::Validate, [](bool& cancel) { cancel = true; });
    QObject::connect(&spinner, &NumericSpinner::LostFocus, [&] { lost = true; });
    EXPECT_FALSE(TypeAndLeave("12.5"));
    EXPECT_EQ(spinner.Value(), 12.5);
    EXPECT_FALSE(lost);
}

TEST_F(NumericSpinnerTest, TypedNumbersWithinTheLimitsAreTaken) {
    // "7 %" shows that typed text may carry the unit. "0" and "20" show that both limits are
    // inclusive.
    for (const auto& [typed, value] : {std::pair{"12.5", 12.5}, {"0", 0.0}, {"20", 20.0}, {"7 %", 7.0}}) {
        EXPECT_TRUE(TypeAndLeave(typed)) << typed;
        EXPECT_EQ(spinner.Value(), value) << typed;
    }
    EXPECT_EQ(beeps, 0);
}

TEST_F(NumericSpinnerTest, TypedTextPastALimitOrNotANumberIsRefusedAndTheValueKept) {
    spinner.SetValue(5);
    bool validated = false;
    QObject::connect(&spinner, &NumericSpinner::Validate, [&](bool&) { validated = true; });
    // Each of the five refusals beeps once, giving the count of 5 checked below, and none of them
    // reaches Validate.
    for (const char* typed : {"20.1", "-1", "", "-", "."}) {
        EXPECT_FALSE(TypeAndLeave(typed)) << typed;
        EXPECT_EQ(spinner.Value(), 5) << typed;
        EXPECT_EQ(spinner.Text(), "5.0 %") << typed;
    }
    EXPECT_EQ(beeps, 5);
    EXPECT_FALSE(validated);
}

TEST_F(NumericSpinnerTest, KeysThatMakeNoNumberAreNotTakenAtAll) {
    spinner.SetValue(5);
    // Letters, a second point and a second decimal never reach the box.
    for (const char* typed : {"abc", "1.2.3", "1.23", "1e5"}) {
        spinner.selectAll();
        QTest::keyClicks(&spinner, typed);
        const QString text = spinner.Text();
        EXPECT_FALSE(text.contains('a') || text.contains('e') || text.count('.') > 1) << typed << " " << text.toStdString();
        // Setting the value again restores the shown text before the next attempt.
        spinner.SetValue(5);
    }
    // A pasted value outside the limits stays in the box only until it is refused.
    spinner.findChild<QLineEdit*>()->setText("250");
    EXPECT_FALSE(spinner.CommitEdit());
    EXPECT_EQ(spinner.Value(), 5);
}

TEST_F(NumericSpinnerTest, StepsLandOnTheGridAndStopAtTheLimits) {
    // A step first snaps onto the 0.1 grid: 19.55 goes up to 19.6 and down to 19.5. From 30, above
    // the max, a down step lands on 20 and an up step leaves it. From -3, below the min, an up
    // step lands on 0 and a down step leaves it. Ten steps from 5 give 6.
    const struct {
        double from;
        int steps;
        double to;
    } cases[] = {
        {19.5, 1, 19.6},  {19.55, 1, 19.6}, {19.55, -1, 19.5}, {0.2, 1, 0.3},   {19.95, 1, 20},
        {20, 1, 20},      {0, -1, 0},       {0.05, -1, 0},     {5, 10, 6},      {30, -1, 20},
        {30, 1, 30},      {-3, 1, 0},       {-3, -1, -3},
    };
    for (const auto& c : cases) {
        spinner.SetValue(c.from);
        spinner.stepBy(c.steps);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, since 0.1 has no exact binary
        // form.
        EXPECT_DOUBLE_EQ(spinner.Value(), c.to) << c.from << " by " << c.steps;
    }
}

TEST_F(NumericSpinnerTest, ArrowKeysStepAndTheArrowsFollowTheLimits) {
    spinner.SetValue(19.9);
    QTest::keyClick(&spinner, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(spinner.Value(), 20);
    QTest::keyClick(&spinner, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(spinner.Value(), 20);
    QTest::keyClick(&spinner, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(spinner.Value(), 19.9);
    // Limits that leave no room step nothing.
    spinner.SetMin(60);
    spinner.SetMax(23.5);
    spinner.SetValue(20.9);
    spinner.stepBy(1);
    spinner.stepBy(-1);
    EXPECT_DOUBLE_EQ(spinner.Value(), 20.9);
}

TEST_F(NumericSpinnerTest, TextTypedBeforeAStepIsTakenFirst) {
    spinner.SetValue(5);
    spinner.selectAll();
    QTest::keyClicks(&spinner, "12.3");
    // stepBy first takes the pending text 12.3 and steps from it, giving 12.4 rather than 5.1.
    spinner.stepBy(1);
    EXPECT_DOUBLE_EQ(spinner.Value(), 12.4);
}

TEST_F(NumericSpinnerTest, ZeroShowsItsOwnTextWhichCanBeTypedBack) {
    // While the value is 0, the zero text replaces the whole display, unit included.
    spinner.SetZeroText("Disabled");
    spinner.SetValue(0);
    EXPECT_EQ(spinner.Text(), "Disabled");
    spinner.stepBy(1);
    EXPECT_EQ(spinner.Text(), "0.1 %");
    // Typing the zero text back is accepted as the value 0.
    EXPECT_TRUE(TypeAndLeave("Disabled"));
    EXPECT_EQ(spinner.Value(), 0);
    EXPECT_EQ(spinner.Text(), "Disabled");
}

TEST_F(NumericSpinnerTest, DecimalsAndUnitChangeOnlyTheText) {
    spinner.SetValue(2.345);
    // 2.345 shows as 2.35 with two decimals and as 2 with none, while Value() keeps every digit.
    spinner.SetDecimals(2);
    spinner.SetUnitText(" ppm");
    EXPECT_EQ(spinner.Text(), "2.35 ppm");
    spinner.SetDecimals(0);
    EXPECT_EQ(spinner.Text(), "2 ppm");
    EXPECT_EQ(spinner.Value(), 2.345);
}

TEST_F(NumericSpinnerTest, LeavingTheControlCommitsButAnotherWindowTakingTheFocusDoesNot) {
    int commits = 0;
    QObject::connect(&spinner, &NumericSpinner::LostFocus, [&] { ++commits; });
    // A focus-out with ActiveWindowFocusReason does not commit. A Tab focus-out does commit, and
    // takes the typed 3.5.
    QFocusEvent toOtherWindow(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&spinner, &toOtherWindow);
    EXPECT_EQ(commits, 0);
    spinner.selectAll();
    QTest::keyClicks(&spinner, "3.5");
    QFocusEvent tabbedAway(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&spinner, &tabbedAway);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(spinner.Value(), 3.5);
}

TEST_F(NumericSpinnerTest, EnterTakesTheTypedNumberWithoutLeaving) {
    bool validated = false;
    QObject::connect(&spinner, &NumericSpinner::Validate, [&](bool&) { validated = true; });
    spinner.selectAll();
    QTest::keyClicks(&spinner, "4.4");
    // Return takes the typed 4.4 without raising Validate.
    QTest::keyClick(&spinner, Qt::Key_Return);
    EXPECT_EQ(spinner.Value(), 4.4);
    EXPECT_FALSE(validated);
}

TEST(SpinButton, EachArrowRaisesItsOwnEvent) {
    SpinButton arrows;
    // Resizing and showing give the arrows real geometry, so the test can check that the up arrow
    // sits wholly above the down arrow.
    arrows.resize(16, 22);
    arrows.show();
    QStringList events;
    QObject::connect(&arrows, &SpinButton::SpinUp, [&] { events << "up"; });
    QObject::connect(&arrows, &SpinButton::SpinDown, [&] { events << "down"; });
    arrows.UpArrow()->click();
    arrows.DownArrow()->click();
    arrows.DownArrow()->click();
    EXPECT_EQ(events, QStringList({"up", "down", "down"}));
    EXPECT_LT(arrows.UpArrow()->geometry().bottom(), arrows.DownArrow()->geometry().top());
}
