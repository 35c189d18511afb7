/*
 * Converts Vexa Ultra unit, sensor, session-header, datalogger-record and name-list images to and
 * from their structs. Each layout is written once as a Visit template that walks the fields in
 * wire order through an Io object. The same visitor drives ImageReader to decode and ImageWriter
 * to encode, so field order, widths and the firmwareBelow300 cut-off stay in step both ways. Unit,
 * sensor and name payloads are wrapped by DockedFrame with a two-letter command and an ETB or ETX
 * end. The remaining functions read flag bits, the packed temperature and battery word, and
 * service-due stamps, and count a session's records.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Codec.h"
#include "link/Instrument_IO_Image.h"
#include "link/Instrument_IO_Serial.h"


namespace fenlor {

namespace {

// With firmwareBelow300 the image ends after Clock. Newer images add the serial and further
// fields, then one padding byte that is skipped.
template <class Io, class Unit>
void VisitUnit(Io& io, Unit& u, bool firmwareBelow300) {
    io.word(u.UnitID);
    io.word(u.Word2);
    io.word(u.Word4);
    io.text(u.CurrentLocation, VUNameLength);
    io.text(u.CurrentUser, VUNameLength);
    io.bytes(u.SensorFlags);
    io.word(u.DatalogInterval);
    io.word(u.FirmwareWord);
    io.word(u.Word44);
    io.word(u.SecurityBeepInterval);
    io.bytes(u.Clock);
    if (firmwareBelow300) return;
    io.word(u.Word56);
    io.word(u.Word58);
    io.dword(u.SerialNumber);
    io.bytes(u.Bytes64);
    io.byte(u.Byte68);
    io.skip(1);
}

template <class Io, class Sensor>
void VisitSensor(Io& io, Sensor& s, bool firmwareBelow300) {
    VisitDockedSensorHead(io, s);
    VisitWords(io, s.TableA);
    VisitWords(io, s.TableB);
    VisitWords(io, s.Words140);
    // History entries 1..8 are each a zero stamp followed by a span stamp; this visitor never
    // touches index 0.
    for (int k = 1; k <= 8; ++k) {
        io.bytes(s.CalHistory[k].Zero);
        io.bytes(s.CalHistory[k].Span);
    }
    VisitWords(io, s.Words208);
    for (auto* w : {&s.PlusDefaultCeiling, &s.PlusDefaultSTEL, &s.PlusDefaultTWA, &s.AutoCalGasLevel, &s.Word224})
        io.word(*w);
    // Older firmware's sensor image stops after Word224.
    if (firmwareBelow300) return;
    VisitWords(io, s.Words226);
    io.text(s.Char242, 1);
    io.text(s.Char243, 1);
    VisitWords(io, s.Words244);
    io.text(s.Char248, 1);
    io.text(s.Char249, 1);
    io.word(s.Word250);
    io.text(s.Char252, 1);
    io.text(s.Char253, 1);
}

template <class Io, class Header>
void VisitHeader(Io& io, Header& h) {
    for (auto* w : {&h.SessionNumber, &h.SerialNumber, &h.DatalogInterval, &h.Word6}) io.word(*w);
    io.text(h.Location, VUNameLength);
    io.text(h.User, VUNameLength);
    io.bytes(h.SensorFlags);
    io.bytes(h.StartStamp);
    io.bytes(h.EndStamp);
    for (auto* t : {&h.O2Serial, &h.LELSerial, &h.TOX1Serial, &h.TOX2Serial}) io.text(*t, 6);
    io.text(h.O2Name, 4);
    io.text(h.LELName, 4);
    io.text(h.TOX1Name, 5);
    io.text(h.TOX2Name, 5);
    // Peaks, lows, STEL, TWA and temperatures are signed words, while the alarm levels below are
    // unsigned.
    for (auto* w : {&h.O2Low, &h.O2Peak, &h.LELPeak, &h.TOX1Peak, &h.TOX2Peak, &h.TOX1STEL, &h.TOX2STEL, &h.TOX1TWA,
                    &h.TOX2TWA, &h.LowTemperature, &h.PeakTemperature})
        io.signedWord(*w);
    for (auto* w : {&h.O2LowAlarm, &h.O2HighAlarm, &h.LELAlarm, &h.TOX1Alarm, &h.TOX1STELAlarm, &h.TOX1TWAAlarm,
                    &h.TOX2Alarm, &h.TOX2STELAlarm, &h.TOX2TWAAlarm})
        io.word(*w);
    for (auto* stamp : {&h.LELSpanCal, &h.TOX1SpanCal, &h.TOX2SpanCal, &h.O2ZeroCal, &h.LELZeroCal, &h.TOX1ZeroCal,
                        &h.TOX2ZeroCal})
        io.bytes(*stamp);
}

template <class Io, class Record>
void VisitRecord(Io& io, Record& r) {
    io.word(r.RecordWord);
    // Readings 1..13 are signed and occupy Readings[1..13].
    for (int w = 1; w <= 13; ++w) io.signedWord(r.Readings[w]);
    io.word(r.TemperatureBattery);
    io.word(r.Word15);
}

template <class Record, class Visit>
Record Decode(QByteArrayView bytes, Visit visit, ByteOrder order = ByteOrder::BigEndian) {
    Record record;
    ImageReader reader(bytes, order);
    visit(reader, record);
    return record;
}

template <class Record, class Visit>
void Append(QByteArray& image, const Record& record, ByteOrder order, Visit visit) {
    // The writer appends to the existing image rather than replacing it.
    ImageWriter writer(image, order);
    visit(writer, record);
}

// The big-endian image the instrument sends.
template <class Record>
QByteArray InstrumentImage(const Record& record, int size, void (*append)(QByteArray&, const Record&, ByteOrder)) {
    QByteArray image;
    // The size is only a capacity hint; the visitor decides the bytes written.
    image.reserve(size);
    append(image, record, ByteOrder::BigEndian);
    return image;
}

template <class Record, class Visit>
QByteArray Encode(const Record& record, Visit visit) {
    // The visitor takes a non-const reference, so it is run on a copy to keep the caller's record
    // const.
    Record sent = record;
    ImageWriter writer;
    visit(writer, sent);
    return writer.result();
}

bool Bit(const VUFlagArray& flags, int byte, int bit) { return (flags[byte] >> bit) & 1; }
// Bits 4 and 5 of flag byte 3: mode 1 is OK mode and 2 is basic; 0 and 3 are neither.
int ModeBits(const VUFlagArray& flags) { return (flags[3] >> 4) & 3; }

// The low nibble holds the four installed bits that VU_IsO2Installed through VU_IsTOX2Installed
// read.
bool AnySensorInstalled(const VUFlagArray& flags) { return (flags[3] & 0x0F) != 0; }

// An erased text (first byte 255) becomes blanks ending in "1".
void ReplaceErasedText(QByteArray& text, int width) {
    // For example, width 6 gives five blanks and then '1'.
    if (!text.isEmpty() && static_cast<quint8>(text[0]) == 255) text = QByteArray(width - 1, ' ') + '1';
}

}  // namespace

VUBlockSizes VU_BlockSizesOf(bool firmwareBelow300) {
    // Newer firmware uses VUBlockSizes' defaults.
    if (firmwareBelow300) return {VUUnitSizeOldFirmware, VUSensorSizeOldFirmware};
    return {};
}

VUUnitData VU_DecodeUnitData(const QByteArray& payload, bool firmwareBelow300) {
    VUUnitData unit = Decode<VUUnitData>(payload, [&](auto& io, auto& u) { VisitUnit(io, u, firmwareBelow300); });
    // A serial above 99999 is treated as none and becomes 0.
    if (unit.SerialNumber > 99999) unit.SerialNumber = 0;
    return unit;
}

QByteArray VU_EncodeUnitPayload(const VUUnitData& unit, bool firmwareBelow300) {
    return Encode(unit, [&](auto& io, auto& u) { VisitUnit(io, u, firmwareBelow300); });
}

QByteArray VU_EncodeUnitData(const VUUnitData& unit, bool firmwareBelow300) {
    const QByteArray payload = VU_EncodeUnitPayload(unit, firmwareBelow300);
    if (!firmwareBelow300) return DockedFrame("DU", payload, SerialEtx);
    // Older firmware frames the unit as "DC", ending in ETB when any sensor bit is set and ETX
    // otherwise.
    return DockedFrame("DC", payload, AnySensorInstalled(unit.SensorFlags) ? SerialEtb : SerialEtx);
}

VUSensorData VU_DecodeSensorData(const QByteArray& payload, bool firmwareBelow300) {
    return Decode<VUSensorData>(payload, [&](auto& io, auto& s) { VisitSensor(io, s, firmwareBelow300); });
}

void VU_PrepareSensorForUpload(VUSensorData& sensor) {
    // The preparation changes the caller's sensor in place before it is encoded.
    ReplaceErasedText(sensor.SensorSerial, 6);
    ReplaceErasedText(sensor.Text11, 10);
    ReplaceErasedText(sensor.Text21, 9);
    // Values above 65500 are sent as 0.
    for (qint32* word : {&sensor.Word30, &sensor.ExpiryMonthYear})
        if (*word > 65500) *word = 0;
}

QByteArray VU_EncodeSensorPayload(const VUSensorData& sensor, bool firmwareBelow300) {
    return Encode(sensor, [&](auto& io, auto& s) { VisitSensor(io, s, firmwareBelow300); });
}

QByteArray VU_EncodeSensorData(VUSensorData& sensor, int sensorIndex, bool firmwareBelow300) {
    VU_PrepareSensorForUpload(sensor);
    const QByteArray payload = VU_EncodeSensorPayload(sensor, firmwareBelow300);
    // Older firmware frames every sensor as "DC" with ETB. Newer firmware picks the command by
    // index, clamped so that -1 sends "NO" and 7 sends "N2".
    if (firmwareBelow300) return DockedFrame("DC", payload, SerialEtb);
    static const char* const letters[] = {"NO", "NL", "N1", "N2"};
    return DockedFrame(letters[qBound(0, sensorIndex, 3)], payload, SerialEtx);
}

VUServiceDue VU_ServiceDueFields(const PackedTimestamp& stamp) {
    const UnpackedTimestamp t = UnpackTimestamp(stamp);
    VUServiceDue due;
    const int seconds = t[StampField::Seconds];
    // The seconds field carries the enabled flag: 0 or 1 is kept, and any other value reads as 0.
    due.Enabled = seconds == 0 || seconds == 1 ? seconds : 0;
    due.Day = t[StampField::Day] == 0 ? 1 : t[StampField::Day];
    const int month = t[StampField::Month];
    // Months 0, 1 and 13 become 1; for example 14 stays 14.
    due.Month = month == 13 || month < 2 ? 1 : month;
    due.Year = t[StampField::Year];
    return due;
}

VUNameLists VU_DecodeUserLocationLists(const QByteArray& payload) {
    return Decode<VUNameLists>(payload, [](auto& io, auto& lists) {
        for (auto& name : lists.Locations) io.text(name, VUNameLength);
        for (auto& name : lists.Users) io.text(name, VUNameLength);
    });
}

namespace {
template <std::size_t N>
QByteArray NamesPayload(const std::array<QByteArray, N>& names) {
    QByteArray payload;
    // Each name is cut or space-padded to exactly VUNameLength bytes.
    for (const QByteArray& name : names) payload.append(name.left(VUNameLength).leftJustified(VUNameLength, ' '));
    return payload;
}
}  // namespace

QByteArray VU_EncodeLocationList(const VUNameLists& lists) {
    // The location list ends in ETB and the user list in ETX.
    return DockedFrame("DL", NamesPayload(lists.Locations), SerialEtb);
}

QByteArray VU_EncodeUserList(const VUNameLists& lists) {
    return DockedFrame("DL", NamesPayload(lists.Users), SerialEtx);
}

VUSessionHeader VU_DecodeSessionHeader(QByteArrayView image) {
    // The one-argument decode and encode forms all use big-endian.
    return VU_DecodeSessionHeader(image, ByteOrder::BigEndian);
}

QByteArray VU_EncodeSessionHeader(const VUSessionHeader& header) {
    return InstrumentImage(header, VUHeaderSize, VU_AppendSessionHeader);
}

VUDataloggerRecord VU_DecodeDataloggerRecord(QByteArrayView image) {
    return VU_DecodeDataloggerRecord(image, ByteOrder::BigEndian);
}

QByteArray VU_EncodeDataloggerRecord(const VUDataloggerRecord& record) {
    return InstrumentImage(record, VURecordSize, VU_AppendDataloggerRecord);
}

VUSessionHeader VU_DecodeSessionHeader(QByteArrayView image, ByteOrder order) {
    return Decode<VUSessionHeader>(image, [](auto& io, auto& h) { VisitHeader(io, h); }, order);
}

void VU_AppendSessionHeader(QByteArray& image, const VUSessionHeader& header, ByteOrder order) {
    Append(image, header, order, [](auto& io, auto& h) { VisitHeader(io, h); });
}

VUDataloggerRecord VU_DecodeDataloggerRecord(QByteArrayView image, ByteOrder order) {
    return Decode<VUDataloggerRecord>(image, [](auto& io, auto& r) { VisitRecord(io, r); }, order);
}

void VU_AppendDataloggerRecord(QByteArray& image, const VUDataloggerRecord& record, ByteOrder order) {
    Append(image, record, order, [](auto& io, auto& r) { VisitRecord(io, r); });
}

int VU_RecordTemperatureF(const VUDataloggerRecord& record) {
    const int low = record.TemperatureBattery & 0xFF;
    // The low byte is the temperature with bit 15 as its sign: 0x80F6 gives 246 - 256 = -10.
    return record.TemperatureBattery & 0x8000 ? low - 256 : low;
}

// Bits 8..14 are the battery: 0x2A19 gives 0x2A, that is 42 tenths.
int VU_RecordBatteryTenths(const VUDataloggerRecord& record) { return (record.TemperatureBattery >> 8) & 0x7F; }

int VU_DecodeFirmwareVersion(quint32 firmwareWord) { return DecodeHexFirmwareHundredths(firmwareWord); }

// Flag byte 2 holds the latch and CH4 bits; byte 3 holds the installed, mode and decimal-point
// bits.
bool VU_IsAlarmLatchEnabled(const VUFlagArray& flags) { return Bit(flags, 2, 0); }
bool VU_IsOKModeAlarmLatchEnabled(const VUFlagArray& flags) { return Bit(flags, 2, 1); }
bool VU_IsCH4Enabled(const VUFlagArray& flags) { return Bit(flags, 2, 5); }
bool VU_IsO2Installed(const VUFlagArray& flags) { return Bit(flags, 3, 0); }
bool VU_IsLELInstalled(const VUFlagArray& flags) { return Bit(flags, 3, 1); }
bool VU_IsTOX1Installed(const VUFlagArray& flags) { return Bit(flags, 3, 2); }
bool VU_IsTOX2Installed(const VUFlagArray& flags) { return Bit(flags, 3, 3); }
bool VU_IsOKMode(const VUFlagArray& flags) { return ModeBits(flags) == 1; }
bool VU_IsBasicMode(const VUFlagArray& flags) { return ModeBits(flags) == 2; }
bool VU_IsTOX1DecimalPoint(const VUFlagArray& flags) { return Bit(flags, 3, 6); }
bool VU_IsTOX2DecimalPoint(const VUFlagArray& flags) { return Bit(flags, 3, 7); }

VUSessionPoints VU_CountSessionPoints(const VUSessionHeader& header, const std::vector<VUDataloggerRecord>& records) {
    VUSessionPoints points;
    points.SensorFlags = header.SensorFlags;
    for (const VUDataloggerRecord& record : records) {
        // The start record carries the TOX averages; a later matching start record would overwrite
        // them.
        if (record.RecordWord == (header.SessionNumber | VUStartRecordKind)) {
            points.TOX1Average = record.Readings[VUDataloggerRecord::TOX1Average];
            points.TOX2Average = record.Readings[VUDataloggerRecord::TOX2Average];
        }
        // Each record whose masked RecordWord equals the session number counts as a point.
        if ((record.RecordWord & VUSessionNumberMask) == header.SessionNumber) ++points.Count;
    }
    // The duration is interval times count, for example 60 × 30 = 1800 in the interval's units.
    points.Duration = header.DatalogInterval * points.Count;
    return points;
}

}  // namespace fenlor
