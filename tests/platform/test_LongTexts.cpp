// Texts of any length in the places that show a command, a reply or a path:
// a status line shows what fits and never resizes its window, a message box
// wraps an unbroken run of characters within the screen instead of cutting
// it, and the whole text is always at hand (the status line's tool tip, the
// box itself or, for a run no screen holds, its details).
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/LongText.h"
#include "platform/StatusLabel.h"
#include "platform/WidgetColours.h"
#include "support/TextFit.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// A run with a break opportunity between each two of its characters.
QString Broken(const QString& run) {
    QStringList characters;
    for (const QChar c : run) characters << QString(c);
    return characters.join(BreakOpportunity);
}

QString Hex(int bytes) {
    QString hex;
    for (int i = 0; i < bytes; ++i) hex += QString::asprintf("%02X", (i * 37 + 11) & 0xFF);
    return hex;
}

// The longest texts these places get: a configuration upload's failure with
// the whole refused block command (the Halvex 3 unit block) and what was
// written, a path with no blank in it, and a run far wider than any screen.
const QString FailedUpload = " Retry attempts Failed on the following command: " + Hex(518) +
                             "\r\n\r\nWritten to the instrument before the upload stopped: the clock.\r\nSent but not "
                             "acknowledged, so it may have been written: block 1 (unit data). ...";
const QString LongPath = "/home/safety.officer/Documents/Fenlor/Data/Site_North_Shaft_3/2026-12-13/"
                         "VexaLite_417_Session_0001_to_0120_" + QString(120, QChar('x')) + ".vxl";
const QString LongTexts[] = {FailedUpload, LongPath, QString(3000, QChar('W')),
                             " Vexa Lite Time Set to Wednesday, September 30, 2026 @ 12:59:59 PM"};

// A window whose layout sizes it from its status line and a button, as the
// search-results window's does.
struct StatusWindow {
    explicit StatusWindow(int lines) {
        window.setObjectName("StatusWindow");
        auto* layout = new QVBoxLayout(&window);
        line = new StatusLabel(&window, lines);
        line->setObjectName("lbl_Status");
        line->setFrameShape(QFrame::Box);
        line->setToolTip("Current Communication Status");
        button = new QPushButton("&Configure", &window);
        button->setObjectName("CBConfigure");
        layout->addWidget(line);
        layout->addWidget(button);
        window.resize(480, 120);
        window.show();
        QApplication::processEvents();
    }
    void Show(const QString& text) {
        ShowStatusText(line, true, Bgr::Red, text);
        QApplication::processEvents();
    }
    QWidget window;
    StatusLabel* line = nullptr;
    QPushButton* button = nullptr;
};

}  // namespace

TEST(BreakableText, BreaksOnlyRunsTooLongForALine) {
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"", ""},
        {"The configuration was NOT uploaded successfully!", "The configuration was NOT uploaded successfully!"},
        {QString(20, 'A'), QString(20, 'A')},
        {QString(21, 'A'), Broken(QString(21, 'A'))},
        {"command: 0123456789ABCDEF01234 done", "command: " + Broken("0123456789ABCDEF01234") + " done"},
        {"a\r\n" + QString(21, 'b'), "a\r\n" + Broken(QString(21, 'b'))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BreakableText(c.text), c.expected) << c.text.toStdString();
        EXPECT_EQ(WithoutBreakOpportunities(BreakableText(c.text)), c.text);
    }
}

TEST(BreakableText, NeverSplitsACharacter) {
    // Characters of two code units, and letters with their marks.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(15);
    const QString marked = QString::fromUtf8("e\xCC\x81").repeated(15);
    for (const QString& run : {emoji, marked}) {
        const QString broken = BreakableText(run);
        EXPECT_EQ(WithoutBreakOpportunities(broken), run);
        for (qsizetype i = broken.indexOf(BreakOpportunity); i >= 0; i = broken.indexOf(BreakOpportunity, i + 1)) {
            ASSERT_LT(i + 1, broken.size());
            EXPECT_FALSE(broken[i + 1].isLowSurrogate() || broken[i + 1].isMark()) << i;
        }
    }
}

