// The printed session summary: every session of a 100-session Halvex 3
// download printed to PDF files, against only filling the report database
// for the same sessions. The ratio of the two processor times is reported
// ("ratio_to_filling"). Printing all sessions is what the user waits for:
// under 5 s on the clock ("seconds_on_clock", the least of five goes; about
// 2 s, three quarters of it Qt embedding the font in each PDF, plus the
// disk's flushes of the 200 files). The processor's time is shown beside
// it. Each go prints afresh: the files of the go before are taken away, and
// every session's file must hold a page. The last go's files are read as the
// user reads them (pdftotext, a tenth of a second a file here): every
// session's summary shows that session's values.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "PdfText.h"
#include "ReportRows.h"
#include "Targets.h"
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

// The values of session `n` that its printed summary shows, each a line of
// the text: its number, user, location, unit, start, O2 low, CO peak and
// comment, as StoreDownload gives them.
QStringList PrintedValues(int n) {
    return {QStringLiteral("Session %1 of %2").arg(n).arg(Sessions),
            QStringLiteral("USER%1").arg(n),
            QStringLiteral("TANK %1").arg(n),
            QStringLiteral("4711"),
            QStringLiteral("3/%1/2025 1:02:03 PM").arg(n % 28 + 1),
            QStringLiteral("19.%1 %").arg(n % 10),
            QStringLiteral("%1 ppm").arg(n),
            QStringLiteral("Session %1").arg(n)};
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
    const QString path = ReportDatabase::PathOf("VexaLiteSum");
    LeastOfGoes(state, Go{[&] { QFile::remove(path); }, FillAll, [&] { ReportRowsWritten(state, path, "SumTable", 1); }});
}

QString SessionPdf(const Folders& folders, int n) {
    return folders.dir.filePath(QStringLiteral("session%1.pdf").arg(n));
}

// Whether every session's PDF file holds a page.
bool EverySessionPrinted(benchmark::State& state, const Folders& folders) {
    for (int n = 1; n <= Sessions; ++n) {
        QFile pdf(SessionPdf(folders, n));
        const bool paged = pdf.open(QIODevice::ReadOnly) && pdf.readAll().contains("/Type /Page\n");
        if (!WorkDone(state, paged, QStringLiteral("%1 holds no page").arg(pdf.fileName()))) return false;
    }
    return true;
}

// Whether every session's printed summary shows the session's values, read
// off its PDF file: a summary of labels alone fails.
bool EverySessionShowsItsValues(benchmark::State& state, const Folders& folders) {
    QStringList paths;
    for (int n = 1; n <= Sessions; ++n) paths << SessionPdf(folders, n);
    const std::vector<QStringList> pages = PdfLines(paths);
    for (int n = 1; n <= Sessions; ++n) {
        const QStringList& lines = pages[std::size_t(n - 1)];
        if (!WorkDone(state, !lines.isEmpty(), QStringLiteral("pdftotext read no text from %1").arg(paths[n - 1])))
            return false;
        for (const QString& value : PrintedValues(n))
            if (!WorkDone(state, lines.contains(value),
                          QStringLiteral("the summary of session %1 does not show \"%2\"").arg(n).arg(value)))
                return false;
    }
    return true;
}

void BM_PrintAllSessionsToPdf(benchmark::State& state) {
    StoreDownload();
    Folders folders;
    bool printed = true;
    const auto printAll = [&] {
        for (int n = 1; n <= Sessions && printed; ++n)
            printed = HVX3_VL_SessionSummaryPrint(Halvex3Model, HVX3VLSessions[std::size_t(n)], n,
                                                  {ReportOutput::Destination::Pdf, nullptr, SessionPdf(folders, n)});
    };
    const AgainstBaseline least = LeastAgainstBaseline(
        state,
        Go{[&] {
               printed = true;
               for (int n = 1; n <= Sessions; ++n) QFile::remove(SessionPdf(folders, n));
           },
           printAll,
           [&] {
               if (WorkDone(state, printed, QStringLiteral("a session did not print"))) EverySessionPrinted(state, folders);
           }},
        Go{Nothing, FillAll, Nothing});
    ShowProcessorRatio(state, "ratio_to_filling", least);
    state.counters["processor_seconds"] = least.work.processor.value();
    if (EverySessionShowsItsValues(state, folders)) WithinTarget(state, "seconds_on_clock", least.work.clock.value(), 5);
}

BENCHMARK(BM_FillReportDatabaseAllSessions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintAllSessionsToPdf)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
