#pragma once
#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Serial.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace fenlor {

// The Vexa 5's configuration images: the unit block, the sensor block and the
// location and user lists, decoded from a reply payload and encoded back into
// the lettered frames the instrument accepts. Every function here is pure, but
// that the frame builders leave the frame's length and sum in FrameSize and
// FrameChecksum for the communication trace.
//
// Payloads are big-endian throughout. Texts are kept as the bytes that came
// (one byte, one element) so that an unedited record goes back byte for byte:
// encode(decode(payload)) gives the payload again, except for the two fields
// the instrument wants back as zeros (Zeroed160).
//
// A decoder always starts from an empty record: a payload shorter than the
// image leaves every field past its end at 0 (texts empty), so nothing of an
// earlier instrument survives in the record.

constexpr char V5Etx = SerialEtx;
constexpr char V5Etb = SerialEtb;
constexpr char V5Enq = 0x05;

constexpr int V5UnitSize = 264;
constexpr int V5UnitSizeOldFirmware = 82;
constexpr int V5SensorSize = 254;
constexpr int V5SensorSizeOldFirmware = 242;
constexpr int V5ListsSize = 405;
constexpr int V5NameLength = 15;
constexpr int V5LocationCount = 16;
constexpr int V5UserCount = 11;

using V5FlagArray = std::array<quint8, 4>;

struct V5UnitData {
    qint32 Word0 = 0, Word2 = 0, Word4 = 0;
    QByteArray CurrentLocation;  // 28
    QByteArray CurrentUser;      // 28
    V5FlagArray SensorFlags{};
    qint32 SamplingInterval = 0;
    qint32 FirmwareWord = 0;
    qint32 Word70 = 0;
    qint32 SecurityBeepInterval = 0;
    // Byte 1 minute, 2 hour (0-23), 3 day, 4 month, 6 two-digit year.
    std::array<quint8, 8> Clock{};
    qint32 Word82 = 0;
    std::array<quint8, 4> Bytes84{};
    std::array<quint8, 4> Bytes88{};
    std::array<qint32, 9> Words92{};
    std::array<QByteArray, 10> TextPairs110;  // 4 and 6 characters, alternating
    std::array<quint32, 2> Zeroed160{};
    QByteArray Text168;  // 10
    std::array<qint32, 14> Words178{};
    std::array<QByteArray, 3> Texts206;  // 6 each
    std::array<qint32, 2> Words224{};
    QByteArray Char228;  // 1
    quint8 CalReminderDays = 0;
    // Byte 1 bit 3 real-time clock enabled, bit 7 calibration-due lockout.
    std::array<quint8, 2> OptionBytes{};
    quint32 SerialNumber = 0;
    std::array<quint32, 2> Kept236{};
    PackedTimestamp LastFullCalStamp{};
    QByteArray Text248;  // 16
};

struct V5CalHistoryEntry {
    PackedTimestamp Zero{};
    PackedTimestamp Span{};
};

struct V5SensorData {
    QByteArray SensorName;    // 5; a fourth character "X" marks a dual TOX sensor
    QByteArray SensorSerial;  // 6
    QByteArray Text11;        // 10
    QByteArray Text21;        // 9
    qint32 Word30 = 0;
    qint32 ExpiryMonthYear = 0;
    qint32 DefaultLow = 0, DefaultCeiling = 0, DefaultSTEL = 0, DefaultTWA = 0;
    qint32 LowAlarm = 0, CeilingAlarm = 0, STELAlarm = 0, TWAAlarm = 0;
    qint32 Word50 = 0, Word52 = 0;
    // Bit 0 decimal point, bit 1 second gas selected, bit 2 two decimals.
    qint32 SensorOptions = 0;
    // Its seconds field carries the reminder switch (0 or 1).
    PackedTimestamp ServiceDueStamp{};
    std::array<qint32, 4> Words60{};
    qint32 SensorTypeCode = 0;
    qint32 Word70 = 0;
    std::array<qint32, 17> Words72{};
    std::array<qint32, 17> Words106{};
    std::array<qint32, 2> Words140{};
    std::array<V5CalHistoryEntry, 9> CalHistory{};  // entries 1..8
    std::array<qint32, 17> Words208{};
    QByteArray Char242;  // 1
    QByteArray Char243;  // 1
    qint32 Word244 = 0;
    QByteArray Text246;  // 8

    // Named words of Words208.
    static constexpr int PlusDefaultCeiling = 4, PlusDefaultSTEL = 5, PlusDefaultTWA = 6;
    static constexpr int CalGas = 7, CalGasMin = 10, CalGasMax = 11;
};

struct V5NameLists {
    std::array<QString, V5LocationCount + 1> Locations;  // 1..16
    std::array<QString, V5UserCount + 1> Users;          // 1..11
};

