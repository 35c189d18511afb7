#pragma once
#include <QString>
#include <array>

#include "graphs/Vexa5Graphs.h"

namespace fenlor {

// What a rubber band drawn over a graph zooms: pure rules, from the two ends
// of the band to the axes and time labels of the zoomed graph.

// One end of the band: the graph point (1-based) and the value under the pointer.
struct BandEnd {
    int point = 0;
    int value = 0;
};

struct BandZoom {
    bool zoomsY = false;  // the band spans more than 4 units, dragged downward
    int yMax = 0, yMin = 0;
    bool zoomsX = false;  // the band spans more than one point
    int firstPoint = 1, lastPoint = 1;
};

// The zoom of a band over a graph of `pointsDrawn` points. The left end of
// the band starts it, whichever way it was dragged; the time axis keeps to
// the points drawn.
BandZoom ZoomOfBand(BandEnd start, BandEnd end, int pointsDrawn);

// The sample a graph point stands for: itself, or on a graph drawn from every
// third sample the last sample of its window; always within 1..n.
int SampleOfPoint(int point, int samples, bool decimated);

// The six time labels of points first..last: the times of their samples and
// four evenly between them, across midnight too.
std::array<QString, 6> ZoomTimeLabels(const GraphArrays& arrays, int firstPoint, int lastPoint, bool decimated);

}  // namespace fenlor
