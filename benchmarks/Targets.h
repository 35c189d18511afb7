#pragma once
// A benchmark's stated target, checked in the benchmark: a figure above its
// target fails the benchmark with both in its error, as work not done does.
//
// A case is made of goes. Before each go, off the benchmark's clock, what an
// earlier go left (a file, a picture, a table) is taken away; after it, also
// off the clock, the go's own result is read, and a wrong or missing one
// fails the benchmark. So a go that does no work, or work done only on a
// first go, is never read as a fast go.
//
// A wait a user sees (a window opening, a file written, pages printed) is
// held to its target on the clock: by the least seconds of several goes,
// what the wait is when nothing else gets in its way, which a busy spell of
// the machine can only add to. The processor's seconds are shown beside it.
//
// A figure read against a baseline of like work (a ratio) takes both in the
// same run, in turn on every iteration (the baseline off the benchmark's
// clock, then the case on it), each by its least cost, so that a busy spell
// falls on both alike. A first go of each, which alone finds its memory and
// caches cold, is made before the measured ones, so that the ratio owes
// nothing to the cases run before it. A baseline that is not a finite
// positive number measured nothing: its ratio fails, whatever the case's cost.
//
// Google Benchmark runs a benchmark with few iterations before the ones it
// reports, and a target missed then ends it: a benchmark with a target
// sets its Iterations(), enough for a least cost to stand for the work.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <string>

#include "WorkDone.h"

// The processor time the whole program (every thread of it) has taken.
inline double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// What one go of a work cost: the seconds on the clock, as a user waits for
// work that waits for a disk, a wire or a timer, and the processor's seconds,
// which stop while a busy machine gives the processor to others.
struct Cost {
    double clock = 0;
    double processor = 0;
};

template <class Work>
Cost CostOf(Work&& work) {
    const double processor = ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            ProcessorSeconds() - processor};
}

// The least of several costs. Until a cost is added it is infinite; a cost
// that is not a finite number of zero or more (a measure that failed) makes
// it not a number for good: no target takes either for a pass.
class Least {
public:
    void add(double cost) {
        if (!(std::isfinite(cost) && cost >= 0)) least_ = std::numeric_limits<double>::quiet_NaN();
        if (!std::isnan(least_)) least_ = std::min(least_, cost);
    }
    double value() const { return least_; }

private:
    double least_ = std::numeric_limits<double>::infinity();
};

// The least clock and processor seconds of the goes of a work.
struct LeastCosts {
    Least clock, processor;
    void add(const Cost& cost) {
        clock.add(cost.clock);
        processor.add(cost.processor);
    }
};

// One go of a work: `ready` takes away what an earlier go left, `work` is
// the measured work, `done` reads its result and fails the benchmark
// (WorkDone) when it is wrong.
template <class Ready, class Work, class Done>
struct Go {
    Ready ready;
    Work work;
    Done done;
};
template <class Ready, class Work, class Done>
Go(Ready, Work, Done) -> Go<Ready, Work, Done>;

// For a go with nothing to take away or nothing to read.
inline void Nothing() {}

// The go of a `work` object that takes away what its last go left
// (takeAway()), works (make()) and reads its result (read(state)).
template <class Work>
auto GoOf(benchmark::State& state, Work& work) {
    return Go{[&work] { work.takeAway(); }, [&work] { work.make(); }, [&work, &state] { work.read(state); }};
}

// Runs `step` with the benchmark's clock of `timed` (if any) stopped. Once
// the benchmark has failed its clock is left alone, as the library wants.
template <class Step>
void OffTheClock(benchmark::State* timed, Step&& step) {
    const bool pause = timed && !timed->error_occurred();
    if (pause) timed->PauseTiming();
    step();
    if (pause && !timed->error_occurred()) timed->ResumeTiming();
}

