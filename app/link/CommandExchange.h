#pragma once
#include <QFile>
#include <QString>
#include <functional>

namespace fenlor {

class frmDownload;

// The exchange every infrared operation runs for each command: queue it, wait
// for the reply while events are pumped, check the acknowledgement, resend
// after a failure, and give up after the tenth failure. Families write their
// numbered steps and decoders on top of it, never their own retry loops.
class CommandExchange {
public:
    enum Status {
        Replied,    // an acknowledged reply is in LinkReplyHex / LinkReplyText
        Refused,    // the instrument refused the command (see the refusal test)
        Cancelled,  // the user pressed Cancel or the link timed out (state -1)
        LinkLost,   // the link went down (state -2)
        Failed,     // ten failures in a row
    };

    struct Reply {
        Status status = Failed;
        QString hex;   // LinkReplyHex of the accepted reply
        QString text;  // LinkReplyText of the accepted reply
    };

    static constexpr int MaxFailures = 10;

    // `traceFile` receives the operation's trace file lines (may be empty).
    explicit CommandExchange(frmDownload& window, std::function<void(const QString&)> traceFile = {});

    // A reply counts only when it holds the acknowledgement "41434B" and at
    // least `minimumHexDigits` hex digits; `isRefusal` may end the exchange on
    // a refusal text instead of retrying it. `isComplete` may turn down an
    // acknowledged reply whose content is unusable (wrong length, a block
    // that does not add up): that is a failed try, resent like any other.
    Reply Run(const QString& hexCommand, int minimumHexDigits = 6,
              const std::function<bool(const QString& replyText)>& isRefusal = {},
              const std::function<bool(const QString& replyHex)>& isComplete = {});

    // The command of the last Run reached the line at least once (an upload
    // must then count its block as possibly written, answered or not).
    bool CommandWentOut() const;
    // The last failure of the running command was an acknowledged reply that
    // `isComplete` turned down (rather than silence or a NAK).
    bool LastFailureWasIncomplete() const { return lastFailureIncomplete_; }
    // Trace window text written before each direct resend.
    void SetResendTraceLabel(const QString& label) { resendLabel_ = label; }
    // Once an upload has written to the instrument it must finish or fail:
    // Cancel presses are then swallowed instead of ending the exchange.
    void SetCancellable(bool cancellable) { cancellable_ = cancellable; }
    // Called with every reply that arrives, accepted or not, before it is checked.
    void SetReplyObserver(std::function<void(const QString& replyHex)> observer) { replyObserver_ = std::move(observer); }

    // The text an operation's closing error message names after ten failures:
    // the command's hex text.
    QString FailedCommandText() const;
    int Failures() const { return failures_; }

private:
    bool WaitForReply();
    bool Stop(Reply& reply) const;

    frmDownload& window_;
    std::function<void(const QString&)> traceFile_;
    int failures_ = 0;
    quint64 sendsBefore_ = 0;
    bool lastFailureIncomplete_ = false;
    QString lastCommand_;
    QString resendLabel_ = QStringLiteral("Resending: ");
    bool cancellable_ = true;
    std::function<void(const QString&)> replyObserver_;
};

// An operation's own trace file in the application folder, made afresh.
// Lines are skipped when the file could not be opened.
class OperationTraceFile {
public:
    explicit OperationTraceFile(const QString& name);
    void Line(const QString& text);
    std::function<void(const QString&)> Sink() {
        return [this](const QString& text) { Line(text); };
    }
    void Close() { file_.close(); }

private:
    QFile file_;
};

// The running operation's flags, cleared again however it ends.
struct OperationScope {
    OperationScope();
    ~OperationScope();
};

// The refusal texts of the instruments, matched without regard to case and
// with or without "ACK" in front.
bool IsRefusalText(const QString& replyText);

}  // namespace fenlor
