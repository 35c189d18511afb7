/*
 * Answers questions about the Vexa Lite and the Halvex 3 by testing bits in the shared HVX3VLUnit
 * option bytes, in session option and alarm bytes and in sensor records, and moves decoded sensor
 * and datalogger data into the family globals. Tests whose bit sits in a different place on each
 * model go through ModelBit or OperatingMode. Both read the same SensorOptions array at
 * model-specific positions and give false or -1 for any other model. The store functions check
 * their whole input before writing, so a refused call leaves the globals as they were.
 */
#include "families/vexalite_halvex/VexaLite_HVX3.h"

#include "core/Utilities.h"
#include "platform/Format.h"

#include <numeric>

namespace fenlor {

namespace {

bool Bit(quint8 byte, int bit) { return (byte >> bit) & 1; }

bool IsFamilyModel(int model) { return model == VexaLiteModel || model == Halvex3Model; }

// The unit's option bit that sits in different places for the two models.
bool ModelBit(int model, int vlByte, int vlBit, int hvx3Byte, int hvx3Bit) {
    // Arguments run Vexa Lite first, then Halvex 3. For HVX3_VL_ShowsTOX1Decimals that means byte
    // 3 bit 6 on the Vexa Lite and byte 2 bit 0 on the Halvex 3.
    const Bytes4& options = HVX3VLUnit.SensorOptions;
    if (model == Halvex3Model) return Bit(options[hvx3Byte], hvx3Bit);
    if (model == VexaLiteModel) return Bit(options[vlByte], vlBit);
    return false;
}

// Operating mode code (0 Peak/Basic, 1 OK, 2 Basic, 3 Tech): byte 3 bits 7-6
// on the Halvex 3, bits 5-4 on the Vexa Lite; -1 for another model.
int OperatingMode(int model) {
    const quint8 byte3 = HVX3VLUnit.SensorOptions[3];
    // Two-bit field: a byte3 of 0xC0 gives 3 (Tech) on the Halvex 3, while the same byte gives 0
    // on the Vexa Lite, whose field is bits 5-4.
    if (model == Halvex3Model) return (byte3 >> 6) & 3;
    if (model == VexaLiteModel) return (byte3 >> 4) & 3;
    return -1;
}

}  // namespace

// Only the low byte carries the magnitude, and bit 15 makes it negative by subtracting 256. Word
// 0x9EF6 gives low 246, bit 15 set, so -10 °F.
qint32 HVX3_VL_RecordTemperature(qint32 tempBatteryWord) {
    const qint32 low = tempBatteryWord & 0xFF;
    return (tempBatteryWord & 0x8000) ? low - 256 : low;
}

// Bits 8-14 only, so the sign bit never reaches the battery value: 0x9EF6 gives 0x1E = 30, which
// is 3.0 V.
qint32 HVX3_VL_RecordBatteryTenths(qint32 tempBatteryWord) { return (tempBatteryWord >> 8) & 0x7F; }

QString HVX3_VL_ModelName(int model) {
    return model == VexaLiteModel ? QStringLiteral("Vexa Lite") : QStringLiteral("Halvex 3");
}

int HVX3_VL_ModelOfName(const QString& modelName) {
    return modelName == QLatin1String("Vexa Lite") ? VexaLiteModel : Halvex3Model;
}

bool FirmwareAtLeast(double version, qint64 thousandths) { return VersionThousandths(version) >= thousandths; }

// ---- Flag tests ------------------------------------------------------------------

bool HVX3_VL_IsO2Installed() { return Bit(HVX3VLUnit.SensorOptions[3], 0); }
bool HVX3_VL_IsLELInstalled() { return Bit(HVX3VLUnit.SensorOptions[3], 1); }
bool HVX3_VL_IsTOX1Installed() { return Bit(HVX3VLUnit.SensorOptions[3], 2); }
bool HVX3_VL_IsTOX2Installed() { return Bit(HVX3VLUnit.SensorOptions[3], 3); }
bool HVX3_IsTOX3Installed() { return Bit(HVX3VLUnit.SensorOptions[3], 4); }
bool HVX3_IsTOX3OnTOX1Sensor() { return Bit(HVX3VLUnit.SensorOptions[0], 3); }
bool HVX3_ShowsTOX3Decimals() { return Bit(HVX3VLUnit.SensorOptions[0], 0); }

bool HVX3_VL_ShowsTOX1Decimals(int model) { return ModelBit(model, 3, 6, 2, 0); }
bool HVX3_VL_ShowsTOX2Decimals(int model) { return ModelBit(model, 3, 7, 2, 1); }
bool HVX3_VL_IsAlarmLatchEnabled(int model) { return ModelBit(model, 2, 0, 2, 2); }
bool HVX3_VL_IsOKModeAlarmLatchEnabled(int model) { return ModelBit(model, 2, 1, 2, 3); }
bool HVX3_VL_IsOKOperMode(int model) { return OperatingMode(model) == 1; }
bool HVX3_VL_IsBasicOperMode(int model) { return OperatingMode(model) == 2; }
bool HVX3_VL_IsTechOperMode(int model) { return OperatingMode(model) == 3; }

bool HVX3_VL_IsDataloggerEnabled() { return Bit(HVX3VLUnit.OptionBytes[1], 2); }

// The model is checked first, so other families never read the HVX3VLUnit OptionBytes.
bool IsRealTimeClockEnabled(int model) { return IsFamilyModel(model) && Bit(HVX3VLUnit.OptionBytes[1], 3); }

// ---- Session and sensor tests -------------------------------------------------------

bool HVX3_VL_IsCH4Enabled(int model, const Bytes4& sessionOptions, double firmware) {
    if (model == Halvex3Model) return Bit(sessionOptions[1], 5);
    // The Vexa Lite uses option bit 3 and also needs firmware 1.22, passed as 1220 thousandths.
    // The Halvex 3 uses bit 5 with no firmware rule.
    if (model == VexaLiteModel) return Bit(sessionOptions[1], 3) && FirmwareAtLeast(firmware, 1220);
    return false;
}

bool HVX3_IsHCInSession(qint64 firmwareWhole, const Bytes4& alarmFlags, qint32 structureVersion) {
    // "Above 1.6" on a whole number is 2 or more.
    return (Bit(alarmFlags[1], 5) || structureVersion == 2) && firmwareWhole >= 2;
}

qint64 HVX3_VL_SessionFirmwareWhole(const HVX3VLSessionHeader& header) {
    // With halves rounded to even, "1.5" and "2.5" both give 2 and "1.4" gives 1.
    return RoundHalfEven(Val(header.FirmwareText));
}

bool SensorShowsTwoDecimals(int model, int gasIndex) {
    if (!IsFamilyModel(model)) return false;
    const HVX3VLSensorData* sensor = nullptr;
    // Gas indices 2..4 are the same numbers as SensorSlot::TOX1..TOX3. O2, LEL and HC never show
    // two decimals here.
    switch (gasIndex) {
    case 2: sensor = &HVX3VLTOX1Sensor; break;
    case 3: sensor = &HVX3VLTOX2Sensor; break;
    case 4: sensor = &HVX3VLTOX3Sensor; break;
    default: return false;
    }
    return (sensor->SensorOptionBits >> 2) & 1;
}

// The boundary value -999 itself counts as not available.
bool HVX3_VL_IsReadingAvailable(qint32 value) { return value > -999; }

// ---- Accessors ------------------------------------------------------------------------

QString HVX3_VL_GetSensorSerialNumber(const HVX3VLSensorData& sensor) { return CleanFixedText(sensor.SerialNumber); }

QString HVX3_VL_GetSensorDateText(const HVX3VLSensorData& sensor) {
    // The year field holds 1990..2117; every year it can hold is shown as it is.
    return FormatSensorMonthYear(sensor.WarrantyExpirationDate, -1);
}

HVX3VLServiceDue HVX3_VL_ServiceDueOf(const PackedTimestamp& stamp) {
    using namespace StampField;
    const UnpackedTimestamp due = UnpackTimestamp(stamp);
    // A seconds part above 1 reads as reminder off, a zero day as 1, and a month of 0 or 13 as
    // January. For example, seconds 5, day 0 and month 13 give {0, 1, 1, year}. The year passes
    // through unchanged.
    return {qint16(due[Seconds] <= 1 ? due[Seconds] : 0), qint16(due[Day] == 0 ? 1 : due[Day]),
            qint16((due[Month] == 13 || due[Month] < 2) ? 1 : due[Month]), qint16(due[Year])};
}

bool HVX3_VL_StoreSensorData(const HVX3VLSensorData& decoded, HVX3VLSensorData& destination, int slot) {
    // The slot is checked before the copy, so a refused call leaves `destination` untouched too.
    if (slot < 0 || slot >= int(SensorServiceDueEnabled.size())) return false;
    destination = decoded;
    const HVX3VLServiceDue due = HVX3_VL_ServiceDueOf(decoded.ServiceDueStamp);
    SensorServiceDueEnabled[slot] = due.Enabled;
    SensorServiceDueDay[slot] = due.Day;
    SensorServiceDueMonth[slot] = due.Month;
    SensorServiceDueYear[slot] = due.Year;
    return true;
}

// ---- Storing a whole datalogger ----------------------------------------------------------

bool HVX3_VL_SessionCountFits(qint64 count) { return count >= 1 && count <= HVX3VLMaxSessions; }

bool HVX3_VL_RecordCountFits(qint64 count) { return count >= 0 && count <= HVX3VLMaxRecords; }

bool HVX3_VL_StoreDatalogger(const HVX3VLDatalogger& data) {
    const qint64 sessions = qint64(data.Sessions.size());
    const qint64 records = qint64(data.Records.size());
    // The capacity checks keep the copies below within the arrays, which have one more element
    // than the maximum because slot 0 is unused.
    if (sessions > HVX3VLMaxSessions || !HVX3_VL_RecordCountFits(records)) return false;
    qint64 announced = 0;
    for (const HVX3VLSessionHeader& header : data.Sessions) {
        if (header.RecordCount < 0) return false;
        // The sum is kept in 64 bits, so 1000 sessions of up to 32767 records each cannot overflow
        // it.
        announced += header.RecordCount;
    }
    if (announced != records) return false;
    for (const HVX3VLDataloggerRecord& record : data.Records)
        if (record.SessionNumber < 1 || record.SessionNumber > sessions) return false;

    // Writing starts only after every check has passed. The copies begin at slot 1, and slots past
    // the new count keep their old contents.
    std::copy(data.Sessions.begin(), data.Sessions.end(), HVX3VLSessions.begin() + 1);
    std::copy(data.Records.begin(), data.Records.end(), HVX3VLDataloggerRecords.begin() + 1);
    SessionCount = qint16(sessions);
    // At most 10000 records, so the narrowing to qint16 keeps the value.
    TotalRecordCount = qint16(records);
    return true;
}

}  // namespace fenlor
