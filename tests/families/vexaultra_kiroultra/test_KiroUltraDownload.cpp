// The Kiro Ultra through the search-results window against a simulated
// instrument in its optical dock on a pseudo-terminal: the port scan's
// probe, the wake-up, the datalogger download with the clock set after it,
// the sessions in the summary window, and the ways the link can fail.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Files.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "platform/SerialPort.h"
#include "sim/lib/KiroUltraInstrument.h"
#include "sim/lib/TimeScale.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"
#include "core/UITexts.h"
#include "views/frmKIRODtable.h"
#include "views/frmVexaAlarms.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using sim::KiroUltraInstrument;

namespace {

constexpr int Port = 19;
constexpr quint32 Stop2024 = 2 * 1704067200u;

// The PC's wall-clock time as the instrument counts it.
qint64 WallClock() {
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
}

KiroUltraInstrument::Session Session(int points, qint16 reading, quint32 stop) {
    KiroUltraInstrument::Session s;
    s.stopHalfSeconds = stop;
    s.readings.assign(std::size_t(points), reading);
    return s;
}

class KiroUltraDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        LinkTimeScale = 0.02;
        KUSessions.clear();
        SessionCount = 0;
        window = &LoadedForm<frmDownload>();
        ku.registerAsComPort(Port);
        Vexa5Detect = VexaUltraDetect = false;
        KiroUltraDetect = true;
    }
    void TearDown() override {
        EXPECT_EQ(ku.burstsWithoutPause(), 0) << "the program sent a wake-up burst with no pause before it";
        CancelRequested = false;
        AutoDownloadMode = false;
        UnloadForm<frmVexaSummary>();
        UnloadForm<frmDownload>();
        SelectedComPorts = {0};
        SelectedComPortCount = 0;
        Vexa5Detect = VexaUltraDetect = true;
        LinkTimeScale = 1.0;
    }

    // Three sessions of 10, 20 and 90 minutes at a minute, oldest first.
    void WriteThreeSessions() {
        ku.setRing(KiroUltraInstrument::Ring({Session(10, 20, Stop2024), Session(20, 40, Stop2024 + 7200),
                                              Session(90, 120, Stop2024 + 14400)}));
    }
    void ListInstrument() {
        FoundInstrumentCount = 1;
        FoundInstruments[1] = {KUModelCode, Port, "4800,N,8,1"};
        window->lst_Instruments->clear();
        window->lst_Instruments->addItem(QStringLiteral("Kiro/Ozvi Ultra on COM%1:").arg(Port));
        window->lst_Instruments->setCurrentRow(0);
    }
    void Download() { window->RunOperation(frmDownload::Operation::Download); }
    void Scan() {
        SelectedComPorts = {0, Port};
        SelectedComPortCount = 1;
        window->CBDetectAgain->click();
    }
    // What a download before this one left in the views.
    void ShowEarlierSessions() {
        KUSessions.assign(2, {});
        KUSessions[0].PointCount = 77;
        SessionCount = 2;
    }
    bool EarlierSessionsKept() const {
        return SessionCount == 2 && KUSessions.size() == 2 && KUSessions[0].PointCount == 77;
    }
    // The boxes shown after the instruction box.
    QStringList Boxes() const {
        QStringList texts;
        for (const MsgBoxCall& call : boxes.calls())
            if (call.title != "Establishing Communication") texts << call.title + ": " + call.prompt;
        return texts;
    }
    bool PortOpen() const { return CommPort && CommPort->PortOpen(); }
    QString Status() const { return window->lbl_Inprogress->text(); }
    frmVexaSummary& Summary() { return LoadedForm<frmVexaSummary>(); }

    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    int summariesShown = 0;
    test::ModalResponderScope modal{[this](QDialog& dialog) {
        if (dialog.objectName() == "frmVexaSummary") ++summariesShown;
        return 0;
    }};
    frmDownload* window = nullptr;
    KiroUltraInstrument ku;
};

