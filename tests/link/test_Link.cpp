/*
 * Unit tests for the link layer: the hex wire helpers for framing, byte stuffing, unstuffing and
 * checksums, then frmDownload's timer-driven link state machine, its reply assembly, progress
 * bars, lamps and time formatting. LinkWindowTest resets the shared link globals, loads a fresh
 * form and lists one found instrument of a chosen model. Deliver hands raw bytes straight to the
 * receive handler, as a port would. StateTimer_Timer is called by hand, so each timeout is counted
 * in calls rather than in elapsed time.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTextEdit>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "support/Responders.h"

using namespace fenlor;

TEST(WireEncodingTest, StuffingAndFraming) {
    // With true the hex body is wrapped in E6 ... E7; 454E51 is "ENQ" in ASCII hex.
    EXPECT_EQ(EncodeCHRs2("454E51", true), "E6454E51E7");
    // A reserved byte inside the body becomes E8 followed by the byte minus 0x20, so E7 goes out
    // as E8 C7, E6 as E8 C6 and E8 as E8 C8.
    EXPECT_EQ(EncodeCHRs2("41E742", false), "41E8C742");
    EXPECT_EQ(EncodeCHRs2("E6E7E8", true), "E6E8C6E8C7E8C8E7");
    // EncodeCHRs applies the same rules to characters instead of hex text.
    EXPECT_EQ(EncodeCHRs(QString("A") + QChar(0xE7), false), QString("A") + QChar(0xE8) + QChar(0xC7));
    EXPECT_EQ(EncodeCHRs("ENQ", true), QString(QChar(0xE6)) + "ENQ" + QChar(0xE7));
}

TEST(WireEncodingTest, UnstuffingDropsUnknownEscapes) {
    EXPECT_EQ(UnstuffHex("41E8C742"), "41E742");
    EXPECT_EQ(UnstuffHex("E8C6E8C8"), "E6E8");
    EXPECT_EQ(UnstuffHex("41E8C942"), "4142");  // E8 C9 is dropped with its E8
    // Stuffing and then unstuffing gives back every byte, reserved ones included.
    EXPECT_EQ(UnstuffHex(EncodeCHRs2("E6E7E8FF", false)), "E6E7E8FF");
}

// The sum is returned as four hex digits and also written into the out-parameter: 0x45 + 0x4E +
// 0x51 = 228 = 0xE4.
TEST(WireEncodingTest, DorrunChecksumWithEndAroundCarry) {
    qint32 sum = 0;
    EXPECT_EQ(CalculateChecksum("454E51", sum), "00E4");
    EXPECT_EQ(sum, 0xE4);
    // 257 bytes FF sum to FFFF; one more 01 reaches 65536 and continues from 0001.
    QString body;
    for (int i = 0; i < 257; ++i) body += "FF";
    EXPECT_EQ(CalculateChecksum(body, sum), "FFFF");
    // 65535 + 1 = 65536 overflows 16 bits, and the carry is added back in, giving 0001 rather than
    // 0000.
    EXPECT_EQ(CalculateChecksum(body + "01", sum), "0001");
    EXPECT_EQ(sum, 1);
}

namespace {

// A search-results window with one found instrument, its link idle.
class LinkWindowTest : public ::testing::Test {
protected:
    // The form reads these globals directly, so each test starts from an idle link with no flags
    // left over. Language is set before LoadUITexts so the English label texts compared below are
    // the ones loaded.
    void SetUp() override {
        Language = "English";
        LoadUITexts();
        UseIrSock = false;
        InfraredTransferMode = false;
        OperationInProgress = false;
        TimedOut = NoResponse = ByeSeen = LinkReplyReady = CommandPending = false;
        LinkConnected = false;
        window = &LoadedForm<frmDownload>();
    }
    void TearDown() override { UnloadForm<frmDownload>(); }

    // Only slot 1 of FoundInstruments is filled, matching a count of 1; the entry holds the model,
    // port 0 and the serial settings text.
    void Select(int model) {
        FoundInstrumentCount = 1;
        FoundInstruments[1] = {model, 0, "38400,N,8,1"};
        window->lst_Instruments->clear();
        window->lst_Instruments->addItem("instrument");
        window->lst_Instruments->setCurrentRow(0);
    }
    void Deliver(const QByteArray& bytes) { window->Apax1_DataReceived(bytes); }
    // Taking ints lets tests write bytes above 0x7F, such as the frame bytes, which char(c) keeps
    // as their low eight bits.
    static QByteArray Bytes(std::initializer_list<int> codes) {
        QByteArray b;
        for (int c : codes) b.append(char(c));
        return b;
    }

    test::MsgBoxRecorder boxes;
    frmDownload* window = nullptr;
};

}  // namespace

// The first tick sends ENQ and loads a 20-tick countdown. Twenty more ticks without a reply set
// TimedOut and NoResponse and return the state to Connecting, so the 21st call overall re-sends.
TEST_F(LinkWindowTest, IdleLinkRepeatsAnUnansweredEnqAfter21Ticks) {
    Select(1);
    LinkState = LinkConnecting;
    window->StateTimer_Timer();
    EXPECT_EQ(LinkState, LinkWaitResponse);
    EXPECT_EQ(ServerTimeout, 20);
    EXPECT_TRUE(window->rtbSendData->toPlainText().contains("Sending: ENQ"));
    for (int tick = 1; tick < 20; ++tick) window->StateTimer_Timer();
    EXPECT_FALSE(TimedOut);
    EXPECT_EQ(LinkState, LinkWaitResponse);
    window->StateTimer_Timer();  // the 20th tick without a reply
    EXPECT_TRUE(TimedOut);
    EXPECT_TRUE(NoResponse);
    EXPECT_EQ(LinkState, LinkConnecting);
}

TEST_F(LinkWindowTest, KeepAliveCycleWhileIdle) {
    Select(1);
    LinkState = LinkConnecting;
    window->StateTimer_Timer();  // ENQ
    // The ACK only stores the reply; the following tick processes it.
    Deliver("ACK");
    window->StateTimer_Timer();  // reply processed
    EXPECT_EQ(LinkState, LinkConnectedState);
    EXPECT_EQ(ServerTimeout, 50);
    int ticks = 0;
    while (LinkState == LinkConnectedState && ticks < 100) {
        window->StateTimer_Timer();
        ++ticks;
    }
    // Connected counts down its 50 ticks before it sends a query and moves to WaitQuery.
    EXPECT_EQ(ticks, 50);  // resting about 2.5 s, then a query
    EXPECT_EQ(LinkState, LinkWaitQuery);
    Deliver("ACK");
    window->StateTimer_Timer();
    EXPECT_TRUE(LinkConnected);
    EXPECT_EQ(LinkState, LinkConnectedState);
    // The label names the model of the selected instrument; model 1 shows as Vexa Lite.
    EXPECT_EQ(window->lbl_Inprogress->text(), " Establishing Connection with Vexa Lite, Please Wait...");
}

// During an operation a queued command waits 200 ticks rather than 20. A timeout only raises the
// flags and leaves the state in WaitResponse.
TEST_F(LinkWindowTest, OperationCommandWaits200TicksAndStaysWaiting) {
    Select(3);
    OperationInProgress = true;
    LinkState = LinkConnectedState;
    window->QueueCommand("524145");
    window->StateTimer_Timer();
    EXPECT_EQ(LinkState, LinkWaitResponse);
    EXPECT_EQ(ServerTimeout, 200);
    for (int tick = 0; tick < 199; ++tick) window->StateTimer_Timer();
    EXPECT_FALSE(NoResponse);
    window->StateTimer_Timer();
    EXPECT_TRUE(TimedOut);
    EXPECT_TRUE(NoResponse);
    EXPECT_EQ(LinkState, LinkWaitResponse);  // no ENQ during an operation
    OperationInProgress = false;
}

TEST_F(LinkWindowTest, ConnectedReloadsBetweenCommandsOfAnOperation) {
    Select(3);
    OperationInProgress = true;
    LinkState = LinkConnectedState;
    // A countdown of 1 would otherwise expire on this tick. A ready reply during an operation is
    // consumed instead and reloads the countdown to 100.
    ServerTimeout = 1;
    LinkReplyReady = true;
    window->StateTimer_Timer();
    EXPECT_EQ(LinkState, LinkConnectedState);
    EXPECT_EQ(ServerTimeout, 100);
    EXPECT_FALSE(LinkReplyReady);
    OperationInProgress = false;
}

// After NAK, bye ends the link in either case: LinkConnected and CommandPending are cleared, and
// the label reports the MODE button.
TEST_F(LinkWindowTest, NakWithByeInAnyCaseEndsTheLink) {
    Select(1);
    LinkConnected = true;
    LinkState = LinkWaitResponse;
    CommandPending = true;
    LinkReplyText = "NAKbye";
    window->ProcessLinkReply();
    EXPECT_TRUE(ByeSeen);
    EXPECT_FALSE(LinkConnected);
    EXPECT_FALSE(CommandPending);
    EXPECT_EQ(window->lbl_Inprogress->text(), " User pressed MODE button on Instrument");
}

// After ACK, only upper-case BYE clears the pending command.
TEST_F(LinkWindowTest, AckWithLowerCaseByeKeepsTheCommandPending) {
    Select(1);
    CommandPending = true;
    LinkReplyText = "ACKbye";
    window->ProcessLinkReply();
    EXPECT_TRUE(CommandPending);
    LinkReplyText = "ACKBYE";
    window->ProcessLinkReply();
    EXPECT_FALSE(CommandPending);
}

TEST_F(LinkWindowTest, FramedReplyAssembledAcrossDeliveries) {
    Select(9);
    // 0x11 ahead of the start byte is ignored, and the frame stays open until E7 arrives in the
    // second delivery.
    Deliver(Bytes({0x11, 0xE6, 'A', 'C'}));
    EXPECT_FALSE(LinkReplyReady);
    Deliver(Bytes({'K', 0xE8, 0xC7, 0xE7, 0x55}));
    ASSERT_TRUE(LinkReplyReady);
    // E8 C7 has been unstuffed to E7, and the 0x55 after the end byte is left out.
    EXPECT_EQ(LinkReplyHex, "41434BE7");
    EXPECT_TRUE(LinkReplyText.startsWith("ACK"));
}

TEST_F(LinkWindowTest, SecondStartByteRestartsTheFrame) {
    Select(8);
    // A second E6 discards the partial XY, and the frame starts again from the new start byte.
    Deliver(Bytes({0xE6, 'X', 'Y', 0xE6, 'A', 'C', 'K', 0xE7}));
    ASSERT_TRUE(LinkReplyReady);
    EXPECT_EQ(LinkReplyHex, "41434B");
}

TEST_F(LinkWindowTest, DorrunChecksumCheckedOnTheComPortToo) {
    Select(12);
    // "ACK" sums to 0xCF.
    Deliver(Bytes({0xE6, 'A', 'C', 'K', 0x00, 0xCF, 0xE7}));
    ASSERT_TRUE(LinkReplyReady);
    EXPECT_EQ(LinkReplyHex, "41434B");
    EXPECT_EQ(LinkReplyText, "ACK");
    // Cleared so that the second delivery is seen to set the flag again.
    LinkReplyReady = false;
    Deliver(Bytes({0xE6, 'A', 'C', 'K', 0x00, 0xD0, 0xE7}));
    ASSERT_TRUE(LinkReplyReady);
    // A checksum one off still marks a reply ready, but with empty hex and a retry message.
    EXPECT_TRUE(LinkReplyHex.isEmpty());
    EXPECT_EQ(window->lbl_Inprogress->text(), "Bad Checksum - Retry Command");
}

TEST_F(LinkWindowTest, UnframedReplyInTransferModeKeepsTheWordAndHexesTheRest) {
    Select(1);
    InfraredTransferMode = true;
    // The unframed leading letters stay as text and the remaining bytes follow as hex pairs, while
    // LinkReplyHex holds every byte.
    Deliver(Bytes({'A', 'C', 'K', 0x01, 0xFF}));
    EXPECT_EQ(LinkReplyText, "ACK01FF");
    EXPECT_EQ(LinkReplyHex, "41434B01FF");
    Deliver("ACK SESSION NOT FOUND");
    EXPECT_EQ(LinkReplyText, "ACK SESSION NOT FOUND");
    InfraredTransferMode = false;
}

TEST_F(LinkWindowTest, ProgressBarsAndCaption) {
    window->ShowDownloadProgressBar("Vexa Lite", 0);
    window->UpdateDownloadProgressBar("Vexa Lite", 35, 100, "");
    EXPECT_EQ(window->windowTitle(), "Vexa Lite - 35% Completed");
    // A value of 150 against a total of 0 shows 100% and raises the bar maximum to 150.
    window->UpdateDownloadProgressBar("Vexa Lite", 150, 0, "tip");
    EXPECT_EQ(window->lbl_Total_Download_Percent->text(), "100%");
    EXPECT_EQ(window->prb_Total_Download->maximum(), 150);
    // Removing the bar hides it and restores the search window's title.
    window->RemoveDownloadProgressBar(" ");
    EXPECT_EQ(window->windowTitle(), "Search Results");
    EXPECT_TRUE(window->prb_Total_Download->isHidden());
}

TEST_F(LinkWindowTest, ComLampsOnlyWhileTheirFrameShows) {
    // Before EnableCOMLights an update leaves the lamp at 0xFF00. Once enabled, lighting one lamp
    // returns the other to 0xFF00, and ClearCOMLights resets them.
    window->UpdateCOMLights(0);
    EXPECT_EQ(window->ComLampColour(0), 0xFF00u);
    window->EnableCOMLights();
    window->UpdateCOMLights(0);
    EXPECT_EQ(window->ComLampColour(0), 255u);
    EXPECT_EQ(window->ComLampColour(1), 0xFF00u);
    window->UpdateCOMLights(1);
    EXPECT_EQ(window->ComLampColour(0), 0xFF00u);
    EXPECT_EQ(window->ComLampColour(1), 255u);
    window->ClearCOMLights();
    EXPECT_EQ(window->ComLampColour(1), 0xFF00u);
}

// What the user sees of a lamp: a round light in its colour with a dark rim,
// and the window's background outside it.
TEST_F(LinkWindowTest, LampsShowTheirColourRound) {
    window->Connection_Established();
    // grab() renders the widget as shown, so the pixel checks see the drawn circle, not a stored
    // colour.
    const QImage lit = window->shp_Connection_Status->grab().toImage();
    const QPoint centre(lit.width() / 2, lit.height() / 2);
    EXPECT_EQ(lit.pixelColor(centre), QColor(0, 255, 0));
    EXPECT_NE(lit.pixelColor(0, 0), QColor(0, 255, 0));
    EXPECT_NE(lit.pixelColor(centre.x(), 0), QColor(0, 255, 0));  // the rim
    window->Connection_Clear();
    EXPECT_EQ(window->shp_Connection_Status->grab().toImage().pixelColor(centre), QColor(255, 0, 0));
}

// The first argument is the end and the second the start, both in seconds of the day: 3725 - 0 =
// 3725 = 1 h 2 min 5 s.
TEST(FormatProgramTimeTest, HoursMinutesSeconds) {
    EXPECT_EQ(frmDownload::FormatProgramTime(3725, 0), "01:02:05");
    EXPECT_EQ(frmDownload::FormatProgramTime(59, 0), "00:00:59");
    // 30 - 86390 is negative and wraps by one day of 86400 s to 40.
    EXPECT_EQ(frmDownload::FormatProgramTime(3600, 0), "01:00:00");
    // Across midnight on a seconds-of-day clock.
    EXPECT_EQ(frmDownload::FormatProgramTime(30, 86390), "00:00:40");
}
