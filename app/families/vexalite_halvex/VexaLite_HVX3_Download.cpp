// The datalogger download of the Vexa Lite and the Halvex 3: identity, flash
// version and unit data, the session count, every session header, then each
// session's records in blocks. One numbered state loop serves both models;
// what differs between them stands in one table.
//
// Nothing is stored while the download runs: sessions, records, unit data and
// flash version are collected here and replace the loaded data only when the
// download succeeds, so a failed or cancelled download leaves the sessions
// already loaded as they were.
#include <QApplication>
#include <array>
#include <optional>
#include <vector>

#include "core/Global.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Operations.h"
#include "families/vexalite_halvex/VexaLite_HVX3_StatusLine.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Summary.h"
#include "link/CommandExchange.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/WidgetColours.h"
#include "platform/RuntimeError.h"
#include "views/SessionViews.h"

namespace fenlor {

namespace {

using namespace Bgr;
const QString CRLF = QStringLiteral("\r\n");

// A block request asks for as many records as fit in this much reply data.
constexpr int BlockDataSize = 2040;

// The send steps of the loop; each one's reply is handled in the state after it.
enum class Step {
    SetFormat,
    Identify,
    FlashVersion,
    UnitData,
    CheckDatalogger,
    SessionHeader,
    RecordStart,
    NextSession,
    RecordBlock,
    Done,
};
constexpr int StepCount = int(Step::Done) + 1;

// What differs between the two models.
struct DownloadModel {
    int code;
    const char* name;
    const char* traceFile;
    std::array<int, StepCount> states;  // state number of each step (its reply is the next ten)
    bool bimEchoConfirmsMode;           // "BIM" in the answer sets DownloadModeConfirmed
    bool acceptsNakToWho;               // a NAK to WHO skips the model check
    bool checksStructureVersion;        // headers of a newer structure stop the session list
    int unitReplyLength;                // 0: 516, or 518 once the format is confirmed
    int recordLengthUnit;               // hex digits per unit of the block size
    bool reportsCorruptionCounts;       // the corruption box lists the counters
    const char* resendTraceLabel;
    bool (*decodeUnit)(HVX3VLUnitData&, const QString&);
    bool (*decodeHeader)(double flash, HVX3VLSessionHeader&, const QString&);
    void (*handOver)();
};

const DownloadModel kVexaLite{
    VexaLiteModel,
    "Vexa Lite",
    "Vexa_Lite_Datalogger.dat",
    {0, 40, 60, 80, 100, 120, 140, 150, 160, 180},
    true,
    true,
    false,
    0,
    1,
    false,
    "Resending: ",
    &VL_DecodeUnitData,
    [](double, HVX3VLSessionHeader& header, const QString& reply) { return VL_DecodeSessionHeader(header, reply); },
    &VL_ShowDownloadedSessions,
};

const DownloadModel kHalvex3{
    Halvex3Model,
    "Halvex 3",
    "HVX3_Datalogger.dat",
    {0, 20, 40, 60, 80, 100, 120, 130, 140, 160},
    false,
    false,
    true,
    1028,
    2,
    true,
    "Sending: ",
    &HVX3_DecodeUnitData,
    &HVX3_DecodeSessionHeader,
    &HVX3_ShowDownloadedSessions,
};

QString HexNumber(int value) { return PadHexEven(QString::number(value, 16).toUpper()); }

class DataloggerDownload {
public:
    DataloggerDownload(frmDownload& window, const DownloadModel& model)
        : window_(window),
          model_(model),
          name_(QString::fromLatin1(model.name)),
          trace_(QString::fromLatin1(model.traceFile)),
          exchange_(window, trace_.Sink()),
          status_(window) {
        exchange_.SetResendTraceLabel(QString::fromLatin1(model.resendTraceLabel));
        exchange_.SetReplyObserver(
            [this](const QString& hex) { trace_.Line(HVX3_VL_ReplyTraceLine(hex)); });
    }

