// The texts of every family's graph window drawn over its curves: the
// captions of the alarm and limit lines read clearly wherever the curves
// run, and the titles of tiles of every width break between their dates,
// never inside one.
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ChartPixels.h"
#include "FamilyGraphSessions.h"
#include "GraphWindowFixture.h"
#include "KiroUltraGraphFixture.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "families/vexa5/Vexa5_Graphs.h"
#include "families/vexa5/Vexa5_Summary.h"
#include "families/vexaultra_kiroultra/KiroUltra_Summary.h"
#include "families/vexaultra_kiroultra/VexaUltra_Graphs.h"
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "graphs/GraphCommentColumn.h"
#include "graphs/frmKIROGraph.h"
#include "reports/ReportTestSupport.h"
#include "support/PdfLayout.h"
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
        KUSessions.clear();
        KUHeader = KUHeaderData{};
    }

    // O2 swinging from 18.0 % to 21.5 % across its low alarm of 19.5 %.
    static void GraphVexa5O2() {
        std::vector<qint32> values;
        for (int i = 0; i < SwingPoints; ++i) values.push_back(Swing(i, 180, 215));
        values.push_back(200);  // the alarm record
        GraphVexa5Session(
            [](V5SessionHeader& h) {
                h.O2LowAlarm = 195;
                h.O2HighAlarm = 235;
            },
            values);
    }
    // A Vexa Ultra session of O2, LEL, CO and H2S whose O2 alarms at 19.5
    // and 23.5 %, and with `record` the record of each point 1..SwingPoints.
    static void GraphVexaUltra(const std::function<void(VUSessionHeader&)>& levels,
                               const std::function<VUDataloggerRecord(int)>& record) {
        GraphVexaUltraSession(levels, SwingPoints, record);
    }
    static void GraphVexaUltraO2() {
        GraphVexaUltra([](VUSessionHeader&) {}, [](int i) { return LongestVexaUltraRecord(Swing(i, 180, 215)); });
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
        const QStringList captions = CaptionsOf(chart->texts());
        EXPECT_TRUE(captions.contains(c.caption)) << captions.join(" | ").toStdString();
        const QStringList faults = LabelsDrawnOver(*chart);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        UnloadForm<frmVexaLiteGraphs>();
    }
}

// The levels of the Vexa Ultra the field saw captions hide readings on:
// LEL 10 %, CO 125 ppm, H2S 50 ppm.
void FieldLevels(VUSessionHeader& h) {
    h.LELAlarm = 100;
    h.TOX1Alarm = 1250;
    h.TOX2Alarm = 500;
}

// A Vexa Ultra record reading `o2`, `lel`, `co` and `h2s` (tenths).
VUDataloggerRecord VexaUltraReadings(qint32 o2, qint32 lel, qint32 co, qint32 h2s) {
    VUDataloggerRecord r = LongestVexaUltraRecord(0);
    r.Readings[1] = r.Readings[2] = o2;
    r.Readings[3] = lel;
    for (std::size_t word = 4; word <= 8; ++word) r.Readings[word] = co;
    for (std::size_t word = 9; word <= 13; ++word) r.Readings[word] = h2s;
    return r;
}

// The window at its first size and made smaller, as a user drags it.
const QSize FirstSize;
const QSize WindowSizes[] = {FirstSize, QSize(700, 600), QSize(480, 460)};

void ResizeWindow(QDialog& window, QSize size) {
    if (!size.isValid()) return;
    window.setWindowState(Qt::WindowNoState);
    window.resize(size);
    QApplication::processEvents();
}

