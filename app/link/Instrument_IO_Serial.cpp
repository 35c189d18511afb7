#include "link/Instrument_IO_Serial.h"

#include <QElapsedTimer>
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

namespace fenlor {

namespace {

constexpr int PollMs = 100;
constexpr int BlockTries = 6;
// An instrument that sent a bad block may take long to send it again.
constexpr int TriesAfterBadSum = 100;
constexpr int KiroUltraModel = 6;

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

// One poll: until `count` bytes are in, the poll's time is up, the user
// cancels or the port goes.
void WaitOnePoll(int count) {
    QElapsedTimer clock;
    clock.start();
    const int limit = ScaledMs(PollMs);
    PumpWhile([&] {
        return PortCanDeliver() && CommPort->InBufferCount() < count && !CancelRequested && clock.elapsed() < limit;
    });
}

bool WaitForBytes(int count, int tries) {
    int polls = 0;
    for (;;) {
        if (PortCanDeliver() && CommPort->InBufferCount() >= count) return true;
        if (!PortCanDeliver() || CancelRequested || polls > tries) return false;
        WaitOnePoll(count);
        if (PortCanDeliver() && CommPort->InBufferCount() >= count) return true;
        ++polls;
    }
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
    const quint8 result = WaitForBytes(count, tries) ? SerialReceived : SerialTimedOut;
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
        if (!good && (CancelRequested || !PortCanDeliver())) break;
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
    for (int attempt = 0; attempt < tries && !CancelRequested; ++attempt) {
        if (attempt > 0) DockedWait(pauseMs);
        SendSerialBytes(frame);
        QByteArray reply;
        if (ReceiveSerialBytes(reply, 1, polls) == SerialReceived && reply == ack) return true;
    }
    return false;
}

bool EndDockedSession(int tries, int pauseMs, int polls, bool pauseBeforeFirst) {
    // A Cancel pressed earlier must not make every reply wait give up at once.
    const bool cancelled = CancelRequested;
    CancelRequested = false;
    bool acknowledged = false;
    for (int attempt = 1; attempt <= tries && !acknowledged; ++attempt) {
        if (pauseBeforeFirst || attempt > 1) DelayMs(ScaledMs(pauseMs));
        SendSerialBytes(DockedRequest("EX"));
        QByteArray reply;
        acknowledged = ReceiveSerialBytes(reply, 1, polls) == SerialReceived && reply == QByteArray(1, SerialAck);
    }
    CancelRequested = cancelled;
    return acknowledged;
}

// ---- What the docked operations share ----------------------------------------

void DockedWait(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    const int total = ScaledMs(milliseconds);
    PumpWhile([&] { return !CancelRequested && clock.elapsed() < total; });
}

void ReportDockedFailure(const QString& text, const QString& title, const QString& logText) {
    if (AutoDownloadMode) WriteAutoDLResultsFile(logText.isEmpty() ? text : logText, 1);
    else MsgBox(text, Mb::Critical, title);
}

bool DockedPollAnswered(char poll) {
    // A port that has gone sends nothing, but the poll still takes its time.
    if (PortCanDeliver()) CommPort->Output(QByteArray(1, poll));
    DockedWait(PollMs);
    return PortCanDeliver() && CommPort->InBufferCount() >= 1 && CommPort->Input() == QByteArray(1, SerialAck);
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
    if (CommPort && CommPort->PortOpen()) IgnoringPortErrors([] { CommPort->SetPortOpen(false); });
    window.ClearCOMLights();
    window.RemoveSessionProgressBar();
    window.RemoveDownloadProgressBar(modelName);
    window.Connection_Clear();
    window.CB_Cancel->setVisible(false);
}

}  // namespace fenlor
