// The graph series of Vexa 5 sessions, built from small record fixtures, and
// the summary's Graphs command that builds them.
#include "core/Global.h"
#include "core/UITexts.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5TestSessions.h"
#include "families/vexa5/Vexa5_Graphs.h"
#include "families/vexa5/Vexa5_Link.h"
#include "graphs/GraphFamilies.h"
#include "link/Instrument_IO_Codec.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace fenlor {
namespace {

using test::MsgBoxRecorder;
using test::V5Session;
using test::V5SensorSetup;

// Raw value the fixtures use for "no reading": Record(None) puts it in every channel of a record,
// and the series must turn it into GraphNoReading rather than scale it.
constexpr qint32 None = -999;

// A data record of list position 1 whose readings are all `value`.
V5DataloggerRecord Record(qint32 value, int sessionIndex = 1) {
    // List position the builder matches against the header's ListIndex; records with another index
    // belong to another session and are skipped, as OnlyTheSessionsDataRecordsUpToItsPointCount
    // checks with index 2.
    V5DataloggerRecord r;
    r.SessionIndex = sessionIndex;
    // Session number 1 with no alarm kind bit, so the record counts as a data point; AlarmRecord
    // ORs V5AlarmRecordKind into this same word.
    r.RecordWord = 1;
    r.TempBatteryWord = 0x7B48;  // 72 °F, 12.3 V
    // Every reading gets the same raw value, so a test sets only the fields it checks; with the
    // tenths scaling, Record(300) gives a TOX1 TWA of 30.
    for (qint32* field : {&r.O2Peak, &r.O2Low, &r.O2Average, &r.LELPeak, &r.LELAverage, &r.TOX1Peak, &r.TOX1Word2,
                          &r.TOX1Average, &r.TOX1STEL, &r.TOX1TWA, &r.TOX2Peak, &r.TOX2Word2, &r.TOX2Average,
                          &r.TOX2STEL, &r.TOX2TWA, &r.TOX3Peak, &r.TOX3Word2, &r.TOX3Average, &r.TOX3STEL, &r.TOX3TWA})
        *field = value;
    return r;
}

// The session's alarm record, the last of its records.
V5DataloggerRecord AlarmRecord(qint32 value) {
    V5DataloggerRecord r = Record(value);
    r.RecordWord = 1 | V5AlarmRecordKind;
    return r;
}

PackedTimestamp Stamp(int year, int month, int day, int hour, int minute) {
    // Fields run seconds, minute, hour, day, month, a zero field, then years since 1900, so 2025
    // is stored as 125; the packed result is dereferenced directly, so only dates PackTimestamp
    // accepts may be passed.
    UnpackedTimestamp t{0, quint8(minute), quint8(hour), quint8(day), quint8(month), 0, quint8(year - 1900)};
    return *PackTimestamp(t);
}

class Vexa5Graphs : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        header = V5Session();
        // Matches the SessionIndex of 1 that Record gives the fixture records.
        header.ListIndex = 1;
        // Three data records plus the alarm record; the alarm record counts here but never becomes
        // a point, so the series have 3 points.
        header.PointCount = 4;
        header.EndStamp = Stamp(2025, 3, 10, 12, 0);
        // Slot 0 stays empty because record lists are read from index 1; the readings are 100, 200
        // and 300, and the alarm record comes last.
        records = {{}, Record(100), Record(200), Record(300), AlarmRecord(5000)};
        // SessionGraphArrays and GraphDataReady are globals shared by every test, so each test
        // starts and ends with them cleared.
        SessionGraphArrays = GraphArrays();
        GraphDataReady = false;
    }
    void TearDown() override {
        GraphDataReady = false;
        SessionGraphArrays = GraphArrays();
    }

    GraphArrays Build() const { return V5_BuildGraphArrays(header, records, 1); }

    V5SessionHeader header;
    std::vector<V5DataloggerRecord> records;
};

