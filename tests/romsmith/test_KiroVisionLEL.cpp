/*
 * Tests the KiroVision flash loader in two layers. First come pure helpers that judge whether a
 * page or program reply is whole and what it says. Then TKiroVisionLEL drives a TVexaLink over the
 * fake infrared stack. The Loader fixture brings the link on line with the ENQ/VFL exchange; each
 * test then sends pages or the program command and plays the instrument by delivering replies. It
 * checks the sent messages, the message boxes and the three callbacks the loader reports through.
 * Two messages are already sent once on line, so resend counts below are offset by three.
 */
#include <gtest/gtest.h>

#include "FakeIrSocket.h"
#include "RomsmithTest.h"
#include "VexaLink.h"
#include "VexaLink_KiroVisionLEL.h"

using namespace romsmith;
using namespace romsmith::test;

namespace {

// A page confirmation is "ACK" followed by the page number, high byte first, so page 300 gives ACK
// 01 2C.
QByteArray Echo(int page) { return QByteArray("ACK") + char(page >> 8) + char(page & 0xFF); }

struct PageReplyCase {
    const char* name;
    QByteArray reply;
    bool complete;
    PageReplyKind kind;
    int echo;
};

TEST(PageReply, WholeAndConfirmed) {
    // PageReplyComplete only says whether enough has arrived; DecodePageReply judges the reply
    // against page 300, and an incomplete reply decodes as Refused.
    const QList<PageReplyCase> cases = {
        {"confirmed", Echo(300), true, PageReplyKind::Confirmed, 300},
        {"other page", Echo(301), true, PageReplyKind::WrongEcho, 301},
        {"NAK", "NAK", true, PageReplyKind::Refused, -1},
        {"ACK without echo", "ACK", false, PageReplyKind::Refused, -1},
        {"half the echo", "ACK\x01", false, PageReplyKind::Refused, -1},
        {"noise first", "\x13" + Echo(300), true, PageReplyKind::Confirmed, 300},
        {"split start", "AC", false, PageReplyKind::Refused, -1},
        {"empty", "", false, PageReplyKind::Refused, -1},
    };
    for (const PageReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PageReplyComplete(c.reply), c.complete);
        const PageReplyResult result = DecodePageReply(c.reply, 300);
        EXPECT_EQ(result.kind, c.kind);
        if (c.kind != PageReplyKind::Refused) {
            EXPECT_EQ(result.echo, c.echo);
        }
    }
    // The program command's reply is whole only as "ACKBYE" or "NAK"; a reply cut off after ACKBY
    // waits for more.
    EXPECT_TRUE(ProgFlashReplyComplete("ACKBYE"));
    EXPECT_TRUE(ProgFlashReplyComplete("NAK"));
    EXPECT_FALSE(ProgFlashReplyComplete("ACKBY"));
}

// The flash loader on a link over the fake infrared stack; the test plays
// the instrument by delivering replies.
struct Loader {
    Loader() {
        fake.stack->devices = {{1, "KiroVision", -1, QByteArray::fromHex("000104")}};
        // The link sets UseAnyDevice on its socket during start-up; waiting for that makes sure
        // the link is ready before the loader is wired to it.
        WaitUntil([this] { return link.Socket().UseAnyDevice; }, 5000);  // the link's start-up turn
        lel.VexaLink = &link;
        lel.OnIsOnline = [this](bool status) { online << status; };
        lel.OnSentEEPage = [this](int error) { pages << error; };
        lel.OnProgFlashSent = [this](int error) { programs << error; };
    }
    // Hands the bytes to the link as the instrument's reply on the stack's latest socket.
    void Reply(const QByteArray& bytes) { fake.last->Deliver(bytes); }
    QByteArray LastSent() const { return fake.stack->sent.isEmpty() ? QByteArray() : fake.stack->sent.last(); }
    bool WaitSent(int count) { return WaitUntil([&] { return fake.stack->sent.size() >= count; }, 5000); }
    // Connect sends ENQ, which an ACK answers, then VFL, whose reply carries the version after its
    // ACK; OnIsOnline fires once the version is in.
    void BringOnLine(const QByteArray& versionReply = "ACK1.25") {
        lel.Connect(true);
        ASSERT_TRUE(WaitSent(1));
        Reply("ACK");
        ASSERT_TRUE(WaitSent(2));
        Reply(versionReply);
        ASSERT_TRUE(WaitUntil([&] { return !online.isEmpty(); }, 5000));
    }

    // Members are built in declaration order and destroyed in reverse, so the fake stack, the time
    // scale and the box recorder exist before the link and the loader and outlive them.
    FakeIrStackScope fake;
    TimeScaleScope fast{0.1};
    BoxRecorder boxes;
    TVexaLink link;
    TKiroVisionLEL lel;
    QList<bool> online;
    QList<int> pages, programs;
};

TEST(FlashLoader, ConnectExchangeAndStrayReplies) {
    Loader l;
    l.BringOnLine();
    EXPECT_EQ(l.fake.stack->sent, (QList<QByteArray>{"ENQ", "VFL"}));
    // FlashVersionText is the version reply with its leading ACK removed; a bare "ACK" leaves it
    // empty.
    EXPECT_EQ(l.lel.FlashVersionText(), "1.25");
    EXPECT_TRUE(l.lel.OnLine());
    // A late "ACK" after the version answer starts nothing.
    l.Reply("ACK");
    desktop::DelayMs(100);
    EXPECT_EQ(l.online, QList<bool>{true});
    EXPECT_EQ(l.fake.stack->sent.size(), 2);
}

