// The Kiro datalogger download, started from the search-results window as a
// user does it, against the simulated KiroPro, KiroLtd and KiroVision on a
// pseudo-terminal; then the summary, alarm windows and event list it shows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>

#include "core/UITexts.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_FileCommands.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "platform/MSFlexGrid.h"
#include "sim/lib/KiroInstrument.h"
#include "support/InfraredWindowTest.h"
#include "views/SummaryFamilies.h"
#include "views/frmEventTable.h"
#include "views/frmSessionAlarmSummary.h"
#include "views/frmVexaAlarms.h"

using namespace fenlor;
using namespace fenlor::test;
namespace kiro = fenlor::sim::kiro;
using sim::KiroImage;
using sim::KiroInstrument;

namespace {

// The fixed PC time used for every clock write and date in these tests.
const QDateTime PcNow(QDate(2010, 3, 4), QTime(12, 0, 0));
// The set-time bytes of 4 March 2010 12:00:00, a Thursday.
const QByteArray ClockOfPcNow = QByteArray::fromHex("00000C0403050A");

class KiroDownloadTest : public InfraredWindowTest<KiroInstrument> {
protected:
    // SetUp swaps the family's PC clock for the fixed PcNow, so clock writes and computed dates
    // are the same on every run. The original clock is kept so TearDown can put it back for other
    // tests.
    void SetUp() override {
        InfraredWindowTest::SetUp();
        savedClock_ = DR_SB_KP_PCClock;
        DR_SB_KP_PCClock = [] { return PcNow; };
        LoadPrevious();
    }
    // Each of the three views a test may leave open is unloaded before the base TearDown runs.
    void TearDown() override {
        DR_SB_KP_PCClock = savedClock_;
        UnloadForm<frmEventTable>();
        UnloadForm<frmSessionAlarmSummary>();
        UnloadForm<frmVexaAlarms>();
        InfraredWindowTest::TearDown();
    }

    // The data of an earlier download, which a failed one leaves alone.
    void LoadPrevious() {
        // The arrays are sized to their maximum plus one and filled from index 1, leaving index 0
        // unused. Each marker set here is compared by ExpectPreviousUntouched.
        KPSessions.assign(KPMaxSessions + 1, {});
        KPSessions[1].Comment = "earlier session";
        KPDataloggerRecords.assign(KPMaxRecords + 1, {});
        KPDataloggerRecords[1].PeakValue = 777;
        KPEvents.assign(2, {});
        KPEvents[1].Peak = 666;
        KPUnit = {};
        KPUnit.SerialNumber = 4242;
        EventCount = 1;
        SessionCount = 1;
        CurrentInstrumentType = 7;
        SessionDataSaved = true;
    }
    // Checks every marker LoadPrevious set, and that no summary opened, to show that a refused
    // download leaves the earlier data as it was.
    void ExpectPreviousUntouched() const {
        EXPECT_EQ(SessionCount, 1);
        EXPECT_EQ(KPSessions[1].Comment, "earlier session");
        EXPECT_EQ(KPDataloggerRecords[1].PeakValue, 777);
        EXPECT_EQ(EventCount, 1);
        EXPECT_EQ(KPEvents[1].Peak, 666);
        EXPECT_EQ(KPUnit.SerialNumber, 4242);
        EXPECT_EQ(CurrentInstrumentType, 7);
        EXPECT_TRUE(SessionDataSaved);
        EXPECT_FALSE(modalWindows.contains("frmVexaSummary"));
    }

    // Lists the instrument under listedModel, clicks Download as a user would, and waits until the
    // operation has ended.
    void Download(const KiroImage& image, int listedModel) {
        Prepare(image, listedModel);
        window->CBDownload->click();
        ExpectOperationEnded();
    }
    void ExpectFailureBox(const QString& problem) const {
        const MsgBoxCall* box = BoxTitled("Datalogger Download Error");
        // An ASSERT inside a helper returns only from the helper: the calling test goes on after a
        // missing box, with the failure recorded.
        ASSERT_TRUE(box) << Prompts().join("\n").toStdString();
        EXPECT_EQ(box->prompt,
                  "The instrument's datalogger was NOT downloaded successfully!.  The following is a description of the "
                  "problem:\r\n\r\n" + problem);
    }
    frmVexaSummary& Summary() const { return LoadedForm<frmVexaSummary>(); }
    // Selects a cell, then reads it. Row 0 holds the column headings, as the checks below read it.
    QString Cell(int row, int col) const {
        MSFlexGrid* grid = LoadedForm<frmEventTable>().grdEvents;
        grid->SetRow(row);
        grid->SetCol(col);
        return grid->Text();
    }

