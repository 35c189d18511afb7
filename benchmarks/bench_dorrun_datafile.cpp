// Opening a full Dorrun data file (12 sessions, 2 500 records) and filling
// the first page of its largest session's data table, against merely reading
// the same file's bytes: the ratio ("vs_reading_bytes") is what a user waits
// for beyond the disk. Each go's page is read off the grid.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "FileBytes.h"
#include "TablePage.h"

#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Files.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Table.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "views/frmVexaLiteDtable.h"

using namespace fenlor;

namespace {

// Eleven sessions of 200 records and a largest one of 300.
DRSBDataFile FullDatalogger() {
    DRSBDataFile data;
    for (int s = 1; s <= DRSBMaxSessions; ++s) {
        DRSBSessionHeader header;
        header.SensorFlags = {1, 16, 0, 15};
        header.Interval = 60;
        header.StopTime = {60, 202, 182, 208};
        header.FirmwareText = "2.10";
        header.PointsReceived = s == DRSBMaxSessions ? 300 : 200;
        header.Comment = QStringLiteral("Session %1").arg(s);
        data.Sessions.push_back(header);
        for (int r = 0; r < header.PointsReceived; ++r) {
            DRSBDataloggerRecord record;
            record.SessionIndex = s;
            record.O2Min = 200 + r % 9;
            record.O2Max = 209;
            record.TOX1Peak = r % 350;
            record.TOX2Average = -999;
            record.TemperatureBattery = 0x4946;
            record.Status = r % 7 == 0 ? 0x18 : 0;
            data.Records.push_back(record);
        }
    }
    return data;
}

struct DataFile {
    QTemporaryDir folder;
    QString path = folder.filePath("full.drr");
    DataFile() {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(DR_SB_EncodeDataFile(DorrunModel, FullDatalogger()));
    }
};

void BM_OpenDorrunFileAndFirstPage(benchmark::State& state) {
    const DataFile file;
    frmVexaLiteDtable& window = LoadedForm<frmVexaLiteDtable>();
    MeasureAgainstReadingBytes(
        state, file.path,
        Go{[&] { window.grd_Sessions->Clear(); },
           [&] {
               DRSBDataFile data;
               if (DR_SB_DecodeDataFile(DorrunModel, "Dorrun", ReadBytes(file.path), data).outcome !=
                   DRKPFileReadResult::Read)
                   return;
               DR_SB_BuildTableModel(DorrunModel, data.Sessions[DRSBMaxSessions], data.Records,
                                     qint32(data.Records.size() - 1), DRSBMaxSessions);
               DR_SB_SetupDataTableGrid(data.Sessions[DRSBMaxSessions]);
               window.grd_Sessions->SetRows(TablePageSize + 1);
               DR_SB_FillDataTablePage(0, 300);
           },
           // The pump's column shows a mark only where the pump alarmed.
           [&] { TablePageFilled(state, *window.grd_Sessions, 0, 300, {{3}, {}}); }});
    UnloadForm<frmVexaLiteDtable>();
    state.SetItemsProcessed(state.iterations() * DRSBMaxRecords);
}

}  // namespace

BENCHMARK(BM_OpenDorrunFileAndFirstPage)->Unit(benchmark::kMillisecond);
