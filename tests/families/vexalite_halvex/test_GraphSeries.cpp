// The graph series of Vexa Lite and Halvex 3 sessions, built from small
// record fixtures, and the Graphs command of the summary that builds them.
#include <gtest/gtest.h>

#include <QDialog>
#include <algorithm>
#include <random>

#include "core/Global.h"
#include "core/UITexts.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmSymbols.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Graphs.h"
#include "graphs/Vexa5Graphs.h"
#include "support/HVX3VLSessionFixtures.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"

using namespace fenlor;
using test::MsgBoxRecorder;

namespace {

constexpr qint32 None = -999;

// A record of session 1 whose readings are all `value`.
HVX3VLDataloggerRecord Record(qint32 value, int session = 1) {
    HVX3VLDataloggerRecord r;
    r.SessionNumber = qint16(session);
    r.TempBatteryWord = 0x7B48;  // 72 °F, 12.3 V
    // Every peak, minimum, average, STEL and TWA field gets the same value. A test therefore
    // changes only the fields it checks, and the rest read as `value` scaled by each channel's
    // rule.
    for (qint32* field : {&r.O2Min, &r.O2Max, &r.O2Average, &r.LELPeak, &r.LELAverage, &r.HCPeak, &r.HCMin,
                          &r.HCAverage, &r.HCSTEL, &r.HCTWA, &r.TOX1Peak, &r.TOX1Min, &r.TOX1Average, &r.TOX1STEL,
                          &r.TOX1TWA, &r.TOX2Peak, &r.TOX2Min, &r.TOX2Average, &r.TOX2STEL, &r.TOX2TWA, &r.TOX3Peak,
                          &r.TOX3Min, &r.TOX3Average, &r.TOX3STEL, &r.TOX3TWA})
        *field = value;
    return r;
}

// Each test starts from one Halvex 3 session of three points whose records hold 100, 200 and 300.
// Every series then reads back those values, scaled per channel, at indexes 1 to 3.
class GraphSeriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetSummaryState();
        header = test::MakeSession(Halvex3Model);
        header.PointCount = 3;
        records = {Record(100), Record(200), Record(300)};
        // Loading and the Graphs command write these globals, and later tests read them, so they
        // are cleared before each test and again after it.
        SessionGraphArrays = GraphArrays();
        GraphDataReady = false;
    }
    void TearDown() override {
        TotalRecordCount = 0;
        GraphDataReady = false;
        SessionGraphArrays = GraphArrays();
    }

    // Builds from the fixture's own header and records for session 1 and returns the arrays. The
    // loading tests instead go through Store and HVX3_VL_LoadGraphArrays.
    GraphArrays Build(int model = Halvex3Model) const { return HVX3_VL_BuildGraphArrays(model, header, records, 1); }

    // The records in the family's store, as a download or a file leaves them.
    void Store() const {
        // The store is indexed from 1, so record i lands at i + 1, and TotalRecordCount is set to
        // match the number stored.
        for (std::size_t i = 0; i < records.size(); ++i) HVX3VLDataloggerRecords[i + 1] = records[i];
        TotalRecordCount = qint16(records.size());
    }

    HVX3VLSessionHeader header;
    std::vector<HVX3VLDataloggerRecord> records;
};

