#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "platform/SerialPort.h"
#include "sim/lib/InfraredInstrument.h"
#include "support/Responders.h"

using namespace fenlor;
using sim::InfraredInstrument;
using sim::WireProfile;
using test::ErrorOf;

namespace {

constexpr int kPort = 7;

QByteArray Joined(const QSignalSpy& spy) {
    QByteArray all;
    for (const QList<QVariant>& call : spy) all += call[0].toByteArray();
    return all;
}

// A simulated instrument behind COM 7 and a port object on it.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        instrument.registerAsComPort(kPort);
        port.SetCommPort(kPort);
        port.SetSettings("38400,N,8,1");
    }
    void open() { ASSERT_EQ(ErrorOf([this] { port.SetPortOpen(true); }), 0); }

    InfraredInstrument instrument{WireProfile::Unframed};
    SerialPort port;
};

}  // namespace

TEST(SerialPortSettingsTest, AcceptsTheSettingsTextInAnyCase) {
    SerialPort port;
    for (const char* text : {"38400,N,8,1", "9600,e,7,2", "1200,o,5,1.5", "19200, M ,6, 1", "300,s,8,1"}) {
        EXPECT_EQ(ErrorOf([&] { port.SetSettings(text); }), 0) << text;
        EXPECT_EQ(port.Settings(), text);
    }
}

TEST(SerialPortSettingsTest, RefusesSettingsItCannotParse) {
    SerialPort port;
    port.SetSettings("38400,N,8,1");
    for (const char* text : {"", "38400", "fast,N,8,1", "0,N,8,1", "9600,Q,8,1", "9600,N,9,1", "9600,N,4,1",
                             "9600,N,8,3", "9600,N,8,1,1"}) {
        EXPECT_EQ(ErrorOf([&] { port.SetSettings(text); }), SerialPort::ErrorSettingsUnsupported) << text;
    }
    EXPECT_EQ(port.Settings(), "38400,N,8,1");
}

TEST(SerialPortOpenTest, ErrorNumbersForPortsThatCannotBeUsed) {
    // A device name of its own: the port's lock is taken by name before the
    // device is opened, so a name shared with another test run would be busy.
    QTemporaryDir folder;
    qputenv("FENLOR_COMPORTS", ("41=" + folder.filePath("no-such-device")).toUtf8());
    SerialPort port;
    EXPECT_EQ(ErrorOf([&] { port.SetCommPort(0); }), SerialPort::ErrorInvalidPortNumber);
    EXPECT_EQ(ErrorOf([&] { port.SetCommPort(256); }), SerialPort::ErrorInvalidPortNumber);
    port.SetCommPort(42);  // a number, but nothing behind it
    EXPECT_EQ(ErrorOf([&] { port.SetPortOpen(true); }), SerialPort::ErrorInvalidPortNumber);
    port.SetCommPort(41);
    EXPECT_EQ(ErrorOf([&] { port.SetPortOpen(true); }), SerialPort::ErrorDeviceUnavailable);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(ErrorOf([&] { port.Output("ENQ"); }), SerialPort::ErrorPortNotOpen);
    qunsetenv("FENLOR_COMPORTS");
}

TEST_F(SerialPortTest, OpensByPortNumberAndRefusesASecondOpen) {
    open();
    EXPECT_TRUE(port.PortOpen());
    EXPECT_EQ(ErrorOf([this] { port.SetPortOpen(true); }), SerialPort::ErrorPortAlreadyOpen);
    EXPECT_EQ(ErrorOf([this] { port.SetCommPort(3); }), SerialPort::ErrorPortAlreadyOpen);
    // Another port object on the same device finds it in use.
    SerialPort other;
    other.SetCommPort(kPort);
    EXPECT_EQ(ErrorOf([&] { other.SetPortOpen(true); }), SerialPort::ErrorPortBusy);
    // Settings change on an open port; close and open again.
    EXPECT_EQ(ErrorOf([this] { port.SetSettings("9600,n,8,2"); }), 0);
    port.SetPortOpen(false);
    EXPECT_FALSE(port.PortOpen());
    open();
}

