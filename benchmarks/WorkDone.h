#pragma once
// A benchmark that timed no work says so: when `done` is false the benchmark
// is failed with `what` as its error, which the report shows in place of its
// time, so an early return is never read as a fast result. Call it after the
// timed loop.
//
// A value the check reads is kept from the optimiser with
// benchmark::DoNotOptimize(std::as_const(value)): with GCC 12 the form that
// takes a variable to modify ("+m,r") can leave it reading 0 afterwards.
#include <benchmark/benchmark.h>

#include <QString>
#include <utility>

inline bool WorkDone(benchmark::State& state, bool done, const QString& what) {
    if (!done && !state.error_occurred()) state.SkipWithError(qPrintable(what));
    return done;
}
