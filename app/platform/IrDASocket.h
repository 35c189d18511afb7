#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalSocket;

namespace fenlor {

// Stand-in for the infrared socket control. This platform has no infrared
// socket stack, so by default every call fails with "address family not
// supported" and the program talks over the infrared COM port instead. With
// FENLOR_IRDA_DIR set, the local stream sockets in that folder are the
// devices in range (one socket file per device, named after the device).
class IrDASocket : public QObject {
    Q_OBJECT
public:
    static constexpr int ErrorProtocolNotSupported = 10045;
    static constexpr int ErrorAddressFamilyNotSupported = 10047;
    static constexpr int ErrorNotConnected = 10057;
    static constexpr int ErrorConnectionRefused = 10061;

    explicit IrDASocket(QObject* parent = nullptr);

    // Asks for the devices in range; returns how many were found.
    int GetConnectedDevices();
    QString DeviceName(int index) const;
    QString DeviceDescription(int index) const;
    int LastError() const { return lastError_; }
    static QString ErrorText(int error);

    // Connects to device `index` of the last query; InstrumentFound follows
    // when the connection stands, Error when it fails.
    void Connect(int index);
    void Close();
    bool IsConnected() const;

    // Bytes go out and come in as hex text, two upper-case digits a byte.
    void SendHex(const QString& hex);
    // What has arrived since the last call, as hex text ("" when nothing).
    QString ReceiveHex();
    // Bytes (or the far end's hang-up) the system holds that have not
    // reached DataAvailable yet.
    bool HasUnreadInput() const;

signals:
    void DataAvailable(int byteCount);
    void DataSent();
    void Sending();
    void Closed();
    void SessionAvailable();
    void InstrumentFound();
    void Error(int number);

private:
    void Fail(int number);

    QStringList devices_;
    int lastError_ = 0;
    QLocalSocket* socket_ = nullptr;
    QByteArray received_;
};

}  // namespace fenlor
