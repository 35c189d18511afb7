#pragma once
#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"

namespace fenlor {

// Records and globals of the single-sensor Kiro models reached over the
// infrared link: KiroPro (model code 9), KiroLtd (10), KiroVision EX (13) and
// KiroVision IR (14). A date field is a packed stamp on a KiroPro and a value
// of the instrument's seconds counter on the others; the unit and sensor
// blocks keep the four raw bytes beside the decoded date so that they go back
// to the instrument exactly as they came.

// Capacity of the KiroPro and KiroLtd datalogger; the KiroVision holds less.
constexpr int KPMaxSessions = 512;
constexpr int KPMaxRecords = 8184;
constexpr int KVMaxSessions = 12;
constexpr int KVMaxRecords = 8000;

// The four bytes of a date field as received (element 0 the most
// significant): a packed stamp, or the counter (KP_KVL_KVR_RawCounter). The
// encoders write them back whatever model decoded them, so a calibration date
// goes back to the instrument exactly as it came.
using KiroRawDate = PackedTimestamp;

struct KPUnitData {
    qint32 UnitType = 0;
    QString ModelName;
    QString DataloggerStatus;
    qint32 FirmwareCode = 0;
    QString OptionText;
    ByteGroup<2> OptionBytes{};
    qint32 SamplingInterval = 0;
    qint32 DataloggerCounter = 0;
    qint32 NextRecordPointer = 0;
    qint32 LastSessionPointer = 0;
    qint32 SecurityInterval = 0;
    qint32 ConfigFlags = 0;
    qint32 BacklightTimeout = 0;
    qint32 AlarmFrequency1 = 0;
    qint32 AlarmFrequency2 = 0;
    qint32 SerialNumber = 0;
    ByteGroup<8> SpareBytes{};
    qint32 SensorType = 0;
    qint32 DisposableMonths = 0;
    qint32 DisposableDays = 0;
    qint32 EventCounter = 0;
    qint32 NextEventPointer = 0;
    qint32 OldestSession = 0;
    qint32 StelTime = 0;
    qint32 BumpTestReminder = 0;
    KiroRawDate LastFullCalRaw{};
    QDateTime LastFullCalDate;
    qint32 SpareWord1 = 0;
    qint32 SpareWord2 = 0;
    qint32 ZeroCalReminder = 0;
    qint32 CalReminderInterval = 0;
    qint32 SpareByte1 = 0;
    qint32 SpareByte2 = 0;
    qint32 PinNumber = 0;
    qint32 AlarmTone = 0;
    qint32 TwaPeriod = 0;
    QString RawTail;
    bool NewGeneration = false;
};

struct KPSensorData {
    qint32 DownScaleAlarm = 0, WarningAlarm = 0, DangerAlarm = 0, TwaAlarm = 0, StelAlarm = 0;
    qint32 ZeroCalCurrent = 0, SpanCalCurrent = 0;  // plain signed on a KiroVision IR
    qint32 MinCurrent = 0, MaxCurrent = 0, CalGasConcentration = 0;
    KiroRawDate LastZeroCalRaw{}, LastSpanCalRaw{};
    QDateTime LastZeroCalDate, LastSpanCalDate;
    qint32 DefaultCalGasConcentration = 0, MaxPossibleSpan = 0, Info = 0;
    qint32 TempX = 0, TempY = 0, TempZ = 0, OldMaxSpan = 0;
    qint32 MinZero = 0, MaxZero = 0, MinSpan = 0, MaxSpan = 0;  // plain signed on a KiroVision IR
    qint32 MinZeroRead = 0, MaxZeroRead = 0, SpanCalTime = 0, T60 = 0, SpanCalGas = 0, Gain = 0;
    QString RawTail;
    // The words as received, by byte offset / 2 (see HexFieldWriter).
    std::array<quint16, 32> ReceivedWords{};
    SensorDisplayFormat Display;
};

struct KPSessionHeader {
    qint32 SessionWord1 = 0;
    qint32 SessionWord2 = 0;
    qint32 PointCount = 0;
    QDateTime StartTime, StopTime;
    qint32 SerialNumber = 0;
    qint32 Interval = 0;
    ByteGroup<2> OptionBytes{};
    qint32 MinReading = 0, PeakReading = 0, AverageReading = 0, TwaReading = 0, StelReading = 0;
    qint32 LowTemperature = 0, PeakTemperature = 0;
    qint32 DangerAlarmLevel = 0, WarningAlarmLevel = 0, TwaAlarmLevel = 0, StelAlarmLevel = 0;
    QDateTime LastZeroCalDate, LastSpanCalDate;
    QString FirmwareText;
    ByteGroup<2> AlarmFlags{};
    qint32 SessionWord3 = 0;
    qint32 SensorType = 0;
    qint32 PeakStel = 0;
    QString Comment = QString(80, QChar(' '));
    SensorDisplayFormat Display;
    bool NewGeneration = false;
    bool Wrapped = false;
    QString WrapText;
    QDateTime WrapDate;
};

struct KPDataloggerRecord {
    qint32 Session = 0;
    qint32 Status = 0;
    qint32 PeakValue = 0, MinValue = 0, AverageValue = 0;
};

struct KPEventRecord {
    QDateTime StartTime, EndTime;
    qint32 Peak = 0, Average = 0, Duration = 0;
    QString Comment = QString(80, QChar(' '));
    QString SessionMark = QStringLiteral("N");
};

inline KPUnitData KPUnit;
inline KPSensorData KPSensor;
inline std::vector<KPSessionHeader> KPSessions(KPMaxSessions + 1);            // 1-based
inline std::vector<KPDataloggerRecord> KPDataloggerRecords(KPMaxRecords + 1);  // 1-based
inline std::vector<KPEventRecord> KPEvents(2);                                 // 1-based
inline qint32 KPTotalRecordCount = 0;
// Copy of the header shown in the summary, with its display fields.
inline KPSessionHeader KPCurrentSession;
// The firmware's flavor text (asked of a KiroPro or KiroLtd from 7.50 on).
inline QString FirmwareFlavor;
// The PC clock and the instrument's seconds counter, read together: the time
// base of every counter conversion.
inline QDateTime DownloadPCTime = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
inline qint64 DownloadSecondsCounter = 0;

}  // namespace fenlor
