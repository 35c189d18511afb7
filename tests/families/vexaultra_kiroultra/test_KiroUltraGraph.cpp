// The Kiro Ultra graph: the loader's arrays, the Y axis, and the window
// offscreen over sessions built by hand: what it draws, zoom, pictures,
// print, a drawing failure, the comment and the options.
#include "core/Global.h"
#include "core/GraphOptions.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/vexaultra_kiroultra/KiroUltra_Graph.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "families/vexaultra_kiroultra/KiroUltra_Summary.h"
#include "graphs/SessionChart.h"
#include "graphs/frmGraphDescription.h"
#include "graphs/frmGraphOptions.h"
#include "graphs/frmKIROGraph.h"
#include "platform/Forms.h"
#include "reports/ReportTestSupport.h"
#include "support/Responders.h"
#include "views/SessionViews.h"
#include "views/frmVexaSummary.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>

namespace fenlor {
namespace {

constexpr double Noon2024 = 1704067200.0 + 12 * 3600;  // 1 January 2024, 12:00:00

// A processed session of `readings` (tenths) a minute, stopping at noon.
KUSession MakeSession(std::vector<qint32> readings, const KUHeaderData& header) {
    std::vector<KUSession> sessions(1);
    sessions[0].Samples = std::move(readings);
    sessions[0].Interval = 60;
    // The last reading falls on Noon2024, so a session of n one-minute readings starts n - 1
    // minutes before noon: twenty readings start at 11:41:00.
    sessions[0].StopTime = Noon2024;
    // KU_ProcessSessionData takes a vector of sessions, so the one session is wrapped and taken
    // back out; the tests then read fields it fills, such as PeakStel.
    KU_ProcessSessionData(sessions, header);
    return sessions[0];
}

// Alarms are in tenths: a ceiling of 35.0, a STEL level of 50.0 and a TWA level of 25.0.
// OptionFlags 1 is the one-decimal option the loader tests switch on and off.
KUHeaderData Header(bool oneDecimal) {
    KUHeaderData h;
    h.OptionFlags = oneDecimal ? 1 : 0;
    h.CeilingAlarm = 350;
    h.StelAlarm = 500;
    h.TwaAlarm = 250;
    return h;
}

// Ramp(20, 10) gives 0, 10, ..., 190 tenths, which is 0.0 to 19.0 ppm with one decimal.
std::vector<qint32> Ramp(int n, int step = 1) {
    std::vector<qint32> values;
    for (int i = 0; i < n; ++i) values.push_back(i * step);
    return values;
}

// ---- The loader -----------------------------------------------------------------------

TEST(KiroUltraGraphArrays, ValuesAreScaledAfterNoReadingIsDecided) {
    KUSession s = MakeSession({125, -990, 0}, Header(true));
    // StelValues is replaced after processing with a not-computed mark, a positive value and a
    // small negative one. The arrays are indexed from 1, so StelValues[0] lands in
    // GraphTOX1STEL[1].
    s.StelValues = {KUNotComputed, 125, -5};
    struct Case {
        bool oneDecimal;
        double peak1, stel2, stel3;
    };
    // With one decimal, tenths are divided by ten. Without it they are rounded to whole units away
    // from zero: 125 becomes 13 and -5 becomes -1.
    const Case cases[] = {{true, 12.5, 12.5, -0.5}, {false, 13, 13, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oneDecimal);
        const GraphArrays a = KU_BuildGraphArrays(s, Header(c.oneDecimal), true, true);
        ASSERT_EQ(a.PointCount, 3);
        EXPECT_EQ(a.GraphTOX1Peak[1], c.peak1);
        EXPECT_EQ(a.GraphTOX1Peak[2], GraphNoReading);  // the fault floor, not -99
        EXPECT_EQ(a.GraphTOX1STEL[1], GraphNoReading);  // -999 never becomes -100 or -99.9
        EXPECT_EQ(a.GraphTOX1STEL[2], c.stel2);
        EXPECT_EQ(a.GraphTOX1STEL[3], c.stel3);
    }
}

TEST(KiroUltraGraphArrays, ExtremesTakeOnlyReadingsOfTheSeriesShown) {
    std::vector<qint32> readings = Ramp(20, 10);  // 0.0 .. 19.0 ppm, 20 minutes
    // A fault code at minute 6, which must not pull the minimum below 0.
    readings[5] = -990;
    const KUSession s = MakeSession(readings, Header(true));
    // The session is long enough to carry a STEL, so the allSeries call also brings STEL values
    // into the extremes; the test expects them to stay within 0..19.
    ASSERT_NE(s.PeakStel, KUNotComputed);
    const GraphArrays peakOnly = KU_BuildGraphArrays(s, Header(true), false, false);
    EXPECT_EQ(peakOnly.GraphTOX1PeakMin, 0);
    EXPECT_EQ(peakOnly.GraphTOX1PeakMax, 19);
    // The last point lies at the stop time, one minute apart.
    EXPECT_EQ(peakOnly.GraphSampleTime[20], 12 * 3600);
    EXPECT_EQ(peakOnly.GraphSampleTime[1], 12 * 3600 - 19 * 60);
    // The time labels are indexed from 1 as well, and label 6 falls at the stop time.
    EXPECT_EQ(peakOnly.GraphTimeLabels[6], "12:00:00");
    const GraphArrays allSeries = KU_BuildGraphArrays(s, Header(true), true, true);
    EXPECT_EQ(allSeries.GraphTOX1PeakMin, 0);
    EXPECT_EQ(allSeries.GraphTOX1PeakMax, 19);
    // An Ozvi Ultra logs no STEL: its STEL never reaches the extremes.
    KUHeaderData o2 = Header(true);
    o2.TwaAlarm = KUO2TwaMark;
    KUSession low = s;
    // A STEL of -50.0 at every point would set the minimum if it were counted. The minimum staying
    // at 0 shows that the oxygen header's STEL is skipped.
    low.StelValues.assign(low.Samples.size(), -500);
    EXPECT_EQ(KU_BuildGraphArrays(low, o2, true, true).GraphTOX1PeakMin, 0);
}

// ---- The Y axis ---------------------------------------------------------------------

TEST(KiroUltraGraphAxis, EndsArePaddedAndTicksFitTheSpan) {
    // Builds the readings' range from a lowest and a highest value, as the loader's extremes would
    // give it.
    const auto range = [](double low, double high) {
        ReadingRange r;
        r.add(low);
        r.add(high);
        return r;
    };
    // NaN as the request's last field means no alarm level is given.
    const double none = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        // As the cases use them, the request's fields are: the user's own axis switch with its
        // max, min and ticks; whether to scale to the highest point rather than the alarm level;
        // the readings' range; and the alarm level.
        KiroAxisRequest request;
        double max, min;
        int ticks;
    };
    // An alarm setting without a level falls back to the readings and gives the same 45 as the
    // highest-point case. An upside-down user axis (max below min) is ignored in favour of the
    // automatic one. Any range is clamped to -32768..32767.
    const Case cases[] = {
        {"highest point 0..37", {false, 0, 0, 0, true, range(0, 37), none}, 45, 0, 15},
        {"all readings 0", {false, 0, 0, 0, true, range(0, 0), none}, 5, 0, 5},
        {"nothing drawn", {false, 0, 0, 0, true, ReadingRange(), none}, 1, 0, 5},
        {"alarm level 50 over readings 0..20", {false, 0, 0, 0, false, range(0, 20), 50}, 60, 0, 15},
        {"alarm setting without a level", {false, 0, 0, 0, false, range(0, 37), none}, 45, 0, 15},
        {"the user's axis", {true, 80, 10, 7, true, range(0, 37), none}, 80, 10, 7},
        {"the user's axis upside down", {true, 10, 80, 7, true, range(0, 37), none}, 45, 0, 15},
        {"a span of 300", {false, 0, 0, 0, true, range(0, 286), none}, 330, 0, 30},
        {"beyond 16 bits", {false, 0, 0, 0, true, range(-1e9, 1e9), none}, 32767, -32768, 30},
    };
    for (const Case& c : cases) {
        const AxisScale scale = KiroGraphAxis(c.request);
        EXPECT_EQ(scale.max, c.max) << c.what;
        EXPECT_EQ(scale.min, c.min) << c.what;
        EXPECT_EQ(scale.ticks, c.ticks) << c.what;
        // Whatever the input, even an empty range, the min stays below the max.
        EXPECT_LT(scale.min, scale.max) << c.what;
    }
}

// ---- The window ------------------------------------------------------------------------

class KiroUltraGraphWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadEnglishTables();
        // The application paths point into the temporary folder, so the ini file SaveOptions
        // writes goes there.
        AppDir = app.path() + "/";
        IniPath = app.file("Fenlor.ini");
        WriteDirectory = app.path() + "/";
        GraphOptions = DefaultGraphOptions();
        // The instrument type is set to the Kiro model before any window opens.
        CurrentInstrumentType = KUModelCode;
        CurrentSessionIndex = 0;
    }
    void TearDown() override {
        // Every global the tests touch is reset here, so one test's session, arrays or options
        // cannot carry into the next.
        window.reset();
        KUSessions.clear();
        KUHeader = KUHeaderData{};
        CurrentInstrumentType = 0;
        SessionGraphArrays = GraphArrays();
        GraphOptions = DefaultGraphOptions();
    }

    void SaveOptions(const std::function<void(GraphOptionsRecord&)>& change) {
        // Changes the options held in memory and writes them to the ini file; a failed write stops
        // the test.
        change(GraphOptions);
        ASSERT_TRUE(WriteIniFile());
    }

    // The session in memory, its arrays loaded, and the window over it.
    frmKIROGraph& Open(const KUSession& session, const KUHeaderData& header = Header(true)) {
        KUHeader = header;
        KU_NoteModel(header);
        // Each call replaces the session list with this one session, and make_unique below
        // destroys any earlier window.
        KUSessions = {session};
        GasNameTOX1 = "CO";
        {
            // Catches message boxes while the arrays load; the load itself must succeed.
            test::MsgBoxRecorder quiet;
            EXPECT_TRUE(KU_LoadGraphArrays(session));
        }
        // The window takes a function that builds its details. The serial, session and interval
        // captions set here are the ones the title and tooltip checks expect, including their
        // leading spaces.
        window = std::make_unique<frmKIROGraph>([] {
            KiroGraphDetails d = KU_GraphDetails();
            d.SerialCaption = " 4321";
            d.SessionCaption = "Session 1 of 1";
            d.IntervalText = " 1 min";
            return d;
        });
        window->show();
        QApplication::processEvents();
        return *window;
    }
    // The chart's last drawn scene, which the tests inspect instead of pixels.
    const ChartScene& Drawn() const { return window->gra_Graph1->drawnScene(); }
    QStringList Legends() const {
        QStringList legends;
        for (const ChartSet& set : Drawn().sets) legends << set.legend;
        return legends;
    }

    test::TempAppDir app;
    std::unique_ptr<frmKIROGraph> window;
};

