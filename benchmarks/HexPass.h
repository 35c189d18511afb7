#pragma once
// What the hex decoding benchmarks share: the download's replies as the
// decoders receive them, and the plain pass they are read against (every
// digit pair of the same hex texts read once), so a result reads as a ratio.
#include <benchmark/benchmark.h>

#include <QString>
#include <initializer_list>
#include <vector>

// A value as upper-case hex of exactly digits characters, as the instruments
// send it.
inline QString Hex(unsigned value, int digits) {
    return QString("%1").arg(value, digits, 16, QChar('0')).toUpper().right(digits);
}

// A download's replies as the decoders receive them.
struct HexDownload {
    std::vector<QString> headers;  // whole replies
    std::vector<QString> records;  // one record each
    std::vector<QString> events;   // one event each
};

// One pass over the download: the sum of its digit pairs.
inline quint64 SumOfDigitPairs(const HexDownload& download) {
    quint64 sum = 0;
    for (const auto* group : {&download.headers, &download.records, &download.events})
        for (const QString& text : *group)
            for (int i = 0; i + 1 < text.size(); i += 2) sum += text.mid(i, 2).toUInt(nullptr, 16);
    benchmark::DoNotOptimize(std::as_const(sum));
    return sum;
}