    // Sessions of `points` records each (records held as announced).
    static KiroImage WithSessions(KiroImage image, const QList<int>& points) {
        image.sessions.clear();
        for (int i = 0; i < points.size(); ++i) {
            kiro::Header h;
            h.points = points[i];
            h.start = kiro::Stamp(2010, 2, 1 + i, 8, 0, 0);
            h.stop = kiro::Stamp(2010, 2, 1 + i, 9, 0, 0);
            QList<QByteArray> records;
            for (int r = 1; r <= points[i]; ++r) records << kiro::Record(0, 100 * (i + 1) + r, r, 10 * (i + 1));
            image.sessions.append({kiro::SessionHeader(h), records});
        }
        return image;
    }

private:
    std::function<QDateTime()> savedClock_;
};

// ---- Whole downloads of each model ------------------------------------------------------------

TEST_F(KiroDownloadTest, NewKiroProAsksFourteenAtATimeSetsTheClockAndShowsItsSessions) {
    // Firmware 9.05 sends FLV and asks for records in requests of 14. There are seven DSD requests
    // for the 50 records of the two sessions.
    Download(sim::KiroPro905(), KiroProModel);

    EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "FLV", "RAE", "RSC", "CKD", "RSS", "RSS", "DSD", "DSD", "DSD",
                                          "DSD", "DSD", "DSD", "DSD", "CKE", "DED", "STC", "STC", "STB"}));
    EXPECT_EQ(HeardHex("DSD"), QStringList({"4453440100010E", "44534401000F0E", "4453440100150E", "4453440200010E",
                                            "44534402000F0E", "44534402001D0E", "44534402001F0E"}));
    EXPECT_EQ(HeardHex("DED"), QStringList({"444544010E"}));
    // Both clock commands carry the PC's time as read when each went out.
    EXPECT_EQ(instrument->clockWrites(), (QList<QByteArray>{ClockOfPcNow, ClockOfPcNow}));
    // The clock set brings up exactly one message box, the time-set notice; any other box fails
    // here and lists every prompt.
    ASSERT_EQ(Boxes().size(), 1) << Prompts().join("\n").toStdString();
    EXPECT_EQ(Boxes()[0].title, "Time Set");

    EXPECT_EQ(SessionCount, 2);
    EXPECT_EQ(KPSessions[1].PointCount, 20);
    EXPECT_EQ(KPSessions[2].PointCount, 30);
    EXPECT_EQ(KPTotalRecordCount, 50);
    // 20 + 30 records fill indexes 1–50 in order: index 20 is session 1's last record and index 21
    // is session 2's first.
    EXPECT_EQ(KPDataloggerRecords[20].PeakValue, 260);
    EXPECT_EQ(KPDataloggerRecords[21].Session, 2);
    EXPECT_EQ(KPDataloggerRecords[51].PeakValue, 0);  // nothing of the earlier data past the new records
    // The comment field is padded with spaces to 80 characters.
    EXPECT_EQ(KPSessions[1].Comment, QStringLiteral("Flash Flavor: S-1 plus").leftJustified(80));
    EXPECT_EQ(FirmwareFlavor, "S-1 plus");
    EXPECT_EQ(KPUnit.ModelName, "KiroPro NG");
    EXPECT_EQ(EventCount, 3);
    EXPECT_EQ(KPEvents[1].SessionMark, "A");
    EXPECT_EQ(KPEvents[2].SessionMark, "N");
    EXPECT_EQ(KPEvents[2].Duration, 65535);
    EXPECT_EQ(CurrentInstrumentType, KiroProModel);
    EXPECT_FALSE(SessionDataSaved);
    const QString trace = app.read("KP_KVL_Datalogger.dat");
    EXPECT_TRUE(trace.contains("<<<<<<Datalogger Download Completed Normally>>>>>>"));
    EXPECT_EQ(trace.count("Total Session Records Expected: 20"), 2);
    EXPECT_TRUE(trace.contains("RECEIVED:  3 Events "));
    EXPECT_TRUE(trace.contains("Total Records Expected: 14"));

    // The summary opens only after a download with sessions. The item text, serial, version and
    // the peak, STEL and TWA strings are each compared with their leading space.
    ASSERT_TRUE(modalWindows.contains("frmVexaSummary"));
    frmVexaSummary& f = Summary();
    ASSERT_EQ(f.cbo_DL_Sessions->count(), 2);
    EXPECT_EQ(f.cbo_DL_Sessions->itemText(0), " 01  3/4/2010 10:00:00 AM  3/4/2010 10:21:00 AM*");
    EXPECT_EQ(f.cbo_DL_Sessions->itemText(1), " 02  3/5/2010 8:00:00 AM  3/5/2010 8:31:00 AM");
    EXPECT_EQ(f.lbl_Serial_Num_Value->text(), " 51234");
    EXPECT_EQ(f.txt_SW_Version->text(), " 9.05");
    EXPECT_EQ(f.txt_Session_Data_Points->text(), " 20");
    EXPECT_EQ(f.txt_TOX1_Name->text(), " CO");
    EXPECT_EQ(f.txt_TOX1_Peak->text(), " 25 ppm");
    EXPECT_EQ(f.txt_TOX1_Peak->palette().color(QPalette::Text), QColor(Qt::red));  // danger letter "N"
    EXPECT_EQ(f.txt_TOX1_Peak_Stel->text(), " 9 ppm");
    EXPECT_EQ(f.txt_TOX1_Twa->text(), " 3 ppm");
    EXPECT_EQ(f.txt_TOX1_Last_Zero_Cal->text(), "N/A");
    EXPECT_FALSE(f.txt_O2_Peak->isVisibleTo(&f));
    EXPECT_TRUE(f.CB[0]->isVisibleTo(&f));
    EXPECT_TRUE(f.CB[8]->isVisibleTo(&f));
    EXPECT_EQ(f.CB[8]->text(), "Events...");

    // Button 0 opens the session alarm summary, button 6 the alarm settings and button 8 the event
    // list, each under the summary.
    f.CB_Click(0);
    const QString alarms = LoadedForm<frmSessionAlarmSummary>().rtb_Session_Alarms->toPlainText();
    EXPECT_TRUE(alarms.startsWith("CO Alarms\n********************\n" + UITexts[1074] + "©)\n Danger Alarm (*)\n" +
                                  UITexts[1084] + "*)\n"))
        << alarms.toStdString();
    f.CB_Click(6);
    frmVexaAlarms& settings = LoadedForm<frmVexaAlarms>();
    EXPECT_EQ(settings.txt_TOX1_Ceiling->text(), "35 ppm");
    EXPECT_EQ(settings.txt_TOX1_Warning->text(), "25 ppm");
    EXPECT_EQ(settings.txt_TOX1_Stel->text(), "100 ppm");
    EXPECT_FALSE(settings.fra_O2LELAlarms->isVisibleTo(&settings));
    // The hidden O2/LEL frame leaves its place to the toxic alarm frame, which must sit at the
    // same height.
    EXPECT_EQ(settings.fra_TOX1Alarms->y(), settings.fra_O2LELAlarms->y());
    UnloadForm<frmVexaAlarms>();

    // The Events button opens the list under the data's own model.
    f.CB_Click(8);
    ASSERT_TRUE(modalWindows.contains("frmEventTable"));
    frmEventTable& list = LoadedForm<frmEventTable>();
    EXPECT_EQ(list.windowTitle(), "KiroPro Event List - (Serial #: 51234   Sensor Type: CO)");
    EXPECT_FALSE(list.mnuFile->menuAction()->isVisible());
    EXPECT_EQ(Cell(0, 4), "CO " + UITexts[583] + " ( ppm)");
    EXPECT_EQ(Cell(2, 3).right(1), "*");
    EXPECT_EQ(Cell(1, 4), "25");
    // The note about events longer than 18 hours must be prompted exactly once, even with several
    // starred events.
    EXPECT_EQ(Prompts().count("Any event with an * is longer than 18 hours and the exact duration can't be calculated."),
              1);
}

