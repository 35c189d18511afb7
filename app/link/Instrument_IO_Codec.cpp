/*
 * Converts instrument replies and commands between hex text, byte strings and typed values.
 * Private helpers carry the hex rules and raise RuntimeError numbers, which the public readers
 * pass on to the calling decoder. Byte-string readers read a position past the end as 0 instead.
 * Packed time stamps and month/year words are unpacked into fields, then checked and formatted.
 * FormatSensorMonthYear is the one routine that writes shared state: the sensor expiry slots.
 */
#include "link/Instrument_IO_Codec.h"

#include "core/Utilities.h"

#include "platform/AnsiText.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <limits>

namespace fenlor {

namespace {

// Error number that Mid and ByteAt raise for a position before 1; Raise also gives its message to
// any number without a message of its own.
constexpr int InvalidProcedureCall = 5;

[[noreturn]] void Raise(int number) {
    switch (number) {
    case ErrorNumber::Overflow: throw RuntimeError(number, "Overflow");
    case ErrorNumber::TypeMismatch: throw RuntimeError(number, "Type mismatch");
    default: throw RuntimeError(number, "Invalid procedure call or argument");
    }
}

// Up to n characters from the 1-based position; fewer near the end of the text.
QString Mid(const QString& text, int position, int n) {
    // Positions are 1-based, so a position before the text raises error 5 here rather than
    // reaching QString::mid.
    if (position < 1 || n < 0) Raise(InvalidProcedureCall);
    return text.mid(position - 1, n);
}

// The digits as an unsigned number; an empty field or a digit that is not
// hex is a type mismatch, more digits than 64 bits hold an overflow.
quint64 HexDigits(const QString& digits) {
    // An empty field is a type mismatch, not 0, so a reply cut off exactly at a field is caught.
    if (digits.isEmpty()) Raise(ErrorNumber::TypeMismatch);
    quint64 value = 0;
    for (QChar c : digits) {
        // Digits are upper-cased first, so 'a' and 'A' both give 10.
        const int digit = QStringView(QStringLiteral("0123456789ABCDEF")).indexOf(c.toUpper());
        if (digit < 0) Raise(ErrorNumber::TypeMismatch);
        value = value * 16 + quint64(digit);
    }
    // The length test comes after the digit test. A 17-digit field with a non-hex character
    // therefore reports type mismatch, not overflow.
    if (digits.size() > 16) Raise(ErrorNumber::Overflow);
    return value;
}

// A hex field as a two's complement number of its width: up to 4 digits are
// 16-bit, 5 to 8 digits 32-bit.
qint32 SignedHexField(const QString& digits) {
    const quint64 value = HexDigits(digits);
    // 'FFFF' is 65535, cast through 16 bits to -1; 'FFFFFFFF' goes through 32 bits to -1. Fields
    // of 9 to 16 digits pass HexDigits but overflow here.
    if (digits.size() <= 4) return static_cast<qint16>(static_cast<quint16>(value));
    if (digits.size() > 8) Raise(ErrorNumber::Overflow);
    return static_cast<qint32>(static_cast<quint32>(value));
}

// Up to 4 digits unsigned, 5 to 8 digits signed 32-bit.
qint32 LongHexField(const QString& digits) {
    const qint32 value = SignedHexField(digits);
    // Masking to 16 bits removes the sign for short fields: 'FFFF' is -1 from SignedHexField and
    // 65535 here.
    return digits.size() <= 4 ? (value & 0xFFFF) : value;
}

// The digit pairs in reverse order, so little-endian bytes read most
// significant first ("3412" -> "1234").
QString ReversedPairs(const QString& digits) {
    QString reversed;
    // Prepending each pair reverses their order: '3412' becomes '12' and then '1234'.
    for (int i = 0; i < digits.size(); i += 2) reversed.prepend(digits.mid(i, 2));
    return reversed;
}

// Each pair of digits as one byte.
QByteArray HexPairsToBytes(const QString& digits) {
    QByteArray bytes;
    // Each pair goes through HexDigits, so a pair that is not hex raises type mismatch.
    for (int i = 0; i < digits.size(); i += 2) bytes.append(char(HexDigits(digits.mid(i, 2))));
    return bytes;
}

// An optional sign, digits and an optional "." with digits; blanks around it.
bool IsNumericText(const QString& text) {
    // Anchored at both ends. Leading and trailing blanks pass; an exponent, '.5' and '5.' do not.
    static const QRegularExpression numeric(R"(^ *[+-]?\d+(\.\d+)? *$)");
    return numeric.match(text).hasMatch();
}

// The byte at a 1-based position; past the end reads as 0.
int ByteAt(const QByteArray& bytes, int position) {
    if (position < 1) Raise(InvalidProcedureCall);
    // Bytes are read unsigned, so 0xFF gives 255, not -1.
    return position > bytes.size() ? 0 : static_cast<unsigned char>(bytes[position - 1]);
}

QByteArray BytesOf(std::initializer_list<int> codes) {
    QByteArray bytes;
    // Only the low 8 bits of each code are kept, so callers can pass shifted values unmasked:
    // 0x1234 >> 8 gives 0x12.
    for (int code : codes) bytes.append(char(code & 0xFF));
    return bytes;
}

}  // namespace

// ---- Hex text readers -------------------------------------------------------

qint32 ReadHexLong(const QString& text, int& position, int n) {
    // The position advances only after a successful read; a throw leaves it where it was.
    const qint32 value = LongHexField(Mid(text, position, n));
    position += n;
    return value;
}

qint16 ReadHexInteger(const QString& text, int& position, int n) {
    const qint32 value = SignedHexField(Mid(text, position, n));
    // Up to 4 digits are already 16-bit. The range test matters for 5 to 8 digits, where
    // '00008000' is 32768 and overflows.
    if (value < -32768 || value > 32767) Raise(ErrorNumber::Overflow);
    position += n;
    return static_cast<qint16>(value);
}

quint8 ReadHexByte(const QString& text, int& position, int n) {
    const qint32 value = SignedHexField(Mid(text, position, n));
    // Two digits give 0..255. A 4-digit 'FFFF' reads as -1 and '0100' as 256; both overflow.
    if (value < 0 || value > 255) Raise(ErrorNumber::Overflow);
    position += n;
    return static_cast<quint8>(value);
}

qint32 ReadHexLongLE(const QString& text, int& position, int n) {
    // '78563412' reverses to '12345678' and, having 8 digits, reads as the signed 32-bit
    // &H12345678.
    const qint32 value = LongHexField(ReversedPairs(Mid(text, position, n)));
    position += n;
    return value;
}

qint64 ReadHexCurrencyLE(const QString& text, int& position, int n) {
    // The largest whole number a currency value holds.
    constexpr quint64 CurrencyMax = 922337203685477ULL;
    // The unsigned value is checked against the bound before the cast, so large 16-digit fields
    // overflow instead of turning negative.
    const quint64 value = HexDigits(ReversedPairs(Mid(text, position, n)));
    if (value > CurrencyMax) Raise(ErrorNumber::Overflow);
    position += n;
    return static_cast<qint64>(value);
}

QString ReadHexString(const QString& text, int& position, int n) {
    const QString digits = Mid(text, position, n);
    // A field cut short by the end of the reply has pairs with no digits.
    if (digits.size() < n) Raise(ErrorNumber::TypeMismatch);
    const QString result = FromAnsi(HexPairsToBytes(digits));
    position += n;
    return result;
}

// The position is taken by value, so the caller's position never moves.
QString ReadHexAsciiNumber(const QString& text, int position, int n) {
    if (text.size() < n) return QStringLiteral("0");
    try {
        const QString decoded = FromAnsi(HexPairsToBytes(Mid(text, position, n)));
        return IsNumericText(decoded) ? decoded : QStringLiteral("0");
    } catch (const RuntimeError&) {
        return QStringLiteral("0");
    }
}

// ---- Reply parsers ------------------------------------------------------------

qint16 ParseWhoReplyType(const QString& reply) {
    // Needs at least 8 characters: the model code is digits 7-8, after the six command-letter
    // digits.
    if (reply.size() <= 7) return 0;
    try {
        return static_cast<qint16>(HexDigits(reply.mid(6, 2)));
    } catch (const RuntimeError&) {
        return 0;
    }
}

std::optional<float> ParseHexDecimalValue(const QString& reply) {
    // The search starts past the command letters, at any character offset rather than only at pair
    // boundaries.
    const int point = reply.indexOf(QStringLiteral("2E"), 6);
    // No point gives a value of 0, not an empty result.
    if (point < 0) return 0;
    try {
        const QString whole = FromAnsi(HexPairsToBytes(reply.mid(6, point - 6)));
        const QString fraction = FromAnsi(HexPairsToBytes(reply.mid(point + 2)));
        const QString digits = whole + fraction;
        // The whole and fraction digits are joined without the point: '1' and '22' give 122.
        if (!IsNumericText(digits)) return 0;
        double value = digits.toDouble();
        // Tested as a double before the cast, so an over-long number gives no value instead of a
        // huge float.
        if (std::fabs(value) > std::numeric_limits<qint32>::max()) return std::nullopt;
        // Fraction '22' has 2 digits, so 122 / 100 = 1.22. A fraction of 5 or more digits is left
        // undivided.
        if (fraction.size() >= 1 && fraction.size() <= 4) value /= std::pow(10.0, fraction.size());
        return static_cast<float>(value);
    } catch (const RuntimeError&) {
        return 0;
    }
}

QString HexToText(const QString& hex) {
    QString text;
    text.reserve(hex.size() / 2);
    // toUShort returns 0 for a pair that is not hex, so such a pair becomes NUL instead of
    // failing. An odd last digit is dropped.
    for (int i = 0; i + 1 < hex.size(); i += 2) text += QChar(hex.mid(i, 2).toUShort(nullptr, 16));
    return text;
}

QString HexMessageToRaw(const QString& hexMessage) { return HexToText(hexMessage); }

QString RawReplyToHex(const QString& rawReply) {
    const QString upper = rawReply.toUpper();
    // Matched upper-cased anywhere in the reply; these replies stay readable text instead of
    // turning into hex.
    for (const char* refusal :
         {"NOT A DATALOGGER INSTRUMENT", "ERROR WRITING TO EEPROM", "DATA NOT FOUND", "SESSION NOT FOUND"})
        if (upper.contains(QLatin1String(refusal))) return rawReply;
    QString hex = rawReply.left(3);
    // Each later character's low 8 bits become two digits: 'ACK' followed by code 1 gives 'ACK01'.
    for (int i = 3; i < rawReply.size(); ++i) hex += ByteToHex2(quint8(rawReply[i].unicode() & 0xFF));
    return hex;
}

QString HexCommandToText(const QString& text) {
    // Fewer than 6 digits cannot hold three command letters, so the text is shown as given.
    if (text.size() < 6) return text;
    QString letters;
    for (int i = 0; i < 6; i += 2) {
        const QString pair = text.mid(i, 2);
        try {
            // A non-hex pair makes HexPairsToBytes raise and is kept as its two digits.
            letters += FromAnsi(HexPairsToBytes(pair));
        } catch (const RuntimeError&) {
            letters += pair;
        }
    }
    return letters + text.mid(6);
}

qint64 VersionThousandths(double version) {
    // Far beyond any version, yet its thousandths fit 64 bits; fmax and fmin
    // give the bound for not-a-number.
    constexpr double Bound = 1e12;
    // 1.29 becomes 1290 after rounding, even where the double lies slightly below 1.29. fmax(NaN,
    // -Bound) returns -Bound, hence the negative bound.
    return RoundHalfEven(std::fmin(std::fmax(version, -Bound), Bound) * 1000);
}

// ---- Hex text writers -------------------------------------------------------

QString StrToHex(const QString& text) { return StringToHexPairs(text); }

QString ByteToHex2(quint8 value) {
    // Upper-cased afterwards because arg writes hex digits in lower case.
    return QStringLiteral("%1").arg(value, 2, 16, QChar('0')).toUpper();
}

QString LongToHex4Swapped(qint32 value) {
    const auto word = static_cast<quint32>(value);
    // Low byte first: &H1234 gives '34' then '12'.
    return ByteToHex2(word & 0xFF) + ByteToHex2((word >> 8) & 0xFF);
}

QString LongToHex8Swapped(qint32 value) {
    const auto word = static_cast<quint32>(value);
    // Low word first, each word low byte first, so all four bytes come out reversed.
    return LongToHex4Swapped(static_cast<qint32>(word & 0xFFFF)) +
           LongToHex4Swapped(static_cast<qint32>(word >> 16));
}

// ---- Byte string readers ------------------------------------------------------

qint16 ReadRawByte(const QByteArray& bytes, int& position) {
    // A position past the end gives 0 but still advances by one, so later fields keep their
    // offsets.
    const int value = ByteAt(bytes, position);
    position += 1;
    return static_cast<qint16>(value);
}

qint16 ReadRawByteAsInteger(const QByteArray& bytes, int& position) {
    return ReadRawByte(bytes, position);
}

quint8 ReadRawByteAsByte(const QByteArray& bytes, int& position) {
    return static_cast<quint8>(ReadRawByte(bytes, position));
}

qint32 ReadWordLE(const QByteArray& bytes, int& position) {
    // Bytes 0x34, 0x12 give 0x34 + 256 * 0x12 = 0x1234 (4660).
    const int value = ByteAt(bytes, position) + 256 * ByteAt(bytes, position + 1);
    position += 2;
    return value;
}

qint32 ReadWordBE(const QByteArray& bytes, int& position) {
    const int value = 256 * ByteAt(bytes, position) + ByteAt(bytes, position + 1);
    position += 2;
    return value;
}

qint32 ReadIntegerLE(const QByteArray& bytes, int& position) {
    // A missing high byte reads as 0, which leaves the low byte alone.
    return ReadWordLE(bytes, position);
}

double ReadDWordBE(const QByteArray& bytes, int& position) {
    double value = 0;
    // Accumulated in a double, so four bytes up to 0xFFFFFFFF cannot overflow.
    for (int i = 0; i < 4; ++i) value = value * 256 + ByteAt(bytes, position + i);
    position += 4;
    return value;
}

double ReadDWordBEChecked(const QByteArray& bytes, int& position) {
    const int start = position;
    try {
        const double value = ReadDWordBE(bytes, position);
        // A position before 1 throws before ReadDWordBE advances, so the handler sets the position
        // itself.
        return (value > 99999 || value < 0) ? 0 : value;
    } catch (const RuntimeError&) {
        position = start + 4;
        return -1;
    }
}

qint32 ReadDWordLE(const QByteArray& bytes, int& position) {
    const int start = position;
    // The position moves first, so it advances by 4 whether the read succeeds or throws.
    position = start + 4;
    try {
        quint32 value = 0;
        // Read from the last byte to the first, so the fourth byte ends up most significant.
        for (int i = 3; i >= 0; --i) value = value * 256 + ByteAt(bytes, start + i);
        if (value > quint32(std::numeric_limits<qint32>::max())) return -999;
        return static_cast<qint32>(value);
    } catch (const RuntimeError&) {
        return 0;
    }
}

// ---- Byte string writers ------------------------------------------------------

QByteArray WordToCharsLowFirst(qint32 value) {
    return BytesOf({value, value >> 8});
}

QByteArray WordToCharsHighFirst(qint32 value) {
    return BytesOf({value >> 8, value});
}

QByteArray DoubleToWordChars(double value) {
    // Written negated so that not-a-number, where every comparison is false, also raises Overflow.
    if (!(std::fabs(value) < 4e9)) Raise(ErrorNumber::Overflow);
    const qint64 whole = RoundHalfEven(value);
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
        Raise(ErrorNumber::Overflow);
    // Only bits 0-15 are written: 65536 passes the 32-bit test and goes out as two zero bytes.
    return WordToCharsHighFirst(static_cast<qint32>(whole));
}

QByteArray LongToChars4(qint32 value) {
    return BytesOf({value, value >> 8, value >> 16, value >> 24});
}

// ---- Sign and range conversions --------------------------------------------

qint32 WordToSigned(qint32 value) {
    // 65535 - 65536 = -1 and 32768 gives -32768. Smaller values, negatives included, pass
    // unchanged.
    return value >= 32768 ? value - 65536 : value;
}

qint32 LongToSigned16(qint32 value) {
    return WordToSigned(value);
}

qint32 WordToSignedNoMax(qint32 value) {
    return value == 32767 ? 0 : WordToSigned(value);
}

qint32 WordToSignedLimit(qint32 value) {
    return value >= 32767 ? value - 65536 : value;
}

qint32 ClampInt16Min(qint32 value) {
    return value < -32767 ? 0 : value;
}

double ZeroIfUnset32(double value) {
    return value == 4294967296.0 ? 0 : value;
}

// ---- Packed time stamps -----------------------------------------------------

UnpackedTimestamp UnpackTimestamp(const PackedTimestamp& stamp) {
    using namespace StampField;
    UnpackedTimestamp parts{};
    // Seconds are the low 17 bits of the last three bytes (0..131071). That can exceed one day's
    // 86400, which the % 24 below wraps.
    const quint32 seconds = ((quint32(stamp[1]) << 16) | (quint32(stamp[2]) << 8) | stamp[3]) & 0x1FFFF;
    parts[Seconds] = quint8(seconds % 60);
    parts[Minutes] = quint8((seconds / 60) % 60);
    parts[Hours] = quint8((seconds / 3600) % 24);
    // The first two bytes hold word bits 16-31, so the day sits at bit 1 here (word bit 17), the
    // month at 6 and the year at 10.
    const quint32 high = (quint32(stamp[0]) << 8) | stamp[1];
    parts[Day] = quint8((high >> 1) & 31);
    parts[Month] = quint8((high >> 6) & 15);
    parts[Year] = quint8(((high >> 10) & 63) + 90);
    // Months 0 and 13-15 fit the 4-bit field but name no month. They become 13, and the next test
    // then marks the whole date invalid.
    if (parts[Month] == 0 || parts[Month] > 12) parts[Month] = 13;
    if (parts[Day] == 0 || parts[Month] == 13) {
        parts[Day] = 31;
        parts[Month] = 13;
        parts[Year] = 90;
    }
    return parts;
}

std::optional<PackedTimestamp> PackTimestamp(UnpackedTimestamp& parts) {
    using namespace StampField;
    // A year byte of 5 becomes 105 (2005); 90 to 99 stay in the 1900s.
    if (parts[Year] < 90) parts[Year] = quint8(parts[Year] + 100);
    // The limit below is the 17-bit field, 131071 seconds, not one day.
    const quint32 timeOfDay = 3600u * parts[Hours] + 60u * parts[Minutes] + parts[Seconds];
    if (parts[Year] > 90 + 63 || parts[Day] > 31 || parts[Month] > 15 || timeOfDay > 0x1FFFF)
        return std::nullopt;
    const quint32 word = timeOfDay | (quint32(parts[Day]) << 17) | (quint32(parts[Month]) << 22) |
                         (quint32(parts[Year] - 90) << 26);
    // Most significant byte first, the order UnpackTimestamp reads.
    return PackedTimestamp{quint8(word >> 24), quint8(word >> 16), quint8(word >> 8), quint8(word)};
}

QString DockedCalDateText(const PackedTimestamp& stamp) {
    const UnpackedTimestamp t = UnpackTimestamp(stamp);
    int day = t[StampField::Day], month = t[StampField::Month], year = t[StampField::Year];
    // Out-of-range parts print as day 00; month 13 takes the last entry of MonthNames, and year 0
    // prints as 2000.
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 90) {
        day = 0;
        month = 13;
        year = 0;
    }
    const int hour = t[StampField::Hours];
    // Hour 0 prints as 12 AM, 12 as 12 PM and 13 as 1 PM.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    // Printed at once: a configuration shows dozens of these.
    char head[8];
    char tail[40];
    std::snprintf(head, sizeof head, "%02d ", day);
    // Year bytes above 89 count from 1900, so 108 prints as 2008.
    std::snprintf(tail, sizeof tail, " %d %d:%02d:%02d %s", year > 89 ? year + 1900 : year + 2000, hour12,
                  int(t[StampField::Minutes]), int(t[StampField::Seconds]), hour >= 12 ? "PM" : "AM");
    return QLatin1String(head) + MonthNames[month - 1] + QLatin1String(tail);
}

