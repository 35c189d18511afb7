// The Dorrun and Sableon image codec against blocks packed here by hand.
#include <gtest/gtest.h>

#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_HexFields.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"
#include "sim/lib/DorrunSableonInstrument.h"
#include "support/Responders.h"

using namespace fenlor;
namespace drsb = fenlor::sim::drsb;

namespace {

// Builds a reply in the form the block decoders take: the fixed six-digit prefix, then each byte
// of the block as two upper-case hex digits.
QString Reply(const QByteArray& data) { return "41434B" + QString::fromLatin1(data.toHex().toUpper()); }
// The same digits without the prefix, which is the form the encoders return and the record and
// event decoders take.
QString Hex(const QByteArray& data) { return QString::fromLatin1(data.toHex().toUpper()); }

// A block of 128 different bytes, so any field read from the wrong place shows.
QByteArray Counting() {
    QByteArray bytes;
    // Because 7 is odd, i * 7 + 3 taken modulo 256 never repeats for 128 values of i. The bytes
    // start 3, 10, 17, so a field read one byte off gets a different value.
    for (int i = 0; i < 128; ++i) bytes += char(i * 7 + 3);
    return bytes;
}

PackedTimestamp Group(const QByteArray& received) {
    PackedTimestamp stamp{};
    // The first byte received goes into element 3 and the fourth into element 0. This reversal is
    // how the tests below turn a packed stamp into the header and event field type.
    for (int i = 0; i < 4; ++i) stamp[3 - i] = quint8(received[i]);
    return stamp;
}

TEST(DorrunSableonCodec, NormalisedAndPlainWordsReadTheirOwnWay) {
    struct Case {
        int word;
        int normalised;
        int plain;
    };
    // A normalised read takes the word as signed 16 bits but turns 7FFFh into 0, while a plain
    // read takes it unsigned. So 8000h gives -32768 one way and 32768 the other, and FFFFh gives
    // -1 or 65535.
    for (const Case& c : {Case{0x7FFF, 0, 32767}, Case{0x8000, -32768, 32768}, Case{0xFFFF, -1, 65535},
                          Case{0x0123, 291, 291}}) {
        DRSBSensorData sensor;
        // The same word sits at offset 10 of a sensor block and of a unit block, where DangerAlarm
        // and SamplingInterval are read in the two different ways.
        DR_SB_DecodeSensorData(sensor, Reply(drsb::Block().word(10, c.word)));
        EXPECT_EQ(sensor.DangerAlarm, c.normalised) << std::hex << c.word;
        DRSBUnitData unit;
        DR_SB_DecodeUnitData(DorrunModel, unit, Reply(drsb::Block().word(10, c.word)));
        EXPECT_EQ(unit.SamplingInterval, c.plain) << std::hex << c.word;
        DRSBSessionHeader header;
        // Offsets 26 and 58 of one header hold the same word, so a single decode checks a
        // normalised field and a plain field together.
        DR_SB_DecodeSessionHeader(header, Reply(drsb::Block().word(26, c.word).word(58, c.word)), false, 0);
        EXPECT_EQ(header.O2Peak, c.normalised);
        EXPECT_EQ(header.O2HighAlarm, c.plain);
    }
}

TEST(DorrunSableonCodec, UnitBlockFieldsAndBothTailsComeBackUnchanged) {
    const QByteArray block = Counting();
    // The first model argument is passed as given; tailEnd below uses 66 for every model other
    // than the Sableon and the Dorrun.
    for (const int model : {SableonModel, DorrunModel, KiroProModel}) {
        DRSBUnitData unit;
        DR_SB_DecodeUnitData(model, unit, Reply(block));
        // The encoder must give back every byte, including the bytes no field names, so decoding
        // and then encoding returns exactly the block that was read.
        EXPECT_EQ(DR_SB_EncodeUnitData(model, unit), Hex(block)) << model;
        EXPECT_EQ(unit.FirmwareVersion100, quint8(block[2]) | quint8(block[3]) << 8);
        EXPECT_EQ(unit.OptionFlagsText, Hex(block.mid(4, 4)));
        EXPECT_EQ(unit.OptionFlags[3], quint8(block[4]));  // the first byte received is element 3
        // The decoder also sets the global serial number, read little-endian from bytes 44 to 47.
        EXPECT_EQ(InstrumentSerialNumber, qint32(quint8(block[44]) | quint8(block[45]) << 8 | quint8(block[46]) << 16 |
                                                 quint32(quint8(block[47])) << 24));
        EXPECT_EQ(unit.LatchingAlarm, quint8(block[65]));
        // RawRemainder holds the bytes from a model's last field to the end of the block. For the
        // Dorrun that is bytes 108 to 127, which is 20 bytes or 40 hex digits.
        const int tailEnd = model == SableonModel ? 99 : model == DorrunModel ? 108 : 66;
        EXPECT_EQ(unit.RawRemainder, Hex(block.mid(tailEnd)));
    }
    DRSBUnitData dorrun;
    DR_SB_DecodeUnitData(DorrunModel, dorrun, Reply(block));
    // These fields exist only for the model decoded, and each lies before that model's tail
    // starts.
    EXPECT_EQ(dorrun.TOX1SensorType, quint8(block[72]));
    EXPECT_EQ(dorrun.BumpTestReminder, quint8(block[107]));
    DRSBUnitData sableon;
    DR_SB_DecodeUnitData(SableonModel, sableon, Reply(block));
    EXPECT_EQ(sableon.IrDAStandbyTime, quint8(block[98]));
}

TEST(DorrunSableonCodec, SensorBlockComesBackWordForWordIncluding7FFF) {
    drsb::Block block(128);
    // Offsets 0, 6, 12 and so on hold 7FFFh, and the others hold 8000h plus their offset; for
    // example, offset 10 holds 800Ah.
    for (int offset = 0; offset < 60; offset += 2) block.word(offset, offset % 6 == 0 ? 0x7FFF : 0x8000 + offset);
    block.put(60, Counting().left(68));
    DRSBSensorData sensor;
    DR_SB_DecodeSensorData(sensor, Reply(block));
    // Offset 0 held 7FFFh, so it reads as 0.
    EXPECT_EQ(sensor.DefaultWarningAlarm, 0);
    EXPECT_EQ(DR_SB_EncodeSensorData(sensor), Hex(block));

    // Edited levels are written as edited, the others as read: 7FFFh read
    // as 0 and left at 0 stays 7FFFh, a level edited to 0 goes as 0000h.
    sensor.DefaultWarningAlarm = 25;  // offset 0, read as 7FFFh
    sensor.DangerAlarm = 0;           // offset 10, read as 800Ah
    const QString encoded = DR_SB_EncodeSensorData(sensor);
    // 25 is 0019h, written low byte first.
    EXPECT_EQ(encoded.left(4), "1900");
    // Offset 6 was read as 7FFFh and then left at 0, so hex digits 12 to 15 still carry FF7F.
    EXPECT_EQ(encoded.mid(12, 4), "FF7F");
    // Offset 10 read as -32758, from 800Ah signed. Once edited to 0, it must go out as 0000h and
    // not as 7FFFh.
    EXPECT_EQ(encoded.mid(20, 4), "0000");
    EXPECT_EQ(encoded.mid(4, 16), Hex(block).mid(4, 16));
    EXPECT_EQ(encoded.mid(24), Hex(block).mid(24));
}

TEST(DorrunSableonCodec, EncodersRefuseABytePastItsField) {
    DRSBUnitData unit;
    unit.O2Installed = 256;
    // 256 does not fit the one byte the field is given. ErrorOf runs the lambda and returns the
    // error number it raised, here an overflow rather than a quietly cut value.
    EXPECT_EQ(test::ErrorOf([&] { DR_SB_EncodeUnitData(DorrunModel, unit); }), ErrorNumber::Overflow);
}

TEST(DorrunSableonCodec, ShortOrNonHexRepliesRaiseATypeMismatch) {
    DRSBSessionHeader header;
    // The first reply is cut to 200 characters. In the second, mid(8) drops the six-digit prefix
    // and the first byte's two digits, so "ZZ" takes that byte's place.
    for (const QString& reply : {Reply(drsb::Block()).left(200), QString("41434BZZ") + Reply(drsb::Block()).mid(8)})
        EXPECT_EQ(test::ErrorOf([&] { DR_SB_DecodeSessionHeader(header, reply, false, 0); }), ErrorNumber::TypeMismatch);
    DRSBDataloggerRecord record;
    // A record of only 24 zero bytes gives the same error.
    EXPECT_EQ(test::ErrorOf([&] { DR_SB_DecodeDataloggerRecord(record, Hex(QByteArray(24, '\0')), 1); }),
              ErrorNumber::TypeMismatch);
}

// Each byte's two digits in any case, and the odd forms the number reader
// has always taken (a blank or a sign before one digit), read as before.
TEST(DorrunSableonCodec, HexFieldsReadDigitsOfEitherCaseAndWriteUpperCase) {
    const struct {
        const char* text;
        qint32 value;
    } cases[] = {{"0A00", 10}, {"a0ff", 0xFFA0}, {"fF7f", 0x7FFF}, {" A 1", 0x010A}, {"+F00", 15}};
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        qint32 word = -1;
        HexFieldReader reader(text, 0);
        reader.Word(word);
        EXPECT_EQ(word, c.value) << c.text;
    }
    // A non-hex digit, an "0x" prefix and a byte with two blanks and no digit are each refused.
    for (const char* bad : {"G100", "0x00", "  00"}) {
        const QString text = QString::fromLatin1(bad);
        qint32 word = 0;
        HexFieldReader reader(text, 0);
        EXPECT_EQ(test::ErrorOf([&] { reader.Word(word); }), ErrorNumber::TypeMismatch) << bad;
    }
    HexFieldWriter writer;
    writer.Long(qint32(0xA1B2C3D4));
    writer.Byte(0x0F);
    // The long goes low byte first, so A1B2C3D4h becomes D4C3B2A1, and the byte 0F follows it; all
    // digits are upper case.
    EXPECT_EQ(writer.Text(), QStringLiteral("D4C3B2A10F"));
}