// A KiroPro file keeps no unit block: a reopened file, in the same run or a
// fresh one, names the serial its sessions hold in every view of its events,
// as the download did.
TEST_F(KiroDownloadTest, AReopenedKiroProFileKeepsItsSerialInTheEventViews) {
    // The serial is set in both the unit block and the session header. The event views show it
    // padded to nine digits (000123456), while the CSV export writes it unpadded.
    constexpr int Serial = 123456;
    KiroImage image = sim::KiroPro905();
    image.unitBlock = kiro::UnitBlock(9, 905, Serial, 1, 0, kiro::Stamp(2009, 12, 1, 9, 0, 0));
    image.sessions.clear();
    kiro::Header h;
    h.serial = Serial;
    h.points = 3;
    h.start = kiro::Stamp(2010, 2, 1, 8, 0, 0);
    h.stop = kiro::Stamp(2010, 2, 1, 8, 3, 0);
    const QList<QByteArray> records{kiro::Record(0, 101, 1, 10), kiro::Record(0, 102, 2, 10),
                                    kiro::Record(0, 103, 3, 10)};
    image.sessions.append({kiro::SessionHeader(h), records});
    Download(image, KiroProModel);
    ASSERT_EQ(SessionCount, 1);
    const QString details = "(Serial #: 000123456   Sensor Type: CO)";
    Summary().CB_Click(8);
    EXPECT_EQ(LoadedForm<frmEventTable>().windowTitle(), "KiroPro Event List - " + details);
    UnloadForm<frmEventTable>();

    // The save dialog is answered with this path for as long as the scope lasts.
    const QString path = app.file("site.kxp");
    {
        FileDialogScope save([&path](const FileDialogRequest&) { return path; });
        ASSERT_TRUE(KP_KVL_KVR_SaveDataFileAs(KiroProModel, QString::number(Serial)));
    }
    struct Case {
        const char* when;
        std::function<void()> before;
    };
    // The file is reopened twice: once with the downloaded unit data still loaded, and once after
    // KPUnit is cleared, which stands for a new run of the program.
    const Case cases[] = {
        {"the same run", [] {}},
        {"a fresh run", [] { KPUnit = {}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        c.before();
        ASSERT_TRUE(KP_KVL_KVR_OpenDataFile(KiroProModel, path));
        Summary().CB_Click(8);
        frmEventTable& list = LoadedForm<frmEventTable>();
        EXPECT_EQ(list.windowTitle(), "KiroPro Event List - site.kxp - " + details);
        const QString exported = app.file("events.csv");
        {
            FileDialogScope save([&exported](const FileDialogRequest&) { return exported; });
            // Button 2 of the event list exports to the file the dialog scope supplies.
            list.CB_Click(2);
        }
        EXPECT_TRUE(app.read("events.csv").startsWith("Type: KiroPro\r\nSerial #: 123456\r\n"))
            << app.read("events.csv").left(60).toStdString();
        UnloadForm<frmEventTable>();
    }
}

// The download saved is the file checked by hand against the image served.
TEST_F(KiroDownloadTest, AKiroVisionDownloadSavesTheFileCheckedByHand) {
    // The event comments name the program's version: none here.
    const QString version = std::exchange(VersionString, QString());
    // VersionString is cleared for the download only and put back right after it.
    Download(sim::KiroVisionEXMethane(), KiroVisionEXModel);
    VersionString = version;
    ASSERT_FALSE(BoxTitled("Datalogger Download Error")) << Prompts().join("\n").toStdString();
    ASSERT_TRUE(KP_KVL_KVR_WriteDataFile(KiroVisionEXModel, app.file("download.kvl")));
    // The written file must equal the fixture byte for byte.
    EXPECT_EQ(app.read("download.kvl"), Fixture("dorrun_sableon_kiro/kirovision_download.kvl"));
}

// Firmware 7.40 sends no FLV and asks for records in requests of 8. The flavor stays empty, the
// comment is 80 spaces, and the model name lacks the suffix the 9.05 unit reports.
TEST_F(KiroDownloadTest, OlderKiroProSendsNoFlavorAndAsksEightAtATime) {
    Download(sim::KiroPro740(), KiroProModel);
    EXPECT_FALSE(Heard().contains("FLV"));
    EXPECT_EQ(HeardHex("DSD"), QStringList({"44534401000108", "44534401000908", "44534401001108", "44534401001508"}));
    EXPECT_EQ(HeardHex("DED"), QStringList({"4445440108"}));
    EXPECT_EQ(FirmwareFlavor, "");
    EXPECT_EQ(KPSessions[1].Comment, QString(80, ' '));
    EXPECT_EQ(KPUnit.ModelName, "KiroPro");
    EXPECT_EQ(SessionCount, 1);
    EXPECT_EQ(KPSessions[1].PointCount, 20);
}

TEST_F(KiroDownloadTest, KiroLtdReadsOnlyItsEventsAndShowsThemInTheEventList) {
    // The instrument is listed under the KiroPro entry, yet the download records it under its own
    // model in both FoundInstruments and CurrentInstrumentType.
    Download(sim::KiroLtd690(), KiroProModel);  // listed as the KiroPro/Ltd entry
    EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "RAE", "RSC", "CKE", "DED", "STC", "STC", "STB"}));
    EXPECT_EQ(FoundInstruments[1].InstrumentType, KiroLtdModel);
    EXPECT_EQ(CurrentInstrumentType, KiroLtdModel);
    EXPECT_EQ(SessionCount, 0);
    EXPECT_EQ(EventCount, 3);
    EXPECT_EQ(KPEvents[1].StartTime, QDateTime(QDate(2010, 3, 4), QTime(9, 0), Qt::UTC));
    EXPECT_EQ(KPEvents[2].Duration, 0);  // 65535 on older firmware reads -1
    // The unit's calibration counter (0) is read against the counter read after it, not an older one.
    EXPECT_EQ(KPUnit.LastFullCalDate, QDateTime(QDate(2010, 3, 4), QTime(12, 0), Qt::UTC).addSecs(-100000));
    // A KiroLtd has no sessions: the event list opens instead of the summary. Its four rows are
    // the heading row and three events.
    EXPECT_FALSE(modalWindows.contains("frmVexaSummary"));
    ASSERT_TRUE(modalWindows.contains("frmEventTable"));
    frmEventTable& list = LoadedForm<frmEventTable>();
    EXPECT_EQ(list.windowTitle(), "KiroLtd Event List - (Serial #: 61234   Sensor Type: H2S)");
    EXPECT_EQ(list.grdEvents->Rows(), 4);
    EXPECT_EQ(Cell(1, 1), "3/4/2010 9:00:00 AM");
    EXPECT_EQ(Cell(1, 2), "3/4/2010 9:05:00 AM");
    EXPECT_EQ(Cell(1, 4), "12");
}

