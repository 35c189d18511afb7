#pragma once
#include <QDateTime>
#include <functional>

namespace fenlor {

class frmDownload;

// The PC clock Set Time reads, once; tests set it.
inline std::function<QDateTime()> VUSetTimeClock = [] { return QDateTime::currentDateTime(); };

// Sets the docked Vexa Ultra's clock to the PC's: the unit and sensor
// blocks are read and written back, without the name lists, with the clock
// taken from one reading of the PC clock and every other byte as read; then
// the session ends ("EX"). Every way out closes the port; a failure ends with
// a message and a red status line.
void VU_SetTime(frmDownload& window);

}  // namespace fenlor
