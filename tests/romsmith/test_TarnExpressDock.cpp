/*
 * Tests TTarnExpressDock against the simulated TarnDock in three setups: over TCP on a loopback
 * address, as the Dorrun variant, and over the fake USB bus. Each fixture scales time down,
 * records message boxes and counts the dock's callbacks. A test sets how the simulator answers,
 * then calls a dock command, which waits for its answer before returning while events keep
 * running. It then checks the return value, the commands the simulator received and the callbacks
 * raised. The handlers are installed before Enable, so the counters see the connect too.
 */
#include <QTimer>
#include <gtest/gtest.h>

#include "TarnExpressDock.h"
#include "USBPipe.h"
#include "UsbTest.h"
#include "sim/kirovision/TarnDock.h"

using namespace romsmith;
using namespace romsmith::test;
using sim::TarnDock;

namespace {

// Long enough for any answer on a busy machine (1 s at the tests' pace).
constexpr int CommandTimeOutMs = 20000;

// A dock program side and a simulated dock on its own loopback address.
class DockOverTcp : public ::testing::Test {
protected:
    // Every callback feeds a counter or the errors list, so the tests check what the dock reported
    // as well as what it returned.
    void SetUp() override {
        dock.CommandTimeOut = CommandTimeOutMs;
        dock.OnCmdTimeOut = [this] { ++timeOuts; };
        dock.OnTCPConnected = [this] { ++connects; };
        dock.OnTCPClosed = [this] { ++closes; };
        // Each error is kept as its channel, code and text joined into one string.
        dock.OnTCPError = [this](int channel, int error, const QString& text) {
            errors << QString("%1 %2 %3").arg(channel).arg(error).arg(text);
        };
    }
    void Enable(bool refuse = false) {
        // An empty address means the simulator could not listen; with refuse set it refuses the
        // connection.
        dock.EthernetAddress = sim.listenTcp(refuse);
        ASSERT_FALSE(dock.EthernetAddress.isEmpty());
        dock.SetEnabled(true);
    }

