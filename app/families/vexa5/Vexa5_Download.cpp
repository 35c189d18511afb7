/*
 * Downloads a docked Vexa 5's datalogger and turns it into sessions for the views.
 * V5_DownloadDatalogger builds a Transfer, and its Run connects, reads the unit block ("UU"), asks
 * for the datalogger ("UD") and reads the header block. It then reads the record blocks, pauses
 * and ends the session; the first step that fails stops the run. The header and record payloads
 * are also written to two dump files in AppDir. Headers and records are decoded and converted only
 * after a successful Run. A converted set replaces the global session data through Keep; a
 * conversion that yields no set is reported instead.
 */
#include "families/vexa5/Vexa5_Download.h"

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "core/frmMain.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_Link.h"
#include "families/vexa5/Vexa5_Summary.h"
#include "link/Instrument_IO_Serial.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "views/SessionViews.h"

#include <QFile>

namespace fenlor {

namespace {

const QString ModelName = QStringLiteral("Vexa 5");
constexpr quint32 Black = 0, Red = 255;
// Poll counts, passed as the tries of each request or receive.
constexpr int RequestPolls = 75;
constexpr int UnitPolls = 200;
constexpr int HeaderPolls = 200;
constexpr int RecordPolls = 100;
constexpr int PauseBeforeEndMs = 5000;

// A dump that cannot be written is no reason to stop the download.
bool EndsWithUnusedRecord(const QByteArray& payload) {
    // The last record of the payload starts V5RecordSize bytes from the end. Its first two bytes,
    // high byte first, are compared with V5UnusedWord. A payload shorter than one record gives a
    // negative offset and so false.
    const qsizetype last = payload.size() - V5RecordSize;
    return last >= 0 && (quint8(payload[last]) << 8 | quint8(payload[last + 1])) == V5UnusedWord;
}

// The transfer of one download: the steps on the wire, each true when it
// went well; a failed one has told the user and ended the session.
class Transfer {
public:
    // Both dump files are handed to StartDockedDump before any step runs and live as long as the
    // Transfer.
    explicit Transfer(frmDownload& window)
        : window_(window), sessionsDump_(AppDir + V5SessionsDumpName), dataloggerDump_(AppDir + V5DataloggerDumpName) {
        StartDockedDump(sessionsDump_);
        StartDockedDump(dataloggerDump_);
    }

    bool Run() {
        window_.ShowSessionProgressBar();
        // A failed connect returns false without calling Fail.
        if (V5_Connect(window_) != 1) return false;
        window_.Connection_Established();
        Status(UITexts[993] + ModelName + "...", "[]");
        if (!ReadUnit() || !RequestDatalogger() || !ReadHeaders() || !ReadRecordBlocks() || !Pause()) return false;
        // A failure in EndSession does not change Run's result, so the data already read is still
        // converted.
        EndSession();
        return true;
    }

    // The unit block when the instrument gave one.
    const std::optional<V5UnitData>& Unit() const { return unit_; }
    const QByteArray& Headers() const { return headers_; }
    const QByteArray& Records() const { return records_; }

private:
    void Status(const QString& text, const QString& brackets) {
        window_.DisplayStatusLine(true, Black, text);
        TraceLine(text, brackets);
    }

    // Ends the session and reports the failure (or why the operation stopped).
    bool Fail(const DockedFailure& failure) {
        // V5_Disconnect is passed as the closing action, and UITexts[982] as the status text.
        return FailDockedStep(window_, failure, [this] { V5_Disconnect(window_); }, UITexts[982]);
    }

    DockedFailure UnitFailure() const {
        return {UITexts[1008] + ModelName + UITexts[1014], ModelName + " " + UITexts[959], UITexts[991], {}};
    }

    bool ReadUnit() {
        Status(" " + UITexts[114], "[]");
        switch (ExchangeDockedRequest("UU", RequestPolls)) {
            case DockedAnswer::Nak:
                // An instrument without unit data: the download goes on without it.
                return true;
            case DockedAnswer::None:
                return Fail(UnitFailure());
            case DockedAnswer::Ack:
                break;
        }
        QByteArray block;
        int tries = UnitPolls;
        if (ReceiveCheckedSerialBlock(ModelName, block, V5UnitSize, tries) != 1) {
            // Only this failure is traced before Fail; a request with no answer fails untraced.
            TraceLine(UnitFailure().box, "()");
            return Fail(UnitFailure());
        }
        unit_ = V5_DecodeUnitData(DockedReplyPayload(block), false);
        return true;
    }

    bool RequestDatalogger() {
        // The session bar moves from 5 to 23 of V5HeaderSlots around the "UD" exchange, and to
        // full once the headers are in.
        window_.UpdateSessionProgressBar(5, V5HeaderSlots, {});
        const DockedAnswer answer = ExchangeDockedRequest("UD", RequestPolls);
        window_.UpdateSessionProgressBar(23, V5HeaderSlots, {});
        if (answer == DockedAnswer::Ack) return true;
        TraceLine(UITexts[998], "{}");
        return Fail({UITexts[998], UITexts[959], UITexts[981] + ModelName + "...", UITexts[691] + ModelName});
    }