TEST_F(GraphSeriesTest, EachChannelIsScaledToTheUnitsTheGraphsShow) {
    // O2Min holds 209 and O2Max 195, yet Peak reads 19.5 and Max 20.9. So the peak series is taken
    // from O2Max and the max series from O2Min, each divided by ten.
    records[0].O2Min = 209;  // the first O2 value is the interval's highest
    records[0].O2Max = 195;
    records[0].O2Average = 201;
    records[0].LELPeak = 57;
    records[0].LELAverage = -57;
    records[0].HCPeak = 15;
    const GraphArrays a = Build();
    ASSERT_EQ(a.PointCount, 3);
    EXPECT_EQ(a.GraphO2Peak[1], 19.5);
    EXPECT_EQ(a.GraphO2Max[1], 20.9);
    EXPECT_EQ(a.GraphO2Avg[1], 20.1);
    EXPECT_EQ(a.GraphLELPeak[1], 5);  // whole per cent, the fraction dropped
    // -57 becomes -5, so the tenths are cut toward zero rather than floored.
    EXPECT_EQ(a.GraphLELAvg[1], -5);
    // HC is multiplied by ten: 15 gives 150, and record 2's STEL of 200 gives 2000. TOX channels
    // divide by ten, so 300 gives 30 and 200 gives 20.
    EXPECT_EQ(a.GraphHCPeak[1], 150);
    EXPECT_EQ(a.GraphHCSTEL[2], 2000);
    EXPECT_EQ(a.GraphTOX2TWA[3], 30);
    EXPECT_EQ(a.GraphTOX3Avg[2], 20);
    EXPECT_TRUE(a.GraphLELMin.empty());  // not logged by the family
    EXPECT_TRUE(a.GraphTOX1Min.empty());
    EXPECT_EQ(a.GraphTempF[1], "72.0");
    // The temperature has one decimal: 72 °F gives (72 − 32) × 5 / 9 = 22.2 °C.
    EXPECT_EQ(a.GraphTempC[1], "22.2");
    EXPECT_EQ(a.GraphBattery[1], "12.3");
    // Minimums cover points 1 to 3. LEL is 5, 20, 30, so its minimum is 5; TOX1 is 10, 20, 30, so
    // its minimum is 10.
    EXPECT_EQ(a.GraphLELPeakMin, 5);
    EXPECT_EQ(a.GraphTOX1PeakMin, 10);
    EXPECT_EQ(a.GraphBatteryMin, 12.3);
}

TEST_F(GraphSeriesTest, AVexaLiteSessionHasNoHCOrTOX3Series) {
    header = test::MakeSession(VexaLiteModel);
    header.PointCount = 3;
    const GraphArrays a = Build(VexaLiteModel);
    // A series holds PointCount + 1 entries with index 0 unused, so three points give size 4.
    EXPECT_EQ(a.GraphO2Peak.size(), 4u);
    EXPECT_EQ(a.GraphTOX2Peak.size(), 4u);
    EXPECT_TRUE(a.GraphHCPeak.empty());
    EXPECT_TRUE(a.GraphTOX3Peak.empty());
    // With no TOX3 series, its extreme keeps the unset marker.
    EXPECT_EQ(a.GraphTOX3PeakMin, GraphExtremeUnset);
}

TEST_F(GraphSeriesTest, TheTimesCountBackFromTheStopOverMidnight) {
    header.StopStamp = test::Stamp(2025, 3, 2, 0, 1, 0);
    header.DataloggerInterval = 60;
    const GraphArrays a = Build();
    // Point k sits at stop − (PointCount − k + 1) × interval, wrapped into one day. The stop is 60
    // s past midnight, so point 3 is 0, point 2 is −60 = 86340 and point 1 is −120 = 86280. Index
    // 0 stays 0.
    EXPECT_EQ(a.GraphSampleTime, (std::vector<qint32>{0, 86280, 86340, 0}));
    EXPECT_EQ(a.GraphTimeLabels[1], "23:58:00");
    EXPECT_EQ(a.GraphTimeLabels[6], "00:00:00");
}

TEST_F(GraphSeriesTest, TemperatureAndBatteryWords) {
    // The low byte, read as signed, is the Fahrenheit temperature: 0x00 gives 0.0, and 0xF6 gives
    // −10.0, which is (−10 − 32) × 5 / 9 = −23.3 °C.
    records[0].TempBatteryWord = 0x7B00;
    records[1].TempBatteryWord = 0x80F6;
    const GraphArrays a = Build();
    EXPECT_EQ(a.GraphBattery[1], "12.3");
    EXPECT_EQ(a.GraphTempF[1], "0.0");
    EXPECT_EQ(a.GraphTempF[2], "-10.0");
    EXPECT_EQ(a.GraphTempC[2], "-23.3");
    EXPECT_EQ(a.GraphBattery[2], "0.0");
    // The second record's battery of 0.0 sets the minimum, and records 1 and 3 keep 12.3 as the
    // maximum.
    EXPECT_EQ(a.GraphBatteryMin, 0);
    EXPECT_EQ(a.GraphBatteryMax, 12.3);
}

