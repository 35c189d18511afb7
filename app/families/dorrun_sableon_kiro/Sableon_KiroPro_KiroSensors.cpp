/*
 * Turns a Kiro alarm byte into a string of letters, one for each set bit, using per-model tables.
 * The string is prefixed with "z" when any letter results. It also supplies the date text,
 * option-bit tests and sensor gas names. Session letters come from element 1 of the alarm pair,
 * with the table chosen by model and sensor type. Record letters always use the toxic table.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSensors.h"

#include <array>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroCodec.h"
#include "platform/Format.h"

namespace fenlor {

namespace {

constexpr int O2Sensor = 0;

// Letters of bits 1 to 6, lowest bit first; bit 7 is the battery letter.
constexpr std::array<const char*, 6> ToxLetters = {"N", "}", "C", "d", "p", "+"};
// The two empty entries mean bits 3 and 4 add nothing here, so a byte with only those bits set
// yields "" and no leading "z".
constexpr std::array<const char*, 6> O2Letters = {"A", "|", "", "", "n", "+"};
constexpr std::array<const char*, 6> VisionLetters = {"F", "{", "K", "H", "o", "+"};

// Only the KiroPro's letter depends on generation; the KiroVision tables always get "b".
QString BatteryLetter(bool newGeneration) { return newGeneration ? QStringLiteral("Z") : QStringLiteral("b"); }

// Bit 0 is never read. Example: byte 0x86 (bits 1, 2 and 7) with ToxLetters on an older unit gives
// "N" + "}" + "b", returned as "zN}b".
QString Letters(quint8 byte, const std::array<const char*, 6>& table, const QString& battery) {
    QString letters;
    for (int bit = 1; bit <= 6; ++bit)
        if ((byte >> bit) & 1) letters += QLatin1String(table[bit - 1]);
    if (byte & 0x80) letters += battery;
    // Callers test for this "z" to learn whether any alarm letter resulted.
    return letters.isEmpty() ? letters : "z" + letters;
}

}  // namespace

QString KP_KVL_KVR_GetSessionAlarmSymbols(int model, qint32 sensorType, const ByteGroup<2>& alarmFlags,
                                          bool newGeneration) {
    const quint8 byte = alarmFlags[1];
    if (model == KiroProModel)
        return Letters(byte, sensorType == O2Sensor ? O2Letters : ToxLetters, BatteryLetter(newGeneration));
    if (model == KiroVisionEXModel || model == KiroVisionIRModel)
        return Letters(byte, VisionLetters, QStringLiteral("b"));
    return QString();
}

QString KP_KVL_KVR_GetRecordAlarmSymbols(qint32 status, bool newGeneration) {
    // The cast keeps only the low 8 bits of the status, so 0x186 reads as 0x86.
    return Letters(quint8(status), ToxLetters, BatteryLetter(newGeneration));
}

QString KP_KVL_KVR_DateText(const QDateTime& date) {
    if (!date.isValid() || date <= KP_KVL_KVR_BaseDate() || date == KP_KVL_KVR_UnknownDate())
        return QStringLiteral("N/A");
    return FormatGeneralDate(date);
}

bool KVL_KVR_IsCH4Enabled(const ByteGroup<2>& optionBytes) { return optionBytes[0] & 1; }

bool KVL_KVR_IsDataloggerInstalled(int model, qint32 configFlags) {
    return (model == KiroVisionEXModel || model == KiroVisionIRModel) && (configFlags & 0x80);
}

QString KP_KVL_KVR_GetSensorGasName(qint32 sensorType) {
    static const char* const names[] = {"O2",  "CO",  "H2S", "SO2", "CO-", "CL2",    "CLO2", "NH3",
                                        "NO2", "PH3", "HCN", "CO+", "SO2 Hi", "LEL", "N/A",  "CO2"};
    // The range check keeps the index inside the 16 entries; code 14 also yields "N/A" through the
    // table itself.
    if (sensorType < 0 || sensorType > 15) return QStringLiteral("N/A");
    return QString::fromLatin1(names[sensorType]);
}

}  // namespace fenlor
