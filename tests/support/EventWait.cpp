/*
 * Waits in the event loop until a condition holds or a deadline passes.
 */
#include "support/EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace fenlor::test {

namespace {
constexpr int LookAgainMs = 5;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // Unconnected: its ticks end each blocking wait every LookAgainMs, so the condition is checked
    // again.
    QTimer lookAgain;
    lookAgain.start(LookAgainMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace fenlor::test
