// The Kiro Ultra's ring: the scan into sessions and the computations of
// each session, over rings written as the instrument writes them.
#include <gtest/gtest.h>

#include "core/UITexts.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "sim/lib/KiroUltraInstrument.h"

using namespace fenlor;
using Ring = sim::KiroUltraInstrument;

namespace {

// 1 January 2024 00:00 in half-seconds.
constexpr quint32 Stop2024 = 2 * 1704067200u;

Ring::Session Constant(int points, qint16 reading, quint16 interval = 60, quint32 stop = Stop2024) {
    Ring::Session s;
    s.stopHalfSeconds = stop;
    s.intervalSeconds = interval;
    s.readings.assign(std::size_t(points), reading);
    return s;
}

std::vector<KUSession> Scan(const QList<Ring::Session>& sessions, int startWord = 0) {
    return KU_ExtractSessionData(Ring::Complemented(Ring::Ring(sessions, startWord)));
}

KUHeaderData Levels(quint16 ceiling, quint16 stel, quint16 twa) {
    KUHeaderData h;
    h.CeilingAlarm = ceiling;
    h.StelAlarm = stel;
    h.TwaAlarm = twa;
    return h;
}

KUSession Processed(const Ring::Session& s, const KUHeaderData& h = Levels(100, 100, 100)) {
    std::vector<KUSession> sessions = Scan({s});
    EXPECT_TRUE(KU_ProcessSessionData(sessions, h));
    return sessions.empty() ? KUSession{} : sessions.front();
}

TEST(KiroUltraSessions, StopTimesAddTheirClockParts) {
    struct Case {
        quint16 w0, w1, w2;
        double stop;
    } const cases[]{
        {4095, 0, 0, KUStopFallback},                // 2048 s: below the earliest stop
        {4095, 101, 0, 2048 + 2048.0 * 101},         // c0 4095 rounds to 2048, added: an Or would lose it
        {4094, 4095, 255, 2047 + 2048.0 * 4095 + 8388608.0 * 255},
        {1, 9, 0, 18432},                            // half a second rounds to the even 0
        {3, 9, 0, 18434},                            // 1.5 s rounds to 2
        {0x0FFF | 0xF000, 9, 0x0100, 2048 + 18432},  // bits above each part are not the clock's
    };
    for (const Case& c : cases) EXPECT_EQ(KU_StopTimeOfRecord(c.w0, c.w1, c.w2), c.stop) << c.w0 << " " << c.w1;
}

TEST(KiroUltraSessions, TheScanReadsEachSessionsReadingsAndRecord) {
    Ring::Session first = Constant(3, 10, 30, Stop2024);
    first.readings = {qint16(-1), qint16(-2), qint16(-32767)};  // FFFFh, FFFEh, 8001h
    first.quarterHourSum = 0x1ABC;
    first.decimal = true;
    const Ring::Session second = Constant(5, 7, 60, Stop2024 + 1000);
    const std::vector<KUSession> sessions = Scan({first, second});

    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].Samples, (std::vector<qint32>{0, -1, -32766}));
    EXPECT_EQ(sessions[0].Interval, 30);
    EXPECT_EQ(sessions[0].StopTime, Stop2024 / 2);
    EXPECT_EQ(sessions[0].QuarterHourSum, 0x1ABC);
    EXPECT_EQ(sessions[0].DecimalFlag, 1);
    EXPECT_EQ(sessions[1].PointCount, 5);
    EXPECT_EQ(sessions[1].StopTime, Stop2024 / 2 + 500);
}

TEST(KiroUltraSessions, AnEndMarkAfterTheFirstBlockLeavesTheRestOfTheRingFFFF) {
    // 32 bytes: DDDDh, 5 readings, 8000h and its record, two words more.
    const QByteArray ring = Ring::Ring({Constant(5, 12)});
    const QByteArray kept = Ring::Complemented(ring.left(32));
    EXPECT_EQ(KU_BuildRing(kept)[16], 0xFFFF);
    const std::vector<KUSession> sessions = KU_ExtractSessionData(kept);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].Samples, std::vector<qint32>(5, 12));
}

