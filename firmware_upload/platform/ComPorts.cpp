/*
 * Builds the COM port table anew on each call: the system's serial ports first, then the
 * ROMSMITH_COMPORTS entries written over them.
 */
#include "platform/ComPorts.h"

#include <QSerialPortInfo>

namespace romsmith {

QMap<int, QString> ComPortTable() {
    QMap<int, QString> table;
    int number = 1;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) table.insert(number++, info.systemLocation());
    for (const QString& entry : qEnvironmentVariable("ROMSMITH_COMPORTS").split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int port = entry.section('=', 0, 0).trimmed().toInt(&ok);
        const QString device = entry.section('=', 1).trimmed();
        // An entry with no number, a number below 1 or no device is skipped; a later entry for a
        // number replaces any earlier one.
        if (ok && port > 0 && !device.isEmpty()) table.insert(port, device);
    }
    return table;
}

QString ComPortDevice(int number) { return ComPortTable().value(number); }

}  // namespace romsmith
