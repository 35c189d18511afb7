#pragma once
#include <QString>
#include <array>
#include <span>

#include "platform/RuntimeError.h"

namespace fenlor {

// The field reader and writer of the family's block layouts. One layout
// function, written once against either of them, both decodes a reply and
// encodes the block back, so the two directions cannot drift apart. Numbers
// travel least significant byte first; a byte group is kept with its first
// byte on the wire at the highest index.

// A word of a normalised field: signed, except that 7FFFh reads as 0.
inline qint32 Normalised(quint16 word) { return word == 0x7FFF ? 0 : qint16(word); }

// Reads the fields of a layout from hex text, in order. A field whose digits
// are missing or not hex raises RuntimeError 13 before the position moves.
class HexFieldReader {
public:
    HexFieldReader(const QString& text, int start) : text_(text), position_(start), start_(start) {}

    // The words of normalised fields as received, by byte offset / 2.
    void KeepReceivedWords(std::span<quint16> words) { received_ = words; }

    void Word(qint32& field) { field = qint32(Take(2)); }
    void NormalisedWord(qint32& field) {
        const int offset = ByteOffset();
        const quint16 word = quint16(Take(2));
        if (offset / 2 < int(received_.size())) received_[offset / 2] = word;
        field = Normalised(word);
    }
    // Two's complement, 7FFFh staying 32767.
    void PlainSignedWord(qint32& field) { field = qint16(Take(2)); }
    void Long(qint32& field) { field = qint32(Take(4)); }
    void UnsignedLong(qint64& field) { field = qint64(Take(4)); }
    void Byte(qint32& field) { field = qint32(Take(1)); }
    template <std::size_t N>
    void Group(std::array<quint8, N>& group) {
        Check(int(N));
        for (int i = int(N) - 1; i >= 0; --i) group[i] = quint8(Take(1));
    }
    void Text(QString& field, int length) {
        Check(length);
        field.clear();
        for (int i = 0; i < length; ++i) field += QChar(ushort(Take(1)));
    }
    // The hex text of the next bytes, read again by the field after it.
    void Peek(QString& field, int bytes) {
        Check(bytes);
        field = text_.mid(position_, 2 * bytes);
    }
    void Remainder(QString& field) {
        field = text_.mid(position_);
        position_ = int(text_.size());
    }

private:
    int ByteOffset() const { return (position_ - start_) / 2; }
    void Check(int bytes) const {
        if (position_ + 2 * bytes > text_.size())
            throw RuntimeError(ErrorNumber::TypeMismatch, "Type mismatch: the reply ends inside a field");
    }
    static int HexDigit(QChar c) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') return u - '0';
        if (u >= 'A' && u <= 'F') return u - 'A' + 10;
        if (u >= 'a' && u <= 'f') return u - 'a' + 10;
        return -1;
    }
    // The byte of two hex digits; anything else is read as the number
    // reader reads it (blanks around a digit, a sign), or refused.
    quint32 ByteAt(int at) const {
        const int high = HexDigit(text_[at]), low = HexDigit(text_[at + 1]);
        if (high >= 0 && low >= 0) return quint32(high << 4 | low);
        bool ok = false;
        const quint32 byte = text_.mid(at, 2).toUInt(&ok, 16);
        if (!ok) throw RuntimeError(ErrorNumber::TypeMismatch, "Type mismatch: a field holds no hex digits");
        return byte;
    }
    // n bytes, the first received the least significant.
    quint32 Take(int bytes) {
        Check(bytes);
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i) value |= ByteAt(position_ + 2 * i) << (8 * i);
        position_ += 2 * bytes;
        return value;
    }

    const QString& text_;
    int position_;
    int start_;
    std::span<quint16> received_;
};

// Writes the fields of a layout as hex text, the mirror of the reader. A
// byte field outside 0..255 raises RuntimeError 6: it would shift the rest of
// the block.
class HexFieldWriter {
public:
    void KeepReceivedWords(std::span<const quint16> words) { received_ = words; }

    void Word(const qint32& field) { Put(quint32(field) & 0xFFFF, 2); }
    // A value that still reads as its received word goes back as that word
    // (7FFFh reads as 0 and would otherwise come back as 0000h).
    void NormalisedWord(const qint32& field) {
        const int offset = int(text_.size()) / 4;
        if (offset < int(received_.size()) && Normalised(received_[offset]) == field)
            Put(received_[offset], 2);
        else
            Put(quint32(field) & 0xFFFF, 2);
    }
    void PlainSignedWord(const qint32& field) { Word(field); }
    void Long(const qint32& field) { Put(quint32(field), 4); }
    void UnsignedLong(const qint64& field) { Put(quint32(field), 4); }
    void Byte(const qint32& field) {
        if (field < 0 || field > 255)
            throw RuntimeError(ErrorNumber::Overflow, "Overflow: a byte field holds " + QString::number(field));
        Put(quint32(field), 1);
    }
    template <std::size_t N>
    void Group(const std::array<quint8, N>& group) {
        for (int i = int(N) - 1; i >= 0; --i) Put(group[i], 1);
    }
    void Text(const QString& field, int length) {
        for (int i = 0; i < length; ++i) Put(i < field.size() ? field[i].unicode() & 0xFF : 0x20, 1);
    }
    void Peek(const QString&, int) {}
    void Remainder(const QString& field) { text_ += field; }
    const QString& Text() const { return text_; }

private:
    void Put(quint32 value, int bytes) {
        static constexpr char digits[] = "0123456789ABCDEF";
        for (int i = 0; i < bytes; ++i) {
            const quint32 byte = (value >> (8 * i)) & 0xFF;
            text_ += QLatin1Char(digits[byte >> 4]);
            text_ += QLatin1Char(digits[byte & 0xF]);
        }
    }
    QString text_;
    std::span<const quint16> received_;
};

}  // namespace fenlor
