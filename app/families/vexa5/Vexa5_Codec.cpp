/*
 * Converts the instrument's unit and sensor blocks, name lists and version words between reply
 * payloads and records. VisitUnit and VisitSensor list each image's fields once. They run with an
 * ImageReader to decode and an ImageWriter to encode, so both directions share one field order.
 * The encoders copy the record before changing it, and the remaining functions test flag bits and
 * format versions and clock fields.
 */
#include "families/vexa5/Vexa5_Codec.h"
#include "link/Instrument_IO_Image.h"

#include "core/UITexts.h"
#include "link/Instrument_IO_Serial.h"

#include <QRegularExpression>

namespace fenlor {

namespace {

template <class Io, class Unit>
void VisitUnit(Io& io, Unit& u, bool oldFirmware) {
    io.word(u.Word0);
    io.word(u.Word2);
    io.word(u.Word4);
    io.text(u.CurrentLocation, 28);
    io.text(u.CurrentUser, 28);
    io.bytes(u.SensorFlags);
    io.word(u.SamplingInterval);
    io.word(u.FirmwareWord);
    io.word(u.Word70);
    io.word(u.SecurityBeepInterval);
    io.bytes(u.Clock);
    if (oldFirmware) return;
    io.word(u.Word82);
    io.bytes(u.Bytes84);
    io.bytes(u.Bytes88);
    VisitWords(io, u.Words92);
    for (std::size_t i = 0; i < u.TextPairs110.size(); ++i) io.text(u.TextPairs110[i], i % 2 == 0 ? 4 : 6);
    for (auto& z : u.Zeroed160) io.dword(z);
    io.text(u.Text168, 10);
    VisitWords(io, u.Words178);
    for (auto& t : u.Texts206) io.text(t, 6);
    VisitWords(io, u.Words224);
    io.text(u.Char228, 1);
    io.byte(u.CalReminderDays);
    io.bytes(u.OptionBytes);
    io.dword(u.SerialNumber);
    for (auto& k : u.Kept236) io.dword(k);
    io.bytes(u.LastFullCalStamp);
    io.text(u.Text248, 16);
}

template <class Io, class Sensor>
void VisitSensor(Io& io, Sensor& s, bool oldFirmware) {
    VisitDockedSensorHead(io, s);
    io.word(s.SensorTypeCode);
    io.word(s.Word70);
    VisitWords(io, s.Words72);
    VisitWords(io, s.Words106);
    VisitWords(io, s.Words140);
    // Entry 0 of CalHistory is never read or written; each entry stores its zero stamp and then
    // its span stamp.
    for (int k = 1; k <= 8; ++k) {
        io.bytes(s.CalHistory[k].Zero);
        io.bytes(s.CalHistory[k].Span);
    }
    VisitWords(io, s.Words208);
    if (oldFirmware) return;
    io.text(s.Char242, 1);
    io.text(s.Char243, 1);
    io.word(s.Word244);
    io.text(s.Text246, 8);
}

bool Bit(const V5FlagArray& flags, int byte, int bit) { return (flags[byte] >> bit) & 1; }
// Bits 4 and 5 of byte 3 give a mode from 0 to 3: a byte of 0x20 gives 2, which is Basic.
int ModeBits(const V5FlagArray& flags) { return (flags[3] >> 4) & 3; }

// TOX3 is not checked here.
bool AnySensorInstalled(const V5FlagArray& flags) {
    return V5_IsO2Installed(flags) || V5_IsLELInstalled(flags) || V5_IsTOX1Installed(flags) ||
           V5_IsTOX2Installed(flags);
}

// A text whose first byte is 255 (never written) goes out as blanks.
void ReplaceUnsetText(QByteArray& text, const QByteArray& replacement) {
    // An empty text is left as it is.
    if (!text.isEmpty() && static_cast<quint8>(text[0]) == 255) text = replacement;
}

// "1.48" style decimal text as hundredths; nullopt unless it is digits, a
// point and digits.
std::optional<int> DecimalHundredths(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral("^([0-9]+)(?:\\.([0-9]*))?$"));
    const auto match = decimal.match(text);
    if (!match.hasMatch()) return std::nullopt;
    // The fraction is padded and then cut to two digits: "1.5" gives "50", so 150; "1" gives 100;
    // "1.256" gives 125.
    const QString fraction = (match.captured(2) + QStringLiteral("00")).left(2);
    return match.captured(1).toInt() * 100 + fraction.toInt();
}

}  // namespace