// The window keeps its size and layout whatever its status line shows, the
// line shows only what fits, and what it leaves out its tool tip holds.
TEST(StatusLine, NoTextResizesItsWindow) {
    for (const int lines : {1, 2}) {
        StatusWindow status(lines);
        const QSize size = status.window.size();
        const QRect button = status.button->geometry();
        for (const QString& text : LongTexts) {
            SCOPED_TRACE(lines);
            SCOPED_TRACE(text.left(60).toStdString());
            status.Show(text);
            EXPECT_EQ(status.window.size(), size);
            EXPECT_EQ(status.button->geometry(), button);
            EXPECT_EQ(status.line->text(), text);
            const QStringList faults = TextsThatDoNotFit(status.window) + ButtonsOffScreen(status.window);
            EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        }
        status.Show(" Disconnected From PC");
        EXPECT_EQ(status.window.size(), size);
        EXPECT_TRUE(status.line->ShownText().whole);
        EXPECT_EQ(status.line->ToolTipText(), "Current Communication Status");
    }
}

TEST(StatusLine, ShowsTheStartOfALongTextWrappedAnywhereAndEndedWithAnEllipsis) {
    StatusWindow one(1);
    one.Show(FailedUpload);
    StatusLabel::Shown shown = one.line->ShownText();
    ASSERT_EQ(shown.lines.size(), 1);
    EXPECT_FALSE(shown.whole);
    EXPECT_TRUE(shown.lines[0].startsWith(" Retry attempts Failed on the following command: " + Hex(2)));
    EXPECT_TRUE(shown.lines[0].endsWith(QChar(0x2026)));

    StatusWindow two(2);
    two.Show(FailedUpload);
    shown = two.line->ShownText();
    ASSERT_EQ(shown.lines.size(), 2);
    // The first line is filled: the command's hex breaks where the line ends,
    // not before the hex, and the second goes on from there.
    EXPECT_TRUE(shown.lines[0].startsWith(" Retry attempts Failed on the following command: " + Hex(2)));
    const QString command = " Retry attempts Failed on the following command: " + Hex(518);
    EXPECT_TRUE(command.startsWith(shown.lines[0] + shown.lines[1].chopped(1)));
    EXPECT_TRUE(shown.lines[1].endsWith(QChar(0x2026)));

    // The text's own line breaks start lines where the label has them.
    two.Show(" Vexa Lite Configuration Upload Error\r\nBlock 1 (unit data)");
    EXPECT_EQ(two.line->ShownText().lines, (QStringList{" Vexa Lite Configuration Upload Error", "Block 1 (unit data)"}));
    EXPECT_TRUE(two.line->ShownText().whole);
}

TEST(StatusLine, ItsToolTipShowsTheWholeTextWithinTheScreen) {
    StatusWindow status(1);
    status.Show(FailedUpload);
    const QPoint at = status.line->mapToGlobal(status.line->rect().center());
    QHelpEvent help(QEvent::ToolTip, status.line->rect().center(), at);
    QApplication::sendEvent(status.line, &help);
    QApplication::processEvents();
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(WithoutBreakOpportunities(QToolTip::text()), FailedUpload);
    const QRect screen = status.window.screen()->availableGeometry();
    int tips = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->inherits("QTipLabel") || !top->isVisible()) continue;
        ++tips;
        EXPECT_LE(top->width(), screen.width());
    }
    EXPECT_EQ(tips, 1);
    QToolTip::hideText();
}

// The screen text check holds a status line to the lines it shows.
TEST(StatusLine, TheScreenTextCheckFindsALineTooLowForItsText) {
    StatusWindow status(2);
    status.Show(FailedUpload);
    status.line->setFixedHeight(status.line->fontMetrics().height());
    QApplication::processEvents();
    EXPECT_TRUE(TextsThatDoNotFit(status.window).join("\n").contains("px of height"));
}

// Each box as MsgBox shows it with no test to answer it: the whole text,
// wrapped within the screen.
TEST(MessageBoxes, WrapAnUnbrokenRunWithinTheScreen) {
    for (const QString& text : LongTexts) {
        SCOPED_TRACE(text.left(60).toStdString());
        const MsgBoxCall call{"The new configuration was NOT uploaded successfully!.\r\n\r\n" + text, Mb::Critical,
                              "Configuration Upload Error"};
        const QStringList faults = MessageBoxFaults(call);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        // The whole text is at hand: in the box, or in its details.
        const auto box = MessageBoxFor(call);
        const QString lines = QString(call.prompt).remove(QLatin1Char('\r'));
        EXPECT_TRUE(WithoutBreakOpportunities(box->text()) == call.prompt || box->detailedText() == lines);
    }
}
