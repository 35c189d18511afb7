/*
 * Applies the thinning and point-exclusion rules that the header states, one sample window or one
 * point at a time. IsPointExcluded decides in a fixed order. First come series that are never left
 * out, then leak-detection points by their 'L' letter. Then values that hold no reading, and last
 * the gas's fault letters. A fault letter counts only while the ExclusionSwitches member it points
 * to is on.
 */
#include "graphs/GraphDecimation.h"

#include <algorithm>
#include <span>

#include "core/AlarmSymbols.h"

namespace fenlor {

namespace {

// A sensor-fault letter and the switch that marks it.
struct FaultLetter {
    char letter;
    // A pointer to a member of ExclusionSwitches, read through `switches.*fault.shown`, so one
    // table can gate each letter by its own switch.
    bool ExclusionSwitches::*shown;
};

using S = ExclusionSwitches;

// The letters that leave a gas's points out, in test order; the last of
// each list does not count at the session's last sample.
std::span<const FaultLetter> FaultLettersOf(GraphGas gas) {
    static constexpr FaultLetter o2[] = {{'D', &S::temperature}, {'E', &S::missingSensor}};
    static constexpr FaultLetter lel[] = {{'I', &S::temperature},  {'J', &S::missingSensor}, {'M', &S::o2TooLowForLEL},
                                          {'K', &S::lelOverrange}, {'L', &S::lelDetection},  {'a', &S::deadBattery},
                                          {'b', &S::deadBatteryShutdown}};
    static constexpr FaultLetter tox1[] = {{'Q', &S::temperature}, {'R', &S::missingSensor}};
    static constexpr FaultLetter tox2[] = {{'V', &S::temperature}, {'W', &S::missingSensor}};
    static constexpr FaultLetter tox3[] = {{'j', &S::temperature}, {'k', &S::missingSensor}};
    switch (gas) {
    case GraphGas::O2: return o2;
    case GraphGas::LEL: return lel;
    case GraphGas::TOX1: return tox1;
    case GraphGas::TOX2: return tox2;
    case GraphGas::TOX3: return tox3;
    // HC, the Kiro Ultra and any other gas get an empty list, so no fault letter ever excludes
    // their points.
    default: return {};
    }
}

bool NeverExcluded(GraphGas gas, GraphSeries series) {
    if (series == GraphSeries::Temperature || series == GraphSeries::Battery || series == GraphSeries::TWAAlarmLine)
        return true;
    return gas == GraphGas::KiroUltra && (series == GraphSeries::Peak || series == GraphSeries::Average);
}

// A Kiro Ultra STEL or TWA of exactly -99.9 is its "none"; its other
// negative values are readings.
constexpr double KiroUltraNone = -99.9;

bool HasNoData(GraphGas gas, GraphSeries series, const PointToPlot& point) {
    // The Kiro Ultra skips the minimum and O2 rules below: for example -50 is plotted, -99.9 is
    // not.
    if (gas == GraphGas::KiroUltra) return point.value <= GraphNoReading || point.value == KiroUltraNone;
    // A minimum goes with its sample's peak.
    if (series == GraphSeries::Minimum && !IsGraphReading(point.peakValue)) return true;
    if (gas == GraphGas::O2 && series == GraphSeries::Peak && point.value >= 3000) return true;
    return !IsGraphReading(point.value);
}

bool HasFaultLetter(GraphGas gas, const PointToPlot& point, const ExclusionSwitches& switches) {
    std::span<const FaultLetter> letters = FaultLettersOf(gas);
    // Drops the list's last letter at the last sample: there an O2 point is left out for 'D' only,
    // never for 'E'.
    if (point.atLastSample && !letters.empty()) letters = letters.first(letters.size() - 1);
    return std::any_of(letters.begin(), letters.end(), [&](const FaultLetter& fault) {
        return switches.*fault.shown && point.letters.contains(QLatin1Char(fault.letter));
    });
}

}  // namespace

// Multiplies in 64 bits so large sessions cannot overflow: 50000 samples by 3 sets gives 150000,
// over 128000, so the graph is thinned.
bool GraphIsDecimated(int samples, int sets, qint64 limit) { return qint64(samples) * sets > limit; }

// Rounds up: 7 samples give (7 + 2) / 3 = 3 points.
int DecimatedPointCount(int samples) { return samples > 0 ? (samples + 2) / 3 : 0; }

SampleWindow DecimationWindow(int point, int samples) {
    // Point 3 of 7 samples gives 7 .. min(9, 7) = 7. The max with 1 keeps both ends at sample 1 or
    // later for point 0 or an empty session.
    const int last = std::min(3 * point, samples);
    return {std::max(3 * point - 2, 1), std::max(last, 1)};
}

ExclusionSwitches CurrentExclusionSwitches() {
    return {ShowTempAlarm,         ShowMissingSensorAlarm, ShowO2TooLowForLELAlarm,     ShowLELOverrangeAlarm,
            ShowLELDetectionAlarm, ShowDeadBatteryAlarm,   ShowDeadBatteryShutdownAlarm};
}

bool IsPointExcluded(GraphGas gas, GraphSeries series, const PointToPlot& point, const ExclusionSwitches& switches) {
    if (NeverExcluded(gas, series)) return false;
    // Leak-detection points ignore the switches and the no-data test: only the 'L' letter decides.
    if (series == GraphSeries::LeakDetection) return !point.letters.contains(QLatin1Char('L'));
    return HasNoData(gas, series, point) || HasFaultLetter(gas, point, switches);
}

}  // namespace fenlor
