// The docked families' serial block exchange over the serial port object and
// a simulated docked instrument on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTextEdit>

#include "core/Global.h"
#include "link/Instrument_IO_Serial.h"
#include "link/frmDebug.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "desktop/Waits.h"
#include "sim/lib/DockedInstrument.h"
#include "support/Responders.h"

using namespace fenlor;
using Fault = sim::DockedInstrument::Fault;

namespace {

constexpr int SimPort = 21;
// Polls allowed where the block is bound to come: the wait ends as soon as
// it is in, so a generous number costs nothing.
constexpr int AmplePolls = 250;

QByteArray Hex(const char* digits) { return QByteArray::fromHex(digits); }

// Lets events run until the condition holds, for at most five seconds.
bool PumpUntil(const std::function<bool()>& condition) { return desktop::WaitUntil(condition, 5000, desktop::LookAgainMs); }

class SerialBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDir = app.path() + "/";
        test::LoadEnglishTables();
        LinkTimeScale = 0.2;
        CancelRequested = false;
        dock.registerAsComPort(SimPort);
        dock.setReplyBlocks("ID", {data});
        port.SetCommPort(SimPort);
        port.SetSettings("9600,N,8,1");
        port.SetPortOpen(true);
        CommPort = &port;
    }
    void TearDown() override {
        CommPort = nullptr;
        CommDetailsEnabled = false;
        CancelRequested = false;
        UnloadForm<frmDebug>();
        UnloadForm<frmDownload>();
        LinkTimeScale = 1.0;
    }

    // Asks for the identity block and takes the instrument's ACK.
    void Ask() {
        SendSerialBytes(sim::DockedInstrument::Request("ID"));
        QByteArray ack;
        ASSERT_EQ(ReceiveSerialBytes(ack, 1, AmplePolls), SerialReceived);
        ASSERT_EQ(ack, QByteArray(1, SerialAck));
    }
    int ReceiveBlock(int tries = AmplePolls) {
        polls = tries;
        return ReceiveCheckedSerialBlock("Dock", block, int(data.size()), polls);
    }

    test::TempAppDir app;
    const QByteArray data = Hex("0102FF80");
    sim::DockedInstrument dock;
    SerialPort port;
    QByteArray block;
    int polls = 0;
};

}  // namespace

TEST(SerialBlockSumTest, SumOfTheDataModulo65536) {
    struct Case {
        QByteArray data;
        quint16 sum;
    };
    const Case cases[] = {
        {QByteArray(), 0},
        {Hex("010203"), 6},
        {QByteArray(257, char(0xFF)), 65535},        // 257 x 255: the largest sum that fits
        {QByteArray(257, char(0xFF)) + Hex("01"), 0},  // 65536 wraps to 0
        {QByteArray(280, char(250)), 4464},             // 70000 carries 4464: 11 70 in the block
    };
    for (const Case& c : cases) EXPECT_EQ(SerialBlockSum(c.data), c.sum) << c.data.size();

    const QByteArray seventyThousand = sim::DockedInstrument::Block("UD", QByteArray(280, char(250)));
    EXPECT_EQ(seventyThousand.mid(4, 2), Hex("1170"));
    EXPECT_EQ(CarriedBlockSum(seventyThousand), 4464);
    EXPECT_EQ(ComputedBlockSum(seventyThousand), 4464);
}

TEST_F(SerialBlockTest, GoodBlockIsTakenWholeAndAcknowledged) {
    Ask();
    EXPECT_EQ(ReceiveBlock(), 1);
    EXPECT_EQ(block, sim::DockedInstrument::Block("ID", data));
    EXPECT_EQ(block.mid(6, data.size()), data);
    EXPECT_EQ(polls, AmplePolls);
    EXPECT_TRUE(PumpUntil([&] { return dock.acksHeard() == 1; }));
    EXPECT_EQ(dock.naksHeard(), 0);
    EXPECT_EQ(port.InBufferCount(), 0);
}

TEST_F(SerialBlockTest, BlocksOfOneRequestFollowEachOtherAfterEachAck) {
    const QList<QByteArray> log{QByteArray(300, 'a'), QByteArray(300, 'b'), QByteArray(300, 'c')};
    dock.setReplyBlocks("UD", log);
    SendSerialBytes(sim::DockedInstrument::Request("UD"));
    QByteArray ack;
    ASSERT_EQ(ReceiveSerialBytes(ack, 1, AmplePolls), SerialReceived);
    for (const QByteArray& expected : log) {
        polls = AmplePolls;
        ASSERT_EQ(ReceiveCheckedSerialBlock("Dock", block, 300, polls), 1);
        EXPECT_EQ(block.mid(6, 300), expected);
    }
    EXPECT_TRUE(PumpUntil([&] { return dock.acksHeard() == 3; }));
    EXPECT_EQ(dock.naksHeard(), 0);
}

