#pragma once
#include "core/Global.h"
#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Config.h"

#include <QString>
#include <array>
#include <vector>

namespace fenlor {

// Records and globals shared by the Vexa Lite (model code 1) and the Halvex 3
// (model code 3). The image codec fills them from the instruments' replies,
// the data files store them and the views read them. Values are raw
// instrument units; a statistic or reading of -999 or lower is "not available".

constexpr int VexaLiteModel = 1;
constexpr int Halvex3Model = 3;

// "Vexa Lite" for model 1, "Halvex 3" for any other code; and back: "Vexa
// Lite" is model 1, any other name the Halvex 3.
QString HVX3_VL_ModelName(int model);
int HVX3_VL_ModelOfName(const QString& modelName);

// ---- Fixed-length texts -----------------------------------------------------

// A text of exactly N characters: a shorter value is padded with blanks on
// assignment, a longer one cut, so files and images always get N characters.
template <int N>
class FixedText {
public:
    static constexpr int Length = N;

    FixedText() : text_(N, QChar(' ')) {}
    FixedText(const QString& text) { assign(text); }  // NOLINT: assignment from text is the point
    FixedText& operator=(const QString& text) {
        assign(text);
        return *this;
    }

    const QString& text() const { return text_; }
    operator const QString&() const { return text_; }

