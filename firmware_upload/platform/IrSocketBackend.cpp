/*
 * Supplies the infrared socket backend: a test factory when one is installed, else local sockets
 * in the ROMSMITH_IRDA_DIR folder standing in for devices in range, else a stack that refuses the
 * socket calls. FolderSockets answers device enumeration and IAS queries by writing a fixed binary
 * layout into the caller's buffer. It maps a device identifier back to a socket in the sorted
 * folder listing. Connect only starts the connection; QLocalSocket signals are relayed to the
 * backend's own signals.
 */
#include "platform/IrSocketBackend.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtEndian>

namespace romsmith {

namespace {

// At most ten devices are listed, so a listing buffer needs 4 + 10 × 29 = 294 bytes.
constexpr int kMaxDevices = 10;
// Each record holds a 4-byte little-endian identifier, then a 22-byte name area; its last 3 bytes
// stay zero.
constexpr int kDeviceRecordSize = 29;
constexpr int kDeviceNameSize = 22;
// Offsets in the IAS query buffer: the class name (64 bytes), the attribute name (256 bytes), then
// the answer's type, length and octets.
constexpr int kIasClassAt = 4;
constexpr int kIasAttributeAt = 68;
constexpr int kIasTypeAt = 324;
constexpr int kIasValueAt = 328;
constexpr int kIasOctetsAt = 332;

// Socket calls fail with address family not supported, Send fails with not connected, and Receive
// yields nothing.
class NoInfraredStack : public IrSocketBackend {
public:
    int OpenSocket() override { return WsaAddressFamilyNotSupported; }
    int GetOption(int, QByteArray&) override { return WsaAddressFamilyNotSupported; }
    int SetOption(int, quint32) override { return WsaAddressFamilyNotSupported; }
    int Connect(const QByteArray&, const QByteArray&) override { return WsaAddressFamilyNotSupported; }
    int Send(const QByteArray&) override { return WsaNotConnected; }
    QByteArray Receive() override { return {}; }
    void Close() override {}
};

QByteArray ZeroTerminated(const QByteArray& bytes) {
    const qsizetype end = bytes.indexOf('\0');
    return end < 0 ? bytes : bytes.left(end);
}

// The devices in range are the sockets in a folder; a device's identifier
// is its position in the sorted listing, from 1.
class FolderSockets : public IrSocketBackend {
public:
    explicit FolderSockets(QString folder) : folder_(std::move(folder)) {}

    int OpenSocket() override { return 0; }
    int SetOption(int, quint32) override { return 0; }

    int GetOption(int option, QByteArray& buffer) override {
        if (option == IrlmpEnumDevices) return ListDevices(buffer);
        if (option == IrlmpIasQuery) return AnswerIas(buffer);
        return WsaInvalidArgument;
    }

    int Connect(const QByteArray& deviceId, const QByteArray&) override {
        // The identifier is the 1-based position ListDevices wrote, so 2 picks the second socket
        // by name. The folder is listed again here, so a change since enumeration can shift which
        // socket that is.
        const int index = int(qFromLittleEndian<quint32>(deviceId.constData())) - 1;
        const QStringList names = Devices();
        // An identifier outside the current listing is answered as a device that did not respond.
        if (index < 0 || index >= names.size()) return WsaTimedOut;
        // The old socket's signals are cut before the replacement destroys it, so its teardown
        // reaches this backend no more.
        if (socket_) socket_->disconnect(this);  // an old session reports nothing more
        socket_ = std::make_unique<QLocalSocket>();
        connect(socket_.get(), &QLocalSocket::connected, this, &IrSocketBackend::Connected);
        connect(socket_.get(), &QLocalSocket::readyRead, this, &IrSocketBackend::DataAvailable);
        connect(socket_.get(), &QLocalSocket::bytesWritten, this, &IrSocketBackend::DataSent);
        connect(socket_.get(), &QLocalSocket::disconnected, this, &IrSocketBackend::SessionClosed);
        connect(socket_.get(), &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
            // Only an error before the connection is up counts as a failed connect.
            if (socket_ && socket_->state() != QLocalSocket::ConnectedState) emit ConnectFailed(WsaConnectionRefused);
        });
        socket_->connectToServer(QDir(folder_).filePath(names[index]));
        return WsaWouldBlock;
    }

    int Send(const QByteArray& bytes) override {
        if (!socket_ || socket_->state() != QLocalSocket::ConnectedState) return WsaNotConnected;
        socket_->write(bytes);
        // Flushed at once; DataSent follows through bytesWritten.
        socket_->flush();
        return 0;
    }

    QByteArray Receive() override { return socket_ ? socket_->readAll() : QByteArray(); }

