// Commands that act on any infrared instrument: standby and the other mode
// commands, the jump to the flash application, and the two memory clears.
#include <QApplication>
#include <QTextEdit>

#include "core/Global.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmMessageBox.h"
#include "link/CommandExchange.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"

namespace fenlor {

namespace {

// The unscaled wait after a mode command has gone out. IR_DEVICE_PutToSleep uses it twice: as a
// fixed pause before it looks for the reply, and, turned into link ticks, as the reply window.
constexpr int ModeReplyWaitMs = 2000;
// The shortest wait for that answer when the link's times run shorter: a
// busy PC can hand over an answer this late, and a late answer is still one.
constexpr int LateModeReplyMs = 500;

// The model number in a WHO reply: one binary byte for the Vexa Lite and
// Halvex 3, two ASCII digits for the other families.
int ModelFromWhoReply(int askedModel, const QString& replyHex) {
    // Both forms start at hex offset 7. The ASCII form reads four hex digits, which are two
    // characters, and converts them with QString::toInt, so a reply whose digits are not a number
    // gives model 0.
    int position = 7;
    if (askedModel == 1 || askedModel == 3) return ReadHexByte(replyHex, position, 2);
    return ReadHexAsciiNumber(replyHex, 7, 4).toInt();
}

}  // namespace

void frmDownload::ShowMessageBox(const QString& text, const QString& caption) {
    // An empty caption falls back to ProgramTitle. The text gets one leading space, like the
    // status lines.
    LoadedForm<frmMessageBox>().ShowMessage(this, caption.isEmpty() ? ProgramTitle : caption, " " + text);
}

bool frmDownload::IR_DEVICE_PutToSleep(const QString& instrumentName, const QString& modeCommand) {
    // With no link nothing is sent at all. The lamp is cleared and the call fails.
    if (!LinkConnected) {
        Connection_Clear();
        return false;
    }
    NoResponse = false;
    // Nothing to send counts as done; otherwise only an acknowledgement does.
    bool answered = true;
    // Once download mode is confirmed the command is skipped. The link is still disconnected
    // below, and the call reports success.
    if (!DownloadModeConfirmed) {
        const QString status = " " + UITexts[55] + instrumentName + " " + UITexts[56];
        DisplayStatusLine(true, 0, status);
        DelayMs(PauseLengthMs(1000));
        // Any reply still owed to an earlier send is awaited first, so the mode command does not
        // go out in the middle of another exchange.
        WaitForOutstandingReply();
        // Clearing the reply here means only an answer that arrives after this send can pass the
        // test below.
        LinkReplyReady = false;
        LinkReplyHex.clear();
        // The reply window spans the whole wait below, whatever the idle
        // link's countdown had left; a keep-alive's answer is no answer.
        ServerTimeout = qMax(ScaledMs(ModeReplyWaitMs), LateModeReplyMs) / ScaledMs(LinkTickMs);
        SendMessage(modeCommand);
        TraceLine(status, "[]");
        // NoResponse is set by CountdownStep when ServerTimeout runs out, so each of these waits
        // ends on an answer or on a timeout.
        PumpWhile([] { return CommandPending && !NoResponse; });
        DelayMs(PauseLengthMs(ModeReplyWaitMs));
        PumpWhile([] { return !LinkReplyReady && !NoResponse; });
        // SendMessage clears keepAliveSent_, and the state timer sets it after each keep-alive
        // ENQ. If it is set, the reply may belong to a keep-alive sent after the mode command, so
        // it is not taken as that command's answer.
        answered = !NoResponse && LinkReplyReady && !keepAliveSent_ && LinkReplyHex.contains("41434B");
    }
    // The link is dropped whether or not the instrument answered.
    IR_DEVICE_Disconnect();
    if (answered) {
        QString text = " " + instrumentName + " " + UITexts[66];
        if (instrumentName == "KiroLtd")
            text = " " + instrumentName + " " +
                   ((modeCommand == StrToHex("SHP") || modeCommand == StrToHex("WUP")) ? "is in SHIP Mode"
                                                                                     : "is in OPERATING Mode");
        DisplayStatusLine(true, 0x8000, text);
        TraceLine(text, "{}");
    } else {
        DisplayStatusLine(true, 255, " " + UITexts[67]);
        TraceLine(" " + UITexts[67], "()");
        ShowMessageBox(UITexts[68]);
    }
    Connection_Clear();
    return answered;
}

void frmDownload::IR_DEVICE_JumpApplication(const QString& instrumentName) {
    const QString question = UITexts[1196] + " " + "Vexa Lite" + " " + UITexts[1197];
    if (MsgBox(question, Mb::YesNo | Mb::Question, instrumentName + " " + UITexts[1198]) != Mb::Yes) return;
    LinkReplyReady = false;
    LinkReplyHex.clear();
    QueueCommand(StrToHex("JMP"));
    const QString sending = " " + UITexts[1192] + " " + instrumentName + " " + UITexts[1193];
    DisplayStatusLine(true, 0x8000, sending);
    TraceLine(sending, "{}");
    PumpWhile([] { return CommandPending && !NoResponse && !CancelRequested; });
    // After a cancel or a timeout JMP may still be queued. Withdrawing it stops the state timer
    // from sending it on a later tick.
    WithdrawQueuedCommand();
    // Success needs the acknowledgement pattern in the hex reply. Only then is the link
    // disconnected; on failure it stays up and the user is told.
    if (!NoResponse && LinkReplyReady && LinkReplyHex.contains("41434B")) {
        const QString done = " " + UITexts[1194] + " " + instrumentName + " " + UITexts[1195];
        DisplayStatusLine(true, 0x8000, done);
        TraceLine(done, "{}");
        IR_DEVICE_Disconnect();
    } else {
        DisplayStatusLine(true, 255, " " + UITexts[1284]);
        TraceLine(" " + UITexts[1284], "()");
        ShowMessageBox(UITexts[1285]);
    }
}

// model is both input and output. It is the family that was asked, and it is replaced by the model
// the WHO reply reports. step drives both the progress bar (out of 70) and the outcome: 10 at the
// start, 30 after WHO, 50 after the first CLD and 70 after the second. Model 10 goes to 70
// straight after WHO and sends no CLD. For example, model 5 with two good CLD replies reaches 70
// and clears. If the second CLD fails, step stays at 50 and the failure message shows the
// exchange's failure count.
bool frmDownload::IR_DEVICE_ClearDatalogger(int& model, const QString& instrumentName) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OperationTraceFile trace("Infrared_ClearDL.dat");
    ShowDownloadProgressBar(instrumentName, 1);
    OperationScope scope;
    CommandExchange exchange(*this, trace.Sink());
    bool cleared = false;
    int step = 10;
    auto progress = [&] { UpdateDownloadProgressBar(instrumentName, qMax(step, 0), 70, QString()); };
    auto failed = [&] {
        const QString text = " " + UITexts[1275] + " " + Str(exchange.Failures());
        DisplayStatusLine(true, 255, text);
        ShowMessageBox(text);
    };

