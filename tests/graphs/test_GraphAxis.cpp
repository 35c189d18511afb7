// The Y axis of a gas graph and the tiles of the graph window.
#include <cmath>
#include <limits>

#include "GraphWindowFixture.h"
#include "graphs/GraphScaling.h"
#include "graphs/frmKIROGraph.h"

using namespace fenlor;
namespace Logged = test::Logged;

namespace {

constexpr double None = std::numeric_limits<double>::quiet_NaN();

ReadingRange Range(double low, double high) {
    ReadingRange range;
    range.add(low);
    range.add(high);
    return range;
}

struct AxisCase {
    const char* what;
    AxisScaleRequest request;
    double min, max;
    int ticks;
};

AxisScaleRequest Request(int sensor, ReadingRange series, bool highPoint = true) {
    AxisScaleRequest r;
    r.sensor = sensor;
    r.highPoint = highPoint;
    r.series = series;
    return r;
}

AxisScaleRequest UserDefined(AxisScaleRequest r, double max, double min, int ticks) {
    r.userDefined = true;
    r.userMax = max;
    r.userMin = min;
    r.userTicks = ticks;
    return r;
}

AxisScaleRequest Extended(AxisScaleRequest r, ReadingRange extension) {
    r.extensions.push_back(extension);
    return r;
}

AxisScaleRequest Alarms(AxisScaleRequest r, double low, double high) {
    r.alarmLow = low;
    r.alarmHigh = high;
    return r;
}

// A toxic sensor marked for hundredths, padded by 0.1.
AxisScaleRequest Hundredths(AxisScaleRequest r) {
    r.pad = 0.1;
    return r;
}

class AxisScaling : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisScaling, GivesTheRangeAndTicks) {
    const AxisScale scale = ScaleGraphAxis(GetParam().request);
    EXPECT_EQ(scale.min, GetParam().min);
    EXPECT_EQ(scale.max, GetParam().max);
    EXPECT_EQ(scale.ticks, GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AxisScaling,
    ::testing::Values(
        // 19.5..20.9 % rounds out to 19..21, pads to 18..23: five ticks, no growth.
        AxisCase{"O2 highest point", Request(AxisSensor::O2, Range(19.5, 20.9)), 18, 23, 5},
        // Padded ranges of 23 and 24 both grow to 30: 10 and 15 ticks.
        AxisCase{"range 23", Request(AxisSensor::TOX1, Range(0, 21)), 0, 30, 10},
        AxisCase{"range 24", Request(AxisSensor::TOX1, Range(0, 22)), 0, 30, 15},
        AxisCase{"flat zero", Request(AxisSensor::TOX2, Range(0, 0)), 0, 1, 1},
        AxisCase{"no reading at all", Request(AxisSensor::TOX1, Range(None, None)), 0, 1, 1},
        AxisCase{"no reading, alarm settings", Request(AxisSensor::LEL, Range(None, None), false), 0, 1, 1},
        // Negative readings pad outward too.
        AxisCase{"below zero", Request(AxisSensor::TOX1, Range(-10, -5)), -11, -1, 5},
        AxisCase{"user's own", UserDefined(Request(AxisSensor::O2, Range(19.5, 20.9)), 50, 0, 5), 0, 50, 5},
        AxisCase{"user's without ticks", UserDefined(Request(AxisSensor::O2, Range(19.5, 20.9)), 50, 0, 0), 0, 50, 0},
        AxisCase{"user's 5 and 5: highest point",
                 UserDefined(Request(AxisSensor::O2, Range(19.5, 20.9)), 5, 5, 10), 18, 23, 5},
        AxisCase{"temperature widens", Extended(Request(AxisSensor::O2, Range(19.5, 20.9)), Range(68, 72)), 18, 78, 15},
        AxisCase{"O2 alarm settings", Alarms(Request(AxisSensor::O2, Range(19.5, 20.9), false), 19.5, 23.5), 18, 28, 5},
        AxisCase{"TOX alarm settings", Alarms(Request(AxisSensor::TOX1, Range(0, 3), false), None, 35), 0, 45, 15},
        AxisCase{"TOX alarm settings without a level",
                 Alarms(Request(AxisSensor::TOX1, Range(0, 21), false), None, None), 0, 30, 10},
        // Padded and rounded, a range just under a whole number rounds up
        // past its lowest reading; the bottom then goes to the whole number
        // below it.
        AxisCase{"hundredths just under one", Hundredths(Request(AxisSensor::TOX1, Range(0.96, 0.99))), 0, 2, 2},
        AxisCase{"hundredths just under five", Hundredths(Request(AxisSensor::TOX2, Range(4.96, 4.99))), 4, 6, 2},
        AxisCase{"a half-pad range just under five", Request(AxisSensor::TOX1, Range(4.96, 4.99)), 4, 6, 2},
        // The top rounds down under the highest reading: up to the next whole.
        AxisCase{"hundredths just over one", Hundredths(Request(AxisSensor::TOX3, Range(0.5, 1.04))), 0, 2, 2},
        AxisCase{"hundredths held by the rounding alone", Hundredths(Request(AxisSensor::TOX1, Range(0.5, 0.99))),
                 0, 1, 1},
        AxisCase{"hundredths, a flat line", Hundredths(Request(AxisSensor::TOX1, Range(4.98, 4.98))), 4, 6, 2},
        AxisCase{"hundredths, a single point", Hundredths(Request(AxisSensor::TOX1, Range(0.97, 0.97))), 0, 2, 2},
        AxisCase{"tenths just under five", Request(AxisSensor::TOX1, Range(4.7, 4.9)), 4, 6, 2},
        // A Celsius temperature just under zero beside a hundredths gas.
        AxisCase{"below zero, hundredths",
                 Extended(Hundredths(Request(AxisSensor::TOX1, Range(0.5, 0.9))), Range(-0.3, 0.2)), -1, 1, 2},
        AxisCase{"negative temperatures widen O2",
                 Extended(Request(AxisSensor::O2, Range(19.5, 20.9)), Range(-12.3, 5)), -14, 31, 15},
        // The alarm settings' axis holds the readings past the levels.
        AxisCase{"O2 below its low alarm", Alarms(Request(AxisSensor::O2, Range(16, 20.9), false), 19.5, 23.5), 16, 26,
                 5},
        AxisCase{"TOX above its ceiling", Alarms(Request(AxisSensor::TOX1, Range(0, 60), false), None, 35), 0, 60, 20},
        AxisCase{"LEL above its alarm", Alarms(Request(AxisSensor::LEL, Range(0, 24.5), false), None, 10), 0, 30, 15},
        AxisCase{"temperature beside alarm settings",
                 Extended(Alarms(Request(AxisSensor::TOX1, Range(0, 3), false), None, 35), Range(-20.5, 72)), -21, 79,
                 20},
        // The alarm settings of a gas with a Warning level run from it,
        // whether the readings lie above it or below.
        AxisCase{"PH3 above its Warning", Alarms(Request(AxisSensor::TOX1, Range(5, 5), false), 3.5, 20), 2, 22, 10},
        AxisCase{"H2S above its Danger", Alarms(Request(AxisSensor::TOX2, Range(50, 50), false), 10, 20), 9, 54, 15},
        AxisCase{"LEL % above its Warning", Alarms(Request(AxisSensor::TOX1, Range(99, 100), false), 10, 20), 9, 109,
                 20},
        AxisCase{"CO above its Warning", Alarms(Request(AxisSensor::TOX1, Range(996, 999), false), 35, 200), 32, 1022,
                 30},
        AxisCase{"H2S below its Warning", Alarms(Request(AxisSensor::TOX2, Range(2, 50), false), 10, 20), 1, 61, 15},
        AxisCase{"a combustible gas above its Warning", Alarms(Request(AxisSensor::LEL, Range(50, 60), false), 10, 20),
                 9, 69, 15},
        AxisCase{"a combustible gas below its Warning", Alarms(Request(AxisSensor::LEL, Range(0, 5), false), 10, 20),
                 0, 30, 10},
        // O2's low level rounds down, so that its line stands clear of the
        // axis's foot.
        AxisCase{"O2 low alarm at 17", Alarms(Request(AxisSensor::O2, Range(20.9, 20.9), false), 17, 23.5), 15, 35, 10},
        // A ceiling that the rounding of the hundredths' pad would leave off.
        AxisCase{"hundredths ceiling above the readings",
                 Alarms(Hundredths(Request(AxisSensor::TOX1, Range(0, 0.2), false)), None, 1.3), 0, 2, 2}),
    [](const auto& info) {
        std::string name;
        for (const char c : std::string(info.param.what))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        return name;
    });

// Over every range of hundredths around the whole numbers of -3..6, in both
// modes and with both pads, the axis holds the lowest and the highest
// reading, and a temperature drawn beside them.
TEST(AxisScalingTest, EveryRangeIsHeld) {
    int checked = 0;
    for (int low = -300; low <= 600; ++low)
        for (const int span : {0, 1, 3, 4, 7, 10, 33, 55, 104}) {
            const ReadingRange readings = Range(low / 100.0, (low + span) / 100.0);
            for (const int sensor : {AxisSensor::O2, AxisSensor::LEL, AxisSensor::TOX1, AxisSensor::HC})
                for (const double pad : {0.1, 0.5})
                    for (const bool highPoint : {true, false}) {
                        AxisScaleRequest r = Alarms(Request(sensor, readings, highPoint), 1, 2);
                        r.pad = pad;
                        if (span == 7) r.extensions = {Range(-low / 100.0, 0.01)};
                        ReadingRange drawn = readings;
                        for (const ReadingRange& extension : r.extensions) drawn.add(extension);
                        const AxisScale scale = ScaleGraphAxis(r);
                        ASSERT_LE(scale.min, drawn.low) << sensor << " " << pad << " " << highPoint << " " << low;
                        ASSERT_GE(scale.max, drawn.high) << sensor << " " << pad << " " << highPoint << " " << low;
                        ASSERT_LT(scale.min, scale.max);
                        ++checked;
                    }
        }
    EXPECT_GT(checked, 100000);
}

// The Kiro Ultra's axis holds what its alarm level or its rounding would
// leave off: readings past the ceiling, just under a whole number, below
// zero; and a ceiling under every reading.
TEST(KiroAxisTest, HoldsEveryReadingAndItsCeiling) {
    struct Case {
        const char* what;
        bool highPoint;
        ReadingRange drawn;
        double alarmMax;
        double min, max;
        int ticks;
    };
    const Case cases[] = {
        {"readings past the ceiling", false, Range(0, 80), 50, 0, 80, 20},
        {"just under zero", true, Range(-10.4, 5), None, -11, 9, 10},
        {"flat just under five", true, Range(4.96, 4.96), None, 4, 9, 5},
        {"readings above the ceiling", false, Range(60, 80), 35, 33, 93, 15},
    };
    for (const Case& c : cases) {
        KiroAxisRequest request;
        request.highPoint = c.highPoint;
        request.drawn = c.drawn;
        request.alarmMax = c.alarmMax;
        const AxisScale scale = KiroGraphAxis(request);
        EXPECT_EQ(scale.min, c.min) << c.what;
        EXPECT_EQ(scale.max, c.max) << c.what;
        EXPECT_EQ(scale.ticks, c.ticks) << c.what;
    }
    for (int low = -300; low <= 600; ++low)
        for (const bool highPoint : {true, false}) {
            KiroAxisRequest request;
            request.highPoint = highPoint;
            request.drawn = Range(low / 100.0, low / 100.0 + 0.37);
            request.alarmMax = 1;
            const AxisScale scale = KiroGraphAxis(request);
            ASSERT_LE(scale.min, request.drawn.low) << low;
            ASSERT_GE(scale.max, request.drawn.high) << low;
        }
}

TEST(AxisScalingTest, HugeReadingsGiveAFiniteAxis) {
    const AxisScale scale = ScaleGraphAxis(Request(AxisSensor::TOX1, Range(-2e9, 2e9)));
    EXPECT_TRUE(std::isfinite(scale.min));
    EXPECT_TRUE(std::isfinite(scale.max));
    EXPECT_LT(scale.min, -2e9);
    EXPECT_GT(scale.max, 2e9);
}

TEST(SessionGraphSlotsTest, FillTheAreaInTheirRows) {
    const QSize area(900, 600);
    EXPECT_EQ(SessionGraphSlots(1, area), std::vector<QRect>{QRect(0, 0, 900, 600)});
    EXPECT_EQ(SessionGraphSlots(2, area), (std::vector<QRect>{QRect(0, 0, 900, 300), QRect(0, 300, 900, 300)}));
    EXPECT_EQ(SessionGraphSlots(4, area)[3], QRect(450, 300, 450, 300));
    EXPECT_EQ(SessionGraphSlots(5, area)[4], QRect(600, 300, 300, 300));
    EXPECT_EQ(SessionGraphSlots(6, area)[2], QRect(600, 0, 300, 300));
    EXPECT_TRUE(SessionGraphSlots(0, area).empty());
    EXPECT_TRUE(SessionGraphSlots(7, area).empty());
}

// Where a third is not a whole pixel, each tile still ends where the next begins.
TEST(SessionGraphSlotsTest, NeighboursMeetWithoutOverlapOrGap) {
    const QSize area(800, 571);
    for (int count = 1; count <= 6; ++count) {
        const std::vector<QRect> tiles = SessionGraphSlots(count, area);
        int covered = 0;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            covered += tiles[i].width() * tiles[i].height();
            for (std::size_t j = i + 1; j < tiles.size(); ++j)
                EXPECT_FALSE(tiles[i].intersects(tiles[j])) << count << ": " << i << ", " << j;
        }
        EXPECT_EQ(covered, area.width() * area.height()) << count;
    }
}