TEST_F(KiroUltraDownloadTest, TheScanFindsADockedKiroUltraAndOnlyIt) {
    Vexa5Detect = VexaUltraDetect = true;  // their probes find nothing there
    Scan();
    ASSERT_EQ(window->lst_Instruments->count(), 1);
    EXPECT_EQ(window->lst_Instruments->item(0)->text(), "Kiro/Ozvi Ultra on COM19:");
    EXPECT_EQ(FoundInstruments[1].InstrumentType, KUModelCode);
    EXPECT_EQ(FoundInstruments[1].PortSettings, "4800,N,8,1");
    EXPECT_FALSE(PortOpen());
    // The probe only wakes it: no command.
    EXPECT_TRUE(ku.commands().isEmpty());
}

TEST_F(KiroUltraDownloadTest, NoWakeAnswerIsNoInstrument) {
    struct Case {
        const char* name;
        int wakeByte;
    } const cases[]{{"silent", -1}, {"9Bh is not a wake answer", 0x9B}, {"nor is an ACK", 0x06}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ku.setWakeByte(c.wakeByte);
        const int bursts = ku.burstsHeard();
        Scan();
        EXPECT_EQ(FoundInstrumentCount, 0);
        EXPECT_EQ(ku.burstsHeard() - bursts, 5);
        EXPECT_FALSE(PortOpen());
    }
    ku.setWakeByte(0x9C);
    Scan();
    EXPECT_EQ(FoundInstrumentCount, 1);
}

// On a busy machine the instrument may read two of the program's bursts in
// one go. Its first read here comes later than the program's pause, so that
// it takes the probe's first two bursts together; it then reads as they
// come (the speed it reads at is gone once the probe has closed the port).
// Every burst still counts, each after its pause.
TEST_F(KiroUltraDownloadTest, BurstsReadInOneGoStillCountEachAfterItsPause) {
    ku.setWakeByte(-1);
    ku.base().setReadDelayMs(sim::PacedMs(5000));
    QTimer promptAfterFirstRead;
    QObject::connect(&promptAfterFirstRead, &QTimer::timeout, [this] {
        if (ku.burstsHeard() > 0) ku.base().setReadDelayMs(0);
    });
    promptAfterFirstRead.start(1);
    Scan();
    EXPECT_EQ(FoundInstrumentCount, 0);
    EXPECT_EQ(ku.burstsHeard(), 5);
}

TEST_F(KiroUltraDownloadTest, ADownloadListsTheSessionsNewestFirstAndSetsTheClockOnce) {
    WriteThreeSessions();
    ku.ignoreBursts(2);  // awake at the third attempt
    ListInstrument();
    const qint64 before = WallClock();
    Download();
    const qint64 after = WallClock();

    EXPECT_EQ(ku.commands(), (QList<int>{55, 149}));
    // 144 words: the first block's 16, two blocks of 64, then the end mark,
    // which is not acknowledged.
    EXPECT_EQ(ku.blocksSent(), 4);
    EXPECT_EQ(ku.acksHeard(), 3);
    // One reading of the PC clock, in half-seconds.
    ASSERT_EQ(ku.timesSet().size(), 1);
    KUClock clock{};
    const QByteArray set = KiroUltraInstrument::Complemented(ku.timesSet().front());
    for (int i = 0; i < 4; ++i) clock[std::size_t(i)] = quint8(set[i]);
    EXPECT_GE(qint64(KU_ClockValue(clock) / 2), before);
    EXPECT_LE(qint64(KU_ClockValue(clock) / 2), after);
    EXPECT_FALSE(PortOpen());

    ASSERT_EQ(SessionCount, 3);
    EXPECT_EQ(summariesShown, 1);
    const QStringList shown = Boxes();
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(shown[0].contains("time was set")) << shown[0].toStdString();
    QComboBox* list = Summary().cbo_DL_Sessions;
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->itemText(0).contains("2024 Jan 01 02:00:00")) << list->itemText(0).toStdString();
    EXPECT_TRUE(list->itemText(2).contains("2024 Jan 01 00:00:00")) << list->itemText(2).toStdString();
    EXPECT_EQ(Summary().fra_Selected_Session->title(), "Session 1 of 3");
    EXPECT_EQ(Summary().lbl_Serial_Num_Value->text(), " 1234");
    EXPECT_EQ(Summary().txt_Session_Data_Points->text(), " 90");
    EXPECT_EQ(Summary().txt_TOX1_Name->text(), " CO");
    // 12.0 ppm over a 10.0 ceiling, with the decimal point option.
    EXPECT_EQ(Summary().txt_TOX1_Peak->text(), " 12.0 ppm *");
    EXPECT_EQ(Summary().txt_TOX1_Peak_Stel->text(), " 12.0 ppm *");

    // The oldest, shorter than a quarter-hour: no STEL, no TWA.
    Summary().cbo_DL_Sessions_DropDown();
    list->setCurrentIndex(2);
    EXPECT_EQ(CurrentSessionIndex, 2);
    EXPECT_EQ(Summary().txt_Session_Data_Points->text(), " 10");
    EXPECT_EQ(Summary().txt_TOX1_Peak_Stel->text(), " N/A");
    EXPECT_EQ(Summary().txt_TOX1_Twa->text(), " N/A");
    EXPECT_EQ(Summary().txt_TOX1_Peak->text(), " 2.0 ppm ");
}

