// The chart drawn offscreen: what lands on which pixels, the mapping the zoom
// relies on, and the pictures, files and pages it makes.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

#include "ChartPixels.h"
#include "graphs/SessionChart.h"
#include "support/LongestChart.h"
#include "support/PdfLayout.h"
#include "support/QtPrinters.h"

using namespace fenlor;

namespace {

constexpr int Red = 12;
constexpr int Blue = 9;
constexpr int Magenta = 13;

ChartSet FlatSet(int points, float value, int colour) {
    ChartSet set;
    set.colour = colour;
    set.width = 2;
    set.legend = "Peak";
    for (int i = 0; i < points; ++i) set.points.push_back({value, float(i), false});
    return set;
}

// A line that swings from `low` to `high` and back at every point.
ChartSet ZigzagSet(int points, float low, float high, int colour) {
    ChartSet set = FlatSet(points, low, colour);
    for (int i = 1; i < points; i += 2) set.points[std::size_t(i)].value = high;
    return set;
}

// A chart of 5 points over 0..10 with five ticks, at a size where every
// feature has room.
class ChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        chart.resize(640, 400);
        ChartScene& s = chart.scene();
        s.title = "O2\nSerial #: 1234 - start to end";
        s.leftTitle = "Percent";
        s.bottomTitle = "Time of Day";
        s.xMin = 0;
        s.xMax = 4;
        s.yMin = 0;
        s.yMax = 10;
        s.yTicks = 5;
        s.xLabels = {"10:00:00", "10:01:00", "10:02:00", "10:03:00", "10:04:00", "10:05:00"};
    }

    QImage drawn() {
        chart.draw();
        return chart.toImage();
    }

    // Prints the chart as drawn on a page of a PDF file.
    bool PrintPage(const QString& pdf) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QPainter painter;
        if (!painter.begin(&printer)) return false;
        chart.printPage(painter, printer, false);
        return painter.end();
    }

    static bool Near(const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
    }
    // Pixels of `colour` in the rectangle.
    static int Count(const QImage& image, const QRect& area, const QColor& colour) {
        int count = 0;
        const QRect inside = area.intersected(image.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) count += Near(image.pixelColor(x, y), colour);
        return count;
    }
    static QRect Band(double x1, double x2, double y, int halfHeight) {
        return QRect(QPoint(int(std::lround(x1)), int(std::lround(y)) - halfHeight),
                     QPoint(int(std::lround(x2)), int(std::lround(y)) + halfHeight));
    }

    SessionChart chart;
};

TEST_F(ChartTest, AnExcludedPointBreaksTheLine) {
    ChartSet set = FlatSet(5, 5, Red);
    set.points[2].excluded = true;
    chart.scene().sets = {set};
    const QImage image = drawn();
    const ChartLayout map = chart.layout();
    const QColor red = ChartPaletteColour(Red);
    const double y = map.deviceY(5);

    EXPECT_GT(Count(image, Band(map.deviceX(0.2), map.deviceX(0.8), y, 2), red), 0);
    EXPECT_GT(Count(image, Band(map.deviceX(3.2), map.deviceX(3.8), y, 2), red), 0);
    EXPECT_EQ(Count(image, Band(map.deviceX(1.2), map.deviceX(2.8), y, 3), red), 0);
}

TEST_F(ChartTest, LimitLinesLieOnTheRowsOfTheirValues) {
    chart.scene().sets = {FlatSet(5, 1, 0)};
    chart.scene().limits[0] = {true, 7, "Ceiling Alarm (7)"};
    chart.scene().limits[1] = {true, 2.5, "Low Alarm (2.5)"};
    const QImage image = drawn();
    const ChartLayout map = chart.layout();
    const QRectF plot = map.plot();
    // Right of the labels, which sit at the left end of each line.
    const double from = plot.center().x(), to = plot.right() - 2;
    for (const auto& [value, colour] : {std::pair{7.0, Red}, std::pair{2.5, Blue}}) {
        const QColor c = ChartPaletteColour(colour);
        EXPECT_GT(Count(image, Band(from, to, map.deviceY(value), 0), c), (to - from) / 3) << value;
        EXPECT_EQ(Count(image, Band(from, to, map.deviceY(value) - 4, 0), c), 0) << value;
        EXPECT_EQ(Count(image, Band(from, to, map.deviceY(value) + 4, 0), c), 0) << value;
    }
}

