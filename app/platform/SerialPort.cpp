#include "platform/SerialPort.h"

#include <QFileInfo>
#include <QSerialPort>
#include <optional>
#include <utility>

#include "platform/ComPorts.h"
#include "platform/RuntimeError.h"
#include "platform/UnreadInput.h"

namespace fenlor {

namespace {

struct LineSettings {
    qint32 baudRate = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// "38400,N,8,1": baud rate, parity letter, data bits, stop bits.
std::optional<LineSettings> ParseSettings(const QString& text) {
    const QStringList parts = text.split(',');
    if (parts.size() != 4) return std::nullopt;
    LineSettings line;
    bool ok = false;
    line.baudRate = parts[0].trimmed().toInt(&ok);
    if (!ok || line.baudRate <= 0) return std::nullopt;

    const QString parity = parts[1].trimmed().toUpper();
    if (parity == "N") line.parity = QSerialPort::NoParity;
    else if (parity == "E") line.parity = QSerialPort::EvenParity;
    else if (parity == "O") line.parity = QSerialPort::OddParity;
    else if (parity == "M") line.parity = QSerialPort::MarkParity;
    else if (parity == "S") line.parity = QSerialPort::SpaceParity;
    else return std::nullopt;

    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8) return std::nullopt;
    line.dataBits = QSerialPort::DataBits(bits);

    const QString stop = parts[3].trimmed();
    if (stop == "1") line.stopBits = QSerialPort::OneStop;
    else if (stop == "1.5") line.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == "2") line.stopBits = QSerialPort::TwoStop;
    else return std::nullopt;
    return line;
}

[[noreturn]] void Raise(int number) {
    QString text;
    switch (number) {
        case SerialPort::ErrorDeviceUnavailable: text = "Device unavailable"; break;
        case SerialPort::ErrorInvalidPortNumber: text = "Invalid port number"; break;
        case SerialPort::ErrorPortAlreadyOpen: text = "Port already open"; break;
        case SerialPort::ErrorSettingsUnsupported: text = "The hardware does not support the specified settings"; break;
        case SerialPort::ErrorPortNotOpen: text = "Port is not open"; break;
        case SerialPort::ErrorPortBusy: text = "The port is in use by another device"; break;
        default: text = QString("Serial port error %1").arg(number); break;
    }
    throw RuntimeError(number, text);
}

int OpenErrorNumber(QSerialPort::SerialPortError error) {
    switch (error) {
        case QSerialPort::DeviceNotFoundError: return SerialPort::ErrorDeviceUnavailable;
        // The system reports a device held by another program (or one we may
        // not use) as a permission failure.
        case QSerialPort::PermissionError: return SerialPort::ErrorPortBusy;
        case QSerialPort::OpenError: return SerialPort::ErrorPortAlreadyOpen;
        case QSerialPort::UnsupportedOperationError: return SerialPort::ErrorSettingsUnsupported;
        default: return SerialPort::ErrorDeviceUnavailable;
    }
}

// The errors a port gives once its line has gone: a hung-up terminal reads
// 0 bytes (a read error) and fails its writes, an unplugged adapter loses its
// device. A time-out, a refused setting or a call on a closed port is not one.
bool MeansLineLost(QSerialPort::SerialPortError error) {
    switch (error) {
        case QSerialPort::DeviceNotFoundError:
        case QSerialPort::PermissionError:
        case QSerialPort::WriteError:
        case QSerialPort::ReadError:
        case QSerialPort::ResourceError:
        case QSerialPort::UnknownError: return true;
        default: return false;
    }
}

}  // namespace

SerialPort::SerialPort(QObject* parent) : QObject(parent), port_(new QSerialPort(this)) {
    silence_.setSingleShot(true);
    silence_.setTimerType(Qt::PreciseTimer);
    connect(&silence_, &QTimer::timeout, this, &SerialPort::OnSilence);
    lineWatch_.setInterval(LineWatchMs);
    connect(&lineWatch_, &QTimer::timeout, this, &SerialPort::WatchLine);
    connect(port_, &QSerialPort::readyRead, this, &SerialPort::OnReadyRead);
    connect(port_, &QSerialPort::bytesWritten, this, &SerialPort::OnBytesWritten);
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) { OnError(error); });
}

SerialPort::~SerialPort() {
    // No line events from a port object that is going away.
    port_->disconnect(this);
}

void SerialPort::SetCommPort(int number) {
    if (PortOpen()) Raise(ErrorPortAlreadyOpen);
    if (number < 1 || number > 255) Raise(ErrorInvalidPortNumber);
    commPort_ = number;
}

void SerialPort::SetSettings(const QString& settings) {
    if (!ParseSettings(settings)) Raise(ErrorSettingsUnsupported);
    const QString previous = std::exchange(settings_, settings);
    if (!PortOpen()) return;
    try {
        ApplySettings();
    } catch (const RuntimeError&) {
        // The line keeps working as it was.
        settings_ = previous;
        ApplySettings();
        throw;
    }
}

