/*
 * Unit tests of the dock control protocol, with no dock or window involved. They cover how
 * ControlAssembler frames received bytes into events, answers and refusals, how LcdCommand pads
 * its lines, and how DecodeAnswerPayload turns each answer kind into DockRecords. The accessors
 * that read gas, option and test flags from the decoded records are checked alongside. Parse cases
 * feed their chunks one by one, draining the assembler after each, then compare both the elements
 * taken and the bytes left buffered.
 */
#include <gtest/gtest.h>

#include "RomsmithTest.h"
#include "TarnExpressDock_Control.h"

using namespace romsmith;

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// Elements written as "E1" (event 1), "E8:ACK" (event with data), "A:payload", "N".
QStringList Elements(ControlAssembler& assembler, TDockVariant variant, int kind) {
    QStringList taken;
    while (const auto element = assembler.Take(variant, kind)) {
        if (element->kind == ControlElement::Kind::Event)
            taken << QString("E%1").arg(element->event) +
                         (element->data.isEmpty() ? QString() : ":" + QString::fromLatin1(element->data.toHex()));
        else if (element->kind == ControlElement::Kind::Ack)
            taken << "A:" + QString::fromLatin1(element->data.toHex());
        else
            taken << "N";
    }
    return taken;
}

struct ParseCase {
    const char* name;
    QList<QByteArray> chunks;
    int kind;  // of the command pending; -1: none
    QStringList elements;
    // Bytes expected to remain in the assembler's buffer after the last chunk, compared as hex.
    QByteArray left;
    TDockVariant variant = TDockVariant::TarnExpress;
};

// Events are taken whole with their data, in the order they came, before
// any answer behind them; nothing is read past the bytes received.
TEST(DockControl, ElementsInTheOrderTheyCame) {
    const QByteArray ackText = "ACK";
    // The cases show the framing rules. A debug event (EVT8) carries a count byte and then that
    // many bytes, so an ACK inside it is data, and 0x10 announced with only 3 bytes present keeps
    // the whole event waiting. A battery answer needs eight payload bytes. Bytes before a marker
    // are dropped, but a partial marker is kept. With no command pending an ACK takes no payload.
    // A text answer runs up to the next EVT. Gas events carry two bytes on a TarnExpress and eight
    // on a Dorrun.
    const QList<ParseCase> cases = {
        {"two events and the answer", {"EVT1EVT2ACK"}, KindNone, {"E1", "E2", "A:"}, {}},
        {"a debug message carrying ACK", {"EVT8\x03" "ACK"}, KindNone, {"E8:" + QString(ackText.toHex().prepend("03"))}, {}},
        {"eleven events", {QByteArray("EVT5").repeated(11)}, KindNone, QStringList(11, "E5"), {}},
        {"battery counts", {"ACK" + Hex("0000030000000000")}, KindBatteryCounts, {"A:0000030000000000"}, {}},
        {"a short battery answer waits", {"ACK" + Hex("0000030000")}, KindBatteryCounts, {}, "ACK" + Hex("0000030000")},
        {"its rest completes it", {"ACK" + Hex("00000300"), Hex("00000000")}, KindBatteryCounts, {"A:0000030000000000"}, {}},
        {"one byte a chunk", {"E", "V", "T", "7", Hex("05"), "A", "C", "K"}, KindNone, {"E7:05", "A:"}, {}},
        {"a refusal", {"NAK"}, KindBatteryCounts, {"N"}, {}},
        {"noise around", {"\r\nxACKyy"}, KindNone, {"A:"}, {}},
        {"a partial marker waits", {"zzAC"}, KindNone, {}, "AC"},
        {"a cut-off debug message", {"EVT8\x10" "abc"}, KindNone, {}, "EVT8\x10" "abc"},
        {"no count byte yet", {"EVT8"}, KindNone, {}, "EVT8"},
        {"a stray answer takes no payload", {"ACK" + Hex("0102")}, -1, {"A:"}, {}},
        {"an answer glued to an event", {"ACK" + Hex("0000030000000000") + "EVT2"}, KindBatteryCounts,
         {"A:0000030000000000", "E2"}, {}},
        {"text up to the next event", {"ACKv1.2EVT1"}, KindText, {"A:" + QString(QByteArray("v1.2").toHex()), "E1"}, {}},
        {"gas reading", {"EVT9" + Hex("0102") + "EVT4"}, KindNone, {"E9:0102", "E4"}, {}},
        {"Dorrun gas reading", {"EVT9" + Hex("0102030405060708")}, KindNone, {"E9:0102030405060708"}, {},
         TDockVariant::Dorrun},
        {"Dorrun span cause and sensors", {"EVTB" + Hex("0103")}, KindNone, {"EB:0103"}, {}, TDockVariant::Dorrun},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh assembler per case. Draining after every chunk checks that an element split
        // across chunks is taken only once it is complete.
        ControlAssembler assembler;
        QStringList taken;
        for (const QByteArray& chunk : c.chunks) {
            assembler.Append(chunk);
            taken << Elements(assembler, c.variant, c.kind);
        }
        EXPECT_EQ(taken, c.elements);
        EXPECT_EQ(assembler.Buffer().toHex(), c.left.toHex());
    }
}