    friend bool operator==(const FixedText& a, const FixedText& b) { return a.text_ == b.text_; }
    friend bool operator==(const FixedText& a, const QString& b) { return a.text_ == b; }

private:
    void assign(const QString& text) { text_ = text.leftJustified(N, QChar(' '), true); }
    QString text_;
};

// Bytes(4): option bits and flags, indexed from 0 as the records describe them.
using Bytes4 = std::array<quint8, 4>;
using Bytes2 = std::array<quint8, 2>;

// ---- Unit data (EEPROM block 1) ----------------------------------------------

// Members in the records' declaration order; the image order differs and is
// kept by the codec. "VL"/"HVX3" members are zero or empty for the other model.
struct HVX3VLUnitData {
    qint32 UnitID = 0;
    qint32 SoftwareVersion = 0;
    Bytes4 SensorOptions{};
    QString SensorOptionsText;  // the 8 hex digits SensorOptions came from
    qint32 SensorStatus = 0;
    qint32 SecurityBeepInterval = 0;
    qint32 DataloggerInterval = 0;
    qint32 SessionCounter = 0;
    qint32 LocationNumber = 0;
    FixedText<15> LocationText;
    FixedText<15> UserIDText;
    qint32 BaudRate = 0;
    qint32 SpareLong = 0;
    Bytes4 SpareBytes{};
    qint32 O2AutoSpanValue = 0;
    qint32 LELAutoSpanValue = 0;
    qint32 TOX1AutoSpanValue = 0;
    qint32 TOX2AutoSpanValue = 0;
    qint32 TOX3AutoSpanValue = 0;
    qint32 CO2AutoSpanValue = 0;
    qint32 BaseO2Offset = 0;
    qint32 BaseO2Gain = 0;
    qint32 BaseLELOffset = 0;
    qint32 BaseLELGain = 0;
    qint32 BaseTOX1Offset = 0;
    qint32 BaseTOX2Offset = 0;
    qint32 BaseTOX1BOffset = 0;
    qint32 BaseTOX1BGain = 0;
    qint32 BaseTOX2AOffset = 0;
    qint32 BaseTOX12AGain = 0;
    qint32 BaseCO2ActiveOffset = 0;
    qint32 BaseCO2ActiveGain = 0;
    qint32 BaseCO2RefOffset = 0;
    qint32 BaseCO2RefGain = 0;
    QString O2SensorName;
    QString O2SensorSerial;
    QString LELSensorName;
    QString LELSensorSerial;
    QString TOX1SensorName;
    QString TOX1SensorSerial;
    QString TOX2SensorName;
    QString TOX2SensorSerial;
    QString TOX3SensorName;
    QString TOX3SensorSerial;
    QString CO2SensorName;
    QString CO2SensorSerial;
    qint32 BaseTOX2BOffset = 0;
    qint32 BaseTOX2BGain = 0;
    qint32 BaseLELBridgeOffset = 0;
    qint32 ProveO2Min = 0;
    qint32 ProveLELMax = 0;
    qint32 ProveTOX1Max = 0;
    qint32 ProveTOX2Max = 0;
    qint32 ProveTOX3Max = 0;
    qint32 ProveCO2Max = 0;
    qint32 BurnO2Min = 0;
    qint32 BurnO2Max = 0;
    qint32 BurnLELMin = 0;
    qint32 BurnLELMax = 0;
    qint32 BurnTOX1Min = 0;
    qint32 BurnTOX1Max = 0;
    qint32 BurnTOX2Min = 0;
    qint32 BurnTOX2Max = 0;
    qint32 BurnTOX3Min = 0;
    qint32 BurnTOX3Max = 0;
    qint32 BurnCO2Min = 0;
    qint32 BurnCO2Max = 0;
    QString BurnTOX1Name;
    QString BurnTOX2Name;
    QString BurnTOX3Name;
    qint32 UnitLanguage = 0;
    qint32 Passcode = 0;
    Bytes2 OptionBytes{};
    QString OptionBytesText;  // the 4 hex digits OptionBytes came from
    qint32 BacklightTimeout = 0;
    qint32 PotPosition = 0;
    qint32 SpareWord = 0;
    qint32 AlarmFrequency1 = 0;
    qint32 AlarmFrequency2 = 0;
    qint32 O2DiagnosticsCounts = 0;
    qint32 LELDiagnosticsCounts = 0;
    qint32 TOX1DiagnosticsCounts = 0;
    qint32 TOX2DiagnosticsCounts = 0;
    qint32 TOX3DiagnosticsCounts = 0;
    qint32 CO2ActiveDiagnosticsCounts = 0;
    qint32 CO2RefDiagnosticsCounts = 0;
    qint32 BatteryDiagnosticsCounts = 0;
    qint32 Channel2Counts = 0;
    qint32 Channel3Counts = 0;
    qint32 TemperatureReading = 0;
    qint32 SampleGain = 0;
    qint32 SampleOffset = 0;
    qint32 DilutionGain = 0;
    qint32 DilutionOffset = 0;
    qint32 O2DilutionSpan = 0;
    qint32 LELDilutionSpan = 0;
    qint32 TOX1DilutionSpan = 0;
    qint32 TOX2DilutionSpan = 0;
    qint32 TOX3DilutionSpan = 0;
    qint32 CO2DilutionSpan = 0;
    qint32 O2DilutionZero = 0;
    qint32 LELDilutionZero = 0;
    qint32 TOX1DilutionZero = 0;
    qint32 TOX2DilutionZero = 0;
    qint32 TOX3DilutionZero = 0;
    qint32 CO2DilutionZero = 0;
    qint32 UnitSerialNumber = 0;
    qint32 CarriedLong1 = 0;
    qint32 CarriedLong2 = 0;
    PackedTimestamp LastFullCalStamp{};
    qint32 CalReminderDays = 0;
    qint32 VLSpareByte = 0;
    qint32 VLClearByte = 0;
    qint32 MainPumpMinAllow = 0;
    qint32 MainPumpMaxAllow = 0;
    qint32 MainPumpDiffMin = 0;
    qint32 MainPumpNormMin = 0;
    qint32 DilPumpMinAllow = 0;
    qint32 DilPumpMaxAllow = 0;
    qint32 InPumpMinAllow = 0;
    qint32 InPumpMaxAllow = 0;
    qint32 LCDType = 0;
    qint32 InletPressureCounts = 0;
    qint32 TotalRuntime = 0;
    qint32 ProveO2Zero = 0;
    QString RestText;  // hex text after the last member, sent back as it came

