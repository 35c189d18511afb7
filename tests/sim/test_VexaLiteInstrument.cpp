#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "sim/lib/VexaLiteInstrument.h"

using namespace fenlor::sim;
using Fault = VexaLiteHalvexInstrument::Fault;

namespace {

QByteArray Hex(const char* digits) { return QByteArray::fromHex(digits); }

// The program's end of the line: writes a command as the link puts it on the
// wire and collects the reply until the line has been quiet for a while, so
// a reply's exact length can be checked. The instrument writes each reply at
// once, so a short quiet spell after its first bytes is enough.
class Program {
public:
    explicit Program(const QString& path) : fd_(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~Program() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }

    QByteArray ask(const QByteArray& command, int quietMs = 20, int timeoutMs = 2000) {
        if (::write(fd_, command.constData(), command.size()) != command.size()) return "write failed";
        QByteArray reply;
        QElapsedTimer total, quiet;
        total.start();
        quiet.start();
        while (total.elapsed() < timeoutMs && (reply.isEmpty() || quiet.elapsed() < quietMs)) {
            QTest::qWait(2);
            char buffer[4096];
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                reply.append(buffer, n);
                quiet.restart();
            }
        }
        return reply;
    }

private:
    int fd_;
};

// A record of `size` bytes whose first byte numbers it, so a test sees which
// records a block carried.
QByteArray Record(int number, int size) {
    QByteArray record(size, char(0x20));
    record[0] = char(number);
    return record;
}

// A Vexa Lite as a test would write it by hand: flash version 1.29, unit block
// 255 bytes with the serial number at offset 0, a TOX2 block (5) and the name
// lists; two sessions of 10-byte records (3 and 2 records), clock 12:30:45 on
// Sunday 13 December 2026 (day, month, weekday order).
VexaLiteImage VexaLite() {
    VexaLiteImage image;
    image.model = 1;
    image.otpVersion = "1.02";
    image.flashVersion = "1.29";
    QByteArray unit(255, char(0));
    unit.replace(0, 8, "VL000417");
    image.blocks[1] = unit;
    image.blocks[5] = QByteArray(255, char(0x5A));
    image.lists = QByteArray(525, ' ');
    image.lists.replace(0, 5, "ALICE");
    image.clock = Hex("2D1E0C0D0C011A");
    for (int count : {3, 2}) {
        VexaLiteImage::Session session;
        session.header = QByteArray(120, char(count));
        for (int r = 1; r <= count; ++r) session.records.append(Record(r, 10));
        image.sessions.append(session);
    }
    return image;
}

// A Halvex 3: unit block of 511 bytes, O2 block 3, clock in weekday, day,
// month order.
VexaLiteImage Halvex3() {
    VexaLiteImage image = VexaLite();
    image.model = 3;
    image.flashVersion = "2.10";
    image.blocks.clear();
    image.blocks[1] = QByteArray(511, char(0x11));
    image.blocks[3] = QByteArray(255, char(0x33));
    image.clock = Hex("2D1E0C010D0C1A");
    return image;
}

// Hex-text length of a reply, as the program measures it.
qsizetype HexLength(const QByteArray& reply) { return reply.size() * 2; }

struct Rig {
    explicit Rig(VexaLiteImage image) : sim(std::move(image)), program(sim.devicePath()) {}
    VexaLiteHalvexInstrument sim;
    Program program;
};

}  // namespace

