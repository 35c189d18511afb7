// The graph windows over sessions whose readings lie just under or over a
// whole number: every point drawn stands within the Y axis, on screen and on
// paper, and each gas's axis takes its own pad. Scaled to the alarm
// settings, every family's axis keeps the lines of its levels.
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ChartPixels.h"
#include "FamilyGraphSessions.h"
#include "GraphWindowFixture.h"
#include "KiroUltraGraphFixture.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Graphs.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "graphs/frmKIROGraph.h"
#include "reports/ReportTestSupport.h"
#include "support/PdfLayout.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

constexpr int KiroProModel = 9, KiroVisionEXModel = 13;
constexpr qint32 KiroCO = 1, KiroPH3 = 9, KiroCombustible = 13;

// The numbers printed down the left of a graph's page: its Y axis labels.
QStringList PrintedAxisLabels(const QString& pdf) {
    const PdfReading read = ReadPdf(pdf);
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    QStringList labels;
    for (const PdfWord& word : read.Words)
        if (word.Page == 0 && number.match(word.Text).hasMatch() && word.Box.right() < read.Pages[0].width() / 5)
            labels << word.Text;
    return labels;
}

// Whether the labels printed are those of the chart's ticks: the lowest and
// any others the page has room for.
bool PrintedAsDrawn(QStringList printed, const ChartScene& scene) {
    QStringList ticks;
    for (int k = 0; k <= scene.yTicks; ++k)
        ticks << ChartNumberText(scene.yMin + (scene.yMax - scene.yMin) * k / scene.yTicks);
    const bool subset =
        std::all_of(printed.begin(), printed.end(), [&ticks](const QString& label) { return ticks.contains(label); });
    return !printed.isEmpty() && subset && printed.contains(ticks.front());
}

class GraphAxisWindows : public GraphWindowTest {
protected:
    void TearDown() override {
        DRSBDataloggerRecords.assign(DRSBMaxRecords + 1, {});
        DRSBTotalRecordCount = 0;
        DRSBCurrentSession = {};
        ForgetLongestSessions();
        SessionPointCount = 0;
        KPSessions.assign(KPMaxSessions + 1, {});
        KPDataloggerRecords.assign(KPMaxRecords + 1, {});
        KPTotalRecordCount = 0;
        KUSessions.clear();
        KUHeader = KUHeaderData{};
        GraphWindowTest::TearDown();
    }

    // A Kiro session of one reading a minute, `raw` in the sensor's units
    // (a combustible sensor in methane mode: 200 to a per cent by volume),
    // whose header `setUp` may change.
    static void LoadKiroSession(int model, qint32 sensorType, const std::vector<qint32>& raw,
                                const std::function<void(KPSessionHeader&)>& setUp = {}) {
        KPSessionHeader h;
        h.SensorType = sensorType;
        h.OptionBytes = {quint8(sensorType == KiroCombustible ? 1 : 0), 0};
        h.PointCount = qint32(raw.size());
        h.Interval = 60;
        h.StartTime = QDateTime(QDate(2024, 5, 2), QTime(8, 0, 0));
        h.StopTime = h.StartTime.addSecs(60 * qint64(raw.size()));
        h.SerialNumber = 4711;
        h.WarningAlarmLevel = 600;
        h.DangerAlarmLevel = 1000;
        if (setUp) setUp(h);
        KPDataloggerRecords.assign(1, {});
        for (const qint32 value : raw) KPDataloggerRecords.push_back({1, 0, value, value, value});
        KPTotalRecordCount = qint32(raw.size());
        Graph(model, [&] { return KP_KVL_KVR_LoadGraphArrays(model, "", h, KPDataloggerRecords, 1); });
    }

