#pragma once
#include <QByteArray>
#include <QString>

namespace fenlor {

class frmDownload;
class SerialPort;

// The Kiro Ultra's optical dock on the main window's port object: the
// instruction box, the wake-up at 300 baud and the switch to 1,200, the
// probe of one port in the port scan, the one-byte commands and the checks
// of the replies. Every operation starts with its own wake-up and closes the
// port at its end.

extern const QString KUFamilyName;  // "Kiro/Ozvi Ultra"

// When Cancel was pressed or the line was lost, tells why (the box and the
// red status line: " Download Interrupted by User!", or the lost-contact
// texts; an upload's box adds what it had `written`): true. False when
// nothing stops the operation.
bool KU_ReportStop(frmDownload& window, const QString& written = {});

// The red status line of a lost instrument.
QString KU_LostStatus();

// When Cancel was pressed or the line was lost: the reason told and the
// operation ended (KU_EndOperation); true. False otherwise.
bool KU_StopOperation(frmDownload& window, const QString& written = {});

// 1 (OK) or 2 (Cancel); 1 at once in the QC edition and in an unattended run.
int KU_ShowConnectionInstructions();

// Wakes the instrument of the selected entry: ten attempts of 26 NULs at
// 300 baud, each followed by 3.5 s for an answer whose first byte is above
// 155; the port is then reopened at 1,200 baud: 1. A cancel, a lost line,
// no answer or a port that cannot be opened: the message and red status
// line, the port closed, -1. The Cancel button is shown, and stays for the
// operation.
int KU_Connect(frmDownload& window);

// Shows the Search and Setup keys again and closes the port: 1.
int KU_Disconnect(frmDownload& window);


// Every operation's way out: the port closed (a line lost in it, told by
// now, forgotten), the lamps, progress bar and Cancel button put away.
void KU_EndOperation(frmDownload& window);

// Closes the port when it is open; a port that has gone is closed enough.
void KU_ClosePort();

// Sends one command byte (or the acknowledgement) as it stands.
void KU_SendCommand(quint8 command);

// Receives a 144-byte datalogger block within 200 polls and checks the word
// sum of its first 64 words: 1 good, 255 time-out (after the read-error box)
// or bad sum (no message).
quint8 KU_CheckDataloggerBlock(QByteArray& block);

// "COMMUNICATION ERROR: Cannot Read Data from Instrument..."
void KU_ShowReadError();

// The port scan's probe: 1 when a Kiro Ultra woke on the port (the entry
// has been added), 255 when none did.
int KU_DetectOnPort(int port);

}  // namespace fenlor
