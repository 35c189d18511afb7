#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/SerialPort.h"
#include "sim/lib/InfraredInstrument.h"
#include "sim/lib/LateReader.h"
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

// ---- What is written leaves before the output is emptied, the settings
// change or the port closes ----

namespace {

constexpr int kLatePort = 43;

using Step = SerialPort::LineStep;

// A port open on a late reader's line, with every step it takes recorded.
struct DrainBench {
    explicit DrainBench(const char* settings = "38400,N,8,1") {
        QObject::connect(&port, &SerialPort::LineActivity,
                         [this](Step step, qint64 amount) { steps.append({step, amount}); });
        port.SetCommPort(kLatePort);
        port.SetSettings(settings);
        port.SetPortOpen(true);
        steps.clear();
    }
    // The step recorded just before the last `step`.
    std::optional<QPair<Step, qint64>> StepBeforeLast(Step step) const {
        for (qsizetype i = steps.size() - 1; i > 0; --i)
            if (steps[i].first == step) return steps[i - 1];
        return std::nullopt;
    }
    bool Discarded() const {
        return std::any_of(steps.begin(), steps.end(), [](const auto& s) { return s.first == Step::OutputDiscarded; });
    }

    sim::LateReader line{kLatePort, "FENLOR_COMPORTS"};
    SerialPort port;
    QList<QPair<Step, qint64>> steps;
};

// More than the line holds, so that part of it is still in the port when
// the step comes; and the request that must follow it whole.
const QByteArray kLongWrite(40000, 'w');
const QByteArray kRequest("UD\0\0\0\0\3", 7);

}  // namespace

// The port empties its output before the next request (as the docked
// exchange does before every write), changes its settings or closes while
// the far side has not read yet: each first waits until everything written
// has left the port, so nothing is lost or discarded, and only then acts.
TEST(SerialPortDrainTest, WhatWasWrittenLeavesWholeBeforeTheOutputIsEmptiedTheSettingsChangeOrThePortCloses) {
    struct Case {
        const char* name;
        Step acting;  // the step that must come right after the drain
        std::function<void(SerialPort&)> act;
    };
    const QList<Case> cases = {
        {"output emptied before the next request", Step::Written,
         [](SerialPort& p) {
             p.ClearOutBuffer();
             p.Output(kRequest);
         }},
        {"settings changed", Step::SettingsApplied, [](SerialPort& p) { p.SetSettings("9600,N,8,1"); }},
        {"port closed", Step::Closed, [](SerialPort& p) { p.SetPortOpen(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrainBench bench;
        const QByteArray expected = c.acting == Step::Written ? kLongWrite + kRequest : kLongWrite;
        bench.line.readLate(100, expected.size());
        bench.port.Output(kLongWrite);
        c.act(bench.port);
        EXPECT_EQ(bench.port.OutBufferCount(), 0);
        EXPECT_EQ(bench.line.read(), expected);
        const auto before = bench.StepBeforeLast(c.acting);
        ASSERT_TRUE(before.has_value());
        EXPECT_EQ(before->first, Step::Drained);
        EXPECT_EQ(before->second, 0);
        EXPECT_FALSE(bench.Discarded());
    }
}

// A line that takes nothing and never hangs up holds the port no longer
// than what waits would take on the wire, plus the margin; emptying the
// output then throws away what could not go.
TEST(SerialPortDrainTest, ALineThatTakesNothingHoldsThePortOnlyForTheBytesWireTime) {
    DrainBench bench("921600,N,8,1");  // some 22 KB wait in the port: a quarter of a second
    bench.port.Output(kLongWrite);
    const int waiting = bench.port.OutBufferCount();
    ASSERT_GT(waiting, 0);
    QElapsedTimer clock;
    clock.start();
    bench.port.ClearOutBuffer();
    const qint64 wireMs = qint64(waiting) * 10 * 1000 / 921600;
    EXPECT_GE(clock.elapsed(), wireMs);
    EXPECT_LT(clock.elapsed(), wireMs + SerialPort::DrainMarginMs + 1000);
    EXPECT_EQ(bench.port.OutBufferCount(), 0);
    EXPECT_TRUE(bench.Discarded());
    EXPECT_TRUE(bench.port.PortOpen());
}

// A line that hangs up while the port waits for its output ends the wait at
// once, however long the bytes would take (here an hour at 300 baud): the
// port closes and tells the loss once.
TEST(SerialPortDrainTest, AHangUpEndsTheWaitAtOnce) {
    const QList<QPair<const char*, std::function<void(SerialPort&)>>> cases = {
        {"emptying the output", [](SerialPort& p) { p.ClearOutBuffer(); }},
        {"new settings", [](SerialPort& p) { p.SetSettings("38400,N,8,1"); }},
        {"closing", [](SerialPort& p) { p.SetPortOpen(false); }},
    };
    for (const auto& [name, act] : cases) {
        SCOPED_TRACE(name);
        DrainBench bench("300,N,8,1");
        QSignalSpy lineState(&bench.port, &SerialPort::LineState);
        bench.port.Output(kLongWrite);
        bench.line.hangUpLate(100);
        QElapsedTimer clock;
        clock.start();
        act(bench.port);
        // Far short of the bytes' wire time, with room for a busy machine.
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_FALSE(bench.port.PortOpen());
        EXPECT_EQ(lineState.size(), 1);
    }
}