// Makes one go and returns its cost; `timed` has the benchmark's clock
// stopped while the go is made ready and read.
template <class G>
Cost MakeGo(G& go, benchmark::State* timed = nullptr) {
    OffTheClock(timed, go.ready);
    const Cost cost = CostOf(go.work);
    OffTheClock(timed, go.done);
    return cost;
}

// The benchmark's body for a case with a target of its own: the least costs
// of its goes over the iterations, after a first go.
template <class G>
LeastCosts LeastOfGoes(benchmark::State& state, G go) {
    MakeGo(go);
    LeastCosts least;
    for (auto _ : state) least.add(MakeGo(go, &state));
    return least;
}

struct AgainstBaseline {
    LeastCosts work, baseline;
};

// The benchmark's body for a case read against a baseline: a go of each in
// turn on every iteration, after a first go of each. The case goes last, so
// what it leaves is there to be read after the loop.
template <class WorkGo, class BaselineGo>
AgainstBaseline LeastAgainstBaseline(benchmark::State& state, WorkGo work, BaselineGo baseline) {
    MakeGo(baseline);
    MakeGo(work);
    AgainstBaseline least;
    for (auto _ : state) {
        OffTheClock(&state, [&] { least.baseline.add(MakeGo(baseline)); });
        least.work.add(MakeGo(work, &state));
    }
    return least;
}

// Shows `value` in the counter `name` and fails the benchmark, unless it
// failed already, when the value is above `target` (or not a number).
inline bool WithinTarget(benchmark::State& state, const std::string& name, double value, double target) {
    state.counters[name] = value;
    return WorkDone(state, value <= target,
                    QStringLiteral("%1 is %2, above its target of %3")
                        .arg(QString::fromStdString(name))
                        .arg(value, 0, 'g', 3)
                        .arg(target));
}

// Whether `baseline` measured something: a finite number above zero. Fails
// the benchmark when not.
inline bool BaselineMeasured(benchmark::State& state, const std::string& name, double baseline) {
    return WorkDone(state, std::isfinite(baseline) && baseline > 0,
                    QStringLiteral("the baseline of %1 measured %2, no time to compare with")
                        .arg(QString::fromStdString(name))
                        .arg(baseline));
}

// The ratio of `work` to `baseline`, shown in the counter `name`.
inline double ShownRatio(benchmark::State& state, const std::string& name, double work, double baseline) {
    const double ratio = work / baseline;
    state.counters[name] = ratio;
    return ratio;
}

// The ratio of `work` to `baseline`, shown in the counter `name` and held
// to `target`: it fails when above it, or when the baseline measured nothing.
inline bool RatioWithinTarget(benchmark::State& state, const std::string& name, double work, double baseline,
                              double target) {
    const double ratio = ShownRatio(state, name, work, baseline);
    return BaselineMeasured(state, name, baseline) && WithinTarget(state, name, ratio, target);
}

// The ratio of the least processor times of the case and its baseline,
// shown in `name`; the baseline must have measured something.
inline void ShowProcessorRatio(benchmark::State& state, const std::string& name, const AgainstBaseline& least) {
    if (BaselineMeasured(state, name, least.baseline.processor.value()))
        ShownRatio(state, name, least.work.processor.value(), least.baseline.processor.value());
}

// The benchmark's body for work read against one plain pass over its input
// ("ratio_to_one_pass", by the processor's time): `pass` makes the pass and
// returns a sum of what it read, which is 0 only when it read nothing.
template <class WorkGo, class Pass>
void MeasureAgainstOnePass(benchmark::State& state, WorkGo work, Pass pass) {
    quint64 sum = 0;
    const AgainstBaseline least = LeastAgainstBaseline(
        state, std::move(work),
        Go{[&] { sum = 0; }, [&] { sum = pass(); },
           [&] { WorkDone(state, sum != 0, QStringLiteral("the plain pass read nothing")); }});
    ShowProcessorRatio(state, "ratio_to_one_pass", least);
}
