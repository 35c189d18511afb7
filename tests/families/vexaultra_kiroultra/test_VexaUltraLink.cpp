// The Vexa Ultra's session on a simulated docked instrument: the probe of the
// port scan at both rates, the wake-up and connect, and the session end.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexa5/Vexa5TestLine.h"
#include "families/vexaultra_kiroultra/VexaUltraTestLine.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "link/PortScan.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "sim/lib/VexaUltraInstrument.h"
#include "support/Responders.h"

using namespace fenlor;

namespace {

constexpr int Port = 19;
constexpr char Stx = 0x02;

class VexaUltraLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        LinkTimeScale = 0.02;
        window = &LoadedForm<frmDownload>();
        vu.registerAsComPort(Port);
        RegisterPortDetector(DetectorSlot::VexaUltra, VU_DetectOnPort);
        VexaUltraDetect = true;
        Vexa5Detect = KiroUltraDetect = false;
    }
    void TearDown() override {
        CancelRequested = false;
        AutoDownloadMode = false;
        test::RestoreFamilyRegistries();
        UnloadForm<frmDownload>();
        SelectedComPorts = {0};
        SelectedComPortCount = 0;
        Vexa5Detect = KiroUltraDetect = true;
        LinkTimeScale = 1.0;
    }
    void Scan() {
        SelectedComPorts = {0, Port};
        SelectedComPortCount = 1;
        window->CBDetectAgain->click();
    }
    qsizetype Polls() { return vu.base().rawReceived().count(Stx); }
    void CancelAfterPolls(int polls) {
        test::CancelWhen(window, [this, polls] { return Polls() >= polls; });
    }
    int Requests(const QByteArray& letters) { return int(vu.base().requests().count(letters)); }
    bool PortOpen() const { return CommPort && CommPort->PortOpen(); }
    bool ToolbarSearchShown() const {
        for (QAction* action : window->tlb_Actions->actions())
            if (action->data().toString() == "Search") return action->isVisible();
        return false;
    }
    QString Status() const { return window->lbl_Inprogress->text(); }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    frmDownload* window = nullptr;
    sim::VexaUltraInstrument vu;
};

TEST_F(VexaUltraLinkTest, ScanFindsItAtEitherRateAndEndsItsSession) {
    struct Case {
        int baud;
        QString settings;
        // The polls heard: a slow machine may let one poll's wait run out before
        // the answer arrives, so the probe polls again within the same round;
        // what is fixed is that an instrument at 9,600 first sits through the
        // whole 101-poll round at 38,400.
        qsizetype fewestPolls, mostPolls;
    } cases[] = {{38400, "38400,N,8,1", 1, 101}, {9600, "9600,N,8,1", 102, 202}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        sim::VexaUltraInstrument instrument;
        instrument.registerAsComPort(Port);
        instrument.setBaud(c.baud);
        Scan();
        ASSERT_EQ(FoundInstrumentCount, 1);
        EXPECT_EQ(FoundInstruments[1].InstrumentType, 4);
        EXPECT_EQ(FoundInstruments[1].ComPort, Port);
        EXPECT_EQ(FoundInstruments[1].PortSettings, c.settings);
        EXPECT_EQ(window->lst_Instruments->item(0)->text(), "Vexa Ultra on COM19:");
        const qsizetype polls = instrument.base().rawReceived().count(Stx);
        EXPECT_GE(polls, c.fewestPolls);
        EXPECT_LE(polls, c.mostPolls);
        // The burst goes out in the first round only.
        EXPECT_EQ(instrument.base().rawReceived().count('\0') - 4 * instrument.base().requests().size(), 101);
        EXPECT_EQ(instrument.exHeard(), 1) << "EX heard at the rate it answered";
        EXPECT_FALSE(PortOpen());
        EXPECT_TRUE(boxes.calls().isEmpty());
    }
}

TEST_F(VexaUltraLinkTest, ASilentPortGetsBothRoundsAndAnUnattendedLine) {
    vu.setSilent(true);
    AutoDownloadMode = true;
    EXPECT_EQ(VU_DetectOnPort(Port), -1);
    AutoDownloadMode = false;
    EXPECT_EQ(Polls(), 202);
    EXPECT_EQ(vu.base().rawReceived().count('\0'), 101);
    EXPECT_EQ(Status(), " No Vexa Ultra Instruments FOUND on COM19:");
    EXPECT_TRUE(app.read(AutoDLResultsFileName).contains(" No Vexa Ultra Instruments FOUND on COM19:"));
    EXPECT_EQ(Requests("EX"), 0);
    EXPECT_FALSE(PortOpen());
}