// The O2 model: a TWA level of FFFFh, its low level 19.5 % and its high 23.5 %.
KiroUltraInstrument::Header OzviHeader() {
    KiroUltraInstrument::Header header;
    header.twaAlarm = 0xFFFF;
    header.ceilingAlarm = 195;
    header.stelAlarm = 235;
    return header;
}

TEST_F(KiroUltraDownloadTest, AnOzviUltraShowsItsOxygenRowAndLevels) {
    ku.setHeader(OzviHeader());
    ku.setRing(KiroUltraInstrument::Ring({Session(30, 209, Stop2024)}));
    ListInstrument();
    Download();

    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(KUModelName, "Ozvi Ultra");
    EXPECT_EQ(Summary().txt_O2_Name->text(), " O2");
    EXPECT_EQ(Summary().txt_O2_Peak->text(), " 20.9 % ");
    EXPECT_TRUE(Summary().windowTitle().startsWith("Ozvi Ultra")) << Summary().windowTitle().toStdString();

    frmVexaAlarms alarms;
    FindSummaryFamily("Kiro/Ozvi Ultra")->FillAlarmSettings(alarms);
    EXPECT_EQ(alarms.lbl_O2High->text(), "O2 Low");
    EXPECT_EQ(alarms.txt_O2_High->text(), " 19.5%");
    EXPECT_EQ(alarms.lbl_O2Low->text(), "O2 High");
    EXPECT_EQ(alarms.txt_O2_Low->text(), " 23.5%");
}

// An O2 session that fell to the instrument's floor: its alarm settings are
// named for the Ozvi Ultra, and the table marks every reading outside the
// levels, the one raised to -99.0 % as well as -0.1 %.
TEST_F(KiroUltraDownloadTest, AnOzviUltraNamesItselfAndMarksEveryReadingOutsideItsLevels) {
    ku.setHeader(OzviHeader());
    KiroUltraInstrument::Session session = Session(5, 209, Stop2024);
    // 8001h arrives as -32766, raised to the floor; FFFEh as -1.
    session.readings = {209, qint16(-32767), -2, 194, 236};
    ku.setRing(KiroUltraInstrument::Ring({session}));
    ListInstrument();
    Download();
    ASSERT_EQ(SessionCount, 1);

    Summary().CB_Click(6);
    ASSERT_TRUE(IsLoaded<frmVexaAlarms>());
    EXPECT_EQ(LoadedForm<frmVexaAlarms>().windowTitle(), " Ozvi Ultra Session Alarm Settings");
    UnloadForm<frmVexaAlarms>();

    Summary().CB_Click(3);
    ASSERT_TRUE(IsLoaded<frmKIRODtable>());
    MSFlexGrid& grid = *LoadedForm<frmKIRODtable>().grd_Sessions;
    const QStringList expected{"20.9", "-99.0*", "-0.1*", "19.4*", "23.6*"};
    QStringList shown;
    for (int row = 1; row <= expected.size(); ++row) {
        shown << grid.TextMatrix(row, 3).trimmed();
        grid.SetRow(row);
        grid.SetCol(3);
        EXPECT_EQ(grid.CellForeColor(), expected[row - 1].endsWith('*') ? 255u : 0u) << row;
    }
    EXPECT_EQ(shown, expected);
    // The summary's peak is red with the session in alarm.
    EXPECT_TRUE(KUSessions[0].CeilingAlarmFlag);
    UnloadForm<frmKIRODtable>();
}

