#include "platform/Waits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace romsmith {

bool PumpWhile(const std::function<bool()>& condition, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    // A timer that wakes the wait at the deadline, when nothing else does.
    QTimer wake;
    wake.setSingleShot(true);
    if (timeoutMs >= 0) wake.start(timeoutMs);
    while (condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void DelayMs(int milliseconds) {
    PumpWhile([] { return true; }, milliseconds);
}

}  // namespace romsmith
