// The Vexa Lite and Halvex 3 datalogger download, started from the
// search-results window as a user does it, against the simulated instrument
// on a pseudo-terminal. Session headers and records are written here byte by
// byte at the offsets the instruments use, so every value checked below is
// one this file wrote, not one the decoders computed.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "core/Global.h"
#include "core/UITexts.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "sim/lib/VexaLiteInstrument.h"
#include "families/vexalite_halvex/VexaLiteImages.h"
#include "families/vexalite_halvex/VexaLiteWindowTest.h"
#include "support/Responders.h"
#include "views/SessionViews.h"

using namespace fenlor;
using SimFault = sim::VexaLiteHalvexInstrument::Fault;
using LineFault = sim::InfraredInstrument::Fault;
using namespace fenlor::test;

namespace {

// Fixture for the download tests: each test starts from the window the base fixture builds, with
// two earlier sessions already stored, so a failed download can be checked against that data.
class DownloadTest : public test::VexaLiteWindowTest {
protected:
    void SetUp() override {
        VexaLiteWindowTest::SetUp();
        // Runs after the base SetUp so the stored sessions and the flags set here are what each
        // test starts from.
        LoadPrevious();
    }
    void TearDown() override {
        VexaLiteWindowTest::TearDown();
        // These globals are switched on by single tests; they are reset here so one test's trace
        // or debug settings never reach the next.
        CommDetailsEnabled = false;
        DebugMode = false;
        // Debug mode can open the debug form, so it is unloaded here whether or not the test used
        // it.
        UnloadForm<frmDebug>();
    }

    // Sessions of an earlier download that a failed one must leave alone.
    void LoadPrevious() {
        // Two sessions of two records each. The records are numbered 1 to 4 across both sessions,
        // so record 4 is session 2's second record with O2Min 901.
        HVX3VLDatalogger previous;
        for (int s = 1; s <= 2; ++s) {
            HVX3VLSessionHeader header;
            header.PointCount = 2;
            header.RecordCount = 2;
            header.Comment = "earlier session " + QString::number(s);
            previous.Sessions.push_back(header);
            for (int r = 0; r < 2; ++r) {
                HVX3VLDataloggerRecord record;
                record.SessionNumber = qint16(s);
                record.O2Min = 900 + r;
                previous.Records.push_back(record);
            }
        }
        // ASSERT in a void helper only ends LoadPrevious. If storing fails, the test body still
        // runs, but the assertion failure marks the test failed.
        ASSERT_TRUE(HVX3_VL_StoreDatalogger(previous));
        // Unit ID 4242 and instrument type 7 match none of the simulated instruments (417 and
        // 3003, types 1 and 3), so any overwrite by a download shows up.
        HVX3VLUnit = {};
        HVX3VLUnit.UnitID = 4242;
        CurrentInstrumentType = 7;
        // Set opposite to what a successful download leaves (saved and available false, list ready
        // true), so each flag shows whether a download completed.
        SessionDataSaved = true;
        DataFileAvailable = true;
        SessionListReady = false;
        DataloggerDownloadFlag = false;
    }

    // Checks every global that LoadPrevious set. Tests call it after a download that failed, was
    // cancelled or ended at a box.
    void ExpectPreviousUntouched() const {
        EXPECT_EQ(SessionCount, 2);
        EXPECT_EQ(TotalRecordCount, 4);
        EXPECT_EQ(HVX3VLSessions[1].Comment.text().trimmed(), "earlier session 1");
        EXPECT_EQ(HVX3VLSessions[2].Comment.text().trimmed(), "earlier session 2");
        // Record index 4 is the last record of session 2, written with 900 + 1.
        EXPECT_EQ(HVX3VLDataloggerRecords[4].O2Min, 901);
        EXPECT_EQ(HVX3VLUnit.UnitID, 4242);
        EXPECT_EQ(CurrentInstrumentType, 7);
        EXPECT_TRUE(SessionDataSaved);
        EXPECT_TRUE(DataFileAvailable);
        EXPECT_FALSE(SessionListReady);  // nothing handed to the summary
    }

    // Every try of `command` failed: ten sends, each failure followed by a
    // direct resend; the download ended before `next` and kept what was loaded.
    void ExpectGaveUpAt(const QByteArray& command, const QByteArray& next) const {
        // 19 is ten sends plus nine direct resends: each of the first nine failures gets one
        // resend and the tenth ends the download.
        EXPECT_EQ(Heard().count(command), 19);
        EXPECT_FALSE(Heard().contains(next));
        EXPECT_TRUE(BoxTitled("Datalogger Download Error")) << Prompts().join("\n").toStdString();
        ExpectPreviousUntouched();
    }

    // Presses Download as a user would. The progress bar must be hidden again whether the download
    // succeeded or failed.
    void Download() {
        window->CBDownload->click();
        ExpectOperationEnded();
        EXPECT_TRUE(window->prb_Total_Download->isHidden());
    }