TEST_F(KiroUltraDownloadTest, AFullRingTakesFortySevenBlocks) {
    KiroUltraInstrument::Session whole = Session(3016, 5, Stop2024);
    ku.setRing(KiroUltraInstrument::Ring({whole}));
    ListInstrument();
    Download();
    EXPECT_EQ(ku.blocksSent(), 48);
    EXPECT_EQ(ku.acksHeard(), 48);
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(KUSessions[0].PointCount, 3016);
}

TEST_F(KiroUltraDownloadTest, ABrokenTransferKeepsTheSessionsShownAndClosesThePort) {
    struct Case {
        const char* name;
        std::function<void(KiroUltraInstrument&)> fault;
        QString failure;
        double timeScale = 0.05;  // where nothing answers, the waits are only waited through
    } const cases[]{
        {"no wake answer", [](KiroUltraInstrument& k) { k.setWakeByte(-1); }, "Failed Waking Up Kiro/Ozvi Ultra!", 0.01},
        {"bad header sum", [](KiroUltraInstrument& k) { k.setBadHeaderSum(true); },
         "Failed Checksum Test on Session Header Kiro/Ozvi Ultra!"},
        {"bad sum on block 3", [](KiroUltraInstrument& k) { k.setBadBlockSum(3); },
         "Failed Receiving Datalogger Date from Kiro/Ozvi Ultra!"},
        {"bad end-mark sum", [](KiroUltraInstrument& k) { k.setBadBlockSum(8); },
         "Failed Receiving Datalogger Date from Kiro/Ozvi Ultra!"},
        {"stall mid-block", [](KiroUltraInstrument& k) { k.setStallInBlock(1); },
         "Failed Receiving Datalogger Date from Kiro/Ozvi Ultra!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkTimeScale = c.timeScale;
        KiroUltraInstrument instrument;
        instrument.registerAsComPort(Port);
        // 416 words: the first block's 16 and blocks 1 to 7, the end mark in block 8.
        instrument.setRing(
            KiroUltraInstrument::Ring({Session(200, 20, Stop2024), Session(200, 30, Stop2024 + 9000)}));
        c.fault(instrument);
        ShowEarlierSessions();
        ListInstrument();
        const qsizetype before = boxes.calls().size();
        Download();
        EXPECT_TRUE(EarlierSessionsKept());
        EXPECT_FALSE(PortOpen());
        EXPECT_FALSE(instrument.commands().contains(149));
        ASSERT_GT(boxes.calls().size(), before);
        EXPECT_EQ(boxes.calls().back().title, "Datalogger Download Failed!");
        EXPECT_EQ(boxes.calls().back().prompt, "Error: " + c.failure);
        EXPECT_TRUE(Status().contains(c.failure)) << Status().toStdString();
        // One message, one title, whether a sum was wrong or the line stalled.
        int readErrors = 0;
        for (qsizetype i = before; i < boxes.calls().size(); ++i) {
            if (boxes.calls()[i].prompt != "COMMUNICATION ERROR: Cannot Read Data from Instrument...") continue;
            ++readErrors;
            EXPECT_EQ(boxes.calls()[i].title, "Communication Error");
        }
        if (QByteArray(c.name).contains("block")) {
            EXPECT_GT(readErrors, 0);
        }
    }
}

TEST_F(KiroUltraDownloadTest, ClockNotSetDoesNotStopTheDownload) {
    WriteThreeSessions();
    ku.setSetTimeUnanswered(true);
    ListInstrument();
    Download();
    EXPECT_EQ(SessionCount, 3);
    EXPECT_EQ(ku.commands(), (QList<int>{55, 149}));
    EXPECT_FALSE(PortOpen());
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_TRUE(Boxes().front().contains(UITexts[1160])) << Boxes().front().toStdString();
}

TEST_F(KiroUltraDownloadTest, CancelInAWakeAttemptEndsItAfterThatAttempt) {
    ku.setWakeByte(-1);
    ShowEarlierSessions();
    ListInstrument();
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [this, &cancel] {
        if (ku.burstsHeard() < 3) return;
        CancelRequested = true;
        cancel.stop();
    });
    cancel.start(1);
    Download();
    EXPECT_EQ(ku.burstsHeard(), 3);
    EXPECT_TRUE(EarlierSessionsKept());
    EXPECT_FALSE(PortOpen());
    EXPECT_TRUE(Boxes().front().contains(UITexts[649])) << Boxes().join('\n').toStdString();
}

