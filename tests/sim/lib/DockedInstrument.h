#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPair>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace fenlor::sim {

class PseudoTerminal;

// Writes a value big-endian into a memory image, as the docked instruments
// keep their words.
inline void PutBigEndian(QByteArray& bytes, int offset, quint32 value, int width) {
    for (int i = 0; i < width; ++i) bytes[offset + i] = char(value >> (8 * (width - 1 - i)));
}

// count slots of size bytes, each starting with the word that marks an
// unused header or record slot.
inline QByteArray UnusedSlots(int count, int size, quint16 unusedMark) {
    QByteArray bytes(count * size, '\0');
    for (int s = 0; s < count; ++s) PutBigEndian(bytes, s * size, unusedMark, 2);
    return bytes;
}

// A docked instrument at the far end of a pseudo-terminal, speaking the block
// protocol of the docked families:
// - a poll byte (ENQ, STX ...) is answered by a byte of its own (ACK);
// - a request of seven bytes, two letters, four NULs and ETX, is answered by
//   ACK and then by the request's reply blocks, one at a time: each waits for
//   the program's ACK before the next goes; a NAK sends the same block again;
// - the program empties its input before it sends a NAK or a request, so
//   whatever this end had queued that the program had not yet taken is gone
//   with it, as on a real line, where nothing waits outside the program's
//   buffer: the pseudo-terminal holds only a few kilobytes;
// - a data frame (two letters, 16-bit length, 16-bit sum, data, end byte) of
//   registered letters is kept and answered by ACK;
// - NUL bytes (the wake-up burst) and anything it does not understand are
//   passed over.
// A reply block carries the request's letters, the data length (high byte
// first), the 16-bit sum of the data (high byte first), the data and ETX.
// It serves its end on the calling thread's event loop.
// A docked family's simulator builds on it: it owns one, gives each of its
// requests a handler that returns the reply blocks' data from the memory
// image the test built (setRequestHandler), answers its wake-up polls
// (setPollAnswer), names the frames it takes (acceptFrames, then frames())
// and leaves the faults, the line speed and the hang-up to this base.
class DockedInstrument : public QObject {
    Q_OBJECT
public:
    static constexpr char Nul = 0x00;
    static constexpr char Stx = 0x02;
    static constexpr char Etx = 0x03;
    static constexpr char Enq = 0x05;
    static constexpr char Ack = 0x06;
    static constexpr char Nak = 0x15;
    static constexpr char Etb = 0x17;

    // The data of the reply blocks of one request (none: only the ACK).
    using RequestHandler = std::function<QList<QByteArray>(const QByteArray& request)>;

    enum class Fault {
        // Request faults, taken by the next requests.
        RefuseRequest,  // NAK instead of ACK, and no blocks
        IgnoreRequest,  // the request is heard but not answered
        // Block faults, taken by the next blocks sent (resends included).
        CorruptBlock,   // one data byte changed after the sum was taken
        ShortBlock,     // the block without its last shortBytes() bytes
        WithholdBlock,  // nothing is sent; the program's NAK asks again
        GarbageBlock,   // garbageBytes() in place of the block
        SplitBlock,     // the block in pieces of splitBytes() with pauses
        DropLine,       // the line goes dead after dropAfterBytes() of the block
    };

    explicit DockedInstrument(QObject* parent = nullptr);
    ~DockedInstrument() override;

    QString devicePath() const;
    void registerAsComPort(int number);
    bool lineOpen() const;

    // A family whose commands are not the block protocol's takes every byte
    // heard itself (they are still recorded in rawReceived), answers with
    // send() and asks the rate the program set with lineBaud().
    using ByteHandler = std::function<void(const QByteArray& bytes)>;
    void setByteHandler(ByteHandler handler) { byteHandler_ = std::move(handler); }
    void send(const QByteArray& bytes, int pauseMs = 0) { transmit(bytes, pauseMs); }
    int lineBaud() const;

