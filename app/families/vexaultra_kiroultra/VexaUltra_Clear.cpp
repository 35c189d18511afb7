/*
 * Clears the docked Vexa Ultra's datalogger over the serial link. Only after a Yes does it
 * connect, send "DE" and, on an acknowledgement, pause. It then ends the configuration session on
 * every connected path before reporting. The outcome shown is a user stop, a green success, or a
 * red failure.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Clear.h"

#include "core/Global.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "families/vexaultra_kiroultra/VexaUltra_Config.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "link/Instrument_IO_Serial.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "platform/WaitCursor.h"

namespace fenlor {

namespace {

constexpr quint32 Black = 0, Green = 0x8000, Red = 255;

bool Confirmed() {
    const QString question = UITexts[1040] + VUModelName + UITexts[1041];
    // The second button, No, is the default, and only Yes goes on.
    return MsgBox(question, Mb::YesNo | Mb::Question | Mb::DefaultButton2, UITexts[1043]) == Mb::Yes;
}

}  // namespace

bool VU_ClearDatalogger(frmDownload& window) {
    if (!Confirmed()) return false;
    WaitCursor hourglass;
    // The port is taken from the main window before connecting.
    CommPort = LoadedForm<frmMain>().MhComm1;
    // Any connect result other than 1 ends the operation without sending anything.
    if (VU_Connect(window) != 1) {
        EndDockedOperation(window, VUModelName);
        return false;
    }
    window.ClearCOMLights();
    window.Connection_Established();
    window.DisplayStatusLine(true, Black, UITexts[1049]);
    TraceLine(UITexts[1049], "[]");
    // Any answer other than an acknowledgement counts as not cleared.
    const bool cleared = ExchangeDockedRequest("DE", 75) == DockedAnswer::Ack;
    // A user stop is checked only when the clear failed, and it suppresses the failure message.
    const bool stopped = !cleared && DockedOperationStopped() != DockedStop::None;
    if (cleared) {
        window.DisplayStatusLine(true, Black, UITexts[1050]);
        TraceLine(UITexts[1050], "{}");
        DockedWait(500);
    } else if (!stopped) {
        TraceLine(UITexts[998], "<>");
        ReportDockedFailure(UITexts[998], UITexts[966]);
    }
    window.ClearCOMLights();
    // The session is ended whether or not the clear succeeded.
    const bool ended = VU_EndConfigSession(window);
    window.ClearCOMLights();
    // A stop takes precedence; when ending the session failed, no status line is written here.
    if (stopped) ReportDockedStop(window, UITexts[982]);
    else if (ended && cleared) window.DisplayStatusLine(true, Green, " " + VUModelName + UITexts[1009]);
    else if (ended) window.DisplayStatusLine(true, Red, UITexts[982]);
    EndDockedOperation(window, VUModelName);
    // The result reflects only the clear's acknowledgement, even if ending the session failed.
    return cleared;
}

}  // namespace fenlor
