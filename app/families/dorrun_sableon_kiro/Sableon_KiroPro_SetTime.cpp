// Set time of every instrument of the family: the clock command goes out
// twice, each time carrying the PC clock of its own sending, and each must be
// acknowledged. The link stays connected; the caller sends the standby.
#include <QApplication>
#include <optional>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_DownloadRun.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Operations.h"
#include "link/CommandExchange.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

using namespace Bgr;

// The progress bar runs through the state numbers up to this.
constexpr int LastState = 50;

// How the set time ends; a Refused reply is folded into Cancelled.
enum class Ending { Done, Cancelled, LinkLost, Failed };

}  // namespace

// True only when both clock commands were acknowledged. showMessage decides only whether a success
// box appears; every other ending shows the failure box.
bool DR_SB_KP_KVL_SetTime(frmDownload& window, const QString& instrumentName, bool showMessage) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OperationTraceFile trace("DR_SB_KP_KVL_SetTime.dat");
    // Held in an optional so it ends after the trace file closes and before the progress bar is
    // removed and the cursor restored.
    std::optional<OperationScope> scope(std::in_place);
    CommandExchange exchange(window, trace.Sink());
    exchange.SetReplyObserver(
        [&trace](const QString& hex) { trace.Line("HEX Len=" + Str(int(hex.size())) + "MES=" + hex); });
    window.ShowDownloadProgressBar(instrumentName, 1);
    QString error;

    // Sends one clock command built from the PC clock of this moment.
    const auto sendClock = [&](int state) -> std::optional<Ending> {
        // state moves the progress bar: 10 for the first command, 30 for the second, and LastState
        // (50) when done.
        window.UpdateDownloadProgressBar(instrumentName, state, LastState, QString());
        const std::optional<QString> clock = DR_SB_KP_EncodeRealTimeClock(-1);
        if (!clock) {
            error = "The computer's date cannot be set in the " + instrumentName + ".";
            return Ending::Failed;
        }
        // The clock is encoded afresh on each call, so the second command carries a later time
        // than the first.
        const CommandExchange::Reply reply = exchange.Run(StrToHex("STC") + *clock);
        switch (reply.status) {
            case CommandExchange::Replied: break;
            case CommandExchange::Refused:
            case CommandExchange::Cancelled: return Ending::Cancelled;
            case CommandExchange::LinkLost: return Ending::LinkLost;
            case CommandExchange::Failed:
                error = exchange.FailedCommandText();
                return Ending::Failed;
        }
        // A cancel asked for during the exchange stops the run even when the command was
        // acknowledged.
        if (CancelRequested) return Ending::Cancelled;
        const QString status = " " + UITexts[1310] + " " + instrumentName + " " + UITexts[1311];
        window.DisplayStatusLine(true, Green, status);
        TraceLine(status, "[]");
        return std::nullopt;
    };

    std::optional<Ending> ending = sendClock(10);
    // The second command goes out only when the first returned no ending.
    if (!ending) ending = sendClock(30);
    if (!ending) {
        window.UpdateDownloadProgressBar(instrumentName, LastState, LastState, QString());
        trace.Line("<<<<<<Set Time Completed Normally>>>>>>");
        ending = Ending::Done;
    }
    switch (*ending) {
        case Ending::Done: break;
        case Ending::Cancelled: window.DisplayStatusLine(true, DarkRed, " Time Set Cancelled!"); break;
        case Ending::LinkLost:
            trace.Line("!!!!!!Infrared Connection Terminated!!!!!!");
            trace.Line(HexCommandToText(LinkCommand));
            window.DisplayStatusLine(true, DarkRed, " " + instrumentName + " Connection Terminated Unexpectedly!");
            error = "Instrument Connection was Terminated Unexpectedly, Please try again.";
            break;
        case Ending::Failed:
            // The failure count goes to the status line, then to the results file in
            // AutoDownloadMode or to a box otherwise.
            window.DisplayStatusLine(true, Red, " " + UITexts[1275] + " " + Str(exchange.Failures()));
            if (AutoDownloadMode)
                WriteAutoDLResultsFile(" " + UITexts[1275] + " " + Str(exchange.Failures()), 1);
            else
                window.ShowMessageBox(" " + UITexts[1275] + " " + Str(exchange.Failures()));
            break;
    }
    trace.Close();
    scope.reset();
    window.RemoveDownloadProgressBar(instrumentName);
    QApplication::restoreOverrideCursor();

    const bool success = *ending == Ending::Done;
    if (success) {
        TraceLine(QStringLiteral("The time was set successfully!"), "[]");
        if (showMessage)
            DR_SB_KP_Tell("The instrument's clock has been set to current computer time(" +
                     FormatGeneralDate(DR_SB_KP_PCClock()) + ")",
                 Mb::Information, QStringLiteral("Time Set"));
        return true;
    }
    TraceLine(QStringLiteral("The time was NOT set successfully!"), "[]");
    // Cancels leave error empty and so add no extra line.
    if (!error.isEmpty()) TraceLine(error, "[]");
    DR_SB_KP_Tell(QStringLiteral("The instrument's clock has been NOT been set successfully!"), Mb::Critical,
         QStringLiteral("Error Setting Instrument's Clock"));
    // The standby after it shows its own line; this one stands.
    if (*ending == Ending::Failed) window.DisplayFailureStatus(" " + UITexts[711] + instrumentName);
    return false;
}

}  // namespace fenlor
