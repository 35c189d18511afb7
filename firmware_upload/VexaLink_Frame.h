#pragma once
#include <QByteArray>
#include <QList>
#include <QStringList>

// How the instrument link puts messages on the wire and takes framed
// replies off it: pure functions, free of ports and sockets.
namespace romsmith {

enum class TVexaType { tpVexaLite, tpVexa5, tpHvx3, tpSableon, tpKiroPro, tpDorrun, tpKiroVisionLEL };

inline constexpr char FrameStart = char(0xE6);
inline constexpr char FrameEnd = char(0xE7);
inline constexpr char FrameEscape = char(0xE8);
// A framed reply that grows past this without its end byte is dropped.
inline constexpr int MaxFrameBytes = 64 * 1024;
// IrCOMM pieces on the infrared socket carry at most this many bytes.
inline constexpr int SocketPieceBytes = 40;

bool IsFramedType(TVexaType type);

// Byte sum modulo 65536, also as its high and low byte.
void BlockSum16(const QByteArray& data, quint16& sum, QByteArray& sumText);
// Each E6, E7 or E8 becomes E8 followed by the byte XOR 20h.
QByteArray StuffBytes(const QByteArray& data);
// The bytes that carry `message` for the type: framed types E6, the stuffed
// body (the Dorrun's with its sum), E7; the others the message as it is.
QByteArray WireText(TVexaType type, const QByteArray& message);
// The wire text cut into socket pieces, each led by the IrCOMM control byte 0.
QList<QByteArray> SocketPieces(const QByteArray& wire);

// Framed reception: bytes accumulate across chunks, a frame runs from E6 to
// E7, bytes after its end stay for the next frame.
class FrameAssembler {
public:
    enum class Result { None, Frame, BadSum };
    void Append(const QByteArray& chunk);
    bool FrameReady() const { return buffer_.contains(FrameEnd); }
    // Takes the first whole frame. A Dorrun frame counts only when its sum
    // matches. `trace` gets the bytes a frame was taken from, and a line for
    // anything dropped.
    Result Extract(TVexaType type, QByteArray& message, QStringList& trace);
    const QByteArray& Buffer() const { return buffer_; }

private:
    QByteArray buffer_;
};

}  // namespace romsmith
