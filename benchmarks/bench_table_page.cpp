// The session data table: building the table model of a 10 000-record
// session, and writing one 500-point page into the table window's grid.
// Each go's result is read: the model's point cells, and every row of the
// grid's page with its point's cells.
//
// The build is also reported as a ratio to reading the same session's data
// file in the same run ("ratio_to_file_read"), so machines of any speed
// compare. Target: a ratio of 2 or less (about 1.1 for either model): the
// table of a full session is never to keep a user waiting more than twice as
// long as its file takes to read. Both only compute (the file comes from the
// disk cache), so both are read by the processor's time, a build after each
// read, the least of each (see Targets.h): a mean build against a best read
// taken apart once gave 1.5 and 2.2 in two busy runs. The build's least time
// on the clock is shown beside it ("build_ms_on_clock": 15 ms for a Vexa
// Lite, 25 to 40 ms for a Halvex 3 here).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "TablePage.h"
#include "Targets.h"

#include "core/Global.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Files.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Table.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "views/SessionViews.h"
#include "views/frmVexaLiteDtable.h"

using namespace fenlor;

namespace {

constexpr int Points = HVX3VLMaxRecords;

// One session of every gas place the model logs, its records carrying
// changing readings and alarm flags.
HVX3VLDatalogger FullSession(int model) {
    HVX3VLSessionHeader h;
    h.PointCount = Points;
    h.RecordCount = Points;
    h.UnitID = 7;
    h.DataloggerInterval = 30;
    h.SensorOptions = {0, 0, 0, quint8(model == Halvex3Model ? 0x3F : 0x0F)};
    UnpackedTimestamp stop{0, 0, 12, 5, 3, 0, 105};
    h.StopStamp = *PackTimestamp(stop);
    h.FirmwareText = QStringLiteral("2.00");
    if (model == Halvex3Model) h.AlarmFlags[1] = 0x20;
    h.O2GasName = QStringLiteral("O2");
    h.TOX1GasName = QStringLiteral("CO");
    h.TOX2GasName = QStringLiteral("H2S");
    h.TOX3GasName = QStringLiteral("NO2");

    std::vector<HVX3VLDataloggerRecord> records{std::size_t(Points)};
    for (int i = 0; i < Points; ++i) {
        HVX3VLDataloggerRecord& r = records[std::size_t(i)];
        r.SessionNumber = 1;
        r.TempBatteryWord = (60 << 8) | (60 + i % 20);
        r.AlarmFlags = {quint8(i % 7 == 0 ? 0x40 : 0), quint8(i % 11 == 0 ? 0x07 : 0), quint8(i % 5), 0x01};
        r.AlarmFlags2 = {0, quint8(i % 13 == 0 ? 0x01 : 0), quint8(i % 3 == 0 ? 0x08 : 0), 0x41};
        r.AlarmFlagsText = QStringLiteral("00000001");
        r.AlarmFlags2Text = QStringLiteral("00000041");
        r.O2Min = 209 - i % 5, r.O2Max = 200 + i % 9, r.O2Average = 205;
        r.LELPeak = i % 300, r.LELAverage = i % 100;
        r.HCPeak = i % 2000, r.HCAverage = i % 1500;
        r.TOX1Peak = i % 400, r.TOX1Min = 1, r.TOX1Average = 30, r.TOX1STEL = 50, r.TOX1TWA = 20;
        r.TOX2Peak = i % 150, r.TOX2Min = 0, r.TOX2Average = 10, r.TOX2STEL = 12, r.TOX2TWA = 8;
        r.TOX3Peak = i % 90, r.TOX3Min = 0, r.TOX3Average = 5, r.TOX3STEL = 6, r.TOX3TWA = 4;
        r.CO2Peak = i % 50, r.CO2Min = 1, r.CO2Average = 3, r.CO2STEL = 4, r.CO2TWA = 2;
    }
    return {{h}, std::move(records)};
}

// The session stored as a download stores it, and shown.
void StoreSession(int model) {
    if (!HVX3_VL_StoreDatalogger(FullSession(model))) std::abort();
    CurrentInstrumentType = model;
    CurrentSessionIndex = 1;
    SessionPointCount = Points;
}

// The session's data file, written once for the benchmark to read.
QString WriteDataFile(const QTemporaryDir& folder, int model) {
    const QString path = folder.filePath(model == VexaLiteModel ? "full.vlt" : "full.hx3");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(HVX3_VL_EncodeDataFile(model, FullSession(model))) < 0)
        std::abort();
    return path;
}

