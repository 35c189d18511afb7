// Zooming a graph by dragging a rectangle over it: the drags are placed
// through the chart's own mapping between points, values and pixels.
#include <QTest>
#include <cmath>

#include "GraphWindowFixture.h"
#include "graphs/GraphZoom.h"

using namespace fenlor;
namespace Logged = test::Logged;

namespace {

constexpr int NotADoubleClick = 1000;  // ms between presses

class GraphZoom : public test::GraphWindowTest {
protected:
    // A Vexa Lite session of 300 points whose TOX1 climbs from 0 to 119.6 ppm.
    frmVexaLiteGraphs& OpenRamp(quint8 logged = Logged::TOX1) {
        std::vector<HVX3VLDataloggerRecord> records = test::RampRecords(300);
        for (std::size_t i = 0; i < records.size(); ++i) records[i].TOX1Peak = qint32(4 * i);
        LoadSession(VexaLiteModel, logged, records);
        return Open();
    }

    // The pixel of point `point` at value `value`, as the chart maps them now.
    static QPoint At(const SessionChart* chart, int point, double value) {
        const ChartLayout map = chart->layout();
        return QPoint(int(std::lround(map.deviceX(point - 1))), int(std::lround(map.deviceY(value))));
    }
    // The value the chart reads at that pixel, as the zoom rounds it.
    static double ValueAt(const SessionChart* chart, const QPoint& at) {
        return std::nearbyint(chart->layout().dataY(at.y()));
    }

    static void Drag(SessionChart* chart, const QPoint& from, const QPoint& to) {
        QTest::mousePress(chart, Qt::LeftButton, Qt::NoModifier, from, NotADoubleClick);
        QTest::mouseMove(chart, (from + to) / 2);
        EXPECT_FALSE(chart->band().isEmpty());
        QTest::mouseMove(chart, to);
        QTest::mouseRelease(chart, Qt::LeftButton, Qt::NoModifier, to);
        EXPECT_TRUE(chart->band().isEmpty());
    }

    static QString TimeOfSample(int sample) {
        return GraphTimeText(SessionGraphArrays.GraphSampleTime[std::size_t(sample)]);
    }

