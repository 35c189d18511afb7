#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

namespace fenlor {

// Stand-in for the infrared socket control. This platform has no infrared
// socket stack, so by default every call fails with "address family not
// supported" and the program talks over the infrared COM port instead. With
// FENLOR_IRDA_DIR set, the local stream sockets in that folder are the
// devices in range.
class IrDASocket : public QObject {
    Q_OBJECT
public:
    static constexpr int ErrorProtocolNotSupported = 10045;
    static constexpr int ErrorAddressFamilyNotSupported = 10047;

    explicit IrDASocket(QObject* parent = nullptr);

    // Asks for the devices in range; returns how many were found.
    int GetConnectedDevices();
    QStringList DeviceNames() const { return devices_; }
    int LastError() const { return lastError_; }
    static QString ErrorText(int error);

private:
    QStringList devices_;
    int lastError_ = 0;
};

}  // namespace fenlor