TEST(VexaLiteInstrumentTest, IdentityVersionsAndClockOfEachModel) {
    struct Case {
        const char* name;
        VexaLiteImage image;
        QByteArray who;
        QByteArray vfl;
        QByteArray rtc;
    };
    const Case cases[] = {
        {"Vexa Lite", VexaLite(), Hex("41434B01"), "ACK1.29", "ACK" + Hex("2D1E0C0D0C011A")},
        {"Halvex 3", Halvex3(), Hex("41434B03"), "ACK2.10", "ACK" + Hex("2D1E0C010D0C1A")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.image);
        ASSERT_TRUE(rig.program.isOpen());
        EXPECT_EQ(rig.program.ask("BIM"), "ACK");
        EXPECT_EQ(rig.program.ask("WHO"), c.who);
        EXPECT_EQ(rig.program.ask("VER"), "ACK1.02");
        EXPECT_EQ(rig.program.ask("VFL"), c.vfl);
        EXPECT_EQ(rig.program.ask("RTC"), c.rtc);
        EXPECT_EQ(rig.program.ask("STB"), "ACK");
        EXPECT_EQ(rig.program.ask("JMP"), "ACK");
        EXPECT_EQ(rig.sim.line().commandLetters(),
                  (QList<QByteArray>{"BIM", "WHO", "VER", "VFL", "RTC", "STB", "JMP"}));
    }
}

TEST(VexaLiteInstrumentTest, BimEchoIsWhatConfirmsTheDownloadMode) {
    VexaLiteImage image = VexaLite();
    image.bimEchoes = true;
    image.blocks[1] = QByteArray(256, char(0));  // one byte longer in that mode
    Rig rig(image);
    EXPECT_EQ(rig.program.ask("BIM"), "ACKBIM");
    EXPECT_EQ(HexLength(rig.program.ask("RAE" + Hex("0100"))), 518);
}

TEST(VexaLiteInstrumentTest, SetTimeStoresTheClockAndAnEepromErrorStoresNothing) {
    Rig rig(VexaLite());
    EXPECT_EQ(rig.program.ask("BIM"), "ACK");
    EXPECT_EQ(rig.program.ask("WHO"), Hex("41434B01"));
    EXPECT_EQ(rig.program.ask("CKD"), Hex("41434B0002"));

    // 08:05:09 on Monday 14 December 2026: day, month, weekday.
    const QByteArray clock = Hex("0905080E0C021A");
    rig.sim.injectFault(Fault::EepromWriteError);
    EXPECT_EQ(rig.program.ask("STC" + clock), VexaLiteHalvexInstrument::EepromError);
    EXPECT_TRUE(rig.sim.clockWrites().isEmpty());
    EXPECT_EQ(rig.program.ask("RTC"), "ACK" + Hex("2D1E0C0D0C011A"));

    EXPECT_EQ(rig.program.ask("STC" + clock), "ACK");
    EXPECT_EQ(rig.sim.clockWrites(), QList<QByteArray>{clock});
    EXPECT_EQ(rig.program.ask("RTC"), "ACK" + clock);
    EXPECT_EQ(rig.program.ask("STB"), "ACK");

    EXPECT_EQ(rig.program.ask("STC" + Hex("0905")), "NAK");  // too few fields
}

TEST(VexaLiteInstrumentTest, ConfigurationDownloadReplyLengths) {
    struct Case {
        const char* name;
        VexaLiteImage image;
        int sensorBlock;
        qsizetype unitLength;
    };
    const Case cases[] = {
        {"Vexa Lite", VexaLite(), 5, 516},
        {"Halvex 3", Halvex3(), 3, 1028},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.image);
        for (const char* letters : {"BIM", "WHO", "VER", "VFL", "CKD", "RTC"})
            EXPECT_TRUE(rig.program.ask(letters).startsWith("ACK")) << letters;
        const QByteArray unit = rig.program.ask("RAE" + Hex("0100"));
        EXPECT_EQ(HexLength(unit), c.unitLength);
        EXPECT_EQ(unit.mid(3), c.image.blocks[1]);
        const QByteArray sensor = rig.program.ask("RAE" + QByteArray(1, char(c.sensorBlock)) + Hex("00"));
        EXPECT_EQ(HexLength(sensor), 516);
        EXPECT_EQ(sensor.left(3), "ACK");
        const QByteArray lists = rig.program.ask("RUL");
        EXPECT_EQ(HexLength(lists), 1056);
        EXPECT_EQ(lists.mid(3, 5), "ALICE");
        // A block the instrument does not have is refused.
        EXPECT_EQ(rig.program.ask("RAE" + Hex("0C00")), "NAK");
    }
}

