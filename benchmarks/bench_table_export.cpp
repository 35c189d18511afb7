// The data table's export of a 10 000-point Halvex 3 session with every
// channel, comma-separated with the legend, written as the Export button
// writes it (text, Windows-1252, through a temporary file renamed into place).
//
// Reported as a ratio to writing the same bytes with QSaveFile alone
// ("ratio_to_plain_save"), so machines of any speed compare: what the export
// adds is laying out the 330 000 fields. Target: a ratio of 20 or less, a
// full session's 3 MB within a fifth of a second (on a busy shared machine
// about 75-100 ms, a ratio of 10 to 20 as the plain save's time wanders).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>

#include "FileBytes.h"

#include "core/Global.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_TableExport.h"
#include "platform/AnsiText.h"
#include "platform/SafeFile.h"
#include "views/SessionViews.h"
#include "views/TableExport.h"
#include "views/frmVexaLiteDtable.h"

using namespace fenlor;

namespace {

constexpr int Points = 10000;

// A table model as the Halvex 3 builder leaves it: readings with an alarm
// mark now and then, pump and battery codes, twelve slots of short numbers.
void FillHalvexTable() {
    CurrentInstrumentType = Halvex3Model;
    SessionPointCount = Points;
    ResetTableModel(Points);
    O2Installed = LELInstalled = HCInstalled = TOX1Installed = TOX2Installed = TOX3Installed = CO2Installed = true;
    GasNameO2 = "O2", GasNameTOX1 = "CO", GasNameTOX2 = "H2S", GasNameTOX3 = "NO2", GasNameCO2 = "CO2";
    for (int k = 1; k <= Points; ++k) {
        const auto i = std::size_t(k);
        TableDates[i] = QStringLiteral("03/04/26");
        TableTimes[i] = QStringLiteral("%1:%2:00").arg(k / 60 % 24, 2, 10, QLatin1Char('0')).arg(k % 60, 2, 10, QLatin1Char('0'));
        TableRuntimes[i] = QStringLiteral("%1:%2:00").arg(k / 60, 2, 10, QLatin1Char('0')).arg(k % 60, 2, 10, QLatin1Char('0'));
        for (int slot = 1; slot <= TableSlotCount; ++slot)
            TableColumnCells[std::size_t(slot)][i].Text =
                QString::number((k * slot) % 997 / 10.0, 'f', 1) + (k % 17 == 0 ? QStringLiteral("*") : QString());
        TableColumnCells[1][i].Text = k % 3 ? QStringLiteral("P") : QString();
    }
}

double PlainSaveMilliseconds(const QString& path, const QByteArray& bytes) {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) std::abort();
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

void BM_ExportHalvexTable(benchmark::State& state) {
    FillHalvexTable();
    QTemporaryDir folder;
    const QString path = folder.filePath("export.csv");
    const TableExportLayout layout = HVX3_VL_TableExportLayout(Halvex3Model);
    const QByteArray bytes = ToAnsi(TableExportText(layout, "12345", ",", true));
    const double plain = PlainSaveMilliseconds(path, bytes);
    qint64 exportNanoseconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!WriteFileSafely(path, ToAnsi(TableExportText(layout, "12345", ",", true)))) std::abort();
        exportNanoseconds += clock.nsecsElapsed();
    }
    const QByteArray written = ReadBytes(path);
    WorkDone(state, written == bytes && bytes.count('\n') > Points,
             QStringLiteral("the export wrote %1 bytes, not the %2 of the table")
                 .arg(written.size())
                 .arg(bytes.size()));
    state.SetItemsProcessed(state.iterations() * Points);
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["plain_save_ms"] = plain;
    state.counters["ratio_to_plain_save"] = exportNanoseconds / 1e6 / double(state.iterations()) / plain;
}

}  // namespace

BENCHMARK(BM_ExportHalvexTable)->Unit(benchmark::kMillisecond);
