/*
 * Tests a socket that finds infrared devices through a folder named by FENLOR_IRDA_DIR, connects
 * to one of them by index and exchanges bytes with it as hex text. Simulated instruments listen in
 * a temporary folder and the socket queries them with GetConnectedDevices. Connect takes an index
 * into that last query and reports success through InstrumentFound or failure through Error.
 * Replies arrive as DataAvailable counts and are read with ReceiveHex.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/IrDASocket.h"
#include "sim/lib/InfraredInstrument.h"

using namespace fenlor;
using sim::InfraredInstrument;
using sim::WireProfile;

namespace {

// A folder of infrared devices in range, named by FENLOR_IRDA_DIR while the
// fixture lives.
class IrDASocketTest : public ::testing::Test {
protected:
    // The fixture's members, the socket included, are built before SetUp runs, so the variable is
    // only in place for calls made in the test body.
    void SetUp() override { qputenv("FENLOR_IRDA_DIR", folder.path().toUtf8()); }
    // The temporary folder is removed with the fixture, so its path must not stay in the
    // environment for later tests.
    void TearDown() override { qunsetenv("FENLOR_IRDA_DIR"); }

    // Instruments live in the vector, so each keeps listening until the vector is cleared or the
    // fixture ends. A failure to listen is recorded but does not stop the test.
    InfraredInstrument& addDevice(const QString& name, WireProfile profile) {
        devices.push_back(std::make_unique<InfraredInstrument>(profile));
        EXPECT_TRUE(devices.back()->listenAsIrdaDevice(folder.path(), name));
        return *devices.back();
    }
    // The spy is made before Connect so that an emission during the call is not missed. An ASSERT
    // failure here leaves only this helper, not the calling test.
    void connectTo(int index) {
        QSignalSpy found(&socket, &IrDASocket::InstrumentFound);
        socket.Connect(index);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !found.isEmpty(); }, 2000));
        EXPECT_TRUE(socket.IsConnected());
    }
    QString replyHex(QSignalSpy& available, qsizetype bytes) {
        // The first argument of DataAvailable is compared with the whole reply length, e.g. 5 for
        // the five bytes of "ACK\x01\xE7", so the wait ends only once the whole reply is pending.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !available.isEmpty() && available.last()[0].toInt() >= bytes; }, 2000));
        return socket.ReceiveHex();
    }

    // Members are destroyed in reverse order: the socket first, then the instruments, and the
    // folder they listen in last.
    QTemporaryDir folder;
    std::vector<std::unique_ptr<InfraredInstrument>> devices;
    IrDASocket socket;
};

}  // namespace

// Without the variable there is nothing to query, so both the query and Connect fail with the same
// code. Connect's Error is checked right away, so it is emitted during the call.
TEST(IrDASocketPlatformTest, WithoutDevicesFolderEveryCallFails) {
    qunsetenv("FENLOR_IRDA_DIR");
    IrDASocket socket;
    QSignalSpy errors(&socket, &IrDASocket::Error);
    EXPECT_EQ(socket.GetConnectedDevices(), 0);
    EXPECT_EQ(socket.LastError(), IrDASocket::ErrorAddressFamilyNotSupported);
    socket.Connect(0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][0].toInt(), IrDASocket::ErrorAddressFamilyNotSupported);
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_EQ(IrDASocket::ErrorText(IrDASocket::ErrorAddressFamilyNotSupported),
              "Address family not supported by protocol family");
}

TEST_F(IrDASocketTest, ListsTheDevicesInRangeSorted) {
    EXPECT_EQ(socket.GetConnectedDevices(), 0);
    EXPECT_EQ(socket.LastError(), 0);
    // Added in reverse alphabetical order so that the indices prove the list is sorted by name and
    // not kept in the order the devices were added.
    addDevice("Sableon", WireProfile::Framed);
    addDevice("Dorrun", WireProfile::FramedChecksum);
    ASSERT_EQ(socket.GetConnectedDevices(), 2);
    EXPECT_EQ(socket.DeviceName(0), "Dorrun");
    EXPECT_EQ(socket.DeviceName(1), "Sableon");
    EXPECT_EQ(socket.DeviceDescription(1), folder.filePath("Sableon"));
    // An index past the end gives an empty name rather than an error.
    EXPECT_EQ(socket.DeviceName(2), "");
}

TEST_F(IrDASocketTest, SendsAndReceivesHexText) {
    InfraredInstrument& vexa = addDevice("VexaLite", WireProfile::Unframed);
    // The handler answers every "WHO" with five bytes, the last two not printable, to show that
    // any byte survives the trip through hex.
    vexa.setHandler("WHO", [](const QByteArray&) { return QByteArray("ACK\x01\xE7", 5); });
    ASSERT_EQ(socket.GetConnectedDevices(), 1);
    connectTo(0);
    QSignalSpy available(&socket, &IrDASocket::DataAvailable);
    QSignalSpy sent(&socket, &IrDASocket::DataSent);

    socket.SendHex("57484F");
    EXPECT_EQ(replyHex(available, 5), "41434B01E7");
    EXPECT_EQ(vexa.commands(), QList<QByteArray>({"WHO"}));
    EXPECT_FALSE(sent.isEmpty());
    EXPECT_EQ(socket.ReceiveHex(), "");  // taken by the last call

    // Clearing drops the earlier emission, so the next wait sees only counts for the second reply.
    available.clear();
    socket.SendHex("454e51");  // lower-case digits are read too
    EXPECT_EQ(replyHex(available, 3), "41434B");
}

TEST_F(IrDASocketTest, FramedDeviceWithChecksumAnswersOverTheSocket) {
    InfraredInstrument& dorrun = addDevice("Dorrun", WireProfile::FramedChecksum);
    // The result is not needed, but Connect's index refers to this query's list.
    socket.GetConnectedDevices();
    connectTo(0);
    QSignalSpy available(&socket, &IrDASocket::DataAvailable);
    socket.SendHex("E6454E5100E4E7");
    // The expected frame is built by the simulator's encoder rather than written out, so the test
    // follows the FramedChecksum encoding.
    const QByteArray ack = sim::EncodeMessage(WireProfile::FramedChecksum, "ACK");
    EXPECT_EQ(replyHex(available, ack.size()), QString(ack.toHex().toUpper()));
    EXPECT_EQ(dorrun.commands(), QList<QByteArray>({"ENQ"}));
}

TEST_F(IrDASocketTest, PeerClosingIsReportedAndSendingThenFails) {
    InfraredInstrument& device = addDevice("KiroPro", WireProfile::Framed);
    socket.GetConnectedDevices();
    connectTo(0);
    QSignalSpy closed(&socket, &IrDASocket::Closed);
    QSignalSpy errors(&socket, &IrDASocket::Error);
    // Dropping the line before the device has seen the client would test a refused connection
    // instead of a closed one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.irdaClientConnected(); }, 2000));
    device.dropLine();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closed.isEmpty(); }, 2000));
    EXPECT_FALSE(socket.IsConnected());
    // The peer closing is reported through Closed only. The Error that follows comes from the
    // failed send.
    EXPECT_TRUE(errors.isEmpty());
    socket.SendHex("E6454E51E7");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0][0].toInt(), IrDASocket::ErrorNotConnected);
    EXPECT_EQ(socket.LastError(), IrDASocket::ErrorNotConnected);
}

TEST_F(IrDASocketTest, OwnCloseIsQuiet) {
    addDevice("KiroPro", WireProfile::Framed);
    socket.GetConnectedDevices();
    connectTo(0);
    QSignalSpy closed(&socket, &IrDASocket::Closed);
    socket.Close();
    // A short wait gives any queued Closed emission the chance to arrive before the spy is
    // checked.
    QTest::qWait(20);
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_TRUE(closed.isEmpty());
}

TEST_F(IrDASocketTest, DeviceGoneBeforeConnectIsRefused) {
    addDevice("Sableon", WireProfile::Framed);
    ASSERT_EQ(socket.GetConnectedDevices(), 1);
    // Destroying the instruments takes the device away after the query listed it.
    devices.clear();  // out of range between the query and the connect
    QSignalSpy errors(&socket, &IrDASocket::Error);
    QSignalSpy found(&socket, &IrDASocket::InstrumentFound);
    socket.Connect(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 2000));
    EXPECT_EQ(errors[0][0].toInt(), IrDASocket::ErrorConnectionRefused);
    EXPECT_TRUE(found.isEmpty());

    // Index 5 was never in the last query, so the socket fails with ErrorNotConnected instead of
    // trying a connection.
    socket.Connect(5);  // no such device in the last query
    EXPECT_EQ(socket.LastError(), IrDASocket::ErrorNotConnected);
}