    // A session of a Dorrun (TOX1 PH3 in hundredths, TOX2 H2S) or a Sableon
    // (CO and H2S) of all four sensors, one record a minute whose readings
    // all hold `raw`, its levels set by `levels`.
    static void LoadDorrunSession(int model, const std::function<void(DRSBSessionHeader&)>& levels,
                                  const std::vector<qint32>& raw) {
        DRSBSessionHeader h;
        h.SensorFlags = {0x01, 0x40, 0, 0x0F};
        h.Interval = 60;
        h.StartTime = h.StopTime = LatestStamp();
        h.PointsReceived = qint32(raw.size());
        h.SerialNumber = 4711;
        h.FirmwareText = "2.10";
        levels(h);
        DRSBDataloggerRecords.assign(1, {});
        for (const qint32 value : raw) {
            DRSBDataloggerRecord r;
            r.SessionIndex = 1;
            for (qint32* field : {&r.O2Max, &r.O2Min, &r.LELPeak, &r.LELMin, &r.TOX1Peak, &r.TOX1Min, &r.TOX1Average,
                                  &r.TOX2Peak, &r.TOX2Min, &r.TOX2Average})
                *field = value;
            DRSBDataloggerRecords.push_back(r);
        }
        DRSBTotalRecordCount = qint32(raw.size());
        Graph(model, [&] { return DR_SB_LoadGraphArrays(model, "", h, DRSBDataloggerRecords, 1); });
    }

    // Session 1 of `model` in memory, graphed by `load` as the summary's
    // Graphs button graphs it.
    static void Graph(int model, const std::function<bool()>& load) {
        CurrentInstrumentType = model;
        CurrentSessionIndex = 1;
        MsgBoxRecorder quiet;
        ASSERT_TRUE(load());
        GraphDataReady = true;
    }

    // Readings from `low` to `high` and back, `n` of them.
    static std::vector<qint32> Between(qint32 low, qint32 high, int n = 24) {
        std::vector<qint32> values;
        for (int i = 0; i < n; ++i) values.push_back(low + (high - low) * (i % 7) / 6);
        return values;
    }

    // Opens the window over the session loaded; the axis of `gas` must run
    // from `min` to `max` and hold every point drawn.
    const SessionChart& OpenAxis(const char* gas, double min, double max) {
        const SessionChart& chart = *Chart(Open(), gas);
        EXPECT_EQ(chart.drawnScene().yMin, min);
        EXPECT_EQ(chart.drawnScene().yMax, max);
        EXPECT_TRUE(PointsOffTheAxis(chart).isEmpty()) << PointsOffTheAxis(chart).join('\n').toStdString();
        return chart;
    }

    // Prints graph `row` of the window and gives the page's axis labels.
    QStringList PrintedAxis(frmVexaLiteGraphs& window, int row) {
        PrinterStandInScope printer;
        PrinterDialogScope dialog(1);
        Item(window, QStringLiteral("mnuPrintItem(%1)").arg(row))->trigger();
        EXPECT_EQ(printer.jobs.size(), 1);
        return printer.jobs.isEmpty() ? QStringList() : PrintedAxisLabels(printer.jobs[0]);
    }
};

// A KiroVision EX reading 4.96 to 4.99 % methane: to the highest point its
// axis runs 4 to 6, not 5 to 6 with every point under it; to the alarm
// settings it runs from below its Warning level of 3 % to above its Danger
// level of 5 %. The printed page shows that axis.
TEST_F(GraphAxisWindows, AMethaneSessionJustUnderAWholeNumberIsDrawnWithinItsAxis) {
    struct Case {
        bool highPoint;
        double min, max;
    };
    for (const Case c : {Case{true, 4, 6}, Case{false, 1, 11}}) {
        SCOPED_TRACE(c.highPoint ? "highest point" : "alarm settings");
        SaveOptions([&c](GraphOptionsRecord& o) { o.HighPoint = c.highPoint; });
        LoadKiroSession(KiroVisionEXModel, KiroCombustible, Between(992, 998));
        frmVexaLiteGraphs& window = Open();
        const SessionChart& chart = *Chart(window, "TOX1");
        ASSERT_EQ(chart.drawnScene().sets.front().points.size(), 24u);
        EXPECT_EQ(chart.drawnScene().sets.front().points.front().value, 4.96f);
        EXPECT_EQ(chart.drawnScene().yMin, c.min);
        EXPECT_EQ(chart.drawnScene().yMax, c.max);
        EXPECT_TRUE(PointsOffTheAxis(chart).isEmpty()) << PointsOffTheAxis(chart).join('\n').toStdString();
        const QStringList printed = PrintedAxis(window, GraphSlot::TOX1);
        EXPECT_TRUE(PrintedAsDrawn(printed, chart.drawnScene())) << printed.join(' ').toStdString();
        EXPECT_TRUE(printed.contains(ChartNumberText(c.min)) && printed.contains(ChartNumberText(c.max)))
            << printed.join(' ').toStdString();
        UnloadForm<frmVexaLiteGraphs>();
    }
}

