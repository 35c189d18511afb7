// The Dorrun and Sableon datalogger download, started from the
// search-results window as a user does it, against the simulated instrument
// on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

#include "core/UITexts.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_FileCommands.h"
#include "families/dorrun_sableon_kiro/DorrunSableonImages.h"
#include "families/dorrun_sableon_kiro/DorrunWindowTest.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/MSFlexGrid.h"
#include "views/frmEventTable.h"
#include "views/frmSessionAlarmSummary.h"
#include "views/frmVexaAlarms.h"

using namespace fenlor;
using namespace fenlor::test;
using SimFault = sim::DorrunSableonInstrument::Fault;
using LineFault = sim::InfraredInstrument::Fault;

namespace {

// Adds three things to DorrunWindowTest: a click on the search-results window's Download button, a
// check of the download error box, and access to the summary form. DorrunWindowTest supplies
// Prepare, Heard, Boxes and ExpectPreviousUntouched.
class DownloadTest : public DorrunWindowTest {
protected:
    // Each test calls this once after each Prepare. It only returns after ExpectOperationEnded, so
    // the assertions that follow see the whole exchange with the simulated instrument.
    void Download() {
        window->CBDownload->click();
        ExpectOperationEnded();
    }
    // ASSERT_TRUE inside a void helper returns only from this helper. A missing box therefore
    // fails the test, but the calling test keeps running.
    void ExpectFailureBox(const QString& problem) const {
        const MsgBoxCall* box = BoxTitled("Datalogger Download Error");
        ASSERT_TRUE(box) << Prompts().join("\n").toStdString();
        // The prompt is compared whole: the fixed opening text, a blank line, then the problem. A
        // change in either part fails every test that uses this helper.
        EXPECT_EQ(box->prompt,
                  "The instrument's datalogger was NOT downloaded successfully!.  The following is a description of the "
                  "problem:\r\n\r\n" + problem);
    }
    // This is the summary form the download opens when it ends with data. It is only valid after a
    // download that got that far.
    frmVexaSummary& Summary() const { return LoadedForm<frmVexaSummary>(); }
};

// ---- Whole downloads ------------------------------------------------------------------------

// Each record and event reply is traced with what the session announced.
TEST_F(DownloadTest, TheTracesCountTheRecordsAndEventsAgainstWhatWasAnnounced) {
    // The trace window, shown, keeps every line in its file.
    CommDetailsEnabled = true;
    LoadedForm<frmDebug>().show();
    Prepare(Dorrun(), DorrunModel);
    Download();
    LoadedForm<frmDebug>().close();
    const QString window = app.read("Communications_Details.dat");
    const QString file = app.read("SB_DR_Datalogger.dat");
    // The trace window's file and the download's own trace file must carry the same lines. Session
    // 1's twelve records come as two replies, 10 and then 2 from record 11. So "Total Records
    // Expected: 12" appears once per reply, twice in all.
    for (const QString& trace : {window, file}) {
        EXPECT_TRUE(trace.contains("RECEIVED: 10 Records for Session 1  Starting at Record: 1")) << trace.toStdString();
        EXPECT_TRUE(trace.contains("RECEIVED: 2 Records for Session 1  Starting at Record: 11"));
        EXPECT_EQ(trace.count("Total Records Expected: 12"), 2);
        EXPECT_EQ(trace.count("Total Records Expected: 3"), 1);
        EXPECT_TRUE(trace.contains("RECEIVED:  3 Events "));
        EXPECT_EQ(trace.count("Total Records Expected: 10"), 1);
    }
}

TEST_F(DownloadTest, DorrunDownloadsSessionsRecordsAndEventsThenShowsTheSummary) {
    Prepare(Dorrun(), DorrunModel);
    Download();

    // The expected order is: identification and flash version, the unit block read, the datalogger
    // check, one RSS per session, the record requests, the event check and read, then standby
    // last.
    EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "RAE", "CKD", "RSS", "RSS", "DSD", "DSD", "DSD", "DSD", "DSD",
                                          "CKE", "DED", "STB"}));
    EXPECT_EQ(HeardHex("RAE"), QStringList({"52414501"}));
    // Twelve records: 10, then the 2 left (a reply of 2 x 50 + 12 digits), then "not found".
    EXPECT_EQ(HeardHex("DSD"), QStringList({"4453440100010A", "44534401000B0A", "44534401000D0A", "4453440200010A",
                                            "4453440200040A"}));
    EXPECT_EQ(HeardHex("DED"), QStringList({"444544010A"}));
    EXPECT_TRUE(Boxes().isEmpty()) << Prompts().join("\n").toStdString();

    // Records are numbered from 1 across all sessions. Session 1 fills 1..12 and session 2 fills
    // 13..15.
    EXPECT_EQ(SessionCount, 2);
    EXPECT_EQ(DRSBSessions[1].PointsReceived, 12);
    EXPECT_EQ(DRSBSessions[2].PointsReceived, 3);
    EXPECT_EQ(DRSBDataloggerRecords[12].O2Min, 211);
    EXPECT_EQ(DRSBDataloggerRecords[12].SessionIndex, 1);
    EXPECT_EQ(DRSBDataloggerRecords[13].O2Min, 200);
    EXPECT_EQ(DRSBDataloggerRecords[13].SessionIndex, 2);
    // Index 16 lies past 12 + 3 = 15. A zero there shows the download cleared the earlier data
    // rather than overwriting only the front.
    EXPECT_EQ(DRSBDataloggerRecords[16].O2Min, 0);  // nothing of the earlier data past the new records
    EXPECT_EQ(EventCount, 3);
    EXPECT_EQ(DREvents[1].SessionMark, "A");
    EXPECT_EQ(DREvents[2].SessionMark, "N");
    EXPECT_EQ(DREvents[1].TOX1Peak, 400);
    EXPECT_EQ(DRSBUnit.SerialNumber, Serial);
    EXPECT_EQ(CurrentInstrumentType, DorrunModel);
    EXPECT_FLOAT_EQ(FirmwareVersion, 1.5f);
    EXPECT_FALSE(SessionDataSaved);
    EXPECT_TRUE(app.read("SB_DR_Datalogger.dat").contains("<<<<<<Datalogger Download Completed Normally>>>>>>"));

    EXPECT_TRUE(modalWindows.contains("frmVexaSummary"));
    frmVexaSummary& f = Summary();
    ASSERT_EQ(f.cbo_DL_Sessions->count(), 2);
    EXPECT_EQ(f.cbo_DL_Sessions->itemText(0), "* 01  3/4/2010 10:00:00 AM  3/4/2010 10:12:00 AM");
    EXPECT_EQ(f.cbo_DL_Sessions->itemText(1), " 02  3/5/2010 8:00:00 AM  3/5/2010 8:01:30 AM");
    EXPECT_EQ(f.lbl_Serial_Num_Value->text(), " 41234");
    EXPECT_EQ(f.txt_Session_Data_Points->text(), " 12");
    EXPECT_EQ(f.txt_O2_Peak->text(), " 20.9 %");
    EXPECT_EQ(f.txt_LEL_Peak->text(), " 50 %");
    EXPECT_EQ(f.txt_TOX1_Name->text(), " CO");
    EXPECT_EQ(f.txt_TOX1_Peak->text(), "25 ppm");
    EXPECT_EQ(f.txt_TOX1_Twa->text(), "12 ppm");
    EXPECT_EQ(f.txt_TOX1_Peak_Stel->text(), "30 ppm");
    EXPECT_EQ(f.txt_TOX2_Name->text(), " H2S");
    // CB[0] and CB[8] are then clicked below, so their visibility here is what makes those clicks
    // meaningful.
    EXPECT_TRUE(f.CB[0]->isVisibleTo(&f));  // the session has alarms
    EXPECT_TRUE(f.CB[8]->isVisibleTo(&f));  // Events...

    // The summary's buttons reach the family through the data shown.
    f.CB_Click(0);
    EXPECT_TRUE(modalWindows.contains("frmSessionAlarmSummary"));
    const QString alarms = LoadedForm<frmSessionAlarmSummary>().rtb_Session_Alarms->toPlainText();
    EXPECT_TRUE(alarms.contains("O2" + UITexts[1075] + "*)")) << alarms.toStdString();
    f.CB_Click(6);
    EXPECT_TRUE(modalWindows.contains("frmVexaAlarms"));
    EXPECT_EQ(LoadedForm<frmVexaAlarms>().txt_TOX1_Ceiling->text(), "35 ppm");
    // The event table has one more row than the three events downloaded.
    f.CB_Click(8);
    ASSERT_TRUE(modalWindows.contains("frmEventTable"));
    EXPECT_EQ(LoadedForm<frmEventTable>().windowTitle(), "Dorrun Event List - (Serial #: 41234)");
    EXPECT_EQ(LoadedForm<frmEventTable>().grdEvents->Rows(), 4);
    // Both forms are unloaded here, before the test ends.
    UnloadForm<frmEventTable>();
    UnloadForm<frmVexaAlarms>();
}

