#pragma once
#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Image.h"

#include <QByteArray>
#include <array>
#include <vector>

namespace fenlor {

// The Vexa Ultra's records and their wire images: the unit and sensor
// configuration, the location and user lists, the datalogger's session
// headers and records. Pure functions; the frame builders also leave the
// frame's length and sum in FrameSize and FrameChecksum for the trace.
//
// Images are big-endian; texts are kept as the bytes that came, so an
// unedited record goes back byte for byte. A decoder starts from an empty
// record: bytes past the end of a short image read as 0 (texts stay short).
// Firmware below 3.00 uses the short unit and sensor images; the long ones
// are the short ones followed by extra fields.

constexpr int VUUnitSize = 70;
constexpr int VUUnitSizeOldFirmware = 56;
constexpr int VUSensorSize = 254;
constexpr int VUSensorSizeOldFirmware = 226;
constexpr int VUListsSize = 405;
constexpr int VUHeaderSize = 160;
constexpr int VURecordSize = 32;
constexpr int VUNameLength = 15;
constexpr qint32 VUStartRecordKind = 0xE000;
constexpr qint32 VUSessionNumberMask = 0x1FFF;
constexpr qint32 VUUnusedWord = 0xDDDD;

using VUFlagArray = std::array<quint8, 4>;

struct VUBlockSizes {
    int Unit = VUUnitSize;
    int Sensor = VUSensorSize;
};
// The sizes for a firmware; the settings keep the ones in force in
// VU_BlockSizes.
VUBlockSizes VU_BlockSizesOf(bool firmwareBelow300);

struct VUUnitData {
    qint32 UnitID = 0;
    qint32 Word2 = 0, Word4 = 0;
    QByteArray CurrentLocation;  // 15
    QByteArray CurrentUser;      // 15
    VUFlagArray SensorFlags{};
    qint32 DatalogInterval = 0;
    qint32 FirmwareWord = 0;
    qint32 Word44 = 0;
    qint32 SecurityBeepInterval = 0;
    // Byte 1 minute, 2 hour (0-23), 3 day, 4 month, 6 two-digit year;
    // bytes 0, 5 and 7 are carried as read.
    std::array<quint8, 8> Clock{};
    // Long image only.
    qint32 Word56 = 0, Word58 = 0;
    quint32 SerialNumber = 0;  // 0 when the instrument holds more than 99999
    std::array<quint8, 4> Bytes64{};
    quint8 Byte68 = 0;
};

struct VUCalHistoryEntry {
    PackedTimestamp Zero{};
    PackedTimestamp Span{};
};

struct VUSensorData {
    QByteArray SensorName;    // 5
    QByteArray SensorSerial;  // 6
    QByteArray Text11;        // 10
    QByteArray Text21;        // 9
    qint32 Word30 = 0;
    qint32 ExpiryMonthYear = 0;
    qint32 DefaultLow = 0, DefaultCeiling = 0, DefaultSTEL = 0, DefaultTWA = 0;
    qint32 LowAlarm = 0, CeilingAlarm = 0, STELAlarm = 0, TWAAlarm = 0;
    qint32 Word50 = 0, Word52 = 0;
    // Bit 0 one decimal place, bit 1 alarm levels reloaded from a default set.
    qint32 SensorOptions = 0;
    // Its seconds field carries the service-due switch (0 or 1).
    PackedTimestamp ServiceDueStamp{};
    std::array<qint32, 6> Words60{};
    std::array<qint32, 17> TableA{};
    std::array<qint32, 17> TableB{};
    std::array<qint32, 2> Words140{};
    std::array<VUCalHistoryEntry, 9> CalHistory{};  // entries 1..8
    std::array<qint32, 4> Words208{};
    qint32 PlusDefaultCeiling = 0, PlusDefaultSTEL = 0, PlusDefaultTWA = 0;
    qint32 AutoCalGasLevel = 0;
    qint32 Word224 = 0;
    // Long image only.
    std::array<qint32, 8> Words226{};
    QByteArray Char242, Char243;  // 1 each
    std::array<qint32, 2> Words244{};
    QByteArray Char248, Char249;  // 1 each
    qint32 Word250 = 0;
    QByteArray Char252, Char253;  // 1 each
};

constexpr int VULocationCount = 16;
constexpr int VUUserCount = 11;

// Names as the bytes that came, 15 each.
struct VUNameLists {
    std::array<QByteArray, VULocationCount> Locations;
    std::array<QByteArray, VUUserCount> Users;
};

struct VUSessionHeader {
    qint32 SessionNumber = 0;  // 1-45, DDDDh in an empty slot
    qint32 SerialNumber = 0;   // the instrument's unit ID
    qint32 DatalogInterval = 0;
    qint32 Word6 = 0;
    QByteArray Location;  // 15
    QByteArray User;      // 15
    VUFlagArray SensorFlags{};
    PackedTimestamp StartStamp{};
    PackedTimestamp EndStamp{};
    QByteArray O2Serial, LELSerial, TOX1Serial, TOX2Serial;  // 6 each
    QByteArray O2Name, LELName;                              // 4 each
    QByteArray TOX1Name, TOX2Name;                           // 5 each
    // Tenths of the unit; -999 is no reading.
    qint32 O2Low = 0, O2Peak = 0, LELPeak = 0, TOX1Peak = 0, TOX2Peak = 0;
    qint32 TOX1STEL = 0, TOX2STEL = 0, TOX1TWA = 0, TOX2TWA = 0;
    qint32 LowTemperature = 0, PeakTemperature = 0;  // degrees Fahrenheit
    // Levels in force during the session; 0 is no level.
    qint32 O2LowAlarm = 0, O2HighAlarm = 0, LELAlarm = 0;
    qint32 TOX1Alarm = 0, TOX1STELAlarm = 0, TOX1TWAAlarm = 0;
    qint32 TOX2Alarm = 0, TOX2STELAlarm = 0, TOX2TWAAlarm = 0;
    PackedTimestamp LELSpanCal{}, TOX1SpanCal{}, TOX2SpanCal{};
    PackedTimestamp O2ZeroCal{}, LELZeroCal{}, TOX1ZeroCal{}, TOX2ZeroCal{};

