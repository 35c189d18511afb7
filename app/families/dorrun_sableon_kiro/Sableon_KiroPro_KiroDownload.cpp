// The Kiro datalogger download: identity, flash version and flavor, unit
// block, seconds counter, the datalogger check, every session header, each
// session's records and the event log; then the clock is set. Replies are
// counted and length-checked before anything is decoded; what arrives is
// collected here and replaces the loaded data only when the download
// succeeds. A download cut off while records came in may be taken up where
// it stopped, but only by the next operation, and only for the same
// instrument with the same sessions.
#include <QListWidget>
#include <optional>
#include <vector>

#include "core/DataOperations.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_DownloadRun.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroCodec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSensors.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSummary.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Operations.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/RuntimeError.h"
#include "views/SessionViews.h"

namespace fenlor {

namespace {

using namespace Bgr;
const QString CRLF = QStringLiteral("\r\n");
// The value announced_ takes when the instrument says it has no datalogger. It is negative, so no
// session count can equal it.
constexpr int NotADatalogger = -999;

// What an interrupted download leaves for its retry.
struct ResumeMemory {
    bool kept = false;
    quint64 operation = 0;  // DataOperationNumber of the interrupted attempt
    qint32 serial = 0;
    int sessionCount = 0;
    // The first header's start and stop identify the same set of sessions when a retry begins.
    QDateTime firstStart, firstStop;
    int session = 0;  // the session being read and its records received
    int record = 0;
    qint32 totalRecords = 0;
    std::vector<KPSessionHeader> sessions;
    std::vector<KPDataloggerRecord> records;
};
ResumeMemory Resume;

bool IsKiroVision(int model) { return model == KiroVisionEXModel || model == KiroVisionIRModel; }

// One download attempt. Steps fills only members, and Run moves them into the globals through
// Commit only after End reports success, so a failed attempt leaves the loaded data unchanged.
class KiroDownload : DR_SB_KP_DownloadRun {
public:
    KiroDownload(frmDownload& window, int selectedModel)
        : DR_SB_KP_DownloadRun(window, "KP_KVL_Datalogger.dat"), selectedName_(GetInstrumentName(selectedModel)) {
        title_ = QStringLiteral("KiroPro/Ltd");
        recordsExpectedText_ = QStringLiteral("Total Session Records Expected: ");
    }

    bool Run() {
        Begin();
        // Saved because Steps overwrites these globals while reading; they are restored if the run
        // does not end.
        const QDateTime pcTime = DownloadPCTime;
        const qint64 counter = DownloadSecondsCounter;
        const float firmware = FirmwareVersion;
        const QString flavor = FirmwareFlavor;
        // Cleared so that a unit which is not asked for its flavor does not show the previous
        // instrument's flavor.
        FirmwareFlavor.clear();
        RunReportingErrors([this] { Steps(); },
                           [this](int number, const QString& description) {
                               interruptedSession_ = 0;  // an error leaves nothing to take up
                               RunTimeError(number, description, "Error Downloading Datalogger from " + title_);
                           });
        // Every unfinished run that did reach an ending offers its progress. KeepResumeMemory
        // keeps it only when records were arriving.
        if (ending_ != Ending::Success && ending_ != Ending::None) KeepResumeMemory();
        if (!End()) {
            // Nothing of the run survives: the time base and versions are those of the data shown.
            DownloadPCTime = pcTime;
            DownloadSecondsCounter = counter;
            FirmwareVersion = firmware;
            FirmwareFlavor = flavor;
            return false;
        }
        // A completed download leaves nothing to take up.
        Resume = {};
        Commit();
        ShowResult();
        return true;
    }

private:
    // Each step returns false once the run has stopped, and Steps then returns with ending_ as
    // that step set it. A KiroLtd skips the datalogger and goes straight to events. An instrument
    // without a datalogger passes the check but skips headers and records.
    void Steps() {
        if (!Identify(selectedName_, KP_IsKiroModel, model_)) return;
        CorrectListedModel();
        // The limits differ by family and bound both the announced session count and the record
        // totals.
        limitSessions_ = IsKiroVision(model_) ? KVMaxSessions : KPMaxSessions;
        limitRecords_ = IsKiroVision(model_) ? KVMaxRecords : KPMaxRecords;
        double flash = 0;
        if (!ReadFlashVersion(flash)) return;
        // Set before the unit block is decoded, because KP_IsNewGeneration reads the firmware
        // passed from this global.
        FirmwareVersion = float(flash);
        // The flavor is asked only of a KiroPro or KiroLtd at or above 7500 thousandths of flash
        // version.
        if ((model_ == KiroProModel || model_ == KiroLtdModel) && VersionThousandths(flash) >= 7500 && !ReadFlavor())
            return;
        if (!ReadUnitBlock() || !ReadSecondsCounter()) return;
        if (model_ != KiroLtdModel) {
            if (!CheckDatalogger()) return;
            if (announced_ != NotADatalogger && (!ReadHeaders() || !ReadAllRecords())) return;
        }
        // Success is set only once the event log has been read or accepted as empty.
        if (ReadEvents()) ending_ = Ending::Success;
    }

