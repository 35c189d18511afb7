/*
 * Checks how the Vexa Ultra session list is built from the header slots and the datalogger ring
 * without changing the headers. It also checks how received header and record images decode into
 * slot vectors of fixed size, when a session counts as in alarm, and how its list line and dates
 * are worded. Helpers build packed stamps, headers holding only a number and an end stamp, header
 * vectors padded with unused slots, and rings whose remaining records carry the unused word. Each
 * table test runs its cases under SCOPED_TRACE, so a failure names the case.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltraTestBytes.h"

#include <gtest/gtest.h>

namespace fenlor {
namespace {

// A packed stamp of the given wall-clock time.
PackedTimestamp At(int year, int month, int day, int hours, int minutes, int seconds = 0) {
    // Packs the stamp into one 32-bit word, most significant byte first: years since 1990 from bit
    // 26, month from bit 22, day from bit 17, seconds of the day below. At(2024, 3, 1, 9, 0) holds
    // 34, 3, 1 and 32400.
    const quint32 word = quint32(year - 1990) << 26 | quint32(month) << 22 | quint32(day) << 17 |
                         quint32(hours * 3600 + minutes * 60 + seconds);
    return {quint8(word >> 24), quint8(word >> 16), quint8(word >> 8), quint8(word)};
}

// Under At's layout this word has day 0, so it is no valid date: it sorts after every valid end
// and prints as "N/A".
const PackedTimestamp InvalidEnd{0x01, 0x00, 0x00, 0x80};

VUSessionHeader Header(qint32 number, PackedTimestamp end) {
    VUSessionHeader h;
    h.SessionNumber = number;
    h.EndStamp = end;
    return h;
}

// An unused slot: number VUUnusedWord and an end stamp of 0xDD bytes.
VUSessionHeader Unused() { return Header(VUUnusedWord, {0xDD, 0xDD, 0xDD, 0xDD}); }

// The given headers first, then unused slots up to VUHeaderSlots.
std::vector<VUSessionHeader> Headers(std::initializer_list<VUSessionHeader> used) {
    std::vector<VUSessionHeader> headers(used);
    headers.resize(VUHeaderSlots, Unused());
    return headers;
}

// The ring with the given record words from slot 0, the rest unused.
std::vector<VUDataloggerRecord> Ring(std::initializer_list<qint32> words) {
    std::vector<VUDataloggerRecord> records(VURecordSlots);
    // Slots past the given words hold the unused word, not the default word 0 that the last case
    // uses for blocks never received.
    for (auto& r : records) r.RecordWord = VUUnusedWord;
    int slot = 0;
    for (qint32 w : words) records[slot++].RecordWord = w;
    return records;
}

// Words of 0xE000 plus a number open that session, and plain numbers continue it. A header is
// listed only if its number, on its low 13 bits, is in the ring and is at most 45, and only the
// first header of a number counts. Indices run latest end first, with invalid or unused ends after
// all valid ones and equal ends in header order. In the first case headers 3, 2 and 1 end on Mar 2
// at 10:00, Mar 2 at 9:00 and Mar 1, giving {2, 1, 0}.
TEST(VexaUltraSessionList, ListsHeadersWithRecordsLatestEndFirst) {
    struct Case {
        const char* name;
        std::vector<VUSessionHeader> headers;
        std::vector<VUDataloggerRecord> records;
        std::vector<int> listed;
    } cases[] = {
        {"three sessions, 3 interleaved with 2",
         Headers({Header(1, At(2024, 3, 1, 9, 0)), Header(2, At(2024, 3, 2, 9, 0)), Header(3, At(2024, 3, 2, 10, 0))}),
         Ring({0xE001, 1, 1, 0xE002, 0xE003, 2, 3, 2, 3}), {2, 1, 0}},
        {"a number in records but in no header",
         Headers({Header(1, At(2024, 3, 1, 9, 0))}), Ring({0xE001, 1, 0xE007, 7}), {0}},
        {"a header without records",
         Headers({Header(1, At(2024, 3, 1, 9, 0)), Header(2, At(2030, 1, 1, 0, 0))}), Ring({0xE001, 1}), {0}},
        {"an invalid end after every valid one",
         Headers({Header(1, InvalidEnd), Header(2, At(1991, 1, 1, 0, 0)), Header(3, At(2024, 3, 1, 9, 0))}),
         Ring({0xE001, 0xE002, 0xE003}), {2, 1, 0}},
        {"an unused end stamp is no date",
         Headers({Header(4, {0xDD, 0xDD, 0xDD, 0xDD}), Header(5, At(1991, 1, 1, 0, 0))}), Ring({0xE004, 0xE005}),
         {1, 0}},
        {"equal ends keep header order",
         Headers({Header(1, At(2024, 3, 1, 9, 0)), Header(2, At(2024, 3, 1, 9, 0)), Header(3, At(2024, 3, 1, 9, 0))}),
         Ring({0xE003, 0xE002, 0xE001}), {0, 1, 2}},
        {"one second apart", Headers({Header(1, At(2024, 3, 1, 9, 0, 0)), Header(2, At(2024, 3, 1, 9, 0, 1))}),
         Ring({0xE001, 0xE002}), {1, 0}},
        {"1DDDh and numbers past 45 are no session",
         Headers({Header(46, At(2024, 3, 1, 9, 0)), Header(0x1DDD, At(2024, 3, 1, 9, 0))}),
         Ring({0xE000 | 46, 46, 0x1DDD, 0}), {}},
        {"header numbers are matched on their low 13 bits",
         Headers({Header(0xE000 | 6, At(2024, 3, 1, 9, 0))}), Ring({0xE006, 6}), {0}},
        {"two headers of one number list the first", Headers({Header(8, At(2020, 1, 1, 0, 0)), Header(8, At(2024, 1, 1, 0, 0))}),
         Ring({0xE008}), {0}},
        {"empty datalogger", Headers({Header(1, At(2024, 3, 1, 9, 0))}), Ring({}), {}},
        {"blocks not received read as word 0", Headers({Header(1, At(2024, 3, 1, 9, 0))}),
         std::vector<VUDataloggerRecord>(VURecordSlots), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VU_BuildSessionList(c.headers, c.records), c.listed);
    }
}

// The list is an index: a header without records keeps its end time, so a
// data file saved afterwards holds the headers as received.
TEST(VexaUltraSessionList, WritesNothingToTheHeaders) {
    const auto headers =
        Headers({Header(1, At(2024, 3, 1, 9, 0)), Header(2, At(2030, 1, 1, 0, 0)), Header(3, InvalidEnd)});
    const auto before = headers;
    // Header 2 has no records and header 3 an invalid end; building the list must rewrite neither
    // end stamp.
    VU_BuildSessionList(headers, Ring({0xE001, 0xE003}));
    for (int s = 0; s < VUHeaderSlots; ++s) EXPECT_EQ(headers[s].EndStamp, before[s].EndStamp) << s;
}

TEST(VexaUltraSessionList, SlotsComeFromTheReceivedImages) {
    QByteArray headerBlock = test::HeaderImage(1).repeated(VUHeaderSlots);
    // Every slot holds the same image except slot 44, whose session number word becomes 33.
    test::PutWord(headerBlock, 44 * VUHeaderSize, 33);
    const auto headers = VU_DecodeHeaderSlots(headerBlock);
    ASSERT_EQ(headers.size(), size_t(VUHeaderSlots));
    EXPECT_EQ(headers[44].SessionNumber, 33);

    // One block received: its 360 records, then slots of word 0.
    QByteArray block(VURecordBlockSize, '\0');
    test::PutWord(block, 0, 0xE005);
    test::PutWord(block, VURecordBlockSize - VURecordSize, VUUnusedWord);
    // One block decodes to the full ring: the block supplies its records, and every slot past it
    // defaults to word 0.
    const auto records = VU_DecodeRecordSlots(block);
    ASSERT_EQ(records.size(), size_t(VURecordSlots));
    EXPECT_EQ(records[0].RecordWord, 0xE005);
    EXPECT_EQ(records[359].RecordWord, VUUnusedWord);
    EXPECT_EQ(records[360].RecordWord, 0);
    // Decided by the block's last record word: the unused word gives true, a session number false,
    // and a 10-byte buffer of 0xDD is false too.
    EXPECT_TRUE(VU_BlockEndsUnused(block));
    test::PutWord(block, VURecordSize * 359, 5);
    EXPECT_FALSE(VU_BlockEndsUnused(block));
    EXPECT_FALSE(VU_BlockEndsUnused(QByteArray(10, char(0xDD))));

    // More than ten blocks' worth never grows the ring.
    EXPECT_EQ(VU_DecodeRecordSlots(QByteArray(VURecordBlockSize * 11, '\0')).size(), size_t(VURecordSlots));
}

// Reaching a level exactly counts as alarm here, unlike the summary cells. Each case pushes one
// value onto or past its level. A level of 0 or below, or an O2 low of -999, never marks.
TEST(VexaUltraSessionList, AlarmMarkComparesRawValuesAtOrPastTheLevel) {
    struct Case {
        const char* name;
        void (*set)(VUSessionHeader&);
        bool alarm;
    } cases[] = {
        {"nothing reached", [](VUSessionHeader&) {}, false},
        {"O2 low at its level", [](VUSessionHeader& h) { h.O2Low = 195; }, true},
        {"O2 low above its level", [](VUSessionHeader& h) { h.O2Low = 196; }, false},
        {"O2 low with no reading", [](VUSessionHeader& h) { h.O2Low = -999; }, false},
        {"O2 low level 0", [](VUSessionHeader& h) { h.O2Low = 100, h.O2LowAlarm = 0; }, false},
        {"O2 peak at the high level", [](VUSessionHeader& h) { h.O2Peak = 235; }, true},
        {"LEL peak one tenth past", [](VUSessionHeader& h) { h.LELPeak = 101; }, true},
        {"LEL level 0", [](VUSessionHeader& h) { h.LELPeak = 900, h.LELAlarm = 0; }, false},
        {"TOX1 peak", [](VUSessionHeader& h) { h.TOX1Peak = 350; }, true},
        {"TOX1 STEL", [](VUSessionHeader& h) { h.TOX1STEL = 200; }, true},
        {"TOX1 TWA", [](VUSessionHeader& h) { h.TOX1TWA = 250; }, true},
        {"TOX2 peak", [](VUSessionHeader& h) { h.TOX2Peak = 100; }, true},
        {"TOX2 STEL", [](VUSessionHeader& h) { h.TOX2STEL = 50; }, true},
        {"TOX2 TWA", [](VUSessionHeader& h) { h.TOX2TWA = 20; }, true},
        {"TOX2 TWA under a negative level", [](VUSessionHeader& h) { h.TOX2TWA = 20, h.TOX2TWAAlarm = -5; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VUSessionHeader h;
        // Every reading starts inside its level, so only the case's change can raise the mark.
        h.O2Low = 209, h.O2Peak = 209, h.LELPeak = 0, h.TOX1Peak = h.TOX1STEL = h.TOX1TWA = 0;
        h.TOX2Peak = h.TOX2STEL = h.TOX2TWA = 0;
        h.O2LowAlarm = 195, h.O2HighAlarm = 235, h.LELAlarm = 100, h.TOX1Alarm = 350, h.TOX1STELAlarm = 200;
        h.TOX1TWAAlarm = 250, h.TOX2Alarm = 100, h.TOX2STELAlarm = 50, h.TOX2TWAAlarm = 20;
        c.set(h);
        EXPECT_EQ(VU_IsSessionInAlarm(h), c.alarm);
    }
}

// The line is a mark (a blank, or "*" in alarm), the two-digit position, then the start and end
// dates. LEL 300 against level 100 gives "*", and the invalid end prints as "N/A".
TEST(VexaUltraSessionList, ListLineShowsPositionMarkAndTimes) {
    VUSessionHeader h = Header(3, At(2024, 3, 2, 14, 5, 9));
    h.StartStamp = At(2024, 3, 2, 9, 30);
    EXPECT_EQ(VU_SessionListLine(3, h, QDate(1990, 1, 1)), " 03  3/2/2024 9:30:00 AM 3/2/2024 2:05:09 PM");
    h.LELPeak = 300, h.LELAlarm = 100;
    h.EndStamp = InvalidEnd;
    EXPECT_EQ(VU_SessionListLine(12, h, QDate(1990, 1, 1)), "* 12  3/2/2024 9:30:00 AM N/A");
    // A date not after the family's limit is not available.
    EXPECT_EQ(VU_DateText(At(2024, 3, 2, 9, 30), false, QDate(2024, 3, 2)), "N/A");
    // Only a date after the limit prints, so a limit one day earlier gives "3/2/2024".
    EXPECT_EQ(VU_DateText(At(2024, 3, 2, 9, 30), false, QDate(2024, 3, 1)), "3/2/2024");
}

}  // namespace
}  // namespace fenlor
