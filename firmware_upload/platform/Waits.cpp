#include "platform/Waits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace romsmith {

bool PumpWhile(const std::function<bool()>& condition, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    // A timer wakes the wait at the deadline when nothing else does; it is
    // started again should it fire before the deadline.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (condition()) {
        if (deadline.hasExpired()) return false;
        if (timeoutMs >= 0 && !wake.isActive()) wake.start(int(qMax<qint64>(1, deadline.remainingTime())));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void DelayMs(int milliseconds) {
    PumpWhile([] { return true; }, milliseconds);
}

}  // namespace romsmith
