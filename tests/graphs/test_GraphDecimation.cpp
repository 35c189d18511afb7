// Which samples become graph points and which points a line leaves out, on
// synthetic series.
#include <gtest/gtest.h>

#include <vector>

#include "graphs/GraphDecimation.h"
#include "graphs/Vexa5Graphs.h"

using namespace fenlor;

namespace {

// The boundary case at each limit is the last sample count the chart takes as it is; one sample
// more turns decimation on. With no series to draw, even 65535 samples are not decimated.
TEST(Decimation, StartsAboveTheValuesTheChartTakes) {
    EXPECT_FALSE(GraphIsDecimated(32000, 4, MultiGasGraphValueLimit));
    EXPECT_TRUE(GraphIsDecimated(32001, 4, MultiGasGraphValueLimit));
    EXPECT_FALSE(GraphIsDecimated(6000, 1, KiroUltraGraphValueLimit));
    EXPECT_TRUE(GraphIsDecimated(6001, 1, KiroUltraGraphValueLimit));
    EXPECT_FALSE(GraphIsDecimated(65535, 0, MultiGasGraphValueLimit));
}

// Each point covers up to three samples and a partial last window still makes a point. The count
// is therefore samples divided by three, rounded up: 4 samples give 2 points, 30001 give 10001,
// and 0 gives 0.
TEST(Decimation, OnePointPerWindowOfThreeTheLastWindowIncluded) {
    for (const auto& [samples, points] : {std::pair{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {30000, 10000},
                                          {30001, 10001}, {30002, 10001}})
        EXPECT_EQ(DecimatedPointCount(samples), points) << samples;

    // Every sample belongs to exactly one point, in order.
    for (int samples : {1, 2, 3, 4, 5, 7, 8, 100}) {
        // This is the first sample the next window must start at. Samples are numbered from 1, so
        // it starts at 1.
        int next = 1;
        for (int p = 1; p <= DecimatedPointCount(samples); ++p) {
            const SampleWindow w = DecimationWindow(p, samples);
            EXPECT_EQ(w.first, next) << samples << " point " << p;
            // A window spans at most three samples, so its last index is no more than two past its
            // first.
            EXPECT_LE(w.last - w.first, 2);
            next = w.last + 1;
        }
        // Once every point has been walked, next must sit one past the final sample. That proves
        // no sample was skipped or counted twice.
        EXPECT_EQ(next, samples + 1) << samples;
    }
    // With 8 samples the third point's window is samples 7 and 8, so it ends on the last sample
    // rather than at 9.
    EXPECT_EQ(DecimationWindow(3, 8).last, 8);  // the point takes the time of its last sample
}

// Slot 0 holds a filler value, so sample i of the series sits at series[i], matching the 1-based
// windows.
std::vector<double> Series(std::initializer_list<double> values) {
    std::vector<double> series{0};  // 1-based
    series.insert(series.end(), values);
    return series;
}

// highest and lowest are the expected 1-based sample indexes, not values, within the window of the
// given point.
struct Extreme {
    std::vector<double> series;
    int point;
    int highest, lowest;
};

class WindowExtremes : public ::testing::TestWithParam<Extreme> {};

// No peak is hidden: the closing sample of a window counts like the others;
// of equal values the earliest sample; a no reading never wins.
TEST_P(WindowExtremes, PickTheSampleOfTheExtreme) {
    const Extreme& e = GetParam();
    // The filler at index 0 is not a sample, so it is left out of the count.
    const int n = int(e.series.size()) - 1;
    // This accessor hands HighestSample and LowestSample a sample by its 1-based index.
    const auto at = [&](int i) { return e.series[std::size_t(i)]; };
    const SampleWindow w = DecimationWindow(e.point, n);
    EXPECT_EQ(HighestSample(at, w), e.highest);
    EXPECT_EQ(LowestSample(at, w), e.lowest);
}

// Take the case {1, 2, 3, 4, 8} at point 2: the window is samples 4 and 5, the highest is sample 5
// (value 8) and the lowest is sample 4. In {None, None, 0} only sample 3 holds a reading, so it is
// both extremes. The -99 case expects sample 1 for both, as its own comment says there is no
// reading at all.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowExtremes,
    ::testing::Values(Extreme{Series({1, 1, 50, 1}), 1, 3, 1},                       // a peak at sample 3
                      Extreme{Series({5, 9, 9, 2}), 1, 2, 1},                        // the earlier of two
                      Extreme{Series({20.9, 19.5, GraphNoReading}), 1, 1, 2},        // none is not lowest
                      Extreme{Series({GraphNoReading, GraphNoReading, 0}), 1, 3, 3},
                      Extreme{Series({GraphNoReading, -99, GraphNoReading}), 1, 1, 1},  // no reading at all
                      Extreme{Series({1, 2, 3, 4, 8}), 2, 5, 4},                     // the last, partial window
                      Extreme{Series({1, 2, 3, 7}), 2, 4, 4}));

// ---- Exclusion ----------------------------------------------------------------------------

struct Exclusion {
    // name labels the generated test. value and peak are the point's own reading and its peak,
    // letters are the status letters logged with it, and last marks the session's last sample.
    const char* name;
    GraphGas gas;
    GraphSeries series;
    double value, peak;
    const char* letters;
    bool last;
    bool excluded;
};

// Only the name is printed, so a failure names its table row.
void PrintTo(const Exclusion& e, std::ostream* os) { *os << e.name; }

class PointExclusion : public ::testing::TestWithParam<Exclusion> {};

TEST_P(PointExclusion, FollowsTheNoDataTestAndTheLetterTable) {
    const Exclusion& e = GetParam();
    // The fields are brace-initialised in the order value, peak, status letters, last sample.
    const PointToPlot point{e.value, e.peak, QString::fromLatin1(e.letters), e.last};
    // Default switches are used here. Under them the letter rows in the table exclude their
    // points; the separate test below turns some of these switches off.
    EXPECT_EQ(IsPointExcluded(e.gas, e.series, point, ExclusionSwitches()), e.excluded);
}

using G = GraphGas;
using S = GraphSeries;
// This is a short alias so the table rows stay on one line.
constexpr double None = GraphNoReading;

INSTANTIATE_TEST_SUITE_P(
    Cases, PointExclusion,
    ::testing::Values(
        Exclusion{"O2PeakAt3000", G::O2, S::Peak, 3000, 0, "", false, true},
        Exclusion{"O2PeakBelow3000", G::O2, S::Peak, 2999.9, 0, "", false, false},
        Exclusion{"O2PeakNone", G::O2, S::Peak, None, 0, "", false, true},
        Exclusion{"O2MaxAtMinus99", G::O2, S::Maximum, -99, 0, "", false, true},
        Exclusion{"O2MaxAboveMinus99", G::O2, S::Maximum, -98.9, 0, "", false, false},
        Exclusion{"LELMinFollowsItsPeak", G::LEL, S::Minimum, 5, -99.9, "", false, true},
        Exclusion{"LELMinWithAPeak", G::LEL, S::Minimum, 5, 12, "", false, false},
        Exclusion{"LELMinNoneItself", G::LEL, S::Minimum, None, 12, "", false, true},
        Exclusion{"TOX1MissingSensor", G::TOX1, S::Peak, 3, 3, "zR", false, true},
        Exclusion{"TOX1MissingSensorAtTheLastSample", G::TOX1, S::STEL, 3, 3, "zR", true, false},
        Exclusion{"TOX1TemperatureAtTheLastSample", G::TOX1, S::TWA, 3, 3, "Q", true, true},
        Exclusion{"TOX1OtherGasLetter", G::TOX1, S::Average, 3, 3, "VWjk", false, false},
        Exclusion{"TOX3LowerCaseOnly", G::TOX3, S::Peak, 3, 3, "JK", false, false},
        Exclusion{"TOX3LowerCase", G::TOX3, S::Peak, 3, 3, "k", false, true},
        Exclusion{"LELDeadBattery", G::LEL, S::Peak, 3, 3, "a", false, true},
        Exclusion{"LELUpperCaseA", G::LEL, S::Peak, 3, 3, "AB", false, false},
        Exclusion{"LELShutdownAtTheLastSample", G::LEL, S::Average, 3, 3, "b", true, false},
        Exclusion{"LELLeakOnItsPeak", G::LEL, S::Peak, 3, 3, "L", false, true},
        Exclusion{"HCHasNoLetters", G::HC, S::Peak, 30, 30, "IJMKLab", false, false},
        Exclusion{"HCNone", G::HC, S::Average, None, 0, "", false, true},
        Exclusion{"LeakShownWhereDetected", G::LEL, S::LeakDetection, 3, 3, "zL", false, false},
        Exclusion{"LeakHiddenElsewhere", G::LEL, S::LeakDetection, 3, 3, "z", false, true},
        Exclusion{"TemperatureNever", G::O2, S::Temperature, None, None, "DE", false, false},
        Exclusion{"BatteryNever", G::LEL, S::Battery, None, None, "ab", false, false},
        Exclusion{"TWALineNever", G::TOX2, S::TWAAlarmLine, None, None, "VW", false, false},
        Exclusion{"KiroUltraPeakNever", G::KiroUltra, S::Peak, None, None, "", false, false},
        Exclusion{"KiroUltraSTELNone", G::KiroUltra, S::STEL, -99.9, 0, "", false, true},
        Exclusion{"KiroUltraSTELNegative", G::KiroUltra, S::STEL, -99.8, 0, "", false, false},
        Exclusion{"KiroUltraTWABelow", G::KiroUltra, S::TWA, -100, 0, "", false, false}),
    [](const ::testing::TestParamInfo<Exclusion>& info) { return info.param.name; });

// Each letter test has its own switch. Turning it off lets a point with that letter through.
TEST(PointExclusion, ASwitchedOffLetterIsPlotted) {
    ExclusionSwitches switches;
    switches.missingSensor = false;
    EXPECT_FALSE(IsPointExcluded(G::TOX1, S::Peak, {3, 3, "R", false}, switches));
    // lelDetection is the switch behind the "L" letter on an LEL peak, which the table above
    // excludes by default.
    switches.lelDetection = false;
    EXPECT_FALSE(IsPointExcluded(G::LEL, S::Peak, {3, 3, "L", false}, switches));
    // The leak-detection series itself does not depend on the switch.
    EXPECT_FALSE(IsPointExcluded(G::LEL, S::LeakDetection, {3, 3, "L", false}, switches));
}

}  // namespace