TEST(DockControl, LcdLinesAreSixteenCharacters) {
    // Text after "LCD" and the line digit is padded with spaces or cut to sixteen characters:
    // "Hello" gains 11 spaces, and the 20-character text loses "XYZW".
    EXPECT_EQ(LcdCommand(2, "Hello"), "LCD2Hello           ");
    EXPECT_EQ(LcdCommand(0, "0123456789abcdefXYZW"), "LCD00123456789abcdef");
}

TEST(DockPayloads, BatteryCountFromBytesThreeAndFour) {
    DockRecords records;
    // The count is bytes 3 and 4 of the payload, here 03 00, read as 0x0300 = 768. The stored
    // record is the whole payload reversed.
    ASSERT_TRUE(DecodeAnswerPayload(TDockVariant::TarnExpress, KindBatteryCounts, Hex("AABB0300CCDDEEFF"), records));
    EXPECT_EQ(BatteryCount(records), 768);
    EXPECT_EQ(BatteryCount(records) * 300 / 768, 300);
    EXPECT_EQ(records.batteryCounts, Hex("FFEEDDCC0003BBAA"));
    // A three-byte payload is too short and is refused.
    EXPECT_FALSE(DecodeAnswerPayload(TDockVariant::TarnExpress, KindBatteryCounts, Hex("AABB03"), records));
}

TEST(DockPayloads, DateTimeAndItsFailure) {
    DockRecords records;
    // Bytes are read as seconds 0x1E = 30, minutes 0x2D = 45, hours 0x0D = 13, day 0x0E = 14 and
    // month 0x0C = 12, then a zero byte and the year byte.
    ASSERT_TRUE(DecodeAnswerPayload(TDockVariant::TarnExpress, KindDateTime, Hex("1E2D0D0E0C001A"), records));
    EXPECT_EQ(records.dateTime, QDateTime(QDate(2026, 12, 14), QTime(13, 45, 30)));
    // Month 0x0D = 13 is not a month, so decoding fails.
    EXPECT_FALSE(DecodeAnswerPayload(TDockVariant::TarnExpress, KindDateTime, Hex("1E2D0D0E0D001A"), records));
}

// A configuration as a dock sends it: the record reversed whole, its texts
// in reading order, its words big-endian.
QByteArray ConfigurationOnTheWire(int size, int textAt, const QByteArray& text, quint32 gasWord, quint32 optionWord) {
    QByteArray wire(size, '\0');
    wire.replace(textAt, text.size(), text);
    for (int i = 0; i < 4; ++i) {
        wire[4 + i] = char(optionWord >> (24 - 8 * i));
        wire[8 + i] = char(gasWord >> (24 - 8 * i));
    }
    return wire;
}

struct ConfigurationCase {
    TDockVariant variant;
    // storedTextAt is where the text field sits in the decoded record; wireTextAt is where it sits
    // on the wire, which is size minus storedTextAt minus the field length because the wire
    // reverses the record (248 - 36 - 50 = 162).
    int size, storedTextAt, wireTextAt;
    int gas;
};

