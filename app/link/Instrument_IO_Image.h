#pragma once
#include "link/Instrument_IO_Codec.h"

#include <QByteArray>
#include <array>

namespace fenlor {

// Walks a big-endian instrument image field by field. A family writes one
// visit function per record, templated on the walker; ImageReader decodes
// with it and ImageWriter encodes with it, so the two can never disagree on
// the layout.
class ImageReader {
public:
    explicit ImageReader(const QByteArray& image) : bytes_(image) {}
    void word(qint32& value) { value = static_cast<qint32>(take(2)); }
    // 16-bit two's complement, but 7FFFh reads as 0.
    void signedWord(qint32& value) { value = WordToSignedNoMax(static_cast<qint32>(take(2))); }
    void dword(quint32& value) { value = take(4); }
    void byte(quint8& value) { value = static_cast<quint8>(take(1)); }
    template <std::size_t N>
    void bytes(std::array<quint8, N>& value) {
        for (quint8& b : value) byte(b);
    }
    void text(QByteArray& value, int width) {
        value = bytes_.mid(position_, width);
        position_ += width;
    }
    // A field that is not kept; it is written back as NULs.
    void skip(int width) { position_ += width; }

private:
    // Bytes past the end read as 0.
    quint32 take(int width) {
        quint32 value = 0;
        for (int i = 0; i < width; ++i, ++position_)
            value = (value << 8) | (position_ < bytes_.size() ? static_cast<quint8>(bytes_[position_]) : 0u);
        return value;
    }
    const QByteArray& bytes_;
    int position_ = 0;
};

class ImageWriter {
public:
    void word(qint32 value) { put(static_cast<quint32>(value), 2); }
    void signedWord(qint32 value) { put(static_cast<quint32>(value), 2); }
    void dword(quint32 value) { put(value, 4); }
    void byte(quint8 value) { bytes_.append(static_cast<char>(value)); }
    template <std::size_t N>
    void bytes(const std::array<quint8, N>& value) {
        for (quint8 b : value) byte(b);
    }
    // A short text (a short image left it so) is padded with NULs.
    void text(const QByteArray& value, int width) { bytes_.append(value.left(width).leftJustified(width, '\0')); }
    void skip(int width) { bytes_.append(width, '\0'); }
    const QByteArray& result() const { return bytes_; }

private:
    void put(quint32 value, int width) {
        for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) bytes_.append(static_cast<char>(value >> shift));
    }
    QByteArray bytes_;
};

// Walks a run of words with either walker.
template <class Io, class Words>
void VisitWords(Io& io, Words& words) {
    for (auto& w : words) io.word(w);
}

// The head the docked instruments' sensor records share (the Vexa 5's and
// the Vexa Ultra's, field for field): name, serial, two texts, the expiry,
// the default and set alarm levels, the options, the service-due stamp and
// the words up to the sensor's own part.
template <class Io, class Sensor>
void VisitDockedSensorHead(Io& io, Sensor& s) {
    io.text(s.SensorName, 5);
    io.text(s.SensorSerial, 6);
    io.text(s.Text11, 10);
    io.text(s.Text21, 9);
    io.word(s.Word30);
    io.word(s.ExpiryMonthYear);
    for (auto* w : {&s.DefaultLow, &s.DefaultCeiling, &s.DefaultSTEL, &s.DefaultTWA, &s.LowAlarm, &s.CeilingAlarm,
                    &s.STELAlarm, &s.TWAAlarm, &s.Word50, &s.Word52, &s.SensorOptions})
        io.word(*w);
    io.bytes(s.ServiceDueStamp);
    VisitWords(io, s.Words60);
}

// A field of an image: where it starts and how many bytes it has.
struct ImageSpan {
    int offset, length;
};

// The payload to send back for a record read as `asRead`: `current` is the
// record encoded as it stands, `readEncoded` the read image decoded and
// encoded again. Every byte the record still encodes as it did when read goes
// back as it came (so what the codec would rewrite, an unset text or a capped
// word, stays as the instrument holds it); the `spans` are fields that go
// back whole, as read or as edited, never mixed. Images of another size go
// as `current`.
template <std::size_t N>
QByteArray KeepUneditedBytes(const QByteArray& asRead, const QByteArray& readEncoded, const QByteArray& current,
                             const std::array<ImageSpan, N>& spans) {
    if (asRead.size() != current.size() || readEncoded.size() != current.size()) return current;
    QByteArray kept = current;
    for (qsizetype i = 0; i < current.size(); ++i)
        if (current[i] == readEncoded[i]) kept[i] = asRead[i];
    for (const ImageSpan& s : spans) {
        if (s.offset + s.length > current.size()) continue;
        const bool unedited = current.mid(s.offset, s.length) == readEncoded.mid(s.offset, s.length);
        kept.replace(s.offset, s.length, (unedited ? asRead : current).mid(s.offset, s.length));
    }
    return kept;
}

// A firmware word's version in hundredths (1.82 is 182), so thresholds
// compare exactly: its hex digits without leading zeros, the first dropped,
// read as a decimal number. 0 when they are not one.
int DecodeHexFirmwareHundredths(quint32 firmwareWord);

}  // namespace fenlor
