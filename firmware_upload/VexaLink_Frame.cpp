/*
 * Turns messages into wire bytes for the framed instrument types and back. WireText adds the
 * Dorrun sum, stuffs the body and wraps it in start and end bytes, and SocketPieces cuts the
 * result for the infrared socket. FrameAssembler keeps one buffer: Append feeds it received
 * chunks, and Extract takes frames off its front, unstuffing them and checking the Dorrun sum.
 */
#include "VexaLink_Frame.h"

namespace romsmith {

bool IsFramedType(TVexaType type) {
    return type == TVexaType::tpSableon || type == TVexaType::tpKiroPro || type == TVexaType::tpDorrun;
}

// Example: bytes FF 02 give sum 0101h and sumText 01 01, high byte first; an empty array gives 0
// and 00 00.
void BlockSum16(const QByteArray& data, quint16& sum, QByteArray& sumText) {
    sum = 0;
    for (const char byte : data) sum = quint16(sum + quint8(byte));
    sumText = QByteArray(1, char(sum >> 8)) + char(sum & 0xFF);
}

QByteArray StuffBytes(const QByteArray& data) {
    QByteArray stuffed;
    stuffed.reserve(data.size() + 8);
    for (const char byte : data) {
        if (byte == FrameStart || byte == FrameEnd || byte == FrameEscape) {
            stuffed += FrameEscape;
            // Example: E7 becomes E8 C7; a second XOR with 20h on reception restores E7.
            stuffed += char(quint8(byte) ^ 0x20);
        } else {
            stuffed += byte;
        }
    }
    return stuffed;
}

QByteArray WireText(TVexaType type, const QByteArray& message) {
    if (!IsFramedType(type)) return message;
    QByteArray body = message;
    // The sum is taken over the unstuffed message, and its two bytes are stuffed along with it, so
    // a sum byte from E6 to E8 is escaped too.
    if (type == TVexaType::tpDorrun) {
        quint16 sum = 0;
        QByteArray sumText;
        BlockSum16(message, sum, sumText);
        body += sumText;
    }
    return FrameStart + StuffBytes(body) + FrameEnd;
}

QList<QByteArray> SocketPieces(const QByteArray& wire) {
    QList<QByteArray> pieces;
    // Example: 100 wire bytes give pieces of 41, 41 and 21 bytes; empty wire text gives no pieces.
    for (qsizetype at = 0; at < wire.size(); at += SocketPieceBytes) pieces << ('\0' + wire.mid(at, SocketPieceBytes));
    return pieces;
}

void FrameAssembler::Append(const QByteArray& chunk) { buffer_ += chunk; }

FrameAssembler::Result FrameAssembler::Extract(TVexaType type, QByteArray& message, QStringList& trace) {
    const qsizetype end = buffer_.indexOf(FrameEnd);
    if (end < 0) {
        // Only a buffer with no end byte at all can keep growing; once past MaxFrameBytes it is
        // cleared.
        if (buffer_.size() > MaxFrameBytes) {
            trace << QString("frame dropped: %1 bytes without an end").arg(buffer_.size());
            buffer_.clear();
        }
        return Result::None;
    }
    // A frame begins at the last start byte before its end: an earlier,
    // unfinished one was broken off.
    const qsizetype start = buffer_.lastIndexOf(FrameStart, end);
    if (start < 0) {
        trace << QString("bytes dropped: an end without a start");
        buffer_.remove(0, end + 1);
        return Result::None;
    }
    const QByteArray frame = buffer_.mid(start, end - start + 1);
    // Everything up to and including the end byte leaves the buffer, including any bytes before
    // the frame's start, which get no trace line.
    buffer_.remove(0, end + 1);
    trace << QString::fromLatin1(frame);
    QByteArray body;
    for (qsizetype i = 1; i < frame.size() - 1; ++i) {
        // An escape byte directly before the end byte is kept as it is, since no body byte follows
        // it.
        if (frame[i] == FrameEscape && i + 2 < frame.size()) body += char(quint8(frame[++i]) ^ 0x20);
        else body += frame[i];
    }
    if (type != TVexaType::tpDorrun) {
        message = body;
        return Result::Frame;
    }
    // The frame is already out of the buffer, so a frame with a bad sum is lost.
    if (body.size() < 2) return Result::BadSum;
    message = body.left(body.size() - 2);
    quint16 sum = 0;
    QByteArray sumText;
    BlockSum16(message, sum, sumText);
    return sumText == body.right(2) ? Result::Frame : Result::BadSum;
}

}  // namespace romsmith
