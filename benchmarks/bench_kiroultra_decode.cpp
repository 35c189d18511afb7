// Scanning a full Kiro Ultra ring (3,024 words as the download keeps them)
// into sessions and computing their peaks, STELs, TWAs and averages, against
// one plain pass over the same words; the counter "ratio_to_one_pass" is the
// decoding's least processor time over the plain pass's. Each go's sessions
// are counted.

#include <benchmark/benchmark.h>

#include <QByteArray>

#include "Targets.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"

using namespace fenlor;

namespace {

// Ten sessions of 294 readings at a minute, each a start mark, readings,
// 8000h and its record, complemented as they travel.
QByteArray MakeRing() {
    QByteArray ring(2 * KURingWords, char(0x11));
    int p = 0;
    const auto put = [&](quint16 word) {
        ring[2 * p] = char(255 - (word & 0xFF));
        ring[2 * p + 1] = char(255 - (word >> 8));
        ++p;
    };
    for (int n = 0; n < 10; ++n) {
        put(KUStartMark);
        for (int i = 0; i < 294; ++i) put(quint16((i * 13 + n) % 400));
        const quint32 stop = 2 * 1717200000u + 7200u * quint32(n);
        for (const quint16 word : {quint16(KURecordMark), quint16(stop & 0xFFF), quint16(stop >> 12 & 0xFFF),
                                   quint16(stop >> 24), quint16(59), quint16(320), quint16(0)})
            put(word);
    }
    return ring;
}

// One pass over the ring's words, as the download keeps them: their sum.
quint64 SumOfWords(const QByteArray& kept) {
    quint64 sum = 0;
    for (int i = 0; i + 1 < kept.size(); i += 2)
        sum += quint8(255 - quint8(kept[i])) | quint8(255 - quint8(kept[i + 1])) << 8;
    benchmark::DoNotOptimize(std::as_const(sum));
    return sum;
}

void BM_ScanAndProcessFullKiroUltraRing(benchmark::State& state) {
    const QByteArray kept = MakeRing();
    KUHeaderData header;
    header.CeilingAlarm = 350;
    header.StelAlarm = 200;
    header.TwaAlarm = 100;
    std::vector<KUSession> sessions;
    MeasureAgainstOnePass(
        state,
        Go{[&] { sessions.clear(); },
           [&] {
               sessions = KU_ExtractSessionData(kept);
               KU_ProcessSessionData(sessions, header);
           },
           [&] {
               WorkDone(state, sessions.size() == 10 && sessions.back().Samples.size() == 294,
                        QStringLiteral("%1 sessions were found in the ring, not 10 of 294 readings").arg(sessions.size()));
           }},
        [&] { return SumOfWords(kept); });
}
BENCHMARK(BM_ScanAndProcessFullKiroUltraRing)->Unit(benchmark::kMicrosecond);

}  // namespace
