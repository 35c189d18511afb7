/*
 * Drives the Vexa 5's docked serial link on the main window's shared port object. It shows the
 * connection steps, opens and wakes the instrument, ends the session, and probes one COM port for
 * the port scan. A wake-up is nine NULs sent at 300 baud. The port then returns to 38400 baud, and
 * ENQ polls wait for an answer through the shared docked-session helpers. V5_Connect and
 * V5_DetectOnPort both reach the port through MainPort, which also stores it in the global
 * CommPort. V5_Disconnect closes whatever CommPort holds at that time.
 */
#include "families/vexa5/Vexa5_Link.h"

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmMain.h"
#include "families/vexa5/Vexa5_Codec.h"
#include "link/Instrument_IO_Serial.h"
#include "link/PortScan.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/SerialPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>

namespace fenlor {

namespace {

const QString ModelName = QStringLiteral("Vexa 5");
// Status-line colours handed to DisplayStatusLine.
constexpr quint32 Black = 0, Green = 0x8000, Red = 255;
// Both limits go through ScaledMs before they are compared with elapsed time.
constexpr int WakeUpLimitMs = 60000;
constexpr int WakeUpRepeatMs = 5000;

// Port 3 gives "COM3:", the form the status lines print.
QString PortText(int port) { return QStringLiteral("COM%1:").arg(port); }

// Leaves the port at 300 baud; callers switch back to 38400 after a 500 ms wait, and skip that
// switch when the wait fails.
void SendWakeUpBurst(SerialPort& port) {
    port.SetSettings(QStringLiteral("300,n,8,1"));
    port.Output(QByteArray(9, '\0'));
}

// Also stores the main form's port in the global CommPort, which V5_Disconnect later closes.
SerialPort& MainPort() {
    CommPort = LoadedForm<frmMain>().MhComm1;
    return *CommPort;
}

// Touches only an open port, so it can run before every reconfiguration.
void ClosePort(SerialPort& port) {
    if (port.PortOpen()) port.SetPortOpen(false);
}

// A device-unavailable error gets its number, its description and a hint about other programs
// holding the port; any other error gets a generic message with its number.
void ReportOpenFailure(const RuntimeError& error) {
    if (error.Number == SerialPort::ErrorDeviceUnavailable)
        ReportDockedFailure(UITexts[442] + " " + QString::number(error.Number) + "\r\n" + UITexts[443] + " " + error.Description +
                   "\r\n\r\nCheck if any other programs are loaded that use this port, such as, Palm Pilots or UPS "
                   "software",
               UITexts[959]);
    else ReportDockedFailure(UITexts[989], UITexts[959] + "(Error: " + QString::number(error.Number) + ")");
}

}  // namespace

int V5_ShowConnectionInstructions() {
    // The QC edition and unattended downloads skip the box and act as if OK had been pressed.
    if (QcEdition || AutoDownloadMode) return 1;
    const QString text = QStringLiteral(
        "Use the following steps to establish an connection with the Vexa 5:\r\n\r\n"
        "1. Turn Off the Vexa 5.\r\n"
        "2. Place it into the Charging Dock. The Fast or Trickle LED should be on!\r\n"
        "3. Connect the cable from dock to the computer.\r\n"
        "4. Press the 'OK' button below to begin communication !");
    return MsgBox(text, Mb::OKCancel | Mb::Information, QStringLiteral("Establishing Communication"));
}

int V5_Connect(frmDownload& window) {
    // Clears any earlier cancel and locks Search and Setup; V5_Disconnect unlocks them again.
    CancelRequested = false;
    window.CB_Cancel->setVisible(true);
    window.SetToolbarButtonAvailablity("Search", false);
    window.SetToolbarButtonAvailablity("Setup", false);
    window.DisplayStatusLine(true, Black, UITexts[963]);
    TraceLine(UITexts[963], "[]");

    SerialPort& port = MainPort();
    const FoundInstrument& entry = FoundInstruments[window.SelectedEntry()];
    // A failure while reconfiguring, opening or sending the first burst is reported and ends the
    // connect with -1 before any polling.
    try {
        ClosePort(port);
        port.SetCommPort(entry.ComPort);
        port.SetSettings(entry.PortSettings);
        port.InputLen = 0;
        port.InBufferSize = 32000;
        port.OutBufferSize = 32000;
        port.SetPortOpen(true);
        SendWakeUpBurst(port);
    } catch (const RuntimeError& error) {
        ReportOpenFailure(error);
        window.DisplayStatusLine(true, Red, UITexts[991]);
        return -1;
    }

    // Wake-ups repeat every 5 s; the whole wait ends after 60 s, both on a
    // clock that no change of the time of day can move. Cancel, and a line
    // that goes, end it at once; the Cancel button stays for the operation.
    QElapsedTimer clock;
    clock.start();
    // Starting at 0 makes the first repeated burst come one repeat period after the clock starts.
    qint64 lastWakeUp = 0;
    // Starting at -1 lets second 0 be traced; after that each whole second is traced once, however
    // many polls it spans.
    qint64 lastTraced = -1;
    bool connected = false;
    try {
        // This wait lets the first burst finish before the return to 38400 baud; a failed wait
        // leaves the speed unchanged.
        if (DockedWait(500)) port.SetSettings(QStringLiteral("38400,n,8,1"));
        while (DockedOperationStopped() == DockedStop::None && clock.elapsed() < ScaledMs(WakeUpLimitMs)) {
            const qint64 seconds = clock.elapsed() / 1000;
            window.DisplayStatusLine(true, Black, UITexts[963] + " - " + QString::number(seconds) + " sec(s)...");
            if (CommDetailsEnabled && seconds != lastTraced) {
                TraceLine(UITexts[648] + QString::number(seconds) + "...", "[]");
                lastTraced = seconds;
            }
            // An answered ENQ poll ends the wait as connected.
            if (DockedPollAnswered(V5Enq)) {
                connected = true;
                break;
            }
            // Example with unscaled limits: bursts go at about 5, 10, 15 s and so on until 60 s,
            // each with a 500 ms wait before and after, and a failed wait ends the loop at once.
            if (clock.elapsed() - lastWakeUp >= ScaledMs(WakeUpRepeatMs)) {
                TraceLine(UITexts[690], "[]");
                if (!DockedWait(500)) break;
                SendWakeUpBurst(port);
                if (!DockedWait(500)) break;
                port.SetSettings(QStringLiteral("38400,n,8,1"));
                lastWakeUp = clock.elapsed();
            }
        }
        // Drops whatever the bursts and polls left in the input buffer, on success as well.
        port.ClearInBuffer();
    } catch (const RuntimeError&) {
        // Only a line that went under the burst makes a write fail here.
    }

    if (connected) {
        TraceLine(ModelName + UITexts[675], "{}");
        return 1;
    }
    // When ReportDockedStop reports nothing, the failure is shown as the instrument not answering,
    // with a red status line.
    if (!ReportDockedStop(window, UITexts[982])) {
        ReportDockedFailure(ModelName + UITexts[676], UITexts[959]);
        window.DisplayStatusLine(true, Red, " " + ModelName + UITexts[676]);
    }
    return -1;
}

int V5_Disconnect(frmDownload& window) {
    window.SetToolbarButtonAvailablity("Search", true);
    window.SetToolbarButtonAvailablity("Setup", true);
    // Asks the instrument to end the session with up to 8 tries; the port is closed whether or not
    // it acknowledged.
    const bool acknowledged = EndDockedSession(8, 500, 25);
    if (CommPort) ClosePort(*CommPort);
    return acknowledged ? 1 : -1;
}

int V5_DetectOnPort(int portNumber) {
    frmDownload& window = LoadedForm<frmDownload>();
    window.EnableCOMLights();
    SerialPort& port = MainPort();
    ClosePort(port);
    // The probe starts at 38400 baud, and its opening NULs are sent at that speed, not as a 300
    // baud burst.
    port.SetCommPort(portNumber);
    port.SetSettings(QStringLiteral("38400,N,8,1"));
    port.InputLen = 0;
    window.DisplayStatusLine(true, Black,
                             UITexts[983] + ModelName + UITexts[985] + PortText(portNumber) + port.Settings() + "...");

    // A port that will not open, or goes, is the scan's to report.
    port.SetPortOpen(true);
    port.Output(QByteArray(9, '\0'));
    DockedWait(500);
    window.ClearCOMLights();
    bool found = false;
    // Up to 101 polls as n runs from 100 down to 0; a cancel clears the pending key and gives up.
    for (int n = 100; n >= 0; --n) {
        found = DockedPollAnswered(V5Enq);
        window.ClearCOMLights();
        if (found) break;
        QCoreApplication::processEvents();
        ThrowIfLineLost(port);
        if (CancelRequested) {
            LastKeyAscii = 0;
            break;
        }
        // Bursts go only on passes 100, 90, 75, 50 and 25, so five at most; a failed wait skips
        // the rest of that burst.
        if (n == 100 || n == 90 || n == 75 || n == 50 || n == 25) {
            if (!DockedWait(500)) continue;
            SendWakeUpBurst(port);
            if (!DockedWait(500)) continue;
            window.ClearCOMLights();
            port.SetSettings(QStringLiteral("38400,n,8,1"));
        }
    }
    // The port is closed whether or not anything answered.
    ClosePort(port);
    port.ClearInBuffer();

    // 255 stays the result when nothing answered.
    int result = 255;
    if (found) {
        // After an answer the port is reopened after 1.5 s so that V5_Disconnect can end the
        // session and close it; the settings are read after that and stored with the found entry.
        DockedWait(1500);
        port.SetPortOpen(true);
        V5_Disconnect(window);
        const QString settings = port.Settings();
        AddFoundDockedInstrument(V5ModelCode, portNumber, settings);
        window.DisplayStatusLine(true, Green,
                                 " " + ModelName + UITexts[986] + PortText(portNumber) + UITexts[984] + settings + "...");
        DockedWait(4000);
        result = 1;
    } else {
        window.DisplayStatusLine(true, Red, UITexts[987] + ModelName + UITexts[988] + PortText(portNumber));
        ReportNoDockedInstrument(ModelName, portNumber);
        DockedWait(1500);
    }
    window.DisableCOMLights();
    return result;
}

}  // namespace fenlor
