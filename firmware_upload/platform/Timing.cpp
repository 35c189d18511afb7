/*
 * Holds one process-wide factor that scales every program wait, and pumps pending window events.
 */
#include "platform/Timing.h"

#include <QCoreApplication>
#include <cmath>

namespace romsmith {

namespace {
double gTimeScale = 1.0;
}

// Zero or negative factors fall back to 1.
void SetTimeScale(double factor) { gTimeScale = factor > 0 ? factor : 1.0; }

double TimeScale() { return gTimeScale; }

int ScaledMs(int milliseconds) {
    if (milliseconds <= 0) return milliseconds;
    // A positive wait never scales to 0, e.g. 100 ms at 0.001 gives 1 ms.
    return qMax(1, int(std::lround(milliseconds * gTimeScale)));
}

void ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace romsmith
