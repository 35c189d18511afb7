// Opening a ".vx5" file of a full ring (45 sessions, 7,200 records) and
// building the data table of its largest session, against merely reading the
// same file's bytes: the ratio of the times ("vs_reading_bytes") is what a
// user waits for beyond the disk. Each go's table model is read.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "FileBytes.h"
#include "TablePage.h"

#include "families/vexa5/Vexa5_Files.h"
#include "families/vexa5/Vexa5_Table.h"

using namespace fenlor;

namespace {

// 44 sessions of 156 records and one of 336: the ring full (7,200).
V5SessionSet FullRing() {
    V5SessionSet set;
    set.Sessions.resize(1);
    set.Records.resize(1);
    for (int s = 1; s <= V5HeaderSlots; ++s) {
        const int points = s == 1 ? 336 : 156;
        V5SessionHeader header;
        header.SessionNumber = s;
        header.ListIndex = s;
        header.Interval = 60;
        header.PointCount = points;
        header.SensorFlags = {0, 0, 0, 0x0F};
        header.FirmwareWord = 0x1150;
        header.TOX1Name = "CO   ";
        header.TOX2Name = "H2S  ";
        header.EndStamp = {0x64, 0x0A, 0x5D, 0x10};
        set.Sessions.push_back(header);
        for (int r = 1; r <= points; ++r) {
            V5DataloggerRecord record;
            record.SessionIndex = s;
            record.RecordWord = r == points ? (s | V5AlarmRecordKind) : s;
            record.O2Peak = 200 + r % 9;
            record.TOX1Peak = r % 350;
            record.TempBatteryWord = 0x2345;
            record.AlarmFlags1[3] = r % 7 == 0 ? 0x03 : 0;
            set.Records.push_back(record);
        }
    }
    return set;
}

struct DataFile {
    QTemporaryDir folder;
    QString path = folder.filePath("full.vx5");
    DataFile() {
        const V5SessionSet set = FullRing();
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(V5_EncodeDataFile(set.Sessions, set.Records));
    }
};

void BM_Vexa5OpenFileAndBuildLargestTable(benchmark::State& state) {
    const DataFile file;
    MeasureAgainstReadingBytes(state, file.path,
                               Go{[] { ResetTableModel(0); },
                                  [&] {
                                      const V5DataFileContent content = V5_DecodeDataFile(ReadBytes(file.path));
                                      if (content.outcome == V5DataFileContent::Read)
                                          V5_BuildTableModel(content.set.Sessions[1], content.set.Records);
                                  },
                                  [&] { TableModelBuilt(state, 336, {2, 3, 4, 5, 7, 13, 18}); }});
    state.SetItemsProcessed(state.iterations() * V5RecordSlots);
}

}  // namespace

BENCHMARK(BM_Vexa5OpenFileAndBuildLargestTable)->Unit(benchmark::kMillisecond);
