/*
 * Waits before a serial port closes until its queued output has left, with the wait bounded by the
 * bytes' time on the wire at the port's speed.
 */
#include "platform/SerialLine.h"

#include <QDeadlineTimer>

#include "desktop/SerialLines.h"

namespace romsmith {

namespace {

constexpr int BitsPerCharacter = 10;  // start bit, 8 data bits, stop bit

}  // namespace

bool DrainSerialOutput(QSerialPort& port) {
    const qint64 queued = desktop::OutputQueued(port);
    // Rounded up, e.g. 960 bytes at 9600 baud give 1000 ms; qMax keeps a zero rate from dividing
    // by zero.
    const qint64 wireMs = (queued * BitsPerCharacter * 1000 + port.baudRate() - 1) / qMax(1, port.baudRate());
    return desktop::DrainOutput(port, QDeadlineTimer(wireMs + SerialDrainMarginMs, Qt::PreciseTimer)) == 0;
}

}  // namespace romsmith
