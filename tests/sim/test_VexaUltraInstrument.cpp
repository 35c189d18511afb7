/*
 * Tests a simulated docked Vexa Ultra over a pseudo-terminal: Docked opens a PtyClient on the
 * instrument's device path, request sends framed letters, and download runs a whole "UD" transfer.
 * The fixture scales the link's pauses to a twentieth in SetUp and restores them in TearDown, so
 * no later test inherits the faster pace. The tests cover the STX poll answer, matching of line
 * rates, where the datalogger transfer stops, the wait before each block, the ring layout as the
 * codec decodes it, and injected faults: bad sums, refused requests, blocks halted midway and
 * requests left unanswered after a transfer.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "families/vexaultra_kiroultra/VexaUltra_Codec.h"
#include "link/frmDownload.h"
#include "sim/DockedClient.h"
#include "sim/lib/VexaUltraInstrument.h"

using namespace fenlor;
using namespace fenlor::sim;

namespace {

const QByteArray Ack(1, DockedInstrument::Ack);
const QByteArray Nak(1, DockedInstrument::Nak);
const QByteArray Stx(1, DockedInstrument::Stx);
const QByteArray Enq(1, DockedInstrument::Enq);
// Blocks carry seven bytes beyond their data, as in the Vexa 5: six ahead, with the sum at bytes 4
// and 5, and one after.
constexpr int HeaderBlockBytes = VexaUltraInstrument::HeaderBlockSize + 7;
constexpr int RecordBlockBytes = VexaUltraInstrument::RecordBlockSize + 7;

// The sum is big-endian: bytes 0x12 and 0x34 give 0x1234.
quint16 CarriedSum(const QByteArray& block) { return quint16(quint8(block[4]) << 8 | quint8(block[5])); }
// The data length is taken from the block itself, so the same check serves header and record
// blocks.
bool SumHolds(const QByteArray& block) {
    return CarriedSum(block) == DockedInstrument::DataSum(block.mid(6, block.size() - 7));
}

struct Docked {
    // vu is declared before client, so it exists when its device path is read here.
    Docked() : client(vu.base().devicePath()) {}
    QByteArray request(const QByteArray& letters, qsizetype bytes, int timeoutMs = 2000) {
        client.write(DockedInstrument::Request(letters));
        return client.read(bytes, timeoutMs);
    }
    // The "UD" transfer, every block acknowledged until the instrument ends
    // it; the blocks received.
    QList<QByteArray> download() {
        // The first byte is the ACK to the request, and it is stripped so that every returned
        // block starts with its own frame.
        const QByteArray first = request("UD", 1 + HeaderBlockBytes);
        EXPECT_EQ(first.left(1), Ack);
        return AcknowledgeUntilDone(vu.base(), client, {first.mid(1)}, RecordBlockBytes);
    }
    bool goesUnanswered(const QByteArray& letters) { return GoesUnanswered(vu.base(), client, letters); }
    VexaUltraInstrument vu;
    PtyClient client;
};

// The instrument's own pauses run at a twentieth: what it sends, not its
// pace, is checked here (EachBlockWaitsAfterTheAckBeforeIt checks the pace
// at its full length).
class VexaUltraInstrumentTest : public ::testing::Test {
protected:
    void SetUp() override { LinkTimeScale = 0.05; }
    void TearDown() override { LinkTimeScale = 1.0; }
};

TEST_F(VexaUltraInstrumentTest, AnswersEachStxWithOneAckAndNothingElse) {
    Docked line;
    ASSERT_TRUE(line.client.isOpen());
    // Unlike the Vexa 5, a NUL burst followed by ENQ draws no reply: this instrument is polled
    // with STX.
    line.client.write(QByteArray(201, '\0') + Enq);
    EXPECT_TRUE(line.client.readQuiet().isEmpty());
    for (int poll = 0; poll < 3; ++poll) {
        line.client.write(Stx);
        EXPECT_EQ(line.client.read(1), Ack);
        EXPECT_TRUE(line.client.readQuiet().isEmpty()) << "one ACK per poll";
    }
    EXPECT_EQ(line.request("EX", 1), Ack);
    EXPECT_TRUE(line.client.readQuiet().isEmpty());
    EXPECT_EQ(line.vu.exHeard(), 1);

    Docked silent;
    silent.vu.setSilent(true);
    silent.client.write(Stx);
    EXPECT_TRUE(silent.client.readQuiet().isEmpty());

    Docked stray;
    // The STX answer can be replaced, here with a stray byte after the ACK.
    stray.vu.setStxAnswer(Ack + '\x7F');
    stray.client.write(Stx);
    EXPECT_EQ(stray.client.read(2), Ack + '\x7F');
}

// Sets the rate of the program's end of the line, as the serial port object
// does.
void SetLineRate(const QString& device, speed_t rate) {
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // ASSERT_GE in a void helper only returns from this function on failure, so the calling test
    // goes on.
    ASSERT_GE(fd, 0);
    termios settings{};
    tcgetattr(fd, &settings);
    cfsetspeed(&settings, rate);
    tcsetattr(fd, TCSANOW, &settings);
    ::close(fd);
}

TEST_F(VexaUltraInstrumentTest, HearsOnlyAtItsOwnRate) {
    const struct {
        int instrumentBaud;
        speed_t lineRate;
        bool answers;
    } cases[] = {{38400, B38400, true}, {38400, B9600, false}, {9600, B9600, true}, {9600, B38400, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instrumentBaud);
        Docked line;
        line.vu.setBaud(c.instrumentBaud);
        SetLineRate(line.vu.base().devicePath(), c.lineRate);
        line.client.write(Stx);
        EXPECT_EQ(line.client.readQuiet(100), c.answers ? Ack : QByteArray());
        // The raw log shows the STX arrived either way, so any silence comes from the rate check
        // and not from a lost byte.
        EXPECT_EQ(line.vu.base().rawReceived(), Stx) << "heard or not, the byte was on the wire";
    }
}

struct UsedRing {
    int usedRecords;
    int recordBlocks;
};

// Lets gtest name a failing parameter as, for example, "360 records used".
void PrintTo(const UsedRing& ring, std::ostream* out) { *out << ring.usedRecords << " records used"; }

class FastPacedTest : public VexaUltraInstrumentTest, public ::testing::WithParamInterface<UsedRing> {};

TEST_P(FastPacedTest, DataloggerStopsAfterTheFirstBlockEndingUnused) {
    const UsedRing& c = GetParam();
    Docked line;
    for (int s = 0; s < c.usedRecords; ++s) line.vu.setRecord(s, VexaUltraInstrument::Record(1, qint16(s)));
    const QList<QByteArray> blocks = line.download();
    ASSERT_EQ(blocks.size(), 1 + c.recordBlocks);
    EXPECT_EQ(blocks.front().size(), HeaderBlockBytes);
    for (const QByteArray& block : blocks.mid(1)) {
        EXPECT_EQ(block.size(), RecordBlockBytes);
        EXPECT_TRUE(SumHolds(block));
    }
}

// Even an empty ring yields one record block, and 3600 used records give ten blocks, which fits
// 360 records per block.
INSTANTIATE_TEST_SUITE_P(VexaUltraInstrumentTest, FastPacedTest,
                         ::testing::Values(UsedRing{0, 1}, UsedRing{10, 1}, UsedRing{359, 1}, UsedRing{360, 2},
                                           UsedRing{3600, 10}));

TEST_F(VexaUltraInstrumentTest, EachBlockWaitsAfterTheAckBeforeIt) {
    // This test restores full-length pauses to check the pace; TearDown resets the scale again
    // afterwards.
    LinkTimeScale = 1.0;
    Docked line;
    line.client.write(DockedInstrument::Request("UD"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(line.client.read(1), Ack);
    const QByteArray header = line.client.read(HeaderBlockBytes);
    // Only a lower bound is checked, since the reply may come later than the delay.
    EXPECT_GE(clock.elapsed(), VexaUltraInstrument::ReplyDelayMs);
    EXPECT_EQ(header.size(), HeaderBlockBytes);
    line.client.write(Ack);
    // Restarting after the ACK measures the wait between that ACK and the next block.
    clock.restart();
    EXPECT_EQ(line.client.read(RecordBlockBytes).size(), RecordBlockBytes);
    EXPECT_GE(clock.elapsed(), VexaUltraInstrument::ReplyDelayMs);
}

// Two sessions interleaved across the wrap of the ring, as the codec reads
// them back.
TEST_F(VexaUltraInstrumentTest, RingBuilderInterleavesAndWraps) {
    VexaUltraInstrument vu;
    // Both sessions step by two slots and start one slot apart, so their records alternate and
    // both continue past the end of the ring from slot 0.
    vu.placeSession(3, 3596, 5, 2);  // 3596, 3598, 0, 2, 4
    vu.placeSession(4, 3597, 3, 2);  // 3597, 3599, 1
    vu.setHeader(0, VexaUltraInstrument::Header(3, 77, 60, 0, 0));
    std::vector<VUDataloggerRecord> records;
    for (int s = 0; s < VexaUltraInstrument::RecordSlots; ++s)
        records.push_back(VU_DecodeDataloggerRecord(vu.ring().mid(s * VexaUltraInstrument::RecordSize, 32)));
    EXPECT_EQ(records[3596].RecordWord, 0xE003);
    EXPECT_EQ(records[1].RecordWord, 4);
    // Slot 5 is past both sessions, so it still reads as unused.
    EXPECT_EQ(records[5].RecordWord, VexaUltraInstrument::Unused);
    VUSessionHeader header = VU_DecodeSessionHeader(vu.headerBlock().left(160));
    EXPECT_EQ(header.SerialNumber, 77);
    EXPECT_EQ(VU_CountSessionPoints(header, records).Count, 5);
    header.SessionNumber = 4;
    // The same header counts a different session once its number changes, so the count follows the
    // session number across the wrap.
    EXPECT_EQ(VU_CountSessionPoints(header, records).Count, 3);
}

TEST_F(VexaUltraInstrumentTest, BadSumIsResentOnNak) {
    Docked line;
    line.vu.placeSession(1, 0, 400);
    // The fault counts record blocks from 1, so block 2 is the second record block after the
    // header.
    line.vu.badSumOnBlock(2, 1);  // the second record block, first try
    const QByteArray header = line.request("UD", 1 + HeaderBlockBytes).mid(1);
    EXPECT_TRUE(SumHolds(header));
    line.client.write(Ack);
    EXPECT_TRUE(SumHolds(line.client.read(RecordBlockBytes)));
    line.client.write(Ack);
    const QByteArray bad = line.client.read(RecordBlockBytes);
    ASSERT_EQ(bad.size(), RecordBlockBytes);
    EXPECT_FALSE(SumHolds(bad));
    line.client.write(Nak);
    // Only the first try was corrupted, so the resend after the NAK carries a sum that holds.
    EXPECT_TRUE(SumHolds(line.client.read(RecordBlockBytes)));
}

TEST_F(VexaUltraInstrumentTest, RefusedRequestIsAnsweredWithNak) {
    Docked refused;
    refused.vu.refuseNextRequest();
    // A refused request gets a lone NAK and no header block.
    EXPECT_EQ(refused.request("UD", 1), Nak);
    EXPECT_TRUE(refused.client.readQuiet().isEmpty());
}

TEST_F(VexaUltraInstrumentTest, BlockSilentMidwayStopsThereOnEveryTry) {
    Docked halted;
    halted.vu.silentMidBlock(1);
    halted.request("UD", 1 + HeaderBlockBytes);
    halted.client.write(Ack);
    // Half the block's data plus its seven framing bytes, the point at which the instrument falls
    // silent.
    constexpr int halfBlock = RecordBlockBytes - VexaUltraInstrument::RecordBlockSize / 2;
    EXPECT_EQ(halted.client.read(halfBlock).size(), halfBlock);
    EXPECT_TRUE(halted.client.readQuiet().isEmpty());
    halted.client.write(Nak);
    // The resend after a NAK stops at the same point.
    EXPECT_EQ(halted.client.read(halfBlock).size(), halfBlock);
    EXPECT_TRUE(halted.client.readQuiet().isEmpty());
}

TEST_F(VexaUltraInstrumentTest, RequestsAfterATransferGoUnansweredAsOftenAsSet) {
    Docked mute;
    mute.vu.ignoreRequestsAfter("UD", 11);
    mute.download();
    for (int i = 0; i < 11; ++i) EXPECT_TRUE(mute.goesUnanswered("EX")) << i;
    // The request after the eleven ignored ones is acknowledged again.
    EXPECT_EQ(mute.request("EX", 1), Ack);
}

}  // namespace