TEST(KiroUltraSessions, ASessionAcrossTheEndOfTheRingIsWhole) {
    Ring::Session s = Constant(40, 0);
    for (int i = 0; i < 40; ++i) s.readings[std::size_t(i)] = qint16(i);
    const std::vector<KUSession> sessions = Scan({s}, Ring::RingWords - 20);
    ASSERT_EQ(sessions.size(), 1u);
    ASSERT_EQ(sessions[0].PointCount, 40);
    EXPECT_EQ(sessions[0].Samples.front(), 0);
    EXPECT_EQ(sessions[0].Samples.back(), 39);
}

TEST(KiroUltraSessions, AFullRingKeepsTheOverwrittenSessionsRemainder) {
    // The newest session overwrote the start of the oldest one: what is left
    // of it runs from the newest record's end to its own record.
    QList<Ring::Session> sessions{Constant(2000, 5, 60, Stop2024), Constant(900, 6, 60, Stop2024 + 2000)};
    QByteArray ring = Ring::Ring(sessions);
    // The two sessions take words 0..2915; the newest runs on from 2916
    // across the end of the ring up to word 399.
    const QByteArray newest = Ring::Ring({Constant(500, 7, 60, Stop2024 + 4000)}, 2916);
    ring.replace(2 * 2916, 2 * 108, newest.mid(2 * 2916, 2 * 108));
    ring.replace(0, 2 * 400, newest.left(2 * 400));

    std::vector<KUSession> found = KU_ExtractSessionData(Ring::Complemented(ring));
    ASSERT_TRUE(KU_ProcessSessionData(found, {}));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].Samples, std::vector<qint32>(500, 7));
    EXPECT_EQ(found[1].Samples, std::vector<qint32>(900, 6));
    EXPECT_EQ(found[2].PointCount, 2000 - 399);
}

TEST(KiroUltraSessions, ARingWithoutRecordsHasNoSession) {
    EXPECT_TRUE(KU_ExtractSessionData(Ring::Complemented(Ring::Ring({}))).empty());
    EXPECT_TRUE(KU_ExtractSessionData(QByteArray()).empty());
    // A start mark straight before its record: an empty session, not listed.
    EXPECT_TRUE(Scan({Constant(0, 0)}).empty());
}

TEST(KiroUltraSessions, ProcessingDropsEmptyAndOverlongSessionsAndIsIdempotent) {
    std::vector<KUSession> sessions = Scan({Constant(10, 3, 60, Stop2024), Constant(20, 4, 60, Stop2024 + 7200)});
    ASSERT_EQ(sessions.size(), 2u);
    sessions.push_back({});  // no readings
    KUSession overlong;
    overlong.Samples.assign(KUMaxPoints + 1, 1);
    overlong.Interval = 1;
    sessions.push_back(overlong);
    KUSession early = sessions[0];
    early.StopTime = 17999;
    sessions.push_back(early);

    ASSERT_TRUE(KU_ProcessSessionData(sessions, Levels(100, 100, 100)));
    ASSERT_EQ(sessions.size(), 3u);
    // Newest first; a stop clock below 18000 is 10 January 1970.
    EXPECT_EQ(sessions[0].PointCount, 20);
    EXPECT_EQ(sessions[1].PointCount, 10);
    EXPECT_EQ(sessions[2].StopTime, KUStopFallback);
    EXPECT_EQ(sessions[2].StartTime, KUStopFallback - 600);

    const std::vector<KUSession> once = sessions;
    ASSERT_TRUE(KU_ProcessSessionData(sessions, Levels(100, 100, 100)));
    ASSERT_EQ(sessions.size(), once.size());
    for (std::size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(sessions[i].Samples, once[i].Samples);
        EXPECT_EQ(sessions[i].AverageValues, once[i].AverageValues);
        EXPECT_EQ(sessions[i].StopTime, once[i].StopTime);
    }

    std::vector<KUSession> none{KUSession{}};
    EXPECT_FALSE(KU_ProcessSessionData(none, {}));
    EXPECT_TRUE(none.empty());
}

