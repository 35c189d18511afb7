#include "platform/SerialPort.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <optional>
#include <utility>

#include "desktop/ComPorts.h"
#include "desktop/SerialLines.h"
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

// A character's time on the wire: start bit, data bits, parity bit and stop
// bits (one and a half counted as two).
int BitsPerCharacter(const LineSettings& line) {
    const int parity = line.parity == QSerialPort::NoParity ? 0 : 1;
    const int stop = line.stopBits == QSerialPort::OneStop ? 1 : 2;
    return 1 + int(line.dataBits) + parity + stop;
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
    // What was written goes out at the speed it was written at.
    Drain();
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
    emit LineActivity(LineStep::SettingsApplied, line.baudRate);
}

int SerialPort::WireTimeMs(qint64 bytes) const {
    const LineSettings line = *ParseSettings(settings_);
    return int((bytes * BitsPerCharacter(line) * 1000 + line.baudRate - 1) / line.baudRate);
}

bool SerialPort::Drain() {
    if (!PortOpen()) return true;
    const QDeadlineTimer deadline(WireTimeMs(desktop::OutputQueued(*port_)) + DrainMarginMs, Qt::PreciseTimer);
    const qint64 left = desktop::DrainOutput(*port_, deadline);
    // A write that found the line gone has closed the port and said so.
    if (!PortOpen()) return false;
    if (left < 0) {
        LoseLine();
        return false;
    }
    emit LineActivity(LineStep::Drained, left);
    return left == 0;
}

bool SerialPort::PortOpen() const { return port_->isOpen(); }

void SerialPort::SetPortOpen(bool open) {
    if (!open) {
        // What was written leaves before the port lets go of the line;
        // closing also puts back the settings the device had before.
        Drain();
        Close();
        lineLost_ = false;
        return;
    }
    if (PortOpen()) Raise(ErrorPortAlreadyOpen);
    const QString device = desktop::ComPortDevice(commPort_, "FENLOR_COMPORTS");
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
    // A freshly opened port starts with no input, whatever the line carried
    // before. Its output side holds nothing of ours: a close drains it.
    port_->clear(QSerialPort::Input);
    inBuffer_.clear();
    pending_.clear();
    discarding_ = false;
    device_ = device;
    lineWatch_.start();
}

void SerialPort::Close() {
    silence_.stop();
    lineWatch_.stop();
    if (port_->isOpen()) {
        port_->close();
        emit LineActivity(LineStep::Closed, 0);
    }
    port_->clearError();
    inBuffer_.clear();
    pending_.clear();
    discarding_ = false;
}

void SerialPort::Output(const QByteArray& bytes) {
    if (!PortOpen()) Raise(ErrorPortNotOpen);
    emit LineActivity(LineStep::Written, bytes.size());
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

int SerialPort::OutBufferCount() const {
    return int(desktop::OutputQueued(*port_));
}

void SerialPort::ClearOutBuffer() {
    // Once what was written has drained there is nothing to empty; a flush
    // of the system's queue would then reach, on a pseudo-terminal, into
    // what its far side has not read yet. Only what a stalled line could
    // not send in its time is thrown away.
    if (Drain() || !PortOpen()) return;
    const qint64 discarded = OutBufferCount();
    port_->clear(QSerialPort::Output);
    emit LineActivity(LineStep::OutputDiscarded, discarded);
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
    if (PortOpen() && desktop::MeansLineLost(QSerialPort::SerialPortError(error))) LoseLine();
}

void SerialPort::WatchLine() {
    if (PortOpen() && desktop::SerialLineGone(*port_, device_)) LoseLine();
}

void SerialPort::LoseLine() {
    // What was half received is no reply any more.
    Close();
    lineLost_ = true;
    emit LineState(9, false);
}

}  // namespace fenlor
