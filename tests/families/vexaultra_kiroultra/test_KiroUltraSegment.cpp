// The off-display name: the text the user types into the four segment
// patterns the instrument keeps, and back.
#include <gtest/gtest.h>

#include <QSet>

#include "families/vexaultra_kiroultra/KiroUltra_Segment.h"

using namespace fenlor;

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int v : values) bytes += char(v);
    return bytes;
}

struct EncodeCase {
    const char* text;
    QByteArray field;
    const char* decoded;  // what the field gives back
};

class OffNameEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(OffNameEncoding, EncodesAndDecodes) {
    const EncodeCase& c = GetParam();
    EXPECT_EQ(KU_EncodeOffName(QString::fromLatin1(c.text)).toHex(' '), c.field.toHex(' '));
    EXPECT_EQ(KU_DecodeOffName(c.field), QString::fromLatin1(c.decoded));
}

INSTANTIATE_TEST_SUITE_P(
    Names, OffNameEncoding,
    ::testing::Values(EncodeCase{"ABCD", Bytes({0xAB, 0x21, 0x88, 0x2F, 0x03, 0x09, 0x88, 0x0F}), "ABCD"},
                      EncodeCase{"A", Bytes({0xAB, 0x21, 0, 0, 0, 0, 0, 0}), "A"},
                      EncodeCase{"", QByteArray(8, '\0'), ""},
                      // Only the first four characters are kept.
                      EncodeCase{"ABCDE", Bytes({0xAB, 0x21, 0x88, 0x2F, 0x03, 0x09, 0x88, 0x0F}), "ABCD"},
                      // A blank has no pattern: its pair stays blanks and comes back as nothing.
                      EncodeCase{"A B", Bytes({0xAB, 0x21, 0x20, 0x20, 0x88, 0x2F, 0, 0}), "AB"},
                      EncodeCase{"a+", Bytes({0x20, 0x20, 0x20, 0x26, 0, 0, 0, 0}), "+"}));

TEST(OffNameDecoding, UnlitAndBlankFieldsAreEmptyNames) {
    EXPECT_EQ(KU_DecodeOffName(QByteArray(8, '\0')), "");
    EXPECT_EQ(KU_DecodeOffName(QByteArray(8, ' ')), "");
    // A short or missing field decodes what it holds without reading past it.
    EXPECT_EQ(KU_DecodeOffName(Bytes({0xAB, 0x21, 0x88})), "A");
    EXPECT_EQ(KU_DecodeOffName(QByteArray()), "");
}

TEST(OffNameDecoding, LookalikeLettersAndDigitsStayApart) {
    for (const char* pair : {"O0", "S5", "I1"}) {
        const QString text = QString::fromLatin1(pair);
        EXPECT_EQ(KU_DecodeOffName(KU_EncodeOffName(text)), text);
        EXPECT_NE(KU_EncodeOffName(text.left(1)), KU_EncodeOffName(text.mid(1)));
    }
    EXPECT_EQ(KU_EncodeOffName("O0").toHex(), "8b09cb1900000000");
}

TEST(OffNameDecoding, EveryFontCharacterRoundTripsAndEveryCodeIsDistinct) {
    QSet<quint16> codes;
    for (const KUSegmentGlyph& glyph : KU_SegmentFont) {
        codes.insert(glyph.Code);
        const QString one(QLatin1Char(glyph.Character));
        EXPECT_EQ(KU_DecodeOffName(KU_EncodeOffName(one)), one);
    }
    EXPECT_EQ(codes.size(), qsizetype(KU_SegmentFont.size()));
    EXPECT_FALSE(codes.contains(0));
}

}  // namespace