TEST(DorrunSableonCodec, TimeStampsReadAsTextWithYearsTo2053) {
    struct Case {
        QByteArray received;
        bool withTime;
        const char* text;
    };
    for (const Case& c : {
             // Month 0, month 13 and day 0 are not dates and show as "N/A". Hour 0 shows as 12 AM
             // and 12:30 as PM, and without the time only the date is given.
             Case{QByteArray::fromHex("8DC6CA3C"), true, "03/05/2005 02:07:09 PM"},
             Case{QByteArray::fromHex("8DC6CA3C"), false, "03/05/2005"},
             Case{QByteArray::fromHex("80708289"), true, "06/01/2024 08:00:00 AM"},
             Case{drsb::Stamp(2053, 12, 31, 0, 0, 5), true, "12/31/2053 12:00:05 AM"},
             Case{drsb::Stamp(1990, 1, 1, 12, 30, 0), true, "01/01/1990 12:30:00 PM"},
             Case{drsb::Stamp(2010, 0, 5, 1, 0, 0), true, "N/A"},
             Case{drsb::Stamp(2010, 13, 5, 1, 0, 0), true, "N/A"},
             Case{drsb::Stamp(2010, 5, 0, 1, 0, 0), true, "N/A"},
         }) {
        EXPECT_EQ(DR_SB_KP_TimestampToText(Group(c.received), c.withTime, 90), c.text) << c.received.toHex().data();
    }
    EXPECT_EQ(DR_SB_KP_TextToDate("06/01/2024 08:00:00 AM"), QDateTime(QDate(2024, 6, 1), QTime(8, 0), Qt::UTC));
    // "N/A" gives midnight on 1 January 2000 UTC, the same value an event with an invalid stamp
    // starts at further down.
    EXPECT_EQ(DR_SB_KP_TextToDate("N/A"), QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
}

TEST(DorrunSableonCodec, ClockRepliesTurnIntoTwelveHourFields) {
    struct Case {
        int hour;
        int shown;
        int amPm;
    };
    for (const Case& c : {Case{0, 12, 0}, Case{1, 1, 0}, Case{11, 11, 0}, Case{12, 12, 1}, Case{13, 1, 1}, Case{23, 11, 1}}) {
        // Only byte 2, the hour, changes from case to case, so the second, month and year must
        // come out the same each time.
        QByteArray reply = QByteArray::fromHex("0A1E000F06020B");
        reply[2] = char(c.hour);
        DR_SB_KP_DecodeRealTimeClock(Reply(reply));
        // The hour is stored on a twelve-hour clock: 0 becomes 12 AM, 12 stays 12 PM and 13
        // becomes 1 PM.
        EXPECT_EQ(InstrumentClock.Hour, c.shown) << c.hour;
        EXPECT_EQ(InstrumentClock.AmPmIndex, c.amPm) << c.hour;
        EXPECT_EQ(InstrumentClock.Second, 10);
        EXPECT_EQ(InstrumentClock.Month, 6);
        EXPECT_EQ(InstrumentClock.Year, 11);
    }
}

TEST(DorrunSableonCodec, SetTimeBytesFromTheClockFields) {
    struct Case {
        int hour, amPm, year, month, day;
        const char* hex;  // nullptr: refused
    };
    for (const Case& c : {
             Case{12, 0, 2009, 6, 2, "0A1E0002060309"},  // 12 AM is hour 0; 2 June 2009 a Tuesday
             Case{12, 1, 2009, 6, 2, "0A1E0C02060309"},
             Case{1, 1, 2009, 6, 2, "0A1E0D02060309"},
             Case{3, 0, 1999, 12, 31, "0A1E031F0C0663"},  // 1999 goes as 99 (63h), a Friday
             Case{3, 0, 2053, 1, 4, "0A1E0304010735"},    // a Saturday
             Case{3, 0, 2009, 2, 30, nullptr},            // no such day
             Case{3, 0, 2009, 13, 31, nullptr},           // the month of an invalid stamp
             Case{3, 0, 2090, 1, 1, nullptr},             // beyond the two-digit year
         }) {
        InstrumentClock = {10, 30, qint16(c.hour), qint16(c.month), qint16(c.day), 7, qint16(c.year), qint16(c.amPm)};
        // With 0 the bytes are built from InstrumentClock as filled above. When the date is
        // impossible, the month is 13 or the year cannot be sent as two digits, no value is
        // returned and nothing is sent.
        const std::optional<QString> sent = DR_SB_KP_EncodeRealTimeClock(0);
        if (!c.hex) {
            EXPECT_FALSE(sent) << c.year << "-" << c.month << "-" << c.day;
            continue;
        }
        ASSERT_TRUE(sent);
        EXPECT_EQ(*sent, c.hex);
    }
}

TEST(DorrunSableonCodec, SetTimeFromThePCReadsTheClockOnce) {
    int readings = 0;
    const auto saved = DR_SB_KP_PCClock;
    // Each reading is a second earlier than the one before, so a second read of the clock would
    // change the sent bytes. The one read gives 23:59:58.
    DR_SB_KP_PCClock = [&readings] {
        ++readings;
        return QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59 - readings));
    };
    EXPECT_EQ(DR_SB_KP_EncodeRealTimeClock(-1), QString("3A3B171D020518"));
    EXPECT_EQ(readings, 1);
    // InstrumentClock is filled from the PC time: hour 23 is stored as 11 PM, and the year keeps
    // all four digits.
    EXPECT_EQ(InstrumentClock.Hour, 11);
    EXPECT_EQ(InstrumentClock.AmPmIndex, 1);
    EXPECT_EQ(InstrumentClock.Year, 2024);
    // The EXPECTs above do not return early, so the saved clock is always put back before the next
    // test.
    DR_SB_KP_PCClock = saved;
}

