/*
 * Runs the Kiro Ultra datalogger download. Transfer wakes the instrument, sends command 55, reads
 * a header block and up to 47 later blocks, and gathers the ring bytes they carry.
 * KU_DownloadDatalogger then waits, sets the clock through KU_SetTime, and splits and processes
 * the gathered bytes into sessions. Only after both succeed does Keep store them in the shared
 * globals. A DockedWait that returns false ends the run as a stop rather than a failure. A stop is
 * told once and then only the operation is ended, while a failure goes through ReportFailure as a
 * message box or an unattended results line.
 */
#include "families/vexaultra_kiroultra/KiroUltra_Download.h"

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Link.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "families/vexaultra_kiroultra/KiroUltra_Summary.h"
#include "link/Instrument_IO_Serial.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "platform/WaitCursor.h"
#include "views/SessionViews.h"

#include <QDateTime>
#include <QLocale>

namespace fenlor {

namespace {

constexpr quint32 Black = 0, Green = 0x8000, Red = 255;
// The first block is followed by at most this many blocks; an end-mark block can end the run
// sooner.
constexpr int LaterBlocks = 47;
// Only bytes 96 to 127 (0-based) of the first block start kept_; the later blocks are appended
// after them.
constexpr int FirstBlockRingOffset = 96;
constexpr int FirstBlockRingBytes = 32;
constexpr char EndMarkWireByte = 17;  // the data byte EEh

// The size test keeps a short block from being read past its end; both of the first two bytes must
// be the end mark.
bool IsEndMark(const QByteArray& block) {
    return block.size() >= 2 && block[0] == EndMarkWireByte && block[1] == EndMarkWireByte;
}

// A failure carries both texts so that ReportFailure can pick the box text or the unattended
// results line.
struct Failure {
    QString text;  // "Failed ... !"
    QString log;   // the results line of an unattended run
};

// The wire part of a download: the header and the kept ring bytes, each
// step true when it went well; a failed step leaves its failure.
class Transfer {
public:
    explicit Transfer(frmDownload& window) : window_(window) {}

    // Each step returns false at the first trouble, with stopped_ or failure_ set so the caller
    // can tell a stop from a failure; the 2000 ms and 200 ms waits come before and after command
    // 55.
    bool Run() {
        window_.ShowDownloadProgressBar(KUFamilyName, 0);
        if (KU_Connect(window_) != 1) {
            // The wake-up has told a Cancel or a lost line itself.
            if (DockedOperationStopped() != DockedStop::None) {
                stopped_ = true;
                return false;
            }
            // A wake-up that fails with no stop pending is a failure, which the caller reports
            // once Run returns.
            return Fail({"Failed Waking Up " + KUFamilyName + "!", KUFamilyName + UITexts[676]});
        }
        window_.Connection_Established();
        window_.DisplayStatusLine(true, Black, UITexts[993] + KUFamilyName + "...");
        TraceLine(UITexts[694] + "...", "[]");
        // A false DockedWait is a stop, which Stop reports here itself, unlike the wake-up stop
        // above.
        if (!DockedWait(2000)) return Stop();
        KU_SendCommand(55);
        window_.DisplayStatusLine(true, Black, UITexts[996] + KUFamilyName + "...");
        if (!DockedWait(200)) return Stop();
        return ReadFirstBlock() && ReadLaterBlocks();
    }

    const KUHeaderData& Header() const { return header_; }
    const QByteArray& Kept() const { return kept_; }
    const Failure& Failed() const { return failure_; }
    // Cancel or a lost line ended the transfer (and it was told).
    bool Stopped() const { return stopped_; }

private:
    // Tells why the transfer stopped.
    bool Stop() {
        stopped_ = true;
        KU_ReportStop(window_);
        return false;
    }

    // Stores the failure without telling anyone; KU_DownloadDatalogger reports it after Run
    // returns.
    bool Fail(Failure failure) {
        failure_ = std::move(failure);
        return false;
    }

