#pragma once
#include "link/Instrument_IO_Codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace fenlor {

// The order of a number's bytes in an image. An instrument sends its images
// big-endian; a file may store the same layout little-endian, with every
// 4-byte field (flags, stamps) byte 3 first as well.
enum class ByteOrder { BigEndian, LittleEndian };

// Walks an instrument image field by field. A family writes one visit
// function per record, templated on the walker; ImageReader decodes with it
// and ImageWriter encodes with it, so the two can never disagree on the
// layout. The reader reads a view, so a slot of a big block is read where it
// lies.
class ImageReader {
public:
    explicit ImageReader(QByteArrayView image, ByteOrder order = ByteOrder::BigEndian)
        : data_(reinterpret_cast<const quint8*>(image.data())), size_(image.size()), order_(order) {}
    void word(qint32& value) { value = static_cast<qint32>(take<2>()); }
    // 16-bit two's complement, but 7FFFh reads as 0.
    void signedWord(qint32& value) { value = WordToSignedNoMax(static_cast<qint32>(take<2>())); }
    void dword(quint32& value) { value = take<4>(); }
    void byte(quint8& value) { value = static_cast<quint8>(take<1>()); }
    template <std::size_t N>
    void bytes(std::array<quint8, N>& value) {
        const qsizetype at = position_;
        position_ += qsizetype(N);
        if (at + qsizetype(N) <= size_) {
            copyBytes(value, data_ + at, std::make_index_sequence<N>());
            return;
        }
        for (std::size_t i = 0; i < N; ++i) {
            const qsizetype k = at + qsizetype(order_ == ByteOrder::BigEndian ? i : N - 1 - i);
            value[i] = k < size_ ? data_[k] : 0;
        }
    }
    // A text cut short by the end of the image is what is left of it.
    void text(QByteArray& value, int width) {
        const qsizetype left = size_ - position_;
        value = left > 0 ? QByteArray(reinterpret_cast<const char*>(data_ + position_), std::min<qsizetype>(width, left))
                         : QByteArray();
        position_ += width;
    }
    // A field that is not kept; it is written back as NULs.
    void skip(int width) { position_ += width; }

private:
    // Bytes past the end read as 0.
    template <int Width>
    quint32 take() {
        const qsizetype at = position_;
        position_ += Width;
        if (at + Width > size_) return takePartial(at, Width);
        const quint8* p = data_ + at;
        if constexpr (Width == 1) return p[0];
        else if constexpr (Width == 2)
            return order_ == ByteOrder::BigEndian ? quint32(p[0]) << 8 | p[1] : quint32(p[1]) << 8 | p[0];
        else
            return order_ == ByteOrder::BigEndian
                       ? quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]
                       : quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
    }
    // A field lying whole in the image, byte by byte with no loop.
    template <std::size_t... I>
    void copyBytes(std::array<quint8, sizeof...(I)>& value, const quint8* p, std::index_sequence<I...>) const {
        if (order_ == ByteOrder::BigEndian)
            ((value[I] = p[I]), ...);
        else
            ((value[I] = p[sizeof...(I) - 1 - I]), ...);
    }
    quint32 takePartial(qsizetype at, int width) const {
        quint32 value = 0;
        for (int i = 0; i < width; ++i) {
            const qsizetype k = at + (order_ == ByteOrder::BigEndian ? i : width - 1 - i);
            value = (value << 8) | (k < size_ ? data_[k] : 0u);
        }
        return value;
    }
    const quint8* data_;
    qsizetype size_;
    ByteOrder order_;
    qsizetype position_ = 0;
};

// Builds an image of its own, or appends to one given (a whole file's image,
// reserved once, takes its records where they go). Fields are gathered and
// appended a few hundred bytes at a time, not one call a field.
class ImageWriter {
public:
    ImageWriter() = default;
    ImageWriter(QByteArray& image, ByteOrder order) : bytes_(&image), order_(order) {}
    ImageWriter(const ImageWriter&) = delete;
    ImageWriter& operator=(const ImageWriter&) = delete;
    ~ImageWriter() { flush(); }
    void word(qint32 value) { put<2>(static_cast<quint32>(value)); }
    void signedWord(qint32 value) { put<2>(static_cast<quint32>(value)); }
    void dword(quint32 value) { put<4>(value); }
    void byte(quint8 value) { put<1>(value); }
    template <std::size_t N>
    void bytes(const std::array<quint8, N>& value) {
        static_assert(N <= std::size_t(StageSize));
        char* out = room(qsizetype(N));
        for (std::size_t i = 0; i < N; ++i) out[i] = char(value[order_ == ByteOrder::BigEndian ? i : N - 1 - i]);
    }
    // A short text (a short image left it so) is padded with NULs.
    void text(const QByteArray& value, int width) {
        if (width > StageSize) {
            flush();
            bytes_->append(value.left(width).leftJustified(width, '\0'));
            return;
        }
        const qsizetype kept = std::min<qsizetype>(value.size(), width);
        char* out = room(width);
        std::memcpy(out, value.constData(), std::size_t(kept));
        std::memset(out + kept, 0, std::size_t(width - kept));
    }
    void skip(int width) {
        flush();
        bytes_->append(width, '\0');
    }
    const QByteArray& result() {
        flush();
        return *bytes_;
    }

private:
    static constexpr int StageSize = 256;
    // A number's bytes in the image's order, with no loop.
    template <int Width>
    void put(quint32 value) {
        char* out = room(Width);
        putBytes(out, value, std::make_index_sequence<Width>());
    }
    template <std::size_t... I>
    void putBytes(char* out, quint32 value, std::index_sequence<I...>) const {
        constexpr std::size_t last = sizeof...(I) - 1;
        if (order_ == ByteOrder::BigEndian)
            ((out[last - I] = static_cast<char>(value >> 8 * I)), ...);
        else
            ((out[I] = static_cast<char>(value >> 8 * I)), ...);
    }
    // Where the next `n` bytes go.
    char* room(qsizetype n) {
        if (pending_ + n > StageSize) flush();
        char* out = staged_.data() + pending_;
        pending_ += n;
        return out;
    }
    void flush() {
        if (pending_ == 0) return;
        bytes_->append(staged_.data(), pending_);
        pending_ = 0;
    }
    QByteArray own_;
    QByteArray* bytes_ = &own_;
    ByteOrder order_ = ByteOrder::BigEndian;
    std::array<char, StageSize> staged_;
    qsizetype pending_ = 0;
};

// Slot `index` of a block of `size`-byte slots; what is left of it when the
// block ends early.
inline QByteArrayView SlotImage(QByteArrayView block, qsizetype index, qsizetype size) {
    const qsizetype at = std::min(index * size, block.size());
    return block.sliced(at, std::min(size, block.size() - at));
}

// Which session numbers, 1 to `Slots`, the entries of a docked instrument's
// header or record slots carry in their `number` word (under `mask`): found
// in one pass, so a list of sessions needs no search per slot.
template <int Slots, class Entry>
std::array<bool, Slots + 1> SessionNumbersCarried(const std::vector<Entry>& entries, qint32 Entry::*number,
                                                  qint32 mask) {
    std::array<bool, Slots + 1> seen{};
    for (const Entry& entry : entries) {
        const int n = entry.*number & mask;
        if (n >= 1 && n <= Slots) seen[std::size_t(n)] = true;
    }
    return seen;
}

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