V5UnitData V5_DecodeUnitData(const QByteArray& payload, bool oldFirmware) {
    V5UnitData unit;
    ImageReader reader(payload);
    VisitUnit(reader, unit, oldFirmware);
    // Zeroed160 is overwritten after reading, so whatever the payload held there is dropped.
    unit.Zeroed160 = {};
    if (unit.SerialNumber > 99999) unit.SerialNumber = 0;
    return unit;
}

QByteArray V5_EncodeUnitPayload(const V5UnitData& unit, bool oldFirmware) {
    ImageWriter writer;
    // Working on a copy keeps the caller's record unchanged.
    V5UnitData sent = unit;
    sent.Zeroed160 = {};
    VisitUnit(writer, sent, oldFirmware);
    return writer.result();
}

QByteArray V5_EncodeUnitData(const V5UnitData& unit, bool oldFirmware) {
    return DockedFrame("DC", V5_EncodeUnitPayload(unit, oldFirmware),
                         AnySensorInstalled(unit.SensorFlags) ? V5Etb : V5Etx);
}

V5SensorData V5_DecodeSensorData(const QByteArray& payload, bool oldFirmware) {
    V5SensorData sensor;
    ImageReader reader(payload);
    VisitSensor(reader, sensor, oldFirmware);
    return sensor;
}

QByteArray V5_EncodeSensorPayload(const V5SensorData& sensor, bool oldFirmware) {
    V5SensorData sent = sensor;
    // Each replacement keeps its field's length: 6 bytes for the serial, 10 for Text11 and 9 for
    // Text21.
    ReplaceUnsetText(sent.SensorSerial, QByteArray(5, ' ') + '1');
    ReplaceUnsetText(sent.Text11, QByteArray(9, ' ') + '1');
    ReplaceUnsetText(sent.Text21, QByteArray(9, ' '));
    for (qint32* word : {&sent.Word30, &sent.ExpiryMonthYear})
        if (*word > 65500) *word = 0;
    ImageWriter writer;
    VisitSensor(writer, sent, oldFirmware);
    return writer.result();
}

QByteArray V5_EncodeSensorData(const V5SensorData& sensor, bool oldFirmware) {
    return DockedFrame("DC", V5_EncodeSensorPayload(sensor, oldFirmware), V5Etb);
}

// A name shorter than four bytes is never dual.
bool V5_IsDualToxName(const QByteArray& sensorName) { return sensorName.size() >= 4 && sensorName[3] == 'X'; }

V5NameLists V5_DecodeUserLocationLists(const QByteArray& payload) {
    V5NameLists lists;
    // Names are 15 bytes each, the 16 locations first and then the 11 users, so user 1 starts at
    // byte 240. Index 0 of each list stays empty, and a short payload gives short or empty names.
    auto name = [&](int index) { return QString::fromLatin1(payload.mid(index * V5NameLength, V5NameLength)); };
    for (int i = 1; i <= V5LocationCount; ++i) lists.Locations[i] = name(i - 1);
    for (int i = 1; i <= V5UserCount; ++i) lists.Users[i] = name(V5LocationCount + i - 1);
    return lists;
}

namespace {
template <std::size_t N>
QByteArray NamesPayload(const std::array<QString, N>& names) {
    QByteArray payload;
    // Index 0 is skipped. Every name is cut and then padded to exactly 15 Latin-1 bytes, giving
    // 240 bytes for locations and 165 for users.
    for (std::size_t i = 1; i < N; ++i)
        payload.append(names[i].toLatin1().left(V5NameLength).leftJustified(V5NameLength, ' '));
    return payload;
}
}  // namespace

QByteArray V5_EncodeLocationsFrame(const V5NameLists& lists) {
    return DockedFrame("DL", NamesPayload(lists.Locations), V5Etb);
}

QByteArray V5_EncodeUsersFrame(const V5NameLists& lists) { return DockedFrame("DL", NamesPayload(lists.Users), V5Etx); }

std::optional<int> V5_DecodeFirmwareVersion(quint32 firmwareWord) {
    // The remaining digits are the version in hundredths ("148": 1.48).
    const QString digits = QString::number(firmwareWord, 16).toUpper().mid(1);
    // A word below 10h leaves no digits, so it reads as nullopt.
    bool number = false;
    const int hundredths = digits.toInt(&number);
    if (!number || digits.contains(QLatin1Char('+')) || digits.contains(QLatin1Char('-'))) return std::nullopt;
    return hundredths;
}