// Prints through the window's print command `print` to a PDF file, and
// gives the faults of the captions of `charts` on its pages (one each, in
// turn): a caption word missing from its page, and one whose box shows
// anything but its own ink on the page's back.
QStringList PrintedCaptionFaults(const std::function<void()>& print, const std::vector<const SessionChart*>& charts) {
    PrinterStandInScope printer;
    PrinterDialogScope dialog(1);
    print();
    if (printer.jobs.size() != 1) return {"printed " + QString::number(printer.jobs.size()) + " jobs"};
    const QString pdf = printer.jobs[0];
    QTemporaryDir dir;
    QProcess raster;
    // At 144 dots an inch a point of the page is two pixels of its picture.
    raster.start("pdftoppm", {"-r", "144", "-png", pdf, dir.filePath("page")});
    if (!raster.waitForFinished(30000)) return {"no pictures of the pages"};
    const PdfReading read = ReadPdf(pdf);
    QStringList faults;
    for (std::size_t page = 0; page < charts.size(); ++page) {
        const QImage picture =
            QImage(dir.filePath(QStringLiteral("page-%1.png").arg(page + 1))).convertToFormat(QImage::Format_RGB32);
        if (picture.isNull()) return {"no picture of page " + QString::number(page + 1)};
        QStringList words = CaptionsOf(charts[page]->texts()).join(' ').split(' ', Qt::SkipEmptyParts);
        for (const PdfWord& word : read.Words) {
            // Inside the word's box, clear of the edges a font's box may add.
            const QRectF inPoints = word.Box.adjusted(1, 1, -1, -1);
            const QRect box = QRectF(inPoints.topLeft() * 2, inPoints.size() * 2).toAlignedRect();
            // A caption's word, not a legend's or a title's: written in a line's ink.
            const auto inkOf = [&](int line) { return InkPixels(picture, box, LimitLabelInk(line)) > 3; };
            if (word.Page != int(page) || !words.contains(word.Text) || !(inkOf(0) || inkOf(1))) continue;
            words.removeOne(word.Text);
            if (!ForeignPixels(picture, box, LimitLabelInk(inkOf(0) ? 0 : 1), Qt::white).isEmpty())
                faults << QStringLiteral("page %1: \"%2\" is drawn over").arg(page + 1).arg(word.Text);
        }
        if (!words.isEmpty()) faults << QStringLiteral("page %1 lacks %2").arg(page + 1).arg(words.join(' '));
    }
    return faults;
}