// A curve through the place a limit label takes on an empty chart moves the
// label to a place no curve crosses, and hides nothing of the curve. Curves
// through every place: the label stands on the chart's back over them. In
// both, its box shows the label alone, beside its line.
TEST_F(ChartTest, LimitLabelsReadClearlyOverTheCurves) {
    ChartScene& s = chart.scene();
    s.limits[1] = {true, 5, "Low Alarm (5)"};
    drawn();
    const QRectF usual = chart.texts().back().box;
    ASSERT_EQ(chart.texts().back().kind, ChartText::LimitLabel);
    const float throughUsual = float(chart.layout().dataY(usual.center().y()));

    struct Case {
        const char* name;
        std::vector<ChartSet> sets;
    };
    const Case cases[] = {
        {"a curve through its usual place", {FlatSet(40, throughUsual, Magenta)}},
        {"curves everywhere", {ZigzagSet(400, 3, 7, Magenta), ZigzagSet(401, 4, 6, 8)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.sets = c.sets;
        s.limits[0] = {true, 6.5, "Ceiling Alarm (6.5)"};
        const QImage image = drawn();
        const ChartLayout map = chart.layout();
        EXPECT_TRUE(test::LabelsDrawnOver(chart).isEmpty()) << test::LabelsDrawnOver(chart).join('\n').toStdString();
        for (const ChartText& text : chart.texts()) {
            if (text.kind != ChartText::LimitLabel) continue;
            EXPECT_GT(test::InkPixels(image, text.box.toAlignedRect(), test::LimitLabelInk(text.index)), 10) << text.text.toStdString();
            const double row = map.deviceY(s.limits[std::size_t(text.index)].value);
            EXPECT_LT(std::fabs(text.box.center().y() - row), text.box.height()) << text.text.toStdString();
        }
    }
    // The flat curve shows along the whole plot: no label stands on it.
    s.sets = cases[0].sets;
    const QImage image = drawn();
    const ChartLayout map = chart.layout();
    const QRect plot = map.plot().toAlignedRect();
    int columns = 0;
    for (int x = plot.left() + 1; x < plot.right(); ++x)
        columns += Count(image, QRect(x, int(map.deviceY(throughUsual)) - 2, 1, 5), ChartPaletteColour(Magenta)) > 0;
    EXPECT_GE(columns, plot.width() - 4);
}

// Curves across every place along its line, and legends down the whole
// side of the plot: a caption then stands in a column made for it between
// the plot and the legends, level with its line, whole and clear.
TEST_F(ChartTest, ACaptionWithNoRoomElsewhereGetsAColumnBesideThePlot) {
    chart.resize(420, 230);
    ChartScene& s = chart.scene();
    s.xMax = 399;
    for (int i = 0; i < ChartScene::MaxSets; ++i) {
        s.sets.push_back(ZigzagSet(400, 1, 9, Magenta));
        s.sets.back().legend = QStringLiteral("Series %1").arg(i + 1);
    }
    drawn();
    const double plotWithout = chart.layout().plot().width();
    s.limits[0] = {true, 5, "Ceiling Alarm (5)"};
    drawn();
    const ChartLayout map = chart.layout();
    EXPECT_LT(map.plot().width(), plotWithout);
    const std::vector<ChartText> texts = chart.texts();
    const auto legend =
        std::find_if(texts.begin(), texts.end(), [](const ChartText& t) { return t.kind == ChartText::Legend; });
    ASSERT_NE(legend, texts.end());
    QRectF caption;
    for (const ChartText& text : texts)
        if (text.kind == ChartText::LimitLabel) caption |= text.box;
    EXPECT_GT(caption.left(), map.plot().right());
    EXPECT_LT(caption.right(), legend->box.left() - 24);  // left of the legends' sample lines
    EXPECT_LT(std::fabs(caption.center().y() - map.deviceY(5)), caption.height() / 2);
    EXPECT_TRUE(test::CaptionFaults(chart).isEmpty()) << test::CaptionFaults(chart).join('\n').toStdString();
}

TEST_F(ChartTest, EachTimeLabelIsCentredUnderItsTick) {
    chart.resize(900, 400);
    chart.scene().sets = {FlatSet(5, 5, Red)};
    const QImage image = drawn();
    const ChartLayout map = chart.layout();
    const int top = int(map.plot().bottom()) + 5;
    const int bottom = top + 14;
    // Columns holding dark text pixels below the axis, grouped into labels.
    std::vector<std::pair<int, int>> labels;
    for (int x = 0; x < image.width(); ++x) {
        bool dark = false;
        for (int y = top; y <= bottom && !dark; ++y) dark = qGray(image.pixel(x, y)) < 128;
        if (!dark) continue;
        if (!labels.empty() && x - labels.back().second < 8)
            labels.back().second = x;
        else
            labels.push_back({x, x});
    }
    ASSERT_EQ(labels.size(), 6u);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR((labels[std::size_t(k)].first + labels[std::size_t(k)].second) / 2.0, map.labelX(k), 3) << k;
}

TEST_F(ChartTest, MonochromeHoldsNoColouredPixel) {
    ChartScene& s = chart.scene();
    s.sets = {FlatSet(5, 2, Red), FlatSet(5, 4, Blue), FlatSet(5, 6, 10)};
    s.sets[1].marker = 4;
    s.limits[0] = {true, 8, "Ceiling Alarm (8)"};
    s.limits[1] = {true, 1, "Low Alarm (1)"};
    s.grid = ChartGrid::Both;
    s.monochrome = true;
    const QImage image = drawn();
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            coloured += c.red() != c.green() || c.green() != c.blue();
        }
    EXPECT_EQ(coloured, 0);
    // The sets are still there, in black.
    const ChartLayout map = chart.layout();
    EXPECT_GT(Count(image, Band(map.deviceX(1), map.deviceX(3), map.deviceY(2), 1), Qt::black), 10);
}

struct AxisCase {
    double lo, hi;
    double shownLo, shownHi;
};

class DegenerateAxis : public ::testing::TestWithParam<AxisCase> {};

// Nothing to draw and no usable range: still a frame with its axis, over
// min..min+1 (0..1 without a finite minimum), never a division by zero.
TEST_P(DegenerateAxis, DrawsAFrameOverAUsableRange) {
    SessionChart chart;
    chart.resize(400, 300);
    chart.scene().yMin = GetParam().lo;
    chart.scene().yMax = GetParam().hi;
    chart.scene().yTicks = 4;
    chart.scene().message = "O2 Graph Not Available";
    chart.draw();
    const QImage image = chart.toImage();
    const ChartLayout map = chart.layout();
    EXPECT_EQ(map.yMin(), GetParam().shownLo);
    EXPECT_EQ(map.yMax(), GetParam().shownHi);
    const QRectF plot = map.plot();
    EXPECT_GT(plot.width(), 100);
    for (const QPoint& edge : {QPoint(int(plot.left()), int(plot.center().y())),
                               QPoint(int(plot.right()), int(plot.center().y())),
                               QPoint(int(plot.center().x()) + 60, int(plot.top())),
                               QPoint(int(plot.center().x()) + 60, int(plot.bottom()))})
        EXPECT_EQ(image.pixelColor(edge), QColor(Qt::black)) << edge.x() << "," << edge.y();
}

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Ranges, DegenerateAxis,
                         ::testing::Values(AxisCase{5, 5, 5, 6}, AxisCase{5, 3, 5, 6}, AxisCase{NaN, 1, 0, 1},
                                           AxisCase{2, NaN, 2, 3}, AxisCase{-Inf, Inf, 0, 1},
                                           AxisCase{Inf, Inf, 0, 1}));

