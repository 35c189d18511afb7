// The texts of every family's graph window drawn over its curves: the
// captions of the alarm and limit lines read clearly wherever the curves
// run, and the titles of tiles of every width break between their dates,
// never inside one.
#include <QPushButton>
#include <QTest>

#include "ChartPixels.h"
#include "GraphWindowFixture.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "families/vexa5/Vexa5_Graphs.h"
#include "families/vexa5/Vexa5_Summary.h"
#include "families/vexaultra_kiroultra/KiroUltra_Summary.h"
#include "families/vexaultra_kiroultra/VexaUltra_Graphs.h"
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "graphs/frmKIROGraph.h"
#include "support/LongestSessions.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

constexpr int NotADoubleClick = 1000;  // ms between presses
// Points enough that a curve swinging at each of them covers its tile.
constexpr int SwingPoints = 400;

// A reading that swings between `low` and `high` at every point.
qint32 Swing(int point, qint32 low, qint32 high) { return point % 2 ? high : low; }

class GraphCaptions : public GraphWindowTest {
protected:
    void TearDown() override {
        GraphWindowTest::TearDown();
        ForgetLongestSessions();
        SessionPointCount = 0;
    }

    // O2 swinging from 18.0 % to 21.5 % across its low alarm of 19.5 %.
    static void GraphVexa5O2() {
        V5SessionHeader h = LongestVexa5Header();
        h.O2LowAlarm = 195;
        h.O2HighAlarm = 235;
        h.PointCount = SwingPoints + 1;  // with the alarm record
        std::vector<V5DataloggerRecord> records{V5DataloggerRecord{}};
        for (int i = 0; i < SwingPoints; ++i) records.push_back(LongestVexa5Record(Swing(i, 180, 215), 0));
        records.push_back(LongestVexa5Record(200, 0));
        records.back().RecordWord |= V5AlarmRecordKind;
        MsgBoxRecorder quiet;
        ASSERT_TRUE(V5_LoadGraphArrays(h, records, 1));
        CurrentInstrumentType = 5;
    }
    static void GraphVexaUltraO2() {
        VUSessionHeader h = LongestVexaUltraHeader(false);
        h.O2LowAlarm = 195;
        h.O2HighAlarm = 235;
        VUDataloggerRecord empty;
        empty.RecordWord = 0xDDDD;
        std::vector<VUDataloggerRecord> ring(VURecordSlots, empty);
        ring[0].RecordWord = VUStartRecordKind | 1;
        for (int i = 1; i <= SwingPoints; ++i) ring[std::size_t(i)] = LongestVexaUltraRecord(Swing(i, 180, 215));
        SessionPointCount = SwingPoints;
        MsgBoxRecorder quiet;
        ASSERT_TRUE(VU_LoadGraphArrays(h, ring));
        CurrentInstrumentType = 4;
    }
    // HC swinging from 450 to 550 ppm across its ceiling of 500 ppm.
    void GraphHalvex3HC() {
        header = MakeSession(Halvex3Model);
        header.HCCeilingAlarm = 50;  // tens of ppm
        std::vector<HVX3VLDataloggerRecord> records;
        for (int i = 0; i < SwingPoints; ++i) records.push_back(GraphRecord(Swing(i, 45, 55)));
        LoadSession(Halvex3Model, Logged::Halvex3All, records);
    }

    // Zooms the chart to the rectangle from (point, value) to (point, value)
    // as a user drags it.
    static void Zoom(frmVexaLiteGraphs& window, int row, SessionChart* chart, QPointF from, QPointF to) {
        Item(window, QStringLiteral("mnuZoomItem(%1)").arg(row))->trigger();
        const auto at = [chart](QPointF p) {
            const ChartLayout map = chart->layout();
            return QPoint(int(std::lround(map.deviceX(p.x() - 1))), int(std::lround(map.deviceY(p.y()))));
        };
        QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, at(from), NotADoubleClick);
        QTest::mouseMove(chart, (at(from) + at(to)) / 2);
        QTest::mouseMove(chart, at(to));
        QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, at(to));
    }
};

