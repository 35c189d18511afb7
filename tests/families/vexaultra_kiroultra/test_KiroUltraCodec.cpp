// The Kiro Ultra's complemented bytes and words, the word sum, the header
// image both ways and the instrument's time values.
#include <gtest/gtest.h>

#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "sim/lib/KiroUltraInstrument.h"

using namespace fenlor;
using sim::KiroUltraInstrument;

namespace {

// Turns a simulated instrument header into the bytes it sends: the plain image built from the
// fields, then every byte complemented.
QByteArray Wire(const KiroUltraInstrument::Header& header) {
    return KiroUltraInstrument::Complemented(KiroUltraInstrument::HeaderImage(header));
}

// Each of the 65536 words is encoded low byte first, each byte as 255 minus its value, then read
// back. The read takes a 1-based position and moves it past both bytes, so 1 becomes 3. Example:
// 1234h goes out as CBh, EDh.
TEST(KiroUltraCodec, EveryWordSurvivesTheComplementBothWays) {
    for (int value = 0; value <= 0xFFFF; ++value) {
        const QByteArray wire = KU_EncodeComplementedWord(quint16(value));
        ASSERT_EQ(quint8(wire[0]), 255 - (value & 0xFF));
        ASSERT_EQ(quint8(wire[1]), 255 - (value >> 8));
        int position = 1;
        ASSERT_EQ(KU_ReadComplementedWord(wire, position), value);
        ASSERT_EQ(position, 3);
    }
    // Past the end a byte reads 255, so a missing word reads FFFFh.
    int position = 2;
    EXPECT_EQ(KU_ReadComplementedWord(QByteArray(2, '\0'), position), 0xFFFF);
    // Text is complemented byte by byte: A (41h) goes out as BEh and B (42h) as BDh.
    EXPECT_EQ(KU_ComplementText("AB", 40), QByteArray("\xBE\xBD"));
}

TEST(KiroUltraCodec, TheWordSumWrapsAtSixtyFiveThousand) {
    // 38 words of FFFFh travel as 76 NULs.
    const QByteArray wire(KUHeaderImageSize, '\0');
    // Every pair of NULs reads back as FFFFh, and 38 × 65535 = 2490330. Modulo 65536 that is
    // FFDAh, which both calls must give. KU_WordSum starts at 1-based position 5 and takes 38
    // words.
    EXPECT_EQ(KU_ComputeHeaderChecksum(wire, KUHeaderSumEnd), 0xFFDA);
    EXPECT_EQ(KU_WordSum(wire, 5, 38), 0xFFDA);
}

TEST(KiroUltraCodec, TheHeaderDecodesTheInstrumentsFields) {
    KiroUltraInstrument::Header fields;
    fields.serial = 4321;
    fields.intervalSeconds = 30;
    fields.ceilingAlarm = 350;
    fields.stelAlarm = 200;
    fields.unitId = "DOCK 7";
    const KUHeaderData h = KU_AssignHeaderData(Wire(fields) + QByteArray(14, '\xFF'));
    EXPECT_EQ(h.SerialNumber, 4321);
    EXPECT_EQ(h.DataLogInterval, 30);
    EXPECT_EQ(h.CeilingAlarm, 350);
    EXPECT_EQ(h.StelAlarm, 200);
    EXPECT_EQ(h.UnitID, QByteArray("DOCK 7").leftJustified(32, ' '));
    EXPECT_EQ(h.TimeBase, 1);
    // The checksum decoded from the wire must match a fresh sum over the same wire, taken up to
    // KUHeaderSumEnd.
    EXPECT_TRUE(KU_VerifyHeaderChecksum(Wire(fields), h.Checksum, KUHeaderSumEnd));
}

struct FieldCase {
    const char* name;
    int byteOffset;  // 0-based in the data image
    QByteArray data;
    std::function<void(const KUHeaderData&)> check;
};

TEST(KiroUltraCodec, SingleFieldsDecodeByTheirRules) {
    // Each case writes its bytes into a default plain image at a 0-based offset, then complements
    // and decodes the image. Words are low byte first, so FEh FFh is 65534. The interval word is
    // stored one below its seconds, so 0 gives 1 s. The beep word is stored the same way, except
    // that 0 means disabled, so 1 gives 2 s. Byte 62 gives its low nibble, 5Ah → 10, to
    // OptionFlags and its high nibble, 5, to OptionFlags2.
    const std::vector<FieldCase> cases{
        {"TWA FFFFh is the O2 model", 56, QByteArray("\xFF\xFF", 2),
         [](const KUHeaderData& h) {
             EXPECT_TRUE(h.IsO2Model());
             EXPECT_EQ(h.ModelName(), "Ozvi Ultra");
         }},
        {"TWA FFFEh is a TWA level", 56, QByteArray("\xFE\xFF", 2),
         [](const KUHeaderData& h) {
             EXPECT_FALSE(h.IsO2Model());
             EXPECT_EQ(h.TwaAlarm, 65534);
             EXPECT_EQ(h.ModelName(), "Kiro Ultra");
         }},
        {"interval word 0 is 1 s", 58, QByteArray("\0\0", 2),
         [](const KUHeaderData& h) { EXPECT_EQ(h.DataLogInterval, 1); }},
        {"beep word 0 is disabled", 60, QByteArray("\0\0", 2),
         [](const KUHeaderData& h) { EXPECT_EQ(h.BeepInterval, 0); }},
        {"beep word 1 is 2 s", 60, QByteArray("\1\0", 2), [](const KUHeaderData& h) { EXPECT_EQ(h.BeepInterval, 2); }},
        {"byte 63 splits into nibbles", 62, QByteArray("\x5A", 1),
         [](const KUHeaderData& h) {
             EXPECT_EQ(h.OptionFlags, 10);
             EXPECT_EQ(h.OptionFlags2, 5);
         }},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray image = KiroUltraInstrument::HeaderImage({});
        image.replace(c.byteOffset, c.data.size(), c.data);
        c.check(KU_AssignHeaderData(KiroUltraInstrument::Complemented(image)));
    }
}

TEST(KiroUltraCodec, EncodingGivesBackTheImageItCameFromWithItsSum) {
    QByteArray image = KiroUltraInstrument::HeaderImage({});
    image[62] = char(0x5A);
    image[47] = char(0xAA);
    for (int i = 0; i < 8; ++i) image[48 + i] = char(0x30 + i);
    image.replace(72, 4, QByteArray("\x01\x02\x03\x04"));
    // The sum covers the changed bytes.
    const quint16 sum = KiroUltraInstrument::WordSum(image, 5, 38);
    image[80] = char(sum & 0xFF);
    image[81] = char(sum >> 8);
    const QByteArray wire = KiroUltraInstrument::Complemented(image);

    KUHeaderData h = KU_AssignHeaderData(wire);
    // The image stores the intervals less one, the record in seconds.
    h.DataLogInterval -= 1;
    h.Checksum = 0;
    // KU_EncodeHeaderData writes DataLogInterval as it stands. It also computes the sum itself and
    // puts it back into h, so the zeroed Checksum must come back as the sum.
    EXPECT_EQ(KU_EncodeHeaderData(h).toHex(), wire.toHex());
    EXPECT_EQ(h.Checksum, sum);
}

TEST(KiroUltraCodec, HeaderTimesFormatByTheirTimeBase) {
    // The four clock bytes are a count, least significant first, here 53302A00h. The time base
    // alone decides what one unit of that count is, so the same bytes give a 1992 date under base
    // 1 and a 2014 date under base 2.
    const KUClock clock{0x00, 0x2A, 0x30, 0x53};
    const KUTimeText halves = KU_FormatHeaderTime(clock, 1);
    EXPECT_EQ(halves.Date, "2/11/1992");
    EXPECT_EQ(halves.Time, "18:25");
    const KUTimeText seconds = KU_FormatHeaderTime(clock, 2);
    EXPECT_EQ(seconds.Date, "3/24/2014");
    EXPECT_EQ(seconds.Time, "12:50");
}

TEST(KiroUltraCodec, ThePcClockBecomesDoubledSecondsLeastSignificantFirst) {
    // 2030 needs the full unsigned range: 2 s count E3472780h.
    const QDateTime now(QDate(2030, 6, 1), QTime(12, 0, 0));
    KUClock clock{};
    ASSERT_TRUE(KU_SetToCurrentDateTime(clock, now));
    // E3472780h stored least significant first gives the bytes 80h, 27h, 47h, E3h.
    EXPECT_EQ(clock, (KUClock{0x80, 0x27, 0x47, 0xE3}));
    // The bytes sent are the clock bytes complemented: FFh − 80h = 7Fh, FFh − 27h = D8h, FFh − 47h
    // = B8h and FFh − E3h = 1Ch.
    EXPECT_EQ(KU_SetTimeBytes(clock), QByteArray("\x7F\xD8\xB8\x1C"));
    const KUTimeText text = KU_FormatHeaderTime(clock, 1);
    EXPECT_EQ(text.Date, "6/1/2030");
    EXPECT_EQ(text.Time, "12:00");
    // A time the 32-bit half-second count cannot hold is refused, not wrapped.
    KUClock kept = clock;
    EXPECT_FALSE(KU_SetToCurrentDateTime(kept, QDateTime(QDate(2040, 1, 1), QTime(0, 0))));
    // A refused time returns false and leaves the clock exactly as it was.
    EXPECT_EQ(kept, clock);
}

TEST(KiroUltraCodec, SessionStampsSplitIntoDateParts) {
    // 11 Feb 1992 18:25:04 in seconds, and the same in 2-second units.
    const double seconds = 697832704;
    // The parts run seconds, minutes, hours, day, month, then a zero, then the two-digit year.
    // Base 1 takes the stamp in seconds and base 2 in 2-second units, so half the number gives the
    // same parts.
    const std::array<quint8, 7> parts{4, 25, 18, 11, 2, 0, 92};
    EXPECT_EQ(KU_TimeStampToDateParts(seconds, 1), parts);
    EXPECT_EQ(KU_TimeStampToDateParts(seconds / 2, 2), parts);
    // Two-digit years map into either the 1900s or the 2000s: 92 gives 1992 and 30 gives 2030.
    EXPECT_EQ(KU_FullYear(92), 1992);
    EXPECT_EQ(KU_FullYear(30), 2030);
}

}  // namespace