TEST_F(ChartTest, ValuesOffTheAxisOrNotFiniteDrawNoNonsense) {
    ChartSet set = FlatSet(5, 5, Red);
    set.points[1].value = 1e30f;
    set.points[2].value = std::numeric_limits<float>::quiet_NaN();
    set.points[3].value = -std::numeric_limits<float>::infinity();
    chart.scene().sets = {set};
    const QImage image = drawn();
    const ChartLayout map = chart.layout();
    // Nothing of the set outside the plot.
    const QRect plot = map.plot().toAlignedRect().adjusted(-1, -1, 1, 1);
    EXPECT_EQ(Count(image, QRect(0, 0, image.width(), plot.top()), ChartPaletteColour(Red)), 0);
    EXPECT_EQ(Count(image, QRect(0, plot.bottom() + 1, image.width(), image.height()), ChartPaletteColour(Red)), 0);
}

// A set's line as the chart draws it: in the set's colour (black in
// monochrome, then patterned by the set's place), its width, flat caps and
// bevel joins.
QPen LinePen(const ChartSet& set, int index, bool monochrome) {
    static constexpr Qt::PenStyle patterns[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                Qt::DashDotDotLine};
    QPen pen(monochrome ? QColor(Qt::black) : ChartPaletteColour(set.colour), std::max(set.width, 1));
    pen.setStyle(monochrome ? patterns[index % 5] : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::BevelJoin);
    return pen;
}

// The runs of a set's line: its points between excluded ones, in pixels.
std::vector<QPolygonF> Runs(const ChartSet& set, const ChartLayout& map) {
    std::vector<QPolygonF> runs(1);
    for (const ChartPoint& p : set.points) {
        if (p.excluded) {
            if (!runs.back().isEmpty()) runs.emplace_back();
            continue;
        }
        runs.back() << QPointF(map.deviceX(p.x), map.deviceY(p.value));
    }
    return runs;
}

enum class Drawn { WholeRuns, EveryJoin };