    // The critical box every failed download ends with, holding `problem`.
    void ExpectFailureBox(const QString& problem) const {
        // The error box is found by its title, not its position, because other boxes may come
        // before it.
        const MsgBoxCall* box = BoxTitled("Datalogger Download Error");
        ASSERT_TRUE(box) << Prompts().join("\n").toStdString();
        // The fixed lead-in, including its stray "!." and the CRLF pair, has to match exactly;
        // only `problem` changes between tests.
        EXPECT_EQ(box->prompt,
                  "The instrument's datalogger was NOT downloaded successfully!.  The following is a description of the "
                  "problem:\r\n\r\n" +
                      problem);
        EXPECT_EQ(box->buttons, Mb::Critical);
    }

};

// ---- Whole downloads ------------------------------------------------------------------

TEST_F(DownloadTest, VexaLiteDownloadsEverySessionInBlocks) {
    // Turns on the communications trace so the status lines checked at the end are written to
    // Communications_Details.dat.
    CommDetailsEnabled = true;
    Prepare(VexaLite(), 1);
    Download();

    // Seven DSD requests: four for session 1's 120 records, one for the empty session 2 and two
    // for session 3's five records. Each session is asked again until a block returns nothing
    // more.
    EXPECT_EQ(Heard(), (QList<QByteArray>{"BIM", "WHO", "VFL", "RAE", "CKD", "RSS", "RSS", "RSS", "DSD", "DSD", "DSD",
                                          "DSD", "DSD", "DSD", "DSD", "STB"}));
    // One RSS per session, numbered from 1, after CKD has reported the three sessions.
    EXPECT_EQ(HeardHex("RSS"), QStringList({"52535301", "52535302", "52535303"}));
    // 51 records of 40 hex digits a request; the session with no records is
    // asked once; session 3 has 48-digit records, 42 a request.
    EXPECT_EQ(HeardHex("DSD"), QStringList({"44534401000133", "44534401003433", "44534401006733", "44534401007933",
                                            "44534402000133", "4453440300012A", "4453440300062A"}));
    // The unit data is requested once and arrives on the first try.
    EXPECT_EQ(HeardHex("RAE"), QStringList({"5241450100"}));
    EXPECT_TRUE(Boxes().isEmpty()) << Prompts().join("\n").toStdString();

    ASSERT_EQ(SessionCount, 3);
    // 125 is 120 + 0 + 5, the record counts of the three sessions.
    EXPECT_EQ(TotalRecordCount, 125);
    const HVX3VLSessionHeader& first = HVX3VLSessions[1];
    EXPECT_EQ(first.PointCount, 120);
    EXPECT_EQ(first.RecordCount, 120);
    EXPECT_EQ(first.UnitID, 417);
    EXPECT_EQ(first.LocationText.text().trimmed(), "SHAFT 3");
    EXPECT_EQ(first.O2Low, 195);
    EXPECT_EQ(first.AlarmFlags, (Bytes4{0x01, 0, 0, 0}));
    EXPECT_EQ(first.FirmwareText.text(), "1.30");
    EXPECT_EQ(first.StartStamp, (Bytes4{0x93, 0x1A, 0xAF, 0xF5}));  // 13 December 2026 12:30:45
    const auto started = TimestampToDate(first.StartStamp, true, 90, QDate(1998, 9, 17));
    ASSERT_TRUE(started);
    EXPECT_EQ(*started, QDateTime(QDate(2026, 12, 13), QTime(12, 30, 45), Qt::UTC));
    EXPECT_EQ(HVX3VLSessions[2].PointCount, 0);
    EXPECT_EQ(HVX3VLSessions[2].RecordCount, 0);
    EXPECT_EQ(HVX3VLSessions[2].LocationText.text().trimmed(), "YARD");
    EXPECT_EQ(HVX3VLSessions[3].RecordCount, 5);

    // Records of all sessions back to back, each tagged with its session.
    const HVX3VLDataloggerRecord& r1 = HVX3VLDataloggerRecords[1];
    // Records are indexed from 1 across all sessions. The simulated words hold 0x1000-based values
    // plus the record number, so record 1 gives 0x1001, 0x1201 and 0x1401.
    EXPECT_EQ(r1.SessionNumber, 1);
    EXPECT_EQ(r1.LeadWord, 1);
    EXPECT_EQ(HVX3_VL_RecordTemperature(r1.TempBatteryWord), 72);
    EXPECT_EQ(r1.O2Min, 0x1001);
    EXPECT_EQ(r1.O2Average, 0x1201);
    EXPECT_EQ(r1.LELAverage, 0x1401);
    EXPECT_EQ(HVX3VLDataloggerRecords[10].AlarmFlags, (Bytes4{0x04, 0, 0, 0}));
    EXPECT_EQ(HVX3VLDataloggerRecords[11].AlarmFlags, (Bytes4{0, 0, 0, 0}));
    // Each block holds 51 records, so record 52 is the first of the second request, which starts
    // at 0x34.
    EXPECT_EQ(HVX3VLDataloggerRecords[52].LeadWord, 52);  // first record of the second block
    EXPECT_EQ(HVX3VLDataloggerRecords[120].O2Max, 0x1100 + 120);
    // Index 121 is 120 + 0 + 1, the first record of session 3. Its 48-digit record layout fills
    // the LEL and TOX2 fields and leaves O2Min at 0.
    const HVX3VLDataloggerRecord& tank = HVX3VLDataloggerRecords[121];
    EXPECT_EQ(tank.SessionNumber, 3);
    EXPECT_EQ(tank.LELPeak, 0x1001);
    EXPECT_EQ(tank.TOX2Peak, 0x1201);
    EXPECT_EQ(tank.TOX2TWA, 0x1601);
    EXPECT_EQ(tank.O2Min, 0);
    // The lead word counts within a session, so the last record overall, session 3's fifth, has
    // lead word 5.
    EXPECT_EQ(HVX3VLDataloggerRecords[125].LeadWord, 5);

    EXPECT_EQ(HVX3VLUnit.UnitID, 417);
    EXPECT_FLOAT_EQ(FirmwareVersion, 1.3f);
    EXPECT_EQ(CurrentInstrumentType, 1);
    // A finished download marks its data as not yet saved and raises the download and list-ready
    // flags, the reverse of what LoadPrevious set.
    EXPECT_FALSE(SessionDataSaved);
    EXPECT_FALSE(DataFileAvailable);
    EXPECT_TRUE(DataloggerDownloadFlag);
    EXPECT_TRUE(SessionListReady);

    // The Vexa Lite trace file records every command sent and each block request with its start as
    // four hex digits.
    const QByteArray trace = app.read("Vexa_Lite_Datalogger.dat");
    EXPECT_TRUE(trace.startsWith("BIM\r\n")) << trace.left(60).toStdString();
    EXPECT_TRUE(trace.contains("Requesting 51 records from Session 1  Starting at Record: 0034\r\n"));
    EXPECT_TRUE(trace.contains("DSD0300062A\r\n"));
    // Replies are traced as their length and hex bytes.
    EXPECT_TRUE(trace.contains("CKD\r\nLen= 10 MES=41434B0003\r\n"));
    // The status lines went to the trace window as well.
    const QByteArray details = app.read("Communications_Details.dat");
    for (const char* status : {" Setting Vexa Lite Download Format ...", "Vexa Lite Found...",
                               " Sending Vexa Lite FLASH Version Command ...", " Receiving UNIT Data from Vexa Lite ...",
                               "  3 Valid Session(s) Found", " Receiving Record 102 out of 120 from Session 1 ...",
                               " Receiving Record 5 out of 5 from Session 3 ...", "Download Complete!"})
        EXPECT_TRUE(details.contains(status)) << status;
}

TEST_F(DownloadTest, HalvexDownloadsLongHeadersWithTheHCGroup) {
    // Instrument type 3 selects the Halvex 3 path, which uses longer session headers and records
    // with an HC group.
    Prepare(Halvex3(), 3);
    Download();

    // Session 1 is asked for 46 (0x2E) records a block, starting at 1, 47 and 51. Session 2 is
    // asked for 102 (0x66), starting at 1 and 4.
    EXPECT_EQ(HeardHex("DSD"),
              QStringList({"4453440100012E", "44534401002F2E", "4453440100332E", "44534402000166", "44534402000466"}));
    EXPECT_EQ(Heard().last(), "STB");
    EXPECT_TRUE(Boxes().isEmpty()) << Prompts().join("\n").toStdString();
    ASSERT_EQ(SessionCount, 2);
    // 53 is 50 + 3.
    EXPECT_EQ(TotalRecordCount, 53);
    EXPECT_EQ(HVX3VLSessions[1].RecordCount, 50);
    EXPECT_EQ(HVX3VLSessions[1].O2Low, 180);
    EXPECT_EQ(HVX3VLSessions[1].StructureVersion, 2);
    EXPECT_EQ(HVX3VLSessions[1].AlarmFlags, (Bytes4{0x02, 0x20, 0, 0}));
    EXPECT_EQ(HVX3VLSessions[1].LocationText.text().trimmed(), "PIT");
    EXPECT_EQ(HVX3VLSessions[2].RecordCount, 3);
    // O2, LEL, HC, TOX1 in that order after the fixed part.
    const HVX3VLDataloggerRecord& r7 = HVX3VLDataloggerRecords[7];
    EXPECT_EQ(r7.AlarmFlags, (Bytes4{0x04, 0, 0, 0}));
    EXPECT_EQ(r7.O2Min, 0x1007);
    EXPECT_EQ(r7.LELPeak, 0x1307);
    EXPECT_EQ(r7.HCPeak, 0x1507);
    EXPECT_EQ(r7.HCTWA, 0x1907);
    EXPECT_EQ(r7.TOX1Peak, 0x1A07);
    EXPECT_EQ(r7.TOX1TWA, 0x1E07);
    EXPECT_EQ(HVX3VLDataloggerRecords[51].SessionNumber, 2);
    EXPECT_EQ(HVX3VLDataloggerRecords[53].O2Average, 0x1203);
    EXPECT_EQ(HVX3VLUnit.UnitID, 3003);
    EXPECT_FLOAT_EQ(FirmwareVersion, 2.1f);
    EXPECT_EQ(CurrentInstrumentType, 3);
    EXPECT_TRUE(SessionListReady);
    // Start 0x2F is 47, one past the 46 records of the first block.
    EXPECT_TRUE(app.read("HVX3_Datalogger.dat").contains("Requesting 46 records from Session 1  Starting at Record: 002F"));
}

TEST_F(DownloadTest, HalvexBelowFlash16DownloadsShortHeaders) {
    // DebugMode makes the trace show each state as "Program State:"; CommDetailsEnabled sends that
    // trace to the details file.
    DebugMode = true;
    CommDetailsEnabled = true;
    Prepare(Halvex3Short(), 3);
    Download();
    // In debug mode the trace shows each state by the Halvex 3's numbers.
    const QByteArray details = app.read("Communications_Details.dat");
    for (const char* state : {"Program State:  20", "Program State:  100", "Program State:  130", "Program State:  160"})
        EXPECT_TRUE(details.contains(state)) << state;
    // State 180 is never shown on this short-header path.
    EXPECT_FALSE(details.contains("Program State:  180"));
    // 60 (0x3C) records a request; the second request for session 1 starts at 0x0B = 11, after its
    // ten records.
    EXPECT_EQ(HeardHex("DSD"), QStringList({"4453440100013C", "44534401000B3C", "44534402000166"}));
    ASSERT_EQ(SessionCount, 2);
    EXPECT_EQ(HVX3VLSessions[1].RecordCount, 10);
    EXPECT_EQ(HVX3VLSessions[1].O2Low, 170);
    EXPECT_EQ(HVX3VLSessions[1].StructureVersion, 1);  // firmware below 2
    // -999 marks an HC value that the short header has no field for.
    EXPECT_EQ(HVX3VLSessions[1].HCPeak, -999);         // not in the short header
    EXPECT_EQ(HVX3VLSessions[2].RecordCount, 0);
    // No HC group in a firmware 1.45 session: TOX1 follows LEL.
    EXPECT_EQ(HVX3VLDataloggerRecords[10].TOX1Peak, 0x150A);
    EXPECT_EQ(HVX3VLDataloggerRecords[10].HCPeak, 0);
    EXPECT_TRUE(SessionListReady);
}

}  // namespace

