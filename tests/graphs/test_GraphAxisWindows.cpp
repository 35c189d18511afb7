// The graph windows over sessions whose readings lie just under or over a
// whole number: every point drawn stands within the Y axis, on screen and on
// paper, and each gas's axis takes its own pad.
#include <QRegularExpression>
#include <QTemporaryDir>

#include "ChartPixels.h"
#include "GraphWindowFixture.h"
#include "KiroUltraGraphFixture.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Graphs.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "graphs/frmKIROGraph.h"
#include "reports/ReportTestSupport.h"
#include "support/PdfLayout.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

constexpr int KiroProModel = 9, KiroVisionEXModel = 13;
constexpr qint32 KiroPH3 = 9, KiroCombustible = 13;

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
        KPSessions.assign(KPMaxSessions + 1, {});
        KPDataloggerRecords.assign(KPMaxRecords + 1, {});
        KPTotalRecordCount = 0;
        KUSessions.clear();
        KUHeader = KUHeaderData{};
        GraphWindowTest::TearDown();
    }

    // A Kiro session of one reading a minute, `raw` in the sensor's units
    // (a combustible sensor in methane mode: 200 to a per cent by volume).
    static void LoadKiroSession(int model, qint32 sensorType, const std::vector<qint32>& raw) {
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
        KPDataloggerRecords.assign(1, {});
        for (const qint32 value : raw) KPDataloggerRecords.push_back({1, 0, value, value, value});
        KPTotalRecordCount = qint32(raw.size());
        CurrentInstrumentType = model;
        CurrentSessionIndex = 1;
        MsgBoxRecorder quiet;
        ASSERT_TRUE(KP_KVL_KVR_LoadGraphArrays(model, "", h, KPDataloggerRecords, 1));
        GraphDataReady = true;
    }

    // Readings from `low` to `high` and back, `n` of them.
    static std::vector<qint32> Between(qint32 low, qint32 high, int n = 24) {
        std::vector<qint32> values;
        for (int i = 0; i < n; ++i) values.push_back(low + (high - low) * (i % 7) / 6);
        return values;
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

// A KiroVision EX reading 4.96 to 4.99 % methane: its axis runs 4 to 6, not
// 5 to 6 with every point under it, to the highest point and to the alarm
// settings alike, and the printed page shows that axis.
TEST_F(GraphAxisWindows, AMethaneSessionJustUnderAWholeNumberIsDrawnWithinItsAxis) {
    for (const bool highPoint : {true, false}) {
        SCOPED_TRACE(highPoint ? "highest point" : "alarm settings");
        SaveOptions([highPoint](GraphOptionsRecord& o) { o.HighPoint = highPoint; });
        LoadKiroSession(KiroVisionEXModel, KiroCombustible, Between(992, 998));
        frmVexaLiteGraphs& window = Open();
        const SessionChart& chart = *Chart(window, "TOX1");
        ASSERT_EQ(chart.drawnScene().sets.front().points.size(), 24u);
        EXPECT_EQ(chart.drawnScene().sets.front().points.front().value, 4.96f);
        EXPECT_EQ(chart.drawnScene().yMin, 4);
        EXPECT_EQ(chart.drawnScene().yMax, 6);
        EXPECT_TRUE(PointsOffTheAxis(chart).isEmpty()) << PointsOffTheAxis(chart).join('\n').toStdString();
        const QStringList printed = PrintedAxis(window, GraphSlot::TOX1);
        EXPECT_TRUE(PrintedAsDrawn(printed, chart.drawnScene())) << printed.join(' ').toStdString();
        EXPECT_TRUE(printed.contains("4") && printed.contains("6")) << printed.join(' ').toStdString();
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
        frmVexaLiteGraphs& window = Open();
        const SessionChart& chart = *Chart(window, c.chart);
        EXPECT_EQ(chart.drawnScene().yMin, c.min);
        EXPECT_EQ(chart.drawnScene().yMax, c.max);
        EXPECT_TRUE(PointsOffTheAxis(chart).isEmpty()) << PointsOffTheAxis(chart).join('\n').toStdString();
        UnloadForm<frmVexaLiteGraphs>();
    }
}

// The Kiro Ultra scaled to its alarm settings keeps the readings above its
// ceiling on the axis, on screen and on paper.
TEST_F(GraphAxisWindows, AKiroUltraAxisHoldsTheReadingsAboveItsCeiling) {
    SaveOptions([](GraphOptionsRecord& o) { o.HighPoint = false; });
    std::vector<qint32> readings;
    for (int i = 0; i < 30; ++i) readings.push_back(i % 2 ? 804 : 120);  // 12.0 and 80.4 ppm
    LoadKiroUltraSession(readings, 350, 500);
    frmKIROGraph window(KU_GraphDetails);
    window.show();
    QApplication::processEvents();
    const SessionChart& chart = *window.gra_Graph1;
    EXPECT_GE(chart.drawnScene().yMax, 80.4);
    EXPECT_TRUE(PointsOffTheAxis(chart).isEmpty()) << PointsOffTheAxis(chart).join('\n').toStdString();

    PrinterStandInScope printer;
    PrinterDialogScope dialog(1);
    window.mnuGraphItem_Click(3);
    ASSERT_EQ(printer.jobs.size(), 1);
    const QStringList printed = PrintedAxisLabels(printer.jobs[0]);
    EXPECT_TRUE(PrintedAsDrawn(printed, chart.drawnScene())) << printed.join(' ').toStdString();
}

}  // namespace
