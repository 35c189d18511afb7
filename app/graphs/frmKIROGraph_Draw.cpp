// The Kiro Ultra graph: its series, limit lines and Y axis.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "graphs/GraphDecimation.h"
#include "graphs/SessionChart.h"
#include "graphs/Vexa5Graphs.h"
#include "graphs/frmKIROGraph.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "platform/WaitCursor.h"

namespace fenlor {

namespace {

using A = GraphArrays;

// The error number thrown by At, which DrawGraph passes on to ReportDrawingFailure.
constexpr int SubscriptOutOfRange = 9;
// Bounds every axis end is clamped to by Whole and the tick step.
constexpr double Int16Max = std::numeric_limits<qint16>::max(), Int16Min = std::numeric_limits<qint16>::min();

// Rounds halves to even, held as a 16-bit integer.
double Whole(double value) { return std::clamp(std::nearbyint(value), Int16Min, Int16Max); }

// Number of ticks for a Y span, growing with the span: for example a span of 41 takes 15 ticks and
// one of 300 takes 30.
int TicksOfSpan(double span) {
    if (span <= 10) return 5;
    if (span <= 23) return 10;
    if (span <= 59) return 15;
    if (span <= 119) return 20;
    if (span <= 239) return 25;
    return 30;
}

// Describes one drawable series: its kind for exclusion tests, the GraphArrays member its readings
// come from, the UITexts index of its legend, and its colour and marker.
struct KiroSeries {
    GraphSeries series;
    std::vector<double> A::*values;  // none for the TWA level
    int legend, colour, marker;
};

// Order here is not the drawing order; DrawSeries pushes them as Peak, Average, STEL, TWA, then
// the TWA level line.
const KiroSeries Peak{GraphSeries::Peak, &A::GraphTOX1Peak, 583, 9, 11};
const KiroSeries Average{GraphSeries::Average, &A::GraphTOX1Avg, 573, 12, 10};
const KiroSeries Stel{GraphSeries::STEL, &A::GraphTOX1STEL, 361, 11, 1};
const KiroSeries Twa{GraphSeries::TWA, &A::GraphTOX1TWA, 362, 13, 4};
// With no values member, every point of this line takes Details.TwaLevel and is never excluded.
const KiroSeries TwaLine{GraphSeries::TWAAlarmLine, nullptr, 594, 4, 12};

// Bounds-checked read: an index outside the vector throws the RuntimeError that DrawGraph catches
// and reports, instead of reading past the end.
double At(const std::vector<double>& values, int index) {
    if (index < 0 || std::size_t(index) >= values.size())
        throw RuntimeError(SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return values[std::size_t(index)];
}

// Case-insensitive, so "English" and "english" both pick the English status text.
bool English() { return Language.toUpper() == QLatin1String("ENGLISH"); }

}  // namespace

// User limits win only when max exceeds min; their tick count is floored at zero. With no readings
// the axis is 0 to 1 in 5 ticks. The top is the highest reading when HighPoint is set or no alarm
// level is shown, else the alarm level. Both ends are padded by 5% plus 0.5 and rounded half to
// even: readings 2 to 40 give 1 and Whole(42.5) = 42.
AxisScale KiroGraphAxis(const KiroAxisRequest& r) {
    if (r.userDefined && r.userMax > r.userMin) return {r.userMax, r.userMin, std::max(r.userTicks, 0)};
    if (r.drawn.empty()) return {1, 0, 5};
    double high = r.highPoint || std::isnan(r.alarmMax) ? r.drawn.high : r.alarmMax;
    double low = r.drawn.low;
    // Readings that all lie above the alarm level: the axis runs from the
    // level up, so that its line stays on the graph.
    if (low > high) std::swap(low, high);
    AxisScale scale;
    scale.max = Whole(high + 0.05 * high + 0.5);
    scale.min = Whole(low - 0.05 * low - 0.5);
    // Keeps the axis at least one unit tall when padding and rounding meet, such as all readings
    // equal.
    if (scale.max <= scale.min) scale.max = scale.min + 1;
    HoldReadings(scale, r.drawn);
    // Rounded again so the ends stay whole 16-bit values after HoldReadings.
    scale.max = Whole(scale.max);
    scale.min = Whole(scale.min);
    const double span = scale.max - scale.min;
    scale.ticks = TicksOfSpan(span);
    const double parts = span / scale.ticks;
    // Stretches the top so the span divides into whole ticks: a span of 41 in 15 ticks leaves
    // 0.733, so max becomes 1 + round(41 + 0.267 × 15) = 46, and 45/15 = 3 per tick.
    if (parts != std::floor(parts))
        scale.max = std::min(Int16Max, scale.min + std::nearbyint(span + (1 - (parts - std::floor(parts))) * scale.ticks));
    return scale;
}

// Reads drawnRange_, so it must run after DrawSeries has filled that range from the points it
// drew.
void frmKIROGraph::FindMinMaxTicks() {
    const GraphOptionsRecord& o = GraphOptions;
    KiroAxisRequest request;
    request.userDefined = o.UserDefined;
    request.userMax = o.TOX1GraphMax;
    request.userMin = o.TOX1GraphMin;
    request.userTicks = o.TOX1GraphTickInterval;
    request.highPoint = o.HighPoint;
    request.drawn = drawnRange_;
    // Only the levels of series drawn raise the axis; none at all scales to
    // the highest point.
    double alarmMax = std::numeric_limits<double>::quiet_NaN();
    // Keeps the highest level of the series taken in; a NaN level or an unwanted series is
    // skipped, and a NaN alarmMax takes the first valid one.
    const auto raise = [&alarmMax](bool with, double level) {
        if (with && !std::isnan(level) && (std::isnan(alarmMax) || level > alarmMax)) alarmMax = level;
    };
    // The ceiling level counts whenever the peak is shown; STEL and TWA count only when the
    // session logged them.
    raise(o.ShowTOX1Peak, Details.CeilingLevel);
    raise(o.ShowTOX1STEL && Details.STELLogged, Details.StelLevel);
    raise(o.ShowTOX1TWA && Details.TWALogged, Details.TwaLevel);
    request.alarmMax = alarmMax;
    const AxisScale scale = KiroGraphAxis(request);
    GraphYMax = scale.max;
    GraphYMin = scale.min;
    GraphYTicks = scale.ticks;
}

// Any RuntimeError from drawing leaves the failure message on the chart and skips the final
// status.
void frmKIROGraph::DrawGraph() {
    WaitCursor wait;
    const QString name = Details.GasName;
    const QString preparing = UITexts[564] + name + UITexts[565];
    gra_Graph1->scene().message = preparing;
    // Other languages build the status from their own pair of texts around the gas name.
    ShowStatus(10, English() ? preparing : UITexts[627] + name + UITexts[628]);
    BandDragging = false;
    KUGraphDrawn = true;
    // Cleared here so a failed draw does not leave a decimation flag from the last drawing;
    // DrawSeries sets it again.
    KUGraphDecimated = false;
    GasNameO2 = name;
    try {
        DrawSeries();
    } catch (const RuntimeError& error) {
        ReportDrawingFailure(error.Number);
        return;
    }
    ShowStatus(20, QStringLiteral(" "));
}

// Shows a critical message with the error number, then leaves the chart cleared with a failure
// message and background 7, and marks the graph as not drawn.
void frmKIROGraph::ReportDrawingFailure(int number) {
    MsgBox(UITexts[620] + "\r\n" + UITexts[590] + "\r\n\r\n" + UITexts[581], Mb::Critical,
           UITexts[582] + " (Error: " + QString::number(number) + ")");
    ChartScene& scene = gra_Graph1->scene();
    scene.message = Details.GasName + UITexts[621];
    scene.background = 7;
    gra_Graph1->clear();
    KUGraphDrawn = false;
}

void frmKIROGraph::DrawSeries() {
    const GraphOptionsRecord& o = GraphOptions;
    const GraphArrays& a = SessionGraphArrays;
    const int n = a.PointCount;
    ChartScene& scene = gra_Graph1->scene();
    // The monochrome choice survives the scene reset below: GraphColor 0 forces monochrome, 1
    // forces colour, and any other value keeps what the chart had.
    const bool monochrome = scene.monochrome;
    // Starts from an empty scene, so no set, limit line or label from the last drawing remains.
    scene = ChartScene();
    scene.monochrome = o.GraphColor == 0 ? true : o.GraphColor == 1 ? false : monochrome;
    scene.background = 15;
    scene.title = Details.GasName + " - " + UITexts[612] + Details.SerialCaption + "  " + Details.SessionCaption;
    scene.leftTitle = Details.Unit;
    // The comment always stands at the right, whatever the comment option says.
    scene.rightTitle = PadPrintable(Details.Comment, 80).left(80);
    scene.bottomTitle = UITexts[567];
    // Scene labels take time labels 1 onward, skipping element 0 of GraphTimeLabels.
    for (int k = 0; k < ChartScene::LabelCount; ++k) scene.xLabels[std::size_t(k)] = a.GraphTimeLabels[std::size_t(k + 1)];
    scene.grid = o.ShowGrid ? o.GridStyle : ChartGrid::None;
    scene.gridLineStyle = o.GridLineStyle;
    scene.tickStyle = o.TickStyle;
    gra_Graph1->setToolTip(QString::number(n) + " Intervals @ " + Details.IntervalText.trimmed());

    // Limit lines only where the header sets a level.
    if (o.ShowTOX1Peak && !std::isnan(Details.CeilingLevel))
        scene.limits[0] = {true, Details.CeilingLevel, UITexts[568]};
    // The TWA level has no limit line here; it is drawn as the TwaLine series instead.
    if (o.ShowTOX1STEL && Details.STELLogged && !std::isnan(Details.StelLevel))
        scene.limits[1] = {true, Details.StelLevel, UITexts[587]};

    // The series the options ask for and the session logged, in data-set order.
    std::vector<const KiroSeries*> shown;
    if (o.ShowTOX1Peak) shown.push_back(&Peak);
    if (o.ShowTOX1Average && Details.AverageLogged) shown.push_back(&Average);
    if (o.ShowTOX1STEL && Details.STELLogged) shown.push_back(&Stel);
    if (o.ShowTOX1TWA && Details.TWALogged) {
        shown.push_back(&Twa);
        if (!std::isnan(Details.TwaLevel)) shown.push_back(&TwaLine);
    }

    // Decimation is chosen from the point count and the number of series against the Kiro Ultra
    // value limit; when chosen, each drawn point stands for a window of samples.
    KUGraphDecimated = GraphIsDecimated(n, int(shown.size()), KiroUltraGraphValueLimit);
    const int points = KUGraphDecimated ? DecimatedPointCount(n) : n;
    GraphPointsDrawn = points;
    // Starts empty each drawing; only non-excluded readings are added below, and FindMinMaxTicks
    // scales the axis from it.
    drawnRange_ = ReadingRange();
    const ExclusionSwitches switches = CurrentExclusionSwitches();
    for (const KiroSeries* series : shown) {
        ChartSet set;
        set.legend = UITexts[series->legend];
        set.colour = series->colour;
        set.marker = series->marker;
        set.width = o.LineThickness;
        set.points.reserve(std::size_t(points));
        for (int p = 1; p <= points; ++p) {
            // Undecimated, each point is its own one-sample window; samples are indexed from 1.
            const SampleWindow window = KUGraphDecimated ? DecimationWindow(p, n) : SampleWindow{p, p};
            double value = Details.TwaLevel;
            bool excluded = false;
            if (series->values) {
                const std::vector<double>& values = a.*series->values;
                // The highest sample in the window stands for the point, so peaks survive
                // decimation; every index read goes through At.
                value = At(values, HighestSample([&values](int i) { return At(values, i); }, window));
                // What was not logged is left out of every line, the peak's too.
                excluded = IsPointExcluded(GraphGas::KiroUltra, series->series, {value, value, {}, false}, switches) ||
                           !IsGraphReading(value);
            }
            // X runs from 0, so point p sits at p − 1 and the last at points − 1.
            set.points.push_back({float(value), float(p - 1), excluded});
            // The TWA level is a line to read against, not a reading.
            if (series->values && !excluded) drawnRange_.add(value);
        }
        scene.sets.push_back(std::move(set));
    }

    FindMinMaxTicks();
    scene.yMax = GraphYMax;
    scene.yMin = GraphYMin;
    scene.yTicks = GraphYTicks;
    scene.xMin = 0;
    // Zero points still gives a valid 0-to-0 X range.
    scene.xMax = std::max(points - 1, 0);
    gra_Graph1->draw();
    // Marks the options as drawn, so a later check of Changed sees only newer edits.
    GraphOptions.Changed = false;
}

}  // namespace fenlor