// ---- Wrap check ----------------------------------------------------------------------

struct WrapCase {
    int recordCount;
    int earlier;
    int interval;
    bool wrapped;
};

TEST(DorrunSableonCodec, TheWrapCheckComparesRecordsWithTheSessionsLength) {
    const QByteArray start = drsb::Stamp(2010, 3, 4, 10, 0, 0);
    const QByteArray stop = drsb::Stamp(2010, 3, 4, 12, 0, 0);
    for (const WrapCase& c : {
             // A session is flagged wrapped only in a narrow band. With 100 records, an earlier
             // count of 2391 or 2401 leaves the session unflagged, and only 2400 flags it.
             WrapCase{2400, 95, 60, false},  // 2401 records cover the 118 expected
             WrapCase{100, 2400, 60, true},  // 101 do not
             WrapCase{100, 2391, 60, false}, // 2491 in all: too few to have wrapped
             WrapCase{100, 2401, 60, false}, // 2501: past the datalogger, not checked
             WrapCase{100, 2400, 0, false},  // an interval of 0 raises nothing
         }) {
        DRSBSessionHeader header;
        DR_SB_DecodeSessionHeader(header, Reply(drsb::SessionHeader(c.recordCount, c.interval, {}, start, stop)), true,
                                  c.earlier);
        EXPECT_EQ(header.Wrapped, c.wrapped) << c.recordCount << " + " << c.earlier;
        if (!c.wrapped) {
            EXPECT_TRUE(header.WrapText.isEmpty());
            continue;
        }
        // 10:20 is the 12:00 stop time less 100 intervals of 60 s, the first moment whose data is
        // still held.
        EXPECT_EQ(header.FirstAvailableTime, QDateTime(QDate(2010, 3, 4), QTime(10, 20), Qt::UTC));
        EXPECT_EQ(header.WrapText, "Interval Data before 3/4/2010 10:20:00 AM overwritten");
    }
    DRSBSessionHeader unchecked;
    // When the third argument is false, the check is skipped, even with counts that wrapped above.
    // The comment comes back as 80 blanks.
    DR_SB_DecodeSessionHeader(unchecked, Reply(drsb::SessionHeader(100, 60, {}, start, stop)), false, 2400);
    EXPECT_FALSE(unchecked.Wrapped);
    EXPECT_EQ(unchecked.Comment, QString(80, ' '));
}

