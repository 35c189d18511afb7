// Decoding a full Vexa 5 datalogger (45 session headers and the ring of
// 7,200 records, as the download receives them) and building its sessions,
// against one plain pass over the same bytes; the counter
// "ratio_to_one_pass" is the decoding's least processor time over the plain
// pass's. Each go's sessions are counted.

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "BinaryPass.h"
#include "Targets.h"
#include "families/vexa5/Vexa5_Sessions.h"

using namespace fenlor;

namespace {

// 45 sessions of 160 records each (an alarm record first), readings changing
// from record to record, the last session across the end of the ring.
struct Datalogger {
    QByteArray headers = QByteArray(V5HeaderBlockSize, '\0');
    QByteArray ring = QByteArray(V5RecordSlots * V5RecordSize, '\0');
};

Datalogger MakeDatalogger() {
    Datalogger d;
    constexpr int PerSession = V5RecordSlots / V5HeaderSlots;
    for (int n = 1; n <= V5HeaderSlots; ++n) {
        const int header = (n - 1) * V5HeaderSize;
        PutBigEndian(d.headers, header, quint32(n), 2);
        PutBigEndian(d.headers, header + 4, 60, 2);
        PutBigEndian(d.headers, header + 68, 0x38CAD49D, 4);
        for (int i = 0; i < PerSession; ++i) {
            const int slot = (100 + (n - 1) * PerSession + i) % V5RecordSlots;
            PutBigEndian(d.ring, slot * V5RecordSize, i == 0 ? quint32(0xE000 | n) : quint32(n), 2);
            for (int w = 1; w < 32; ++w) PutBigEndian(d.ring, slot * V5RecordSize + 2 * w, quint32(slot + w), 2);
        }
    }
    return d;
}

void BM_DecodeFullVexa5Datalogger(benchmark::State& state) {
    const Datalogger d = MakeDatalogger();
    int sessions = 0;
    MeasureAgainstOnePass(
        state,
        Go{[&] { sessions = 0; },
           [&] {
               const V5ConvertResult result =
                   V5_ConvertOldSessions(V5_DecodeHeaderSlots(d.headers), V5_DecodeRecordSlots(d.ring));
               if (result.Set) sessions = result.Set->SessionCount();
           },
           [&] {
               WorkDone(state, sessions == V5HeaderSlots,
                        QStringLiteral("%1 sessions were built, not %2").arg(sessions).arg(V5HeaderSlots));
           }},
        [&] { return SumOfBytes({&d.headers, &d.ring}); });
}
BENCHMARK(BM_DecodeFullVexa5Datalogger)->Unit(benchmark::kMillisecond);

}  // namespace