    void Run() {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        scope_.emplace();
        RunReportingErrors(
            [this] {
                Step step = Step::SetFormat;
                while (ending_ == Ending::None) {
                    TraceState(step);
                    step = RunStep(step);
                    if (ending_ == Ending::None && CancelRequested) ending_ = Ending::Cancelled;
                }
            },
            [this](int number, const QString& description) { RunTimeError(number, description); });
        Finish();
    }

private:
    // How the loop ended: success, state -1 (standby follows), state -2, or
    // an end after which the instrument is not told to go to standby.
    enum class Ending { None, Success, Cancelled, LinkLost, Stopped };

    Step RunStep(Step step) {
        switch (step) {
            case Step::SetFormat: return SetFormat();
            case Step::Identify: return Identify();
            case Step::FlashVersion: return ReadFlashVersion();
            case Step::UnitData: return ReadUnitData();
            case Step::CheckDatalogger: return CheckDatalogger();
            case Step::SessionHeader: return ReadSessionHeader();
            case Step::RecordStart: return StartRecords();
            case Step::NextSession: return NextSession();
            case Step::RecordBlock: return ReadRecordBlock();
            case Step::Done: ending_ = Ending::Success; return Step::Done;
        }
        return Step::Done;
    }

    void TraceState(Step step) const {
        if (DebugMode && CommDetailsEnabled)
            TraceLine("Program State: " + Str(model_.states[int(step)]), "[]");
    }

    // One command through the exchange. False when the exchange ended the
    // download (cancel, lost link, ten failures); the reply is then empty.
    bool Exchange(const QString& command, CommandExchange::Reply& reply, int minimumHexDigits = 6,
                  const std::function<bool(const QString&)>& isRefusal = {},
                  const std::function<bool(const QString&)>& isComplete = {}) {
        reply = exchange_.Run(command, minimumHexDigits, isRefusal, isComplete);
        switch (reply.status) {
            case CommandExchange::Replied:
            case CommandExchange::Refused: return true;
            case CommandExchange::Cancelled: ending_ = Ending::Cancelled; return false;
            case CommandExchange::LinkLost: ending_ = Ending::LinkLost; return false;
            case CommandExchange::Failed: TenFailures(); return false;
        }
        return false;
    }

    void TenFailures() {
        status_.Show(Red, UITexts[97] + " ");
        window_.ShowMessageBox(UITexts[98] + " ");
        error_ = exchange_.FailedCommandText();
        ending_ = Ending::Stopped;
    }

    // ---- Identity, versions and unit data ----

    Step SetFormat() {
        status_.Sending(UITexts[69] + name_ + UITexts[70]);
        CommandExchange::Reply reply;
        if (!Exchange(StrToHex("BIM"), reply)) return Step::Done;
        if (model_.bimEchoConfirmsMode && reply.hex.mid(6).contains("42494D")) DownloadModeConfirmed = true;
        unitReplyLength_ = model_.unitReplyLength ? model_.unitReplyLength : (DownloadModeConfirmed ? 518 : 516);
        status_.Received(UITexts[71], Black);
        return Step::Identify;
    }

    Step Identify() {
        status_.Sending(UITexts[844]);
        std::function<bool(const QString&)> nakAccepted;
        if (model_.acceptsNakToWho)
            nakAccepted = [](const QString& text) { return !text.contains("ACK") && text.contains("NAK"); };
        CommandExchange::Reply reply;
        if (!Exchange(StrToHex("WHO"), reply, 8, nakAccepted)) return Step::Done;
        if (reply.status == CommandExchange::Refused) return Step::FlashVersion;  // answered, model unknown
        const int found = ParseWhoReplyType(reply.hex);
        if (found != model_.code) {
            error_ = HVX3_VL_WrongModelText(name_, found);
            ending_ = Ending::Cancelled;
            return Step::Done;
        }
        status_.Received(name_ + UITexts[845]);
        return Step::FlashVersion;
    }

