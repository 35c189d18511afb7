#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>

namespace fenlor {

// The Kiro Ultra's bytes on the optical link and its 82-byte header image.
// Every data byte travels as its one's complement (255 - b); the command
// bytes and the acknowledgement go as they stand. Words are two data bytes,
// low byte first. Pure functions, free of the port and the windows.

constexpr int KUModelCode = 6;
constexpr int KUHeaderImageSize = 82;
constexpr int KUBlockSize = 144;
constexpr int KUBlockDataBytes = 128;
// Words 3 to 40 of the header image (bytes 5-80) are summed.
constexpr int KUHeaderSumEnd = 80;
constexpr quint8 KUAckByte = 249;
constexpr quint16 KUO2TwaMark = 0xFFFF;

// An instrument time value: a 32-bit count, byte 0 the least significant, as
// the instrument sends it. It counts half-seconds since 1 January 1970 (local
// time) with time base 1, seconds with time base 2.
using KUClock = std::array<quint8, 4>;

struct KUHeaderData {
    KUClock InstTime{};
    KUClock ZeroCalTime{};
    KUClock SpanCalTime{};
    quint16 HeaderWord1 = 0;
    quint16 HeaderWord2 = 0;
    QByteArray UnitID = QByteArray(32, ' ');  // 31 from the instrument, the 32nd a blank
    quint8 SensorCode = 0;
    QByteArray OffName = QByteArray(8, ' ');
    quint16 TwaAlarm = 0;
    qint32 DataLogInterval = 0;  // seconds
    qint32 BeepInterval = 0;     // seconds, 0 disabled
    quint8 OptionFlags = 0;      // bit 0: decimal point
    quint8 OptionFlags2 = 0;
    quint8 SensorTypeIndex = 0;
    quint8 OperatingMode = 0;
    quint16 StelAlarm = 0;
    quint16 CeilingAlarm = 0;
    quint16 SerialNumber = 0;
    quint16 SensorSetupWord1 = 0;
    std::array<quint8, 4> SensorSetupBytes{};
    quint16 SensorSetupWord2 = 0;
    quint16 AutoCalLevel = 0;
    quint16 Checksum = 0;
    int TimeBase = 1;

    bool IsO2Model() const { return TwaAlarm == KUO2TwaMark; }
    QString ModelName() const;
};

// The header of the sessions in memory, and what follows from its TWA level.
inline KUHeaderData KUHeader;
inline int KUIsO2Model = 0;
inline QString KUModelName = QStringLiteral("Kiro Ultra");
// Sets KUIsO2Model and KUModelName from a header.
void KU_NoteModel(const KUHeaderData& header);

// Reads a data byte at a 1-based position and advances it; past the end 255.
quint8 KU_ReadComplementedByte(const QByteArray& wire, int& position);
// Two data bytes, low first: low + 256 * high.
quint16 KU_ReadComplementedWord(const QByteArray& wire, int& position);
// A word as two wire bytes: the complements of the low and the high byte.
QByteArray KU_EncodeComplementedWord(quint16 value);
// The first n (at most 40) characters, each complemented.
QByteArray KU_ComplementText(const QByteArray& text, int n);
// The sum modulo 65536 of `words` words from the 1-based wire position.
quint16 KU_WordSum(const QByteArray& wire, int firstByte, int words);

// Decodes a header wire image (a 96-byte reply, or the first datalogger block).
KUHeaderData KU_AssignHeaderData(const QByteArray& wire);
// The 82-byte wire image; stores the checksum it computes in the record.
QByteArray KU_EncodeHeaderData(KUHeaderData& record);
// The word sum of the words from byte 5 of a wire image up to byte `count`.
quint16 KU_ComputeHeaderChecksum(const QByteArray& wire, int count);
bool KU_VerifyHeaderChecksum(const QByteArray& wire, quint16 expected, int count);

// The count as a number, and the time value of it.
quint32 KU_ClockValue(const KUClock& clock);
KUClock KU_ClockOf(quint32 value);
// The PC time given as the instrument's clock (half-seconds, time base 1),
// from the one reading `now`. False for a time the 32-bit count cannot hold.
bool KU_SetToCurrentDateTime(KUClock& clock, const QDateTime& now);
// The four wire bytes of the set-time command: the clock's bytes, least
// significant first, complemented.
QByteArray KU_SetTimeBytes(const KUClock& clock);

// The date ("M/d/yyyy") and the time of day ("hh:mm") of a time value.
struct KUTimeText {
    QString Date;
    QString Time;
};
KUTimeText KU_FormatHeaderTime(const KUClock& clock, int timeBase);

// A session time stamp as {seconds, minutes, hours, day, month, unused,
// two-digit year}.
std::array<quint8, 7> KU_TimeStampToDateParts(double stamp, int timeBase);
// The four-digit year of a two-digit one: above 69 is 19xx.
int KU_FullYear(int twoDigitYear);

}  // namespace fenlor
