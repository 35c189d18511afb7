// The session graphs of a 10 000-point Halvex 3 session logging six gases:
// building its series, painting its six tiles offscreen as the graph window
// does, and opening the graph window itself (load, six drawings, first
// painting), which is to take under a second on the clock, what the user
// waits (its processor time is shown beside it). Each reports its processor
// time as a ratio to a plain pass over the same records in the same run
// ("vs_plain_pass"), so machines compare. Each go's picture is read: every
// series of every chart shows in it (see SeriesShown.h), and the window's
// charts show each gas of the session with its series over every point.
//
// And one tile of a long noisy session, a sensor flickering between
// readings so that every point swings across the whole range: five series
// of 25,600 points, in colour and in monochrome (dashed sets), reported as a
// ratio to painting smooth series of the same length in the same run
// ("vs_smooth"), by the processor's time. Target: a ratio of 8 or less in
// colour and 30 or less in monochrome (about 20: dashes cost with the length
// of line drawn, and a noisy line is hundreds of times as long as a smooth
// one), a noisy tile taking well under a second on the clock either way.
// Drawn as one polyline a wide line took seconds, a ratio of 400 to 550.
//
// In colour the ratio falls in one of two groups, from one start of the
// program to the next: of 35 starts here, 26 read 4.1 to 4.7 and 9 read 5.5
// to 6.2 (one of those with the machine at a load of only 2.5); of 35 more
// with the machine at a load of 18, 23 read 3.9 to 4.4 and 12 read 5.5 to
// 6.1. So the machine's load does not pick the group, nor does where the
// program lands in memory (12 starts without address randomization split 7
// and 5). The smooth tile's time stays put (8 to 10 ms); the noisy tile's is
// the one that moves, 35 to 38 ms in the low group and 52 to 57 in the high.
// Nearly all of a noisy tile's time is Qt's own filling, and in monochrome
// its stroking of the dashed lines and filling of their outlines. The times
// are the least of each (see Targets.h): a mean on the clock let a busy
// machine stretch the long noisy painting more than the short smooth one,
// and read 35 to 38 in monochrome where the painting itself takes 20 to 22.
// With the allocator left to tune itself by the blocks freed before (see
// Verdict.h), the smooth tile took twice as long when no other case had run
// before it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <optional>
#include <random>

#include "SeriesShown.h"
#include "Targets.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Graphs.h"
#include "graphs/GraphDecimation.h"
#include "graphs/SessionChart.h"
#include "graphs/Vexa5Graphs.h"
#include "graphs/frmVexaLiteGraphs.h"

using namespace fenlor;

