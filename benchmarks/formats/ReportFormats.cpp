// A benchmark program as the others are (RunBenchmarksForVerdict) whose
// cases show what theirs do, in no time and with nothing timed deciding
// anything: different counters in each case, and a case that fails its check
// with a counter of its own. CheckReports.cmake reads its reports in every
// format.
#include <benchmark/benchmark.h>

#include "../Verdict.h"

namespace {

void BM_ShowsARatio(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
    state.counters["ratio_to_plain_pass"] = 1.5;
}

void BM_ShowsAWait(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
    state.counters["on_clock_ms"] = 20;
    state.counters["processor_ms"] = 18;
}

void BM_FailsItsCheck(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
    state.counters["points_drawn"] = 0;
    state.SkipWithError("the graph shows no gas");
}

}  // namespace

BENCHMARK(BM_ShowsARatio)->Iterations(1);
BENCHMARK(BM_ShowsAWait)->Iterations(1);
BENCHMARK(BM_FailsItsCheck)->Iterations(1);

int main(int argc, char** argv) { return RunBenchmarksForVerdict(argc, argv); }
