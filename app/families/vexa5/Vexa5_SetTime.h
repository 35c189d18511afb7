#pragma once
#include <QDateTime>
#include <functional>

namespace fenlor {

class frmDownload;

// The PC clock Set Time reads, once; tests set it.
inline std::function<QDateTime()> V5SetTimeClock = [] { return QDateTime::currentDateTime(); };

// Sets the docked Vexa 5's clock to the PC's: the unit and sensor blocks
// ("UC") are read and written back ("DC") with minute, hour, day, month and
// two-digit year taken from one reading of the PC clock, every other byte as
// read; then the session ends ("EX"). Every way out closes the port; a
// failure ends with a message and a red status line.
void V5_SetTime(frmDownload& window);

// The "DC" frames of the records as they stand; true when every frame was
// acknowledged.
bool V5_SetTimeUpload(frmDownload& window);

}  // namespace fenlor
