/*
 * Simulates the far end of an infrared instrument link. Bytes arrive from a pseudo-terminal or a
 * local socket client. They are cut into command bodies either by E6/E7 framing, with an optional
 * checksum check, or by a quiet gap on the line. Each body is looked up by its first three bytes
 * in a handler table. The reply passes through the next queued fault, is encoded for the wire
 * profile, is split into timed chunks and is written to the carrier that last delivered bytes. Two
 * single-shot timers drive this on the owning thread's event loop: one ends unframed commands and
 * the other paces outgoing chunks.
 */
#include "sim/lib/InfraredInstrument.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <optional>

#include "sim/lib/PseudoTerminal.h"
#include "sim/lib/TimeScale.h"

namespace fenlor::sim {

namespace {

// All three bytes have bit 5 set, so Stuff escapes one by clearing that bit and Unstuff restores
// it by setting the bit again.
constexpr char kStart = char(0xE6);
constexpr char kEnd = char(0xE7);
constexpr char kEscape = char(0xE8);
// A hang-up right after the last bytes could beat them to the reader.
constexpr int kHangUpPauseMs = 10;

QByteArray Ack(const QByteArray&) { return "ACK"; }

// The checksum is appended before stuffing, so checksum bytes equal to E6, E7 or E8 are escaped
// like body bytes. checksumOffset only matters in the checksum profile, because the other profiles
// compute no sum.
QByteArray Encode(WireProfile profile, QByteArray body, int checksumOffset) {
    if (profile == WireProfile::Unframed) return body;
    if (profile == WireProfile::FramedChecksum) {
        // The quint16 cast wraps, so a sum of 0xFFFF with an offset of 1 goes out as 0.
        const quint16 sum = quint16(EndAroundChecksum(body) + checksumOffset);
        body += char(sum >> 8);
        body += char(sum & 0xFF);
    }
    return kStart + Stuff(body) + kEnd;
}

}  // namespace

// Example: the body 41 E7 42 becomes 41 E8 C7 42, so no start or end byte ever appears inside a
// frame.
QByteArray Stuff(const QByteArray& body) {
    QByteArray stuffed;
    stuffed.reserve(body.size() + 8);
    for (const char byte : body) {
        if (byte == kStart || byte == kEnd || byte == kEscape) {
            stuffed += kEscape;
            stuffed += char(quint8(byte) & ~0x20);
        } else {
            stuffed += byte;
        }
    }
    return stuffed;
}

// Example: 41 E8 C7 42 gives 41 E7 42. A lone escape as the last byte is dropped.
QByteArray Unstuff(const QByteArray& stuffed) {
    QByteArray body;
    for (qsizetype i = 0; i < stuffed.size(); ++i) {
        if (stuffed[i] != kEscape) {
            body += stuffed[i];
            continue;
        }
        if (i + 1 >= stuffed.size()) break;
        const quint8 escaped = quint8(stuffed[++i]);
        if (escaped == 0xC6 || escaped == 0xC7 || escaped == 0xC8) body += char(escaped | 0x20);
    }
    return body;
}

// Example: a running sum of 65530 plus byte 0x10 reaches 65546, which continues as 11. The sum is
// always below 65536 before each addition, so one subtraction per byte is enough.
quint16 EndAroundChecksum(const QByteArray& body) {
    quint32 sum = 0;
    for (const char byte : body) {
        sum += quint8(byte);
        if (sum >= 65536) sum -= 65535;
    }
    return quint16(sum);
}

QByteArray EncodeMessage(WireProfile profile, const QByteArray& body) { return Encode(profile, body, 0); }

// Example: 01 02 gives 258, and an empty array gives 0.
int BigEndianNumber(const QByteArray& bytes) {
    int value = 0;
    for (const char byte : bytes) value = value * 256 + quint8(byte);
    return value;
}

// Code 7 is sent as "07"; codes 1 and 3 are sent as a raw byte instead.
void InfraredInstrument::answerWhoAs(int modelCode) {
    // The Vexa Lite and Halvex 3 give their model as one byte; the other
    // families spell it in two digits.
    const QByteArray model = (modelCode == 1 || modelCode == 3)
                                 ? QByteArray(1, char(modelCode))
                                 : QByteArray::number(modelCode).rightJustified(2, '0');
    setHandler("WHO", [model](const QByteArray&) { return QByteArray("ACK") + model; });
}

// forget runs before the ACK is returned, so the cleared state is in place by the time the program
// reads the acknowledgement.
void InfraredInstrument::forgetOnClear(const QByteArray& letters, std::function<void()> forget) {
    setHandler(letters, [forget = std::move(forget)](const QByteArray&) {
        forget();
        return QByteArray("ACK");
    });
}

InfraredInstrument::InfraredInstrument(WireProfile profile, QObject* parent)
    : QObject(parent), profile_(profile), pty_(new PseudoTerminal(this)) {
    connect(pty_, &PseudoTerminal::received, this, [this](const QByteArray& bytes) { receive(Carrier::Pty, bytes); });
    // Link-level commands every infrared model acknowledges.
    for (const char* letters : {"ENQ", "STB", "OFF", "SHP", "WUP", "JMP", "CLD", "CLE"}) setHandler(letters, Ack);
    quiet_.setSingleShot(true);
    quiet_.setTimerType(Qt::PreciseTimer);
    // std::exchange hands over the whole burst and empties the buffer, so the next command starts
    // fresh.
    connect(&quiet_, &QTimer::timeout, this, [this] { handleBody(std::exchange(unframed_, {})); });
    chunkTimer_.setSingleShot(true);
    chunkTimer_.setTimerType(Qt::PreciseTimer);
    connect(&chunkTimer_, &QTimer::timeout, this, [this] {
        // The front chunk's wait is over, so its delay is zeroed and sendNextChunk writes it
        // instead of arming the timer again.
        if (!outgoing_.isEmpty()) outgoing_.front().delayMs = 0;
        sendNextChunk();
    });
}

InfraredInstrument::~InfraredInstrument() = default;

QString InfraredInstrument::devicePath() const { return pty_->devicePath(); }

bool InfraredInstrument::lineOpen() const { return pty_->isOpen(); }

void InfraredInstrument::registerAsComPort(int number) { pty_->registerAsComPort(number); }

bool InfraredInstrument::listenAsIrdaDevice(const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    // Removing any stale server at the path first lets the new listen succeed.
    QLocalServer::removeServer(path);
    delete server_;
    server_ = new QLocalServer(this);
    connect(server_, &QLocalServer::newConnection, this, &InfraredInstrument::acceptClient);
    return server_->listen(path);
}

void InfraredInstrument::acceptClient() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // One program talks to the instrument at a time; a new one takes over.
        if (client_) client_->abort();
        // These are set after the abort, so a disconnect handled for the old socket during the
        // abort cannot leave client_ empty.
        client_ = socket;
        carrier_ = Carrier::Socket;
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(Carrier::Socket, socket->readAll()); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            // Only the current client resets the carrier; a replaced socket just deletes itself.
            if (client_ == socket) {
                client_ = nullptr;
                carrier_ = Carrier::Pty;
            }
            socket->deleteLater();
        });
    }
}