    Step ReadFlashVersion() {
        status_.Sending(" " + UITexts[1326] + " " + name_ + " " + UITexts[1291]);
        // A version too big for any instrument is a garbled reply: asked again.
        const auto readable = [](const QString& hex) { return ParseHexDecimalValue(hex).has_value(); };
        CommandExchange::Reply reply;
        if (!Exchange(StrToHex("VFL"), reply, 7, {}, readable)) return Step::Done;
        flash_ = ParseHexDecimalValue(reply.hex).value_or(0);
        status_.Received(" " + UITexts[1292] + " " + name_ + " " + UITexts[1293]);
        return Step::UnitData;
    }

    Step ReadUnitData() {
        const auto complete = [this](const QString& hex) {
            HVX3VLUnitData unit;
            return hex.size() == unitReplyLength_ && model_.decodeUnit(unit, hex);
        };
        CommandExchange::Reply reply;
        if (!Exchange(StrToHex("RAE") + "01" + "00", reply, 6, {}, complete)) return Step::Done;
        model_.decodeUnit(unit_, reply.hex);
        status_.Received(" " + UITexts[1297] + " " + name_ + " ...");
        return Step::CheckDatalogger;
    }

    // ---- Session list ----

    Step CheckDatalogger() {
        status_.Sending(UITexts[72] + name_ + UITexts[73]);
        const auto complete = [](const QString& hex) { return HVX3_VL_IsNotDataloggerReply(hex) || hex.size() >= 10; };
        CommandExchange::Reply reply;
        if (!Exchange(StrToHex("CKD"), reply, 7, {}, complete)) return Step::Done;
        int position = 7;
        const int count = HVX3_VL_IsNotDataloggerReply(reply.hex) ? -999 : ReadHexInteger(reply.hex, position, 4);

        if (count == -999) {
            MsgBox(UITexts[74] + name_ + UITexts[75], Mb::Information, name_ + " " + UITexts[76]);
        } else if (count == -1) {
            const QString question = UITexts[78] + name_ + UITexts[79] + CRLF + CRLF + UITexts[80] + name_ + UITexts[81];
            if (MsgBox(question, Mb::YesNo | Mb::Critical, name_ + UITexts[77]) == Mb::Yes) {
                window_.IR_DEVICE_JumpApplication(name_);
                ending_ = Ending::Stopped;
                return Step::Done;
            }
        } else if (count == 0) {
            MsgBox(UITexts[82] + name_ + UITexts[83], Mb::Information, name_ + " " + UITexts[84]);
        } else if (count < 0) {
            error_ = "The " + name_ + " reported a session count of " + QString::number(count) +
                     ", which is not valid. Please clear the datalogger before logging the next session.";
        } else if (!HVX3_VL_SessionCountFits(count)) {
            error_ = "The " + name_ + " reports " + QString::number(count) + " sessions; at most " +
                     QString::number(HVX3VLMaxSessions) + " sessions can be downloaded.";
        } else {
            announced_ = count;
            DataloggerDownloadFlag = true;
            status_.Received(" " + Str(count) + UITexts[85]);
            window_.ShowSessionProgressBar();
            window_.UpdateSessionProgressBar(0, count, QString());
            return Step::SessionHeader;
        }
        ending_ = Ending::Cancelled;
        return Step::Done;
    }

    // A header reply the decoder can read whole; a Halvex 3 header of a newer
    // structure is usable as far as the structure check goes.
    bool HeaderUsable(const QString& hex) const {
        if (model_.checksStructureVersion) {
            const std::optional<int> structure = HVX3_PeekSessionStructureVersion(hex);
            if (!structure) return false;
            if (*structure >= 3) return true;
        }
        HVX3VLSessionHeader header;
        return model_.decodeHeader(flash_, header, hex);
    }

