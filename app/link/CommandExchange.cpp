#include "link/CommandExchange.h"

#include <QScopeGuard>

#include "core/Global.h"
#include "core/UITexts.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/AnsiText.h"
#include "platform/Format.h"

namespace fenlor {

OperationTraceFile::OperationTraceFile(const QString& name) : file_(AppDir + name) {
    file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void OperationTraceFile::Line(const QString& text) {
    if (file_.isOpen()) file_.write(ToAnsi(text + "\r\n"));
}

OperationScope::OperationScope() {
    OperationInProgress = true;
    TimedOut = false;
    NoResponse = false;
}

OperationScope::~OperationScope() { OperationInProgress = false; }

bool IsRefusalText(const QString& replyText) {
    const QString upper = replyText.toUpper();
    for (const char* refusal : {"NOT A DATALOGGER INSTRUMENT", "ERROR WRITING TO EEPROM", "DATA NOT FOUND",
                                "SESSION NOT FOUND", "INVALID SESSION NUMBER"})
        if (upper.contains(QLatin1String(refusal))) return true;
    return false;
}

CommandExchange::CommandExchange(frmDownload& window, std::function<void(const QString&)> traceFile)
    : window_(window), traceFile_(std::move(traceFile)) {}

QString CommandExchange::FailedCommandText() const {
    return "Retry attempts Failed on the following command: " + lastCommand_;
}

bool CommandExchange::CommandWentOut() const { return LinkCommandSends != sendsBefore_; }

// Pumps until the reply came, the countdown ran out, the user cancelled or
// the link was lost.
bool CommandExchange::WaitForReply() {
    PumpWhile([this] {
        // The Cancel button also raises TimedOut; an ignored press undoes both.
        if (!cancellable_ && CancelRequested) CancelRequested = TimedOut = false;
        return CommandPending && !NoResponse && !TimedOut && !CancelRequested && LinkConnected;
    });
    return !NoResponse;
}

// A countdown that ran out is a failed try (it also raises TimedOut with
// NoResponse); Cancel, a disconnect and a lost link end the exchange.
bool CommandExchange::Stop(Reply& reply) const {
    if (!cancellable_ && CancelRequested) CancelRequested = TimedOut = false;
    if (CancelRequested) {
        reply.status = Cancelled;
        return true;
    }
    if (!LinkConnected) {
        reply.status = LinkLost;
        return true;
    }
    if (TimedOut && !NoResponse) {
        reply.status = Cancelled;
        return true;
    }
    return false;
}

CommandExchange::Reply CommandExchange::Run(const QString& hexCommand, int minimumHexDigits,
                                            const std::function<bool(const QString&)>& isRefusal,
                                            const std::function<bool(const QString&)>& isComplete) {
    Reply reply;
    // However the exchange ends, its command is not left for the link to send.
    const auto withdraw = qScopeGuard([this] { window_.WithdrawQueuedCommand(); });
    lastCommand_ = hexCommand;
    sendsBefore_ = LinkCommandSends;
    failures_ = 0;
    lastFailureIncomplete_ = false;
    window_.WaitForOutstandingReply();
    while (true) {
        if (Stop(reply)) return reply;
        LinkCommand = hexCommand;
        if (traceFile_) traceFile_(HexCommandToText(LinkCommand));
        window_.UpdateCOMLights(0);
        window_.QueueCommand(LinkCommand);
        lastFailureIncomplete_ = false;
        if (WaitForReply()) {
            if (Stop(reply)) return reply;
            // Quiet ending without a reply (a disconnect cleared the command).
            if (!LinkReplyReady) NoResponse = true;
            if (LinkReplyReady && replyObserver_) replyObserver_(LinkReplyHex);
            if (LinkReplyReady && isRefusal && isRefusal(LinkReplyText)) {
                reply = {Refused, LinkReplyHex, LinkReplyText};
                return reply;
            }
            const bool acknowledged =
                LinkReplyReady && LinkReplyHex.size() >= minimumHexDigits && LinkReplyHex.contains("41434B");
            if (acknowledged && isComplete && !isComplete(LinkReplyHex)) {
                lastFailureIncomplete_ = true;
            } else if (acknowledged) {
                failures_ = 0;
                LinkRetryCount = 0;
                LinkReply = LinkReplyText;
                reply = {Replied, LinkReplyHex, LinkReplyText};
                return reply;
            }
            if (LinkReplyReady) {
                NoResponse = true;
                window_.DisplayStatusLine(true, 0x8000, " Received Message NOT Expected!!! ...");
                TraceLine(QStringLiteral(" Received Message NOT Expected!!! - Retrying Command ..."), "[]");
                if (traceFile_) {
                    traceFile_("Received Message NOT Expected: " + LinkReplyHex);
                    traceFile_("Received Message NOT Expected: " + LinkReplyText);
                }
            }
        }
        if (Stop(reply)) return reply;

        LinkRetryCount = ++failures_;
        if (failures_ >= MaxFailures) {
            reply.status = Failed;
            return reply;
        }
        const QString retry = " " + UITexts[1275] + " " + Str(failures_) + " ...";
        window_.DisplayStatusLine(true, 255, retry);
        TraceLine(retry, "()");
        TraceLine(resendLabel_ + HexCommandToText(LinkCommand), "()");
        if (traceFile_) {
            traceFile_(HexCommandToText(LinkCommand) + " - Retry#" + QString::number(failures_));
            traceFile_("ServerTimeout: " + QString::number(ServerTimeout));
            traceFile_("ServerTimeout (Reset): 20");
        }
        // One direct resend with a short wait; whatever it brings is dropped
        // and the next pass queues the command again. The countdown that ran
        // out must not end this wait at once, or the resend's late answer
        // would be taken for the next send's.
        CommandPending = true;
        NoResponse = false;
        TimedOut = false;
        ServerTimeout = 20;
        window_.SendMessage(LinkCommand);
        WaitForReply();
        NoResponse = false;
        LinkReplyReady = false;
        TimedOut = false;
    }
}

}  // namespace fenlor