// ---- Session list answers ---------------------------------------------------------------

namespace {

// One case of a session-list answer: a name for the test suffix, a change to the simulated image,
// and the box title and prompt expected.
struct BoardCase {
    const char* name;
    std::function<void(sim::VexaLiteImage&)> board;
    QString title;
    QString prompt;
};

// Parameterised by BoardCase. It derives from DownloadTest so the stored earlier sessions are
// there to check.
class BoardAnswerTest : public DownloadTest, public ::testing::WithParamInterface<BoardCase> {};

}  // namespace

// Each of these ends the download with its box, sends the instrument to
// standby and keeps the sessions already loaded.
TEST_P(BoardAnswerTest, EndsWithItsBoxAndStandby) {
    sim::VexaLiteImage image = VexaLite();
    // Alters the image before Prepare, so the simulator starts already giving the changed
    // session-list answer.
    GetParam().board(image);
    Prepare(image, 1);
    Download();
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_EQ(Boxes().front().title, GetParam().title);
    EXPECT_EQ(Boxes().front().prompt, GetParam().prompt);
    // Each case ends before any session header is requested.
    EXPECT_FALSE(Heard().contains("RSS"));
    EXPECT_EQ(Heard().last(), "STB");
    ExpectPreviousUntouched();
    EXPECT_TRUE(app.read("Vexa_Lite_Datalogger.dat").contains("!!!!!!Datalogger Download Cancelled!!!!!!!"));
}