TEST_F(VexaUltraLinkTest, AnAckWithAStrayByteIsNoAnswer) {
    vu.setStxAnswer(QByteArray("\x06\x7F", 2));
    EXPECT_EQ(VU_DetectOnPort(Port), -1);
    test::ListVexaUltra(*window, Port);
    EXPECT_EQ(VU_Connect(*window), -1);
    EXPECT_EQ(Requests("EX"), 0);
    if (CommPort) CommPort->SetPortOpen(false);
}

TEST_F(VexaUltraLinkTest, CancelEndsTheProbeWithoutItsSecondRound) {
    vu.setSilent(true);
    CancelAfterPolls(3);
    Scan();
    EXPECT_EQ(FoundInstrumentCount, 0);
    EXPECT_LT(Polls(), 10);
    EXPECT_FALSE(PortOpen());
}

TEST_F(VexaUltraLinkTest, ConnectAndDisconnectAtTheEntrysRate) {
    for (const QString settings : {"38400,N,8,1", "9600,N,8,1"}) {
        SCOPED_TRACE(settings.toStdString());
        sim::VexaUltraInstrument instrument;
        instrument.registerAsComPort(Port);
        instrument.setBaud(settings.section(',', 0, 0).toInt());
        test::ListVexaUltra(*window, Port, settings);
        ASSERT_EQ(VU_Connect(*window), 1);
        EXPECT_TRUE(PortOpen());
        EXPECT_EQ(CommPort->InBufferSize, 16384);
        EXPECT_FALSE(window->CB_Cancel->isHidden());  // Cancel stays for the operation's waits
        EXPECT_EQ(instrument.base().rawReceived().count('\0'), 201);
        EXPECT_EQ(VU_Disconnect(*window), 1);
        EXPECT_EQ(instrument.exHeard(), 1);
        EXPECT_FALSE(PortOpen());
    }
}

// At real time: the first STX is answered, so the connect takes one poll (a
// busy machine may let that poll's wait run out before the answer comes and
// poll again, never through the 30 s of polling). No wall-clock bound: the
// poll count says the same without depending on the machine's load.
TEST_F(VexaUltraLinkTest, AtRealTimeTheFirstPollConnects) {
    LinkTimeScale = 1.0;
    test::ListVexaUltra(*window, Port);
    ASSERT_EQ(VU_Connect(*window), 1);
    EXPECT_GE(Polls(), 1);
    EXPECT_LE(Polls(), 3);
    EXPECT_EQ(VU_Disconnect(*window), 1);
}

TEST_F(VexaUltraLinkTest, AnUnacknowledgedExIsSentElevenTimesAndThePortStillCloses) {
    test::ListVexaUltra(*window, Port);
    vu.base().injectFault(sim::DockedInstrument::Fault::IgnoreRequest, 11);
    ASSERT_EQ(VU_Connect(*window), 1);
    EXPECT_FALSE(ToolbarSearchShown());
    EXPECT_EQ(VU_Disconnect(*window), -1);
    EXPECT_EQ(Requests("EX"), 11);
    EXPECT_FALSE(PortOpen());
    EXPECT_TRUE(ToolbarSearchShown());
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(VexaUltraLinkTest, ConnectEndsOnCancelOrAfterThirtySeconds) {
    struct Case {
        const char* name;
        bool cancel;
        QString box;
        QString status;
    } cases[] = {
        {"cancelled", true, "Connection Interrupted by User!", " Download Interrupted by User!"},
        {"no answer in 30 s", false, "Unable to Communicate with INSTRUMENT, Check all connections and try again!",
         " No Communication with INSTRUMENT"},
    };
    LinkTimeScale = 0.01;  // nothing answers: the thirty seconds are only waited through
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MsgBoxRecorder recorder;
        test::ListVexaUltra(*window, Port);
        vu.setSilent(true);
        const qsizetype before = Polls();
        if (c.cancel) CancelAfterPolls(int(before) + 2);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(VU_Connect(*window), -1);
        ASSERT_EQ(recorder.calls().size(), 1);
        EXPECT_EQ(recorder.calls().front().prompt, c.box);
        EXPECT_EQ(Status(), c.status);
        if (!c.cancel) {
            // 30 s at the test's time scale, a poll every 100 ms.
            EXPECT_GE(clock.elapsed(), ScaledMs(30000));
            EXPECT_LE(Polls() - before, 300);
        }
        EXPECT_EQ(Requests("EX"), 0);
        // The operation closes the port, not the connect.
        EXPECT_TRUE(PortOpen());
        CommPort->SetPortOpen(false);
        CancelRequested = false;
    }
}

}  // namespace
