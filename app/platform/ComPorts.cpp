#include "platform/ComPorts.h"

#include <QSerialPortInfo>

namespace fenlor {

namespace {

QMap<int, QString> SystemPorts() {
    QMap<int, QString> table;
    int number = 1;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) table.insert(number++, info.systemLocation());
    return table;
}

// The entries of FENLOR_COMPORTS.
QMap<int, QString> NamedPorts() {
    QMap<int, QString> table;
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

}  // namespace

QMap<int, QString> ComPortTable() {
    QMap<int, QString> table = SystemPorts();
    const QMap<int, QString> named = NamedPorts();
    for (auto entry = named.begin(); entry != named.end(); ++entry) table.insert(entry.key(), entry.value());
    return table;
}

// A port the environment names overrides the system's, so the system's
// ports (a walk through every terminal device it has) need no look.
QString ComPortDevice(int number) {
    const QMap<int, QString> named = NamedPorts();
    if (named.contains(number)) return named.value(number);
    return SystemPorts().value(number);
}

}  // namespace fenlor
