#pragma once
#include "link/Instrument_IO_Codec.h"

#include <QByteArray>
#include <array>

namespace fenlor {

// Walks an image field by field. The same walk serves decoding (V5Reader)
// and encoding (V5Writer), so the two can never disagree on the layout.
class V5Reader {
public:
    explicit V5Reader(const QByteArray& payload) : bytes_(payload) {}
    void word(qint32& value) { value = static_cast<qint32>(take(2)); }
    void dword(quint32& value) { value = take(4); }
    void byte(quint8& value) { value = static_cast<quint8>(take(1)); }
    template <std::size_t N>
    void bytes(std::array<quint8, N>& value) {
        for (quint8& b : value) byte(b);
    }
    // 16-bit two's complement, but 7FFFh reads as 0.
    void signedWord(qint32& value) { value = WordToSignedNoMax(static_cast<qint32>(take(2))); }
    void skip(int width) { position_ += width; }
    void text(QByteArray& value, int width) {
        value = bytes_.mid(position_, width);
        position_ += width;
    }

private:
    // Big-endian; bytes past the end read as 0.
    quint32 take(int width) {
        quint32 value = 0;
        for (int i = 0; i < width; ++i, ++position_)
            value = (value << 8) | (position_ < bytes_.size() ? static_cast<quint8>(bytes_[position_]) : 0u);
        return value;
    }
    const QByteArray& bytes_;
    int position_ = 0;
};

class V5Writer {
public:
    void word(qint32 value) { put(static_cast<quint32>(value), 2); }
    void dword(quint32 value) { put(value, 4); }
    void byte(quint8 value) { bytes_.append(static_cast<char>(value)); }
    template <std::size_t N>
    void bytes(const std::array<quint8, N>& value) {
        for (quint8 b : value) byte(b);
    }
    // The stored characters over the field's width; a short text is padded
    // with NULs, as a short reply left it.
    void text(const QByteArray& value, int width) { bytes_.append(value.left(width).leftJustified(width, '\0')); }
    const QByteArray& result() const { return bytes_; }

private:
    void put(quint32 value, int width) {
        for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) bytes_.append(static_cast<char>(value >> shift));
    }
    QByteArray bytes_;
};

}  // namespace fenlor