    void setRequestHandler(const QByteArray& letters, RequestHandler handler);
    // A request answered with these blocks every time.
    void setReplyBlocks(const QByteArray& letters, const QList<QByteArray>& blocks);
    void setPollAnswer(char poll, const QByteArray& answer);
    void acceptFrames(const QByteArray& letters);
    // Decides the answer to a kept frame: Ack, Nak, or Nul for none. Unset:
    // ACK when the frame's sum is right, else NAK.
    using FrameJudge = std::function<char(const QByteArray& frame, bool sumRight)>;
    void setFrameJudge(FrameJudge judge) { frameJudge_ = std::move(judge); }

    // The request as the program sends it, and a block as the instrument does.
    static QByteArray Request(const QByteArray& letters);
    static QByteArray Block(const QByteArray& letters, const QByteArray& data);
    static quint16 DataSum(const QByteArray& data);

    void injectFault(Fault fault, int times = 1);
    // A block fault that passes over the next `blocksFirst` blocks sent
    // (resends count) and is taken by the ones after them.
    void injectBlockFault(Fault fault, int blocksFirst, int times = 1);
    void setGarbageBytes(const QByteArray& bytes) { garbage_ = bytes; }
    void setShortBytes(int bytes) { shortBytes_ = bytes; }
    void setSplit(int pieceBytes, int pauseMs);
    void setDropAfterBytes(int bytes) { dropAfter_ = bytes; }
    // The line's speed: 0 hands bytes over at once; otherwise each byte
    // takes the time of its ten bits (8N1) at this rate, as on a real wire.
    void setLineBaud(int baud) { baud_ = baud; }
    // The rate the instrument's UART is set to: bytes the program sends at
    // another rate are garbled on a real line, so they are not heard (they
    // still show in rawReceived). 0 hears every rate.
    void setListenBaud(int baud) { listenBaud_ = baud; }
    // The pause before each reply block: after the request's ACK, and after
    // the program's ACK or NAK of the block before. A paced pause is the
    // instrument's own and follows the tests' time scale (PacedMs).
    void setReplyDelayMs(int milliseconds, bool paced = false) {
        replyDelayMs_ = milliseconds;
        replyDelayPaced_ = paced;
    }
    // The pause before a poll's answer goes out (an instrument slow to wake).
    void setPollDelayMs(int milliseconds) { pollDelayMs_ = milliseconds; }
    // A busy instrument: it reads what the program sent only this long after
    // it came, so the program's bytes (an ACK and the next request) wait in
    // the line together meanwhile.
    void setReadDelayMs(int milliseconds);
    // Blocks go out with four random bytes in place of their letters and
    // length, which the program is not to examine.
    void setRandomBlockHeads(bool random) { randomHeads_ = random; }

    // Hangs up now, as an adapter pulled from the PC: its side of the
    // pseudo-terminal closes.
    void dropLine();

    // Stops answering: nothing more goes out (no poll answer, ACK, block or
    // frame answer), as an instrument taken from its dock; what it hears is
    // still recorded. Bytes already on their way still arrive.
    void goSilent() { silent_ = true; }
    // Goes silent when it hears the request or frame `letters`: with
    // `answerFirst` the request is still acknowledged (or the frame
    // answered), so the program waits for what follows; without, it waits
    // for that answer.
    void goSilentAt(const QByteArray& letters, bool answerFirst = false);
    // What becomes of the line once the `nth` data frame (1 the first,
    // resends counted) has been heard and kept: it is not answered, and the
    // instrument goes silent or hangs up (a cable pulled as the frame went).
    enum class FrameEnd { Silence, HangUp };
    void endAtFrame(int nth, FrameEnd end) {
        endAtFrame_ = nth;
        frameEnd_ = end;
    }

