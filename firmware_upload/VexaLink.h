#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "TarnExpressDock.h"
#include "VexaLink_Frame.h"
#include "WIrCOMMSocket.h"

class QSerialPort;

namespace romsmith {


// An infrared COM port named by the registry: COM4 to COM8, the first whose
// name contains the value read; an empty value names none (0).
int IrCommPortFromRegistryValue(const QString& value);

// Carries messages between the program and an instrument: over an infrared
// socket when the PC has an infrared stack, otherwise over the infrared COM
// port the registry names (or, for the Vexa 5, a plain COM port). It frames
// messages for the types that need it, assembles replies, runs a reply
// timer and reports the link going up and down from a poll on the window
// thread. A Tarn Express dock, when one is assigned, carries the messages
// instead. Everything here runs on the window thread.
class TVexaLink : public QObject {
    Q_OBJECT
public:
    // An unframed reply is whole after this long without a byte, unless the
    // reply rule says so sooner.
    static constexpr int ReplyQuietMs = 30;
    static constexpr int PollIntervalMs = 10;

    explicit TVexaLink(QObject* parent = nullptr);
    ~TVexaLink() override;

    TVexaType InstrumentType = TVexaType::tpVexaLite;
    int RS232Port = 1;
    int RS232BaudRate = 115200;
    int DefaultTimeOut = 0;  // seconds when > 0, milliseconds when < 0, none when 0
    // Dock carriers (the upload window assigns none).
    QPointer<TTarnExpressDock> TarnExpressDock;
    QPointer<TDRTarnExpressDock> DRTarnExpressDock;

    bool Connected() const { return connected_; }
    // True opens the carrier, False closes it.
    void SetConnected(bool connected);
    // Sends with DefaultTimeOut.
    void SetText(const QByteArray& message) { SendMsg(message, DefaultTimeOut); }

    int SendMsg(const QByteArray& message, int timeOut);
    void OpenLink(int timeOut);
    void CloseLink();
    bool ExtractFrame(QByteArray& message);
    void PollLink();
    // One string value under the local-machine root; its length (0: missing).
    static int ReadRegString(const QString& key, const QString& name, QString& value);

    // Tells whether an unframed reply is whole before its quiet time (set
    // by the protocol for the message it sent; empty: wait for the quiet).
    std::function<bool(const QByteArray& reply)> ReplyComplete;

    std::function<void(const QByteArray& data)> OnReceiveMsg;
    std::function<void(const QByteArray& data)> OnDebugReceive;
    std::function<void(const QByteArray& data)> OnDebugSend;
    std::function<void(bool status)> OnLinkUp;
    std::function<void(bool status)> OnLinkDown;
    std::function<void(int error)> OnTimeOut;
    std::function<void()> OnIrError;

    bool UseIrSocket() const { return useIrSocket_; }
    int IrCommPort() const { return irCommPort_; }
    // The last open failed with a message to the user (no port, or it would
    // not open); cleared by the next open.
    bool OpenFailed() const { return openFailed_; }
    bool Closing() const { return closing_; }
    const QTimer& ReplyTimer() const { return replyTimer_; }
    TWIrCOMMSocket& Socket() { return *socket_; }

private:
    void StartUpTimer();
    void FindIrCommPort();
    void IrSocketError(int error);
    void HookSocket();
    void OpenSocketLink(int timeOut);
    void OpenSerialLink(int port, int baud, bool infrared);
    // Closes the serial port once what was written to it has left.
    void CloseSerialPort();
    // The serial port's line went away: the port closed, the link down.
    void LoseSerialLine();
    void SendOverSocket(const QByteArray& wire);
    void ArmReplyTimer(int timeOut);
    void TimeOutTimer();
    void ReceiveChunk(const QByteArray& chunk);
    void DeliverReply();
    void SetConnectedState(bool connected);
    void StartPoll();
    bool UsesSocket() const { return useIrSocket_ && InstrumentType != TVexaType::tpVexa5; }
    // The dock branch.
    TTarnExpressDock* Dock() const;
    void OpenDockLink(TTarnExpressDock& dock);
    void SendOverDock(TTarnExpressDock& dock, const QByteArray& message, int timeOut);
    void DockInstrumentConnected();
    void DockInstrumentDisconnected();
    void DockUserData(const QByteArray& data);
    void ReleaseDock();

    TWIrCOMMSocket* socket_ = nullptr;
    QSerialPort* comPort_ = nullptr;
    QTimer replyTimer_;
    QTimer startUp_;
    QTimer quiet_;
    QTimer poll_;
    QTimer lineWatch_;
    QString comDevice_;  // the device of the serial port
    std::optional<TIrdaDevicesInfo> devices_;
    FrameAssembler frames_;
    QByteArray reply_;  // unframed reply being assembled
    bool connected_ = false;
    bool lastConnected_ = false;
    bool closing_ = false;
    bool useIrSocket_ = true;
    int irCommPort_ = 0;
    bool openFailed_ = false;
    bool sent_ = false;
    bool holdReplies_ = false;  // while a dock send waits, replies wait for it
};

}  // namespace romsmith
