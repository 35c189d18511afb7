#pragma once
// The floor a decoding benchmark is read against: every digit pair of the
// same hex texts read once, so its result reads as a ratio. A pass that read
// nothing fails rather than give a floor of nothing.
#include <benchmark/benchmark.h>

#include <QString>
#include <initializer_list>
#include <vector>

#include "WorkDone.h"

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

inline void ReadEveryDigitPair(benchmark::State& state, std::initializer_list<const std::vector<QString>*> texts) {
    unsigned sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (const auto* group : texts)
            for (const QString& text : *group)
                for (int i = 0; i + 1 < text.size(); i += 2) sum += text.mid(i, 2).toUInt(nullptr, 16);
        benchmark::DoNotOptimize(std::as_const(sum));
    }
    WorkDone(state, sum != 0, QStringLiteral("the pass read no digits"));
}
