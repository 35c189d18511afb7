// The session graph window offscreen: its tiles, its graphs as drawn, the
// graphs it cannot draw, its menus and the options it redraws with.
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <cmath>

#include "graphs/GraphDecimation.h"
#include "graphs/frmGraphOptions.h"
#include "link/Instrument_IO_Codec.h"
#include "ChartPixels.h"
#include "GraphWindowFixture.h"

using namespace fenlor;
using test::GraphRecord;
using test::MsgBoxRecorder;
namespace Logged = test::Logged;

namespace {

// Fixture for the window tests, with two helpers that read the tile layout.
class GraphWindow : public test::GraphWindowTest {
protected:
    // Object names of the charts that are not hidden, in window.gra order, so a test checks both
    // which tiles show and their order.
    static QStringList ShownCharts(frmVexaLiteGraphs& window) {
        QStringList shown;
        for (SessionChart* chart : window.gra)
            if (!chart->isHidden()) shown << chart->objectName();
        return shown;
    }
    // True when two rectangles differ by at most one pixel in left, top, width and height; halving
    // or thirding an odd size, say 301 into 150 and 151, may round either way.
    static bool Near(const QRect& a, const QRect& b) {
        return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 &&
               std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
    }
};

TEST_F(GraphWindow, AVexaLiteSessionOfO2LELAndTOX1HasThreeTiles) {
    // 120 ramp records give x from 0 to 119 and 120 intervals in the tooltip.
    LoadSession(VexaLiteModel, Logged::O2 | Logged::LEL | Logged::TOX1, test::RampRecords(120));
    MsgBoxRecorder boxes;
    frmVexaLiteGraphs& window = Open();

    // The title holds the model, serial, session number, and the session's start and stop times.
    EXPECT_EQ(window.windowTitle(), "Vexa Lite Serial # 12345 Session 1 of 1 - [3/1/2025 1:02:03 PM to 3/1/2025 3:02:03 PM]");
    EXPECT_EQ(ShownCharts(window), (QStringList{"gra_O2", "gra_LEL", "gra_TOX1"}));
    const int w = window.pic_Graphs->width(), h = window.pic_Graphs->height();
    // O2 takes the top half at full width, and LEL and TOX1 split the bottom half.
    EXPECT_TRUE(Near(Chart(window, "O2")->geometry(), QRect(0, 0, w, h / 2)));
    EXPECT_TRUE(Near(Chart(window, "LEL")->geometry(), QRect(0, h / 2, w / 2, h / 2)));
    EXPECT_TRUE(Near(Chart(window, "TOX1")->geometry(), QRect(w / 2, h / 2, w / 2, h / 2)));

    // The Vexa Lite has no HC or TOX3 rows; nothing to restore or save yet.
    for (const char* menu : {"mnuRestoreItem", "mnuZoomItem", "mnuFullSizeItem", "mnuPrintItem"})
        for (int row : {2, 5}) EXPECT_FALSE(Item(window, QString("%1(%2)").arg(menu).arg(row))->isVisible()) << menu;
    // Items 0 and 6 of the graph menu wait for a zoom and for a full-size graph, as the zoom test
    // below shows, so both start disabled.
    EXPECT_FALSE(Item(window, "mnuGraphItem(0)")->isEnabled());
    EXPECT_FALSE(Item(window, "mnuGraphItem(6)")->isEnabled());
    // Rows 0, 1 and 3 are O2, LEL and TOX1, the gases this session logged.
    for (int row : {0, 1, 3}) {
        EXPECT_TRUE(window.GraphAvailable[std::size_t(row)]) << row;
        EXPECT_TRUE(Item(window, QString("mnuZoomItem(%1)").arg(row))->isEnabled()) << row;
        EXPECT_TRUE(Item(window, QString("mnuPrintItem(%1)").arg(row))->isEnabled()) << row;
    }
    // Row 3, the TOX1 graph, is labelled NO2 in the menu.
    EXPECT_EQ(Item(window, "mnuZoomItem(3)")->text(), "&NO2 Graph");
    EXPECT_EQ(window.mnuGraph->title(), "&Graph");
    EXPECT_EQ(Item(window, "mnuGraphItem(10)")->text(), "E&xit Graph");
    EXPECT_TRUE(boxes.calls().isEmpty());

    // Titles, axes and the full session's labels.
    const ChartScene& o2 = Chart(window, "O2")->drawnScene();
    EXPECT_EQ(o2.title, "O2\nSerial #: 12345 - " + HVX3_VL_StampText(header.StartStamp, true) + " to " +
                            HVX3_VL_StampText(header.StopStamp, true));
    EXPECT_EQ(o2.leftTitle, "Percent");
    EXPECT_EQ(o2.bottomTitle, "Time of Day");
    EXPECT_EQ(o2.rightTitle, header.Comment.text());
    EXPECT_EQ(o2.xMin, 0);
    EXPECT_EQ(o2.xMax, 119);
    // The time labels are 1-based: x position 0 takes label 1, and position 5 takes label 6.
    EXPECT_EQ(o2.xLabels[0], SessionGraphArrays.GraphTimeLabels[1]);
    EXPECT_EQ(o2.xLabels[5], SessionGraphArrays.GraphTimeLabels[6]);
    EXPECT_EQ(test::GraphWindowTest::Legends(Chart(window, "O2")), QStringList{"Min"});
    EXPECT_EQ(Chart(window, "LEL")->drawnScene().leftTitle, "LEL Percent");
    // The TOX1 tooltip counts the 120 records as intervals, followed by the interval formatted
    // from 60.
    EXPECT_EQ(Chart(window, "TOX1")->toolTip(), "120 Intervals @ " + FormatMinutes(60).trimmed());
}

TEST_F(GraphWindow, AGasTheSessionDidNotLogIsGreyAndNotAvailable) {
    // Only O2, LEL and TOX1 are logged, so TOX2 has nothing to draw.
    LoadSession(VexaLiteModel, Logged::O2 | Logged::LEL | Logged::TOX1, test::RampRecords(20));
    MsgBoxRecorder boxes;
    frmVexaLiteGraphs& window = Open();
    const SessionChart* tox2 = Chart(window, "TOX2");
    // An undrawn graph shows a message in place of its series and holds no data sets.
    EXPECT_EQ(tox2->drawnScene().message, "TOX2 Graph Not Available");
    EXPECT_EQ(tox2->drawnScene().background, 7);
    EXPECT_TRUE(tox2->drawnScene().sets.empty());
    EXPECT_FALSE(window.GraphAvailable[GraphSlot::TOX2]);
    // Row 4 is TOX2, and all four menus leave it disabled.
    for (const char* menu : {"mnuRestoreItem", "mnuZoomItem", "mnuFullSizeItem", "mnuPrintItem"})
        EXPECT_FALSE(Item(window, QString("%1(4)").arg(menu))->isEnabled()) << menu;
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(GraphWindow, AHalvex3OfSixGasesHasTwoRowsOfThreeAlsoWithItsSeventhChannel) {
    // Runs once without and once with bit 0x20 in the logged mask, which the next lines tie to
    // HasSeventhSensor; the six tiles must match both times.
    for (const quint8 logged : {Logged::Halvex3All, quint8(Logged::Halvex3All | 0x20)}) {
        // The header is rebuilt on each pass so the first pass leaves nothing behind for the
        // second.
        header = test::MakeSession(Halvex3Model);
        LoadSession(Halvex3Model, logged, test::RampRecords(30));
        frmVexaLiteGraphs& window = Open();
        ASSERT_EQ(window.Session.HasSeventhSensor, (logged & 0x20) != 0);
        EXPECT_EQ(ShownCharts(window), (QStringList{"gra_O2", "gra_LEL", "gra_HC", "gra_TOX1", "gra_TOX2", "gra_TOX3"}));
        const int w = window.pic_Graphs->width(), h = window.pic_Graphs->height();
        for (int k = 0; k < 6; ++k)
            EXPECT_TRUE(Near(window.gra[std::size_t(k)]->geometry(), QRect(k % 3 * w / 3, k / 3 * h / 2, w / 3, h / 2)))
                << k << " " << logged;
        for (int row = 0; row < 6; ++row) EXPECT_TRUE(Item(window, QString("mnuZoomItem(%1)").arg(row))->isVisible());
        EXPECT_EQ(Item(window, "mnuZoomItem(4)")->text(), "SO2 &Graph");
        // Unloaded so the next pass's Open builds a new window for the new session.
        UnloadForm<frmVexaLiteGraphs>();
    }
}

// The O2 levels of a Vexa Lite become the ceiling and low lines, labelled
// with their values, on the rows of those values.
TEST_F(GraphWindow, TheO2CeilingLineLiesOnTheRowOf23_5) {
    // O2 levels are held in tenths, so 235 and 195 become 23.5 and 19.5 in the labels.
    header.O2HighAlarm = 235;
    header.O2LowAlarm = 195;
    std::vector<HVX3VLDataloggerRecord> records = test::RampRecords(60);
    // O2Max climbs one tenth per record, so the data crosses the ceiling and the axis range takes
    // in 23.5.
    for (std::size_t i = 0; i < records.size(); ++i) records[i].O2Max = qint32(195 + i);  // 19.5 .. 25.4 %
    LoadSession(VexaLiteModel, Logged::O2 | Logged::LEL, records);
    frmVexaLiteGraphs& window = Open();
    SessionChart* o2 = Chart(window, "O2");
    const ChartScene& scene = o2->drawnScene();
    EXPECT_EQ(scene.limits[0].label, "Ceiling Alarm (23.5)");
    EXPECT_EQ(scene.limits[1].label, "Low Alarm (19.5)");
    // Without 23.5 inside the axis range there is no pixel row to look for, so the pixel checks
    // stop here.
    ASSERT_LT(scene.yMin, 23.5);
    ASSERT_GT(scene.yMax, 23.5);

    const QImage image = test::ShownImage(*o2);
    const ChartLayout map = o2->layout();
    const QColor ceiling = ChartPaletteColour(12);
    // Counts ceiling-coloured pixels on row y across the right half of the plot, from its centre
    // to one pixel short of its right edge.
    const auto redInRow = [&](int y) {
        int count = 0;
        for (int x = int(map.plot().center().x()); x < int(map.plot().right()) - 1; ++x)
            count += image.pixelColor(x, y) == ceiling;
        return count;
    };
    // The pixel row of 23.5, mapped through the chart's layout and rounded.
    const int row = int(std::lround(map.deviceY(23.5)));
    // The line must cover more than a sixth of the plot's width within one row of 23.5, and be
    // absent six rows above and below, so it lies on that row and not merely near it.
    EXPECT_GT(std::max({redInRow(row - 1), redInRow(row), redInRow(row + 1)}), map.plot().width() / 6);
    EXPECT_EQ(redInRow(row - 6), 0);
    EXPECT_EQ(redInRow(row + 6), 0);
}

TEST_F(GraphWindow, AFailedDrawingIsReportedAndLeavesTheOtherGraphsDrawn) {
    LoadSession(VexaLiteModel, Logged::O2 | Logged::LEL | Logged::TOX1, test::RampRecords(20));
    // Only 10 of the 20 samples are left in the O2 peak series.
    SessionGraphArrays.GraphO2Peak.resize(10);  // an element the drawing needs is missing
    MsgBoxRecorder boxes;
    frmVexaLiteGraphs& window = Open();
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "O2 Graph Creation Error(Error: 9)");
    EXPECT_EQ(boxes.calls()[0].buttons, Mb::Critical);
    EXPECT_TRUE(boxes.calls()[0].prompt.startsWith("An error occurred drawing the O2 graph.  The graph WILL NOT be drawn."));
    // The message suggests drawing fewer data sets on the failing graph.
    EXPECT_TRUE(boxes.calls()[0].prompt.contains("HINT: Try reducing the number of datasets drawn on the O2 graph"));
    // The failed graph shows the not-available message and is marked unavailable, so printing it
    // is disabled.
    EXPECT_EQ(Chart(window, "O2")->drawnScene().message, "O2 Graph Not Available");
    EXPECT_FALSE(window.GraphAvailable[GraphSlot::O2]);
    EXPECT_FALSE(Item(window, "mnuPrintItem(0)")->isEnabled());
    // LEL is drawn in full despite the O2 failure.
    EXPECT_TRUE(window.GraphAvailable[GraphSlot::LEL]);
    EXPECT_FALSE(Chart(window, "LEL")->drawnScene().sets.empty());
    // The failure leaves the user's options as they were.
    EXPECT_EQ(GraphOptions.ShowO2Peak, DefaultGraphOptions().ShowO2Peak);
}

// Each drawing tells the summary how far it got, once per whole percent.
TEST_F(GraphWindow, ProgressGoesToTheSummaryOncePerWholePercent) {
    // 400 records give the drawing enough steps to pass every whole percent, so the test can count
    // 101 posts from 0 to 100.
    LoadSession(VexaLiteModel, Logged::O2, test::RampRecords(400));
    QStringList posted;
    // A copy of the Vexa Lite family whose ShowStatus records action and text as one string,
    // registered before Open so the window reports through it.
    GraphFamily family = *FindGraphFamily(VexaLiteModel);
    family.ShowStatus = [&posted](int action, const QString& text) { posted << QString::number(action) + text; };
    RegisterGraphFamily(VexaLiteModel, family);
    Open();
    // Restored right after Open, so later tests get the family as it was.
    test::RestoreFamilyRegistries();

    // 0 % (shown without digits) to 100 %, each once.
    const QStringList o2 = posted.filter("O2 Graph Complete, Please Wait...");
    EXPECT_EQ(o2.size(), 101);
    EXPECT_EQ(o2.first(), "10  % of O2 Graph Complete, Please Wait...");
    // Each post is the action number joined to its text, so 50 % reads "10  50%...".
    EXPECT_TRUE(o2.contains("10  50% of O2 Graph Complete, Please Wait..."));
    EXPECT_EQ(o2.last(), "10  100% of O2 Graph Complete, Please Wait...");
    EXPECT_TRUE(posted.contains("10 Preparing O2 Graph, Please Wait..."));
    EXPECT_TRUE(posted.contains("10 100% of O2 Graph Complete"));
    // The last post is action 20 with no text.
    EXPECT_EQ(posted.last(), "20");
}

// With every series of a gas switched off the graph still draws its peak,
// for that drawing only: the options stay as the user left them.
TEST_F(GraphWindow, AGasWithEverySeriesOffDrawsItsPeakAloneForThatDrawing) {
    // A ceiling level is set so its line could be shown; the check below finds it hidden.
    header.O2HighAlarm = 235;
    // The peak series of O2 and TOX1 are switched off in the saved options.
    SaveOptions([](GraphOptionsRecord& o) {
        o.ShowO2Peak = false;
        o.ShowTOX1Peak = false;
    });
    LoadSession(VexaLiteModel, Logged::O2 | Logged::TOX1, test::RampRecords(20));
    frmVexaLiteGraphs& window = Open();
    // Even with peak off, O2 shows its Min series and TOX1 its Peak, and the O2 ceiling line stays
    // hidden.
    EXPECT_EQ(Legends(Chart(window, "O2")), QStringList{"Min"});
    EXPECT_EQ(Legends(Chart(window, "TOX1")), QStringList{"Peak"});
    EXPECT_FALSE(Chart(window, "O2")->drawnScene().limits[0].shown);
    // The options remain as saved, with peak still off.
    EXPECT_FALSE(GraphOptions.ShowO2Peak);
    EXPECT_FALSE(GraphOptions.ShowTOX1Peak);
}

TEST_F(GraphWindow, TheSeriesOfTheOptionsInTheirOrderAndTheTWALevelOnlyWhereThereIsOne) {
    // A level of 50 becomes a TWA line at 5.0, in tenths like the O2 levels.
    header.TOX1TWAAlarm = 50;
    header.TOX2TWAAlarm = 0;  // no level: no line
    SaveOptions([](GraphOptionsRecord& o) {
        // All six extra TOX1 series are switched on, both temperatures among them.
        o.ShowTOX1TWA = o.ShowTOX1Average = o.ShowTOX1Min = true;
        o.ShowTOX1FahrenheitTemperature = o.ShowTOX1CelsiusTemperature = o.ShowTOX1Voltage = true;
        o.ShowTOX2TWA = true;
    });
    LoadSession(VexaLiteModel, Logged::TOX1 | Logged::TOX2, test::RampRecords(20));
    frmVexaLiteGraphs& window = Open();
    // No minimum logged; one temperature, in Fahrenheit.
    EXPECT_EQ(Legends(Chart(window, "TOX1")), (QStringList{"Peak", "TWA", "Twa Alarm", "Avg", QString("\u00B0F"), "V"}));
    // Set 2 is the TWA alarm line, third in the legend; its first and last points are both 5.0, so
    // the line is flat.
    const ChartSet& twaLine = Chart(window, "TOX1")->drawnScene().sets[2];
    EXPECT_EQ(twaLine.points.front().value, 5.0f);
    EXPECT_EQ(twaLine.points.back().value, 5.0f);
    // Set 4 is the Fahrenheit series, starting at 72.
    EXPECT_EQ(Chart(window, "TOX1")->drawnScene().sets[4].points.front().value, 72.0f);
    // TOX2 gets its TWA series but no alarm line, since its level is 0.
    EXPECT_EQ(Legends(Chart(window, "TOX2")), (QStringList{"Peak", "TWA"}));
}

// Methane, HC by volume and a hundredths sensor: series, axis and lines
// share each gas's units.
TEST_F(GraphWindow, EachGasShowsItsSeriesAxisAndLinesInItsOwnUnits) {
    header = test::MakeSession(Halvex3Model);
    // Bit 0x20 of the combustible sensor's options makes that channel read methane, as the CH4
    // headings below show.
    header.SensorOptions[1] |= 0x20;  // the combustible channel reads methane
    header.LELCeilingAlarm = 500;     // 2.5 % by volume
    header.HCCeilingAlarm = 500;      // 5000 ppm
    // With this serial, TOX1 reads in hundredths, as the values below show: 125 becomes 1.25 and
    // 350 becomes 3.5.
    header.TOX1SerialNumber = "T1X001";
    header.TOX1CeilingAlarm = 350;  // 3.50 ppm
    SaveOptions([](GraphOptionsRecord& o) { o.ViewHCDataByVolume = true; });
    std::vector<HVX3VLDataloggerRecord> records = test::RampRecords(20);
    // Every record has the same peak, so the first point of each series shows its unit conversion.
    for (HVX3VLDataloggerRecord& r : records) r.LELPeak = 300, r.HCPeak = 100, r.TOX1Peak = 125;
    LoadSession(Halvex3Model, Logged::Halvex3All, records);
    frmVexaLiteGraphs& window = Open();

    const ChartScene& lel = Chart(window, "LEL")->drawnScene();
    EXPECT_EQ(lel.title.section('\n', 0, 0), "CH4");
    EXPECT_EQ(lel.leftTitle, "%CH4 by Volume");
    // The factor that takes the 500 ceiling to 2.5 takes a peak of 300 to 1.5 % CH4.
    EXPECT_EQ(lel.sets[0].points[0].value, 1.5f);
    EXPECT_EQ(lel.limits[0].label, "Ceiling Alarm (2.5)");
    // The zoom menu follows the gas, so row 1 reads CH4.
    EXPECT_EQ(Item(window, "mnuZoomItem(1)")->text(), "&CH4 Graph");

    const ChartScene& hc = Chart(window, "HC")->drawnScene();
    EXPECT_EQ(hc.leftTitle, "% by Volume");
    // By volume, 5000 ppm is 0.5 %, so a peak of 100 becomes 0.1 and the axis stays at or below 1.
    EXPECT_EQ(hc.sets[0].points[0].value, 0.1f);
    EXPECT_EQ(hc.limits[0].label, "Ceiling Alarm (0.5)");
    EXPECT_LE(hc.yMax, 1);

    const ChartScene& tox1 = Chart(window, "TOX1")->drawnScene();
    EXPECT_EQ(tox1.sets[0].points[0].value, 1.25f);
    EXPECT_EQ(tox1.limits[0].label, "Ceiling Alarm (3.5)");
    EXPECT_EQ(tox1.yMin, 1);  // 1.25 padded by 5 % and 0.1
    EXPECT_FALSE(tox1.limits[1].shown);  // the STEL line waits for the STEL series
}

// A session too long for its series is drawn from one point per three
// samples, each keeping its window's peak.
TEST_F(GraphWindow, ALongSessionIsThinnedWithoutLosingAPeak) {
    // The session is loaded with 20 records, then its arrays are replaced with 30 001 samples.
    LoadSession(VexaLiteModel, Logged::O2, test::RampRecords(20));
    SaveOptions([](GraphOptionsRecord& o) {
        o.ShowO2MaxData = o.ShowO2Average = o.ShowO2FahrenheitTemperature = o.ShowO2Voltage = true;
    });
    // 30 001 samples of five series pass the chart's limit.
    GraphArrays& a = SessionGraphArrays;
    const int n = 30001;
    // The arrays run from index 1 to n, so index n = 30001 must be valid; index 0 is left
    // unfilled.
    SizeGraphPointArrays(a, n);
    for (std::vector<double>* series : {&a.GraphO2Peak, &a.GraphO2Max, &a.GraphO2Avg}) SizeGraphSeries(*series, n);
    for (int i = 1; i <= n; ++i) {
        a.GraphO2Peak[std::size_t(i)] = a.GraphO2Max[std::size_t(i)] = a.GraphO2Avg[std::size_t(i)] = 20.9;
        a.GraphTempF[std::size_t(i)] = a.GraphTempC[std::size_t(i)] = a.GraphBattery[std::size_t(i)] = "1.0";
    }
    // Points are taken three samples at a time from sample 1: point k covers samples 3k+1 to 3k+3,
    // so sample 6 closes point 1, and sample 30001 alone makes point 10000.
    a.GraphO2Peak[6] = 17.0;   // a low on the closing sample of a window
    a.GraphO2Max[30001] = 23;  // a high alone in the last window
    frmVexaLiteGraphs& window = Open();
    // 30001 samples in windows of three give 10000 full windows plus one single-sample window:
    // 10001 points, with x from 0 to 10000.
    EXPECT_TRUE(window.GraphDecimated[GraphSlot::O2]);
    EXPECT_EQ(window.GraphPointsDrawn[GraphSlot::O2], 10001);
    const ChartScene& scene = Chart(window, "O2")->drawnScene();
    ASSERT_EQ(scene.sets.size(), 5u);
    EXPECT_EQ(scene.sets[0].points.size(), 10001u);
    EXPECT_EQ(scene.xMax, 10000);
    // Point 1 keeps 17.0 although samples 4 and 5 are 20.9, so each window keeps its extreme, not
    // its first sample.
    EXPECT_EQ(scene.sets[0].points[1].value, 17.0f);
    EXPECT_EQ(scene.sets[1].points[10000].value, 23.0f);
    // The axis widens to show both kept extremes.
    EXPECT_LE(scene.yMin, 17);
    EXPECT_GE(scene.yMax, 23);
}

TEST_F(GraphWindow, OptionsChangedThroughTheGraphMenuRedrawEveryGraph) {
    LoadSession(VexaLiteModel, Logged::O2 | Logged::TOX1, test::RampRecords(20));
    frmVexaLiteGraphs& window = Open();
    ASSERT_EQ(Legends(Chart(window, "O2")), QStringList{"Min"});
    int shown = 0;
    // Answers the options dialog by ticking the O2 average and pressing CB(0), counting how often
    // the dialog is shown.
    test::ModalResponderScope modal([&shown](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmGraphOptions");
        ++shown;
        dialog.findChild<QCheckBox*>("chk_O2_Average")->setChecked(true);
        dialog.findChild<QPushButton*>("CB(0)")->click();
        return 0;
    });
    // Item 8 of the graph menu opens the options.
    Item(window, "mnuGraphItem(8)")->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Legends(Chart(window, "O2")), (QStringList{"Min", "Avg"}));
    // Accepted options are written to the ini file, and the change flag is cleared once the redraw
    // is done.
    EXPECT_FALSE(GraphOptions.Changed);
    EXPECT_TRUE(app.read("Fenlor.ini").contains("ShowO2Average=True"));
}

