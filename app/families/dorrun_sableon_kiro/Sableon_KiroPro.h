#pragma once
#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Config.h"  // InstrumentClock
#include "views/SessionViews.h"  // EventCount

namespace fenlor {

// Records and globals of the Dorrun (model code 12) and the Sableon (8), the
// first members of the family that the Kiro models join. The image codec
// fills them from the instruments' replies, the views read them. Readings are
// raw instrument units: -999 means no value, -998 an overrange.

constexpr int SableonModel = 8;
constexpr int KiroProModel = 9;
constexpr int KiroLtdModel = 10;
constexpr int DorrunModel = 12;
constexpr int KiroVisionEXModel = 13;
constexpr int KiroVisionIRModel = 14;


// A byte group as received, kept in reverse order: element N-1 is the first
// byte that came, element 0 the last, so a 4-byte group reads as the
// little-endian number on the wire.
template <int N>
using ByteGroup = std::array<quint8, N>;

// The datalogger holds this many records and sessions.
constexpr int DRSBMaxRecords = 2500;
constexpr int DRSBMaxSessions = 12;

// The display of one sensor slot's readings (from DR_SB_KP_GetSensorDisplayFormat).
struct SensorDisplayFormat {
    float Scale = 10;  // stored units per displayed unit
    QString NumberFormat = QStringLiteral("0.0");
    QString UnitText;
    double DisplayFactor = 10;
    double Resolution = 0.1;
    qint16 Decimals = 1;
};

// ---- UNIT EEPROM block (block 1) ---------------------------------------------

struct DRSBUnitData {
    qint32 LeadingWord = 0;
    qint32 FirmwareVersion100 = 0;
    ByteGroup<4> OptionFlags{};
    QString OptionFlagsText;  // the same four bytes as received, 8 hex digits
    qint32 SecurityInterval = 0;
    qint32 SamplingInterval = 0;
    qint32 SessionCounter = 0;
    qint32 BaudRate = 0;
    qint32 NextDataloggerRecord = 0;
    qint32 LastSession = 0;
    qint32 DefaultO2Offset = 0;
    qint32 DefaultO2Gain = 0;
    qint32 DefaultLELOffset = 0;
    qint32 DefaultLELGain = 0;
    qint32 DefaultTOX1Offset = 0;
    qint32 DefaultTOX2Offset = 0;
    qint32 DefaultTOX1Gain = 0;
    qint32 DefaultTOX2Gain = 0;
    qint32 UpdateTime = 0;
    qint32 Settings = 0;
    qint32 BacklightTimeout = 0;
    qint32 AlarmFrequency1 = 0;
    qint32 AlarmFrequency2 = 0;
    qint32 SerialNumber = 0;
    ByteGroup<8> OpaqueBytes{};
    PackedTimestamp LastFullCalDate{};
    qint32 CalReminderInterval = 0;
    qint32 O2Installed = 0;
    qint32 LELInstalled = 0;
    qint32 TOX1Installed = 0;
    qint32 TOX2Installed = 0;
    qint32 LatchingAlarm = 0;
    // Sableon tail: zero and span limits of O2, LEL, TOX1, TOX2 (min zero,
    // max zero, min span, max span each), then the infrared standby time.
    std::array<qint32, 16> ZeroSpanLimits{};
    qint32 IrDAStandbyTime = 0;
    // Dorrun tail.
    qint32 SensorChanged = 0;
    PackedTimestamp ActivationTime{};
    qint32 TOX1SensorType = 0;
    qint32 TOX2SensorType = 0;
    qint32 OpaqueLong1 = 0;
    qint32 OpaqueLong2 = 0;
    std::array<qint32, 8> OpaqueWords{};
    qint32 IrDAOnTime = 0;
    qint32 TemperatureCounts = 0;
    qint32 EventCounter = 0;
    qint32 NextEventRecord = 0;
    qint32 STELTime = 0;
    qint32 BumpTestReminder = 0;
    QString RawRemainder;  // hex text after the model's tail, written back as read
};

// ---- Sensor DATA EEPROM block (blocks 3 O2, 4 LEL, 2 TOX1, 5 TOX2) -----------

struct DRSBSensorData {
    qint32 DefaultWarningAlarm = 0;
    qint32 DefaultDangerAlarm = 0;
    qint32 DefaultTWAAlarm = 0;
    qint32 DownScaleAlarm = 0;
    qint32 WarningAlarm = 0;
    qint32 DangerAlarm = 0;
    qint32 TWAAlarm = 0;
    qint32 ZeroCalCounts = 0;
    qint32 SpanCalCounts = 0;
    qint32 MinCounts = 0;
    qint32 MaxCalCounts = 0;
    qint32 CalGasConcentration = 0;
    PackedTimestamp LastZeroCal{};
    PackedTimestamp LastSpanCal{};
    qint32 DefaultCalGasConcentration = 0;
    qint32 MaxPossibleSpan = 0;
    qint32 Info = 0;
    qint32 TempX = 0;
    qint32 TempY = 0;
    qint32 TempZ = 0;
    qint32 OldMaxSpan = 0;
    qint32 SensorCounts = 0;
    qint32 DefaultSTELAlarm = 0;
    qint32 STELAlarm = 0;
    std::array<qint32, 3> OpaqueWords{};
    qint32 CrossSensitivityFactor = 0;
    QString RawRemainder;  // bytes 60..127 as hex text
    // The words as received, by byte offset / 2: a field whose value still
    // reads as its received word is written back as that word (7FFFh reads
    // as 0 and would otherwise come back as 0000h).
    std::array<quint16, 30> ReceivedWords{};
    SensorDisplayFormat Display;
};

// ---- Session header -----------------------------------------------------------

struct DRSBSessionHeader {
    qint32 OpaqueWord1 = 0;
    qint32 OpaqueWord2 = 0;
    qint32 RecordCount = 0;
    qint32 SerialNumber = 0;
    qint32 Interval = 0;
    ByteGroup<4> SensorFlags{};
    PackedTimestamp StartTime{};
    PackedTimestamp StopTime{};
    qint32 O2Low = 0, O2Peak = 0, OpaqueReading = 0;
    qint32 LELMin = 0, LELPeak = 0, LELAverage = 0;
    qint32 TOX1Min = 0, TOX2Min = 0, TOX1Peak = 0, TOX2Peak = 0;
    qint32 TOX1TWA = 0, TOX2TWA = 0, TOX1Average = 0, TOX2Average = 0;
    qint32 LowTemperature = 0, PeakTemperature = 0;
    qint32 O2LowAlarm = 0, O2HighAlarm = 0, LELDangerAlarm = 0;
    qint32 TOX1DangerAlarm = 0, TOX1TWAAlarm = 0, TOX2DangerAlarm = 0, TOX2TWAAlarm = 0;
    PackedTimestamp O2LastSpanCal{}, LELLastSpanCal{}, TOX1LastSpanCal{}, TOX2LastSpanCal{};
    PackedTimestamp O2LastZeroCal{}, LELLastZeroCal{}, TOX1LastZeroCal{}, TOX2LastZeroCal{};
    QString FirmwareText;
    ByteGroup<4> AlarmFlags{};
    qint32 AlarmFlags2 = 0;
    qint32 OpaqueByte = 0;
    qint32 TOX1STELAlarm = 0, LELWarningAlarm = 0, TOX1WarningAlarm = 0, TOX2WarningAlarm = 0, TOX2STELAlarm = 0;
    qint32 TOX1PeakSTEL = 0, TOX2PeakSTEL = 0;

