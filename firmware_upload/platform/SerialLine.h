#pragma once
#include <QSerialPort>

namespace romsmith {

// How often an open serial link checks that its line is still there, for a
// line that goes without a word while nothing is read or written.
inline constexpr int SerialLineWatchMs = 250;

// Bytes handed to the port leave it whole and at the speed they were
// written at: before the port closes (closing also puts back the device's
// old settings), this waits, delivering no events, until what was written
// has left Qt's buffer, the system's queue and the UART. The wait lasts at
// most the bytes' time on the wire at the port's speed (8N1) plus this
// margin, and ends at once when the line hangs up. True when all of it left.
inline constexpr int SerialDrainMarginMs = 100;
bool DrainSerialOutput(QSerialPort& port);

}  // namespace romsmith
