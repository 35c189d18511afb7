/*
 * Encodes and decodes the Kiro Ultra wire format: data bytes are read and written as their
 * complements, words go low byte first, and read positions are 1-based. WireWriter and the read
 * helpers step through the fields in one fixed order, so KU_AssignHeaderData and
 * KU_EncodeHeaderData must keep the same field sequence and widths. The header checksum sums the
 * words from byte 5 to byte 80. The clock helpers turn the four-byte count into dates counted from
 * 1 January 1970, halving the count under time base 1.
 */
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"

#include <cmath>

namespace fenlor {

namespace {

// The wire carries 31 unit ID bytes; the decoder adds the 32nd as a blank.
constexpr int UnitIDWireLength = 31;
constexpr int OffNameLength = 8;
constexpr qint64 SecondsPerDay = 86400;

QDate Epoch() { return QDate(1970, 1, 1); }

quint8 Complement(quint8 byte) { return quint8(255 - byte); }

// Writes into a wire image at a running 1-based position.
class WireWriter {
public:
    explicit WireWriter(QByteArray& image) : image_(image) {}
    // The image must already be large enough, because Byte writes in place and never grows it.
    void Byte(quint8 value) { image_[position_++] = char(Complement(value)); }
    void Word(quint16 value) {
        Byte(quint8(value & 0xFF));
        // For example, 0x1234 writes 255 - 0x34 = 203 and then 255 - 0x12 = 237.
        Byte(quint8(value >> 8));
    }
    void Bytes(const std::array<quint8, 4>& bytes) {
        for (const quint8 b : bytes) Byte(b);
    }
    void Text(const QByteArray& text, int n) {
        // Positions past the end of the text are filled with blanks, each sent as 255 - 32 = 223.
        for (int i = 0; i < n; ++i) Byte(i < text.size() ? quint8(text[i]) : quint8(' '));
    }

private:
    QByteArray& image_;
    int position_ = 0;
};

std::array<quint8, 4> ReadFourBytes(const QByteArray& wire, int& position) {
    std::array<quint8, 4> bytes{};
    for (quint8& b : bytes) b = KU_ReadComplementedByte(wire, position);
    return bytes;
}

QByteArray ReadText(const QByteArray& wire, int& position, int n) {
    QByteArray text(n, ' ');
    for (int i = 0; i < n; ++i) text[i] = char(KU_ReadComplementedByte(wire, position));
    return text;
}

// The whole seconds of a time value (half-seconds rounded to even).
qint64 ClockSeconds(const KUClock& clock, int timeBase) {
    const double v = KU_ClockValue(clock);
    // Under time base 2 the count is taken as whole seconds. Otherwise the half-seconds are halved
    // and rounded in the default mode, so 7 gives 4 and 5 gives 2.
    return timeBase == 2 ? qint64(v) : qint64(std::nearbyint(v / 2));
}

}  // namespace

QString KUHeaderData::ModelName() const {
    return IsO2Model() ? QStringLiteral("Ozvi Ultra") : QStringLiteral("Kiro Ultra");
}

void KU_NoteModel(const KUHeaderData& header) {
    KUIsO2Model = header.IsO2Model() ? 1 : 0;
    KUModelName = header.ModelName();
}

quint8 KU_ReadComplementedByte(const QByteArray& wire, int& position) {
    const int at = position++;
    // Position 0 or a position past the end reads as 255, which is the complement of a zero byte.
    if (at < 1 || at > wire.size()) return 255;
    return Complement(quint8(wire[at - 1]));
}

quint16 KU_ReadComplementedWord(const QByteArray& wire, int& position) {
    const quint16 low = KU_ReadComplementedByte(wire, position);
    const quint16 high = KU_ReadComplementedByte(wire, position);
    return quint16(low + 256 * high);
}

QByteArray KU_EncodeComplementedWord(quint16 value) {
    QByteArray word(2, Qt::Uninitialized);
    WireWriter(word).Word(value);
    return word;
}

QByteArray KU_ComplementText(const QByteArray& text, int n) {
    // The length is capped at 40 and at the text's size, so a short text is not padded.
    const int length = int(qMin<qsizetype>(qMin(n, 40), text.size()));
    QByteArray wire(length, Qt::Uninitialized);
    WireWriter(wire).Text(text, length);
    return wire;
}

quint16 KU_WordSum(const QByteArray& wire, int firstByte, int words) {
    quint32 sum = 0;
    int position = firstByte;
    for (int i = 0; i < words; ++i) sum += KU_ReadComplementedWord(wire, position);
    // The sum accumulates in 32 bits and keeps only its low 16.
    return quint16(sum & 0xFFFF);
}

KUHeaderData KU_AssignHeaderData(const QByteArray& wire) {
    KUHeaderData h;
    // The readers expect 1-based positions, so decoding starts at the first wire byte.
    int p = 1;
    h.InstTime = ReadFourBytes(wire, p);
    h.ZeroCalTime = ReadFourBytes(wire, p);
    h.SpanCalTime = ReadFourBytes(wire, p);
    h.HeaderWord1 = KU_ReadComplementedWord(wire, p);
    h.HeaderWord2 = KU_ReadComplementedWord(wire, p);
    h.UnitID = ReadText(wire, p, UnitIDWireLength) + ' ';
    h.SensorCode = KU_ReadComplementedByte(wire, p);
    h.OffName = ReadText(wire, p, OffNameLength);
    h.TwaAlarm = KU_ReadComplementedWord(wire, p);
    h.DataLogInterval = KU_ReadComplementedWord(wire, p) + 1;
    const quint16 beep = KU_ReadComplementedWord(wire, p);
    // A wire value of 0 stays 0 (disabled); any other value is raised by one, so 9 becomes 10.
    h.BeepInterval = beep > 0 ? beep + 1 : 0;
    const quint8 options = KU_ReadComplementedByte(wire, p);
    // The low nibble goes to OptionFlags and the high nibble to OptionFlags2; for example 0x25
    // gives 5 and 2.
    h.OptionFlags = options & 15;
    h.OptionFlags2 = options >> 4;
    const quint8 sensor = KU_ReadComplementedByte(wire, p);
    h.SensorTypeIndex = sensor & 15;
    h.OperatingMode = sensor >> 4;
    h.StelAlarm = KU_ReadComplementedWord(wire, p);
    h.CeilingAlarm = KU_ReadComplementedWord(wire, p);
    h.SerialNumber = KU_ReadComplementedWord(wire, p);
    h.SensorSetupWord1 = KU_ReadComplementedWord(wire, p);
    h.SensorSetupBytes = ReadFourBytes(wire, p);
    h.SensorSetupWord2 = KU_ReadComplementedWord(wire, p);
    h.AutoCalLevel = KU_ReadComplementedWord(wire, p);
    h.Checksum = KU_ReadComplementedWord(wire, p);
    // The wire image has no time base field, so every decoded header is set to 1 (half-seconds).
    h.TimeBase = 1;
    return h;
}

QByteArray KU_EncodeHeaderData(KUHeaderData& r) {
    // The writes fill all 82 bytes: the fields up to AutoCalLevel take bytes 1-80 and the checksum
    // takes bytes 81-82.
    QByteArray image(KUHeaderImageSize, Qt::Uninitialized);
    WireWriter w(image);
    w.Bytes(r.InstTime);
    w.Bytes(r.ZeroCalTime);
    w.Bytes(r.SpanCalTime);
    w.Word(r.HeaderWord1);
    w.Word(r.HeaderWord2);
    w.Text(r.UnitID, UnitIDWireLength);
    w.Byte(r.SensorCode);
    w.Text(r.OffName, OffNameLength);
    w.Word(r.TwaAlarm);
    w.Word(quint16(r.DataLogInterval));
    w.Word(quint16(r.BeepInterval));
    w.Byte(quint8((r.OptionFlags & 15) | (r.OptionFlags2 & 15) << 4));
    w.Byte(quint8((r.SensorTypeIndex & 15) | (r.OperatingMode & 15) << 4));
    w.Word(r.StelAlarm);
    w.Word(r.CeilingAlarm);
    w.Word(r.SerialNumber);
    w.Word(r.SensorSetupWord1);
    w.Bytes(r.SensorSetupBytes);
    w.Word(r.SensorSetupWord2);
    w.Word(r.AutoCalLevel);
    // This must run after bytes 5-80 are written and before the checksum word, which lies outside
    // the summed range.
    r.Checksum = KU_ComputeHeaderChecksum(image, KUHeaderSumEnd);
    w.Word(r.Checksum);
    return image;
}

quint16 KU_ComputeHeaderChecksum(const QByteArray& wire, int count) {
    // With count 80 this sums (80 - 4) / 2 = 38 words covering bytes 5-80, skipping the four
    // InstTime bytes.
    return KU_WordSum(wire, 5, (count - 4) / 2);
}

bool KU_VerifyHeaderChecksum(const QByteArray& wire, quint16 expected, int count) {
    return KU_ComputeHeaderChecksum(wire, count) == expected;
}

quint32 KU_ClockValue(const KUClock& clock) {
    return quint32(clock[0]) | quint32(clock[1]) << 8 | quint32(clock[2]) << 16 | quint32(clock[3]) << 24;
}

KUClock KU_ClockOf(quint32 value) {
    return {quint8(value), quint8(value >> 8), quint8(value >> 16), quint8(value >> 24)};
}

bool KU_SetToCurrentDateTime(KUClock& clock, const QDateTime& now) {
    // The instrument counts local wall-clock time: take the reading's date
    // and time of day as they read, with no zone shift.
    const QDateTime wall(now.date(), now.time(), Qt::UTC);
    const qint64 seconds = wall.toSecsSinceEpoch();
    // Times before 1970 are refused, and so are times whose doubled seconds exceed the 32-bit
    // count.
    if (seconds < 0 || 2 * seconds > qint64(0xFFFFFFFFu)) return false;
    // For example, 100 seconds past the epoch becomes a count of 200 half-seconds.
    clock = KU_ClockOf(quint32(2 * seconds));
    return true;
}

QByteArray KU_SetTimeBytes(const KUClock& clock) {
    QByteArray bytes(4, Qt::Uninitialized);
    WireWriter(bytes).Bytes(clock);
    return bytes;
}

KUTimeText KU_FormatHeaderTime(const KUClock& clock, int timeBase) {
    const qint64 v = ClockSeconds(clock, timeBase);
    // The seconds are dropped; the hours wrap at 24 and the minutes at 60.
    const QString time = QStringLiteral("%1:%2")
                             .arg(v / 3600 % 24, 2, 10, QLatin1Char('0'))
                             .arg(v / 60 % 60, 2, 10, QLatin1Char('0'));
    return {Epoch().addDays(v / SecondsPerDay).toString(QStringLiteral("M/d/yyyy")), time};
}

std::array<quint8, 7> KU_TimeStampToDateParts(double stamp, int timeBase) {
    // Under time base 1 the stamp is used as seconds, and any other base doubles it first; the
    // conversion to an integer cuts off the fraction.
    const qint64 t = qint64(timeBase == 1 ? stamp : 2 * stamp);
    const QDate date = Epoch().addDays(t / SecondsPerDay);
    // Slot 5 is always 0, and the year keeps only its last two digits.
    return {quint8(t % 60), quint8(t / 60 % 60), quint8(t / 3600 % 24), quint8(date.day()), quint8(date.month()), 0,
            quint8(date.year() % 100)};
}

// For example, 70 gives 1970 and 69 gives 2069.
int KU_FullYear(int twoDigitYear) { return twoDigitYear > 69 ? 1900 + twoDigitYear : 2000 + twoDigitYear; }

}  // namespace fenlor
