/*
 * Checks the decoding of Vexa 5 header and record byte images at fixed big-endian offsets. It also
 * checks how the header and record slot rings are turned into a session set. The Datalogger helper
 * fills slots with sessions and tags each record with its own slot in O2Peak, so the tests can see
 * which slots a session copies and in what order. Further tests cover the session list, the two
 * conversion errors, the alarm mark from raw values against set levels, and the list line text.
 */
#include "families/vexa5/Vexa5TestBytes.h"
#include "families/vexa5/Vexa5_Sessions.h"

#include <gtest/gtest.h>

namespace fenlor {
namespace {

using test::PutBE;
using test::Stamp;

TEST(Vexa5Sessions, HeaderFieldsSitAtTheirOffsets) {
    QByteArray bytes(V5HeaderSize, '\0');
    // PutBE writes the value big-endian over the given byte count at the offset.
    PutBE(bytes, 0, 7, 2);
    PutBE(bytes, 2, 4321, 2);
    PutBE(bytes, 4, 30, 2);
    bytes.replace(8, 4, "DOCK");
    bytes.replace(36, 3, "ANN");
    PutBE(bytes, 64, 0x0000000F, 4);
    PutBE(bytes, 68, 0x38CAD49D, 4);
    bytes.replace(118, 5, "SO2X ");
    bytes[123] = 'Z';                 // the pad byte is skipped
    PutBE(bytes, 124, 0xFFFE, 2);     // O2Low -2
    PutBE(bytes, 126, 0x7FFF, 2);     // O2Peak: 7FFFh reads as 0
    PutBE(bytes, 128, 0x8000, 2);     // LELPeak -32768
    PutBE(bytes, 160, 0xFC19, 2);     // PeakTemperature -999
    PutBE(bytes, 162, 195, 2);        // O2LowAlarm
    PutBE(bytes, 184, 0xFFFF, 2);     // TOX3TWAAlarm is unsigned
    PutBE(bytes, 186, 0x11111111, 4); // LELSpanCal
    PutBE(bytes, 218, 0x22222222, 4); // TOX3ZeroCal
    PutBE(bytes, 222, 0x1148, 2);

    const V5SessionHeader h = V5_DecodeSessionHeader(bytes);
    EXPECT_EQ(h.SessionNumber, 7);
    EXPECT_EQ(h.SerialNumber, 4321);
    EXPECT_EQ(h.Interval, 30);
    EXPECT_EQ(h.Location.left(4), "DOCK");
    EXPECT_EQ(h.User.left(3), "ANN");
    // The flag bytes keep the image's order, so 0x0000000F puts 0x0F in the last byte.
    EXPECT_EQ(h.SensorFlags, (V5FlagArray{0, 0, 0, 0x0F}));
    EXPECT_EQ(h.StartStamp, Stamp(0x38CAD49D));
    EXPECT_EQ(h.TOX3Name, "SO2X ");
    EXPECT_EQ(h.O2Low, -2);
    EXPECT_EQ(h.O2Peak, 0);
    EXPECT_EQ(h.LELPeak, -32768);
    EXPECT_EQ(h.PeakTemperature, -999);
    EXPECT_EQ(h.O2LowAlarm, 195);
    EXPECT_EQ(h.TOX3TWAAlarm, 0xFFFF);
    EXPECT_EQ(h.LELSpanCal, Stamp(0x11111111));
    EXPECT_EQ(h.TOX3ZeroCal, Stamp(0x22222222));
    EXPECT_EQ(h.FirmwareWord, 0x1148);

    // A 70-byte header still decodes. SessionNumber is read, StartStamp gets only its first two
    // bytes, and FirmwareWord past the end stays 0.
    const V5SessionHeader shortHeader = V5_DecodeSessionHeader(bytes.left(70));
    EXPECT_EQ(shortHeader.SessionNumber, 7);
    EXPECT_EQ(shortHeader.StartStamp, (PackedTimestamp{0x38, 0xCA, 0, 0}));
    EXPECT_EQ(shortHeader.FirmwareWord, 0);
}

TEST(Vexa5Sessions, RecordFieldsSitAtTheirOffsets) {
    QByteArray bytes(V5RecordSize, '\0');
    // RecordWord is unsigned, so 0xE003 stays positive, while TOX3TWA at offset 40 is signed.
    PutBE(bytes, 0, 0xE003, 2);
    PutBE(bytes, 2, 209, 2);
    PutBE(bytes, 40, 0xFC19, 2);  // TOX3TWA -999
    PutBE(bytes, 42, 0xA5F0, 2);
    // Four flag arrays of four bytes run from offset 44 to 59, AlarmFlags1[0] first and
    // AlarmFlags4[3] last. FlagByteA and FlagByteB follow at 60 and 61.
    bytes[44] = 1;
    bytes[59] = 2;
    bytes[60] = 3;
    bytes[61] = 4;
    // As with O2Peak in the header, 0x7FFF here reads as 0.
    PutBE(bytes, 62, 0x7FFF, 2);

    const V5DataloggerRecord r = V5_DecodeDataloggerRecord(bytes);
    EXPECT_EQ(r.RecordWord, 0xE003);
    EXPECT_EQ(r.O2Peak, 209);
    EXPECT_EQ(r.TOX3TWA, -999);
    EXPECT_EQ(r.TempBatteryWord, 0xA5F0);
    EXPECT_EQ(r.AlarmFlags1[0], 1);
    EXPECT_EQ(r.AlarmFlags4[3], 2);
    EXPECT_EQ(r.FlagByteA, 3);
    EXPECT_EQ(r.FlagByteB, 4);
    EXPECT_EQ(r.LastWord, 0);
}

// A datalogger built slot by slot; each record's O2Peak holds its slot, so
// the order of the copied records shows.
struct Datalogger {
    V5HeaderSlotArray headers = V5HeaderSlotArray(V5HeaderSlots);
    V5RecordSlotArray records = V5RecordSlotArray(V5RecordSlots);

