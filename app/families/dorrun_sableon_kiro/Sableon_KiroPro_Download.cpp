// The Dorrun and Sableon datalogger download: identity, flash version and unit
// block, the datalogger check, every session header, each session's records
// ten at a time and, for the Dorrun, the event log. Every command goes
// through the one command exchange; replies are counted and length-checked
// before anything is decoded, and what arrives is collected here and replaces
// the loaded data only when the download succeeds.
#include <optional>
#include <vector>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_DownloadRun.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Operations.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Summary.h"
#include "link/CommandExchange.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"
#include "platform/WidgetColours.h"
#include "views/SessionViews.h"

namespace fenlor {

namespace {

using namespace Bgr;
const QString CRLF = QStringLiteral("\r\n");

constexpr int RecordsPerRequest = 10;
constexpr int EventsPerRequest = 10;

// Runs one Dorrun or Sableon download, privately on top of the shared download run. What arrives
// goes into the members below, and Commit copies it into the globals only when End reports
// success.
class DataloggerDownload : DR_SB_KP_DownloadRun {
public:
    DataloggerDownload(frmDownload& window, int selectedModel)
        : DR_SB_KP_DownloadRun(window, "SB_DR_Datalogger.dat"), selectedName_(GetInstrumentName(selectedModel)) {
        // Until the instrument names itself, its texts name the model chosen.
        title_ = selectedName_;
    }

    void Run() {
        Begin();
        // Kept so Finish can put it back when the run does not succeed, since decoding the unit
        // block overwrites the global.
        serialShown_ = InstrumentSerialNumber;
        // The first lambda holds the steps, each returning false to skip the rest. The second
        // handles a run-time error: RunTimeError ends the run as Stopped, and the box title
        // carries progress_ to name the decode that was under way.
        RunReportingErrors(
            [this] {
                if (Identify(selectedName_, [](int model) { return model == DorrunModel || model == SableonModel; }, model_) &&
                    ReadFlashVersion(flash_) && ReadUnitBlock() && CheckDatalogger()) ReadSessionsAndEvents();
            },
            [this](int number, const QString& description) {
                RunTimeError(number, description,
                             "Error Downloading Datalogger from " + title_ + " (Code: " + progress_ + ")");
            });
        Finish();
    }

private:
    bool IsDorrun() const { return model_ == DorrunModel; }

    // ---- Identity, version, unit block ----

    bool ReadUnitBlock() {
        CommandExchange::Reply reply;
        // Only a reply of exactly DRSBBlockReplyLength hex characters counts as complete, so
        // nothing shorter or longer reaches the decoder.
        if (!Exchange(StrToHex("RAE") + "01", reply, [](const QString& hex) { return hex.size() == DRSBBlockReplyLength; }))
            return false;
        Status(" " + UITexts[1297] + " " + title_ + " ...");
        DR_SB_DecodeUnitData(model_, unit_, reply.hex);
        return true;
    }

    // ---- Datalogger check ----

