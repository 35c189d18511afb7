#include "desktop/Waits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace desktop {

namespace {

// When the wait next wakes by itself: at the deadline, or sooner to look
// again; -1 when only an event wakes it.
int NextWakeMs(const QDeadlineTimer& deadline, int lookAgainMs) {
    const int toDeadline = deadline.isForever() ? -1 : int(qMax<qint64>(1, deadline.remainingTime()));
    if (lookAgainMs <= 0) return toDeadline;
    return toDeadline < 0 ? lookAgainMs : qMin(toDeadline, lookAgainMs);
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, int milliseconds, int lookAgainMs) {
    const QDeadlineTimer deadline(milliseconds < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                   : QDeadlineTimer(milliseconds, Qt::PreciseTimer));
    // Wakes the event loop when nothing else does.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!done()) {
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
    WaitUntil([] { return false; }, milliseconds);
}

}  // namespace desktop