// The drawn chart's sets drawn again by hand on its back, clipped to its
// plot, through every point: each run as one polyline, or (where that is too
// slow to be drawn whole) each point with its stretches either side, so that
// every join shows. Nothing else of the chart is drawn.
QImage LinesByHand(const SessionChart& chart, Drawn how) {
    const ChartScene& scene = chart.drawnScene();
    const ChartLayout map = chart.layout();
    QImage image(chart.size(), QImage::Format_RGB32);
    image.fill(ChartPaletteColour(scene.background));
    QPainter painter(&image);
    painter.setClipRect(map.plot());
    for (int i = 0; i < int(scene.sets.size()); ++i) {
        const ChartSet& set = scene.sets[std::size_t(i)];
        painter.setPen(LinePen(set, i, scene.monochrome));
        for (const QPolygonF& run : Runs(set, map)) {
            if (how == Drawn::WholeRuns || run.size() <= 3) {
                painter.drawPolyline(run);
                continue;
            }
            for (qsizetype k = 1; k + 1 < run.size(); ++k) painter.drawPolyline(run.constData() + k - 1, 3);
        }
    }
    return image;
}

// The plot less its frame and the lines' reach past it.
QRect PlotInside(const SessionChart& chart) { return chart.layout().plot().toAlignedRect().adjusted(3, 3, -3, -3); }

// Pixels inside the plot where two pictures differ, as "x,y" texts.
QStringList PixelsDiffering(const QImage& a, const QImage& b, const QRect& inside) {
    QStringList differing;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) differing << QStringLiteral("%1,%2").arg(x).arg(y);
    return differing;
}

// The highest and the lowest row of something.
using Reach = std::optional<std::pair<int, int>>;

// The highest and the lowest row in `colour` of the columns `from`..`to`
// inside the plot, none when they hold none.
Reach ColumnsReach(const QImage& image, int from, int to, const QRect& inside, QRgb colour) {
    Reach reach;
    for (int x = std::max(from, inside.left()); x <= std::min(to, inside.right()); ++x)
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            if (image.pixel(x, y) == colour)
                reach = {reach ? std::min(reach->first, y) : y, reach ? std::max(reach->second, y) : y};
    return reach;
}

// Whether `inner` lies within `outer`, give or take a pixel.
bool Within(const Reach& inner, const Reach& outer) {
    return !inner || (outer && inner->first >= outer->first - 1 && inner->second <= outer->second + 1);
}

// A line that flickers between readings, swinging across its range at
// every point, with runs broken by excluded points.
ChartSet FlickeringSet(int points, int colour, int width, unsigned seed) {
    ChartSet set = FlatSet(points, 0, colour);
    set.width = width;
    std::minstd_rand flicker(seed);
    for (int i = 0; i < points; ++i) {
        ChartPoint& p = set.points[std::size_t(i)];
        p.value = float(i % 2 == 0 ? 0.5 + flicker() % 40 / 10.0 : 5.5 + flicker() % 40 / 10.0);
        p.excluded = i % 61 == 60;
    }
    return set;
}

// A long line shows every join and every stretch of its pattern as one
// polyline through its points draws them, whatever its width, in colour and
// in each of the monochrome patterns. The points stand a few pixels apart,
// so that no two share a pixel column.
TEST(ChartLines, ALongLineLooksAsOnePolylineDrawsIt) {
    for (const bool monochrome : {false, true})
        for (const int width : {1, 2, 3, 5}) {
            SCOPED_TRACE((monochrome ? "monochrome, width " : "colour, width ") + std::to_string(width));
            SessionChart chart;
            chart.resize(640, 400);
            ChartScene& s = chart.scene();
            s.xMax = 149;
            s.yMax = 10;
            s.tickStyle = ChartTicks::Outside;
            s.monochrome = monochrome;
            for (int i = 0; i < 5; ++i) s.sets.push_back(FlickeringSet(150, 9 + i, width, unsigned(i + 1)));
            chart.draw();
            const QStringList differing =
                PixelsDiffering(chart.toImage(), LinesByHand(chart, Drawn::WholeRuns), PlotInside(chart));
            EXPECT_TRUE(differing.isEmpty())
                << differing.size() << " pixels differ, first at " << differing.value(0).toStdString();
        }
}

// Thousands of points to a pixel column, flickering or quiet with lone
// peaks and troughs. Against the line through every point, column for
// column: the chart reaches as high and as low about each column (it hides
// no peak or trough), and in each no further than that line does about it
// (it makes none up). "About": with the column either side, where a line
// two pixels wide spills over and where a stretch drawn from fewer points
// leans.
TEST(ChartLines, EveryColumnKeepsItsPeakAndTrough) {
    constexpr int Points = 4000;
    SessionChart chart;
    chart.resize(360, 220);
    ChartScene& s = chart.scene();
    s.xMax = Points - 1;
    s.yMax = 10;
    s.tickStyle = ChartTicks::Outside;
    ChartSet set = FlickeringSet(Points, Red, 2, 7);
    std::minstd_rand quiet(3);
    for (int i = 1500; i < Points; ++i) {
        ChartPoint& p = set.points[std::size_t(i)];
        p.value = float(5 + quiet() % 5 / 10.0);
        if (i % 97 == 0) p.value = 9.5f;
        if (i % 89 == 0) p.value = 0.5f;
    }
    s.sets = {set};
    chart.draw();
    const QImage image = chart.toImage(), byHand = LinesByHand(chart, Drawn::EveryJoin);
    const QRect inside = PlotInside(chart);
    const QRgb red = ChartPaletteColour(Red).rgb();
    int columns = 0;
    for (int x = inside.left(); x <= inside.right(); ++x) {
        const auto drawn = ColumnsReach(image, x, x, inside, red), expected = ColumnsReach(byHand, x, x, inside, red);
        columns += drawn.has_value();
        EXPECT_TRUE(Within(expected, ColumnsReach(image, x - 1, x + 1, inside, red))) << "column " << x << " hides one";
        EXPECT_TRUE(Within(drawn, ColumnsReach(byHand, x - 1, x + 1, inside, red))) << "column " << x << " invents one";
    }
    EXPECT_GT(columns, inside.width() * 9 / 10);
}

