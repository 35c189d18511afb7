// The Vexa Ultra download through the search-results window against a
// simulated docked instrument on a pseudo-terminal: the header and record
// blocks, the dump files, the session end, the session list and summary,
// and every way the line can let it down.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <algorithm>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QAction>
#include <functional>
#include <utility>
#include <map>
#include <memory>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "families/docked/FailedStepPace.h"
#include "families/vexa5/Vexa5TestLine.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltraTestLine.h"
#include "families/vexaultra_kiroultra/VexaUltra_Download.h"
#include "families/vexaultra_kiroultra/VexaUltra_FileCommands.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "sim/lib/VexaUltraInstrument.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"
#include "graphs/SessionChart.h"
#include "graphs/frmVexaLiteGraphs.h"

using namespace fenlor;
using Fault = sim::DockedInstrument::Fault;
using sim::VexaUltraInstrument;

namespace {

// The simulated instrument is registered under this port number, and the instrument list names it
// as COM21.
constexpr int Port = 21;
constexpr quint32 Start = 0x38CAD49D;  // 2004, a quarter past three in the afternoon

// Session n's header in slot n - 1, ending n minutes after the start, so
// the latest is listed first.
QByteArray HeaderOf(int n) {
    // Session n gets serial 1200 + n and interval 60, and ends 60·n after Start. For example,
    // session 3 is serial 1203 and ends 180 after Start, the latest of the three, so it takes the
    // first line of the summary list.
    return VexaUltraInstrument::Header(n, quint16(1200 + n), 60, Start, Start + quint32(60 * n));
}

class VexaUltraDownloadTest : public ::testing::Test {
protected:
    // Before each test, waits are cut to a fiftieth, the session globals are emptied so nothing
    // from an earlier test is shown, and the fixture's instrument is put on Port. Detection is
    // limited to the Vexa Ultra, and TearDown turns the other two families back on.
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        VURefDate = QDate(1990, 1, 1);
        LinkTimeScale = 0.02;
        VUSessions.clear();
        VUDataloggerRecords.clear();
        VUSessionList.clear();
        SessionCount = 0;
        window = &LoadedForm<frmDownload>();
        vu.registerAsComPort(Port);
        VexaUltraDetect = true;
        Vexa5Detect = KiroUltraDetect = false;
    }
    // Puts back the shared globals that tests change: cancel, scheduled mode, the port selection,
    // detection and the time scale. It also unloads both windows, so the next test loads them
    // fresh.
    void TearDown() override {
        CancelRequested = false;
        AutoDownloadMode = false;
        UnloadForm<frmVexaSummary>();
        UnloadForm<frmDownload>();
        SelectedComPorts = {0};
        SelectedComPortCount = 0;
        Vexa5Detect = KiroUltraDetect = true;
        LinkTimeScale = 1.0;
    }