    bool CheckDatalogger() {
        Status(UITexts[72] + title_ + UITexts[73]);
        CommandExchange::Reply reply;
        // A reply whose text says the instrument is not a datalogger also ends the wait, so that
        // answer is caught below instead of timing out.
        if (!Exchange(StrToHex("CKD"), reply,
                      [](const QString& hex) { return hex.size() >= 10 || DR_SB_KP_SaysNotDatalogger(HexToText(hex)); }))
            return false;
        // -999 marks the not-a-datalogger answer. Otherwise hex characters 6 to 9 are read as a
        // signed 16-bit count, so "0003" gives 3 and "FFFF" gives -1.
        announced_ = DR_SB_KP_SaysNotDatalogger(reply.text)
                         ? -999
                         : qint16(reply.hex.mid(6, 4).toUInt(nullptr, 16));
        // Only a Dorrun goes on past -999 or 0, because it still has an event log to read. A
        // Sableon is cancelled in both cases.
        switch (announced_) {
            case -999:
                if (IsDorrun()) {
                    Status(" " + title_ + " is a BlackBox Datalogger!");
                    return true;
                }
                MsgBox(UITexts[74] + title_ + UITexts[75], Mb::Information, title_ + " " + UITexts[76]);
                return Stop(Ending::Cancelled);
            case -1:
                if (MsgBox(UITexts[78] + title_ + UITexts[79] + CRLF + CRLF + UITexts[80] + title_ + UITexts[81],
                           Mb::YesNo | Mb::Critical, title_ + UITexts[77]) == Mb::Yes) {
                    // Answering Yes jumps the instrument to its application and ends as Stopped,
                    // so End disconnects instead of putting it to standby.
                    window_.IR_DEVICE_JumpApplication(title_);
                    return Stop(Ending::Stopped);
                }
                return Stop(Ending::Cancelled);
            case 0:
                if (IsDorrun()) {
                    TraceLine(UITexts[84], "[]");
                    return true;
                }
                MsgBox(UITexts[82] + title_ + UITexts[83], Mb::Information, title_ + " " + UITexts[84]);
                return Stop(Ending::Cancelled);
            default: break;
        }
        // -999 and 0 from a Dorrun have already returned, so this range check only sees session
        // counts and other values.
        if (announced_ < 1 || announced_ > DRSBMaxSessions)
            return Fail("The total number of Session reported by the " + title_ + " (" + QString::number(announced_) +
                        ") is greater than" + CRLF + "the defined maximum capacity (" + QString::number(DRSBMaxSessions) +
                        ")!  There is a problem with the Datalogger and may have to be initialized." + CRLF + CRLF +
                        "Please contact Harnwick for assistance.");
        Status(" " + Str(announced_) + UITexts[85]);
        window_.ShowSessionProgressBar();
        window_.UpdateSessionProgressBar(0, announced_, QString());
        return true;
    }

    // -999 and 0 skip the sessions and reach only the event log. ending_ becomes Success only
    // here, and only if no step stopped the run.
    void ReadSessionsAndEvents() {
        if (announced_ >= 1) {
            if (!ReadHeaders() || !ReadAllRecords()) return;
            if (!Running()) return;
            Status(UITexts[101]);
            TraceLine("Download Time: " + ElapsedText(), "[]");
        }
        if (IsDorrun() && !ReadEvents()) return;
        if (Running()) ending_ = Ending::Success;
    }

    // ---- Session headers ----

    bool ReadHeaders() {
        DataloggerDownloadFlag = true;
        for (int number = 1; number <= announced_; ++number) {
            CommandExchange::Reply reply;
            // A block of the right length still does not count when its text says the session
            // number is invalid.
            const auto complete = [](const QString& hex) {
                return hex.size() == DRSBBlockReplyLength && !DR_SB_KP_SaysInvalidSession(HexToText(hex));
            };
            // A whole block without the echo is no session data at all.
            const auto noData = [](const QString&) {
                // This checks the global last reply, not its argument. A full-length block with
                // neither marker sequence is taken as a refusal, which fails the run below.
                return LinkReplyHex.size() == DRSBBlockReplyLength && !LinkReplyHex.contains("41434B") &&
                       !LinkReplyHex.contains("4E414B");
            };
            TraceLine("Data Length Expected:  128", "[]");
            if (!Exchange(StrToHex("RSS") + ByteToHex2(quint8(number)), reply, complete, noData)) return false;
            if (reply.status == CommandExchange::Refused) return Fail(UITexts[91] + " (" + reply.hex + ")");
            DRSBSessionHeader header;
            progress_ = QStringLiteral("Starting Session Decode");
            // The decoder is told whether this is the last announced session and the record total
            // so far, before this header's count is added.
            DR_SB_DecodeSessionHeader(header, reply.hex, number == announced_, totalRecords_);
            progress_ = QStringLiteral("Finished Session Decode");
            Status(" " + UITexts[89] + " " + QString::number(number) + UITexts[86] + Str(announced_) + " " + UITexts[90]);
            window_.UpdateSessionProgressBar(number, announced_,
                                            "Session " + QString::number(number) + " out of " +
                                                QString::number(announced_) + " (Pts: " +
                                                QString::number(header.RecordCount) + ")");
            sessions_.push_back(header);
            totalRecords_ += header.RecordCount;
            // The capacity check runs after each header, so the run fails at the first session
            // that pushes the running total past DRSBMaxRecords.
            if (totalRecords_ > DRSBMaxRecords)
                return Fail("The total number of Datalogger records reported by the " + title_ + " (" +
                            QString::number(totalRecords_) + ") is greater than" + CRLF +
                            "the defined maximum capacity (" + QString::number(DRSBMaxRecords) +
                            ")!  There is a problem with the Datalogger and may have to be initialized." + CRLF +
                            CRLF + "Please contact Harnwick for assistance.");
        }
        if (sessions_.empty()) return Fail(UITexts[91]);
        // The record bar is sized to the sum of all header counts, which ReadRecords then fills.
        window_.ShowDownloadProgressBar(title_, 0);
        window_.ShowSessionProgressBar();
        window_.UpdateDownloadProgressBar(title_, 0, totalRecords_, QString());
        return true;
    }

