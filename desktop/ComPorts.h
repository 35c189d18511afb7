#pragma once
#include <QMap>
#include <QString>

namespace desktop {

// COM port numbers and the devices behind them: the system's serial ports
// numbered from 1 in the order the system lists them, then the entries of
// the program's environment variable `variable` ("7=/dev/pts/5,8=/dev/ttyUSB0"),
// which add or override. An entry without a port number above 0 or without
// a device is passed over.
QMap<int, QString> ComPortTable(const char* variable);

// The device of COM port n, or an empty text when there is none.
QString ComPortDevice(int number, const char* variable);

}  // namespace desktop
