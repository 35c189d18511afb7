// The printed session data table: filling "IntervalTable" of the report
// database with the rows of a 10 000-point session, in one transaction.
//
// Reported as a ratio to building the same session's table model in the same
// run ("ratio_to_table_model"), so machines of any speed compare. About 9 on
// the development machine (some 170 ms for the 10 000 rows): the rows are
// bound field by field, 41 a row, where the model only formats numbers.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "core/Global.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Table.h"
#include "families/vexalite_halvex/VexaLite_HVX3_TablePrint.h"
#include "reports/ReportDatabase.h"
#include "views/SessionViews.h"
#include "views/TablePrint.h"
#include "views/frmVexaLiteDtable.h"

using namespace fenlor;

namespace {

constexpr int Points = 10000;

// A Halvex 3 session of every channel, its readings changing from point to point.
void StoreSession() {
    HVX3VLSessionHeader h;
    h.PointCount = Points;
    h.RecordCount = Points;
    h.DataloggerInterval = 30;
    h.SensorOptions = {0, 0, 0, 0x3F};
    h.FirmwareText = QStringLiteral("2.00");
    h.AlarmFlags[1] = 0x20;
    h.TOX1GasName = QStringLiteral("CO");
    h.TOX2GasName = QStringLiteral("H2S");
    h.TOX3GasName = QStringLiteral("NO2");
    std::vector<HVX3VLDataloggerRecord> records{std::size_t(Points)};
    for (int i = 0; i < Points; ++i) {
        HVX3VLDataloggerRecord& r = records[std::size_t(i)];
        r.SessionNumber = 1;
        r.TempBatteryWord = (60 << 8) | (60 + i % 20);
        r.O2Min = 209 - i % 5, r.O2Max = 200 + i % 9, r.O2Average = 205;
        r.LELPeak = i % 300, r.HCPeak = i % 2000;
        r.TOX1Peak = i % 400, r.TOX2Peak = i % 150, r.TOX3Peak = i % 90;
    }
    if (!HVX3_VL_StoreDatalogger({{h}, std::move(records)})) std::abort();
    CurrentInstrumentType = Halvex3Model;
    CurrentSessionIndex = 1;
    SessionPointCount = Points;
}

double TableModelMilliseconds() {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer clock;
        clock.start();
        HVX3_VL_BuildTableModel(Halvex3Model, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1);
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
}

void BM_FillIntervalTable(benchmark::State& state) {
    StoreSession();
    const double model = TableModelMilliseconds();
    QTemporaryDir folder;
    const QString path = folder.filePath("VexaLiteDT.db");
    const PrintedSession session = PrintedSessionValues();
    qint64 nanoseconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        ReportDatabase database(path, {HVX3_VL_IntervalTable()});
        database.AddRows(HVX3_VL_IntervalTable().Name, HVX3_VL_TableIntervalRows(session));
        database.Close();
        nanoseconds += clock.nsecsElapsed();
    }
    state.SetItemsProcessed(state.iterations() * Points);
    state.counters["table_model_ms"] = model;
    state.counters["ratio_to_table_model"] = nanoseconds / 1e6 / double(state.iterations()) / model;
}

}  // namespace

BENCHMARK(BM_FillIntervalTable)->Unit(benchmark::kMillisecond);
