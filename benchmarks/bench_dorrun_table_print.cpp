// The printed Dorrun data table: filling "Data_Table" of the report database
// with the rows of a full 2,500-point session, in one transaction.
//
// Reported as a ratio to building the same session's table model in the same
// run ("ratio_to_table_model", the least processor time of each), so machines
// of any speed compare. Each go writes a new file, whose rows are counted.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "ReportRows.h"
#include "Targets.h"

#include "core/Global.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Table.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_TablePrint.h"
#include "reports/ReportDatabase.h"
#include "views/SessionViews.h"

using namespace fenlor;

namespace {

constexpr int Points = DRSBMaxRecords;

// A four-sensor Dorrun session whose readings change from point to point.
void StoreSession() {
    DRSBSessionHeader& h = DRSBSessions[1];
    h = DRSBSessionHeader();
    h.SensorFlags = {0x01, 0x10, 0, 0x0F};
    h.Interval = 60;
    h.StopTime = {60, 202, 182, 208};
    h.PointsReceived = Points;
    h.O2LowAlarm = 195, h.O2HighAlarm = 235, h.TOX1DangerAlarm = 350;
    for (int i = 1; i <= Points; ++i) {
        DRSBDataloggerRecord& r = DRSBDataloggerRecords[std::size_t(i)];
        r = DRSBDataloggerRecord();
        r.SessionIndex = 1;
        r.O2Max = 200 + i % 40, r.O2Min = 190 + i % 19;
        r.LELPeak = i % 250, r.LELMin = i % 7;
        r.TOX1Peak = i % 500, r.TOX1Min = i % 30, r.TOX1Average = i % 90;
        r.TOX2Peak = i % 111, r.TOX2Min = i % 11, r.TOX2Average = i % 50;
        r.TemperatureBattery = (58 << 8) | (i % 90);
    }
    DRSBTotalRecordCount = Points;
    SessionCount = 1;
    CurrentInstrumentType = DorrunModel;
    CurrentSessionIndex = 1;
    SessionPointCount = Points;
}

void BM_FillDorrunDataTable(benchmark::State& state) {
    StoreSession();
    QTemporaryDir folder;
    const QString path = folder.filePath("SB_DT.db");
    const AgainstBaseline least = LeastAgainstBaseline(
        state,
        Go{[&] { QFile::remove(path); },
           [&] {
               ReportDatabase database(path, {DR_SB_TableDataTable()});
               database.AddRows(DR_SB_TableDataTable().Name, DR_SB_TableDataRows());
               database.Close();
           },
           [&] { ReportRowsWritten(state, path, DR_SB_TableDataTable().Name, Points); }},
        Go{Nothing,
           [] { DR_SB_BuildTableModel(DorrunModel, DRSBSessions[1], DRSBDataloggerRecords, DRSBTotalRecordCount, 1); },
           Nothing});
    state.SetItemsProcessed(state.iterations() * Points);
    state.counters["table_model_ms"] = least.baseline.processor.value() * 1e3;
    ShowProcessorRatio(state, "ratio_to_table_model", least);
}

}  // namespace

BENCHMARK(BM_FillDorrunDataTable)->Unit(benchmark::kMillisecond);