// ---- Records and events ---------------------------------------------------------------

TEST(DorrunSableonCodec, RecordsReadTheirReadingsAndStatus) {
    DRSBDataloggerRecord record;
    DR_SB_DecodeDataloggerRecord(record,
                                 Hex(drsb::Record(209, 205, 0x7FFF, -998, 250, 0, -999, 20, 10, 15, 0x8412, 0x81)) + "FFFF",
                                 3);
    EXPECT_EQ(record.O2Max, 209);
    EXPECT_EQ(record.O2Min, 205);
    EXPECT_EQ(record.LELPeak, 0);
    EXPECT_EQ(record.LELMin, -998);
    EXPECT_EQ(record.TOX1Average, -999);
    EXPECT_EQ(record.TOX2Average, 15);
    EXPECT_EQ(record.TemperatureBattery, 0x8412);
    EXPECT_EQ(record.Status, 0x81);
    EXPECT_EQ(record.SessionIndex, 3);
}

TEST(DorrunSableonCodec, EventsKnowWhetherTheyFellInAnAvailablePartOfASession) {
    // Sessions are numbered from 1, so element 0 is unused. Session 2 is wrapped, and its data
    // before 11:00 is gone.
    std::vector<DRSBSessionHeader> sessions(3);
    sessions[1].StartTime = Group(drsb::Stamp(2010, 3, 4, 10, 0, 0));
    sessions[1].StopTime = Group(drsb::Stamp(2010, 3, 4, 12, 0, 0));
    sessions[2] = sessions[1];
    sessions[2].StartTime = Group(drsb::Stamp(2010, 3, 5, 10, 0, 0));
    sessions[2].StopTime = Group(drsb::Stamp(2010, 3, 5, 12, 0, 0));
    sessions[2].Wrapped = true;
    sessions[2].FirstAvailableTime = QDateTime(QDate(2010, 3, 5), QTime(11, 0), Qt::UTC);

    struct Case {
        QByteArray start;
        int sessionCount;
        const char* mark;
    };
    for (const Case& c : {
             // "A" is given only when the event starts strictly between a session's start and stop
             // and after its first available time. A count of 0 makes the decoder look at no
             // session at all.
             Case{drsb::Stamp(2010, 3, 4, 11, 0, 0), 2, "A"},
             Case{drsb::Stamp(2010, 3, 4, 10, 0, 0), 2, "N"},  // exactly at the start
             Case{drsb::Stamp(2010, 3, 4, 12, 0, 0), 2, "N"},  // exactly at the stop
             Case{drsb::Stamp(2010, 3, 5, 10, 30, 0), 2, "N"}, // in the overwritten part
             Case{drsb::Stamp(2010, 3, 5, 11, 30, 0), 2, "A"},
             Case{drsb::Stamp(2010, 3, 4, 11, 0, 0), 0, "N"},  // no sessions
         }) {
        DREventRecord event;
        DR_DecodeEventRecord(sessions, c.sessionCount, event, Hex(drsb::Event(c.start, 1, 2, 3, 4, 30)));
        EXPECT_EQ(event.SessionMark, c.mark) << Hex(c.start).toStdString();
    }
}

