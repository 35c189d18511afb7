#pragma once
// What the binary decoding benchmarks share: a big-endian writer for the
// images they build, and the plain pass they are read against (adding up
// every byte of the same images once), so a result reads as a ratio.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <initializer_list>

inline void PutBigEndian(QByteArray& bytes, int offset, quint32 value, int width) {
    for (int i = 0; i < width; ++i) bytes[offset + i] = char(value >> (8 * (width - 1 - i)));
}

// One pass over the images: the sum of their bytes.
inline quint64 SumOfBytes(std::initializer_list<const QByteArray*> images) {
    quint64 sum = 0;
    for (const QByteArray* bytes : images)
        for (const char byte : *bytes) sum += quint8(byte);
    benchmark::DoNotOptimize(std::as_const(sum));
    return sum;
}
