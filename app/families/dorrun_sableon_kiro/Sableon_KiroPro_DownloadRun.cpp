/*
 * Shared machinery for the Dorrun, Sableon and Kiro downloads. It opens with Begin, then runs
 * steps that send commands through Exchange, then closes with End. Exchange turns each
 * CommandExchange status into an Ending, while Stop and Fail record the ending and error text and
 * return false, so a step can end the run with one return. End reports the ending and error. It
 * then puts the instrument to standby after success or cancel, or disconnects it. Text checks read
 * both the given reply and the global last reply, and in auto-download mode messages go to the
 * results file instead of boxes.
 */
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_DownloadRun.h"

#include <QApplication>
#include <cmath>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"

namespace fenlor {

namespace {

using namespace Bgr;
const QString CRLF = QStringLiteral("\r\n");

// Upper-cases and removes spaces, so "Data not found" matches DATANOTFOUND.
QString Squeezed(const QString& text) { return text.toUpper().remove(' '); }

bool Says(const QString& replyText, QLatin1String words) {
    // Also checks the last raw reply on the link, decoded to text, in case the phrase is only
    // there.
    return Squeezed(replyText).contains(words) || Squeezed(HexToText(LinkReplyHex)).contains(words);
}

}  // namespace

bool DR_SB_KP_SaysDataNotFound(const QString& text) { return Says(text, QLatin1String("DATANOTFOUND")); }
bool DR_SB_KP_SaysInvalidSession(const QString& text) { return Says(text, QLatin1String("INVALIDSESSIONNUMBER")); }
bool DR_SB_KP_SaysNotDatalogger(const QString& text) { return Says(text, QLatin1String("NOTADATALOGGERINSTRUMENT")); }

// Reads two hex characters at position as one byte. It gives -1 when they run past the end or are
// not hex.
int DR_SB_KP_ReplyByte(const QString& hex, int position) {
    if (position + 2 > hex.size()) return -1;
    bool ok = false;
    const int value = hex.mid(position, 2).toInt(&ok, 16);
    return ok ? value : -1;
}

bool DR_SB_KP_RecordReplyComplete(const QString& hex, int asked, int recordHexLength) {
    const int count = DR_SB_KP_ReplyByte(hex, 10);
    // The count byte sits at 10 and must be from 1 to asked, and the length must match exactly.
    // For example, a count of 3 with a record length of 16 needs 12 + 48 = 60 characters.
    return count >= 1 && count <= asked && hex.size() == 12 + recordHexLength * count;
}

bool DR_SB_KP_EventReplyComplete(const QString& hex, int asked, int missing, int eventHexLength) {
    const int count = DR_SB_KP_ReplyByte(hex, 8);
    // The count byte sits at 8 and is capped by the events still missing. With 23 announced and 20
    // stored, only a count of 1 to 3 is accepted.
    return count >= 1 && count <= qMin(asked, missing) && hex.size() == 10 + eventHexLength * count;
}

int DR_SB_KP_Tell(const QString& text, int icon, const QString& title) {
    // In auto-download mode the text goes to the results file and OK is returned, so a caller that
    // branches on the answer takes its OK path.
    if (!AutoDownloadMode) return MsgBox(text, icon, title);
    WriteAutoDLResultsFile(text, 1);
    return Mb::OK;
}

DR_SB_KP_DownloadRun::DR_SB_KP_DownloadRun(frmDownload& window, const QString& traceFileName)
    : window_(window), trace_(traceFileName), exchange_(window, trace_.Sink()) {
    // Every reply is written to the trace file twice: as hex with its length, then decoded to
    // text.
    exchange_.SetReplyObserver([this](const QString& hex) {
        trace_.Line("HEX Len=" + Str(int(hex.size())) + "MES=" + hex);
        trace_.Line(HexToText(hex));
    });
}

void DR_SB_KP_DownloadRun::Begin() {
    // The wait cursor and scope_ set here are restored in End, so each Begin needs its End.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    scope_.emplace();
    started_.start();
}

void DR_SB_KP_DownloadRun::Trace(const QString& text) {
    TraceLine(text, "[]");
    trace_.Line(text);
}

void DR_SB_KP_DownloadRun::Status(const QString& text, quint32 colour) {
    window_.DisplayStatusLine(true, colour, text);
    TraceLine(text, "[]");
    // Kept so End can show this line again, in its colour, after a disconnect.
    lastStatus_ = text;
    lastColour_ = colour;
}

bool DR_SB_KP_DownloadRun::Exchange(const QString& command, CommandExchange::Reply& reply,
                                    const std::function<bool(const QString&)>& isComplete,
                                    const std::function<bool(const QString&)>& isRefusal) {
    // Returns true for a reply or a refusal unless cancel was requested, so callers must check
    // reply.status to tell the two apart.
    reply = exchange_.Run(command, 6, isRefusal, isComplete);
    switch (reply.status) {
        case CommandExchange::Replied:
        case CommandExchange::Refused: return !CancelRequested || Stop(Ending::Cancelled);
        case CommandExchange::Cancelled: return Stop(Ending::Cancelled);
        case CommandExchange::LinkLost: return Stop(Ending::LinkLost);
        case CommandExchange::Failed:
            Status(" " + UITexts[97], Red);
            if (!AutoDownloadMode) window_.ShowMessageBox(UITexts[98]);
            // The failed command's text becomes the error that End reports.
            error_ = exchange_.FailedCommandText();
            return Stop(Ending::Stopped);
    }
    return false;
}

bool DR_SB_KP_DownloadRun::Stop(Ending ending) {
    // Always returns false, so `return Stop(...)` ends the caller's step.
    ending_ = ending;
    return false;
}

bool DR_SB_KP_DownloadRun::Fail(const QString& error) {
    // A failure ends as Cancelled, so End still puts the instrument to standby and then shows this
    // text in its error box.
    error_ = error;
    return Stop(Ending::Cancelled);
}

QString DR_SB_KP_DownloadRun::ElapsedText() const {
    // Whole seconds as hh:mm:ss, for example 3725 s gives "01:02:05".
    const qint64 seconds = started_.elapsed() / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar('0'))
        .arg(seconds / 60 % 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

bool DR_SB_KP_DownloadRun::Identify(const QString& selectedName, const std::function<bool(int)>& serves, int& model) {
    Status(UITexts[844]);
    CommandExchange::Reply reply;
    if (!Exchange(StrToHex("WHO"), reply, [](const QString& hex) { return hex.size() >= 10; })) return false;
    // Hex characters 6 to 9 are decoded to text and read as a decimal model number.
    model = HexToText(reply.hex.mid(6, 4)).toInt();
    if (!serves(model))
        return Fail(UITexts[846] + selectedName + "!" + UITexts[847] + GetIrInstrumentName(model) + "!" + CRLF + CRLF +
                    UITexts[848] + GetIrInstrumentName(model) + UITexts[849]);
    // From here on, texts name the model found instead of the one selected.
    title_ = GetInstrumentName(model);
    Status(title_ + UITexts[845]);
    return true;
}

bool DR_SB_KP_DownloadRun::ReadFlashVersion(double& version) {
    Status(" " + UITexts[1326] + " " + title_ + " " + UITexts[1291]);
    CommandExchange::Reply reply;
    // The reply must be exactly 14 hex characters. The text after the first 6 is read as a number
    // and rounded to two decimals, so 1.237 becomes 1.24.
    if (!Exchange(StrToHex("VFL"), reply, [](const QString& hex) { return hex.size() == 14; })) return false;
    Status(" " + UITexts[1292] + " " + title_ + " " + UITexts[1293]);
    version = std::round(HexToText(reply.hex.mid(6)).trimmed().toDouble() * 100) / 100;
    return true;
}

std::optional<int> DR_SB_KP_DownloadRun::ReadSessionRecords(int session, int received, int points, int asked,
                                                            int recordHexLength, qint32 totalRecords,
                                                            const std::function<int(const QString&, int)>& take) {
    const auto complete = [asked, recordHexLength](const QString& hex) {
        return DR_SB_KP_RecordReplyComplete(hex, asked, recordHexLength);
    };
    // The loop ends only through a refusal (returning the count read), a stopped exchange
    // (nullopt) or an overflow (-1).
    while (true) {
        const QString note = "Requesting " + QString::number(asked) + " records from Session " +
                             QString::number(session) + "  Starting at Record: " + QString::number(received + 1);
        Trace(note);
        // The command is the session number in hex, then the first wanted record as four
        // upper-case hex digits (record 21 gives "0015"), then the count asked as one byte.
        const QString command = StrToHex("DSD") + PadHexEven(QString::number(session, 16).toUpper()) +
                                QStringLiteral("%1").arg(received + 1, 4, 16, QChar('0')).toUpper() +
                                ByteToHex2(quint8(asked));
        CommandExchange::Reply reply;
        if (!Exchange(command, reply, complete, [](const QString& text) { return DR_SB_KP_SaysDataNotFound(text); }))
            return std::nullopt;
        if (reply.status == CommandExchange::Refused) return received;
        const int count = DR_SB_KP_ReplyByte(reply.hex, 10);
        Trace("RECEIVED: " + QString::number(count) + " Records for Session " + QString::number(session) +
              "  Starting at Record: " + QString::number(received + 1));
        Trace(recordsExpectedText_ + QString::number(points));
        // An overflow is caught before take, so nothing from that reply is stored.
        if (points < received + count) return -1;
        const int done = take(reply.hex, count);
        received += count;
        window_.UpdateDownloadProgressBar(title_, done, 0,
                                          "Record " + QString::number(done) + " out of " + QString::number(totalRecords));
        window_.UpdateSessionProgressBar(received, 0, QString());
        Status(" " + UITexts[93] + " " + QString::number(received) + " " + UITexts[94] + " " + QString::number(points) +
               " " + UITexts[95] + " " + QString::number(session) + " ...");
    }
}

bool DR_SB_KP_DownloadRun::KeepDataBeforeCorruption(int kept, qint32 totalRecords) {
    window_.UpdateDownloadProgressBar(title_, totalRecords, totalRecords,
                                      "Record " + QString::number(totalRecords) + " out of " +
                                          QString::number(totalRecords));
    // With no whole session before the fault, the run is cancelled and nothingUsable_ makes End
    // show the failure line.
    if (kept < 1) {
        DR_SB_KP_Tell("All of the data in the instrument has been corrupted!" + CRLF + CRLF +
                          "Please initialize the datalogger before logging the next session.",
                      Mb::Exclamation, "Datalogger Error");
        nothingUsable_ = true;
        return Stop(Ending::Cancelled);
    }
    DR_SB_KP_Tell("Some of the data in the instrument has been corrupted!" + CRLF + CRLF +
                      "Fenlor will attempt to display any valid data.  Please initialize the datalogger before" + CRLF +
                      "logging the next session.",
                  Mb::Exclamation, "Datalogger Error");
    return true;
}

int DR_SB_KP_DownloadRun::CheckEventLog() {
    Status(UITexts[72] + title_ + " Eventlogger");
    window_.UpdateSessionProgressBar(0, 0, QString());
    // The record bar is removed before the event log is checked, and the count byte is read at 6.
    window_.RemoveDownloadProgressBar(title_);
    CommandExchange::Reply reply;
    if (!Exchange(StrToHex("CKE"), reply, [](const QString& hex) { return hex.size() >= 8; })) return -1;
    return DR_SB_KP_ReplyByte(reply.hex, 6);
}

bool DR_SB_KP_DownloadRun::ReadEventReplies(int total, int asked, int eventHexLength,
                                            const std::function<void(const QString&, int)>& take) {
    Status(" " + Str(total) + " Valid Event(s) Found");
    window_.ShowSessionProgressBar();
    window_.UpdateSessionProgressBar(0, total, QString());
    int stored = 0;
    while (stored < total) {
        const int missing = total - stored;
        const auto complete = [asked, missing, eventHexLength](const QString& hex) {
            return DR_SB_KP_EventReplyComplete(hex, asked, missing, eventHexLength);
        };
        // The start event is stored + 1 and the count asked goes as one byte each.
        const QString command = StrToHex("DED") + ByteToHex2(quint8(stored + 1)) + ByteToHex2(quint8(asked));
        CommandExchange::Reply reply;
        if (!Exchange(command, reply, complete, [](const QString& text) { return DR_SB_KP_SaysDataNotFound(text); }))
            return false;
        // A refusal before all announced events arrive fails the run.
        if (reply.status == CommandExchange::Refused) {
            // The events announced did not all come: nothing of the run is kept.
            window_.UpdateSessionProgressBar(total, total, QString());
            return Fail(UITexts[96]);
        }
        const int count = DR_SB_KP_ReplyByte(reply.hex, 8);
        Trace("RECEIVED: " + Str(count) + " Events ");
        Trace("Total Records Expected: " + QString::number(asked));
        take(reply.hex, count);
        stored += count;
        window_.UpdateSessionProgressBar(stored, 0, QString());
        Status(" Received " + QString::number(stored) + " out of " + QString::number(total) + " ...");
    }
    return true;
}

void DR_SB_KP_DownloadRun::RunTimeError(int number, const QString& description, const QString& boxTitle) {
    DR_SB_KP_Tell(UITexts[442] + Str(number) + CRLF + UITexts[443] + description + CRLF + CRLF + UITexts[444],
                  Mb::Critical, boxTitle);
    Status("Error Downloading Datalogger from " + title_, DarkRed);
    // Stopped makes End disconnect instead of sending standby.
    ending_ = Ending::Stopped;
}

bool DR_SB_KP_DownloadRun::End() {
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
        // Setting the error text makes the error box below appear for a lost link too.
        error_ = "Instrument Connection was Terminated Unexpectedly, Please try again.";
    }
    if (!error_.isEmpty()) {
        TraceLine(error_, "[]");
        DR_SB_KP_Tell("The instrument's datalogger was NOT downloaded successfully!.  The following is a description "
                      "of the problem:" + CRLF + CRLF + error_,
                      Mb::Critical, "Datalogger Download Error");
    }
    trace_.Close();
    window_.RemoveDownloadProgressBar(title_);
    window_.RemoveSessionProgressBar();
    QApplication::restoreOverrideCursor();

    // The clock is set only after a successful download, before standby.
    if (ending_ == Ending::Success) SetClock();
    if (ending_ == Ending::Success || ending_ == Ending::Cancelled) {
        window_.IR_DEVICE_PutToSleep(title_, StrToHex("STB"));
    } else if (LinkConnected) {
        window_.IR_DEVICE_Disconnect();
        // The last status line, with its colour, is shown again after disconnecting.
        window_.DisplayStatusLine(true, lastColour_, lastStatus_);
    }
    // A lost link keeps its own line, as nothing can follow it.
    if ((!error_.isEmpty() && ending_ != Ending::LinkLost) || nothingUsable_)
        window_.DisplayFailureStatus(" " + title_ + " Datalogger Download Error");
    return ending_ == Ending::Success;
}

}  // namespace fenlor