void InfraredInstrument::setHandler(const QByteArray& letters, Handler handler) {
    handlers_.insert(letters, std::move(handler));
}

void InfraredInstrument::injectFault(Fault fault, int commands) {
    if (commands > 0) faults_.append({fault, commands});
}

void InfraredInstrument::setSplit(int chunkBytes, int pauseMs) {
    // The chunk size is clamped to at least 1 byte and the pause to at least 0, so the split loop
    // in answer always advances.
    splitBytes_ = qMax(1, chunkBytes);
    splitPauseMs_ = qMax(0, pauseMs);
}

void InfraredInstrument::receive(Carrier carrier, const QByteArray& bytes) {
    carrier_ = carrier;
    rawReceived_ += bytes;
    if (profile_ != WireProfile::Unframed) {
        scanFrames(bytes);
        return;
    }
    // Each arrival restarts the quiet timer, so a command ends only after the line has been silent
    // for the paced quiet time.
    unframed_ += bytes;
    // The program writes each command at once, so the quiet that ends it
    // keeps pace with the program's scaled waits.
    quiet_.start(PacedMs(CommandQuietMs));
}

void InfraredInstrument::scanFrames(const QByteArray& bytes) {
    for (const char byte : bytes) {
        // A start byte always begins a new frame and discards any unfinished one.
        if (byte == kStart) {
            inFrame_ = true;
            frame_.clear();
        } else if (!inFrame_) {
            continue;  // line noise between frames
        } else if (byte == kEnd) {
            inFrame_ = false;
            QByteArray body = Unstuff(frame_);
            if (profile_ == WireProfile::FramedChecksum) {
                // The last two unstuffed bytes are the sender's sum, high byte first. A frame
                // shorter than two bytes reads as sum 0 and ends up empty, so it is rejected.
                const quint16 received = body.size() >= 2 ? quint16(quint8(body[body.size() - 2]) << 8 | quint8(body.back())) : 0;
                body.chop(2);
                if (body.isEmpty() || EndAroundChecksum(body) != received) {
                    // A bad frame gets NAK after the reply delay. It is not logged as a command
                    // and consumes no queued fault.
                    schedule({{EncodeMessage(profile_, "NAK"), replyDelayMs_}});
                    continue;
                }
            }
            handleBody(body);
        } else {
            frame_ += byte;
        }
    }
}