TEST_F(Vexa5Graphs, EachSeriesTakesItsReadingInTheUnitsShown) {
    // Only point 1 is changed; points 2 and 3 keep 200 and 300, which decide the minimums checked
    // below.
    V5DataloggerRecord& r = records[1];
    r.O2Peak = 209;  // the interval's highest O2 is the graph's Max
    r.O2Low = 195;
    r.O2Average = 201;
    r.LELPeak = 57;
    r.LELAverage = 999;
    r.TOX1Peak = 355;  // CO in tenths: whole ppm
    r.TOX1STEL = 40;
    r.TOX2TWA = 47;  // H2S in tenths: whole ppm
    r.TOX2Average = 44;
    const GraphArrays a = Build();
    ASSERT_EQ(a.PointCount, 3);
    // The O2 low of 195 fills the O2 "Peak" series as 19.5, while the O2 peak 209 becomes the Max;
    // every O2 reading is divided by ten.
    EXPECT_EQ(a.GraphO2Peak[1], 19.5);
    EXPECT_EQ(a.GraphO2Max[1], 20.9);
    EXPECT_EQ(a.GraphO2Avg[1], 20.1);
    // LEL 57 tenths gives 5, truncated rather than rounded to 6; the same cut makes 999 into 99.
    EXPECT_EQ(a.GraphLELPeak[1], 5);
    EXPECT_EQ(a.GraphLELAvg[1], 99);  // cut as the table shows it, never 100
    // CO 355 tenths is 35.5, rounded to 36; H2S 47 rounds to 5 and 44 to 4 the same way.
    EXPECT_EQ(a.GraphTOX1Peak[1], 36);
    EXPECT_EQ(a.GraphTOX1STEL[1], 4);
    EXPECT_EQ(a.GraphTOX2TWA[1], 5);
    EXPECT_EQ(a.GraphTOX2Avg[1], 4);
    EXPECT_EQ(a.GraphTOX1TWA[3], 30);
    EXPECT_EQ(a.GraphTempF[1], "72.0");
    EXPECT_EQ(a.GraphBattery[1], "12.3");
    // Minimums over all points: LEL 5 from point 1 against 20 and 30; TOX1 peak 20 from point 2,
    // since point 1 shows 36 and point 3 shows 30.
    EXPECT_EQ(a.GraphLELPeakMin, 5);
    EXPECT_EQ(a.GraphTOX1PeakMin, 20);
    // What the instrument does not log, and channels it does not have.
    for (const std::vector<double>* series : {&a.GraphLELMin, &a.GraphTOX1Min, &a.GraphTOX2Min, &a.GraphHCPeak,
                                              &a.GraphTOX3Peak})
        EXPECT_TRUE(series->empty());
}

TEST_F(Vexa5Graphs, ADualSensorInSlot1ScalesItsSecondGasByItsOwnSerial) {
    header = V5Session({"COX  ", "10000X", "SO2  ", "200002", "H2S  "});
    header.ListIndex = 1;
    header.PointCount = 4;
    records[1].TOX3Peak = 125;
    records[1].TOX2Peak = 125;
    const GraphArrays a = Build();
    // The same raw 125 gives 1.25 here and 12.5 for TOX2: the X serial in slot 1 sets hundredths
    // for the dual sensor's second gas only.
    EXPECT_EQ(a.GraphTOX3Peak[1], 1.25);  // hundredths, from the TOX1 serial
    EXPECT_EQ(a.GraphTOX2Peak[1], 12.5);
    // The family's Session() is given this session through the global V5CurrentSession, so the
    // header is copied there before the call.
    V5CurrentSession = header;
    const GraphSession session = V5_GraphFamily().Session();
    EXPECT_EQ(session.Levels[GraphSlot::TOX3].divisor, 100);
    EXPECT_TRUE(session.Levels[GraphSlot::TOX3].hundredths);
    EXPECT_EQ(session.Levels[GraphSlot::TOX2].divisor, 10);
    // One of the six slots reports no sensor; the other five have one.
    EXPECT_EQ(session.Has, (std::array<bool, GraphSlot::Count>{true, true, false, true, true, true}));
}