void SerialPort::ApplySettings() {
    const LineSettings line = *ParseSettings(settings_);
    const bool applied = port_->setBaudRate(line.baudRate) && port_->setParity(line.parity) &&
                         port_->setDataBits(line.dataBits) && port_->setStopBits(line.stopBits) &&
                         port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!applied) Raise(ErrorSettingsUnsupported);
}

bool SerialPort::PortOpen() const { return port_->isOpen(); }

void SerialPort::SetPortOpen(bool open) {
    if (!open) {
        Close();
        lineLost_ = false;
        return;
    }
    if (PortOpen()) Raise(ErrorPortAlreadyOpen);
    const QString device = ComPortDevice(commPort_);
    if (device.isEmpty()) Raise(ErrorInvalidPortNumber);
    port_->setPortName(device);
    lineLost_ = false;
    if (!port_->open(QIODevice::ReadWrite)) {
        const int number = OpenErrorNumber(port_->error());
        port_->clearError();
        Raise(number);
    }
    try {
        ApplySettings();
    } catch (const RuntimeError&) {
        Close();
        throw;
    }
    // A freshly opened port starts empty, whatever the line carried before.
    port_->clear(QSerialPort::AllDirections);
    inBuffer_.clear();
    pending_.clear();
    discarding_ = false;
    device_ = device;
    lineWatch_.start();
}

void SerialPort::Close() {
    silence_.stop();
    lineWatch_.stop();
    if (port_->isOpen()) port_->close();
    port_->clearError();
    inBuffer_.clear();
    pending_.clear();
    discarding_ = false;
}

void SerialPort::Output(const QByteArray& bytes) {
    if (!PortOpen()) Raise(ErrorPortNotOpen);
    port_->write(bytes);
    // Hand the bytes to the system now rather than at the next event turn,
    // so a command is on the line before the caller starts its wait.
    port_->flush();
}

QByteArray SerialPort::Input() {
    const qsizetype count = InputLen > 0 ? qMin<qsizetype>(InputLen, inBuffer_.size()) : inBuffer_.size();
    const QByteArray taken = inBuffer_.left(count);
    inBuffer_.remove(0, count);
    return taken;
}

int SerialPort::InBufferCount() const { return int(inBuffer_.size()); }

void SerialPort::ClearInBuffer() {
    if (PortOpen()) {
        port_->clear(QSerialPort::Input);
        port_->readAll();
    }
    inBuffer_.clear();
    pending_.clear();
    silence_.stop();
}

int SerialPort::OutBufferCount() const { return PortOpen() ? int(port_->bytesToWrite()) : 0; }

void SerialPort::ClearOutBuffer() {
    if (PortOpen()) port_->clear(QSerialPort::Output);
}

void SerialPort::SetDeliverySilenceMs(int milliseconds) {
    deliverySilenceMs_ = milliseconds;
    silence_.setInterval(qMax(0, milliseconds));
}

void SerialPort::OnReadyRead() {
    const QByteArray chunk = port_->readAll();
    if (chunk.isEmpty()) return;
    if (deliverySilenceMs_ >= 0) {
        Collect(chunk);
        return;
    }
    inBuffer_ += chunk;
    if (RThreshold > 0 && inBuffer_.size() >= RThreshold) emit OnComm(EventReceive);
}

void SerialPort::Collect(const QByteArray& chunk) {
    if (!discarding_) pending_ += chunk;
    if (pending_.size() > MaxDeliveryBytes) {
        pending_.clear();
        discarding_ = true;
        emit LineError(QString("Received data exceeded %1 bytes without a pause and was discarded").arg(MaxDeliveryBytes));
    }
    if (deliverySilenceMs_ == 0) FlushDelivery();
    else silence_.start();
}

void SerialPort::OnSilence() {
    if (PortOpen() && HasUnreadInput(port_->handle())) {
        silence_.start();  // the line was not quiet: its bytes are still to be read
        return;
    }
    FlushDelivery();
}

void SerialPort::FlushDelivery() {
    discarding_ = false;
    if (pending_.isEmpty()) return;
    const QByteArray delivery = pending_;
    pending_.clear();
    emit DataReceived(delivery);
}

void SerialPort::OnBytesWritten() {
    if (SThreshold > 0 && port_->bytesToWrite() < SThreshold) emit OnComm(EventSend);
}

void SerialPort::OnError(int error) {
    if (PortOpen() && MeansLineLost(QSerialPort::SerialPortError(error))) LoseLine();
}

void SerialPort::WatchLine() {
    if (PortOpen() && (!QFileInfo::exists(device_) || HasHungUp(port_->handle()))) LoseLine();
}

void SerialPort::LoseLine() {
    // What was half received is no reply any more.
    Close();
    lineLost_ = true;
    emit LineState(9, false);
}

}  // namespace fenlor