// Each gas takes its own pad: a half for a Kiro's methane and its
// hundredths PH3, 0.1 for a toxic sensor its serial marks for hundredths.
TEST_F(GraphAxisWindows, EachGasIsPaddedByItsOwnPad) {
    struct Case {
        const char* what;
        std::function<void()> load;
        const char* chart;
        double min, max;
    };
    const Case cases[] = {
        {"KiroVision EX methane 4.50..4.99",
         [] { LoadKiroSession(KiroVisionEXModel, KiroCombustible, Between(900, 998)); }, "TOX1", 4, 6},
        {"KiroPro PH3 0.50..0.99", [] { LoadKiroSession(KiroProModel, KiroPH3, Between(50, 99)); }, "TOX1", 0, 2},
        {"Vexa Lite NO2 marked X, 0.50..0.99",
         [this] {
             header.TOX1SerialNumber = QStringLiteral("T1X001");
             std::vector<HVX3VLDataloggerRecord> records;
             for (const qint32 value : Between(50, 99)) records.push_back(GraphRecord(value));
             LoadSession(VexaLiteModel, Logged::TOX1, records);
         },
         "TOX1", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.load();
        OpenAxis(c.chart, c.min, c.max);
        UnloadForm<frmVexaLiteGraphs>();
    }
}

// The limit lines of a drawn chart that do not stand inside its Y axis: on
// its foot or its top, a line is drawn over the frame.
QStringList LevelLinesOffTheAxis(const SessionChart& chart) {
    const ChartScene& scene = chart.drawnScene();
    QStringList off;
    for (const ChartLimitLine& line : scene.limits)
        if (line.shown && !(line.value > scene.yMin && line.value < scene.yMax))
            off << QStringLiteral("%1 \"%2\" off %3..%4")
                       .arg(chart.objectName(), line.label)
                       .arg(scene.yMin)
                       .arg(scene.yMax);
    return off;
}

QStringList LimitLabels(const ChartScene& scene) {
    QStringList labels;
    for (const ChartLimitLine& line : scene.limits)
        if (line.shown) labels << line.label;
    return labels;
}

// The Kiro Ultra scaled to its alarm settings keeps the readings above its
// ceiling on the axis, and the ceiling's line too when every reading lies
// above it, on screen and on paper.
TEST_F(GraphAxisWindows, AKiroUltraAxisHoldsTheReadingsAboveItsCeilingAndTheCeiling) {
    SaveOptions([](GraphOptionsRecord& o) { o.HighPoint = false; });
    struct Case {
        const char* what;
        qint32 low, high;  // tenths of a ppm
        double min, max;
    };
    for (const Case& c : {Case{"across the ceiling", 120, 804, 11, 91}, Case{"above the ceiling", 600, 800, 33, 93}}) {
        SCOPED_TRACE(c.what);
        std::vector<qint32> readings;
        for (int i = 0; i < 30; ++i) readings.push_back(i % 2 ? c.high : c.low);
        LoadKiroUltraSession(readings, 350, 500);
        frmKIROGraph window(KU_GraphDetails);
        window.show();
        QApplication::processEvents();
        const SessionChart& chart = *window.gra_Graph1;
        EXPECT_EQ(chart.drawnScene().yMin, c.min);
        EXPECT_EQ(chart.drawnScene().yMax, c.max);
        EXPECT_EQ(LimitLabels(chart.drawnScene()), QStringList{UITexts[568]});
        EXPECT_TRUE(PointsOffTheAxis(chart).isEmpty()) << PointsOffTheAxis(chart).join('\n').toStdString();
        EXPECT_TRUE(LevelLinesOffTheAxis(chart).isEmpty()) << LevelLinesOffTheAxis(chart).join('\n').toStdString();

        PrinterStandInScope printer;
        PrinterDialogScope dialog(1);
        window.mnuGraphItem_Click(3);
        ASSERT_EQ(printer.jobs.size(), 1);
        const QStringList printed = PrintedAxisLabels(printer.jobs[0]);
        EXPECT_TRUE(PrintedAsDrawn(printed, chart.drawnScene())) << printed.join(' ').toStdString();
    }
}

// Dorrun and Sableon levels: Warning 10 and Danger 20 of the LEL (%) and of
// TOX2's H2S (ppm), O2 alarms at 19.5 and 23.5 %, and TOX1's Warning and
// Danger as given, in the instrument's units.
std::function<void(DRSBSessionHeader&)> DRSBLevels(qint32 tox1Warning, qint32 tox1Danger) {
    return [=](DRSBSessionHeader& h) {
        h.TOX1WarningAlarm = tox1Warning;
        h.TOX1DangerAlarm = tox1Danger;
        h.TOX2WarningAlarm = h.LELWarningAlarm = 100;
        h.TOX2DangerAlarm = h.LELDangerAlarm = 200;
        h.O2LowAlarm = 195;
        h.O2HighAlarm = 235;
    };
}
// The Dorrun's PH3 (hundredths) at 3.5 and 20 ppm, the Sableon's CO at 25 and 35.
const auto DorrunLevels = DRSBLevels(350, 2000);
const auto SableonLevels = DRSBLevels(250, 350);

// Scaled to the alarm settings, every family's axis holds the lines of the
// levels it is scaled to, whether the readings lie above them or below:
// the Warning and Danger lines of the Dorrun, Sableon and Kiro, the O2
// alarm lines of the others (a low level of 17 % stands clear of the axis's
// foot) and the ceiling of a gas read in hundredths. A level of 0 is no
// level: the axis then starts from the readings. The Dorrun's H2S graph is
// printed with the axis shown.
TEST_F(GraphAxisWindows, TheAlarmSettingsKeepTheirLevelLinesOnTheAxisInEveryFamily) {
    SaveOptions([](GraphOptionsRecord& o) { o.HighPoint = false; });
    const auto repeated = [](qint32 value) { return std::vector<qint32>(24, value); };
    const auto vexaLite = [this](int model, qint32 o2, std::function<void(HVX3VLSessionHeader&)> levels) {
        return [=, this] {
            header = MakeSession(model);
            header.O2LowAlarm = 170;
            header.O2HighAlarm = 235;
            levels(header);
            std::vector<HVX3VLDataloggerRecord> records;
            for (const qint32 value : Between(0, 20)) {
                records.push_back(GraphRecord(value));
                records.back().O2Min = records.back().O2Max = records.back().O2Average = o2;
            }
            LoadSession(model, Logged::O2 | Logged::TOX1, records);
        };
    };
    const auto o2At17 = [](auto& h) {
        h.O2LowAlarm = 170;
        h.O2HighAlarm = 235;
    };
    struct Case {
        const char* what;
        std::function<void()> load;
        const char* chart;
        double min, max;
        QStringList lines;
        bool printed = false;
    };
    const Case cases[] = {
        {"Dorrun PH3 5.00 above its Warning", [&] { LoadDorrunSession(DorrunModel, DorrunLevels, repeated(500)); },
         "TOX1", 2, 22, {"Warning (3.5)", "Danger (20)"}},
        {"Dorrun H2S 50 above its Danger", [&] { LoadDorrunSession(DorrunModel, DorrunLevels, repeated(500)); },
         "TOX2", 9, 54, {"Warning (10)", "Danger (20)"}, true},
        {"Dorrun H2S 2 to 50, below its Warning",
         [this] { LoadDorrunSession(DorrunModel, DorrunLevels, Between(20, 500)); }, "TOX2", 1, 61,
         {"Warning (10)", "Danger (20)"}},
        {"Dorrun H2S 50 without a Warning level",
         [&] {
             LoadDorrunSession(
                 DorrunModel,
                 [](DRSBSessionHeader& h) {
                     DorrunLevels(h);
                     h.TOX2WarningAlarm = 0;
                 },
                 repeated(500));
         },
         "TOX2", 18, 63, {"Danger (20)"}},
        {"Sableon CO 50 above its Danger", [&] { LoadDorrunSession(SableonModel, SableonLevels, repeated(500)); },
         "TOX1", 22, 52, {"Warning (25)", "Danger (35)"}},
        {"Sableon LEL 50 % above its Danger", [&] { LoadDorrunSession(SableonModel, SableonLevels, repeated(500)); },
         "LEL", 9, 54, {"Warning (10)", "Danger (20)"}},
        {"KiroVision EX LEL 99 to 100 %",
         [this] {
             LoadKiroSession(KiroVisionEXModel, KiroCombustible, Between(990, 1000), [](KPSessionHeader& h) {
                 h.OptionBytes = {0, 0};  // % LEL
                 h.WarningAlarmLevel = 100;
                 h.DangerAlarmLevel = 200;
             });
         },
         "TOX1", 9, 109, {"Warning (10)", "Danger (20)"}},
        {"KiroPro CO 996 to 999",
         [this] {
             LoadKiroSession(KiroProModel, KiroCO, Between(9960, 9990), [](KPSessionHeader& h) {
                 h.WarningAlarmLevel = 350;
                 h.DangerAlarmLevel = 2000;
             });
         },
         "TOX1", 32, 1022, {"Warning (35)", "Danger (200)"}},
        {"Vexa Lite O2 20.9 above its low alarm", vexaLite(VexaLiteModel, 209, [](auto&) {}), "O2", 15, 35,
         {"Ceiling Alarm (23.5)", "Low Alarm (17)"}},
        {"Vexa Lite hundredths NO2 under its ceiling",
         vexaLite(VexaLiteModel, 209,
                  [](HVX3VLSessionHeader& h) {
                      h.TOX1SerialNumber = QStringLiteral("T1X001");
                      h.TOX1CeilingAlarm = 130;
                  }),
         "TOX1", 0, 2, {"Ceiling Alarm (1.3)"}},
        {"Halvex 3 O2 16.0 below its low alarm", vexaLite(Halvex3Model, 160, [](auto&) {}), "O2", 15, 35,
         {"Ceiling Alarm (23.5)", "Low Alarm (17)"}},
        {"Vexa 5 O2 20.9 above its low alarm", [&] { GraphVexa5Session(o2At17, repeated(209)); }, "O2", 15, 35,
         {"Ceiling Alarm (23.5)", "Low Alarm (17)"}},
        {"Vexa Ultra O2 20.9 above its low alarm",
         [&] { GraphVexaUltraSession(o2At17, 24, [](int) { return LongestVexaUltraRecord(209); }); }, "O2", 15, 35,
         {"Ceiling Alarm (23.5)", "Low Alarm (17)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.load();
        const SessionChart& chart = OpenAxis(c.chart, c.min, c.max);
        EXPECT_EQ(LimitLabels(chart.drawnScene()), c.lines);
        EXPECT_TRUE(LevelLinesOffTheAxis(chart).isEmpty()) << LevelLinesOffTheAxis(chart).join('\n').toStdString();
        if (c.printed) {
            const QStringList printed = PrintedAxis(LoadedForm<frmVexaLiteGraphs>(), GraphSlot::TOX2);
            EXPECT_TRUE(PrintedAsDrawn(printed, chart.drawnScene())) << printed.join(' ').toStdString();
            EXPECT_TRUE(printed.contains(ChartNumberText(c.min))) << printed.join(' ').toStdString();
        }
        UnloadForm<frmVexaLiteGraphs>();
    }
}

}  // namespace