    bool operator==(const HVX3VLUnitData&) const = default;
};

// ---- Sensor data (one EEPROM block per gas place) ----------------------------

struct HVX3VLSensorData {
    FixedText<5> GasName;
    FixedText<10> GasNameHex;  // the hex digits GasName came from; the upload sends these
    FixedText<6> SerialNumber;
    FixedText<10> ManufacturerSerialNumber;
    FixedText<9> ManufactureLocation;
    qint32 ManufactureDate = 0;
    qint32 WarrantyExpirationDate = 0;
    qint32 DefaultLowAlarm = 0;
    qint32 DefaultCeilingAlarm = 0;
    qint32 DefaultSTELAlarm = 0;
    qint32 DefaultTWAAlarm = 0;
    qint32 LowAlarm = 0;
    qint32 CeilingAlarm = 0;
    qint32 STELAlarm = 0;
    qint32 TWAAlarm = 0;
    qint32 LowTempAlarm = 0;
    qint32 HighTempAlarm = 0;
    qint32 SensorOptionBits = 0;
    PackedTimestamp ServiceDueStamp{};  // its seconds part holds the reminder switch
    qint32 SpareWord1 = 0;
    qint32 SpareWord2 = 0;
    qint32 SpareWord3 = 0;
    qint32 SpareWord4 = 0;
    qint32 SensorTypeCode = 0;
    qint32 SpanGasConcentration = 0;
    std::array<qint32, 17> ZeroCorrection{};
    std::array<qint32, 17> SpanCorrection{};
    qint32 GasFactor1 = 0;
    qint32 GasFactor2 = 0;
    std::array<PackedTimestamp, 9> ZeroCalStamps{};  // 1..8, index 0 unused
    std::array<PackedTimestamp, 9> SpanCalStamps{};  // 1..8, index 0 unused
    qint32 SpareWord5 = 0;
    qint32 SpareWord6 = 0;
    qint32 SpareWord7 = 0;
    qint32 SpareWord8 = 0;
    qint32 HCCalGasRatio = 0;
    qint32 HCCalGasIndex = 0;
    qint32 HCLinkToLELScale = 0;
    qint32 AutoCalLevel = 0;
    qint32 SensorSoftwareVersion = 0;
    qint32 SensorVersion = 0;
    qint32 GasScaledLevel = 0;
    qint32 AutoCalMin = 0;
    qint32 AutoCalMax = 0;
    qint32 PlusAutoCalMin = 0;
    qint32 PlusAutoCalMax = 0;
    qint32 SpareWord9 = 0;
    qint32 SpareWord10 = 0;
    qint32 SpareWord11 = 0;
    qint32 SpareByte = 0;
    qint32 LastCalTemperature = 0;
    qint32 SpareWord12 = 0;
    qint32 WarningAlarm = 0;
    QString RestText;
    // How this slot's values are shown; set by the configuration dialog fill
    // and the QC dump, never read from the instrument. Each sensor record has
    // its own set, so two sensors never share one display format.
    float DisplayResolution = 0;
    QString DisplayFormat;
    double DisplayIncrement = 0;
    qint16 DisplayDecimals = 0;
    QString DisplayUnit;

    bool operator==(const HVX3VLSensorData&) const = default;
};

// ---- User and location lists -------------------------------------------------

constexpr int HVX3VLUserCount = 15;
constexpr int HVX3VLLocationCount = 20;

struct HVX3VLNameLists {
    std::array<QString, HVX3VLLocationCount> Locations;  // 0..19
    std::array<QString, HVX3VLUserCount> Users;          // 0..14