QString DockedCalHistoryEntry(const QString& dateTimeText) {
    qsizetype end = -1;
    // Stops at the third blank: in '05 Jan 2008 3:07:09 PM' that is the one before the time. With
    // fewer blanks, end becomes -1 and the whole text is kept.
    for (int word = 0; word < 3 && (end = dateTimeText.indexOf(u' ', end + 1)) >= 0;) ++word;
    const QStringView date = end < 0 ? QStringView(dateTimeText) : QStringView(dateTimeText).left(end);
    return date.contains(QLatin1String("N/A")) ? QStringLiteral("N/A") : date.toString();
}

QString FormatCalibrationDate(const PackedTimestamp& stamp) {
    using namespace StampField;
    const UnpackedTimestamp parts = UnpackTimestamp(stamp);
    // An invalid stamp unpacks with month 13, which no date takes.
    const QDate date(1900 + parts[Year], parts[Month], parts[Day]);
    if (!date.isValid()) return QStringLiteral("N/A");
    return FormatGeneralDate(QDateTime(date, QTime(parts[Hours], parts[Minutes], parts[Seconds])));
}

std::optional<QDateTime> TimestampToDate(const PackedTimestamp& stamp, bool withTime, int pivot,
                                         const QDate& limitDate) {
    using namespace StampField;
    const UnpackedTimestamp parts = UnpackTimestamp(stamp);
    // Month 13 is the invalid-stamp mark that UnpackTimestamp sets.
    if (parts[Month] == 13) return std::nullopt;
    // Year bytes are 90..153, so 1900 + byte gives 1990..2053. A pivot above 90 sends the bytes
    // below it to 2000 + byte.
    const int year = parts[Year] < pivot ? 2000 + parts[Year] : 1900 + parts[Year];
    // Built from day 1 plus days, so an over-long day rolls on instead of making an invalid QDate.
    const QDate date = QDate(year, parts[Month], 1).addDays(parts[Day] - 1);
    QDateTime result(date, QTime(0, 0), Qt::UTC);
    if (withTime) result = result.addSecs(3600 * parts[Hours] + 60 * parts[Minutes] + parts[Seconds]);
    // A default, invalid limitDate turns this test off.
    if (limitDate.isValid() && QDateTime(limitDate, QTime(0, 0), Qt::UTC) >= result) return std::nullopt;
    return result;
}