TEST_F(SerialBlockTest, FaultyCopyIsRefusedWithNakAndTakenAgain) {
    struct Case {
        const char* name;
        Fault fault;
        bool badSum;  // a bad sum allows the longer wait from then on
    };
    const Case cases[] = {
        {"corrupt", Fault::CorruptBlock, true},
        {"short", Fault::ShortBlock, false},
        {"withheld", Fault::WithholdBlock, false},
        {"garbage", Fault::GarbageBlock, false},
    };
    constexpr int FewPolls = 10;  // a copy that cannot complete is given up soon
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int naksBefore = dock.naksHeard();
        dock.injectFault(c.fault);
        Ask();
        EXPECT_EQ(ReceiveBlock(FewPolls), 1);
        EXPECT_EQ(block, sim::DockedInstrument::Block("ID", data));
        EXPECT_GE(dock.naksHeard() - naksBefore, 1);
        EXPECT_EQ(polls, c.badSum ? 100 : FewPolls);
    }
}

TEST_F(SerialBlockTest, BlockArrivingInPiecesIsAssembled) {
    dock.setSplit(3, 30);
    dock.injectFault(Fault::SplitBlock);
    Ask();
    EXPECT_EQ(ReceiveBlock(), 1);
    EXPECT_EQ(block, sim::DockedInstrument::Block("ID", data));
    EXPECT_EQ(dock.naksHeard(), 0);
}

TEST_F(SerialBlockTest, BlockThatCameWithItsAckIsKept) {
    // The instrument sends the block right behind the request's ACK: both
    // are in before the program reads the ACK.
    const QByteArray whole = sim::DockedInstrument::Block("ID", data);
    SendSerialBytes(sim::DockedInstrument::Request("ID"));
    ASSERT_TRUE(PumpUntil([&] { return port.InBufferCount() >= 1 + whole.size(); }));
    QByteArray ack;
    EXPECT_EQ(ReceiveSerialBytes(ack, 1, 0), SerialReceived);
    EXPECT_EQ(ack, QByteArray(1, SerialAck));
    EXPECT_EQ(ReceiveBlock(0), 1);  // no poll needed: every byte is already in
    EXPECT_EQ(block, whole);
    EXPECT_EQ(dock.naksHeard(), 0);
}

// A busy instrument reads late, and its line is still full of a long burst
// it has not taken in: the block's ACK and the next request wait in the
// line together. Emptying the output before the request lets the ACK go
// rather than throwing it away, so both arrive, the ACK first.
TEST_F(SerialBlockTest, AnAckStillInTheLineReachesTheInstrumentBeforeTheNextRequest) {
    dock.setReadDelayMs(30);
    Ask();
    const QByteArray whole = sim::DockedInstrument::Block("ID", data);
    ASSERT_TRUE(PumpUntil([&] { return port.InBufferCount() >= whole.size(); }));
    const QByteArray burst(5000, '\0');
    port.Output(burst);
    EXPECT_EQ(ReceiveBlock(), 1);
    SendSerialBytes(sim::DockedInstrument::Request("ID"));
    ASSERT_TRUE(PumpUntil([&] { return dock.requests().size() == 2; }));
    EXPECT_EQ(dock.rawReceived(), sim::DockedInstrument::Request("ID") + burst + QByteArray(1, SerialAck) +
                                      sim::DockedInstrument::Request("ID"));
    EXPECT_EQ(dock.acksHeard(), 1);
    EXPECT_TRUE(dock.turnsBroken().isEmpty()) << dock.turnsBroken().join("\n").toStdString();
}

TEST_F(SerialBlockTest, SilentInstrumentIsAskedSixTimesThenGivenUp) {
    dock.injectFault(Fault::WithholdBlock, 7);
    Ask();
    EXPECT_EQ(ReceiveBlock(1), -1);
    EXPECT_TRUE(PumpUntil([&] { return dock.naksHeard() == 6; }));
    EXPECT_EQ(dock.blocksSent(), 7);  // the first copy and the six NAKs' copies
    EXPECT_TRUE(block.isEmpty());

    QByteArray input = "stale";
    EXPECT_EQ(ReceiveSerialBytes(input, 1, 0), SerialTimedOut);
    EXPECT_TRUE(input.isEmpty());
}

TEST_F(SerialBlockTest, CancelEndsTheTries) {
    dock.injectFault(Fault::WithholdBlock, 6);
    Ask();
    CancelRequested = true;
    EXPECT_EQ(ReceiveBlock(), -1);
    EXPECT_TRUE(PumpUntil([&] { return dock.naksHeard() >= 1; }));
    EXPECT_EQ(dock.rawReceived().count(SerialNak), 1);
}

