// The rules a box holds the user's edits to, on a bare line edit: they answer
// each edit in turn however fast the keys come, a refused edit leaves no
// step behind, and a value the program puts in, or shows by an edit, keeps
// the steps before it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include "platform/TypingRules.h"

using namespace fenlor;

namespace {

// A check that keeps digits only, and the texts it warned of.
struct DigitsOnly {
    QStringList warned;
    TypingCheck Check() {
        return {[](const QString& text) {
                    for (const QChar c : text)
                        if (!c.isDigit()) return std::optional<QString>();
                    return std::optional(text);
                },
                [this](const QString& text) { warned << text; }};
    }
};

void Paste(QLineEdit& box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

// Keys that arrive before the window's event loop runs (a fast typist, a busy
// machine) meet the rules in the order they were pressed.
TEST(TypingRules, KeysThatComeAtOnceAreAnsweredInTurn) {
    QLineEdit box;
    CapitaliseTyping(box);
    LimitTyping(box, 6);
    box.show();
    QTest::keyClicks(&box, "ab");
    Paste(box, "cdefgh");
    QTest::keyClicks(&box, "x");
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClicks(&box, "y");
    QApplication::processEvents();
    EXPECT_EQ(box.text(), "ABCDEF");
    box.undo();
    EXPECT_EQ(box.text(), "AB") << "the paste as the rules took it is one step";
    box.undo();
    EXPECT_EQ(box.text(), "");
}

TEST(TypingRules, ARefusedEditLeavesNoStepAndIsToldOnce) {
    QLineEdit box;
    DigitsOnly digits;
    CheckTyping(box, digits.Check());
    box.setText("7");
    box.show();
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClicks(&box, "12");
    QTest::keyClicks(&box, "a");
    QApplication::processEvents();
    EXPECT_EQ(box.text(), "712");
    EXPECT_EQ(digits.warned, QStringList({"712a"}));
    EXPECT_FALSE(box.isRedoAvailable()) << "nothing of the refused edit to redo";
    box.undo();
    EXPECT_EQ(box.text(), "7");
    box.redo();
    EXPECT_EQ(box.text(), "712");
}

// The program's value shows whole, rules or not; the user's edits of it are
// held to them.
TEST(TypingRules, AValueOfTheProgramIsShownAsItIs) {
    QLineEdit box;
    DigitsOnly digits;
    CapitaliseTyping(box);
    LimitTyping(box, 2);
    CheckTyping(box, digits.Check());
    box.setText("abc");
    EXPECT_EQ(box.text(), "abc");
    box.show();
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QApplication::processEvents();
    EXPECT_EQ(box.text(), "abc");
    EXPECT_EQ(digits.warned, QStringList({"AB"}));
}

TEST(TypingRules, AnAnswerShownByAnEditIsOneStep) {
    QLineEdit box;
    box.show();
    QTest::keyClicks(&box, "12");
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClicks(&box, "x");
    ShowByEdit(box, "x12");
    ShowByEdit(box, "5 ppm");
    EXPECT_EQ(box.text(), "5 ppm");
    box.undo();
    EXPECT_EQ(box.text(), "x12") << "showing the text the box showed made no step";
    box.undo();
    EXPECT_EQ(box.text(), "12");
    box.redo();
    box.redo();
    EXPECT_EQ(box.text(), "5 ppm");
}