    // The listed row takes the model the instrument named.
    void CorrectListedModel() {
        // currentRow is 0-based and -1 when nothing is selected, while FoundInstruments is
        // 1-based. No selection gives row 0, which changes nothing.
        const int row = window_.lst_Instruments->currentRow() + 1;
        if (row >= 1 && row <= FoundInstrumentCount) FoundInstruments[row].InstrumentType = model_;
    }

    bool NewGeneration() const { return (model_ == KiroProModel || model_ == KiroLtdModel) && unit_.NewGeneration; }
    // The number of records or events per request: 14 on a new-generation unit, otherwise 8.
    int PerRequest() const { return NewGeneration() ? 14 : 8; }

    // ---- Identity ----

    bool ReadFlavor() {
        Status(" " + UITexts[1326] + " " + title_ + "  FLAVOR command");
        CommandExchange::Reply reply;
        if (!Exchange(StrToHex("FLV"), reply, [](const QString& hex) { return hex.size() >= 8; })) return false;
        // Skips the 6-digit echo. The flavor is then filtered to file-name characters and trimmed.
        FirmwareFlavor = FilterFileNameChars(HexToText(reply.hex.mid(6))).trimmed();
        return true;
    }

    bool ReadUnitBlock() {
        CommandExchange::Reply reply;
        // The exact length 134 is the 6-digit echo plus the 128 digits of the block, and any other
        // length is not decoded.
        if (!Exchange(StrToHex("RAE") + "01", reply,
                      [](const QString& hex) { return hex.size() == KPBlockReplyLength; }))
            return false;
        Status(" " + UITexts[1297] + " " + title_ + " ...");
        unitReply_ = reply.hex;
        // Decoded now for the serial number, unit type and config flags. Its dates still use the
        // old time base until ReadSecondsCounter decodes it again.
        KP_KVL_KVR_DecodeUnitData(model_, FirmwareVersion, unit_, unitReply_);
        // Only the next operation, on the same instrument, may take up a cut-off download.
        resuming_ = Resume.kept && Resume.operation + 1 == DataOperationNumber && Resume.serial == unit_.SerialNumber;
        return true;
    }

    bool ReadSecondsCounter() {
        Status(" " + UITexts[1326] + " " + title_ + " Read Seconds Counter");
        CommandExchange::Reply reply;
        if (!Exchange(StrToHex("RSC"), reply, [](const QString& hex) { return hex.size() >= 14; })) return false;
        Status(" " + UITexts[1292] + " " + title_ + " Seconds Counter...");
        bool ok = false;
        // The four bytes after the echo arrive least significant first and are reversed. Bytes 10
        // 27 00 00 become "00002710", which is 10000.
        const QString digits = reply.hex.mid(12, 2) + reply.hex.mid(10, 2) + reply.hex.mid(8, 2) + reply.hex.mid(6, 2);
        DownloadSecondsCounter = qint64(digits.toUInt(&ok, 16));
        const QDateTime now = DR_SB_KP_PCClock();
        // Milliseconds are dropped, so the PC time and the counter line up on whole seconds.
        DownloadPCTime = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()), Qt::UTC);
        // The unit's calibration counter is read against the time base just taken.
        KP_KVL_KVR_DecodeUnitData(model_, FirmwareVersion, unit_, unitReply_);
        return true;
    }