// The scheduled run saves each Kiro Ultra under its automatic name through
// the summary window's Save, with nobody there to answer a box.
TEST_F(KiroUltraDownloadTest, TheScheduledRunSavesEachKiroUltra) {
    WriteThreeSessions();
    ListInstrument();
    const QString oldDirectory = WriteDirectory, oldPrefix = AutoDLPrefix;
    WriteDirectory = app.path() + "/";
    AutoDLPrefix = "SITE";
    test::ModalResponderScope shown([](QDialog& dialog) {
        // The summary saves once it is up, then closes itself, and the
        // events that run meanwhile may already delete it.
        const QPointer<QDialog> summary = &dialog;
        summary->show();
        for (int i = 0; i < 10 && summary && summary->isVisible(); ++i) QApplication::processEvents();
        return 0;
    });
    AutoDownloadMode = true;
    window->DownloadAllAvailableInstruments();
    AutoDownloadMode = false;
    WriteDirectory = oldDirectory;
    AutoDLPrefix = oldPrefix;
    EXPECT_TRUE(boxes.calls().isEmpty());
    const QDate today = QDate::currentDate();
    const QString name = QStringLiteral("SITE_%1_%2_%3.fnl").arg(today.month()).arg(today.day()).arg(today.year());
    const QByteArray saved = app.read(name);
    // Time base 1: no version text, the header's clock comes first.
    EXPECT_EQ(saved.left(4), KU_WriteHeaderFile(KUHeader).left(4));
    const KUDataFileContent content = KU_DecodeDataFile(saved);
    ASSERT_EQ(content.outcome, KUDataFileContent::Read);
    ASSERT_EQ(content.sessions.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(content.sessions[i].Samples, KUSessions[i].Samples) << i;
    EXPECT_TRUE(SessionDataSaved);
    EXPECT_TRUE(app.read(AutoDLResultsFileName).contains((UITexts[455] + app.file(name)).toLatin1()));
}

TEST_F(KiroUltraDownloadTest, TheScheduledRunLogsARemovedInstrumentWithoutABox) {
    LinkTimeScale = 0.01;  // nothing answers: the wake-up is only waited through
    ku.setWakeByte(-1);
    ShowEarlierSessions();
    ListInstrument();
    AutoDownloadMode = true;
    window->DownloadAllAvailableInstruments();
    AutoDownloadMode = false;
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_TRUE(app.read(AutoDLResultsFileName).contains(("Kiro/Ozvi Ultra" + UITexts[676]).toLatin1()));
    EXPECT_TRUE(EarlierSessionsKept());
    EXPECT_FALSE(PortOpen());
}

}  // namespace