TEST_F(KiroDownloadTest, KiroVisionEXReadingMethaneShowsPercentWithTwoDecimals) {
    Download(sim::KiroVisionEXMethane(), KiroVisionEXModel);
    // One session in this image: a single RSS, then two DSD requests before the events are read.
    EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "RAE", "RSC", "CKD", "RSS", "DSD", "DSD", "CKE", "DED", "STC",
                                          "STC", "STB"}));
    EXPECT_EQ(KPSessions[1].StartTime, QDateTime(QDate(2010, 3, 4), QTime(9, 0), Qt::UTC));
    frmVexaSummary& f = Summary();
    EXPECT_EQ(f.txt_TOX1_Name->text(), " CH4");
    EXPECT_EQ(f.txt_TOX1_Peak->text(), " 5.00 %");
    EXPECT_EQ(f.txt_TOX1_Ave->text(), " 1.00 %");
    EXPECT_EQ(f.txt_TOX1_Twa->text(), " ");  // an LEL sensor logs no TWA
    EXPECT_EQ(KPSessions[1].Display.Decimals, 2);
    f.CB_Click(6);
    EXPECT_EQ(LoadedForm<frmVexaAlarms>().txt_TOX1_Ceiling->text(), "2.00 %");
    EXPECT_FALSE(LoadedForm<frmVexaAlarms>().txt_TOX1_Stel->isVisibleTo(&LoadedForm<frmVexaAlarms>()));
    UnloadForm<frmVexaAlarms>();
    f.CB_Click(0);
    EXPECT_TRUE(LoadedForm<frmSessionAlarmSummary>().rtb_Session_Alarms->toPlainText().startsWith(
        "CH4 " + UITexts[940] + "\n********************\nCH4" + UITexts[1075] + "*)"));
    f.CB_Click(8);
    EXPECT_EQ(LoadedForm<frmEventTable>().windowTitle(),
              "KiroVision EX Event List - (Serial #: 71234   Sensor Type: CH4)");
    EXPECT_EQ(Cell(1, 4), "5.00");
}