// ---- Unit block ----------------------------------------------------------------

// With `oldFirmware` the image ends after Clock. SerialNumber above 99999
// reads as 0; Zeroed160 reads as 0.
V5UnitData V5_DecodeUnitData(const QByteArray& payload, bool oldFirmware);
// The payload alone, 264 or 82 bytes.
QByteArray V5_EncodeUnitPayload(const V5UnitData& unit, bool oldFirmware);
// The whole "DC" unit frame; it ends with ETB when any of the O2, LEL, TOX1
// and TOX2 sensors is installed (sensor frames follow), else ETX.
QByteArray V5_EncodeUnitData(const V5UnitData& unit, bool oldFirmware);

// ---- Sensor block ----------------------------------------------------------------

// With `oldFirmware` the image ends after Words208.
V5SensorData V5_DecodeSensorData(const QByteArray& payload, bool oldFirmware);
// Unset texts (first byte 255) go out as blanks (the serials with a final
// "1"); Word30 and ExpiryMonthYear above 65500 go out as 0.
QByteArray V5_EncodeSensorPayload(const V5SensorData& sensor, bool oldFirmware);
// The whole "DC" sensor frame; always ends with ETB.
QByteArray V5_EncodeSensorData(const V5SensorData& sensor, bool oldFirmware);

bool V5_IsDualToxName(const QByteArray& sensorName);

// ---- Location and user lists -------------------------------------------------------

V5NameLists V5_DecodeUserLocationLists(const QByteArray& payload);
// The "DL" locations frame (240 payload bytes, ETB) and users frame (165,
// ETX); each name padded with blanks or cut to 15 characters.
QByteArray V5_EncodeLocationsFrame(const V5NameLists& lists);
QByteArray V5_EncodeUsersFrame(const V5NameLists& lists);

// ---- Versions ----------------------------------------------------------------------

// Versions are exact decimals in hundredths (1.48 is 148), so thresholds
// compare as whole numbers. nullopt when the digits are not a number ("N/A").
//
// Firmware: the word's hex digits without leading zeros, the first dropped:
// 1148h gives 148, that is 1.48; 11A8h gives nullopt.
std::optional<int> V5_DecodeFirmwareVersion(quint32 firmwareWord);
// OTP: the two payload bytes in hex, joined with "." (01h 25h: "1.25";
// 01h 05h: "1.5", that is 150).
std::optional<int> V5_DecodeOTPVersion(const QByteArray& payload);
// "1.48", or "N/A".
QString V5_FormatVersion(std::optional<int> hundredths);

// ---- Flag tests ------------------------------------------------------------------------

bool V5_IsO2Installed(const V5FlagArray& flags);
bool V5_IsLELInstalled(const V5FlagArray& flags);
bool V5_IsTOX1Installed(const V5FlagArray& flags);
bool V5_IsTOX2Installed(const V5FlagArray& flags);
bool V5_IsOKMode(const V5FlagArray& flags);
bool V5_IsBasicMode(const V5FlagArray& flags);
bool V5_IsTechMode(const V5FlagArray& flags);
bool V5_IsPeakBasicMode(const V5FlagArray& flags);
bool V5_IsTOX1DecimalPoint(const V5FlagArray& flags);
bool V5_IsTOX2DecimalPoint(const V5FlagArray& flags);
bool V5_IsAlarmLatchOn(const V5FlagArray& flags);
bool V5_IsOKModeAlarmLatchOn(const V5FlagArray& flags);
bool V5_IsTOX3DecimalPoint(const V5FlagArray& flags);
// Methane readings need firmware 1.45 or later.
bool V5_IsCH4Enabled(const V5FlagArray& flags, std::optional<int> firmwareHundredths);
// Peak-reset information needs firmware 1.50 or later.
bool V5_IsPeakResetInfoAvailable(const V5FlagArray& sessionFlags, std::optional<int> firmwareHundredths);

// ---- Dates --------------------------------------------------------------------------------

// "05 Mar 2004 3:07:09 PM"; hour 0 shows as 12 AM. A stamp with no real date
// shows day 00, month "N/A" and year 2000.
QString V5_CalDateText(const PackedTimestamp& stamp);
QString V5_ZeroCalDateText(const V5SensorData& sensor, int entry);
QString V5_SpanCalDateText(const V5SensorData& sensor, int entry);

// The instrument clock as the configuration dialog edits it.
struct V5ClockFields {
    int Minute = 0;
    int Hour12 = 12;
    bool PM = false;
    int Day = 0;
    int Month = 0;
    int Year = 0;  // two digits
};
V5ClockFields V5_ClockFields(const std::array<quint8, 8>& clock);

}  // namespace fenlor
