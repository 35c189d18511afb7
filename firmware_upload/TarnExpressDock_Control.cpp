/*
 * Implements the control channel as pure functions: it builds LCD commands, cuts the received byte
 * stream into events, answers and refusals, and decodes answer payloads into DockRecords.
 * ControlAssembler gathers chunks in one buffer. Take first drops noise up to the earliest marker,
 * then sizes the element from its marker and the pending answer kind through EventDataBytes and
 * PayloadBytes, and returns nothing until every byte of the element is in. Answer payloads come
 * byte-reversed, so they are reversed whole, and StoredConfiguration then turns listed runs back.
 * The bit helpers read and set flags at fixed offsets of the stored records, and those offsets
 * differ by variant.
 */
#include "TarnExpressDock_Control.h"

#include <QList>
#include <QtEndian>
#include <algorithm>

namespace romsmith {

namespace {

constexpr int kMarkerBytes = 3;
// Each marker is three bytes long, which kMarkerBytes and the size arithmetic in Take rely on.
const QList<QByteArray> kMarkers = {"EVT", "ACK", "NAK"};

struct Run {
    int offset;
    int length;
};
// Pairs of offset and length in the whole-reversed configuration that are reversed back into
// order. A run reaching past a short record is skipped by ReverseBytes.
const QList<Run> kTarnConfigurationRuns = {{227, 7}, {176, 6}, {172, 4}, {168, 4}, {164, 4},
                                           {136, 25}, {32, 4}, {36, 50}, {86, 50}};
const QList<Run> kDorrunConfigurationRuns = {{95, 15}, {40, 6}, {36, 4}, {32, 4}, {28, 4}};

struct FlagPlace {
    int byte = -1;
    int bit = 0;
};

// Maps PassFailGlobal to bit 7 down to PassFailSpannedAndPassed at bit 0. For example,
// PassFailBump is index 4, so it lands on bit 7 - 4 = 3.
FlagPlace PassFailPlace(int passFailByte, TestFlag flag) {
    return {passFailByte, 7 - (int(flag) - int(TestFlag::PassFailGlobal))};
}

// Pass/fail flags sit in byte 45 (Dorrun) or 11. Any flag with no place returns byte -1, which
// TestFlagSet reads as clear.
FlagPlace FlagPlaceOf(TDockVariant variant, TestFlag flag) {
    if (flag <= TestFlag::PassFailSpannedAndPassed) return PassFailPlace(variant == TDockVariant::Dorrun ? 45 : 11, flag);
    if (flag == TestFlag::VibratorInstalled) return {variant == TDockVariant::Dorrun ? 44 : 10, 7};
    // For the Tarn variant only the pass/fail and vibrator flags have places.
    if (variant != TDockVariant::Dorrun) return {};
    if (flag == TestFlag::PumpInstalled) return {3, 7};
    if (flag == TestFlag::PassFailO2FailedBump) return {3, 6};
    // O2Installed through Tox2SpanFailed count down from bit 6 of byte 44. For example,
    // Tox2SpanFailed is index 15, giving bit 6 - (15 - 9) = 0.
    return {44, 6 - (int(flag) - int(TestFlag::O2Installed))};
}

int GasWordAt(TDockVariant variant) { return variant == TDockVariant::Dorrun ? 112 : 236; }
int OptionWordAt(TDockVariant variant) { return variant == TDockVariant::Dorrun ? 116 : 240; }

// Reads a little-endian 32-bit word. A record too short to hold it yields 0, so every bit reads as
// clear.
quint32 WordAt(const QByteArray& record, int offset) {
    if (record.size() < offset + 4) return 0;
    return qFromLittleEndian<quint32>(record.constData() + offset);
}

void SetWordBit(QByteArray& record, int offset, int bit, bool on) {
    if (record.size() < offset + 4) return;
    quint32 word = WordAt(record, offset);
    word = on ? word | (1u << bit) : word & ~(1u << bit);
    qToLittleEndian(word, record.data() + offset);
}

}  // namespace

QByteArray LcdCommand(int line, const QByteArray& text) {
    QByteArray padded = text.left(LcdLineChars);
    padded.append(QByteArray(LcdLineChars - padded.size(), ' '));
    return "LCD" + QByteArray::number(line) + padded;
}

// Event '8' carries its own count. A first byte of 5 gives 6 bytes, the count plus five, and -1
// makes Take wait until that count byte is in.
int EventDataBytes(TDockVariant variant, char event, const QByteArray& afterCharacter) {
    const bool dorrun = variant == TDockVariant::Dorrun;
    switch (event) {
    case '3':
    case '7': return 1;
    case '8': return afterCharacter.isEmpty() ? -1 : 1 + quint8(afterCharacter[0]);
    case '9': return dorrun ? 8 : 2;
    case 'B': return dorrun ? 2 : 1;
    case 'D': return dorrun ? 0 : 1;
    default: return 0;
    }
}

int ConfigurationSize(TDockVariant variant) { return variant == TDockVariant::Dorrun ? 124 : 248; }
int TestRecordSize(TDockVariant variant) { return variant == TDockVariant::Dorrun ? 88 : 34; }

// KindNone answers carry nothing. KindText (-1) runs to the next "EVT" or to the end of the
// buffer.
int PayloadBytes(TDockVariant variant, int kind) {
    switch (kind) {
    case KindBatteryCounts:
    case KindSecondField: return 8;
    case KindDateTime: return 7;
    case KindConfiguration: return ConfigurationSize(variant);
    case KindTestRecord: return TestRecordSize(variant);
    case KindFlag: return 1;
    case KindText: return -1;
    case KindLcdLine: return LcdLineChars;
    default: return 0;
    }
}

// Drops what cannot begin an element, keeping a partial marker at the end.
void ControlAssembler::SkipNoise() {
    // Finds the earliest position of any of the three markers.
    qsizetype first = -1;
    for (const QByteArray& marker : kMarkers) {
        const qsizetype at = buffer_.indexOf(marker);
        if (at >= 0 && (first < 0 || at < first)) first = at;
    }
    if (first >= 0) {
        buffer_.remove(0, first);
        return;
    }
    // With no marker present, keeps the longest tail of at most two bytes that begins a marker.
    // For example, "xxAC" keeps "AC" so the next chunk can complete "ACK".
    qsizetype keep = 0;
    for (qsizetype tail = qMin<qsizetype>(kMarkerBytes - 1, buffer_.size()); tail > 0 && keep == 0; --tail)
        for (const QByteArray& marker : kMarkers)
            if (marker.startsWith(buffer_.right(tail))) keep = tail;
    buffer_ = buffer_.right(keep);
}

std::optional<ControlElement> ControlAssembler::Take(TDockVariant variant, int answerKind) {
    SkipNoise();
    // Fewer than three bytes can only be a partial marker.
    if (buffer_.size() < kMarkerBytes) return std::nullopt;
    ControlElement element;
    int size = kMarkerBytes;
    if (buffer_.startsWith("EVT")) {
        if (buffer_.size() < kMarkerBytes + 1) return std::nullopt;
        element.kind = ControlElement::Kind::Event;
        element.event = buffer_[kMarkerBytes];
        const int data = EventDataBytes(variant, element.event, buffer_.mid(kMarkerBytes + 1));
        // Waits while the count byte or any of the event data is still missing.
        if (data < 0 || buffer_.size() < kMarkerBytes + 1 + data) return std::nullopt;
        element.data = buffer_.mid(kMarkerBytes + 1, data);
        size = kMarkerBytes + 1 + data;
    } else if (buffer_.startsWith("ACK")) {
        element.kind = ControlElement::Kind::Ack;
        int payload = answerKind < 0 ? 0 : PayloadBytes(variant, answerKind);
        // A text payload ends at the next "EVT" after the marker, or at whatever has arrived so
        // far.
        if (payload < 0) {
            const qsizetype event = buffer_.indexOf("EVT", kMarkerBytes);
            payload = int((event < 0 ? buffer_.size() : event) - kMarkerBytes);
        }
        if (buffer_.size() < kMarkerBytes + payload) return std::nullopt;
        element.data = buffer_.mid(kMarkerBytes, payload);
        size = kMarkerBytes + payload;
    }
    // A "NAK" keeps the default Nak kind and removes only its three marker bytes.
    buffer_.remove(0, size);
    return element;
}

void ReverseBytes(QByteArray& buffer, int offset, int length) {
    if (offset < 0 || length <= 0 || offset + length > buffer.size()) return;
    std::reverse(buffer.begin() + offset, buffer.begin() + offset + length);
}

// Bytes past the record size are dropped before the whole record is reversed.
QByteArray StoredConfiguration(TDockVariant variant, const QByteArray& payload) {
    QByteArray record = payload.left(ConfigurationSize(variant));
    ReverseBytes(record, 0, int(record.size()));
    for (const Run& run : variant == TDockVariant::Dorrun ? kDorrunConfigurationRuns : kTarnConfigurationRuns)
        ReverseBytes(record, run.offset, run.length);
    return record;
}

int BatteryCount(const DockRecords& records) {
    // Payload bytes 3 and 4 sit at 5 and 4 of the reversed copy.
    return quint8(records.batteryCounts[5]) << 8 | quint8(records.batteryCounts[4]);
}

// The length check applies only to fixed sizes, so text and unknown kinds pass with any length.
bool DecodeAnswerPayload(TDockVariant variant, int kind, const QByteArray& payload, DockRecords& records) {
    const int needed = PayloadBytes(variant, kind);
    if (needed > 0 && payload.size() < needed) return false;
    auto reversed = [&](int size) {
        QByteArray bytes = payload.left(size);
        ReverseBytes(bytes, 0, size);
        return bytes;
    };
    switch (kind) {
    case KindBatteryCounts: records.batteryCounts = reversed(8); break;
    case KindSecondField: records.secondField = reversed(8); break;
    case KindDateTime: {
        // at(n) is payload byte n counted from 1. Bytes 1-3 give second, minute and hour, 4 the
        // day, 5 the month and 7 the years after 2000. Byte 6 is not read.
        auto at = [&](int n) { return int(quint8(payload[n - 1])); };
        const QDate date(2000 + at(7), at(5), at(4));
        const QTime time(at(3), at(2), at(1));
        // On a bad date or time, records.dateTime keeps its previous value.
        if (!date.isValid() || !time.isValid()) return false;
        records.dateTime = QDateTime(date, time);
        break;
    }
    case KindConfiguration: records.configuration = StoredConfiguration(variant, payload); break;
    case KindTestRecord: records.testRecord = reversed(TestRecordSize(variant)); break;
    case KindFlag:
        // Dorrun reads true only for 'B'; the other variant reads true for anything but 'I'.
        records.flag = variant == TDockVariant::Dorrun ? payload[0] == 'B' : payload[0] != 'I';
        break;
    case KindText: records.text = payload; break;
    case KindLcdLine: records.lcdLine = payload.left(LcdLineChars); break;
    default: break;
    }
    return true;
}

bool GasSupported(TDockVariant variant, const QByteArray& configuration, int gas) {
    return WordAt(configuration, GasWordAt(variant)) >> gas & 1;
}

void SetGasSupported(TDockVariant variant, QByteArray& configuration, int gas, bool on) {
    SetWordBit(configuration, GasWordAt(variant), gas, on);
}

bool OptionSet(TDockVariant variant, const QByteArray& configuration, int index) {
    // Index n is bit 31 - n, so EthernetInstalled (2) is bit 29 of the option word.
    return WordAt(configuration, OptionWordAt(variant)) >> (31 - index) & 1;
}

void SetOption(TDockVariant variant, QByteArray& configuration, int index, bool on) {
    SetWordBit(configuration, OptionWordAt(variant), 31 - index, on);
}

bool TestFlagSet(TDockVariant variant, const QByteArray& testRecord, TestFlag flag) {
    const FlagPlace place = FlagPlaceOf(variant, flag);
    // A flag with no place, or a record too short to reach its byte, reads as false.
    if (place.byte < 0 || place.byte >= testRecord.size()) return false;
    return quint8(testRecord[place.byte]) >> place.bit & 1;
}

}  // namespace romsmith