    // Never on the wire; blank after a download.
    QByteArray Comment = QByteArray(80, ' ');
};

struct VUDataloggerRecord {
    // Low 13 bits the session number; E000h Or n starts session n; DDDDh is
    // an empty slot.
    qint32 RecordWord = 0;
    // Words 1-13, tenths of the unit, -999 no reading: O2 maximum and
    // minimum, LEL peak, TOX1 peak, word 5, TOX1 average, STEL and TWA, TOX2
    // peak, word 10, TOX2 average, STEL and TWA. A start record holds the
    // session averages in the two average words.
    std::array<qint32, 14> Readings{};  // 1..13
    // Bits 0-7 temperature in degrees F (the byte minus 256 when bit 15 is
    // set), bits 8-14 battery in tenths of a volt.
    qint32 TemperatureBattery = 0;
    qint32 Word15 = 0;

    static constexpr int TOX1Average = 6, TOX2Average = 11;
};

// ---- Unit block ------------------------------------------------------------

VUUnitData VU_DecodeUnitData(const QByteArray& payload, bool firmwareBelow300);
// The payload alone, 56 or 70 bytes; the long image's last byte is 0.
QByteArray VU_EncodeUnitPayload(const VUUnitData& unit, bool firmwareBelow300);
// "DU" ending with ETX; below 3.00 "DC", ending with ETB when a sensor frame
// follows (any of the four sensors installed).
QByteArray VU_EncodeUnitData(const VUUnitData& unit, bool firmwareBelow300);

// ---- Sensor block ----------------------------------------------------------

// Sensor index: 0 O2, 1 LEL, 2 TOX1, 3 TOX2.
VUSensorData VU_DecodeSensorData(const QByteArray& payload, bool firmwareBelow300);
// Brings the record to what the instrument will hold: an erased text (first
// byte 255) becomes blanks and a final "1", words 30 and 32 above 65500 become
// 0. The frame then carries exactly the record.
void VU_PrepareSensorForUpload(VUSensorData& sensor);
QByteArray VU_EncodeSensorPayload(const VUSensorData& sensor, bool firmwareBelow300);
// Prepares the record, then builds "NO", "NL", "N1" or "N2" ending with ETX;
// below 3.00 "DC" ending with ETB.
QByteArray VU_EncodeSensorData(VUSensorData& sensor, int sensorIndex, bool firmwareBelow300);

struct VUServiceDue {
    int Enabled = 0;  // the stamp's seconds when 0 or 1, else 0
    int Day = 1;
    int Month = 1;
    int Year = 0;
};
VUServiceDue VU_ServiceDueFields(const PackedTimestamp& stamp);

// ---- Location and user lists -----------------------------------------------

VUNameLists VU_DecodeUserLocationLists(const QByteArray& payload);
// Each name cut to 15 characters or padded with blanks.
QByteArray VU_EncodeLocationList(const VUNameLists& lists);  // "DL", 240 bytes, ETB
QByteArray VU_EncodeUserList(const VUNameLists& lists);      // "DL", 165 bytes, ETX

// ---- Datalogger images -----------------------------------------------------

VUSessionHeader VU_DecodeSessionHeader(QByteArrayView image);
QByteArray VU_EncodeSessionHeader(const VUSessionHeader& header);
VUDataloggerRecord VU_DecodeDataloggerRecord(QByteArrayView image);
QByteArray VU_EncodeDataloggerRecord(const VUDataloggerRecord& record);

// The same images in either byte order (the ".vxu" file stores them
// little-endian); the encoders append to `image`.
VUSessionHeader VU_DecodeSessionHeader(QByteArrayView image, ByteOrder order);
void VU_AppendSessionHeader(QByteArray& image, const VUSessionHeader& header, ByteOrder order);
VUDataloggerRecord VU_DecodeDataloggerRecord(QByteArrayView image, ByteOrder order);
void VU_AppendDataloggerRecord(QByteArray& image, const VUDataloggerRecord& record, ByteOrder order);

// Word 14 of a record.
int VU_RecordTemperatureF(const VUDataloggerRecord& record);
int VU_RecordBatteryTenths(const VUDataloggerRecord& record);

// ---- Firmware and flags ----------------------------------------------------

// Hundredths of a version (1.82 is 182; see DecodeHexFirmwareHundredths);
// 0 is shown as a firmware below 1.82.
int VU_DecodeFirmwareVersion(quint32 firmwareWord);

bool VU_IsAlarmLatchEnabled(const VUFlagArray& flags);
bool VU_IsOKModeAlarmLatchEnabled(const VUFlagArray& flags);
bool VU_IsCH4Enabled(const VUFlagArray& flags);
bool VU_IsO2Installed(const VUFlagArray& flags);
bool VU_IsLELInstalled(const VUFlagArray& flags);
bool VU_IsTOX1Installed(const VUFlagArray& flags);
bool VU_IsTOX2Installed(const VUFlagArray& flags);
// Neither OK nor Basic: Technician mode.
bool VU_IsOKMode(const VUFlagArray& flags);
bool VU_IsBasicMode(const VUFlagArray& flags);
bool VU_IsTOX1DecimalPoint(const VUFlagArray& flags);
bool VU_IsTOX2DecimalPoint(const VUFlagArray& flags);

// ---- Session points ----------------------------------------------------------

struct VUSessionPoints {
    int Count = 0;  // the session's records, its start record included
    qint32 Duration = 0;  // seconds: interval times count
    qint32 TOX1Average = 0, TOX2Average = 0;  // from the start record
    // The session's own flags, for the views to test its sensors by; nothing
    // is copied into the unit record.
    VUFlagArray SensorFlags{};
};
// Counts the records whose low 13 bits are the session's number, wherever
// they lie in the ring.
VUSessionPoints VU_CountSessionPoints(const VUSessionHeader& header, const std::vector<VUDataloggerRecord>& records);

}  // namespace fenlor
