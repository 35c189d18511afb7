#include "platform/IrDASocket.h"

#include <QDir>
#include <QFileInfo>

namespace fenlor {

IrDASocket::IrDASocket(QObject* parent) : QObject(parent) { setObjectName("IrDASocket"); }

int IrDASocket::GetConnectedDevices() {
    devices_.clear();
    const QString folder = qEnvironmentVariable("FENLOR_IRDA_DIR");
    if (folder.isEmpty()) {
        lastError_ = ErrorAddressFamilyNotSupported;
        return 0;
    }
    lastError_ = 0;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::System | QDir::Files, QDir::Name))
        devices_ << entry.fileName();
    return int(devices_.size());
}

QString IrDASocket::ErrorText(int error) {
    switch (error) {
        case 0: return QStringLiteral("No error");
        case ErrorProtocolNotSupported: return QStringLiteral("Operation not supported on socket");
        case ErrorAddressFamilyNotSupported: return QStringLiteral("Address family not supported by protocol family");
        default: return QStringLiteral("Socket error %1").arg(error);
    }
}

}  // namespace fenlor

namespace fenlor {

QString IrDASocket::DeviceName(int index) const { return devices_.value(index); }
QString IrDASocket::DeviceDescription(int index) const { return devices_.value(index); }
void IrDASocket::Connect(int) {
    lastError_ = ErrorAddressFamilyNotSupported;
    emit Error(lastError_);
}
void IrDASocket::Close() {}
bool IrDASocket::IsConnected() const { return false; }
void IrDASocket::SendHex(const QString&) {}
QString IrDASocket::ReceiveHex() { return {}; }

}  // namespace fenlor