// A methane reading is a %LEL value in tenths shown in % by volume (by 10,
// then by 20): an exact half of a hundredth rounds up in every view.
TEST_F(KiroDownloadTest, KiroVisionMethaneHalvesRoundAwayFromZero) {
    // The session and first event are edited after the download. ShowSession then redraws the
    // summary from the edited values without reading the instrument again.
    Download(sim::KiroVisionEXMethane(), KiroVisionEXModel);
    ASSERT_EQ(SessionCount, 1);
    KPSessions[1].AverageReading = 333;  // 1.665 % by volume
    KPEvents[1].Average = 333;
    FindSummaryFamily("KiroVision EX")->ShowSession();
    // 333 tenths of %LEL is 33.3, divided by 20 gives 1.665, shown as 1.67 in both the summary and
    // the event list.
    EXPECT_EQ(Summary().txt_TOX1_Ave->text(), " 1.67 %");
    Summary().CB_Click(8);
    EXPECT_EQ(Cell(1, 5), "1.67");
}

TEST_F(KiroDownloadTest, KiroVisionIRShowsItsCarbonDioxideSession) {
    // Five records, the last with a peak of 485, for the KiroVision IR image.
    Download(sim::KiroVisionIR(), KiroVisionIRModel);
    EXPECT_EQ(CurrentInstrumentType, KiroVisionIRModel);
    frmVexaSummary& f = Summary();
    EXPECT_EQ(f.txt_TOX1_Name->text(), " CO2");
    EXPECT_EQ(f.txt_TOX1_Peak->text(), " 5000 ppm");
    EXPECT_EQ(f.txt_TOX1_Peak_Stel->text(), " 700 ppm");
    EXPECT_EQ(KPSessions[1].PointCount, 5);
    EXPECT_EQ(KPDataloggerRecords[5].PeakValue, 485);
}

