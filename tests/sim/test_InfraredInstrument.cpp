/*
 * Tests the wire codec and the simulated infrared instrument, which answers over a
 * pseudo-terminal. Codec tests feed EncodeMessage, EndAroundChecksum, Stuff and Unstuff known
 * bodies and compare hex. Instrument tests build a SimAndClient, which pairs an instrument in one
 * wire profile with a PtyClient opened on its device path. They then write encoded commands and
 * read back a fixed number of reply bytes, or a quiet window when no reply is due. Faults and
 * handlers are set before the command they should meet.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "sim/PtyClient.h"
#include "sim/lib/InfraredInstrument.h"

using namespace fenlor::sim;
using Fault = InfraredInstrument::Fault;

namespace {

QByteArray Hex(const char* digits) { return QByteArray::fromHex(digits); }

struct SimAndClient {
    // Members are built in declaration order, so sim exists before client opens sim.devicePath().
    explicit SimAndClient(WireProfile profile) : sim(profile), client(sim.devicePath()) {}
    // Reads exactly replyBytes, so the caller passes the length of the reply it expects.
    QByteArray ask(const QByteArray& body, qsizetype replyBytes) {
        client.write(EncodeMessage(sim.profile(), body));
        return client.read(replyBytes);
    }
    InfraredInstrument sim;
    PtyClient client;
};

}  // namespace

TEST(WireCodecTest, MessagesOnTheWire) {
    struct Case {
        WireProfile profile;
        QByteArray body;
        QByteArray wire;
    };
    // Frames start with E6 and end with E7, and E8 escapes. Each of E6, E7 and E8 in the body
    // becomes E8 followed by the byte minus 20h, e.g. E7 to E8 C7. The checksum goes high byte
    // first: "ENQ" is 45h + 4Eh + 51h = E4h, sent as 00 E4.
    const Case cases[] = {
        {WireProfile::Unframed, "ENQ", "ENQ"},
        {WireProfile::Framed, "ENQ", Hex("E6454E51E7")},
        {WireProfile::FramedChecksum, "ENQ", Hex("E6454E5100E4E7")},
        {WireProfile::Framed, Hex("41E742"), Hex("E641E8C742E7")},
        {WireProfile::Framed, Hex("E6E7E8"), Hex("E6E8C6E8C7E8C8E7")},
        // The checksum is stuffed with the body: E6 sums to 00 E6.
        {WireProfile::FramedChecksum, Hex("E6"), Hex("E6E8C600E8C6E7")},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeMessage(c.profile, c.body).toHex(), c.wire.toHex()) << c.body.toHex().constData();
}

TEST(WireCodecTest, ChecksumCarriesEndAround) {
    // 257 × FFh = 65,535 = FFFFh, the largest sum that needs no carry.
    const QByteArray ffff(257, char(0xFF));  // 257 x FF = FFFF exactly
    EXPECT_EQ(EndAroundChecksum(ffff), 0xFFFF);
    // FFFFh + 1 = 1_0000h; the carry folds back in, giving 0000h + 1 = 0001h.
    EXPECT_EQ(EndAroundChecksum(ffff + Hex("01")), 0x0001);
    // FFFFh + FFh = 1_00FEh, which folds to 00FEh + 1 = 00FFh.
    EXPECT_EQ(EndAroundChecksum(ffff + Hex("FF")), 0x00FF);
    EXPECT_EQ(EndAroundChecksum("ENQ"), 0x00E4);
    EXPECT_EQ(EndAroundChecksum({}), 0);
}

TEST(WireCodecTest, UnstuffUndoesStuffingAndDropsUnknownEscapes) {
    const QByteArray body = Hex("00E6E7E8C6FF");
    EXPECT_EQ(Unstuff(Stuff(body)), body);
    // E8 C9 is no known escape, so both bytes are dropped.
    EXPECT_EQ(Unstuff(Hex("41E8C942")), Hex("4142"));
    // A trailing escape with nothing after it is dropped as well.
    EXPECT_EQ(Unstuff(Hex("41E8")), Hex("41"));
}

TEST(InfraredInstrumentTest, AnswersTheDefaultCommandsInEveryProfile) {
    for (const WireProfile profile : {WireProfile::Unframed, WireProfile::Framed, WireProfile::FramedChecksum}) {
        SimAndClient line(profile);
        ASSERT_TRUE(line.client.isOpen());
        const QByteArray ack = EncodeMessage(profile, "ACK");
        const QByteArray nak = EncodeMessage(profile, "NAK");
        EXPECT_EQ(line.ask("ENQ", ack.size()), ack);
        EXPECT_EQ(line.ask("STB", ack.size()), ack);
        // An unknown command is still recorded as heard, though it is answered with NAK.
        EXPECT_EQ(line.ask("XYZ", nak.size()), nak);
        EXPECT_EQ(line.sim.commandLetters(), QList<QByteArray>({"ENQ", "STB", "XYZ"}));
        EXPECT_EQ(line.sim.rawSent(), ack + ack + nak);
    }
}

TEST(InfraredInstrumentTest, HandlersGetTheArgumentsAndMayStaySilent) {
    SimAndClient line(WireProfile::FramedChecksum);
    QByteArray heard;
    line.sim.setHandler("RAE", [&heard](const QByteArray& arguments) {
        heard = arguments;
        // The handler returns a bare body; the E7 in it is stuffed when the reply is encoded, as
        // the expected reply below shows.
        return QByteArray("ACK") + Hex("E7");
    });
    // An empty body means no reply goes out at all.
    line.sim.setHandler("CLR", [](const QByteArray&) { return QByteArray(); });
    const QByteArray reply = EncodeMessage(WireProfile::FramedChecksum, QByteArray("ACK") + Hex("E7"));
    EXPECT_EQ(line.ask(QByteArray("RAE") + Hex("0100"), reply.size()), reply);
    EXPECT_EQ(heard, Hex("0100"));
    line.client.write(EncodeMessage(WireProfile::FramedChecksum, "CLR"));
    EXPECT_TRUE(line.client.readQuiet().isEmpty());
    EXPECT_EQ(line.sim.commands().last(), "CLR");
}

TEST(InfraredInstrumentTest, UnframedCommandEndsWithAQuietLine) {
    SimAndClient line(WireProfile::Unframed);
    line.sim.setHandler("RAE", [](const QByteArray& arguments) { return "ACK" + arguments; });
    // Two writes close together make one command.
    line.client.write("RA");
    line.client.write(QByteArray("E") + Hex("0100"));
    // Five bytes: "ACK" plus the two argument bytes the handler echoes.
    EXPECT_EQ(line.client.read(5), QByteArray("ACK") + Hex("0100"));
    line.client.write("ENQ");
    EXPECT_EQ(line.client.read(3), "ACK");
    EXPECT_EQ(line.sim.commands(), QList<QByteArray>({QByteArray("RAE") + Hex("0100"), "ENQ"}));
}

TEST(InfraredInstrumentTest, FramedCommandsSurviveNoiseRestartsAndSplits) {
    SimAndClient line(WireProfile::Framed);
    const QByteArray ack = EncodeMessage(WireProfile::Framed, "ACK");
    // Noise before a frame and a broken frame restarted by a second start byte.
    line.client.write(Hex("0055") + Hex("E65858") + EncodeMessage(WireProfile::Framed, "ENQ") + "junk");
    EXPECT_EQ(line.client.read(ack.size()), ack);
    // A stuffed frame in two writes, cut inside an escape.
    const QByteArray wire = EncodeMessage(WireProfile::Framed, QByteArray("WHO") + Hex("E7"));
    // The first five bytes are E6 57 48 4F E8, so the cut falls right after the escape byte.
    line.client.write(wire.left(5));
    // The pause makes the second half arrive in a separate read.
    QTest::qWait(20);
    line.client.write(wire.mid(5));
    // The ACK is read only to wait until the command has been handled before checking it.
    line.client.read(ack.size());
    EXPECT_EQ(line.sim.commands(), QList<QByteArray>({"ENQ", QByteArray("WHO") + Hex("E7")}));
    EXPECT_EQ(line.sim.rawReceived().right(wire.size()), wire);
}

TEST(InfraredInstrumentTest, CommandWithBadChecksumIsRefused) {
    SimAndClient line(WireProfile::FramedChecksum);
    const QByteArray nak = EncodeMessage(WireProfile::FramedChecksum, "NAK");
    // The body is "ENQ" but the checksum is E5, one more than the E4 it should be.
    line.client.write(Hex("E6454E5100E5E7"));
    EXPECT_EQ(line.client.read(nak.size()), nak);
    EXPECT_TRUE(line.sim.commands().isEmpty());
}

TEST(InfraredInstrumentTest, EachFaultChangesTheReply) {
    struct Case {
        const char* name;
        WireProfile profile;
        Fault fault;
        QByteArray reply;  // empty: no reply
    };
    const QByteArray framedAck = EncodeMessage(WireProfile::Framed, "ACK");
    // Throwaway instruments supply the garbage and noise bytes, so the cases need not repeat them.
    const Case cases[] = {
        {"silence", WireProfile::Framed, Fault::Silence, {}},
        {"nak", WireProfile::Unframed, Fault::Nak, "NAK"},
        {"garbage", WireProfile::Framed, Fault::Garbage, InfraredInstrument(WireProfile::Framed).garbageBytes()},
        {"noise", WireProfile::Framed, Fault::NoiseBeforeFrame,
         InfraredInstrument(WireProfile::Framed).noiseBytes() + framedAck},
        {"bad checksum", WireProfile::FramedChecksum, Fault::BadChecksum, Hex("E641434B00D0E7")},
        {"mode button", WireProfile::FramedChecksum, Fault::ModeButton,
         EncodeMessage(WireProfile::FramedChecksum, "NAKBYE")},
        {"split", WireProfile::Framed, Fault::SplitReply, framedAck},
    };
    for (const Case& c : cases) {
        SimAndClient line(c.profile);
        line.sim.injectFault(c.fault);
        line.client.write(EncodeMessage(c.profile, "ENQ"));
        // An empty expectation is checked by reading a quiet window, since there is no length to
        // wait for.
        const QByteArray reply = c.reply.isEmpty() ? line.client.readQuiet() : line.client.read(c.reply.size());
        EXPECT_EQ(reply.toHex(), c.reply.toHex()) << c.name;
        // Nothing may follow the faulty reply.
        EXPECT_TRUE(line.client.readQuiet(20).isEmpty()) << c.name;
        // Every fault still lets the command be heard and recorded.
        EXPECT_EQ(line.sim.commands().size(), 1) << c.name;
    }
}

TEST(InfraredInstrumentTest, SplitReplyComesInPiecesWithPauses) {
    SimAndClient line(WireProfile::Unframed);
    line.sim.setHandler("DMP", [](const QByteArray&) { return QByteArray("ACK") + QByteArray(9, 'x'); });
    // With this split set, the 12-byte reply must still arrive whole but over at least two reads.
    line.sim.setSplit(4, 25);
    line.sim.injectFault(Fault::SplitReply);
    line.client.write("DMP");
    EXPECT_EQ(line.client.read(12), QByteArray("ACK") + QByteArray(9, 'x'));
    EXPECT_GE(line.client.reads, 2);
}

TEST(InfraredInstrumentTest, FaultsLastTheirCountAndQueueInOrder) {
    SimAndClient line(WireProfile::Unframed);
    // Two NAK faults are queued, then one Silence, and they meet the next three commands in that
    // order.
    line.sim.injectFault(Fault::Nak, 2);
    line.sim.injectFault(Fault::Silence);
    EXPECT_EQ(line.ask("ENQ", 3), "NAK");
    EXPECT_EQ(line.ask("ENQ", 3), "NAK");
    // Heard (a reply would go out at once) and left unanswered; the next
    // command is written only once this one was heard, or the two would run
    // together into one unframed command.
    line.client.write("ENQ");
    // Waits for the third command to be heard, because an unanswered command gives no reply to
    // read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return line.sim.commands().size() == 3; }, 2000));
    EXPECT_TRUE(line.client.readQuiet(20).isEmpty());
    // Both queued faults are now spent, so the fourth command is answered normally.
    EXPECT_EQ(line.ask("ENQ", 3), "ACK");
}

TEST(InfraredInstrumentTest, DroppedLineHangsUpAfterPartOfTheReply) {
    SimAndClient line(WireProfile::FramedChecksum);
    // Only the first three bytes of the reply go out before the hang-up.
    line.sim.setDropAfterBytes(3);
    line.sim.injectFault(Fault::DropLine);
    line.client.write(EncodeMessage(WireProfile::FramedChecksum, "ENQ"));
    // E6 41 43 is the start byte, "A" and "C" of the framed ACK.
    EXPECT_EQ(line.client.read(100), Hex("E64143"));
    EXPECT_TRUE(line.client.hungUp);
    EXPECT_FALSE(line.sim.lineOpen());
}

TEST(InfraredInstrumentTest, ModeButtonSpeaksUnasked) {
    SimAndClient line(WireProfile::Framed);
    // The reply comes with no command, and none is recorded.
    line.sim.pressModeButton();
    const QByteArray bye = EncodeMessage(WireProfile::Framed, "NAKBYE");
    EXPECT_EQ(line.client.read(bye.size()), bye);
    EXPECT_TRUE(line.sim.commands().isEmpty());
}

TEST(InfraredInstrumentTest, RegistersAsComPortKeepingOtherEntries) {
    // Entry 7 already exists, so registering it must replace that entry and leave entry 3 alone.
    qputenv("FENLOR_COMPORTS", "3=/dev/ttyS9,7=/dev/old");
    {
        InfraredInstrument sim(WireProfile::Unframed);
        sim.registerAsComPort(7);
        EXPECT_EQ(qEnvironmentVariable("FENLOR_COMPORTS"), "3=/dev/ttyS9,7=" + sim.devicePath());
    }
    // Once the instrument is destroyed, its entry is removed and the other entry stays.
    EXPECT_EQ(qEnvironmentVariable("FENLOR_COMPORTS"), "3=/dev/ttyS9");
    // Clears the variable so later tests start without it.
    qunsetenv("FENLOR_COMPORTS");
}
