/*
 * Presents the local stream sockets in the folder named by FENLOR_IRDA_DIR as infrared devices.
 * GetConnectedDevices lists the socket files into devices_, and Connect opens one of them by index
 * through a QLocalSocket whose signals come back out as this object's events. Incoming bytes
 * collect in received_ until ReceiveHex drains them as hex, and SendHex writes hex text as bytes.
 * Connect reads devices_, so it needs an earlier GetConnectedDevices. Every failure goes through
 * Fail, which records lastError_ before emitting Error.
 */
#include "platform/IrDASocket.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include "platform/UnreadInput.h"

namespace fenlor {

namespace {

// The variable is read again on each call; when it is unset or empty, the query and Connect both
// fail with ErrorAddressFamilyNotSupported.
QString DeviceFolder() { return qEnvironmentVariable("FENLOR_IRDA_DIR"); }

}  // namespace

IrDASocket::IrDASocket(QObject* parent) : QObject(parent) { setObjectName("IrDASocket"); }

int IrDASocket::GetConnectedDevices() {
    // The list is cleared before anything can fail, so a failed query leaves Connect no indexes
    // from an earlier one.
    devices_.clear();
    const QString folder = DeviceFolder();
    if (folder.isEmpty()) {
        lastError_ = ErrorAddressFamilyNotSupported;
        return 0;
    }
    lastError_ = 0;
    // QDir::System is what lists socket files. Sorting by name keeps a device's index the same
    // from one query of an unchanged folder to the next.
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::System | QDir::Files, QDir::Name))
        devices_ << entry.fileName();
    return int(devices_.size());
}

// QStringList::value gives an empty name for an index outside the list.
QString IrDASocket::DeviceName(int index) const { return devices_.value(index); }

QString IrDASocket::DeviceDescription(int index) const {
    if (index < 0 || index >= devices_.size()) return {};
    // The full path of the socket file is what Connect hands to connectToServer.
    return QDir(DeviceFolder()).filePath(devices_[index]);
}

void IrDASocket::Connect(int index) {
    // The earlier socket and its unread bytes are dropped first, so there is only one connection
    // at a time.
    Close();
    if (DeviceFolder().isEmpty()) {
        Fail(ErrorAddressFamilyNotSupported);
        return;
    }
    if (index < 0 || index >= devices_.size()) {
        Fail(ErrorNotConnected);
        return;
    }
    socket_ = new QLocalSocket(this);
    connect(socket_, &QLocalSocket::connected, this, &IrDASocket::InstrumentFound);
    // DataAvailable reports everything held since the last ReceiveHex, not just this read: 3 bytes
    // and then 2 more give 3 and then 5.
    connect(socket_, &QLocalSocket::readyRead, this, [this] {
        received_ += socket_->readAll();
        emit DataAvailable(int(received_.size()));
    });
    connect(socket_, &QLocalSocket::bytesWritten, this, [this] {
        // DataSent comes once, when the whole write has left the buffer, not once for each piece.
        if (socket_->bytesToWrite() == 0) emit DataSent();
    });
    connect(socket_, &QLocalSocket::disconnected, this, &IrDASocket::Closed);
    connect(socket_, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError error) {
        // The peer going away is reported through Closed, not as a failure.
        if (error == QLocalSocket::PeerClosedError) return;
        const bool refused = error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::ServerNotFoundError;
        Fail(refused ? ErrorConnectionRefused : ErrorNotConnected);
    });
    // The connection completes later, and InstrumentFound or Error reports the outcome.
    socket_->connectToServer(DeviceDescription(index));
}

void IrDASocket::Close() {
    received_.clear();
    if (!socket_) return;
    // Our own close is not the peer going away: no Closed event for it.
    socket_->disconnect(this);
    socket_->abort();
    // The socket is deleted later, not at once, because Close may run inside a slot reached from
    // one of the socket's own signals.
    socket_->deleteLater();
    socket_ = nullptr;
}

// A socket that is still connecting counts as not connected, so a SendHex made straight after
// Connect fails.
bool IrDASocket::IsConnected() const { return socket_ && socket_->state() == QLocalSocket::ConnectedState; }

void IrDASocket::SendHex(const QString& hex) {
    if (!IsConnected()) {
        Fail(ErrorNotConnected);
        return;
    }
    emit Sending();
    socket_->write(QByteArray::fromHex(hex.toLatin1()));
    socket_->flush();
}

QString IrDASocket::ReceiveHex() {
    // Each byte becomes two upper-case digits (0x0A 0xFF gives "0AFF"). Clearing the buffer means
    // no byte is returned twice.
    const QString hex = QString::fromLatin1(received_.toHex().toUpper());
    received_.clear();
    return hex;
}

bool IrDASocket::HasUnreadInput() const {
    // The namespace qualifier calls the free function of that name, not this member.
    return socket_ && (socket_->bytesAvailable() > 0 || fenlor::HasUnreadInput(socket_->socketDescriptor()));
}

void IrDASocket::Fail(int number) {
    lastError_ = number;
    emit Error(number);
}

// A number with no text of its own reads as "Socket error " followed by the number.
QString IrDASocket::ErrorText(int error) {
    switch (error) {
        case 0: return QStringLiteral("No error");
        case ErrorProtocolNotSupported: return QStringLiteral("Operation not supported on socket");
        case ErrorAddressFamilyNotSupported: return QStringLiteral("Address family not supported by protocol family");
        case ErrorNotConnected: return QStringLiteral("Socket is not connected");
        case ErrorConnectionRefused: return QStringLiteral("Connection refused");
        default: return QStringLiteral("Socket error %1").arg(error);
    }
}

}  // namespace fenlor