// ---- Sessions and limits -----------------------------------------------------------------------

TEST_F(KiroDownloadTest, AnEmptySessionBetweenTwoOthersIsKeptWithoutAsking) {
    // The middle session has no records, so the three records of session 1 fill indexes 1–3, and
    // index 4 is session 3's first record.
    Download(WithSessions(sim::KiroPro740(), {3, 0, 2}), KiroProModel);
    EXPECT_EQ(HeardHex("DSD"), QStringList({"44534401000108", "44534401000408", "44534403000108", "44534403000308"}));
    EXPECT_EQ(SessionCount, 3);
    EXPECT_EQ(KPSessions[2].PointCount, 0);
    EXPECT_EQ(KPDataloggerRecords[4].Session, 3);
    EXPECT_EQ(Summary().cbo_DL_Sessions->count(), 3);
    Summary().CB_Click(1);  // the next session
    EXPECT_EQ(Summary().txt_Session_Data_Points->text(), " 0");
}

// 8184 points in one header are accepted; 8185 is refused by the header check and 8000 + 185 by
// the total check. Either refusal happens before any DSD and leaves the earlier data untouched.
TEST_F(KiroDownloadTest, PointLimitsOfAHeaderAndOfTheTotal) {
    struct Case {
        QList<int> points;
        const char* box;  // nullptr: the download goes on
    };
    for (const Case& c : {Case{{8184}, nullptr},
                          Case{{8185}, "The number of points for this session is invalid (8185). The Datalogger must "
                                       "be initialized to correct the problem!"},
                          Case{{8000, 185}, "The total number of points report is invalid (8185). The datalogger must "
                                            "be initialized to correct the problem!"}}) {
        KiroImage image = WithSessions(sim::KiroPro905(), c.points);
        // The instrument holds only three records, so the accepted case need not serve 8184 of
        // them.
        image.sessions[0].records = image.sessions[0].records.mid(0, 3);  // the instrument holds fewer
        Download(image, KiroProModel);
        if (!c.box) {
            EXPECT_EQ(SessionCount, 1);
            EXPECT_EQ(KPSessions[1].PointCount, 3);  // "not found" after the records held
            EXPECT_TRUE(Heard().contains("DSD"));
        } else {
            EXPECT_FALSE(Heard().contains("DSD")) << c.box;
            EXPECT_EQ(Heard().last(), "STB");
            EXPECT_TRUE(Prompts().contains(c.box)) << Prompts().join("\n").toStdString();
            ExpectPreviousUntouched();
        }
        // There is no TearDown or SetUp between cases, so the window, the earlier data and the
        // modal-window log are reset by hand.
        UnloadWindow();
        LoadPrevious();
        modalWindows.clear();
    }
}