// The lines the field found drawn through their captions: the O2 low alarm
// of a Vexa 5 and a Vexa Ultra, and a Halvex 3's HC ceiling once zoomed in.
TEST_F(GraphCaptions, CaptionsReadClearlyWhereTheCurvesCrossTheirLines) {
    struct Case {
        const char* name;
        std::function<void()> graph;
        const char* chart;
        QString caption;
        int zoomRow;  // -1: not zoomed
    };
    const Case cases[] = {
        {"Vexa 5", GraphVexa5O2, "O2", "Low Alarm (19.5)", -1},
        {"Vexa Ultra", GraphVexaUltraO2, "O2", "Low Alarm (19.5)", -1},
        {"Halvex 3", [this] { GraphHalvex3HC(); }, "HC", "Ceiling Alarm (500)", GraphSlot::HC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.graph();
        frmVexaLiteGraphs& window = Open();
        SessionChart* chart = Chart(window, c.chart);
        if (c.zoomRow >= 0) {
            Zoom(window, c.zoomRow, chart, {10, 560}, {300, 440});
            ASSERT_NEAR(chart->drawnScene().yMax, 560, 2);
            ASSERT_NEAR(chart->drawnScene().yMin, 440, 2);
        }
        QStringList captions;
        for (const ChartText& text : chart->texts())
            if (text.kind == ChartText::LimitLabel) captions << text.text;
        EXPECT_TRUE(captions.contains(c.caption)) << captions.join(" | ").toStdString();
        const QStringList faults = LabelsDrawnOver(*chart);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        UnloadForm<frmVexaLiteGraphs>();
    }
}

// Every family's graphs, opened by the summary's Graphs button over its
// longest session: each tile's title breaks only between its serial, start
// and end, and each caption reads clearly.
class EveryFamilysGraphs : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSummaryState();
        ShowAllAlarmSymbols();
        FirmwareVersion = 2.0f;
        IniPath = app_.file("Fenlor.ini");
        dataDir_ = std::exchange(DataDir, app_.path() + "/");
        GraphOptions = DefaultGraphOptions();
    }
    void TearDown() override {
        DataDir = dataDir_;
        for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
        UnloadForm<frmVexaLiteGraphs>();
        UnloadForm<frmVexaSummary>();
        GraphDataReady = false;
        SessionCount = 0;
        SessionPointCount = 0;
        CurrentInstrumentType = 0;
        ForgetLongestSessions();
    }

    struct Seen {
        int graphs = 0;         // charts shown
        int wrappedTitles = 0;  // titles of more than one line under the gas name
        QStringList faults;
    };

    // Shows the summary, presses Graphs and looks at each graph it opens.
    Seen PressGraphs(const std::function<void()>& showSummary) {
        Seen seen;
        ModalResponderScope walk([&](QDialog& dialog) {
            if (auto* summary = qobject_cast<frmVexaSummary*>(&dialog))
                summary->CB[4]->click();
            else if (auto* graphs = qobject_cast<frmVexaLiteGraphs*>(&dialog))
                LookAt(*graphs, seen);
            else if (auto* kiro = qobject_cast<frmKIROGraph*>(&dialog))
                LookAt(*kiro->gra_Graph1, {}, seen);
            dialog.hide();
            return 0;
        });
        showSummary();
        return seen;
    }

    static void LookAt(frmVexaLiteGraphs& window, Seen& seen) {
        QApplication::processEvents();
        const GraphSession& s = window.Session;
        const QStringList parts{s.SerialText + " -", s.TitleStartText, "to " + s.TitleEndText};
        for (SessionChart* chart : window.gra)
            if (chart->isVisible()) LookAt(*chart, parts, seen);
    }
    static void LookAt(const SessionChart& chart, const QStringList& titleParts, Seen& seen) {
        ++seen.graphs;
        seen.faults << LabelsDrawnOver(chart);
        if (titleParts.isEmpty()) return;
        QStringList lines = TitleLinesOf(chart.texts());
        if (lines.isEmpty()) {
            seen.faults << chart.objectName() + " has no title";
            return;
        }
        lines.removeFirst();  // the gas
        seen.wrappedTitles += lines.size() > 1;
        if (!BrokenOnlyBetween(lines, titleParts))
            seen.faults << QStringLiteral("%1 %2 wide: %3").arg(chart.objectName()).arg(chart.width()).arg(lines.join(" | "));
    }

    TempAppDir app_;
    MsgBoxRecorder boxes_;
    QString dataDir_;
};

TEST_F(EveryFamilysGraphs, BreakTheirTitlesBetweenDatesAndKeepTheirCaptionsClear) {
    struct Case {
        const char* family;
        int model;
        int graphs;
        std::function<void()> store;
        std::function<void()> show;
    };
    const auto hvx3vl = [](int model) {
        return [model] { ASSERT_TRUE(HVX3_VL_StoreDatalogger(LongestHVX3VLSession(model, false))); };
    };
    const auto vexa5 = [] {
        V5Logged longest = LongestVexa5Session();
        V5Sessions = longest.sessions;
        V5DataloggerRecords = longest.records;
    };
    const auto kiroUltra = [] {
        const KUHeaderData header = LongestKiroUltraHeader(false);
        KUHeader = header;
        KU_NoteModel(header);
        KUSessions = {LongestKiroUltraSession(header)};
    };
    const Case cases[] = {
        {"Vexa Lite", VexaLiteModel, 4, hvx3vl(VexaLiteModel), VL_ShowDownloadedSessions},
        {"Halvex 3", Halvex3Model, 6, hvx3vl(Halvex3Model), HVX3_ShowDownloadedSessions},
        {"Vexa 5", 5, 5, vexa5, V5_ShowDownloadedSessions},
        {"Vexa Ultra", 4, 4, [] { StoreLongestVexaUltraSession(); }, VU_ShowDownloadedSessions},
        {"Dorrun", 12, 4, [] { StoreLongestDorrunSession(0); }, [] { DR_SB_ShowDownloadedSessions(12); }},
        {"Sableon", 8, 4, [] { StoreLongestDorrunSession(0); }, [] { DR_SB_ShowDownloadedSessions(8); }},
        {"KiroPro", 9, 1, [] { StoreLongestKiroSession(0); }, [] { KP_KVL_KVR_ShowDownloadedSessions(9); }},
        {"KiroVision EX", 13, 1, [] { StoreLongestKiroSession(0); }, [] { KP_KVL_KVR_ShowDownloadedSessions(13); }},
        {"Kiro Ultra", KUModelCode, 1, kiroUltra, KU_ShowDownloadedSessions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        GraphDataReady = false;
        c.store();
        SessionCount = 1;
        CurrentInstrumentType = c.model;
        const Seen seen = PressGraphs(c.show);
        EXPECT_EQ(seen.graphs, c.graphs);
        EXPECT_TRUE(seen.faults.isEmpty()) << seen.faults.join('\n').toStdString();
        // Tiles narrower than the screen wrap their titles.
        if (c.graphs > 1) {
            EXPECT_GT(seen.wrappedTitles, 0);
        }
    }
}

}  // namespace
