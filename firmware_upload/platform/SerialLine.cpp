#include "platform/SerialLine.h"

#include <QFileInfo>
#include <poll.h>

namespace romsmith {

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

}  // namespace romsmith