TEST_F(GraphWindow, CancelledOptionsRedrawNothing) {
    LoadSession(VexaLiteModel, Logged::O2, test::RampRecords(20));
    frmVexaLiteGraphs& window = Open();
    test::ModalResponderScope modal([](QDialog& dialog) {
        dialog.findChild<QCheckBox*>("chk_O2_Average")->setChecked(true);
        // CB(1) closes the dialog without keeping the tick, so the O2 legend stays Min alone.
        dialog.findChild<QPushButton*>("CB(1)")->click();
        return 0;
    });
    Item(window, "mnuGraphItem(8)")->trigger();
    EXPECT_EQ(Legends(Chart(window, "O2")), QStringList{"Min"});
}

// Which commands each command leaves offered.
TEST_F(GraphWindow, ZoomFullSizeAndRestoreSetTheMenusAsTheyGo) {
    LoadSession(VexaLiteModel, Logged::O2 | Logged::LEL | Logged::TOX1, test::RampRecords(20));
    frmVexaLiteGraphs& window = Open();
    const auto enabled = [&](const QString& name) { return Item(window, name)->isEnabled(); };

    // Zooming LEL arms its zoom and offers Restore for row 1 and item 0 of the graph menu; Restore
    // for row 6 stays off.
    Item(window, "mnuZoomItem(1)")->trigger();
    EXPECT_TRUE(Chart(window, "LEL")->zoomArmed());
    EXPECT_TRUE(enabled("mnuGraphItem(0)"));
    EXPECT_FALSE(enabled("mnuZoomItem(1)"));
    EXPECT_TRUE(enabled("mnuRestoreItem(1)"));
    EXPECT_FALSE(enabled("mnuRestoreItem(6)"));

    // Row 3 full size is stored as FullSizeGraph 4, the row plus one; TOX1 fills the graph area
    // and the other tiles hide.
    Item(window, "mnuFullSizeItem(3)")->trigger();
    EXPECT_EQ(window.FullSizeGraph, 4);
    EXPECT_EQ(Chart(window, "TOX1")->geometry(), window.pic_Graphs->rect());
    EXPECT_TRUE(Chart(window, "O2")->isHidden());
    EXPECT_FALSE(enabled("mnuGraphItem(2)"));
    EXPECT_TRUE(enabled("mnuGraphItem(6)"));
    EXPECT_TRUE(enabled("mnuRestoreItem(3)"));
    EXPECT_TRUE(enabled("mnuZoomItem(3)"));
    EXPECT_FALSE(enabled("mnuZoomItem(0)"));

    // Restoring the full-size graph shows the tiles again and turns off saving through item 6.
    Item(window, "mnuRestoreItem(3)")->trigger();
    EXPECT_FALSE(Chart(window, "O2")->isHidden());
    EXPECT_FALSE(enabled("mnuRestoreItem(3)"));
    EXPECT_TRUE(enabled("mnuRestoreItem(1)"));  // the LEL zoom is still to restore
    EXPECT_TRUE(enabled("mnuGraphItem(0)"));
    EXPECT_TRUE(enabled("mnuGraphItem(2)"));
    EXPECT_FALSE(enabled("mnuGraphItem(6)"));
    for (int row : {0, 1, 3}) EXPECT_TRUE(enabled(QString("mnuZoomItem(%1)").arg(row))) << row;
    // TOX2 was never drawn, so it stays out of zoom and full size after the restore as well.
    EXPECT_FALSE(enabled("mnuZoomItem(4)"));  // TOX2 was not drawn
    EXPECT_FALSE(enabled("mnuFullSizeItem(4)"));

    // Ending the last zoom disables item 0.
    Item(window, "mnuRestoreItem(1)")->trigger();
    EXPECT_FALSE(window.Zoomed[GraphSlot::LEL]);
    EXPECT_FALSE(enabled("mnuGraphItem(0)"));
    // The graph shown full size last is still the one to save, but saving waits for the next full size.
    EXPECT_EQ(window.FullSizeGraph, 4);
    EXPECT_FALSE(enabled("mnuGraphItem(6)"));
}

