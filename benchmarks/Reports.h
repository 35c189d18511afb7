#pragma once
// The reports of a benchmark program in the formats Google Benchmark's own
// options ask for: --benchmark_format (console, json or csv) on the screen,
// --benchmark_out_format (the same three) in the file --benchmark_out names.
//
// The library's CSV report heads its table with the counters of the first
// runs it is given and stops the program on a later run that shows another
// ("All counters must be present in each run"). The cases of one program
// show different counters (a ratio to a plain pass here, a wait on the clock
// there), so a CSV report is given every run of the program at once, when
// the last case has ended: its head names every counter a case shows, and a
// run leaves the field of a counter it does not show empty. A console or
// JSON report shows each case as it ends.
#include <benchmark/benchmark.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace benchmark {
// The library's own reading of --benchmark_format, --benchmark_out and
// --benchmark_out_format (or of their environment variables), which it
// exports but its header does not declare.
extern std::string FLAGS_benchmark_format;
extern std::string FLAGS_benchmark_out;
extern std::string FLAGS_benchmark_out_format;
}  // namespace benchmark

// Holds the runs of a program and gives them to `table`, a CSV report, all
// at once at the end. The run's context (the machine, its load), which a CSV
// report writes apart from its table, goes to `context` when given, else to
// this report's error stream.
class WholeTableReporter : public benchmark::BenchmarkReporter {
public:
    explicit WholeTableReporter(benchmark::BenchmarkReporter& table, std::ostream* context = nullptr)
        : table_(table), context_(context) {}

    bool ReportContext(const Context& context) override {
        table_.SetOutputStream(&GetOutputStream());
        table_.SetErrorStream(context_ ? context_ : &GetErrorStream());
        return table_.ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override { runs_.insert(runs_.end(), runs.begin(), runs.end()); }

    void Finalize() override {
        table_.ReportRuns(runs_);
        table_.Finalize();
    }

private:
    benchmark::BenchmarkReporter& table_;
    std::ostream* context_;
    std::vector<Run> runs_;
};

// The library's CSV report. The library still writes the format and
// documents it, though it marks the class as one it means to drop.
inline std::unique_ptr<benchmark::BenchmarkReporter> CsvReporter() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return std::unique_ptr<benchmark::BenchmarkReporter>(new benchmark::CSVReporter);
#pragma GCC diagnostic pop
}

// The report on the screen and the one in the file, as the options ask.
class AskedReports {
public:
    AskedReports() {
        if (benchmark::FLAGS_benchmark_format == "csv")
            screenTable_ = std::make_unique<WholeTableReporter>(*benchmark::CreateDefaultDisplayReporter());
        if (benchmark::FLAGS_benchmark_out.empty()) return;
        const std::string& format = benchmark::FLAGS_benchmark_out_format;
        if (format == "console") {
            file_ = std::make_unique<benchmark::ConsoleReporter>(benchmark::ConsoleReporter::OO_None);
        } else if (format == "json") {
            file_ = std::make_unique<benchmark::JSONReporter>();
        } else if (format == "csv") {
            // The file holds the table alone, as a CSV file is read; the
            // screen's report shows the context already.
            fileTable_ = CsvReporter();
            file_ = std::make_unique<WholeTableReporter>(*fileTable_, &nowhere_);
        }
    }

    // The report on the screen (the library's own, which keeps it, made by
    // --benchmark_format and the colour and tabular options).
    benchmark::BenchmarkReporter& screen() {
        return screenTable_ ? *screenTable_ : *benchmark::CreateDefaultDisplayReporter();
    }

    // The report in the file --benchmark_out names, or none: without that
    // option, or for a format the library does not know, which it then names
    // as it stops.
    benchmark::BenchmarkReporter* file() { return file_.get(); }

private:
    std::ostream nowhere_{nullptr};
    std::unique_ptr<benchmark::BenchmarkReporter> screenTable_, fileTable_, file_;
};
