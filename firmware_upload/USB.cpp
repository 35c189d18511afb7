/*
 * Finds the USB interfaces of a device type and reads their configuration descriptors.
 * InterfaceModels reads the registry "Devices" value under the type's interface GUID and parses it
 * into vendor and product pairs, which EnumDeviceInterfaces hands to the backend's ListDevices.
 * GetUSBDeviceDescriptors reads one configuration block, and WalkDescriptorBlock records the
 * offsets of its interface and endpoint descriptors. EndpointDescriptorAt then copies a single
 * endpoint out in a fixed 8-byte form.
 */
#include "USB.h"

#include <QRegularExpression>

#include "platform/Boxes.h"
#include "platform/RegistryFile.h"

namespace romsmith {

namespace {

// These are the standard USB descriptor type codes, followed by the minimum lengths a descriptor
// of each type must have to be indexed.
constexpr quint8 kConfigurationType = 2;
constexpr quint8 kInterfaceType = 4;
constexpr quint8 kEndpointType = 5;
constexpr int kConfigurationSize = 9;
constexpr int kInterfaceSize = 9;
constexpr int kEndpointSize = 7;
constexpr int kKeptEndpointBytes = 8;

quint8 ByteAt(const QByteArray& block, int offset) { return quint8(block[offset]); }

}  // namespace

QString InterfaceGuid(TDeviceType type) {
    switch (type) {
    case TDeviceType::tpTarnExpress: return "{6EE29A82-690F-11D8-A041-0030BD035F12}";
    case TDeviceType::tpDRTarnExpress: return "{0F690300-54BE-11D9-A041-0030BD035F12}";
    case TDeviceType::tpVeltik: return "{17C13E00-54BE-11D8-A041-0030BD035F12}";
    }
    return {};
}

QList<UsbId> ParseUsbIds(const QString& text) {
    // Each comma-separated entry must be hex:hex with 1-4 digits per side after trimming; other
    // entries are dropped. For example, "04D8:000a, bad" yields the single pair 0x04D8, 0x000A.
    static const QRegularExpression pattern("^([0-9A-Fa-f]{1,4}):([0-9A-Fa-f]{1,4})$");
    QList<UsbId> models;
    for (const QString& entry : text.split(',', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = pattern.match(entry.trimmed());
        if (match.hasMatch())
            models << UsbId{quint16(match.captured(1).toUInt(nullptr, 16)), quint16(match.captured(2).toUInt(nullptr, 16))};
    }
    return models;
}

QList<UsbId> InterfaceModels(const QString& guid) {
    return ParseUsbIds(
        RegistryReadString(HKeyLocalMachine, "SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\" + guid, "Devices"));
}

// The same as deviceType << 16 | access << 14 | function << 2 | method. Fields wider than 16, 2,
// 12 and 2 bits add into their neighbours.
quint32 CtlCode(quint32 deviceType, quint32 function, quint32 method, quint32 access) {
    return deviceType * 65536 + access * 16384 + function * 4 + method;
}

bool WalkDescriptorBlock(const QByteArray& block, UsbDescriptorTable& table) {
    table = {};
    const int held = int(qMin<qsizetype>(block.size(), DescriptorBlockSize));
    // The block must start with a configuration descriptor. A failure still leaves the table
    // cleared.
    if (held < kConfigurationSize || ByteAt(block, 1) != kConfigurationType) return false;
    table.configuration = 0;
    // The configuration's total length (bytes 2-3, little-endian) bounds the walk, clipped to the
    // bytes actually held.
    const int end = qMin(held, ByteAt(block, 2) | ByteAt(block, 3) << 8);
    int endpointsLeft = 0;
    // Steps by each descriptor's own length byte. A length below 2 or an overrun ends the walk,
    // yet the result is still true.
    for (int at = 0; at + 2 <= end;) {
        const int length = ByteAt(block, at);
        if (length < 2 || at + length > end) break;
        const quint8 type = ByteAt(block, at + 1);
        // Each interface restarts the endpoint list, so the table keeps only the last interface's
        // endpoints. Byte 4 holds the count it declares, and endpoint descriptors beyond that
        // count are ignored.
        if (type == kInterfaceType && length >= kInterfaceSize) {
            table.interfaces << at;
            table.endpoints.clear();
            endpointsLeft = ByteAt(block, at + 4);
        } else if (type == kEndpointType && length >= kEndpointSize && endpointsLeft > 0) {
            table.endpoints << at;
            --endpointsLeft;
        }
        at += length;
    }
    return true;
}

QByteArray EndpointDescriptorAt(const QByteArray& block, int offset) {
    // Copies at most eight bytes, limited by the descriptor's length byte, then zero-pads. For
    // example, a 7-byte endpoint gains one zero byte.
    QByteArray bytes = block.mid(offset, qMin<qsizetype>(ByteAt(block, offset), kKeptEndpointBytes));
    bytes.resize(kKeptEndpointBytes, '\0');
    return bytes;
}

int EnumDeviceInterfaces(UsbBackend& backend, const QString& guid, QStringList& list) {
    return backend.ListDevices(InterfaceModels(guid), list);
}

bool GetUSBDeviceDescriptors(UsbBackend& backend, const QString& path, QByteArray& block, UsbDescriptorTable& table) {
    // On a read failure a warning box is shown and the table is left untouched.
    if (backend.ReadConfigurationBlock(path, DescriptorBlockSize, block) != UsbOk) {
        MsgBox("Failed to open device", QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }
    return WalkDescriptorBlock(block, table);
}

}  // namespace romsmith
