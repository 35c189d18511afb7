/*
 * Carries instrument messages over whichever carrier this PC offers. The constructor wires the
 * serial port's signals and the timers, then starts a short start-up timer. That timer enumerates
 * infrared devices, hooks the socket's events and, when the socket stack was rejected, reads the
 * infrared COM port from the registry. OpenLink picks a carrier, and SendMsg writes a message and
 * arms the reply timer. Received bytes go to the frame assembler for framed types, which the poll
 * drains. Other replies gather in reply_ until ReplyComplete accepts them or the line stays quiet.
 * The poll also reports link changes.
 */
#include "VexaLink.h"

#include <QSerialPort>
#include <utility>

#include "desktop/ComPorts.h"
#include "desktop/SerialLines.h"
#include "platform/Boxes.h"
#include "platform/RegistryFile.h"
#include "platform/SerialLine.h"
#include "platform/Timing.h"

namespace romsmith {

namespace {

constexpr int kStartUpMs = 100;
constexpr int kInfraredBaud = 115200;

}  // namespace

int IrCommPortFromRegistryValue(const QString& value) {
    // An empty value would be contained in every port name.
    if (value.isEmpty()) return 0;
    // The port name must contain the value: "5" gives COM5 (5), "COM6" gives 6.
    for (int port = 4; port <= 8; ++port)
        if (QString("COM%1").arg(port).contains(value)) return port;
    return 0;
}

// Both objects are children of the link and are deleted with it.
TVexaLink::TVexaLink(QObject* parent) : QObject(parent), socket_(new TWIrCOMMSocket(this)), comPort_(new QSerialPort(this)) {
    // This handler only lasts until start-up; HookSocket then replaces it.
    socket_->OnError = [this](int error, const QString&) { IrSocketError(error); };
    connect(comPort_, &QSerialPort::readyRead, this, [this] { ReceiveChunk(comPort_->readAll()); });
    // A port whose line goes away (the far end hangs up, the adapter is
    // pulled) is closed at once, whether it was reading, writing or idle.
    connect(comPort_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (comPort_->isOpen() && desktop::MeansLineLost(error)) LoseSerialLine();
    });
    lineWatch_.setInterval(SerialLineWatchMs);
    connect(&lineWatch_, &QTimer::timeout, this, [this] {
        if (comPort_->isOpen() && desktop::SerialLineGone(*comPort_, comDevice_)) LoseSerialLine();
    });
    replyTimer_.setSingleShot(true);
    connect(&replyTimer_, &QTimer::timeout, this, &TVexaLink::TimeOutTimer);
    quiet_.setSingleShot(true);
    // A precise timer keeps the 30 ms quiet gap from being stretched by coarse timing.
    quiet_.setTimerType(Qt::PreciseTimer);
    quiet_.setInterval(ReplyQuietMs);
    connect(&quiet_, &QTimer::timeout, this, &TVexaLink::DeliverReply);
    poll_.setInterval(PollIntervalMs);
    connect(&poll_, &QTimer::timeout, this, &TVexaLink::PollLink);
    startUp_.setSingleShot(true);
    connect(&startUp_, &QTimer::timeout, this, &TVexaLink::StartUpTimer);
    // Start-up waits for a turn of the event loop, so nothing is enumerated inside the
    // constructor.
    startUp_.start(ScaledMs(kStartUpMs));
}

TVexaLink::~TVexaLink() {
    // Timers, socket handlers and port signals are cut first, so no handler runs on a link being
    // destroyed. CloseSerialPort still drains the output.
    replyTimer_.stop();
    poll_.stop();
    socket_->OnError = {};
    socket_->OnSessionClosed = {};
    comPort_->disconnect(this);
    CloseSerialPort();
    ReleaseDock();
}

void TVexaLink::StartUpTimer() {
    // The first enumeration still asks each device's services; an error here
    // tells whether this PC has an infrared socket stack at all.
    if (!Dock()) devices_ = socket_->EnumerateDevices();
    HookSocket();
    // The registry is read only when an error has already turned the socket off.
    if (!useIrSocket_) FindIrCommPort();
}

void TVexaLink::HookSocket() {
    socket_->OnError = [this](int, const QString&) {
        if (OnIrError) OnIrError();
    };
    socket_->OnDataAvailable = [this] {
        QByteArray chunk = socket_->ReceiveStr();
        if (IsFramedType(InstrumentType)) chunk.remove(0, 1);  // the IrCOMM control byte
        ReceiveChunk(chunk);
    };
    socket_->OnSessionConnected = [this] {
        closing_ = false;
        SetConnectedState(true);
    };
    socket_->OnSessionClosed = [this] {
        closing_ = false;
        SetConnectedState(false);
    };
    socket_->OnDataSent = [this] { sent_ = true; };
    socket_->UseAnyDevice = true;
}

