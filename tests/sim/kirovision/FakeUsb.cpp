/*
 * Simulates USB devices and the backend that the program's USB layer calls. Each FakeUsbDevice
 * keeps per-endpoint queues of prepared reads, recorded writes and pending write errors behind one
 * mutex. A wait condition wakes a blocked reader when something is queued or the device goes away.
 * FakeUsbBackend looks devices up on a shared FakeUsbBus and hands out FakeEndpoint objects bound
 * to one device and endpoint address. FakeUsbScope installs a factory for that backend while it
 * lives, and ConfigurationBlock builds the descriptor bytes the backend returns.
 */
#include "sim/kirovision/FakeUsb.h"

#include <QDeadlineTimer>
#include <QMetaObject>

namespace romsmith::sim {

namespace {

class FakeEndpoint : public UsbEndpointIo {
public:
    // Holds the device by shared pointer, so the device stays alive while the endpoint is open.
    // The write time-out is ignored.
    FakeEndpoint(std::shared_ptr<FakeUsbDevice> device, quint8 address) : device_(std::move(device)), address_(address) {}
    int Read(int maxBytes, int timeoutMs, QByteArray& data) override {
        return device_->Read(address_, maxBytes, timeoutMs, data);
    }
    int Write(const QByteArray& data, int, int& written) override { return device_->Write(address_, data, written); }

private:
    std::shared_ptr<FakeUsbDevice> device_;
    quint8 address_;
};

}  // namespace

FakeUsbDevice::FakeUsbDevice(const QString& path, UsbId id, const QByteArray& descriptorBlock)
    : path(path), id(id), block(descriptorBlock) {}

void FakeUsbDevice::Send(quint8 endpoint, const QByteArray& bytes) {
    QMutexLocker lock(&lock_);
    reads_[endpoint] << Item{bytes};
    arrived_.wakeAll();
}

// An empty item makes one read end with UsbOk and no data, in its turn in the queue, unlike a read
// that simply times out.
void FakeUsbDevice::SendEmpty(quint8 endpoint) {
    QMutexLocker lock(&lock_);
    reads_[endpoint] << Item{{}, UsbOk, true};
    arrived_.wakeAll();
}

void FakeUsbDevice::FailRead(quint8 endpoint, int error) {
    QMutexLocker lock(&lock_);
    reads_[endpoint] << Item{{}, error};
    arrived_.wakeAll();
}

// The next `times` writes to this endpoint return this error in turn and are not recorded.
void FakeUsbDevice::FailWrites(quint8 endpoint, int error, int times) {
    QMutexLocker lock(&lock_);
    for (int i = 0; i < times; ++i) writeErrors_[endpoint] << error;
}

void FakeUsbDevice::Unlist(bool dead) {
    QMutexLocker lock(&lock_);
    listed_ = false;
    if (dead) present_ = false;
    // Wakes any reader blocked in Read so it sees the change.
    arrived_.wakeAll();
}

QList<QByteArray> FakeUsbDevice::Writes(quint8 endpoint) const {
    QMutexLocker lock(&lock_);
    return writes_.value(endpoint);
}

QByteArray FakeUsbDevice::Written(quint8 endpoint) const {
    QByteArray all;
    for (const QByteArray& write : Writes(endpoint)) all += write;
    return all;
}

int FakeUsbDevice::Read(quint8 endpoint, int maxBytes, int timeoutMs, QByteArray& data) {
    data.clear();
    QMutexLocker lock(&lock_);
    // The wait is capped at idleReadMs (2 ms by default), whatever the caller asks. The loop waits
    // again after a wake-up that brought nothing for this endpoint.
    QDeadlineTimer deadline(qMin(timeoutMs, int(idleReadMs)));
    while (present_ && reads_.value(endpoint).isEmpty())
        if (!arrived_.wait(&lock_, deadline)) break;
    if (!present_) return UsbErrorNoDevice;
    QList<Item>& queue = reads_[endpoint];
    if (queue.isEmpty()) return UsbOk;
    Item& item = queue.first();
    // Errors and empty items are consumed whole.
    if (item.error != UsbOk || item.empty) {
        const int error = item.error;
        queue.removeFirst();
        return error;
    }
    // Bytes are handed out in pieces of at most maxBytes, and the rest stays at the front of the
    // queue. 100 queued bytes read with maxBytes 64 give 64, then 36.
    data = item.bytes.left(maxBytes);
    item.bytes.remove(0, data.size());
    if (item.bytes.isEmpty()) queue.removeFirst();
    return UsbOk;
}

int FakeUsbDevice::Write(quint8 endpoint, const QByteArray& data, int& written) {
    written = 0;
    {
        QMutexLocker lock(&lock_);
        if (!present_) return UsbErrorNoDevice;
        QList<int>& errors = writeErrors_[endpoint];
        // A queued error takes the place of the write, and the data is not recorded.
        if (!errors.isEmpty()) return errors.takeFirst();
        writes_[endpoint] << data;
    }
    written = int(data.size());
    // The lock is released first. The queued call emits received on this object's thread rather
    // than the pipe thread.
    QMetaObject::invokeMethod(this, [this, endpoint, data] { emit received(endpoint, data); }, Qt::QueuedConnection);
    return UsbOk;
}

std::shared_ptr<FakeUsbDevice> FakeUsbBus::find(const QString& path) const {
    for (const auto& device : devices)
        if (device->path == path) return device;
    return nullptr;
}

int FakeUsbBackend::ListDevices(const QList<UsbId>& models, QStringList& paths) {
    paths.clear();
    // A failed start yields -1 with an empty list. Unlisted devices are left out even if still
    // present.
    if (bus_->startFails) return -1;
    for (const auto& device : bus_->devices)
        if (device->listed() && models.contains(device->id)) paths << device->path;
    return 0;
}

int FakeUsbBackend::ReadConfigurationBlock(const QString& devicePath, int maxBytes, QByteArray& block) {
    const auto device = bus_->find(devicePath);
    // Lookup is by path, so an unlisted device that is still present can still be read.
    if (!device || !device->present()) return UsbErrorNoDevice;
    block = device->block.left(maxBytes);
    return UsbOk;
}

std::unique_ptr<UsbEndpointIo> FakeUsbBackend::OpenEndpoint(const QString& devicePath,
                                                            const QByteArray& endpointDescriptor, int& error) {
    const auto device = bus_->find(devicePath);
    error = !device || !device->present() ? UsbErrorNoDevice : device->openError.load();
    if (error != UsbOk) return nullptr;
    // Byte 2 of a standard endpoint descriptor is its address, which selects the fake queue.
    return std::make_unique<FakeEndpoint>(device, quint8(endpointDescriptor[2]));
}

FakeUsbScope::FakeUsbScope() {
    // Every backend the factory makes shares this scope's bus, so devices added later are seen
    // too.
    SetUsbBackendFactory([bus = bus] { return std::make_shared<FakeUsbBackend>(bus); });
}

// Clearing the factory means no backend made afterwards uses this bus.
FakeUsbScope::~FakeUsbScope() { SetUsbBackendFactory({}); }

QByteArray ConfigurationBlock(const QList<EndpointSpec>& endpoints, int announcedTotal) {
    QByteArray block = QByteArray::fromHex("0902000001010080fa");
    block += QByteArray::fromHex("09040000") + char(endpoints.size()) + QByteArray::fromHex("ff000000");
    for (const EndpointSpec& e : endpoints)
        block += QByteArray("\x07\x05", 2) + char(e.address) + char(e.attributes) + char(e.maxPacket & 0xFF) +
                 char(e.maxPacket >> 8) + char(0);
    // Configuration, interface and 7-byte endpoint descriptors follow each other, and the total
    // length goes into bytes 2 and 3, low byte first. Four endpoints give 9 + 9 + 28 = 46, stored
    // as 0x2E, 0x00. A non-negative announcedTotal is written there instead.
    const int total = announcedTotal >= 0 ? announcedTotal : int(block.size());
    block[2] = char(total & 0xFF);
    block[3] = char(total >> 8);
    return block;
}

QList<EndpointSpec> DockEndpoints() {
    // Addresses with bit 7 set (0x81, 0x82) are IN endpoints. All four are bulk with 64-byte
    // packets by default.
    return {{DockDataOut}, {DockDataIn}, {DockControlIn}, {DockControlOut}};
}

}  // namespace romsmith::sim
