/*
 * Clears a Kiro Ultra's datalogger from the download window once the user answers Yes. It takes
 * the main window's port, connects and waits up to two seconds. It then sends the clear command,
 * waits for it to go out, empties the input buffer and ends the operation. The status line shows
 * the sent message first in black and then, half a second later, in green.
 */
#include "families/vexaultra_kiroultra/KiroUltra_Clear.h"

#include "core/Global.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "families/vexaultra_kiroultra/KiroUltra_Link.h"
#include "link/Instrument_IO_Serial.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "platform/WaitCursor.h"

namespace fenlor {

namespace {

constexpr quint32 Black = 0, Green = 0x8000;
constexpr quint8 ClearCommand = 37;
// A byte takes about 8 ms at 1,200 baud; this leaves it ample time.
constexpr int CommandLineMs = 200;

// Only Mb::Yes proceeds; No or closing the box leaves the instrument untouched.
bool Confirmed() {
    return MsgBox(UITexts[1040] + KUFamilyName + UITexts[1041], Mb::YesNo | Mb::Question, ProgramTitle) == Mb::Yes;
}

}  // namespace

void KU_ClearDatalogger(frmDownload& window) {
    if (!Confirmed()) return;
    WaitCursor wait;
    CommPort = LoadedForm<frmMain>().MhComm1;
    // Any connect result other than 1 ends the operation before anything is sent.
    if (KU_Connect(window) != 1) return KU_EndOperation(window);
    window.ClearCOMLights();
    window.Connection_Established();
    window.DisplayStatusLine(true, Black, UITexts[1049]);
    TraceLine(UITexts[1049], "[]");
    // Cancel or a lost line before the command goes clears nothing.
    if (!DockedWait(2000)) {
        KU_StopOperation(window);
        return;
    }
    KU_SendCommand(ClearCommand);
    DockedWait(CommandLineMs);
    // Bytes that arrived during the wait are discarded so later reads do not see them. This only
    // happens when a port is set.
    if (CommPort) CommPort->ClearInBuffer();
    KU_EndOperation(window);
    const QString sent = " Clear Command Sent to the " + KUFamilyName;
    window.DisplayStatusLine(true, Black, sent);
    DockedWait(500);
    window.DisplayStatusLine(true, Green, sent);
    TraceLine(sent, "{}");
}

}  // namespace fenlor
