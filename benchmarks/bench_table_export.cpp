// The data table's export of a 10 000-point Halvex 3 session with every
// channel, comma-separated with the legend, written as the Export button
// writes it (text, Windows-1252, through a temporary file flushed to the disk
// and renamed into place).
//
// What the export adds is laying out the 330 000 fields, which only
// computes, so it is read against computing the plainest text of the same
// fields in the same run ("ratio_to_plain_text": each field as it is, one
// after another with the separator, in Latin-1 bytes), both by the
// processor's time. Target: a ratio of 4 or less (about 2). It was once read
// against writing the same bytes with QSaveFile alone, the export's time on
// the clock over the save's; but a save waits for the disk to take the file,
// so that ratio set a computation against a disk's flush and moved with the
// disk, not the export: a quiet disk alone pushed it past its target of 20.
//
// The whole export, written: within a fifth of a second of the processor
// (18 to 70 ms from one start of the program to the next). On the clock it
// adds the disk's flush of the file, which a busy disk stretched to 165 ms
// in a busy run; that time and its ratio to the plain save are shown beside
// it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include "FileBytes.h"
#include "Targets.h"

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

const QString Separator = QStringLiteral(",");

// The export's bytes, as the Export button makes them before writing them.
QByteArray ExportBytes(const TableExportLayout& layout) {
    return ToAnsi(TableExportText(layout, "12345", Separator, true));
}

// The plainest text of the same fields: every point's date, time, run time
// and cells as they are, one after another with the separator, in Latin-1.
// Any export of them costs that at least.
QByteArray PlainTextBytes(const TableExportLayout& layout) {
    QString text;
    text.reserve(Points * 128);
    for (std::size_t i = 1; i <= Points; ++i) {
        text += TableDates[i];
        text += QLatin1Char(' ');
        text += TableTimes[i];
        text += Separator;
        text += TableRuntimes[i];
        for (const ExportGroup& group : layout.Groups)
            if (group.Present)
                for (const ExportColumn& column : group.Columns) {
                    text += Separator;
                    text += TableColumnCells[std::size_t(column.Slot)][i].Text;
                }
        text += QLatin1String("\r\n");
    }
    return text.toLatin1();
}

// Whether `bytes` hold the whole table: a line for every point.
bool WholeTable(benchmark::State& state, const QByteArray& bytes) {
    return WorkDone(state, bytes.count('\n') > Points,
                    QStringLiteral("the export holds %1 lines for %2 points").arg(bytes.count('\n')).arg(Points));
}

void BM_LayOutHalvexTable(benchmark::State& state) {
    FillHalvexTable();
    const TableExportLayout layout = HVX3_VL_TableExportLayout(Halvex3Model);
    QByteArray bytes;
    const LeastCosts least = LeastAgainstBaseline(
        state, [&] { return ProcessorSecondsOf([&] { bytes = ExportBytes(layout); }); },
        [&] { return ProcessorSecondsOf([&] { benchmark::DoNotOptimize(PlainTextBytes(layout).size()); }); });
    state.SetItemsProcessed(state.iterations() * Points);
    state.counters["plain_text_ms"] = least.baseline * 1e3;
    if (WholeTable(state, bytes)) WithinTarget(state, "ratio_to_plain_text", least.ratio(), 4);
}

void PlainSave(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) std::abort();
}

void BM_ExportHalvexTable(benchmark::State& state) {
    FillHalvexTable();
    QTemporaryDir folder;
    const QString path = folder.filePath("export.csv"), plainPath = folder.filePath("plain.csv");
    const TableExportLayout layout = HVX3_VL_TableExportLayout(Halvex3Model);
    const QByteArray bytes = ExportBytes(layout);
    const auto exportOnce = [&] {
        if (!WriteFileSafely(path, ExportBytes(layout))) std::abort();
    };
    double leastOnClock = std::numeric_limits<double>::infinity();
    const LeastCosts least = LeastAgainstBaseline(
        state, [&] { return ProcessorSecondsOnClock(exportOnce, leastOnClock); },
        [&] { return SecondsOf([&] { PlainSave(plainPath, bytes); }); });
    const QByteArray written = ReadBytes(path);
    state.SetItemsProcessed(state.iterations() * Points);
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["on_clock_ms"] = leastOnClock * 1e3;
    state.counters["plain_save_ms"] = least.baseline * 1e3;
    state.counters["ratio_to_plain_save"] = leastOnClock / least.baseline;
    if (WorkDone(state, written == bytes,
                 QStringLiteral("the export wrote %1 bytes, not the %2 of the table")
                     .arg(written.size())
                     .arg(bytes.size())) &&
        WholeTable(state, written))
        WithinTarget(state, "processor_ms", least.work * 1e3, 200);
}

}  // namespace

BENCHMARK(BM_LayOutHalvexTable)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportHalvexTable)->Iterations(20)->Unit(benchmark::kMillisecond);
