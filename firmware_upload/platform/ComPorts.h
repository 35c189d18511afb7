#pragma once
#include <QMap>
#include <QString>

namespace romsmith {

// COM port numbers and their devices: the system's serial ports numbered
// from 1 in the order the system lists them, then the entries of
// ROMSMITH_COMPORTS ("5=/dev/pts/3,6=/dev/ttyUSB0"), which add or override.
QMap<int, QString> ComPortTable();

// The device of COM port n, or an empty text when there is none.
QString ComPortDevice(int number);

}  // namespace romsmith