    // Any dialog would be a double-click taken for the comment dialog.
    test::ModalResponderScope noDialog{[](QDialog& dialog) {
        ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
        dialog.close();
        return 0;
    }};
};

TEST_F(GraphZoom, ADragDownwardOverPoints10To40ZoomsTimeAndValues) {
    frmVexaLiteGraphs& window = OpenRamp();
    SessionChart* tox1 = Chart(window, "TOX1");
    Item(window, "mnuZoomItem(3)")->trigger();
    const QPoint from = At(tox1, 10, 80), to = At(tox1, 40, 20);
    const double high = ValueAt(tox1, from), low = ValueAt(tox1, to);
    ASSERT_NEAR(high, 80, 1);
    ASSERT_NEAR(low, 20, 1);
    Drag(tox1, from, to);

    const ChartScene& scene = tox1->drawnScene();
    EXPECT_EQ(scene.yMax, high);
    EXPECT_EQ(scene.yMin, low);
    EXPECT_EQ(scene.yTicks, 5);
    EXPECT_EQ(scene.xMin, 9);
    EXPECT_EQ(scene.xMax, 39);
    EXPECT_EQ(scene.xLabels[0], TimeOfSample(10));
    EXPECT_EQ(scene.xLabels[5], TimeOfSample(40));
    EXPECT_EQ(scene.xLabels[1], TimeOfSample(16));  // a fifth of 30 minutes on
    // The zoom is drawn: the graph waits for a restore.
    EXPECT_FALSE(tox1->zoomArmed());
    EXPECT_TRUE(window.Zoomed[GraphSlot::TOX1]);
    EXPECT_TRUE(Item(window, "mnuRestoreItem(3)")->isEnabled());

    Item(window, "mnuRestoreItem(3)")->trigger();
    EXPECT_EQ(tox1->drawnScene().xMax, 299);
    EXPECT_EQ(tox1->drawnScene().xLabels[5], SessionGraphArrays.GraphTimeLabels[6]);
    EXPECT_EQ(tox1->drawnScene().yMax, 150);
}

TEST_F(GraphZoom, ADragUpwardZoomsOnlyTheTime) {
    frmVexaLiteGraphs& window = OpenRamp();
    SessionChart* tox1 = Chart(window, "TOX1");
    const ChartScene full = tox1->drawnScene();
    Item(window, "mnuZoomItem(3)")->trigger();
    Drag(tox1, At(tox1, 10, 20), At(tox1, 40, 80));
    const ChartScene& scene = tox1->drawnScene();
    EXPECT_EQ(scene.yMax, full.yMax);
    EXPECT_EQ(scene.yMin, full.yMin);
    EXPECT_EQ(scene.yTicks, full.yTicks);
    EXPECT_EQ(scene.xMin, 9);
    EXPECT_EQ(scene.xMax, 39);
}

// A zoom inside a zoom labels the time it shows, not a sum of the two.
TEST_F(GraphZoom, AZoomInsideAZoomLabelsItsOwnPoints) {
    frmVexaLiteGraphs& window = OpenRamp(Logged::O2 | Logged::TOX1);
    SessionChart* tox1 = Chart(window, "TOX1");
    Item(window, "mnuZoomItem(3)")->trigger();
    Drag(tox1, At(tox1, 100, 30), At(tox1, 200, 30));
    ASSERT_EQ(tox1->drawnScene().xLabels[0], TimeOfSample(100));
    // Restoring the O2 graph offers the zoom of every graph again.
    Item(window, "mnuZoomItem(0)")->trigger();
    Item(window, "mnuRestoreItem(0)")->trigger();
    ASSERT_TRUE(Item(window, "mnuZoomItem(3)")->isEnabled());
    Item(window, "mnuZoomItem(3)")->trigger();
    Drag(tox1, At(tox1, 150, 30), At(tox1, 160, 30));
    const ChartScene& scene = tox1->drawnScene();
    EXPECT_EQ(scene.xMin, 149);
    EXPECT_EQ(scene.xMax, 159);
    EXPECT_EQ(scene.xLabels[0], TimeOfSample(150));
    EXPECT_EQ(scene.xLabels[5], TimeOfSample(160));
}

// The O2 graph zooms its values as the others do but keeps its ticks.
TEST_F(GraphZoom, TheO2GraphKeepsItsTicks) {
    std::vector<HVX3VLDataloggerRecord> records = test::RampRecords(100);
    for (std::size_t i = 0; i < records.size(); ++i) records[i].O2Max = qint32(i % 2 ? 0 : 400);  // 0 and 40 %
    LoadSession(VexaLiteModel, Logged::O2, records);
    frmVexaLiteGraphs& window = Open();
    SessionChart* o2 = Chart(window, "O2");
    const int ticks = o2->drawnScene().yTicks;
    ASSERT_NE(ticks, 5);
    Item(window, "mnuZoomItem(0)")->trigger();
    Drag(o2, At(o2, 10, 30), At(o2, 40, 10));
    EXPECT_NEAR(o2->drawnScene().yMax, 30, 1);
    EXPECT_NEAR(o2->drawnScene().yMin, 10, 1);
    EXPECT_EQ(o2->drawnScene().yTicks, ticks);
}

TEST_F(GraphZoom, ADragOffThePlotAnEmptyBandOrAClickWithoutZoomChangeNothing) {
    frmVexaLiteGraphs& window = OpenRamp();
    SessionChart* tox1 = Chart(window, "TOX1");
    const ChartScene full = tox1->drawnScene();
    const auto unchanged = [&] {
        const ChartScene& now = tox1->drawnScene();
        return now.xMin == full.xMin && now.xMax == full.xMax && now.yMin == full.yMin && now.yMax == full.yMax &&
               now.xLabels == full.xLabels;
    };
    // Not armed: the chart takes no band at all.
    QTest::mousePress(tox1, Qt::LeftButton, Qt::NoModifier, At(tox1, 10, 80), NotADoubleClick);
    QTest::mouseRelease(tox1, Qt::LeftButton, Qt::NoModifier, At(tox1, 40, 20));
    EXPECT_TRUE(unchanged());

    Item(window, "mnuZoomItem(3)")->trigger();
    const QRectF plot = tox1->layout().plot();
    Drag(tox1, At(tox1, 10, 80), QPoint(int(plot.right()) + 20, int(plot.bottom()) + 20));
    EXPECT_TRUE(unchanged());
    EXPECT_TRUE(tox1->zoomArmed());  // still waiting for a rectangle
    Drag(tox1, At(tox1, 10, 80), At(tox1, 10, 80));
    EXPECT_TRUE(unchanged());
    EXPECT_TRUE(tox1->zoomArmed());
}

// On a graph drawn from every third sample a point stands for the last
// sample of its window; no label reads past the session.
TEST(ZoomLabels, DecimatedPointsStandForTheLastSampleOfTheirWindow) {
    GraphArrays a;
    const int n = 30001;
    SizeGraphPointArrays(a, n);
    BuildGraphSampleTimes(a, 80000, 2, n, true);
    EXPECT_EQ(SampleOfPoint(1, n, true), 3);
    EXPECT_EQ(SampleOfPoint(10001, n, true), n);
    EXPECT_EQ(SampleOfPoint(0, n, false), 1);
    EXPECT_EQ(SampleOfPoint(40000, n, false), n);
    const std::array<QString, 6> labels = ZoomTimeLabels(a, 9990, 10001, true);
    EXPECT_EQ(labels[0], GraphTimeText(a.GraphSampleTime[29970]));
    EXPECT_EQ(labels[5], GraphTimeText(a.GraphSampleTime[n]));
    EXPECT_EQ(labels[5], "22:13:20");
}

TEST(ZoomLabels, ARangeOverMidnightCountsOn) {
    GraphArrays a;
    SizeGraphPointArrays(a, 11);
    BuildGraphSampleTimes(a, 300, 60, 11, true);  // 23:55 .. 00:05
    const std::array<QString, 6> labels = ZoomTimeLabels(a, 1, 11, false);
    EXPECT_EQ(labels, (std::array<QString, 6>{"23:55:00", "23:57:00", "23:59:00", "00:01:00", "00:03:00", "00:05:00"}));
}

TEST(ZoomOfBandTest, TheLeftEndStartsTheBandAndThePointsStayDrawn) {
    BandZoom zoom = ZoomOfBand({40, 80}, {10, 20}, 300);  // dragged from the upper right
    EXPECT_TRUE(zoom.zoomsX);
    EXPECT_FALSE(zoom.zoomsY);
    EXPECT_EQ(zoom.firstPoint, 10);
    EXPECT_EQ(zoom.lastPoint, 40);
    zoom = ZoomOfBand({0, 80}, {400, 75}, 300);
    EXPECT_EQ(zoom.firstPoint, 1);
    EXPECT_EQ(zoom.lastPoint, 300);
    EXPECT_TRUE(zoom.zoomsY);
    EXPECT_FALSE(ZoomOfBand({10, 80}, {11, 76}, 300).zoomsX);  // one point, four units
    EXPECT_FALSE(ZoomOfBand({10, 80}, {11, 76}, 300).zoomsY);
}

}  // namespace