    bool operator==(const HVX3VLNameLists&) const = default;
};

// ---- Session header ------------------------------------------------------------

struct HVX3VLSessionHeader {
    qint32 SpareLong1 = 0;
    qint32 SpareLong2 = 0;
    qint32 PointCount = 0;
    qint32 UnitID = 0;
    qint32 DataloggerInterval = 0;
    qint32 SpareWord = 0;
    FixedText<15> LocationText;
    FixedText<15> UserIDText;
    Bytes4 SensorOptions{};
    PackedTimestamp StartStamp{};
    PackedTimestamp StopStamp{};
    FixedText<6> O2SerialNumber;
    FixedText<6> LELSerialNumber;
    FixedText<6> HCSerialNumber;
    FixedText<6> TOX1SerialNumber;
    FixedText<6> TOX2SerialNumber;
    FixedText<6> TOX3SerialNumber;
    FixedText<6> CO2SerialNumber;
    FixedText<4> O2GasName;
    FixedText<4> LELGasName;
    FixedText<4> HCGasName;
    FixedText<5> TOX1GasName;
    FixedText<5> TOX2GasName;
    FixedText<5> TOX3GasName;
    FixedText<5> CO2GasName;
    qint32 O2Low = 0;
    qint32 O2Peak = 0;
    qint32 O2Average = 0;
    qint32 LELMin = 0;
    qint32 LELPeak = 0;
    qint32 LELAverage = 0;
    qint32 HCMin = 0;
    qint32 HCPeak = 0;
    qint32 HCPeakSTEL = 0;
    qint32 HCTWA = 0;
    qint32 HCAverage = 0;
    qint32 TOX1Min = 0;
    qint32 TOX2Min = 0;
    qint32 TOX3Min = 0;
    qint32 CO2Min = 0;
    qint32 TOX1Peak = 0;
    qint32 TOX2Peak = 0;
    qint32 TOX3Peak = 0;
    qint32 CO2Peak = 0;
    qint32 TOX1STEL = 0;
    qint32 TOX2STEL = 0;
    qint32 TOX3STEL = 0;
    qint32 CO2STEL = 0;
    qint32 TOX1TWA = 0;
    qint32 TOX2TWA = 0;
    qint32 TOX3TWA = 0;
    qint32 CO2TWA = 0;
    qint32 TOX1Average = 0;
    qint32 TOX2Average = 0;
    qint32 TOX3Average = 0;
    qint32 CO2Average = 0;
    qint32 LowTemperature = 0;
    qint32 PeakTemperature = 0;
    qint32 O2LowAlarm = 0;
    qint32 O2HighAlarm = 0;
    qint32 LELCeilingAlarm = 0;
    qint32 HCCeilingAlarm = 0;
    qint32 HCAlarm2 = 0;
    qint32 HCAlarm3 = 0;
    qint32 TOX1CeilingAlarm = 0;
    qint32 TOX1STELAlarm = 0;
    qint32 TOX1TWAAlarm = 0;
    qint32 TOX2CeilingAlarm = 0;
    qint32 TOX2STELAlarm = 0;
    qint32 TOX2TWAAlarm = 0;
    qint32 TOX3CeilingAlarm = 0;
    qint32 TOX3STELAlarm = 0;
    qint32 TOX3TWAAlarm = 0;
    qint32 CO2CeilingAlarm = 0;
    qint32 CO2STELAlarm = 0;
    qint32 CO2TWAAlarm = 0;
    PackedTimestamp LELSpanCalStamp{};
    PackedTimestamp HCSpanCalStamp{};
    PackedTimestamp TOX1SpanCalStamp{};
    PackedTimestamp TOX2SpanCalStamp{};
    PackedTimestamp TOX3SpanCalStamp{};
    PackedTimestamp CO2SpanCalStamp{};
    PackedTimestamp O2ZeroCalStamp{};
    PackedTimestamp LELZeroCalStamp{};
    PackedTimestamp HCZeroCalStamp{};
    PackedTimestamp TOX1ZeroCalStamp{};
    PackedTimestamp TOX2ZeroCalStamp{};
    PackedTimestamp TOX3ZeroCalStamp{};
    PackedTimestamp CO2ZeroCalStamp{};
    FixedText<4> FirmwareText;
    qint16 StructureVersion = 0;
    Bytes4 AlarmFlags{};
    Bytes4 AlarmFlags2{};
    quint8 SessionAlarmByte = 0;
    QString AlarmFlagsText;
    QString AlarmFlags2Text;
    qint32 HCCalGasIndex = 0;
    qint32 HCCalGasRatio = 0;
    qint16 RecordCount = 0;
    FixedText<80> Comment;