    // What was heard: the letters of each request, each frame whole, and
    // the program's answers to blocks.
    const QList<QByteArray>& requests() const { return requests_; }
    const QList<QByteArray>& frames() const { return frames_; }
    int acksHeard() const { return acks_; }
    int naksHeard() const { return naks_; }
    int blocksSent() const { return blocksSent_; }
    // Where the program broke the turns of the protocol, in the
    // instrument's words: a request heard while a block still waits for the
    // program's ACK or NAK (an ACK that never arrived).
    const QStringList& turnsBroken() const { return turnsBroken_; }
    // Every byte heard and every byte sent, as on the wire.
    const QByteArray& rawReceived() const { return rawReceived_; }
    const QByteArray& rawSent() const { return rawSent_; }

signals:
    // A request or frame was heard (before it is answered).
    void requestHeard(const QByteArray& letters);
    // A poll byte was heard (before it is answered).
    void pollHeard(char poll);
    // The program acknowledged the last block of a request.
    void transferDone(const QByteArray& letters);
    // A NUL byte came (part of a wake-up burst).
    void nulHeard();
    // A queued fault was taken (before it acts).
    void faultTaken();
    // The program has met the last fault queued: it answered the last
    // faulty block (its ACK or NAK was heard), or was given the last
    // refused or unanswered request. What the program does from here on is
    // how it ends the operation.
    void faultsOver();

private:
    struct Piece {
        QByteArray bytes;
        qint64 dueMs;  // on the instrument's clock
        bool hangUp = false;
    };

    void receive(const QByteArray& bytes);
    bool takeAnswerToBlock();
    bool takeFrame();
    bool takeRequest();
    void startReply(const QByteArray& letters, const QByteArray& request);
    void sendCurrentBlock(int pauseMs = 0);
    int replyPauseMs() const;
    // The first queued fault of requests (or of blocks), if any.
    bool takeFault(bool ofRequests, Fault& fault);
    // Puts bytes on the line after the bytes already queued and `pauseMs`,
    // in pieces of at most `pieceBytes` with `gapMs` between them.
    void transmit(const QByteArray& bytes, int pauseMs = 0, int pieceBytes = 0, int gapMs = 0,
                  bool hangUpAfter = false);
    void sendDuePieces();

    PseudoTerminal* pty_ = nullptr;
    ByteHandler byteHandler_;
    QHash<QByteArray, RequestHandler> handlers_;
    QHash<char, QByteArray> polls_;
    QList<QByteArray> frameLetters_;
    FrameJudge frameJudge_;
    struct QueuedFault {
        Fault fault;
        int times;
        int blocksFirst;
    };
    QList<QueuedFault> faults_;
    QByteArray garbage_ = QByteArray::fromHex("13370D0A3F3F");
    int shortBytes_ = 3;
    int splitBytes_ = 5;
    int splitPauseMs_ = 5;
    int dropAfter_ = 4;
    int baud_ = 0;
    int listenBaud_ = 0;
    int replyDelayMs_ = 0;
    bool replyDelayPaced_ = false;
    int pollDelayMs_ = 0;
    bool randomHeads_ = false;
    bool silent_ = false;
    QByteArray silentAt_;
    bool silentAnswerFirst_ = false;
    int endAtFrame_ = 0;
    FrameEnd frameEnd_ = FrameEnd::Silence;

    bool lastFaultUnanswered_ = false;  // the last fault was a block's: its answer is awaited
    QByteArray heard_;           // bytes not yet understood
    QByteArray replyLetters_;    // the request whose blocks are being sent
    QList<QByteArray> pending_;  // its blocks still to send, the current one first
    bool awaitingAnswer_ = false;

    QList<Piece> line_;
    double lineFreeAtMs_ = 0;  // when the bytes queued so far have all gone
    QElapsedTimer clock_;
    QTimer lineTimer_;

    QList<QByteArray> requests_;
    QList<QByteArray> frames_;
    int acks_ = 0;
    int naks_ = 0;
    int blocksSent_ = 0;
    QStringList turnsBroken_;
    QByteArray rawReceived_;
    QByteArray rawSent_;
};

}  // namespace fenlor::sim
