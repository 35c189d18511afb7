#pragma once

class QWidget;

namespace fenlor {

class frmMain;

inline bool IrSockSearching = false;  // a device query runs; a closed event then changes nothing
inline long IrSockLastError = 0;      // last error number of the infrared socket control

// True when the window's infrared socket control is usable on this PC.
bool ProbeIrSock(frmMain& form);

}  // namespace fenlor