    // Sessions 1 to 3: 1 alone with `firstRecords` records, then 2 and 3
    // interleaved with 100 each.
    static void AddThreeSessions(VexaUltraInstrument& instrument, int firstRecords = 100) {
        // Session 1 takes records from slot 0, and placeSession returns the slot after them.
        // Sessions 2 and 3 start one slot apart from there and step by 2, which interleaves them.
        for (int n = 1; n <= 3; ++n) instrument.setHeader(n - 1, HeaderOf(n));
        const int next = instrument.placeSession(1, 0, firstRecords);
        instrument.placeSession(2, next, 100, 2);
        instrument.placeSession(3, next + 1, 100, 2);
    }
    // Every slot of the ring used: 45 sessions of 80 records.
    void FillRing() {
        // 45 sessions of 80 records fill 3600 record slots, which is ten blocks of 360.
        for (int n = 1; n <= 45; ++n) {
            vu.setHeader(n - 1, HeaderOf(n));
            vu.placeSession(n, 80 * (n - 1), 80);
        }
    }
    // What a download before this one left in the views.
    void ShowEarlierSessions() {
        // Fakes the state of an earlier download with one session of serial 777, so that a failing
        // run can be shown to leave it alone.
        VUSessions.assign(45, {});
        VUSessions[0].SerialNumber = 777;
        VUSessionList = {0};
        SessionCount = 1;
    }
    bool EarlierSessionsKept() const {
        return SessionCount == 1 && VUSessionList == std::vector<int>{0} && VUSessions.size() == 45 &&
               VUSessions[0].SerialNumber == 777;
    }
    void ListInstrument() { test::ListVexaUltra(*window, Port); }
    void Download() { window->RunOperation(frmDownload::Operation::Download); }
    // An instrument with sessions 1 to 3 filling `blocks` record blocks but
    // their last slot, given its faults by `setUp`, listed.
    std::unique_ptr<VexaUltraInstrument> ThreeSessions(int blocks, const std::function<void(VexaUltraInstrument&)>& setUp) {
        auto instrument = std::make_unique<VexaUltraInstrument>();
        instrument->registerAsComPort(Port);
        // Session 1 gets blocks·360 − 201 records, and sessions 2 and 3 add 200 more. With 2
        // blocks that is 519 + 200 = 719, one short of the 720 slots.
        AddThreeSessions(*instrument, blocks * 360 - 201);
        // Faults are set before the instrument is listed, so they are in place before any request
        // is answered.
        setUp(*instrument);
        ListInstrument();
        return instrument;
    }
    std::unique_ptr<VexaUltraInstrument> DownloadThreeSessions(int blocks,
                                                               const std::function<void(VexaUltraInstrument&)>& setUp) {
        auto instrument = ThreeSessions(blocks, setUp);
        Download();
        return instrument;
    }
    // Counts exact matches of the two-letter request among everything the fixture's instrument was
    // sent. Tests that build their own instrument read its counters directly instead.
    int Requests(const QByteArray& letters) { return int(vu.base().requests().count(letters)); }
    // CommPort is checked first because it may be null when no port was ever opened.
    bool PortOpen() const { return CommPort && CommPort->PortOpen(); }
    qint64 DumpSize(const QString& name) const { return QFileInfo(app.file(name)).size(); }
    // The boxes shown after the instruction box.
    static QStringList Boxes(const test::MsgBoxRecorder& recorder) {
        QStringList texts;
        // The "Establishing Communication" box comes up on every download, so dropping it leaves
        // only the boxes a run adds.
        for (const MsgBoxCall& call : recorder.calls())
            if (call.title != "Establishing Communication") texts << call.prompt;
        return texts;
    }
    QStringList Boxes() const { return Boxes(boxes); }
    QString Status() const { return window->lbl_Inprogress->text(); }
    frmVexaSummary& Summary() { return LoadedForm<frmVexaSummary>(); }
    // Reads the summary's session drop-down line by line, in the order the summary listed the
    // sessions.
    QStringList SessionLines() {
        QStringList lines;
        for (int i = 0; i < Summary().cbo_DL_Sessions->count(); ++i) lines << Summary().cbo_DL_Sessions->itemText(i);
        return lines;
    }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    int summariesShown = 0;
    // What the test reads of a window while it is shown.
    std::function<void(QDialog&)> whileShown;
    // Every modal dialog is answered with 0 at once so that runs never block. Summary windows are
    // counted, and whileShown gets to read a dialog while it is still on screen.
    test::ModalResponderScope modal{[this](QDialog& dialog) {
        if (dialog.objectName() == "frmVexaSummary") ++summariesShown;
        if (whileShown) whileShown(dialog);
        return 0;
    }};
    frmDownload* window = nullptr;
    VexaUltraInstrument vu;
};