// No reading stays no reading whatever the scaling (methane, hundredths,
// ppm), leaves a gap and moves no extreme.
TEST_F(GraphSeriesTest, NoReadingLeavesAGapThroughEveryScaling) {
    header.SensorOptions[1] |= 0x20;  // the combustible channel reads methane
    header.TOX1SerialNumber = "T1X001";
    records[1] = Record(None);
    // With the methane bit, 500 reads as 2.5. With serial T1X001, TOX1 125 reads as 1.25 and 90 as
    // 0.9.
    records[0].LELPeak = 500;
    records[2].LELPeak = 700;
    records[0].TOX1Peak = 125;
    records[2].TOX1Peak = 90;
    const GraphArrays a = Build();
    EXPECT_EQ(a.GraphLELPeak[1], 2.5);
    for (const std::vector<double>* series : {&a.GraphO2Peak, &a.GraphO2Max, &a.GraphO2Avg, &a.GraphLELPeak,
                                              &a.GraphLELAvg, &a.GraphHCPeak, &a.GraphHCTWA, &a.GraphTOX1Peak,
                                              &a.GraphTOX1STEL, &a.GraphTOX2Avg, &a.GraphTOX3Peak})
        EXPECT_FALSE(IsGraphReading((*series)[2]));
    // The extremes skip record 2's gap, so each minimum comes from records 1 and 3; for HC that is
    // 100 × 10 = 1000 against 3000.
    EXPECT_EQ(a.GraphLELPeakMin, 2.5);
    EXPECT_EQ(a.GraphTOX1PeakMin, 0.9);
    EXPECT_EQ(a.GraphHCPeakMin, 1000);
}

struct ToxCase {
    const char* gas;
    const char* serial;
    double shown;
};

class ToxScaling : public GraphSeriesTest, public ::testing::WithParamInterface<ToxCase> {};

// TOX1 125 reads as 12.5 for NO2 with serial T1S001 and as 12 for CO and H2S. Serial T1X001 gives
// hundredths, 1.25, for either gas.
TEST_P(ToxScaling, FollowsTheSensorsSerialAndGas) {
    header.TOX1GasName = GetParam().gas;
    header.TOX1SerialNumber = GetParam().serial;
    records[0].TOX1Peak = 125;
    EXPECT_EQ(Build().GraphTOX1Peak[1], GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Sensors, ToxScaling,
                         ::testing::Values(ToxCase{"NO2", "T1S001", 12.5}, ToxCase{"NO2", "T1X001", 1.25},
                                           ToxCase{"CO", "T1S001", 12}, ToxCase{"H2S", "T1S001", 12},
                                           ToxCase{"CO", "T1X001", 1.25}));

TEST_F(GraphSeriesTest, OnlyTheSessionsOwnRecordsUpToItsPointCount) {
    // Records of session 2 are interleaved. Only session 1's are taken, in order and up to
    // PointCount, so 400 is left out and TOX1 reads 10, 20, 30.
    records = {Record(10, 2), Record(100), Record(20, 2), Record(200), Record(300), Record(400)};
    const GraphArrays a = Build();
    ASSERT_EQ(a.PointCount, 3);
    EXPECT_EQ(a.GraphTOX1Peak, (std::vector<double>{GraphNoReading, 10, 20, 30}));

    header.PointCount = 10;  // more points announced than logged
    // When the header announces more points than session 1 has, the count falls to the four
    // records found.
    EXPECT_EQ(Build().PointCount, 4);
}

TEST_F(GraphSeriesTest, TheLettersAreTheGraphsOwn) {
    // Record index 1 is point 2, so its letters land at GraphAlarmCodes[2]; point 1 has no flags
    // and stays empty.
    records[1].AlarmFlags = {0, 0x01, 0, 0};
    records[1].AlarmFlagsText = "00010000";
    const GraphArrays a = Build();
    const QString letters = HVX3_VL_RecordAlarmSymbols(Halvex3Model, records[1]);
    ASSERT_FALSE(letters.isEmpty());
    EXPECT_EQ(a.GraphAlarmCodes[2], letters);  // no flag bytes after them
    EXPECT_TRUE(a.GraphAlarmCodes[1].isEmpty());
}

TEST_F(GraphSeriesTest, TheLeakLetterOfTheSessionIsNoted) {
    EXPECT_FALSE(Build().SessionHasLAlarmLetter);
    // Tries each bit of both session flag arrays until one yields the letter L, so the test does
    // not depend on which bit maps to it. It fails if none does.
    for (Bytes4 HVX3VLSessionHeader::*flags : {&HVX3VLSessionHeader::AlarmFlags, &HVX3VLSessionHeader::AlarmFlags2})
        for (int byte = 0; byte < 4; ++byte)
            for (int bit = 0; bit < 8; ++bit) {
                HVX3VLSessionHeader probe = header;
                (probe.*flags)[std::size_t(byte)] = quint8(1u << bit);
                if (!HVX3_VL_SessionAlarmSymbols(Halvex3Model, probe).contains('L')) continue;
                header = probe;
                EXPECT_TRUE(Build().SessionHasLAlarmLetter);
                return;
            }
    FAIL() << "no session flag gives the letter L";
}

// ---- Loading and showing ---------------------------------------------------------------------

TEST_F(GraphSeriesTest, LoadingSetsTheSessionShownAndItsGasNames) {
    // Loading reads from the family's store, so the fixture records are copied into it first.
    Store();
    // Cleared so that the NH3 checked after the load can only have come from the loaded session.
    GasNameTOX3.clear();
    MsgBoxRecorder boxes;
    // MsgBoxRecorder captures every message box, and a successful load shows none.
    ASSERT_TRUE(HVX3_VL_LoadGraphArrays("Halvex 3", header, HVX3VLDataloggerRecords, 1));
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(SessionGraphArrays.PointCount, 3);
    EXPECT_EQ(HVX3VLCurrentSession, header);
    EXPECT_EQ(GasNameTOX3, "NH3");
    EXPECT_EQ(GasNameHC, "HC");
}

TEST_F(GraphSeriesTest, ASessionOfOnePointIsReportedAndChangesNothing) {
    // The 77 is a marker: a refused load that touched SessionGraphArrays would overwrite it.
    SessionGraphArrays.PointCount = 77;
    // The header still announces 3 points, but session 1 has only one record, so the load is
    // refused with UITexts[786].
    records = {Record(100), Record(200, 2)};
    Store();
    MsgBoxRecorder boxes;
    EXPECT_FALSE(HVX3_VL_LoadGraphArrays("Halvex 3", header, HVX3VLDataloggerRecords, 1));
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt, UITexts[786]);
    EXPECT_EQ(SessionGraphArrays.PointCount, 77);
}

