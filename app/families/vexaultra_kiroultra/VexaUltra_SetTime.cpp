/*
 * Sets the docked unit's clock to the PC's. It connects, reads and keeps the unit and sensor
 * configuration, writes one PC time into the kept clock, and uploads. It then ends the
 * configuration session whether or not the upload worked. Every return goes through
 * EndDockedOperation.
 */
#include "families/vexaultra_kiroultra/VexaUltra_SetTime.h"

#include "core/Global.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmMain.h"
#include "families/vexaultra_kiroultra/VexaUltra_Config.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "link/DockedClock.h"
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
// Full scale of the progress bar; the connection step moves it to 20 and the configuration read
// continues toward this total.
constexpr int ProgressMax = 230;

// The success report: a green status line, a trace of the time set when comm details are on, and a
// message box only outside automatic download mode, so unattended runs are not held up.
void ReportSet(frmDownload& window, const QDateTime& now) {
    window.DisplayStatusLine(true, Green, " " + VUModelName + UITexts[1072]);
    const QString text = UITexts[1070] + FormatDateTime(now, "dddd, mmmm d, yyyy") + "  " +
                         FormatDateTime(now, "h:mm:ss AM/PM");
    if (CommDetailsEnabled) TraceLine(text, "{}");
    if (!AutoDownloadMode) MsgBox(text, Mb::Information, VUModelName + UITexts[1071]);
}

}  // namespace

void VU_SetTime(frmDownload& window) {
    WaitCursor hourglass;
    // The port is taken from the main form before any connection attempt.
    CommPort = LoadedForm<frmMain>().MhComm1;
    window.ShowDownloadProgressBar(VUModelName, 0);
    // Any result other than 1 from VU_Connect means no connection, so the operation ends at once.
    if (VU_Connect(window) != 1) return EndDockedOperation(window, VUModelName);
    window.ClearCOMLights();
    window.Connection_Established();
    window.UpdateDownloadProgressBar(VUModelName, 20, ProgressMax, {});

    VUConfigRead read;
    if (!VU_ReadUnitAndSensors(window, {VUModelName, ProgressMax, true}, read))
        return EndDockedOperation(window, VUModelName);
    VU_KeepConfiguration(read);
    // The clock is read once, so the time written to the unit and the time reported are the same
    // value.
    const QDateTime now = VUSetTimeClock();
    PutDockedClock(VUUnit.Clock, now);
    window.DisplayStatusLine(true, Black, UITexts[1069]);
    const bool set = VU_ConfigurationUpload(window, false);
    // The session is ended even after a failed upload.
    const bool ended = VU_EndConfigSession(window);
    window.ClearCOMLights();
    // Success needs both the upload and the session end. If ending failed, no line is added here.
    if (ended && set) ReportSet(window, now);
    // The upload's red line, which the session end wrote over.
    else if (ended && DockedOperationStopped() == DockedStop::None) window.DisplayStatusLine(true, Red, UITexts[982]);
    EndDockedOperation(window, VUModelName);
}

}  // namespace fenlor
