/*
 * Downloads the datalogger of a docked unit. A Transfer connects, asks with "UD", and reads one
 * header block and then up to VURecordBlocks record blocks. Each payload is written to a dump file
 * in AppDir and kept in memory, and the session is then ended. Only after a complete transfer and
 * EndDockedOperation does VU_DownloadDatalogger decode the header and record slots and build the
 * session list. A non-empty list replaces the shared session globals and is shown in the views,
 * while an empty one is reported as an empty datalogger.
 */
#include "families/vexaultra_kiroultra/VexaUltra_Download.h"

#include "core/Global.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "families/vexaultra_kiroultra/VexaUltra.h"
#include "families/vexaultra_kiroultra/VexaUltra_Config.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "families/vexaultra_kiroultra/VexaUltra_Sessions.h"
#include "families/vexaultra_kiroultra/VexaUltra_Summary.h"
#include "link/Instrument_IO_Serial.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "platform/WaitCursor.h"
#include "views/SessionViews.h"

#include <QFile>
#include <optional>

namespace fenlor {

namespace {

constexpr quint32 Black = 0, Red = 255;
// Polls allowed for the answer to a request, and for each block.
constexpr int RequestPolls = 75;
constexpr int BlockPolls = 200;
// Waits before the closing status line and before the session end.
constexpr int PauseAfterBlocksMs = 4000;
constexpr int PauseBeforeEndMs = 1000;

// The transfer of one download: the steps on the wire, each true when it
// went well; a failed one has told the user and ended the session.
class Transfer {
public:
    // Both dumps are started when the Transfer is built, before any connect is tried.
    explicit Transfer(frmDownload& window)
        : window_(window), sessionsDump_(AppDir + VUSessionsDumpName), dataloggerDump_(AppDir + VUDataloggerDumpName) {
        StartDockedDump(dataloggerDump_);
        StartDockedDump(sessionsDump_);
    }

    bool Run() {
        window_.ShowSessionProgressBar();
        const bool connected = VU_Connect(window_) == 1;
        // The bar moves to 5 whether or not the connect succeeded.
        window_.UpdateSessionProgressBar(5, VUHeaderSlots, {});
        window_.ClearCOMLights();
        if (!connected) return false;
        window_.Connection_Established();
        Status(UITexts[993] + VUModelName + "...", "[]");
        window_.UpdateSessionProgressBar(23, VUHeaderSlots, {});
        // Each step runs only if the one before succeeded; a failed step has already ended the
        // session, so EndSession is skipped.
        if (!RequestDatalogger() || !ReadHeaders() || !ReadRecordBlocks() || !Pause()) return false;
        // Run returns true even when the disconnect fails, so the data already read is still used.
        EndSession();
        return true;
    }

    const QByteArray& Headers() const { return headers_; }
    const QByteArray& Records() const { return records_; }

private:
    void Status(const QString& text, const QString& brackets) {
        window_.DisplayStatusLine(true, Black, text);
        TraceLine(text, brackets);
    }

    // Ends the session, then reports the failure (or why the operation
    // stopped), so that the red line is the last word.
    bool Fail(const DockedFailure& failure) { return VU_FailStep(window_, failure); }

    bool RequestDatalogger() {
        if (ExchangeDockedRequest("UD", RequestPolls) == DockedAnswer::Ack) return true;
        TraceLine(UITexts[998], "<>");
        return Fail({UITexts[998], UITexts[966], UITexts[998] + " ", UITexts[678] + VUModelName});
    }

    bool ReadHeaders() {
        Status(UITexts[994] + VUModelName + "...", "<>");
        QByteArray block;
        int tries = BlockPolls;
        if (ReceiveCheckedSerialBlock(VUModelName, block, VUHeaderBlockSize, tries) != 1)
            return Fail({UITexts[995], UITexts[966], " " + UITexts[707] + VUModelName, UITexts[678] + VUModelName});
        headers_ = DockedReplyPayload(block);
        sessionsDump_.write(headers_);
        window_.UpdateSessionProgressBar(VUHeaderSlots, VUHeaderSlots, {});
        return true;
    }

