#pragma once
// A graph's texts at their longest, for the checks that lay out and draw a
// graph in tiles of every size.
#include "graphs/SessionChart.h"
#include "support/LongestValues.h"

namespace fenlor::test {

// A graph of `gas` titled with the widest serial and the latest stamps, the
// widest axis titles, a Y axis of 31 ticks and the latest times of day under
// it; its range, limits and data sets are left to the caller.
inline ChartScene LongestChartTexts(const QString& gas) {
    ChartScene scene;
    scene.title = gas + "\nSerial #: " + Longest::Serial + " - " + Longest::DateTime + " to " + Longest::DateTime;
    scene.leftTitle = "%LEL or ppm (10000ppm = 1.00%v)";
    scene.bottomTitle = "Time of Day";
    scene.yTicks = 31;
    scene.xLabels.fill(Longest::Time);
    return scene;
}

}  // namespace fenlor::test
