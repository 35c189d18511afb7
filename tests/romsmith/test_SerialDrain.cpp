// What the link sends over a serial port reaches the far side whole before
// the port closes: the far side reads late, on a thread of its own, while
// the link closes, opens again or goes away; and a line that hangs up
// meanwhile ends the wait at once.
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "RomsmithTest.h"
#include "VexaLink.h"
#include "sim/lib/LateReader.h"

using namespace romsmith;
using namespace romsmith::test;

namespace {

constexpr int kPort = 7;
// More than the line holds, so that part of it still waits in the port.
const QByteArray kLongMessage(40000, 'p');

// The plain COM port link (the Vexa 5's) open on a late reader's line.
struct SerialLinkBench {
    explicit SerialLinkBench(int baud) {
        link->InstrumentType = TVexaType::tpVexa5;
        link->RS232Port = kPort;
        link->RS232BaudRate = baud;
        link->SetConnected(true);
    }
    fenlor::sim::LateReader line{kPort, "ROMSMITH_COMPORTS"};
    TimeScaleScope fast{0.05};
    std::unique_ptr<TVexaLink> link = std::make_unique<TVexaLink>();
};

}  // namespace

TEST(SerialLinkDrain, WhatWasSentLeavesWholeBeforeThePortCloses) {
    const QList<QPair<const char*, std::function<void(std::unique_ptr<TVexaLink>&)>>> cases = {
        {"link closed", [](std::unique_ptr<TVexaLink>& link) { link->SetConnected(false); }},
        {"link opened again", [](std::unique_ptr<TVexaLink>& link) { link->SetConnected(true); }},
        {"link gone", [](std::unique_ptr<TVexaLink>& link) { link.reset(); }},
    };
    for (const auto& [name, act] : cases) {
        SCOPED_TRACE(name);
        SerialLinkBench bench(115200);
        ASSERT_TRUE(bench.link->Connected());
        bench.line.readLate(100, kLongMessage.size());
        bench.link->SendMsg(kLongMessage, 0);
        act(bench.link);
        EXPECT_EQ(bench.line.read(), kLongMessage);
    }
}

// However long the bytes would take (an hour at 300 baud), a far side that
// hangs up lets the close go on at once.
TEST(SerialLinkDrain, AHangUpEndsTheWaitAtOnce) {
    SerialLinkBench bench(300);
    bench.link->SendMsg(kLongMessage, 0);
    bench.line.hangUpLate(100);
    QElapsedTimer clock;
    clock.start();
    bench.link->SetConnected(false);
    // Far short of the bytes' wire time, with room for a busy machine.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(bench.link->Connected());
}