// The readings the field found hidden, and curves that cross every place
// along every alarm line: at the window's first size and made smaller, each
// caption is shown whole and covers no reading, on screen and on paper.
TEST_F(GraphCaptions, CaptionsStayWholeAndHideNoReadingAtEverySize) {
    SaveOptions([](GraphOptionsRecord& o) { o.GraphColor = 1; });
    struct Case {
        const char* name;
        std::function<VUDataloggerRecord(int)> record;
    };
    const Case cases[] = {
        {"curves across every line",
         [](int i) {
             return VexaUltraReadings(Swing(i, 180, 250), Swing(i, 0, 200), Swing(i, 1000, 1500), Swing(i, 0, 1000));
         }},
        // An LEL spike and step, and CO on its ceiling a while.
        {"a spike, a step and a plateau",
         [](int i) {
             const qint32 lel = i >= 150 && i < 156 ? 300 : i >= 250 ? 150 : 20;
             return VexaUltraReadings(209, lel, i >= 100 && i < 300 ? 1250 : 300, i < 200 ? 100 : 600);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphVexaUltra(FieldLevels, c.record);
        frmVexaLiteGraphs& window = Open();
        const QSize first = window.size();
        std::vector<const SessionChart*> shown;
        for (const SessionChart* chart : window.gra)
            if (chart->isVisible()) shown.push_back(chart);
        ASSERT_EQ(shown.size(), 4u);
        for (const QSize size : WindowSizes) {
            ResizeWindow(window, size);
            SCOPED_TRACE(QStringLiteral("%1x%2").arg(window.width()).arg(window.height()).toStdString());
            if (size.isValid()) {
                ASSERT_LT(window.width(), first.width());
            }
            QStringList faults;
            int captions = 0;
            for (const SessionChart* chart : shown) {
                faults << CaptionFaults(*chart);
                captions += int(CaptionsOf(chart->texts()).size());
            }
            EXPECT_GE(captions, 4);
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        }
        const QStringList printed = PrintedCaptionFaults([&] { Item(window, "mnuPrintItem(6)")->trigger(); }, shown);
        EXPECT_TRUE(printed.isEmpty()) << printed.join('\n').toStdString();
        UnloadForm<frmVexaLiteGraphs>();
    }
}

// The Kiro Ultra window, its readings swinging across its ceiling and STEL
// lines at every point: the same at every size and on paper.
TEST_F(GraphCaptions, KiroUltraCaptionsStayWholeAndHideNoReadingAtEverySize) {
    SaveOptions([](GraphOptionsRecord& o) {
        o.GraphColor = 1;
        o.ShowTOX1STEL = true;
    });
    std::vector<qint32> readings;
    for (int i = 0; i < SwingPoints; ++i) readings.push_back(Swing(i, 0, 800));
    LoadKiroUltraSession(readings, 350, 300);
    frmKIROGraph window(KU_GraphDetails);
    window.showMaximized();
    QApplication::processEvents();
    const SessionChart& chart = *window.gra_Graph1;
    for (const QSize size : WindowSizes) {
        ResizeWindow(window, size);
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(chart.width()).arg(chart.height()).toStdString());
        EXPECT_EQ(CaptionsOf(chart.texts()).size(), 2);
        const QStringList faults = CaptionFaults(chart);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
    const QStringList printed = PrintedCaptionFaults([&] { window.mnuGraphItem_Click(3); }, {&chart});
    EXPECT_TRUE(printed.isEmpty()) << printed.join('\n').toStdString();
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

    // Shows the summary, presses Graphs and hands each graph window it
    // opens to `look`.
    static void PressGraphs(const std::function<void()>& showSummary, const std::function<void(QDialog&)>& look) {
        ModalResponderScope walk([&](QDialog& dialog) {
            if (auto* summary = qobject_cast<frmVexaSummary*>(&dialog))
                summary->CB[4]->click();
            else
                look(dialog);
            dialog.hide();
            return 0;
        });
        showSummary();
    }
    // Looks at the titles, captions and axes of each graph it opens.
    static Seen PressGraphs(const std::function<void()>& showSummary) {
        Seen seen;
        PressGraphs(showSummary, [&seen](QDialog& dialog) {
            if (auto* graphs = qobject_cast<frmVexaLiteGraphs*>(&dialog))
                LookAt(*graphs, seen);
            else if (auto* kiro = qobject_cast<frmKIROGraph*>(&dialog))
                LookAt(*kiro->gra_Graph1, {}, seen);
        });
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
        seen.faults << CaptionFaults(chart) << PointsOffTheAxis(chart);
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

// The options of a second look: the axes scaled to the alarm settings,
// every series drawn with its temperature (Celsius, below zero in the
// longest sessions) and battery.
void EverySeriesByTheAlarmSettings(GraphOptionsRecord& o) {
    using R = GraphOptionsRecord;
    o.HighPoint = false;
    for (bool R::*on : {&R::ShowO2MaxData, &R::ShowO2Average, &R::ShowO2CelsiusTemperature, &R::ShowO2Voltage,
                        &R::ShowLELMin, &R::ShowLELAverage, &R::ShowLELCelsiusTemperature, &R::ShowLELVoltage,
                        &R::ShowHCAverage, &R::ShowHCCelsiusTemperature, &R::ShowHCVoltage, &R::ShowTOX1Min,
                        &R::ShowTOX1Average, &R::ShowTOX1STEL, &R::ShowTOX1TWA, &R::ShowTOX1CelsiusTemperature,
                        &R::ShowTOX1Voltage, &R::ShowTOX2Min, &R::ShowTOX2Average, &R::ShowTOX2STEL, &R::ShowTOX2TWA,
                        &R::ShowTOX2CelsiusTemperature, &R::ShowTOX2Voltage, &R::ShowTOX3Min, &R::ShowTOX3Average,
                        &R::ShowTOX3STEL, &R::ShowTOX3TWA, &R::ShowTOX3CelsiusTemperature, &R::ShowTOX3Voltage})
        o.*on = true;
}

// A family's longest session, graphed from its summary.
struct FamilyGraphs {
    const char* family;
    int model;
    int graphs;
    std::function<void()> store;
    std::function<void()> show;
    // Stores a comment (80 characters or fewer) with the session stored.
    std::function<void(const QString&)> comment;
};

std::vector<FamilyGraphs> EveryFamily() {
    const auto hvx3vl = [](int model) {
        return [model] { ASSERT_TRUE(HVX3_VL_StoreDatalogger(LongestHVX3VLSession(model, false))); };
    };
    const auto hvx3vlComment = [](const QString& comment) { HVX3VLSessions[1].Comment = comment; };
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
    const auto dorrunComment = [](const QString& comment) { DRSBSessions[1].Comment = comment; };
    const auto kiroComment = [](const QString& comment) { KPSessions[1].Comment = comment; };
    return {
        {"Vexa Lite", VexaLiteModel, 4, hvx3vl(VexaLiteModel), VL_ShowDownloadedSessions, hvx3vlComment},
        {"Halvex 3", Halvex3Model, 6, hvx3vl(Halvex3Model), HVX3_ShowDownloadedSessions, hvx3vlComment},
        {"Vexa 5", 5, 5, vexa5, V5_ShowDownloadedSessions, [](const QString& c) { V5Sessions[1].Comment = c; }},
        {"Vexa Ultra", 4, 4, [] { StoreLongestVexaUltraSession(); }, VU_ShowDownloadedSessions,
         [](const QString& c) { VUSessions[0].Comment = c.toLatin1(); }},
        {"Dorrun", 12, 4, [] { StoreLongestDorrunSession(0); }, [] { DR_SB_ShowDownloadedSessions(12); },
         dorrunComment},
        {"Sableon", 8, 4, [] { StoreLongestDorrunSession(0); }, [] { DR_SB_ShowDownloadedSessions(8); },
         dorrunComment},
        {"KiroPro", 9, 1, [] { StoreLongestKiroSession(0); }, [] { KP_KVL_KVR_ShowDownloadedSessions(9); },
         kiroComment},
        {"KiroVision EX", 13, 1, [] { StoreLongestKiroSession(0); }, [] { KP_KVL_KVR_ShowDownloadedSessions(13); },
         kiroComment},
        {"Kiro Ultra", KUModelCode, 1, kiroUltra, KU_ShowDownloadedSessions,
         [](const QString& c) { KUSessions[0].Comment = c; }},
    };
}

// Each graph's axis holds every point it draws, too, with the default
// options and with every series scaled to the alarm settings.
TEST_F(EveryFamilysGraphs, BreakTheirTitlesBetweenDatesKeepTheirCaptionsClearAndHoldTheirReadings) {
    for (const bool everySeries : {false, true}) {
        SCOPED_TRACE(everySeries ? "every series by the alarm settings" : "the default options");
        GraphOptions = DefaultGraphOptions();
        if (everySeries) EverySeriesByTheAlarmSettings(GraphOptions);
        ASSERT_TRUE(WriteIniFile());
        for (const FamilyGraphs& c : EveryFamily()) {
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
}

// The texts of a chart on screen that are cut short, or that stand at its
// right where the window shows the comment instead.
QStringList MarksOnTheChart(const SessionChart& chart, bool commentApart) {
    QStringList faults;
    for (const ChartText& text : chart.texts()) {
        if (text.text.contains(QChar(0x2026))) faults << chart.objectName() + " cuts \"" + text.text + "\"";
        if (commentApart && text.kind == ChartText::RightTitle)
            faults << chart.objectName() + " shows \"" + text.text + "\" at its right";
    }
    return faults;
}

// What is wrong with turned comment lines drawn in `image` over `area`:
// a line past the area, over another text, or not drawn in its box.
QStringList CommentLineFaults(const std::vector<ChartText>& lines, const std::vector<ChartText>& others,
                              const QImage& image, const QRectF& area) {
    QStringList faults;
    for (const ChartText& line : lines) {
        const QString name = "\"" + line.text + "\"";
        if (!area.contains(line.box)) faults << name + " passes the edge";
        for (const ChartText& other : others)
            if (other.box.intersects(line.box)) faults << name + " lies over \"" + other.text + "\"";
        if (InkPixels(image, line.box.toAlignedRect(), Qt::black) < line.text.size())
            faults << name + " is not drawn in its place";
    }
    return faults;
}

// What is wrong with the session comment as a graph window shows it: the
// multi-gas window once at its right edge, beside its graphs and clear of
// them; the Kiro Ultra window beside its graph's plot. Shown whole, on
// lines clear of every other text, with no mark of a text cut short on
// the graphs; a blank comment takes no room.
QStringList CommentFaults(QDialog& dialog, const QString& comment) {
    QApplication::processEvents();
    QStringList faults;
    const auto linesOf = [](const std::vector<ChartText>& texts) {
        std::vector<ChartText> lines;
        for (const ChartText& text : texts)
            if (text.kind == ChartText::RightTitle) lines.push_back(text);
        return lines;
    };
    std::vector<ChartText> lines;
    if (auto* graphs = qobject_cast<frmVexaLiteGraphs*>(&dialog)) {
        const GraphCommentColumn& column = *graphs->pic_Comment;
        if (column.isVisible()) {
            lines = column.texts();
            const QRect row(QPoint(0, 0), column.parentWidget()->size());
            if (!row.contains(column.geometry()) || column.geometry().intersects(graphs->pic_Graphs->geometry()))
                faults << "the comment's column lies over the graphs or past the window";
            faults << CommentLineFaults(lines, {}, const_cast<GraphCommentColumn&>(column).grab().toImage(),
                                        QRectF(column.rect()));
        } else if (graphs->pic_Graphs->width() != graphs->pic_Graphs->parentWidget()->width()) {
            faults << "room is kept for no comment";
        }
        for (const SessionChart* chart : graphs->gra)
            if (chart->isVisible()) faults << MarksOnTheChart(*chart, true);
    } else if (auto* kiro = qobject_cast<frmKIROGraph*>(&dialog)) {
        const SessionChart& chart = *kiro->gra_Graph1;
        const std::vector<ChartText> texts = chart.texts();
        lines = linesOf(texts);
        std::vector<ChartText> others;
        for (const ChartText& text : texts)
            if (text.kind != ChartText::RightTitle) others.push_back(text);
        const QRectF plot = chart.layout().plot();
        const QRectF besidePlot(plot.right(), 0, chart.width() - plot.right(), chart.height());
        faults << CommentLineFaults(lines, others, ShownImage(chart), besidePlot);
        faults << MarksOnTheChart(chart, false);
    }
    QStringList shown;
    for (const ChartText& line : lines) shown << line.text;
    if (!ShowsWhole(shown, comment.trimmed())) faults << "the comment shows as " + shown.join(" | ");
    return faults;
}

// The words a print of the window's first graph puts on paper.
QString PrintedText(QDialog& dialog) {
    PrinterStandInScope printer;
    PrinterDialogScope answer(1);
    if (auto* graphs = qobject_cast<frmVexaLiteGraphs*>(&dialog)) {
        for (int slot = 0; slot < GraphSlot::Count; ++slot)
            if (graphs->gra[std::size_t(slot)]->isVisible()) {
                graphs->PrintGraph(slot);
                break;
            }
    } else if (auto* kiro = qobject_cast<frmKIROGraph*>(&dialog)) {
        kiro->mnuGraphItem_Click(3);
    }
    if (printer.jobs.size() != 1) return {};
    QStringList words;
    for (const PdfWord& word : ReadPdf(printer.jobs[0]).Words) words << word.Text;
    return words.join(' ');
}

// The comment of every family's session beside its graphs, at the window's
// first size and made smaller: the widest the comment box takes, an
// everyday one of 80 characters and a short one stand whole, clear of the
// graphs and their texts, with no mark of a text cut short at a tile's
// edge; a blank one takes no room and draws nothing. A printed graph
// carries the comment whole.
TEST_F(EveryFamilysGraphs, ShowTheirCommentWholeBesideTheGraphsAtEverySizeAndOnPaper) {
    const QString everyday =
        QStringLiteral("Purge check after tank cleaning before confined space entry permit 2291 crew B 4");
    ASSERT_EQ(everyday.size(), 80);
    ASSERT_TRUE(WriteIniFile());
    for (const FamilyGraphs& c : EveryFamily())
        for (const QString& comment : {Longest::Widest(80), everyday, QStringLiteral("Zero check"), QString(80, ' ')}) {
            SCOPED_TRACE(std::string(c.family) + ": \"" + comment.toStdString() + "\"");
            GraphDataReady = false;
            c.store();
            c.comment(comment);
            SessionCount = 1;
            CurrentInstrumentType = c.model;
            int windows = 0;
            QStringList faults;
            QString printed;
            PressGraphs(c.show, [&](QDialog& window) {
                ++windows;
                for (const QSize size : WindowSizes) {
                    ResizeWindow(window, size);
                    for (const QString& fault : CommentFaults(window, comment))
                        faults << QStringLiteral("%1x%2: ").arg(window.width()).arg(window.height()) + fault;
                }
                if (comment == everyday) printed = PrintedText(window);
            });
            EXPECT_EQ(windows, 1);
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
            if (comment == everyday) {
                EXPECT_TRUE(printed.contains(everyday)) << printed.toStdString();
            }
        }
}

}  // namespace
