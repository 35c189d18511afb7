// The program's own message window copies its message as a desktop message
// box does: the copy key with nothing selected copies all of it, and any
// part copies as written, its line breaks kept as the message has them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <functional>

#include "core/frmMessageBox.h"
#include "platform/Forms.h"
#include "support/MessageBoxCopies.h"
#include "support/Responders.h"

using namespace fenlor;

namespace {

const QString Message = "Retry attempts Failed on the following command:\r\n\r\n 0F1E2D3C4B5A69788796A5B4C3D2E1F0"
                        "0F1E2D3C4B5A69788796\r\nCheck the cable and try again.";

class MessageWindowCopy : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override { UnloadForm<frmMessageBox>(); }

    // Shows `text` in the message window, offscreen and answered rather
    // than run modally: `look` copies out of it, then OK closes it.
    static void Show(const QString& text, const std::function<void(frmMessageBox&)>& look) {
        int shown = 0;
        test::ModalResponderScope responder([&](QDialog& dialog) {
            auto* window = dynamic_cast<frmMessageBox*>(&dialog);
            if (!window) return 0;
            ++shown;
            look(*window);
            window->CB[0]->click();
            return 0;
        });
        LoadedForm<frmMessageBox>().ShowMessage(nullptr, "Fenlor", text);
        EXPECT_EQ(shown, 1);
    }

    static void PressCopy(QWidget* where) {
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(where, Qt::Key_C, Qt::ControlModifier);
    }
};

}  // namespace

// With nothing selected the copy key copies the whole message as written,
// whether it lands on the text (where the window puts the focus) or on OK.
TEST_F(MessageWindowCopy, TheCopyKeyWithNothingSelectedCopiesTheWholeMessage) {
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "read-only" : "editable");
        LoadedForm<frmMessageBox>().LockedFlag = locked;
        Show(Message, [](frmMessageBox& window) {
            ASSERT_FALSE(window.txt_Message->textCursor().hasSelection());
            PressCopy(window.txt_Message);
            EXPECT_EQ(Clipboard(), Message) << "from the text";
            PressCopy(window.CB[0]);
            EXPECT_EQ(Clipboard(), Message) << "from OK";
        });
    }
}

// A part the user selects copies as the part of the message it shows, its
// CR LF kept; a selection on the text is what the key copies there.
TEST_F(MessageWindowCopy, APartCopiesAsThePartOfTheMessage) {
    const struct {
        const char* from;  // where the part starts
        int length;        // in the text box, where a line break is one character
        QString expected;
    } parts[] = {
        {"Retry", 13, "Retry attempt"},
        {"command:", 8 + 2 + 6, "command:\r\n\r\n 0F1E2"},
        {"796\nCheck", 3 + 1 + 5, "796\r\nCheck"},
    };
    Show(Message, [&](frmMessageBox& window) {
        for (const auto& part : parts) {
            SCOPED_TRACE(part.from);
            const qsizetype start = window.txt_Message->toPlainText().indexOf(part.from);
            ASSERT_GE(start, 0);
            QTextCursor cursor = window.txt_Message->textCursor();
            cursor.setPosition(int(start));
            cursor.setPosition(int(start) + part.length, QTextCursor::KeepAnchor);
            window.txt_Message->setTextCursor(cursor);
            PressCopy(window.txt_Message);
            EXPECT_EQ(Clipboard(), part.expected);
        }
    });
}

// Every kind of line break and blank a message may be written with copies
// as written, all of it selected and then nothing.
TEST_F(MessageWindowCopy, EveryKindOfBreakAndBlankCopiesAsWritten) {
    for (const WrittenMessage& message : MessagesOfEveryBreakAndBlank()) {
        SCOPED_TRACE(message.kind);
        Show(message.text, [&](frmMessageBox& window) {
            QTest::keyClick(window.txt_Message, Qt::Key_A, Qt::ControlModifier);
            PressCopy(window.txt_Message);
            EXPECT_EQ(Clipboard(), message.text) << "all of it selected";
            window.txt_Message->moveCursor(QTextCursor::End);
            PressCopy(window.txt_Message);
            EXPECT_EQ(Clipboard(), message.text) << "nothing selected";
        });
    }
}

// The window stays loaded between messages: each copies its own. Once the
// user edits the text, the copy is what the box then holds.
TEST_F(MessageWindowCopy, EachMessageCopiesItsOwnTextAndAnEditCopiesAsItStands) {
    Show(Message, [](frmMessageBox&) {});
    const QString next = "Line one\r\nLine two";
    Show(next, [&](frmMessageBox& window) {
        PressCopy(window.CB[0]);
        EXPECT_EQ(Clipboard(), next);
        window.txt_Message->moveCursor(QTextCursor::End);
        QTest::keyClicks(window.txt_Message, " and three");
        PressCopy(window.txt_Message);
        EXPECT_EQ(Clipboard(), "Line one\nLine two and three");
        window.txt_Message->selectAll();
        PressCopy(window.txt_Message);
        EXPECT_EQ(Clipboard(), "Line one\nLine two and three");
    });
}