    // ---- Records ----

    bool ReadAllRecords() {
        for (int session = 1; session <= int(sessions_.size()); ++session) {
            const std::optional<bool> read = ReadRecords(session);
            if (!read) return false;       // the run ended
            if (!*read) return Running();  // the data overflowed: the sessions before it stand
        }
        return true;
    }

    // True when the session ended normally, false when its data overflowed,
    // nullopt when the run ended.
    std::optional<bool> ReadRecords(int session) {
        // A reference into sessions_ is used here, which is only written before the resize below,
        // so it stays valid.
        DRSBSessionHeader& header = sessions_[session - 1];
        window_.UpdateSessionProgressBar(0, header.RecordCount,
                                        "Session " + QString::number(session) + " out of " +
                                            QString::number(sessions_.size()));
        // The read starts at record 0 and asks for ten at a time. The callback returns
        // records_.size(), a count across all sessions, which drives the overall "Record n out of
        // total" text.
        const std::optional<int> received = ReadSessionRecords(
            session, 0, header.RecordCount, RecordsPerRequest, DRSBRecordHexLength, totalRecords_,
            [this, session](const QString& hex, int count) {
                for (int i = 0; i < count; ++i) {
                    DRSBDataloggerRecord record;
                    progress_ = QStringLiteral("Starting DL Record Decode");
                    // Records follow a 12-character prefix, so record i starts at 12 +
                    // DRSBRecordHexLength × i. With i = 2 that is 12 plus twice the record length.
                    DR_SB_DecodeDataloggerRecord(record, hex.mid(12 + DRSBRecordHexLength * i, DRSBRecordHexLength),
                                                 session);
                    progress_ = QStringLiteral("Finished DL Record Decode");
                    records_.push_back(record);
                }
                return int(records_.size());
            });
        if (!received) return std::nullopt;
        // A non-negative count means the instrument said no more data. That count, which can be
        // below RecordCount, becomes the session's points received.
        if (*received >= 0) {
            header.PointsReceived = *received;
            return true;
        }
        // More records than announced: that session and those after it are
        // dropped, the ones before it kept whole.
        const int kept = session - 1;
        // With kept 0 the run is cancelled and nothing is kept. Otherwise records are dropped by
        // their SessionIndex, which is the session number given to the decoder.
        if (KeepDataBeforeCorruption(kept, totalRecords_)) {
            sessions_.resize(kept);
            std::erase_if(records_, [kept](const DRSBDataloggerRecord& record) { return record.SessionIndex > kept; });
        }
        return false;
    }

    // ---- Events (Dorrun) ----

    bool ReadEvents() {
        const int total = CheckEventLog();
        // Negative means the exchange ended the run or the count byte was unreadable.
        if (total < 0) return false;
        if (total == 0) return EmptyEventLog();
        // Events come ten per request. Each reply has a 10-character prefix, and then event i sits
        // at 10 + DREventHexLength × i.
        return ReadEventReplies(total, EventsPerRequest, DREventHexLength, [this](const QString& hex, int count) {
            for (int i = 0; i < count; ++i) {
                DREventRecord event;
                DR_DecodeEventRecord(SessionsOneBased(), int(sessions_.size()), event,
                                     hex.mid(10 + DREventHexLength * i, DREventHexLength));
                events_.push_back(event);
            }
        });
    }