// Reading the session's data file from disk (the cache, after the first
// read) and decoding it.
void ReadDataFile(int model, const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) std::abort();
    const HVX3VLDataFileContent content = HVX3_VL_DecodeDataFile(model, in.readAll());
    if (content.outcome != HVX3VLDataFileContent::Read) std::abort();
}

// Whether the model holds the session's points: every reading cell of the
// gases both models log and the temperature and battery, the O2 average
// (20.5 %) and the CO and H2S averages (3 and 1 ppm) the records hold.
bool SessionTableBuilt(benchmark::State& state) {
    return TableModelBuilt(state, Points, {2, 3, 4, 5, 7, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 33, 34, 35},
                           {{4, QStringLiteral("20.5")}, {16, QStringLiteral("3")}, {21, QStringLiteral("1")}});
}

void BM_BuildTableModel(benchmark::State& state) {
    const int model = int(state.range(0));
    const QTemporaryDir folder;
    const QString path = WriteDataFile(folder, model);
    StoreSession(model);
    const AgainstBaseline least = LeastAgainstBaseline(
        state,
        Go{[] { ResetTableModel(0); },
           [&] { HVX3_VL_BuildTableModel(model, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1); },
           [&] { SessionTableBuilt(state); }},
        Go{Nothing, [&] { ReadDataFile(model, path); }, Nothing});
    state.SetItemsProcessed(state.iterations() * Points);
    state.counters["file_read_ms"] = least.baseline.processor.value() * 1e3;
    state.counters["build_ms_on_clock"] = least.work.clock.value() * 1e3;
    RatioWithinTarget(state, "ratio_to_file_read", least.work.processor.value(), least.baseline.processor.value(), 2);
}

// What every row of a page of the session shows: the pump's column a mark
// only where the pump alarmed; the O2 average (20.5 %) and the CO and H2S
// averages (3 and 1 ppm) that every record holds, each in its column.
PageCells SessionPageCells(int model) {
    if (model == Halvex3Model) return {{3}, {{6, QStringLiteral("20.5")}, {16, QStringLiteral("3")}, {21, QStringLiteral("1")}}};
    return {{3}, {{6, QStringLiteral("20.5")}, {11, QStringLiteral("3")}, {16, QStringLiteral("1")}}};
}

void BM_FillTablePage(benchmark::State& state) {
    const int model = int(state.range(0));
    StoreSession(model);
    HVX3_VL_BuildTableModel(model, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
    frmVexaLiteDtable& window = LoadedForm<frmVexaLiteDtable>();
    if (model == Halvex3Model)
        HVX3_SetupDataTableGrid();
    else
        VL_SetupDataTableGrid();
    window.grd_Sessions->SetRows(TablePageSize + 1);
    window.show();
    const PageCells cells = SessionPageCells(model);
    int first = 0;
    LeastOfGoes(state, Go{[&] {
                              window.grd_Sessions->Clear();
                              first = (first + TablePageSize) % (Points - TablePageSize);
                          },
                          [&] { HVX3_VL_FillDataTablePage(model, first, TablePageSize); },
                          [&] { TablePageFilled(state, *window.grd_Sessions, first, TablePageSize, cells); }});
    state.SetItemsProcessed(state.iterations() * TablePageSize);
    UnloadForm<frmVexaLiteDtable>();
}

}  // namespace

BENCHMARK(BM_BuildTableModel)->Arg(VexaLiteModel)->Arg(Halvex3Model)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillTablePage)->Arg(VexaLiteModel)->Arg(Halvex3Model)->Unit(benchmark::kMillisecond);
