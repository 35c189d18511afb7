#include "platform/Waits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace romsmith {

namespace {

// When the wait next wakes by itself: at the deadline, or sooner to look
// again; -1 when only an event wakes it.
int NextWakeMs(const QDeadlineTimer& deadline, int lookAgainMs) {
    const int toDeadline = deadline.isForever() ? -1 : int(qMax<qint64>(1, deadline.remainingTime()));
    if (lookAgainMs <= 0) return toDeadline;
    return toDeadline < 0 ? lookAgainMs : qMin(toDeadline, lookAgainMs);
}

}  // namespace

bool PumpWhile(const std::function<bool()>& condition, int timeoutMs, int lookAgainMs) {
    const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    // Wakes the wait when nothing else does; started again each time it fired.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (condition()) {
        if (deadline.hasExpired()) return false;
        if (!wake.isActive()) {
            const int next = NextWakeMs(deadline, lookAgainMs);
            if (next >= 0) wake.start(next);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void DelayMs(int milliseconds) {
    PumpWhile([] { return true; }, milliseconds);
}

}  // namespace romsmith