    Step ReadSessionHeader() {
        if (asked_ >= announced_) return Step::RecordStart;
        const int number = asked_ + 1;
        CommandExchange::Reply reply;
        if (!Exchange(StrToHex("RSS") + HexNumber(number), reply, 7, IsRefusalText,
                      [this](const QString& hex) { return HeaderUsable(hex); }))
            return Step::Done;
        asked_ = number;
        if (reply.status == CommandExchange::Refused) {
            if (!reply.text.contains(QLatin1String("Session not found"), Qt::CaseInsensitive)) {
                error_ = UITexts[91] + " (" + reply.hex + ")";
                ending_ = Ending::Cancelled;
                return Step::Done;
            }
            MsgBox("Session " + QString::number(number) + " (out of " + QString::number(announced_) +
                       ") is being reported by the instrument as NOT FOUND! " +
                       " Fenlor will attempt to download the remaining sessions." + CRLF + CRLF +
                       "The instrument's datalogger should be cleared after this download and the data is saved. " +
                       CRLF + CRLF +
                       "This message may be displayed several more times if the remaining reported session are NOT FOUND!",
                   Mb::Critical, "SESSION NOT FOUND!");
            return Step::SessionHeader;
        }
        if (model_.checksStructureVersion && HVX3_PeekSessionStructureVersion(reply.hex).value_or(0) >= 3) {
            MsgBox(QStringLiteral("This session's internal data structure is NOT compatable with this version of Fenlor! ") +
                       "An upgrade is required to download this session.  Please call Harnwick for an upgrade.",
                   Mb::Critical, "Fenlor Upgrade Required!");
            announced_ = number - 1;
            return Step::RecordStart;
        }
        HVX3VLSessionHeader header;
        model_.decodeHeader(flash_, header, reply.hex);
        status_.Received(" " + UITexts[89] + " " + QString::number(number) + UITexts[86] + Str(announced_) + " " + UITexts[90]);
        sessions_.push_back(header);
        sessionNumbers_.push_back(number);
        window_.UpdateSessionProgressBar(number, announced_,
                                         "Session " + QString::number(number) + " out of " + QString::number(announced_) +
                                             " (Pts: " + QString::number(header.PointCount) + ")");
        totalPoints_ += header.PointCount;
        if (!HVX3_VL_RecordCountFits(totalPoints_)) {
            error_ = "The sessions of the " + name_ + " hold " + QString::number(totalPoints_) + " records or more; at most " +
                     QString::number(HVX3VLMaxRecords) + " records can be downloaded.";
            ending_ = Ending::Cancelled;
            return Step::Done;
        }
        return Step::SessionHeader;
    }

    // ---- Records ----

    Step StartRecords() {
        window_.ShowDownloadProgressBar(name_, 0);
        window_.ShowSessionProgressBar();
        window_.UpdateDownloadProgressBar(name_, 0, int(totalPoints_), QString());
        sessionIndex_ = 1;
        return Step::NextSession;
    }

    HVX3VLSessionHeader& CurrentHeader() { return sessions_[sessionIndex_ - 1]; }

    Step NextSession() {
        if (sessionIndex_ > int(sessions_.size())) {
            status_.Received(UITexts[101]);
            return Step::Done;
        }
        // This model's records are hex text on the wire, so lengths stay in hex digits.
        layout_ = HVX3_VL_GetRecordLayout(model_.code, CurrentHeader(), false);
        received_ = 0;
        sessionFirstRecord_ = int(records_.size());
        window_.UpdateSessionProgressBar(0, CurrentHeader().PointCount,
                                        "Session " + QString::number(sessionIndex_) + " out of " +
                                            QString::number(sessions_.size()));
        return Step::RecordBlock;
    }

    // An acknowledged block reply that can be taken: an empty one (it ends
    // the session), or one whose records are all there, no more than asked
    // and no more than the session has left.
    bool BlockUsable(const QString& hex, int asked) {
        block_.clear();
        reported_ = 0;
        if (hex.size() <= 6) return true;
        bool ok = false;
        reported_ = hex.mid(6, 2).toInt(&ok, 16);
        if (!ok) return false;
        if (reported_ == 0) return true;
        if (reported_ > asked || received_ + reported_ > CurrentHeader().PointCount) return false;
        auto records = HVX3_VL_DecodeRecordBlock(model_.code, hex, sessionIndex_, layout_);
        if (!records) return false;
        block_ = std::move(*records);
        return true;
    }