TEST_F(VexaUltraDownloadTest, TheScanFindsItAndDownloadListsItsSessionsNewestFirst) {
    AddThreeSessions(vu);
    SelectedComPorts = {0, Port};
    SelectedComPortCount = 1;
    // A scan of the selected ports has to find the instrument by itself; this test does not list
    // it through the helper.
    window->CBDetectAgain->click();
    ASSERT_EQ(window->lst_Instruments->count(), 1);
    EXPECT_EQ(window->lst_Instruments->item(0)->text(), "Vexa Ultra on COM21:");
    window->lst_Instruments->setCurrentRow(0);

    Download();

    EXPECT_EQ(vu.base().requests(), (QList<QByteArray>{"EX", "UD", "EX"}));
    // The headers come as 45 slots of 160 bytes, which is 7200 bytes. The records fit in one block
    // of 360 records of 32 bytes, which is 11520 bytes, because there are 300 records.
    EXPECT_EQ(DumpSize(VUSessionsDumpName), 7200);
    EXPECT_EQ(DumpSize(VUDataloggerDumpName), 11520);
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(Boxes(), QStringList());
    EXPECT_EQ(summariesShown, 1);
    ASSERT_EQ(SessionCount, 3);
    const QStringList lines = SessionLines();
    ASSERT_EQ(lines.size(), 3);
    // Index 0 holds session 3, the latest, and it is numbered 01 with serial 1203.
    EXPECT_TRUE(lines[0].startsWith(" 01  ")) << lines[0].toStdString();
    EXPECT_EQ(Summary().lbl_Serial_Num_Value->text(), " 1203");
    EXPECT_EQ(Summary().txt_Session_Data_Points->text(), " 100");
    EXPECT_EQ(Summary().fra_Selected_Session->title(), " Session 1 of 3");

    // A line picked from the open list shows its own session; Next and
    // Previous step round the list.
    Summary().cbo_DL_Sessions_DropDown();
    Summary().cbo_DL_Sessions->setCurrentIndex(2);
    EXPECT_EQ(CurrentSessionIndex, 2);
    EXPECT_EQ(Summary().lbl_Serial_Num_Value->text(), " 1201");
    EXPECT_EQ(Summary().fra_Selected_Session->title(), " Session 3 of 3");
    EXPECT_TRUE(lines[2].endsWith(SessionStartedText + " " + SessionCompletedText));
    // Button 1 from the last line wraps to the first line (1203). Button 2 from the first line
    // wraps back to the last line (1201).
    Summary().CB_Click(1);
    EXPECT_EQ(Summary().lbl_Serial_Num_Value->text(), " 1203");
    Summary().CB_Click(2);
    EXPECT_EQ(Summary().lbl_Serial_Num_Value->text(), " 1201");
    EXPECT_EQ(Summary().cbo_DL_Sessions->currentIndex(), 2);
}

