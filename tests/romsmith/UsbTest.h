/*
 * Sets up the USB dock tests. While a UsbScope lives, ROMSMITH_REGISTRY points at a temporary
 * registry file and the fake USB stack is installed. The registry file can list the dock's vendor
 * and product under a dock type's interface key. plug adds fake devices with the dock's id to the
 * fake bus, and the destructor restores the earlier registry variable.
 */
#pragma once
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "RomsmithTest.h"
#include "USB.h"
#include "sim/kirovision/FakeUsb.h"

namespace romsmith::test {

inline const QString DockPath = "/dev/bus/usb/001/004";
// Vendor 0xabcd and product 0x1234, matching the Devices=abcd:1234 entry written into the
// registry.
inline constexpr UsbId DockId{0xabcd, 0x1234};

// A registry that names the dock's model under a dock type's interface, and
// the fake USB stack installed, both while it lives.
class UsbScope {
public:
    explicit UsbScope(bool listModel = true, TDeviceType type = TDeviceType::tpTarnExpress) {
        oldRegistry_ = qgetenv("ROMSMITH_REGISTRY");
        const QString path = dir_.filePath("registry.ini");
        QFile file(path);
        // With listModel false, or if the file cannot be opened, no registry file is written, so
        // the dock's model is not listed.
        if (listModel && file.open(QIODevice::WriteOnly))
            file.write("[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\" +
                       InterfaceGuid(type).toLatin1() + "]\nDevices=abcd:1234\n");
        qputenv("ROMSMITH_REGISTRY", path.toUtf8());
    }
    ~UsbScope() { qputenv("ROMSMITH_REGISTRY", oldRegistry_); }

    std::shared_ptr<sim::FakeUsbDevice> plug(const QByteArray& block, const QString& path = DockPath) {
        auto device = std::make_shared<sim::FakeUsbDevice>(path, DockId, block);
        fake.bus->devices << device;
        return device;
    }

    sim::FakeUsbScope fake;

private:
    QTemporaryDir dir_;
    QByteArray oldRegistry_;
};

}  // namespace romsmith::test
