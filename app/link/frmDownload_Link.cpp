// The infrared link: wire encoding, the 50 ms state machine, sending and the
// two receive paths.
#include <QCoreApplication>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "link/Instrument_IO_Codec.h"
#include "link/frmDebug.h"
#include "core/IrSock.h"
#include "link/frmDownload.h"
#include "platform/Format.h"
#include "platform/IrDASocket.h"
#include "platform/RuntimeError.h"
#include "platform/SerialPort.h"
#include "desktop/Waits.h"

namespace fenlor {

namespace {

// The hex form of the probe that the state machine sends in LinkConnecting. This is the same text
// PowerWakeUp sends to unframed models.
const QString EnqHex = QStringLiteral("454E51");

// Per-tick and per-delivery detail is traced only when both flags are on.
bool DebugTrace() { return DebugMode && CommDetailsEnabled; }

// Indexed by a 4-bit value from 0 to 15.
constexpr char HexDigits[] = "0123456789ABCDEF";

// Upper-case hex digits, made in one piece: every delivery is kept as hex.
QString HexOfBytes(const QByteArray& bytes) {
    // The string is sized at two characters per byte and then filled. For example, bytes 0xE6 0x0A
    // give "E60A".
    QString hex(bytes.size() * 2, Qt::Uninitialized);
    QChar* out = hex.data();
    for (const char b : bytes) {
        *out++ = QLatin1Char(HexDigits[uchar(b) >> 4]);
        *out++ = QLatin1Char(HexDigits[uchar(b) & 0x0F]);
    }
    return hex;
}

// Two upper-case hex digits, added in place: a frame grows a byte at a time.
void AppendHexByte(QString& hex, uchar byte) {
    // For example, byte 0x41 adds "41".
    hex += QLatin1Char(HexDigits[byte >> 4]);
    hex += QLatin1Char(HexDigits[byte & 0x0F]);
}

// Two hex digits make one byte; QByteArray::fromHex skips characters that are not hex digits.
QByteArray BytesOfHex(const QString& hex) { return QByteArray::fromHex(hex.toLatin1()); }

// Characters whose codes are the bytes (0..255), as the instruments' texts are.
QString CharsOfBytes(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

}  // namespace

// Only these models use E6 ... E7 frames with escapes. All others exchange whole unframed replies.
bool IsFramedModel(int modelCode) { return modelCode == 8 || modelCode == 9 || modelCode == 10 || modelCode == 12; }
// Only model 12 adds and checks the four-digit checksum.
bool UsesChecksum(int modelCode) { return modelCode == 12; }

// The value IR_DEVICE_Connect waits, before PauseLengthMs is applied, once the link is up. A value
// of 0 skips the wait.
int SettleTimeMs(int modelCode) {
    switch (modelCode) {
        case 1: return 10000;
        case 3: return 5000;
        case 8: return 10000;
        case 9:
        case 10: return 2000;
        case 12: return 10000;
        default: return 0;
    }
}

// Works on hex text two digits at a time, upper-casing each pair. A byte E6, E7 or E8 becomes E8
// followed by C and its last digit. For example, "41e742" becomes "41E8C742", and with a frame
// "E641E8C742E7". An odd trailing digit is dropped.
QString EncodeCHRs2(const QString& hexMessage, bool addFrame) {
    QString stuffed;
    for (int i = 0; i + 1 < hexMessage.size(); i += 2) {
        const QString pair = hexMessage.mid(i, 2).toUpper();
        if (pair == "E6" || pair == "E7" || pair == "E8")
            stuffed += "E8" + QStringLiteral("C") + pair.back();
        else
            stuffed += pair;
    }
    return addFrame ? "E6" + stuffed + "E7" : stuffed;
}

// The same escape applied to characters rather than hex. Clearing bit 5 turns 0xE6, 0xE7 and 0xE8
// into 0xC6, 0xC7 and 0xC8, the same second byte that EncodeCHRs2 writes.
QString EncodeCHRs(const QString& message, bool addFrame) {
    QString stuffed;
    for (QChar c : message) {
        const ushort code = c.unicode();
        if (code == 0xE6 || code == 0xE7 || code == 0xE8) {
            stuffed += QChar(0xE8);
            stuffed += QChar(code & ~0x20);  // the byte with bit 5 cleared
        } else {
            stuffed += c;
        }
    }
    return addFrame ? QString(QChar(0xE6)) + stuffed + QChar(0xE7) : stuffed;
}

// Adds the message's bytes and returns the total as four upper-case hex digits; the same total is
// also written to sum. For example, "0102" gives 3 and "0003". Before each add the total is below
// 65536 and a byte adds at most 255, so one subtraction always brings it back into range: 65530 +
// 16 = 65546, which becomes 11. A trailing odd digit is ignored.
QString CalculateChecksum(const QString& hexMessage, qint32& sum) {
    const QStringView message(hexMessage);
    quint32 total = 0;
    for (qsizetype i = 0; i + 1 < message.size(); i += 2) {
        total += quint32(message.mid(i, 2).toUInt(nullptr, 16));
        if (total >= 65536) total -= 65535;  // end-around carry
    }
    sum = qint32(total);
    return QStringLiteral("%1").arg(total, 4, 16, QChar('0')).toUpper();
}

// Undoes EncodeCHRs2's escapes on a frame body. Pairs are read at even offsets, so "41E8C742"
// gives "41E742". An E8 followed by anything other than C6, C7 or C8 drops both pairs, and a
// trailing E8 is dropped too.
QString UnstuffHex(const QString& hexBody) {
    const QStringView body(hexBody);
    QString result;
    result.reserve(body.size());
    for (qsizetype i = 0; i + 1 < body.size(); i += 2) {
        const QStringView pair = body.mid(i, 2);
        if (pair != u"E8") {
            result += pair;
            continue;
        }
        const QStringView next = body.mid(i + 2, 2);
        if (next == u"C6" || next == u"C7" || next == u"C8") {
            result += u'E';
            result += next.back();
        }
        i += 2;  // the escape and the byte after it are consumed together
    }
    return result;
}

void PumpWhile(const std::function<bool()>& condition) {
    // The wait ends only when the condition turns false. Every caller's condition depends on state
    // that the state timer and the receive handlers change.
    desktop::WaitUntil([&condition] { return !condition(); }, -1);
}

// ---- Commands -----------------------------------------------------------------

void frmDownload::QueueCommand(const QString& hexCommand) {
    // Nothing is sent here. The state timer sends the command on a tick in LinkConnectedState and
    // clears CommandPending once its answer is processed.
    QueuedCommand = hexCommand;
    CommandPending = true;
}

void frmDownload::WaitForOutstandingReply() {
    PumpWhile([] {
        // Waits only while a reply is still owed and ticks remain. A cancelled or dropped link
        // ends the wait at once.
        return (LinkState == LinkWaitResponse || LinkState == LinkWaitQuery) && ServerTimeout >= 1 && !CancelRequested &&
               LinkConnected;
    });
}

void frmDownload::WithdrawQueuedCommand() {
    QueuedCommand.clear();
    CommandPending = false;
}

void frmDownload::ResetLinkState() {
    WithdrawQueuedCommand();
    // The next tick sends ENQ again, so the link handshakes afresh.
    LinkState = LinkConnecting;
}

void frmDownload::SendMessage(const QString& hexCommand) {
    // The flags are cleared before sending so that the state machine and the waits see only a
    // reply to this message. The state timer sets keepAliveSent_ again after an ENQ.
    LinkReplyReady = false;
    NoResponse = false;
    keepAliveSent_ = false;
    rtbSendData->clear();
    rtbSendData->setTextColor(BgrToColor(0x8000));
    rtbSendData->setFontWeight(QFont::Bold);
    rtbSendData->append("Sending: " + HexCommandToText(hexCommand));

    const int model = SelectedModel();
    QString message = hexCommand;
    if (IsFramedModel(model)) {
        TraceLine("Sending (Send Message - Ascii Command): " + HexCommandToText(hexCommand), "[]");
        // The checksum is added before stuffing, so checksum bytes equal to E6, E7 or E8 are
        // escaped too.
        if (UsesChecksum(model)) {
            qint32 sum = 0;
            message += CalculateChecksum(message, sum);
            TraceLine("Checksum Calculated!", "[]");
        }
        // The frame markers are added in hex only for the socket. The serial path below adds them
        // as raw bytes around the stuffed body.
        message = EncodeCHRs2(message, UseIrSock);
        TraceLine("Special Characters Encoded!", "[]");
        InfraredTransferMode = true;
    }
    TraceLine("Sending (Send Message): " + message, "[]");
    TraceLine("Data Length: " + QString::number(message.size()), "[]");

    QString sentText;
    try {
        if (UseIrSock) {
            IrDASocket->SendHex(message);
            sentText = message;
        } else if (IsFramedModel(model)) {
            TraceLine("Starting Encoding!", "[]");
            const QByteArray frame = QByteArray(1, char(0xE6)) + BytesOfHex(message) + QByteArray(1, char(0xE7));
            TraceLine("Finished Encoding!", "[]");
            Apax1->Output(frame);
            sentText = CharsOfBytes(frame);
        } else {
            // Unframed models get the hex converted by HexMessageToRaw.
            const QString raw = HexMessageToRaw(message);
            Apax1->Output(raw.toLatin1());
            sentText = raw;
        }
        if (hexCommand == LinkCommand) ++LinkCommandSends;
    } catch (const RuntimeError& error) {
        TraceLine("Send failed: " + error.Description, "||");
    }
    UpdateCOMLights(0);
    LinkState = LinkWaitResponse;
    TraceLine("Displayed Sent Data: " + (UseIrSock ? HexCommandToText(message) : sentText), "[]");
    TraceLine("Sent Data: " + sentText, "[]");
    TraceLine("Sent Data Length: " + QString::number(sentText.size()), "[]");
}

// ---- The state machine ------------------------------------------------------------

void frmDownload::CountdownStep() {
    // For example, a ServerTimeout of 1 becomes 0 here and the wait has timed out. An idle link
    // then returns to LinkConnecting and sends ENQ on the next tick. During an operation the state
    // is left for the operation to handle.
    --ServerTimeout;
    if (ServerTimeout >= 1) return;
    TimedOut = true;
    NoResponse = true;
    if (!OperationInProgress) LinkState = LinkConnecting;
}

void frmDownload::StateTimer_Timer() {
    if (DebugTrace()) TraceLine("In STATE TIMER Function (" + QString::number(LinkState) + ")", "[]");
    // Reload values are in ticks.
    auto reload = [](long ticks, const char* label) {
        ServerTimeout = ticks;
        if (DebugTrace()) TraceLine(QString::fromLatin1(label) + QString::number(ticks), "<>");
    };
    switch (LinkState) {
        case LinkConnecting:
            SendMessage(EnqHex);
            keepAliveSent_ = true;
            reload(20, " State: Connecting | Current Server Timeout: ");
            break;
        case LinkConnectedState:
            if (CommandPending) {
                SendMessage(QueuedCommand);
                LinkState = LinkWaitResponse;
                reload(200, " State: Connected| Current Server Timeout: ");
            } else if (ServerTimeout - 1 > 0) {
                --ServerTimeout;
            } else if (!OperationInProgress) {
                LinkReplyReady = false;
                UpdateCOMLights(0);
                LinkState = LinkWaitQuery;
            } else {
                LinkReplyReady = false;
                reload(100, " State: Connected(2) |  Current Server Timeout: ");
            }
            break;
        case LinkWaitResponse:
            if (LinkReplyReady) {
                // AnswerPendingCommand comes after ProcessLinkReply, so a NAK with BYE has already
                // disconnected by then.
                ProcessLinkReply();
                AnswerPendingCommand();
                LinkState = LinkConnectedState;
                reload(OperationInProgress ? 200 : 50, " State: Wait Response |  Current Server Timeout: ");
            } else {
                CountdownStep();
            }
            break;
        case LinkWaitQuery:
            // A reply here refreshes LinkConnected from ByeSeen and updates the status text with
            // the model's name.
            if (LinkReplyReady) {
                ProcessLinkReply();
                LinkState = LinkConnectedState;
                const QString name = GetIrInstrumentName(SelectedModel());
                if (ByeSeen) {
                    LinkConnected = false;
                    DisplayStatusLine(true, 0x8000, " " + UITexts[1320] + " " + name + UITexts[1321]);
                } else {
                    LinkConnected = true;
                    DisplayStatusLine(true, 0x8000, " " + UITexts[1319] + " " + name + UITexts[628]);
                }
                reload(50, " State: Wait Quiry |   Current Server Timeout: ");
            } else if (OperationInProgress) {
                // Nothing was sent in this state: an operation that began
                // while the idle link waited here takes the link over rather
                // than failing its first command on a query never made.
                LinkState = LinkConnectedState;
            } else {
                CountdownStep();
            }
            break;
        default:
            // Any unknown state is treated like an idle link when no operation runs.
            if (!OperationInProgress) LinkState = LinkConnecting;
            break;
    }
    QThread::yieldCurrentThread();
}

// An operation may queue its command while a keep-alive is still on its way
// (it starts just as the link asks again); the keep-alive's answer is then
// no answer to that command, which goes out once the link is free.
void frmDownload::AnswerPendingCommand() {
    // keepAliveSent_ is set by the timer right after an ENQ and cleared by every SendMessage, so
    // it tells whose reply has arrived.
    if (!keepAliveSent_) CommandPending = false;
}

void frmDownload::ProcessLinkReply() {
    // Only the first three characters pick the case. A plain ACK does nothing here, and an ACK
    // that contains BYE also answers the pending command.
    const QString word = LinkReplyText.left(3);
    if (word == "ACK") {
        if (LinkReplyText.contains("BYE")) AnswerPendingCommand();
    } else if (word == "NAK") {
        AnswerPendingCommand();
        // BYE is looked for after the first three characters, in any case. ByeSeen is what
        // IR_DEVICE_Connect's waits check.
        if (LinkReplyText.mid(3).contains("BYE", Qt::CaseInsensitive)) {
            ByeSeen = true;
            // Framed models are sent STB before the link is dropped.
            if (IsFramedModel(SelectedModel())) SendMessage(StrToHex("STB"));
            IR_DEVICE_Disconnect();
            DisplayStatusLine(true, 0, UITexts[653]);
        }
    }
}

// ---- Receiving --------------------------------------------------------------------

// Scans bytes for an E6 ... E7 frame that may span deliveries.
void frmDownload::ReceiveFrameBytes(const QByteArray& bytes) {
    // Frame state is kept across calls in StartByteFound, EndByteFound and the Rx buffers. Bytes
    // before E6 are dropped, a second E6 restarts the frame, an E7 before any start is ignored,
    // and the rest of a delivery after E7 is discarded.
    TraceLine("*** Looking for Start and End Bytes *** ", "<>");
    for (char b : bytes) {
        if (EndByteFound) break;
        const uchar byte = uchar(b);
        if (byte == 0xE6) {
            StartByteFound = true;
            RxFrameText.clear();
            RxFrameHex.clear();
            TraceLine("START Byte Found", "{}");
        } else if (StartByteFound && byte == 0xE7) {
            EndByteFound = true;
            TraceLine("END Byte Found", "{}");
        } else if (StartByteFound) {
            // RxFrameHex holds two digits per byte, so half its length is the byte count compared
            // with MaxFrameBytes.
            if (RxFrameHex.size() / 2 >= MaxFrameBytes) {
                // A frame without its end byte cannot grow for ever.
                TraceLine("*** Frame longer than 64 KB without an end byte - dropped *** ", "||");
                StartByteFound = false;
                RxFrameText.clear();
                RxFrameHex.clear();
                continue;
            }
            RxFrameText += QChar(byte);
            AppendHexByte(RxFrameHex, byte);
        }
    }
    if (StartByteFound && EndByteFound) FinishFrame();
}

// LinkReplyHex is unstuffed, while LinkReplyText keeps the characters as they arrived.
void frmDownload::FinishFrame() {
    if (CommDetailsEnabled) {
        TraceLine("Final Rcv Message (Before Decode): " + RxFrameText, "{}");
        TraceLine("Final Rcv Message HEX(Before Decode): " + RxFrameHex, "{}");
    }
    LinkReplyHex = UnstuffHex(RxFrameHex);
    LinkReplyText = RxFrameText;
    StartByteFound = false;
    EndByteFound = false;
    // The checksum is taken from the last four hex digits. For example, "01020003" passes, because
    // "0102" sums to "0003". A reply of four digits or fewer is not checked.
    if (UsesChecksum(SelectedModel())) {
        // The checksum is checked whichever carrier brought the frame.
        if (LinkReplyHex.size() > 4) {
            const QString received = LinkReplyHex.right(4);
            const QString body = LinkReplyHex.left(LinkReplyHex.size() - 4);
            qint32 sum = 0;
            const QString expected = CalculateChecksum(body, sum);
            if (expected != received.toUpper()) {
                DisplayStatusLine(true, 255, "Bad Checksum - Retry Command");
                TraceLine("*** CHECKSUM ERROR - Retrying Command *** ", " ");
                // On a mismatch the reply is emptied but still marked ready, so the state machine
                // moves on with an empty reply.
                LinkReplyHex.clear();
                LinkReplyText.clear();
                LinkReplyReady = true;
                return;
            }
            LinkReplyHex = body;
            // The two checksum characters are removed from the text as well.
            if (LinkReplyText.size() > 2) LinkReplyText.chop(2);
            TraceLine("CHECKSUM Test: Passed", "{}");
        }
    }
    if (CommDetailsEnabled) {
        TraceLine("Final Rcv Message (After Decode): " + LinkReplyText, "{}");
        TraceLine("Final Rcv Message HEX(After Decode): " + LinkReplyHex, "{}");
    }
    LinkReplyReady = true;
}

void frmDownload::Apax1_DataReceived(const QByteArray& bytes) {
    if (connectionLamp_ != 0xFF00) Connection_Established();
    LinkConnected = true;
    if (DebugTrace()) {
        TraceLine("Data Received is ARRAY Type", "<>");
        TraceLine("Untouched Rcv Message: " + CharsOfBytes(bytes), "<>");
        TraceLine("Untouched Rcv Message Length: " + QString::number(bytes.size()), "<>");
    }
    TraceLine("*** Processing Received Message *** ", "<>");
    if (IsFramedModel(SelectedModel())) {
        // This raw hex is replaced by the unstuffed frame once FinishFrame runs.
        LinkReplyHex = HexOfBytes(bytes);
        ReceiveFrameBytes(bytes);
    } else {
        TakeUnframedReply(bytes);
    }
    UpdateCOMLights(1);
}

// One whole unframed reply: the same characters on both carriers, so the
// reply tests ("ACK", "NAK", "BYE") work on either.
void frmDownload::TakeUnframedReply(const QByteArray& bytes) {
    LinkReplyHex = HexOfBytes(bytes);
    const QString chunk = CharsOfBytes(bytes);
    // In infrared transfer mode the text is converted with RawReplyToHex. Otherwise the characters
    // are used as received.
    LinkReplyText = InfraredTransferMode ? RawReplyToHex(chunk) : chunk;
    LinkReplyReady = true;
    if (CommDetailsEnabled) {
        TraceLine("Processed Rcv Message: " + LinkReplyText, "<>");
        TraceLine("Processed Rcv Message Length: " + QString::number(LinkReplyText.size()), "<>");
    }
}

void frmDownload::IrDASocket_DataAvailable(int byteCount) {
    if (connectionLamp_ != 0xFF00) Connection_Established();
    TraceLine("*** Data Available - Processsing Received Mesage *** ", "<>");
    const QString hex = IrDASocket->ReceiveHex();
    TraceLine("IrDASocket.ReceiveHex: " + hex, "<>");
    TraceLine("Len(IrDASocket.ReceiveHex): " + QString::number(hex.size()), "<>");
    if (hex.isEmpty()) {
        TraceLine("*** ERROR *** ", " ");
        // byteCount is used only in this trace.
        TraceLine("*** ERROR IrDA Error Number = " + QString::number(byteCount) + " *** ", " ");
        TraceLine("*** ERROR: Received Mesage is Zero Length - Ignore Message *** ", " ");
        return;
    }
    const QByteArray bytes = BytesOfHex(hex);
    if (IsFramedModel(SelectedModel())) {
        ReceiveFrameBytes(bytes);
    } else {
        // An unframed reply is whole once the line has been quiet a moment.
        socketReply_ += bytes;
        socketQuiet_->start();
    }
    UpdateCOMLights(1);
}

void frmDownload::ConnectSerialEvents() {
    connect(Apax1, &SerialPort::DataReceived, this, [this](const QByteArray& bytes) { Apax1_DataReceived(bytes); });
    // A line coming up counts as connected. Any drop clears the lamp, but only event 9 also clears
    // LinkConnected.
    connect(Apax1, &SerialPort::LineState, this, [this](int event, bool state) {
        if (state) {
            Connection_Established();
            Apax1->Caption = "Connected...";
            LinkConnected = true;
            DisplayStatusLine(true, 0x8000, " " + UITexts[1319] + " " + GetInstrumentName(SelectedModel()) + UITexts[628]);
        } else {
            Connection_Clear();
            if (event == 9) LinkConnected = false;
        }
    });
    connect(Apax1, &SerialPort::LineError, this, [](const QString& text) { TraceLine(text, "||"); });
}

void frmDownload::ConnectSocketEvents() {
    // IrDASocket_DataAvailable starts this timer, so this function must run before any socket data
    // arrives.
    socketQuiet_ = new QTimer(this);
    socketQuiet_->setSingleShot(true);
    socketQuiet_->setTimerType(Qt::PreciseTimer);
    // The socket's silence matches the serial port's reply silence.
    socketQuiet_->setInterval(SerialPort::ReplySilenceMs);
    connect(socketQuiet_, &QTimer::timeout, this, [this] {
        if (IrDASocket->HasUnreadInput()) {
            socketQuiet_->start();  // the line was not quiet: its bytes are still to be read
            return;
        }
        // std::exchange hands over the collected bytes and leaves the buffer empty for the next
        // reply.
        TakeUnframedReply(std::exchange(socketReply_, {}));
    });
    connect(IrDASocket, &IrDASocket::DataAvailable, this, [this](int n) { IrDASocket_DataAvailable(n); });
    connect(IrDASocket, &IrDASocket::DataSent, this, [this] {
        UpdateCOMLights(0);
        TraceLine("Sent Data(IrSock)", "[]");
    });
    connect(IrDASocket, &IrDASocket::Sending, this, [] { TraceLine("Sending Data(IrSock)", "[]"); });
    connect(IrDASocket, &IrDASocket::Closed, this, [this] {
        // Closes during FindIrDADevice's polling do not clear the lamp or the link.
        if (IrSockSearching) return;
        Connection_Clear();
        LinkConnected = false;
        TraceLine("Infrared Connection Closed...", "()");
    });
    connect(IrDASocket, &IrDASocket::SessionAvailable, this, [this] {
        if (connectionLamp_ == 255) {
            Connection_Established();
            DisplayStatusLine(true, 0x8000,
                              " " + UITexts[1319] + " " + GetInstrumentName(SelectedModel()) + UITexts[628]);
        } else {
            Connection_Clear();
        }
        TraceLine("IrSock Session Available", "()");
    });
    connect(IrDASocket, &IrDASocket::InstrumentFound, this, [] {
        LinkConnected = true;
        TraceLine("Instrument Found(IrSock)", "()");
    });
    connect(IrDASocket, &IrDASocket::Error, this, [this](int number) {
        // The socket's own last error is preferred when nonzero. Otherwise the number carried by
        // the signal is kept.
        IrSockLastError = IrDASocket->LastError() ? IrDASocket->LastError() : number;
        TraceLine("IrSock Last Error #: " + QString::number(IrSockLastError), "[]");
        TraceLine("IrSock Last Error Description: " + IrDASocket::ErrorText(int(IrSockLastError)), "[]");
    });
}

}  // namespace fenlor