    bool operator==(const HVX3VLSessionHeader&) const = default;
};

// ---- Datalogger record -----------------------------------------------------------

// One logged interval. It holds no time: the views compute it from the
// session's stop stamp, the record's place and the interval.
struct HVX3VLDataloggerRecord {
    qint16 SessionNumber = 0;
    qint32 LeadWord = 0;
    qint32 TempBatteryWord = 0;  // low byte °F, bit 15 negative, bits 8-14 battery tenths of a volt
    QString AlarmFlagsText;
    Bytes4 AlarmFlags{};
    QString AlarmFlags2Text;
    Bytes4 AlarmFlags2{};
    qint32 TrailWord = 0;
    qint32 O2Min = 0;
    qint32 O2Max = 0;
    qint32 O2Average = 0;
    qint32 LELPeak = 0;
    qint32 LELAverage = 0;
    qint32 HCPeak = 0;
    qint32 HCMin = 0;
    qint32 HCAverage = 0;
    qint32 HCSTEL = 0;
    qint32 HCTWA = 0;
    qint32 TOX1Peak = 0;
    qint32 TOX1Min = 0;
    qint32 TOX1Average = 0;
    qint32 TOX1STEL = 0;
    qint32 TOX1TWA = 0;
    qint32 TOX2Peak = 0;
    qint32 TOX2Min = 0;
    qint32 TOX2Average = 0;
    qint32 TOX2STEL = 0;
    qint32 TOX2TWA = 0;
    qint32 TOX3Peak = 0;
    qint32 TOX3Min = 0;
    qint32 TOX3Average = 0;
    qint32 TOX3STEL = 0;
    qint32 TOX3TWA = 0;
    qint32 CO2Peak = 0;
    qint32 CO2Min = 0;
    qint32 CO2Average = 0;
    qint32 CO2STEL = 0;
    qint32 CO2TWA = 0;

