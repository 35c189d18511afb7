// Decoding a full KiroPro download: 8,184 records and 255 events as the
// download receives them (with their session headers), against one plain
// pass over the same hex text (reading every digit pair), the ratio of their
// least processor times shown ("ratio_to_one_pass"). Each go's records and
// events are read.

#include <benchmark/benchmark.h>

#include <QString>
#include <vector>

#include "HexPass.h"
#include "Targets.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroCodec.h"

using namespace fenlor;

namespace {

constexpr int Sessions = 8;
constexpr int Events = 255;

using Download = HexDownload;

Download MakeDownload() {
    Download d;
    for (int s = 1; s <= Sessions; ++s) {
        QString reply = "41434B" + QString(128, QChar('0'));
        reply.replace(6 + 8, 4, "FF03");       // 1,023 points, low byte first
        reply.replace(6 + 12, 8, "8DC6CA3C");  // start
        reply.replace(6 + 20, 8, "8DD6CA3C");  // stop
        reply.replace(6 + 36, 4, "3C00");      // interval 60
        reply.replace(6 + 104, 8, "392E3035"); // "9.05"
        d.headers.push_back(reply);
    }
    for (int r = 0; r < KPMaxRecords; ++r) d.records.push_back("5A00" + Hex(unsigned(r), 4) + Hex(7, 4) + Hex(3, 4));
    for (int e = 0; e < Events; ++e) d.events.push_back("8DC6CA3C" + Hex(unsigned(e), 4) + "1100" + "5A00");
    return d;
}

void BM_DecodeKiroProDownload(benchmark::State& state) {
    const Download d = MakeDownload();
    std::vector<KPSessionHeader> sessions;
    std::vector<KPDataloggerRecord> records;
    std::vector<KPEventRecord> events;
    MeasureAgainstOnePass(
        state,
        Go{[&] {
               sessions.assign(Sessions + 1, {});
               records.assign(KPMaxRecords, {});
               events.assign(Events, {});
           },
           [&] {
               for (int s = 1; s <= Sessions; ++s)
                   KP_KVL_KVR_DecodeSessionHeader(KiroProModel, sessions[s], d.headers[s - 1], s == Sessions);
               for (int r = 0; r < KPMaxRecords; ++r)
                   KP_KVL_KVR_DecodeDataloggerRecord(records[r], d.records[r], r / 1023 + 1);
               for (int e = 0; e < Events; ++e)
                   KP_KVL_KVR_DecodeEventRecord(KiroProModel, sessions, Sessions, events[e], d.events[e], true);
               benchmark::DoNotOptimize(records.data());
               benchmark::DoNotOptimize(events.data());
           },
           [&] {
               const KPDataloggerRecord& last = records.back();
               WorkDone(state,
                        sessions[Sessions].PointCount > 0 && (last.PeakValue | last.MinValue | last.AverageValue) != 0 &&
                            events.back().StartTime.isValid(),
                        QStringLiteral("the download was not decoded"));
           }},
        [&] { return SumOfDigitPairs(d); });
}
BENCHMARK(BM_DecodeKiroProDownload)->Unit(benchmark::kMillisecond);

}  // namespace
