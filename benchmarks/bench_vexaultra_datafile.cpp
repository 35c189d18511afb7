// Opening a full ".vxu" file (45 sessions over the whole 3,600-record ring)
// and filling the first page of its largest session's data table, against
// merely reading the same file's bytes: the ratio of the times
// ("vs_reading_bytes") is what a user waits for beyond the disk. Each go's
// page is read off the grid.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "FileBytes.h"
#include "TablePage.h"

#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Files.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltra_Table.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "views/frmVexaLiteDtable.h"

using namespace fenlor;

namespace {

// Session 1 holds 920 records, the 44 others 60 each: the ring full.
QByteArray FullRing() {
    std::vector<VUSessionHeader> headers(VUHeaderSlots);
    std::vector<VUDataloggerRecord> records(VURecordSlots);
    int slot = 0;
    for (int s = 1; s <= VUHeaderSlots; ++s) {
        VUSessionHeader& h = headers[std::size_t(s - 1)];
        h.SessionNumber = s;
        h.DatalogInterval = 60;
        h.SensorFlags = {0, 0, 0, 0x0F};
        h.O2Name = "O2  ";
        h.TOX1Name = "CO   ";
        h.TOX2Name = "H2S  ";
        h.EndStamp = {0x38, 0xCA, 0xD4, quint8(s)};
        h.TOX1Alarm = 350;
        const int count = s == 1 ? 920 : 60;
        for (int r = 0; r < count; ++r, ++slot) {
            VUDataloggerRecord& record = records[std::size_t(slot)];
            record.RecordWord = r == 0 ? (s | VUStartRecordKind) : s;
            record.Readings[1] = 200 + r % 9;
            record.Readings[4] = r % 400;
            record.TemperatureBattery = 0x2A48;
        }
    }
    return VU_EncodeDataFile(headers, records);
}

struct DataFile {
    QTemporaryDir folder;
    QString path = folder.filePath("full.vxu");
    DataFile() {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(FullRing());
    }
};

void BM_VexaUltraOpenFileAndFillLargestTablePage(benchmark::State& state) {
    const DataFile file;
    frmVexaLiteDtable& window = LoadedForm<frmVexaLiteDtable>();
    MeasureAgainstReadingBytes(
        state, file.path,
        Go{[&] { window.grd_Sessions->Clear(); },
           [&] {
               const VUDataFileContent content = VU_DecodeDataFile(ReadBytes(file.path));
               if (content.outcome != VUDataFileContent::Read) return;
               const std::vector<int> list = VU_BuildSessionList(content.Headers, content.Records);
               const VUSessionHeader& largest = content.Headers[0];
               const auto walk = VU_SessionRingWalk(largest, content.Records, VURecordSlots);
               if (list.empty() || !walk) return;
               VUCurrentSession = largest;
               VU_BuildTableModel(largest, content.Records, *walk);
               VU_BuildDataTableHeader();
               window.grd_Sessions->SetRows(TablePageSize + 1);
               VU_FillDataTablePage(0, TablePageSize);
           },
           [&] { TablePageFilled(state, *window.grd_Sessions, 0, TablePageSize); }});
    UnloadForm<frmVexaLiteDtable>();
    state.SetItemsProcessed(state.iterations() * VURecordSlots);
}

}  // namespace

BENCHMARK(BM_VexaUltraOpenFileAndFillLargestTablePage)->Unit(benchmark::kMillisecond);
