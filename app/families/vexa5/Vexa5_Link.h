#pragma once
#include <QString>

#include "link/Instrument_IO_Serial.h"  // DockedWait, ReportDockedFailure

namespace fenlor {

class frmDownload;

// The Vexa 5's serial session on the main window's port object: the
// instruction box, the wake-up and connect, the session end and the probe
// of one COM port in the port scan.

constexpr int V5ModelCode = 5;

// 1 (OK) or 2 (Cancel); 1 at once in the QC edition and in an unattended run.
int V5_ShowConnectionInstructions();

// Opens the selected entry's port, wakes the instrument (nine NULs at 300
// baud) and polls it with ENQ at 38400 baud until one lone ACK: 1. Cancel,
// a port that will not open or 60 s without an answer: -1, reported; the
// port may be left open for the caller to close.
int V5_Connect(frmDownload& window);

// Sends "EX" until acknowledged, at most 8 times: 1, else -1. Always closes
// the port and restores the window's Search and Setup keys.
int V5_Disconnect(frmDownload& window);

// The port scan's probe: 1 when a Vexa 5 answered on the port (the entry
// has been added), 255 when none did.
int V5_DetectOnPort(int port);

}  // namespace fenlor
