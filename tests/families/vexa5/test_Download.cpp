// The Vexa 5 download through the search-results window against a simulated
// docked instrument on a pseudo-terminal: the unit block, the session headers
// and the record blocks, the dump files, the session end, the session list in
// the summary window, and every way the line can let it down.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "families/docked/FailedStepPace.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Download.h"
#include "families/vexa5/Vexa5_Link.h"
#include "link/PortScan.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "sim/lib/Vexa5Instrument.h"
#include "families/vexa5/Vexa5TestLine.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using Fault = sim::DockedInstrument::Fault;
using sim::Vexa5Instrument;

namespace {

// The simulator registers on this COM number, so the scan lists it as "Vexa 5 on COM18:".
constexpr int Port = 18;
// Every session header in this file takes the same start and end words; End is Start plus 0x400.
constexpr quint32 Start = 0x38CAD49D;
constexpr quint32 End = 0x38CAD89D;
// The tests below take the ring to be 7,200 slots: 20 record blocks of 360 records. Each record is
// 64 bytes in the dump, so one block adds 23,040 bytes and a full ring adds 460,800.
constexpr int Full = Vexa5Instrument::RecordSlots;
// Blocks sent before the first record block: the unit block and the headers.
constexpr int BlocksBeforeRecords = 2;

// Sessions 1 to 3, 300 points each, from slot 0 into the third record block,
// the last block sent.
void AddThreeSessions(Vexa5Instrument& instrument) {
    for (int n = 1; n <= 3; ++n) {
        // Each session takes 301 slots, so session 3 starts at 602 and ends at 902, inside record
        // block 3 (slots 720 to 1,079).
        const int at = 301 * (n - 1);
        instrument.setHeader(n - 1, Vexa5Instrument::Header(n, 500, 60, Start, End));
        // On the instrument the alarm record, the word 0xE000 with the session number, comes
        // before the data; the download moves it after the session's data records.
        instrument.setRecord(at, Vexa5Instrument::Record(quint16(0xE000 | n), 0));
        for (int i = 1; i <= 300; ++i) instrument.setRecord(at + i, Vexa5Instrument::Record(quint16(n), 1));
    }
}

// Each test gets a fresh temporary app directory, a message-box recorder, a modal responder and
// the simulated instrument v5 registered on Port.
class Vexa5DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        // Link waits run at a fiftieth of their length; TearDown puts the scale back to 1.
        LinkTimeScale = 0.02;
        // Both lists keep an unused element 0, because sessions and records count from 1;
        // V5Sessions[45] and the search from begin() + 1 below rely on this.
        V5Sessions.assign(1, {});
        V5DataloggerRecords.assign(1, {});
        SessionCount = 0;
        window = &LoadedForm<frmDownload>();
        v5.registerAsComPort(Port);
        // Only Vexa 5 detection is left on, so a scan probes for nothing else; TearDown turns the
        // other two families back on.
        Vexa5Detect = true;
        VexaUltraDetect = KiroUltraDetect = false;
    }
    void TearDown() override {
        // Cancel and scheduled mode are globals and would leak into the next test; unloading both
        // forms makes the next test load them fresh.
        CancelRequested = false;
        AutoDownloadMode = false;
        UnloadForm<frmVexaSummary>();
        UnloadForm<frmDownload>();
        SelectedComPorts = {0};
        SelectedComPortCount = 0;
        VexaUltraDetect = KiroUltraDetect = true;
        LinkTimeScale = 1.0;
    }

    // Session n: its header in slot n - 1, its alarm record at `at`, then
    // `points` data records, all taken circularly in the ring.
    void AddSession(int n, int at, int points, quint16 serial = 1200) {
        // The header's serial is serial + n, so by default session 1 shows 1201 and session 2
        // shows 1202.
        v5.setHeader(n - 1, Vexa5Instrument::Header(n, quint16(serial + n), 60, Start, End));
        v5.setRecord(at % Full, Vexa5Instrument::Record(quint16(0xE000 | n), 0));
        // Data record i carries i as its second value, which reads back as O2Peak. With the alarm
        // record a session holds points + 1 records, so AddSession(1, 0, 10) shows 11 data points.
        for (int i = 1; i <= points; ++i) v5.setRecord((at + i) % Full, Vexa5Instrument::Record(quint16(n), qint16(i)));
    }
    // 45 sessions of 160 records each fill the ring; the last wraps from
    // slot 7,199 to slot 0.
    void FillRing() {
        // Session n's alarm record sits at 100 + 160(n - 1), with 159 data records after it.
        // Session 45 starts at 7,140, and its records past 7,199 wrap onto slots 0 to 99, the only
        // slots left, so every slot is used.
        for (int n = 1; n <= 45; ++n) AddSession(n, 100 + 160 * (n - 1), 159);
    }
    // What a download before this one left in the views.
    void ShowEarlierSessions() {
        // This is element 0 plus two sessions; serial 777 on session 1 marks them so
        // EarlierSessionsKept can tell that a failed download left them alone.
        V5Sessions.assign(3, {});
        V5Sessions[1].SerialNumber = 777;
        SessionCount = 2;
    }
    bool EarlierSessionsKept() const {
        return SessionCount == 2 && V5Sessions.size() == 3 && V5Sessions[1].SerialNumber == 777;
    }
    void ListInstrument() { test::ListVexa5(*window, Port); }
    void Download() { window->RunOperation(frmDownload::Operation::Download); }
    // Downloads an instrument with sessions 1 to 3 that `setUp` gave its faults.
    std::unique_ptr<Vexa5Instrument> DownloadThreeSessions(const std::function<void(Vexa5Instrument&)>& setUp) {
        auto instrument = std::make_unique<Vexa5Instrument>();
        instrument->registerAsComPort(Port);
        AddThreeSessions(*instrument);
        // Faults are set after the sessions are written and before the instrument is listed, so
        // both listing and download meet them.
        setUp(*instrument);
        ListInstrument();
        Download();
        return instrument;
    }
    // Sets Cancel once `blocks` blocks have gone out.
    void CancelAfterBlocks(int blocks) {
        // Only v5's blocks are counted, so this works only for tests that download v5;
        // BlocksBeforeRecords + 2 stops after record block 2.
        test::CancelWhen(window, [this, blocks] { return v5.base().blocksSent() >= blocks; });
    }

    int Requests(const QByteArray& letters) { return int(v5.base().requests().count(letters)); }
    // CommPort may be null; a null port counts as closed.
    bool PortOpen() const { return CommPort && CommPort->PortOpen(); }
    // Size in bytes of a dump file in the temporary app directory; QFileInfo gives 0 when the file
    // is absent.
    qint64 DumpSize(const QString& name) const { return QFileInfo(app.file(name)).size(); }
    // The boxes shown after the instruction box.
    static QStringList Boxes(const test::MsgBoxRecorder& recorder) {
        QStringList texts;
        for (const MsgBoxCall& call : recorder.calls())
            if (call.title != "Establishing Communication") texts << call.prompt;
        return texts;
    }
    // Uses the fixture's recorder, which has recorded since the fixture was built, SetUp included.
    QStringList Boxes() const { return Boxes(boxes); }
    QString Status() const { return window->lbl_Inprogress->text(); }
    frmVexaSummary& Summary() { return LoadedForm<frmVexaSummary>(); }
    QStringList SessionLines() {
        QStringList lines;
        // One line per session in the summary's list, for example " 01  ..." for session 1.
        for (int i = 0; i < Summary().cbo_DL_Sessions->count(); ++i) lines << Summary().cbo_DL_Sessions->itemText(i);
        return lines;
    }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    int summariesShown = 0;
    // Every modal dialog is answered at once with 0 so downloads never block; summaries are
    // counted to tell whether a download ended by showing its sessions.
    test::ModalResponderScope modal{[this](QDialog& dialog) {
        if (dialog.objectName() == "frmVexaSummary") ++summariesShown;
        return 0;
    }};
    frmDownload* window = nullptr;
    Vexa5Instrument v5;
};

