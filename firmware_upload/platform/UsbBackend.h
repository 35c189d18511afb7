#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace romsmith {

// A USB device model: vendor and product identifier.
struct UsbId {
    quint16 vendor = 0;
    quint16 product = 0;
    bool operator==(const UsbId&) const = default;
};

// Result codes of the USB calls: 0 is success; errors are negative.
inline constexpr int UsbOk = 0;
inline constexpr int UsbErrorIo = -1;
inline constexpr int UsbErrorAccess = -3;
inline constexpr int UsbErrorNoDevice = -4;
inline constexpr int UsbErrorNotFound = -5;

// One open endpoint ("pipe"). Reads and writes run on the device's pipe
// thread; each waits at most `timeoutMs`, and a wait that ends without
// bytes is not an error ("no data").
class UsbEndpointIo {
public:
    virtual ~UsbEndpointIo() = default;
    // Up to `maxBytes` into `data`; 0 or an error code.
    virtual int Read(int maxBytes, int timeoutMs, QByteArray& data) = 0;
    // `written` tells how many bytes went out (also on an error).
    virtual int Write(const QByteArray& data, int timeoutMs, int& written) = 0;
};

// What the USB pipe link asks of the system's USB stack. The device paths are
// "/dev/bus/usb/BBB/DDD". Every call may come from any thread.
class UsbBackend {
public:
    virtual ~UsbBackend() = default;
    // The paths of the present devices of these models; -1 when the USB
    // stack cannot be started, else 0.
    virtual int ListDevices(const QList<UsbId>& models, QStringList& paths) = 0;
    // The configuration descriptor block of the device (its configuration,
    // interface and endpoint descriptors) as the device gives it, at most
    // `maxBytes`. 0 or an error code (the device cannot be opened).
    virtual int ReadConfigurationBlock(const QString& devicePath, int maxBytes, QByteArray& block) = 0;
    // Opens the endpoint of the device's first interface that the endpoint
    // descriptor (length, type, address, attributes, maximum packet size,
    // interval) names; nothing and the error code when it cannot.
    virtual std::unique_ptr<UsbEndpointIo> OpenEndpoint(const QString& devicePath, const QByteArray& endpointDescriptor,
                                                        int& error) = 0;
};

// The backend the program uses (the system's USB library); tests may install
// their own factory.
std::shared_ptr<UsbBackend> MakeUsbBackend();
using UsbBackendFactory = std::function<std::shared_ptr<UsbBackend>()>;
void SetUsbBackendFactory(UsbBackendFactory factory);

// The system's text for a USB result code.
QString UsbErrorText(int code);

}  // namespace romsmith
