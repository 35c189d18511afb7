/*
 * Drives a Tarn Express or Dorrun dock, over USB pipes when a USB device is set and otherwise over
 * two TCP connections, control and data. SendCommand writes on the control path, then pumps events
 * until an ACK, a NAK, a timeout or a send failure moves cmdState_ off CmdWaiting. Control bytes
 * collect in controlIn_, which yields answers for the awaited command kind and unprompted events
 * that HandleEvent passes to the On... callbacks. User data goes out on the data path, in paced
 * pieces over TCP. The variant picks the ports, the connect timing and a few protocol differences.
 */
#include "TarnExpressDock.h"

#include <QTcpSocket>

#include "USBPipe.h"
#include "platform/Boxes.h"
#include "platform/IrSocketBackend.h"
#include "platform/Timing.h"
#include "desktop/Waits.h"

namespace romsmith {

namespace {

// Pipe indices into the USB device: data out, data in, control in, control out.
constexpr int kDataOutPipe = 0, kDataInPipe = 1, kControlInPipe = 2, kControlOutPipe = 3;
// Channel numbers reported through OnTCPError.
constexpr int kControlChannel = 0, kDataChannel = 1;

void Warn(const QString& text) { MsgBox(text, QMessageBox::Ok, QMessageBox::Warning); }

bool IsConnected(const QTcpSocket* socket) { return socket->state() == QAbstractSocket::ConnectedState; }

bool IsConnecting(const QTcpSocket* socket) {
    return socket->state() == QAbstractSocket::HostLookupState || socket->state() == QAbstractSocket::ConnectingState;
}

void CloseIfConnected(QTcpSocket* socket) {
    if (IsConnected(socket)) socket->close();
}

}  // namespace

// Translates Qt socket errors into Winsock codes for OnTCPError; any error not listed becomes
// WsaConnectionAborted.
int WinsockError(int qtSocketError) {
    switch (QAbstractSocket::SocketError(qtSocketError)) {
    case QAbstractSocket::ConnectionRefusedError: return WsaConnectionRefused;
    case QAbstractSocket::RemoteHostClosedError: return WsaConnectionReset;
    case QAbstractSocket::HostNotFoundError: return WsaHostNotFound;
    case QAbstractSocket::SocketAccessError: return WsaAccessDenied;
    case QAbstractSocket::SocketResourceError: return WsaNoBufferSpace;
    case QAbstractSocket::SocketTimeoutError: return WsaTimedOut;
    case QAbstractSocket::NetworkError: return WsaNetworkDown;
    case QAbstractSocket::AddressInUseError: return WsaAddressInUse;
    case QAbstractSocket::SocketAddressNotAvailableError: return WsaAddressNotAvailable;
    case QAbstractSocket::UnsupportedSocketOperationError: return WsaProtocolNotSupported;
    default: return WsaConnectionAborted;
    }
}

TTarnExpressDock::TTarnExpressDock(QObject* parent) : TTarnExpressDock(parent, TDockVariant::TarnExpress) {}

TTarnExpressDock::TTarnExpressDock(QObject* parent, TDockVariant variant)
    : QObject(parent), variant_(variant), control_(new QTcpSocket(this)), data_(new QTcpSocket(this)) {
    commandTimer_.setSingleShot(true);
    connect(&commandTimer_, &QTimer::timeout, this, &TTarnExpressDock::CommandTimeOutTimer);
    connect(control_, &QTcpSocket::readyRead, this, [this] { ParseControlData(control_->readAll()); });
    connect(data_, &QTcpSocket::readyRead, this, &TTarnExpressDock::DataSocketData);
    for (auto [socket, channel] : {std::pair{control_, kControlChannel}, std::pair{data_, kDataChannel}}) {
        // The channel is captured per socket, so an error reports which connection failed.
        connect(socket, &QTcpSocket::errorOccurred, this, [this, ch = channel](QAbstractSocket::SocketError error) {
            const int code = WinsockError(error);
            if (OnTCPError) OnTCPError(ch, code, SocketErrorText(code));
        });
        connect(socket, &QTcpSocket::connected, this, &TTarnExpressDock::SocketConnected);
        // Queued, so SessionClosed runs from the event loop rather than inside the socket's own
        // signal.
        connect(socket, &QTcpSocket::disconnected, this, &TTarnExpressDock::SessionClosed, Qt::QueuedConnection);
    }
    connect(data_, &QTcpSocket::bytesWritten, this, [this] {
        // dataSent_ is set only once the socket's buffer has fully drained; SendUserDataOverTcp
        // waits on it.
        if (data_->bytesToWrite() == 0) dataSent_ = true;
    });
}

TTarnExpressDock::~TTarnExpressDock() {
    commandTimer_.stop();
    if (usb_) {
        // Callbacks are cleared first, so the USB device cannot call back into a dock being
        // destroyed.
        usb_->OnPipeData = {};
        usb_->OnDeviceRemoved = {};
        if (usb_->IsConnected()) usb_->Disconnect();
    }
    // Socket signals are detached before the abort, so no handler runs during destruction.
    control_->disconnect(this);
    data_->disconnect(this);
    control_->abort();
    data_->abort();
}

// Dorrun uses ports 5002 and 5003; Tarn Express uses 5000 and 5001.
quint16 TTarnExpressDock::ControlPort() const { return variant_ == TDockVariant::Dorrun ? 5002 : 5000; }
quint16 TTarnExpressDock::DataPort() const { return ControlPort() + 1; }
// Connect wait: Tarn Express 200 × 50 = 10000 ms, Dorrun 50 × 100 = 5000 ms, both before ScaledMs.
int TTarnExpressDock::ConnectRounds() const { return variant_ == TDockVariant::Dorrun ? 50 : 200; }
int TTarnExpressDock::ConnectRoundMs() const { return variant_ == TDockVariant::Dorrun ? 100 : 50; }

TUSBDevice* TTarnExpressDock::USBDevice() const { return usb_; }

void TTarnExpressDock::SetUSBDevice(TUSBDevice* device) {
    // A null device switches the dock back to TCP.
    usb_ = device;
    if (!usb_) return;
    usb_->SetDeviceType(variant_ == TDockVariant::Dorrun ? TDeviceType::tpDRTarnExpress : TDeviceType::tpTarnExpress);
    usb_->OnPipeData = [this](int pipe, int count) { UsbPipeData(pipe, count); };
    usb_->OnDeviceRemoved = [this] {
        if (OnUsbRemoved) OnUsbRemoved();
    };
}

bool TTarnExpressDock::Enabled() const {
    if (usb_) return usb_->IsConnected();
    return IsConnected(control_) && IsConnected(data_);
}

void TTarnExpressDock::SetEnabled(bool enabled) {
    if (usb_) {
        if (enabled) EnableUsb();
        else usb_->Disconnect();
    } else if (enabled) {
        EnableTcp();
    } else {
        DisableTcp();
    }
}

void TTarnExpressDock::EnableUsb() {
    // Without a chosen name, the first listed device is used.
    if (usb_->DeviceName().isEmpty()) {
        if (!usb_->UpdateDeviceList()) {
            Warn("Failed to Update Device List!");
            return;
        }
        if (usb_->DeviceList().isEmpty()) {
            Warn("No devices found!");
            return;
        }
        usb_->SetDeviceName(usb_->DeviceList().first());
    }
    usb_->Connect();
}

bool TTarnExpressDock::SocketsConnecting() const { return IsConnecting(control_) || IsConnecting(data_); }

void TTarnExpressDock::EnableTcp() {
    // Reset here, so the end of this new connection is reported once.
    closedReported_ = false;
    control_->connectToHost(EthernetAddress, ControlPort());
    data_->connectToHost(EthernetAddress, DataPort());
    // Waits until both sockets connect, or until neither is still connecting, which means one of
    // them failed.
    desktop::WaitUntil([this] { return Enabled() || !SocketsConnecting(); }, ScaledMs(ConnectRounds() * ConnectRoundMs()));
    if (Enabled()) return;
    CloseIfConnected(control_);
    CloseIfConnected(data_);
    // A half-made connection still on its way is given up too.
    control_->abort();
    data_->abort();
}

void TTarnExpressDock::DisableTcp() {
    control_->close();
    data_->close();
    // Dorrun returns at once, without waiting for the sockets to close.
    if (variant_ != TDockVariant::Dorrun)
        desktop::WaitUntil([this] { return !Enabled(); }, ScaledMs(ConnectRounds() * ConnectRoundMs()));
}

void TTarnExpressDock::SocketConnected() {
    if (Enabled() && OnTCPConnected) OnTCPConnected();
}

// Either connection closing closes the other; both closed is the end.
void TTarnExpressDock::SessionClosed() {
    if (control_->state() == QAbstractSocket::UnconnectedState && data_->state() == QAbstractSocket::UnconnectedState) {
        // Both connections closing at once report the end once.
        if (!std::exchange(closedReported_, true) && OnTCPClosed) OnTCPClosed();
        return;
    }
    // Closing the surviving connection emits its disconnected signal, which comes back here and
    // finds both closed.
    if (IsConnected(control_)) control_->close();
    else if (IsConnected(data_)) data_->close();
}

bool TTarnExpressDock::SendCommand(const QByteArray& command, int kind) {
    // One command at a time: a call made during the nested wait, for example from a handler,
    // returns false.
    if (cmdState_ == CmdWaiting) return false;
    cmdKind_ = kind;
    commandTimer_.start(ScaledMs(CommandTimeOut));
    SendControlData(command);
    if (cmdState_ == CmdFailed) commandTimer_.stop();  // nothing went out: nothing to time out
    // -1 means no time limit: only an answer, the timer or a send failure ends the wait. A timeout
    // leaves CmdIdle, so the result is false.
    desktop::WaitUntil([this] { return cmdState_ != CmdWaiting; }, -1);
    return cmdState_ == CmdAcknowledged;
}

void TTarnExpressDock::SendControlData(const QByteArray& text) {
    if (OnDebugSndControlData) OnDebugSndControlData(text);
    const bool dorrun = variant_ == TDockVariant::Dorrun;
    // Dorrun over TCP writes without checking that the dock is enabled or that the write
    // succeeded.
    if (dorrun && !usb_) {
        cmdState_ = CmdWaiting;
        control_->write(text);
        return;
    }
    if (!Enabled()) {
        cmdState_ = CmdFailed;
        Warn("Send Error, Dock not Enabled!");
        return;
    }
    cmdState_ = CmdWaiting;
    if (!usb_) {
        if (control_->write(text) != text.size()) {
            cmdState_ = CmdFailed;
            Warn("Error sending control data on TCP!");
        }
        return;
    }
    // On a halted device Tarn Express clears the halt, while Dorrun only warns; both go on to
    // write.
    if (usb_->Halted()) {
        Warn(dorrun ? "Cant Send, Usb Device is Halted!" : "Cant Send, Halted!, Restarting.");
        if (!dorrun) usb_->SetHalted(false);
    }
    usb_->Pipe(kControlOutPipe)->WriteData(text, int(text.size()));
}

void TTarnExpressDock::CommandTimeOutTimer() {
    // Set to CmdIdle rather than CmdFailed; an answer that arrives later is ignored, since no
    // command is waiting.
    cmdState_ = CmdIdle;
    commandTimer_.stop();
    controlIn_.Clear();  // a half answer belongs to the command given up
    if (OnCmdTimeOut) OnCmdTimeOut();
}

void TTarnExpressDock::ParseControlData(const QByteArray& text) {
    if (OnDebugRcvControlData) OnDebugRcvControlData(text);
    controlIn_.Append(text);
    // A handler that lets events through may bring more bytes: they join
    // the buffer, and this loop takes them in order.
    if (parsing_) return;
    parsing_ = true;
    // Take is told which command kind is awaited, or -1 when none is. Elements are handled in
    // order until Take has nothing left.
    while (const auto element = controlIn_.Take(variant_, cmdState_ == CmdWaiting ? cmdKind_ : -1))
        HandleElement(*element);
    parsing_ = false;
}

void TTarnExpressDock::HandleElement(const ControlElement& element) {
    if (element.kind == ControlElement::Kind::Event) {
        HandleEvent(element);
        return;
    }
    if (cmdState_ != CmdWaiting) return;  // no command asked for it
    commandTimer_.stop();
    if (element.kind == ControlElement::Kind::Nak) {
        cmdState_ = CmdFailed;
        return;
    }
    cmdState_ = CmdAcknowledged;
    // The payload is decoded into records_, which ReadLCDLine and BatteryVoltage read back. Only a
    // failed date-time decode warns.
    if (!DecodeAnswerPayload(variant_, cmdKind_, element.data, records_) && cmdKind_ == KindDateTime)
        Warn("Error encoding date time!");
}

void TTarnExpressDock::HandleEvent(const ControlElement& element) {
    const QByteArray& data = element.data;
    auto fire = [](const std::function<void()>& event) {
        if (event) event();
    };
    const bool dorrun = variant_ == TDockVariant::Dorrun;
    switch (element.event) {
    case '0': fire(OnPumpLowFlow); break;
    case '1': fire(OnInstrumentConnected); break;
    case '2': fire(OnInstrumentDisconnected); break;
    case '3':
        TestResult = quint8(data[0]);
        if (OnTestCompleted) OnTestCompleted(TestResult);
        break;
    case '4': fire(OnDeviceInRange); break;
    case '5': fire(OnDeviceRemoved); break;
    case '6': fire(OnFailedToConnect); break;
    case '7':
        DockState = quint8(data[0]);
        if (OnStateChange) OnStateChange(DockState);
        break;
    case '8':
        // The message is the event data after its first byte.
        if (OnDebugMessage) OnDebugMessage(data.mid(1));
        break;
    case '9':
        if (OnGotGasReading) {
            QByteArray reading = data;
            // Dorrun readings have their bytes reversed before they are delivered.
            if (dorrun) ReverseBytes(reading, 0, int(reading.size()));
            OnGotGasReading(reading);
        }
        break;
    case 'A':
        // Event 'A' fires only for Dorrun and 'D' only for Tarn Express. 'B' passes a second byte
        // only for Dorrun, and 0 otherwise.
        if (dorrun) fire(OnDeviceInserted);
        break;
    case 'B':
        if (OnSpanCalibration) OnSpanCalibration(quint8(data[0]), dorrun ? quint8(data[1]) : 0);
        break;
    case 'C': fire(OnMultipleTCPConnections); break;
    case 'D':
        if (!dorrun && OnEmailDelivered) OnEmailDelivered(data[0] == '1');
        break;
    default: break;
    }
}

bool TTarnExpressDock::ReadLCDLine(int line, QByteArray& text) {
    const bool answered = SendCommand("RLC" + QByteArray::number(line), KindLcdLine);
    // The text comes from records_ even when there was no answer, so it may be the line read
    // earlier.
    text = records_.lcdLine;
    return answered;
}

QByteArray TTarnExpressDock::LCDLineText(int line) {
    QByteArray text;
    ReadLCDLine(line, text);
    return text;
}

int TTarnExpressDock::BatteryVoltage() {
    ReadBatteryCounts();
    // Scales the count by 300/768: a count of 768 gives 300, and 384 gives 150.
    return BatteryCount(records_) * 300 / 768;
}

bool TTarnExpressDock::SendUserData(const QByteArray& text) {
    // A text of MaxUserDataBytes or more is refused, so the longest accepted text is one byte
    // shorter.
    if (text.size() >= MaxUserDataBytes) {
        Warn("Error, Message too long!");
        return false;
    }
    if (!Enabled()) {
        Warn("Send Error, Dock not Enabled!");
        return false;
    }
    if (OnDebugSndUserData) OnDebugSndUserData(text);
    if (usb_) usb_->Pipe(kDataOutPipe)->WriteData(text, int(text.size()));
    else if (!SendUserDataOverTcp(text)) return false;
    // The result is whether the dock is still enabled after sending, so a drop during the send
    // gives false.
    return Enabled();
}

// Pieces of 1024 bytes, each waited for; a long text reports its progress.
// A piece the socket refuses is sent again, at most ten times.
bool TTarnExpressDock::SendUserDataOverTcp(const QByteArray& text) {
    const int total = int(text.size());
    int at = 0;
    int resends = 0;
    while (at < total && Enabled()) {
        // mid clips the last piece to whatever bytes remain.
        const QByteArray piece = text.mid(at, UserDataPieceBytes);
        dataSent_ = false;
        if (data_->write(piece) != piece.size()) {
            if (++resends > MaxPieceResends) {
                Warn("Error sending data on TCP!");
                return false;
            }
            // Retries the same piece at once, with no wait between attempts.
            continue;
        }
        resends = 0;
        at += int(piece.size());
        // Waits without limit until the piece has drained or the data connection drops.
        desktop::WaitUntil([this] { return dataSent_ || !IsConnected(data_); }, -1);
        // Reports the total and the bytes still to send: 2500 bytes reports 1476, 452 and then 0.
        if (total > UserDataPieceBytes && OnFlashProgress) OnFlashProgress(total, total - at);
        desktop::DelayMs(ScaledMs(PieceDelayMs));
    }
    return true;
}

void TTarnExpressDock::DataSocketData() {
    const QByteArray chunk = data_->readAll();
    if (OnDebugRcvUserData) OnDebugRcvUserData(chunk);
    HandleUserData(chunk);
}

void TTarnExpressDock::HandleUserData(const QByteArray& data) {
    if (OnRcvUserData) OnRcvUserData(data);
}

void TTarnExpressDock::UsbPipeData(int pipe, int) {
    // Only the two inbound pipes carry data; notices from any other pipe are ignored.
    if (pipe != kDataInPipe && pipe != kControlInPipe) return;
    QByteArray data;
    usb_->Pipe(pipe)->GetData(data);
    if (data.isEmpty()) return;
    // Data-in bytes go to the user-data callback, and control-in bytes go to the same parser the
    // TCP control socket uses.
    if (pipe == kDataInPipe) HandleUserData(data);
    else ParseControlData(data);
}

}  // namespace romsmith