namespace {

constexpr int Points = HVX3VLMaxRecords;

// Slow waves with a spike now and then, and a no-reading gap every 997 points.
qint32 Wave(int i, double mean, double swing, int period) {
    if (i % 997 == 0) return -999;
    const double spike = i % 251 == 0 ? swing * 3 : 0;
    return qint32(std::lround(mean + swing * std::sin(2 * M_PI * i / period) + spike));
}

struct Session {
    HVX3VLSessionHeader header;
    std::vector<HVX3VLDataloggerRecord> records;
};

Session HalvexSession() {
    Session s;
    HVX3VLSessionHeader& h = s.header;
    h.PointCount = Points;
    h.DataloggerInterval = 15;
    h.SensorOptions = {0, 0, 0, 0x1F};  // O2, LEL, TOX1, TOX2, TOX3
    UnpackedTimestamp stop{10, 40, 17, 12, 6, 0, 124};
    h.StopStamp = *PackTimestamp(stop);
    h.FirmwareText = QStringLiteral("3.10");
    h.StructureVersion = 2;  // with the HC group: six gases
    h.O2GasName = QStringLiteral("O2");
    h.TOX1GasName = QStringLiteral("CO");
    h.TOX2GasName = QStringLiteral("H2S");
    h.TOX3GasName = QStringLiteral("SO2");
    h.TOX3SerialNumber = QStringLiteral("S3X100");
    s.records.resize(Points);
    for (int i = 0; i < Points; ++i) {
        HVX3VLDataloggerRecord& r = s.records[std::size_t(i)];
        r.SessionNumber = 1;
        r.TempBatteryWord = 0x7A00 | (68 + i / 500 % 10);
        r.AlarmFlags = {0, quint8(i % 301 == 0 ? 0x10 : 0), 0, 0};
        r.O2Min = Wave(i, 209, 2, 700), r.O2Max = Wave(i, 203, 4, 700), r.O2Average = Wave(i, 206, 3, 700);
        r.LELPeak = Wave(i, 40, 30, 1300), r.LELAverage = Wave(i, 20, 15, 1300);
        r.HCPeak = Wave(i, 300, 250, 900), r.HCAverage = Wave(i, 150, 100, 900);
        r.HCSTEL = Wave(i, 200, 50, 2000), r.HCTWA = Wave(i, 120, 20, 4000);
        r.TOX1Peak = Wave(i, 200, 150, 600), r.TOX1Average = Wave(i, 90, 60, 600);
        r.TOX1STEL = Wave(i, 120, 40, 1500), r.TOX1TWA = Wave(i, 80, 10, 5000);
        r.TOX2Peak = Wave(i, 50, 40, 800), r.TOX2Average = Wave(i, 20, 10, 800);
        r.TOX2STEL = Wave(i, 30, 10, 1500), r.TOX2TWA = Wave(i, 15, 5, 5000);
        r.TOX3Peak = Wave(i, 500, 300, 450), r.TOX3Average = Wave(i, 250, 100, 450);
        r.TOX3STEL = Wave(i, 300, 80, 1500), r.TOX3TWA = Wave(i, 200, 30, 5000);
    }
    return s;
}

// What any use of the session costs at least: reading every record once.
double PlainPass(const Session& s) {
    double sum = 0;
    for (const HVX3VLDataloggerRecord& r : s.records)
        sum += r.O2Min + r.O2Max + r.O2Average + r.LELPeak + r.LELAverage + r.HCPeak + r.HCAverage + r.HCSTEL +
               r.HCTWA + r.TOX1Peak + r.TOX1Average + r.TOX1STEL + r.TOX1TWA + r.TOX2Peak + r.TOX2Average +
               r.TOX2STEL + r.TOX2TWA + r.TOX3Peak + r.TOX3Average + r.TOX3STEL + r.TOX3TWA + r.TempBatteryWord;
    return sum;
}

// Runs the goes of `work` as the benchmark's body against a plain pass
// over the session's records, in turn, reporting the ratio of their least
// processor times in "vs_plain_pass".
template <class WorkGo>
AgainstBaseline MeasureAgainstPlainPass(benchmark::State& state, const Session& session, WorkGo work) {
    const AgainstBaseline least = LeastAgainstBaseline(
        state, std::move(work),
        Go{Nothing, [&] { benchmark::DoNotOptimize(PlainPass(session)); }, Nothing});
    ShowProcessorRatio(state, "vs_plain_pass", least);
    state.counters["plain_pass_us"] = least.baseline.processor.value() * 1e6;
    return least;
}

// One tile's chart: the shown series of a gas, each point left out of its
// line by the exclusion rules.
struct Shown {
    const std::vector<double>* values;
    GraphSeries series;
    int colour;
};

ChartScene TileScene(const GraphArrays& a, GraphGas gas, const QString& title,
                     const std::vector<double>& peak, std::initializer_list<Shown> shown) {
    const ExclusionSwitches switches = CurrentExclusionSwitches();
    ChartScene scene;
    scene.title = title;
    scene.leftTitle = QStringLiteral("ppm");
    scene.bottomTitle = QStringLiteral("Time of Day");
    scene.xMax = a.PointCount - 1;
    scene.yMin = GraphExtremeUnset;
    scene.yMax = -GraphExtremeUnset;
    for (const Shown& s : shown)
        for (int i = 1; i <= a.PointCount; ++i) {
            scene.yMin = MinOfValid((*s.values)[std::size_t(i)], scene.yMin);
            scene.yMax = MaxOfValid((*s.values)[std::size_t(i)], scene.yMax);
        }
    scene.yTicks = 10;
    scene.grid = ChartGrid::Both;
    for (int k = 0; k < 6; ++k) scene.xLabels[std::size_t(k)] = a.GraphTimeLabels[std::size_t(k + 1)];
    for (const Shown& s : shown) {
        ChartSet set;
        set.colour = s.colour;
        set.width = 2;
        set.points.reserve(std::size_t(a.PointCount));
        for (int i = 1; i <= a.PointCount; ++i) {
            const double value = (*s.values)[std::size_t(i)];
            const PointToPlot point{value, peak[std::size_t(i)], a.GraphAlarmCodes[std::size_t(i)], i == a.PointCount};
            set.points.push_back({float(value), float(i - 1), IsPointExcluded(gas, s.series, point, switches)});
        }
        scene.sets.push_back(std::move(set));
    }
    return scene;
}

std::vector<ChartScene> SixTiles(const GraphArrays& a) {
    using S = GraphSeries;
    return {
        TileScene(a, GraphGas::O2, "O2", a.GraphO2Peak,
                  {{&a.GraphO2Peak, S::Peak, 8}, {&a.GraphO2Max, S::Maximum, 13}, {&a.GraphO2Avg, S::Average, 12}}),
        TileScene(a, GraphGas::LEL, "LEL", a.GraphLELPeak,
                  {{&a.GraphLELPeak, S::Peak, 9}, {&a.GraphLELAvg, S::Average, 12}}),
        TileScene(a, GraphGas::HC, "HC", a.GraphHCPeak, {{&a.GraphHCPeak, S::Peak, 9}, {&a.GraphHCAvg, S::Average, 12}}),
        TileScene(a, GraphGas::TOX1, "CO", a.GraphTOX1Peak,
                  {{&a.GraphTOX1Peak, S::Peak, 9}, {&a.GraphTOX1STEL, S::STEL, 11}, {&a.GraphTOX1TWA, S::TWA, 13},
                   {&a.GraphTOX1Avg, S::Average, 12}}),
        TileScene(a, GraphGas::TOX2, "H2S", a.GraphTOX2Peak,
                  {{&a.GraphTOX2Peak, S::Peak, 9}, {&a.GraphTOX2STEL, S::STEL, 11}, {&a.GraphTOX2TWA, S::TWA, 13},
                   {&a.GraphTOX2Avg, S::Average, 12}}),
        TileScene(a, GraphGas::TOX3, "SO2", a.GraphTOX3Peak,
                  {{&a.GraphTOX3Peak, S::Peak, 9}, {&a.GraphTOX3STEL, S::STEL, 11}, {&a.GraphTOX3TWA, S::TWA, 13},
                   {&a.GraphTOX3Avg, S::Average, 12}}),
    };
}

// The series of the session's first go, against which each go's are read:
// a build that built nothing, or only on its first go, fails.
class BuiltSeries {
public:
    explicit BuiltSeries(const Session& session) : session_(session) {}