// The download saved is the file checked by hand against the image served:
// two sessions of 12 and 3 records, three events, the unit and sensor blocks.
TEST_F(DownloadTest, ADorrunDownloadSavesTheFileCheckedByHand) {
    Prepare(Dorrun(), DorrunModel);
    Download();
    ASSERT_TRUE(Boxes().isEmpty()) << Prompts().join("\n").toStdString();
    // The written file is compared byte for byte with the fixture. Any change to what
    // DR_SB_WriteDataFile writes, or to its order, fails this test until the fixture matches
    // again.
    ASSERT_TRUE(DR_SB_WriteDataFile(DorrunModel, "Dorrun", app.file("download.drr")));
    EXPECT_EQ(app.read("download.drr"), Fixture("dorrun_sableon_kiro/dorrun_download.drr"));
}

TEST_F(DownloadTest, SableonDownloadShowsItsSessionWithoutEvents) {
    Prepare(Sableon("3.90"), SableonModel);
    Download();
    // This sequence has no CKE or DED, so the Sableon reads no events. There is one RSS for its
    // single session, and two DSD: its 5 records, then "not found".
    EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "RAE", "CKD", "RSS", "DSD", "DSD", "STB"}));
    EXPECT_EQ(SessionCount, 1);
    EXPECT_EQ(DRSBSessions[1].PointsReceived, 5);
    EXPECT_EQ(CurrentInstrumentType, SableonModel);
    EXPECT_EQ(Summary().txt_TOX1_Name->text(), " SO2");  // 3.90 tells its TOX1 gas
    EXPECT_EQ(Summary().txt_TOX1_Peak->text(), "3.5 ppm");
    EXPECT_FALSE(Summary().CB[8]->isVisibleTo(&Summary()));
}