TEST(DorrunSableonCodec, EventDurationsNeverEndBeforeTheyStart) {
    struct Case {
        int durationWord;
        int seconds;
    };
    const QByteArray start = drsb::Stamp(2010, 3, 4, 11, 0, 0);
    // 90 gives 90 s. 7FFFh, and 8000h and FFFFh (negative as signed words), all give a duration of
    // 0, so the end never comes before the start.
    for (const Case& c : {Case{90, 90}, Case{0x7FFF, 0}, Case{0x8000, 0}, Case{0xFFFF, 0}}) {
        DREventRecord event;
        DR_DecodeEventRecord({}, 0, event, Hex(drsb::Event(start, 1, 2, 3, 4, c.durationWord)));
        EXPECT_EQ(event.StartTime, QDateTime(QDate(2010, 3, 4), QTime(11, 0), Qt::UTC));
        EXPECT_EQ(event.StartTime.secsTo(event.EndTime), c.seconds) << c.durationWord;
    }
    DREventRecord invalid;
    DR_DecodeEventRecord({}, 0, invalid, Hex(drsb::Event(drsb::Stamp(2010, 0, 4, 11, 0, 0), 1, 2, 3, 4, 5)));
    // An event whose stamp is not a date starts at the 1 January 2000 fallback.
    EXPECT_EQ(invalid.StartTime, QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
}

}  // namespace
