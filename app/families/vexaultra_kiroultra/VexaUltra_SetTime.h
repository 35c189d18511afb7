#pragma once
#include <QDateTime>
#include <array>
#include <functional>

namespace fenlor {

class frmDownload;

// The PC clock Set Time reads, once; tests set it.
inline std::function<QDateTime()> VUSetTimeClock = [] { return QDateTime::currentDateTime(); };

// Minute, hour, day, month and two-digit year of `now` into the unit's clock
// bytes 1, 2, 3, 4 and 6; bytes 0, 5 and 7 keep what the instrument sent.
void VU_PutClock(std::array<quint8, 8>& clock, const QDateTime& now);

// Sets the docked Vexa Ultra's clock to the PC's: the unit and sensor
// blocks are read and written back, without the name lists, with the clock
// taken from one reading of the PC clock and every other byte as read; then
// the session ends ("EX"). Every way out closes the port; a failure ends with
// a message and a red status line.
void VU_SetTime(frmDownload& window);

}  // namespace fenlor