    void takeAway() { arrays_ = GraphArrays(); }
    void make() { arrays_ = HVX3_VL_BuildGraphArrays(Halvex3Model, session_.header, session_.records, 1); }
    bool read(benchmark::State& state) {
        if (!first_) first_ = arrays_;
        return WorkDone(state, arrays_.PointCount == Points && Same(Series(arrays_), Series(*first_)),
                        QStringLiteral("the series hold %1 points, not the %2 of the first go")
                            .arg(arrays_.PointCount)
                            .arg(Points));
    }

private:
    // Every reading series of the six gases.
    static std::vector<const std::vector<double>*> Series(const GraphArrays& a) {
        return {&a.GraphO2Peak,   &a.GraphO2Max,    &a.GraphO2Avg,   &a.GraphLELPeak,  &a.GraphLELAvg,
                &a.GraphHCPeak,   &a.GraphHCAvg,    &a.GraphTOX1Peak, &a.GraphTOX1STEL, &a.GraphTOX1TWA,
                &a.GraphTOX1Avg,  &a.GraphTOX2Peak, &a.GraphTOX2STEL, &a.GraphTOX2TWA,  &a.GraphTOX2Avg,
                &a.GraphTOX3Peak, &a.GraphTOX3STEL, &a.GraphTOX3TWA,  &a.GraphTOX3Avg};
    }
    static bool Same(const std::vector<const std::vector<double>*>& a, const std::vector<const std::vector<double>*>& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i]->size() <= std::size_t(Points) || *a[i] != *b[i]) return false;
        return true;
    }

    const Session& session_;
    GraphArrays arrays_;
    std::optional<GraphArrays> first_;
};