    // Builds a single row marked -999 for an empty log, which Commit stores in place of real
    // events. A run without sessions either, where announced_ is -999 or 0, ends as Cancelled
    // since there is nothing to show.
    bool EmptyEventLog() {
        DREventRecord placeholder;
        placeholder.StartTime = placeholder.EndTime = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
        for (qint32* value : {&placeholder.O2Peak, &placeholder.O2Average, &placeholder.LELPeak, &placeholder.LELAverage,
                              &placeholder.TOX1Peak, &placeholder.TOX1Average, &placeholder.TOX2Peak,
                              &placeholder.TOX2Average, &placeholder.Duration})
            *value = -999;
        placeholder.Comment = QStringLiteral("Empty Eventlogger").leftJustified(80);
        placeholderEvent_ = placeholder;
        Status("The Event Logger is empty!");
        if (announced_ == -999) {
            MsgBox(title_ + "'s Eventlogger is Clear.  No Event Data Available!", Mb::Information, "No Event Data");
            return Stop(Ending::Cancelled);
        }
        if (announced_ == 0) {
            MsgBox(title_ + "'s Datalogger and Eventlogger are Clear.  No Data Available!", Mb::Information,
                   "No Data Available");
            return Stop(Ending::Cancelled);
        }
        return true;
    }

    // A default header goes in front so that element n is session n, matching the global tables
    // whose slot 0 is left empty.
    std::vector<DRSBSessionHeader> SessionsOneBased() const {
        std::vector<DRSBSessionHeader> sessions(1);
        sessions.insert(sessions.end(), sessions_.begin(), sessions_.end());
        return sessions;
    }

    // ---- End ----

    // The received data replace the loaded data, nothing of them survives.
    void Commit() {
        DRSBUnit = unit_;
        InstrumentSerialNumber = unit_.SerialNumber;
        // Each table is cleared whole before copying from index 1, so nothing from an earlier,
        // longer download is left behind.
        std::fill(DRSBSessions.begin(), DRSBSessions.end(), DRSBSessionHeader{});
        std::copy(sessions_.begin(), sessions_.end(), DRSBSessions.begin() + 1);
        std::fill(DRSBDataloggerRecords.begin(), DRSBDataloggerRecords.end(), DRSBDataloggerRecord{});
        std::copy(records_.begin(), records_.end(), DRSBDataloggerRecords.begin() + 1);
        DREvents.assign(1, DREventRecord{});
        if (events_.empty()) {
            DREvents.push_back(placeholderEvent_);
        } else {
            DREvents.insert(DREvents.end(), events_.begin(), events_.end());
        }
        // EventCount counts real events only, so it is 0 even when the placeholder row was stored.
        EventCount = qint16(events_.size());
        SessionCount = qint16(sessions_.size());
        DRSBTotalRecordCount = qint32(records_.size());
        FirmwareVersion = float(flash_);
        CurrentInstrumentType = model_;
        SessionDataSaved = false;
        DataFileAvailable = false;
        CurrentDataFilePath.clear();
    }

    // End runs first, so reporting, clock setting and standby all happen before the globals
    // change. Commit and ShowResult run only when End returns true.
    void Finish() {
        if (!End()) {
            InstrumentSerialNumber = serialShown_;  // the unit decoder set it for this instrument
            return;
        }
        Commit();
        ShowResult();
    }

    void ShowResult() {
        // Without sessions, only a Dorrun's events remain. The installed flags come from the unit
        // block here, since no session view sets them before the event list opens.
        if (SessionCount >= 1) {
            DR_SB_ShowDownloadedSessions(model_);
            return;
        }
        O2Installed = unit_.O2Installed != 0;
        LELInstalled = unit_.LELInstalled != 0;
        TOX1Installed = unit_.TOX1Installed != 0;
        TOX2Installed = unit_.TOX2Installed != 0;
        DR_SB_KP_ShowEventListWindow(title_ + " Event List - (Serial #: " + FormatSerialNumber(unit_.SerialNumber) +
                                     ")");
    }

    const QString selectedName_;
    qint32 serialShown_ = 0;
    int model_ = 0;
    double flash_ = 0;
    int announced_ = 0;
    qint32 totalRecords_ = 0;
    // Which decoding the run was in, as a run-time error's box names it.
    QString progress_;
    DRSBUnitData unit_;
    std::vector<DRSBSessionHeader> sessions_;
    std::vector<DRSBDataloggerRecord> records_;
    std::vector<DREventRecord> events_;
    DREventRecord placeholderEvent_;
};

}  // namespace

void DR_SB_DataloggerDownload(frmDownload& window, int selectedModel) {
    DataloggerDownload(window, selectedModel).Run();
}

}  // namespace fenlor