TEST_F(SerialPortTest, OutputAndBufferedInput) {
    open();
    QSignalSpy received(&port, &SerialPort::OnComm);
    port.RThreshold = 1;
    instrument.setHandler("WHO", [](const QByteArray&) { return QByteArray("ACK\x0A\x00", 5); });
    port.Output("WHO");
    ASSERT_TRUE(QTest::qWaitFor([this] { return port.InBufferCount() >= 5; }, 2000));
    EXPECT_EQ(instrument.commands(), QList<QByteArray>({"WHO"}));
    EXPECT_EQ(port.OutBufferCount(), 0);
    EXPECT_FALSE(received.isEmpty());
    EXPECT_EQ(received.first()[0].toInt(), SerialPort::EventReceive);

    port.InputLen = 2;
    EXPECT_EQ(port.Input(), "AC");
    EXPECT_EQ(port.InBufferCount(), 3);
    port.InputLen = 0;
    EXPECT_EQ(port.Input(), QByteArray("K\x0A\x00", 3));
    EXPECT_EQ(port.Input(), "");

    port.Output("ENQ");
    ASSERT_TRUE(QTest::qWaitFor([this] { return port.InBufferCount() >= 3; }, 2000));
    port.ClearInBuffer();
    port.ClearOutBuffer();
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_EQ(port.OutBufferCount(), 0);
}

TEST_F(SerialPortTest, ALongReplyInManyChunksIsOneDelivery) {
    const QByteArray data(4000, 'd');
    instrument.setHandler("DMP", [&data](const QByteArray&) { return "ACK" + data; });
    instrument.setSplit(200, 2);
    instrument.injectFault(InfraredInstrument::Fault::SplitReply);
    port.SetDeliverySilenceMs(SerialPort::ReplySilenceMs);
    open();
    QSignalSpy deliveries(&port, &SerialPort::DataReceived);
    port.Output("DMP");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !deliveries.isEmpty(); }, 3000));
    QTest::qWait(SerialPort::ReplySilenceMs * 2);
    ASSERT_EQ(deliveries.size(), 1);
    EXPECT_EQ(deliveries[0][0].toByteArray(), "ACK" + data);
    EXPECT_EQ(port.InBufferCount(), 0);  // deliveries bypass Input
}

TEST_F(SerialPortTest, RepliesApartArriveAsSeparateDeliveries) {
    port.SetDeliverySilenceMs(SerialPort::ReplySilenceMs);
    open();
    QSignalSpy deliveries(&port, &SerialPort::DataReceived);
    instrument.sendRaw("ACK1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return deliveries.size() == 1; }, 2000));
    instrument.sendRaw("ACK2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return deliveries.size() == 2; }, 2000));
    EXPECT_EQ(deliveries[0][0].toByteArray(), "ACK1");
    EXPECT_EQ(deliveries[1][0].toByteArray(), "ACK2");
}

// On a busy machine the quiet timer can come due in the same turn of the
// event loop as the timer that puts the rest of the reply on the line, before
// the port has noticed those bytes: the line was not quiet, the reply stays whole.
TEST_F(SerialPortTest, QuietTimerRunLateDoesNotCutAReply) {
    port.SetDeliverySilenceMs(SerialPort::ReplySilenceMs);
    open();
    QSignalSpy deliveries(&port, &SerialPort::DataReceived);
    // The rest of the reply is due long before the quiet timer, but the event
    // loop is held up first, so both come due in the same turn.
    instrument.sendRaw("ACK");
    QTimer::singleShot(1, &instrument, [] { QThread::msleep(SerialPort::ReplySilenceMs * 2); });
    QTimer::singleShot(SerialPort::ReplySilenceMs / 2, &instrument, [this] { instrument.sendRaw("1.29"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !deliveries.isEmpty(); }, 2000));
    QTest::qWait(SerialPort::ReplySilenceMs * 2);
    ASSERT_EQ(deliveries.size(), 1);
    EXPECT_EQ(deliveries[0][0].toByteArray(), "ACK1.29");
}

TEST_F(SerialPortTest, ZeroSilenceHandsOverEveryChunk) {
    port.SetDeliverySilenceMs(0);
    open();
    QSignalSpy deliveries(&port, &SerialPort::DataReceived);
    instrument.setSplit(2, 20);
    instrument.injectFault(InfraredInstrument::Fault::SplitReply);
    instrument.setHandler("WHO", [](const QByteArray&) { return QByteArray("ACK123"); });
    port.Output("WHO");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Joined(deliveries).size() >= 6; }, 2000));
    EXPECT_EQ(Joined(deliveries), "ACK123");
    EXPECT_GE(deliveries.size(), 2);
}

