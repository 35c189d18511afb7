#pragma once
#include <QString>

namespace fenlor {

class frmDownload;

// The Vexa Ultra's serial session on the main window's port object: the
// instruction box, the wake-up and connect, the session end and the probe
// of one COM port in the port scan.

constexpr int VUModelCode = 4;
inline const QString VUModelName = QStringLiteral("Vexa Ultra");

// 1 (OK) or 2 (Cancel); 1 at once in the QC edition and in an unattended run.
int VU_ShowConnectionInstructions();

// Opens the selected entry's port at its settings, sends the 201-NUL
// wake-up burst and polls with STX every 100 ms until one lone ACK: 1.
// Cancel, a lost line, a port that will not open or 30 s without an
// answer: -1, reported; the port may be left open for the caller to close.
// The Cancel button is shown, and stays for the operation.
int VU_Connect(frmDownload& window);

// Sends "EX" until acknowledged, at most 11 times, 2 s apart: 1, else -1.
// Always closes the port and gives the toolbar its Search and Setup back.
int VU_Disconnect(frmDownload& window);

// The port scan's probe: 38,400 baud after a 101-NUL burst, then 9,600
// baud without one, 101 STX polls each. 1 when a Vexa Ultra answered (its
// session is ended and the entry added with the rate it answered at), -1
// when none did or Cancel ended the probe. A port that cannot be used is
// closed and the error left to the scan.
int VU_DetectOnPort(int port);

}  // namespace fenlor
