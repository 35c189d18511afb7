/*
 * Tests a simulated docked Vexa 5 over a pseudo-terminal: each Docked pair opens a PtyClient on
 * the instrument's device path and talks to it as the program would. The instrument ignores ENQ
 * until a burst of nine NUL bytes wakes it, and "EX" puts it back to sleep. A "UD" request is
 * answered with an ACK and a header block, then record blocks, each sent after the ACK of the one
 * before, until the instrument ends the transfer.
 */
#include <gtest/gtest.h>


#include "sim/DockedClient.h"
#include "sim/lib/Vexa5Instrument.h"

using namespace fenlor::sim;

namespace {

const QByteArray Ack(1, DockedInstrument::Ack);
const QByteArray Enq(1, DockedInstrument::Enq);
const QByteArray Burst(9, '\0');
// Each block is framed with six bytes ahead of its data, of which bytes 4 and 5 hold the
// big-endian data sum, and one byte after it, so the 10080-byte header is 10087 bytes on the wire.
constexpr int HeaderBlockBytes = 10080 + 7;
constexpr int RecordBlockBytes = 23040 + 7;

struct Docked {
    // The client is built from v5's device path, which works because v5 is declared before client
    // and so is constructed first.
    Docked() : client(v5.base().devicePath()) {}
    // Sends a request; what came back.
    QByteArray request(const QByteArray& letters, qsizetype bytes, int timeoutMs = 2000) {
        client.write(DockedInstrument::Request(letters));
        return client.read(bytes, timeoutMs);
    }
    // Acknowledges blocks until the instrument ends the transfer; the blocks
    // received.
    QList<QByteArray> receiveBlocks(QByteArray first, int blockBytes) {
        return AcknowledgeUntilDone(v5.base(), client, {first}, blockBytes);
    }
    bool goesUnanswered(const QByteArray& letters) { return GoesUnanswered(v5.base(), client, letters); }
    Vexa5Instrument v5;
    PtyClient client;
};

TEST(Vexa5InstrumentTest, SleepsUntilANulBurstAndAgainAfterEx) {
    Docked line;
    ASSERT_TRUE(line.client.isOpen());
    line.client.write(Enq);
    EXPECT_TRUE(line.client.readQuiet().isEmpty());
    line.client.write(Burst + Enq);
    EXPECT_EQ(line.client.read(1), Ack);
    EXPECT_TRUE(line.client.readQuiet().isEmpty());
    EXPECT_EQ(line.request("EX", 1), Ack);
    EXPECT_TRUE(line.client.readQuiet().isEmpty());
    line.client.write(Enq);
    EXPECT_TRUE(line.client.readQuiet().isEmpty());
    EXPECT_FALSE(line.v5.awake());

    Docked silent;
    silent.v5.setSilent(true);
    silent.client.write(Burst + Enq);
    EXPECT_TRUE(silent.client.readQuiet().isEmpty());

    Docked chatty;
    chatty.v5.setEnqAnswer(Ack + Ack);
    chatty.client.write(Burst + Enq);
    EXPECT_EQ(chatty.client.read(2), Ack + Ack);
}

TEST(Vexa5InstrumentTest, DataloggerStopsAfterTheFirstBlockEndingUnused) {
    struct Case {
        int usedRecords;
        int recordBlocks;
    } cases[] = {{10, 1}, {359, 1}, {360, 2}, {7200, 20}};
    for (const Case& c : cases) {
        Docked line;
        for (int s = 0; s < c.usedRecords; ++s) line.v5.setRecord(s, Vexa5Instrument::Record(1, qint16(s)));
        line.client.write(Burst);
        // The reply is the ACK to the request followed by the header block, hence the extra byte.
        const QByteArray first = line.request("UD", 1 + HeaderBlockBytes);
        ASSERT_EQ(first.size(), 1 + HeaderBlockBytes) << c.usedRecords;
        const QList<QByteArray> blocks = line.receiveBlocks(first, RecordBlockBytes);
        EXPECT_EQ(blocks.size(), 1 + c.recordBlocks) << c.usedRecords;
        EXPECT_EQ(blocks.back().size(), RecordBlockBytes) << c.usedRecords;
    }
}

TEST(Vexa5InstrumentTest, KnobsForABadBlockAndAnUnansweredEx) {
    Docked line;
    line.v5.setRecord(0, Vexa5Instrument::Record(1, 1));
    line.v5.base().injectBlockFault(DockedInstrument::Fault::CorruptBlock, 1);  // the second block
    // The eight "EX" requests after the transfer go unanswered, and the ninth is acknowledged at
    // the end of the test.
    line.v5.ignoreRequestsAfter("UD", 8);
    line.client.write(Burst);
    // Dropping the leading ACK puts the header's sum at bytes 4 and 5, as in the record blocks.
    const QByteArray header = line.request("UD", 1 + HeaderBlockBytes).mid(1);
    EXPECT_EQ(quint16(quint8(header[4]) << 8 | quint8(header[5])), DockedInstrument::DataSum(header.mid(6, 10080)));
    line.client.write(Ack);
    const QByteArray bad = line.client.read(RecordBlockBytes);
    ASSERT_EQ(bad.size(), RecordBlockBytes);
    EXPECT_NE(quint16(quint8(bad[4]) << 8 | quint8(bad[5])), DockedInstrument::DataSum(bad.mid(6, 23040)));
    // A NAK makes the instrument resend the block, and the resend carries a sum that holds.
    line.client.write(QByteArray(1, DockedInstrument::Nak));
    const QByteArray good = line.client.read(RecordBlockBytes);
    EXPECT_EQ(quint16(quint8(good[4]) << 8 | quint8(good[5])), DockedInstrument::DataSum(good.mid(6, 23040)));
    line.client.write(Ack);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(line.goesUnanswered("EX")) << i;
    EXPECT_EQ(line.request("EX", 1), Ack);
}

}  // namespace