TEST_F(GraphWindow, OpeningTheGraphMenuEndsAZoomThatWasNeverDrawn) {
    LoadSession(VexaLiteModel, Logged::O2 | Logged::LEL, test::RampRecords(20));
    frmVexaLiteGraphs& window = Open();
    // Arms a zoom on O2 that the user never draws.
    Item(window, "mnuZoomItem(0)")->trigger();
    ASSERT_TRUE(Chart(window, "O2")->zoomArmed());
    // Emitting aboutToShow acts as opening the Graph menu, which disarms the pending zoom and
    // withdraws its Restore offers.
    emit window.mnuGraph->aboutToShow();
    EXPECT_FALSE(Chart(window, "O2")->zoomArmed());
    EXPECT_FALSE(window.Zoomed[GraphSlot::O2]);
    EXPECT_FALSE(Item(window, "mnuRestoreItem(0)")->isEnabled());
    EXPECT_FALSE(Item(window, "mnuGraphItem(0)")->isEnabled());
}

TEST_F(GraphWindow, ExitGraphClosesTheWindow) {
    LoadSession(VexaLiteModel, Logged::O2, test::RampRecords(20));
    frmVexaLiteGraphs& window = Open();
    // Item 10, Exit Graph, unloads the window and hides it.
    Item(window, "mnuGraphItem(10)")->trigger();
    EXPECT_FALSE(IsLoaded<frmVexaLiteGraphs>());
    EXPECT_FALSE(window.isVisible());
}