    Step ReadRecordBlock() {
        const int asked = BlockDataSize / (layout_.Length / model_.recordLengthUnit);
        const QString start = QStringLiteral("%1").arg(received_ + 1, 4, 16, QChar('0')).toUpper();
        trace_.Line("Requesting " + QString::number(asked) + " records from Session " + QString::number(sessionIndex_) +
                    "  Starting at Record: " + start);
        const QString command =
            StrToHex("DSD") + HexNumber(sessionNumbers_[sessionIndex_ - 1]) + start + HexNumber(asked);
        const CommandExchange::Reply reply =
            exchange_.Run(command, 6, IsRefusalText, [this, asked](const QString& hex) { return BlockUsable(hex, asked); });
        if (reply.status == CommandExchange::Failed && exchange_.LastFailureWasIncomplete()) {
            DataCorrupted(asked);
            return Step::Done;
        }
        if (reply.status == CommandExchange::Cancelled) ending_ = Ending::Cancelled;
        if (reply.status == CommandExchange::LinkLost) ending_ = Ending::LinkLost;
        if (reply.status == CommandExchange::Failed) TenFailures();
        if (ending_ != Ending::None) return Step::Done;

        if (reply.status == CommandExchange::Refused &&
            reply.text.contains(QLatin1String("Session not found"), Qt::CaseInsensitive)) {
            window_.UpdateDownloadProgressBar(name_, int(totalPoints_), int(totalPoints_), QString());
            error_ = UITexts[96];
            ending_ = Ending::Stopped;
            return Step::Done;
        }
        if (reply.status == CommandExchange::Refused || block_.empty()) {
            // "Data not found" after the last block, or a block with no records.
            CurrentHeader().RecordCount = qint16(received_);
            ++sessionIndex_;
            return Step::NextSession;
        }

        const int count = int(block_.size());
        records_.insert(records_.end(), block_.begin(), block_.end());
        received_ += count;
        const int done = int(records_.size());
        window_.UpdateDownloadProgressBar(name_, done, 0,
                                          "Record " + QString::number(done) + " out of " + QString::number(totalPoints_));
        window_.UpdateSessionProgressBar(received_, 0, QString());
        status_.Received(" " + UITexts[93] + " " + QString::number(received_) + " " + UITexts[94] + " " +
                    QString::number(CurrentHeader().PointCount) + " " + UITexts[95] + " " +
                    QString::number(sessionIndex_) + " ...");
        return Step::RecordBlock;
    }

    // A block still unusable at the tenth try: the sessions received whole
    // before this one are kept; with none, nothing is.
    void DataCorrupted(int asked) {
        const int kept = sessionIndex_ - 1;
        QString text = kept < 1 ? "All of the data in the instrument has been corrupted!" + CRLF + CRLF +
                                      "Please initialize the datalogger before logging the next session."
                                : "Some of the data in the instrument has been corrupted!" + CRLF + CRLF +
                                      "Fenlor will attempt to display any valid data.  Please initialize the "
                                      "datalogger before" +
                                      CRLF + "logging the next session.";
        if (model_.reportsCorruptionCounts)
            text += CRLF + CRLF + "Requested Records: " + Str(asked) + CRLF + CRLF + "HVX3 Records Reported: " +
                    Str(reported_) + CRLF + CRLF + "HVX3 Sessions Processed: " + Str(kept) + CRLF + CRLF +
                    "Total Records Processed: " + Str(int(records_.size()));
        window_.UpdateDownloadProgressBar(name_, int(totalPoints_), int(totalPoints_), QString());
        MsgBox(text, Mb::Exclamation, "Datalogger Error");
        if (kept < 1) {
            nothingUsable_ = true;
            ending_ = Ending::Cancelled;
            return;
        }
        sessions_.resize(kept);
        records_.resize(sessionFirstRecord_);
        ending_ = Ending::Success;
    }

    // ---- End ----

    void RunTimeError(int number, const QString& description) {
        const QString title = "Error Downloading Datalogger from " + name_;
        MsgBox(UITexts[442] + Str(number) + CRLF + UITexts[443] + description + CRLF + CRLF + UITexts[444], Mb::Critical,
               title);
        status_.Show(DarkRed, title);
        ending_ = Ending::Stopped;
    }

