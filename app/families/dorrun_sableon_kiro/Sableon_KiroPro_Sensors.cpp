/*
 * Decodes the flag bytes of Dorrun and Sableon sessions: alarm letters for sessions and records,
 * which sensors were fitted, each TOX channel's gas code, gas names, and the display format of a
 * sensor code. The letter functions walk fixed tables and test one bit per entry, so letters come
 * out in table order. The gas code functions read a different byte per channel and, for the
 * Sableon, also check the firmware through DR_SB_FirmwareThousandths.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Sensors.h"

#include <utility>

#include "link/Instrument_IO_Codec.h"

namespace fenlor {

namespace {

bool Bit(quint8 byte, int bit) { return (byte >> bit) & 1; }

// Session letters in the order they are appended: element of the alarm flag
// group (4 stands for the second flag byte), bit, letter.
struct LetterBit {
    int element;
    int bit;
    char letter;
};
// Marks entries read from the low byte of alarmFlags2 instead of from the four-byte group.
constexpr int SecondByte = 4;
// This is appending order, not bit order: with only flags[3] bit 0 and flags[0] bit 0 set, the
// result is "zX".
constexpr LetterBit SessionLetters[] = {
    {3, 0, 'z'}, {3, 1, 'N'}, {3, 2, 'O'}, {3, 3, 'P'}, {3, 4, 'Q'}, {3, 5, 'R'}, {2, 0, '}'}, {2, 1, 'C'},
    {0, 6, 'd'}, {SecondByte, 2, 'p'}, {3, 6, 'A'}, {3, 7, '|'}, {2, 2, 'E'}, {SecondByte, 0, 'n'}, {2, 3, 'F'},
    {2, 4, 'G'}, {2, 5, 'H'}, {2, 6, 'I'}, {2, 7, 'J'}, {1, 5, 'K'}, {1, 6, 'M'}, {1, 7, '{'}, {SecondByte, 1, 'o'},
    {1, 0, 'S'}, {1, 1, 'T'}, {1, 2, 'U'}, {1, 4, 'W'}, {0, 5, '['}, {1, 3, 'c'}, {0, 7, 'e'}, {SecondByte, 3, 'q'},
    {0, 0, 'X'}, {0, 1, 'Y'}, {0, 2, 'Z'}, {0, 3, 'a'}, {0, 4, 'b'},
};

// Pairs of record status bit and letter; bit 1 has no letter and is never reported.
constexpr std::pair<int, char> RecordLetters[] = {{0, 'X'}, {2, 'Y'}, {3, '+'}, {4, 'n'}, {5, 'o'}, {6, 'p'}, {7, 'q'}};

// Sableon firmware from 3.90 on reports its second TOX gases in the flags.
bool SableonReportsGases(const QString& firmwareText) { return DR_SB_FirmwareThousandths(firmwareText) >= 3900; }

SensorDisplayFormat Format(const char* numberFormat, const char* unit, float scale, double factor, double resolution,
                           int decimals) {
    return {scale, QString::fromLatin1(numberFormat), QString::fromLatin1(unit), factor, resolution, qint16(decimals)};
}

}  // namespace

QString DR_SB_GetSessionAlarmSymbols(const ByteGroup<4>& alarmFlags, qint32 alarmFlags2) {
    QString letters;
    for (const LetterBit& entry : SessionLetters) {
        // Only the low 8 bits of alarmFlags2 are tested.
        const quint8 byte = entry.element == SecondByte ? quint8(alarmFlags2) : alarmFlags[entry.element];
        if (Bit(byte, entry.bit)) letters += QLatin1Char(entry.letter);
    }
    return letters;
}

QString DR_SB_GetRecordAlarmSymbols(qint32 status) {
    QString letters;
    for (const auto& [bit, letter] : RecordLetters)
        if (Bit(quint8(status), bit)) letters += QLatin1Char(letter);
    // "z" is added only in front of at least one letter: status 0x05 sets bits 0 and 2 and gives
    // "zXY", while status 0 gives an empty text.
    return letters.isEmpty() ? letters : "z" + letters;
}

bool DR_SB_IsO2Installed(const ByteGroup<4>& flags) { return Bit(flags[3], 0); }
bool DR_SB_IsLELInstalled(const ByteGroup<4>& flags) { return Bit(flags[3], 1); }
bool DR_SB_IsTOX1Installed(const ByteGroup<4>& flags) { return Bit(flags[3], 2); }
bool DR_SB_IsTOX2Installed(const ByteGroup<4>& flags) { return Bit(flags[3], 3); }
bool DR_SB_IsTWAAlarmsEnabled(const ByteGroup<4>& flags) { return Bit(flags[2], 7); }

// A text that does not parse after trimming gives 0, which keeps the Sableon gas tests at their
// default codes.
qint64 DR_SB_FirmwareThousandths(const QString& firmwareText) {
    bool ok = false;
    const double version = firmwareText.trimmed().toDouble(&ok);
    return ok ? VersionThousandths(version) : 0;
}

// For DorrunModel, bits 4, 5 and 6 of flags[1] are tested in that order and the first set one
// wins, so bits 4 and 6 both set give 1. For SableonModel, bit 7 counts only from 3900 thousandths
// on; other models give 0.
qint32 DR_SB_GetTOX1GasCode(int model, const QString& firmwareText, const ByteGroup<4>& flags) {
    const quint8 byte = flags[1];
    if (model == DorrunModel) {
        if (Bit(byte, 4)) return 1;
        if (Bit(byte, 5)) return 5;
        if (Bit(byte, 6)) return 9;
        return 0;
    }
    if (model == SableonModel) return SableonReportsGases(firmwareText) && Bit(byte, 7) ? 3 : 1;
    return 0;
}

// Same scheme on flags[0]: Dorrun bits 0, 1 and 2 give 2, 3 and 7; Sableon bit 3 gives 5 once the
// firmware check passes, and 2 otherwise.
qint32 DR_SB_GetTOX2GasCode(int model, const QString& firmwareText, const ByteGroup<4>& flags) {
    const quint8 byte = flags[0];
    if (model == DorrunModel) {
        if (Bit(byte, 0)) return 2;
        if (Bit(byte, 1)) return 3;
        if (Bit(byte, 2)) return 7;
        return 0;
    }
    if (model == SableonModel) return SableonReportsGases(firmwareText) && Bit(byte, 3) ? 5 : 2;
    return 0;
}

QString DR_SB_GetTOXGasName(qint32 gasCode) {
    switch (gasCode) {
        case 1: return QStringLiteral("CO");
        case 2: return QStringLiteral("H2S");
        case 3: return QStringLiteral("SO2");
        case 5: return QStringLiteral("CL2");
        case 7: return QStringLiteral("NH3");
        case 9: return QStringLiteral("PH3");
        // Code 0 and every other unlisted code print as "TOX".
        default: return QStringLiteral("TOX");
    }
}

// The model is not read; only code 2 depends on newGeneration and decimalPointOption, and it gets
// one decimal only when both are true.
SensorDisplayFormat DR_SB_KP_GetSensorDisplayFormat(int, bool newGeneration, qint32 sensorCode,
                                                    bool decimalPointOption) {
    switch (sensorCode) {
        case 0: return Format("0.0", " %", 10, 10, 0.1, 1);
        case 1:
        case 4:
        case 7:
        case 11: return Format("0", " ppm", 10, 100, 1, 0);
        case 2:
            return newGeneration && decimalPointOption ? Format("0.0", " ppm", 10, 10, 0.1, 1)
                                                       : Format("0", " ppm", 10, 100, 1, 0);
        case 3:
        case 5:
        case 8:
        case 10:
        case 12: return Format("0.0", " ppm", 10, 10, 0.1, 1);
        case 6:
        case 9: return Format("0.00", " ppm", 100, 10, 0.01, 2);
        case 13: return Format("0", " %", 10, 10, 1, 0);
        case 15: return Format("0", " ppm", 0.1f, 10, 10, 0);
        default: return Format("0.0", "", 10, 10, 0.1, 1);
    }
}

}  // namespace fenlor
