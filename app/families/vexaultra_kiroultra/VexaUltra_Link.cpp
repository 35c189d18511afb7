/*
 * Talks to a Vexa Ultra in its charging dock over the main window's serial port, which each entry
 * point stores in CommPort. Connecting opens the port at the selected search entry's settings,
 * sends a NUL wake burst and polls with STX for up to thirty seconds. Disconnecting sends the end
 * command with retries and closes the port. Detection probes one port at two rates; on an answer
 * it ends the session and records the instrument found. Port failures arrive as RuntimeError.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "link/Instrument_IO_Serial.h"
#include "link/PortScan.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/SerialPort.h"
#include "platform/WaitCursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>

namespace fenlor {

namespace {

constexpr quint32 Black = 0, Green = 0x8000, Red = 255;
constexpr char Stx = 2;
constexpr int SessionBufferBytes = 16384;
constexpr int WakeUpBurstBytes = 201;
constexpr int ProbeBurstBytes = 101;
constexpr int ProbePolls = 101;
constexpr int WakeUpLimitSeconds = 30;
// Retries, pause and polls handed to EndDockedSession when a session is ended.
constexpr int EndTries = 11;
constexpr int EndPauseMs = 2000;
constexpr int EndPolls = 10;
// The faster rate is tried first, and only it is preceded by a NUL burst.
const QString ProbeRates[] = {QStringLiteral("38400,N,8,1"), QStringLiteral("9600,N,8,1")};

QString PortText(int port) { return QStringLiteral("COM%1:").arg(port); }

// Stores the port in CommPort on each call, so VU_Disconnect closes the same port.
SerialPort& MainPort() {
    CommPort = LoadedForm<frmMain>().MhComm1;
    return *CommPort;
}

void ClosePort(SerialPort& port) {
    if (port.PortOpen()) port.SetPortOpen(false);
}

// The burst goes out one byte a write, as the instrument expects it.
void SendNulBurst(SerialPort& port, int bytes) {
    for (int i = 0; i < bytes; ++i) port.Output(QByteArray(1, '\0'));
}

// Closes any earlier connection before taking the entry's port and settings.
void OpenSessionPort(SerialPort& port, const FoundInstrument& entry) {
    ClosePort(port);
    port.SetCommPort(entry.ComPort);
    port.SetSettings(entry.PortSettings);
    port.InputLen = 0;
    port.InBufferSize = SessionBufferBytes;
    port.OutBufferSize = SessionBufferBytes;
    port.SetPortOpen(true);
}

// Polls with STX until one lone ACK, Cancel or the limit, on a clock no
// change of the time of day can move.
bool PollUntilAnswered(frmDownload& window) {
    QElapsedTimer clock;
    clock.start();
    qint64 lastTraced = 0;
    while (clock.elapsed() < ScaledMs(WakeUpLimitSeconds * 1000)) {
        // Rounded to the nearest second: 1,499 ms shows 1 and 1,500 shows 2.
        const qint64 seconds = (clock.elapsed() + 500) / 1000;
        const QString limit = QString::number(WakeUpLimitSeconds);
        window.DisplayStatusLine(true, Black, UITexts[963] + " - " + QString::number(seconds) + "/" + limit + " ...");
        // The trace gets one line per new second, though the status line is redrawn on every pass.
        if (CommDetailsEnabled && seconds != lastTraced) {
            TraceLine(UITexts[648] + QString::number(seconds) + UITexts[574] + limit + " ...", "[]");
            lastTraced = seconds;
        }
        if (DockedPollAnswered(Stx)) return true;
        // Cancel or another stop ends the wait at once with false.
        if (DockedOperationStopped() != DockedStop::None) return false;
    }
    return false;
}

// Both rounds of the probe; the settings the instrument answered at, or
// empty.
QString ProbeRounds(frmDownload& window, SerialPort& port, int portNumber) {
    for (const QString& settings : ProbeRates) {
        port.SetCommPort(portNumber);
        port.SetSettings(settings);
        window.DisplayStatusLine(true, Black,
                                 UITexts[983] + VUModelName + UITexts[985] + " " + PortText(portNumber) +
                                     port.Settings() + "...");
        port.InputLen = 0;
        port.SetPortOpen(true);
        if (&settings == &ProbeRates[0]) SendNulBurst(port, ProbeBurstBytes);
        window.ClearCOMLights();
        // Up to 101 polls. Events are processed between them so a Cancel click can land, and a
        // lost line throws out of the probe.
        for (int poll = 0; poll < ProbePolls; ++poll) {
            const bool answered = DockedPollAnswered(Stx);
            window.ClearCOMLights();
            if (answered) return settings;
            QCoreApplication::processEvents();
            ThrowIfLineLost(port);
            if (CancelRequested) break;
        }
        ClosePort(port);
        // Cancel ends the whole probe, not only its round.
        if (CancelRequested) {
            LastKeyAscii = 0;
            break;
        }
    }
    return {};
}

// Reopens at the settings that answered and ends the session through VU_Disconnect, which also
// closes the port and re-enables the toolbar. It then records the settings the port reports
// afterwards.
void AddFound(frmDownload& window, SerialPort& port, int portNumber, const QString& settings) {
    DockedWait(1500);
    port.SetSettings(settings);
    port.SetPortOpen(true);
    VU_Disconnect(window);
    const QString readBack = port.Settings();
    AddFoundDockedInstrument(VUModelCode, portNumber, readBack);
    window.DisplayStatusLine(true, Green,
                             VUModelName + UITexts[986] + PortText(portNumber) + UITexts[984] + readBack + "...");
    DockedWait(1000);
}

}  // namespace

int VU_ShowConnectionInstructions() {
    // Returns 1 without a box in the QC edition or an unattended run; otherwise it returns the
    // button chosen.
    if (QcEdition || AutoDownloadMode) return 1;
    const QString text = "Use the following steps to establish an connection with the " + VUModelName + ":\r\n\r\n" +
                         "1. Turn Off the " + VUModelName + ".\r\n" +
                         "2. Place it into the Charging Dock. The Fast or Trickle LED should be on!\r\n"
                         "3. Connect the cable from dock to the computer.\r\n"
                         "4. Press the 'OK' button below to begin communication !";
    return MsgBox(text, Mb::OKCancel | Mb::Information, QStringLiteral("Establishing Communication"));
}

int VU_Connect(frmDownload& window) {
    // These buttons are re-enabled in VU_Disconnect, not here.
    window.SetToolbarButtonAvailablity("Search", false);
    window.SetToolbarButtonAvailablity("Setup", false);
    CancelRequested = false;
    window.CB_Cancel->setVisible(true);
    window.DisplayStatusLine(true, Black, UITexts[963]);
    if (CommDetailsEnabled) TraceLine(UITexts[963], "[]");

    // The Cancel button stays for the whole operation.
    SerialPort& port = MainPort();
    bool connected = false;
    try {
        OpenSessionPort(port, FoundInstruments[window.SelectedEntry()]);
        SendNulBurst(port, WakeUpBurstBytes);
        connected = PollUntilAnswered(window);
        // Discards what the polling left in the input buffer.
        port.ClearInBuffer();
    } catch (const RuntimeError& error) {
        // A line that went under the burst is told as lost, not as a port that would not open.
        if (!ReportDockedStop(window, UITexts[982])) {
            ReportDockedPortFailure(error.Number, error.Description);
            window.DisplayStatusLine(true, Red, UITexts[991]);
        }
        return -1;
    }

    if (connected) {
        if (CommDetailsEnabled) TraceLine(VUModelName + UITexts[675], "<>");
        return 1;
    }
    // When ReportDockedStop reports a stop, nothing more is shown; otherwise the timeout is
    // reported with a red status line.
    if (!ReportDockedStop(window, UITexts[982])) {
        ReportDockedFailure(UITexts[990], UITexts[959], VUModelName + UITexts[676]);
        window.DisplayStatusLine(true, Red, UITexts[723]);
    }
    return -1;
}

int VU_Disconnect(frmDownload& window) {
    WaitCursor wait;
    const QString text = " Sending " + VUModelName + " Shutdown Command...";
    window.DisplayStatusLine(true, Black, text);
    if (CommDetailsEnabled) TraceLine(" " + VUModelName + text, "<>");
    // Eleven tries with a 2-second pause and ten polls each; the port is closed whatever the
    // answer.
    const bool acknowledged = EndDockedSession(EndTries, EndPauseMs, EndPolls, false);
    if (CommPort && CommPort->PortOpen()) {
        try {
            CommPort->SetPortOpen(false);
        } catch (const RuntimeError&) {
            // A port that has gone is closed enough.
        }
    }
    window.SetToolbarButtonAvailablity("Search", true);
    window.SetToolbarButtonAvailablity("Setup", true);
    // Returns 1 when the end was acknowledged, -1 otherwise.
    return acknowledged ? 1 : -1;
}

int VU_DetectOnPort(int portNumber) {
    WaitCursor wait;
    frmDownload& window = LoadedForm<frmDownload>();
    window.EnableCOMLights();
    SerialPort& port = MainPort();
    // Starts from a closed port whatever an earlier step left open.
    ClosePort(port);
    QString found;
    try {
        found = ProbeRounds(window, port, portNumber);
        port.ClearInBuffer();
        ClosePort(port);
        if (!found.isEmpty()) AddFound(window, port, portNumber, found);
    } catch (const RuntimeError&) {
        // The scan reports the port; it is left closed.
        if (port.PortOpen()) port.SetPortOpen(false);
        window.DisableCOMLights();
        throw;
    }
    // No answer at either rate gives a red line, a report for this port and a 1.5-second pause.
    if (found.isEmpty()) {
        window.DisplayStatusLine(true, Red, UITexts[987] + VUModelName + UITexts[988] + PortText(portNumber));
        ReportNoDockedInstrument(VUModelName, portNumber);
        DockedWait(1500);
    }
    window.DisableCOMLights();
    return found.isEmpty() ? -1 : 1;
}

}  // namespace fenlor