    // The header is checked up to KUHeaderSumEnd, and the acknowledgement goes out only when that
    // check passes, so a block with a bad header is never acknowledged.
    bool ReadFirstBlock() {
        QByteArray block;
        if (KU_CheckDataloggerBlock(block) != 1) {
            if (DockedOperationStopped() != DockedStop::None) return Stop();
            ReportDockedFailure(UITexts[997], UITexts[966]);
            window_.DisplayStatusLine(true, Red, " " + UITexts[997]);
            return Fail({"Failed Receiving Session Header from " + KUFamilyName + "!", UITexts[695] + KUFamilyName});
        }
        TraceLine(UITexts[696] + KUFamilyName + "...", "<>");
        if (!DockedWait(1000)) return Stop();
        header_ = KU_AssignHeaderData(block);
        if (!KU_VerifyHeaderChecksum(block, header_.Checksum, KUHeaderSumEnd))
            return Fail({"Failed Checksum Test on Session Header " + KUFamilyName + "!",
                         UITexts[697] + KUFamilyName + UITexts[698]});
        KU_SendCommand(KUAckByte);
        // kept_ is replaced here, not appended to, so the ring bytes always begin with this
        // block's 32.
        kept_ = block.mid(FirstBlockRingOffset, FirstBlockRingBytes);
        TraceLine("Session Header Download Completed!...", "<>");
        window_.DisplayStatusLine(true, Black, UITexts[996] + KUFamilyName);
        TraceLine("Starting Datalogger Download...", "[]");
        return true;
    }

    // The progress bar counts 0 to 46 while the trace counts 1 to 47. Each good block adds its
    // first KUBlockDataBytes to kept_ and is acknowledged.
    bool ReadLaterBlocks() {
        for (int i = 0; i < LaterBlocks; ++i) {
            window_.UpdateDownloadProgressBar(KUFamilyName, i, LaterBlocks - 1,
                                              "Record " + QString::number(i) + " out of 46");
            TraceLine(UITexts[705] + QString::number(i + 1) + UITexts[706] + "47", "<>");
            QByteArray block;
            if (KU_CheckDataloggerBlock(block) != 1) {
                if (DockedOperationStopped() != DockedStop::None) return Stop();
                ReportDockedFailure(UITexts[958], UITexts[959]);
                return Fail({"Failed Receiving Datalogger Date from " + KUFamilyName + "!", UITexts[707] + KUFamilyName});
            }
            // The end mark is neither kept nor acknowledged; the loop ends after a 1000 ms wait.
            if (IsEndMark(block)) {
                if (!DockedWait(1000)) return Stop();
                break;
            }
            kept_ += block.left(KUBlockDataBytes);
            KU_SendCommand(KUAckByte);
        }
        TraceLine("Datalogger Download Completed!...", "[]");
        // The bar is shown full even when an end mark stopped the loop early.
        window_.UpdateDownloadProgressBar(KUFamilyName, LaterBlocks - 1, LaterBlocks - 1, "Record 46 out of 46");
        return true;
    }

    frmDownload& window_;
    KUHeaderData header_;
    QByteArray kept_;
    Failure failure_;
    bool stopped_ = false;
};

// Ends the operation before the box or the results line, then leaves the failure in red on the
// status line.
void ReportFailure(frmDownload& window, const Failure& failure) {
    TraceLine(failure.text, "{}");
    KU_EndOperation(window);
    if (AutoDownloadMode) WriteAutoDLResultsFile(failure.log, 1);
    else MsgBox("Error: " + failure.text, Mb::Critical, QStringLiteral("Datalogger Download Failed!"));
    window.DisplayStatusLine(true, Red, " " + failure.text);
}

// Only a download that went through replaces what the views show.
void Keep(const KUHeaderData& header, std::vector<KUSession> sessions) {
    KUHeader = header;
    KU_NoteModel(header);
    KUSessions = std::move(sessions);
    SessionCount = qint16(KUSessions.size());
    CurrentSessionIndex = 0;
    CurrentInstrumentType = KUModelCode;
    // Downloaded sessions are in no file yet, so the saved flag, the file flag and the path are
    // all cleared.
    SessionDataSaved = false;
    DataFileAvailable = false;
    CurrentDataFilePath.clear();
}

// Formats in US English whatever the system locale: the long date, two spaces, then a 12-hour time
// with AM or PM.
QString ClockText(const QDateTime& now) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(now.date(), QLocale::LongFormat) + "  " + english.toString(now.time(), "h:mm:ss AP");
}

}  // namespace