TEST(FlashLoader, VersionAnswerWithoutVersion) {
    Loader l;
    l.BringOnLine("ACK");
    EXPECT_EQ(l.lel.FlashVersionText(), "");
}

TEST(FlashLoader, PagesAreConfirmedByTheirEcho) {
    Loader l;
    l.BringOnLine();
    const QByteArray data(128, char(0xA5));
    // Page 300 goes out as WEP, the page number high byte first (01 2C), then the 128 data bytes.
    const QByteArray message = QByteArray("WEP") + char(0x01) + char(0x2C) + data;
    l.lel.SendEEPage(300, data);
    EXPECT_EQ(l.LastSent(), message);

    l.Reply("NAK");  // sent again, byte for byte
    // ENQ, VFL and the first page make three sent messages, so the resend after the NAK is the
    // fourth.
    ASSERT_TRUE(l.WaitSent(4));
    EXPECT_EQ(l.LastSent(), message);

    l.Reply(Echo(301));  // the other page's echo: said once, page sent again
    ASSERT_TRUE(l.WaitSent(5));
    l.Reply(Echo(301));
    ASSERT_TRUE(l.WaitSent(6));
    // Two wrong echoes raise one box, not two, and neither counts as a confirmation.
    EXPECT_EQ(l.boxes.texts(), QStringList{"Page Error! 300=301"});
    EXPECT_TRUE(l.pages.isEmpty());

    l.Reply(Echo(300));
    ASSERT_TRUE(WaitUntil([&] { return !l.pages.isEmpty(); }, 5000));
    EXPECT_EQ(l.pages, QList<int>{0});
    // The right echo reports error 0 through OnSentEEPage and sends nothing more, so the last
    // message is still the page.
    EXPECT_EQ(l.LastSent(), message);
}

// Silence resends the page itself, not an enquiry.
TEST(FlashLoader, ATimedOutPageIsSentAgain) {
    Loader l;
    l.BringOnLine();
    // Shrinking time further lets the reply time-out pass quickly; the fourth message is then the
    // resend.
    const TimeScaleScope silence(0.01);  // nothing answers: the time-out is only waited through
    l.lel.SendEEPage(7, QByteArray(128, '\0'));
    ASSERT_TRUE(l.WaitSent(4));
    // The first five bytes are WEP and page 7, high byte first.
    EXPECT_EQ(l.LastSent().left(5), QByteArray("WEP") + char(0) + char(7));
}

TEST(FlashLoader, ARefusedPageEndsAfterTenResends) {
    Loader l;
    l.BringOnLine();
    l.lel.SendEEPage(5, QByteArray(128, '\0'));
    // Each of the ten NAKs brings one more resend: message 4 through message 13.
    for (int resend = 1; resend <= 10; ++resend) {
        l.Reply("NAK");
        ASSERT_TRUE(l.WaitSent(3 + resend));
    }
    l.Reply("NAK");
    ASSERT_TRUE(WaitUntil([&] { return l.online.size() == 2; }, 5000));
    // The eleventh NAK gives up: the two on-line messages plus the page and its ten resends, and
    // the link reports off line.
    EXPECT_EQ(l.fake.stack->sent.size(), 2 + 11);
    EXPECT_EQ(l.boxes.texts(), QStringList{"Page 5 was not confirmed after 10 retries!"});
    EXPECT_EQ(l.online, (QList<bool>{true, false}));
    EXPECT_TRUE(l.pages.isEmpty());
}

TEST(FlashLoader, MalformedPagesAreNeverSent) {
    const QList<std::tuple<int, int, QString>> cases = {
        {512, 128, "Page out of bounds!"}, {-1, 128, "Page out of bounds!"}, {3, 127, "Wrong data length"},
        {3, 129, "Wrong data length"}};
    for (const auto& [page, length, warning] : cases) {
        SCOPED_TRACE(page);
        Loader l;
        l.BringOnLine();
        l.lel.SendEEPage(page, QByteArray(length, '\0'));
        EXPECT_EQ(l.fake.stack->sent.size(), 2);
        EXPECT_EQ(l.boxes.texts(), QStringList{warning});
        ASSERT_TRUE(WaitUntil([&] { return l.online.size() == 2; }, 5000));
        EXPECT_FALSE(l.link.Connected());
    }
}

TEST(FlashLoader, ProgramCommand) {
    {
        Loader l;
        l.BringOnLine();
        l.lel.SendProgFlash();
        // PFM is the program command; ACKBYE reports 0 through OnProgFlashSent before Reply
        // returns, with no wait.
        EXPECT_EQ(l.LastSent(), "PFM");
        l.Reply("ACKBYE");
        EXPECT_EQ(l.programs, QList<int>{0});
    }
    {
        Loader l;
        l.BringOnLine();
        l.lel.SendProgFlash();
        for (int resend = 1; resend <= 10; ++resend) {
            // A bare ACK is not the whole answer, and each one is followed by the command going
            // out again.
            l.Reply("ACK");
            ASSERT_TRUE(l.WaitSent(3 + resend));
        }
        l.Reply("NAK");
        ASSERT_TRUE(WaitUntil([&] { return !l.programs.isEmpty(); }, 5000));
        // A NAK after ten resends reports 1; PFM went out eleven times in all.
        EXPECT_EQ(l.programs, QList<int>{1});
        EXPECT_EQ(l.fake.stack->sent.count("PFM"), 11);
    }
}

}  // namespace
