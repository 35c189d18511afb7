#pragma once
// One-line boxes as a user fills them: the rule for what a box holds of a
// text, as a table of cases, and a paste by the keys or the context menu and
// a drop, in offscreen boxes of each kind. Plain Qt and GoogleTest: the kit's
// tests and those of each program's own boxes use it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMimeData>
#include <QRegularExpressionValidator>
#include <QTest>
#include <functional>
#include <memory>

#include "support/ContextMenu.h"

// A text put into a one-line box, and what the box holds of it.
struct OneLineCase {
    const char* kind;
    QString text;
    QString oneLine;
};

inline QList<OneLineCase> OneLineCases() {
    return {
        {"LF", "LINE1\nLINE2", "LINE1 LINE2"},
        {"CR LF, one break", "AB\r\nCD", "AB CD"},
        {"CR alone", "AB\rCD", "AB CD"},
        {"LF CR, two breaks", "AB\n\rCD", "AB  CD"},
        {"CR CR LF, two breaks", "AB\r\r\nCD", "AB  CD"},
        {"a blank line", "AB\r\n\r\nCD", "AB  CD"},
        {"breaks at both ends", "\r\nAB\n", " AB "},
        {"CR at the end", "AB\r", "AB "},
        {"tab", "L1\r\nL2\tX", "L1 L2 X"},
        {"VT and FF", "A\vB\fC", "A B C"},
        {"NEL", QStringLiteral("A") + QChar(0x85) + "B", "A B"},
        {"line separator", QStringLiteral("A") + QChar::LineSeparator + "B", "A B"},
        {"paragraph separator", QStringLiteral("A") + QChar::ParagraphSeparator + "B", "A B"},
        {"NUL, ESC and DEL", QStringLiteral("A") + QChar(0) + "B" + QChar(0x1B) + "C" + QChar(0x7F) + "D", "A B C D"},
        {"a C1 control", QStringLiteral("A") + QChar(0x9B) + "B", "A B"},
        {"only breaks", "\r\n\r\n\t", "   "},
        {"nothing", "", ""},
        {"letters, signs and blanks stay", QString::fromUtf8("Café Nº 5 °C ~{}"), QString::fromUtf8("Café Nº 5 °C ~{}")},
        {"a no-break space stays", QStringLiteral("A") + QChar::Nbsp + "B", QStringLiteral("A") + QChar::Nbsp + "B"},
        {"a joiner stays", QString::fromUtf8("A\u200DB"), QString::fromUtf8("A\u200DB")},
        {"a letter of two code units stays", QString::fromUtf8("A\U0001F600B"), QString::fromUtf8("A\U0001F600B")},
    };
}

// The program's rule gives each case of the table.
inline void ExpectEveryCaseByTheRule(const std::function<QString(const QString&)>& rule) {
    for (const OneLineCase& c : OneLineCases()) EXPECT_EQ(rule(c.text), c.oneLine) << c.kind;
}

// Types each character of `text` on the keyboard into `keys`, whatever the
// character (QTest's own typing takes Latin-1 letters only).
inline void TypeKeys(QWidget* keys, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        const QString typed = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(keys, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(keys, &release);
    }
}

// ---- Boxes as a user fills them ------------------------------------------------------------------

inline const QString PastedLines = QStringLiteral("L1\r\nL2\tX");

// A one-line box of one kind in a window of its own, shown and in focus,
// that holds "ACME" as the user typed it (the cursor after it).
struct TypedBox {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLineEdit* line = nullptr;  // what the box holds
    QWidget* keys = nullptr;    // where the keys go: the box, or its combo box

    void Show() {
        keys = keys ? keys : line;
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        keys->setFocus();
        if (!line->isReadOnly()) QTest::keyClicks(keys, "ACME");
        else line->setText("ACME");
        ASSERT_EQ(line->text(), "ACME");
    }
};

// A kind of one-line box, and what it holds after PastedLines goes in after
// "ACME" (empty: it takes nothing).
struct BoxKind {
    const char* kind;
    std::function<void(TypedBox&)> make;
    QString afterPaste;
};

inline QList<BoxKind> BoxKinds() {
    const auto plain = [](TypedBox& b) { b.line = new QLineEdit(b.window.get()); };
    return {
        {"plain", plain, "ACMEL1 L2 X"},
        {"editable combo box",
         [](TypedBox& b) {
             auto* combo = new QComboBox(b.window.get());
             combo->setEditable(true);
             b.line = combo->lineEdit();
             b.keys = combo;
         },
         "ACMEL1 L2 X"},
        {"eight characters at the most",
         [plain](TypedBox& b) {
             plain(b);
             b.line->setMaxLength(8);
         },
         "ACMEL1 L"},
        {"printable ASCII only, refusing the paste whole",
         [plain](TypedBox& b) {
             plain(b);
             b.line->setValidator(
                 new QRegularExpressionValidator(QRegularExpression("[\\x20-\\x7E]*"), b.line));
         },
         ""},
        {"read-only",
         [plain](TypedBox& b) {
             plain(b);
             b.line->setReadOnly(true);
         },
         ""},
    };
}

