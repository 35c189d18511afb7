/*
 * Runs Set Time for a docked Vexa 5. It connects, reads the unit and sensor blocks, puts one
 * reading of the PC clock into the unit's clock bytes, writes the blocks back, ends the instrument
 * session and reports. V5_SetTime drives the whole sequence. It calls V5_SetTimeUpload for the
 * write step, then EndSession, then ReportSet or ReportNotSet depending on the outcome. The
 * progress figures passed to the read and write steps all refer to one bar of ProgressMax steps.
 */
#include "families/vexa5/Vexa5_SetTime.h"

#include "core/Global.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Config.h"
#include "families/vexa5/Vexa5_Link.h"
#include "link/DockedClock.h"
#include "link/Instrument_IO_Serial.h"
#include "link/UploadWrites.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "core/Utilities.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "platform/WaitCursor.h"

namespace fenlor {

namespace {

const QString ModelName = QStringLiteral("Vexa 5");
// These are the status-line colour words passed to DisplayStatusLine.
constexpr quint32 Green = 0x8000, Red = 255;
constexpr int ProgressMax = 250;

void ReportSet(frmDownload& window, const QDateTime& now) {
    const QString status = UITexts[1072];
    window.DisplayStatusLine(true, Green, status);
    const QString text = UITexts[1070] + FormatDateTime(now, "dddd, mmmm d, yyyy") + "  " +
                         FormatDateTime(now, "h:mm:ss AM/PM");
    TraceLine(text, "{}");
    // The status line and trace are written every time, but the message box is skipped in
    // AutoDownloadMode.
    if (!AutoDownloadMode) MsgBox(text, Mb::Information, ModelName + UITexts[1071]);
}

void ReportNotSet(frmDownload& window) {
    const QString status = QStringLiteral("The instrument's clock was NOT set!!");
    window.DisplayStatusLine(true, Red, status);
    TraceLine(status, "{}");
    const QString crlf = QStringLiteral("\r\n");
    ReportDockedFailure(status + "  Check the cables and try again!" + crlf + crlf +
                  "Note:  The time can also be set using the Configuration download and changing the clock on the "
                  "'Datalogger' tab.",
              "Error Setting " + ModelName + "'s Clock");
}

// The session ended after the upload, however it went; one the user or a
// lost line stopped has told its reason already.
bool EndSession(frmDownload& window) {
    // A disconnect result of 1 counts as a clean end. So does any stop already recorded, whose
    // reason was reported when it happened.
    if (V5_Disconnect(window) == 1 || DockedOperationStopped() != DockedStop::None) return true;
    ReportDockedFailure(UITexts[1037], UITexts[959]);
    window.DisplayStatusLine(true, Red, " Unable to shutdown " + ModelName + ", Please check connections");
    return false;
}

}  // namespace

bool V5_SetTimeUpload(frmDownload& window) {
    TraceLine(UITexts[634] + ModelName + "...", "[]");
    UploadWrites writes(window, CancelOnceWriting::Honoured);
    return V5_UploadUnitAndSensors(window, {ProgressMax, 3, 75, 150, true}, writes);
}

void V5_SetTime(frmDownload& window) {
    WaitCursor hourglass;
    // The port must be chosen before V5_Connect opens it.
    CommPort = LoadedForm<frmMain>().MhComm1;
    // The stores are cleared so that the write-back sends only the blocks read below.
    V5_ClearConfigurationStores();
    window.ShowDownloadProgressBar(ModelName, 0);
    if (V5_Connect(window) != 1) return V5_EndOperation(window);
    window.ClearCOMLights();
    window.Connection_Established();

    bool refused = false;
    // Only a refusal gets its own message here. Other read failures end without one.
    if (!V5_ReadUnitAndSensors(window, {ProgressMax, 10, 200, 30, true}, refused)) {
        if (refused) V5_FailStep(window, {UITexts[998], UITexts[959], UITexts[982]});
        return V5_EndOperation(window);
    }
    // The clock is read once, so the value written and the value reported are identical.
    const QDateTime now = V5SetTimeClock();
    PutDockedClock(V5Unit.Clock, now);
    window.DisplayStatusLine(true, 0, UITexts[1069]);
    const bool set = V5_SetTimeUpload(window);
    // The session is ended whether or not the upload succeeded, and before any report is shown.
    const bool ended = EndSession(window);
    if (set) ReportSet(window, now);
    else if (DockedOperationStopped() == DockedStop::None) ReportNotSet(window);
    // ReportSet's green line has replaced the red one that EndSession left, so the shutdown
    // warning is shown again.
    if (!ended && set) window.DisplayStatusLine(true, Red, " Unable to shutdown " + ModelName + ", Please check connections");
    V5_EndOperation(window);
}

}  // namespace fenlor
