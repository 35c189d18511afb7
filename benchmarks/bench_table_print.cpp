// The printed session data table: filling "IntervalTable" of the report
// database with the rows of a 10 000-point session, in one transaction.
//
// Reported as a ratio to building the same session's table model in the same
// run ("ratio_to_table_model", the least processor time of each), so machines
// of any speed compare. About 6 (some 150 ms for the 10 000 rows on a busy
// shared machine): each row's 41 texts are built, bound and stored one by
// one, where the model only formats numbers. Most of the work is SQLite's
// own; binding by position (Qt makes up a name for each value) and a UTF-8
// file (every text converted) once took more than as much again. Each go
// writes a new file, whose rows are counted.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "ReportRows.h"
#include "Targets.h"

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
    h.SensorOptions = {0, 0, 0, 0x3F};  // every channel, HC too
    h.AlarmFlags[1] = 0x20;
    h.FirmwareText = QStringLiteral("2.00");
    std::vector<HVX3VLDataloggerRecord> records{std::size_t(Points)};
    for (int i = 0; i < Points; ++i) {
        HVX3VLDataloggerRecord& r = records[std::size_t(i)];
        r.SessionNumber = 1;
        r.TempBatteryWord = (58 << 8) | (i % 90);
        r.O2Min = 200 + i % 10, r.O2Max = 190 + i % 19, r.O2Average = 201;
        r.LELPeak = i % 250, r.HCPeak = i % 1900;
        r.TOX1Peak = i % 333, r.TOX2Peak = i % 111, r.TOX3Peak = i % 77;
    }
    if (!HVX3_VL_StoreDatalogger({{h}, std::move(records)})) std::abort();
    CurrentInstrumentType = Halvex3Model;
    CurrentSessionIndex = 1;
    SessionPointCount = Points;
}

void BM_FillIntervalTable(benchmark::State& state) {
    StoreSession();
    QTemporaryDir folder;
    const QString path = folder.filePath("VexaLiteDT.db");
    const PrintedSession session = PrintedSessionValues();
    const AgainstBaseline least = LeastAgainstBaseline(
        state,
        Go{[&] { QFile::remove(path); },
           [&] {
               ReportDatabase database(path, {HVX3_VL_IntervalTable()});
               database.AddRows(HVX3_VL_IntervalTable().Name, HVX3_VL_TableIntervalRows(session));
               database.Close();
           },
           [&] { ReportRowsWritten(state, path, HVX3_VL_IntervalTable().Name, Points); }},
        Go{Nothing, [] { HVX3_VL_BuildTableModel(Halvex3Model, HVX3VLSessions[1], HVX3VLDataloggerRecords, 1); },
           Nothing});
    state.SetItemsProcessed(state.iterations() * Points);
    state.counters["table_model_ms"] = least.baseline.processor.value() * 1e3;
    ShowProcessorRatio(state, "ratio_to_table_model", least);
}

}  // namespace

BENCHMARK(BM_FillIntervalTable)->Unit(benchmark::kMillisecond);