// A model with one sensor shows it as the TOX1 graph over the whole window,
// ready to save from the start.
TEST_F(GraphWindow, ASingleSensorModelShowsOneGraphReadyToSave) {
    LoadSession(VexaLiteModel, Logged::TOX1, test::RampRecords(20));
    // Type 9 is given the Vexa Lite family and made the current instrument, so the window opens as
    // that model.
    constexpr int KiroPro = 9;
    GraphFamily family = *FindGraphFamily(VexaLiteModel);
    RegisterGraphFamily(KiroPro, family);
    CurrentInstrumentType = KiroPro;
    // STEL and voltage are switched on in the saved options.
    SaveOptions([](GraphOptionsRecord& o) { o.ShowTOX1STEL = o.ShowTOX1Voltage = true; });
    frmVexaLiteGraphs& window = Open();
    // The single graph fills the whole area and is already the full-size graph, 4 for TOX1 (row 3
    // plus one), so saving is enabled at once.
    EXPECT_EQ(Chart(window, "TOX1")->geometry(), window.pic_Graphs->rect());
    EXPECT_FALSE(Item(window, "mnuGraphItem(2)")->isEnabled());
    EXPECT_TRUE(Item(window, "mnuGraphItem(6)")->isEnabled());
    EXPECT_EQ(window.FullSizeGraph, 4);
    // A one-sensor model offers no all-graphs print and no O2 zoom.
    EXPECT_FALSE(Item(window, "mnuPrintItem(6)")->isVisible());
    EXPECT_FALSE(Item(window, "mnuZoomItem(0)")->isVisible());
    EXPECT_TRUE(window.windowTitle().startsWith("KiroPro/Ltd "));
    // The model has no STEL or battery series: off for this window only.
    EXPECT_EQ(Legends(Chart(window, "TOX1")), QStringList{"Peak"});
    EXPECT_TRUE(GraphOptions.ShowTOX1STEL);
    // The window and the registered family are cleared so type 9 does not carry into later tests.
    UnloadForm<frmVexaLiteGraphs>();
    test::RestoreFamilyRegistries();
}

}  // namespace