void TVexaLink::IrSocketError(int error) {
    const QString quoted = " \"" + SocketErrorText(error) + "\"";
    // These three errors mean there is no usable socket stack, and the link falls back to a COM
    // port without a message. Other errors give a message only when no dock is assigned.
    if (error == WsaInvalidArgument || error == WsaProtocolNotSupported || error == WsaAddressFamilyNotSupported)
        useIrSocket_ = false;
    else if (error == WsaNetworkDown)
        MsgBox(QString("Error %1").arg(error) + quoted + " IrDA Transceiver disabled or not connected!");
    else if (!Dock())
        MsgBox(QString("IrSock Error %1").arg(error) + quoted);
}

int TVexaLink::ReadRegString(const QString& key, const QString& name, QString& value) {
    value = RegistryReadString(HKeyLocalMachine, key, name);
    // 0 means the value is missing or empty.
    return int(value.size());
}

void TVexaLink::FindIrCommPort() {
    QString value;
    // A missing or empty version value selects the PIE_IrDA parameters; otherwise the infrared COM
    // entry's PortName is read.
    if (ReadRegString("Software\\Microsoft\\Windows\\CurrentVersion", "Version", value) == 0)
        ReadRegString("Software\\PIE_IrDA Infrared\\1.0\\Parameters", "IrComm", value);
    else
        ReadRegString("Enum\\Infrared\\com\\Root&Infrared&0000", "PortName", value);
    irCommPort_ = IrCommPortFromRegistryValue(value);
}

void TVexaLink::SetConnected(bool connected) {
    if (connected) OpenLink(DefaultTimeOut);
    else CloseLink();
}

void TVexaLink::SetConnectedState(bool connected) { connected_ = connected; }

void TVexaLink::OpenLink(int timeOut) {
    // Cleared on each open, so OpenFailed speaks only of the last open.
    openFailed_ = false;
    if (TTarnExpressDock* dock = Dock()) {
        OpenDockLink(*dock);
        return;
    }
    if (InstrumentType == TVexaType::tpVexa5) {
        // The Vexa 5 uses the plain RS232 port, never infrared.
        OpenSerialLink(RS232Port, RS232BaudRate, false);
    } else if (useIrSocket_) {
        OpenSocketLink(timeOut);
        // The poll is not started, so the link stays down.
        if (!devices_ || devices_->isEmpty()) return;  // nobody in range: no message, as before
    } else {
        OpenSerialLink(irCommPort_, kInfraredBaud, true);
    }
    StartPoll();
}

void TVexaLink::OpenSocketLink(int timeOut) {
    if (timeOut > 0) {
        // The reply timer serves as the search deadline. With timeOut 0 and an idle timer, the
        // loop enumerates once.
        replyTimer_.start(ScaledMs(timeOut * 1000));
    }
    devices_.reset();
    do {
        devices_ = socket_->EnumerateDevices();
        ProcessMessages();
    } while (replyTimer_.isActive() && (!devices_ || devices_->isEmpty()));
    if (!devices_ || devices_->isEmpty()) return;
    // Any earlier session is closed, and the code waits for that before connecting to the first
    // device listed. connected_ follows only when OnSessionConnected fires.
    socket_->Close();
    while (socket_->GetState() != TWIrCOMMSocket::State::Closed && socket_->GetState() != TWIrCOMMSocket::State::Invalid)
        ProcessMessages();
    socket_->DeviceID = devices_->first().deviceId;
    socket_->Connect();
}