// The name lambda turns each case's name into the test's suffix, e.g.
// VexaLite/BoardAnswerTest.EndsWithItsBoxAndStandby/Cleared.
INSTANTIATE_TEST_SUITE_P(
    VexaLite, BoardAnswerTest,
    ::testing::Values(
        BoardCase{"Cleared", [](sim::VexaLiteImage& image) { image.sessions.clear(); },
                  "Vexa Lite Datalogger Cleared!", "The Vexa Lite Datalogger is Clear.  No Session Data Available!"},
        BoardCase{"NotADatalogger", [](sim::VexaLiteImage& image) { image.dataloggerBoard = false; },
                  "Vexa Lite Not  A Datalogger Unit!",
                  "This Vexa Lite is BlackBox Datalogger or a Non-Datalogger.  If you need datalogging, please contact "
                  "Harnwick for a Datalogger upgrade!"},
        BoardCase{"InvalidCount", [](sim::VexaLiteImage& image) { image.sessionCountWord = 0xFFFB; },
                  "Datalogger Download Error",
                  "The instrument's datalogger was NOT downloaded successfully!.  The following is a description of "
                  "the problem:\r\n\r\nThe Vexa Lite reported a session count of -5, which is not valid. Please clear "
                  "the datalogger before logging the next session."},
        BoardCase{"TooManySessions", [](sim::VexaLiteImage& image) { image.sessionCountWord = 1001; },
                  "Datalogger Download Error",
                  "The instrument's datalogger was NOT downloaded successfully!.  The following is a description of "
                  "the problem:\r\n\r\nThe Vexa Lite reports 1001 sessions; at most 1000 sessions can be downloaded."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, RepairQuestionYesJumpsToTheFlashProgram) {
    sim::VexaLiteImage image = VexaLite();
    // The all-ones session count leads to the repair question instead of one of the invalid-count
    // errors in the suite above. That suite uses 0xFFFB, read as -5.
    image.sessionCountWord = 0xFFFF;
    Prepare(image, 1);
    // Answers are used in order: OK for the connect box, Yes to repair, Yes to jump.
    boxes.queueAnswers({Mb::OK, Mb::Yes, Mb::Yes});  // connect, repair, jump
    Download();
    ASSERT_GE(Boxes().size(), 2);
    EXPECT_EQ(Boxes()[0].title, "Vexa LiteDatalogger Needs Repair!");
    EXPECT_EQ(Boxes()[0].prompt,
              "Download Error: The Vexa Lite Datalogger Memory Needs Repair!\r\n\r\nJump to the Vexa Lite Flash to "
              "Repair the Datalogger?");
    // Yes/No with the critical icon; the answer picks between JMP and STB.
    EXPECT_EQ(Boxes()[0].buttons, Mb::YesNo | Mb::Critical);
    EXPECT_EQ(Heard().last(), "JMP");
    // Jumping to the flash program replaces standby; the download ends without an error box.
    EXPECT_FALSE(Heard().contains("STB"));
    EXPECT_FALSE(BoxTitled("Datalogger Download Error"));
    ExpectPreviousUntouched();
}

TEST_F(DownloadTest, RepairQuestionNoSendsTheInstrumentToStandby) {
    sim::VexaLiteImage image = VexaLite();
    image.sessionCountWord = 0xFFFF;
    Prepare(image, 1);
    // The No answer declines the repair, and the instrument is sent to standby.
    boxes.queueAnswers({Mb::OK, Mb::No});
    Download();
    EXPECT_FALSE(Heard().contains("JMP"));
    EXPECT_EQ(Heard().last(), "STB");
    // Status text after the instrument has been sent to standby.
    EXPECT_EQ(Status(), " Vexa Lite is Disconnected From PC");
    ExpectPreviousUntouched();
}

TEST_F(DownloadTest, SessionsReportedMissingAreLeftOutAndTheRestKeepTheirNumbers) {
    sim::VexaLiteImage image = VexaLite();
    // Session 2 of 3 answers RSS with not-found; the download warns once and goes on.
    image.sessions[1].found = false;
    Prepare(image, 1);
    Download();
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes()[0].title, "SESSION NOT FOUND!");
    EXPECT_TRUE(Boxes()[0].prompt.startsWith("Session 2 (out of 3) is being reported by the instrument as NOT FOUND!"));
    // The third session sits in slot 2 but is still asked for as session 3.
    EXPECT_EQ(HeardHex("DSD").last(), "4453440300062A");
    // The missing session is dropped, so session 3 is stored as the second session.
    ASSERT_EQ(SessionCount, 2);
    EXPECT_EQ(HVX3VLSessions[2].LocationText.text().trimmed(), "TANK 7");
    // Record 121 is session 3's first record, tagged with slot number 2, not the number 3 used in
    // its request.
    EXPECT_EQ(HVX3VLDataloggerRecords[121].SessionNumber, 2);
    EXPECT_TRUE(SessionListReady);
}

TEST_F(DownloadTest, AllSessionsMissingLeaveAnEmptyListAndNoWindow) {
    sim::VexaLiteImage image = VexaLite();
    // Every RSS answer is not-found, so no session is left to ask records for.
    for (auto& session : image.sessions) session.found = false;
    Prepare(image, 1);
    Download();
    // Three boxes in all when all three sessions answer not-found.
    EXPECT_EQ(Boxes().size(), 3);
    EXPECT_FALSE(Heard().contains("DSD"));
    EXPECT_EQ(Heard().last(), "STB");
    EXPECT_EQ(SessionCount, 0);
    EXPECT_EQ(TotalRecordCount, 0);
    // An empty list opens no summary window.
    EXPECT_FALSE(SessionListReady);
    // With no sessions, no summary window is opened at all.
    EXPECT_TRUE(modalWindows.isEmpty());
}

TEST_F(DownloadTest, HalvexSessionOfANewerStructureEndsTheList) {
    sim::VexaLiteImage image = Halvex3();
    // Byte 263 of session 2's header is set to 3, and the list stops at that session with the
    // upgrade box.
    image.sessions[1].header[263] = char(3);
    // A third session is added to show that none after the refused one is requested.
    image.sessions << Session(3, true, {2, O2, "2.10", 0, 0, 2, 3003, "LATER", 0}, 3);
    Prepare(image, 3);
    Download();
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes()[0].title, "Fenlor Upgrade Required!");
    // Only sessions 1 and 2 are asked for; session 3 never is.
    EXPECT_EQ(HeardHex("RSS"), QStringList({"52535301", "52535302"}));
    ASSERT_EQ(SessionCount, 1);
    EXPECT_EQ(TotalRecordCount, 50);
    EXPECT_TRUE(SessionListReady);
}

