#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "OneWireBus.h"

namespace romsmith {

// The server the registry names for the OWFS backend (value OwServer under
// HKEY_LOCAL_MACHINE\Software\Romsmith\OneWire), "localhost:4304" without one.
QString OwServerAddress();

// A 1-Wire adapter reached through an owserver (the OWFS C library). The
// server is port 1; other ports have no driver. Devices are found by the
// server's directory, ROM texts are their r_address, memory is read by
// pages, and the two DS2406 transactions are carried out on the switch's
// sensed, latch, flipflop, power and PIO properties, their replies made up
// with the CRC the device would send.
std::shared_ptr<OneWireBus> MakeOwfsBus(const QString& server = OwServerAddress());

// What the bus asks of the owserver, path by path: the OWFS C library unless
// another is given (a test that plays the server's replies).
class OwServerAccess {
public:
    virtual ~OwServerAccess() = default;
    virtual bool Start(const QString& server) = 0;
    // A property's bytes; nothing when the server has no such path.
    virtual std::optional<QByteArray> Get(const QString& path) = 0;
    virtual bool Put(const QString& path, const QByteArray& value) = 0;
    virtual bool Present(const QString& path) = 0;
};
std::shared_ptr<OneWireBus> MakeOwfsBus(const QString& server, std::shared_ptr<OwServerAccess> access);

}  // namespace romsmith