TEST_F(ChartTest, OnlyDrawShowsTheSceneAndClearLeavesTheMessage) {
    chart.scene().sets = {FlatSet(5, 5, Red)};
    const QImage first = drawn();
    chart.scene().sets = {FlatSet(5, 8, Blue)};
    EXPECT_EQ(chart.toImage(), first);
    EXPECT_NE(drawn(), first);

    chart.scene().background = 7;
    chart.scene().message = "LEL Graph Not Available";
    chart.clear();
    const QImage cleared = chart.toImage();
    EXPECT_EQ(cleared.pixelColor(2, 2), ChartPaletteColour(7));
    EXPECT_EQ(Count(cleared, cleared.rect(), ChartPaletteColour(Blue)), 0);
    EXPECT_GT(Count(cleared, cleared.rect(), Qt::black), 20);  // the message
}

TEST_F(ChartTest, MappingRoundTripsAndTheZoomHooksReportOnlyWhileArmed) {
    chart.scene().sets = {FlatSet(5, 5, Red)};
    chart.draw();
    const ChartLayout map = chart.layout();
    for (double x : {0.0, 1.5, 4.0}) EXPECT_NEAR(map.dataX(map.deviceX(x)), x, 1e-9);
    for (double v : {0.0, 3.25, 10.0}) EXPECT_NEAR(map.dataY(map.deviceY(v)), v, 1e-9);

    QSignalSpy pressed(&chart, &SessionChart::pressed);
    QSignalSpy released(&chart, &SessionChart::released);
    QSignalSpy doubleClicked(&chart, &SessionChart::doubleClicked);
    const QPoint at(int(std::lround(map.deviceX(3.1))), int(std::lround(map.deviceY(7))));
    QTest::mousePress(&chart, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, at);
    EXPECT_EQ(pressed.count(), 0);

    chart.setZoomArmed(true);
    EXPECT_EQ(chart.cursor().shape(), Qt::CrossCursor);
    QTest::mousePress(&chart, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, at);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].toInt(), at.x());
    EXPECT_EQ(pressed[0][2].toInt(), 4);  // the point at X 3, counted from 1
    EXPECT_NEAR(pressed[0][3].toDouble(), 7, 0.1);
    EXPECT_EQ(released.count(), 1);
    QTest::mouseDClick(&chart, Qt::LeftButton, {}, at);
    EXPECT_EQ(doubleClicked.count(), 1);
}

TEST_F(ChartTest, TheRubberBandShowsOnTheWindowButNotInThePicture) {
    chart.scene().sets = {FlatSet(5, 5, Red)};
    const QImage picture = drawn();
    chart.setBand(QRect(200, 100, 101, 51));
    const QImage shown = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int changed = 0;
    for (int x = 200; x <= 300; ++x) changed += shown.pixel(x, 100) != picture.pixel(x, 100);
    EXPECT_GT(changed, 20);
    EXPECT_EQ(shown.pixel(250, 125), picture.pixel(250, 125));  // inside the band, the chart as it was
    EXPECT_EQ(chart.toImage(), picture);
    chart.setBand(QRect());
    EXPECT_EQ(chart.grab().toImage().convertToFormat(QImage::Format_RGB32), picture);
}

// ---- Output -------------------------------------------------------------------------------

