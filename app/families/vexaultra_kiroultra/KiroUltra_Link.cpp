/*
 * Drives the Kiro Ultra's optical dock over the main window's serial port object. It covers the
 * wake-up, the switch to command speed, single command bytes, receiving and sum-checking
 * datalogger blocks, and the per-port probe of the scan. KU_Connect opens at 300 baud, repeats
 * WakeAttempt until an answer or a stop, then reopens at 1,200 baud. Operations then call
 * KU_SendCommand and KU_CheckDataloggerBlock and finish through KU_EndOperation, or through
 * KU_StopOperation on a cancel or a lost line. CommPort (set by MainPort), CancelRequested and the
 * stop state read through DockedOperationStopped are shared by all of them.
 */
#include "families/vexaultra_kiroultra/KiroUltra_Link.h"

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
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
#include <QPushButton>

namespace fenlor {

const QString KUFamilyName = QStringLiteral("Kiro/Ozvi Ultra");

namespace {

constexpr quint32 Black = 0, Green = 0x8000, Red = 255;
constexpr int WakeAttempts = 10;
constexpr int ProbeAttempts = 5;
constexpr int BurstLength = 26;
constexpr int AnswerWaitMs = 3500;
// The poll budget passed to ReceiveSerialBytes for one datalogger block.
constexpr int ReplyPolls = 200;
// A first byte above this (a data byte of 99 or less) is the wake answer.
constexpr quint8 LastNonWakeByte = 155;
const QString WakeSettings = QStringLiteral("300,N,8,1");
const QString CommandSettings = QStringLiteral("1200,N,8,1");
// The settings text recorded with a found instrument; the probe itself runs at WakeSettings.
const QString ProbeLabel = QStringLiteral("4800,N,8,1");

QString PortText(int port) { return QStringLiteral("COM%1:").arg(port); }

// Points the shared CommPort at the main form's port object on every call, so KU_ClosePort,
// KU_EndOperation and the block reader all act on that same port.
SerialPort& MainPort() {
    CommPort = LoadedForm<frmMain>().MhComm1;
    return *CommPort;
}

// Both callers close the port before calling this, so the number and settings are set on a closed
// port and then it is opened.
void OpenAt(SerialPort& port, int number, const QString& settings) {
    port.SetCommPort(number);
    port.SetSettings(settings);
    port.InputLen = 0;
    port.SetPortOpen(true);
}

// One attempt: 26 NULs one at a time, 3.5 s (Cancel and a lost line end
// it), then what came. True when the first byte that came is a wake answer.
bool WakeAttempt(SerialPort& port, frmDownload& window) {
    // The 26 NULs go out one byte per call, and the COM lamps are cleared after each byte.
    for (int i = 0; i < BurstLength; ++i) {
        port.Output(QByteArray(1, '\0'));
        window.ClearCOMLights();
    }
    // A wait that returns false (Cancel or a lost line) or an empty buffer fails the attempt. Only
    // the first byte is judged: 200 wakes, 99 does not.
    if (!DockedWait(AnswerWaitMs) || port.InBufferCount() < 1) return false;
    const QByteArray answer = port.Input();
    return !answer.isEmpty() && quint8(answer.front()) > LastNonWakeByte;
}

// A cancel or a lost line is told in place of the not-awake message.
void ReportNotAwake(frmDownload& window) {
    if (KU_ReportStop(window)) return;
    ReportDockedFailure(UITexts[990], UITexts[959]);
    window.DisplayStatusLine(true, Red, UITexts[723]);
}

}  // namespace

// Any state but Cancelled goes to ReportDockedStop, whose answer is returned. A cancel appends
// `written` after a blank line and always returns true.
bool KU_ReportStop(frmDownload& window, const QString& written) {
    if (DockedOperationStopped() != DockedStop::Cancelled) return ReportDockedStop(window, KU_LostStatus(), written);
    ReportDockedFailure(written.isEmpty() ? UITexts[649] : UITexts[649] + "\r\n\r\n" + written, UITexts[959]);
    window.DisplayStatusLine(true, Red, UITexts[649]);
    return true;
}

QString KU_LostStatus() { return UITexts[998] + KUFamilyName + "..."; }

// The operation is ended only when a stop was actually reported.
bool KU_StopOperation(frmDownload& window, const QString& written) {
    if (!KU_ReportStop(window, written)) return false;
    KU_EndOperation(window);
    return true;
}

// The QC edition and automatic download mode skip the box and return 1; otherwise the box's own
// result is returned.
int KU_ShowConnectionInstructions() {
    if (QcEdition || AutoDownloadMode) return 1;
    const QString text = "Use the following steps to establish an connection with the " + KUFamilyName +
                         ":\r\n\r\n1. Turn Off the " + KUFamilyName +
                         ".\r\n2. Place it into the Optical Interface Dock.  The Power LED should be on!\r\n"
                         "3. Connect the cable from dock to the computer.\r\n"
                         "4. Press the 'OK' button below to begin communication !";
    return MsgBox(text, Mb::OKCancel | Mb::Information, QStringLiteral("Establishing Communication"));
}

// Does nothing without a port or when it is closed. A RuntimeError while closing is swallowed, so
// cleanup paths can call this freely.
void KU_ClosePort() {
    if (!CommPort || !CommPort->PortOpen()) return;
    try {
        CommPort->SetPortOpen(false);
    } catch (const RuntimeError&) {
    }
}

// Search and Setup are disabled here and re-enabled only by KU_Disconnect. CancelRequested is
// cleared so that an earlier cancel does not stop this operation.
int KU_Connect(frmDownload& window) {
    window.SetToolbarButtonAvailablity("Search", false);
    window.SetToolbarButtonAvailablity("Setup", false);
    CancelRequested = false;
    window.CB_Cancel->setVisible(true);
    window.DisplayStatusLine(true, Black, UITexts[963]);
    TraceLine(UITexts[963], "[]");
    window.ClearCOMLights();

    SerialPort& port = MainPort();
    // The port number comes from the found-instrument entry selected in the window.
    const int number = FoundInstruments[window.SelectedEntry()].ComPort;
    bool awake = false;
    try {
        KU_ClosePort();
        OpenAt(port, number, WakeSettings);
        // The loop ends at the first wake, after ten attempts, or on any stop. The count is padded
        // to two places: attempt 3 shows " 3/10".
        for (int attempt = 1; attempt <= WakeAttempts && !awake; ++attempt) {
            const QString count = QString::number(attempt).rightJustified(2, ' ') + "/" + QString::number(WakeAttempts);
            window.DisplayStatusLine(true, Black, UITexts[963] + " - " + count + "...");
            TraceLine(UITexts[648] + QString::number(attempt) + UITexts[574] + QString::number(WakeAttempts) + "...",
                      "[]");
            awake = WakeAttempt(port, window);
            if (DockedOperationStopped() != DockedStop::None) break;
        }
        // The Cancel button stays for the operation.
        port.ClearInBuffer();
        window.ClearCOMLights();
        // A wake counts only when nothing has stopped the operation. The port is then closed and
        // reopened at the command settings.
        if (awake && DockedOperationStopped() == DockedStop::None) {
            TraceLine(KUFamilyName + UITexts[675], "<>");
            port.SetPortOpen(false);
            OpenAt(port, number, CommandSettings);
            return 1;
        }
    } catch (const RuntimeError&) {
        // A line that went under the burst is told as lost, not as a port that would not open.
        if (!ReportDockedStop(window, KU_LostStatus())) {
            ReportDockedFailure(UITexts[989], UITexts[959]);
            window.DisplayStatusLine(true, Red, UITexts[989]);
        }
        // The port is closed on the exception path as well as on the no-answer path below.
        KU_ClosePort();
        return -1;
    }
    // Reached after no answer or a stop; ReportNotAwake chooses which message is shown.
    ReportNotAwake(window);
    KU_ClosePort();
    return -1;
}


void KU_EndOperation(frmDownload& window) {
    // Closing also forgets a line lost in this operation, which has told it.
    if (CommPort) CommPort->SetPortOpen(false);
    // The lamps, progress bar, connection and Cancel button are put away whether the operation
    // succeeded or not.
    window.ClearCOMLights();
    window.RemoveDownloadProgressBar(KUFamilyName);
    window.Connection_Clear();
    window.CB_Cancel->setVisible(false);
}

// The counterpart of KU_Connect: it restores the toolbar keys that KU_Connect disabled.
int KU_Disconnect(frmDownload& window) {
    window.SetToolbarButtonAvailablity("Search", true);
    window.SetToolbarButtonAvailablity("Setup", true);
    KU_ClosePort();
    return 1;
}

void KU_SendCommand(quint8 command) { SendSerialBytes(QByteArray(1, char(command)), 1); }

quint8 KU_CheckDataloggerBlock(QByteArray& block) {
    // Words are summed from byte 1 over half the data bytes, and the complemented sum is read just
    // past the data. Example: 128 data bytes give 64 words and a sum at byte 129. The result stays
    // 255 unless the block arrives and the sums match.
    constexpr int SummedWords = KUBlockDataBytes / 2;
    quint8 result = 255;
    if (ReceiveSerialBytes(block, KUBlockSize, ReplyPolls) != SerialReceived) {
        // A stopped operation tells why itself.
        if (DockedOperationStopped() == DockedStop::None) KU_ShowReadError();
    } else {
        int sumAt = KUBlockDataBytes + 1;
        if (KU_WordSum(block, 1, SummedWords) == KU_ReadComplementedWord(block, sumAt)) result = 1;
    }
    // The input buffer is cleared after every block, good or bad, and errors while clearing are
    // ignored.
    if (CommPort) {
        try {
            CommPort->ClearInBuffer();
        } catch (const RuntimeError&) {
        }
        CommPort->InputLen = 0;
    }
    return result;
}

void KU_ShowReadError() { ReportDockedFailure(UITexts[958], UITexts[959]); }

// Probes one port during the scan. The status line is shown green with a new entry added when the
// port answers, and red with a not-found report when it does not.
int KU_DetectOnPort(int portNumber) {
    WaitCursor wait;
    frmDownload& window = LoadedForm<frmDownload>();
    window.EnableCOMLights();
    SerialPort& port = MainPort();
    KU_ClosePort();
    window.DisplayStatusLine(true, Black,
                             UITexts[983] + KUFamilyName + UITexts[985] + PortText(portNumber) + "4800,n,8,1...");
    bool found = false;
    try {
        OpenAt(port, portNumber, WakeSettings);
        port.ClearInBuffer();
        // Up to five wake attempts. processEvents lets a Cancel press arrive between attempts, and
        // ThrowIfLineLost sends a lost line to the catch below.
        for (int attempt = 0; attempt < ProbeAttempts && !found; ++attempt) {
            found = WakeAttempt(port, window);
            QCoreApplication::processEvents();
            ThrowIfLineLost(port);
            // A cancel also clears LastKeyAscii and ends the probe as not found.
            if (CancelRequested) {
                LastKeyAscii = 0;
                break;
            }
        }
        port.ClearInBuffer();
    } catch (const RuntimeError&) {
        // A port that will not open, or goes, is the scan's to report; it is closed first.
        KU_ClosePort();
        window.DisableCOMLights();
        throw;
    }
    KU_ClosePort();
    // Only a found instrument adds an entry to the found list.
    if (found) {
        AddFoundDockedInstrument(KUModelCode, portNumber, ProbeLabel);
        window.DisplayStatusLine(true, Green,
                                 " " + KUFamilyName + UITexts[986] + PortText(portNumber) + UITexts[984] +
                                     "4800,n,8,1...");
    } else {
        window.DisplayStatusLine(true, Red, UITexts[987] + KUFamilyName + UITexts[988] + PortText(portNumber));
        ReportNoDockedInstrument(KUFamilyName, portNumber);
    }
    // The status line stays up for a second before the lamps are disabled.
    DockedWait(1000);
    window.DisableCOMLights();
    return found ? 1 : 255;
}

}  // namespace fenlor