    Datalogger() {
        // Every slot starts unused, and each record's O2Peak holds its own slot number, so copied
        // records show where they came from.
        for (auto& h : headers) h.SessionNumber = V5UnusedWord;
        for (int s = 0; s < V5RecordSlots; ++s) {
            records[s].RecordWord = V5UnusedWord;
            records[s].O2Peak = s;
        }
    }
    Datalogger& header(int slot, int session) {
        headers[slot].SessionNumber = session;
        // The serial 1000 + session lets a test tell which header was used.
        headers[slot].SerialNumber = 1000 + session;
        headers[slot].Interval = 15;
        return *this;
    }
    Datalogger& record(int slot, qint32 word) {
        records[slot].RecordWord = word;
        return *this;
    }
    // An alarm record followed by `count` data records.
    Datalogger& session(int firstSlot, int session, int count) {
        record(firstSlot, session | V5AlarmRecordKind);
        // Data records follow the alarm record and wrap from the last slot back to 0.
        for (int i = 1; i <= count; ++i) record((firstSlot + i) % V5RecordSlots, session);
        return *this;
    }
};

std::vector<int> SlotsOf(const V5SessionSet& set, int sessionIndex) {
    std::vector<int> copied;
    // Index 0 of Records is skipped because the set's records start at 1.
    for (std::size_t i = 1; i < set.Records.size(); ++i)
        if (set.Records[i].SessionIndex == sessionIndex) copied.push_back(set.Records[i].O2Peak);
    return copied;
}

TEST(Vexa5Sessions, EachSessionTakesExactlyItsOwnRecordsAroundTheRing) {
    struct Case {
        const char* name;
        Datalogger logger;
        std::vector<int> copied;  // of session 1
        int pointCount;
    };
    // Trace of "alarm record first": the alarm sits at 10 and the data at 11 to 13. Copying starts
    // just after the alarm record and walks the ring, so the data come out 11, 12, 13 and alarm
    // record 10 comes last, giving 4 points. The wrap case does the same across 7199 to 0. The
    // interleaved case skips session 2's slots 3 and 4.
    Case cases[] = {
        {"alarm record first", Datalogger().header(0, 1).session(10, 1, 3), {11, 12, 13, 10}, 4},
        {"alarm record last",
         Datalogger().header(0, 1).record(0, 1).record(1, 1).record(2, 1 | V5AlarmRecordKind),
         {0, 1, 2},
         3},
        {"across slot 7,199 to 0", Datalogger().header(0, 1).session(7198, 1, 3), {7199, 0, 1, 7198}, 4},
        {"interleaved with another session",
         Datalogger().header(0, 1).header(1, 2).session(0, 1, 2).record(3, 2 | V5AlarmRecordKind).record(4, 2).record(
             5, 1),
         {1, 2, 5, 0},
         4},
    };
    for (Case& c : cases) {
        const V5ConvertResult result = V5_ConvertOldSessions(c.logger.headers, c.logger.records);
        ASSERT_TRUE(result.Set) << c.name;
        const V5SessionSet& set = *result.Set;
        EXPECT_EQ(SlotsOf(set, 1), c.copied) << c.name;
        EXPECT_EQ(set.Sessions[1].PointCount, c.pointCount) << c.name;
        EXPECT_EQ(set.Sessions[1].ListIndex, 1) << c.name;
        // Each copied record's masked session number must match the session it was assigned to.
        for (std::size_t i = 1; i < set.Records.size(); ++i)
            EXPECT_EQ(set.Records[i].RecordWord & V5SessionNumberMask,
                      set.Sessions[set.Records[i].SessionIndex].SessionNumber)
                << c.name;
    }
}

TEST(Vexa5Sessions, SessionListKeepsHeaderOrderAndDropsWhatHasNoHeader) {
    struct Case {
        const char* name;
        Datalogger logger;
        std::vector<int> numbers;
    };
    // The list follows header slot order, not record order. Records without a header, and the
    // words 46, 0 and 0x2000, give no entry.
    Case cases[] = {
        {"headers 1, 2, 3 in copied 0, 1, 2",
         Datalogger().header(0, 1).header(1, 2).header(2, 3).session(0, 1, 2).session(3, 2, 2).session(6, 3, 2),
         {1, 2, 3}},
        {"headers 3, 1, 2 in copied 0, 1, 2",
         Datalogger().header(0, 3).header(1, 1).header(2, 2).session(0, 1, 2).session(3, 2, 2).session(6, 3, 2),
         {3, 1, 2}},
        {"records without a header", Datalogger().header(0, 1).session(0, 1, 2).session(5, 7, 2), {1}},
        {"numbers outside 1-45",
         Datalogger().header(0, 1).session(0, 1, 2).record(9, 46).record(10, 0).record(11, 0x2000),
         {1}},
    };
    for (Case& c : cases) EXPECT_EQ(V5_BuildSessionList(c.logger.headers, c.logger.records), c.numbers) << c.name;
}

TEST(Vexa5Sessions, AHeaderOutsideItsSlotIsFound) {
    Datalogger logger;
    // The header is found by session number, not by slot: serial 1002 shows slot 4's header was
    // used, and session 9, which has no records, is dropped.
    logger.header(4, 2).header(1, 9).session(100, 2, 3);  // session 2's header in slot 4, slot 1 another's
    const V5ConvertResult result = V5_ConvertOldSessions(logger.headers, logger.records);
    ASSERT_TRUE(result.Set);
    EXPECT_EQ(result.Set->SessionCount(), 1);
    EXPECT_EQ(result.Set->Sessions[1].SessionNumber, 2);
    EXPECT_EQ(result.Set->Sessions[1].SerialNumber, 1002);
}

TEST(Vexa5Sessions, BuildsNothingWithoutSessionsOrAlarmRecord) {
    Datalogger empty;
    empty.header(0, 1);
    const V5ConvertResult none = V5_ConvertOldSessions(empty.headers, empty.records);
    EXPECT_FALSE(none.Set);
    EXPECT_EQ(none.Error, V5ConvertError::NoValidSession);

    Datalogger noAlarm;
    // Session 1 is complete, but session 2's data without an alarm record fail the whole
    // conversion.
    noAlarm.header(0, 1).header(1, 2).session(0, 1, 2).record(10, 2).record(11, 2);
    const V5ConvertResult missing = V5_ConvertOldSessions(noAlarm.headers, noAlarm.records);
    EXPECT_FALSE(missing.Set);
    EXPECT_EQ(missing.Error, V5ConvertError::NoAlarmRecord);
}

TEST(Vexa5Sessions, ByteImagesFillTheSlots) {
    QByteArray headers(V5HeaderBlockSize, '\xDD');
    // Header slot 44 holds session 45, and the rest of both images is 0xDD filler.
    PutBE(headers, 44 * V5HeaderSize, 45, 2);
    QByteArray records(V5RecordBlockSize, '\xDD');
    PutBE(records, 0, 45 | V5AlarmRecordKind, 2);
    PutBE(records, V5RecordSize, 45, 2);

    const V5HeaderSlotArray headerSlots = V5_DecodeHeaderSlots(headers);
    const V5RecordSlotArray recordSlots = V5_DecodeRecordSlots(records);
    ASSERT_EQ(recordSlots.size(), std::size_t(V5RecordSlots));
    // Slot 359, decoded from the filler, reads as unused, while slot 360 lies past the image and
    // stays zero.
    EXPECT_EQ(recordSlots[359].RecordWord, V5UnusedWord);
    EXPECT_EQ(recordSlots[360].RecordWord, 0);  // never received
    const V5ConvertResult result = V5_ConvertOldSessions(headerSlots, recordSlots);
    ASSERT_TRUE(result.Set);
    EXPECT_EQ(result.Set->SessionNumbers, std::vector<int>{45});
    // Zero-word slots form no session, so only session 45's alarm and data record remain.
    EXPECT_EQ(result.Set->TotalRecordCount(), 2);  // the data record and the alarm record
    EXPECT_EQ(result.Set->Sessions[1].PointCount, 2);
}

TEST(Vexa5Sessions, AlarmMarksComeFromRawValuesAgainstSetLevels) {
    // A level of 0 is unset and never alarms, and -999 is no data. A set O2 low level alarms at or
    // below it; peak, TWA, STEL and ceiling levels alarm at or above it.
    struct Case {
        const char* name;
        void (*set)(V5SessionHeader&);
        bool alarm;
    } cases[] = {
        {"nothing set", [](V5SessionHeader&) {}, false},
        {"O2 low at its level", [](V5SessionHeader& s) { s.O2LowAlarm = 195; s.O2Low = 195; }, true},
        {"O2 low above its level", [](V5SessionHeader& s) { s.O2LowAlarm = 195; s.O2Low = 196; }, false},
        {"O2 low level 0", [](V5SessionHeader& s) { s.O2Low = -5; }, false},
        {"O2 low without data", [](V5SessionHeader& s) { s.O2LowAlarm = 195; s.O2Low = -999; }, false},
        {"O2 high", [](V5SessionHeader& s) { s.O2HighAlarm = 235; s.O2Peak = 235; }, true},
        {"LEL below level", [](V5SessionHeader& s) { s.LELAlarm = 10; s.LELPeak = 9; }, false},
        {"TOX1 TWA at its level", [](V5SessionHeader& s) { s.TOX1TWAAlarm = 10; s.TOX1TWA = 10; }, true},
        {"TOX2 STEL", [](V5SessionHeader& s) { s.TOX2STELAlarm = 15; s.TOX2PeakSTEL = 16; }, true},
        {"TOX3 ceiling", [](V5SessionHeader& s) { s.TOX3CeilingAlarm = 50; s.TOX3Peak = 50; }, true},
        {"TOX3 TWA level 0", [](V5SessionHeader& s) { s.TOX3TWA = 50; }, false},
    };
    for (const Case& c : cases) {
        V5SessionHeader s;
        c.set(s);
        EXPECT_EQ(V5_IsSessionInAlarm(s), c.alarm) << c.name;
    }
}

TEST(Vexa5Sessions, ListLineShowsMarkNumberAndDates) {
    const QDate limit(1998, 12, 15);
    V5SessionHeader s;
    // The printed line shows these fields as second 9, minute 7, hour 15, day 5, month 3, then 0,
    // and year 104, printed as 2004.
    UnpackedTimestamp start{9, 7, 15, 5, 3, 0, 104};
    s.StartStamp = *PackTimestamp(start);
    // The line holds the alarm mark (a space here), the two-digit session number, the start time,
    // and "N/A" from the otherwise empty header.
    EXPECT_EQ(V5_SessionListLine(3, s, limit), " 03  3/5/2004 3:07:09 PM  N/A");
    s.TOX1TWAAlarm = 10;
    s.TOX1TWA = 10;
    // A TOX1 TWA at its level puts the session in alarm, so the line starts with '*'.
    EXPECT_EQ(V5_SessionListLine(12, s, limit), "* 12  3/5/2004 3:07:09 PM  N/A");
}

}  // namespace
}  // namespace fenlor
