#include "platform/SerialLine.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace romsmith {

namespace {

constexpr int BitsPerCharacter = 10;  // start bit, 8 data bits, stop bit
// How long a drain sleeps at a time while the system's queue empties.
constexpr int DrainPollMs = 2;

// Bytes the system holds for the line and has not sent yet; -1 when the
// device refuses the question because the line has gone.
qint64 SystemOutputQueue(int descriptor) {
    int queued = 0;
    if (::ioctl(descriptor, TIOCOUTQ, &queued) == 0) return queued;
    return errno == EIO || errno == ENXIO || errno == ENODEV ? -1 : 0;
}

enum class LineWait { Writable, TimedOut, HungUp };

// Sleeps until the line can take more output (when `writable` is asked
// for), hangs up, or `milliseconds` have passed.
LineWait AwaitLine(int descriptor, bool writable, int milliseconds) {
    pollfd line{descriptor, short(writable ? POLLOUT : 0), 0};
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

bool SerialLineGone(const QSerialPort& port, const QString& device) {
    if (!QFileInfo::exists(device)) return true;
    const qintptr descriptor = port.handle();
    if (descriptor < 0) return false;
    pollfd line{int(descriptor), POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool DrainSerialOutput(QSerialPort& port) {
    if (!port.isOpen()) return true;
    const int line = int(port.handle());
    const qint64 queued = port.bytesToWrite() + qMax<qint64>(0, SystemOutputQueue(line));
    const qint64 wireMs = (queued * BitsPerCharacter * 1000 + port.baudRate() - 1) / qMax(1, port.baudRate());
    const QDeadlineTimer deadline(wireMs + SerialDrainMarginMs, Qt::PreciseTimer);
    for (;;) {
        const qint64 system = SystemOutputQueue(line);
        if (system < 0) return false;
        const bool ours = port.bytesToWrite() > 0;
        if (!ours && system == 0) break;
        if (deadline.hasExpired()) return false;
        // Qt's buffer goes to the system only when it can take it: a write
        // it refuses would read as a lost line.
        const qint64 remaining = deadline.remainingTime();
        const LineWait wait = AwaitLine(line, ours, int(ours ? remaining : qMin<qint64>(remaining, DrainPollMs)));
        if (wait == LineWait::HungUp) return false;
        if (ours && wait == LineWait::Writable) port.flush();
        // A write that found the line gone has closed the port.
        if (!port.isOpen()) return false;
    }
    // With the system's queue empty, the last characters still in the UART.
    ::tcdrain(line);
    return true;
}

}  // namespace romsmith