void TVexaLink::OpenSerialLink(int port, int baud, bool infrared) {
    // Port 0 means the registry named no infrared port.
    if (infrared && port == 0) {
        openFailed_ = true;
        MsgBox("No infrared port found!", QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    CloseSerialPort();
    comDevice_ = desktop::ComPortDevice(port, "ROMSMITH_COMPORTS");
    comPort_->setPortName(comDevice_);
    // An empty port name means no device for that number, and open is not tried.
    const bool opened = !comPort_->portName().isEmpty() && comPort_->open(QIODevice::ReadWrite);
    if (opened) {
        lineWatch_.start();
        comPort_->setBaudRate(baud);
        comPort_->setDataBits(QSerialPort::Data8);
        comPort_->setParity(QSerialPort::NoParity);
        comPort_->setStopBits(QSerialPort::OneStop);
        comPort_->setFlowControl(QSerialPort::NoFlowControl);
    } else if (infrared) {
        openFailed_ = true;
        MsgBox(QString("Cannot open the infrared port COM%1!").arg(port), QMessageBox::Ok, QMessageBox::Warning);
    }
    SetConnectedState(comPort_->isOpen());
}

void TVexaLink::StartPoll() {
    if (!poll_.isActive()) poll_.start();
}

void TVexaLink::CloseLink() {
    if (TTarnExpressDock* dock = Dock()) {
        dock->Disconnect();
        return;
    }
    if (UsesSocket()) {
        // The socket closes later. Until OnSessionClosed clears closing_, SendMsg refuses to send.
        closing_ = true;
        socket_->Close();
        return;
    }
    CloseSerialPort();
    lineWatch_.stop();
    SetConnectedState(comPort_->isOpen());
}

void TVexaLink::CloseSerialPort() {
    if (!comPort_->isOpen()) return;
    // What was sent last (a page, a command) reaches the instrument whole.
    DrainSerialOutput(*comPort_);
    comPort_->close();
}

void TVexaLink::LoseSerialLine() {
    // The line is gone, so the port is closed without draining.
    comPort_->close();
    lineWatch_.stop();
    replyTimer_.stop();
    SetConnectedState(false);
}

// Returns 0 in every case.
int TVexaLink::SendMsg(const QByteArray& message, int timeOut) {
    if (!connected_ || closing_) {
        MsgBox("SendMsg Error - Not Connected!", QMessageBox::Ok, QMessageBox::Warning);
        return 0;
    }
    // Bytes left over from an earlier reply belong to no answer of this message.
    if (!reply_.isEmpty()) {
        quiet_.stop();
        // The leftover goes only to the debug view, never to OnReceiveMsg.
        if (OnDebugReceive) OnDebugReceive(std::exchange(reply_, {}));
    }
    if (TTarnExpressDock* dock = Dock()) {
        SendOverDock(*dock, message, timeOut);
        return 0;
    }
    // The debug view sees the bytes as they go on the wire.
    const QByteArray wire = WireText(InstrumentType, message);
    if (OnDebugSend) OnDebugSend(wire);
    if (!UsesSocket()) {
        comPort_->write(wire);
        comPort_->flush();  // out now, not on the next turn of the event loop
    } else if (IsFramedType(InstrumentType)) SendOverSocket(wire);
    else socket_->Send(wire);
    ArmReplyTimer(timeOut);
    return 0;
}

void TVexaLink::SendOverSocket(const QByteArray& wire) {
    const int errorBefore = socket_->LastError();
    const QList<QByteArray> pieces = SocketPieces(wire);
    for (qsizetype i = 0; i < pieces.size() && connected_ && !closing_; ++i) {
        sent_ = false;
        socket_->Send(pieces[i]);
        // After the last piece nothing waits. Between pieces, the wait also ends when the socket's
        // last error changes or the link drops.
        if (i + 1 == pieces.size()) break;
        // The next piece waits until the stack took this one.
        while (!sent_ && socket_->LastError() == errorBefore && connected_ && !closing_) ProcessMessages();
    }
}

void TVexaLink::ArmReplyTimer(int timeOut) {
    // 2 gives 2000 ms, -250 gives 250 ms, and 0 stops the timer.
    const int milliseconds = timeOut > 0 ? timeOut * 1000 : -timeOut;
    if (milliseconds == 0) {
        replyTimer_.stop();  // no time-out: nothing may fire
        return;
    }
    replyTimer_.start(ScaledMs(milliseconds));
}

void TVexaLink::TimeOutTimer() {
    replyTimer_.stop();
    if (OnTimeOut) OnTimeOut(0);
}

void TVexaLink::ReceiveChunk(const QByteArray& chunk) {
    if (chunk.isEmpty()) return;
    if (IsFramedType(InstrumentType)) {
        // Framed bytes wait for PollLink to extract them; ExtractFrame stops the reply timer
        // there.
        frames_.Append(chunk);
        return;
    }
    // Each chunk restarts the quiet timer. Bytes arriving at 0, 20 and 45 ms are delivered about
    // 75 ms in, unless ReplyComplete accepts them sooner.
    replyTimer_.stop();
    reply_ += chunk;
    // While a dock send runs, the reply waits; SendOverDock hands it on afterwards.
    if (holdReplies_) return;
    if (ReplyComplete && ReplyComplete(reply_)) DeliverReply();
    else quiet_.start();
}

void TVexaLink::DeliverReply() {
    if (holdReplies_) return;
    quiet_.stop();
    const QByteArray reply = std::exchange(reply_, {});
    // An empty reply reports nothing.
    if (reply.isEmpty()) return;
    if (OnDebugReceive) OnDebugReceive(reply);
    if (OnReceiveMsg) OnReceiveMsg(reply);
}

bool TVexaLink::ExtractFrame(QByteArray& message) {
    QStringList trace;
    const FrameAssembler::Result result = frames_.Extract(InstrumentType, message, trace);
    // The trace goes to the debug view whatever the result.
    if (OnDebugReceive)
        for (const QString& line : trace) OnDebugReceive(line.toLatin1());
    if (result != FrameAssembler::Result::Frame) return false;
    replyTimer_.stop();
    return true;
}

void TVexaLink::PollLink() {
    // Each change is reported once: OnLinkUp with true, OnLinkDown with false.
    if (connected_ != lastConnected_) {
        lastConnected_ = connected_;
        if (connected_ && OnLinkUp) OnLinkUp(true);
        if (!connected_ && OnLinkDown) OnLinkDown(false);
    }
    QByteArray message;
    while (frames_.FrameReady())
        if (ExtractFrame(message) && OnReceiveMsg) OnReceiveMsg(message);
}

}  // namespace romsmith