TEST_F(Vexa5DownloadTest, TheScanFindsItAndDownloadFillsTheSessionList) {
    AddSession(1, 0, 10);
    AddSession(2, 11, 4);
    // Port lists count from 1: element 0 is unused, and a count of 1 selects Port alone.
    SelectedComPorts = {0, Port};
    SelectedComPortCount = 1;
    // Detect Again scans the selected ports and lists what answers.
    window->CBDetectAgain->click();
    ASSERT_EQ(window->lst_Instruments->count(), 1);
    EXPECT_EQ(window->lst_Instruments->item(0)->text(), "Vexa 5 on COM18:");
    window->lst_Instruments->setCurrentRow(0);

    Download();

    // The whole request log since registration, in order, with the scan included.
    EXPECT_EQ(v5.base().requests(), (QList<QByteArray>{"EX", "UU", "UD", "EX"}));
    EXPECT_EQ(DumpSize(V5SessionsDumpName), 10080);
    // The 16 records fit in one record block of 23,040 bytes.
    EXPECT_EQ(DumpSize(V5DataloggerDumpName), 23040);
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(Boxes(), QStringList());
    EXPECT_EQ(summariesShown, 1);
    ASSERT_EQ(SessionCount, 2);
    const QStringList lines = SessionLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(" 01  ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(" 02  ")) << lines[1].toStdString();
    EXPECT_EQ(Summary().lbl_Serial_Num_Value->text(), " 1201");
    // Ten data records and the alarm record.
    EXPECT_EQ(Summary().txt_Session_Data_Points->text(), " 11");
    EXPECT_EQ(Summary().fra_Selected_Session->title(), " Session 1 of 2");

    // A line picked from the open list shows its own session.
    Summary().cbo_DL_Sessions_DropDown();
    Summary().cbo_DL_Sessions->setCurrentIndex(1);
    // The index counts from 1, so row 1 selects session 2.
    EXPECT_EQ(CurrentSessionIndex, 2);
    EXPECT_EQ(Summary().lbl_Serial_Num_Value->text(), " 1202");
    EXPECT_EQ(Summary().txt_Session_Data_Points->text(), " 5");
    EXPECT_EQ(Summary().fra_Selected_Session->title(), " Session 2 of 2");
    EXPECT_EQ(Summary().txt_Started->text(), SessionStartedText);
    EXPECT_EQ(Summary().txt_Completed->text(), SessionCompletedText);
    EXPECT_TRUE(lines[1].endsWith(SessionStartedText + "  " + SessionCompletedText));
}

TEST_F(Vexa5DownloadTest, AFullRingTakesTwentyBlocksAndKeepsEachSessionsOwnRecords) {
    FillRing();
    ListInstrument();
    Download();

    // Twenty record blocks of 23,040 bytes each.
    EXPECT_EQ(DumpSize(V5DataloggerDumpName), 460800);
    // The unit block, the headers block, then 20 record blocks.
    EXPECT_EQ(v5.base().blocksSent(), BlocksBeforeRecords + 20);
    ASSERT_EQ(SessionCount, 45);
    // 45 sessions of 160 records, minus the unused element 0.
    EXPECT_EQ(int(V5DataloggerRecords.size()) - 1, 45 * 160);  // each session's alarm record last
    // Session 45 runs from slot 7,140 across the end of the ring.
    const V5SessionHeader& last = V5Sessions[45];
    EXPECT_EQ(last.PointCount, 160);
    // Skips element 0 and finds the first of session 45's records in download order.
    const auto first = std::find_if(V5DataloggerRecords.begin() + 1, V5DataloggerRecords.end(),
                                    [](const V5DataloggerRecord& r) { return r.SessionIndex == 45; });
    ASSERT_NE(first, V5DataloggerRecords.end());
    // Ring order survives the wrap: first[58], record 59, came from slot 7,199, and first[59],
    // record 60, came from slot 0.
    for (int i = 0; i < 159; ++i) {
        EXPECT_EQ(first[i].RecordWord, 45);
        EXPECT_EQ(first[i].O2Peak, i + 1);
    }
    // The alarm record, first in the ring, closes the session.
    EXPECT_EQ(first[159].RecordWord, 45 | V5AlarmRecordKind);
    EXPECT_EQ(Requests("EX"), 1);
    EXPECT_FALSE(PortOpen());
}

TEST_F(Vexa5DownloadTest, LineQuirksThatStillDownload) {
    struct Case {
        const char* name;
        std::function<void(Vexa5Instrument&)> quirk;
    } cases[] = {
        {"random block heads", [](Vexa5Instrument& v) { v.base().setRandomBlockHeads(true); }},
        {"a short record block, once",
         [](Vexa5Instrument& v) { v.base().injectBlockFault(Fault::ShortBlock, BlocksBeforeRecords); }},
        {"a bad sum on record block 3, once",
         [](Vexa5Instrument& v) { v.base().injectBlockFault(Fault::CorruptBlock, BlocksBeforeRecords + 2); }},
        {"blocks in pieces",
         [](Vexa5Instrument& v) {
             v.base().setSplit(4000, 5);
             v.base().injectBlockFault(Fault::SplitBlock, 0, 30);
         }},
    };
    for (const Case& c : cases) {
        // Names each case in failure output, since the loop runs all of them in one test.
        SCOPED_TRACE(c.name);
        test::MsgBoxRecorder recorder;
        // Reset so the count of 3 comes from this case alone.
        SessionCount = 0;
        const auto instrument = DownloadThreeSessions(c.quirk);
        EXPECT_EQ(Boxes(recorder), QStringList());
        EXPECT_EQ(SessionCount, 3);
        // Three record blocks, the span AddThreeSessions fills.
        EXPECT_EQ(DumpSize(V5DataloggerDumpName), 3 * 23040);
        EXPECT_EQ(instrument->base().requests().count("EX"), 1);
        EXPECT_FALSE(PortOpen());
        // Unloaded so the next case's download loads a fresh summary.
        UnloadForm<frmVexaSummary>();
    }
}

// Pairs a download fault with the box and status the download must end in. lineCut cases skip the
// session-end check, and waitsOutSilence is passed on to PaceFailedStep.
struct FailedStep {
    const char* name;
    std::function<void(Vexa5Instrument&)> fault;
    QString box;
    QString status;
    bool lineCut = false;
    bool waitsOutSilence = false;  // every try for a block that never comes
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const FailedStep& step, std::ostream* out) { *out << step.name; }

// Block indices count from 0: block 0 is the unit block, 1 holds the headers, and records start at
// 2. One bad sum on record block 3 still downloads in the quirk test, while six make it fail.
const FailedStep FailedSteps[] = {
    {"BadSumOnRecordBlock3SixTimes",
     [](Vexa5Instrument& v) { v.base().injectBlockFault(Fault::CorruptBlock, BlocksBeforeRecords + 2, 6); },
     "COMMUNICATION ERROR: Datalogger Data not Received - Checksum Failure - 10%",
     " COMMUNICATION ERROR: Datalogger Data not Received - Checksum Failure"},
    // A line that goes is told as lost contact, whatever step it cut.
    {"CableCutInRecordBlock1",
     [](Vexa5Instrument& v) { v.base().injectBlockFault(Fault::DropLine, BlocksBeforeRecords); },
     "COMMUNICATION ERROR: Lost Contact with Instrument...",
     " Communication Lost, Please check connections and try again", true},
    {"HeaderBlockNeverComes",
     [](Vexa5Instrument& v) { v.base().injectBlockFault(Fault::WithholdBlock, 1, 6); },
     "COMMUNICATION ERROR: Session Data not Received", " COMMUNICATION ERROR: Session Data not Received", false, true},
    {"UDRefused", [](Vexa5Instrument& v) { v.ignoreRequestsAfter("UU", 1, Fault::RefuseRequest); },
     "COMMUNICATION ERROR: Lost Contact with Instrument...",
     "COMMUNICATION ERROR: Could not Send UNIT Configuration Data...Vexa 5..."},
    {"UUUnanswered", [](Vexa5Instrument& v) { v.base().injectFault(Fault::IgnoreRequest); },
     "COMMUNICATION ERROR: Unit Data from Vexa 5 not received, Please check connections and try again",
     "Unable to establish communication, Please check connections"},
};

// The download fixture, run once for each FailedSteps entry.
class Vexa5FailedStepTest : public Vexa5DownloadTest, public ::testing::WithParamInterface<FailedStep> {};

TEST_P(Vexa5FailedStepTest, EndsTheSessionAndKeepsWhatWasShown) {
    const FailedStep& c = GetParam();
    test::MsgBoxRecorder recorder;
    // Earlier sessions are shown first so the test can check that the failure leaves them.
    ShowEarlierSessions();
    const auto instrument = DownloadThreeSessions([&c](Vexa5Instrument& v) {
        c.fault(v);
        test::PaceFailedStep(v.base(), c.waitsOutSilence);
    });
    EXPECT_EQ(Boxes(recorder), QStringList{c.box});
    EXPECT_EQ(Status().toStdString(), c.status.toStdString());
    EXPECT_TRUE(EarlierSessionsKept());
    // No failure here shows the summary.
    EXPECT_EQ(summariesShown, 0);
    EXPECT_FALSE(PortOpen());
    // The session is ended however it failed, unless the line is gone.
    if (!c.lineCut) {
        EXPECT_EQ(instrument->base().requests().count("EX"), 1);
    }
}

// Names come from the table, so they are written as identifiers without spaces, as gtest's
// parameter names require.
INSTANTIATE_TEST_SUITE_P(Vexa5DownloadTest, Vexa5FailedStepTest, ::testing::ValuesIn(FailedSteps),
                         [](const ::testing::TestParamInfo<FailedStep>& info) { return info.param.name; });

TEST_F(Vexa5DownloadTest, AnInstrumentWithoutUnitDataIsDownloadedWithoutIt) {
    AddSession(1, 0, 3);
    // These values stand for an earlier download and show that this download clears them.
    V5Unit.SerialNumber = 4242;
    V5Unit.FirmwareWord = 0x1148;
    // With the unit data refused, the session still downloads.
    v5.base().injectFault(Fault::RefuseRequest);
    ListInstrument();
    Download();
    EXPECT_EQ(SessionCount, 1);
    // Nothing of the instrument downloaded before survives.
    EXPECT_EQ(V5Unit.SerialNumber, 0u);
    // The cleared firmware word formats as "N/A".
    EXPECT_EQ(V5_FormatVersion(V5_DecodeFirmwareVersion(quint32(V5Unit.FirmwareWord))), "N/A");
    EXPECT_EQ(Requests("EX"), 1);
}

TEST_F(Vexa5DownloadTest, NoSessionToBuildKeepsWhatWasShown) {
    struct Case {
        const char* name;
        bool withAlarmRecord;
        QString box;
        QString status;
    } cases[] = {
        {"empty datalogger", false,
         "No valid data found in Datalogger.  Datalogger is empty or Datalogger Session Data maybe corrupt.",
         " No Valid Data in Vexa 5 Datalogger..."},
        {"session without its alarm record", true,
         "No Data Records in Session.  The Data Table CANNOT be displayed.",
         " No Data Records in Session.  The Data Table CANNOT be displayed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MsgBoxRecorder recorder;
        Vexa5Instrument instrument;
        instrument.registerAsComPort(Port);
        // The second case writes a header and five records, none of them with an alarm word; the
        // first case writes nothing.
        if (c.withAlarmRecord) {
            instrument.setHeader(0, Vexa5Instrument::Header(1, 500, 60, Start, End));
            for (int i = 0; i < 5; ++i) instrument.setRecord(i, Vexa5Instrument::Record(1, 1));
        }
        ShowEarlierSessions();
        ListInstrument();
        Download();
        // The instruction box, then the failure box.
        ASSERT_EQ(recorder.calls().size(), 2);
        EXPECT_EQ(recorder.calls().back().prompt, c.box);
        EXPECT_EQ(Status().toStdString(), c.status.toStdString());
        EXPECT_TRUE(EarlierSessionsKept());
        EXPECT_EQ(summariesShown, 0);
        // Even with nothing to build, the session is ended once.
        EXPECT_EQ(instrument.base().requests().count("EX"), 1);
        EXPECT_FALSE(PortOpen());
    }
}

TEST_F(Vexa5DownloadTest, AnUnacknowledgedEndIsReportedButTheSessionsAreShown) {
    AddSession(1, 0, 3);
    // After UD the instrument stops answering, and EX then goes out eight times before the
    // download gives up with the shutdown box.
    v5.ignoreRequestsAfter("UD", 8);
    ListInstrument();
    Download();
    EXPECT_EQ(Requests("EX"), 8);
    EXPECT_EQ(Boxes(), QStringList{"COMMUNICATION ERROR: Unable to shutdown.  Shutdown instrument by holding the "
                                   "'Mode' button."});
    EXPECT_FALSE(PortOpen());
    // The session read before the end is still built and shown.
    EXPECT_EQ(SessionCount, 1);
    EXPECT_EQ(summariesShown, 1);
}

TEST_F(Vexa5DownloadTest, CancelDuringTheBlocksEndsTheSession) {
    FillRing();
    ShowEarlierSessions();
    ListInstrument();
    // Cancel comes after the unit block, the headers and two record blocks, short of the 22 blocks
    // a full ring needs.
    CancelAfterBlocks(BlocksBeforeRecords + 2);
    Download();
    EXPECT_LT(v5.base().blocksSent(), BlocksBeforeRecords + 20);
    EXPECT_EQ(Boxes(), QStringList{"Connection Interrupted by User!"});
    EXPECT_EQ(Status(), " Download Interrupted by User!");
    // A cancelled download still ends the session with one EX.
    EXPECT_EQ(Requests("EX"), 1);
    EXPECT_TRUE(EarlierSessionsKept());
    EXPECT_FALSE(PortOpen());
}

TEST_F(Vexa5DownloadTest, ASilentInstrumentIsNotContactedAndNothingIsSent) {
    v5.setSilent(true);
    LinkTimeScale = 0.01;  // nothing answers: the wake-up minute is only waited through
    ShowEarlierSessions();
    ListInstrument();
    Download();
    EXPECT_EQ(Boxes(), QStringList{"Vexa 5 Could NOT be Contacted!"});
    // Nothing was sent: the download stopped at the wake-up, before any request.
    EXPECT_TRUE(v5.base().requests().isEmpty());
    EXPECT_TRUE(EarlierSessionsKept());
    EXPECT_FALSE(PortOpen());
}

TEST_F(Vexa5DownloadTest, TheScheduledRunFetchesTheSessionsWithoutABox) {
    AddSession(1, 0, 3);
    ListInstrument();
    // Scheduled mode is on only around the run; TearDown clears it as well.
    AutoDownloadMode = true;
    window->DownloadAllAvailableInstruments();
    AutoDownloadMode = false;
    // No box at all, not even the instruction box: the raw recorder is checked here, not Boxes().
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(SessionCount, 1);
    EXPECT_EQ(Requests("EX"), 1);
    EXPECT_FALSE(PortOpen());
}

TEST_F(Vexa5DownloadTest, TheScheduledRunLogsARemovedInstrumentWithoutABox) {
    FillRing();
    // The line drops at record block 2, which is block index 3.
    v5.base().injectBlockFault(Fault::DropLine, BlocksBeforeRecords + 1);
    ShowEarlierSessions();
    ListInstrument();
    AutoDownloadMode = true;
    window->DownloadAllAvailableInstruments();
    AutoDownloadMode = false;
    EXPECT_TRUE(boxes.calls().isEmpty());
    // In scheduled mode the error goes into the results file instead of a box.
    EXPECT_TRUE(app.read(AutoDLResultsFileName).contains("COMMUNICATION ERROR: Lost Contact with Instrument..."));
    EXPECT_TRUE(EarlierSessionsKept());
    EXPECT_FALSE(PortOpen());
}

// The instrument's ACK comes late in each poll (40 of 50 ms).
TEST_F(Vexa5DownloadTest, ALateAnswerToTheWakeUpPollStillConnects) {
    LinkTimeScale = 0.5;
    AddSession(1, 0, 3);
    // The simulator answers each wake-up poll 40 ms in.
    v5.base().setPollDelayMs(40);
    ListInstrument();
    Download();
    EXPECT_EQ(SessionCount, 1);
    EXPECT_EQ(Boxes(), QStringList());
    EXPECT_EQ(Requests("EX"), 1);
}

}  // namespace
