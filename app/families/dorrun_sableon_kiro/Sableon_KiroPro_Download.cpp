// The Dorrun and Sableon datalogger download: identity, flash version and unit
// block, the datalogger check, every session header, each session's records
// ten at a time and, for the Dorrun, the event log. Every command goes
// through the one command exchange; replies are counted and length-checked
// before anything is decoded, and what arrives is collected here and replaces
// the loaded data only when the download succeeds.
#include <QApplication>
#include <QElapsedTimer>
#include <cmath>
#include <optional>
#include <vector>

#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/PendingFeatures.h"
#include "core/UITexts.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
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

QString Squeezed(const QString& text) { return text.toUpper().remove(' '); }
bool SaysDataNotFound(const QString& text) { return Squeezed(text).contains(QLatin1String("DATANOTFOUND")); }
bool SaysInvalidSession(const QString& text) { return Squeezed(text).contains(QLatin1String("INVALIDSESSIONNUMBER")); }
bool SaysNotDatalogger(const QString& text) { return Squeezed(text).contains(QLatin1String("NOTADATALOGGERINSTRUMENT")); }

// The count byte of a record or event reply, after the echo and the first number.
int CountByte(const QString& hex, int position) {
    bool ok = false;
    const int count = hex.mid(position, 2).toInt(&ok, 16);
    return ok ? count : -1;
}

class DataloggerDownload {
public:
    DataloggerDownload(frmDownload& window, int selectedModel)
        : window_(window), selectedName_(GetInstrumentName(selectedModel)), trace_("SB_DR_Datalogger.dat"),
          exchange_(window, trace_.Sink()) {
        exchange_.SetReplyObserver([this](const QString& hex) {
            trace_.Line("HEX Len=" + Str(int(hex.size())) + "MES=" + hex);
            trace_.Line(HexToText(hex));
        });
    }

    void Run() {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        scope_.emplace();
        started_.start();
        serialShown_ = InstrumentSerialNumber;
        RunReportingErrors(
            [this] {
                if (Identify() && ReadFlashVersion() && ReadUnitBlock() && CheckDatalogger()) ReadSessionsAndEvents();
            },
            [this](int number, const QString& description) { RunTimeError(number, description); });
        Finish();
    }

private:
    // Complete; cancelled or refused (standby follows); link lost; or ended
    // where no standby may be sent (ten failures, the repair jump).
    enum class Ending { None, Success, Cancelled, LinkLost, Stopped };

    bool Running() const { return ending_ == Ending::None; }

    void Status(const QString& text, quint32 colour = Green) {
        window_.DisplayStatusLine(true, colour, text);
        TraceLine(text, "[]");
        lastStatus_ = text;
        lastColour_ = colour;
    }

    // One command through the exchange; false when the exchange ended the run.
    bool Exchange(const QString& command, CommandExchange::Reply& reply,
                  const std::function<bool(const QString&)>& isComplete,
                  const std::function<bool(const QString&)>& isRefusal = {}) {
        reply = exchange_.Run(command, 6, isRefusal, isComplete);
        switch (reply.status) {
            case CommandExchange::Replied:
            case CommandExchange::Refused: return !CancelRequested || Stop(Ending::Cancelled);
            case CommandExchange::Cancelled: return Stop(Ending::Cancelled);
            case CommandExchange::LinkLost: return Stop(Ending::LinkLost);
            case CommandExchange::Failed:
                Status(" " + UITexts[97], Red);
                window_.ShowMessageBox(UITexts[98]);
                error_ = exchange_.FailedCommandText();
                return Stop(Ending::Stopped);
        }
        return false;
    }
    bool Stop(Ending ending) {
        ending_ = ending;
        return false;
    }
    bool Fail(const QString& error) {
        error_ = error;
        return Stop(Ending::Cancelled);
    }
    bool IsDorrun() const { return model_ == DorrunModel; }

    // ---- Identity, version, unit block ----

    bool Identify() {
        Status(UITexts[844]);
        CommandExchange::Reply reply;
        if (!Exchange(StrToHex("WHO"), reply, [](const QString& hex) { return hex.size() >= 10; })) return false;
        model_ = HexToText(reply.hex.mid(6, 4)).toInt();
        if (model_ != DorrunModel && model_ != SableonModel)
            return Fail(UITexts[846] + selectedName_ + "!" + UITexts[847] + GetIrInstrumentName(model_) + "!" + CRLF +
                        CRLF + UITexts[848] + GetIrInstrumentName(model_) + UITexts[849]);
        title_ = GetInstrumentName(model_);
        Status(title_ + UITexts[845]);
        return true;
    }