// A user-defined pair read from the settings file that cannot be an axis
// gives way to the highest point.
class UserAxisFromTheFile : public test::GraphWindowTest {};

TEST_F(UserAxisFromTheFile, AMaximumNotAboveTheMinimumFallsBackToTheHighestPoint) {
    SaveOptions([](GraphOptionsRecord& o) {
        o.HighPoint = false;
        o.UserDefined = true;
        o.O2GraphMax = 5;
        o.O2GraphMin = 5;
        o.TOX1GraphMax = 40;
        o.TOX1GraphMin = 10;
        o.TOX1GraphTickInterval = 6;
    });
    std::vector<HVX3VLDataloggerRecord> records = test::RampRecords(15);
    for (std::size_t i = 0; i < records.size(); ++i) records[i].O2Max = i % 2 ? 195 : 209;
    LoadSession(VexaLiteModel, Logged::O2 | Logged::TOX1, records);
    GraphOptions = DefaultGraphOptions();  // the window reads the file
    frmVexaLiteGraphs& window = Open();
    const ChartScene& o2 = Chart(window, "O2")->drawnScene();
    EXPECT_EQ(o2.yMin, 18);
    EXPECT_EQ(o2.yMax, 23);
    EXPECT_EQ(o2.yTicks, 5);
    const ChartScene& tox1 = Chart(window, "TOX1")->drawnScene();
    EXPECT_EQ(tox1.yMin, 10);
    EXPECT_EQ(tox1.yMax, 40);
    EXPECT_EQ(tox1.yTicks, 6);
}

}  // namespace