    // ---- Datalogger check and headers ----

    bool CheckDatalogger() {
        Status(UITexts[72] + title_ + UITexts[73]);
        CommandExchange::Reply reply;
        // Accepts any reply of at least 8 digits, or a shorter one whose text says there is no
        // datalogger.
        if (!Exchange(StrToHex("CKD"), reply, [](const QString& hex) {
                return hex.size() >= 8 || DR_SB_KP_SaysNotDatalogger(HexToText(hex));
            }))
            return false;
        // Otherwise the session count is the byte at hex offset 6, just after the echo.
        announced_ = DR_SB_KP_SaysNotDatalogger(reply.text) ? NotADatalogger : DR_SB_KP_ReplyByte(reply.hex, 6);
        // A different session count means different sessions, so the cut-off download cannot be
        // taken up.
        if (announced_ != Resume.sessionCount) resuming_ = false;
        if (announced_ == NotADatalogger) {
            // A KiroPro, or a unit with a datalogger installed, goes on to events. Steps skips
            // headers and records for NotADatalogger.
            if (model_ == KiroProModel || KVL_KVR_IsDataloggerInstalled(model_, unit_.ConfigFlags)) return true;
            DR_SB_KP_Tell("This instrument is Blackbox Datalogger.  If you require datalogging, please contact "
                          "Harnwick for a instrument upgrade.",
                          Mb::Information, QStringLiteral("Blackbox Datalogger"));
            return Stop(Ending::Cancelled);
        }
        if (announced_ == 0) {
            Resume = {};
            DR_SB_KP_Tell(UITexts[82] + title_ + UITexts[83], Mb::Information, title_ + " " + UITexts[84]);
            return Stop(Ending::Cancelled);
        }
        if (announced_ > limitSessions_) {
            Resume = {};
            return Fail("The total number of Session reported by the " + title_ + " (" + QString::number(announced_) +
                        ") is greater than " + CRLF + "the defined maximum capacity (" +
                        QString::number(limitSessions_) +
                        ")!  There is a problem with the Datalogger and may have to be initialized." + CRLF + CRLF +
                        "Please contact Harnwick for assistance.");
        }
        Status(" " + Str(announced_) + UITexts[85]);
        window_.ShowSessionProgressBar();
        window_.UpdateSessionProgressBar(0, announced_, QString());
        return true;
    }

    // Stops as cancelled rather than as an error. No records have arrived yet, so nothing is kept
    // for a retry.
    bool HeaderError(const QString& text) {
        DR_SB_KP_Tell(text, Mb::Information, title_ + " Error dowloading Session Headers");
        return Stop(Ending::Cancelled);
    }

