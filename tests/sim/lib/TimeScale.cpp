/*
 * Scales durations by the factor a process-wide source gives, if one is set.
 */
#include "sim/lib/TimeScale.h"

#include <QtGlobal>
#include <cmath>

namespace fenlor::sim {

namespace {
std::function<double()>& Source() {
    static std::function<double()> source;
    return source;
}
}  // namespace

void SetTimeScaleSource(std::function<double()> source) { Source() = std::move(source); }

int PacedMs(int milliseconds) {
    if (milliseconds <= 0 || !Source()) return milliseconds;
    // For example, 1000 ms at 0.25 gives 250; 1 ms at 0.1 still gives 1.
    return qMax(1, int(std::lround(milliseconds * Source()())));
}

}  // namespace fenlor::sim