TEST(VexaLiteInstrumentTest, ConfigurationUploadKeepsEveryBlockWritten) {
    Rig rig(VexaLite());
    EXPECT_EQ(rig.program.ask("CKD"), Hex("41434B0002"));
    EXPECT_EQ(rig.program.ask("STC" + Hex("001E0C0D0C011A")), "ACK");

    const QByteArray unit = QByteArray(255, char(0x01));
    const QByteArray tox2 = QByteArray(255, char(0x05));
    EXPECT_EQ(rig.program.ask("WAE" + Hex("01FF") + unit), "ACK");
    // The second block meets a write error, is refused and resent.
    rig.sim.injectFault(Fault::EepromWriteError);
    EXPECT_EQ(rig.program.ask("WAE" + Hex("05FF") + tox2), VexaLiteHalvexInstrument::EepromError);
    EXPECT_EQ(rig.program.ask("RAE" + Hex("0500")).mid(3), QByteArray(255, char(0x5A)));
    EXPECT_EQ(rig.program.ask("WAE" + Hex("05FF") + tox2), "ACK");
    QByteArray lists(525, ' ');
    lists.replace(0, 3, "BOB");
    EXPECT_EQ(rig.program.ask("WUL" + lists), "ACK");

    ASSERT_EQ(rig.sim.blockWrites().size(), 2);
    EXPECT_EQ(rig.sim.blockWrites()[0].block, 1);
    EXPECT_EQ(rig.sim.blockWrites()[0].bytes, unit);
    EXPECT_EQ(rig.sim.blockWrites()[1].block, 5);
    EXPECT_EQ(rig.sim.blockWrites()[1].bytes, tox2);
    EXPECT_EQ(rig.sim.listWrites(), QList<QByteArray>{lists});
    // What was written is what a later configuration download reads.
    EXPECT_EQ(rig.program.ask("RAE" + Hex("0100")), "ACK" + unit);
    EXPECT_EQ(rig.program.ask("RUL"), "ACK" + lists);
    // A write without the filler byte is not one the instrument takes.
    EXPECT_EQ(rig.program.ask("WAE" + Hex("0300") + unit), "NAK");
}

TEST(VexaLiteInstrumentTest, DataloggerDownloadOfTwoSessions) {
    Rig rig(VexaLite());
    for (const char* letters : {"BIM", "WHO", "VFL"}) EXPECT_TRUE(rig.program.ask(letters).startsWith("ACK"));
    EXPECT_EQ(HexLength(rig.program.ask("RAE" + Hex("0100"))), 516);
    EXPECT_EQ(rig.program.ask("CKD"), Hex("41434B0002"));
    EXPECT_EQ(rig.program.ask("RSS" + Hex("01")), "ACK" + QByteArray(120, char(3)));
    EXPECT_EQ(rig.program.ask("RSS" + Hex("02")), "ACK" + QByteArray(120, char(2)));
    EXPECT_EQ(rig.program.ask("RSS" + Hex("03")), VexaLiteHalvexInstrument::SessionMissing);

    // Twenty-hex-digit records: 102 asked per request, as in 4453440100011A's
    // form (session, first record in four digits, count).
    const QByteArray first = rig.program.ask("DSD" + Hex("01000166"));
    ASSERT_EQ(first.left(4), Hex("41434B03"));
    EXPECT_EQ(HexLength(first), 8 + 3 * 20);
    EXPECT_EQ(first.mid(4), Record(1, 10) + Record(2, 10) + Record(3, 10));
    EXPECT_EQ(rig.program.ask("DSD" + Hex("01000466")), VexaLiteHalvexInstrument::DataMissing);

    // A request from the middle of a session gets the rest of it.
    const QByteArray tail = rig.program.ask("DSD" + Hex("02000266"));
    EXPECT_EQ(tail, Hex("41434B01") + Record(2, 10));
    EXPECT_EQ(rig.program.ask("DSD" + Hex("020001") + Hex("01")), Hex("41434B01") + Record(1, 10));
    EXPECT_EQ(rig.program.ask("STB"), "ACK");
}