    bool ReadFlashVersion() {
        Status(" " + UITexts[1326] + " " + title_ + " " + UITexts[1291]);
        CommandExchange::Reply reply;
        if (!Exchange(StrToHex("VFL"), reply, [](const QString& hex) { return hex.size() == 14; })) return false;
        Status(" " + UITexts[1292] + " " + title_ + " " + UITexts[1293]);
        flash_ = std::round(HexToText(reply.hex.mid(6)).trimmed().toDouble() * 100) / 100;
        return true;
    }

    bool ReadUnitBlock() {
        CommandExchange::Reply reply;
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
        if (!Exchange(StrToHex("CKD"), reply,
                      [](const QString& hex) { return hex.size() >= 10 || SaysNotDatalogger(HexToText(hex)); }))
            return false;
        announced_ = SaysNotDatalogger(reply.text) || SaysNotDatalogger(HexToText(reply.hex))
                         ? -999
                         : qint16(reply.hex.mid(6, 4).toUInt(nullptr, 16));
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

    QString ElapsedText() const {
        const qint64 seconds = started_.elapsed() / 1000;
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600, 2, 10, QChar('0'))
            .arg(seconds / 60 % 60, 2, 10, QChar('0'))
            .arg(seconds % 60, 2, 10, QChar('0'));
    }

    // ---- Session headers ----

