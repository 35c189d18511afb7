/*
 * Turns the two ends of a rubber band into the axes of a zoomed graph and labels its time axis;
 * ZoomOfBand orders and clips the ends, and ZoomTimeLabels reads sample times through
 * SampleOfPoint.
 */
#include "graphs/GraphZoom.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fenlor {

namespace {
constexpr qint64 SecondsPerDay = 86400;
}  // namespace

BandZoom ZoomOfBand(BandEnd start, BandEnd end, int pointsDrawn) {
    if (end.point < start.point) std::swap(start, end);
    start.point = std::max(start.point, 1);
    end.point = std::min(end.point, pointsDrawn);
    BandZoom zoom;
    // Y zooms only when dragged downward by more than 4: start 50, end 40 zooms 50..40.
    if (end.value < start.value - 4) {
        zoom.zoomsY = true;
        zoom.yMax = start.value;
        zoom.yMin = end.value;
    }
    // Points 3 and 4 give no X zoom; 3 and 5 do.
    if (start.point < end.point - 1) {
        zoom.zoomsX = true;
        zoom.firstPoint = start.point;
        zoom.lastPoint = end.point;
    }
    return zoom;
}

int SampleOfPoint(int point, int samples, bool decimated) {
    // On a decimated graph point 4 stands for sample 12; qint64 keeps the product from
    // overflowing.
    const qint64 sample = decimated ? qint64(point) * 3 : point;
    return int(std::clamp<qint64>(sample, 1, std::max(samples, 1)));
}

std::array<QString, 6> ZoomTimeLabels(const GraphArrays& arrays, int firstPoint, int lastPoint, bool decimated) {
    const int n = arrays.PointCount;
    if (n < 1) return {};
    const qint64 first = arrays.GraphSampleTime[std::size_t(SampleOfPoint(firstPoint, n, decimated))];
    const qint64 last = arrays.GraphSampleTime[std::size_t(SampleOfPoint(lastPoint, n, decimated))];
    qint64 span = last - first;
    // Across midnight, first 86000 and last 400 give span 800.
    if (span < 0) span += SecondsPerDay;
    std::array<QString, 6> labels;
    labels[0] = GraphTimeText(first);
    for (int i = 2; i <= 5; ++i)
        labels[std::size_t(i - 1)] = GraphTimeText(qint64(std::nearbyint(first + span / 5.0 * (i - 1))) % SecondsPerDay);
    labels[5] = GraphTimeText(last);
    return labels;
}

}  // namespace fenlor
