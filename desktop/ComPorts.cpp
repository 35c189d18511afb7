#include "desktop/ComPorts.h"

#include <QSerialPortInfo>

namespace desktop {

namespace {

QMap<int, QString> SystemPorts() {
    QMap<int, QString> table;
    int number = 1;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) table.insert(number++, info.systemLocation());
    return table;
}

// The entries of the environment variable.
QMap<int, QString> NamedPorts(const char* variable) {
    QMap<int, QString> table;
    for (const QString& entry : qEnvironmentVariable(variable).split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int port = entry.section('=', 0, 0).trimmed().toInt(&ok);
        const QString device = entry.section('=', 1).trimmed();
        if (ok && port > 0 && entry.contains('=') && !device.isEmpty()) table.insert(port, device);
    }
    return table;
}

}  // namespace

QMap<int, QString> ComPortTable(const char* variable) {
    QMap<int, QString> table = SystemPorts();
    const QMap<int, QString> named = NamedPorts(variable);
    for (auto entry = named.begin(); entry != named.end(); ++entry) table.insert(entry.key(), entry.value());
    return table;
}

// A port the environment names overrides the system's, so the system's
// ports (a walk through every terminal device it has) need no look.
QString ComPortDevice(int number, const char* variable) {
    const QMap<int, QString> named = NamedPorts(variable);
    if (named.contains(number)) return named.value(number);
    return SystemPorts().value(number);
}

}  // namespace desktop
