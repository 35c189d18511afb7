// The session data table: building the table model of a 10 000-record
// session, and writing one 500-point page into the table window's grid.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "core/Global.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Table.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "views/SessionViews.h"
#include "views/frmVexaLiteDtable.h"

using namespace fenlor;

namespace {

constexpr int Points = HVX3VLMaxRecords;

// One session of every gas place the model logs, its records carrying
// changing readings and alarm flags, stored as a download stores it.
void StoreSession(int model) {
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
    HVX3VLDatalogger data{{h}, std::move(records)};
    if (!HVX3_VL_StoreDatalogger(data)) std::abort();
    CurrentInstrumentType = model;
    CurrentSessionIndex = 1;
    SessionPointCount = Points;
}

void BM_BuildTableModel(benchmark::State& state) {
    const int model = int(state.range(0));
    StoreSession(model);
    for (auto _ : state) {
        HVX3_VL_BuildTableModel(model, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
        benchmark::DoNotOptimize(TableColumnCells[35].data());
    }
    state.SetItemsProcessed(state.iterations() * Points);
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
    int first = 0;
    for (auto _ : state) {
        HVX3_VL_FillDataTablePage(model, first, TablePageSize);
        first = (first + TablePageSize) % (Points - TablePageSize);
    }
    state.SetItemsProcessed(state.iterations() * TablePageSize);
    UnloadForm<frmVexaLiteDtable>();
}

}  // namespace

BENCHMARK(BM_BuildTableModel)->Arg(VexaLiteModel)->Arg(Halvex3Model)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillTablePage)->Arg(VexaLiteModel)->Arg(Halvex3Model)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