TEST_F(GraphSeriesTest, ValuesTheScalingCannotTakeAreReportedAndChangeNothing) {
    // Same marker as above. CO is shown in whole ppm, so the load refuses with a critical box
    // whose prompt starts with UITexts[442].
    SessionGraphArrays.PointCount = 77;
    header.TOX1GasName = "CO";
    records[1].TOX1Peak = 2000000000;  // no whole ppm of 16 bits
    Store();
    MsgBoxRecorder boxes;
    EXPECT_FALSE(HVX3_VL_LoadGraphArrays("Halvex 3", header, HVX3VLDataloggerRecords, 1));
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Error Loading Halvex 3 Graph Arrays");
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
    EXPECT_TRUE(boxes.calls()[0].prompt.startsWith(UITexts[442]));
    EXPECT_EQ(SessionGraphArrays.PointCount, 77);
}

TEST_F(GraphSeriesTest, TheSummarysGraphsCommandBuildsOnceAndOpensTheWindow) {
    // The Graphs command reads the current instrument type and session index, so both are set
    // first; the type is put back to 0 at the end.
    test::LoadSessions({header});
    Store();
    CurrentInstrumentType = Halvex3Model;
    CurrentSessionIndex = 1;
    SummaryFamily* family = FindSummaryFamily("Halvex 3");
    ASSERT_TRUE(family && family->ShowGraphs);
    QStringList opened;
    // Stands in for the modal graphs window: it records the window's object name and closes it so
    // ShowGraphs returns.
    test::ModalResponderScope modal([&opened](QDialog& window) {
        opened << window.objectName();
        window.close();
        return 0;
    });
    MsgBoxRecorder boxes;
    family->ShowGraphs();
    EXPECT_TRUE(GraphDataReady);
    EXPECT_EQ(SessionGraphArrays.GraphTOX1Peak[3], 30);
    EXPECT_EQ(opened, QStringList{"frmVexaLiteGraphs"});
    EXPECT_TRUE(boxes.calls().isEmpty());

    // The same session again: the series are not built again.
    HVX3VLDataloggerRecords[3] = Record(900);
    // While GraphDataReady stays true, the command reuses the built series, so the changed record
    // 3 (900) is not seen. Clearing the flag makes it rebuild, and the point then reads 90.
    family->ShowGraphs();
    EXPECT_EQ(SessionGraphArrays.GraphTOX1Peak[3], 30);
    GraphDataReady = false;
    family->ShowGraphs();
    EXPECT_EQ(SessionGraphArrays.GraphTOX1Peak[3], 90);
    EXPECT_EQ(opened.size(), 3);
    CurrentInstrumentType = 0;
}

