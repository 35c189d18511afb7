// The graph options dialog of a Halvex 3 session and a chart of its graph
// series, grabbed offscreen for review (see test_Screens.cpp for the folder).
#include <gtest/gtest.h>

#include <QDir>
#include <QTabWidget>

#include "families/vexalite_halvex/VexaLite_HVX3_Graphs.h"
#include "graphs/SessionChart.h"
#include "graphs/frmGraphOptions.h"
#include "platform/Forms.h"
#include "support/HVX3VLSessionFixtures.h"
#include "support/Responders.h"

using namespace fenlor;

namespace {

QString ScreenFile(const QString& name) {
    const QString dir = qEnvironmentVariable("FENLOR_SCREENS_DIR", QDir::current().filePath("screens"));
    QDir().mkpath(dir);
    return dir + "/" + name + ".png";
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
        EXPECT_TRUE(options.grab().save(ScreenFile(QString("frmGraphOptions_%1").arg(tab))));
    }
    UnloadForm<frmGraphOptions>();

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
    EXPECT_TRUE(chart.toImage().save(ScreenFile("SessionChart")));
    TotalRecordCount = 0;
    CurrentInstrumentType = 0;
}