    TimeScaleScope fast{0.05};
    BoxRecorder boxes;
    TarnDock sim;
    TTarnExpressDock dock;
    int timeOuts = 0, connects = 0, closes = 0;
    QStringList errors;
};

TEST_F(DockOverTcp, EnablesOnBothConnections) {
    Enable();
    EXPECT_TRUE(dock.Enabled());
    // Enabling counts as a single connect.
    EXPECT_EQ(connects, 1);
    EXPECT_TRUE(dock.SetSlaveMode(true));
    EXPECT_EQ(sim.commands(), QList<QByteArray>{"SLV"});
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(DockOverTcp, ARefusedConnectionLeavesItDisabled) {
    Enable(true);
    EXPECT_FALSE(dock.Enabled());
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.first().endsWith("10061 Connection refused")) << errors.first().toStdString();
    EXPECT_FALSE(dock.SendCommand("SLV"));
    EXPECT_EQ(boxes.texts(), QStringList{"Send Error, Dock not Enabled!"});
    desktop::DelayMs(200);
    EXPECT_EQ(timeOuts, 0);  // nothing went out, nothing times out
}

TEST_F(DockOverTcp, LcdLinesOfSixteenCharacters) {
    Enable();
    EXPECT_TRUE(dock.WriteLCDLine(2, "Hello"));
    EXPECT_TRUE(dock.WriteLCDLine(3, "0123456789abcdefXYZW"));
    // Short text is padded with blanks, and long text is cut to 16 characters.
    EXPECT_EQ(sim.lcdLine(2), "Hello           ");
    EXPECT_EQ(sim.lcdLine(3), "0123456789abcdef");
    dock.SetLCDLine1Text("Line one");
    // The line text reads back in its padded form.
    EXPECT_EQ(dock.LCDLine1Text(), "Line one        ");
}

TEST_F(DockOverTcp, BatteryVoltageFromTheCounts) {
    Enable();
    // 300 is the voltage the dock derives from the simulator's battery counts.
    EXPECT_EQ(dock.BatteryVoltage(), 300);
}

TEST_F(DockOverTcp, AnswersInOneOrTwoByteChunks) {
    // The simulator splits every answer into one- or two-byte pieces, which the dock must gather
    // before it can match an answer.
    sim.smallChunks(true);
    Enable();
    EXPECT_EQ(dock.BatteryVoltage(), 300);
    dock.SetLCDLine0Text("chunked");
    EXPECT_EQ(dock.LCDLine0Text(), "chunked         ");
    EXPECT_EQ(timeOuts, 0);
}

TEST_F(DockOverTcp, ASilentDockTimesOut) {
    Enable();
    sim.answer("ADC", TarnDock::Answer::Silent);
    // With no answer the command times out: it returns false, OnCmdTimeOut fires once, and the
    // dock is idle again.
    EXPECT_FALSE(dock.ReadBatteryCounts());
    EXPECT_EQ(timeOuts, 1);
    EXPECT_EQ(dock.CmdState(), TTarnExpressDock::CmdIdle);
}

TEST_F(DockOverTcp, ANakStopsTheCommandTimer) {
    Enable();
    sim.answer("ADC", TarnDock::Answer::Nak);
    EXPECT_FALSE(dock.ReadBatteryCounts());
    // A NAK ends the command as failed and stops its timer, so no time-out follows even after
    // waiting past it.
    EXPECT_EQ(dock.CmdState(), TTarnExpressDock::CmdFailed);
    desktop::DelayMs(ScaledMs(CommandTimeOutMs) + 200);  // past the command time-out
    EXPECT_EQ(timeOuts, 0);
}

TEST_F(DockOverTcp, OneCommandAtATime) {
    Enable();
    sim.answer("SLV", TarnDock::Answer::Silent);
    bool second = true;
    // The timer fires while SetSlaveMode waits for the silent SLV, so the second command is tried
    // while the first is pending and is refused.
    QTimer::singleShot(20, [&] { second = dock.SendCommand("ADC", KindBatteryCounts); });
    EXPECT_FALSE(dock.SetSlaveMode(true));
    EXPECT_FALSE(second);
    // Only SLV reached the simulator.
    EXPECT_EQ(sim.commands(), QList<QByteArray>{"SLV"});
}

TEST_F(DockOverTcp, EventsBeforeTheAnswerTheyCameWith) {
    // Each answer arrives in one piece with an event in front of it: EVT1 before the SLV ACK, and
    // EVT2 before the disconnect's.
    sim.glueEventsToAnswers(true);
    Enable();
    QStringList seen;
    dock.OnInstrumentConnected = [&] { seen << "connected"; };
    dock.OnInstrumentDisconnected = [&] { seen << "disconnected"; };
    EXPECT_TRUE(dock.SetSlaveMode(true));  // "EVT1ACK"
    seen << "answered";
    EXPECT_TRUE(dock.Disconnect());  // "EVT2ACK"
    // Each event's callback runs before the command that brought it returns.
    EXPECT_EQ(seen, QStringList({"connected", "answered", "disconnected"}));
}

TEST_F(DockOverTcp, ADebugMessageSayingAckCompletesNothing) {
    Enable();
    sim.answer("ADC", TarnDock::Answer::Silent);
    QByteArray message;
    dock.OnDebugMessage = [&](const QByteArray& text) { message = text; };
    // A debug event '8' whose text is ACK arrives while ADC is waiting.
    QTimer::singleShot(20, [&] { sim.sendEvent('8', "\x03" "ACK"); });
    EXPECT_FALSE(dock.ReadBatteryCounts());
    EXPECT_EQ(message, "ACK");
    // That ACK went to OnDebugMessage and did not complete ADC, which timed out.
    EXPECT_EQ(timeOuts, 1);
}

// "EVT8" + 03 + "ACK" in front of the real answer: the answer's payload is
// read after the real "ACK", not after the one in the message.
TEST_F(DockOverTcp, TheAnswerBehindADebugMessageSayingAck) {
    sim.debugMessageBeforeAnswers("ACK");
    Enable();
    EXPECT_EQ(dock.BatteryVoltage(), 300);
    EXPECT_EQ(dock.LCDLine0Text(), QByteArray(16, ' '));
}

TEST_F(DockOverTcp, UserDataInPiecesWithProgress) {
    Enable();
    ASSERT_TRUE(dock.SetSlaveMode(true));
    // Data goes out in pieces of 1024 bytes, with OnFlashProgress after each: 1025 leaves 1, then
    // 0; 3000 leaves 1976, 952, then 0.
    for (int size : {1025, 3000}) {
        SCOPED_TRACE(size);
        QList<int> remaining;
        dock.OnFlashProgress = [&](int total, int remain) {
            EXPECT_EQ(total, size);
            remaining << remain;
        };
        QByteArray text(size, '\0');
        // Neighbouring bytes differ, so a misplaced piece would show in the comparison.
        for (int i = 0; i < size; ++i) text[i] = char(i * 7);
        const qsizetype before = sim.userData().size();
        EXPECT_TRUE(dock.SendUserData(text));
        EXPECT_EQ(remaining, size == 1025 ? QList<int>({1, 0}) : QList<int>({1976, 952, 0}));
        ASSERT_TRUE(WaitUntil([&] { return sim.userData().size() == before + size; }));
        EXPECT_EQ(sim.userData().mid(before), text);
    }
    // A text of exactly MaxUserDataBytes is already too long: nothing is sent, and a box says so.
    EXPECT_FALSE(dock.SendUserData(QByteArray(TTarnExpressDock::MaxUserDataBytes, 'x')));
    EXPECT_EQ(boxes.texts(), QStringList{"Error, Message too long!"});
}

TEST_F(DockOverTcp, EveryDataChunkReachesTheInstrumentSide) {
    sim.smallChunks(true);
    Enable();
    ASSERT_TRUE(dock.SetSlaveMode(true));
    QByteArray received;
    dock.OnRcvUserData = [&](const QByteArray& data) { received += data; };
    // Data from the instrument side that starts with ACK is user data, not a command answer; every
    // byte reaches OnRcvUserData though it arrives in small pieces.
    sim.sendData("ACK" + QByteArray("\x01\x02", 2));
    ASSERT_TRUE(WaitUntil([&] { return received.size() == 5; }));
    EXPECT_EQ(received, "ACK\x01\x02");
}

TEST_F(DockOverTcp, ADroppedDockClosesOnce) {
    Enable();
    sim.drop();
    // Dropping the connection calls OnTCPClosed exactly once and leaves the dock disabled.
    ASSERT_TRUE(WaitUntil([&] { return closes > 0; }));
    desktop::DelayMs(50);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(dock.Enabled());
}

TEST(DorrunDock, ItsOwnPortsAndReadings) {
    TimeScaleScope fast(0.05);
    BoxRecorder boxes;
    TarnDock sim(TDockVariant::Dorrun);
    TDRTarnExpressDock dock;
    // The Dorrun variant uses ports 5002 and 5003.
    EXPECT_EQ(dock.ControlPort(), 5002);
    EXPECT_EQ(dock.DataPort(), 5003);
    dock.EthernetAddress = sim.listenTcp();
    dock.SetEnabled(true);
    ASSERT_TRUE(dock.Enabled());
    QByteArray reading;
    QList<int> span;
    dock.OnGotGasReading = [&](const QByteArray& r) { reading = r; };
    dock.OnSpanCalibration = [&](int cause, int sensors) { span << cause << sensors; };
    // Event 9 carries a gas reading, which is handed on byte-reversed; the two bytes of event B
    // become the cause and the sensor count.
    sim.sendEvent('9', QByteArray::fromHex("0102030405060708"));
    sim.sendEvent('B', QByteArray::fromHex("0305"));
    // The span event is sent last, so once it has arrived the reading has too.
    ASSERT_TRUE(WaitUntil([&] { return !span.isEmpty(); }));
    EXPECT_EQ(reading.toHex(), "0807060504030201");
    EXPECT_EQ(span, (QList<int>{3, 5}));
}

// The same dock behind the fake USB bus.
class DockOverUsb : public ::testing::Test {
protected:
    void SetUp() override {
        // Plugs a fake USB device with the dock's endpoints, lets the simulator talk through it,
        // and gives the dock the TUSBDevice to open.
        fake = usb.plug(sim::ConfigurationBlock(sim::DockEndpoints()));
        sim.attachUsb(fake);
        dock.CommandTimeOut = CommandTimeOutMs;
        dock.SetUSBDevice(&device);
    }