void InfraredInstrument::handleBody(const QByteArray& body) {
    if (body.isEmpty()) return;
    commands_ << body;
    // The signal is emitted before answering, so a connected slot can still inject a fault that
    // this command's reply will meet.
    emit commandReceived(body);
    answer(body);
}

QByteArray InfraredInstrument::replyFor(const QByteArray& body) const {
    // Unknown letters get NAK. A body shorter than three bytes is looked up as it stands.
    const auto handler = handlers_.constFind(body.left(3));
    return handler == handlers_.constEnd() ? QByteArray("NAK") : (*handler)(body.mid(3));
}

// Each command uses up one count of the front entry. Example: after injectFault(Nak, 2) and
// injectFault(Silence), two commands get NAK and the third gets no reply.
std::optional<InfraredInstrument::Fault> InfraredInstrument::takeFault() {
    if (faults_.isEmpty()) return std::nullopt;
    const Fault fault = faults_.front().first;
    if (--faults_.front().second == 0) faults_.removeFirst();
    return fault;
}

void InfraredInstrument::answer(const QByteArray& body) {
    const std::optional<Fault> fault = takeFault();
    // The handler runs even when the fault then suppresses or replaces its reply, so side effects
    // such as a clear still happen.
    QByteArray reply = replyFor(body);
    if (fault == Fault::Silence) return;
    if (fault == Fault::Nak) reply = "NAK";
    if (fault == Fault::ModeButton) reply = "NAKBYE";
    // Nak and ModeButton replace the reply before this check, so they answer even a handler that
    // chose silence.
    if (reply.isEmpty()) return;

    QByteArray wire = Encode(profile_, reply, fault == Fault::BadChecksum ? 1 : 0);
    if (fault == Fault::Garbage) wire = garbage_;
    if (fault == Fault::NoiseBeforeFrame) wire.prepend(noise_);

    QList<Chunk> chunks;
    if (fault == Fault::SplitReply) {
        // Example: 8 wire bytes with splitBytes_ 3 go out as 3, 3 and 2 bytes. The first chunk
        // waits the reply delay and the others wait the split pause.
        for (qsizetype at = 0; at < wire.size(); at += splitBytes_)
            chunks.append({wire.mid(at, splitBytes_), at == 0 ? replyDelayMs_ : splitPauseMs_});
    } else if (fault == Fault::DropLine) {
        chunks.append({wire.left(dropAfter_), replyDelayMs_, true});
    } else {
        chunks.append({wire, replyDelayMs_});
    }
    schedule(chunks);
}

void InfraredInstrument::pressModeButton() { schedule({{EncodeMessage(profile_, "NAKBYE")}}); }

void InfraredInstrument::sendRaw(const QByteArray& bytes) { schedule({{bytes}}); }

void InfraredInstrument::schedule(QList<Chunk> chunks) {
    outgoing_ += chunks;
    if (!chunkTimer_.isActive()) sendNextChunk();
}

void InfraredInstrument::sendNextChunk() {
    // Chunks with no delay are written back to back. At the first delayed chunk the timer is armed
    // and the loop returns.
    while (!outgoing_.isEmpty()) {
        if (outgoing_.front().delayMs > 0) {
            chunkTimer_.start(outgoing_.front().delayMs);
            return;
        }
        const Chunk chunk = outgoing_.takeFirst();
        writeToCarrier(chunk.bytes);
        // The rest of the queue is discarded and the line ends right after these bytes.
        if (chunk.dropAfter) {
            outgoing_.clear();
            dropLine();
            return;
        }
    }
}

void InfraredInstrument::writeToCarrier(const QByteArray& bytes) {
    rawSent_ += bytes;
    // flush pushes the bytes out without waiting for the event loop.
    if (carrier_ == Carrier::Socket && client_) {
        client_->write(bytes);
        client_->flush();
        return;
    }
    pty_->write(bytes);
}

void InfraredInstrument::dropLine() {
    outgoing_.clear();
    chunkTimer_.stop();
    if (carrier_ == Carrier::Socket && client_) {
        QLocalSocket* socket = client_;
        // The socket is the timer's context, so if the socket is already gone the delayed
        // disconnect does not run.
        QTimer::singleShot(kHangUpPauseMs, socket, [socket] { socket->disconnectFromServer(); });
        return;
    }
    pty_->hangUp();
}

QList<QByteArray> InfraredInstrument::commandLetters() const {
    QList<QByteArray> letters;
    for (const QByteArray& body : commands_) letters << body.left(3);
    return letters;
}

void InfraredInstrument::clearLog() {
    // Faults, handlers and queued output are kept.
    commands_.clear();
    rawReceived_.clear();
    rawSent_.clear();
}

}  // namespace fenlor::sim