int KU_DownloadDatalogger(frmDownload& window) {
    WaitCursor wait;
    // Both the download and KU_SetTime take the port from the main window's MhComm1 first.
    CommPort = LoadedForm<frmMain>().MhComm1;
    Transfer transfer(window);
    if (!transfer.Run()) {
        // A stop has already been told, by the wake-up or by Stop, so the operation is only ended.
        if (!transfer.Stopped()) ReportFailure(window, transfer.Failed());
        else KU_EndOperation(window);
        return -1;
    }
    window.ClearCOMLights();
    window.Connection_Clear();
    // The sessions are in; a Cancel from here on only skips setting the clock.
    const bool setClock = DockedWait(4000);
    window.RemoveDownloadProgressBar(KUFamilyName);
    TraceLine("Attempting to Set Time!...", "[]");
    // The clock result is not checked: a failed clock setting does not end the download, which
    // goes on to the sessions.
    if (setClock) KU_SetTime(window);
    window.DisplayStatusLine(true, Black, UITexts[999]);
    TraceLine(UITexts[999], "{}");

    // The sessions are decoded only after the clock step, so a decode failure is reported after
    // the instrument may already have had its clock set.
    std::vector<KUSession> sessions = KU_ExtractSessionData(transfer.Kept());
    if (sessions.empty()) {
        ReportDockedFailure(UITexts[954], UITexts[955], UITexts[457] + KUFamilyName + UITexts[458]);
        window.DisplayStatusLine(true, Red, " " + UITexts[722]);
        ReportFailure(window, {"Failed Decoding " + KUFamilyName + " Downloaded Data!", UITexts[708] + KUFamilyName});
        return -1;
    }
    // Processing uses the downloaded header. A failure here is reported like a decode failure, and
    // nothing in memory has changed yet.
    if (!KU_ProcessSessionData(sessions, transfer.Header())) {
        ReportDockedFailure(UITexts[1203] + "\r\n" + UITexts[1204], UITexts[1205]);
        ReportFailure(window, {"Failed Decoding " + KUFamilyName + " Downloaded Data!", UITexts[708] + KUFamilyName});
        return -1;
    }
    // Keep runs before the operation ends and the sessions are shown, so the views read the new
    // globals.
    Keep(transfer.Header(), std::move(sessions));
    KU_EndOperation(window);
    KU_ShowDownloadedSessions();
    return 1;
}

bool KU_SetTime(frmDownload& window) {
    WaitCursor wait;
    CommPort = LoadedForm<frmMain>().MhComm1;
    // Each wait that is cut short returns the negation of KU_StopOperation's result.
    if (!DockedWait(2000)) return !KU_StopOperation(window);
    if (KU_Connect(window) != 1) {
        if (AutoDownloadMode) WriteAutoDLResultsFile(UITexts[699] + KUFamilyName, 1);
        KU_EndOperation(window);
        return false;
    }
    window.Connection_Established();
    window.DisplayStatusLine(true, Black, UITexts[993] + KUFamilyName + "...");
    TraceLine(UITexts[993] + KUFamilyName + "...", "[]");
    if (!DockedWait(1000)) return !KU_StopOperation(window);
    KU_SendCommand(149);
    window.DisplayStatusLine(true, Black, UITexts[1069]);
    if (!DockedWait(500)) return !KU_StopOperation(window);

    // One reading of the PC clock gives the instrument's time and the text.
    const QDateTime now = QDateTime::currentDateTime();
    KUClock clock{};
    QByteArray answer;
    // KU_SetToCurrentDateTime fills clock from now; when it gives false, nothing is sent and the
    // failure branch below runs.
    const bool sent = KU_SetToCurrentDateTime(clock, now);
    if (sent) {
        // Clearing the input first leaves only the instrument's reply for the 4-byte read that
        // follows, which has a 200 ms limit.
        if (CommPort) CommPort->ClearInBuffer();
        SendSerialBytes(KU_SetTimeBytes(clock), 4);
    }
    if (!sent || ReceiveSerialBytes(answer, 4, 200) != SerialReceived) {
        // When KU_StopOperation reports a stop, false is returned without the failure message.
        if (KU_StopOperation(window)) return false;
        TraceLine(UITexts[1160], "()");
        if (AutoDownloadMode) WriteAutoDLResultsFile(UITexts[711] + KUFamilyName, 1);
        else MsgBox(UITexts[1160] + "\r\n\r\n" + UITexts[1161], Mb::Critical, ProgramTitle);
        KU_EndOperation(window);
        window.DisplayStatusLine(true, Red, UITexts[1162]);
        return false;
    }
    KU_EndOperation(window);
    // The text shows the same reading that was sent to the instrument, not a second look at the
    // clock.
    const QString text = ClockText(now);
    TraceLine(UITexts[1070] + text, "<>");
    if (AutoDownloadMode) WriteAutoDLResultsFile(UITexts[712] + text, 1);
    else MsgBox(UITexts[1070] + text, Mb::Information, ProgramTitle);
    window.DisplayStatusLine(true, Green, " " + KUFamilyName + UITexts[1072]);
    // The result of this closing wait is not used, because the clock is already set.
    DockedWait(500);
    return true;
}

}  // namespace fenlor