    QString Comment = QString(80, QChar(' '));
    qint32 PointsReceived = 0;
    bool Wrapped = false;
    QString WrapText;
    QDateTime FirstAvailableTime;
    qint32 TOX1GasCode = 0;
    qint32 TOX2GasCode = 0;
    // Display of each TOX slot's readings, set by the views.
    SensorDisplayFormat TOX1Display;
    SensorDisplayFormat TOX2Display;
};

// ---- Datalogger record (25 bytes) -------------------------------------------------

struct DRSBDataloggerRecord {
    qint32 OpaqueWord = 0;
    qint32 O2Max = 0, O2Min = 0;
    qint32 LELPeak = 0, LELMin = 0;
    qint32 TOX1Peak = 0, TOX1Min = 0, TOX1Average = 0;
    qint32 TOX2Peak = 0, TOX2Min = 0, TOX2Average = 0;
    qint32 TemperatureBattery = 0;
    qint32 Status = 0;
    qint32 SessionIndex = 0;  // 1-based index into DRSBSessions
};

// ---- Dorrun event record (22 bytes) -----------------------------------------------

struct DREventRecord {
    QDateTime StartTime;
    qint32 O2Peak = 0, O2Average = 0, LELPeak = 0, LELAverage = 0;
    qint32 TOX1Peak = 0, TOX1Average = 0, TOX2Peak = 0, TOX2Average = 0;
    qint32 Duration = 0;
    QDateTime EndTime;
    QString Comment = QString(80, QChar(' '));
    QString SessionMark = QStringLiteral("N");
};

// ---- Family globals -----------------------------------------------------------------

inline DRSBUnitData DRSBUnit;
inline std::array<DRSBSensorData, 5> DRSBSensors{};  // 1 O2, 2 LEL, 3 TOX1, 4 TOX2
inline std::vector<DRSBSessionHeader> DRSBSessions(DRSBMaxSessions + 1);              // 1-based
inline std::vector<DRSBDataloggerRecord> DRSBDataloggerRecords(DRSBMaxRecords + 1);  // 1-based
inline std::vector<DREventRecord> DREvents(1);                                        // 1-based
inline qint32 InstrumentSerialNumber = 0;
inline qint32 DRSBTotalRecordCount = 0;
// Copy of the header shown in the summary.
inline DRSBSessionHeader DRSBCurrentSession;

}  // namespace fenlor