    bool ReadHeaders() {
        Status(UITexts[994] + ModelName + "...", "{}");
        QByteArray block;
        int tries = HeaderPolls;
        if (ReceiveCheckedSerialBlock(ModelName, block, V5HeaderBlockSize, tries) != 1)
            return Fail({UITexts[995], UITexts[959], " " + UITexts[995], UITexts[678] + ModelName});
        headers_ = DockedReplyPayload(block);
        sessionsDump_.write(headers_);
        window_.UpdateSessionProgressBar(V5HeaderSlots, V5HeaderSlots, {});
        window_.ClearCOMLights();
        return true;
    }

    // Blocks come one after another, each after the ACK of the one before;
    // the first that ends with an unused record is the last.
    bool ReadRecordBlocks() {
        Status(UITexts[996] + ModelName + "...", "[]");
        TraceLine(UITexts[679] + ModelName + "...", "[]");
        window_.ShowDownloadProgressBar(ModelName, 0);
        for (int b = 0; b < V5RecordBlocks; ++b) {
            TraceLine(UITexts[680] + QString::number(b + 1) + UITexts[681] + QString::number(V5RecordBlocks) + "...",
                      "{}");
            // Each block moves the bar by five: the fourth block (b = 3) shows 15, with the text
            // "Record 15 out of 100".
            const int percent = 5 * b;
            window_.UpdateDownloadProgressBar(ModelName, percent, 100,
                                              "Record " + QString::number(percent) + " out of 100");
            QByteArray block;
            int tries = RecordPolls;
            if (ReceiveCheckedSerialBlock(ModelName, block, V5RecordBlockSize, tries) != 1) {
                // Reports how far the read got, for example "15%" when the fourth block fails.
                const QString share = QString::number(percent) + "%";
                return Fail({UITexts[997] + " - " + share, UITexts[959], " " + UITexts[997],
                             ModelName + UITexts[682] + share});
            }
            const QByteArray payload = DockedReplyPayload(block);
            dataloggerDump_.write(payload);
            // The block that ends in an unused record is still kept. When no block ends that way,
            // the loop stops after V5RecordBlocks blocks.
            records_ += payload;
            if (EndsWithUnusedRecord(payload)) break;
        }
        return true;
    }

    // A failed 5000 ms wait ends through Fail with an empty failure.
    bool Pause() { return DockedWait(PauseBeforeEndMs) || Fail({}); }

    void EndSession() {
        Status(UITexts[999], "{}");
        // The bar is shown full, at 95 of 95.
        window_.UpdateDownloadProgressBar(ModelName, 95, 95, "Record 95 out of 95");
        // A result of 1 is success; any other value gets a message and a red status line.
        if (V5_Disconnect(window_) == 1) return;
        ReportDockedFailure(UITexts[1000], UITexts[959]);
        window_.DisplayStatusLine(true, Red, UITexts[1000]);
    }

    frmDownload& window_;
    QFile sessionsDump_;
    QFile dataloggerDump_;
    std::optional<V5UnitData> unit_;
    QByteArray headers_;
    QByteArray records_;
};

void ReportBuildFailure(frmDownload& window, V5ConvertError error) {
    // NoValidSession gets its own message; every other error gets the generic one.
    if (error == V5ConvertError::NoValidSession) {
        ReportDockedFailure(UITexts[954], UITexts[955], UITexts[457] + ModelName + UITexts[458]);
        window.DisplayStatusLine(true, Red, UITexts[956] + ModelName + UITexts[957]);
    } else {
        ReportDockedFailure(UITexts[1095], UITexts[1096]);
        window.DisplayStatusLine(true, Red, " " + UITexts[1095]);
    }
}

// Only a complete build replaces what the views show.
void Keep(const std::optional<V5UnitData>& unit, V5SessionSet set) {
    // Without a unit block, the defaults of V5UnitData are kept, and the firmware is decoded from
    // their FirmwareWord.
    V5Unit = unit.value_or(V5UnitData{});
    const std::optional<int> firmware = V5_DecodeFirmwareVersion(quint32(V5Unit.FirmwareWord));
    // Hundredths, as with OTPVersion: 210 becomes 2.10, and a word that cannot be decoded gives 0.
    FirmwareVersion = firmware ? float(*firmware) / 100 : 0;
    V5Sessions = std::move(set.Sessions);
    V5DataloggerRecords = std::move(set.Records);
    V5SessionNumbers = std::move(set.SessionNumbers);
    // One less than the number of sessions, so 5 sessions give 4.
    SessionCount = qint16(V5Sessions.size() - 1);
    // A new download starts at the first session, with nothing saved and no data file.
    CurrentSessionIndex = 0;
    CurrentInstrumentType = V5ModelCode;
    SessionDataSaved = false;
    DataFileAvailable = false;
    CurrentDataFilePath.clear();
}

}  // namespace

void V5_DownloadDatalogger(frmDownload& window) {
    CommPort = LoadedForm<frmMain>().MhComm1;
    std::optional<V5ConvertResult> built;
    {
        // Scoped so the QFile members close the dumps before the sessions are shown.
        Transfer transfer(window);
        if (transfer.Run())
            built = V5_ConvertOldSessions(V5_DecodeHeaderSlots(transfer.Headers()),
                                          V5_DecodeRecordSlots(transfer.Records()));
        // Runs after every run, whether it succeeded or not, and before the results are kept.
        EndDockedOperation(window, ModelName);
        if (built && built->Set) Keep(transfer.Unit(), std::move(*built->Set));
    }
    // No build means the run failed, and nothing more is shown.
    if (!built) return;
    if (!built->Set) {
        ReportBuildFailure(window, built->Error);
        return;
    }
    V5_ShowDownloadedSessions();
}

}  // namespace fenlor
