// The Kiro Ultra's ".fnl" file and graph: opening a file of a full session
// (3,017 readings) as a ratio to merely reading its bytes, and drawing that
// session with its four series offscreen as a ratio to loading its arrays.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "FileBytes.h"
#include "core/GraphOptions.h"
#include "families/vexaultra_kiroultra/KiroUltra_Files.h"
#include "families/vexaultra_kiroultra/KiroUltra_Graph.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "graphs/SessionChart.h"
#include "graphs/frmKIROGraph.h"

using namespace fenlor;

namespace {

using Clock = std::chrono::steady_clock;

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

template <class Work>
double SecondsOf(const Work& work, int rounds) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < rounds; ++i) work();
    return std::chrono::duration<double>(Clock::now() - start).count() / rounds;
}

// Runs `work` as the benchmark's body and reports its mean time against `floor`.
template <class Work>
void MeasureAgainst(benchmark::State& state, double floor, const char* name, const Work& work) {
    const Clock::time_point start = Clock::now();
    for (auto _ : state) work();
    const double each = std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations());
    state.counters[name] = each / floor;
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
    const double reading = SecondsOf([&] { benchmark::DoNotOptimize(ReadBytes(path)); }, 200);
    MeasureAgainst(state, reading, "vs_reading_bytes", [&] {
        KUDataFileContent content = KU_DecodeDataFile(ReadBytes(path));
        if (content.outcome != KUDataFileContent::Read || !KU_ProcessSessionData(content.sessions, content.header))
            state.SkipWithError("the file did not read back");
        benchmark::ClobberMemory();
    });
    state.SetItemsProcessed(state.iterations() * KUMaxPoints);
}

void BM_KiroUltraDrawFourSeries(benchmark::State& state) {
    KUHeader = Header();
    KU_NoteModel(KUHeader);
    KUSessions = FullSession();
    const double loading = SecondsOf(
        [] { benchmark::DoNotOptimize(KU_BuildGraphArrays(KUSessions[0], KUHeader, true, true)); }, 50);
    SessionGraphArrays = KU_BuildGraphArrays(KUSessions[0], KUHeader, true, true);
    frmKIROGraph window(KU_GraphDetails);
    window.resize(1280, 800);
    // The window read the settings file as it loaded; the four series now.
    GraphOptions.ShowTOX1Peak = GraphOptions.ShowTOX1Average = GraphOptions.ShowTOX1STEL = GraphOptions.ShowTOX1TWA =
        true;
    window.GraphPointsDrawn = 0;  // the window drew once as it loaded
    MeasureAgainst(state, loading, "vs_loading_arrays", [&] {
        window.DrawGraph();
        benchmark::DoNotOptimize(window.gra_Graph1->toImage());
    });
    state.counters["points_drawn"] = window.GraphPointsDrawn;
    WorkDone(state, window.GraphPointsDrawn > 0, QStringLiteral("the graph drew no point"));
    state.SetItemsProcessed(state.iterations() * KUMaxPoints * 4);
}

}  // namespace

BENCHMARK(BM_KiroUltraOpenFullFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KiroUltraDrawFourSeries)->Unit(benchmark::kMillisecond);
