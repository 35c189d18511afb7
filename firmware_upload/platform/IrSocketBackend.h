#pragma once
#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>

namespace romsmith {

// Windows socket error codes the infrared socket meets.
inline constexpr int WsaInvalidArgument = 10022;
inline constexpr int WsaWouldBlock = 10035;
inline constexpr int WsaProtocolNotSupported = 10045;
inline constexpr int WsaAddressFamilyNotSupported = 10047;
inline constexpr int WsaNetworkDown = 10050;
inline constexpr int WsaNoBufferSpace = 10055;
inline constexpr int WsaNotConnected = 10057;
inline constexpr int WsaTimedOut = 10060;
inline constexpr int WsaConnectionRefused = 10061;
inline constexpr int WsaAccessDenied = 10013;
inline constexpr int WsaAddressInUse = 10048;
inline constexpr int WsaAddressNotAvailable = 10049;
inline constexpr int WsaConnectionAborted = 10053;
inline constexpr int WsaConnectionReset = 10054;
inline constexpr int WsaHostNotFound = 11001;

// The system's text for a socket error code.
QString SocketErrorText(int code);

// Options of the infrared socket layer (option level 255).
inline constexpr int IrlmpEnumDevices = 16;
inline constexpr int IrlmpIasQuery = 18;
inline constexpr int IrlmpIrlptMode = 21;
inline constexpr int Irlmp9WireMode = 22;
inline constexpr int IrlmpTinyTPMode = 23;

// What the infrared socket asks of the system's infrared stream sockets:
// each call returns 0 or a Windows socket error code. Calls run on the
// window thread; the signals arrive there too.
class IrSocketBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Creates the stream socket of the infrared address family.
    virtual int OpenSocket() = 0;
    // Asks an option: `buffer` goes in at the size the caller made it (the
    // query, zero-filled) and comes back cut to the bytes the stack filled.
    virtual int GetOption(int option, QByteArray& buffer) = 0;
    virtual int SetOption(int option, quint32 value) = 0;
    // 0: connected at once; WsaWouldBlock: Connected or ConnectFailed follows.
    virtual int Connect(const QByteArray& deviceId, const QByteArray& serviceName) = 0;
    virtual int Send(const QByteArray& bytes) = 0;
    virtual QByteArray Receive() = 0;
    // Closes the socket; SessionClosed follows when a session was up.
    virtual void Close() = 0;

signals:
    void Connected();
    void ConnectFailed(int error);
    void DataAvailable();
    void DataSent();
    void SessionClosed();
};

// The backend the program uses: with ROMSMITH_IRDA_DIR set, the local stream
// sockets in that folder are the devices in range (each offers 9-wire
// IrCOMM); otherwise this PC has no infrared socket stack and every call
// answers "address family not supported". Tests may install their own.
std::unique_ptr<IrSocketBackend> MakeIrSocketBackend();
using IrSocketBackendFactory = std::function<std::unique_ptr<IrSocketBackend>()>;
void SetIrSocketBackendFactory(IrSocketBackendFactory factory);

}  // namespace romsmith
