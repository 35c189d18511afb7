// Decoding a full Dorrun download: 12 session headers, 2,500 records and 255
// events as the download receives them, against one plain pass over the same
// hex text (reading every digit pair), the ratio of their least processor
// times shown ("ratio_to_one_pass"). Each go's records and events are read.

#include <benchmark/benchmark.h>

#include <QString>
#include <vector>

#include "HexPass.h"
#include "Targets.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"

using namespace fenlor;

namespace {

constexpr int Sessions = DRSBMaxSessions;
constexpr int Events = 255;

using Download = HexDownload;

Download MakeDownload() {
    Download d;
    for (int s = 1; s <= Sessions; ++s) {
        QString reply = "41434B" + QString(256, QChar('0'));
        reply.replace(6 + 8, 4, Hex(0x00D0, 4));  // record count, low byte first
        reply.replace(6 + 24, 8, "0F800110");     // sensor flags
        reply.replace(6 + 32, 8, "8DC6CA3C");     // start
        reply.replace(6 + 40, 8, "8DD6CA3C");     // stop
        d.headers.push_back(reply);
    }
    for (int r = 0; r < DRSBMaxRecords; ++r) {
        QString record;
        while (record.size() < DRSBRecordHexLength) record += Hex(unsigned(0x0100 + r + record.size()), 4);
        d.records.push_back(record.left(DRSBRecordHexLength));
    }
    for (int e = 0; e < Events; ++e) d.events.push_back("8DC6CA3C" + QString(DREventHexLength - 8, QChar('1')));
    return d;
}

void BM_DecodeDorrunDownload(benchmark::State& state) {
    const Download d = MakeDownload();
    std::vector<DRSBSessionHeader> sessions;
    std::vector<DRSBDataloggerRecord> records;
    std::vector<DREventRecord> events;
    MeasureAgainstOnePass(
        state,
        Go{[&] {
               sessions.assign(Sessions + 1, {});
               records.assign(DRSBMaxRecords, {});
               events.assign(Events, {});
           },
           [&] {
               for (int s = 1; s <= Sessions; ++s)
                   DR_SB_DecodeSessionHeader(sessions[s], d.headers[s - 1], s == Sessions, 0);
               for (int r = 0; r < DRSBMaxRecords; ++r)
                   DR_SB_DecodeDataloggerRecord(records[r], d.records[r], r / 209 + 1);
               for (int e = 0; e < Events; ++e) DR_DecodeEventRecord(sessions, Sessions, events[e], d.events[e]);
               benchmark::DoNotOptimize(records.data());
               benchmark::DoNotOptimize(events.data());
           },
           [&] {
               WorkDone(state,
                        sessions[Sessions].RecordCount > 0 && records.back().O2Max != 0 &&
                            events.back().StartTime.isValid(),
                        QStringLiteral("the download was not decoded"));
           }},
        [&] { return SumOfDigitPairs(d); });
}
BENCHMARK(BM_DecodeDorrunDownload)->Unit(benchmark::kMillisecond);

}  // namespace