TEST(KiroUltraSessions, StelNeedsFifteenMinutesAtAMinuteOrLess) {
    struct Case {
        int points;
        quint16 interval;
        qint32 peakStel;
        bool stelValues;
    } const cases[]{
        {14, 60, KUNotComputed, false},  // 840 s
        {15, 60, 50, false},             // 900 s: the peak of the one window only
        {20, 60, 50, true},
        {60, 61, KUNotComputed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const KUSession s = Processed(Constant(c.points, 50, c.interval));
        EXPECT_EQ(s.PeakStel, c.peakStel);
        const int w = c.interval < 61 ? qRound(900.0 / c.interval) : c.points;
        for (int k = 0; k < c.points; ++k)
            EXPECT_EQ(s.StelValues[std::size_t(k)], c.stelValues && k >= w ? 50 : KUNotComputed) << k;
    }
}

TEST(KiroUltraSessions, TwaRunsOverEightHoursFromTheSecondHour) {
    Ring::Session two = Constant(120, 50);
    two.quarterHourSum = 400;
    const KUSession s = Processed(two, Levels(100, 100, 5));
    EXPECT_EQ(s.TwaValues[59], KUNotComputed);
    EXPECT_EQ(s.TwaValues[60], 6);    // 61 x 50 / 480
    EXPECT_EQ(s.TwaValues[119], 12);  // 6000 / 480 = 12.5, to the even 12
    EXPECT_TRUE(s.TwaAlarmFlag);
    EXPECT_EQ(s.Twa, 12);             // 400 / 32 = 12.5, to the even 12
    EXPECT_DOUBLE_EQ(s.Average, 50);  // 400 / 8 quarter-hours

    Ring::Session slow = Constant(10, 50, 901);
    const KUSession none = Processed(slow);
    EXPECT_EQ(none.Twa, KUNotComputed);
    EXPECT_EQ(none.Average, KUNotComputed);
    EXPECT_EQ(none.TwaValues, std::vector<qint32>(10, KUNotComputed));
}

TEST(KiroUltraSessions, AlarmsComeFromRawReadingsAndALevelOfNoughtIsNone) {
    Ring::Session s = Constant(4, 0);
    s.readings = {104, 20, -32767, 30};
    const KUSession ceiling = Processed(s, Levels(100, 0, 0));
    EXPECT_TRUE(ceiling.CeilingAlarmFlag);  // 104 > 100
    EXPECT_EQ(ceiling.Peak, 104);
    EXPECT_EQ(ceiling.Samples[2], KUReadingFloor);
    EXPECT_EQ(ceiling.AverageValues, (std::vector<qint32>{104, 62, -289, -209}));
    EXPECT_FALSE(Processed(s, Levels(0, 0, 0)).CeilingAlarmFlag);

    // The O2 model: above the high level (StelAlarm) or below the low one;
    // a reading raised to the floor (-99.0 %) lies below it.
    Ring::Session o2 = Constant(3, 209);
    KUHeaderData oxygen = Levels(195, 235, 0xFFFF);
    EXPECT_FALSE(Processed(o2, oxygen).CeilingAlarmFlag);
    o2.readings = {209, -32767, 209};
    EXPECT_TRUE(Processed(o2, oxygen).CeilingAlarmFlag);
    o2.readings = {209, 194, 209};
    EXPECT_TRUE(Processed(o2, oxygen).CeilingAlarmFlag);
    o2.readings = {236};
    EXPECT_TRUE(Processed(o2, oxygen).CeilingAlarmFlag);
}

TEST(KiroUltraSessions, TheListLineShowsNumberStartAndStop) {
    MonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", ""};
    KUSession s = Processed(Constant(60, 5));
    EXPECT_EQ(KU_SessionListLine(s, 0, 1), " 01   2023 Dec 31 23:00:00   2024 Jan 01 00:00:00");
    s.StelAlarmFlag = true;
    EXPECT_EQ(KU_SessionListLine(s, 11, 1).left(7), " *12   ");
}

}  // namespace
