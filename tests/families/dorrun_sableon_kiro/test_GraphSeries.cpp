// The graph series of Dorrun, Sableon and Kiro sessions, built from small
// record fixtures; their agreement with the data table; and the summary's
// Graphs command that opens the graph window on them.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <functional>
#include <span>

#include "core/AlarmSymbols.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Graphs.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Sensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Table.h"
#include "graphs/SessionChart.h"
#include "graphs/frmVexaLiteGraphs.h"
#include "platform/Forms.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using test::MsgBoxRecorder;

namespace {

// These are the raw record codes for no reading and for overrange.
constexpr qint32 None = -999, Overrange = -998;
// 5 March 2005 13:00:00, 46,800 s into the day.
constexpr PackedTimestamp StopAt13 = {60, 202, 182, 208};

// Sensor flags: byte 3 the fitted sensors (O2 1, LEL 2, TOX1 4, TOX2 8);
// the Dorrun's TOX1 gas in byte 1 (CO 0x10, CL2 0x20, PH3 0x40), its TOX2
// gas in byte 0 (H2S 1, SO2 2, NH3 4).
DRSBSessionHeader DorrunHeader(int points, quint8 tox1Gas = 0x10, quint8 tox2Gas = 0x01, quint8 fitted = 0x0F) {
    // This builds a session of 60 s points ending at StopAt13. Its alarm levels are fixed so the
    // graph limits and table marks can be checked, and the gas and fitted bytes follow the layout
    // above.
    DRSBSessionHeader h;
    h.SensorFlags = {tox2Gas, tox1Gas, 0, fitted};
    h.Interval = 60;
    h.StopTime = StopAt13;
    h.StartTime = {60, 202, 182, 200};
    h.PointsReceived = points;
    h.SerialNumber = 1234;
    h.O2LowAlarm = 195;
    h.O2HighAlarm = 235;
    h.LELDangerAlarm = 200;
    h.LELWarningAlarm = 100;
    h.TOX1DangerAlarm = 350;
    h.TOX1WarningAlarm = 250;
    h.TOX2DangerAlarm = 150;
    h.TOX2WarningAlarm = 100;
    h.FirmwareText = "2.10";
    return h;
}

// Each of the ten readings takes the same raw value, and the record is tagged with its session.
DRSBDataloggerRecord DorrunRecord(qint32 value, int session = 1) {
    DRSBDataloggerRecord r;
    r.SessionIndex = session;
    for (qint32* field : {&r.O2Max, &r.O2Min, &r.LELPeak, &r.LELMin, &r.TOX1Peak, &r.TOX1Min, &r.TOX1Average,
                          &r.TOX2Peak, &r.TOX2Min, &r.TOX2Average})
        *field = value;
    // This builds a single-sensor Kiro session of 60 s points over one hour on 1 June 2012, with
    // danger level 350 and warning level 250.
    r.TemperatureBattery = 0x4946;  // 7.3 V, 70 °F
    return r;
}

KPSessionHeader KiroHeader(qint32 sensorType, int points) {
    KPSessionHeader h;
    h.SensorType = sensorType;
    h.PointCount = points;
    h.Interval = 60;
    h.StartTime = QDateTime(QDate(2012, 6, 1), QTime(12, 0, 0));
    h.StopTime = QDateTime(QDate(2012, 6, 1), QTime(13, 0, 0));
    h.SerialNumber = 5678;
    h.DangerAlarmLevel = 350;
    h.WarningAlarmLevel = 250;
    return h;
}

// Peak, min and average all take the same raw value.
KPDataloggerRecord KiroRecord(qint32 value, int session = 1) {
    KPDataloggerRecord r;
    r.Session = session;
    r.PeakValue = r.MinValue = r.AverageValue = value;
    return r;
}

class GraphSeriesTest : public ::testing::Test {
protected:
    // The shared graph arrays are reset so no test sees another's series.
    void SetUp() override {
        SessionGraphArrays = GraphArrays();
        GraphDataReady = false;
    }
    // Counts, ready flags, graph arrays and the three alarm-mark switches are globals read by
    // later tests and by the table code, so all are restored here.
    void TearDown() override {
        DRSBTotalRecordCount = KPTotalRecordCount = 0;
        GraphDataReady = TableDataReady = false;
        SessionGraphArrays = GraphArrays();
        ShowCeilingAlarm = ShowNeedsCalAlarm = ShowSpanCalPointsAlarm = true;
    }