quint16 Word(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }
quint32 Dword(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

// A record of a metafile: its function, its parameter words, and the text
// of a text record.
struct MetaRecord {
    quint16 function = 0;
    std::vector<qint16> words;
    QString text;
};

// A placeable metafile read back: its size, its records, and the texts of
// its text records.
struct Metafile {
    QSize size;
    int unitsPerInch = 0;
    std::vector<MetaRecord> records;
    QStringList texts;
    bool wellFormed = false;
};

Metafile ReadMetafile(const QByteArray& bytes) {
    Metafile wmf;
    if (bytes.size() < 22 + 18 || Dword(bytes, 0) != 0x9AC6CDD7u) return wmf;
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i) checksum ^= Word(bytes, i * 2);
    if (checksum != Word(bytes, 20)) return wmf;
    wmf.size = QSize(qint16(Word(bytes, 10)) - qint16(Word(bytes, 6)), qint16(Word(bytes, 12)) - qint16(Word(bytes, 8)));
    wmf.unitsPerInch = Word(bytes, 14);
    const qsizetype start = 22;
    if (Word(bytes, start) != 1 || Word(bytes, start + 2) != 9) return wmf;
    const quint32 totalWords = Dword(bytes, start + 6);
    if (qsizetype(totalWords) * 2 != bytes.size() - start) return wmf;
    qsizetype at = start + 18;
    quint16 function = 0xFFFF;
    while (at + 6 <= bytes.size()) {
        const quint32 words = Dword(bytes, at);
        function = Word(bytes, at + 4);
        if (words < 3 || at + qsizetype(words) * 2 > bytes.size()) return wmf;
        MetaRecord record{function, {}, {}};
        for (qsizetype w = 3; w < qsizetype(words); ++w) record.words.push_back(qint16(Word(bytes, at + w * 2)));
        if (function == 0x0A32) {
            const int length = qint16(Word(bytes, at + 10));
            record.text = QString::fromLatin1(bytes.mid(at + 14, length));
            wmf.texts << record.text;
        }
        wmf.records.push_back(record);
        at += qsizetype(words) * 2;
        if (function == 0) break;
    }
    wmf.wellFormed = function == 0 && at == bytes.size();
    return wmf;
}

TEST_F(ChartTest, BitmapAndMetafileHoldTheChartAtItsSize) {
    chart.scene().sets = {FlatSet(5, 5, Red)};
    chart.scene().limits[0] = {true, 7, "Ceiling Alarm (7)"};
    chart.draw();
    QTemporaryDir dir;
    const QString bmp = dir.filePath("graph.bmp");
    const QString wmf = dir.filePath("graph.wmf");
    QString error;
    ASSERT_TRUE(chart.saveBitmap(bmp, &error)) << error.toStdString();
    ASSERT_TRUE(chart.saveMetafile(wmf, &error)) << error.toStdString();

    QImageReader reader(bmp);
    EXPECT_EQ(reader.format(), "bmp");
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), chart.size());
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), chart.toImage());

    QFile file(wmf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Metafile read = ReadMetafile(file.readAll());
    EXPECT_TRUE(read.wellFormed);
    EXPECT_EQ(read.size, chart.size());
    EXPECT_EQ(read.unitsPerInch, 96);
    EXPECT_TRUE(read.texts.contains("Serial #: 1234 - start to end")) << read.texts.join('|').toStdString();
    EXPECT_TRUE(read.texts.contains("Ceiling Alarm (7)"));
    EXPECT_TRUE(read.texts.contains("10:05:00"));
}

