// The data table's export of a 10 000-point Halvex 3 session with every
// channel, comma-separated with the legend, written as the Export button
// writes it (text, Windows-1252, through a temporary file flushed to the disk
// and renamed into place). Each go's export is read back: every point's line
// holds its date, time, run time and readings as the table model has them.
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
// That ratio is still shown ("ratio_to_plain_save").
//
// The whole export, written, is what the user waits for: within a fifth of a
// second on the clock ("on_clock_ms", the least of 20 goes), the disk's
// flush of the file included (30 to 100 ms here); the processor's time is
// shown beside it (about 18 ms).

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

// The table model, filled once for both benchmarks: each then reads the same
// memory whichever runs first. Filled again after the other one, its 330 000
// texts landed among the holes the first filling left, and the export read
// them at half the speed.
void HalvexTableFilled() {
    static const bool filled = (FillHalvexTable(), true);
    Q_UNUSED(filled);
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

// The point lines of an export: those after the five header lines, the
// empty line and the headings.
constexpr int FirstPointLine = 7;

// Whether `bytes`, an export, hold every point's line with the point's date
// and time, run time and readings as the table model has them.
bool ExportHoldsReadings(benchmark::State& state, const TableExportLayout& layout, const QByteArray& bytes) {
    const QList<QByteArray> lines = bytes.split('\n');
    QString missing;
    if (lines.size() <= FirstPointLine + Points) missing = QStringLiteral("%1 lines").arg(lines.size());
    for (int point = 1; point <= Points && missing.isEmpty(); ++point) {
        const QList<QByteArray> fields = lines[FirstPointLine + point - 1].trimmed().split(',');
        const auto i = std::size_t(point);
        QStringList wanted{TableDates[i] + QLatin1Char(' ') + TableTimes[i], TableRuntimes[i]};
        for (const ExportGroup& group : layout.Groups)
            if (group.Present)
                for (const ExportColumn& column : group.Columns) {
                    QString cell = TableColumnCells[std::size_t(column.Slot)][i].Text;
                    if (column.Reading && cell.endsWith(QLatin1Char('*'))) cell.chop(1);
                    wanted << cell;
                }
        QStringList found;
        for (const QByteArray& field : fields) found << QString::fromLatin1(field.trimmed());
        if (found != wanted)
            missing = QStringLiteral("point %1 as \"%2\", not \"%3\"").arg(point).arg(found.join(','), wanted.join(','));
    }
    return WorkDone(state, missing.isEmpty(),
                    QStringLiteral("the export of %1 points holds %2").arg(Points).arg(missing));
}

void BM_LayOutHalvexTable(benchmark::State& state) {
    HalvexTableFilled();
    const TableExportLayout layout = HVX3_VL_TableExportLayout(Halvex3Model);
    QByteArray bytes;
    const AgainstBaseline least = LeastAgainstBaseline(
        state,
        Go{[&] { bytes.clear(); }, [&] { bytes = ExportBytes(layout); },
           [&] { ExportHoldsReadings(state, layout, bytes); }},
        Go{Nothing, [&] { benchmark::DoNotOptimize(PlainTextBytes(layout).size()); }, Nothing});
    state.SetItemsProcessed(state.iterations() * Points);
    state.counters["plain_text_ms"] = least.baseline.processor.value() * 1e3;
    RatioWithinTarget(state, "ratio_to_plain_text", least.work.processor.value(), least.baseline.processor.value(), 4);
}

void PlainSave(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) std::abort();
}

void BM_ExportHalvexTable(benchmark::State& state) {
    HalvexTableFilled();
    QTemporaryDir folder;
    const QString path = folder.filePath("export.csv"), plainPath = folder.filePath("plain.csv");
    const TableExportLayout layout = HVX3_VL_TableExportLayout(Halvex3Model);
    const QByteArray bytes = ExportBytes(layout);
    bool written = false;
    const AgainstBaseline least = LeastAgainstBaseline(
        state,
        Go{[&] { QFile::remove(path); }, [&] { written = WriteFileSafely(path, ExportBytes(layout)); },
           [&] {
               if (WorkDone(state, written, QStringLiteral("the export was not written")))
                   ExportHoldsReadings(state, layout, ReadBytes(path));
           }},
        Go{Nothing, [&] { PlainSave(plainPath, bytes); }, Nothing});
    state.SetItemsProcessed(state.iterations() * Points);
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["processor_ms"] = least.work.processor.value() * 1e3;
    state.counters["plain_save_ms"] = least.baseline.clock.value() * 1e3;
    if (BaselineMeasured(state, "ratio_to_plain_save", least.baseline.clock.value()))
        ShownRatio(state, "ratio_to_plain_save", least.work.clock.value(), least.baseline.clock.value());
    WithinTarget(state, "on_clock_ms", least.work.clock.value() * 1e3, 200);
}

}  // namespace

BENCHMARK(BM_LayOutHalvexTable)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportHalvexTable)->Iterations(20)->Unit(benchmark::kMillisecond);
