#pragma once
#include <QRect>
#include <QSize>
#include <limits>
#include <vector>

namespace fenlor {

// The Y axis of a gas graph and the tiles of the graph window: pure rules.

// The readings a graph draws, lowest and highest; empty until one is added.
struct ReadingRange {
    double low = std::numeric_limits<double>::quiet_NaN();
    double high = std::numeric_limits<double>::quiet_NaN();

    bool empty() const { return low != low; }
    // Takes a finite value; anything else is no reading and is ignored.
    void add(double value);
    void add(const ReadingRange& other);
};

// Sensor codes of the Y axis scaling.
namespace AxisSensor {
enum : int { O2 = 0, LEL = 1, TOX1 = 2, TOX2 = 3, TOX3 = 4, HC = 5 };
}  // namespace AxisSensor

struct AxisScaleRequest {
    int sensor = AxisSensor::O2;
    bool highPoint = true;
    // The user's own axis; taken only when its maximum lies above its minimum.
    bool userDefined = false;
    double userMax = 0, userMin = 0;
    int userTicks = 0;
    double pad = 0.5;  // 0.1 for a toxic sensor marked for hundredths by its serial
    ReadingRange series;  // the gas's own series as drawn
    std::vector<ReadingRange> extensions;  // its temperature and battery series as drawn
    // The alarm levels in the series' units; NaN when the session has none.
    // The low one is O2's low level or another gas's Warning level.
    double alarmLow = std::numeric_limits<double>::quiet_NaN();
    double alarmHigh = std::numeric_limits<double>::quiet_NaN();
};

struct AxisScale {
    double max = 1;
    double min = 0;
    int ticks = 1;  // intervals; 0 draws none
};

// The axis of the highest point (the series and their extensions), of the
// alarm settings, or of the user. The alarm settings run from the low level
// (for a toxic gas, from the lowest reading where that is lower; without a
// low level, from the lowest reading) up to the high level. An end the
// request cannot give (no reading, no level) is taken from the highest
// point; nothing at all gives 0..1. The ends are padded outward by 5 % and
// the pad and rounded to whole numbers; an end that then leaves a reading
// drawn (series or extension), or a level the axis is scaled to, off the
// axis moves out to the whole number beyond it; and the range grows to a
// whole number of ticks. Only the user's own axis may leave readings off.
AxisScale ScaleGraphAxis(const AxisScaleRequest& request);

// Moves a whole-number bottom above the lowest reading drawn down to the
// whole number at or below it, and a top under the highest up to the whole
// number at or above it; an axis that holds them all is left as it is.
void HoldReadings(AxisScale& scale, const ReadingRange& drawn);

// The places of `count` tiles in an area, first tile first: one over the
// whole area; two one above the other; three or four two rows; five and six
// two rows of which the lower (and for six the upper too) holds three.
std::vector<QRect> SessionGraphSlots(int count, const QSize& area);

}  // namespace fenlor
