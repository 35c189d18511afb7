// The printed session summary: every session of a 100-session Halvex 3
// download printed to PDF files, against only filling the report database
// for the same sessions. The ratio of the two is reported as a counter; the
// print of all sessions is to take under 5 s.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "ReportRows.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Report.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Folders.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportPrint.h"

using namespace fenlor;

namespace {

constexpr int Sessions = 100;

// A download of 100 sessions of every Halvex 3 channel, with alarms in each.
void StoreDownload() {
    VLHVX3RefDate = QDate(1998, 9, 17);
    for (int n = 1; n <= Sessions; ++n) {
        HVX3VLSessionHeader& h = HVX3VLSessions[std::size_t(n)];
        h = HVX3VLSessionHeader{};
        h.UnitID = 4711;
        h.PointCount = 480;
        h.DataloggerInterval = 60;
        h.UserIDText = QStringLiteral("USER%1").arg(n);
        h.LocationText = QStringLiteral("TANK %1").arg(n);
        h.SensorOptions = {0, 0, 0, 0x1F};
        UnpackedTimestamp start{3, 2, 13, quint8(n % 28 + 1), 3, 0, 125};
        h.StartStamp = *PackTimestamp(start);
        h.StopStamp = h.StartStamp;
        h.FirmwareText = QStringLiteral("3.10");
        h.StructureVersion = 2;
        h.O2GasName = QStringLiteral("O2");
        h.TOX1GasName = QStringLiteral("CO");
        h.TOX2GasName = QStringLiteral("H2S");
        h.TOX3GasName = QStringLiteral("NO2");
        h.O2Peak = 209, h.O2Low = 190 + n % 10, h.LELPeak = n, h.TOX1Peak = 10 * n, h.TOX2Peak = n;
        h.AlarmFlags = {0, 0, 0, 0x03};
        h.Comment = QStringLiteral("Session %1").arg(n);
    }
    SessionCount = Sessions;
}

// Each benchmark works in a data folder of its own.
struct Folders {
    QTemporaryDir dir;
    Folders() {
        DataDir = dir.path() + "/";
        ReportsDir = ProgramFolder() + "/Reports/";
        UserLogo = QStringLiteral("NONE");
    }
};

void FillAll() {
    for (int n = 1; n <= Sessions; ++n) {
        ReportDatabase database(ReportDatabase::PathOf("VexaLiteSum"), {HVX3_VL_SummaryTable()});
        database.AddRow("SumTable", HVX3_VL_SummaryRow(Halvex3Model, HVX3VLSessions[std::size_t(n)], n));
    }
}

void BM_FillReportDatabaseAllSessions(benchmark::State& state) {
    StoreDownload();
    Folders folders;
    for (auto _ : state) FillAll();
    ReportRowsWritten(state, ReportDatabase::PathOf("VexaLiteSum"), "SumTable", 1);
}

// Whether every session's PDF file holds a page.
bool EverySessionPrinted(benchmark::State& state, const QTemporaryDir& dir) {
    for (int n = 1; n <= Sessions; ++n) {
        QFile pdf(dir.filePath(QStringLiteral("session%1.pdf").arg(n)));
        const bool paged = pdf.open(QIODevice::ReadOnly) && pdf.readAll().contains("/Type /Page\n");
        if (!WorkDone(state, paged, QStringLiteral("%1 holds no page").arg(pdf.fileName()))) return false;
    }
    return true;
}

void BM_PrintAllSessionsToPdf(benchmark::State& state) {
    StoreDownload();
    Folders folders;
    double printSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int n = 1; n <= Sessions; ++n) {
            const ReportOutput pdf{ReportOutput::Destination::Pdf, nullptr,
                                   folders.dir.filePath(QStringLiteral("session%1.pdf").arg(n))};
            if (!HVX3_VL_SessionSummaryPrint(Halvex3Model, HVX3VLSessions[std::size_t(n)], n, pdf)) {
                state.SkipWithError("a session did not print");
                return;
            }
        }
        printSeconds += timer.nsecsElapsed() / 1e9;
    }
    if (!EverySessionPrinted(state, folders.dir)) return;
    QElapsedTimer fill;
    fill.start();
    FillAll();
    const double fillSeconds = fill.nsecsElapsed() / 1e9;
    const double perRun = printSeconds / double(state.iterations());
    state.counters["seconds_all_sessions"] = perRun;
    state.counters["ratio_to_filling"] = perRun / fillSeconds;
}

BENCHMARK(BM_FillReportDatabaseAllSessions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintAllSessionsToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
