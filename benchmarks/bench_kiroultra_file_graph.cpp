// The Kiro Ultra's ".fnl" file and graph: opening a file of a full session
// (3,017 readings) as a ratio to merely reading its bytes, and drawing that
// session with its four series and its TWA level offscreen, in the window at
// 1280 by 800, as a ratio to loading its arrays, both by the least processor
// time of each (see Targets.h). Each go's result is read: the file's
// readings, and the picture, which shows every series (see SeriesShown.h),
// and the chart, which draws each series of the session and the TWA level.
#include <benchmark/benchmark.h>

#include <QFile>
#include <algorithm>
#include <iterator>
#include <QTemporaryDir>

#include "FileBytes.h"
#include "SeriesShown.h"
#include "Targets.h"
#include "core/GraphOptions.h"
#include "families/vexaultra_kiroultra/KiroUltra_Files.h"
#include "families/vexaultra_kiroultra/KiroUltra_Graph.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "graphs/SessionChart.h"
#include "graphs/frmKIROGraph.h"

using namespace fenlor;

namespace {


KUHeaderData Header() {
    KUHeaderData h;
    h.OptionFlags = 1;
    h.CeilingAlarm = 350;
    h.StelAlarm = 500;
    h.TwaAlarm = 250;
    return h;
}

// One session filling the ring, a minute apart, processed.
std::vector<KUSession> FullSession() {
    std::vector<KUSession> sessions(1);
    for (int i = 0; i < KUMaxPoints; ++i) sessions[0].Samples.push_back((i * 7) % 400);
    sessions[0].Interval = 60;
    sessions[0].StopTime = 2 * 1704067200.0;
    KU_ProcessSessionData(sessions, Header());
    return sessions;
}

void BM_KiroUltraOpenFullFile(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath("full.fnl");
    std::vector<KUSession> sessions = FullSession();
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(KU_EncodeDataFile(Header(), sessions));
    }
    if (!WorkDone(state, !ReadBytes(path).isEmpty(), QStringLiteral("the file was not written"))) return;
    std::vector<KUSession> read;
    MeasureAgainstReadingBytes(
        state, path,
        Go{[&] { read.clear(); },
           [&] {
               KUDataFileContent content = KU_DecodeDataFile(ReadBytes(path));
               if (content.outcome == KUDataFileContent::Read && KU_ProcessSessionData(content.sessions, content.header))
                   read = std::move(content.sessions);
           },
           [&] {
               WorkDone(state, read.size() == 1 && read[0].Samples == sessions[0].Samples,
                        QStringLiteral("the file read back %1 sessions, not its one with its readings").arg(read.size()));
           }});
    state.SetItemsProcessed(state.iterations() * KUMaxPoints);
}

// Whether the window's chart draws the session as the options ask, read
// off what its chart shows: the peak, average, STEL and TWA of the
// session's readings in that order, each thinned as a long session is, and
// the TWA level as a line at the level. So a window that draws fewer series
// than the options ask, or one series' readings as another's, fails, where
// the pixel reading sees only that the series the chart holds are painted.
bool EverySeriesOfTheSession(benchmark::State& state, const frmKIROGraph& window) {
    const GraphArrays& a = SessionGraphArrays;
    const struct {
        const char* name;
        const std::vector<double>& readings;
    } series[] = {{"peak", a.GraphTOX1Peak}, {"average", a.GraphTOX1Avg}, {"STEL", a.GraphTOX1STEL},
                  {"TWA", a.GraphTOX1TWA}};
    const std::vector<ChartSet>& sets = window.gra_Graph1->drawnScene().sets;
    if (!WorkDone(state, sets.size() == std::size(series) + 1,
                  QStringLiteral("the chart draws %1 series, not the four asked for and the TWA level").arg(sets.size())))
        return false;
    for (std::size_t i = 0; i < std::size(series); ++i)
        if (!WorkDone(state, DrawsThinnedReadings(sets[i], series[i].readings),
                      QStringLiteral("series %1 of the chart does not draw the session's %2")
                          .arg(i + 1)
                          .arg(QLatin1String(series[i].name))))
            return false;
    const std::vector<ChartPoint>& level = sets.back().points;
    return WorkDone(state,
                    !level.empty() && std::all_of(level.begin(), level.end(),
                                                  [&](const ChartPoint& p) {
                                                      return p.value == float(window.Details.TwaLevel);
                                                  }),
                    QStringLiteral("the last series is not the TWA level"));
}

void BM_KiroUltraDrawFourSeries(benchmark::State& state) {
    KUHeader = Header();
    KU_NoteModel(KUHeader);
    KUSessions = FullSession();
    SessionGraphArrays = KU_BuildGraphArrays(KUSessions[0], KUHeader, true, true);
    frmKIROGraph window(KU_GraphDetails);
    window.resize(1280, 800);
    window.show();
    // The window read the settings file as it loaded; the four series now.
    GraphOptions.ShowTOX1Peak = GraphOptions.ShowTOX1Average = GraphOptions.ShowTOX1STEL = GraphOptions.ShowTOX1TWA =
        true;
    SessionChart& chart = *window.gra_Graph1;
    QImage picture;
    GoPictures pictures;
    const AgainstBaseline least = LeastAgainstBaseline(
        state,
        Go{[&] {
               chart.clear();
               window.GraphPointsDrawn = 0;
               picture = QImage();
           },
           [&] {
               window.DrawGraph();
               picture = chart.toImage();
           },
           [&] { pictures.sameAsFirst(state, picture); }},
        Go{Nothing, [] { benchmark::DoNotOptimize(KU_BuildGraphArrays(KUSessions[0], KUHeader, true, true)); }, Nothing});
    ShowProcessorRatio(state, "vs_loading_arrays", least);
    state.counters["points_drawn"] = window.GraphPointsDrawn;
    pictures.everySeriesShown(state, ShownScenes({&chart}), ChartsShowing({&chart}, [&] { return chart.toImage(); })) &&
        EverySeriesOfTheSession(state, window);
    state.SetItemsProcessed(state.iterations() * KUMaxPoints * 4);
}

}  // namespace

BENCHMARK(BM_KiroUltraOpenFullFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KiroUltraDrawFourSeries)->Unit(benchmark::kMillisecond);
