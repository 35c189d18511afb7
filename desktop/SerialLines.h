#pragma once
#include <QDeadlineTimer>
#include <QSerialPort>
#include <QString>

namespace desktop {

// True for the errors a serial port gives once its line has gone: a hung-up
// terminal reads 0 bytes (a read error) and fails its writes, an unplugged
// adapter loses its device. A time-out, a refused setting or a call on a
// closed port is not one.
bool MeansLineLost(QSerialPort::SerialPortError error);

// True when the far end of the descriptor's line has hung up or the
// descriptor is no longer usable.
bool HasHungUp(qintptr descriptor);

// True when the open port's device (`device`, its path) has vanished or its
// far end has hung up.
bool SerialLineGone(const QSerialPort& port, const QString& device);

// Bytes handed to the open port that have not left it yet: Qt's buffer and
// the system's queue.
qint64 OutputQueued(const QSerialPort& port);

// Waits, delivering no events, until what was written to the open port has
// left Qt's buffer, the system's queue and, once those are empty, the UART;
// at most until `deadline`. Qt's buffer goes to the system only as fast as
// the system takes it, since a write it refuses would read as a lost line.
// The bytes still to leave when the deadline passed (0: all left), or -1
// when the line hung up or the port closed on the way (a write that found
// the line gone closes it).
qint64 DrainOutput(QSerialPort& port, const QDeadlineTimer& deadline);

}  // namespace desktop