TEST_F(SerialBlockTest, PortThatGoesEndsTheTries) {
    dock.setDropAfterBytes(3);
    dock.injectFault(Fault::DropLine);
    Ask();
    EXPECT_EQ(ReceiveBlock(), -1);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(block.size(), 0);  // what came before the line went was dropped with it
}

TEST_F(SerialBlockTest, StatusLineAndTraceFollowTheExchange) {
    frmDownload& window = LoadedForm<frmDownload>();
    CommDetailsEnabled = true;
    FrameSize = 12;
    FrameChecksum = 300;
    SendSerialBytes("DC-frame");
    dock.injectFault(Fault::CorruptBlock);
    Ask();
    EXPECT_EQ(ReceiveBlock(), 1);
    EXPECT_EQ(window.lbl_Inprogress->text(), " NAK Sent...");
    const QString trace = LoadedForm<frmDebug>().txtDebug->toPlainText();
    for (const char* line : {"<Sending Data:>", "<Size:  12>", "<Checksum:  300>", "<Data: DC-frame\n>",
                             "|Checksum FAILURE! |", "|Bytes Need:  11|", "|Dock Checksum:  386|",
                             "|Fenlor Checksum:  385|", "|NAK Sent...|", "(Checksum PASSED! )",
                             "(Checksum Check Data Size:  11)", "(Fenlor Cal. Checksum:  386)",
                             "(Dock Checksum:  386)", "{ACK Sent...}", "{ACK Received...}"})
        EXPECT_TRUE(trace.contains(line)) << line;
}

namespace {

TEST_F(SerialBlockTest, ARequestCountsAsAnsweredOnlyByALoneAckOrNak) {
    struct Case {
        const char* name;
        std::function<void(sim::DockedInstrument&)> setUp;
        DockedAnswer answer;
    } cases[] = {
        {"acknowledged", [](sim::DockedInstrument&) {}, DockedAnswer::Ack},
        {"refused", [](sim::DockedInstrument& d) { d.injectFault(Fault::RefuseRequest); }, DockedAnswer::Nak},
        {"not answered", [](sim::DockedInstrument& d) { d.injectFault(Fault::IgnoreRequest); }, DockedAnswer::None},
        {"unknown to the instrument", [](sim::DockedInstrument&) {}, DockedAnswer::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp(dock);
        const bool known = QString(c.name) != "unknown to the instrument";
        EXPECT_EQ(ExchangeDockedRequest(known ? "ID" : "ZZ", 5), c.answer);
        // What the instrument sent after its answer stays for the block receive.
        if (c.answer == DockedAnswer::Ack) {
            EXPECT_EQ(ReceiveBlock(), 1);
        }
    }
    EXPECT_EQ(dock.requests(), (QList<QByteArray>{"ID", "ID", "ID"}));
}

// "EX" goes until acknowledged. After a Cancel the instrument is still told,
// but once and without pauses, so one that stopped answering cannot hold
// the user; a line that is gone is told nothing.
TEST_F(SerialBlockTest, ASessionEndIsSentUntilAcknowledgedAndOnceAfterCancel) {
    dock.setReplyBlocks("EX", {});
    dock.injectFault(Fault::IgnoreRequest, 2);
    EXPECT_TRUE(EndDockedSession(8, 100, 5));
    EXPECT_EQ(dock.requests().count("EX"), 3);
    dock.injectFault(Fault::IgnoreRequest, 3);
    EXPECT_FALSE(EndDockedSession(3, 100, 5));
    EXPECT_EQ(dock.requests().count("EX"), 6);

    CancelRequested = true;
    dock.injectFault(Fault::IgnoreRequest, 1);
    QElapsedTimer cutShort;
    cutShort.start();
    EXPECT_FALSE(EndDockedSession(8, 1000, 50));
    EXPECT_LT(cutShort.elapsed(), ScaledMs(1000 + 50 * 100));  // less than one pause and one full answer wait
    EXPECT_EQ(dock.requests().count("EX"), 7);
    EXPECT_TRUE(EndDockedSession(8, 1000, 50));
    EXPECT_EQ(dock.requests().count("EX"), 8);
    // The cancel stays for the operation to report.
    EXPECT_TRUE(CancelRequested);

    CancelRequested = false;
    dock.dropLine();
    ASSERT_TRUE(QTest::qWaitFor([this] { return port.LineLost(); }, 5000));
    EXPECT_FALSE(EndDockedSession(8, 100, 5));
    EXPECT_EQ(dock.requests().count("EX"), 8);
}

}  // namespace