    progress();
    DisplayStatusLine(true, 0x8000, UITexts[844]);
    trace.Line("WHO" + StrToHex("WHO"));
    CommandExchange::Reply reply = exchange.Run(StrToHex("WHO"), 8);
    if (reply.status == CommandExchange::Replied) {
        trace.Line("Len=" + QString::number(reply.text.size()) + "MES=" + reply.text);
        trace.Line("HEX Len=" + QString::number(reply.hex.size()) + "MES=" + reply.hex);
        model = ModelFromWhoReply(model, reply.hex);
        step = model == 10 ? 70 : 30;
        // The loop stops at the first CLD that does not get a reply, leaving that reply's status
        // for the checks below.
        for (int send = 0; send < 2 && step != 70; ++send) {
            progress();
            reply = exchange.Run(StrToHex("CLD"));
            if (reply.status != CommandExchange::Replied) break;
            trace.Line("Len=" + QString::number(reply.hex.size()) + "MES=" + reply.hex);
            trace.Line(reply.text);
            DisplayStatusLine(true, 0x8000, UITexts[1049]);
            step = send == 0 ? 50 : 70;
        }
    }
    // For model 10 the reply tested here is WHO's, so a good WHO alone counts as cleared.
    if (step == 70 && reply.status == CommandExchange::Replied) {
        progress();
        trace.Line("<<<<<<Clear Datalogger Completed Normally>>>>>>");
        cleared = true;
    } else if (reply.status == CommandExchange::Failed) {
        failed();
    } else {
        trace.Line("!!!!!!Clear Datalogger Cancelled!!!!!!!");
    }
    // No path returns early, so the wait cursor is restored on every outcome.
    QApplication::restoreOverrideCursor();
    return cleared;
}

// CLE is sent twice. The bar shows 10 and then 30, out of 50, before each send. The loop stops at
// the first send that does not get a reply.
bool frmDownload::IR_DEVICE_ClearEventlogger(int, const QString& instrumentName, bool) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OperationTraceFile trace("Infrared_ClearEL.dat");
    ShowDownloadProgressBar(instrumentName, 1);
    OperationScope scope;
    CommandExchange exchange(*this, trace.Sink());
    CommandExchange::Reply reply;
    for (int send = 0; send < 2; ++send) {
        UpdateDownloadProgressBar(instrumentName, 10 + send * 20, 50, QString());
        reply = exchange.Run(StrToHex("CLE"));
        if (reply.status != CommandExchange::Replied) break;
        trace.Line("Len=" + QString::number(reply.hex.size()) + "MES=" + reply.hex);
        trace.Line(reply.text);
        DisplayStatusLine(true, 0x8000, UITexts[1049]);
    }
    bool cleared = false;
    if (reply.status == CommandExchange::Replied) {
        UpdateDownloadProgressBar(instrumentName, 50, 50, QString());
        trace.Line("<<<<<<Clear Eventloger Completed Normally>>>>>>");
        // Pending events, such as the repaint of the full bar, run before the call returns.
        QCoreApplication::processEvents();
        cleared = true;
    } else if (reply.status == CommandExchange::Failed) {
        const QString text = " " + UITexts[1275] + " " + Str(exchange.Failures());
        DisplayStatusLine(true, 255, text);
        ShowMessageBox(text);
    } else {
        trace.Line("!!!!!!Clear Eventlogger Cancelled!!!!!!!");
    }
    QApplication::restoreOverrideCursor();
    return cleared;
}

}  // namespace fenlor
