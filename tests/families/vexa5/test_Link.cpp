// The Vexa 5's session on a simulated docked instrument: the probe of the
// port scan, the wake-up and connect, and the session end.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/frmMain.h"
#include "families/vexa5/Vexa5_Link.h"
#include "link/PortScan.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "sim/lib/Vexa5Instrument.h"
#include "families/vexa5/Vexa5TestLine.h"
#include "support/Responders.h"

using namespace fenlor;

namespace {

// COM port number the simulated instrument registers under; the list text "COM17:" comes from it.
constexpr int Port = 17;

class Vexa5LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        // Shortens the link's timed waits so tests run quickly;
        // AtRealTimeTheFirstPollFollowsTheWakeUpPause sets 1.0 to measure the real pause.
        LinkTimeScale = 0.02;
        window = &LoadedForm<frmDownload>();
        v5.registerAsComPort(Port);
        RegisterPortDetector(DetectorSlot::Vexa5, V5_DetectOnPort);
        // Only the Vexa 5 detector is enabled, so the scan probes nothing else; TearDown turns the
        // other detectors back on.
        Vexa5Detect = true;
        VexaUltraDetect = KiroUltraDetect = false;
    }
    void TearDown() override {
        // TearDown resets every global the tests change: cancel, auto-download mode, the selected
        // ports and the time scale.
        CancelRequested = false;
        AutoDownloadMode = false;
        test::RestoreFamilyRegistries();
        UnloadForm<frmDownload>();
        SelectedComPorts = {0};
        SelectedComPortCount = 0;
        VexaUltraDetect = KiroUltraDetect = true;
        LinkTimeScale = 1.0;
    }
    void Scan() {
        // Slot 0 is unused; the one selected port is 17.
        SelectedComPorts = {0, Port};
        SelectedComPortCount = 1;
        // The scan has finished when the click returns, since the tests check its results straight
        // after.
        window->CBDetectAgain->click();
    }
    void ListInstrument() { test::ListVexa5(*window, Port); }
    // Sets Cancel once `polls` ENQs have reached the instrument.
    void CancelAfterPolls(int polls) {
        // ENQ bytes (0x05) already received are counted first, so only polls made after this call
        // count toward `polls`.
        const qsizetype start = v5.base().rawReceived().count(char(0x05));
        test::CancelWhen(window, [this, start, polls] { return v5.base().rawReceived().count(char(0x05)) - start >= polls; });
    }
    // Counts the requests the instrument logged with exactly these letters, such as the
    // session-ending "EX".
    int Requests(const QByteArray& letters) { return int(v5.base().requests().count(letters)); }
    // CommPort may be null when no port has been opened yet.
    bool PortOpen() const { return CommPort && CommPort->PortOpen(); }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    frmDownload* window = nullptr;
    sim::Vexa5Instrument v5;
};

