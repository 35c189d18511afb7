#pragma once
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <optional>

#include "link/CommandExchange.h"
#include "platform/WidgetColours.h"

namespace fenlor {

class frmDownload;

// What the family's datalogger downloads share: the status line, one command
// through the exchange, the ways a run ends, and the closing steps (the trace
// file, the failure box, standby or disconnect). Each model's download
// derives from it and writes only its own steps.

// Refusal texts, matched without regard to case or blanks, with or without
// "ACK" in front, in the reply's text or its hex.
bool DR_SB_KP_SaysDataNotFound(const QString& replyText);
bool DR_SB_KP_SaysInvalidSession(const QString& replyText);
bool DR_SB_KP_SaysNotDatalogger(const QString& replyText);
// The byte at a hex position of a reply; -1 when it is missing or not hex.
int DR_SB_KP_ReplyByte(const QString& hex, int position);
// A record reply ("DSD") is taken only when its count byte is 1 to the
// records asked and it holds exactly that many records; an event reply
// ("DED") likewise, with at most the events still missing.
bool DR_SB_KP_RecordReplyComplete(const QString& hex, int asked, int recordHexLength);
bool DR_SB_KP_EventReplyComplete(const QString& hex, int asked, int missing, int eventHexLength);
// A box, or in an unattended download its text in the results file.
int DR_SB_KP_Tell(const QString& text, int icon, const QString& title);

class DR_SB_KP_DownloadRun {
protected:
    // Complete; cancelled or refused (standby follows); link lost; or ended
    // where no standby may be sent (ten failures, a run-time error).
    enum class Ending { None, Success, Cancelled, LinkLost, Stopped };

    DR_SB_KP_DownloadRun(frmDownload& window, const QString& traceFileName);
    virtual ~DR_SB_KP_DownloadRun() = default;

    // Starts the run: hourglass, the operation's flags, the clock.
    void Begin();
    bool Running() const { return ending_ == Ending::None; }
    void Status(const QString& text, quint32 colour = Bgr::Green);
    // A line in both the trace window and the trace file.
    void Trace(const QString& text);
    // One command through the exchange; false when the exchange ended the run.
    bool Exchange(const QString& command, CommandExchange::Reply& reply,
                  const std::function<bool(const QString&)>& isComplete,
                  const std::function<bool(const QString&)>& isRefusal = {});
    bool Stop(Ending ending);
    // Ends the run with the failure box naming `error`; standby follows.
    bool Fail(const QString& error);
    QString ElapsedText() const;
    // WHO: the model found, refused with the wrong-model text when `serves`
    // does not take it; the title becomes the model's name.
    bool Identify(const QString& selectedName, const std::function<bool(int)>& serves, int& model);
    // VFL: the flash version, rounded to two decimals.
    bool ReadFlashVersion(double& version);
    // DSD for one session from record `received` + 1, `asked` a request,
    // until the instrument has no more. Each reply is taken only when its
    // count byte is 1 to `asked` and it holds exactly that many records of
    // `recordHexLength` digits; `take` stores them (reply hex, count) and
    // gives the records stored in all. Returns the records received when the
    // session ended normally, -1 when the instrument sent more than the
    // `points` its header announced, nullopt when the run ended.
    std::optional<int> ReadSessionRecords(int session, int received, int points, int asked, int recordHexLength,
                                          qint32 totalRecords, const std::function<int(const QString&, int)>& take);
    // The instrument sent more records than a header announced: the box, and
    // with no session before it (`kept` 0) the end of the run. True when
    // the `kept` sessions before it stand.
    bool KeepDataBeforeCorruption(int kept, qint32 totalRecords);
    // CKE's count, and DED until that many events are in, `asked` a request;
    // a reply is taken only when it holds 1 to the events still missing (at
    // most `asked`) of `eventHexLength` digits, and `take` stores them (reply
    // hex, count). "Data not found" before all are in fails the run. The
    // count is -1 when the run ended.
    int CheckEventLog();
    bool ReadEventReplies(int total, int asked, int eventHexLength, const std::function<void(const QString&, int)>& take);
    // The error box of a run-time error; no standby follows.
    void RunTimeError(int number, const QString& description, const QString& boxTitle);
    // Closes the run: trace, failure box, bars, cursor, then standby (after
    // SetClock on success) or disconnect. True when the run succeeded.
    bool End();
    // Runs on success before the standby (the Kiro sets the clock there).
    virtual void SetClock() {}
    // Clears the operation's flags, for runs that close in their own way.
    void ReleaseOperation() { scope_.reset(); }

    frmDownload& window_;
    OperationTraceFile trace_;
    CommandExchange exchange_;
    Ending ending_ = Ending::None;
    QString error_;
    bool nothingUsable_ = false;  // the instrument's data were all corrupted
    QString title_;
    // How the trace names a session's announced record count.
    QString recordsExpectedText_ = QStringLiteral("Total Records Expected: ");

private:
    std::optional<OperationScope> scope_;
    QElapsedTimer started_;
    QString lastStatus_;
    quint32 lastColour_ = Bgr::Black;
};

}  // namespace fenlor