// ---- The datalogger check -----------------------------------------------------------------------

TEST_F(DownloadTest, SableonWithoutSessionsSaysSoAndSendsStandby) {
    sim::DorrunSableonImage image = Sableon("3.90");
    // With no sessions the datalogger check ends the download. No RSS is sent and only the standby
    // follows.
    image.sessions.clear();
    Prepare(image, SableonModel);
    Download();
    EXPECT_EQ(Heard().last(), "STB");
    EXPECT_FALSE(Heard().contains("RSS"));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes()[0].prompt, UITexts[82] + "Sableon" + UITexts[83]);
    // An early end must leave the data loaded before this download in place.
    ExpectPreviousUntouched();
}

TEST_F(DownloadTest, DorrunWithoutDataloggerReadsItsEventsOnly) {
    sim::DorrunSableonImage image = Dorrun();
    // A check answer naming no datalogger skips every session and record command and goes straight
    // to the event check and event read.
    image.checkAnswer = QByteArray("Not a Datalogger Instrument");
    Prepare(image, DorrunModel);
    Download();
    EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "RAE", "CKD", "CKE", "DED", "STB"}));
    EXPECT_EQ(EventCount, 3);
    EXPECT_EQ(SessionCount, 0);
    // With no sessions read, each event is marked "N".
    EXPECT_EQ(DREvents[1].SessionMark, "N");
    EXPECT_TRUE(Boxes().isEmpty()) << Prompts().join("\n").toStdString();
    ASSERT_TRUE(modalWindows.contains("frmEventTable"));
    EXPECT_EQ(LoadedForm<frmEventTable>().windowTitle(), "Dorrun Event List - (Serial #: 41234)");
    UnloadForm<frmEventTable>();
}