TEST_F(DownloadTest, RecordTotalBeyondTheStoreIsRefusedBeforeAnyRecord) {
    sim::VexaLiteImage image = VexaLite();
    // Offset 8 of a header carries its record count; 120 + 0 + 9900 = 10020 exceeds the
    // 10000-record store.
    Put(image.sessions[2].header, 8, Word(9900));  // 120 + 0 + 9900 records announced
    Prepare(image, 1);
    Download();
    // The limit is checked on the sum of the announced counts before any DSD is sent.
    ExpectFailureBox("The sessions of the Vexa Lite hold 10020 records or more; at most 10000 records can be downloaded.");
    EXPECT_FALSE(Heard().contains("DSD"));
    EXPECT_EQ(Heard().last(), "STB");
    ExpectPreviousUntouched();
}

// ---- Identity and unit data ----------------------------------------------------------------

TEST_F(DownloadTest, WrongModelAtWhoIsNamed) {
    // Halvex 3 image but instrument type 1, so the WHO reply names a different model than the one
    // selected.
    sim::VexaLiteImage image = Halvex3();
    Prepare(image, 1);  // listed as a Vexa Lite
    Download();
    ExpectFailureBox(
        "Instrument connected is NOT a Vexa Lite!  This is a Halvex 3!\r\n\r\nPlease select the Halvex 3 from the "
        "Instruments Menu for proper download!");
    // The download stops right after WHO; only standby follows.
    EXPECT_EQ(Heard(), (QList<QByteArray>{"BIM", "WHO", "STB"}));
    ExpectPreviousUntouched();
}

