#include "link/Instrument_IO_Serial.h"

#include <QFile>
#include <QPushButton>

#include "core/AutoDownload.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/RuntimeError.h"
#include "platform/SerialPort.h"
#include "desktop/Waits.h"

#include <utility>

namespace fenlor {

namespace {

constexpr int PollMs = 100;
constexpr int BlockTries = 6;
// An instrument that sent a bad block may take long to send it again.
constexpr int TriesAfterBadSum = 100;
constexpr int KiroUltraModel = 6;
// The answer polls of the one "EX" a cancelled session is told.
constexpr int CutShortEndPolls = 3;

frmDownload* ResultsWindow() { return IsLoaded<frmDownload>() ? &LoadedForm<frmDownload>() : nullptr; }

void ShowBlackStatus(const QString& text) {
    if (frmDownload* window = ResultsWindow()) window->DisplayStatusLine(true, 0, text);
}

// Runs a port call whose failure is of no consequence here: a closed port
// simply sends nothing and delivers nothing.
template <class Call>
void IgnoringPortErrors(Call call) {
    try {
        call();
    } catch (const RuntimeError&) {
    }
}

bool Begins(const QByteArray& bytes, char first) { return !bytes.isEmpty() && bytes.front() == first; }

bool PortCanDeliver() { return CommPort && CommPort->PortOpen(); }

// Until `count` bytes are in, `polls` polls have passed, the user cancels
// or the port goes; true when the bytes are in. The whole budget is scaled
// at once, so a long budget shrinks with the time scale however short a
// single poll would be.
bool WaitForBytes(int count, int polls) {
    const auto in = [count] { return PortCanDeliver() && CommPort->InBufferCount() >= count; };
    desktop::WaitUntil([&] { return in() || DockedOperationStopped() != DockedStop::None || !PortCanDeliver(); },
              ScaledMs(polls * PollMs));
    return in();
}

void TraceSend(const QByteArray& output) {
    if (!CommDetailsEnabled) return;
    const frmDownload* window = ResultsWindow();
    if (window && window->SelectedModel() == KiroUltraModel) {
        TraceLine("Sent Data: " + FromAnsi(output) + "\r\n", "<>");
        return;
    }
    TraceLine("Sending Data:", "<>");
    TraceLine("Size: " + Str(FrameSize), "<>");
    TraceLine("Checksum: " + Str(qint64(FrameChecksum)), "<>");
    TraceLine("Data: " + FromAnsi(output) + "\r\n", "<>");
}

void TraceGoodBlock(const QString& label, const QByteArray& block) {
    TraceLine("Checksum PASSED! ", "()");
    TraceLine("Checksum Check Data Size: " + Str(qint64(block.size())), "()");
    TraceLine("Fenlor Cal. Checksum: " + Str(qint64(ComputedBlockSum(block))), "()");
    TraceLine(label + " Checksum: " + Str(qint64(CarriedBlockSum(block))), "()");
}

void TraceBadBlock(const QString& label, const QByteArray& block, int blockLength) {
    TraceLine("Checksum FAILURE! ", "||");
    TraceLine("Bytes Need: " + Str(blockLength), "||");
    TraceLine("Bytes Received: " + Str(qint64(block.size())), "||");
    TraceLine("Fenlor Checksum: " + Str(qint64(ComputedBlockSum(block))), "||");
    TraceLine(label + " Checksum: " + Str(qint64(CarriedBlockSum(block))), "||");
}

}  // namespace

quint16 SerialBlockSum(const QByteArray& data) {
    quint32 sum = 0;
    for (const char byte : data) sum += quint8(byte);
    return quint16(sum & 0xFFFF);
}

quint16 CarriedBlockSum(const QByteArray& block) {
    if (block.size() < 6) return 0;
    return quint16(quint8(block[4]) << 8 | quint8(block[5]));
}

quint16 ComputedBlockSum(const QByteArray& block) {
    if (block.size() < CheckedBlockExtraBytes) return 0;
    return SerialBlockSum(block.mid(6, block.size() - CheckedBlockExtraBytes));
}

void SendSerialBytes(const QByteArray& output, int) {
    if (CommPort) {
        IgnoringPortErrors([] { CommPort->ClearInBuffer(); });
        IgnoringPortErrors([] { CommPort->ClearOutBuffer(); });
        IgnoringPortErrors([&] { CommPort->Output(output); });
    }
    if (Begins(output, SerialNak)) {
        ShowBlackStatus(" NAK Sent...");
        TraceLine("NAK Sent...", "||");
    } else if (Begins(output, SerialAck)) {
        TraceLine("ACK Sent...", "{}");
    } else {
        TraceSend(output);
    }
}

quint8 ReceiveSerialBytes(QByteArray& input, int count, int tries) {
    input.clear();
    if (CommPort) CommPort->InputLen = count;
    const quint8 result = WaitForBytes(count, tries + 1) ? SerialReceived : SerialTimedOut;
    if (CommPort) {
        IgnoringPortErrors([&] { input = CommPort->Input(); });
        // Bytes after the count are the start of what comes next (a block
        // right behind its request's ACK) and stay for the next receive; an
        // incomplete reply is dropped, to come again whole.
        if (result == SerialTimedOut) IgnoringPortErrors([] { CommPort->ClearInBuffer(); });
    }
    if (Begins(input, SerialNak)) {
        ShowBlackStatus(" NAK Received...");
        TraceLine("NAK Received...", "||");
    } else if (Begins(input, SerialAck)) {
        TraceLine("ACK Received...", "{}");
    } else {
        TraceLine("Received Data: " + FromAnsi(input) + "\r\n", "()");
        TraceLine("\r\nData Size: " + Str(qint64(input.size())), "()");
    }
    return result;
}

int ReceiveCheckedSerialBlock(const QString& label, QByteArray& data, int count, int& tries) {
    const int blockLength = count + CheckedBlockExtraBytes;
    bool good = false;
    for (int failures = 0; failures < BlockTries && !good;) {
        data.clear();
        if (ReceiveSerialBytes(data, blockLength, tries) != SerialReceived) {
            SendSerialBytes(QByteArray(1, SerialNak));
            ++failures;
            TraceLine(label + " Did NOT Respond.  Retry #: " + Str(failures), "()");
        } else if (CarriedBlockSum(data) == ComputedBlockSum(data)) {
            TraceGoodBlock(label, data);
            SendSerialBytes(QByteArray(1, SerialAck));
            good = true;
        } else {
            TraceBadBlock(label, data, blockLength);
            SendSerialBytes(QByteArray(1, SerialNak));
            tries = TriesAfterBadSum;
            ++failures;
        }
        // Nothing more can come once the user cancelled or the port went.
        if (!good && (DockedOperationStopped() != DockedStop::None || !PortCanDeliver())) break;
    }
    // After a good block the ACK has gone and what comes now is the next
    // block of the transfer; after a failure nothing that is left counts.
    if (CommPort && !good) IgnoringPortErrors([] { CommPort->ClearInBuffer(); });
    if (frmDownload* window = ResultsWindow()) window->ClearCOMLights();
    return good ? 1 : -1;
}

// ---- The docked models' requests and frames --------------------------------

QByteArray DockedRequest(const char* letters) {
    QByteArray request(letters, 2);
    request.append(4, '\0');
    request.append(SerialEtx);
    return request;
}

QByteArray DockedFrame(const char* letters, const QByteArray& payload, char endByte) {
    const quint16 sum = SerialBlockSum(payload);
    QByteArray frame(letters, 2);
    frame.append(char(payload.size() >> 8));
    frame.append(char(payload.size()));
    frame.append(char(sum >> 8));
    frame.append(char(sum));
    frame.append(payload);
    frame.append(endByte);
    FrameSize = int(payload.size());
    FrameChecksum = sum;
    return frame;
}

QByteArray DockedReplyPayload(const QByteArray& block) {
    return block.size() <= CheckedBlockExtraBytes ? QByteArray() : block.mid(6, block.size() - CheckedBlockExtraBytes);
}

DockedAnswer ExchangeDockedRequest(const char* letters, int polls) {
    SendSerialBytes(DockedRequest(letters));
    if (frmDownload* window = ResultsWindow()) window->ClearCOMLights();
    QByteArray reply;
    const bool received = ReceiveSerialBytes(reply, 1, polls) == SerialReceived;
    if (frmDownload* window = ResultsWindow()) window->ClearCOMLights();
    if (!received || reply.size() != 1) return DockedAnswer::None;
    if (reply.front() == SerialAck) return DockedAnswer::Ack;
    return reply.front() == SerialNak ? DockedAnswer::Nak : DockedAnswer::None;
}

bool SendDockedFrame(const QByteArray& frame, int tries, int polls, int pauseMs) {
    const QByteArray ack(1, SerialAck);
    for (int attempt = 0; attempt < tries && DockedOperationStopped() == DockedStop::None; ++attempt) {
        if (attempt > 0 && !DockedWait(pauseMs)) break;
        SendSerialBytes(frame);
        QByteArray reply;
        if (ReceiveSerialBytes(reply, 1, polls) == SerialReceived && reply == ack) return true;
    }
    return false;
}

bool EndDockedSession(int tries, int pauseMs, int polls, bool pauseBeforeFirst) {
    // A line that has gone can be told nothing.
    if (!PortCanDeliver()) return false;
    // A session the user cut short is told once, without the pauses, so the
    // user is not kept waiting by an instrument that stopped answering; the
    // Cancel pressed must not make that one answer's wait give up at once.
    const bool cancelled = std::exchange(CancelRequested, false);
    if (cancelled) {
        tries = 1;
        pauseBeforeFirst = false;
        polls = qMin(polls, CutShortEndPolls);
    }
    bool acknowledged = false;
    for (int attempt = 1; attempt <= tries && !acknowledged && PortCanDeliver(); ++attempt) {
        if ((pauseBeforeFirst || attempt > 1) && !DockedWait(pauseMs)) break;
        SendSerialBytes(DockedRequest("EX"));
        QByteArray reply;
        acknowledged = ReceiveSerialBytes(reply, 1, polls) == SerialReceived && reply == QByteArray(1, SerialAck);
    }
    CancelRequested = cancelled || CancelRequested;
    return acknowledged;
}

// ---- What the docked operations share ----------------------------------------

DockedStop DockedOperationStopped() {
    if (CommPort && CommPort->LineLost()) return DockedStop::LineLost;
    return CancelRequested ? DockedStop::Cancelled : DockedStop::None;
}

bool DockedWait(int milliseconds) {
    return !desktop::WaitUntil([] { return DockedOperationStopped() != DockedStop::None; }, ScaledMs(milliseconds));
}

bool ReportDockedStop(frmDownload& window, const QString& lostStatus, const QString& written) {
    const DockedStop stop = DockedOperationStopped();
    if (stop == DockedStop::None) return false;
    const QString box = stop == DockedStop::Cancelled ? UITexts[1212] : UITexts[998];
    TraceLine(box, "()");
    ReportDockedFailure(written.isEmpty() ? box : box + "\r\n\r\n" + written, UITexts[959]);
    ShowDockedStopStatus(window, lostStatus);
    return true;
}

void ShowDockedStopStatus(frmDownload& window, const QString& lostStatus) {
    const DockedStop stop = DockedOperationStopped();
    if (stop != DockedStop::None)
        window.DisplayStatusLine(true, 255, stop == DockedStop::Cancelled ? UITexts[649] : lostStatus);
}

void ReportDockedFailure(const QString& text, const QString& title, const QString& logText) {
    if (AutoDownloadMode) WriteAutoDLResultsFile(logText.isEmpty() ? text : logText, 1);
    else MsgBox(text, Mb::Critical, title);
}

bool FailDockedStep(frmDownload& window, const DockedFailure& failure, const std::function<void()>& endSession,
                    const QString& lostStatus) {
    endSession();
    if (ReportDockedStop(window, lostStatus)) return false;
    if (!failure.trace.isEmpty()) TraceLine(failure.box, failure.trace);
    ReportDockedFailure(failure.box, failure.title, failure.log);
    window.DisplayStatusLine(true, 255, failure.status);
    return false;
}

bool DockedPollAnswered(char poll) {
    if (!PortCanDeliver()) return false;
    CommPort->Output(QByteArray(1, poll));
    DockedWait(PollMs);
    return PortCanDeliver() && CommPort->InBufferCount() >= 1 && CommPort->Input() == QByteArray(1, SerialAck);
}

void ThrowIfLineLost(const SerialPort& port) {
    if (port.LineLost()) throw RuntimeError(SerialPort::ErrorDeviceUnavailable, UITexts[998]);
}

void ReportDockedPortFailure(int number, const QString& description) {
    if (number == SerialPort::ErrorDeviceUnavailable)
        ReportDockedFailure(UITexts[442] + " " + QString::number(number) + "\r\n" + UITexts[443] + " " + description +
                                "\r\n\r\nCheck if any other programs are loaded that use this port, such as, Palm "
                                "Pilots or UPS software",
                            UITexts[959]);
    else ReportDockedFailure(UITexts[989], UITexts[959]);
}

void StartDockedDump(QFile& file) {
    QFile::remove(file.fileName());
    file.open(QIODevice::WriteOnly);
}

void EndDockedOperation(frmDownload& window, const QString& modelName) {
    // Closing also forgets a line lost in this operation, which has told it.
    if (CommPort) IgnoringPortErrors([] { CommPort->SetPortOpen(false); });
    window.ClearCOMLights();
    window.RemoveSessionProgressBar();
    window.RemoveDownloadProgressBar(modelName);
    window.Connection_Clear();
    window.CB_Cancel->setVisible(false);
}

}  // namespace fenlor