// No reading is decided on the raw value, before any scaling, and moves no
// extreme: a methane channel would otherwise turn -999 into -5.0 %vol.
TEST_F(Vexa5Graphs, NoReadingLeavesAGapThroughEveryScaling) {
    V5SensorSetup setup;
    setup.TOX1Serial = "10000X";
    setup.Methane = true;
    header = V5Session(setup);
    header.ListIndex = 1;
    header.PointCount = 4;
    // Point 2 carries None in every channel, except the LEL peak set on the next line.
    records[2] = Record(None);
    // Even this LEL peak of -990 must still leave a gap at point 2, and must not become a minimum.
    records[2].LELPeak = -990;
    // On a methane channel 500 and 700 become 2.5 and 3.5 %vol, a divisor of 200.
    records[1].LELPeak = 500;
    records[3].LELPeak = 700;
    const GraphArrays a = Build();
    EXPECT_EQ(a.GraphLELPeak[1], 2.5);
    for (const std::vector<double>* series : {&a.GraphO2Peak, &a.GraphO2Max, &a.GraphO2Avg, &a.GraphLELPeak,
                                              &a.GraphLELAvg, &a.GraphTOX1Peak, &a.GraphTOX1STEL, &a.GraphTOX1TWA,
                                              &a.GraphTOX2Avg})
        EXPECT_EQ((*series)[2], GraphNoReading);
    // The gap is skipped by the minimum, so it is 2.5 rather than negative; TOX1 peaks 100 and 300
    // in hundredths give 1 and 3, so its minimum is 1.
    EXPECT_EQ(a.GraphLELPeakMin, 2.5);
    EXPECT_EQ(a.GraphTOX1PeakMin, 1);
}

TEST_F(Vexa5Graphs, OnlyTheSessionsDataRecordsUpToItsPointCount) {
    // Session 2's records are interleaved with session 1's and one follows the alarm record; only
    // 100, 200 and 300 belong to session 1.
    records = {{}, Record(10, 2), Record(100), Record(20, 2), Record(200), Record(300), AlarmRecord(900), Record(30, 2)};
    GraphArrays a = Build();
    ASSERT_EQ(a.PointCount, 3);  // the alarm record is no point
    // Slot 0 of each series holds GraphNoReading, so three points give four entries; TWA is in
    // tenths, so 100 becomes 10.
    EXPECT_EQ(a.GraphTOX1TWA, (std::vector<double>{GraphNoReading, 10, 20, 30}));

    // The count takes the first two records of the session, so 300 and the alarm record are both
    // left out.
    header.PointCount = 2;  // fewer points announced than logged
    a = Build();
    EXPECT_EQ(a.PointCount, 2);
    EXPECT_EQ(a.GraphTOX1TWA, (std::vector<double>{GraphNoReading, 10, 20}));
}

// The table's last row, one interval before the end, is the alarm record:
// the three readings take the three rows before it, as the table times them.
TEST_F(Vexa5Graphs, TheTimesCountBackFromTheEndOverMidnight) {
    // End at 00:01 on 2 March: the alarm row sits at 00:00 and the three readings at 23:57, 23:58
    // and 23:59 of the day before, a minute apart.
    header.EndStamp = Stamp(2025, 3, 2, 0, 1);
    const GraphArrays a = Build();
    // Sample times are seconds into the day, after an unused 0 in slot 0: 86340 is 23 h 59 min.
    EXPECT_EQ(a.GraphSampleTime, (std::vector<qint32>{0, 86220, 86280, 86340}));
    EXPECT_EQ(a.GraphTimeLabels[1], "23:57:00");
    // Slot 6 of the labels holds the third reading's time.
    EXPECT_EQ(a.GraphTimeLabels[6], "23:59:00");
}

TEST_F(Vexa5Graphs, LettersComeFromTheRecordsOnlyWhenTheSessionsFirmwareLogsThem) {
    // A leak-detection alarm: alarm data present, LEL byte bit 5.
    records[2].AlarmFlags1[3] = 0x01;
    records[2].AlarmFlags1[2] = 0x20;
    struct Case {
        qint32 firmware;
        const char* letters;
    };
    // 0x1132 is the last firmware word whose records give no letters and 0x1133 the first that
    // gives them, for the same flags.
    for (const Case c : {Case{0x1132, ""}, Case{0x1133, "zL"}}) {
        SCOPED_TRACE(c.firmware);
        header.FirmwareWord = c.firmware;
        const GraphArrays a = Build();
        EXPECT_EQ(a.GraphAlarmCodes[2], c.letters);
        // Point 1 has no alarm flags, so it has no letters at either firmware.
        EXPECT_TRUE(a.GraphAlarmCodes[1].isEmpty());
        // The session flag follows whether any letters were found.
        EXPECT_EQ(a.SessionHasLAlarmLetter, !QString(c.letters).isEmpty());
    }
}