TEST_F(KiroDownloadTest, SessionCountsAgainstEachModelsCapacity) {
    KiroImage vision = sim::KiroVisionEXMethane();
    // 13 sessions against the KiroVision EX's capacity of 12 are refused before any session header
    // is read.
    vision.sessionCount = 13;
    Download(vision, KiroVisionEXModel);
    EXPECT_FALSE(Heard().contains("RSS"));
    ExpectFailureBox("The total number of Session reported by the KiroVision EX (13) is greater than \r\nthe defined "
                     "maximum capacity (12)!  There is a problem with the Datalogger and may have to be initialized."
                     "\r\n\r\nPlease contact Harnwick for assistance.");
    ExpectPreviousUntouched();
    UnloadWindow();

    // 255 empty sessions on a KiroPro are accepted: a header read for each, and no record request.
    QList<int> empties(255, 0);
    Download(WithSessions(sim::KiroPro740(), empties), KiroProModel);
    EXPECT_EQ(Heard().count("RSS"), 255);
    EXPECT_FALSE(Heard().contains("DSD"));
    EXPECT_EQ(SessionCount, 255);
}

TEST_F(KiroDownloadTest, AKiroProWithoutDataloggerStaysAKiroProInItsEventList) {
    KiroImage image = sim::KiroPro905();
    // The check answer differs in letter case from the KiroVision case below, and the KiroPro must
    // still be treated as having no datalogger.
    image.checkAnswer = QByteArray("not a datalogger instrument");  // any case
    Download(image, KiroProModel);
    // With no datalogger, no session header or record is read, but the events are still read and
    // shown in the event list.
    EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "FLV", "RAE", "RSC", "CKD", "CKE", "DED", "STC", "STC", "STB"}));
    EXPECT_EQ(CurrentInstrumentType, KiroProModel);
    EXPECT_EQ(SessionCount, 0);
    EXPECT_EQ(KPEvents[1].SessionMark, "N");
    ASSERT_TRUE(modalWindows.contains("frmEventTable"));
    EXPECT_TRUE(LoadedForm<frmEventTable>().windowTitle().startsWith("KiroPro Event List - (Serial #: 51234"));
}

TEST_F(KiroDownloadTest, ABlackboxKiroVisionSaysSoAndReadsNothing) {
    KiroImage image = sim::KiroVisionEXMethane();
    // 0x00 in place of the 0x80 used elsewhere, together with the check answer, gives a blackbox
    // unit. The download stops after CKD with a standby and reads neither sessions nor events.
    image.unitBlock = kiro::UnitBlock(13, 210, 71234, 13, 0x00);
    image.checkAnswer = QByteArray("Not a Datalogger Instrument");
    Download(image, KiroVisionEXModel);
    EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "RAE", "RSC", "CKD", "STB"}));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes()[0].title, "Blackbox Datalogger");
    ExpectPreviousUntouched();
}