TEST_F(KiroUltraGraphWindow, TheSeriesAndLinesFollowTheOptionsAndWhatWasLogged) {
    // Twenty minutes: peaks, averages and a STEL; no TWA under an hour.
    const KUSession logged = MakeSession(Ramp(20, 10), Header(true));
    struct Case {
        const char* what;
        bool peak, average, stel, twa;
        QStringList legends;
        bool ceilingLine, stelLine;
    };
    // TWA is asked for in "all on" but gets no legend, the session being under an hour. The
    // ceiling line follows the peak and the STEL line follows STEL.
    const Case cases[] = {
        {"all on", true, true, true, true, {"Peak", "Avg", "STEL"}, true, true},
        {"all off", false, false, false, false, {}, false, false},
        {"STEL on, peak off", false, false, true, false, {"STEL"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveOptions([&](GraphOptionsRecord& o) {
            o.ShowTOX1Peak = c.peak;
            o.ShowTOX1Average = c.average;
            o.ShowTOX1STEL = c.stel;
            o.ShowTOX1TWA = c.twa;
        });
        Open(logged);
        EXPECT_EQ(Legends(), c.legends);
        EXPECT_EQ(Drawn().limits[0].shown, c.ceilingLine);
        EXPECT_EQ(Drawn().limits[1].shown, c.stelLine);
        EXPECT_EQ(Drawn().leftTitle, "ppm");
        EXPECT_EQ(window->windowTitle(), "Kiro Ultra Graph - Session 1 of 1");
        EXPECT_TRUE(Drawn().title.startsWith("CO - Serial #:  4321  Session 1 of 1")) << Drawn().title.toStdString();
        // The tooltip is built from the point count and the interval caption: 20 readings at " 1
        // min".
        EXPECT_EQ(window->gra_Graph1->toolTip(), "20 Intervals @ 1 min");
    }

    // STEL switched on for a session too short to log one, peak off: no line at all.
    const KUSession shortOne = MakeSession(Ramp(10, 10), Header(true));
    SaveOptions([](GraphOptionsRecord& o) {
        o.ShowTOX1Peak = false;
        o.ShowTOX1STEL = true;
    });
    // Ten minutes carry no STEL, so asking for it draws neither the series nor its alarm line.
    Open(shortOne);
    EXPECT_TRUE(Legends().isEmpty());
    EXPECT_FALSE(Drawn().limits[0].shown);
    EXPECT_FALSE(Drawn().limits[1].shown);
}

TEST_F(KiroUltraGraphWindow, AnOzviUltraDrawsItsPeakInPercentAgainstItsHighAlarm) {
    KUHeaderData o2 = Header(true);
    o2.TwaAlarm = KUO2TwaMark;
    // The oxygen header keeps its high alarm in StelAlarm and its low alarm in CeilingAlarm.
    o2.StelAlarm = 235;    // high
    o2.CeilingAlarm = 195;  // low
    SaveOptions([](GraphOptionsRecord& o) { o.ShowTOX1Average = o.ShowTOX1STEL = o.ShowTOX1TWA = true; });
    // Seventy minutes of 209 tenths, which is 20.9 %. Average, STEL and TWA are switched on, yet
    // only the peak is drawn.
    Open(MakeSession(std::vector<qint32>(70, 209), o2), o2);
    EXPECT_EQ(Legends(), QStringList{"Peak"});
    EXPECT_EQ(Drawn().leftTitle, "%");
    ASSERT_TRUE(Drawn().limits[0].shown);
    // The high alarm, 235 tenths, is drawn as the ceiling line at 23.5, while the STEL line stays
    // hidden.
    EXPECT_EQ(Drawn().limits[0].value, 23.5);
    EXPECT_EQ(Drawn().limits[0].label, "Ceiling Alarm");
    EXPECT_FALSE(Drawn().limits[1].shown);
    EXPECT_EQ(window->windowTitle(), "Ozvi Ultra Graph - Session 1 of 1");
    EXPECT_TRUE(Drawn().title.startsWith("O2 - ")) << Drawn().title.toStdString();
}

TEST_F(KiroUltraGraphWindow, SixThousandValuesAreDrawnWholeAndOneMoreIsThinned) {
    SaveOptions([](GraphOptionsRecord& o) { o.ShowTOX1Average = true; });  // peak and average: c = 2
    struct Case {
        int n;
        bool decimated;
        int points;
    };
    // Two series of 3000 readings make 6000 values and are drawn whole. 3001 readings make 6002,
    // which crosses the limit and thins the drawing to 1001 points.
    for (const Case& c : {Case{3000, false, 3000}, Case{3001, true, 1001}}) {
        SCOPED_TRACE(c.n);
        std::vector<qint32> readings(std::size_t(c.n), 10);
        readings[std::size_t(c.n) - 2] = 900;  // a peak near the end is never thinned away
        Open(MakeSession(readings, Header(false)));
        EXPECT_EQ(window->KUGraphDecimated, c.decimated);
        EXPECT_EQ(window->GraphPointsDrawn, c.points);
        ASSERT_EQ(Drawn().sets.size(), 2u);
        float highest = 0;
        for (const ChartPoint& p : Drawn().sets[0].points) highest = std::max(highest, p.value);
        // Without the decimal option, 900 tenths is drawn as 90, and it must survive the thinning.
        EXPECT_EQ(highest, 90.0f);
        EXPECT_EQ(Drawn().sets[0].points.size(), std::size_t(c.points));
    }
}

TEST_F(KiroUltraGraphWindow, WhatWasNotLoggedLeavesAGapInEveryLine) {
    SaveOptions([](GraphOptionsRecord& o) { o.ShowTOX1STEL = true; });
    std::vector<qint32> readings = Ramp(30, 10);
    readings[20] = -990;  // a fault code, not gas
    Open(MakeSession(readings, Header(false)));
    ASSERT_EQ(Legends(), (QStringList{"Peak", "STEL"}));
    const std::vector<ChartPoint>& peaks = Drawn().sets[0].points;
    const std::vector<ChartPoint>& stels = Drawn().sets[1].points;
    // Only the faulty point is excluded; its neighbour is drawn.
    EXPECT_TRUE(peaks[20].excluded);
    EXPECT_FALSE(peaks[19].excluded);
    // The first quarter-hour has no STEL: left out, not a dive to -100.
    EXPECT_TRUE(stels.front().excluded);
    EXPECT_FALSE(stels.back().excluded);
    // Neither the fault code nor the missing STEL drags the axis below zero.
    EXPECT_GE(Drawn().yMin, 0);
}

TEST_F(KiroUltraGraphWindow, TheAlarmAxisTakesOnlyTheLevelsOfSeriesLogged) {
    SaveOptions([](GraphOptionsRecord& o) {
        // With HighPoint off, the axis is scaled to the alarm levels instead of the highest
        // reading: 35.0 gives 45 and 50.0 gives 60, as in the axis table.
        o.HighPoint = false;
        o.ShowTOX1STEL = true;
    });
    // Ten minutes log no STEL, so its 50.0 level does not raise the axis
    // above the 35.0 ceiling; twenty minutes do.
    struct Case {
        int minutes;
        double max;
    };
    for (const Case& c : {Case{10, 45}, Case{20, 60}}) {
        SCOPED_TRACE(c.minutes);
        Open(MakeSession(Ramp(c.minutes, 10), Header(true)));
        EXPECT_EQ(window->GraphYMax, c.max);
        EXPECT_EQ(window->GraphYMin, 0);
        EXPECT_EQ(window->GraphYTicks, 15);
    }
}

TEST_F(KiroUltraGraphWindow, ZoomOnAThinnedSessionKeepsItsLabelsWithinTheSession) {
    SaveOptions([](GraphOptionsRecord& o) { o.ShowTOX1Average = true; });
    // 3017 readings in two series cross the thinning limit.
    Open(MakeSession(std::vector<qint32>(3017, 10), Header(true)));
    ASSERT_TRUE(window->KUGraphDecimated);
    // Menu item 0 arms the zoom and enables item 1, which undoes it.
    window->mnuGraphItem[0]->trigger();
    EXPECT_TRUE(window->mnuGraphItem[0]->isChecked());
    EXPECT_TRUE(window->mnuGraphItem[1]->isEnabled());
    SessionChart* chart = window->gra_Graph1;
    ASSERT_TRUE(chart->zoomArmed());
    // A band from point 500 to well past the last point.
    emit chart->pressed(10, 10, 500, 20);
    // The release lies past the last drawn point, so the band's right edge is held at
    // GraphPointsDrawn - 1, while point 500 on the left lands at 499.
    emit chart->released(200, 200, 5000, 0);
    const ChartScene& zoomed = Drawn();
    EXPECT_EQ(zoomed.xMin, 499);
    EXPECT_EQ(zoomed.xMax, window->GraphPointsDrawn - 1);
    // The last label is the session's stop: sample 3017 at noon.
    EXPECT_EQ(zoomed.xLabels[5], "12:00:00");
    // The band's values, 20 and 0, set the zoomed Y axis to 20 with 5 ticks.
    EXPECT_EQ(zoomed.yMax, 20);
    EXPECT_EQ(zoomed.yTicks, 5);
    // Item 1 restores the full view, then disables itself and unchecks the zoom.
    window->mnuGraphItem[1]->trigger();
    EXPECT_EQ(Drawn().xMin, 0);
    EXPECT_EQ(Drawn().xLabels[5], SessionGraphArrays.GraphTimeLabels[6]);
    EXPECT_FALSE(window->mnuGraphItem[1]->isEnabled());
    EXPECT_FALSE(window->mnuGraphItem[0]->isChecked());
}

TEST_F(KiroUltraGraphWindow, PicturesAreSavedByTheirEndingAndOthersRefused) {
    Open(MakeSession(Ramp(20, 10), Header(true)));
    struct Case {
        const char* name;
        QByteArray start;  // the file's first bytes; empty: nothing written
    };
    // The file name's ending picks the format. ".jpg" is not one of the endings, so it brings the
    // UITexts[608] message and nothing is written.
    const Case cases[] = {{"graph.bmp", "BM"},
                          {"graph.wmf", QByteArray::fromHex("d7cdc69a")},
                          {"graph.svg", "<?xml"},
                          {"x.jpg", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MsgBoxRecorder boxes;
        // The file dialog answers with a path in the temporary folder.
        test::FileDialogScope answer([&](const FileDialogRequest&) { return app.file(c.name); });
        window->mnuSaveItem[0]->trigger();
        if (c.start.isEmpty()) {
            EXPECT_FALSE(QFile::exists(app.file(c.name)));
            ASSERT_EQ(boxes.calls().size(), 1);
            EXPECT_EQ(boxes.calls()[0].prompt, UITexts[608]);
        } else {
            EXPECT_TRUE(app.read(c.name).startsWith(c.start));
            EXPECT_TRUE(boxes.calls().isEmpty());
        }
    }
}

TEST_F(KiroUltraGraphWindow, PrintingPutsTheGraphOnOnePage) {
    Open(MakeSession(Ramp(20, 10), Header(true)));
    const QString pdf = app.file("graph.pdf");
    int dialogs = 0;
    // Answers the print dialog by sending the output to a PDF file and accepting.
    SetPrinterDialogResponder([&](QPrinter& printer, int) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    window->mnuGraphItem[3]->trigger();
    // Cleared before the checks, so a failing assertion cannot leave the responder set.
    SetPrinterDialogResponder({});
    EXPECT_EQ(dialogs, 1);
    const QStringList pages = test::PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // Text read back from the PDF shows the axis caption and the title on its one page.
    EXPECT_TRUE(pages[0].contains("Time of Day"));
    EXPECT_TRUE(pages[0].contains("Serial #:")) << pages[0].toStdString();
}

TEST_F(KiroUltraGraphWindow, ADrawingFailureShowsAGreyGraphThatDoesNotPrint) {
    Open(MakeSession(Ramp(20, 10), Header(true)));
    const GraphOptionsRecord options = GraphOptions;
    SessionGraphArrays.GraphTOX1Peak.resize(5);  // arrays that do not hold the session
    test::MsgBoxRecorder boxes;
    // Drawing over the shortened array fails and shows exactly one box, titled with UITexts[582]
    // and the error number.
    window->DrawGraph();
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_TRUE(boxes.calls()[0].title.startsWith(UITexts[582] + " (Error: 9)"));
    EXPECT_TRUE(boxes.calls()[0].prompt.startsWith(UITexts[620]));
    EXPECT_FALSE(window->KUGraphDrawn);
    // The chart keeps a message made of the gas name and UITexts[621] in place of the graph.
    EXPECT_EQ(window->gra_Graph1->scene().message, "CO" + UITexts[621]);
    EXPECT_EQ(window->gra_Graph1->scene().background, 7);
    // The failure leaves the options as they were.
    EXPECT_EQ(GraphOptions, options);
    int dialogs = 0;
    // After a failed drawing, PrintGraphs must not even open the print dialog.
    SetPrinterDialogResponder([&](QPrinter&, int) { return ++dialogs, false; });
    window->PrintGraphs();
    SetPrinterDialogResponder({});
    EXPECT_EQ(dialogs, 0);
}

// The summary's Graphs button opens the window; a double-click on the graph
// takes a comment, which the graph then shows at the right.
TEST_F(KiroUltraGraphWindow, ACommentTypedOverTheGraphIsShownAtTheRight) {
    KUHeader = Header(true);
    KU_NoteModel(KUHeader);
    KUSessions = {MakeSession(Ramp(20, 10), KUHeader)};
    SessionCount = 1;
    KU_LoadSessionList();
    KU_InitSessionSummaryForm(KUSessions[0]);
    // Both flags are cleared first, so the checks prove that the window set them.
    SessionCommentsModified = false;
    GraphDataReady = false;
    QString windowName, rightTitle;
    // The first dialog is the graph window. A double-click on its chart opens the comment dialog,
    // which the first branch answers; the right title is read once that dialog has closed.
    test::ModalResponderScope modal([&](QDialog& dialog) {
        if (auto* comment = qobject_cast<frmGraphDescription*>(&dialog)) {
            comment->txt_Graph_Description->setText("Bay #4; vent");
            comment->close();
            return 0;
        }
        windowName = dialog.objectName();
        auto* chart = dialog.findChild<SessionChart*>("gra_Graph1");
        QTest::mouseDClick(chart, Qt::LeftButton, Qt::NoModifier, chart->rect().center());
        rightTitle = chart->drawnScene().rightTitle;
        dialog.close();
        return 0;
    });
    test::MsgBoxRecorder boxes;
    LoadedForm<frmVexaSummary>().CB[4]->click();
    EXPECT_EQ(windowName, "frmKIROGraph");
    // "Bay #4; vent" is stored without '#' and ';' and padded to 80 characters, the size of the
    // report's Comments field.
    const QString stored = QString("Bay 4 vent").leftJustified(80);
    EXPECT_EQ(KUSessions[0].Comment, stored);
    EXPECT_EQ(LoadedForm<frmVexaSummary>().txt_Comments->text(), stored);
    EXPECT_TRUE(SessionCommentsModified);
    EXPECT_EQ(rightTitle, stored);
    EXPECT_TRUE(GraphDataReady);
    EXPECT_TRUE(boxes.calls().isEmpty());
    // These globals are not reset in TearDown, so the test clears them and unloads the summary
    // itself.
    SessionCommentsModified = false;
    GraphDataReady = false;
    UnloadForm<frmVexaSummary>();
}

TEST_F(KiroUltraGraphWindow, ALoaderFailureIsReportedAndOpensNoWindow) {
    KUHeader = Header(true);
    KU_NoteModel(KUHeader);
    KUSession broken = MakeSession(Ramp(20, 10), KUHeader);
    broken.PointCount = 50;  // more than its readings
    GraphDataReady = false;
    int windows = 0;
    // Counts any dialog that opens; none may.
    test::ModalResponderScope modal([&](QDialog&) { return ++windows, 0; });
    test::MsgBoxRecorder boxes;
    KU_ShowSessionGraph(broken);
    EXPECT_EQ(windows, 0);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Error Loading Kiro Ultra Graph Arrays");
    // A failed load leaves GraphDataReady false.
    EXPECT_FALSE(GraphDataReady);
}

TEST_F(KiroUltraGraphWindow, OptionsOkWithoutEditsRedraws) {
    Open(MakeSession(Ramp(20, 10), Header(true)));
    window->mnuGraphItem[0]->trigger();
    emit window->gra_Graph1->pressed(10, 10, 5, 20);
    emit window->gra_Graph1->released(200, 200, 10, 0);
    // The zoom is set first, so the redraw's return to the full view can be seen: point 5 gives
    // xMin 4.
    ASSERT_EQ(Drawn().xMin, 4);
    test::ModalResponderScope ok([](QDialog& dialog) {
        // Clicks the options dialog's OK button, CB(0), without editing anything.
        if (auto* button = dialog.findChild<QPushButton*>("CB(0)")) button->click();
        return 0;
    });
    window->mnuGraphItem[7]->trigger();
    // OK redraws the whole graph, dropping the zoom, and Changed stays false because nothing was
    // edited.
    EXPECT_EQ(Drawn().xMin, 0);
    EXPECT_FALSE(GraphOptions.Changed);
}

}  // namespace
}  // namespace fenlor
