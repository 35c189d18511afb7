#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/UsbBackend.h"

// Finding USB docks and reading their descriptors: pure where it can be.
namespace romsmith {

enum class TDeviceType { tpTarnExpress, tpDRTarnExpress, tpVeltik };

// The device-interface identifier of a dock type.
QString InterfaceGuid(TDeviceType type);

// The device models (vendor:product) that offer the interface, from the
// registry key the interface identifier names, value "Devices", for example
//   [HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\DeviceClasses\{6EE29A82-...}]
//   Devices=abcd:1234, abcd:1235
// None by default. Entries that do not read as two hexadecimal numbers are skipped.
QList<UsbId> InterfaceModels(const QString& guid);
QList<UsbId> ParseUsbIds(const QString& text);

// Device I/O control code: type x 65536 + access x 16384 + function x 4 + method.
quint32 CtlCode(quint32 deviceType, quint32 function, quint32 method, quint32 access);
inline constexpr int DescriptorBlockSize = 256;

// Where the descriptors lie in the block: the configuration, the
// interfaces, and the endpoints of the interface walked last.
struct UsbDescriptorTable {
    int configuration = -1;
    QList<int> interfaces;
    QList<int> endpoints;
};
// Walks the block by the descriptors' length bytes up to the configuration's
// total length, never past the block (at most 256 bytes) or the bytes it
// holds; a descriptor that would run past that end is not taken. False
// when the block does not start with a configuration descriptor.
bool WalkDescriptorBlock(const QByteArray& block, UsbDescriptorTable& table);
// The first 8 bytes the pipe keeps of an endpoint descriptor (zero-padded).
QByteArray EndpointDescriptorAt(const QByteArray& block, int offset);

// The present device paths of the interface's models; -1 when the USB stack
// cannot be started, else 0.
int EnumDeviceInterfaces(UsbBackend& backend, const QString& guid, QStringList& list);
// Reads the device's descriptor block and walks it. False when the device
// cannot be opened ("Failed to open device") or the block is no configuration.
bool GetUSBDeviceDescriptors(UsbBackend& backend, const QString& path, QByteArray& block, UsbDescriptorTable& table);

}  // namespace romsmith
