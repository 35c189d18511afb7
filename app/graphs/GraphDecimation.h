#pragma once
#include <QString>
#include <QtGlobal>

#include "graphs/Vexa5Graphs.h"

namespace fenlor {

// Which samples of a session become graph points, and which points a line
// leaves out. Pure rules: the drawing of each graph applies them point by
// point to the series it shows.

// ---- Decimation ------------------------------------------------------------------

// The most values (points x data sets) a graph hands to its chart before it
// is thinned.
constexpr qint64 MultiGasGraphValueLimit = 128000;
constexpr qint64 KiroUltraGraphValueLimit = 6000;

bool GraphIsDecimated(int samples, int sets, qint64 limit);

// A thinned graph takes one point from every window of three samples, the
// last window taking what is left (one or two samples), so every sample is
// seen by exactly one point.
int DecimatedPointCount(int samples);

// The samples of decimated point `point` (1-based): 3p-2 .. min(3p, n). The
// point stands at the time of its last sample.
struct SampleWindow {
    int first = 1;
    int last = 1;
};
SampleWindow DecimationWindow(int point, int samples);

// The sample of the window whose reading is the highest (lowest); of equal
// readings the earliest. Values that are no reading (at or below -99) never
// win; a window without a reading gives its first sample, which holds none.
// `valueAt(sample)` reads the series.
template <class ValueAt, class Better>
int ExtremeSample(const ValueAt& valueAt, SampleWindow window, const Better& better) {
    int best = window.first;
    bool found = false;
    double bestValue = 0;
    for (int i = window.first; i <= window.last; ++i) {
        const double value = valueAt(i);
        if (IsGraphReading(value) && (!found || better(value, bestValue))) {
            best = i;
            bestValue = value;
            found = true;
        }
    }
    return best;
}

template <class ValueAt>
int HighestSample(const ValueAt& valueAt, SampleWindow window) {
    return ExtremeSample(valueAt, window, [](double a, double b) { return a > b; });
}

template <class ValueAt>
int LowestSample(const ValueAt& valueAt, SampleWindow window) {
    return ExtremeSample(valueAt, window, [](double a, double b) { return a < b; });
}

// ---- Point exclusion ---------------------------------------------------------------

enum class GraphGas { O2, LEL, HC, TOX1, TOX2, TOX3, KiroUltra };

enum class GraphSeries {
    Peak,          // for O2 its lowest reading
    Maximum,       // O2 only
    Minimum,       // LEL and TOX
    Average,
    STEL,
    TWA,
    TWAAlarmLine,  // the constant TWA level
    Temperature,
    Battery,
    LeakDetection  // LEL only: the peak at samples that detected a leak
};

// The alarm-symbol switches that leave points out of the lines.
struct ExclusionSwitches {
    bool temperature = true;
    bool missingSensor = true;
    bool o2TooLowForLEL = true;
    bool lelOverrange = true;
    bool lelDetection = true;
    bool deadBattery = true;
    bool deadBatteryShutdown = true;
};

// The switches as the user set them.
ExclusionSwitches CurrentExclusionSwitches();

// One point about to be plotted.
struct PointToPlot {
    double value = 0;       // the series' own value (HC: before any by-volume division)
    double peakValue = 0;   // the gas's peak series at the same sample
    QString letters;        // alarm letters of that sample
    bool atLastSample = false;  // the drawing stands at the session's last sample
};

// True when the point is left out of its line: no reading (an O2 peak also
// at 3000 or more, a minimum also when its sample's peak is none, a Kiro
// Ultra STEL or TWA only at exactly -99.9 or none), no leak at a
// leak-detection point, or a sensor-fault letter of the gas whose switch is
// on. The last letter of each gas's list does not count at the session's
// last sample. Temperature, battery, the TWA alarm line and the Kiro Ultra's
// peak and average are never left out.
bool IsPointExcluded(GraphGas gas, GraphSeries series, const PointToPlot& point, const ExclusionSwitches& switches);

}  // namespace fenlor
