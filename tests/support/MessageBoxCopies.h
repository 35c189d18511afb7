#pragma once
// Copying out of a message box as a user copies: the box shown, and each
// kind of line break and blank a message may be written with. Plain Qt and
// GoogleTest: both programs' tests use it, as both copy a message as written
// by the same rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QTest>
#include <memory>

inline QString Clipboard() { return QGuiApplication::clipboard()->text(); }

// A message box as the program's MsgBox shows it, looked at rather than
// answered, with an empty clipboard.
struct ShownMessageBox {
    explicit ShownMessageBox(std::unique_ptr<QMessageBox> shown) : box(std::move(shown)) {
        box->setWindowModality(Qt::NonModal);
        box->show();
        box->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(box.get()));
        label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QGuiApplication::clipboard()->clear();
    }
    ~ShownMessageBox() {
        while (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
    }

    std::unique_ptr<QMessageBox> box;
    QLabel* label = nullptr;
};

// A message with one kind of line break or blank, beside a run the box
// breaks to wrap it; Qt's copy of a selection turns some of them into others.
struct WrittenMessage {
    const char* kind;
    QString text;
};

inline QList<WrittenMessage> MessagesOfEveryBreakAndBlank() {
    const QString run = QStringLiteral("0F1E2D3C4B5A69788796A5B4C3D2E1F00F1E2D3C");
    return {
        {"CR LF", "Line one\r\nLine two " + run + "\r\n"},
        {"CR alone", "Line one\rLine two\r" + run},
        {"LF alone", "Line one\nLine two\n" + run},
        {"blank lines", "Line one\r\n\r\n\n\r" + run},
        {"no-break space", "Error:" + QString(QChar::Nbsp) + run + QChar::Nbsp + "bytes"},
        {"line separator", "Line one" + QString(QChar::LineSeparator) + run},
        {"paragraph separator", "Line one" + QString(QChar::ParagraphSeparator) + run},
        {"tab", "Name\t" + run + "\tValue"},
    };
}

// The box's text copied by the keys, all of it selected and then nothing,
// gives the message as written.
inline void ExpectTheKeysCopyAsWritten(QLabel* text, const QString& written) {
    ASSERT_NE(text, nullptr);
    text->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), written) << "all of it selected";
    QGuiApplication::clipboard()->clear();
    text->setSelection(0, 0);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), written) << "nothing selected";
}

// The copy key with nothing selected where it lands copies the whole message
// as written, as a desktop message box does: on the button the box opens
// with in focus, and on its text.
inline void ExpectTheCopyKeyCopiesTheWholeMessage(const ShownMessageBox& shown, const QString& written) {
    ASSERT_NE(shown.label, nullptr);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && shown.box->isAncestorOf(focus));
    ASSERT_NE(focus, shown.label) << "a box opens with its button in focus";
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), written) << "from the button";
    QGuiApplication::clipboard()->clear();
    shown.label->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(shown.label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), written) << "from the text";
}

// Each message of MessagesOfEveryBreakAndBlank, in the box `show` shows for
// it (a ShownMessageBox), copies as written by the keys.
template <typename Show>
void ExpectEveryBreakAndBlankToCopyAsWritten(const Show& show) {
    for (const WrittenMessage& message : MessagesOfEveryBreakAndBlank()) {
        SCOPED_TRACE(message.kind);
        const auto shown = show(message.text);
        ExpectTheKeysCopyAsWritten(shown.label, message.text);
    }
}
