// What the user copies out of Romsmith's message box is the message as
// written, byte for byte, by the keys or by the text's context menu, though
// the box wraps a long unbroken run within the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "RomsmithTest.h"
#include "support/ContextMenu.h"
#include "support/MessageBoxCopies.h"

using namespace romsmith;
using namespace romsmith::test;

namespace {

// A page refused with its 40-digit hex command, and the image's path.
const QString PageError = "Page Error! " + QString("0F1E2D3C4B5A69788796A5B4C3D2E1F00F1E2D3C") + "=" +
                          QString("0F1E2D3C4B5A69788796A5B4C3D2E1F00F1E2D3D") +
                          "\r\n/home/service/Firmware/KiroVisionEX/Releases/2026/" + QString(90, QChar('x')) + ".bin";

// The box as MsgBox shows it, looked at rather than answered.
struct ShownBox : ShownMessageBox {
    explicit ShownBox(const QString& text)
        : ShownMessageBox(BoxFor({"Romsmith", text, QMessageBox::Warning, QMessageBox::Ok})) {}
};

}  // namespace

TEST(MessageBoxCopy, SelectAllAndCopyGivesTheMessageAsWritten) {
    ShownBox shown(PageError);
    QMessageBox* box = shown.box.get();
    QLabel* label = shown.label;
    ASSERT_NE(label, nullptr);
    // By the keys.
    label->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), PageError);
    // By the context menu.
    QGuiApplication::clipboard()->clear();
    label->setSelection(0, 0);
    ASSERT_TRUE(RunContextMenuEntry(label, "select-all"));
    ASSERT_TRUE(RunContextMenuEntry(label, "edit-copy"));
    EXPECT_EQ(Clipboard(), PageError);
    // Part of it: the echoed command alone.
    const qsizetype echo = label->text().indexOf(QLatin1Char('=')) + 1;
    label->setSelection(int(echo), int(label->text().indexOf(QLatin1Char('\r')) - echo));
    QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), "0F1E2D3C4B5A69788796A5B4C3D2E1F00F1E2D3D");
    // The box still wraps both runs within the screen.
    const QStringList cut = LabelsCut(*box);
    EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
    EXPECT_TRUE(box->screen()->availableGeometry().contains(box->frameGeometry()));
    EXPECT_GT(label->text().count(QChar(0x200B)), 0);
}

// The copy key with nothing selected copies the whole message as written.
TEST(MessageBoxCopy, TheCopyKeyWithNothingSelectedCopiesTheWholeMessage) {
    ShownBox shown(PageError);
    ExpectTheCopyKeyCopiesTheWholeMessage(shown, PageError);
}

// Every kind of line break and blank a message may be written with copies
// as written, though Qt's copy of a selection turns some into others.
TEST(MessageBoxCopy, EveryKindOfBreakAndBlankCopiesAsWritten) {
    ExpectEveryBreakAndBlankToCopyAsWritten([](const QString& text) { return ShownBox(text); });
}
