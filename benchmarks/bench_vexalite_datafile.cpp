// Opening a Vexa Lite / Halvex 3 data file of 10 000 records (100 sessions of
// 100), against merely reading the same file's bytes: the ratio of the two
// times ("vs_reading_bytes") is what a user waits for beyond the disk. Each
// go's records are counted.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "FileBytes.h"

#include "families/vexalite_halvex/VexaLite_HVX3_Files.h"

using namespace fenlor;

namespace {

// Builds a full datalogger in memory, encodes it for the model each run's argument names, and
// writes it once to a temporary file before any timing. MeasureAgainstReadingBytes then times a Go
// whose three steps do this: zero the count, decode the file's bytes and take the record count,
// and check that count against HVX3VLMaxRecords.
constexpr int Sessions = 100;
// Integer division, so the check below passes only when Sessions times this equals
// HVX3VLMaxRecords exactly.
constexpr int RecordsPerSession = HVX3VLMaxRecords / Sessions;

HVX3VLDatalogger FullDatalogger() {
    HVX3VLDatalogger data;
    for (int s = 1; s <= Sessions; ++s) {
        HVX3VLSessionHeader header;
        header.PointCount = RecordsPerSession;
        header.RecordCount = RecordsPerSession;
        header.FirmwareText = "3.10";
        header.Comment = QStringLiteral("Session %1").arg(s);
        data.Sessions.push_back(header);
        for (int r = 0; r < RecordsPerSession; ++r) {
            HVX3VLDataloggerRecord record;
            record.SessionNumber = qint16(s);
            record.AlarmFlagsText = "00000000";
            record.AlarmFlags2Text = "00000000";
            record.O2Min = 200 + r % 9;
            record.TOX1Peak = r % 350;
            record.CO2TWA = -999;
            data.Records.push_back(record);
        }
    }
    return data;
}

struct DataFile {
    QTemporaryDir folder;
    QString path;
    explicit DataFile(int model) {
        // Only VexaLiteModel gets ".vlt"; any other model, here Halvex3Model, gets ".hx3".
        path = folder.filePath(model == VexaLiteModel ? "full.vlt" : "full.hx3");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(HVX3_VL_EncodeDataFile(model, FullDatalogger()));
    }
};

void BM_OpenDataFile(benchmark::State& state) {
    // The model comes from the Arg values registered below, one benchmark case for each model.
    const int model = int(state.range(0));
    const DataFile file(model);
    std::size_t records = 0;
    MeasureAgainstReadingBytes(
        state, file.path,
        Go{[&] { records = 0; },
           [&] {
               const HVX3VLDataFileContent content = HVX3_VL_DecodeDataFile(model, ReadBytes(file.path));
               // Any outcome other than Read leaves records at zero, so that go fails its check.
               if (content.outcome == HVX3VLDataFileContent::Read) records = content.data.Records.size();
           },
           [&] {
               WorkDone(state, records == std::size_t(HVX3VLMaxRecords),
                        QStringLiteral("%1 records were read, not %2").arg(records).arg(HVX3VLMaxRecords));
           }});
    state.SetItemsProcessed(state.iterations() * HVX3VLMaxRecords);
}

}  // namespace

BENCHMARK(BM_OpenDataFile)->Arg(VexaLiteModel)->Arg(Halvex3Model)->Unit(benchmark::kMillisecond);