TEST_F(SerialPortTest, AnEndlessBurstIsDroppedAndTheNextReplyStillArrives) {
    port.SetDeliverySilenceMs(SerialPort::ReplySilenceMs);
    open();
    QSignalSpy deliveries(&port, &SerialPort::DataReceived);
    QSignalSpy errors(&port, &SerialPort::LineError);
    instrument.sendRaw(QByteArray(SerialPort::MaxDeliveryBytes + 5000, 'z'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 5000));
    QTest::qWait(SerialPort::ReplySilenceMs * 3);
    EXPECT_TRUE(deliveries.isEmpty());  // not even the tail of the burst
    EXPECT_EQ(errors.size(), 1);
    instrument.sendRaw("ACK");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !deliveries.isEmpty(); }, 2000));
    EXPECT_EQ(deliveries[0][0].toByteArray(), "ACK");
}

TEST_F(SerialPortTest, LineDroppedMidReplyClosesThePort) {
    port.SetDeliverySilenceMs(SerialPort::ReplySilenceMs);
    open();
    QSignalSpy lineState(&port, &SerialPort::LineState);
    QSignalSpy deliveries(&port, &SerialPort::DataReceived);
    instrument.injectFault(InfraredInstrument::Fault::DropLine);
    port.Output("ENQ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lineState.isEmpty(); }, 2000));
    EXPECT_EQ(lineState[0][0].toInt(), 9);
    EXPECT_FALSE(lineState[0][1].toBool());
    EXPECT_FALSE(port.PortOpen());
    EXPECT_TRUE(deliveries.isEmpty());  // half a reply is no reply
    EXPECT_EQ(ErrorOf([this] { port.Output("ENQ"); }), SerialPort::ErrorPortNotOpen);
}

// The far end hangs up while nothing is read or written (a closed
// pseudo-terminal reads 0 bytes, an unplugged adapter loses its device):
// the port notices at once, closes, says so once and keeps the flag that
// every wait asks, until it is opened again.
TEST_F(SerialPortTest, AHangUpOnAQuietLineIsSeenAtOnce) {
    open();
    QSignalSpy lineState(&port, &SerialPort::LineState);
    QElapsedTimer sinceHangUp;
    sinceHangUp.start();
    instrument.dropLine();
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.LineLost(); }, 5000));
    EXPECT_LT(sinceHangUp.elapsed(), 1000);
    EXPECT_FALSE(port.PortOpen());
    QTest::qWait(SerialPort::LineWatchMs * 2);
    ASSERT_EQ(lineState.size(), 1);
    EXPECT_EQ(lineState[0][0].toInt(), 9);
    EXPECT_FALSE(lineState[0][1].toBool());

    InfraredInstrument back{WireProfile::Unframed};
    back.registerAsComPort(kPort);
    open();
    EXPECT_FALSE(port.LineLost());
    QTest::qWait(SerialPort::LineWatchMs * 2);
    EXPECT_TRUE(port.PortOpen());  // a live line is left alone
}
