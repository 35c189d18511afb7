#pragma once
#include "link/Instrument_IO_Codec.h"

#include <QByteArray>

#include "support/ImageBytes.h"

namespace fenlor::test {

// Writes `value` big-endian over `width` bytes at `offset`.
inline void PutBE(QByteArray& bytes, int offset, quint32 value, int width) {
    for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * (width - 1 - i)));
}

// A 16-bit word big-endian at `offset`, as the instrument's images hold them.
inline void Put(QByteArray& bytes, int offset, qint32 value) { PutBE(bytes, offset, quint32(value) & 0xFFFF, 2); }

inline PackedTimestamp Stamp(quint32 value) {
    return {quint8(value >> 24), quint8(value >> 16), quint8(value >> 8), quint8(value)};
}

}  // namespace fenlor::test