    void Close() override {
        if (!socket_) return;
        // A live session closes gracefully, so its disconnected signal raises SessionClosed; a
        // socket in any other state is aborted.
        if (socket_->state() == QLocalSocket::ConnectedState) {
            socket_->disconnectFromServer();
            return;
        }
        socket_->abort();
    }

private:
    QStringList Devices() const {
        QStringList sockets;
        const QFileInfoList entries = QDir(folder_).entryInfoList(QDir::System | QDir::Files, QDir::Name);
        // Keeps the entries that are neither regular files nor folders; their order by name fixes
        // the identifiers.
        for (const QFileInfo& entry : entries)
            if (!entry.isFile() && !entry.isDir()) sockets << entry.fileName();  // sockets only
        return sockets;
    }

    int ListDevices(QByteArray& buffer) const {
        const QStringList names = Devices().mid(0, kMaxDevices);
        // The whole buffer is zeroed and names are cut to 21 bytes, so every name stays
        // zero-terminated. The caller must size the buffer for ten records.
        buffer.fill('\0');
        qToLittleEndian<quint32>(quint32(names.size()), buffer.data());
        for (int i = 0; i < names.size(); ++i) {
            char* record = buffer.data() + 4 + i * kDeviceRecordSize;
            qToLittleEndian<quint32>(quint32(i + 1), record);
            const QByteArray name = names[i].toLatin1().left(kDeviceNameSize - 1);
            memcpy(record + 4, name.constData(), size_t(name.size()));
        }
        // Three sockets, for example, leave 4 + 3 × 29 = 91 bytes.
        buffer.truncate(4 + names.size() * kDeviceRecordSize);
        return 0;
    }

    // Every device offers 9-wire IrCOMM and nothing else.
    static int AnswerIas(QByteArray& buffer) {
        const QByteArray className = ZeroTerminated(buffer.mid(kIasClassAt, 64));
        const QByteArray attribute = ZeroTerminated(buffer.mid(kIasAttributeAt, 256));
        // The class and attribute are read as zero-terminated strings from their fixed fields.
        if (className == "IrDA:IrCOMM" && attribute == "Parameters") {
            const QByteArray parameters = QByteArray::fromHex("000104");
            // A match answers type 2 with the three octets and cuts the buffer to 335 bytes.
            // Anything else answers type 0 and cuts it to 328 bytes.
            qToLittleEndian<quint32>(2, buffer.data() + kIasTypeAt);
            qToLittleEndian<quint32>(quint32(parameters.size()), buffer.data() + kIasValueAt);
            buffer.replace(kIasOctetsAt, parameters.size(), parameters);
            buffer.truncate(kIasOctetsAt + parameters.size());
        } else {
            qToLittleEndian<quint32>(0, buffer.data() + kIasTypeAt);  // no such attribute
            buffer.truncate(kIasValueAt);
        }
        return 0;
    }

    QString folder_;
    std::unique_ptr<QLocalSocket> socket_;
};

IrSocketBackendFactory& Factory() {
    static IrSocketBackendFactory factory;
    return factory;
}

}  // namespace

QString SocketErrorText(int code) {
    switch (code) {
    case WsaInvalidArgument: return "Invalid argument";
    case WsaWouldBlock: return "Operation would block";
    case WsaProtocolNotSupported: return "Operation not supported on socket";
    case WsaAddressFamilyNotSupported: return "Address family not supported by protocol family";
    case WsaNetworkDown: return "Network is down";
    case WsaNoBufferSpace: return "No buffer space available";
    case WsaNotConnected: return "Socket is not connected";
    case WsaTimedOut: return "Connection timed out";
    case WsaConnectionRefused: return "Connection refused";
    case WsaAccessDenied: return "Permission denied";
    case WsaAddressInUse: return "Address already in use";
    case WsaAddressNotAvailable: return "Cannot assign requested address";
    case WsaConnectionAborted: return "Software caused connection abort";
    case WsaConnectionReset: return "Connection reset by peer";
    case WsaHostNotFound: return "Host not found";
    // A code with no text comes back as its number, so 0 gives "Unknown error #0".
    default: return QString("Unknown error #%1").arg(code);
    }
}

std::unique_ptr<IrSocketBackend> MakeIrSocketBackend() {
    // An installed factory wins over the environment; an empty one falls through to it.
    if (Factory()) return Factory()();
    const QString folder = qEnvironmentVariable("ROMSMITH_IRDA_DIR");
    if (!folder.isEmpty()) return std::make_unique<FolderSockets>(folder);
    return std::make_unique<NoInfraredStack>();
}

void SetIrSocketBackendFactory(IrSocketBackendFactory factory) { Factory() = std::move(factory); }

}  // namespace romsmith