// A way the user brings a text into the box: true when the box took it in
// as far as the route goes (a menu entry or a drop it accepts).
struct PasteRoute {
    const char* kind;
    std::function<bool(TypedBox&, const QString&)> paste;
};

// The user copies `text` and pastes it into the box where its keys go (Ctrl+V
// unless other keys are given).
inline void PasteWithKeys(QWidget* keys, const QString& text, Qt::Key key = Qt::Key_V,
                          Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(keys, key, modifiers);
}

inline bool PasteByKeys(TypedBox& box, const QString& text, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    PasteWithKeys(box.keys, text, key, modifiers);
    return true;
}

inline bool PasteByMenu(TypedBox& box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    return RunContextMenuEntry(box.line, QStringLiteral("edit-paste"));
}

// Drags the text in from outside and drops it after what the box holds.
inline bool Drop(TypedBox& box, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint end(box.line->width() - 3, box.line->height() / 2);
    QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.line, &enter);
    QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.line, &drop);
    return drop.isAccepted();
}

inline QList<PasteRoute> PasteRoutes() {
    using namespace std::placeholders;
    return {
        {"Ctrl+V", std::bind(PasteByKeys, _1, _2, Qt::Key_V, Qt::ControlModifier)},
        {"Shift+Insert", std::bind(PasteByKeys, _1, _2, Qt::Key_Insert, Qt::ShiftModifier)},
        {"the context menu's Paste", PasteByMenu},
        {"a drop", Drop},
    };
}

// Each route brings PastedLines into a box of each kind as the kind takes
// it; where it went in, Ctrl+Z takes it out in one step and keeps what was
// typed before it, and Ctrl+Y puts it back.
inline void ExpectEveryRouteToPutInOneLine(const QList<BoxKind>& kinds = BoxKinds()) {
    for (const PasteRoute& route : PasteRoutes())
        for (const BoxKind& kind : kinds) {
            SCOPED_TRACE(std::string(route.kind) + " into a box " + kind.kind);
            TypedBox box;
            kind.make(box);
            box.Show();
            const bool taken = route.paste(box, PastedLines);
            QApplication::processEvents();  // what a box does after it refused an edit
            if (kind.afterPaste.isEmpty()) {
                EXPECT_EQ(box.line->text(), "ACME");
                continue;
            }
            EXPECT_TRUE(taken);
            EXPECT_EQ(box.line->text(), kind.afterPaste);
            EXPECT_EQ(box.line->cursorPosition(), kind.afterPaste.size()) << "the cursor stands after the paste";
            QTest::keyClick(box.keys, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(box.line->text(), "ACME") << "undone in one step";
            QTest::keyClick(box.keys, Qt::Key_Y, Qt::ControlModifier);
            EXPECT_EQ(box.line->text(), kind.afterPaste) << "redone";
        }
}

// A paste is an undo step of its own: what is typed after it is undone
// without it.
inline void ExpectTypingAfterAPasteToBeUndoneAlone() {
    TypedBox box;
    box.line = new QLineEdit(box.window.get());
    box.Show();
    PasteWithKeys(box.keys, PastedLines);
    QTest::keyClicks(box.keys, "ZZ");
    ASSERT_EQ(box.line->text(), "ACMEL1 L2 XZZ");
    QTest::keyClick(box.keys, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.line->text(), "ACMEL1 L2 X");
    QTest::keyClick(box.keys, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.line->text(), "ACME");
}

// A paste over a selection replaces it, and undo brings it back.
inline void ExpectAPasteOverASelectionToReplaceIt() {
    TypedBox box;
    box.line = new QLineEdit(box.window.get());
    box.Show();
    box.line->setSelection(1, 2);
    PasteWithKeys(box.keys, "a\nb");
    EXPECT_EQ(box.line->text(), "Aa bE");
    QTest::keyClick(box.keys, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.line->text(), "ACME");
    EXPECT_EQ(box.line->selectedText(), "CM");
}

// A text of a route the box does not see as a paste is held to one line
// once it is in: what the program put in before the box was first shown,
// what it puts in after, and what an input method commits.
inline void ExpectTextOfAnyOtherRouteToBeHeldToOneLine() {
    QWidget window;
    auto* box = new QLineEdit(&window);
    box->setText("before\r\nshowing");
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(box->text(), "before showing");
    box->setText("LINE1\nLINE2");
    EXPECT_EQ(box->text(), "LINE1 LINE2");
    QInputMethodEvent commit;
    commit.setCommitString("\tL3");
    QApplication::sendEvent(box, &commit);
    EXPECT_EQ(box->text(), "LINE1 LINE2 L3");
}
