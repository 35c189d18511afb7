#include "platform/ComPorts.h"

#include <QSerialPortInfo>

namespace fenlor {

QMap<int, QString> ComPortTable() {
    QMap<int, QString> table;
    int number = 1;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) table.insert(number++, info.systemLocation());
    const QString overrides = qEnvironmentVariable("FENLOR_COMPORTS");
    for (const QString& entry : overrides.split(',', Qt::SkipEmptyParts)) {
        const int equals = entry.indexOf('=');
        if (equals < 0) continue;
        bool ok = false;
        const int port = entry.left(equals).trimmed().toInt(&ok);
        if (ok && port > 0) table.insert(port, entry.mid(equals + 1).trimmed());
    }
    return table;
}

QString ComPortDevice(int number) { return ComPortTable().value(number); }

}  // namespace fenlor