// ---- Damaged data --------------------------------------------------------------------------------

// Headers and records with any values at all, as a damaged file could leave
// them: the load either builds sound series or says why it cannot, once.
TEST_F(GraphSeriesTest, DamagedSessionsNeverBreakTheLoad) {
    // A fixed seed makes every round the same on each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(20250301);
    const auto any = [&random](qint64 lo, qint64 hi) {
        return qint32(std::uniform_int_distribution<qint64>(lo, hi)(random));
    };
    // One draw in four spans the whole 32-bit range. The rest stay within −32768 to 65535, a
    // 16-bit word read as signed or unsigned.
    const auto anyValue = [&] { return random() % 4 == 0 ? any(INT32_MIN, INT32_MAX) : any(-32768, 65535); };
    int loaded = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        const int model = round % 2 ? Halvex3Model : VexaLiteModel;
        header = test::MakeSession(model);
        header.PointCount = any(-5, 40);
        header.DataloggerInterval = anyValue();
        header.SensorOptions = {quint8(any(0, 255)), quint8(any(0, 255)), quint8(any(0, 255)), quint8(any(0, 255))};
        header.StopStamp = {quint8(any(0, 255)), quint8(any(0, 255)), quint8(any(0, 255)), quint8(any(0, 255))};
        header.AlarmFlags = {quint8(any(0, 255)), quint8(any(0, 255)), quint8(any(0, 255)), quint8(any(0, 255))};
        header.FirmwareText = QString::number(any(-99, 999));
        header.TOX1GasName = round % 3 ? "CO" : "\x01\x02";
        header.TOX2SerialNumber = round % 5 ? "X" : "";
        records.assign(std::size_t(any(0, 40)), HVX3VLDataloggerRecord());
        for (HVX3VLDataloggerRecord& r : records) {
            r = Record(anyValue(), any(0, 2));
            r.O2Max = anyValue();
            r.LELPeak = anyValue();
            r.TempBatteryWord = anyValue();
            r.AlarmFlags = {quint8(any(0, 255)), quint8(any(0, 255)), quint8(any(0, 255)), quint8(any(0, 255))};
            r.AlarmFlags2 = r.AlarmFlags;
        }
        Store();
        // Cleared before each load so that a refused round can be recognised by a PointCount of 0.
        SessionGraphArrays = GraphArrays();
        MsgBoxRecorder boxes;
        if (!HVX3_VL_LoadGraphArrays(HVX3_VL_ModelName(model), header, HVX3VLDataloggerRecords, 1)) {
            EXPECT_EQ(boxes.calls().size(), 1) << round;
            EXPECT_EQ(SessionGraphArrays.PointCount, 0) << round;
            ++refused;
            continue;
        }
        ++loaded;
        const GraphArrays& a = SessionGraphArrays;
        EXPECT_TRUE(boxes.calls().isEmpty()) << round;
        // A loaded session has at least two points and no more than the header announced, with a
        // negative count taken as 0.
        ASSERT_GE(a.PointCount, 2) << round;
        EXPECT_LE(a.PointCount, std::max(header.PointCount, 0)) << round;
        // Every sample time is a second of the day, from 0 to 86399. Each series present has one
        // entry per point plus index 0.
        EXPECT_EQ(a.GraphSampleTime.size(), std::size_t(a.PointCount + 1)) << round;
        EXPECT_TRUE(std::all_of(a.GraphSampleTime.begin(), a.GraphSampleTime.end(),
                                [](qint32 t) { return t >= 0 && t < 86400; }))
            << round;
        for (const std::vector<double>* series : {&a.GraphO2Peak, &a.GraphLELPeak, &a.GraphHCAvg, &a.GraphTOX1Peak,
                                                  &a.GraphTOX3TWA})
            EXPECT_TRUE(series->empty() || series->size() == std::size_t(a.PointCount + 1)) << round;
        // Labels 1 to 6 must each be eight characters, even when the stamps and interval are
        // garbage.
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(a.GraphTimeLabels[std::size_t(k)].size(), 8) << round;
    }
    // Both outcomes were met.
    EXPECT_GT(loaded, 50);
    EXPECT_GT(refused, 50);
}

}  // namespace
