// A box tied to the rule of the field it feeds shows only what the field
// keeps: a key the field cannot hold is refused with the beep, and a paste, a
// drop or an input method's text puts in what the field keeps of it, as an
// undo step of its own, so that the box's handlers never see more.
#include <QComboBox>

#include "Refusals.h"
#include "desktop/OneLineBoxes.h"
#include "support/OneLineBoxes.h"

namespace {

// Like a session comment: no full stop, comma, semicolon, quote or backslash.
const desktop::FieldRule CommentLike =
    desktop::KeepingEach([](QChar c) { return !QStringLiteral(".,;\"\\").contains(c); });
// Like a name an instrument ends at its first character past ASCII.
const desktop::FieldRule AsciiPrefix = [](const QString& text) {
    const auto end = std::find_if(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x7E; });
    return text.left(end - text.begin());
};

struct RuleCase {
    const char* kind;
    desktop::FieldRule rule;
    QString brought;
    QString kept;  // what goes in after "ACME"
};

QList<RuleCase> RuleCases() {
    return {
        {"characters left out", CommentLike, "x y z \"q\",w;e.f\\g", "x y z qwefg"},
        {"characters left out of several lines", CommentLike, "a.b\r\nc,d", "ab cd"},
        {"the start it keeps", AsciiPrefix, QString::fromUtf8("AB Müller"), "AB M"},
        {"all of it", AsciiPrefix, "Plain 7", "Plain 7"},
    };
}

// Every route brings the text in as the field keeps it; where that differs
// from the text, the box's edit handlers see only the kept text, and undo
// takes it out in one step.
TEST(FieldRules, EveryRoutePutsInWhatTheFieldKeeps) {
    for (const PasteRoute& route : PasteRoutes())
        for (const RuleCase& c : RuleCases()) {
            SCOPED_TRACE(std::string(route.kind) + ", " + c.kind);
            TypedBox box;
            box.line = new QLineEdit(box.window.get());
            desktop::KeepOnly(*box.line, c.rule);
            box.Show();
            QStringList edits;
            QObject::connect(box.line, &QLineEdit::textEdited, [&](const QString& text) { edits << text; });
            EXPECT_TRUE(route.paste(box, c.brought));
            QApplication::processEvents();
            EXPECT_EQ(box.line->text(), "ACME" + c.kept);
            for (const QString& seen : edits) EXPECT_EQ(seen, "ACME" + c.kept) << "a handler saw more";
            // A text kept whole goes in as Qt puts it, undo steps and all.
            if (c.kept == c.brought) continue;
            QTest::keyClick(box.keys, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(box.line->text(), "ACME") << "undone in one step";
        }
}

// A key the field cannot hold is refused with the beep; the others go in.
TEST(FieldRules, AKeyTheFieldCannotHoldIsRefusedWithTheBeep) {
    for (const bool combo : {false, true}) {
        SCOPED_TRACE(combo ? "an editable combo box" : "a box");
        TypedBox box;
        if (combo) {
            auto* list = new QComboBox(box.window.get());
            list->setEditable(true);
            box.line = list->lineEdit();
            box.keys = list;
        } else {
            box.line = new QLineEdit(box.window.get());
        }
        desktop::KeepOnly(*box.line, CommentLike);
        box.Show();
        const int beeps = RefusalBeeps;
        QTest::keyClicks(box.keys, "a,b.c");
        EXPECT_EQ(box.line->text(), "ACMEabc");
        EXPECT_EQ(RefusalBeeps - beeps, 2);
    }
}

// A paste the field keeps nothing of is refused with the beep, and a drop too.
TEST(FieldRules, ATextTheFieldKeepsNothingOfIsRefused) {
    for (const PasteRoute& route : PasteRoutes()) {
        SCOPED_TRACE(route.kind);
        TypedBox box;
        box.line = new QLineEdit(box.window.get());
        desktop::KeepOnly(*box.line, CommentLike);
        box.Show();
        const int beeps = RefusalBeeps;
        route.paste(box, ".,;");
        QApplication::processEvents();
        EXPECT_EQ(box.line->text(), "ACME");
        EXPECT_EQ(RefusalBeeps - beeps, 1);
    }
}

// What an input method commits reaches the box's handlers as the box keeps
// it: one line, and only what the field keeps.
TEST(FieldRules, AnInputMethodsTextIsKeptBeforeAnyHandlerSeesIt) {
    struct Case {
        const char* kind;
        desktop::FieldRule rule;  // none: one line only
        QString commit;
        QString kept;
    };
    const QList<Case> cases = {
        {"a tab and a line break", {}, "\tL3\r\nL4", " L3 L4"},
        {"characters left out", CommentLike, "a.b", "ab"},
        {"the start it keeps", AsciiPrefix, QString::fromUtf8("Zoë"), "Zo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TypedBox box;
        box.line = new QLineEdit(box.window.get());
        if (c.rule) desktop::KeepOnly(*box.line, c.rule);
        box.Show();
        QStringList edits;
        QObject::connect(box.line, &QLineEdit::textEdited, [&](const QString& text) { edits << text; });
        QInputMethodEvent commit;
        commit.setCommitString(c.commit);
        QApplication::sendEvent(box.line, &commit);
        EXPECT_EQ(box.line->text(), "ACME" + c.kept);
        EXPECT_EQ(edits, QStringList{"ACME" + c.kept});
    }
}

// The program's own text is shown as it is: the rule holds the user's entry.
TEST(FieldRules, TheProgramsTextIsShownAsItIs) {
    QLineEdit box;
    desktop::KeepOnly(box, CommentLike);
    box.setText("A.B,C");
    EXPECT_EQ(box.text(), "A.B,C");
    EXPECT_TRUE(desktop::FeedsAField(box));
    EXPECT_FALSE(desktop::FeedsAField(QLineEdit()));
}

// With everything selected and deleted, a paste is still an undo step of its
// own: the first Ctrl+Z takes the paste out, the second brings back what
// was deleted, as Qt's own paste of one line does.
TEST(FieldRules, APasteIntoAnEmptiedBoxIsUndoneAlone) {
    for (const QString& pasted : {QStringLiteral("L1\r\nL2\tX"), QStringLiteral("one line")}) {
        SCOPED_TRACE(pasted.toStdString());
        TypedBox box;
        box.line = new QLineEdit(box.window.get());
        box.Show();
        QTest::keyClick(box.keys, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box.keys, Qt::Key_Delete);
        ASSERT_EQ(box.line->text(), "");
        PasteWithKeys(box.keys, pasted);
        EXPECT_EQ(box.line->text(), desktop::OneLineText(pasted));
        QTest::keyClick(box.keys, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box.line->text(), "");
        QTest::keyClick(box.keys, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box.line->text(), "ACME");
    }
}

}  // namespace
