/*
 * Implements the USB backend with libusb. The backend and every open device share one library
 * context, which stays started until the last of them is gone. Open keeps a per-path cache of weak
 * pointers, so all endpoints of one device share a single handle whose interface 0 is claimed. The
 * interface is released and the handle closed when the last endpoint is dropped. MakeUsbBackend
 * returns the installed factory's backend when there is one, otherwise this one.
 */
#include "platform/UsbBackend.h"

#include <libusb.h>

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace romsmith {

namespace {

constexpr int kDeviceDescriptorSize = 18;
// The low two bits of an endpoint's attributes give its transfer type; 3 means interrupt, and any
// other type is transferred as bulk.
constexpr int kTransferAttributeMask = 0x03;
constexpr int kInterruptTransfer = 0x03;

// One started USB library, shared by the backend and every open endpoint.
class UsbContext {
public:
    // If initialisation fails, started_ stays false and the backend's calls check it before using
    // the context.
    UsbContext() { started_ = libusb_init(&context_) == LIBUSB_SUCCESS; }
    ~UsbContext() {
        if (started_) libusb_exit(context_);
    }
    bool started() const { return started_; }
    libusb_context* get() const { return context_; }

private:
    libusb_context* context_ = nullptr;
    bool started_ = false;
};

// "/dev/bus/usb/BBB/DDD" -> bus and address.
bool BusAndAddress(const QString& path, int& bus, int& address) {
    // Exactly three digits for each part, the form DevicePath writes.
    static const QRegularExpression pattern("^/dev/bus/usb/(\\d{3})/(\\d{3})$");
    const QRegularExpressionMatch match = pattern.match(path);
    if (!match.hasMatch()) return false;
    bus = match.captured(1).toInt();
    address = match.captured(2).toInt();
    return true;
}

QString DevicePath(libusb_device* device) {
    // Zero-padded, e.g. bus 1, address 5 gives "/dev/bus/usb/001/005".
    return QString("/dev/bus/usb/%1/%2")
        .arg(libusb_get_bus_number(device), 3, 10, QChar('0'))
        .arg(libusb_get_device_address(device), 3, 10, QChar('0'));
}

// An open device with its first interface claimed; shared by its endpoints.
class OpenDevice {
public:
    OpenDevice(std::shared_ptr<UsbContext> context, libusb_device_handle* handle)
        : context_(std::move(context)), handle_(handle) {}
    ~OpenDevice() {
        // The interface is released before the handle is closed.
        libusb_release_interface(handle_, 0);
        libusb_close(handle_);
    }
    libusb_device_handle* handle() const { return handle_; }

private:
    // Holding the context keeps the library started while this device is open, even after the
    // backend is gone.
    std::shared_ptr<UsbContext> context_;
    libusb_device_handle* handle_;
};

class LibUsbEndpoint : public UsbEndpointIo {
public:
    LibUsbEndpoint(std::shared_ptr<OpenDevice> device, quint8 address, bool interrupt)
        : device_(std::move(device)), address_(address), interrupt_(interrupt) {}

    int Read(int maxBytes, int timeoutMs, QByteArray& data) override {
        data.resize(maxBytes);
        int transferred = 0;
        // The buffer is sized to maxBytes first, then cut to what arrived.
        const int result = Transfer(reinterpret_cast<unsigned char*>(data.data()), maxBytes, transferred, timeoutMs);
        data.resize(transferred);
        // A time-out is reported as success, with whatever bytes arrived, possibly none, meaning
        // "no data".
        return result == LIBUSB_ERROR_TIMEOUT ? UsbOk : result;
    }

    int Write(const QByteArray& data, int timeoutMs, int& written) override {
        // The transfer takes a non-const buffer.
        QByteArray copy = data;
        const int result = Transfer(reinterpret_cast<unsigned char*>(copy.data()), int(copy.size()), written, timeoutMs);
        // A time-out counts as success; `written` tells how much actually went out.
        return result == LIBUSB_ERROR_TIMEOUT ? UsbOk : result;
    }

private:
    int Transfer(unsigned char* bytes, int length, int& transferred, int timeoutMs) {
        transferred = 0;
        // libusb treats 0 as an unlimited wait, so 0 or negative becomes 1 ms.
        const unsigned timeout = unsigned(qMax(1, timeoutMs));
        return interrupt_ ? libusb_interrupt_transfer(device_->handle(), address_, bytes, length, &transferred, timeout)
                          : libusb_bulk_transfer(device_->handle(), address_, bytes, length, &transferred, timeout);
    }

    std::shared_ptr<OpenDevice> device_;
    quint8 address_;
    bool interrupt_;
};

class LibUsbBackend : public UsbBackend {
public:
    LibUsbBackend() : context_(std::make_shared<UsbContext>()) {}

    int ListDevices(const QList<UsbId>& models, QStringList& paths) override {
        paths.clear();
        // -1 when the library did not start or the device list cannot be had.
        if (!context_->started()) return -1;
        libusb_device** list = nullptr;
        const ssize_t count = libusb_get_device_list(context_->get(), &list);
        if (count < 0) return -1;
        for (ssize_t i = 0; i < count; ++i) {
            libusb_device_descriptor descriptor{};
            // Devices whose descriptor cannot be read are left out.
            if (libusb_get_device_descriptor(list[i], &descriptor) != LIBUSB_SUCCESS) continue;
            if (models.contains(UsbId{descriptor.idVendor, descriptor.idProduct})) paths << DevicePath(list[i]);
        }
        // 1 releases the list's references to the devices.
        libusb_free_device_list(list, 1);
        return 0;
    }

    // The device file lists the device descriptor, then the configurations
    // as the device gave them: no transfer, and no write access needed.
    int ReadConfigurationBlock(const QString& devicePath, int maxBytes, QByteArray& block) override {
        block.clear();
        QFile file(devicePath);
        if (!file.open(QIODevice::ReadOnly))
            return file.error() == QFileDevice::PermissionsError ? UsbErrorAccess : UsbErrorNoDevice;
        // The leading 18-byte device descriptor is read and then dropped, e.g. maxBytes 256 reads
        // at most 274 bytes.
        const QByteArray all = file.read(kDeviceDescriptorSize + maxBytes);
        // A file holding no more than the device descriptor gives an I/O error.
        if (all.size() <= kDeviceDescriptorSize) return UsbErrorIo;
        block = all.mid(kDeviceDescriptorSize);
        return UsbOk;
    }

    std::unique_ptr<UsbEndpointIo> OpenEndpoint(const QString& devicePath, const QByteArray& endpointDescriptor,
                                                int& error) override {
        // Preset so early returns, including a malformed path in Open, report "not found".
        error = UsbErrorNotFound;
        // Bytes 2 (address) and 3 (attributes) of the descriptor are needed.
        if (endpointDescriptor.size() < 4 || !context_->started()) return nullptr;
        const std::shared_ptr<OpenDevice> device = Open(devicePath, error);
        if (!device) return nullptr;
        error = UsbOk;
        // E.g. attributes 0x03 give an interrupt endpoint, 0x02 a bulk one.
        const bool interrupt = (quint8(endpointDescriptor[3]) & kTransferAttributeMask) == kInterruptTransfer;
        return std::make_unique<LibUsbEndpoint>(device, quint8(endpointDescriptor[2]), interrupt);
    }

private:
    std::shared_ptr<OpenDevice> Open(const QString& devicePath, int& error) {
        // Serialises the cache and opening, since calls may come from any thread.
        QMutexLocker lock(&mutex_);
        // An endpoint already open on this path shares its device; lock() yields null once all its
        // endpoints are gone.
        if (std::shared_ptr<OpenDevice> open = open_.value(devicePath).lock()) return open;
        int bus = 0, address = 0;
        if (!BusAndAddress(devicePath, bus, address)) return nullptr;
        libusb_device** list = nullptr;
        const ssize_t count = libusb_get_device_list(context_->get(), &list);
        libusb_device_handle* handle = nullptr;
        // Stays "no device" when nothing matches the bus and address; otherwise it holds
        // libusb_open's result.
        error = UsbErrorNoDevice;
        for (ssize_t i = 0; i < count; ++i)
            if (libusb_get_bus_number(list[i]) == bus && libusb_get_device_address(list[i]) == address)
                error = libusb_open(list[i], &handle);
        // A negative count means no list was allocated.
        if (count >= 0) libusb_free_device_list(list, 1);
        if (!handle) return nullptr;
        // A kernel driver bound to the interface is detached on claim and reattached on release.
        libusb_set_auto_detach_kernel_driver(handle, 1);
        error = libusb_claim_interface(handle, 0);
        if (error != LIBUSB_SUCCESS) {
            // A failed claim closes the handle and leaves libusb's error code.
            libusb_close(handle);
            return nullptr;
        }
        auto device = std::make_shared<OpenDevice>(context_, handle);
        // A weak pointer, so the cache alone never keeps a device open; a stale entry is replaced
        // on the next open.
        open_.insert(devicePath, device);
        return device;
    }

    std::shared_ptr<UsbContext> context_;
    QMutex mutex_;
    QHash<QString, std::weak_ptr<OpenDevice>> open_;
};

UsbBackendFactory& Factory() {
    // Empty until a factory is set.
    static UsbBackendFactory factory;
    return factory;
}

}  // namespace

std::shared_ptr<UsbBackend> MakeUsbBackend() {
    // Each call builds a new backend, and for the default one a new library context.
    if (Factory()) return Factory()();
    return std::make_shared<LibUsbBackend>();
}

// An empty factory brings back the libusb backend.
void SetUsbBackendFactory(UsbBackendFactory factory) { Factory() = std::move(factory); }

// The result-code constants in the header have libusb's values for the same errors, so any of them
// can be looked up here.
QString UsbErrorText(int code) { return QString::fromLatin1(libusb_strerror(code)); }

}  // namespace romsmith