// A fresh run: no other session named its gases before. Every graph, its
// Print, Zoom and Full Size rows and its axis name the gas the session logged.
TEST_F(VexaUltraDownloadTest, ItsGraphsAreNamedByTheSessionsGases) {
    // The gas names are cleared so that every name checked below has to come from this session's
    // header.
    for (QString* name : {&GasNameO2, &GasNameLEL, &GasNameTOX1, &GasNameTOX2}) name->clear();
    QByteArray header = VexaUltraInstrument::Header(1, 23417, 60, Start, Start + 1200);
    header[41] = 0x0F;  // O2, LEL, TOX1 and TOX2
    // The names sit at 74, 78, 82 and 87: two 4-byte fields and two 5-byte fields, 18 bytes in
    // all. This matches the offsets the data file test writes.
    header.replace(74, 18, QByteArray("O2  ") + "LEL " + "CO   " + "NO2  ");
    vu.setHeader(0, header);
    vu.placeSession(1, 0, 20);
    ListInstrument();
    Download();
    ASSERT_EQ(SessionCount, 1);

    struct Drawn {
        QString title, axis, print, zoom, fullSize;
    };
    std::map<int, Drawn> drawn;
    // The graphs window is read while it is shown, because the responder answers it and the test
    // only gets control back after it closes.
    whileShown = [&drawn](QDialog& dialog) {
        auto* graphs = dynamic_cast<frmVexaLiteGraphs*>(&dialog);
        if (!graphs) return;
        for (int slot : {GraphSlot::O2, GraphSlot::LEL, GraphSlot::TOX1, GraphSlot::TOX2}) {
            const std::size_t s = std::size_t(slot);
            const ChartScene& scene = graphs->gra[s]->drawnScene();
            // Each '&' is removed so that a menu accelerator does not change the compared text.
            const auto row = [](const QAction* action) { return action->text().remove('&'); };
            drawn[slot] = {scene.title, scene.leftTitle, row(graphs->mnuPrintItem[s]), row(graphs->mnuZoomItem[s]),
                           row(graphs->mnuFullSizeItem[s])};
        }
    };
    // Summary button 4 opens the graphs window for the current session.
    Summary().CB_Click(4);
    whileShown = {};
    UnloadForm<frmVexaLiteGraphs>();

    struct Expected {
        int slot;
        const char* gas;
        const char* axis;
    };
    for (const Expected& e : {Expected{GraphSlot::O2, "O2", "Percent"}, Expected{GraphSlot::LEL, "LEL", "LEL Percent"},
                              Expected{GraphSlot::TOX1, "CO", "ppm"}, Expected{GraphSlot::TOX2, "NO2", "ppm"}}) {
        SCOPED_TRACE(e.gas);
        // This is checked with count first because operator[] would otherwise add an empty entry
        // and let the checks below compare blanks.
        ASSERT_TRUE(drawn.count(e.slot));
        const Drawn& d = drawn[e.slot];
        EXPECT_TRUE(d.title.startsWith(QString(e.gas) + "\nSerial #: 23417 - ")) << d.title.toStdString();
        EXPECT_EQ(d.axis, e.axis);
        for (const QString& row : {d.print, d.zoom, d.fullSize}) EXPECT_EQ(row, QString(e.gas) + " Graph");
    }
}

TEST_F(VexaUltraDownloadTest, AFullRingTakesTenBlocks) {
    FillRing();
    ListInstrument();
    Download();
    // 45 × 80 = 3600 records make ten full record blocks. With the header block, eleven blocks are
    // sent.
    EXPECT_EQ(DumpSize(VUDataloggerDumpName), 10 * 11520);
    EXPECT_EQ(vu.base().blocksSent(), 11);
    ASSERT_EQ(SessionCount, 45);
    // The newest session is 45, so it is shown first with serial 1200 + 45.
    EXPECT_EQ(Summary().lbl_Serial_Num_Value->text(), " 1245");
    EXPECT_EQ(Summary().txt_Session_Data_Points->text(), " 80");
    EXPECT_EQ(Requests("EX"), 1);
    EXPECT_FALSE(PortOpen());
}

