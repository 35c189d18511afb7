#pragma once
// The verdict of a benchmark program in its exit status, for scripts: 0 when
// every case selected passed, 1 when any reported an error (work not done, a
// target missed), 2 for arguments not understood, 3 when the options select
// no case at all: nothing ran, which is no pass. The reports are printed as
// Google Benchmark's own options ask (Reports.h), each failed case with its
// error in place of its time; the failed cases are named again at the end,
// on the error stream so that a JSON or CSV report stays whole. Every main of
// the benchmarks ends with RunBenchmarksForVerdict.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "Reports.h"

// The report on the screen, keeping the name and error of each run
// that reported an error.
class VerdictReporter : public benchmark::BenchmarkReporter {
public:
    explicit VerdictReporter(benchmark::BenchmarkReporter& shown) : shown_(shown) {}

    bool ReportContext(const Context& context) override { return shown_.ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) failed_.push_back(run.benchmark_name() + ": " + run.error_message);
        shown_.ReportRuns(runs);
    }

    void Finalize() override { shown_.Finalize(); }

    const std::vector<std::string>& failed() const { return failed_; }

private:
    benchmark::BenchmarkReporter& shown_;
    std::vector<std::string> failed_;
};

// The allocator set as a program that has run a while ends up with it: a
// block of up to 32 MB comes from the heap, and freed memory stays with the
// program. Left to itself the allocator tunes both by the blocks freed so
// far, so that a case's cost (a painting's fresh pages, say) would depend on
// the cases run before it in the same program.
inline void SettleAllocator() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

// Runs the benchmarks the command line selects and returns the exit status
// of their verdict.
inline int RunBenchmarksForVerdict(int argc, char** argv) {
    SettleAllocator();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    AskedReports reports;
    VerdictReporter reporter(reports.screen());
    const std::size_t selected = benchmark::RunSpecifiedBenchmarks(&reporter, reports.file());
    benchmark::Shutdown();
    std::cout.flush();
    for (const std::string& failure : reporter.failed()) std::cerr << "FAILED " << failure << '\n';
    if (selected == 0) return 3;
    return reporter.failed().empty() ? 0 : 1;
}
