// Set time of the Vexa Lite and the Halvex 3: the instrument's clock is set
// to the PC's, read once, and the user is told which datalogger board the
// instrument reported.
#include <QApplication>

#include "core/Global.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Codec.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Operations.h"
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
const QString CRLF = QStringLiteral("\r\n");

// The board kind the CKD reply tells.
QString BoardKind(const QString& replyHex) {
    int kind = 0;
    int extra = 0;
    if (HVX3_VL_IsNotDataloggerReply(replyHex)) {
        kind = -999;
        // Five characters after the phrase number a blackbox board.
        extra = replyHex.size() > 69 ? ReadHexAsciiNumber(replyHex, 61, 10).toInt() : -999;
    } else {
        kind = ReadHexAsciiNumber(replyHex, 7, 8).toInt();
    }
    if (kind >= 0) return "(Datalogger)";
    if (kind == -999) return extra != 0 ? "(Blackbox)" : "(Non-Datalogger Board Installed)";
    return "(Unknown)";
}

// Any reply without the acknowledgement ends set time rather than being sent again.
bool NotAcknowledged(const QString& replyText) { return !replyText.contains(QLatin1String("ACK")); }

// The clock is refused too by an acknowledged EEPROM write error.
bool ClockRefused(const QString& replyText) { return NotAcknowledged(replyText) || IsRefusalText(replyText); }

}  // namespace

