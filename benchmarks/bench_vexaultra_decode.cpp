// Decoding a full Vexa Ultra datalogger (45 session headers and the ring of
// 3,600 records, as the download receives them) and building its session
// list and every session's points, against one plain pass over the same
// bytes; the counter "ratio_to_one_pass" is the decoding's least processor
// time over the plain pass's. Each go's points are counted.

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "BinaryPass.h"
#include "Targets.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"

using namespace fenlor;

namespace {

// 45 sessions of 80 records each (a start record first), readings changing
// from record to record, sessions ending a minute apart and the last one
// across the end of the ring.
struct Datalogger {
    QByteArray headers = QByteArray(VUHeaderBlockSize, '\0');
    QByteArray ring = QByteArray(VURecordSlots * VURecordSize, '\0');
};

Datalogger MakeDatalogger() {
    Datalogger d;
    constexpr int PerSession = VURecordSlots / VUHeaderSlots;
    for (int n = 1; n <= VUHeaderSlots; ++n) {
        const int header = (n - 1) * VUHeaderSize;
        PutBigEndian(d.headers, header, quint32(n), 2);
        PutBigEndian(d.headers, header + 4, 60, 2);
        PutBigEndian(d.headers, header + 42, 0x38CAD49D, 4);
        PutBigEndian(d.headers, header + 46, 0x38CAD49D + quint32(60 * n), 4);
        for (int i = 0; i < PerSession; ++i) {
            const int slot = (40 + (n - 1) * PerSession + i) % VURecordSlots;
            PutBigEndian(d.ring, slot * VURecordSize, i == 0 ? quint32(0xE000 | n) : quint32(n), 2);
            for (int w = 1; w < 16; ++w) PutBigEndian(d.ring, slot * VURecordSize + 2 * w, quint32(slot + w), 2);
        }
    }
    return d;
}

void BM_DecodeFullVexaUltraDatalogger(benchmark::State& state) {
    const Datalogger d = MakeDatalogger();
    int points = 0;
    MeasureAgainstOnePass(
        state,
        Go{[&] { points = 0; },
           [&] {
               const auto headers = VU_DecodeHeaderSlots(d.headers);
               const auto records = VU_DecodeRecordSlots(d.ring);
               for (int slot : VU_BuildSessionList(headers, records))
                   points += VU_CountSessionPoints(headers[slot], records).Count;
           },
           [&] {
               WorkDone(state, points == VURecordSlots,
                        QStringLiteral("%1 points were found, not %2").arg(points).arg(VURecordSlots));
           }},
        [&] { return SumOfBytes({&d.headers, &d.ring}); });
}
BENCHMARK(BM_DecodeFullVexaUltraDatalogger)->Unit(benchmark::kMillisecond);

}  // namespace
