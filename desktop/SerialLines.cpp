#include "desktop/SerialLines.h"

#include <QFileInfo>
#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace desktop {

namespace {

// How long a drain sleeps at a time while the system's queue empties.
constexpr int DrainPollMs = 2;

// Bytes the system holds for the line and has not sent yet; -1 when the
// device refuses the question because the line has gone.
qint64 SystemOutputQueue(qintptr descriptor) {
    int queued = 0;
    if (::ioctl(int(descriptor), TIOCOUTQ, &queued) == 0) return queued;
    return errno == EIO || errno == ENXIO || errno == ENODEV ? -1 : 0;
}

// What a sleep on the line ended with.
enum class LineWait { Writable, TimedOut, HungUp };

// Sleeps until the line can take more output (when `writable` is asked
// for), hangs up, or `milliseconds` have passed.
LineWait AwaitLine(qintptr descriptor, bool writable, int milliseconds) {
    pollfd line{int(descriptor), short(writable ? POLLOUT : 0), 0};
    int ready = 0;
    do ready = ::poll(&line, 1, milliseconds);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0) return LineWait::TimedOut;
    if (line.revents & (POLLHUP | POLLERR | POLLNVAL)) return LineWait::HungUp;
    return LineWait::Writable;
}

}  // namespace

bool MeansLineLost(QSerialPort::SerialPortError error) {
    switch (error) {
        case QSerialPort::DeviceNotFoundError:
        case QSerialPort::PermissionError:
        case QSerialPort::WriteError:
        case QSerialPort::ReadError:
        case QSerialPort::ResourceError:
        case QSerialPort::UnknownError: return true;
        default: return false;
    }
}

bool HasHungUp(qintptr descriptor) {
    if (descriptor < 0) return false;
    pollfd line{int(descriptor), POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool SerialLineGone(const QSerialPort& port, const QString& device) {
    return !QFileInfo::exists(device) || HasHungUp(port.handle());
}

qint64 OutputQueued(const QSerialPort& port) {
    if (!port.isOpen()) return 0;
    return port.bytesToWrite() + qMax<qint64>(0, SystemOutputQueue(port.handle()));
}

qint64 DrainOutput(QSerialPort& port, const QDeadlineTimer& deadline) {
    if (!port.isOpen()) return 0;
    const qintptr line = port.handle();
    if (HasHungUp(line)) return -1;
    for (;;) {
        const qint64 system = SystemOutputQueue(line);
        if (system < 0) return -1;
        const bool ours = port.bytesToWrite() > 0;
        if (!ours && system == 0) break;
        if (deadline.hasExpired()) return port.bytesToWrite() + system;
        const qint64 remaining = deadline.remainingTime();
        const LineWait wait = AwaitLine(line, ours, int(ours ? remaining : qMin<qint64>(remaining, DrainPollMs)));
        if (wait == LineWait::HungUp) return -1;
        if (ours && wait == LineWait::Writable) port.flush();
        if (!port.isOpen()) return -1;
    }
    ::tcdrain(int(line));
    return 0;
}

}  // namespace desktop