// ---- Packed month/year words --------------------------------------------------

namespace {

int PackedMonth(qint32 word) {
    const int month = int((quint32(word) >> 5) & 15);
    return month >= 1 && month <= 12 ? month : 13;
}

// The 8-bit year field holds every year from 1990 to 2245.
int PackedYear(qint32 word) {
    return int((quint32(word) >> 9) & 255) + 1990;
}

}  // namespace

QString FormatSensorMonthYear(qint32 word, int slot, const std::array<QString, 13>& monthNames) {
    const int month = PackedMonth(word);
    const int year = PackedYear(word);
    // Slots outside 0..4 are still formatted but not recorded.
    if (slot >= 0 && slot < int(SensorWarrantyExpMonth.size())) {
        SensorWarrantyExpMonth[slot] = qint16(month);
        SensorWarrantyExpYear[slot] = qint16(year);
    }
    return monthNames[month - 1] + ' ' + QString::number(year);
}

QString FormatPackedMonthYear(qint32 word) {
    const int year = PackedYear(word);
    // 2005 gives '05' and 1995 gives '95'; 2100 on gives three digits.
    return QString::number(PackedMonth(word)) + '/' + Format(year >= 2000 ? year - 2000 : year - 1900, "00");
}

// ---- Texts, names and value formats ------------------------------------------