TEST_F(DownloadTest, VexaLiteRefusingWhoIsDownloadedWithoutTheModelCheck) {
    Prepare(VexaLite(), 1);
    // The Vexa Lite path takes a NAK to WHO without retrying it and goes on with the download.
    instrument->line().setHandler("WHO", [](const QByteArray&) { return QByteArray("NAK"); });
    Download();
    // Exactly one WHO: a refusal is not a failed try here, unlike on the Halvex 3.
    EXPECT_EQ(Heard().count("WHO"), 1);
    EXPECT_EQ(SessionCount, 3);
    EXPECT_TRUE(SessionListReady);
}

TEST_F(DownloadTest, ConfirmedFormatNeedsTheLongerUnitReply) {
    // With "ACKBIM" the unit reply must be 518 hex digits; a 516-digit one
    // fails every try.
    sim::VexaLiteImage image = VexaLite();
    // The simulator answers BIM with "ACKBIM", which changes the expected length of the RAE reply.
    image.bimEchoes = true;
    Prepare(image, 1);
    Download();
    // Ten sends, each failure followed by a direct resend.
    EXPECT_EQ(Heard().count("RAE"), 19);
    EXPECT_FALSE(Heard().contains("CKD"));
    ExpectFailureBox("Retry attempts Failed on the following command: 5241450100");
    EXPECT_TRUE(Prompts().contains(" No Response "));
    EXPECT_EQ(Status(), " Vexa Lite Datalogger Download Error");
    ExpectPreviousUntouched();

    // The longer reply downloads; the confirmed format means no standby is sent.
    boxes.queueAnswers({});
    // A longer unit block, which the echoed format needs, with unit ID 417.
    image.blocks[1] = UnitBlock(256, 417);
    // The window is rebuilt so the second download starts fresh against the changed image.
    UnloadWindow();
    Prepare(image, 1);
    Download();
    EXPECT_EQ(SessionCount, 3);
    EXPECT_EQ(HVX3VLUnit.UnitID, 417);
    // With the format confirmed by the echo, the download ends without standby.
    EXPECT_FALSE(Heard().contains("STB"));
}

TEST_F(DownloadTest, UnconfirmedFormatRefusesTheLongerUnitReply) {
    sim::VexaLiteImage image = VexaLite();
    // Without the BIM echo the longer unit reply is refused, and every RAE try fails.
    image.blocks[1] = UnitBlock(256, 417);
    Prepare(image, 1);
    Download();
    ExpectFailureBox("Retry attempts Failed on the following command: 5241450100");
    ExpectPreviousUntouched();
}

// ---- Record blocks ------------------------------------------------------------------------

namespace {

// Injects a record-block fault when the instrument hears the first request
// for a session (by its number), so earlier sessions arrive whole.
void FaultAtSession(sim::VexaLiteHalvexInstrument& instrument, int session, SimFault fault, int commands) {
    // The connection's context object is the line, so the lambda stops firing when the line is
    // destroyed. `instrument` is captured by reference, so it must outlive the line.
    QObject::connect(&instrument.line(), &sim::InfraredInstrument::commandReceived, &instrument.line(),
                     [&instrument, session, fault, commands, armed = true](const QByteArray& body) mutable {
                         // Byte 3 of the body, after "DSD", is the session number. For example, a
                         // request whose hex begins 44534403 matches session 3.
                         if (armed && body.startsWith("DSD") && quint8(body[3]) == session) {
                             instrument.injectFault(fault, commands);
                             // Disarmed after the first match, so later requests for the same
                             // session only see the fault for as many commands as `commands`
                             // allows.
                             armed = false;
                         }
                     });
}

}  // namespace

namespace {
// Parameterised by the fault injected into one record block.
class BadBlockOnceTest : public DownloadTest, public ::testing::WithParamInterface<SimFault> {};
}  // namespace

TEST_P(BadBlockOnceTest, IsAskedAgain) {
    Prepare(VexaLite(), 1);
    // With `commands` 1 the retried request gets a good block; the tests with 100 show a fault
    // that outlasts every retry.
    FaultAtSession(*instrument, 1, GetParam(), 1);
    Download();
    // The first request goes out again (after its direct resend); everything arrives.
    EXPECT_EQ(HeardHex("DSD").mid(0, 4),
              QStringList({"44534401000133", "44534401000133", "44534401000133", "44534401003433"}));
    // A block refused once and then resent good ends with no box and every record in place.
    EXPECT_TRUE(Boxes().isEmpty()) << Prompts().join("\n").toStdString();
    EXPECT_EQ(SessionCount, 3);
    EXPECT_EQ(HVX3VLSessions[1].RecordCount, 120);
    EXPECT_EQ(TotalRecordCount, 125);
    EXPECT_EQ(HVX3VLDataloggerRecords[51].LeadWord, 51);
}