    TimeScaleScope fast{0.05};
    UsbScope usb;
    BoxRecorder boxes;
    std::shared_ptr<sim::FakeUsbDevice> fake;
    TarnDock sim;
    TUSBDevice device;
    TTarnExpressDock dock;
};

TEST_F(DockOverUsb, CommandsOverThePipes) {
    dock.SetEnabled(true);
    ASSERT_TRUE(dock.Enabled());
    EXPECT_EQ(device.DeviceName(), DockPath);
    // Still halted from the connect: the dock says so and lets the pipes run.
    EXPECT_EQ(dock.BatteryVoltage(), 300);
    EXPECT_EQ(boxes.texts(), QStringList{"Cant Send, Halted!, Restarting."});
    EXPECT_TRUE(dock.WriteLCDLine(1, "usb"));
    EXPECT_EQ(sim.lcdLine(1), "usb             ");
    // After the restart the pipes keep running, so the LCD write raises no second box.
    EXPECT_EQ(boxes.texts().size(), 1);
}

TEST_F(DockOverUsb, NoDockOnTheBus) {
    // Unlist hides the device from the bus listing, so enabling finds nothing.
    fake->Unlist(true);
    dock.SetEnabled(true);
    EXPECT_FALSE(dock.Enabled());
    EXPECT_EQ(boxes.texts(), QStringList{"No devices found!"});
}

TEST_F(DockOverUsb, APulledDeviceIsReported) {
    int removed = 0;
    dock.OnUsbRemoved = [&] { ++removed; };
    dock.SetEnabled(true);
    device.SetHalted(false);
    sim.drop();
    // Pulling the device calls OnUsbRemoved once and leaves the dock disabled.
    ASSERT_TRUE(WaitUntil([&] { return removed > 0 && !dock.Enabled(); }));
    desktop::DelayMs(50);
    EXPECT_EQ(removed, 1);
}

}  // namespace