// The metafile lays a limit label's back over the curves drawn before it,
// around the place its text is written, in the chart's back colour.
TEST_F(ChartTest, TheMetafileLaysALabelsBackOverTheCurves) {
    constexpr quint16 CreateBrush = 0x02FC, Polyline = 0x0325, Rectangle = 0x041B, TextOut = 0x0A32;
    chart.scene().sets = {ZigzagSet(400, 3, 7, Magenta)};
    chart.scene().limits[1] = {true, 5, "Low Alarm (5)"};
    chart.draw();
    QTemporaryDir dir;
    ASSERT_TRUE(chart.saveMetafile(dir.filePath("graph.wmf")));
    QFile file(dir.filePath("graph.wmf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Metafile read = ReadMetafile(file.readAll());
    ASSERT_TRUE(read.wellFormed);

    std::size_t label = read.records.size(), lastLine = 0;
    for (std::size_t i = 0; i < read.records.size(); ++i) {
        const MetaRecord& r = read.records[i];
        if (r.function == Polyline) lastLine = i;
        if (r.function == TextOut && r.text == "Low Alarm (5)") {
            label = i;
            break;
        }
    }
    ASSERT_LT(label, read.records.size());
    ASSERT_LT(lastLine, label);
    const QPoint written(read.records[label].words[1], read.records[label].words[0]);  // x, then the baseline
    bool backLaid = false;
    std::vector<qint16> brush;
    for (std::size_t i = lastLine; i < label; ++i) {
        const MetaRecord& r = read.records[i];
        if (r.function == CreateBrush) brush = r.words;
        if (r.function != Rectangle) continue;
        const QRect box(QPoint(r.words[3], r.words[2]), QPoint(r.words[1], r.words[0]));
        // A solid brush (style 0) of white, the chart's back.
        const bool white = brush.size() >= 3 && brush[0] == 0 && quint16(brush[1]) == 0xFFFF && (brush[2] & 0xFF) == 0xFF;
        backLaid = backLaid || (white && box.contains(written + QPoint(2, -2)));
    }
    EXPECT_TRUE(backLaid);
}

// Paper shows the label clear of the curves too: the page, read back word
// by word and as a picture, has nothing of a curve in the label's words.
TEST_F(ChartTest, APrintedLabelReadsClearlyOverTheCurves) {
    chart.scene().sets = {ZigzagSet(400, 3, 7, Magenta)};
    chart.scene().limits[1] = {true, 5, "Low Alarm (5)"};
    chart.draw();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("graph.pdf");
    ASSERT_TRUE(PrintPage(pdf));

    // At 72 dots an inch a pixel of the picture is a point of the page.
    QProcess raster;
    raster.start("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, dir.filePath("page")});
    ASSERT_TRUE(raster.waitForFinished(30000));
    const QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    const test::PdfReading read = test::ReadPdf(pdf);
    QStringList found;
    for (const test::PdfWord& word : read.Words) {
        if (word.Text != "Low" && word.Text != "Alarm" && word.Text != "(5)") continue;
        found << word.Text;
        // Inside the word's box, clear of the edges a font's box may add.
        const QRect box = word.Box.adjusted(1, 1, -1, -1).toAlignedRect();
        EXPECT_TRUE(test::ForeignPixels(page.convertToFormat(QImage::Format_RGB32), box, test::LimitLabelInk(1),
                                        Qt::white)
                        .isEmpty())
            << word.Text.toStdString();
    }
    EXPECT_EQ(found, (QStringList{"Low", "Alarm", "(5)"}));
}

TEST_F(ChartTest, APrintedPageCarriesTheChart) {
    chart.scene().sets = {FlatSet(5, 5, Red)};
    chart.draw();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("graph.pdf");
    ASSERT_TRUE(PrintPage(pdf));

    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString shown = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(shown.contains("Serial #: 1234 - start to end")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Time of Day"));
}

TEST_F(ChartTest, TheClipboardReceivesThePicture) {
    chart.scene().sets = {FlatSet(5, 5, Red)};
    chart.draw();
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(chart.copyToClipboard());
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), chart.size());
}

TEST_F(ChartTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
    chart.draw();
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(chart.saveBitmap(dir.filePath("no such folder/graph.bmp"), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(chart.saveMetafile(dir.filePath("no such folder/graph.wmf"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A folder where the file should be: nothing is written over it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.bmp"));
    EXPECT_FALSE(chart.saveBitmap(dir.filePath("taken.bmp")));
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.bmp")).isDir());
}

}  // namespace

namespace {

// A graph of the longest texts: the serial and stamps in its title, an axis
// of 31 ticks, the latest times of day under it, two limits at one level.
ChartScene CrowdedScene() {
    ChartScene scene = test::LongestChartTexts("HC");
    scene.xMax = 100;
    scene.yMax = 3100;
    scene.limits[0] = {true, 1000, "Danger (3276.7)"};
    scene.limits[1] = {true, 1000, "Warning (3276.7)"};
    scene.sets.push_back(FlatSet(100, 500, Red));
    return scene;
}

int Count(const std::vector<ChartText>& texts, ChartText::Kind kind) {
    return int(std::count_if(texts.begin(), texts.end(), [kind](const ChartText& t) { return t.kind == kind; }));
}

// The texts laid out that pass the edge of `area` or lie over another.
QStringList MisplacedTexts(const std::vector<ChartText>& texts, const QRectF& area) {
    QStringList faults;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!area.contains(texts[i].box)) faults << texts[i].text + " passes the edge";
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].box.intersects(texts[j].box)) faults << texts[i].text + " lies over " + texts[j].text;
    }
    return faults;
}

}  // namespace

// From a whole screen down to a tile of six: every text inside the chart and
// clear of every other; a title line too wide for the tile wraps, and an axis
// labels only the ticks that stand apart.
TEST(ChartTexts, FitTheTileTheyStandIn) {
    QImage device(1, 1, QImage::Format_RGB32);
    QFont font = QGuiApplication::font();
    for (const QSize size : {QSize(1200, 800), QSize(400, 280), QSize(266, 190)}) {
        const QRectF area(QPointF(0, 0), QSizeF(size));
        const ChartLayout layout(CrowdedScene(), area, font, &device);
        const std::vector<ChartText>& texts = layout.texts();
        EXPECT_TRUE(MisplacedTexts(texts, area).isEmpty()) << size.width() << ": "
                                                           << MisplacedTexts(texts, area).join('\n').toStdString();
        EXPECT_EQ(test::CaptionsOf(texts), (QStringList{"Danger (3276.7)", "Warning (3276.7)"})) << size.width();
        if (size.width() == 1200) {  // room for every line and label
            EXPECT_EQ(Count(texts, ChartText::Title), 2);
            EXPECT_EQ(Count(texts, ChartText::XLabel), 6);
            EXPECT_EQ(Count(texts, ChartText::YLabel), 32);
            continue;
        }
        EXPECT_GT(Count(texts, ChartText::Title), 2) << size.width();
        EXPECT_GE(Count(texts, ChartText::XLabel), 2) << size.width();
        EXPECT_LT(Count(texts, ChartText::XLabel), 6) << size.width();
        EXPECT_GE(Count(texts, ChartText::YLabel), 2) << size.width();
        EXPECT_LT(Count(texts, ChartText::YLabel), 32) << size.width();
    }
}

// A title too wide for its chart breaks between the serial, the start and
// the end, never inside a date, at every width that holds the widest of
// them; narrower still, a date breaks at its blanks but loses no word.
TEST(ChartTexts, ATitleBreaksBetweenItsDatesAtEveryWidth) {
    QImage device(1, 1, QImage::Format_RGB32);
    const QFont font = QGuiApplication::font();
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF titleMetrics(bold, &device);
    const QStringList parts{"Serial #: " + test::Longest::Serial + " -", test::Longest::DateTime,
                            "to " + test::Longest::EndDateTime};
    ChartScene scene;
    scene.title = "CO/H2S\n" + parts.join(' ');
    scene.titlePhrases = parts;
    double widest = 0;
    for (const QString& part : parts) widest = std::max(widest, titleMetrics.horizontalAdvance(part));
    const int whole = int(titleMetrics.horizontalAdvance(parts.join(' ')));

    int wrapped = 0;
    for (int width = int(widest) + 12; width < whole + 20; width += 3) {
        const ChartLayout layout(scene, QRectF(0, 0, width, 400), font, &device);
        QStringList lines = test::TitleLinesOf(layout.texts());
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.takeFirst(), "CO/H2S");
        EXPECT_TRUE(test::BrokenOnlyBetween(lines, parts)) << width << ": " << lines.join(" | ").toStdString();
        wrapped += lines.size() > 1;
    }
    EXPECT_GT(wrapped, 10);

    const ChartLayout narrow(scene, QRectF(0, 0, widest * 0.6, 400), font, &device);
    QStringList lines = test::TitleLinesOf(narrow.texts());
    ASSERT_GT(lines.size(), 4);
    lines.removeFirst();
    EXPECT_EQ(lines.join(' '), parts.join(' '));
}

// Every title stands whole at every size a tile takes: the titles beside
// the plot on as many turned lines as its height needs, a title wider than
// the chart (a comment shown as the title) run on over more lines. Blanks
// around the right-hand title (a comment padded to its length) are no
// text: a short one stands alone, a blank one takes no room.
TEST(ChartTexts, EveryTitleStandsWholeOnItsLines) {
    QImage device(1, 1, QImage::Format_RGB32);
    const QFont font = QGuiApplication::font();
    const QString comment = "Purge check after tank cleaning before confined space entry permit 2291 crew B 4";
    for (const QSize size : {QSize(1200, 800), QSize(640, 400), QSize(400, 280)}) {
        SCOPED_TRACE(size.width());
        const QRectF area(QPointF(0, 0), QSizeF(size));
        ChartScene scene = CrowdedScene();
        scene.title = test::Longest::Widest(80);
        scene.rightTitle = comment;
        const ChartLayout layout(scene, area, font, &device);
        EXPECT_TRUE(MisplacedTexts(layout.texts(), area).isEmpty())
            << MisplacedTexts(layout.texts(), area).join('\n').toStdString();
        const QStringList title = test::TextsOf(layout.texts(), ChartText::Title);
        const QStringList left = test::TextsOf(layout.texts(), ChartText::LeftTitle);
        const QStringList right = test::TextsOf(layout.texts(), ChartText::RightTitle);
        EXPECT_TRUE(test::ShowsWhole(title, scene.title)) << title.join(" | ").toStdString();
        EXPECT_TRUE(test::ShowsWhole(left, scene.leftTitle)) << left.join(" | ").toStdString();
        EXPECT_TRUE(test::ShowsWhole(right, comment)) << right.join(" | ").toStdString();
        if (size.width() == 1200) {
            EXPECT_EQ(right.size(), 1);
        }

        scene.rightTitle = QStringLiteral("Zero check").leftJustified(80);
        EXPECT_EQ(test::TextsOf(ChartLayout(scene, area, font, &device).texts(), ChartText::RightTitle),
                  QStringList{"Zero check"});
        scene.rightTitle = QString(80, ' ');
        const ChartLayout blank(scene, area, font, &device);
        scene.rightTitle.clear();
        EXPECT_EQ(test::TextsOf(blank.texts(), ChartText::RightTitle), QStringList());
        EXPECT_EQ(blank.plot(), ChartLayout(scene, area, font, &device).plot());
    }
}
