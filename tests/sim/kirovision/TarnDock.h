#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "TarnExpressDock_Control.h"
#include "sim/kirovision/Carriers.h"

class QTcpServer;
class QTcpSocket;

namespace romsmith::sim {

class FakeUsbDevice;
class TarnDock;

// The line from the dock to the instrument it holds: what the program sends
// on the data channel comes out here, and what the instrument writes goes
// back on it. Hanging it up drops the dock itself.
class DockedLine : public Carrier {
    Q_OBJECT
public:
    explicit DockedLine(TarnDock* dock);
    void write(const QByteArray& bytes) override;
    void hangUp() override;

private:
    TarnDock* dock_;
};

// A simulated Tarn Express (or Dorrun) dock holding a KiroVision EX: a control
// channel that answers commands from a script and sends events, and a data
// channel relayed to the instrument once it reported it ("EVT1"). It serves
// over TCP (its own loopback address, the dock's ports) or behind a fake USB
// device, and misbehaves on request.
class TarnDock : public QObject {
    Q_OBJECT
public:
    enum class Answer { Ack, Nak, Silent };

    explicit TarnDock(TDockVariant variant = TDockVariant::TarnExpress, QObject* parent = nullptr);
    ~TarnDock() override;

    // Listens at a loopback address of its own; with `refuse` nothing listens
    // there, so connections are refused. The address to give the program.
    QString listenTcp(bool refuse = false);
    void attachUsb(std::shared_ptr<FakeUsbDevice> device);
    Carrier* instrumentLine() { return &line_; }

    // The answer to a command (by its first letters): ACK with a payload, NAK
    // or silence. Unscripted commands get ACK and their usual payload.
    void answer(const QByteArray& command, Answer answer, const QByteArray& payload = {});
    void sendEvent(char event, const QByteArray& data = {});
    // Switches.
    void glueEventsToAnswers(bool glue) { glue_ = glue; }
    void debugMessageBeforeAnswers(const QByteArray& text) { debugBefore_ = text; }
    void smallChunks(bool small) { smallChunks_ = small; }
    // The dock vanishes: its connections close, its USB device is pulled.
    void drop();

    const QList<QByteArray>& commands() const { return commands_; }
    QByteArray lcdLine(int line) const { return lcd_.value(line); }
    QByteArray userData() const { return userData_; }
    bool relaying() const { return relaying_; }

    // The instrument's bytes, out on the data channel.
    void sendData(const QByteArray& bytes);

private:
    void hearControl(const QByteArray& bytes);
    bool takeCommand();
    void handle(const QByteArray& command);
    QByteArray usualPayload(const QByteArray& command) const;
    void hearData(const QByteArray& bytes);
    void sendControl(const QByteArray& bytes);
    void send(bool control, const QByteArray& bytes);
    void sendChunks();
    void sendNow(bool control, const QByteArray& bytes);
    void acceptOn(QTcpServer* server, QTcpSocket*& socket, bool control);

    TDockVariant variant_;
    DockedLine line_;
    QTcpServer* controlServer_ = nullptr;
    QTcpServer* dataServer_ = nullptr;
    QTcpSocket* control_ = nullptr;
    QTcpSocket* data_ = nullptr;
    std::shared_ptr<FakeUsbDevice> usb_;
    QHash<QByteArray, QPair<Answer, QByteArray>> script_;
    bool glue_ = false;
    QByteArray debugBefore_;
    bool smallChunks_ = false;
    QTimer chunker_;
    QByteArray pendingControl_, pendingData_;
    int chunkSize_ = 1;
    QByteArray controlIn_;
    QList<QByteArray> commands_;
    QHash<int, QByteArray> lcd_;
    QByteArray userData_;
    bool relaying_ = false;
};

}  // namespace romsmith::sim