TEST_F(Vexa5LinkTest, ScanFindsADockedVexa5AndEndsItsSession) {
    Scan();
    ASSERT_EQ(FoundInstrumentCount, 1);
    EXPECT_EQ(FoundInstruments[1].InstrumentType, 5);
    EXPECT_EQ(FoundInstruments[1].ComPort, Port);
    EXPECT_EQ(FoundInstruments[1].PortSettings.toUpper(), "38400,N,8,1");
    EXPECT_EQ(window->lst_Instruments->item(0)->text(), "Vexa 5 on COM17:");
    // Exactly one EX: the probe ends the session it woke, leaving the instrument asleep and the
    // port closed.
    EXPECT_EQ(Requests("EX"), 1);
    EXPECT_FALSE(v5.awake());
    EXPECT_FALSE(PortOpen());
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(Vexa5LinkTest, ScanOfASilentPortPollsAndWakesAsTimedThenGivesUp) {
    v5.setSilent(true);
    // Auto-download mode makes the scan write the results file checked below; it is cleared
    // straight after.
    AutoDownloadMode = true;
    Scan();
    AutoDownloadMode = false;
    EXPECT_EQ(FoundInstrumentCount, 0);
    // 101 polls; one burst at the session speed and five wake-ups.
    EXPECT_EQ(v5.base().rawReceived().count(char(0x05)), 101);
    // Six bursts of nine zero bytes each.
    EXPECT_EQ(v5.base().rawReceived().count('\0'), 6 * 9);
    EXPECT_TRUE(app.read(AutoDLResultsFileName).contains(" No Vexa 5 Instruments FOUND on COM17:"));
    EXPECT_FALSE(PortOpen());
}

TEST_F(Vexa5LinkTest, TwoBytesAtAPollAreNoAnswer) {
    // A two-byte answer of ACKs to an ENQ is not taken as a Vexa 5, so nothing is found and no EX
    // is sent.
    v5.setEnqAnswer(QByteArray(2, char(0x06)));
    Scan();
    EXPECT_EQ(FoundInstrumentCount, 0);
    EXPECT_EQ(Requests("EX"), 0);
}

TEST_F(Vexa5LinkTest, CancelEndsTheProbeAtTheNextPoll) {
    v5.setSilent(true);
    // A full silent probe sends 101 polls; cancelling after 3 must stop it before 10.
    CancelAfterPolls(3);
    Scan();
    EXPECT_EQ(FoundInstrumentCount, 0);
    EXPECT_LT(v5.base().rawReceived().count(char(0x05)), 10);
    EXPECT_FALSE(PortOpen());
}

TEST_F(Vexa5LinkTest, ConnectWakesTheInstrumentAndDisconnectClosesThePort) {
    ListInstrument();
    ASSERT_EQ(V5_Connect(*window), 1);
    EXPECT_TRUE(PortOpen());
    // The port is opened at 38400 baud, 8N1, the same settings the scan reported.
    EXPECT_EQ(CommPort->Settings(), "38400,n,8,1");
    EXPECT_FALSE(window->CB_Cancel->isHidden());  // Cancel stays for the operation's waits
    // Disconnect sends one EX and closes the port.
    EXPECT_EQ(V5_Disconnect(*window), 1);
    EXPECT_EQ(Requests("EX"), 1);
    EXPECT_FALSE(PortOpen());
}

TEST_F(Vexa5LinkTest, AtRealTimeTheFirstPollFollowsTheWakeUpPause) {
    LinkTimeScale = 1.0;
    ListInstrument();
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(V5_Connect(*window), 1);
    // At real time the connect waits at least 500 ms before its first and only ENQ.
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_EQ(v5.base().rawReceived().count(char(0x05)), 1);
    EXPECT_EQ(V5_Disconnect(*window), 1);
}

TEST_F(Vexa5LinkTest, AnUnacknowledgedExIsTriedEightTimesAndThePortStillCloses) {
    ListInstrument();
    // The instrument ignores the next eight requests, so every EX goes unanswered; Disconnect
    // gives up after eight tries with -1 but still closes the port.
    v5.base().injectFault(sim::DockedInstrument::Fault::IgnoreRequest, 8);
    ASSERT_EQ(V5_Connect(*window), 1);
    EXPECT_EQ(V5_Disconnect(*window), -1);
    EXPECT_EQ(Requests("EX"), 8);
    EXPECT_FALSE(PortOpen());
}

TEST_F(Vexa5LinkTest, ConnectEndsOnCancelOrAfterItsMinute) {
    struct Case {
        const char* name;
        bool cancel;
        QString box;
    } cases[] = {{"cancelled", true, "Connection Interrupted by User!"},
                 {"no answer in 60 s", false, "Vexa 5 Could NOT be Contacted!"}};
    LinkTimeScale = 0.01;  // nothing answers: the minute is only waited through
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MsgBoxRecorder recorder;
        // Each case lists the instrument again and silences it, so both start from the same state.
        ListInstrument();
        v5.setSilent(true);
        if (c.cancel) CancelAfterPolls(2);
        EXPECT_EQ(V5_Connect(*window), -1);
        ASSERT_EQ(recorder.calls().size(), 1);
        EXPECT_EQ(recorder.calls().front().prompt, c.box);
        EXPECT_EQ(Requests("EX"), 0);
        // A failed connect may leave the port open; closing it and clearing CancelRequested lets
        // the next case start clean.
        if (CommPort) CommPort->SetPortOpen(false);
        CancelRequested = false;
    }
}

}  // namespace