    // Blocks come one after another, each after the ACK of the one before;
    // the first whose last record is unused is the last.
    bool ReadRecordBlocks() {
        Status(UITexts[996] + VUModelName + "...", "[]");
        TraceLine(UITexts[679] + VUModelName + "...", "[]");
        window_.ShowDownloadProgressBar(VUModelName, 0);
        for (int b = 0; b < VURecordBlocks; ++b) {
            TraceLine(UITexts[680] + QString::number(b + 1) + UITexts[681] + QString::number(VURecordBlocks) + "...",
                      "<>");
            // Block b shows 10 * b percent, so the third block shows 20.
            const int percent = 10 * b;
            window_.UpdateDownloadProgressBar(VUModelName, percent, 100,
                                              "Record " + QString::number(percent) + " out of  100");
            QByteArray block;
            int tries = BlockPolls;
            if (ReceiveCheckedSerialBlock(VUModelName, block, VURecordBlockSize, tries) != 1)
                return Fail({UITexts[997], UITexts[966], UITexts[997],
                             VUModelName + UITexts[682] + Format(b * 2.5, "##0") + "%"});
            const QByteArray payload = DockedReplyPayload(block);
            dataloggerDump_.write(payload);
            // Each payload goes to the dump and to memory before the unused-record check, so the
            // final block is kept too.
            records_ += payload;
            // If no block ends unused, the loop stops after VURecordBlocks blocks.
            if (VU_BlockEndsUnused(payload)) break;
        }
        return true;
    }

    bool Pause() {
        if (!DockedWait(PauseAfterBlocksMs)) return Fail({});
        Status(UITexts[999], "{}");
        window_.UpdateDownloadProgressBar(VUModelName, 90, 90, "Record 90 out of  90");
        return DockedWait(PauseBeforeEndMs) || Fail({});
    }

    void EndSession() {
        if (VU_Disconnect(window_) == 1) return;
        ReportDockedFailure(UITexts[1000], UITexts[966]);
        window_.DisplayStatusLine(true, Red, UITexts[1129]);
    }

    frmDownload& window_;
    QFile sessionsDump_;
    QFile dataloggerDump_;
    QByteArray headers_;
    QByteArray records_;
};

void ReportEmptyDatalogger(frmDownload& window) {
    ReportDockedFailure(UITexts[954], UITexts[955], UITexts[457] + VUModelName + UITexts[458]);
    if (IsLoaded<frmMain>()) LoadedForm<frmMain>().setWindowTitle(ProgramTitle);
    window.DisplayStatusLine(true, Red, UITexts[956] + VUModelName + UITexts[957]);
}

// Only a download that lists sessions replaces what the views show.
void Keep(std::vector<VUSessionHeader> headers, std::vector<VUDataloggerRecord> records, std::vector<int> list) {
    VUSessions = std::move(headers);
    VUDataloggerRecords = std::move(records);
    VUSessionList = std::move(list);
    // The session count is the list size; the view starts at the first session, with nothing saved
    // and no data file.
    SessionCount = qint16(VUSessionList.size());
    CurrentSessionIndex = 0;
    CurrentInstrumentType = VUModelCode;
    SessionDataSaved = false;
    DataFileAvailable = false;
    CurrentDataFilePath.clear();
}

}  // namespace

void VU_DownloadDatalogger(frmDownload& window) {
    WaitCursor wait;
    CommPort = LoadedForm<frmMain>().MhComm1;
    bool listed = false;
    {
        Transfer transfer(window);
        const bool received = transfer.Run();
        // The operation ends whether or not the transfer succeeded.
        EndDockedOperation(window, VUModelName);
        if (!received) return;
        auto headers = VU_DecodeHeaderSlots(transfer.Headers());
        auto records = VU_DecodeRecordSlots(transfer.Records());
        auto list = VU_BuildSessionList(headers, records);
        // An empty list leaves the sessions already held untouched.
        listed = !list.empty();
        if (listed) Keep(std::move(headers), std::move(records), std::move(list));
    }
    if (!listed) {
        ReportEmptyDatalogger(window);
        return;
    }
    VU_ShowDownloadedSessions();
}

}  // namespace fenlor
