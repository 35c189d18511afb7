/*
 * Runs the event loop, sleeping between events, until a condition holds or a deadline passes.
 */
#include "platform/Waits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace fenlor {

bool WaitUntil(const std::function<bool()>& done, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                   : QDeadlineTimer(milliseconds, Qt::PreciseTimer));
    // Wakes the event loop at the deadline when nothing else does.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        // The timer is started again only after it has fired, for the time still left but at least
        // one millisecond, so a deadline that is nearly due still wakes the loop.
        if (milliseconds >= 0 && !wake.isActive()) wake.start(int(qMax<qint64>(1, deadline.remainingTime())));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace fenlor
