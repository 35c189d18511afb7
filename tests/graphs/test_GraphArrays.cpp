// The shared helpers of the graph series: extremes, times of day, labels and
// the temperature and battery word.
#include <gtest/gtest.h>

#include "graphs/Vexa5Graphs.h"
#include "support/QtPrinters.h"

using namespace fenlor;

namespace {

// A value of -99 counts as no reading while -98.9 still counts, and GraphNoReading leaves the
// other value standing. The reset puts each minimum at GraphExtremeUnset and each maximum at its
// negation, so the first reading replaces both.
TEST(GraphExtremes, OnlyReadingsMoveThem) {
    EXPECT_EQ(MinOfValid(5, GraphExtremeUnset), 5);
    EXPECT_EQ(MinOfValid(-98.9, 5), -98.9);
    EXPECT_EQ(MinOfValid(-99, 5), 5);
    EXPECT_EQ(MinOfValid(GraphNoReading, 5), 5);
    EXPECT_EQ(MaxOfValid(3, -GraphExtremeUnset), 3);
    EXPECT_EQ(MaxOfValid(2, 3), 3);
    GraphArrays a;
    a.GraphTOX2PeakMin = 1;
    a.GraphBatteryMax = 9;
    ResetGraphMinMax(a);
    EXPECT_EQ(a.GraphTOX2PeakMin, GraphExtremeUnset);
    EXPECT_EQ(a.GraphBatteryMax, -GraphExtremeUnset);
}

// Sizes the arrays before the times, and builds the times before the labels, since the labels are
// spread between the first and last sample times. Element 0 of the times stays 0; the points run
// from 1 to n.
GraphArrays TimedPoints(int n, qint64 stop, qint64 interval, bool lastAtStop = false, int rows = 0) {
    GraphArrays a;
    SizeGraphPointArrays(a, n);
    BuildGraphSampleTimes(a, stop, interval, rows, lastAtStop);
    BuildGraphTimeLabels(a, interval);
    return a;
}

TEST(GraphTimes, ASessionOverMidnightWrapsAndItsLabelsSpanItsPoints) {
    // Stopped at 00:01:00 after four minutes of one-minute points.
    const GraphArrays a = TimedPoints(4, 60, 60);
    // With stop 60 and interval 60, the first point lies four intervals back at -180, which wraps
    // to 86220. The six labels step (86400 - 86220) / 5 = 36 seconds.
    EXPECT_EQ(a.GraphSampleTime, (std::vector<qint32>{0, 86220, 86280, 86340, 0}));
    EXPECT_EQ(a.GraphTimeLabels[1], "23:57:00");
    EXPECT_EQ(a.GraphTimeLabels[2], "23:57:36");
    EXPECT_EQ(a.GraphTimeLabels[5], "23:59:24");
    EXPECT_EQ(a.GraphTimeLabels[6], "00:00:00");

    // With lastAtStop the last point sits on the stop time itself, not one interval before it.
    const GraphArrays atStop = TimedPoints(3, 3600, 1800, true);
    EXPECT_EQ(atStop.GraphSampleTime, (std::vector<qint32>{0, 0, 1800, 3600}));
    EXPECT_EQ(atStop.GraphTimeLabels[6], "01:00:00");
}

// A table row past the points (the closing record a Vexa 5 session keeps
// as its last row) still takes its interval: each point keeps its row's time.
TEST(GraphTimes, PointsKeepTheTimesOfTheirTableRows) {
    // Four rows reach back 4 × 60 from 3600 to 3360, though only three points are kept.
    const GraphArrays a = TimedPoints(3, 3600, 60, false, 4);
    EXPECT_EQ(a.GraphSampleTime, (std::vector<qint32>{0, 3360, 3420, 3480}));
    EXPECT_EQ(a.GraphTimeLabels[6], "00:58:00");
    // With lastAtStop, three rows reach back two intervals: 3600 - 120 = 3480.
    const GraphArrays atStop = TimedPoints(2, 3600, 60, true, 3);
    EXPECT_EQ(atStop.GraphSampleTime, (std::vector<qint32>{0, 3480, 3540}));
}

TEST(GraphTimes, EvenlySpacedLabelsEndOnTheLastPoint) {
    // Ten points an hour apart from 08:00: label 5 is four fifths of the way.
    const GraphArrays a = TimedPoints(10, 18 * 3600, 3600);
    // The first point is 18:00 less ten hours, 08:00, and the last is 17:00. The labels step 9 h /
    // 5 = 1 h 48 min, so label 3 is 08:00 plus two steps, 11:36.
    EXPECT_EQ(a.GraphTimeLabels[1], "08:00:00");
    EXPECT_EQ(a.GraphTimeLabels[3], "11:36:00");
    EXPECT_EQ(a.GraphTimeLabels[5], "15:12:00");
    EXPECT_EQ(a.GraphTimeLabels[6], "17:00:00");
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(a.GraphTimeLabels[std::size_t(k)].size(), 8) << k;
}

TEST(GraphTimes, NonsenseIntervalsStillGiveTimesOfTheDay) {
    // Zero, negative and oversized intervals must still put every sample inside one day and keep
    // every label in hh:mm:ss form.
    for (qint64 interval : {qint64(0), qint64(-60), qint64(65535), qint64(2147483647)}) {
        const GraphArrays a = TimedPoints(10000, 86399, interval);
        for (qint32 t : a.GraphSampleTime) {
            EXPECT_GE(t, 0) << interval;
            EXPECT_LT(t, 86400) << interval;
        }
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(a.GraphTimeLabels[std::size_t(k)].size(), 8) << interval;
    }
    // No points give empty labels; one point at stop 60 with interval 60 falls at midnight.
    EXPECT_TRUE(TimedPoints(0, 0, 60).GraphTimeLabels[1].isEmpty());
    EXPECT_EQ(TimedPoints(1, 60, 60).GraphTimeLabels[6], "00:00:00");
}

// Celsius is (F - 32) × 5 / 9 to one decimal, so 72.0 gives 22.2 and -10.0 gives -23.3.
struct Word {
    qint32 word;
    const char* fahrenheit;
    const char* celsius;
    const char* battery;
};

class TempAndBatteryWord : public ::testing::TestWithParam<Word> {};

TEST_P(TempAndBatteryWord, GivesTheTextsOfOneDecimal) {
    GraphArrays a;
    SizeGraphPointArrays(a, 1);
    ResetGraphMinMax(a);
    SetGraphTempAndBattery(a, 1, GetParam().word);
    EXPECT_EQ(a.GraphTempF[1], GetParam().fahrenheit);
    EXPECT_EQ(a.GraphTempC[1], GetParam().celsius);
    EXPECT_EQ(a.GraphBattery[1], GetParam().battery);
    // After the reset, the one point set makes its battery value both the minimum and the maximum.
    EXPECT_EQ(a.GraphBatteryMin, a.GraphBattery[1].toDouble());
    EXPECT_EQ(a.GraphBatteryMax, a.GraphBattery[1].toDouble());
}

INSTANTIATE_TEST_SUITE_P(Words, TempAndBatteryWord,
                         ::testing::Values(Word{0x7B00, "0.0", "-17.8", "12.3"}, Word{0x80F6, "-10.0", "-23.3", "0.0"},
                                           Word{0x2A48, "72.0", "22.2", "4.2"}, Word{0xFFFF, "-1.0", "-18.3", "12.7"},
                                           Word{0x0020, "32.0", "0.0", "0.0"}));

}  // namespace