    // The global store is filled one-based: slot 0 stays empty, the records start at slot 1, and
    // the total is set to the record count.
    static void StoreDorrun(const std::vector<DRSBDataloggerRecord>& records) {
        DRSBDataloggerRecords.assign(DRSBMaxRecords + 1, {});
        std::copy(records.begin(), records.end(), DRSBDataloggerRecords.begin() + 1);
        DRSBTotalRecordCount = qint32(records.size());
    }
    // The Kiro store is filled the same way: slot 0 empty, records from slot 1.
    static void StoreKiro(const std::vector<KPDataloggerRecord>& records) {
        KPDataloggerRecords.assign(KPMaxRecords + 1, {});
        std::copy(records.begin(), records.end(), KPDataloggerRecords.begin() + 1);
        KPTotalRecordCount = qint32(records.size());
    }
};

// ---- Dorrun and Sableon series ---------------------------------------------------------------

TEST_F(GraphSeriesTest, DorrunChannelsAreScaledAsTheTableShowsThem) {
    DRSBDataloggerRecord r = DorrunRecord(0);
    r.O2Max = 209;
    r.O2Min = 195;
    r.LELPeak = 19;  // with LEL min 0 the average 9.5 rounds to 10, one whole per cent
    r.LELMin = 0;
    r.TOX1Peak = 125;  // CO: 12.5 ppm, whole ppm rounding an exact half down
    r.TOX1Min = 37;
    r.TOX1Average = 64;
    r.TOX2Peak = 43;  // SO2 in tenths, not rounded
    // The second record, raw 100, gives every peak a second value for the lowest-peak extremes.
    const std::vector<DRSBDataloggerRecord> records = {r, DorrunRecord(100)};
    // Gas 0x10 puts CO on TOX1 and gas 0x02 puts SO2 on TOX2.
    const GraphArrays a = DR_SB_BuildGraphArrays(DorrunModel, DorrunHeader(2, 0x10, 0x02), records, 1);
    ASSERT_EQ(a.PointCount, 2);
    EXPECT_EQ(a.GraphO2Peak[1], 19.5);  // O2's peak is its lowest reading
    EXPECT_EQ(a.GraphO2Max[1], 20.9);
    // The O2 average is (209 + 195) / 2 = 202 tenths, shown as 20.2.
    EXPECT_EQ(a.GraphO2Avg[1], 20.2);
    EXPECT_EQ(a.GraphLELPeak[1], 1);
    EXPECT_EQ(a.GraphLELMin[1], 0);
    EXPECT_EQ(a.GraphLELAvg[1], 1);
    // CO in whole ppm: 12.5 shows as 12, 3.7 as 4, and 6.4 as 6.
    EXPECT_EQ(a.GraphTOX1Peak[1], 12);
    EXPECT_EQ(a.GraphTOX1Min[1], 4);
    EXPECT_EQ(a.GraphTOX1Avg[1], 6);
    EXPECT_EQ(a.GraphTOX2Peak[1], 4.3);
    EXPECT_EQ(a.GraphTempF[1], "70.0");
    EXPECT_EQ(a.GraphTempC[1], "21.1");
    EXPECT_EQ(a.GraphBattery[1], "7.3");
    // The extremes are the lowest peak over all points. For LEL that is 1 from point 1 against 10
    // from point 2; for TOX1 it is 10 from point 2 against 12 from point 1.
    EXPECT_EQ(a.GraphLELPeakMin, 1);
    EXPECT_EQ(a.GraphTOX1PeakMin, 10);
    // The family logs no STEL, TWA, HC or third TOX channel: those series stay unsized.
    for (const std::vector<double>* series : {&a.GraphTOX1STEL, &a.GraphTOX1TWA, &a.GraphTOX2STEL, &a.GraphTOX2TWA,
                                              &a.GraphHCPeak, &a.GraphTOX3Peak})
        EXPECT_TRUE(series->empty());
    EXPECT_FALSE(a.SessionHasLAlarmLetter);
}

TEST_F(GraphSeriesTest, EachToxChannelTakesItsOwnGasScale) {
    struct Case {
        const char* what;
        int model;
        quint8 tox1Gas, tox2Gas;
        double tox1, tox2;
    };
    // Raw 125 in both channels.
    for (const Case& c : {Case{"Dorrun CO and H2S", DorrunModel, 0x10, 0x01, 12, 12},
                          Case{"Dorrun PH3 in hundredths, NH3", DorrunModel, 0x40, 0x04, 1.25, 12.5},
                          Case{"Dorrun CL2 and SO2", DorrunModel, 0x20, 0x02, 12.5, 12.5},
                          Case{"Sableon CO and H2S", SableonModel, 0, 0, 12, 12}}) {
        // Raw 125 shows as 12 in whole ppm, 12.5 in tenths and 1.25 in hundredths. The Sableon,
        // with both gas bytes 0, is expected to take the CO and H2S scales.
        SCOPED_TRACE(c.what);
        const std::vector<DRSBDataloggerRecord> records = {DorrunRecord(125), DorrunRecord(125)};
        const GraphArrays a = DR_SB_BuildGraphArrays(c.model, DorrunHeader(2, c.tox1Gas, c.tox2Gas), records, 1);
        EXPECT_EQ(a.GraphTOX1Peak[1], c.tox1);
        EXPECT_EQ(a.GraphTOX2Avg[2], c.tox2);
    }
}

// No reading and overrange are decided on the raw value: a hundredths
// channel would otherwise turn -998 into -9.98, a drawable value.
TEST_F(GraphSeriesTest, DorrunGapsLeaveEveryLineAndExtreme) {
    // -32768 is tested as a gap alongside the two named codes.
    for (const qint32 gap : {None, Overrange, -32768}) {
        SCOPED_TRACE(gap);
        DRSBDataloggerRecord hole = DorrunRecord(gap);
        const std::vector<DRSBDataloggerRecord> records = {DorrunRecord(150), hole, DorrunRecord(90)};
        // TOX1 is PH3 in hundredths and TOX2 is H2S in whole ppm.
        const GraphArrays a = DR_SB_BuildGraphArrays(DorrunModel, DorrunHeader(3, 0x40), records, 1);
        for (const std::vector<double>* series :
             {&a.GraphO2Peak, &a.GraphO2Max, &a.GraphO2Avg, &a.GraphLELPeak, &a.GraphLELMin, &a.GraphLELAvg,
              &a.GraphTOX1Peak, &a.GraphTOX1Min, &a.GraphTOX1Avg, &a.GraphTOX2Peak, &a.GraphTOX2Min, &a.GraphTOX2Avg})
            EXPECT_FALSE(IsGraphReading((*series)[2]));
        // The lowest peaks pass over the gap at point 2. Raw 90 in hundredths is 0.9, and raw 90
        // as H2S or LEL is 9.
        EXPECT_EQ(a.GraphTOX1PeakMin, 0.9);
        EXPECT_EQ(a.GraphTOX2PeakMin, 9);
        EXPECT_EQ(a.GraphLELPeakMin, 9);
    }
    // One side of an average missing: no average.
    DRSBDataloggerRecord half = DorrunRecord(100);
    half.O2Min = Overrange;
    half.LELMin = None;
    const std::vector<DRSBDataloggerRecord> records = {half, DorrunRecord(100)};
    const GraphArrays a = DR_SB_BuildGraphArrays(DorrunModel, DorrunHeader(2), records, 1);
    EXPECT_FALSE(IsGraphReading(a.GraphO2Avg[1]));
    // O2Max 100 still shows as 10, even though its average is dropped.
    EXPECT_EQ(a.GraphO2Max[1], 10);
    EXPECT_FALSE(IsGraphReading(a.GraphLELAvg[1]));
    EXPECT_EQ(a.GraphLELPeak[1], 10);
}

TEST_F(GraphSeriesTest, OnlyFittedSensorsGetSeries) {
    const std::vector<DRSBDataloggerRecord> records = {DorrunRecord(100), DorrunRecord(100)};
    // Fitted 0x05 means O2 and TOX1. Their series have PointCount + 1 entries for the unused slot
    // 0. Channels not fitted keep empty series, and their extremes stay at GraphExtremeUnset.
    const GraphArrays a = DR_SB_BuildGraphArrays(SableonModel, DorrunHeader(2, 0, 0, 0x05), records, 1);
    EXPECT_EQ(a.GraphO2Peak.size(), 3u);
    EXPECT_EQ(a.GraphTOX1Peak.size(), 3u);
    EXPECT_TRUE(a.GraphLELPeak.empty());
    EXPECT_TRUE(a.GraphTOX2Peak.empty());
    EXPECT_EQ(a.GraphTOX2PeakMin, GraphExtremeUnset);
}

TEST_F(GraphSeriesTest, OnlyTheSessionsOwnRecordsUpToThePointsReceived) {
    // Session 2's records are interleaved with session 1's. Session 1 owns 100, 200, 300 and 400,
    // and its header announces 3 points.
    const std::vector<DRSBDataloggerRecord> records = {DorrunRecord(10, 2), DorrunRecord(100), DorrunRecord(20, 2),
                                                       DorrunRecord(200), DorrunRecord(300), DorrunRecord(400)};
    const GraphArrays a = DR_SB_BuildGraphArrays(SableonModel, DorrunHeader(3), records, 1);
    ASSERT_EQ(a.PointCount, 3);
    // Only the first three of session 1's records are taken, each raw / 10 as H2S, after the empty
    // slot 0.
    EXPECT_EQ(a.GraphTOX2Peak, (std::vector<double>{GraphNoReading, 10, 20, 30}));
    // More points announced than the store holds: the records there are.
    EXPECT_EQ(DR_SB_BuildGraphArrays(SableonModel, DorrunHeader(10), records, 1).PointCount, 4);
}

// A point lies one interval before the next, the last one interval before
// the stop, as the data tables of both time their rows.
TEST_F(GraphSeriesTest, TimesCountBackFromTheStop) {
    const std::vector<DRSBDataloggerRecord> dorrun = {DorrunRecord(1), DorrunRecord(2), DorrunRecord(3)};
    const GraphArrays d = DR_SB_BuildGraphArrays(DorrunModel, DorrunHeader(3), dorrun, 1);
    // 13:00 is 46,800 s. Three points 60 s apart end one interval before it, at 46,620, 46,680 and
    // 46,740, oldest first, and slot 0 holds 0.
    EXPECT_EQ(d.GraphSampleTime, (std::vector<qint32>{0, 46620, 46680, 46740}));
    EXPECT_EQ(d.GraphTimeLabels[1], "12:57:00");
    EXPECT_EQ(d.GraphTimeLabels[6], "12:59:00");

    const std::vector<KPDataloggerRecord> kiro = {KiroRecord(1), KiroRecord(2), KiroRecord(3)};
    KPSessionHeader h = KiroHeader(3, 3);
    h.StopTime = QDateTime(QDate(2012, 6, 2), QTime(0, 1, 0));  // just past midnight
    const GraphArrays k = KP_KVL_KVR_BuildGraphArrays(KiroProModel, h, kiro, 1);
    // A stop at 00:01 on 2 June puts the points at 23:58, 23:59 and 00:00, so the last one wraps
    // to 0 seconds of the day.
    EXPECT_EQ(k.GraphSampleTime, (std::vector<qint32>{0, 86280, 86340, 0}));
    EXPECT_EQ(k.GraphTimeLabels[6], "00:00:00");
}

// One session's readings have one time in its data table (12-hour, with
// AM/PM) and in its graph, in every model of the family.
TEST_F(GraphSeriesTest, EachReadingHasTheTimeOfItsTableRow) {
    struct Case {
        const char* model;
        std::function<GraphArrays()> tableAndGraph;
    };
    // Each factory builds the table from a one-based store with an empty slot 0, then builds the
    // graph from the same records without that slot.
    const auto dorrunFamily = [](int model) {
        return [model] {
            DRSBSessionHeader h = DorrunHeader(3);
            const std::vector<DRSBDataloggerRecord> store = {{}, DorrunRecord(10), DorrunRecord(20), DorrunRecord(30)};
            DR_SB_BuildTableModel(model, h, store, 3, 1);
            return DR_SB_BuildGraphArrays(model, h, std::span(store).subspan(1), 1);
        };
    };
    const auto kiroFamily = [](int model) {
        return [model] {
            KPSessionHeader h = KiroHeader(1, 3);
            const std::vector<KPDataloggerRecord> store = {{}, KiroRecord(10), KiroRecord(20), KiroRecord(30)};
            KP_KVL_KVR_BuildTableModel(model, h, store, 3, 1);
            return KP_KVL_KVR_BuildGraphArrays(model, h, std::span(store).subspan(1), 1);
        };
    };
    const Case cases[] = {{"Dorrun", dorrunFamily(DorrunModel)},
                          {"Sableon", dorrunFamily(SableonModel)},
                          {"KiroPro", kiroFamily(KiroProModel)},
                          {"KiroVision EX", kiroFamily(KiroVisionEXModel)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const GraphArrays graph = c.tableAndGraph();
        ASSERT_EQ(graph.PointCount, 3);
        for (int j = 1; j <= 3; ++j) {
            // The graph's seconds of the day become a QTime, formatted as the table's rows are,
            // and compared with TableTimes from the table build.
            const QTime drawnAt = QTime::fromMSecsSinceStartOfDay(graph.GraphSampleTime[std::size_t(j)] * 1000);
            EXPECT_EQ(drawnAt.toString(QStringLiteral("hh:mm:ss AP")), TableTimes[std::size_t(j)]) << j;
        }
    }
}

// ---- Kiro series --------------------------------------------------------------------------------

TEST_F(GraphSeriesTest, TheKiroSensorIsTheTOX1SeriesInItsOwnUnits) {
    struct Case {
        const char* what;
        int model;
        qint32 sensorType;
        quint8 options;  // option byte 0: bit 0 methane on a KiroVision
        double shown;
    };
    // Raw 125, or 500 for the combustible sensor.
    for (const Case& c : {Case{"KiroPro CO, whole ppm", KiroProModel, 1, 0, 12},
                          Case{"KiroPro SO2, tenths", KiroProModel, 3, 0, 12.5},
                          Case{"KiroPro PH3 in hundredths", KiroProModel, 9, 0, 1.25},
                          Case{"KiroVision EX methane, % by volume", KiroVisionEXModel, 13, 1, 2.5},
                          Case{"KiroVision EX %LEL", KiroVisionEXModel, 13, 0, 50},
                          Case{"a KiroPro ignores the methane bit", KiroProModel, 3, 1, 12.5}}) {
        SCOPED_TRACE(c.what);
        KPSessionHeader h = KiroHeader(c.sensorType, 2);
        h.OptionBytes = {c.options, 0};
        // The combustible sensor, type 13, takes raw 500; the others take raw 125.
        const qint32 raw = c.sensorType == 13 ? 500 : 125;
        const std::vector<KPDataloggerRecord> records = {KiroRecord(raw), KiroRecord(raw)};
        const GraphArrays a = KP_KVL_KVR_BuildGraphArrays(c.model, h, records, 1);
        // Following the divisor in the level comment further down, methane gives 500 / 20 / 10 =
        // 2.5, and %LEL gives 500 / 10 = 50.
        EXPECT_EQ(a.GraphTOX1Peak[1], c.shown);
        EXPECT_EQ(a.GraphTOX1Min[2], c.shown);
        EXPECT_EQ(a.GraphTOX1Avg[1], c.shown);
        EXPECT_EQ(a.GraphTOX1PeakMin, c.shown);
        // One sensor, no temperature or battery: nothing else is sized.
        EXPECT_TRUE(a.GraphO2Peak.empty());
        EXPECT_TRUE(a.GraphTOX1STEL.empty());
        EXPECT_TRUE(a.GraphTOX2Peak.empty());
    }
}

TEST_F(GraphSeriesTest, KiroGapsLeaveTheLinesAndTheLettersAreTheRecords) {
    // A methane sensor on a KiroVision, with NewGeneration set because the alarm-symbol lookup
    // takes it.
    KPSessionHeader h = KiroHeader(13, 3);
    h.OptionBytes = {1, 0};
    h.NewGeneration = true;
    KPDataloggerRecord low = KiroRecord(300);
    // Status 0xFF on the readable point. Its alarm codes must match the symbol lookup for that
    // status with NewGeneration true.
    low.Status = 0xFF;
    const std::vector<KPDataloggerRecord> records = {KiroRecord(None), low, KiroRecord(-32768)};
    const GraphArrays a = KP_KVL_KVR_BuildGraphArrays(KiroVisionEXModel, h, records, 1);
    EXPECT_FALSE(IsGraphReading(a.GraphTOX1Peak[1]));
    EXPECT_FALSE(IsGraphReading(a.GraphTOX1Avg[3]));
    // 300 / 20 / 10 = 1.5, which is also the only peak left for the extreme.
    EXPECT_EQ(a.GraphTOX1Peak[2], 1.5);
    EXPECT_EQ(a.GraphTOX1PeakMin, 1.5);
    EXPECT_EQ(a.GraphAlarmCodes[2], KP_KVL_KVR_GetRecordAlarmSymbols(0xFF, true));
    EXPECT_FALSE(a.GraphAlarmCodes[2].isEmpty());
    // Point 1 keeps the default status and gets no letters.
    EXPECT_TRUE(a.GraphAlarmCodes[1].isEmpty());
}

// ---- Agreement with the data table -----------------------------------------------------------

// With the marks switched off, every table cell of a reading shows the
// number its graph series holds.
TEST_F(GraphSeriesTest, DorrunSeriesAgreeWithTheTableCells) {
    // With the marks off, each cell holds only its number.
    ShowCeilingAlarm = ShowNeedsCalAlarm = ShowSpanCalPointsAlarm = false;
    std::vector<DRSBDataloggerRecord> records;
    for (int i = 0; i < 6; ++i) {
        DRSBDataloggerRecord r = DorrunRecord(0);
        r.O2Max = 209 - i;
        r.O2Min = 190 + 3 * i;
        r.LELPeak = 57 + 11 * i;
        r.LELMin = 3 * i;
        r.TOX1Peak = 1234 + 7 * i;  // PH3 in hundredths
        r.TOX1Min = 100 + i;
        r.TOX1Average = 300 - 9 * i;
        r.TOX2Peak = 42 + 10 * i;  // H2S, whole ppm
        r.TOX2Min = 31 + 10 * i;
        r.TOX2Average = 19 + 10 * i;
        records.push_back(r);
    }
    // records[i] is point i + 1, so the gaps are point 4's LEL peak and point 5's TOX1 min.
    records[3].LELPeak = None;
    records[4].TOX1Min = None;
    records[2].Status = 0x11;  // pump, O2 needs calibration
    DRSBSessionHeader h = DorrunHeader(6, 0x40, 0x01);
    const GraphArrays a = DR_SB_BuildGraphArrays(DorrunModel, h, records, 1);
    // The table reads a one-based store, so slot 0 is an empty record.
    std::vector<DRSBDataloggerRecord> store(1);
    store.insert(store.end(), records.begin(), records.end());
    DR_SB_BuildTableModel(DorrunModel, h, store, 6, 1);
    // Each table column number is paired with the graph series it must match.
    const std::vector<std::pair<int, const std::vector<double>*>> columns = {
        {2, &a.GraphO2Peak},    {3, &a.GraphO2Max},    {5, &a.GraphLELPeak},  {6, &a.GraphLELMin},
        {13, &a.GraphTOX1Peak}, {14, &a.GraphTOX1Min}, {16, &a.GraphTOX1Avg}, {18, &a.GraphTOX2Peak},
        {19, &a.GraphTOX2Min},  {21, &a.GraphTOX2Avg}};
    for (int k = 1; k <= 6; ++k)
        for (const auto& [slot, series] : columns) {
            SCOPED_TRACE(QString("point %1, column %2").arg(k).arg(slot).toStdString());
            const QString cell = TableColumnCells[std::size_t(slot)][std::size_t(k)].Text;
            const double value = (*series)[std::size_t(k)];
            // An N/A cell must be a non-reading in the graph; any other cell must equal the series
            // value.
            if (cell == "N/A")
                EXPECT_FALSE(IsGraphReading(value));
            else
                EXPECT_DOUBLE_EQ(cell.toDouble(), value);
        }
    EXPECT_FALSE(a.GraphAlarmCodes[3].isEmpty());
    // Point 3's status letters must be the same in the graph and in the table.
    EXPECT_EQ(a.GraphAlarmCodes[3], SessionAlarmCodes[3]);
}

TEST_F(GraphSeriesTest, KiroVisionSeriesAgreeWithTheTableCells) {
    ShowCeilingAlarm = ShowNeedsCalAlarm = ShowSpanCalPointsAlarm = false;
    KPSessionHeader h = KiroHeader(13, 5);
    h.OptionBytes = {1, 0};  // methane, two decimals in the table
    std::vector<KPDataloggerRecord> records;
    for (int i = 0; i < 5; ++i) {
        KPDataloggerRecord r = KiroRecord(0);
        r.PeakValue = 500 + 37 * i;
        r.MinValue = 20 * i;
        r.AverageValue = 222 + i;
        records.push_back(r);
    }
    // Point 3's min is missing.
    records[2].MinValue = None;
    const GraphArrays a = KP_KVL_KVR_BuildGraphArrays(KiroVisionEXModel, h, records, 1);
    std::vector<KPDataloggerRecord> store(1);
    store.insert(store.end(), records.begin(), records.end());
    KP_KVL_KVR_BuildTableModel(KiroVisionEXModel, h, store, 5, 1);
    for (int k = 1; k <= 5; ++k)
        for (const auto& [slot, series] : std::vector<std::pair<int, const std::vector<double>*>>{
                 {13, &a.GraphTOX1Peak}, {14, &a.GraphTOX1Min}, {16, &a.GraphTOX1Avg}}) {
            const QString cell = TableColumnCells[std::size_t(slot)][std::size_t(k)].Text;
            const double value = (*series)[std::size_t(k)];
            if (cell == "N/A")
                EXPECT_FALSE(IsGraphReading(value)) << k;
            else
                EXPECT_NEAR(cell.toDouble(), value, 0.0051) << k << " " << slot;  // as shown, 2 decimals
        }
}

// ---- Loading ------------------------------------------------------------------------------------

TEST_F(GraphSeriesTest, LoadingKeepsTheSessionShownAndNamesItsGases) {
    // PH3 goes on TOX1 and SO2 on TOX2.
    const DRSBSessionHeader h = DorrunHeader(3, 0x40, 0x02);
    StoreDorrun({DorrunRecord(10), DorrunRecord(20), DorrunRecord(30)});
    // Old names are planted so each replacement can be seen, including TOX3, which returns to
    // "TOX3".
    GasNameTOX1 = GasNameTOX2 = GasNameTOX3 = "old";
    MsgBoxRecorder boxes;
    // Loading reads the global store and must set SessionGraphArrays, the gas names and
    // DRSBCurrentSession without showing a message.
    ASSERT_TRUE(DR_SB_LoadGraphArrays(DorrunModel, "Dorrun", h, DRSBDataloggerRecords, 1));
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(SessionGraphArrays.PointCount, 3);
    EXPECT_EQ(GasNameTOX1, "PH3");
    EXPECT_EQ(GasNameTOX2, "SO2");
    EXPECT_EQ(GasNameTOX3, "TOX3");
    EXPECT_EQ(DRSBCurrentSession.PointsReceived, 3);

    KPSessionHeader k = KiroHeader(13, 2);
    k.OptionBytes = {1, 0};
    StoreKiro({KiroRecord(100), KiroRecord(200)});
    // A KiroVision with the methane bit names TOX1 CH4, and raw 200 / 20 / 10 = 1.
    ASSERT_TRUE(KP_KVL_KVR_LoadGraphArrays(KiroVisionEXModel, "", k, KPDataloggerRecords, 1));
    EXPECT_EQ(GasNameTOX1, "CH4");
    EXPECT_EQ(SessionGraphArrays.GraphTOX1Peak[2], 1);
}

TEST_F(GraphSeriesTest, FailedLoadsAreReportedAndKeepTheLastSeries) {
    struct Case {
        const char* what;
        std::vector<DRSBDataloggerRecord> records;
        QString title;
        QString prompt;
    };
    DRSBDataloggerRecord huge = DorrunRecord(100);
    huge.TOX1Peak = 2000000000;  // no whole ppm of 16 bits
    // The header announces 2 points in every case. One point, no points, or a value the scaling
    // rejects must each show exactly one message with the given title and opening text.
    const std::vector<Case> cases = {
        {"one point", {DorrunRecord(100), DorrunRecord(100, 2)}, UITexts[582], UITexts[786]},
        {"no points", {}, UITexts[582], UITexts[786]},
        {"a value the scaling cannot take", {DorrunRecord(100), huge}, "Error Loading Dorrun Graph Arrays", UITexts[442]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionGraphArrays = GraphArrays();
        // 77 marks the last loaded series, which a failed load must leave as it was.
        SessionGraphArrays.PointCount = 77;
        StoreDorrun(c.records);
        MsgBoxRecorder boxes;
        EXPECT_FALSE(DR_SB_LoadGraphArrays(DorrunModel, "Dorrun", DorrunHeader(2), DRSBDataloggerRecords, 1));
        ASSERT_EQ(boxes.calls().size(), 1);
        EXPECT_EQ(boxes.calls()[0].title, c.title);
        EXPECT_TRUE(boxes.calls()[0].prompt.startsWith(c.prompt));
        EXPECT_EQ(SessionGraphArrays.PointCount, 77);
    }
}

// ---- From the summary window -------------------------------------------------------------------

struct OpenedGraphs {
    // These are the object names of the charts visible in the graph window.
    QStringList shownCharts;
    QString tox1LeftTitle;
    // These are the labels of the TOX1 chart's first two limit lines.
    QString tox1Limit1, tox1Limit2;
};

class GraphWindowTest : public GraphSeriesTest {
protected:
    void SetUp() override {
        GraphSeriesTest::SetUp();
        test::LoadEnglishTables();  // the summary finds the family by the model's name
        // Marking the data saved spares the summary its unsaved-data question.
        SessionDataSaved = true;
    }
    void TearDown() override {
        // The summary goes without its unsaved-data question.
        SessionDataSaved = true;
        SessionCommentsModified = false;
        UnloadForm<frmVexaSummary>();
        CurrentInstrumentType = 0;
        GraphSeriesTest::TearDown();
    }

    // Presses the summary's Graphs button and records what the window drew.
    static std::vector<OpenedGraphs> PressGraphs() {
        std::vector<OpenedGraphs> opened;
        // Every modal window passes through here and is answered with 0. Only the graph window is
        // inspected, and it is closed afterwards.
        test::ModalResponderScope modal([&opened](QDialog& window) {
            auto* graphs = qobject_cast<frmVexaLiteGraphs*>(&window);
            if (!graphs) return 0;
            OpenedGraphs o;
            // A chart counts as shown when it is visible within the graph window.
            for (SessionChart* chart : graphs->gra)
                if (chart->isVisibleTo(graphs)) o.shownCharts << chart->objectName();
            const ChartScene& tox1 = graphs->gra[GraphSlot::TOX1]->scene();
            o.tox1LeftTitle = tox1.leftTitle;
            o.tox1Limit1 = tox1.limits[0].label;
            o.tox1Limit2 = tox1.limits[1].label;
            opened.push_back(o);
            window.close();
            return 0;
        });
        // opened stays empty when no graph window appears.
        LoadedForm<frmVexaSummary>().CB_Click(4);
        return opened;
    }
};

TEST_F(GraphWindowTest, ADorrunSessionIsGraphedFromTheSummary) {
    DRSBSessions.assign(DRSBMaxSessions + 1, {});
    // Fitted 0x0D means O2, TOX1 and TOX2.
    DRSBSessions[1] = DorrunHeader(3, 0x10, 0x01, 0x0D);  // no LEL
    SessionCount = 1;
    StoreDorrun({DorrunRecord(100), DorrunRecord(200), DorrunRecord(300)});
    // The session list is loaded first, because the summary's Graphs command works from it.
    DR_SB_LoadSessionList(DorrunModel);
    MsgBoxRecorder boxes;
    const std::vector<OpenedGraphs> opened = PressGraphs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(opened[0].shownCharts, (QStringList{"gra_O2", "gra_TOX1", "gra_TOX2"}));
    // The CO levels, raw 250 and 350, become 25 and 35 in whole ppm.
    EXPECT_EQ(opened[0].tox1Limit1, "Warning (25)");
    EXPECT_EQ(opened[0].tox1Limit2, "Danger (35)");
    EXPECT_TRUE(GraphDataReady);
    // The summary's load leaves the series in the global arrays: raw 300 CO is 30.
    EXPECT_EQ(SessionGraphArrays.GraphTOX1Peak[3], 30);
}

TEST_F(GraphWindowTest, AKiroVisionSessionIsOneGraphInItsOwnUnits) {
    KPSessions.assign(KPMaxSessions + 1, {});
    KPSessions[1] = KiroHeader(13, 2);
    KPSessions[1].OptionBytes = {1, 0};
    SessionCount = 1;
    StoreKiro({KiroRecord(100), KiroRecord(200)});
    KP_KVL_KVR_LoadSessionList(KiroVisionEXModel);
    MsgBoxRecorder boxes;
    const std::vector<OpenedGraphs> opened = PressGraphs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].shownCharts, QStringList{"gra_TOX1"});
    EXPECT_EQ(opened[0].tox1LeftTitle, UITexts[391]);
    // Levels take the series' divisor: 250 / 20 / 10.
    EXPECT_EQ(opened[0].tox1Limit1, "Warning (1.25)");
}

TEST_F(GraphWindowTest, AKiroSessionWithoutPointsOpensNoWindow) {
    KPSessions.assign(KPMaxSessions + 1, {});
    // A sensor-3 session with no points over an empty store.
    KPSessions[1] = KiroHeader(3, 0);
    SessionCount = 1;
    StoreKiro({});
    KP_KVL_KVR_LoadSessionList(KiroProModel);
    MsgBoxRecorder boxes;
    // No window opens, and one message is shown instead.
    EXPECT_TRUE(PressGraphs().empty());
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt, UITexts[786]);
}

}  // namespace
