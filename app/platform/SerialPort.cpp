#include "platform/SerialPort.h"

#include "platform/RuntimeError.h"

namespace fenlor {

SerialPort::SerialPort(QObject* parent) : QObject(parent) {}
SerialPort::~SerialPort() = default;
void SerialPort::SetCommPort(int number) { commPort_ = number; }
void SerialPort::SetSettings(const QString& settings) { settings_ = settings; }
bool SerialPort::PortOpen() const { return false; }
void SerialPort::SetPortOpen(bool open) {
    if (open) throw RuntimeError(ErrorInvalidPortNumber, "Invalid port number");
}
void SerialPort::Output(const QByteArray&) { throw RuntimeError(ErrorPortNotOpen, "Port not open"); }
QByteArray SerialPort::Input() { return {}; }
int SerialPort::InBufferCount() const { return 0; }
void SerialPort::ClearInBuffer() {}
void SerialPort::ClearOutBuffer() {}
int SerialPort::OutBufferCount() const { return 0; }
void SerialPort::SetDeliverySilenceMs(int milliseconds) { deliverySilenceMs_ = milliseconds; }

}  // namespace fenlor
