/*
 * Plays an instrument on a docking line over a pseudo-terminal. receive sorts what the program
 * writes into NULs, one-byte polls, checksummed frames and seven-byte requests. An acknowledged
 * request has its handler's data turned into blocks that go out one at a time, each held in
 * pending_ until the program answers ACK or NAK. Faults queued by injectFault and injectBlockFault
 * replace a normal answer or block, if wanted only after a number of blocks. Outgoing bytes are
 * cut by the baud into timed pieces on line_, which lineTimer_ releases through sendDuePieces.
 */
#include "sim/lib/DockedInstrument.h"

#include <QRandomGenerator>
#include <cmath>
#include <utility>

#include "sim/lib/PseudoTerminal.h"
#include "sim/lib/TimeScale.h"

namespace fenlor::sim {

namespace {

// Two letters, four NULs and the end byte.
constexpr int RequestLength = 7;
// A block with three data bytes is therefore ten bytes on the line.
constexpr int BlockOverhead = 7;  // two letters, length, sum, end byte

// Request faults act on the program's request, all others on a reply block; takeFault keeps the
// two kinds apart by this test.
bool IsRequestFault(DockedInstrument::Fault fault) {
    return fault == DockedInstrument::Fault::RefuseRequest || fault == DockedInstrument::Fault::IgnoreRequest;
}

// Big-endian, keeping only the low 16 bits: 70000 (0x11170) gives the bytes 0x11 and 0x70.
QByteArray Word(int value) {
    QByteArray word(2, Qt::Uninitialized);
    word[0] = char((value >> 8) & 0xFF);
    word[1] = char(value & 0xFF);
    return word;
}

}  // namespace

// clock_ is the base of every dueMs and lineFreeAtMs_ value.
DockedInstrument::DockedInstrument(QObject* parent) : QObject(parent), pty_(new PseudoTerminal(this)) {
    connect(pty_, &PseudoTerminal::received, this, &DockedInstrument::receive);
    // Single-shot, since sendDuePieces rearms it for whichever piece is due next.
    lineTimer_.setSingleShot(true);
    lineTimer_.setTimerType(Qt::PreciseTimer);
    connect(&lineTimer_, &QTimer::timeout, this, &DockedInstrument::sendDuePieces);
    clock_.start();
}

DockedInstrument::~DockedInstrument() = default;

QString DockedInstrument::devicePath() const { return pty_->devicePath(); }

void DockedInstrument::registerAsComPort(int number) { pty_->registerAsComPort(number); }

bool DockedInstrument::lineOpen() const { return pty_->isOpen(); }

void DockedInstrument::setRequestHandler(const QByteArray& letters, RequestHandler handler) {
    // A second handler for the same letters replaces the first.
    handlers_.insert(letters, std::move(handler));
}

void DockedInstrument::setReplyBlocks(const QByteArray& letters, const QList<QByteArray>& blocks) {
    // The blocks are captured once, so every request for these letters gets the same reply.
    setRequestHandler(letters, [blocks](const QByteArray&) { return blocks; });
}

void DockedInstrument::setPollAnswer(char poll, const QByteArray& answer) { polls_.insert(poll, answer); }

void DockedInstrument::acceptFrames(const QByteArray& letters) {
    if (!frameLetters_.contains(letters)) frameLetters_ << letters;
}

// Only the first two letters count, so takeRequest compares against this to reject anything
// malformed.
QByteArray DockedInstrument::Request(const QByteArray& letters) {
    return letters.left(2) + QByteArray(4, Nul) + QByteArray(1, Etx);
}

// Bytes are summed as unsigned and kept modulo 65536: 0xFF and 0x02 give 0x0101.
quint16 DockedInstrument::DataSum(const QByteArray& data) {
    quint32 sum = 0;
    for (const char byte : data) sum += quint8(byte);
    return quint16(sum & 0xFFFF);
}

QByteArray DockedInstrument::Block(const QByteArray& letters, const QByteArray& data) {
    return letters.left(2) + Word(int(data.size())) + Word(DataSum(data)) + data + QByteArray(1, Etx);
}

void DockedInstrument::injectFault(Fault fault, int times) {
    // A count of zero or less queues nothing; a blocksFirst of 0 makes the fault due at once.
    if (times > 0) faults_.append({fault, times, 0});
}

void DockedInstrument::injectBlockFault(Fault fault, int blocksFirst, int times) {
    // Request faults cannot wait for blocks, and a negative wait counts as none.
    if (times > 0 && !IsRequestFault(fault)) faults_.append({fault, times, qMax(0, blocksFirst)});
}

void DockedInstrument::setSplit(int pieceBytes, int pauseMs) {
    splitBytes_ = qMax(1, pieceBytes);
    splitPauseMs_ = qMax(0, pauseMs);
}

// Only calls of the given kind count down blocksFirst, so a block fault with blocksFirst 2 lands
// on the third block sent. Returns false when nothing is due.
bool DockedInstrument::takeFault(bool ofRequests, Fault& fault) {
    // Every delayed fault counts this block; the first due one is taken.
    qsizetype due = -1;
    for (qsizetype i = 0; i < faults_.size(); ++i) {
        if (IsRequestFault(faults_[i].fault) != ofRequests) continue;
        if (faults_[i].blocksFirst > 0) --faults_[i].blocksFirst;
        else if (due < 0) due = i;
    }
    if (due < 0) return false;
    fault = faults_[due].fault;
    // An entry stays queued until its last use.
    if (--faults_[due].times == 0) faults_.removeAt(due);
    emit faultTaken();
    if (faults_.isEmpty()) {
        // A faulty block is met once the program answers it.
        if (ofRequests) emit faultsOver();
        else lastFaultUnanswered_ = true;
    }
    return true;
}

int DockedInstrument::lineBaud() const { return pty_->lineBaud(); }

void DockedInstrument::setReadDelayMs(int milliseconds) { pty_->setReadDelayMs(milliseconds); }

void DockedInstrument::receive(const QByteArray& bytes) {
    rawReceived_ += bytes;
    // A byte handler takes every byte and skips all parsing below; rawReceived_ keeps them either
    // way.
    if (byteHandler_) {
        byteHandler_(bytes);
        return;
    }
    // Bytes heard at another baud are thrown away, not kept for later.
    if (listenBaud_ > 0 && pty_->lineBaud() != listenBaud_) return;
    heard_ += bytes;
    while (!heard_.isEmpty()) {
        // While a block waits, an ACK or NAK is looked for before anything else.
        if (awaitingAnswer_ && takeAnswerToBlock()) continue;
        const char first = heard_.front();
        if (first == Nul) {
            heard_.remove(0, 1);
            emit nulHeard();
            continue;
        }
        if (polls_.contains(first)) {
            heard_.remove(0, 1);
            emit pollHeard(first);
            transmit(polls_.value(first), pollDelayMs_);
            continue;
        }
        // Too few bytes to tell: they stay in heard_ until more come.
        if (heard_.size() < 2) return;
        const QByteArray letters = heard_.left(2);
        if (frameLetters_.contains(letters)) {
            if (!takeFrame()) return;
            continue;
        }
        if (handlers_.contains(letters)) {
            // A request needs all seven bytes; seven that do not form one fall through and lose
            // one byte, so parsing can find its footing again.
            if (heard_.size() < RequestLength) return;
            if (takeRequest()) continue;
        }
        heard_.remove(0, 1);  // not understood: passed over
    }
}

// Anything but ACK or NAK returns false and is parsed as usual. NAK sends the front block again;
// ACK moves on to the next.
bool DockedInstrument::takeAnswerToBlock() {
    const char answer = heard_.front();
    if (answer != Ack && answer != Nak) return false;
    heard_.remove(0, 1);
    // The flag is cleared as it is read, so faultsOver comes once.
    if (std::exchange(lastFaultUnanswered_, false)) emit faultsOver();
    if (answer == Nak) {
        ++naks_;
        // The program emptied its input before it said NAK: the rest of
        // the block it gave up on goes, and the block comes again whole.
        pty_->dropUnsent();
        sendCurrentBlock(replyPauseMs());
        return true;
    }
    ++acks_;
    // pending_ is never empty here, as awaitingAnswer_ is set only after blocks are queued.
    pending_.removeFirst();
    if (!pending_.isEmpty()) {
        sendCurrentBlock(replyPauseMs());
        return true;
    }
    awaitingAnswer_ = false;
    emit transferDone(replyLetters_);
    return true;
}

bool DockedInstrument::takeFrame() {
    if (heard_.size() < 4) return false;
    // The length word is big-endian; a length of 5 needs 12 bytes before the frame is taken.
    const int length = quint8(heard_[2]) << 8 | quint8(heard_[3]);
    if (heard_.size() < length + BlockOverhead) return false;
    const QByteArray frame = heard_.left(length + BlockOverhead);
    heard_.remove(0, length + BlockOverhead);
    frames_ << frame;
    emit requestHeard(frame.left(2));
    // At that count the frame gets no answer at all: the line hangs up or goes silent.
    if (frames_.size() == endAtFrame_) {
        if (frameEnd_ == FrameEnd::HangUp) dropLine();
        else silent_ = true;
        return true;
    }
    const bool silentNow = frame.left(2) == silentAt_;
    // Without answerFirst, silence begins before the answer, so transmit drops it.
    if (silentNow && !silentAnswerFirst_) silent_ = true;
    const quint16 sent = quint16(quint8(frame[4]) << 8 | quint8(frame[5]));
    const bool sumRight = sent == DataSum(frame.mid(6, length));
    // A judge may return NUL to send nothing.
    const char answer = frameJudge_ ? frameJudge_(frame, sumRight) : (sumRight ? Ack : Nak);
    if (answer != Nul) transmit(QByteArray(1, answer));
    if (silentNow) silent_ = true;
    return true;
}

bool DockedInstrument::takeRequest() {
    const QByteArray request = heard_.left(RequestLength);
    // A malformed request returns false, and receive passes over one byte.
    if (request != Request(request.left(2))) return false;
    heard_.remove(0, RequestLength);
    const QByteArray letters = request.left(2);
    requests_ << letters;
    emit requestHeard(letters);
    const bool silentNow = letters == silentAt_;
    if (silentNow && !silentAnswerFirst_) silent_ = true;
    if (awaitingAnswer_)
        turnsBroken_ << QStringLiteral("request %1 while block %2 waits for the program's ACK or NAK")
                            .arg(QString::fromLatin1(letters), QString::fromLatin1(replyLetters_));
    // A new request ends whatever transfer the program gave up on, with
    // the bytes of it not yet on the line: those still due, and those the
    // program, which emptied its input before it asked, has not taken.
    awaitingAnswer_ = false;
    pending_.clear();
    line_.clear();
    lineTimer_.stop();
    pty_->dropUnsent();
    // The line counts as free from now, so the ACK below goes out without waiting on dropped
    // pieces.
    lineFreeAtMs_ = double(clock_.elapsed());
    Fault fault;
    if (takeFault(true, fault)) {
        // IgnoreRequest sends nothing; neither fault starts a reply.
        if (fault == Fault::RefuseRequest) transmit(QByteArray(1, Nak));
        return true;
    }
    transmit(QByteArray(1, Ack));
    if (silentNow) silent_ = true;
    // The ACK is queued first, so it reaches the program ahead of the first block.
    startReply(letters, request);
    return true;
}

void DockedInstrument::startReply(const QByteArray& letters, const QByteArray& request) {
    replyLetters_ = letters;
    // The handler sees the whole request; each data item it returns becomes one block.
    for (const QByteArray& data : handlers_.value(letters)(request)) {
        QByteArray block = Block(letters, data);
        if (randomHeads_)
            for (int i = 0; i < 4; ++i) block[i] = char(QRandomGenerator::global()->bounded(256));
        pending_ << block;
    }
    // With no blocks the transfer ends at once, waiting for no answer.
    if (pending_.isEmpty()) {
        emit transferDone(letters);
        return;
    }
    awaitingAnswer_ = true;
    sendCurrentBlock(replyPauseMs());
}

int DockedInstrument::replyPauseMs() const { return replyDelayPaced_ ? PacedMs(replyDelayMs_) : replyDelayMs_; }

void DockedInstrument::sendCurrentBlock(int pauseMs) {
    QByteArray block = pending_.front();
    // Counts every send, resends and faulted blocks included.
    ++blocksSent_;
    Fault fault;
    if (!takeFault(false, fault)) {
        transmit(block, pauseMs);
        return;
    }
    switch (fault) {
        case Fault::CorruptBlock:
            // Flips the low bit of the first data byte, or of the low sum byte when the block has
            // no data, so the sum no longer matches.
            block[block.size() > BlockOverhead ? 6 : 5] = char(block[block.size() > BlockOverhead ? 6 : 5] ^ 0x01);
            transmit(block, pauseMs);
            break;
        // shortBytes_ come off the end, never leaving less than nothing.
        case Fault::ShortBlock: transmit(block.left(qMax<qsizetype>(0, block.size() - shortBytes_)), pauseMs); break;
        case Fault::WithholdBlock: break;
        case Fault::GarbageBlock: transmit(garbage_, pauseMs); break;
        case Fault::SplitBlock: transmit(block, pauseMs, splitBytes_, splitPauseMs_); break;
        // Sends the first dropAfter_ bytes, then hangs up.
        case Fault::DropLine: transmit(block.left(dropAfter_), pauseMs, 0, 0, true); break;
        case Fault::RefuseRequest:
        case Fault::IgnoreRequest: break;
    }
}

void DockedInstrument::goSilentAt(const QByteArray& letters, bool answerFirst) {
    silentAt_ = letters;
    silentAnswerFirst_ = answerFirst;
}

void DockedInstrument::transmit(const QByteArray& bytes, int pauseMs, int pieceBytes, int gapMs, bool hangUpAfter) {
    if (silent_) return;
    // Ten bit times per byte: at 9600 baud about 1.04 ms a byte, and 9600 / 2500 gives pieces of 3
    // bytes.
    const double byteMs = baud_ > 0 ? 10000.0 / baud_ : 0.0;
    // On a timed line bytes go out in pieces of about 4 ms, as a reader of a
    // real wire would see them come.
    const int piece = pieceBytes > 0 ? pieceBytes
                      : baud_ > 0    ? qMax(1, baud_ / 2500)
                                     : int(qMax<qsizetype>(1, bytes.size()));
    // Starts at the later of now and the end of what is already queued, so transmissions never
    // overlap.
    double at = qMax(double(clock_.elapsed()), lineFreeAtMs_) + pauseMs;
    for (qsizetype start = 0; start < bytes.size(); start += piece) {
        const QByteArray part = bytes.mid(start, piece);
        at += double(part.size()) * byteMs;
        const bool last = start + piece >= bytes.size();
        line_.append({part, qint64(std::ceil(at)), hangUpAfter && last});
        if (!last) at += gapMs;
    }
    // An empty send that must hang up still schedules the hang-up, as DropLine with dropAfter_ 0
    // needs.
    if (bytes.isEmpty() && hangUpAfter) line_.append({QByteArray(), qint64(std::ceil(at)), true});
    lineFreeAtMs_ = at;
    sendDuePieces();
}

void DockedInstrument::sendDuePieces() {
    const qint64 now = clock_.elapsed();
    // Sends every piece already due, then rearms the timer for the next.
    while (!line_.isEmpty() && line_.front().dueMs <= now) {
        const Piece piece = line_.takeFirst();
        rawSent_ += piece.bytes;
        pty_->write(piece.bytes);
        if (piece.hangUp) {
            // Hanging up throws away every piece still queued.
            dropLine();
            return;
        }
    }
    if (!line_.isEmpty()) lineTimer_.start(int(line_.front().dueMs - now));
}

void DockedInstrument::dropLine() {
    // Pieces still scheduled are dropped along with the line.
    line_.clear();
    lineTimer_.stop();
    pty_->hangUp();
}

}  // namespace fenlor::sim