void BM_BuildSeries(benchmark::State& state) {
    const Session session = HalvexSession();
    BuiltSeries series(session);
    MeasureAgainstPlainPass(state, session, GoOf(state, series));
    state.SetItemsProcessed(state.iterations() * Points);
}

// The session's gases as the graph window is to show them with the options
// of a fresh installation, `a` being the series of the session: each by its
// name, drawing one of its series (the O2 minimum, the others' peaks).
std::vector<GasCharted> SessionGases(const GraphArrays& a) {
    return {{"O2", 1, {&a.GraphO2Peak, &a.GraphO2Max, &a.GraphO2Avg}},
            {"LEL", 1, {&a.GraphLELPeak, &a.GraphLELAvg}},
            {"HC", 1, {&a.GraphHCPeak, &a.GraphHCAvg}},
            {"CO", 1, {&a.GraphTOX1Peak, &a.GraphTOX1STEL, &a.GraphTOX1TWA, &a.GraphTOX1Avg}},
            {"H2S", 1, {&a.GraphTOX2Peak, &a.GraphTOX2STEL, &a.GraphTOX2TWA, &a.GraphTOX2Avg}},
            {"SO2", 1, {&a.GraphTOX3Peak, &a.GraphTOX3STEL, &a.GraphTOX3TWA, &a.GraphTOX3Avg}}};
}

// The six tiles of a full-screen window, three a row, set up from the series
// and painted.
void PaintSixTiles(QImage& screen, const std::vector<ChartScene>& tiles) {
    QPainter painter(&screen);
    for (int k = 0; k < 6; ++k)
        PaintChart(painter, QRectF(k % 3 * 640, k / 3 * 540, 640, 540), tiles[std::size_t(k)], false);
}

// A painting of `scenes` by `paint` on a picture of the size and format of
// `like`.
QImage PaintedLike(const QImage& like, const std::vector<ChartScene>& scenes,
                   void (*paint)(QImage&, const std::vector<ChartScene>&)) {
    QImage picture(like.size(), like.format());
    paint(picture, scenes);
    return picture;
}

void BM_PaintSixTiles(benchmark::State& state) {
    const Session session = HalvexSession();
    const GraphArrays arrays = HVX3_VL_BuildGraphArrays(Halvex3Model, session.header, session.records, 1);
    QImage screen(1920, 1080, QImage::Format_RGB32);
    GoPictures pictures;
    MeasureAgainstPlainPass(state, session,
                            Go{[&] { screen.fill(Unpainted()); },
                               [&] { PaintSixTiles(screen, SixTiles(arrays)); },
                               [&] { pictures.sameAsFirst(state, screen); }});
    state.SetItemsProcessed(state.iterations() * Points * 6);
    pictures.everySeriesShown(state, SixTiles(arrays), [&](const std::vector<ChartScene>& tiles) {
        return PaintedLike(screen, tiles, PaintSixTiles);
    });
}

// The session in the family's store and graphed, as the summary's Graphs
// button leaves it, with the settings of a fresh installation.
void GraphSessionShown(const Session& session, const QTemporaryDir& settings) {
    IniPath = settings.filePath(QStringLiteral("Fenlor.ini"));
    HVX3VLSessions[1] = session.header;
    SessionCount = 1;
    CurrentSessionIndex = 1;
    CurrentInstrumentType = Halvex3Model;
    for (std::size_t i = 0; i < session.records.size(); ++i) HVX3VLDataloggerRecords[i + 1] = session.records[i];
    TotalRecordCount = qint16(session.records.size());
    HVX3_VL_LoadGraphArrays(QStringLiteral("Halvex 3"), session.header, HVX3VLDataloggerRecords, 1);
}