void HVX3_VL_SetTime(frmDownload& window, int& model) {
    model = model == VexaLiteModel ? VexaLiteModel : Halvex3Model;
    const QString name = HVX3_VL_ModelName(model);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    OperationTraceFile trace("HVX3_VL_SetTime.dat");
    std::optional<OperationScope> scope(std::in_place);
    CommandExchange exchange(window, trace.Sink());
    exchange.SetReplyObserver([&trace](const QString& hex) { trace.Line(HVX3_VL_ReplyTraceLine(hex)); });
    // The clock command is kept out of the trace file (its reply is not).
    CommandExchange clockExchange(window);
    clockExchange.SetReplyObserver([&trace](const QString& hex) { trace.Line(HVX3_VL_ReplyTraceLine(hex)); });

    enum class Ending { Done, Cancelled, LinkLost, Failed };
    QString message;
    QString kind;
    QString longDate;
    QString longTime;
    bool success = false;

    // Runs one command; returns the ending when the exchange ended set time.
    auto run = [&](CommandExchange& through, const QString& command, int minimumHexDigits, CommandExchange::Reply& reply,
                   bool (*refused)(const QString&) = NotAcknowledged) -> std::optional<Ending> {
        reply = through.Run(command, minimumHexDigits, refused);
        switch (reply.status) {
            case CommandExchange::Replied:
            case CommandExchange::Refused: return std::nullopt;
            case CommandExchange::Cancelled: return Ending::Cancelled;
            case CommandExchange::LinkLost: return Ending::LinkLost;
            case CommandExchange::Failed: return Ending::Failed;
        }
        return Ending::Failed;
    };
    auto status = [&window](quint32 colour, const QString& text, const char* brackets) {
        window.DisplayStatusLine(true, colour, text);
        TraceLine(text, brackets);
    };
    // A reply without the acknowledgement ends set time, and says so.
    auto refused = [&message](const CommandExchange::Reply& reply) {
        message = UITexts[88] + " (" + reply.text + ")";
        return Ending::Cancelled;
    };

    const Ending ending = [&]() -> Ending {
        CommandExchange::Reply reply;
        status(Green, UITexts[69] + name + UITexts[70], "()");
        if (auto end = run(exchange, StrToHex("BIM"), 6, reply)) return *end;
        if (reply.status == CommandExchange::Refused) return refused(reply);
        status(Black, UITexts[71], "{}");
        if (CancelRequested) return Ending::Cancelled;

        status(Green, UITexts[844], "()");
        if (auto end = run(exchange, StrToHex("WHO"), 7, reply)) return *end;
        if (reply.status == CommandExchange::Refused) {
            // A Vexa Lite may refuse WHO and still be set.
            if (!(model == VexaLiteModel && reply.hex.contains("4E414B"))) return refused(reply);
        } else {
            const int found = ParseWhoReplyType(reply.hex);
            if (found != model) {
                message = HVX3_VL_WrongModelText(name, found);
                return Ending::Cancelled;
            }
            status(Green, name + UITexts[845], "{}");
        }
        if (CancelRequested) return Ending::Cancelled;

        status(Green, UITexts[72] + name + UITexts[73], "()");
        if (auto end = run(exchange, StrToHex("CKD"), 7, reply)) return *end;
        if (reply.status == CommandExchange::Refused) return refused(reply);
        kind = BoardKind(reply.hex);
        status(Green, UITexts[724], "{}");
        if (CancelRequested) return Ending::Cancelled;

        // One reading of the PC clock gives every field sent and shown.
        const QDateTime now = SetTimeClock();
        const QDate date = now.date();
        const QTime time = now.time();
        const int year = date.year();
        const std::optional<QString> fields =
            HVX3_VL_EncodeClockFields(model, time.second(), time.minute(), time.hour(), date.day(), date.month(),
                                      date.dayOfWeek() % 7 + 1, year >= 2000 ? year - 2000 : year - 1900);
        if (!fields) {
            message = "The computer's date (" + FormatDateTime(now, "mm/dd/yyyy") + ") cannot be set in the " + name + ".";
            return Ending::Cancelled;
        }
        longDate = FormatDateTime(now, "dddd, mmmm d, yyyy");
        longTime = FormatDateTime(now, "h:mm:ss AM/PM");
        status(Black, UITexts[1069], "()");
        if (auto end = run(clockExchange, StrToHex("STC") + *fields, 6, reply, ClockRefused)) return *end;
        if (reply.status == CommandExchange::Replied) {
            success = true;
            status(Green, " " + name + " " + UITexts[1072], "{}");
        } else {
            // A refused clock is no success: the instrument keeps its own.
            message = UITexts[711] + name;
        }
        status(Green, " " + name + UITexts[765] + longDate + " @ " + longTime, "{}");
        return Ending::Done;
    }();

    switch (ending) {
        case Ending::Done: break;
        case Ending::Cancelled:
            trace.Line("!!!!!!Set Time Cancelled!!!!!!!");
            window.DisplayStatusLine(true, DarkRed, " Time Set Cancelled!");
            break;
        case Ending::LinkLost:
            window.DisplayStatusLine(true, DarkRed, " " + name + " Connection Terminated Unexpectedly!");
            break;
        case Ending::Failed:
            window.DisplayStatusLine(true, Red, UITexts[97] + " ");
            window.ShowMessageBox(UITexts[98] + " ");
            break;
    }

    trace.Close();
    scope.reset();
    if (!message.isEmpty()) {
        TraceLine(message, "{}");
        window.DisplayStatusLine(true, Red, message + " ");
        MsgBox(message, Mb::Exclamation, name);
    }
    // The standby after it shows its own line; this one stands.
    if (!message.isEmpty() || ending == Ending::Failed) window.DisplayFailureStatus(" " + UITexts[711] + name);
    if (ending == Ending::Done && success) {
        const QString setTo = UITexts[1070] + longDate + " @ " + longTime;
        window.DisplayStatusLine(true, Green, " " + setTo);
        window.DisplayStatusLine(true, Red, name + " " + kind);
        TraceLine(name + " " + kind, "()");
        const QString text = kind == "(Non-Datalogger Board Installed)"
                                 ? "The " + name + "'s clock could NOT be set because it has a NON-Datalogger board installed!" +
                                       CRLF + CRLF + "If you want to datalog, please contact Harnwick for upgrade."
                                 : setTo;
        MsgBox(text, Mb::Information, name + " " + kind);
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace fenlor