// A short block and a block with too many records must both be resent, not accepted.
INSTANTIATE_TEST_SUITE_P(Faults, BadBlockOnceTest, ::testing::Values(SimFault::ShortBlock, SimFault::TooManyRecords));

TEST_F(DownloadTest, BlockOfNoRecordsEndsThatSession) {
    Prepare(VexaLite(), 1);
    // A block of no records ends session 1 early without an error; sessions 2 and 3 still
    // download.
    FaultAtSession(*instrument, 1, SimFault::ZeroRecords, 1);
    Download();
    EXPECT_TRUE(Boxes().isEmpty()) << Prompts().join("\n").toStdString();
    ASSERT_EQ(SessionCount, 3);
    // Session 1 keeps a record count of 0, since its first block returned nothing.
    EXPECT_EQ(HVX3VLSessions[1].RecordCount, 0);
    EXPECT_EQ(HVX3VLSessions[3].RecordCount, 5);
    EXPECT_EQ(TotalRecordCount, 5);
    // With session 1 empty, record 1 is session 3's first.
    EXPECT_EQ(HVX3VLDataloggerRecords[1].SessionNumber, 3);
    // Session 2 is asked right after session 1's single request, with no resend.
    EXPECT_EQ(HeardHex("DSD").mid(0, 2), QStringList({"44534401000133", "44534402000133"}));
}

TEST_F(DownloadTest, BadBlockInTheFirstSessionCorruptsEverything) {
    Prepare(VexaLite(), 1);
    // 100 keeps every retry of session 1's first block short, so no session ever arrives whole.
    FaultAtSession(*instrument, 1, SimFault::ShortBlock, 100);
    Download();
    ASSERT_EQ(Boxes().size(), 1) << Prompts().join("\n").toStdString();
    EXPECT_EQ(Boxes()[0].title, "Datalogger Error");
    // Exclamation only; unlike the download error box, it is not critical.
    EXPECT_EQ(Boxes()[0].buttons, Mb::Exclamation);
    EXPECT_EQ(Boxes()[0].prompt, "All of the data in the instrument has been corrupted!\r\n\r\nPlease initialize the "
                                 "datalogger before logging the next session.");
    EXPECT_EQ(Heard().last(), "STB");
    ExpectPreviousUntouched();
}

TEST_F(DownloadTest, BadBlockInALaterSessionKeepsOnlyTheSessionsBeforeIt) {
    Prepare(VexaLite(), 1);
    // Sessions 1 and 2 arrive whole before session 3's blocks fail.
    FaultAtSession(*instrument, 3, SimFault::TooManyRecords, 100);
    Download();
    ASSERT_EQ(Boxes().size(), 1) << Prompts().join("\n").toStdString();
    EXPECT_EQ(Boxes()[0].prompt,
              "Some of the data in the instrument has been corrupted!\r\n\r\nFenlor will attempt to display any valid "
              "data.  Please initialize the datalogger before\r\nlogging the next session.");
    // Sessions up to the corrupt one are kept and handed to the summary.
    ASSERT_EQ(SessionCount, 2);
    EXPECT_EQ(HVX3VLSessions[1].RecordCount, 120);
    EXPECT_EQ(HVX3VLSessions[2].LocationText.text().trimmed(), "YARD");
    EXPECT_EQ(TotalRecordCount, 120);
    EXPECT_EQ(Heard().last(), "STB");
    EXPECT_TRUE(SessionListReady);
}

TEST_F(DownloadTest, HalvexCorruptionBoxCountsWhatArrived) {
    CommDetailsEnabled = true;
    Prepare(Halvex3(), 3);
    // Session 1's 50 records arrive; every block of session 2 carries one record more than
    // requested.
    FaultAtSession(*instrument, 2, SimFault::TooManyRecords, 100);
    Download();
    ASSERT_EQ(Boxes().size(), 1) << Prompts().join("\n").toStdString();
    // The Halvex 3 box adds counts: 102 requested, 103 reported, 1 session and 50 records kept.
    EXPECT_EQ(Boxes()[0].prompt,
              "Some of the data in the instrument has been corrupted!\r\n\r\nFenlor will attempt to display any valid "
              "data.  Please initialize the datalogger before\r\nlogging the next session.\r\n\r\nRequested Records:  "
              "102\r\n\r\nHVX3 Records Reported:  103\r\n\r\nHVX3 Sessions Processed:  1\r\n\r\nTotal Records "
              "Processed:  50");
    EXPECT_EQ(SessionCount, 1);
    EXPECT_EQ(TotalRecordCount, 50);
    // The Halvex 3 resends show as "Sending: " in the trace.
    const QByteArray details = app.read("Communications_Details.dat");
    // Halvex resends are traced as "Sending: " plus the repeated command.
    EXPECT_TRUE(details.contains("Sending: DSD02000166")) << details.right(400).toStdString();
    EXPECT_FALSE(details.contains("Resending: "));
}

