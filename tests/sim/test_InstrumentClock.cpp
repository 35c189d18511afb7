// The clock of a simulated infrared instrument that keeps time: it runs on
// from the bytes last written, over the ends of minutes, days, months and
// years, with the weekday and the model's order of the date fields.
#include <gtest/gtest.h>

#include "sim/lib/InstrumentClock.h"

using namespace fenlor::sim;

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int value : values) bytes.append(char(value));
    return bytes;
}

struct RunCase {
    const char* name;
    DateOrder order;
    QByteArray set;
    qint64 elapsedMs;
    QByteArray shown;
};

class ClockRun : public ::testing::TestWithParam<RunCase> {};

}  // namespace

TEST_P(ClockRun, ShowsTheTimeSinceItWasSet) {
    const RunCase& c = GetParam();
    EXPECT_EQ(ClockRunOn(c.set, c.order, c.elapsedMs).toHex(' '), c.shown.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClockRun,
    ::testing::Values(
        // Tuesday 31 December 2024 23:59:50, 15 s on: Wednesday 1 January 2025.
        RunCase{"IntoANewYear", DateOrder::DayMonthWeekday, Bytes({50, 59, 23, 31, 12, 3, 24}), 15000,
                Bytes({5, 0, 0, 1, 1, 4, 25})},
        // The Halvex 3 puts the weekday first: Wednesday 28 February 2024 on to the leap day.
        RunCase{"ToALeapDay", DateOrder::WeekdayDayMonth, Bytes({58, 59, 23, 4, 28, 2, 24}), 2500,
                Bytes({0, 0, 0, 5, 29, 2, 24})},
        // Friday 31 December 1999 on to Saturday 1 January 2000.
        RunCase{"OutOfTheNineties", DateOrder::DayMonthWeekday, Bytes({59, 59, 23, 31, 12, 6, 99}), 1000,
                Bytes({0, 0, 0, 1, 1, 7, 0})},
        // A clock written with month 0 holds no time: it stands as written.
        RunCase{"MonthZeroStandsStill", DateOrder::DayMonthWeekday, Bytes({10, 30, 14, 15, 0, 2, 26}), 60000,
                Bytes({10, 30, 14, 15, 0, 2, 26})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InstrumentClockTest, BytesOfATimeReadBackAsThatTime) {
    const QDateTime time(QDate(2026, 12, 15), QTime(18, 40, 7));
    for (const DateOrder order : {DateOrder::DayMonthWeekday, DateOrder::WeekdayDayMonth})
        EXPECT_EQ(ClockTime(ClockBytes(time, order), order), time);
    EXPECT_FALSE(ClockTime(Bytes({0, 0, 25, 1, 1, 1, 26}), DateOrder::DayMonthWeekday));
}
