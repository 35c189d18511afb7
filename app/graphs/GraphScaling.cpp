#include "graphs/GraphScaling.h"

#include <algorithm>
#include <cmath>

namespace fenlor {

namespace {

// Whole numbers as the axis rules round: an exact half to the even neighbour.
double RoundEven(double value) { return std::nearbyint(value); }

bool Known(double value) { return !std::isnan(value); }

// The axis ends of the highest point: the gas's readings (O2 and LEL on
// whole units), widened to its temperature and battery readings.
std::pair<double, double> HighPointEnds(const AxisScaleRequest& r) {
    double min = r.series.low, max = r.series.high;
    if (!r.series.empty() && (r.sensor == AxisSensor::O2 || r.sensor == AxisSensor::LEL)) {
        min = RoundEven(min - r.pad);
        max = RoundEven(max + r.pad);
    }
    for (const ReadingRange& extension : r.extensions) {
        if (extension.empty()) continue;
        if (!Known(min) || min > extension.low) min = RoundEven(extension.low - r.pad);
        if (!Known(max) || max < extension.high) max = RoundEven(extension.high + r.pad);
    }
    return {min, max};
}

// The axis ends of the alarm settings, each level rounded outward by the pad.
// O2 spans its two levels. A gas with a low (Warning) level starts from it,
// a toxic one lower still where a reading lies below it; a gas without one
// starts from its lowest reading. Each runs up to its high level.
std::pair<double, double> AlarmSettingEnds(const AxisScaleRequest& r) {
    const double lowLevel = RoundEven(r.alarmLow - r.pad), highLevel = RoundEven(r.alarmHigh + r.pad);
    switch (r.sensor) {
    case AxisSensor::O2: return {lowLevel, highLevel};
    case AxisSensor::LEL: return {Known(r.alarmLow) ? lowLevel : RoundEven(r.series.low - r.pad), highLevel};
    default:
        if (!Known(r.alarmLow)) return {r.series.low, r.alarmHigh};
        return {r.series.empty() ? lowLevel : std::min(lowLevel, r.series.low), highLevel};
    }
}

int TicksOfRange(double range) {
    struct Band {
        double upTo;
        int ticks;
    };
    static constexpr Band bands[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {10, 5}, {23, 10}, {59, 15}, {119, 20}, {239, 25}};
    for (const Band& band : bands)
        if (range <= band.upTo) return band.ticks;
    return 30;
}

// Pads both ends outward, widens them to hold `held`, then grows the range
// to a whole number of ticks.
AxisScale PaddedScale(double min, double max, double pad, const ReadingRange& held) {
    if (min > max) std::swap(min, max);
    AxisScale scale;
    scale.max = RoundEven(max + 0.05 * std::fabs(max) + pad);
    scale.min = RoundEven(min - 0.05 * std::fabs(min) - pad);
    if (scale.max <= scale.min) scale.max = scale.min + 1;
    HoldReadings(scale, held);
    const double range = RoundEven(scale.max - scale.min);
    scale.ticks = TicksOfRange(range);
    const double whole = std::floor(range / scale.ticks);
    if (range != whole * scale.ticks) {
        // The part of a tick the range lacks, worked out in single precision.
        const float fraction = float(range / scale.ticks) - float(whole);
        scale.max = scale.min + RoundEven(range + (1 - double(fraction)) * scale.ticks);
    }
    return scale;
}

}  // namespace

void ReadingRange::add(double value) {
    if (!std::isfinite(value)) return;
    const bool first = empty();
    low = first ? value : std::min(low, value);
    high = first ? value : std::max(high, value);
}

void ReadingRange::add(const ReadingRange& other) {
    if (other.empty()) return;
    add(other.low);
    add(other.high);
}

void HoldReadings(AxisScale& scale, const ReadingRange& drawn) {
    if (drawn.empty()) return;
    if (scale.min > drawn.low) scale.min = std::floor(drawn.low);
    if (scale.max < drawn.high) scale.max = std::ceil(drawn.high);
}

AxisScale ScaleGraphAxis(const AxisScaleRequest& request) {
    if (request.userDefined && request.userMax > request.userMin)
        return {request.userMax, request.userMin, std::max(request.userTicks, 0)};
    auto [min, max] = HighPointEnds(request);
    ReadingRange held = request.series;
    for (const ReadingRange& extension : request.extensions) held.add(extension);
    if (!request.highPoint && !request.userDefined) {
        const auto [alarmMin, alarmMax] = AlarmSettingEnds(request);
        if (Known(alarmMin)) min = alarmMin;
        if (Known(alarmMax)) max = alarmMax;
        // The lines of the levels the axis is scaled to stay on it, whatever
        // the rounding of a small pad makes of its ends.
        held.add(request.alarmLow);
        held.add(request.alarmHigh);
    }
    if (!Known(min) && !Known(max)) return AxisScale();
    if (!Known(min)) min = max;
    if (!Known(max)) max = min;
    return PaddedScale(min, max, request.pad, held);
}

std::vector<QRect> SessionGraphSlots(int count, const QSize& area) {
    // Each tile ends where the next begins: edges are rounded, not sizes, so
    // neighbours never overlap by a pixel nor leave one between them.
    const auto at = [&area](double left, double top, double width, double height) {
        const auto x = [&area](double part) { return int(RoundEven(area.width() * part)); };
        const auto y = [&area](double part) { return int(RoundEven(area.height() * part)); };
        return QRect(QPoint(x(left), y(top)), QPoint(x(left + width) - 1, y(top + height) - 1));
    };
    constexpr double half = 1.0 / 2, third = 1.0 / 3;
    switch (count) {
    case 1: return {at(0, 0, 1, 1)};
    case 2: return {at(0, 0, 1, half), at(0, half, 1, half)};
    case 3: return {at(0, 0, 1, half), at(0, half, half, half), at(half, half, half, half)};
    case 4: return {at(0, 0, half, half), at(half, 0, half, half), at(0, half, half, half), at(half, half, half, half)};
    case 5:
        return {at(0, 0, half, half), at(half, 0, half, half), at(0, half, third, half), at(third, half, third, half),
                at(2 * third, half, third, half)};
    case 6:
        return {at(0, 0, third, half),    at(third, 0, third, half),    at(2 * third, 0, third, half),
                at(0, half, third, half), at(third, half, third, half), at(2 * third, half, third, half)};
    default: return {};
    }
}

}  // namespace fenlor