TEST_F(KiroDownloadTest, AnEventReplyHoldingMoreThanRemainIsRetried) {
    Prepare(sim::KiroPro905(), KiroProModel);
    // With the event-overflow fault injected, the first event reply holds more events than remain.
    // The download still ends with all three events, the third with a peak of 150.
    instrument->injectFault(KiroInstrument::Fault::EventOverflow);
    window->CBDownload->click();
    ExpectOperationEnded();
    // The refused reply, the direct resend whose reply is dropped, the retry.
    EXPECT_EQ(HeardHex("DED"), QStringList({"444544010E", "444544010E", "444544010E"}));
    EXPECT_EQ(EventCount, 3);
    EXPECT_EQ(KPEvents[3].Peak, 150);
}

TEST_F(KiroDownloadTest, AnotherModelIsRefusedWithTheWrongModelText) {
    Prepare(sim::KiroPro905(), KiroProModel);
    // Answering WHO as another model ends the download at once with a standby. The failure text
    // names both the expected and the reported model.
    instrument->line().answerWhoAs(DorrunModel);
    window->CBDownload->click();
    ExpectOperationEnded();
    EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "STB"}));
    ExpectFailureBox(UITexts[846] + "KiroPro!" + UITexts[847] + "Dorrun!\r\n\r\n" + UITexts[848] + "Dorrun" +
                     UITexts[849]);
    ExpectPreviousUntouched();
}

// ---- Taking up a download that was cut off -------------------------------------------------------

class KiroResumeTest : public KiroDownloadTest {
protected:
    // Four sessions of 20 records, eight asked at a time; the line goes dead
    // in the second request of session 3.
    KiroImage FourSessions() const { return WithSessions(sim::KiroPro740(), {20, 20, 20, 20}); }
    // Downloads the four-session image until the simulator cuts the line in session 3. The
    // download must fail with the connection message and leave the earlier data untouched, then
    // the window is unloaded for the next download.
    void CutOffInSessionThree() {
        Prepare(FourSessions(), KiroProModel);
        instrument->cutOffInSession(3);
        window->CBDownload->click();
        ExpectOperationEnded();
        ExpectFailureBox("Instrument Connection was Terminated Unexpectedly, Please try again.");
        ExpectPreviousUntouched();
        UnloadWindow();
    }
};

// The retry of the same instrument reads a single session header and asks for records first,
// starting at the point named in the trace.
TEST_F(KiroResumeTest, TheNextDownloadOfTheSameInstrumentGoesOnWhereItStopped) {
    CutOffInSessionThree();
    Download(FourSessions(), KiroProModel);
    EXPECT_EQ(Heard().mid(0, 7), (QList<QByteArray>{"WHO", "VFL", "RAE", "RSC", "CKD", "RSS", "DSD"}));
    EXPECT_EQ(Heard().count("RSS"), 1);
    EXPECT_EQ(HeardHex("DSD").first(), "44534403000908");
    EXPECT_TRUE(app.read("KP_KVL_Datalogger.dat").contains("Restarting Download at Session: 3 at Record: 8"));
    EXPECT_EQ(SessionCount, 4);
    EXPECT_EQ(KPTotalRecordCount, 80);
    // All 80 records must be in order after the resume: for example, i = 41 is session 3, record
    // 1, with a peak of 301.
    for (int i = 1; i <= 80; ++i) {
        const int session = (i - 1) / 20 + 1;
        const int record = (i - 1) % 20 + 1;
        ASSERT_EQ(KPDataloggerRecords[i].Session, session) << i;
        ASSERT_EQ(KPDataloggerRecords[i].PeakValue, 100 * session + record) << i;
    }
    // Complete, it leaves nothing to take up.
    UnloadWindow();
    Download(FourSessions(), KiroProModel);
    EXPECT_EQ(Heard().count("RSS"), 4);
}

// A KiroLtd download between the two KiroPro downloads drops the resume point. All four session
// headers are read again, and the first request is the same one a fresh older-firmware download
// sends first.
TEST_F(KiroResumeTest, AnythingInBetweenMakesTheDownloadStartOver) {
    CutOffInSessionThree();
    Download(sim::KiroLtd690(), KiroProModel);  // another download comes between
    UnloadForm<frmEventTable>();
    UnloadWindow();
    Download(FourSessions(), KiroProModel);
    EXPECT_EQ(Heard().count("RSS"), 4);
    EXPECT_EQ(HeardHex("DSD").first(), "44534401000108");
    EXPECT_EQ(KPTotalRecordCount, 80);
}

}  // namespace