TEST_F(DownloadTest, SessionMissingAtItsRecordsEndsTheDownloadWithoutStandby) {
    Prepare(VexaLite(), 1);
    // A not-found answer to DSD is not retried. The download fails and keeps the earlier data.
    FaultAtSession(*instrument, 1, SimFault::SessionNotFound, 1);
    Download();
    ExpectFailureBox("Session Data Not Found!");
    // No standby after this answer.
    EXPECT_FALSE(Heard().contains("STB"));
    ExpectPreviousUntouched();
}

// ---- Cancel, link loss and silence ---------------------------------------------------------

TEST_F(DownloadTest, CancelDuringTheRecordsSendsStandbyAndKeepsTheLoadedData) {
    Prepare(VexaLite(), 1);
    // The window is the context object, so this handler ends when the window is destroyed.
    QObject::connect(&instrument->line(), &sim::InfraredInstrument::commandReceived, window,
                     [this](const QByteArray& body) {
                         // Pressing Cancel on the second DSD means the cancel is seen before a
                         // third request is sent.
                         if (body.startsWith("DSD") && HeardHex("DSD").size() == 2) window->CB_Cancel->click();
                     });
    Download();
    // Exactly two DSD went out, so no request followed the cancel.
    EXPECT_EQ(HeardHex("DSD").size(), 2);
    EXPECT_EQ(Heard().last(), "STB");
    EXPECT_TRUE(Boxes().isEmpty()) << Prompts().join("\n").toStdString();
    EXPECT_TRUE(app.read("Vexa_Lite_Datalogger.dat").contains("!!!!!!Datalogger Download Cancelled!!!!!!!"));
    ExpectPreviousUntouched();
}

TEST_F(DownloadTest, ModePressDuringTheRecordsIsALostLink) {
    Prepare(Halvex3(), 3);
    // Every DSD heard triggers the mode-button fault on the line, ending the link at the first
    // request.
    QObject::connect(&instrument->line(), &sim::InfraredInstrument::commandReceived, window,
                     [this](const QByteArray& body) {
                         if (body.startsWith("DSD")) instrument->line().injectFault(LineFault::ModeButton);
                     });
    Download();
    // Only one DSD is heard because the link is gone after it.
    EXPECT_EQ(HeardHex("DSD").size(), 1);
    EXPECT_FALSE(Heard().contains("STB"));
    ExpectFailureBox("Instrument Connection was Terminated Unexpectedly, Please try again.");
    EXPECT_EQ(Status(), " Halvex 3 Connection Terminated Unexpectedly!");
    EXPECT_EQ(StatusColour(), QColor(128, 0, 0));
    const QByteArray trace = app.read("HVX3_Datalogger.dat");
    // The trace logs the termination line followed by the command that was being sent.
    EXPECT_TRUE(trace.contains("!!!!!!Infrared Connection Terminated!!!!!!\r\nDSD0100012E\r\n"));
    ExpectPreviousUntouched();
}

TEST_F(DownloadTest, SilentInstrumentEndsAfterTenTriesWithoutStandby) {
    Prepare(VexaLite(), 1);
    // An empty reply gives CKD no answer at all.
    instrument->line().setHandler("CKD", [](const QByteArray&) { return QByteArray(); });
    Download();
    // Ten sends and no direct resends: a silent instrument gets no resend, unlike a reply that
    // fails to decode.
    EXPECT_EQ(Heard().count("CKD"), 10);
    EXPECT_FALSE(Heard().contains("STB"));
    EXPECT_TRUE(Prompts().contains(" No Response "));
    ExpectFailureBox("Retry attempts Failed on the following command: 434B44");
    EXPECT_EQ(Status(), " Vexa Lite Datalogger Download Error");
    EXPECT_EQ(StatusColour(), QColor(255, 0, 0));
    ExpectPreviousUntouched();
}

// ---- Numbers too big for their fields ------------------------------------------------------

TEST_F(DownloadTest, FlashVersionNoNumberHoldsIsAFailedTry) {
    sim::VexaLiteImage image = VexaLite();
    // Seventeen nines before ".0" give a version too large for its field, so the reply counts as a
    // failed try.
    image.flashVersion = QByteArray(17, '9') + ".0";
    Prepare(image, 1);
    Download();
    // VFL is tried until the download gives up, and RAE, the next command, is never sent.
    ExpectGaveUpAt("VFL", "RAE");
}

TEST_F(DownloadTest, HalvexHeaderWhoseFirmwareNoWholeNumberHoldsIsAFailedTry) {
    sim::VexaLiteImage image = Halvex3();
    // Offset 250 of the first Halvex header holds the firmware text; "9E99" reads as 9 followed by
    // 99 zeros, a number too large to store.
    Put(image.sessions[0].header, 250, "9E99");
    Prepare(image, 3);
    Download();
    // The header is refused on every RSS try, and no DSD follows.
    ExpectGaveUpAt("RSS", "DSD");
}

TEST_F(DownloadTest, HalvexRefusingWhoIsAFailedTry) {
    Prepare(Halvex3(), 3);
    // Unlike the Vexa Lite, the Halvex 3 treats a NAK to WHO as a failed try.
    instrument->line().setHandler("WHO", [](const QByteArray&) { return QByteArray("NAK"); });
    Download();
    // The download ends before the flash version is asked for.
    EXPECT_FALSE(Heard().contains("VFL"));
    ExpectFailureBox("Retry attempts Failed on the following command: 57484F");
    ExpectPreviousUntouched();
}
