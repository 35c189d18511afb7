#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>
#include <atomic>
#include <memory>

#include "platform/UsbBackend.h"

namespace romsmith::sim {

// A USB device on the fake bus, and its far end: what the program will read
// from each endpoint (bytes, an empty read, an error), what it wrote (each
// system write apart), and removal. The program's pipe thread reads and
// writes; the test and the simulated dock use the rest on the window thread.
class FakeUsbDevice : public QObject {
    Q_OBJECT
public:
    FakeUsbDevice(const QString& path, UsbId id, const QByteArray& descriptorBlock);

    const QString path;
    const UsbId id;
    const QByteArray block;
    // Pipes fail to open with this code (0: they open).
    std::atomic<int> openError{0};
    // A read with nothing queued waits this long before it ends empty.
    std::atomic<int> idleReadMs{2};

    void Send(quint8 endpoint, const QByteArray& bytes);
    void SendEmpty(quint8 endpoint);
    void FailRead(quint8 endpoint, int error);
    void FailWrites(quint8 endpoint, int error, int times);
    // Gone from the list; with `dead` every transfer fails as well.
    void Unlist(bool dead);
    bool listed() const { return listed_; }
    bool present() const { return present_; }

    QList<QByteArray> Writes(quint8 endpoint) const;
    QByteArray Written(quint8 endpoint) const;

    // The pipe thread's side.
    int Read(quint8 endpoint, int maxBytes, int timeoutMs, QByteArray& data);
    int Write(quint8 endpoint, const QByteArray& data, int& written);

signals:
    // What the program wrote, delivered on the window thread.
    void received(quint8 endpoint, const QByteArray& bytes);

private:
    struct Item {
        QByteArray bytes;
        int error = UsbOk;
        bool empty = false;
    };
    mutable QMutex lock_;
    QWaitCondition arrived_;
    QHash<quint8, QList<Item>> reads_;
    QHash<quint8, QList<QByteArray>> writes_;
    QHash<quint8, QList<int>> writeErrors_;
    std::atomic<bool> listed_{true};
    std::atomic<bool> present_{true};
};

// The fake bus: its devices, and whether the USB stack starts at all.
struct FakeUsbBus {
    QList<std::shared_ptr<FakeUsbDevice>> devices;
    bool startFails = false;
    std::shared_ptr<FakeUsbDevice> find(const QString& path) const;
};

class FakeUsbBackend : public UsbBackend {
public:
    explicit FakeUsbBackend(std::shared_ptr<FakeUsbBus> bus) : bus_(std::move(bus)) {}
    int ListDevices(const QList<UsbId>& models, QStringList& paths) override;
    int ReadConfigurationBlock(const QString& devicePath, int maxBytes, QByteArray& block) override;
    std::unique_ptr<UsbEndpointIo> OpenEndpoint(const QString& devicePath, const QByteArray& endpointDescriptor,
                                                int& error) override;

private:
    std::shared_ptr<FakeUsbBus> bus_;
};

// Installs the fake bus as the program's USB stack while it lives.
class FakeUsbScope {
public:
    FakeUsbScope();
    ~FakeUsbScope();
    std::shared_ptr<FakeUsbBus> bus = std::make_shared<FakeUsbBus>();
};

// Descriptor blocks: a configuration whose one interface has these
// endpoints (address, attributes, maximum packet size each).
struct EndpointSpec {
    quint8 address;
    quint8 attributes = 2;  // bulk
    quint16 maxPacket = 64;
};
QByteArray ConfigurationBlock(const QList<EndpointSpec>& endpoints, int announcedTotal = -1);
// The four pipes of a dock: 0 data out, 1 data in, 2 control in, 3 control out.
QList<EndpointSpec> DockEndpoints();
inline constexpr quint8 DockDataOut = 0x01, DockDataIn = 0x81, DockControlIn = 0x82, DockControlOut = 0x02;

}  // namespace romsmith::sim
