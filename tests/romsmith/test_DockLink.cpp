#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

#include "DockBench.h"
#include "VexaLink_KiroVisionLEL.h"

using namespace romsmith;
using namespace romsmith::test;

namespace {

const QStringList kNotices = {TextEraseWarning, TextPlaceInstrument};

class DockUpload : public ::testing::TestWithParam<DockBench::Carrier> {};

TEST_P(DockUpload, AWholeImageThroughTheDock) {
    DockBench bench(GetParam());
    ASSERT_TRUE(bench.RunToEnd());
    EXPECT_EQ(bench.boxes.texts(), (kNotices + QStringList{"Upgrade To Version 1.31", TextCompleted}));
    EXPECT_TRUE(bench.instrument.programmed());
    EXPECT_TRUE(bench.instrument.faults().isEmpty()) << bench.instrument.faults().join("; ").toStdString();
    // Every page went out; on a busy machine a page may have gone twice.
    const QList<int> pages = bench.instrument.pagesHeard();
    EXPECT_EQ(QSet<int>(pages.begin(), pages.end()).size(), sim::KiroVisionInstrument::PageCount);
    EXPECT_EQ(bench.instrument.flashVersion(), "1.31");
    // Slave mode first, the disconnect command last.
    ASSERT_FALSE(bench.dockSim.commands().isEmpty());
    EXPECT_EQ(bench.dockSim.commands().first(), "SLV");
    EXPECT_EQ(bench.dockSim.commands().last(), "DSC");
    EXPECT_FALSE(bench.form->VexaLink1->Connected());
}

// A dock that vanishes mid-upload takes the link down at once: one
// message, off line, never completed.
TEST_P(DockUpload, ADockLostAtPage200EndsOffLine) {
    DockBench bench(GetParam());
    bench.instrument.dropLineAtPage(200);
    ASSERT_TRUE(bench.RunToEnd());
    EXPECT_EQ(bench.boxes.texts(), (kNotices + QStringList{"Upgrade To Version 1.31", TextClosed}));
    EXPECT_FALSE(bench.instrument.programmed());
    const QList<int> pages = bench.instrument.pagesHeard();
    EXPECT_EQ(*std::max_element(pages.begin(), pages.end()), 200);
    EXPECT_FALSE(bench.form->VexaLink1->Connected());
    EXPECT_EQ(bench.form->Gauge1->value(), 0);
    desktop::DelayMs(200);  // nothing more comes: no time-out, no resend
    EXPECT_EQ(bench.boxes.texts().size(), 4);
    EXPECT_EQ(bench.instrument.pagesHeard().size(), pages.size());
}

INSTANTIATE_TEST_SUITE_P(Carriers, DockUpload, ::testing::Values(DockBench::Carrier::Tcp, DockBench::Carrier::Usb),
                         [](const auto& info) { return info.param == DockBench::Carrier::Tcp ? "Tcp" : "Usb"; });

// A dock that answers slave mode along with its instrument report, and
// sends the instrument's replies a byte or two at a time.
TEST(DockUploadFaults, GluedEventsAndSmallChunks) {
    DockBench bench(DockBench::Carrier::Tcp);
    bench.dockSim.glueEventsToAnswers(true);
    bench.dockSim.smallChunks(true);
    ASSERT_TRUE(bench.RunToEnd());
    EXPECT_EQ(bench.boxes.texts(), (kNotices + QStringList{"Upgrade To Version 1.31", TextCompleted}));
    EXPECT_TRUE(bench.instrument.programmed()) << bench.instrument.faults().join("; ").toStdString();
}

TEST(DockLink, SendsGoThroughTheDockOnlyWhileTheInstrumentIsThere) {
    TimeScaleScope fast(0.02);
    BoxRecorder boxes;
    sim::TarnDock dockSim;
    TTarnExpressDock dock;
    dock.EthernetAddress = dockSim.listenTcp();
    TVexaLink link;
    link.InstrumentType = TVexaType::tpKiroVisionLEL;
    link.TarnExpressDock = &dock;
    QList<bool> ups, downs;
    QByteArrayList replies, sent;
    link.OnLinkUp = [&](bool status) { ups << status; };
    link.OnLinkDown = [&](bool status) { downs << status; };
    link.OnReceiveMsg = [&](const QByteArray& reply) { replies << reply; };
    link.OnDebugSend = [&](const QByteArray& message) { sent << message; };
    link.SetConnected(true);
    ASSERT_TRUE(WaitUntil([&] { return !ups.isEmpty(); }));
    EXPECT_TRUE(link.Connected());
    link.SendMsg("ENQ", 5);
    ASSERT_TRUE(WaitUntil([&] { return dockSim.userData() == "ENQ"; }));
    dockSim.sendData("ACK");
    ASSERT_TRUE(WaitUntil([&] { return !replies.isEmpty(); }));
    EXPECT_EQ(replies, QByteArrayList{"ACK"});
    EXPECT_EQ(sent, QByteArrayList{"ENQ"});
    link.SetConnected(false);
    ASSERT_TRUE(WaitUntil([&] { return !downs.isEmpty(); }));
    EXPECT_EQ(dockSim.commands(), (QList<QByteArray>{"SLV", "DSC"}));
    EXPECT_EQ(ups, QList<bool>{true});
    EXPECT_EQ(downs, QList<bool>{false});
    link.SendMsg("ENQ", 5);
    EXPECT_EQ(boxes.texts(), QStringList{"SendMsg Error - Not Connected!"});
}

}  // namespace

namespace {

// A dock given to a link that is gone hears its instrument leave, and its
// connections close, without calling into the link.
TEST(DockLink, ADockOutlivesItsLink) {
    TimeScaleScope fast(0.02);
    BoxRecorder boxes;
    sim::TarnDock dockSim;
    TTarnExpressDock dock;
    dock.EthernetAddress = dockSim.listenTcp();
    {
        TVexaLink link;
        link.TarnExpressDock = &dock;
        link.SetConnected(true);
        ASSERT_TRUE(WaitUntil([&] { return link.Connected(); }));
    }
    dockSim.sendEvent('2');
    dockSim.sendData("ACK");
    dockSim.drop();
    ASSERT_TRUE(WaitUntil([&] { return !dock.Enabled(); }));
    desktop::DelayMs(50);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

}  // namespace
