// Opening and closing the infrared link on both carriers.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextEdit>
#include <QTimer>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "link/Instrument_IO.h"
#include "link/Instrument_IO_Codec.h"
#include "core/IrSock.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/WaitCursor.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/IrDASocket.h"
#include "platform/RuntimeError.h"
#include "platform/SerialPort.h"

namespace fenlor {

namespace {

// 38400 baud, no parity, eight data bits and one stop bit, in the port's settings notation.
const QString InfraredSettings = QStringLiteral("38400,N,8,1");

// Whole seconds since the clock started, plus one, as the waits show them.
qint32 ElapsedSecondsPlusOne(const QElapsedTimer& clock) { return qint32(clock.elapsed() / 1000) + 1; }

// Both spellings of the name are accepted.
bool IsWindowsNt() { return WindowsName == "Windows NT" || WindowsName == "Windows_NT"; }

}  // namespace

// Polls the socket every 50 ms (scaled) until a device is connected or Cancel is pressed. There is
// no time limit, so a cancelled search leaves IrDeviceIndex at -1. IrSockSearching makes the
// socket's Closed handler ignore closes during the search. The status counts whole seconds plus
// one; for example, after 2.4 s it shows "3 sec(s)".
void FindIrDADevice(frmDownload& form, const QString&) {
    IrSockSearching = true;
    IrDeviceIndex = -1;
    QElapsedTimer clock;
    clock.start();
    while (IrDeviceIndex != 0 && !CancelRequested) {
        if (form.IrDASocket->GetConnectedDevices() > 0) IrDeviceIndex = 0;
        form.DisplayStatusLine(true, 0,
                               " " + UITexts[963] + " - " + Format(ElapsedSecondsPlusOne(clock), "0") + " sec(s)" + " ...");
        if (IrDeviceIndex != 0) DelayMs(ScaledMs(50));
    }
    IrSockSearching = false;
}

// Returns 0 when the link is up and the instrument has settled. Every other path returns 10,
// including prompt refusal, no device, timeout, cancel, BYE and port errors passed through
// ConnectError. A nonzero suppressPrompt skips the link-steps prompt.
int frmDownload::IR_DEVICE_Connect(const QString& instrumentName, int suppressPrompt) {
    const WaitCursor busy(Qt::BusyCursor);
    CancelRequested = false;
    ByeSeen = false;
    LinkConnected = false;
    // How replies are decoded follows the model of this connect only.
    InfraredTransferMode = IsFramedModel(SelectedModel());
    Connection_Clear();
    DisplayStatusLine(true, 0, UITexts[809]);
    const int entry = SelectedEntry();
    // With no selected entry, port 0 is used.
    const int port = entry > 0 ? FoundInstruments[entry].ComPort : 0;
    try {
        // FirstConnect is cleared only on the serial path outside Windows NT. On other paths the
        // monitor launch is tried again on each connect, and IR_DEVICE_LaunchMonitor returns early
        // when UseIrSock is set.
        if (FirstConnect) {
            IR_DEVICE_LaunchMonitor();
            DelayMs(PauseLengthMs(50));
        }
        // The timer is stopped and the queued command withdrawn before the port changes, so no
        // keep-alive or earlier command goes out on the old link.
        StateTimer->stop();
        ResetLinkState();

        if (!UseIrSock) {
            // Unframed replies are whole after a short silence; framed ones
            // are assembled from their start and end bytes.
            Apax1->SetDeliverySilenceMs(IsFramedModel(SelectedModel()) ? 0 : UnframedReplySilenceMs());
            // The port is reopened from closed, so the new port number and settings take effect.
            if (Apax1->PortOpen()) Apax1->SetPortOpen(false);
            Apax1->SetCommPort(port);
            Apax1->SetSettings(InfraredSettings);
            Apax1->SetPortOpen(true);
            QCoreApplication::processEvents();
        }

        // A prompt answer of 2 abandons the connect and closes the serial port again.
        if (suppressPrompt == 0 && PromptInfraredLinkSteps(instrumentName) == 2) {
            DisplayStatusLine(true, 0, QString());
            if (!UseIrSock) {
                Apax1->SetPortOpen(false);
                Apax1->Caption.clear();
            }
            QCoreApplication::processEvents();
            return 10;
        }
        EnableCOMLights();

        if (UseIrSock) {
            TraceLine("Searching for " + instrumentName + "... ", "{}");
            DisplayStatusLine(true, 0, " Searching for " + instrumentName + "s... ");
            FindIrDADevice(*this, instrumentName);
            // The search loop only ends without a device when Cancel was pressed.
            if (IrDeviceIndex < 0) {
                StateTimer->stop();
                TraceLine("Connecting... ", "{}");
                DisplayStatusLine(true, 255, " No " + instrumentName + "s Found!");
                return 10;
            }
            IrDASocket->Connect(IrDeviceIndex);
            TraceLine("Connecting to Infrared Device Index " + QString::number(IrDeviceIndex) + "...", "{}");
            DisplayStatusLine(true, 0, "Establishing Connection with " + instrumentName + "... ");
            QElapsedTimer clock;
            clock.start();
            // LinkConnected is set by the socket's InstrumentFound handler and by the receive
            // handlers. The wait gives up after 10 s (scaled).
            while (!LinkConnected && clock.elapsed() < ScaledMs(10000)) {
                DisplayStatusLine(true, 0,
                                  " Establishing Connection with " + instrumentName + "  - " +
                                      FormatMinutes(ElapsedSecondsPlusOne(clock)) + " ...");
                DelayMs(PauseLengthMs(50));
            }
            if (!LinkConnected) {
                MsgBox(instrumentName + " Never Connected, Please try again", Mb::Critical, "Connection Timeout");
                IR_DEVICE_Disconnect();
                return 10;
            }
        } else if (FirstConnect && !IsWindowsNt()) {
            // Only model 1 gets the wake-up bursts, and only on the first serial connect outside
            // Windows NT.
            if (SelectedModel() == 1) PowerWakeUp();
            FirstConnect = false;
        }

        DisplayStatusLine(true, 0, UITexts[963]);
        // In LinkConnecting each timer tick sends ENQ. An answer moves the state machine to
        // LinkConnectedState, and that ends the serial wait below.
        LinkState = LinkConnecting;
        StateTimer->setInterval(ScaledMs(LinkTickMs));
        StateTimer->start();
        TraceLine(UITexts[49], "{}");
        if (!UseIrSock) TraceLine("Com:" + QString::number(port), "{}");

        if (UseIrSock) {
            // The socket path skips the ENQ handshake: the session found above counts as
            // connected.
            LinkState = LinkConnectedState;
            Connection_Established();
        } else {
            QElapsedTimer clock;
            clock.start();
            while (LinkState != LinkConnectedState && !CancelRequested && !ByeSeen) {
                if (ConnectionLampColour() == 255)
                    DisplayStatusLine(true, 0,
                                      " " + UITexts[963] + " - " + FormatMinutes(ElapsedSecondsPlusOne(clock)) + " ...");
                DelayMs(ScaledMs(20));
                // A failure of the port itself (the device went away) ends the wait.
                if (!Apax1->PortOpen()) throw RuntimeError(SerialPort::ErrorDeviceUnavailable, "Device unavailable");
            }
        }

        // ProcessLinkReply has already disconnected when it set ByeSeen, so no second disconnect
        // is made here.
        if (ByeSeen) {
            // The MODE button ended the session before it was established.
            TraceLine("Link lost while connecting", "()");
            return 10;
        }
        if (CancelRequested) {
            IR_DEVICE_Disconnect();
            TraceLine("User Cancelled Connection!", "()");
            DisplayStatusLine(true, 0, " ");
            return 10;
        }

        DisplayStatusLine(true, 0x8000, " " + UITexts[1322] + " " + instrumentName + " ...");
        // The settle wait; a MODE press (NAK + BYE) or Cancel during it fails the connect.
        QElapsedTimer settle;
        settle.start();
        // For example, model 9 waits 2000 ms before PauseLengthMs is applied. Models whose settle
        // time is 0 skip the loop but still pass the check after it.
        const int settleMs = PauseLengthMs(SettleTimeMs(SelectedModel()));
        // A port whose line went away ends it too.
        const auto settleEnded = [this] {
            // IR_DEVICE_Disconnect stops the timer, so a disconnect from elsewhere during the wait
            // shows up as an inactive timer.
            return ByeSeen || CancelRequested || !StateTimer->isActive() || (!UseIrSock && !Apax1->PortOpen());
        };
        while (SettleTimeMs(SelectedModel()) > 0 && settle.elapsed() <= settleMs) {
            DelayMs(ScaledMs(20));
            if (settleEnded()) break;
        }
        // The check is repeated because the loop may end by time alone, or may not run at all.
        if (settleEnded()) {
            // An inactive timer means the link is already down, so it is not disconnected twice.
            if (StateTimer->isActive()) IR_DEVICE_Disconnect();
            TraceLine(CancelRequested && !ByeSeen ? "User Cancelled Connection!" : "Link lost while the instrument settled", "()");
            return 10;
        }
        DisplayStatusLine(true, 0x8000, " " + UITexts[1319] + " " + instrumentName + UITexts[628]);
        TraceLine("Infrared Device Connected!...", "()");
        LinkConnected = true;
        return 0;
    } catch (const RuntimeError& error) {
        return ConnectError(error.Number, error.Description, instrumentName);
    }
}

// Each case group shares one port message naming the selected entry's port. Any other number shows
// the number and its description. Every path disconnects and returns 10, the same failure value
// IR_DEVICE_Connect uses.
int frmDownload::ConnectError(int number, const QString& description, const QString& instrumentName) {
    const int entry = SelectedEntry();
    const QString port = Str(entry > 0 ? FoundInstruments[entry].ComPort : 0);
    switch (number) {
        case 68:
        case 8010:
            MsgBox(UITexts[57] + port + UITexts[61], Mb::Exclamation, UITexts[60]);
            break;
        case 8002:
        case 8006:
            MsgBox(UITexts[57] + port + UITexts[62], Mb::Exclamation, UITexts[60]);
            break;
        case 8005:
        case 8013:
        case 8019:
            MsgBox(UITexts[57] + port + UITexts[58] + UITexts[59], Mb::Exclamation, UITexts[60]);
            break;
        default:
            MsgBox(UITexts[442] + " " + Str(number) + "\r\n" + UITexts[443] + " " + description + "\r\n\r\n" + UITexts[444],
                   Mb::Critical, instrumentName);
            break;
    }
    IR_DEVICE_Disconnect();
    return 10;
}

void frmDownload::IR_DEVICE_Disconnect() {
    // TimedOut is set first, before the events pumped below can run.
    TimedOut = true;
    ToolbarButton("Disconnect")->setEnabled(false);
    // Search and Computer Setup come back with the end of the operation, not
    // here: the buttons are disabled again below, and enabled in between they
    // could start a search while the disconnect pumps events.
    RemoveDownloadProgressBar(" ");
    RemoveSessionProgressBar();
    DisplayStatusLine(true, 0, " " + UITexts[63]);
    // The socket is closed on one carrier, and the serial port only if it is open on the other.
    if (UseIrSock) {
        IrDASocket->Close();
        TraceLine("IrDASocket.Close Sent", "()");
    } else {
        if (Apax1->PortOpen()) Apax1->SetPortOpen(false);
        Apax1->Caption.clear();
        QCoreApplication::processEvents();
    }
    CommandBtnDisable();
    StateTimer->stop();
    DisableCOMLights();
    rtbSendData->clear();
    // Withdrawing the queued command stops a later reconnect from sending a command left over from
    // this session.
    ResetLinkState();
    DisplayStatusLine(true, 255, " Instrument  " + UITexts[64]);
    TraceLine(UITexts[65], "()");
    // LinkConnected is cleared last, after the pumped events, so a receive handler that ran during
    // the disconnect cannot leave it set.
    LinkConnected = false;
    Connection_Clear();
}

void frmDownload::PowerWakeUp() {
    // At most three bursts are sent. Each burst re-reads the selected model.
    for (int burst = 0; burst < 3; ++burst) {
        const int model = SelectedModel();
        const QString wake = IsFramedModel(model) ? EncodeCHRs("ENQ", UseIrSock) : QStringLiteral("454E51");
        try {
            Apax1->Output(wake.toLatin1());
        } catch (const RuntimeError&) {
            return;
        }
        UpdateCOMLights(0);
        // Long enough for an answer to arrive whole, however short the test timings.
        DelayMs(qMax(ScaledMs(300), 4 * SerialPort::ReplySilenceMs));
        QCoreApplication::processEvents();
        // An answer ends the bursts early, and so does Escape.
        if (LastKeyAscii == 27 || LinkReplyText.startsWith("ACK")) return;
    }
}

void frmDownload::IR_DEVICE_LaunchMonitor() {
    // The monitor is launched only on the serial carrier, only when the setting is on, and only
    // when the applet exists in SystemDir.
    if (!LaunchInfraredMonitor || UseIrSock) return;
    const bool nt = WindowsName == "Windows NT";
    const QString applet = nt ? "irmon.cpl" : "infrared.cpl";
    if (!QFileInfo::exists(SystemDir + applet)) return;
    // A nonzero result from StartProgram is shown as the error number in the message caption.
    if (const int error = StartProgram("control", {applet}))
        MsgBox("The infrared monitor could not be started.", Mb::Critical,
               "Vexa Lite (Error: " + QString::number(error) + ")");
}

}  // namespace fenlor
