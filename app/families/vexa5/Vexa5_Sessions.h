#pragma once
#include "families/vexa5/Vexa5_Codec.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace fenlor {

// The Vexa 5 datalogger: 45 session header slots and a ring of 7,200 record
// slots, decoded from the "UD" reply (or a data file's image) and turned into
// the list of sessions that have records. Pure functions; the callers show
// the messages and keep what was shown when a build fails.

constexpr int V5HeaderSlots = 45;
constexpr int V5HeaderSize = 224;
constexpr int V5RecordSlots = 7200;
constexpr int V5RecordSize = 64;
constexpr int V5RecordsPerBlock = 360;
constexpr int V5RecordBlocks = 20;
constexpr int V5HeaderBlockSize = V5HeaderSlots * V5HeaderSize;       // 10,080
constexpr int V5RecordBlockSize = V5RecordsPerBlock * V5RecordSize;   // 23,040
constexpr qint32 V5UnusedWord = 0xDDDD;
constexpr qint32 V5SessionNumberMask = 0x1FFF;
constexpr qint32 V5AlarmRecordKind = 0xE000;

struct V5SessionHeader {
    qint32 SessionNumber = 0;  // 1-45, DDDDh when unused
    qint32 SerialNumber = 0;
    qint32 Interval = 0;
    qint32 Word6 = 0;
    QByteArray Location;  // 28
    QByteArray User;      // 28
    V5FlagArray SensorFlags{};
    PackedTimestamp StartStamp{};
    PackedTimestamp EndStamp{};  // byte 3 = 80h: overwritten by newer recordings
    QByteArray O2Serial, LELSerial, TOX1Serial, TOX2Serial;  // 6 each
    QByteArray O2Name, LELName;                              // 4 each
    QByteArray TOX1Name, TOX2Name, TOX3Name;                 // 5 each
    // Instrument units; below -998 means no data.
    qint32 O2Low = 0, O2Peak = 0, LELPeak = 0;
    qint32 TOX1Peak = 0, TOX2Peak = 0, TOX3Peak = 0;
    qint32 TOX1PeakSTEL = 0, TOX2PeakSTEL = 0, TOX3PeakSTEL = 0;
    qint32 TOX1TWA = 0, TOX2TWA = 0, TOX3TWA = 0;
    qint32 O2Average = 0, LELAverage = 0, TOX1Average = 0, TOX2Average = 0, TOX3Average = 0;
    qint32 LowTemperature = 0, PeakTemperature = 0;  // degrees Fahrenheit
    // Levels in force during the session; 0 is no level.
    qint32 O2LowAlarm = 0, O2HighAlarm = 0, LELAlarm = 0;
    qint32 TOX1CeilingAlarm = 0, TOX1STELAlarm = 0, TOX1TWAAlarm = 0;
    qint32 TOX2CeilingAlarm = 0, TOX2STELAlarm = 0, TOX2TWAAlarm = 0;
    qint32 TOX3CeilingAlarm = 0, TOX3STELAlarm = 0, TOX3TWAAlarm = 0;
    PackedTimestamp LELSpanCal{}, TOX1SpanCal{}, TOX2SpanCal{}, TOX3SpanCal{};
    PackedTimestamp O2ZeroCal{}, LELZeroCal{}, TOX1ZeroCal{}, TOX2ZeroCal{}, TOX3ZeroCal{};
    qint32 FirmwareWord = 0;

    QString Comment = QString(80, QLatin1Char(' '));
    int ListIndex = 0;
    int PointCount = 0;
};

struct V5DataloggerRecord {
    int SessionIndex = 0;  // ListIndex of its session
    // Bits 0-12 session number, bits 13-15 record kind; DDDDh unused.
    qint32 RecordWord = 0;
    qint32 O2Peak = 0, O2Low = 0, O2Average = 0, LELPeak = 0, LELAverage = 0;
    qint32 TOX1Peak = 0, TOX1Word2 = 0, TOX1Average = 0, TOX1STEL = 0, TOX1TWA = 0;
    qint32 TOX2Peak = 0, TOX2Word2 = 0, TOX2Average = 0, TOX2STEL = 0, TOX2TWA = 0;
    qint32 TOX3Peak = 0, TOX3Word2 = 0, TOX3Average = 0, TOX3STEL = 0, TOX3TWA = 0;
    // Bits 0-7 temperature (F; low byte minus 256 when bit 15 is set), bits
    // 8-14 battery in tenths of a volt.
    qint32 TempBatteryWord = 0;
    std::array<quint8, 4> AlarmFlags1{}, AlarmFlags2{}, AlarmFlags3{}, AlarmFlags4{};
    quint8 FlagByteA = 0;
    quint8 FlagByteB = 0;
    qint32 LastWord = 0;
};

// Bytes missing at the end read as 0.
V5SessionHeader V5_DecodeSessionHeader(QByteArrayView bytes);
V5DataloggerRecord V5_DecodeDataloggerRecord(QByteArrayView bytes);

using V5HeaderSlotArray = std::vector<V5SessionHeader>;   // 0..44
using V5RecordSlotArray = std::vector<V5DataloggerRecord>; // 0..7,199

// The header block's 45 slots; the record blocks' records, filled into
// 7,200 slots from slot 0 (slots past the received blocks stay empty).
V5HeaderSlotArray V5_DecodeHeaderSlots(const QByteArray& headerBlock);
V5RecordSlotArray V5_DecodeRecordSlots(const QByteArray& recordBlocks);

// The session numbers (1-45) that have records and a header, in header
// order; empty when the datalogger holds no valid session.
std::vector<int> V5_BuildSessionList(const V5HeaderSlotArray& headers, const V5RecordSlotArray& records);

// Sorts the first n entries largest first.
void V5_SortSessionNumbers(std::vector<int>& list, int n);

// Records of session `sessionNumber`, its alarm record included.
int V5_CountSessionPoints(int sessionNumber, const V5RecordSlotArray& records);

// The sessions and their records, 1-based (element 0 unused).
struct V5SessionSet {
    std::vector<V5SessionHeader> Sessions;
    std::vector<V5DataloggerRecord> Records;
    std::vector<int> SessionNumbers;  // display order, 0-based
    int SessionCount() const { return static_cast<int>(Sessions.size()) - 1; }
    int TotalRecordCount() const { return static_cast<int>(Records.size()) - 1; }
};

enum class V5ConvertError { NoValidSession, NoAlarmRecord };

struct V5ConvertResult {
    std::optional<V5SessionSet> Set;
    V5ConvertError Error = V5ConvertError::NoValidSession;
};

// Builds the sessions from the header and record slots. Each session takes
// the header that carries its number (slot n - 1 when it does) and exactly
// its own records, walking the ring circularly from the first one after its
// alarm record and ending with the alarm record; PointCount counts them. A
// session without an alarm record fails the whole build.
V5ConvertResult V5_ConvertOldSessions(const V5HeaderSlotArray& headers, const V5RecordSlotArray& records);

// Any alarm level reached during the session, on the raw values; a level of
// 0 never counts.
bool V5_IsSessionInAlarm(const V5SessionHeader& session);

// A session's date and time in the general form; "N/A" when the stamp holds
// no date or one not after `dateLimit`.
QString V5_DateText(const PackedTimestamp& stamp, const QDate& dateLimit);

// The session combo's line: "*" when in alarm, " 01  ", the start, two
// blanks and the end, dates in the general form ("N/A" when a stamp holds no
// date).
QString V5_SessionListLine(int position, const V5SessionHeader& session, const QDate& dateLimit);

}  // namespace fenlor
