// The 1-Wire building blocks: CRCs, ROM texts, DS2406 bytes, the memory
// devices' file structure and the configuration text.
#include <gtest/gtest.h>

#include "OneWireBus.h"
#include "OneWireFiles.h"
#include "RomsmithTest.h"
#include "sim/kirovision/FakeMicroLan.h"

using namespace romsmith;

namespace {

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

TEST(OneWireCrc, KnownVectorsAndResidue) {
    // The CRC-16 check value of "123456789", and a DS2406 write-status reply.
    EXPECT_EQ(Crc16("123456789"), 0xBB3D);
    // A block that carries the inverted CRC of its own bytes checks to the fixed residue, so a
    // received block is verified whole, without splitting the CRC off.
    const QByteArray request = ds2406::WriteStatusRequest(0x7F);
    const QByteArray block = request + InvertedCrc16(request);
    EXPECT_EQ(Crc16(block), OneWireCrcResidue);
    // ReplyChecks takes the request, the reply and the expected reply size; here the reply is just
    // the request's inverted CRC.
    EXPECT_TRUE(ds2406::ReplyChecks(request, InvertedCrc16(request), ds2406::WriteStatusReplySize));
    // Any single flipped bit anywhere in the block is caught.
    for (int bit = 0; bit < block.size() * 8; ++bit) {
        QByteArray flipped = block;
        // bit / 8 picks the byte and bit % 8 the bit within it: bit 13 flips 0x20 in byte 1.
        flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
        EXPECT_NE(Crc16(flipped), OneWireCrcResidue) << "bit " << bit;
    }
    // A reply of the wrong size fails even when its bytes would check.
    EXPECT_FALSE(ds2406::ReplyChecks(request, InvertedCrc16(request) + '\0', ds2406::WriteStatusReplySize));
    // An empty reply fails as well.
    EXPECT_FALSE(ds2406::ReplyChecks(request, {}, ds2406::WriteStatusReplySize));
}

TEST(OneWireRom, TextIsCrcFirstFamilyLast) {
    // ROM bytes in bus order: the family code first (0x12), the CRC last (0xAB).
    const RomCode rom{0x12, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xAB};
    // The text reverses that order, so the CRC byte leads and the family code ends it.
    EXPECT_EQ(RomText(rom), "AB06050403020112");
    EXPECT_EQ(ParseRomText("AB06050403020112"), rom);
    EXPECT_EQ(ParseRomText("ab06050403020112"), rom);
    // Only exactly sixteen hex digits pass. Rejected: the empty text, fifteen or seventeen digits,
    // a non-hex digit, and a sign, blank or dash in place of a digit.
    for (const char* bad : {"", "AB0605040302011", "AB060504030201123", "AB0605040302011G", "+B06050403020112",
                            " B06050403020112", "AB0605040302 112", "AB06050403020-12"})
        EXPECT_FALSE(ParseRomText(bad).has_value()) << bad;
}

TEST(Ds2406, StatusBytesAndChannelInfo) {
    struct Case {
        bool flipFlopA, flipFlopB;
        quint8 status;
    };
    // The table fits 0x1F, with 0x20 added for flip-flop A and 0x40 for flip-flop B.
    for (const Case& c : {Case{true, true, 0x7F}, Case{false, false, 0x1F}, Case{false, true, 0x5F},
                          Case{true, false, 0x3F}})
        EXPECT_EQ(ds2406::StatusByte(c.flipFlopA, c.flipFlopB), c.status);

    // Bits 7, 5, 2 and 0 are set in the channel info byte.
    const ds2406::SwitchFlags flags = ds2406::DecodeChannelInfo(0b1010'0101);
    EXPECT_TRUE(flags.supply);
    EXPECT_TRUE(flags.latchB);
    EXPECT_FALSE(flags.latchA);
    EXPECT_FALSE(flags.levelB);
    EXPECT_TRUE(flags.levelA);
    EXPECT_TRUE(flags.notFlipFlopB);
    EXPECT_FALSE(flags.notFlipFlopA);
    // The two requests differ only in the second byte's top bit (D5 against 55).
    EXPECT_EQ(ds2406::ChannelAccessRequest(true), Hex("F5D5FF"));
    EXPECT_EQ(ds2406::ChannelAccessRequest(false), Hex("F555FF"));
}

// A device image in memory, read page by page.
struct Image {
    // Pages of 32 bytes; page 64 lies past the device, which the damage cases rely on.
    MemoryLayout layout{32, 64};
    QByteArray bytes;
    onewirefs::PageReader reader() const {
        // The reader keeps a pointer to this Image, which must outlive every use of it; a page at
        // or past the end gives a short read and false.
        return [this](int page, QByteArray& out) {
            out = bytes.mid(page * layout.pageSize, layout.pageSize);
            return out.size() == layout.pageSize;
        };
    }
    // Overwrites one byte without fixing the page's CRC, which is how the damage cases break a
    // page.
    void setByte(int page, int offset, quint8 value) { bytes[page * layout.pageSize + offset] = char(value); }
    // Writes a packet page with a correct CRC over whatever it holds.
    void setPacket(int page, const QByteArray& data, int next) {
        // The new page replaces exactly one page's bytes; next names the page the chain continues
        // with.
        bytes.replace(page * layout.pageSize, layout.pageSize, sim::MakePacketPage(layout.pageSize, data, next));
    }
};

// Lays the files out with the directory on page 0, as the damage cases assume.
Image MakeImage(const QList<sim::FakeFile>& files, MemoryLayout layout = {32, 64}) {
    Image image;
    image.layout = layout;
    image.bytes = sim::MakeFileImage(layout, files);
    return image;
}

QByteArray Counting(int size) {
    QByteArray data;
    // The letters A to Z repeat, so a page read from the wrong place shows up in the text.
    for (int i = 0; i < size; ++i) data += char('A' + i % 26);
    return data;
}

TEST(OneWireFiles, ReadsTheNamedFileOnly) {
    struct Case {
        const char* what;
        QList<sim::FakeFile> files;
        int result;
        QByteArray text;
    };
    const QByteArray config = "[Tarn]\r\nTP=2\r\n";
    const QList<Case> cases = {
        {"the file", {{"TNSY", 0, config}}, onewirefs::ReadDone, config},
        {"among others", {{"ABCD", 0, "x"}, {"TNSY", 1, "y"}, {"TNSY", 0, config}}, onewirefs::ReadDone, config},
        {"names are case-sensitive", {{"tnsy", 0, config}}, onewirefs::NotFound, {}},
        {"extension 1 is another file", {{"TNSY", 1, config}}, onewirefs::NotFound, {}},
        {"read-only mark ignored", {{"TNSY", 0x80, config}}, onewirefs::ReadDone, config},
        {"empty directory", {}, onewirefs::NotFound, {}},
        {"empty file", {{"TNSY", 0, {}}}, onewirefs::ReadDone, {}},
    };
    for (const Case& c : cases) {
        const Image image = MakeImage(c.files);
        // text starts non-empty, so a NotFound result is seen to clear it.
        QByteArray text = "old";
        // Only the name TNSY with extension 0 matches, case-sensitively; the 0x80 case shows that
        // high bit of the extension is ignored.
        EXPECT_EQ(onewirefs::ReadFile(image.layout, image.reader(), "TNSY", 0, text), c.result) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}

TEST(OneWireFiles, LongFileIsCutAt2048Bytes) {
    const QByteArray data = Counting(3000);
    // A 128-page device holds all 3000 bytes, yet only the first 2048 come back.
    const Image image = MakeImage({{"TNSY", 0, data}}, {32, 128});
    QByteArray text;
    ASSERT_EQ(onewirefs::ReadFile(image.layout, image.reader(), "TNSY", 0, text), onewirefs::ReadDone);
    EXPECT_EQ(text, data.left(2048));
}

// Damaged images: nothing read from the device may lead outside it.
TEST(OneWireFiles, DamagedImagesFailWithTheirResult) {
    const QByteArray data = Counting(100);  // pages 1 to 4 of the file (28 bytes a page)
    struct Case {
        const char* what;
        std::function<void(Image&)> damage;
        int result;
    };
    // Page 0 is the directory and page 2 a page of the file; each case breaks one thing and
    // expects the stage it fails at.
    const QList<Case> cases = {
        {"directory CRC", [](Image& i) { i.setByte(0, 1, 0x00); }, onewirefs::CannotChangeDirectory},
        {"directory length past its page", [](Image& i) { i.setByte(0, 0, 29); }, onewirefs::CannotChangeDirectory},
        {"directory cut inside an entry", [](Image& i) { i.setPacket(0, QByteArray("AA\0\0\0\0\0TNSY", 11), 0); },
         onewirefs::CannotChangeDirectory},
        {"first page past the device",
         [](Image& i) { i.setPacket(0, QByteArray("AA\0\0\0\0\0TNSY\0\x40\x01", 14), 0); }, onewirefs::CannotOpen},
        {"file CRC", [](Image& i) { i.setByte(2, 5, 0x00); }, onewirefs::CannotRead},
        {"file length past its page", [](Image& i) { i.setByte(2, 0, 0xFF); }, onewirefs::CannotRead},
        {"pointer past the device", [](Image& i) { i.setPacket(2, "abc", 64); }, onewirefs::CannotRead},
        {"pointer back into the chain", [](Image& i) { i.setPacket(3, "abc", 2); }, onewirefs::CannotRead},
        {"page that cannot be read", [](Image& i) { i.bytes.truncate(3 * 32); }, onewirefs::CannotRead},
    };
    for (const Case& c : cases) {
        Image image = MakeImage({{"TNSY", 0, data}});
        c.damage(image);
        QByteArray text;
        EXPECT_EQ(onewirefs::ReadFile(image.layout, image.reader(), "TNSY", 0, text), c.result) << c.what;
        // Every failure leaves text empty: no part of the file comes back.
        EXPECT_TRUE(text.isEmpty()) << c.what;
    }
}

TEST(OneWireFiles, DevicesWithoutMemoryHaveNoDirectory) {
    QByteArray text;
    // The DS2406 layout has no memory, so even a reader that claims every page was read yields no
    // directory.
    const auto never = [](int, QByteArray&) { return true; };
    EXPECT_EQ(onewirefs::ReadFile(MemoryLayoutOf(FamilyDS2406), never, "TNSY", 0, text),
              onewirefs::CannotChangeDirectory);
}

TEST(MemIniText, ReadsKeysWithTheirDefaults) {
    // Section and key names match without regard to case, values are trimmed, bytes decode as
    // Windows-1252, and the first of two equal keys wins.
    const MemIniText ini("; dock\r\n[Tarn]\r\nTP = 4 \r\n[dock]\r\nid=D\x80" "1\r\nTYPE=\r\nID=second\n"
                         "[Controller]\nIRDA=x1\nGAS_COUNT=-3\nbroken line\n=value\n");
    EXPECT_EQ(ini.ReadInteger("Tarn", "TP", -2), 4);
    EXPECT_EQ(ini.ReadInteger("TARN", "tp", -2), 4);
    EXPECT_EQ(ini.ReadString("Dock", "ID", "Error"), QString::fromUtf8("D€1"));  // Windows-1252, first kept
    EXPECT_EQ(ini.ReadString("Dock", "TYPE", "Error"), "");
    EXPECT_EQ(ini.ReadString("Dock", "MISSING", "Error"), "Error");
    // A value that is not a whole number gives the default, here 0.
    EXPECT_EQ(ini.ReadInteger("Controller", "IRDA", 0), 0);
    EXPECT_EQ(ini.ReadInteger("Controller", "GAS_COUNT", 2), -3);
    // An empty value reads as the empty string but is no integer, so the default 7 comes back.
    EXPECT_EQ(ini.ReadInteger("Dock", "TYPE", 7), 7);
    // Only plain decimals in range count: a fraction, a word, hex, an overflowing number and a
    // lone minus all give the default.
    for (const char* tp : {"TP=2.5", "TP=two", "TP=0x10", "TP=99999999999", "TP=-"}) {
        const MemIniText text(QByteArray("[Tarn]\r\n") + tp);
        EXPECT_EQ(text.ReadInteger("Tarn", "TP", -2), -2) << tp;
    }
}

}  // namespace
