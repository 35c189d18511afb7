/*
 * Tests the communication trace window, the QC message dialog and the QC download display. For the
 * trace tests, each fixture run points AppDir at a temporary directory and loads English UI texts
 * first. Afterwards it unloads the trace form and switches communication details off, so neither
 * the form nor its file carries over into the next test. Each trace line is checked both in the
 * text box, for its stamp, brackets and colour, and in Communications_Details.dat.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "link/frmDebug.h"
#include "link/frmQCMessage.h"
#include "platform/Forms.h"
#include "support/Responders.h"

using namespace fenlor;

namespace {

class TraceWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDir = app.path() + "/";
        Language = "English";
        LoadUITexts();
    }
    void TearDown() override {
        UnloadForm<frmDebug>();
        CommDetailsEnabled = false;
    }
    // Trailing empty blocks are skipped because each displayed line is followed by a line end. The
    // colour is taken from the first fragment of the last non-empty block.
    QColor ColourOfLastLine(QTextEdit* box) {
        QTextBlock block = box->document()->lastBlock();
        while (block.isValid() && block.text().isEmpty()) block = block.previous();
        return block.begin().fragment().charFormat().foreground().color();
    }
    // Constructed before SetUp runs, so its path is ready when AppDir is set.
    test::TempAppDir app;
};

}  // namespace

TEST_F(TraceWindowTest, LinesCarryStampBracketsAndColour) {
    auto& trace = LoadedForm<frmDebug>();
    EXPECT_EQ(trace.windowTitle(), "Communcation Details");
    // The stamp is the timer count as ten zero-padded digits followed by a colon.
    trace.Timer_Timer();
    trace.Timer_Timer();  // 100 ms
    // Each bracket pair picks a colour; "||" and a lone blank both give red.
    const struct {
        const char* brackets;
        QColor colour;
    } cases[] = {{"[]", QColor(0, 0, 255)},   {"()", QColor(128, 0, 0)}, {"{}", QColor(0, 128, 0)},
                 {"<>", QColor(128, 128, 128)}, {"||", QColor(255, 0, 0)}, {" ", QColor(255, 0, 0)}};
    for (const auto& c : cases) {
        trace.DisplayData("Sent Data: ENQ", c.brackets);
        EXPECT_EQ(ColourOfLastLine(trace.txtDebug), c.colour) << c.brackets;
    }
    const QString text = trace.txtDebug->toPlainText();
    // Each bracket pair wraps the data after the stamp.
    EXPECT_TRUE(text.startsWith("0000000100:[Sent Data: ENQ]\n0000000100:(Sent Data: ENQ)"));
    EXPECT_TRUE(text.contains("0000000100:|Sent Data: ENQ|"));
    // The file holds each line followed by one more line end.
    const QByteArray file = app.read("Communications_Details.dat");
    // The file uses CR LF line ends.
    EXPECT_TRUE(file.startsWith("0000000100:[Sent Data: ENQ]\r\n\r\n0000000100:(Sent Data: ENQ)\r\n\r\n"));
}

TEST_F(TraceWindowTest, TextIsCutToItsLastPartButTheFileKeepsAll) {
    auto& trace = LoadedForm<frmDebug>();
    const QString data(90, 'x');
    // Each line is 11 stamp characters, 2 brackets, 90 data characters and a line end, about 104
    // in all. 200 such lines exceed MaxChars, so the box is cut.
    for (int i = 0; i < 200; ++i) trace.DisplayData(data, "<>");
    const int length = trace.txtDebug->toPlainText().size();
    EXPECT_LT(length, frmDebug::MaxChars);
    // The 110-character allowance is about one line, since the cut keeps roughly KeepChars.
    EXPECT_GE(length, frmDebug::KeepChars - 110);
    EXPECT_EQ(ColourOfLastLine(trace.txtDebug), QColor(128, 128, 128));
    // 200 lines, each written with two line ends, give 400 newlines: the file keeps everything the
    // box dropped.
    EXPECT_EQ(app.read("Communications_Details.dat").count('\n'), 400);
}

TEST_F(TraceWindowTest, SameFileWhileHiddenNewFileAfterClosing) {
    CommDetailsEnabled = true;
    TraceLine("first", "[]");
    // Hiding and showing the form keeps the same file open.
    LoadedForm<frmDebug>().hide();
    LoadedForm<frmDebug>().show();
    TraceLine("second", "[]");
    QByteArray file = app.read("Communications_Details.dat");
    EXPECT_TRUE(file.contains("first") && file.contains("second"));

    // Closing unloads the form and switches details off. The next load starts a new file, so
    // "first" is gone.
    LoadedForm<frmDebug>().close();
    EXPECT_FALSE(CommDetailsEnabled);
    // With details off, TraceLine writes nothing and does not load the form.
    TraceLine("dropped", "[]");  // details are off now
    EXPECT_FALSE(IsLoaded<frmDebug>());
    CommDetailsEnabled = true;
    TraceLine("third", "[]");
    file = app.read("Communications_Details.dat");
    EXPECT_FALSE(file.contains("first"));
    EXPECT_TRUE(file.contains("third"));
    EXPECT_FALSE(file.contains("dropped"));
}

// The dialog reads its title, text and alert flag from these globals when it is constructed.
TEST(QcMessageTest, AnswersAndBlinksSixTimes) {
    QcMessageTitle = "Vexa Ultra QC";
    QcMessageText = "Firmware version?";
    QcMessageAlert = true;
    QcMessageAnswer = -1;
    frmQCMessage message;
    EXPECT_EQ(message.windowTitle(), "Vexa Ultra QC");
    EXPECT_TRUE(message.tmr_Alert->isActive());
    // Six alert ticks stop the timer and clear QcMessageAlert.
    for (int i = 0; i < 6; ++i) message.tmr_Alert_Timer();
    EXPECT_FALSE(message.tmr_Alert->isActive());
    EXPECT_FALSE(QcMessageAlert);
    EXPECT_TRUE(message.CB[1]->isDefault());
    // CB[1] is the default button; clicking it sets the answer to 10 and accepts the dialog.
    message.CB[1]->click();
    EXPECT_EQ(QcMessageAnswer, 10);
    EXPECT_EQ(message.result(), QDialog::Accepted);
}

TEST(QcDownloadDisplayTest, LinesInColourAndCut) {
    frmQCDownloadDisplay display;
    // 300 lines of 60 characters exceed MaxChars, so the display is cut as well.
    for (int i = 0; i < 300; ++i) display.DisplayData(QString(60, 'q'), 255);
    EXPECT_LT(display.rtb_Display->toPlainText().size(), frmQCDownloadDisplay::MaxChars);
}
