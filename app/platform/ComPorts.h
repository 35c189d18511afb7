#pragma once
#include <QMap>
#include <QString>

namespace fenlor {

// COM port numbers and the devices behind them: the system's serial ports
// numbered from 1 in the order the system lists them, then the entries of
// FENLOR_COMPORTS ("7=/dev/pts/5,8=/dev/ttyUSB0"), which add or override.
QMap<int, QString> ComPortTable();

// The device of COM port n, or an empty text when there is none.
QString ComPortDevice(int number);

}  // namespace fenlor