    // Replaces the loaded data with what this download received.
    bool Commit() {
        HVX3VLDatalogger data;
        data.Sessions = sessions_;
        data.Records = records_;
        if (!HVX3_VL_StoreDatalogger(data)) return false;
        HVX3VLUnit = unit_;
        FirmwareVersion = flash_;
        CurrentInstrumentType = model_.code;
        SessionDataSaved = false;
        DataFileAvailable = false;
        CurrentDataFilePath.clear();  // the sessions now belong to no file
        return true;
    }

    void Finish() {
        if (ending_ == Ending::Success && !Commit()) {
            error_ = "The sessions received could not be stored.";
            ending_ = Ending::Cancelled;
        }
        scope_.reset();
        if (ending_ == Ending::Cancelled) {
            trace_.Line("!!!!!!Datalogger Download Cancelled!!!!!!!");
            status_.Show(DarkRed, " " + name_ + UITexts[87]);
        } else if (ending_ == Ending::LinkLost) {
            trace_.Line("!!!!!!Infrared Connection Terminated!!!!!!");
            trace_.Line(HexCommandToText(LinkCommand));
            status_.Show(DarkRed, " " + name_ + " Connection Terminated Unexpectedly!");
            error_ = "Instrument Connection was Terminated Unexpectedly, Please try again.";
        }
        if (!error_.isEmpty()) {
            TraceLine(error_, "[]");
            MsgBox("The instrument's datalogger was NOT downloaded successfully!.  The following is a description of "
                   "the problem:" +
                       CRLF + CRLF + error_,
                   Mb::Critical, "Datalogger Download Error");
        }
        trace_.Close();
        window_.RemoveDownloadProgressBar(name_);
        window_.RemoveSessionProgressBar();
        QApplication::restoreOverrideCursor();

        if (ending_ == Ending::Success || ending_ == Ending::Cancelled) {
            window_.IR_DEVICE_PutToSleep(name_, StrToHex("STB"));
        } else if (LinkConnected) {
            // No standby after these ends, but the link is left closed.
            window_.IR_DEVICE_Disconnect();
            window_.DisplayStatusLine(true, status_.LastColour(), status_.LastText());
        }
        if (Failed()) status_.Failed(" " + name_ + " Datalogger Download Error");
        if (ending_ == Ending::Success) model_.handOver();
    }

    // The download ended with its error box or found nothing usable; a lost
    // link keeps its own line, as nothing can follow it.
    bool Failed() const { return (!error_.isEmpty() && ending_ != Ending::LinkLost) || nothingUsable_; }

    frmDownload& window_;
    const DownloadModel& model_;
    const QString name_;
    OperationTraceFile trace_;
    CommandExchange exchange_;
    std::optional<OperationScope> scope_;
    Ending ending_ = Ending::None;
    QString error_;
    bool nothingUsable_ = false;  // every block of the first session stayed unusable
    HVX3VLStatusLine status_;

    // What the instrument delivered, kept apart from the loaded data.
    double flash_ = 0;
    int unitReplyLength_ = 516;
    HVX3VLUnitData unit_;
    std::vector<HVX3VLSessionHeader> sessions_;
    std::vector<int> sessionNumbers_;  // the instrument's number of each kept session
    std::vector<HVX3VLDataloggerRecord> records_;
    qint64 totalPoints_ = 0;

    int announced_ = 0;  // sessions the instrument reported
    int asked_ = 0;      // sessions asked for so far
    int sessionIndex_ = 0;
    int sessionFirstRecord_ = 0;
    int received_ = 0;  // records of the current session so far
    HVX3VLRecordLayout layout_;
    std::vector<HVX3VLDataloggerRecord> block_;  // the records of the block just accepted
    int reported_ = 0;                           // records the last block announced
};

}  // namespace

void VL_DataloggerDownload(frmDownload& window) { DataloggerDownload(window, kVexaLite).Run(); }

void HVX3_DataloggerDownload(frmDownload& window) { DataloggerDownload(window, kHalvex3).Run(); }

}  // namespace fenlor