TEST_F(DownloadTest, ClearedOrEmptyLoggersEndWithTheirMessage) {
    // An empty optional leaves the simulated instrument's default for that field. Each case builds
    // a fresh image, and TearDown and SetUp between cases give each one a fresh fixture.
    struct Case {
        std::optional<QByteArray> answer;
        std::optional<quint16> count;
        const char* text;
    };
    // The first case has no datalogger and no events. The second has a datalogger reporting zero
    // sessions and no events. Each case expects its own message.
    for (const Case& c : {Case{QByteArray("Not a Datalogger Instrument"), {}, "Dorrun's Eventlogger is Clear.  No Event Data Available!"},
                          Case{{}, quint16(0), "Dorrun's Datalogger and Eventlogger are Clear.  No Data Available!"}}) {
        sim::DorrunSableonImage image = Dorrun();
        image.events.clear();
        image.checkAnswer = c.answer;
        image.sessionCountWord = c.count;
        Prepare(image, DorrunModel);
        Download();
        EXPECT_EQ(Heard().last(), "STB");
        EXPECT_TRUE(Prompts().contains(c.text)) << Prompts().join("\n").toStdString();
        ExpectPreviousUntouched();
        TearDown();
        SetUp();
    }
}

TEST_F(DownloadTest, SessionCountsPastTheDataloggerEndTheDownload) {
    sim::DorrunSableonImage image = Dorrun();
    // The reported 13 exceeds the capacity of 12, so the download stops after the check, before
    // any session header is read.
    image.sessionCountWord = 13;
    Prepare(image, DorrunModel);
    Download();
    EXPECT_FALSE(Heard().contains("RSS"));
    EXPECT_EQ(Heard().last(), "STB");
    ExpectFailureBox("The total number of Session reported by the Dorrun (13) is greater than\r\nthe defined maximum "
                     "capacity (12)!  There is a problem with the Datalogger and may have to be initialized.\r\n\r\n"
                     "Please contact Harnwick for assistance.");
    ExpectPreviousUntouched();
}

TEST_F(DownloadTest, MemoryNeedingRepairAsksToJumpToTheFlash) {
    // The loop runs once per answer to the repair question. Yes sends JMP instead of standby; No
    // sends standby.
    for (const int answer : {Mb::Yes, Mb::No}) {
        sim::DorrunSableonImage image = Dorrun();
        image.sessionCountWord = 0xFFFF;
        Prepare(image, DorrunModel);
        // Two answers are queued because the connect instructions box comes first and takes OK.
        boxes.queueAnswers({Mb::OK, answer});  // the connect instructions, then the question
        Download();
        const MsgBoxCall* box = BoxTitled("Dorrun" + UITexts[77]);
        ASSERT_TRUE(box) << Prompts().join("\n").toStdString();
        EXPECT_EQ(box->prompt, UITexts[78] + "Dorrun" + UITexts[79] + "\r\n\r\n" + UITexts[80] + "Dorrun" + UITexts[81]);
        EXPECT_EQ(Heard().contains("JMP"), answer == Mb::Yes);
        EXPECT_EQ(Heard().contains("STB"), answer == Mb::No);
        ExpectPreviousUntouched();
        TearDown();
        SetUp();
    }
}

TEST_F(DownloadTest, HeadersAnnouncingMoreThanTheDataloggerHoldsEndBeforeAnyRecord) {
    sim::DorrunSableonImage image = Dorrun();
    // Bytes 4..5 of a session header hold its record count, little-endian. 2498 plus session 2's 3
    // gives 2501, one over the 2500 maximum.
    image.sessions[0].header.replace(4, 2, drsb::Le16(2498));  // with the 3 of session 2: 2501
    Prepare(image, DorrunModel);
    Download();
    // Both headers are read before the total is checked, so the download ends with no record
    // request at all.
    EXPECT_EQ(Heard().count("RSS"), 2);
    EXPECT_FALSE(Heard().contains("DSD"));
    ExpectFailureBox("The total number of Datalogger records reported by the Dorrun (2501) is greater than\r\nthe "
                     "defined maximum capacity (2500)!  There is a problem with the Datalogger and may have to be "
                     "initialized.\r\n\r\nPlease contact Harnwick for assistance.");
    ExpectPreviousUntouched();
}

// ---- Record replies --------------------------------------------------------------------------------