QString CleanInstrumentText(const QString& text) { return PrintablePrefix(text); }

void ClearIfNulString(QString& text) {
    // Only the first character is tested; a NUL further on stays in the text.
    if (text.startsWith(QChar(0))) text.clear();
}

bool IsHCSensorType(qint32 sensorType) {
    return sensorType == 248;
}

QString FormatSerialNumber(double serialNumber) {
    // 99999 prints '99999'; 100000 prints '000100000'.
    return Format(serialNumber, serialNumber > 99999 ? "000000000" : "00000");
}

QString FormatTemperatureCF(qint32 fahrenheit) {
    // Celsius is computed in double: 212 °F gives 100.0 °C.
    return Format(fahrenheit, QStringLiteral(u" ###0.0 \u00B0F  ")) +
           Format((fahrenheit - 32.0) * 5 / 9, QStringLiteral(u"###0.0 \u00B0C"));
}

QString FormatMinutes(qint32 seconds, const std::array<QString, 1337>& uiTexts) {
    const qint32 n = seconds < 0 ? 0 : seconds;
    if (n == 1) return Format(1, " ##0 ") + uiTexts[948];
    // 125 seconds gives 125 / 60 = 2 and 125 % 60 = 5: ' 2 min 05 sec'.
    if (n > 59) return Format(n / 60, " ##0 ") + uiTexts[945] + Format(n % 60, " ##00 ") + uiTexts[946];
    return Format(n, " ##00 ") + uiTexts[949];
}

}  // namespace fenlor
