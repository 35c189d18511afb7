#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/IrSocketBackend.h"

namespace romsmith {

// One device in infrared range, as the enumeration lists it.
struct IrdaDeviceInfo {
    QByteArray deviceId;    // 4 bytes
    QByteArray deviceName;  // up to 22 bytes, zero-terminated
    quint8 hints1 = 0;
    quint8 hints2 = 0;
    quint8 charSet = 0;
};
using TIrdaDevicesInfo = QList<IrdaDeviceInfo>;

// The device-list and IAS buffers, as pure functions over the bytes the
// stack filled (nothing is read past them).
inline constexpr int DeviceListBufferSize = 294;
inline constexpr int IasQueryBufferSize = 1385;
inline constexpr int IasTypeInteger = 1;
inline constexpr int IasTypeOctets = 2;

// The listed devices; nothing when the list announces 10 or more.
std::optional<TIrdaDevicesInfo> ParseDeviceList(const QByteArray& filled);
QByteArray IasQueryBuffer(const QByteArray& deviceId, const QByteArray& className, const QByteArray& attributeName);
struct IasAnswer {
    quint32 type = 0;
    qint32 integer = 0;
    QByteArray octets;  // only the announced bytes that were received
};
IasAnswer ParseIasAnswer(const QByteArray& filled);
// IrCOMM "Parameters": true when a service-type parameter offers 3-wire raw,
// 3-wire or 9-wire service.
bool ParametersOfferWiredService(const QByteArray& parameters);

// A stream socket of the infrared address family: discovery, IAS queries,
// the IrLMP modes and a connect by device identifier and service name.
class TWIrCOMMSocket : public QObject {
    Q_OBJECT
public:
    enum class State { Invalid, Opened, Connecting, Connected, Closed };

    explicit TWIrCOMMSocket(QObject* parent = nullptr);
    ~TWIrCOMMSocket() override;

    bool OpenIrSocket();
    std::optional<TIrdaDevicesInfo> EnumerateDevices();
    bool SupportsLPT(const QByteArray& deviceId);
    bool Supports9Wire(const QByteArray& deviceId);
    bool SupportsTinyTP(const QByteArray& deviceId);
    bool SetLPTMode();
    bool Set9WireMode();
    bool SetTinyTPMode();
    void Connect();
    void Close();
    int Send(const QByteArray& bytes);
    QByteArray ReceiveStr();

    State GetState() const { return state_; }
    int LastError() const { return lastError_; }
    int DeviceCount() const { return deviceCount_; }
    bool Is9WireCooked() const { return is9WireCooked_; }
    bool UseAnyDevice = false;
    QByteArray DeviceID;

    // Events, delivered on the window thread.
    std::function<void(int error, const QString& operation)> OnError;
    std::function<void()> OnDataAvailable;
    std::function<void()> OnDataSent;
    std::function<void()> OnSessionConnected;
    std::function<void()> OnSessionClosed;

private:
    bool Fail(int error, const QString& operation);
    std::optional<IasAnswer> QueryIas(const QByteArray& deviceId, const QByteArray& className,
                                      const QByteArray& attribute, const QString& operation);
    bool SetMode(int option, const QString& operation);
    void Fire(const std::function<void()>& event) const;

    std::unique_ptr<IrSocketBackend> backend_;
    State state_ = State::Invalid;
    int lastError_ = 0;
    int deviceCount_ = 0;
    bool is9WireCooked_ = false;
};

}  // namespace romsmith
