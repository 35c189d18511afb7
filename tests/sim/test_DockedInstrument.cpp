#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include "sim/PtyClient.h"
#include "sim/lib/DockedInstrument.h"

using namespace fenlor::sim;
using Fault = DockedInstrument::Fault;

namespace {

QByteArray Hex(const char* digits) { return QByteArray::fromHex(digits); }
const QByteArray Ack(1, DockedInstrument::Ack);
const QByteArray Nak(1, DockedInstrument::Nak);

struct DockAndClient {
    DockAndClient() : client(dock.devicePath()) {
        dock.setReplyBlocks("UD", {Hex("0102"), Hex("FFFF10")});
        dock.setPollAnswer(DockedInstrument::Enq, Ack);
        dock.acceptFrames("DC");
    }
    // Sends the request and reads its ACK and first block.
    QByteArray request(qsizetype bytes) {
        client.write(DockedInstrument::Request("UD"));
        return client.read(bytes);
    }
    DockedInstrument dock;
    PtyClient client;
};

const QByteArray FirstBlock = Hex("5544" "0002" "0003" "0102" "03");
const QByteArray SecondBlock = Hex("5544" "0003" "020E" "FFFF10" "03");

}  // namespace

TEST(DockedInstrumentTest, BlocksCarryLettersLengthSumDataAndEnd) {
    EXPECT_EQ(DockedInstrument::Request("UD"), Hex("55440000000003"));
    EXPECT_EQ(DockedInstrument::Block("UD", Hex("0102")), FirstBlock);
    EXPECT_EQ(DockedInstrument::DataSum(QByteArray(70000 / 250, char(250))), 70000 - 65536);
}

TEST(DockedInstrumentTest, EachBlockWaitsForTheProgramsAckAndNakSendsItAgain) {
    DockAndClient line;
    ASSERT_TRUE(line.client.isOpen());
    QSignalSpy done(&line.dock, &DockedInstrument::transferDone);
    EXPECT_EQ(line.request(1 + FirstBlock.size()), Ack + FirstBlock);
    EXPECT_TRUE(line.client.readQuiet().isEmpty());  // nothing more until the program answers
    line.client.write(Nak);
    EXPECT_EQ(line.client.read(FirstBlock.size()), FirstBlock);
    line.client.write(Ack);
    EXPECT_EQ(line.client.read(SecondBlock.size()), SecondBlock);
    EXPECT_TRUE(done.isEmpty());
    line.client.write(Ack);
    ASSERT_TRUE(done.wait(2000));
    EXPECT_EQ(done.front().front().toByteArray(), "UD");
    EXPECT_EQ(line.dock.requests(), QList<QByteArray>{"UD"});
    EXPECT_EQ(line.dock.acksHeard(), 2);
    EXPECT_EQ(line.dock.naksHeard(), 1);
}

TEST(DockedInstrumentTest, WakeUpBurstPollsAndFramesAreAnswered) {
    DockAndClient line;
    line.client.write(QByteArray(9, DockedInstrument::Nul) + QByteArray(1, DockedInstrument::Enq));
    EXPECT_EQ(line.client.read(1), Ack);
    const QByteArray frame = Hex("4443" "0002" "0003" "0102" "03");
    line.client.write(frame);
    EXPECT_EQ(line.client.read(1), Ack);
    QByteArray corrupt = frame;
    corrupt[6] = 0x05;
    line.client.write(corrupt);
    EXPECT_EQ(line.client.read(1), Nak);
    EXPECT_EQ(line.dock.frames(), (QList<QByteArray>{frame, corrupt}));
    EXPECT_TRUE(line.dock.requests().isEmpty());
}

TEST(DockedInstrumentTest, FaultsMeetTheNextBlocksAndRequests) {
    struct Case {
        const char* name;
        Fault fault;
        QByteArray expected;  // what the program receives after the request
    };
    QByteArray corrupt = FirstBlock;
    corrupt[6] = char(corrupt[6] ^ 0x01);
    const Case cases[] = {
        {"corrupt", Fault::CorruptBlock, Ack + corrupt},
        {"short", Fault::ShortBlock, Ack + FirstBlock.left(FirstBlock.size() - 3)},
        {"withheld", Fault::WithholdBlock, Ack},
        {"garbage", Fault::GarbageBlock, Ack + Hex("13370D0A3F3F")},
        {"split", Fault::SplitBlock, Ack + FirstBlock},
        {"refused", Fault::RefuseRequest, Nak},
        {"ignored", Fault::IgnoreRequest, QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DockAndClient line;
        QSignalSpy over(&line.dock, &DockedInstrument::faultsOver);
        line.dock.injectFault(c.fault);
        EXPECT_EQ(line.request(c.expected.size()), c.expected);
        EXPECT_TRUE(line.client.readQuiet().isEmpty());
        // A refused or unanswered request is met as it is given; a faulty
        // block once the program has answered it.
        if (c.fault == Fault::RefuseRequest || c.fault == Fault::IgnoreRequest) {
            EXPECT_EQ(over.size(), 1);
            continue;
        }
        EXPECT_TRUE(over.isEmpty());
        line.client.write(Nak);  // the fault is spent: the block comes whole
        EXPECT_EQ(line.client.read(FirstBlock.size()), FirstBlock);
        EXPECT_EQ(over.size(), 1);
    }
}

// The program empties its input before it says NAK or asks anew: the rest of
// a long block it gave up on, which the pseudo-terminal could not take yet,
// goes with that input, and the answer comes alone, whatever the program
// took of the block before.
TEST(DockedInstrumentTest, TheRestOfABlockGivenUpOnGoesWithTheProgramsInput) {
    const QByteArray data(20000, 'x');  // several times what the pseudo-terminal holds
    const QByteArray block = DockedInstrument::Block("UD", data);
    const struct {
        const char* name;
        QByteArray answer;
        QByteArray expected;
    } cases[] = {
        {"NAK", Nak, block},
        {"a new request", DockedInstrument::Request("EX"), Ack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DockAndClient line;
        line.dock.setReplyBlocks("UD", {data});
        line.dock.setReplyBlocks("EX", {});
        ASSERT_EQ(line.request(100).left(1), Ack);
        line.client.emptyInput();
        line.client.write(c.answer);
        EXPECT_EQ(line.client.read(c.expected.size()), c.expected);
        EXPECT_TRUE(line.client.readQuiet().isEmpty());
    }
}

TEST(DockedInstrumentTest, DroppedLineHangsUpInsideTheBlock) {
    DockAndClient line;
    line.dock.injectFault(Fault::DropLine);
    EXPECT_EQ(line.request(100), Ack + FirstBlock.left(4));
    EXPECT_TRUE(line.client.hungUp);
    EXPECT_FALSE(line.dock.lineOpen());
}

TEST(DockedInstrumentTest, TimedLineTakesTheBytesTimeAtItsRate) {
    DockAndClient line;
    const QByteArray data(233, 'x');  // 240 bytes with the block's seven: 250 ms at 9600 baud
    line.dock.setReplyBlocks("UD", {data});
    line.dock.setLineBaud(9600);
    QElapsedTimer clock;
    clock.start();
    const QByteArray received = line.request(1 + data.size() + 7);
    EXPECT_GE(clock.elapsed(), 241 * 10 * 1000 / 9600);  // the ACK and the block, never sooner
    EXPECT_EQ(received, Ack + DockedInstrument::Block("UD", data));
}
