#pragma once
// A benchmark's stated target, checked in the benchmark: a figure above its
// target fails the benchmark with both in its error, as work not done does.
//
// A case is read against its baseline in the same run: each iteration costs
// one go of the baseline (off the benchmark's clock) and then one go of the
// case (on it), so that a busy spell of the machine falls on both
// alike. Each is read by its least cost over the iterations: what the work
// costs when nothing gets in its way, which a busy spell can only add to.
// Mean times, or a baseline taken once before the case, let one busy run
// break a ratio that a quiet one keeps. A first go of each, which alone
// finds its memory and caches cold, is made before the measured ones.
//
// Google Benchmark runs a benchmark with few iterations before the ones it
// reports, and a target missed then ends it: a benchmark with a target
// sets its Iterations(), enough for a least cost to stand for the work.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <string>

#include "WorkDone.h"

// The seconds one go of `work` takes on the clock: for work that waits (a
// disk, a wire, a timer) as a user waits for it.
template <class Work>
double SecondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The processor time the whole program (every thread of it) has taken.
inline double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The processor seconds the program spends on one go of `work`, for work
// that only computes: unlike the clock, this one stops while a busy machine
// gives the processor to others, which a long go would hardly ever escape.
template <class Work>
double ProcessorSecondsOf(Work&& work) {
    const double start = ProcessorSeconds();
    work();
    return ProcessorSeconds() - start;
}

// The processor seconds of one go of `work`, keeping in `leastOnClock` the
// least seconds a go has taken on the clock: what a user waits, shown beside
// a target held to the processor's time where a busy machine or disk would
// stretch the clock's.
template <class Work>
double ProcessorSecondsOnClock(Work&& work, double& leastOnClock) {
    double processor = 0;
    leastOnClock = std::min(leastOnClock, SecondsOf([&] { processor = ProcessorSecondsOf(work); }));
    return processor;
}

struct LeastCosts {
    double work = std::numeric_limits<double>::infinity();
    double baseline = std::numeric_limits<double>::infinity();
    // Infinite or not a number when either was never measured or the
    // baseline took no time: no target takes that for a pass.
    double ratio() const { return work / baseline; }
};

// The benchmark's body: `workCost` and `baselineCost` each do one go and
// return its cost (SecondsOf or ProcessorSecondsOf it, or another measure
// such as a share of a core), in turn on every iteration. The case goes
// last, so what it leaves is there to be checked after the loop.
template <class Work, class Baseline>
LeastCosts LeastAgainstBaseline(benchmark::State& state, Work&& workCost, Baseline&& baselineCost) {
    baselineCost();
    workCost();
    LeastCosts least;
    for (auto _ : state) {
        state.PauseTiming();
        least.baseline = std::min(least.baseline, double(baselineCost()));
        state.ResumeTiming();
        least.work = std::min(least.work, double(workCost()));
    }
    return least;
}

// The benchmark's body for a case with a target of its own: the least cost
// of one go of `workCost` over the iterations.
template <class Work>
double LeastCost(benchmark::State& state, Work&& workCost) {
    workCost();
    double least = std::numeric_limits<double>::infinity();
    for (auto _ : state) least = std::min(least, double(workCost()));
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
