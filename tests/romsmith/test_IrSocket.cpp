/*
 * Exercises the IrDA socket layer against the fake infrared stack: a helper that reads IrCOMM
 * parameters, the IAS answer parser, device enumeration and connecting. Each case opens its own
 * FakeIrStackScope, fills the stack's device list and then drives a fresh TWIrCOMMSocket. The test
 * sees which service the socket asked for through the stack's services list. It sees which
 * operation failed through the socket's OnError callback.
 */
#include <gtest/gtest.h>

#include "FakeIrSocket.h"
#include "WIrCOMMSocket.h"

using namespace romsmith;
using romsmith::test::FakeDevice;
using romsmith::test::FakeIrStackScope;

namespace {

// One input for the parameter walk: the raw IrCOMM parameter octets, and whether a wired service
// (9-wire or 3-wire) should be found in them.
struct ParametersCase {
    const char* name;
    QByteArray octets;
    bool wired;
};

// The IrCOMM parameter walk looks only at the bytes it has: a parameter
// whose length runs past them ends the walk.
TEST(IrSocket, ParametersWalk) {
    // The last four cases are all cut short and expect false rather than a read past the end;
    // "length past the data" ends the walk before the bytes that follow its oversized parameter
    // are looked at.
    const QList<ParametersCase> cases = {
        {"9-wire", QByteArray::fromHex("000104"), true},
        {"3-wire at the second parameter", QByteArray::fromHex("100100000102"), true},
        {"3-wire raw", QByteArray::fromHex("000101"), true},
        {"Centronics only", QByteArray::fromHex("000108"), false},
        {"service type with no value", QByteArray::fromHex("0000"), false},
        {"length past the data", QByteArray::fromHex("10FF000104"), false},
        {"service type value past the data", QByteArray::fromHex("1001000001"), false},
        {"empty", QByteArray(), false},
        {"one byte", QByteArray::fromHex("00"), false},
    };
    for (const ParametersCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParametersOfferWiredService(c.octets), c.wired);
    }
}

TEST(IrSocket, IasAnswerKeepsOnlyReceivedOctets) {
    // A 332-byte block of zeros with two header bytes set, then three received octets. The byte
    // marked as announcing 255 octets promises far more than arrives, and the parser keeps just
    // the three.
    QByteArray filled(332, '\0');
    filled[324] = 2;
    filled[328] = char(0xFF);  // 255 announced
    filled += QByteArray::fromHex("000104");
    EXPECT_EQ(ParseIasAnswer(filled).octets, QByteArray::fromHex("000104"));
    EXPECT_TRUE(ParseIasAnswer(QByteArray(10, '\0')).octets.isEmpty());  // shorter than its header
}

// announced goes to the fake stack's announcedCount; listed is the expected size of the returned
// list.
struct EnumerationCase {
    const char* name;
    QList<FakeDevice> devices;
    int announced;
    std::optional<int> listed;  // nothing: the enumeration fails
};

TEST(IrSocket, EnumerationCountsAndServices) {
    const FakeDevice lpt{1, "Printer", 2, {}};
    const FakeDevice lpt3{2, "Odd", 3, {}};
    // The fourth field is the IrCOMM parameter answer the device gives; the silent device has an
    // empty one, the case named "no answer at all".
    const FakeDevice ircomm{3, "KiroVision", -1, QByteArray::fromHex("000104")};
    const FakeDevice silent{4, "Phone", -1, {}};
    QList<FakeDevice> ten;
    // With ten devices the enumeration fails as a whole: no list comes back and OnError reports
    // the failure once.
    for (quint32 i = 1; i <= 10; ++i) ten.append({i, "Dev", 2, {}});
    const QList<EnumerationCase> cases = {
        {"nobody in range: an empty list", {}, -1, 0},
        {"IrLPT LsapSel 2 and 9-wire IrCOMM count", {lpt, ircomm}, -1, 2},
        {"LsapSel 3 and no answer at all do not", {lpt3, silent}, -1, 0},
        {"ten devices fail", ten, -1, std::nullopt},
        {"more announced than received", {ircomm}, 3, 1},
    };
    for (const EnumerationCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeIrStackScope fake;
        fake.stack->devices = c.devices;
        fake.stack->announcedCount = c.announced;
        TWIrCOMMSocket socket;
        QStringList errors;
        socket.OnError = [&](int, const QString& operation) { errors << operation; };
        // An empty optional means failure, which is not the same as the empty list returned when
        // nobody is in range.
        const auto devices = socket.EnumerateDevices();
        ASSERT_EQ(devices.has_value(), c.listed.has_value());
        if (c.listed) {
            EXPECT_EQ(devices->size(), *c.listed);
        }
        EXPECT_EQ(errors, c.listed ? QStringList() : QStringList{"Device enumeration failed (2)"});
        EXPECT_EQ(socket.GetState(), TWIrCOMMSocket::State::Closed);  // the temporary socket is closed again
    }
}

TEST(IrSocket, UseAnyDeviceListsWithoutAsking) {
    FakeIrStackScope fake;
    fake.stack->devices = {{7, "Phone", -1, {}}};
    TWIrCOMMSocket socket;
    // With UseAnyDevice set, the socket lists a device that answers no service query; without the
    // flag, such a device is left out, as in the silent case above.
    socket.UseAnyDevice = true;
    const auto devices = socket.EnumerateDevices();
    ASSERT_TRUE(devices);
    ASSERT_EQ(devices->size(), 1);
    // The device id comes back as four bytes, low byte first: id 7 becomes 07 00 00 00.
    EXPECT_EQ(devices->first().deviceId, QByteArray::fromHex("07000000"));
    EXPECT_TRUE(devices->first().deviceName.startsWith("Phone"));
}

TEST(IrSocket, ConnectChoosesTheServiceTheDeviceOffers) {
    const QList<std::tuple<FakeDevice, QByteArray, bool>> cases = {
        {{1, "P", 2, {}}, "IrLPT", false},
        {{1, "K", -1, QByteArray::fromHex("000104")}, "IrDA:IrCOMM", true},
    };
    for (const auto& [device, service, cooked] : cases) {
        SCOPED_TRACE(service.toStdString());
        FakeIrStackScope fake;
        fake.stack->devices = {device};
        TWIrCOMMSocket socket;
        bool connected = false;
        socket.OnSessionConnected = [&] { connected = true; };
        // Selects device 1 in the same four-byte, low-byte-first form.
        socket.DeviceID = QByteArray::fromHex("01000000");
        socket.Connect();
        EXPECT_TRUE(connected);
        // services records each service name the socket asked the stack for; each connect here
        // asks for exactly one.
        EXPECT_EQ(fake.stack->services, QList<QByteArray>{service});
        // Only the IrCOMM connection runs cooked 9-wire.
        EXPECT_EQ(socket.Is9WireCooked(), cooked);
    }
}

TEST(IrSocket, ConnectRefusesADeviceWithoutAService) {
    FakeIrStackScope fake;
    fake.stack->devices = {{1, "Phone", -1, QByteArray::fromHex("000108")}};
    TWIrCOMMSocket socket;
    QStringList errors;
    socket.OnError = [&](int, const QString& operation) { errors << operation; };
    socket.DeviceID = QByteArray::fromHex("01000000");
    socket.Connect();
    // A device offering only Centronics gets no connection attempt at all.
    EXPECT_EQ(errors, QStringList{"Connect, No Supported Protocol!"});
    EXPECT_TRUE(fake.stack->services.isEmpty());
    socket.Connect();  // the socket is still open from the first try
    EXPECT_EQ(errors.last(), "Connect: Socket already in use");
}

}  // namespace
