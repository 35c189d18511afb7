#pragma once
// What the binary decoding benchmarks share: a big-endian writer for the
// images they build, a clock, and the floor they are read against (one plain
// pass adding up every byte of the same images), so a result reads as a ratio.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <chrono>
#include <initializer_list>

inline void PutBigEndian(QByteArray& bytes, int offset, quint32 value, int width) {
    for (int i = 0; i < width; ++i) bytes[offset + i] = char(value >> (8 * (width - 1 - i)));
}

inline double SecondsSince(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The time of one pass over the images.
inline double OnePassSeconds(std::initializer_list<const QByteArray*> images) {
    const auto start = std::chrono::steady_clock::now();
    unsigned sum = 0;
    for (const QByteArray* bytes : images)
        for (const char byte : *bytes) sum += quint8(byte);
    benchmark::DoNotOptimize(sum);
    return SecondsSince(start);
}
