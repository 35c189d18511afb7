// The graph options dialog, the graph comment box and the graph tiles of one to six graphs show
// each text whole, over no other: titles wrapped to their tile, axes
// labelling only the ticks that stand apart (see ScreenCheck.h for the
// pictures saved on the way).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

#include "ScreenCheck.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Graphs.h"
#include "graphs/GraphScaling.h"
#include "graphs/SessionChart.h"
#include "graphs/frmGraphDescription.h"
#include "graphs/frmGraphOptions.h"
#include "platform/Forms.h"
#include "support/HVX3VLSessionFixtures.h"
#include "support/LongestChart.h"
#include "support/Responders.h"

using namespace fenlor;

namespace {

// A graph of the longest texts a tile shows: the serial and the latest
// stamps in its title, an axis of many ticks with wide values, the latest
// times of day under it.
ChartScene LongestScene(const QString& gas) {
    ChartScene scene = test::LongestChartTexts(gas);
    scene.rightTitle = "Comment of session 1";
    scene.xMax = 1000;
    scene.yMin = -999.9;
    scene.yMax = 9999.9;
    scene.limits[0] = {true, 5000, "Ceiling Alarm (5000)"};
    scene.limits[1] = {true, 5100, "STEL Alarm (5100)"};
    for (const char* legend : {"Peak", "TWA Alarm", "Avg"}) {
        ChartSet set{9, 1, legend, 0, {}};
        for (int x = 0; x <= 1000; x += 10) set.points.push_back({float(x * 7 % 9999), float(x), false});
        scene.sets.push_back(set);
    }
    return scene;
}

}  // namespace

TEST(Screens, GraphOptionsAndAChart) {
    test::TempAppDir app;
    test::MsgBoxRecorder boxes;
    test::ResetSummaryState();
    IniPath = app.file("Fenlor.ini");
    CurrentInstrumentType = Halvex3Model;
    HVX3VLSessionHeader header = test::MakeSession(Halvex3Model);
    header.PointCount = 120;
    for (int i = 1; i <= 120; ++i) {
        HVX3VLDataloggerRecord& r = HVX3VLDataloggerRecords[std::size_t(i)];
        r = HVX3VLDataloggerRecord();
        r.SessionNumber = 1;
        r.TempBatteryWord = 0x7B48;
        r.TOX1Peak = 40 + i % 30 * 3;
        r.TOX1Average = 30 + i % 30;
    }
    HVX3VLDataloggerRecords[60].TOX1Peak = -999;
    TotalRecordCount = 120;
    // The series of the session, which also make it the session shown.
    ASSERT_TRUE(HVX3_VL_LoadGraphArrays("Halvex 3", header, HVX3VLDataloggerRecords, 1));
    const GraphArrays& a = SessionGraphArrays;

    frmGraphOptions& options = LoadedForm<frmGraphOptions>();
    options.show();
    for (int tab = 0; tab < options.sst_Graph_Options->count(); ++tab) {
        options.sst_Graph_Options->setCurrentIndex(tab);
        test::CheckScreen(options, QString("frmGraphOptions_%1").arg(tab));
    }
    UnloadForm<frmGraphOptions>();

    frmGraphDescription description;
    description.show();
    test::CheckScreen(description, "frmGraphDescription");
    description.hide();

    SessionChart chart;
    chart.resize(640, 400);
    ChartScene& scene = chart.scene();
    scene.title = "NO2\nSerial #: 12345 - 3/1/2025 1:02:03 PM to 3/1/2025 3:02:03 PM";
    scene.leftTitle = "ppm";
    scene.bottomTitle = "Time of Day";
    scene.rightTitle = "Comment of session 1";
    scene.xMax = a.PointCount - 1;
    scene.yMax = 15;
    scene.yTicks = 5;
    scene.limits[0] = {true, 12, "Ceiling Alarm (12)"};
    for (int k = 0; k < 6; ++k) scene.xLabels[std::size_t(k)] = a.GraphTimeLabels[std::size_t(k + 1)];
    for (const auto& [series, colour, legend] : {std::tuple{&a.GraphTOX1Peak, 9, "Peak"}, {&a.GraphTOX1Avg, 12, "Avg"}}) {
        ChartSet set{colour, 2, legend, 11, {}};
        for (int i = 1; i <= a.PointCount; ++i)
            set.points.push_back({float((*series)[std::size_t(i)]), float(i - 1), !IsGraphReading((*series)[std::size_t(i)])});
        scene.sets.push_back(set);
    }
    chart.draw();
    test::SaveScreen(chart, "SessionChart");
    TotalRecordCount = 0;
    CurrentInstrumentType = 0;
}

// Tiles as the graph window lays them out on the screen, one to six (a
// seventh channel takes no tile).
TEST(Screens, GraphTilesOfOneToSixGraphs) {
    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size() - QSize(0, 30);
    for (int count = 1; count <= 6; ++count) {
        QWidget window;
        window.setObjectName(QString("%1 graphs").arg(count));
        window.resize(area);
        const std::vector<QRect> tiles = SessionGraphSlots(count, area);
        ASSERT_EQ(int(tiles.size()), count);
        for (int k = 0; k < count; ++k) {
            auto* chart = new SessionChart(&window);
            chart->setObjectName(QString("gra_%1").arg(k + 1));
            SetPlainChartFont(*chart);
            chart->setGeometry(tiles[std::size_t(k)]);
            chart->scene() = LongestScene(QString("TOX%1").arg(k + 1));
            chart->draw();
        }
        window.show();
        test::CheckScreen(window, QString("GraphTiles_%1").arg(count));
    }
}