    bool ReadHeaders() {
        DataloggerDownloadFlag = true;
        for (int number = 1; number <= announced_; ++number) {
            TraceLine("Data Length Expected:  128", "[]");
            trace_.Line("Requesting Session " + QString::number(number));
            CommandExchange::Reply reply;
            // The session number is sent in upper-case hex padded to even length, so 10 becomes
            // "0A".
            if (!Exchange(StrToHex("RSS") + PadHexEven(QString::number(number, 16).toUpper()), reply,
                          [](const QString& hex) { return hex.size() == KPBlockReplyLength; },
                          [](const QString& text) { return DR_SB_KP_SaysInvalidSession(text); }))
                return false;
            // Refused means the reply text said the session was invalid. The message shows the
            // number minus one.
            if (reply.status == CommandExchange::Refused)
                return HeaderError("The Session Number is invalid (" + QString::number(number - 1) +
                                   "). The Datalogger must be initialized to correct the problem!");
            KPSessionHeader header;
            // Only the last announced header is checked for a wrap.
            KP_KVL_KVR_DecodeSessionHeader(model_, header, reply.hex, number == announced_);
            Status(" " + UITexts[89] + " " + QString::number(number) + UITexts[86] + Str(announced_) + " " +
                   UITexts[90]);
            window_.UpdateSessionProgressBar(number, announced_,
                                            "Session " + QString::number(number) + " out of " +
                                                QString::number(announced_) + " (Pts: " +
                                                QString::number(header.PointCount) + ")");
            // An empty session is kept; only the limits are checked.
            if (header.PointCount > limitRecords_)
                return HeaderError("The number of points for this session is invalid (" +
                                   QString::number(header.PointCount) +
                                   "). The Datalogger must be initialized to correct the problem!");
            totalRecords_ += header.PointCount;
            if (totalRecords_ > limitRecords_)
                return HeaderError("The total number of points report is invalid (" + QString::number(totalRecords_) +
                                   "). The datalogger must be initialized to correct the problem!");
            sessions_.push_back(header);
            // When the first header matches the cut-off download, the loop ends here. The
            // remaining headers and all kept records come from Resume, and TakeUpCutOffDownload
            // sets up the progress bars.
            if (number == 1 && TakeUpCutOffDownload(header)) return true;
        }
        window_.ShowDownloadProgressBar(title_, 0);
        window_.ShowSessionProgressBar();
        window_.UpdateDownloadProgressBar(title_, 0, totalRecords_, QString());
        Status(QStringLiteral("Session Header Download Complete"), 0xFF00);
        return true;
    }

    // The first header tells whether the cut-off download's sessions are
    // still the instrument's: then its headers and records stand, and the
    // records go on at the one after the last received.
    bool TakeUpCutOffDownload(const KPSessionHeader& first) {
        // Any mismatch turns resuming off for the rest of this run, so later steps read everything
        // fresh.
        if (!resuming_ || first.StartTime != Resume.firstStart || first.StopTime != Resume.firstStop) {
            resuming_ = false;
            return false;
        }
        // Replaces the header just pushed with the full list kept from the cut-off run.
        sessions_ = Resume.sessions;
        records_ = Resume.records;
        totalRecords_ = Resume.totalRecords;
        firstSession_ = Resume.session;
        firstRecord_ = Resume.record;
        const QString note = "Restarting Download at Session: " + QString::number(firstSession_) +
                             " at Record: " + QString::number(firstRecord_);
        trace_.Line(note);
        trace_.Line(QStringLiteral("Trying to Recover from Failed Download"));
        Status(note, Red);
        window_.ShowDownloadProgressBar(title_, 0);
        window_.UpdateDownloadProgressBar(title_, int(records_.size()), totalRecords_, QString());
        return true;
    }

    // ---- Records ----

    bool ReadAllRecords() {
        // Starts at firstSession_, which is 1 unless resuming. Only that first session begins
        // after its already-received records.
        for (int session = firstSession_; session <= int(sessions_.size()); ++session) {
            const std::optional<bool> read = ReadRecords(session, session == firstSession_ ? firstRecord_ : 0);
            if (!read) return false;       // the run ended
            if (!*read) return Running();  // the data overflowed: the sessions before it stand
        }
        Status(UITexts[101]);
        trace_.Line("Download Time: " + ElapsedText());
        return true;
    }

