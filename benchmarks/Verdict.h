#pragma once
// The verdict of a benchmark program in its exit status, for scripts: 1 when
// any case reported an error (work not done, a target missed), 0 otherwise
// (a filter that selects no case of a program finds nothing wrong in it).
// The console shows the report as ever, each failed case with its error in
// place of its time. Every main of the benchmarks ends with
// RunBenchmarksForVerdict.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

// The console's report, keeping the name and error of each run that reported
// an error as it shows them.
class ErrorKeepingReporter : public benchmark::ConsoleReporter {
public:
    // In colour only on a terminal: a log file gets no escape codes.
    ErrorKeepingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) failed_.push_back(run.benchmark_name() + ": " + run.error_message);
        ConsoleReporter::ReportRuns(runs);
    }

    const std::vector<std::string>& failed() const { return failed_; }

private:
    std::vector<std::string> failed_;
};

// Runs the benchmarks the command line selects and returns the exit status
// of their verdict, naming each failed case again at the end of the report.
inline int RunBenchmarksForVerdict(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    ErrorKeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::cout.flush();
    for (const std::string& failure : reporter.failed()) std::cerr << "FAILED " << failure << '\n';
    return reporter.failed().empty() ? 0 : 1;
}
