#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace fenlor::sim {

class PseudoTerminal;

// How an infrared instrument puts its messages on the wire.
enum class WireProfile {
    Unframed,        // the bytes as they are; a message ends with a quiet line
    Framed,          // E6, stuffed body, E7
    FramedChecksum,  // as Framed, the body followed by its 16-bit sum (high byte first)
};

// The wire codec, kept free of the instrument so tests can check it alone.
// Stuffing turns each E6, E7, E8 of a body into E8 and the byte with bit 5
// cleared; unstuffing drops an E8 together with any byte it cannot escape.
QByteArray Stuff(const QByteArray& body);
QByteArray Unstuff(const QByteArray& stuffed);
// Sum of the bytes with end-around carry: a sum reaching 65536 continues
// from the sum minus 65535.
quint16 EndAroundChecksum(const QByteArray& body);
// A number the program sent in as many bytes as it needed, high byte first.
int BigEndianNumber(const QByteArray& bytes);
// The bytes that carry `body` on the wire in the given profile.
QByteArray EncodeMessage(WireProfile profile, const QByteArray& body);

// A simulated infrared instrument at the far end of a pseudo-terminal (and,
// on request, of a local socket standing in for an infrared socket device).
// It serves its end on the calling thread's event loop, so the program under
// test must pump events while it waits, as the program does anyway.
class InfraredInstrument : public QObject {
    Q_OBJECT
public:
    // Answers one command: gets the argument bytes (after the three letters)
    // and returns the reply body such as "ACK" + data; an empty body means
    // no reply at all.
    using Handler = std::function<QByteArray(const QByteArray& arguments)>;

    enum class Fault {
        Silence,           // the command is heard but not answered
        Nak,               // "NAK" instead of the handler's reply
        Garbage,           // garbageBytes() instead of the encoded reply
        SplitReply,        // the reply in chunks with pauses between them
        NoiseBeforeFrame,  // noiseBytes() ahead of the reply
        BadChecksum,       // a reply checksum one off (checksum profile only)
        ModeButton,        // "NAK" + "BYE": the MODE button was pressed
        DropLine,          // the line goes dead after dropAfterBytes() of the reply
    };

    // A silent line this long (at the program's time scale) ends an unframed command.
    static constexpr int CommandQuietMs = 15;

    explicit InfraredInstrument(WireProfile profile, QObject* parent = nullptr);
    ~InfraredInstrument() override;

    WireProfile profile() const { return profile_; }
    // The pseudo-terminal device the program opens as its COM port.
    QString devicePath() const;
    // Adds or replaces "n=<device>" in FENLOR_COMPORTS, keeping other
    // entries; the entry is removed again when the instrument goes away.
    void registerAsComPort(int number);
    // Also answers as an infrared socket device `name` in `folder` (the
    // folder FENLOR_IRDA_DIR names). Returns false when it cannot listen.
    bool listenAsIrdaDevice(const QString& folder, const QString& name);
    // A program is connected through the socket (accepted a moment after its
    // own connect completes).
    bool irdaClientConnected() const { return client_ != nullptr; }

    void setHandler(const QByteArray& letters, Handler handler);
    // Answers WHO with the model code in the form of that model's family.
    void answerWhoAs(int modelCode);
    // Answers the clear command `letters` ("CLD" the datalogger, "CLE" the
    // event log) as the instrument does: `forget` empties what it clears,
    // then the command is acknowledged.
    void forgetOnClear(const QByteArray& letters, std::function<void()> forget);
    // Replies follow a command after this pause (0: at once).
    void setReplyDelayMs(int milliseconds) { replyDelayMs_ = milliseconds; }

    // The next `commands` commands meet `fault`; faults queue up in order.
    void injectFault(Fault fault, int commands = 1);
    void setGarbageBytes(const QByteArray& bytes) { garbage_ = bytes; }
    QByteArray garbageBytes() const { return garbage_; }
    void setNoiseBytes(const QByteArray& bytes) { noise_ = bytes; }
    QByteArray noiseBytes() const { return noise_; }
    void setSplit(int chunkBytes, int pauseMs);
    void setDropAfterBytes(int bytes) { dropAfter_ = bytes; }
    int dropAfterBytes() const { return dropAfter_; }

    // Sends "NAK" + "BYE" unasked, as the instrument does when its MODE
    // button is pressed during a session.
    void pressModeButton();
    // Writes bytes as they are, outside any reply.
    void sendRaw(const QByteArray& bytes);
    // Ends the line: the pseudo-terminal hangs up, a socket client is
    // disconnected, each a few milliseconds after the last bytes went out.
    void dropLine();
    bool lineOpen() const;

    // Command bodies as decoded (checksum removed), in order of arrival.
    const QList<QByteArray>& commands() const { return commands_; }
    QList<QByteArray> commandLetters() const;
    // Every byte that arrived and every byte sent, as on the wire.
    const QByteArray& rawReceived() const { return rawReceived_; }
    const QByteArray& rawSent() const { return rawSent_; }
    void clearLog();

signals:
    void commandReceived(const QByteArray& body);

private:
    // Replies, unasked messages and hang-ups go to the end that spoke last
    // (a socket client from the moment it connects).
    enum class Carrier { Pty, Socket };
    struct Chunk {
        QByteArray bytes;
        int delayMs = 0;
        bool dropAfter = false;
    };

    void acceptClient();
    void receive(Carrier carrier, const QByteArray& bytes);
    void scanFrames(const QByteArray& bytes);
    void handleBody(const QByteArray& body);
    void answer(const QByteArray& body);
    QByteArray replyFor(const QByteArray& body) const;
    std::optional<Fault> takeFault();
    void schedule(QList<Chunk> chunks);
    void sendNextChunk();
    void writeToCarrier(const QByteArray& bytes);

    WireProfile profile_;
    PseudoTerminal* pty_ = nullptr;

    QLocalServer* server_ = nullptr;
    QLocalSocket* client_ = nullptr;
    Carrier carrier_ = Carrier::Pty;

    QHash<QByteArray, Handler> handlers_;
    QList<QPair<Fault, int>> faults_;
    QByteArray garbage_ = QByteArray::fromHex("13370D0A3F3F");
    QByteArray noise_ = QByteArray::fromHex("0055FF2A");
    int splitBytes_ = 3;
    int splitPauseMs_ = 5;
    int dropAfter_ = 2;
    int replyDelayMs_ = 0;

    QByteArray unframed_;  // unframed command being heard
    QTimer quiet_;
    bool inFrame_ = false;
    QByteArray frame_;     // stuffed frame body being heard

    QList<Chunk> outgoing_;
    QTimer chunkTimer_;

    QList<QByteArray> commands_;
    QByteArray rawReceived_;
    QByteArray rawSent_;
};

}  // namespace fenlor::sim