TEST(VexaLiteInstrumentTest, SessionCountsTheBoardReports) {
    struct Case {
        const char* name;
        void (*shape)(VexaLiteImage&);
        QByteArray reply;
    };
    const Case cases[] = {
        {"cleared", [](VexaLiteImage& i) { i.sessions.clear(); }, Hex("41434B0000")},
        {"needs repair", [](VexaLiteImage& i) { i.sessionCountWord = 0xFFFF; }, Hex("41434BFFFF")},
        {"no datalogger board",
         [](VexaLiteImage& i) {
             i.dataloggerBoard = false;
             i.boardTail = "00012";
         },
         "ACKNot a Datalogger Instrument00012"},
        {"board answer as set time reads it",
         [](VexaLiteImage& i) { i.boardAnswer = Hex("00020001"); }, Hex("41434B00020001")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VexaLiteImage image = VexaLite();
        c.shape(image);
        Rig rig(image);
        EXPECT_EQ(rig.program.ask("CKD"), c.reply);
    }
}

TEST(VexaLiteInstrumentTest, BlockFaultsWaitForARecordRequest) {
    struct Case {
        const char* name;
        Fault fault;
        QByteArray reply;
    };
    const QByteArray three = Record(1, 10) + Record(2, 10) + Record(3, 10);
    const Case cases[] = {
        {"short block", Fault::ShortBlock, Hex("41434B03") + three.left(25)},
        {"announces none", Fault::ZeroRecords, Hex("41434B00")},
        {"announces more than asked", Fault::TooManyRecords, Hex("41434B05") + three},
        {"session gone", Fault::SessionNotFound, VexaLiteHalvexInstrument::SessionMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(VexaLite());
        rig.sim.injectFault(c.fault);
        // Commands before the block request are not affected.
        EXPECT_EQ(HexLength(rig.program.ask("RAE" + Hex("0100"))), 516);
        EXPECT_EQ(rig.program.ask("RSS" + Hex("01")).left(3), "ACK");
        EXPECT_EQ(rig.program.ask("DSD" + Hex("01000104")), c.reply);
        // The fault was used up: the resend is answered properly.
        EXPECT_EQ(rig.program.ask("DSD" + Hex("01000104")), Hex("41434B03") + three);
    }
}

TEST(VexaLiteInstrumentTest, SessionReportedMissingInTheListAndTheRecords) {
    VexaLiteImage image = VexaLite();
    image.sessions[0].found = false;
    Rig rig(image);
    EXPECT_EQ(rig.program.ask("CKD"), Hex("41434B0002"));
    EXPECT_EQ(rig.program.ask("RSS" + Hex("01")), VexaLiteHalvexInstrument::SessionMissing);
    EXPECT_EQ(rig.program.ask("RSS" + Hex("02")).left(3), "ACK");
    EXPECT_EQ(rig.program.ask("DSD" + Hex("01000166")), VexaLiteHalvexInstrument::SessionMissing);
    EXPECT_EQ(rig.program.ask("DSD" + Hex("02000166")), Hex("41434B02") + Record(1, 10) + Record(2, 10));
}

TEST(VexaLiteInstrumentTest, SessionNumbersPastTwoHundredFiftyFiveTakeTwoBytes) {
    // The program writes the session number with as many hex digits as it
    // needs, so session 300 arrives as 012C ahead of the first record and count.
    VexaLiteImage image = VexaLite();
    VexaLiteImage::Session last;
    last.header = QByteArray(120, char(0x7E));
    last.records = {Record(9, 10)};
    image.sessions = QList<VexaLiteImage::Session>(299, VexaLiteImage::Session{}) << last;
    Rig rig(image);
    EXPECT_EQ(rig.program.ask("CKD"), Hex("41434B012C"));
    EXPECT_EQ(rig.program.ask("RSS" + Hex("012C")), "ACK" + last.header);
    EXPECT_EQ(rig.program.ask("DSD" + Hex("012C000166")), Hex("41434B01") + Record(9, 10));
    EXPECT_EQ(rig.program.ask("RSS" + Hex("012D")), VexaLiteHalvexInstrument::SessionMissing);
}
