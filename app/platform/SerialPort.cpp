#include "platform/SerialPort.h"

namespace fenlor {

SerialPort::SerialPort(QObject* parent) : QObject(parent) {}
SerialPort::~SerialPort() = default;

}  // namespace fenlor
