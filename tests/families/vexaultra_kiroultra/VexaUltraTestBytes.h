#pragma once
#include "families/vexaultra_kiroultra/VexaUltra_Codec.h"

#include <QByteArray>
#include <random>

namespace fenlor::test {

// Writes `value` big-endian over `width` bytes at `offset`.
inline void PutWord(QByteArray& bytes, int offset, quint32 value, int width = 2) {
    for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * (width - 1 - i)));
}

inline QByteArray RandomImage(int size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// 7FFFh reads as 0 in a signed word, so an image that must come back byte for
// byte holds none there.
inline void AvoidSignedMax(QByteArray& image, int first, int count) {
    for (int i = 0; i < count; ++i)
        if ((static_cast<quint8>(image[first + 2 * i]) << 8 | static_cast<quint8>(image[first + 2 * i + 1])) == 0x7FFF)
            image[first + 2 * i + 1] = 0x7E;
}

// A header image the instrument could send: random fields, signed words
// clear of 7FFFh.
inline QByteArray HeaderImage(unsigned seed) {
    QByteArray image = RandomImage(VUHeaderSize, seed);
    AvoidSignedMax(image, 92, 11);
    return image;
}

inline QByteArray RecordImage(unsigned seed) {
    QByteArray image = RandomImage(VURecordSize, seed);
    AvoidSignedMax(image, 2, 13);
    return image;
}

// A packed stamp of a moment from 1990 on.
inline PackedTimestamp StampAt(int year, int month, int day, int hours, int minutes) {
    const quint32 word =
        quint32(year - 1990) << 26 | quint32(month) << 22 | quint32(day) << 17 | quint32(hours * 3600 + minutes * 60);
    return {quint8(word >> 24), quint8(word >> 16), quint8(word >> 8), quint8(word)};
}

}  // namespace fenlor::test