TEST(DockPayloads, ConfigurationRecordsOfBothDocks) {
    const QList<ConfigurationCase> cases = {
        {TDockVariant::TarnExpress, 248, 36, 248 - 36 - 50, CO_Plus_Supported},
        {TDockVariant::Dorrun, 124, 95, 124 - 95 - 15, LEL_Supported},
    };
    for (const ConfigurationCase& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray text = "Bay 7";
        // The text run is as long as its field; the text fills its end.
        const int field = c.variant == TDockVariant::Dorrun ? 15 : 50;
        // The text ends its field on the wire, at 162 + 50 - 5 = 207 for a TarnExpress, and is
        // expected at the same place within the stored field, 36 + 50 - 5 = 81. The gas word sets
        // the case's gas and bit 0, which is read back below as O2 supported. The option word sets
        // Ethernet counted down from the top bit.
        const QByteArray wire = ConfigurationOnTheWire(c.size, c.wireTextAt + field - int(text.size()), text,
                                                       1u << c.gas | 1u, 1u << (31 - EthernetInstalled));
        DockRecords records;
        ASSERT_TRUE(DecodeAnswerPayload(c.variant, KindConfiguration, wire, records));
        ASSERT_EQ(records.configuration.size(), c.size);
        EXPECT_EQ(records.configuration.mid(c.storedTextAt + field - int(text.size()), text.size()), text);
        EXPECT_TRUE(GasSupported(c.variant, records.configuration, c.gas));
        EXPECT_TRUE(GasSupported(c.variant, records.configuration, O2_Supported));
        EXPECT_FALSE(GasSupported(c.variant, records.configuration, CO_Supported));
        EXPECT_TRUE(OptionSet(c.variant, records.configuration, EthernetInstalled));
        EXPECT_FALSE(OptionSet(c.variant, records.configuration, EthernetInstalled + 1));
        // Setting a gas writes into the decoded record itself, so the next read sees it.
        SetGasSupported(c.variant, records.configuration, CO_Supported, true);
        EXPECT_TRUE(GasSupported(c.variant, records.configuration, CO_Supported));
    }
}

struct TestRecordCase {
    TDockVariant variant;
    int size;
    // Pairs of offset and value written into an otherwise zero wire record. Offsets are given as
    // the last index minus the record byte because the wire reverses the record.
    QList<QPair<int, quint8>> wireBytes;
    QList<TestFlag> set, clear;
};

TEST(DockPayloads, TestRecordFlags) {
    const QList<TestRecordCase> cases = {
        // Global and SpannedAndPassed at byte 11, the vibrator at byte 10.
        {TDockVariant::TarnExpress, 34, {{33 - 11, 0x81}, {33 - 10, 0x80}},
         {TestFlag::PassFailGlobal, TestFlag::PassFailSpannedAndPassed, TestFlag::VibratorInstalled},
         {TestFlag::PassFailAudio, TestFlag::PumpInstalled}},
        // Lel installed and its span failed at byte 44; the pump is bit 15 of the word at 2.
        {TDockVariant::Dorrun, 88, {{87 - 44, 0x24}, {87 - 3, 0x80}},
         {TestFlag::LelInstalled, TestFlag::LelSpanFailed, TestFlag::PumpInstalled},
         {TestFlag::O2Installed, TestFlag::PassFailO2FailedBump, TestFlag::PassFailGlobal}},
    };
    for (const TestRecordCase& c : cases) {
        SCOPED_TRACE(c.size);
        QByteArray wire(c.size, '\0');
        for (const auto& [at, value] : c.wireBytes) wire[at] = char(value);
        DockRecords records;
        ASSERT_TRUE(DecodeAnswerPayload(c.variant, KindTestRecord, wire, records));
        for (TestFlag flag : c.set) EXPECT_TRUE(TestFlagSet(c.variant, records.testRecord, flag)) << int(flag);
        for (TestFlag flag : c.clear) EXPECT_FALSE(TestFlagSet(c.variant, records.testRecord, flag)) << int(flag);
    }
}

TEST(DockPayloads, FlagByteByDock) {
    DockRecords records;
    // On a TarnExpress "B" sets the flag and "I" clears it. On a Dorrun "X" gives false, even
    // though the flag was set just before.
    DecodeAnswerPayload(TDockVariant::TarnExpress, KindFlag, "I", records);
    EXPECT_FALSE(records.flag);
    DecodeAnswerPayload(TDockVariant::TarnExpress, KindFlag, "B", records);
    EXPECT_TRUE(records.flag);
    DecodeAnswerPayload(TDockVariant::Dorrun, KindFlag, "X", records);
    EXPECT_FALSE(records.flag);
}

}  // namespace