    // True when the session ended normally, false when its data overflowed,
    // nullopt when the run ended.
    std::optional<bool> ReadRecords(int session, int received) {
        // Session numbers are 1-based, and sessions_ is 0-based.
        KPSessionHeader& header = sessions_[session - 1];
        window_.UpdateSessionProgressBar(received, header.PointCount,
                                        "Session " + QString::number(session) + " out of " +
                                            QString::number(sessions_.size()));
        // An empty session sends no request and counts as ended normally.
        if (header.PointCount == 0) return true;
        const std::optional<int> read = ReadSessionRecords(
            session, received, header.PointCount, PerRequest(), KPRecordHexLength, totalRecords_,
            [this, session](const QString& hex, int count) {
                for (int i = 0; i < count; ++i) {
                    KPDataloggerRecord record;
                    // Each reply has a 12-digit prefix, followed by count records of 16 digits
                    // each.
                    KP_KVL_KVR_DecodeDataloggerRecord(record, hex.mid(12 + KPRecordHexLength * i, KPRecordHexLength),
                                                      session);
                    records_.push_back(record);
                }
                // Updated after each batch, so a cut-off run keeps the position of the last batch
                // that arrived.
                interruptedSession_ = session;
                // Counts every record of this session, resumed ones included. For example, 40
                // resumed plus 8 new records give a position of 48.
                interruptedRecord_ = int(std::count_if(records_.begin(), records_.end(), [session](const auto& r) {
                    return r.Session == session;
                }));
                return int(records_.size());
            });
        if (!read) return std::nullopt;
        // A non-negative result is the number actually received, and it replaces the announced
        // point count.
        if (*read >= 0) {
            header.PointCount = *read;
            return true;
        }
        // More records than announced: that session and those after it are
        // dropped, the ones before it kept whole; nothing is left to take up.
        const int kept = session - 1;
        interruptedSession_ = 0;
        // KeepDataBeforeCorruption decides whether the trimmed data stands. When it returns false,
        // sessions_ and records_ are left as read.
        if (KeepDataBeforeCorruption(kept, totalRecords_)) {
            sessions_.resize(kept);
            std::erase_if(records_, [kept](const KPDataloggerRecord& record) { return record.Session > kept; });
            totalRecords_ = qint32(records_.size());
        }
        return false;
    }

    // ---- Events ----

    // Events are dated by the unit's own model code, or by the code WHO gave
    // when the unit names no Kiro model.
    int EventModel() const { return KP_IsKiroModel(unit_.UnitType) ? unit_.UnitType : model_; }

    bool ReadEvents() {
        const int total = CheckEventLog();
        if (total < 0) return false;
        if (total == 0) return EmptyEventLog();
        // Slot 0 is a blank header, so indices from 1 up match the 1-based session numbers that
        // MarkEventSession scans.
        std::vector<KPSessionHeader> sessions(1);
        sessions.insert(sessions.end(), sessions_.begin(), sessions_.end());
        return ReadEventReplies(total, PerRequest(), KPEventHexLength, [&](const QString& hex, int count) {
            for (int i = 0; i < count; ++i) {
                KPEventRecord event;
                // Each reply has a 10-digit prefix, followed by 20-digit events. The duration is
                // read unsigned when the unit block says new generation.
                KP_KVL_KVR_DecodeEventRecord(EventModel(), sessions, int(sessions_.size()), event,
                                             hex.mid(10 + KPEventHexLength * i, KPEventHexLength),
                                             unit_.NewGeneration);
                events_.push_back(event);
            }
        });
    }

    // A KiroLtd stops here. A unit whose datalogger was read finishes with sessions and no events,
    // and any other unit stops.
    bool EmptyEventLog() {
        Status("The Event Logger is empty!");
        if (model_ == KiroLtdModel) {
            DR_SB_KP_Tell("The " + title_ + " Eventlogger is Clear.  No Event Data Available!", Mb::Information,
                          title_ + " Eventlogger Cleared");
            return Stop(Ending::Cancelled);
        }
        if (announced_ != NotADatalogger) return true;
        DR_SB_KP_Tell(IsKiroVision(model_) && KVL_KVR_IsDataloggerInstalled(model_, unit_.ConfigFlags)
                          ? "The " + title_ + " Eventlogger is Clear.  No Data Available!"
                          : "The " + title_ + " Datalogger and Eventlogger is Clear.  No Data Available!",
                      Mb::Information, title_ + " No Stored Data");
        return Stop(Ending::Cancelled);
    }