// ---- Loading and showing ---------------------------------------------------------------------

TEST_F(Vexa5Graphs, LoadingMakesTheSessionShownAndNamesItsGases) {
    // Both are cleared first, so the checks below show that loading sets them.
    V5CurrentSession = V5SessionHeader();
    GasNameTOX1.clear();
    MsgBoxRecorder boxes;
    ASSERT_TRUE(V5_LoadGraphArrays(header, records, 1));
    // A successful load shows no message box.
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(SessionGraphArrays.PointCount, 3);
    EXPECT_EQ(V5CurrentSession.SerialNumber, header.SerialNumber);
    EXPECT_EQ(GasNameTOX1, "CO");
    EXPECT_EQ(GasNameTOX2, "H2S");
}

TEST_F(Vexa5Graphs, ASessionOfOneDataPointIsReportedAndChangesNothing) {
    // A sentinel count proves the refused load left the global series untouched.
    SessionGraphArrays.PointCount = 77;
    // One data record plus the alarm record make a single point, which loading refuses with one
    // message and a false result.
    records = {{}, Record(100), AlarmRecord(0)};
    header.PointCount = 2;
    MsgBoxRecorder boxes;
    EXPECT_FALSE(V5_LoadGraphArrays(header, records, 1));
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt, UITexts[786]);
    EXPECT_EQ(SessionGraphArrays.PointCount, 77);
}

TEST_F(Vexa5Graphs, TheSummarysGraphsCommandBuildsOnceAndOpensTheWindow) {
    // V5Sessions and V5DataloggerRecords are globals; they are saved here and restored at the end
    // of the test.
    const std::vector<V5SessionHeader> sessions = V5Sessions;
    const std::vector<V5DataloggerRecord> stored = V5DataloggerRecords;
    V5Sessions = {{}, header};
    V5DataloggerRecords = records;
    SessionCount = 1;
    CurrentSessionIndex = 1;
    // The instrument type selects the graph family that ShowGraphs uses.
    CurrentInstrumentType = V5ModelCode;
    SummaryFamily* family = FindSummaryFamily("Vexa 5");
    ASSERT_TRUE(family && family->ShowGraphs);
    ASSERT_TRUE(FindGraphFamily(V5ModelCode));
    QStringList opened;
    // Each modal window is recorded by object name and closed at once, so ShowGraphs returns
    // without user input.
    test::ModalResponderScope modal([&opened](QDialog& window) {
        opened << window.objectName();
        window.close();
        return 0;
    });
    MsgBoxRecorder boxes;
    family->ShowGraphs();
    EXPECT_TRUE(GraphDataReady);
    EXPECT_EQ(SessionGraphArrays.GraphTOX1TWA[3], 30);
    EXPECT_EQ(opened, QStringList{"frmVexaLiteGraphs"});
    EXPECT_TRUE(boxes.calls().isEmpty());

    // The same session again: the series are not built again.
    V5DataloggerRecords[3] = Record(900);
    // GraphDataReady is still true, so the series built from the old record stay and the TWA is
    // still 30.
    family->ShowGraphs();
    EXPECT_EQ(SessionGraphArrays.GraphTOX1TWA[3], 30);
    // Clearing the flag forces the next call to rebuild from the changed record.
    GraphDataReady = false;
    family->ShowGraphs();
    EXPECT_EQ(SessionGraphArrays.GraphTOX1TWA[3], 90);
    // The window opens on each of the three calls, whether or not the series were rebuilt.
    EXPECT_EQ(opened.size(), 3);

    // Restores the globals saved at the start and clears the session selection.
    V5Sessions = sessions;
    V5DataloggerRecords = stored;
    SessionCount = 0;
    CurrentSessionIndex = 0;
    CurrentInstrumentType = 0;
}

}  // namespace
}  // namespace fenlor