TEST_F(DownloadTest, OverflowInTheLastSessionKeepsTheSessionsBeforeIt) {
    sim::DorrunSableonImage image = Dorrun();
    // The last session sends more records than its header announced. Only that session is dropped:
    // session 1 keeps its 12 records, and the Dorrun's events are still read.
    image.sessions[1].records = Records(5);  // its header says 3
    Prepare(image, DorrunModel);
    Download();
    EXPECT_TRUE(BoxTitled("Datalogger Error"));
    EXPECT_TRUE(Prompts().join("\n").startsWith("Some of the data in the instrument has been corrupted!"));
    EXPECT_EQ(SessionCount, 1);
    EXPECT_EQ(DRSBSessions[1].PointsReceived, 12);
    EXPECT_EQ(DRSBDataloggerRecords[13].O2Min, 0);  // nothing of the dropped session
    EXPECT_EQ(EventCount, 3);                       // the Dorrun still reads its events
    EXPECT_TRUE(modalWindows.contains("frmVexaSummary"));
}

TEST_F(DownloadTest, OverflowInAMiddleSessionDropsItAndThoseAfterIt) {
    sim::DorrunSableonImage image = Sableon("3.90");
    // This builds three sessions; the middle one overflows. Session 1 is kept, while sessions 2
    // and 3 are dropped, so the count stays 1.
    image.sessions << image.sessions[0] << image.sessions[0];
    image.sessions[1].records = Records(7);  // the header says 5
    Prepare(image, SableonModel);
    Download();
    EXPECT_EQ(HeardHex("DSD").size(), 3);  // 5 + "not found", then the overflowing reply; session 3 never asked
    EXPECT_EQ(SessionCount, 1);
    EXPECT_TRUE(modalWindows.contains("frmVexaSummary"));
}

TEST_F(DownloadTest, OverflowInTheFirstSessionKeepsNothing) {
    sim::DorrunSableonImage image = Sableon("3.90");
    // An overflow in the only session leaves nothing to keep. The download ends with standby, and
    // the earlier data is left untouched.
    image.sessions[0].records = Records(7);
    Prepare(image, SableonModel);
    Download();
    EXPECT_TRUE(Prompts().join("\n").startsWith("All of the data in the instrument has been corrupted!"));
    EXPECT_EQ(Heard().last(), "STB");
    ExpectPreviousUntouched();
}

TEST_F(DownloadTest, MiscountedShortOrElevenRecordRepliesAreFailedTries) {
    for (const SimFault fault : {SimFault::MiscountedRecords, SimFault::ShortReply, SimFault::RecordCountEleven}) {
        sim::DorrunSableonImage image = Sableon("3.90");
        // Session 1 is set to exactly 12 records, so a whole first reply of 10 is expected. Each
        // fault spoils that first reply once.
        image.sessions[0].records = Records(12);
        image.sessions[0].header.replace(4, 2, drsb::Le16(12));
        Prepare(image, SableonModel);
        instrument->injectFault(fault);
        Download();
        // The spoiled request is retried until it succeeds. All 12 records still arrive, and no
        // box is shown.
        EXPECT_EQ(HeardHex("DSD").count("4453440100010A"), 3) << int(fault);  // resent, then asked again
        EXPECT_EQ(DRSBSessions[1].PointsReceived, 12) << int(fault);
        EXPECT_EQ(DRSBDataloggerRecords[12].O2Min, 211) << int(fault);
        EXPECT_TRUE(Boxes().isEmpty()) << Prompts().join("\n").toStdString();
        TearDown();
        SetUp();
    }
}

// ---- Event replies ------------------------------------------------------------------------------------

TEST_F(DownloadTest, EventsNotFoundBeforeTheAnnouncedOnesFailTheDownload) {
    Prepare(Dorrun(), DorrunModel);
    // Events reported not found before the announced count end the download with UITexts[96].
    // Standby is still sent.
    instrument->injectFault(SimFault::EventsNotFound);
    Download();
    ExpectFailureBox(UITexts[96]);
    EXPECT_EQ(Heard().last(), "STB");
    ExpectPreviousUntouched();
}

TEST_F(DownloadTest, AnEventReplyAnnouncingMoreThanRemainIsRetriedThenGivenUp) {
    Prepare(Dorrun(), DorrunModel);
    // Injected 100 times, the fault outlasts every retry. The box names the event request in hex,
    // and no standby follows.
    instrument->injectFault(SimFault::EventOverflow, 100);
    Download();
    ExpectFailureBox("Retry attempts Failed on the following command: 444544010A");
    EXPECT_FALSE(Heard().contains("STB"));
    ExpectPreviousUntouched();
}

// ---- The line ---------------------------------------------------------------------------------------------