    bool ReadHeaders() {
        DataloggerDownloadFlag = true;
        for (int number = 1; number <= announced_; ++number) {
            CommandExchange::Reply reply;
            const auto complete = [](const QString& hex) {
                return hex.size() == DRSBBlockReplyLength && !SaysInvalidSession(HexToText(hex));
            };
            // A whole block without the echo is no session data at all.
            const auto noData = [](const QString&) {
                return LinkReplyHex.size() == DRSBBlockReplyLength && !LinkReplyHex.contains("41434B") &&
                       !LinkReplyHex.contains("4E414B");
            };
            TraceLine("Data Length Expected:  128", "[]");
            if (!Exchange(StrToHex("RSS") + ByteToHex2(quint8(number)), reply, complete, noData)) return false;
            if (reply.status == CommandExchange::Refused) return Fail(UITexts[91] + " (" + reply.hex + ")");
            DRSBSessionHeader header;
            DR_SB_DecodeSessionHeader(header, reply.hex, number == announced_, totalRecords_);
            Status(" " + UITexts[89] + " " + QString::number(number) + UITexts[86] + Str(announced_) + " " + UITexts[90]);
            window_.UpdateSessionProgressBar(number, announced_,
                                            "Session " + QString::number(number) + " out of " +
                                                QString::number(announced_) + " (Pts: " +
                                                QString::number(header.RecordCount) + ")");
            sessions_.push_back(header);
            totalRecords_ += header.RecordCount;
            if (totalRecords_ > DRSBMaxRecords)
                return Fail("The total number of Datalogger records reported by the " + title_ + " (" +
                            QString::number(totalRecords_) + ") is greater than" + CRLF +
                            "the defined maximum capacity (" + QString::number(DRSBMaxRecords) +
                            ")!  There is a problem with the Datalogger and may have to be initialized." + CRLF +
                            CRLF + "Please contact Harnwick for assistance.");
        }
        if (sessions_.empty()) return Fail(UITexts[91]);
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

    // A record reply is taken only when its count byte is 1 to the records
    // asked and it holds exactly that many records.
    static bool RecordReplyComplete(const QString& hex) {
        const int count = CountByte(hex, 10);
        return count >= 1 && count <= RecordsPerRequest && hex.size() == 12 + DRSBRecordHexLength * count;
    }

    // True when the session ended normally, false when its data overflowed,
    // nullopt when the run ended.
    std::optional<bool> ReadRecords(int session) {
        DRSBSessionHeader& header = sessions_[session - 1];
        int value = 0;
        window_.UpdateSessionProgressBar(0, header.RecordCount,
                                        "Session " + QString::number(session) + " out of " +
                                            QString::number(sessions_.size()));
        while (true) {
            const QString note = "Requesting " + Str(RecordsPerRequest) + " records from Session " + Str(session) +
                                 "  Starting at Record: " + Str(value + 1);
            TraceLine(note, "[]");
            trace_.Line(note);
            const QString command = StrToHex("DSD") + ByteToHex2(quint8(session)) +
                                    QStringLiteral("%1").arg(value + 1, 4, 16, QChar('0')).toUpper() +
                                    ByteToHex2(RecordsPerRequest);
            CommandExchange::Reply reply;
            if (!Exchange(command, reply, RecordReplyComplete,
                          [](const QString& text) { return SaysDataNotFound(text); }))
                return std::nullopt;
            if (reply.status == CommandExchange::Refused) {
                header.PointsReceived = value;
                return true;
            }
            const int count = CountByte(reply.hex, 10);
            TraceLine("RECEIVED: " + Str(count) + " Records for Session " + Str(session) +
                          "  Starting at Record: " + Str(value + 1),
                      "[]");
            if (header.RecordCount < value + count) {
                DataCorrupted(session);
                return false;
            }
            for (int i = 0; i < count; ++i) {
                DRSBDataloggerRecord record;
                DR_SB_DecodeDataloggerRecord(record, reply.hex.mid(12 + DRSBRecordHexLength * i, DRSBRecordHexLength),
                                             session);
                records_.push_back(record);
            }
            value += count;
            const int done = int(records_.size());
            window_.UpdateDownloadProgressBar(title_, done, 0,
                                              "Record " + QString::number(done) + " out of " +
                                                  QString::number(totalRecords_));
            window_.UpdateSessionProgressBar(value, 0, QString());
            Status(" " + UITexts[93] + " " + QString::number(value) + " " + UITexts[94] + " " +
                   QString::number(header.RecordCount) + " " + UITexts[95] + " " + QString::number(session) + " ...");
        }
    }

    // The instrument sent more records than a header announced: that session
    // and those after it are dropped, the ones before it kept whole.
    void DataCorrupted(int session) {
        const int kept = session - 1;
        window_.UpdateDownloadProgressBar(title_, totalRecords_, totalRecords_,
                                          "Record " + QString::number(totalRecords_) + " out of " +
                                              QString::number(totalRecords_));
        if (kept < 1) {
            MsgBox("All of the data in the instrument has been corrupted!" + CRLF + CRLF +
                       "Please initialize the datalogger before logging the next session.",
                   Mb::Exclamation, "Datalogger Error");
            ending_ = Ending::Cancelled;
            return;
        }
        MsgBox("Some of the data in the instrument has been corrupted!" + CRLF + CRLF +
                   "Fenlor will attempt to display any valid data.  Please initialize the datalogger before" + CRLF +
                   "logging the next session.",
               Mb::Exclamation, "Datalogger Error");
        sessions_.resize(kept);
        std::erase_if(records_, [kept](const DRSBDataloggerRecord& record) { return record.SessionIndex > kept; });
    }

    // ---- Events (Dorrun) ----

    bool ReadEvents() {
        Status(UITexts[72] + title_ + " Eventlogger");
        window_.UpdateSessionProgressBar(0, 0, QString());
        window_.RemoveDownloadProgressBar(title_);
        CommandExchange::Reply reply;
        if (!Exchange(StrToHex("CKE"), reply, [](const QString& hex) { return hex.size() >= 8; })) return false;
        const int total = CountByte(reply.hex, 6);
        if (total == 0) return EmptyEventLog();
        Status(" " + Str(total) + " Valid Event(s) Found");
        window_.ShowSessionProgressBar();
        window_.UpdateSessionProgressBar(0, total, QString());
        while (int(events_.size()) < total) {
            const int stored = int(events_.size());
            const int missing = total - stored;
            const auto complete = [missing](const QString& hex) {
                const int count = CountByte(hex, 8);
                return count >= 1 && count <= qMin(EventsPerRequest, missing) &&
                       hex.size() == 10 + DREventHexLength * count;
            };
            const QString command = StrToHex("DED") + ByteToHex2(quint8(stored + 1)) + ByteToHex2(EventsPerRequest);
            if (!Exchange(command, reply, complete, [](const QString& text) { return SaysDataNotFound(text); }))
                return false;
            if (reply.status == CommandExchange::Refused) {
                // The events announced did not all come: nothing of the run is kept.
                window_.UpdateSessionProgressBar(total, total, QString());
                return Fail(UITexts[96]);
            }
            const int count = CountByte(reply.hex, 8);
            TraceLine("RECEIVED: " + Str(count) + " Events ", "[]");
            for (int i = 0; i < count; ++i) {
                DREventRecord event;
                DR_DecodeEventRecord(SessionsOneBased(), int(sessions_.size()), event,
                                     reply.hex.mid(10 + DREventHexLength * i, DREventHexLength));
                events_.push_back(event);
            }
            window_.UpdateSessionProgressBar(int(events_.size()), 0, QString());
            Status(" Received " + QString::number(events_.size()) + " out of " + QString::number(total) + " ...");
        }
        return true;
    }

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

    std::vector<DRSBSessionHeader> SessionsOneBased() const {
        std::vector<DRSBSessionHeader> sessions(1);
        sessions.insert(sessions.end(), sessions_.begin(), sessions_.end());
        return sessions;
    }

    // ---- End ----

    void RunTimeError(int number, const QString& description) {
        const QString title = "Error Downloading Datalogger from " + title_;
        MsgBox(UITexts[442] + Str(number) + CRLF + UITexts[443] + description + CRLF + CRLF + UITexts[444], Mb::Critical,
               title + " (Code: )");
        Status(title, DarkRed);
        ending_ = Ending::Stopped;
    }

    // The received data replace the loaded data, nothing of them survives.
    void Commit() {
        DRSBUnit = unit_;
        InstrumentSerialNumber = unit_.SerialNumber;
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
        EventCount = qint16(events_.size());
        SessionCount = qint16(sessions_.size());
        DRSBTotalRecordCount = qint32(records_.size());
        FirmwareVersion = float(flash_);
        CurrentInstrumentType = model_;
        SessionDataSaved = false;
        DataFileAvailable = false;
        CurrentDataFilePath.clear();
    }

    void Finish() {
        scope_.reset();
        if (ending_ == Ending::Success) {
            trace_.Line("<<<<<<Datalogger Download Completed Normally>>>>>>");
            Status(" " + UITexts[1279]);
        } else if (ending_ == Ending::Cancelled) {
            trace_.Line("!!!!!!Datalogger Download Cancelled!!!!!!!");
            Status(" " + title_ + UITexts[87], DarkRed);
        } else if (ending_ == Ending::LinkLost) {
            trace_.Line("!!!!!!Infrared Connection Terminated!!!!!!");
            trace_.Line(HexCommandToText(LinkCommand));
            Status(" " + title_ + " Connection Terminated Unexpectedly!", DarkRed);
            error_ = "Instrument Connection was Terminated Unexpectedly, Please try again.";
        }
        if (!error_.isEmpty()) {
            TraceLine(error_, "[]");
            MsgBox("The instrument's datalogger was NOT downloaded successfully!.  The following is a description of "
                   "the problem:" + CRLF + CRLF + error_,
                   Mb::Critical, "Datalogger Download Error");
        }
        trace_.Close();
        window_.RemoveDownloadProgressBar(title_);
        window_.RemoveSessionProgressBar();
        QApplication::restoreOverrideCursor();

        if (ending_ == Ending::Success || ending_ == Ending::Cancelled) {
            window_.IR_DEVICE_PutToSleep(title_, StrToHex("STB"));
        } else if (LinkConnected) {
            window_.IR_DEVICE_Disconnect();
            window_.DisplayStatusLine(true, lastColour_, lastStatus_);
        }
        if (ending_ != Ending::Success) {
            InstrumentSerialNumber = serialShown_;  // the unit decoder set it for this instrument
            return;
        }
        Commit();
        ShowResult();
    }

    void ShowResult() {
        if (SessionCount >= 1) {
            DR_SB_ShowDownloadedSessions(model_);
            return;
        }
        O2Installed = unit_.O2Installed != 0;
        LELInstalled = unit_.LELInstalled != 0;
        TOX1Installed = unit_.TOX1Installed != 0;
        TOX2Installed = unit_.TOX2Installed != 0;
        SayNotAvailable("The event list window (" + title_ + " Event List - (Serial #: " +
                        FormatSerialNumber(unit_.SerialNumber) + "))");
    }

    frmDownload& window_;
    const QString selectedName_;
    OperationTraceFile trace_;
    CommandExchange exchange_;
    std::optional<OperationScope> scope_;
    QElapsedTimer started_;
    Ending ending_ = Ending::None;
    QString error_;
    QString lastStatus_;
    quint32 lastColour_ = Black;

    qint32 serialShown_ = 0;
    int model_ = 0;
    QString title_;
    double flash_ = 0;
    int announced_ = 0;
    qint32 totalRecords_ = 0;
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