    bool operator==(const HVX3VLDataloggerRecord&) const = default;
};

// Temperature in °F of a record's temperature and battery word.
qint32 HVX3_VL_RecordTemperature(qint32 tempBatteryWord);
// Battery voltage in tenths of a volt of the same word.
qint32 HVX3_VL_RecordBatteryTenths(qint32 tempBatteryWord);

// ---- Family globals ------------------------------------------------------------------

// Capacities of the session and record stores (slots 1..N, slot 0 unused).
constexpr int HVX3VLMaxSessions = 1000;
constexpr int HVX3VLMaxRecords = 10000;

// Gas places of the sensor records and the service-due arrays.
namespace SensorSlot {
enum : int { O2 = 0, LEL = 1, TOX1 = 2, TOX2 = 3, TOX3 = 4, HC = 5 };
}  // namespace SensorSlot

inline HVX3VLUnitData HVX3VLUnit;
inline HVX3VLSensorData HVX3VLO2Sensor;
inline HVX3VLSensorData HVX3VLLELSensor;
inline HVX3VLSensorData HVX3VLHCSensor;
inline HVX3VLSensorData HVX3VLTOX1Sensor;
inline HVX3VLSensorData HVX3VLTOX2Sensor;
inline HVX3VLSensorData HVX3VLTOX3Sensor;
inline HVX3VLSensorData HVX3VLCO2Sensor;

// Parts of each sensor's service-due stamp, by slot 0..5.
inline std::array<qint16, 6> SensorServiceDueEnabled{};
inline std::array<qint16, 6> SensorServiceDueDay{};
inline std::array<qint16, 6> SensorServiceDueMonth{};
inline std::array<qint16, 6> SensorServiceDueYear{};

inline HVX3VLNameLists HVX3VLLists;

inline std::array<HVX3VLSessionHeader, HVX3VLMaxSessions + 1> HVX3VLSessions;
inline std::array<HVX3VLDataloggerRecord, HVX3VLMaxRecords + 1> HVX3VLDataloggerRecords;
inline HVX3VLSessionHeader HVX3VLCurrentSession;

inline qint16 TotalRecordCount = 0;

// ---- Firmware comparisons --------------------------------------------------------------

// True when the version is at least major.minor given in thousandths
// (1290 for "1.29"). Compared as exact decimals, so a "1.29" instrument whose
// version arrives as the nearest float still counts as 1.29 or more.
bool FirmwareAtLeast(double version, qint64 thousandths);

// ---- Flag tests on HVX3VLUnit (True = bit set) --------------------------------------------

bool HVX3_VL_IsO2Installed();
bool HVX3_VL_IsLELInstalled();
bool HVX3_VL_IsTOX1Installed();
bool HVX3_VL_IsTOX2Installed();
bool HVX3_IsTOX3Installed();
bool HVX3_IsTOX3OnTOX1Sensor();
bool HVX3_ShowsTOX3Decimals();
// Models 1 and 3 only; any other model gives False.
bool HVX3_VL_ShowsTOX1Decimals(int model);
bool HVX3_VL_ShowsTOX2Decimals(int model);
bool HVX3_VL_IsAlarmLatchEnabled(int model);
bool HVX3_VL_IsOKModeAlarmLatchEnabled(int model);
bool HVX3_VL_IsOKOperMode(int model);
bool HVX3_VL_IsBasicOperMode(int model);
bool HVX3_VL_IsTechOperMode(int model);
bool HVX3_VL_IsDataloggerEnabled();
// Models 1 and 3 read HVX3VLUnit; other models give False here (the Vexa 5
// family answers for its own unit record).
bool IsRealTimeClockEnabled(int model);

// ---- Tests on a session or a sensor ------------------------------------------------------

// The combustible channel of the session reads methane in % by volume.
// The Vexa Lite needs flash 1.22 or later as well.
bool HVX3_VL_IsCH4Enabled(int model, const Bytes4& sessionOptions, double firmware = FirmwareVersion);

// A Halvex 3 session carries the HC group. `firmwareWhole` is the session's
// firmware text rounded to a whole number (halves to even), so in effect the
// text must read 1.5 or more: the stored record lengths depend on this rule.
bool HVX3_IsHCInSession(qint64 firmwareWhole, const Bytes4& alarmFlags, qint32 structureVersion);

// The session's firmware text as the whole number HVX3_IsHCInSession takes.
// A text that reads as a number no whole number holds ("9e99") raises
// RuntimeError 6 (Overflow); the header decoders and the file readers refuse
// such a session, so a session they stored never does.
qint64 HVX3_VL_SessionFirmwareWhole(const HVX3VLSessionHeader& header);

// Models 1 and 3, gas index 2 TOX1 / 3 TOX2 / 4 TOX3: the sensor record's
// option bit 2. Any other combination gives False.
bool SensorShowsTwoDecimals(int model, int gasIndex);

// A statistic or reading that holds a value (-998 and above).
bool HVX3_VL_IsReadingAvailable(qint32 value);

// ---- Accessors ------------------------------------------------------------------------------

QString HVX3_VL_GetSensorSerialNumber(const HVX3VLSensorData& sensor);

// "Mar 1999" from the warranty word; a month outside 1..12 shows "N/A".
QString HVX3_VL_GetSensorDateText(const HVX3VLSensorData& sensor);

// A service-due stamp as the configuration dialog edits it: the reminder
// switch (0 or 1), day, month and the year as UnpackTimestamp gives it
// (years since 1900). A stamp that holds no date reads as 31 January 1990.
struct HVX3VLServiceDue {
    qint16 Enabled = 0;
    qint16 Day = 0;
    qint16 Month = 0;
    qint16 Year = 0;
};
HVX3VLServiceDue HVX3_VL_ServiceDueOf(const PackedTimestamp& stamp);

// Copies the decoded record into `destination` and sets the slot's
// service-due parts from its ServiceDueStamp. Refused for a slot outside 0..5.
bool HVX3_VL_StoreSensorData(const HVX3VLSensorData& decoded, HVX3VLSensorData& destination, int slot);

// ---- Storing a whole datalogger ---------------------------------------------------------------

// Sessions and records as a download or a file read decodes them, kept apart
// from the globals until the whole set is known to be good.
struct HVX3VLDatalogger {
    std::vector<HVX3VLSessionHeader> Sessions;     // in session order
    std::vector<HVX3VLDataloggerRecord> Records;  // session after session
};

// A session count an instrument or file announces fits the store (1..1000).
bool HVX3_VL_SessionCountFits(qint64 count);
// A record total fits the store (0..10000).
bool HVX3_VL_RecordCountFits(qint64 count);

// Replaces the loaded sessions and records with `data` (slots 1 up) and sets
// SessionCount and TotalRecordCount. Refused, with nothing changed, when the
// counts exceed the stores or the sessions' RecordCount do not add up to the
// records given, or a record names a session that is not there.
bool HVX3_VL_StoreDatalogger(const HVX3VLDatalogger& data);

}  // namespace fenlor