TEST_F(DownloadTest, ABadChecksumIsRetriedAndTenEndTheDownload) {
    Prepare(Dorrun(), DorrunModel);
    // A single bad checksum costs only resends. Both sessions still arrive.
    FaultOnFirst("WHO", LineFault::BadChecksum);
    Download();
    EXPECT_EQ(Heard().count("WHO"), 3);  // the bad one, the direct resend, the queued one
    EXPECT_EQ(SessionCount, 2);

    TearDown();
    SetUp();
    Prepare(Dorrun(), DorrunModel);
    // A bad checksum on every try exhausts the retries on the very first command. The download
    // ends without standby.
    FaultOnFirst("WHO", LineFault::BadChecksum, 100);
    Download();
    ExpectFailureBox("Retry attempts Failed on the following command: 57484F");
    EXPECT_FALSE(Heard().contains("STB"));
    ExpectPreviousUntouched();
}

TEST_F(DownloadTest, AHeaderSplitAcrossDeliveriesArrivesWhole) {
    Prepare(Dorrun(), DorrunModel);
    // The RSS reply arrives in pieces and must be joined. Exactly two RSS commands show that
    // neither header was asked for again.
    instrument->line().setSplit(7, 5);
    FaultOnFirst("RSS", LineFault::SplitReply);
    Download();
    EXPECT_EQ(Heard().count("RSS"), 2);  // taken at the first try
    EXPECT_EQ(SessionCount, 2);
}

TEST_F(DownloadTest, ModePressIsALostLink) {
    Prepare(Dorrun(), DorrunModel);
    // The Mode-button fault is injected when the first record request arrives. The download treats
    // it as a lost link and sends no second DSD.
    QObject::connect(&instrument->line(), &sim::InfraredInstrument::commandReceived, window, [this](const QByteArray& body) {
        if (body.startsWith("DSD")) instrument->line().injectFault(LineFault::ModeButton);
    });
    Download();
    ExpectFailureBox("Instrument Connection was Terminated Unexpectedly, Please try again.");
    EXPECT_EQ(Status(), " Dorrun Connection Terminated Unexpectedly!");
    EXPECT_EQ(HeardHex("DSD").size(), 1);
    ExpectPreviousUntouched();
}

TEST_F(DownloadTest, CancelInAResendWaitEndsTheDownload) {
    Prepare(Dorrun(), DorrunModel);
    // The silence lasts through every retry, so only the Cancel clicked below ends this download.
    FaultOnFirst("WHO", LineFault::Silence, 100);
    // Cancel once the first direct resend went out.
    QObject::connect(&instrument->line(), &sim::InfraredInstrument::commandReceived, window, [this](const QByteArray&) {
        // This fires once the second WHO, the first direct resend, has been heard. The download
        // then ends, with standby still sent.
        if (Heard().count("WHO") == 2) window->CB_Cancel->click();
    });
    Download();
    EXPECT_EQ(Heard().count("WHO"), 2);
    EXPECT_EQ(Heard().last(), "STB");
    ExpectPreviousUntouched();
}

TEST_F(DownloadTest, TenSilentTriesShowNoResponseWithoutStandby) {
    Prepare(Dorrun(), DorrunModel);
    // An empty reply to every CKD makes each try silent. At least ten tries are made, then the
    // no-response text appears, then the failure box, with no standby.
    instrument->line().setHandler("CKD", [](const QByteArray&) { return QByteArray(); });
    Download();
    EXPECT_GE(Heard().count("CKD"), 10);
    EXPECT_FALSE(Heard().contains("STB"));
    EXPECT_TRUE(Prompts().join("\n").contains(UITexts[98]));
    ExpectFailureBox("Retry attempts Failed on the following command: 434B44");
    ExpectPreviousUntouched();
}

TEST_F(DownloadTest, ALineDroppedInARecordEndsWithItsMessageAndKeepsWhatWasShown) {
    Prepare(Dorrun(), DorrunModel);
    // The line is dropped after 40 bytes, with DropLine armed on the first record request, so the
    // connection is lost in the middle of a record reply.
    instrument->line().setDropAfterBytes(40);
    QObject::connect(&instrument->line(), &sim::InfraredInstrument::commandReceived, window, [this](const QByteArray& body) {
        if (body.startsWith("DSD")) instrument->line().injectFault(LineFault::DropLine);
    });
    Download();
    ExpectFailureBox("Instrument Connection was Terminated Unexpectedly, Please try again.");
    ExpectPreviousUntouched();
}

}  // namespace