// The window opened over the session at full-screen size: its load, the six
// drawings and its first painting, which the user waits for. The window of
// the last go stays open to be read.
void BM_OpenGraphWindow(benchmark::State& state) {
    const Session session = HalvexSession();
    const QTemporaryDir settings;
    GraphSessionShown(session, settings);
    std::optional<frmVexaLiteGraphs> window;
    QPixmap picture;
    GoPictures pictures;
    int pointsDrawn = 0;
    const AgainstBaseline least = MeasureAgainstPlainPass(
        state, session,
        Go{[&] { window.reset(); },
           [&] {
               window.emplace();
               window->resize(1920, 1080);
               window->show();
               picture = window->grab();
           },
           [&] {
               pointsDrawn = 0;
               for (int slot = 0; slot < GraphSlot::Count; ++slot)
                   if (window->GraphAvailable[std::size_t(slot)])
                       pointsDrawn += window->GraphPointsDrawn[std::size_t(slot)];
               pictures.sameAsFirst(state, picture.toImage());
           }});
    state.counters["points_drawn"] = pointsDrawn;
    state.counters["open_processor_s"] = least.work.processor.value();
    std::vector<SessionChart*> charts;
    for (SessionChart* chart : window->gra)
        if (chart->isVisible()) charts.push_back(chart);
    const GraphArrays series = HVX3_VL_BuildGraphArrays(Halvex3Model, session.header, session.records, 1);
    if (EveryGasCharted(state, charts, SessionGases(series)) &&
        pictures.everySeriesShown(state, ShownScenes(charts),
                                  ChartsShowing(charts, [&] { return window->grab().toImage(); })))
        WithinTarget(state, "open_s", least.work.clock.value(), 1.0);
}

constexpr int LongSession = 25600;

// One tile's five series of a long session over 0..100: flickering from near
// the bottom of the range to near its top at every point, or slow waves.
ChartScene LongSessionTile(bool noisy, bool monochrome) {
    ChartScene scene;
    scene.title = QStringLiteral("CO");
    scene.leftTitle = QStringLiteral("ppm");
    scene.bottomTitle = QStringLiteral("Time of Day");
    scene.xMax = LongSession - 1;
    scene.yMax = 100;
    scene.yTicks = 10;
    scene.grid = ChartGrid::Both;
    scene.monochrome = monochrome;
    std::minstd_rand flicker(1);
    for (int k = 0; k < 5; ++k) {
        ChartSet set;
        set.colour = 9 + k;
        set.width = 2;
        set.legend = QStringLiteral("Series %1").arg(k + 1);
        set.points.reserve(LongSession);
        for (int i = 0; i < LongSession; ++i) {
            const double value = noisy ? (i % 2 == 0 ? 2 : 88) + double(flicker() % 10)
                                       : 50 + 40 * std::sin(2 * M_PI * i / (3000 + 700 * k));
            set.points.push_back({float(value), float(i), false});
        }
        scene.sets.push_back(std::move(set));
    }
    return scene;
}

void PaintTile(QImage& tile, const std::vector<ChartScene>& scenes) {
    QPainter painter(&tile);
    PaintChart(painter, QRectF(tile.rect()), scenes.front(), scenes.front().monochrome);
}

// A noisy tile of a graph window against a smooth one, in colour (0) or
// monochrome (1).
void BM_PaintNoisyTile(benchmark::State& state) {
    const bool monochrome = state.range(0) != 0;
    const std::vector<ChartScene> smooth{LongSessionTile(false, monochrome)}, noisy{LongSessionTile(true, monochrome)};
    QImage tile(640, 540, QImage::Format_RGB32);
    GoPictures pictures;
    const AgainstBaseline least = LeastAgainstBaseline(
        state,
        Go{[&] { tile.fill(Unpainted()); }, [&] { PaintTile(tile, noisy); }, [&] { pictures.sameAsFirst(state, tile); }},
        Go{Nothing, [&] { PaintTile(tile, smooth); }, Nothing});
    state.counters["smooth_ms"] = least.baseline.processor.value() * 1e3;
    state.counters["noisy_processor_s"] = least.work.processor.value();
    state.SetItemsProcessed(state.iterations() * LongSession * 5);
    if (pictures.everySeriesShown(state, noisy,
                                  [&](const std::vector<ChartScene>& scenes) { return PaintedLike(tile, scenes, PaintTile); }) &&
        RatioWithinTarget(state, "vs_smooth", least.work.processor.value(), least.baseline.processor.value(),
                          monochrome ? 30 : 8))
        WithinTarget(state, "noisy_s", least.work.clock.value(), 1.0);
}

}  // namespace

BENCHMARK(BM_BuildSeries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintSixTiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGraphWindow)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintNoisyTile)->ArgName("monochrome")->Arg(0)->Arg(1)->Iterations(15)->Unit(benchmark::kMillisecond);