TEST_F(VexaUltraDownloadTest, LineQuirksThatStillDownload) {
    struct Case {
        const char* name;
        std::function<void(VexaUltraInstrument&)> quirk;
    } cases[] = {
        {"random block heads", [](VexaUltraInstrument& v) { v.base().setRandomBlockHeads(true); }},
        {"a bad sum on record block 2, once", [](VexaUltraInstrument& v) { v.badSumOnBlock(2, 1); }},
        {"a short header block, once", [](VexaUltraInstrument& v) { v.base().injectBlockFault(Fault::ShortBlock, 0); }},
        {"a long record block, once",
         [](VexaUltraInstrument& v) {
             // Garbage bytes longer than a whole record block replace record block 1 once. The
             // download still has to recover.
             v.base().setGarbageBytes(QByteArray(11527 + 40, char(0x11)));
             v.base().injectBlockFault(Fault::GarbageBlock, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MsgBoxRecorder recorder;
        // SessionCount is reset so that one case cannot pass on a count left by the case before
        // it.
        SessionCount = 0;
        // Each case gets a fresh instrument of 2 blocks with its one quirk, which is retried or
        // tolerated.
        const auto instrument = DownloadThreeSessions(2, c.quirk);
        EXPECT_EQ(Boxes(recorder), QStringList());
        EXPECT_EQ(SessionCount, 3);
        EXPECT_EQ(DumpSize(VUDataloggerDumpName), 2 * 11520);
        // exHeard is read from this case's instrument; the fixture's instrument is never used
        // here.
        EXPECT_EQ(instrument->exHeard(), 1);
        EXPECT_FALSE(PortOpen());
        // The summary is unloaded so that the next case loads its own.
        UnloadForm<frmVexaSummary>();
    }
}

// One way a download fails: the fault to inject, the single box and status line expected, and
// whether the line is cut. waitsOutSilence is handed to PaceFailedStep with the fault.
struct FailedStep {
    const char* name;
    std::function<void(VexaUltraInstrument&)> fault;
    QString box;
    QString status;
    bool lineCut;
    bool waitsOutSilence = false;  // every try for a block that never comes whole
};

// This lets gtest print a failing parameter by its name instead of its bytes.
void PrintTo(const FailedStep& step, std::ostream* out) { *out << step.name; }

// The names are joined words because they become the test names, which must be identifiers.
const FailedStep FailedSteps[] = {
    {"BadSumOnRecordBlock2SixTimes", [](VexaUltraInstrument& v) { v.badSumOnBlock(2, 6); },
     "COMMUNICATION ERROR: Datalogger Data not Received - Checksum Failure",
     "COMMUNICATION ERROR: Datalogger Data not Received - Checksum Failure", false},
    {"SilentMidBlockSixTimes", [](VexaUltraInstrument& v) { v.silentMidBlock(1, 6); },
     "COMMUNICATION ERROR: Datalogger Data not Received - Checksum Failure",
     "COMMUNICATION ERROR: Datalogger Data not Received - Checksum Failure", false, true},
    // A line that goes is told as lost contact, whatever step it cut.
    {"CableCutInRecordBlock1", [](VexaUltraInstrument& v) { v.base().injectBlockFault(Fault::DropLine, 1); },
     "COMMUNICATION ERROR: Lost Contact with Instrument...",
     " Communication Lost, Please check connections and try again", true},
    {"HeaderBlockNeverComes", [](VexaUltraInstrument& v) { v.base().injectBlockFault(Fault::WithholdBlock, 0, 6); },
     "COMMUNICATION ERROR: Session Data not Received", " SESSION Data NOT Received from Vexa Ultra", false, true},
    {"UDRefused", [](VexaUltraInstrument& v) { v.refuseNextRequest(); },
     "COMMUNICATION ERROR: Lost Contact with Instrument...", "COMMUNICATION ERROR: Lost Contact with Instrument... ",
     false},
};

class VexaUltraFailedStepTest : public VexaUltraDownloadTest, public ::testing::WithParamInterface<FailedStep> {};

TEST_P(VexaUltraFailedStepTest, EndsTheSessionAndKeepsWhatWasShown) {
    const FailedStep& c = GetParam();
    test::MsgBoxRecorder recorder;
    ShowEarlierSessions();
    // The fault and the pacing are both set up before the instrument is listed and the download
    // starts.
    const auto instrument = DownloadThreeSessions(2, [&c](VexaUltraInstrument& v) {
        c.fault(v);
        test::PaceFailedStep(v.base(), c.waitsOutSilence);
    });
    EXPECT_EQ(Boxes(recorder), QStringList{c.box});
    EXPECT_EQ(Status().toStdString(), c.status.toStdString());
    // A failed run must not touch the sessions, list or count from the earlier download, and must
    // show no summary.
    EXPECT_TRUE(EarlierSessionsKept());
    EXPECT_EQ(summariesShown, 0);
    EXPECT_FALSE(PortOpen());
    EXPECT_TRUE(window->CB_Cancel->isHidden());
    // The session is ended however it failed, unless the line is gone.
    if (!c.lineCut) {
        EXPECT_EQ(instrument->exHeard(), 1);
    }
}

// Each instance is named after FailedStep::name.
INSTANTIATE_TEST_SUITE_P(VexaUltraDownloadTest, VexaUltraFailedStepTest, ::testing::ValuesIn(FailedSteps),
                         [](const ::testing::TestParamInfo<FailedStep>& info) { return info.param.name; });

TEST_F(VexaUltraDownloadTest, AnEmptyDataloggerKeepsWhatWasShown) {
    vu.setHeader(0, HeaderOf(1));  // a header, but no record carries its number
    ShowEarlierSessions();
    ListInstrument();
    Download();
    // The header exists, but no record carries its number, so no session has data even though one
    // record block was fetched.
    EXPECT_EQ(Boxes(), QStringList{"No valid data found in Datalogger.  Datalogger is empty or Datalogger Session "
                                   "Data maybe corrupt."});
    EXPECT_EQ(Status(), " No Valid Data in Vexa Ultra Datalogger...");
    EXPECT_TRUE(EarlierSessionsKept());
    EXPECT_EQ(summariesShown, 0);
    EXPECT_EQ(Requests("EX"), 1);
    // One record block, 11520 bytes, was still dumped before the download found nothing to show.
    EXPECT_EQ(DumpSize(VUDataloggerDumpName), 11520);
}

TEST_F(VexaUltraDownloadTest, AnUnacknowledgedEndIsReportedButTheSessionsAreShown) {
    AddThreeSessions(vu);
    // The instrument stops answering after UD, so the end request goes unacknowledged. The run
    // reports it but still shows the sessions it fetched.
    vu.ignoreRequestsAfter("UD", 11);
    ListInstrument();
    Download();
    // EX is sent eleven times in all before the box comes up.
    EXPECT_EQ(Requests("EX"), 11);
    EXPECT_EQ(Boxes(), QStringList{"COMMUNICATION ERROR: Unable to shutdown.  Shutdown instrument by holding the "
                                   "'Mode' button."});
    EXPECT_FALSE(PortOpen());
    EXPECT_EQ(SessionCount, 3);
    EXPECT_EQ(summariesShown, 1);
    EXPECT_TRUE(window->CB_Cancel->isHidden());
}

TEST_F(VexaUltraDownloadTest, CancelDuringTheBlocksEndsTheSession) {
    FillRing();
    ShowEarlierSessions();
    ListInstrument();
    // The cancel fires once three blocks have gone out, in the middle of the ten record blocks of
    // a full ring.
    test::CancelWhen(window, [this] { return vu.base().blocksSent() >= 3; });
    Download();
    EXPECT_LT(vu.base().blocksSent(), 11);
    EXPECT_EQ(Boxes(), QStringList{"Connection Interrupted by User!"});
    EXPECT_EQ(Status(), " Download Interrupted by User!");
    // Even a cancelled run sends the ending request once.
    EXPECT_EQ(Requests("EX"), 1);
    EXPECT_TRUE(EarlierSessionsKept());
    EXPECT_FALSE(PortOpen());
}

TEST_F(VexaUltraDownloadTest, ASilentInstrumentIsNotContactedAndNothingIsSent) {
    LinkTimeScale = 0.01;  // nothing answers: the thirty seconds are only waited through
    vu.setSilent(true);
    ShowEarlierSessions();
    ListInstrument();
    Download();
    EXPECT_EQ(Boxes(), QStringList{"Unable to Communicate with INSTRUMENT, Check all connections and try again!"});
    EXPECT_EQ(Status(), " No Communication with INSTRUMENT");
    // Contact is never made, so neither the download nor the ending request is sent.
    EXPECT_TRUE(vu.base().requests().isEmpty());
    EXPECT_TRUE(EarlierSessionsKept());
    EXPECT_FALSE(PortOpen());
}

TEST_F(VexaUltraDownloadTest, TheScheduledRunLogsWithoutABox) {
    struct Case {
        const char* name;
        std::function<void(VexaUltraInstrument&)> setUp;
        QString line;
        bool listed;
        // An instrument that answers is given a quarter of each wait, which
        // a busy machine running other suites beside this one still meets
        // (the instrument, served on this thread, answers only when the
        // program's wait turns the event loop); where nothing answers, the
        // waits are only waited through.
        double timeScale = 0.25;
    } cases[] = {
        {"sessions fetched", [](VexaUltraInstrument&) {}, QString(), true},
        {"removed in record block 2", [](VexaUltraInstrument& v) { v.base().injectBlockFault(Fault::DropLine, 2); },
         "COMMUNICATION ERROR: Lost Contact with Instrument...", false},
        {"not contacted", [](VexaUltraInstrument& v) { v.setSilent(true); }, "Vexa Ultra Could NOT be Contacted!", false,
         0.01},
    };
    // The run saves what it fetched beside its results, not wherever the
    // tests were started.
    const QString writeDirectory = std::exchange(WriteDirectory, app.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkTimeScale = c.timeScale;
        ShowEarlierSessions();
        AutoDownloadMode = true;
        const auto instrument = ThreeSessions(3, c.setUp);
        // A scheduled run reports into the results file, not in boxes. That is why a failing case
        // is checked by reading its line from the file.
        window->DownloadAllAvailableInstruments();
        AutoDownloadMode = false;
        EXPECT_TRUE(boxes.calls().isEmpty());
        if (!c.line.isEmpty()) {
            EXPECT_TRUE(app.read(AutoDLResultsFileName).contains(c.line.toLatin1()));
        }
        // Only the case that fetched its sessions replaces the three listed. The failing cases
        // must keep the earlier session.
        EXPECT_EQ(SessionCount == 3, c.listed);
        if (!c.listed) {
            EXPECT_TRUE(EarlierSessionsKept());
        }
        EXPECT_FALSE(PortOpen());
        UnloadForm<frmVexaSummary>();
    }
    WriteDirectory = writeDirectory;
}

}  // namespace

// What a download brought, saved as a ".vxu" and opened again, is the
// instrument's headers and records byte for byte; the file stores words low
// byte first and stamps byte 3 first.
TEST_F(VexaUltraDownloadTest, ADownloadSavedAndReopenedGivesBackWhatCame) {
    AddThreeSessions(vu);
    ListInstrument();
    Download();
    ASSERT_EQ(SessionCount, 3);
    const QByteArray headers = app.read(VUSessionsDumpName);
    const QByteArray records = app.read(VUDataloggerDumpName);
    // 45 headers of 160 bytes.
    ASSERT_EQ(headers.size(), 7200);

    const QString path = app.file("saved.vxu");
    ASSERT_TRUE(VU_WriteDataFile(path));
    const QByteArray file = app.read("saved.vxu");
    // 45 comments of 80 bytes (3600), then 45 headers of 160 bytes (7200), then 3600 records of 32
    // bytes (115200), which totals 126000.
    ASSERT_EQ(file.size(), 126000);
    // Session 1 is in slot 0, so its header opens the header area at 3600. 0x04B1 is 1201, written
    // low byte first.
    EXPECT_EQ(file.mid(3600, 4), QByteArray("\x01\x00\xB1\x04", 4));  // session 1, serial 1201
    // The stamp at offset 42 of the instrument's header is reversed in the file.
    QByteArray start = headers.mid(42, 4);
    std::reverse(start.begin(), start.end());
    EXPECT_EQ(file.mid(3600 + 42, 4), start);
    // The download brings no comments, so slot 0's comment is written as 80 spaces.
    EXPECT_EQ(file.left(80), QByteArray(80, ' '));

    // Both vectors are emptied before reopening, so every header and record compared below must
    // come from the file.
    VUSessions.clear();
    VUDataloggerRecords.clear();
    ASSERT_TRUE(VU_OpenDataFile(path));
    EXPECT_EQ(SessionCount, 3);
    for (int s = 0; s < 45; ++s)
        EXPECT_EQ(VU_EncodeSessionHeader(VUSessions[std::size_t(s)]), headers.mid(160 * s, 160)) << s;
    for (int r = 0; r < records.size() / 32; ++r)
        EXPECT_EQ(VU_EncodeDataloggerRecord(VUDataloggerRecords[std::size_t(r)]), records.mid(32 * r, 32)) << r;
    EXPECT_TRUE(Boxes().isEmpty());
}
