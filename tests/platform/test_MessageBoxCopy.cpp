// What the user copies out of a message box is the message as written, byte
// for byte, whichever way he copies it (the keys, the context menu, after
// selecting all or part of it, from the box's details), though the box
// wraps a long unbroken run within the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "platform/Dialogs.h"
#include "platform/LongText.h"
#include "support/ContextMenu.h"
#include "support/MessageBoxCopies.h"
#include "support/QtPrinters.h"
#include "support/TextFit.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

QString Hex(int bytes) {
    QString hex;
    for (int i = 0; i < bytes; ++i) hex += QString::asprintf("%02X", (i * 37 + 11) & 0xFF);
    return hex;
}

const QString LongPath = "/home/safety.officer/Documents/Fenlor/Data/Site_North_Shaft_3/2026-12-13/"
                         "VexaLite_417_Session_0001_to_0120_" + QString(120, QChar('x')) + ".vxl";
// A 40-character command and a path, each a run too long for a line.
const QString CommandAndPath = " Retry attempts Failed on the following command: " + Hex(20) +
                               "\r\n\r\nThe data file " + LongPath + " was not written.";

MsgBoxCall CallOf(const QString& text) { return {text, Mb::Critical, "Communication Error"}; }

// The box as MsgBox shows it, looked at rather than answered.
struct ShownBox : ShownMessageBox {
    explicit ShownBox(const QString& text) : ShownMessageBox(MessageBoxFor(CallOf(text))), call(CallOf(text)) {}

    MsgBoxCall call;
};

}  // namespace

TEST(MessageBoxCopy, SelectAllAndCopyGivesTheMessageAsWritten) {
    ShownBox shown(CommandAndPath);
    ASSERT_NE(shown.label, nullptr);
    // By the keys.
    shown.label->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(shown.label, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(shown.label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), CommandAndPath);
    // By the context menu.
    QGuiApplication::clipboard()->clear();
    shown.label->setSelection(0, 0);
    ASSERT_TRUE(RunContextMenuEntry(shown.label, "select-all"));
    ASSERT_TRUE(RunContextMenuEntry(shown.label, "edit-copy"));
    EXPECT_EQ(Clipboard(), CommandAndPath);
    // The box still shows both runs breakable, and wraps them within the screen.
    EXPECT_EQ(WithoutBreakOpportunities(shown.label->text()), CommandAndPath);
    EXPECT_GT(shown.label->text().count(BreakOpportunity), 0);
    const QStringList faults = MessageBoxFaults(shown.call);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// Any part the user selects copies as the part of the message it shows,
// whether it starts or ends at a place the box may break a line.
TEST(MessageBoxCopy, APartCopiesAsThePartOfTheMessage) {
    ShownBox shown(CommandAndPath);
    const QString hex = Hex(20);
    const QString shownText = shown.label->text();
    // The command alone, then its middle, then from inside it across the
    // blank lines into the path.
    const qsizetype commandAt = shownText.indexOf(hex.left(1));
    const qsizetype commandEnd = shownText.indexOf(QLatin1Char('\r'));
    ASSERT_GT(commandEnd, commandAt);
    const struct {
        int start;
        int length;
        QString expected;
    } parts[] = {
        // The label's document holds a line break "\r\n" as one character.
        {int(commandAt), int(commandEnd - commandAt), hex},
        {int(commandAt) + 2, int(commandEnd - commandAt) - 4, hex.mid(1, 38)},
        {int(commandEnd) - 3, 3 + 2 + 13, hex.right(2) + "\r\n\r\nThe data file"},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.expected.toStdString());
        shown.label->setSelection(part.start, part.length);
        shown.label->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(shown.label, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(Clipboard(), part.expected);
    }
    // A plain text put on the clipboard (another program's) is left as it
    // is, though it reads as the box's selection does.
    const QString elsewhere = shown.label->selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QGuiApplication::clipboard()->setText(elsewhere);
    EXPECT_EQ(Clipboard(), elsewhere);
}

// A run longer than any screen shows its start and end; the box's details
// hold the whole text. Copying the box's text or its details gives it whole.
TEST(MessageBoxCopy, ARunTooLongToShowCopiesWholeFromTheBoxAndItsDetails) {
    const QString message = "The new configuration was NOT uploaded successfully!.\r\n\r\n Retry attempts Failed on "
                            "the following command: " + Hex(1500) + "\r\n" + LongPath;
    ShownBox shown(message);
    ASSERT_FALSE(shown.box->detailedText().isEmpty());
    shown.label->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(shown.label, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(shown.label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), message);

    for (QAbstractButton* button : shown.box->buttons())
        if (shown.box->buttonRole(button) == QMessageBox::ActionRole) button->click();
    auto* details = shown.box->findChild<QTextEdit*>();
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(details->isVisible());
    QGuiApplication::clipboard()->clear();
    details->selectAll();
    QTest::keyClick(shown.box.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), message);
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(RunContextMenuEntry(details, "edit-copy"));
    EXPECT_EQ(Clipboard(), message);
}

// The copy key with nothing selected where it lands copies the whole
// message as written: on the box's button, on its text, on its details.
TEST(MessageBoxCopy, TheCopyKeyWithNothingSelectedCopiesTheWholeMessage) {
    const QString message = "The new configuration was NOT uploaded successfully!.\r\n\r\n Retry attempts Failed on "
                            "the following command: " + Hex(1500) + "\r\n" + LongPath;
    for (const QString& text : {CommandAndPath, message}) {
        ShownBox shown(text);
        ExpectTheCopyKeyCopiesTheWholeMessage(shown, text);
    }
    ShownBox shown(message);
    for (QAbstractButton* button : shown.box->buttons())
        if (shown.box->buttonRole(button) == QMessageBox::ActionRole) button->click();
    auto* details = shown.box->findChild<QTextEdit*>();
    ASSERT_TRUE(details && details->isVisible());
    details->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(details, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), message) << "from the details";
}

// Every kind of line break and blank a message may be written with copies
// as written, though Qt's copy of a selection turns some into others.
TEST(MessageBoxCopy, EveryKindOfBreakAndBlankCopiesAsWritten) {
    ExpectEveryBreakAndBlankToCopyAsWritten([](const QString& text) { return ShownBox(text); });
}