std::optional<int> V5_DecodeOTPVersion(const QByteArray& payload) {
    // Bytes past the payload's end read as 0. A byte above 9 gives a hex letter, which fails the
    // decimal pattern: 01h 0Ah gives nullopt.
    auto hex = [&](int i) { return QString::number(i < payload.size() ? static_cast<quint8>(payload[i]) : 0, 16).toUpper(); };
    return DecimalHundredths(hex(0) + QLatin1Char('.') + hex(1));
}

QString V5_FormatVersion(std::optional<int> hundredths) {
    if (!hundredths) return QStringLiteral("N/A");
    // The hundredths always show as two digits: 105 gives "1.05".
    return QStringLiteral("%1.%2").arg(*hundredths / 100).arg(*hundredths % 100, 2, 10, QLatin1Char('0'));
}

// Bits 0 to 3 of byte 3 mark the O2, LEL, TOX1 and TOX2 sensors; TOX3 has no installed bit among
// these tests.
bool V5_IsO2Installed(const V5FlagArray& flags) { return Bit(flags, 3, 0); }
bool V5_IsLELInstalled(const V5FlagArray& flags) { return Bit(flags, 3, 1); }
bool V5_IsTOX1Installed(const V5FlagArray& flags) { return Bit(flags, 3, 2); }
bool V5_IsTOX2Installed(const V5FlagArray& flags) { return Bit(flags, 3, 3); }
bool V5_IsOKMode(const V5FlagArray& flags) { return ModeBits(flags) == 1; }
bool V5_IsBasicMode(const V5FlagArray& flags) { return ModeBits(flags) == 2; }
bool V5_IsTechMode(const V5FlagArray& flags) { return ModeBits(flags) == 3; }
bool V5_IsPeakBasicMode(const V5FlagArray& flags) { return ModeBits(flags) == 0; }
bool V5_IsTOX1DecimalPoint(const V5FlagArray& flags) { return Bit(flags, 3, 6); }
bool V5_IsTOX2DecimalPoint(const V5FlagArray& flags) { return Bit(flags, 3, 7); }
bool V5_IsAlarmLatchOn(const V5FlagArray& flags) { return Bit(flags, 2, 0); }
bool V5_IsOKModeAlarmLatchOn(const V5FlagArray& flags) { return Bit(flags, 2, 1); }
bool V5_IsTOX3DecimalPoint(const V5FlagArray& flags) { return Bit(flags, 2, 5); }

bool V5_IsCH4Enabled(const V5FlagArray& flags, std::optional<int> firmwareHundredths) {
    // An unknown firmware version counts as 0, so methane stays off; the same rule applies to peak
    // reset at 150.
    return Bit(flags, 0, 0) && firmwareHundredths.value_or(0) >= 145;
}

bool V5_IsPeakResetInfoAvailable(const V5FlagArray& sessionFlags, std::optional<int> firmwareHundredths) {
    return Bit(sessionFlags, 0, 1) && firmwareHundredths.value_or(0) >= 150;
}

QString V5_CalDateText(const PackedTimestamp& stamp) { return DockedCalDateText(stamp); }

// at() throws std::out_of_range for entries above 8; entry 0 reads the unused, empty entry.
QString V5_ZeroCalDateText(const V5SensorData& sensor, int entry) { return V5_CalDateText(sensor.CalHistory.at(entry).Zero); }
QString V5_SpanCalDateText(const V5SensorData& sensor, int entry) { return V5_CalDateText(sensor.CalHistory.at(entry).Span); }

V5ClockFields V5_ClockFields(const std::array<quint8, 8>& clock) {
    V5ClockFields fields;
    fields.Minute = clock[1];
    const int hour = clock[2];
    // Hour 0 gives 12 AM, hour 12 gives 12 PM and hour 13 gives 1 PM; clock bytes 0, 5 and 7 are
    // not used.
    fields.Hour12 = hour % 12 == 0 ? 12 : hour % 12;
    fields.PM = hour >= 12;
    fields.Day = clock[3];
    fields.Month = clock[4];
    fields.Year = clock[6];
    return fields;
}

}  // namespace fenlor