    // ---- End ----

    // A run cut off while records came in keeps what it read for its retry;
    // any other unfinished run leaves nothing to take up.
    void KeepResumeMemory() {
        // interruptedSession_ is non-zero only after the record callback ran and no error reset
        // it, so sessions_ has a front entry below.
        if (interruptedSession_ < 1) {
            Resume = {};
            return;
        }
        Resume.kept = true;
        Resume.operation = DataOperationNumber;
        Resume.serial = unit_.SerialNumber;
        Resume.sessionCount = announced_;
        Resume.firstStart = sessions_.front().StartTime;
        Resume.firstStop = sessions_.front().StopTime;
        Resume.session = interruptedSession_;
        Resume.record = interruptedRecord_;
        Resume.totalRecords = totalRecords_;
        Resume.sessions = sessions_;
        Resume.records = records_;
    }

    void SetClock() override { DR_SB_KP_KVL_SetTime(window_, title_, true); }

    // The global arrays are 1-based, so slot 0 of each is left default and the read data is copied
    // from slot 1.
    void Commit() {
        KPUnit = unit_;
        std::fill(KPSessions.begin(), KPSessions.end(), KPSessionHeader{});
        std::copy(sessions_.begin(), sessions_.end(), KPSessions.begin() + 1);
        std::fill(KPDataloggerRecords.begin(), KPDataloggerRecords.end(), KPDataloggerRecord{});
        std::copy(records_.begin(), records_.end(), KPDataloggerRecords.begin() + 1);
        KPEvents.assign(1, KPEventRecord{});
        if (events_.empty()) {
            KPEventRecord placeholder;
            placeholder.StartTime = placeholder.EndTime = KP_KVL_KVR_BaseDate();
            // A placeholder marked by -999 stands in for an empty log. EventCount below stays 0
            // for it.
            placeholder.Peak = placeholder.Average = placeholder.Duration = -999;
            KPEvents.push_back(placeholder);
        } else {
            KPEvents.insert(KPEvents.end(), events_.begin(), events_.end());
        }
        EventCount = qint16(events_.size());
        SessionCount = qint16(sessions_.size());
        KPTotalRecordCount = qint32(records_.size());
        CurrentInstrumentType = model_;
        CurrentSessionIndex = SessionCount >= 1 ? 1 : 0;
        // Freshly downloaded data is not saved and not tied to any data file.
        SessionDataSaved = false;
        DataFileAvailable = false;
        CurrentDataFilePath.clear();
    }

    void ShowResult() {
        // Sessions are shown when any were downloaded, otherwise the event list.
        if (SessionCount >= 1) {
            KP_KVL_KVR_ShowDownloadedSessions(model_);
            return;
        }
        KP_KVL_KVR_ShowEventList(title_);
    }

    const QString selectedName_;
    int model_ = 0;
    int limitSessions_ = KPMaxSessions;
    qint32 limitRecords_ = KPMaxRecords;
    // The announced session count, or NotADatalogger.
    int announced_ = 0;
    qint32 totalRecords_ = 0;
    // The raw unit block, decoded a second time once the seconds counter is known.
    QString unitReply_;
    bool resuming_ = false;
    // Where record reading begins: session 1, record 0, unless a cut-off download is taken up.
    int firstSession_ = 1;
    int firstRecord_ = 0;
    // The position kept for a retry. A value of 0 means there is nothing to take up.
    int interruptedSession_ = 0;
    int interruptedRecord_ = 0;
    KPUnitData unit_;
    std::vector<KPSessionHeader> sessions_;
    std::vector<KPDataloggerRecord> records_;
    std::vector<KPEventRecord> events_;
};

}  // namespace

// Builds a fresh KiroDownload for each call. It returns true only when the downloaded data was
// committed.
bool KP_KVL_KVR_DownloadDatalogger(frmDownload& window, int selectedModel) {
    return KiroDownload(window, selectedModel).Run();
}

}  // namespace fenlor
