/*
 * Runs the clear-memory exchange with a docked instrument: connect, read its serial number, ask
 * the user, send the clear request and disconnect. The result is reported in the status line, the
 * trace and a message box. Every path ends with V5_EndOperation.
 */
#include "families/vexa5/Vexa5_Clear.h"

#include "core/Global.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "families/vexa5/Vexa5_Codec.h"
#include "families/vexa5/Vexa5_Config.h"
#include "families/vexa5/Vexa5_Link.h"
#include "link/Instrument_IO_Serial.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "platform/WaitCursor.h"

#include <optional>

namespace fenlor {

namespace {

const QString ModelName = QStringLiteral("Vexa 5");
constexpr quint32 Black = 0, Green = 0x8000, Red = 255;

// The serial number of the unit block "UU" gives; none when the device
// refused the request or sent no good block of a Vexa 5's size.
std::optional<quint32> ReadSerialNumber() {
    // Only an acknowledged request goes on to read the block, and the receive must return 1 for a
    // block of V5UnitSize.
    if (ExchangeDockedRequest("UU", 75) != DockedAnswer::Ack) return std::nullopt;
    QByteArray block;
    int tries = 200;
    if (ReceiveCheckedSerialBlock(ModelName, block, V5UnitSize, tries) != 1) return std::nullopt;
    // Decoding turns serial numbers above 99999 into 0, which the question then shows.
    return V5_DecodeUnitData(DockedReplyPayload(block), false).SerialNumber;
}

bool Confirmed(quint32 serial) {
    const QString question =
        UITexts[1040] + ModelName + " (Serial #: " + FormatSerialNumber(serial) + ")" + UITexts[1041];
    // The second button is the default, so pressing Enter answers No.
    return MsgBox(question, Mb::YesNo | Mb::Question | Mb::DefaultButton2, UITexts[1043]) == Mb::Yes;
}

// The result, in the status line, the trace and a message.
void Report(frmDownload& window, bool success, const QString& status, const QString& message = {}) {
    // Without a separate message, the status text is also what gets traced and shown.
    const QString text = message.isEmpty() ? status : message;
    window.DisplayStatusLine(true, success ? Green : Red, status);
    TraceLine(text, "{}");
    if (success) MsgBox(text, Mb::Information, ModelName);
    else ReportDockedFailure(text, UITexts[959]);
}


}  // namespace

void V5_ClearDatalogger(frmDownload& window) {
    WaitCursor hourglass;
    // The main form's port is selected before connecting, and V5_Connect must return 1 for the
    // exchange to go on.
    CommPort = LoadedForm<frmMain>().MhComm1;
    if (V5_Connect(window) != 1) return V5_EndOperation(window);
    window.ClearCOMLights();
    window.Connection_Established();

    const std::optional<quint32> serial = ReadSerialNumber();
    if (!serial) {
        // When V5_EndIfStopped returns false, the session is closed and a failure is reported;
        // otherwise only V5_EndOperation follows.
        if (!V5_EndIfStopped(window)) {
            V5_Disconnect(window);
            Report(window, false, " The instrument did not answer as a " + ModelName + "; its memory was NOT cleared.");
        }
        return V5_EndOperation(window);
    }
    if (!Confirmed(*serial)) {
        V5_Disconnect(window);
        window.DisplayStatusLine(true, Black, " " + ModelName + " Datalogger Memory NOT Cleared");
        return V5_EndOperation(window);
    }

    window.DisplayStatusLine(true, Black, UITexts[1049]);
    TraceLine(UITexts[1049], "[]");
    const bool cleared = ExchangeDockedRequest("DE", 75) == DockedAnswer::Ack;
    // A refused clear for which V5_EndIfStopped returns true skips the disconnect and the report.
    if (!cleared && V5_EndIfStopped(window)) return V5_EndOperation(window);
    if (cleared) {
        TraceLine(UITexts[1050], "{}");
        // After an acknowledged clear, the code waits 500 ms before disconnecting.
        DockedWait(500);
    }
    window.ClearCOMLights();
    const bool ended = V5_Disconnect(window) == 1;
    window.ClearCOMLights();
    // There are three outcomes: the clear was refused, it was cleared but the disconnect was not
    // confirmed, or it fully succeeded. Only the last is reported as a success.
    if (!cleared) Report(window, false, UITexts[982], UITexts[998]);
    else if (!ended) Report(window, false, UITexts[1051], " " + ModelName + UITexts[1009] + "," + UITexts[1051]);
    else Report(window, true, " " + ModelName + UITexts[1009]);
    V5_EndOperation(window);
}

}  // namespace fenlor
