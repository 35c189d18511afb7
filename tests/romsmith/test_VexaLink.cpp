/*
 * Tests the VexaLink layer: WireText and SocketPieces turn a message into framed, escaped and
 * split bytes, FrameAssembler rebuilds frames from received chunks, and TVexaLink finds its
 * infrared port from a registry file or runs over the fake infrared stack. StartedLink and
 * SocketLink build a link after its start-up turn under a time scale of 0.05, and tear it down
 * before what it depends on. The link's callbacks OnReceiveMsg, OnTimeOut, OnLinkUp and OnLinkDown
 * feed lists and counters, so the tests can count replies, time-outs and state changes.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FakeIrSocket.h"
#include "RomsmithTest.h"
#include "VexaLink.h"
#include "sim/kirovision/Carriers.h"
#include "sim/kirovision/SampleImage.h"

using namespace romsmith;
using namespace romsmith::test;

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// One message for an instrument type and the exact bytes WireText must turn it into.
struct WireCase {
    TVexaType type;
    QByteArray message;
    QByteArray wire;
};

TEST(LinkFrame, MessagesOnTheWire) {
    // The cases show the framing: E6 opens and E7 closes a frame, and an E6, E7 or E8 inside
    // becomes E8 followed by the byte less 0x20 (E7 gives E8 C7). Dorrun adds a two-byte
    // big-endian sum of the message, 0x41 + 0x42 = 00 83, stuffed like the body. KiroVisionLEL
    // messages go out unchanged, even E6 E7.
    const QList<WireCase> cases = {
        {TVexaType::tpKiroPro, Hex("41E742"), Hex("E641E8C742E7")},
        {TVexaType::tpSableon, Hex("E6E8"), Hex("E6E8C6E8C8E7")},
        {TVexaType::tpDorrun, "AB", Hex("E6414200" "83E7")},
        {TVexaType::tpDorrun, Hex("E6"), Hex("E6E8C600E8C6E7")},  // the sum is stuffed too
        {TVexaType::tpKiroVisionLEL, "ENQ", "ENQ"},
        {TVexaType::tpKiroVisionLEL, Hex("E6E7"), Hex("E6E7")},
    };
    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.message.toHex().toStdString());
        EXPECT_EQ(WireText(c.type, c.message).toHex(), c.wire.toHex());
    }
    // The 16-bit sum wraps: 300 × 255 = 76500, less 65536 is 10964 = 0x2AD4, also given as the two
    // bytes 2A D4.
    quint16 sum = 0;
    QByteArray sumText;
    BlockSum16(QByteArray(300, char(0xFF)), sum, sumText);
    EXPECT_EQ(sum, quint16(300 * 255 % 65536));
    EXPECT_EQ(sumText, Hex("2AD4"));
}

TEST(LinkFrame, SocketPiecesLeadWithTheControlByte) {
    // Each piece is a zero control byte and its share of the message, so 100 bytes go as 40 + 40 +
    // 20, in pieces of 41, 41 and 21.
    QList<int> sizes;
    for (const QByteArray& piece : SocketPieces(QByteArray(100, 'x'))) {
        sizes << int(piece.size());
        EXPECT_EQ(piece[0], '\0');
    }
    EXPECT_EQ(sizes, (QList<int>{41, 41, 21}));
}

// One run of the assembler: the chunks fed in order, the frames Extract must yield and the bytes
// left buffered.
struct FrameCase {
    const char* name;
    TVexaType type;
    QList<QByteArray> chunks;
    QList<QByteArray> frames;
    QByteArray left;
};

// Frames come whole however the line cuts them, a chunk may end one frame
// and begin the next, and a Dorrun frame with a wrong sum never counts.
TEST(LinkFrame, FramesAcrossChunks) {
    // A second E6 before an E7 drops the half frame before it, and bytes before an E6 are thrown
    // away. An unended frame stays buffered (E6 42 here). A Dorrun sum of 84 against 0x41 + 0x42 =
    // 83 yields no frame and leaves nothing behind.
    const QList<FrameCase> cases = {
        {"split in three", TVexaType::tpKiroPro, {Hex("E641"), Hex("42"), Hex("43E7")}, {"ABC"}, {}},
        {"tail and next head", TVexaType::tpKiroPro, {Hex("E641"), Hex("42E7E643"), Hex("44E7")}, {"AB", "CD"}, {}},
        {"head left waiting", TVexaType::tpKiroPro, {Hex("E641E7E642")}, {"A"}, Hex("E642")},
        {"escaped bytes", TVexaType::tpSableon, {Hex("E6E8C6E8C7E8C8E7")}, {Hex("E6E7E8")}, {}},
        {"noise before a frame", TVexaType::tpKiroPro, {Hex("0055E641E7")}, {"A"}, {}},
        {"broken-off frame", TVexaType::tpKiroPro, {Hex("E641E642E7")}, {"B"}, {}},
        {"Dorrun sum right", TVexaType::tpDorrun, {Hex("E641420083E7")}, {"AB"}, {}},
        {"Dorrun sum wrong", TVexaType::tpDorrun, {Hex("E641420084E7")}, {}, {}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrameAssembler assembler;
        QList<QByteArray> frames;
        QStringList trace;
        for (const QByteArray& chunk : c.chunks) {
            assembler.Append(chunk);
            QByteArray message;
            // Extract is called for as long as FrameReady holds, since one chunk can end a frame
            // and begin another; only Frame results are kept.
            while (assembler.FrameReady())
                if (assembler.Extract(c.type, message, trace) == FrameAssembler::Result::Frame) frames << message;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(assembler.Buffer().toHex(), c.left.toHex());
    }
}

TEST(LinkFrame, AFrameWithoutItsEndIsDroppedPast64KB) {
    FrameAssembler assembler;
    // One E6 followed by MaxFrameBytes body bytes and no E7 passes the limit: Extract gives None,
    // empties the buffer and writes one trace line.
    assembler.Append(Hex("E6") + QByteArray(MaxFrameBytes, 'a'));
    QByteArray message;
    QStringList trace;
    EXPECT_EQ(assembler.Extract(TVexaType::tpKiroPro, message, trace), FrameAssembler::Result::None);
    EXPECT_TRUE(assembler.Buffer().isEmpty());
    EXPECT_EQ(trace.size(), 1);
}

TEST(Link, InfraredPortFromTheRegistryValue) {
    // Of these values, COM4, COM5, COM6 and COM8 give their number; COM3, COM9, LPT1 and an empty
    // value give 0.
    const QList<QPair<QString, int>> cases = {{"COM6", 6}, {"COM5", 5}, {"COM4", 4}, {"COM8", 8},
                                              {"COM9", 0}, {"", 0},     {"COM3", 0}, {"LPT1", 0}};
    for (const auto& [value, port] : cases) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(IrCommPortFromRegistryValue(value), port);
    }
}

// A link on a PC without an infrared stack, after its start-up turn.
struct StartedLink {
    // Writes the registry text to a file in its own temporary folder and points ROMSMITH_REGISTRY
    // at it before the link is made, keeping the former value for the destructor.
    explicit StartedLink(const QByteArray& registryText) {
        registry = dir.filePath("registry.ini");
        QFile file(registry);
        file.open(QIODevice::WriteOnly);
        file.write(registryText);
        file.close();
        oldRegistry = qgetenv("ROMSMITH_REGISTRY");
        qputenv("ROMSMITH_REGISTRY", registry.toUtf8());
        link = std::make_unique<TVexaLink>();
        link->InstrumentType = TVexaType::tpKiroVisionLEL;
        // The time scale member is constructed before this body runs, so the start-up wait already
        // runs at the 0.05 scale.
        WaitUntil([&] { return link->Socket().UseAnyDevice; }, 5000);  // the start-up turn
    }
    ~StartedLink() {
        // The link goes first, so it is gone before ROMSMITH_REGISTRY returns to its former value.
        link.reset();
        qputenv("ROMSMITH_REGISTRY", oldRegistry);
    }
    QTemporaryDir dir;
    QString registry;
    QByteArray oldRegistry;
    TimeScaleScope fast{0.05};
    std::unique_ptr<TVexaLink> link;
};

// Which key names the port depends on whether the system reports a version.
TEST(Link, RegistryKeysNameTheInfraredPort) {
    // Without a Version value, the PIE_IrDA IrComm key names the port. With Version=Windows 98,
    // the port comes from PortName under Enum\Infrared, and the PIE_IrDA key alone gives 0.
    // Section and key names match in either case, and spaces around = are allowed. An empty IrComm
    // or an empty registry gives 0.
    const QList<QPair<const char*, int>> cases = {
        {"[HKEY_LOCAL_MACHINE\\Software\\PIE_IrDA Infrared\\1.0\\Parameters]\nIrComm=COM5\n", 5},
        {"[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion]\nVersion=Windows 98\n"
         "[HKEY_LOCAL_MACHINE\\Enum\\Infrared\\com\\Root&Infrared&0000]\nPortName=COM7\n",
         7},
        {"[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion]\nVersion=Windows 98\n"
         "[HKEY_LOCAL_MACHINE\\Software\\PIE_IrDA Infrared\\1.0\\Parameters]\nIrComm=COM5\n",
         0},
        {"[hkey_local_machine\\software\\pie_irda infrared\\1.0\\parameters]\nircomm = COM6\n", 6},
        {"[HKEY_LOCAL_MACHINE\\Software\\PIE_IrDA Infrared\\1.0\\Parameters]\nIrComm=\n", 0},
        {"", 0},
    };
    for (const auto& [text, port] : cases) {
        SCOPED_TRACE(text);
        StartedLink started(text);
        EXPECT_EQ(started.link->IrCommPort(), port);
    }
}

// With no port named or a port that will not open, the user is told so.
TEST(Link, AMissingInfraredPortIsReported) {
    {
        BoxRecorder boxes;
        StartedLink started("");
        started.link->SetConnected(true);
        EXPECT_TRUE(started.link->OpenFailed());
        EXPECT_FALSE(started.link->Connected());
        EXPECT_EQ(boxes.texts(), QStringList{"No infrared port found!"});
    }
    {
        BoxRecorder boxes;
        // Maps COM6 to a path that cannot open. It is unset right after SetConnected, so no later
        // link sees it.
        qputenv("ROMSMITH_COMPORTS", "6=/nonexistent/tty");
        StartedLink started("[HKEY_LOCAL_MACHINE\\Software\\PIE_IrDA Infrared\\1.0\\Parameters]\nIrComm=COM6\n");
        started.link->SetConnected(true);
        qunsetenv("ROMSMITH_COMPORTS");
        EXPECT_TRUE(started.link->OpenFailed());
        EXPECT_EQ(boxes.texts(), QStringList{"Cannot open the infrared port COM6!"});
    }
}

TEST(Link, FirstEnumerationErrors) {
    struct Case {
        int error;
        bool useSocket;
        QStringList boxes;
    };
    // Address family, invalid argument and protocol errors on the first device enumeration leave
    // the link off the socket without a box. Network down and connection refused keep the socket
    // and show one box each.
    const QList<Case> cases = {
        {WsaAddressFamilyNotSupported, false, {}},
        {WsaInvalidArgument, false, {}},
        {WsaProtocolNotSupported, false, {}},
        {WsaNetworkDown, true, {"Error 10050 \"Network is down\" IrDA Transceiver disabled or not connected!"}},
        {WsaConnectionRefused, true, {"IrSock Error 10061 \"Connection refused\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        FakeIrStackScope fake;
        fake.stack->failing[IrlmpEnumDevices] = c.error;
        BoxRecorder boxes;
        TimeScaleScope fast(0.05);
        TVexaLink link;
        WaitUntil([&] { return link.Socket().UseAnyDevice; }, 5000);  // the start-up turn
        EXPECT_EQ(link.UseIrSocket(), c.useSocket);
        EXPECT_EQ(boxes.texts(), c.boxes);
    }
}

// A link over the fake infrared stack with one device in range, up.
struct SocketLink {
    // Members are built in declaration order, so the fake stack and the time scale exist before
    // the link and are destroyed after it. The one device in range is set before waiting for the
    // start-up turn.
    SocketLink() {
        fake.stack->devices = {{1, "KiroVision", -1, QByteArray::fromHex("000104")}};
        link.InstrumentType = TVexaType::tpKiroVisionLEL;
        WaitUntil([this] { return link.Socket().UseAnyDevice; }, 5000);  // the start-up turn
        link.OnReceiveMsg = [this](const QByteArray& reply) { replies << reply; };
        link.OnTimeOut = [this](int) { ++timeOuts; };
        link.SetConnected(true);
    }
    FakeIrStackScope fake;
    TimeScaleScope fast{0.05};
    TVexaLink link;
    QList<QByteArray> replies;
    int timeOuts = 0;
};

TEST(Link, SocketCarriesMessagesWholeOrInPieces) {
    SocketLink s;
    ASSERT_TRUE(s.link.Connected());
    EXPECT_EQ(s.fake.stack->services, QList<QByteArray>{"IrDA:IrCOMM"});
    s.link.SendMsg("ENQ", 5);
    s.link.InstrumentType = TVexaType::tpKiroPro;
    s.link.SendMsg(Hex("41E742"), 5);
    s.link.SendMsg(QByteArray(98, 'x'), 5);
    // ENQ goes out raw for the KiroVisionLEL type. After the switch to KiroPro, the framed 41 E7
    // 42 goes as one piece led by 00. The 98 bytes, framed to 100, go in the pieces SocketPieces
    // makes: 41, 41 and 21 bytes.
    QList<QByteArray> expected = {"ENQ", Hex("00E641E8C742E7")};
    expected += SocketPieces(WireText(TVexaType::tpKiroPro, QByteArray(98, 'x')));
    EXPECT_EQ(s.fake.stack->sent, expected);
}

TEST(Link, ReplyTimerFollowsTheTimeOut) {
    SocketLink s;
    SetTimeScale(1);
    // A positive time-out counts seconds (5 gives 5000 ms) and a negative one milliseconds (-250
    // gives 250). The scale is 1 here, so the intervals come back unscaled.
    const QList<QPair<int, int>> cases = {{5, 5000}, {-250, 250}, {30, 30000}};
    for (const auto& [timeOut, milliseconds] : cases) {
        s.link.SendMsg("ENQ", timeOut);
        EXPECT_TRUE(s.link.ReplyTimer().isActive());
        EXPECT_EQ(s.link.ReplyTimer().interval(), milliseconds);
    }
    // A time-out of 0 stops a running reply timer.
    s.link.SendMsg("ENQ", 0);
    EXPECT_FALSE(s.link.ReplyTimer().isActive());

    SetTimeScale(0.05);
    // Under the 0.05 scale, a -20 time-out fires once. The following send with 0 and the 100 ms
    // wait show that no second time-out follows.
    s.link.SendMsg("ENQ", -20);
    EXPECT_TRUE(WaitUntil([&] { return s.timeOuts == 1; }, 5000));
    s.link.SendMsg("ENQ", 0);
    desktop::DelayMs(100);
    EXPECT_EQ(s.timeOuts, 1);
}

// Unframed replies are assembled: pieces within the quiet time make one
// reply, and any byte stops the reply timer.
TEST(Link, UnframedRepliesAreAssembled) {
    SocketLink s;
    s.link.SendMsg("VFL", 30);
    // The first bytes of a reply already stop the reply timer.
    s.fake.last->Deliver("AC");
    EXPECT_FALSE(s.link.ReplyTimer().isActive());
    s.fake.last->Deliver("K1.");
    s.fake.last->Deliver("25");
    ASSERT_TRUE(WaitUntil([&] { return !s.replies.isEmpty(); }, 5000));
    // Waiting three quiet times more shows the three pieces came out as one reply and nothing
    // followed.
    desktop::DelayMs(3 * TVexaLink::ReplyQuietMs);
    EXPECT_EQ(s.replies, QList<QByteArray>{"ACK1.25"});

    // A reply the protocol knows to be whole goes at once.
    s.link.ReplyComplete = [](const QByteArray& reply) { return reply.size() >= 5; };
    s.link.SendMsg("WEP", 30);
    s.fake.last->Deliver(QByteArray("ACK") + char(1) + char(44));
    EXPECT_EQ(s.replies.size(), 2);
    EXPECT_EQ(s.replies.last(), QByteArray("ACK") + char(1) + char(44));
}

TEST(Link, NothingIsSentOnALinkThatIsDown) {
    SocketLink s;
    s.link.SetConnected(false);
    // Gives the disconnection time to take effect before the send.
    desktop::DelayMs(20);
    BoxRecorder boxes;
    const qsizetype sentBefore = s.fake.stack->sent.size();
    s.link.SendMsg("ENQ", 5);
    EXPECT_EQ(boxes.texts(), QStringList{"SendMsg Error - Not Connected!"});
    EXPECT_EQ(s.fake.stack->sent.size(), sentBefore);
    EXPECT_FALSE(s.link.ReplyTimer().isActive());
}

// The link reports up and down once per change, from its poll.
TEST(Link, UpAndDownAreReportedOnce) {
    SocketLink s;
    QList<bool> events;
    s.link.OnLinkUp = [&](bool status) { events << status; };
    s.link.OnLinkDown = [&](bool status) { events << status; };
    ASSERT_TRUE(WaitUntil([&] { return events.size() == 1; }, 5000));
    s.link.SetConnected(false);
    ASSERT_TRUE(WaitUntil([&] { return events.size() == 2; }, 5000));
    // Five more poll intervals pass, to show that no state is reported twice.
    desktop::DelayMs(5 * TVexaLink::PollIntervalMs);
    EXPECT_EQ(events, (QList<bool>{true, false}));
}

}  // namespace
