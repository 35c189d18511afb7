/*
 * Tests the link codec's field helpers, mostly one case table per helper. The hex-text readers
 * take a 1-based position, which they advance by the field width, and they report bad input as an
 * error number that ErrorOf captures. The reply parsers turn hex replies into numbers or
 * optionals, and the byte readers and writers handle raw bytes. The packed-timestamp helpers and
 * the month/year formatters share one bit layout, and TimestampToDateTest sets reference-date
 * globals before each test. FormatSensorMonthYear writes into the SensorWarrantyExp arrays, which
 * the tests read back.
 */
#include <gtest/gtest.h>

#include "core/Global.h"
#include "link/Instrument_IO_Config.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/RuntimeError.h"
#include "support/Responders.h"

#include <functional>
#include <limits>

using namespace fenlor;
using fenlor::test::ErrorOf;

namespace {

// Builds raw bytes from integer codes. char(code) keeps the low eight bits, so 0x80 and 0xFF each
// stay a single byte.
QByteArray Bytes(std::initializer_list<int> codes) {
    QByteArray bytes;
    for (int code : codes) bytes.append(char(code));
    return bytes;
}

// Thirteen names with "N/A" at index 12. The month/year tests expect "N/A" for months 0 and 13,
// which fall outside 1 to 12.
const std::array<QString, 13> EnglishMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                                               "Aug", "Sep", "Oct", "Nov", "Dec", "N/A"};

// Only indices 843 and 945 to 949 are filled, and the other entries stay empty. The table is built
// once by the lambda as a function-local static. GetIrInstrumentName draws "Unknown Type" from it,
// and FormatMinutes draws its unit words.
const std::array<QString, 1337>& Texts() {
    static const std::array<QString, 1337> texts = [] {
        std::array<QString, 1337> t;
        t[843] = "Unknown Type";
        t[945] = "min";
        t[946] = "sec";
        t[948] = "second";
        t[949] = "seconds";
        return t;
    }();
    return texts;
}

}  // namespace

// ---- Hex text readers -----------------------------------------------------------

struct HexLongCase {
    const char* digits;
    qint32 asLong;    // ReadHexLong
    qint32 asLongLE;  // ReadHexLongLE
};

class HexLongDigitCount : public ::testing::TestWithParam<HexLongCase> {};

// Four digits or fewer read unsigned, five to eight digits signed 32-bit.
TEST_P(HexLongDigitCount, ReadsByTheDigitCount) {
    const auto& c = GetParam();
    const QString text = QString("41434B") + c.digits + "99";
    const int n = int(strlen(c.digits));
    int position = 7;
    EXPECT_EQ(ReadHexLong(text, position, n), c.asLong) << c.digits;
    EXPECT_EQ(position, 7 + n);
    position = 7;
    EXPECT_EQ(ReadHexLongLE(text, position, n), c.asLongLE) << c.digits;
    EXPECT_EQ(position, 7 + n);
}

// In "0000FFFF" the little-endian reader swaps the pairs to "FFFF0000", which as a signed 32-bit
// value is -65536. "80000000" reads as the qint32 minimum but, swapped, gives 0x80. "78563412" and
// its swap show the byte order most plainly.
INSTANTIATE_TEST_SUITE_P(
    Fields, HexLongDigitCount,
    ::testing::Values(HexLongCase{"FF", 255, 255}, HexLongCase{"ff", 255, 255}, HexLongCase{"7", 7, 7},
                      HexLongCase{"FFF", 4095, 0xFFF}, HexLongCase{"8000", 32768, 0x80},
                      HexLongCase{"0080", 0x80, 32768}, HexLongCase{"FFFF", 65535, 65535},
                      HexLongCase{"3412", 0x3412, 0x1234}, HexLongCase{"FFFFF", 0xFFFFF, 0xFFFFF},
                      HexLongCase{"0000FFFF", 65535, -65536}, HexLongCase{"FFFFFFFF", -1, -1},
                      HexLongCase{"80000000", std::numeric_limits<qint32>::min(), 0x80},
                      HexLongCase{"78563412", 0x78563412, 0x12345678}));

struct HexIntegerCase {
    const char* digits;
    qint16 expected;
};

class HexIntegerDigits : public ::testing::TestWithParam<HexIntegerCase> {};

// The 16-bit reader is signed even for four digits.
TEST_P(HexIntegerDigits, ReadsTwosComplement) {
    const auto& c = GetParam();
    int position = 1;
    EXPECT_EQ(ReadHexInteger(c.digits, position, int(strlen(c.digits))), c.expected) << c.digits;
}

INSTANTIATE_TEST_SUITE_P(Fields, HexIntegerDigits,
                         ::testing::Values(HexIntegerCase{"FFFF", -1}, HexIntegerCase{"8000", -32768},
                                           HexIntegerCase{"7FFF", 32767}, HexIntegerCase{"FF", 255},
                                           HexIntegerCase{"FFFFFFFF", -1}, HexIntegerCase{"00007FFF", 32767}));

// Two reads in a row move the position from 1 to 3 to 5.
TEST(HexReaders, ByteAndCurrencyRanges) {
    int position = 1;
    EXPECT_EQ(ReadHexByte("0AFF", position, 2), 10);
    EXPECT_EQ(ReadHexByte("0AFF", position, 2), 255);
    EXPECT_EQ(position, 5);

    // The currency reader stays unsigned where the 32-bit reader turns negative.
    position = 1;
    // "FFFFFFFF" reads as 4294967295, not -1. Four digits are swapped as two pairs, so "3412"
    // gives 0x1234.
    EXPECT_EQ(ReadHexCurrencyLE("FFFFFFFF", position, 8), 4294967295LL);
    EXPECT_EQ(position, 9);
    position = 1;
    EXPECT_EQ(ReadHexCurrencyLE("78563412", position, 8), 0x12345678);
    position = 1;
    EXPECT_EQ(ReadHexCurrencyLE("3412", position, 4), 0x1234);
}

// The text has only "12" left at position 7, so the reader uses those two digits. It still
// advances the position by the full width, from 7 to 11.
TEST(HexReaders, FieldCutShortByTheEndReadsTheDigitsThere) {
    int position = 7;
    EXPECT_EQ(ReadHexLong("41434B12", position, 4), 0x12);
    EXPECT_EQ(position, 11);
}

// Each lambda resets p, so the cases stay independent. Position 5 in a four-character text gives
// TypeMismatch, because no digits remain there, unlike the partly cut field above. Position 0
// raises error 5. Nine digits overflow the 32-bit reader, and a sign or a leading blank is a type
// mismatch. ReadHexString rejects a width longer than the text.
TEST(HexReaders, BadFieldsRaiseForTheDecoder) {
    struct Case {
        std::function<void()> call;
        int error;
    };
    int p = 1;
    const Case cases[] = {
        {[&] { p = 1; ReadHexLong("12G4", p, 4); }, ErrorNumber::TypeMismatch},
        {[&] { p = 1; ReadHexLong("-1", p, 2); }, ErrorNumber::TypeMismatch},
        {[&] { p = 1; ReadHexLong(" 1", p, 2); }, ErrorNumber::TypeMismatch},
        {[&] { p = 5; ReadHexLong("1234", p, 2); }, ErrorNumber::TypeMismatch},
        {[&] { p = 1; ReadHexLong("123456789", p, 9); }, ErrorNumber::Overflow},
        {[&] { p = 0; ReadHexLong("1234", p, 2); }, 5},
        {[&] { p = 1; ReadHexInteger("0000FFFF", p, 8); }, ErrorNumber::Overflow},
        {[&] { p = 1; ReadHexByte("100", p, 3); }, ErrorNumber::Overflow},
        {[&] { p = 1; ReadHexByte("FFFF", p, 4); }, ErrorNumber::Overflow},
        {[&] { p = 1; ReadHexByte("X1", p, 2); }, ErrorNumber::TypeMismatch},
        {[&] { p = 1; ReadHexLongLE("12Z4", p, 4); }, ErrorNumber::TypeMismatch},
        {[&] { p = 1; ReadHexCurrencyLE("FFFFFFFFFFFFFFFF", p, 16); }, ErrorNumber::Overflow},
        {[&] { p = 1; ReadHexString("4142", p, 6); }, ErrorNumber::TypeMismatch},
        {[&] { p = 1; ReadHexString("41G2", p, 4); }, ErrorNumber::TypeMismatch},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(ErrorOf(cases[i].call), cases[i].error) << "case " << i;
}

// Each digit pair is read as a Windows-1252 code. A NUL stays inside the result, 0x80 becomes the
// euro sign and 0xFF becomes U+00FF. Six digits from position 7 end at 13.
TEST(HexReaders, StringPairsAreWindows1252Codes) {
    int position = 7;
    EXPECT_EQ(ReadHexString("41434B41420080", position, 6), QString("AB") + QChar(0) + "");
    EXPECT_EQ(position, 13);
    position = 1;
    EXPECT_EQ(ReadHexString("80FF", position, 4), QString::fromUtf16(u"\u20AC\u00FF"));
}

// ReadHexAsciiNumber returns the decoded text when it forms a number. For any failure, including a
// width past the end or position 0, it returns "0" and never raises an error.
TEST(HexReaders, AsciiNumberFallsBackToZero) {
    struct Case {
        const char* text;
        int position;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {"41434B3132333435", 7, 10, "12345"},
        {"2D3132", 1, 6, "-12"},
        {"312E35", 1, 6, "1.5"},
        {"203132", 1, 6, " 12"},  // blanks around a number still read as one
        {"31413332", 1, 8, "0"},  // "1A32"
        {"312E", 1, 4, "0"},      // "1." has no fraction digits
        {"3132", 1, 6, "0"},      // the whole text is shorter than n
        {"3G32", 1, 4, "0"},      // not hex
        {"", 1, 0, "0"},
        {"3132", 0, 4, "0"},      // a bad position never raises
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadHexAsciiNumber(c.text, c.position, c.n).toStdString(), c.expected) << c.text;
}

// ---- Reply parsers ------------------------------------------------------------------

TEST(ReplyParsers, WhoReplyType) {
    struct Case {
        const char* reply;
        qint16 expected;
    };
    const Case cases[] = {{"57484F03", 3}, {"57484F0E55", 14}, {"57484F0", 0}, {"", 0}, {"57484FZZ", 0}};
    for (const auto& c : cases) EXPECT_EQ(ParseWhoReplyType(c.reply), c.expected) << c.reply;
}

// The first six digits, the command letters, are skipped before the rest is decoded as ASCII. The
// value needs a point, and a letter after it makes the value 0. A trailing point alone gives the
// integer part, and a bare point gives 0. Up to four fraction digits divide the value; with more,
// the digits are taken whole.
TEST(ReplyParsers, DecimalValue) {
    struct Case {
        const char* data;  // after the command letters
        float expected;
    };
    const Case cases[] = {
        {"312E3232", 1.22f},           {"3132", 0},  // no point
        {"312E35", 1.5f},              {"2E35", 0.5f},
        {"312E3233343536", 123456.0f},  // more than four fraction digits: not divided
        {"332E30303031", 3.0001f},     {"312E3241", 0},  // "1.2A"
        {"312E", 1.0f},                {"2E", 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ParseHexDecimalValue(QString("56464C") + c.data).value(), c.expected) << c.data;
    // A point among the command letters is not the value's point.
    EXPECT_EQ(ParseHexDecimalValue("2E2E2E31"), 0.0f);
}

// The data digits must fit in a signed 32-bit integer once the point is removed. "-21474836.480"
// has three fraction digits and becomes -21474836480, which does not fit, so it gives nullopt.
// "21474.83647" has five fraction digits and is taken whole as 2147483647.
TEST(ReplyParsers, DecimalValueBeyond32BitsIsNoValue) {
    const auto value = [](const QString& text) { return ParseHexDecimalValue("41434B" + StrToHex(text)); };
    EXPECT_FLOAT_EQ(value("2147483647.").value(), 2147483647.0f);
    EXPECT_FLOAT_EQ(value("-214748364.7").value(), -214748364.7f);
    EXPECT_FLOAT_EQ(value("21474.83647").value(), 2147483647.0f);  // five fraction digits are not divided
    EXPECT_EQ(value("2147483648."), std::nullopt);
    EXPECT_EQ(value("-21474836.480"), std::nullopt);
    EXPECT_EQ(value(QString(17, '9') + ".0"), std::nullopt);
    EXPECT_EQ(value(QString(400, '9') + ".0"), std::nullopt);  // beyond a double too
}

// VersionThousandths turns a version into an integer number of thousandths. This makes a float
// parsed from "1.29" compare equal to the double 1.29: both give 1290.
TEST(ReplyParsers, FirmwareVersionsCompareExactly) {
    const float version = ParseHexDecimalValue("56464C312E3239").value();  // "1.29"
    EXPECT_EQ(VersionThousandths(version), 1290);
    EXPECT_GE(VersionThousandths(version), VersionThousandths(1.29));
    EXPECT_EQ(VersionThousandths(ParseHexDecimalValue("56464C312E31").value()), 1100);
}

// Results are clamped to plus or minus 10^15. Infinity gives the upper bound, while NaN and large
// negative values give the lower bound. 999999999999.999 still fits and gives 999999999999999.
TEST(ReplyParsers, VersionsBeyondAnyInstrumentCompareAtTheirBound) {
    const double infinity = std::numeric_limits<double>::infinity();
    constexpr qint64 bound = 1000000000000000LL;
    EXPECT_EQ(VersionThousandths(1e12), bound);
    EXPECT_EQ(VersionThousandths(1e17), bound);
    EXPECT_EQ(VersionThousandths(3.4e38f), bound);
    EXPECT_EQ(VersionThousandths(infinity), bound);
    EXPECT_EQ(VersionThousandths(-9e99), -bound);
    EXPECT_EQ(VersionThousandths(std::numeric_limits<double>::quiet_NaN()), -bound);
    EXPECT_EQ(VersionThousandths(999999999999.999), 999999999999999LL);
}

// Only the first three digit pairs are turned into letters; the rest stays as digits. A text
// shorter than six digits is returned unchanged. A pair that is not hex, such as "ZZ", is kept as
// it stands while the valid pairs next to it are still decoded.
TEST(ReplyParsers, CommandToTextForTheTrace) {
    EXPECT_EQ(HexCommandToText("57484F0103").toStdString(), "WHO0103");
    EXPECT_EQ(HexCommandToText("57484F").toStdString(), "WHO");
    EXPECT_EQ(HexCommandToText("57484").toStdString(), "57484");
    EXPECT_EQ(HexCommandToText("ZZ484F01").toStdString(), "ZZHO01");
}

// ---- Hex text writers ---------------------------------------------------------------

TEST(HexWriters, Digits) {
    // StrToHex writes Windows-1252 codes, so the euro sign becomes "80". LongToHex4Swapped keeps
    // the last four hex digits before swapping: 0x12345 leaves "2345", which is written as "4523",
    // and -1 gives "FFFF".
    EXPECT_EQ(StrToHex("WHO").toStdString(), "57484F");
    EXPECT_EQ(StrToHex(QString::fromUtf16(u"a\u20AC")).toStdString(), "6180");
    EXPECT_EQ(StrToHex("").toStdString(), "");
    EXPECT_EQ(ByteToHex2(0).toStdString(), "00");
    EXPECT_EQ(ByteToHex2(10).toStdString(), "0A");
    EXPECT_EQ(ByteToHex2(255).toStdString(), "FF");
    EXPECT_EQ(LongToHex4Swapped(0x1234).toStdString(), "3412");
    EXPECT_EQ(LongToHex4Swapped(5).toStdString(), "0500");
    EXPECT_EQ(LongToHex4Swapped(0x12345).toStdString(), "4523");  // the last four digits
    EXPECT_EQ(LongToHex4Swapped(-1).toStdString(), "FFFF");
    EXPECT_EQ(LongToHex8Swapped(0x12345678).toStdString(), "78563412");
    EXPECT_EQ(LongToHex8Swapped(1).toStdString(), "01000000");
    EXPECT_EQ(LongToHex8Swapped(-2).toStdString(), "FEFFFFFF");
}

// The four-digit writer is only round-tripped for values from 0 to 0xFFFF, the range it can carry.
TEST(HexWriters, SwappedDigitsReadBackLittleEndian) {
    for (qint32 value : {0, 1, 0x1234, 0x12345678, -1, -2, std::numeric_limits<qint32>::min()}) {
        int position = 1;
        EXPECT_EQ(ReadHexLongLE(LongToHex8Swapped(value), position, 8), value);
    }
    for (qint32 value : {0, 1, 0x1234, 0xFFFF}) {
        int position = 1;
        EXPECT_EQ(ReadHexLongLE(LongToHex4Swapped(value), position, 4), value);
    }
}

// ---- Byte strings -----------------------------------------------------------------

TEST(ByteReaders, WordsAndBytes) {
    // Word readers advance the position by 2 and byte readers by 1. A little-endian word with its
    // high byte 0x80 reads as 0x80FF, and the byte 0x80 read as an integer stays 128.
    const QByteArray bytes = Bytes({0x34, 0x12, 0xFF, 0x80});
    int position = 1;
    EXPECT_EQ(ReadWordLE(bytes, position), 0x1234);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(ReadWordLE(bytes, position), 0x80FF);  // never negative
    position = 1;
    EXPECT_EQ(ReadWordBE(bytes, position), 0x3412);
    EXPECT_EQ(ReadWordBE(bytes, position), 0xFF80);
    position = 3;
    EXPECT_EQ(ReadRawByte(bytes, position), 255);
    EXPECT_EQ(ReadRawByteAsInteger(bytes, position), 128);
    position = 3;
    EXPECT_EQ(ReadRawByteAsByte(bytes, position), 255);
    EXPECT_EQ(position, 4);
}

// Bytes past the end count as zero, and the position still moves by the full width. ReadIntegerLE
// on one byte returns 0x34 and moves to 3. ReadDWordBE places 0x34 in the top byte and moves to 5.
// The bytes 0x00, 0x80 read as 32768, not as a negative number.
TEST(ByteReaders, PastTheEndReadsZero) {
    const QByteArray bytes = Bytes({0x34});
    int position = 1;
    EXPECT_EQ(ReadIntegerLE(bytes, position), 0x34);  // the low byte alone
    EXPECT_EQ(position, 3);
    EXPECT_EQ(ReadRawByte(bytes, position), 0);
    EXPECT_EQ(position, 4);
    position = 1;
    EXPECT_EQ(ReadWordBE(bytes, position), 0x3400);
    position = 1;
    EXPECT_EQ(ReadDWordBE(bytes, position), double(0x34000000));
    EXPECT_EQ(position, 5);
    position = 1;
    EXPECT_EQ(ReadIntegerLE(Bytes({0x00, 0x80}), position), 32768);
}

// ReadDWordBEChecked returns 0 for any value above 99999 and keeps 99999 itself. ReadDWordLE gives
// -999 whenever the top bit of the little-endian value is set. For example, 0x9F860100 and
// 0x80000000 both give -999, while 0x7FFFFFFF is kept. All three readers move the position from 1
// to 5.
TEST(ByteReaders, DoubleWords) {
    struct Case {
        QByteArray bytes;
        double be;
        double beChecked;
        qint32 le;
    };
    const Case cases[] = {
        {Bytes({1, 2, 3, 4}), 16909060, 0, 0x04030201},
        {Bytes({0, 1, 0x86, 0x9F}), 99999, 99999, -999},
        {Bytes({0, 1, 0x86, 0xA0}), 100000, 0, -999},
        {Bytes({0xFF, 0xFF, 0xFF, 0x7F}), 4294967167.0, 0, std::numeric_limits<qint32>::max()},
        {Bytes({0, 0, 0, 0x80}), 128, 128, -999},  // above the signed range
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF}), 4294967295.0, 0, -999},
    };
    for (const auto& c : cases) {
        int p = 1;
        EXPECT_EQ(ReadDWordBE(c.bytes, p), c.be);
        p = 1;
        EXPECT_EQ(ReadDWordBEChecked(c.bytes, p), c.beChecked);
        EXPECT_EQ(p, 5);
        p = 1;
        EXPECT_EQ(ReadDWordLE(c.bytes, p), c.le) << c.bytes.toHex().toStdString();
        EXPECT_EQ(p, 5);
    }
}

// Position 0 does not raise an error in the double-word readers. ReadDWordBEChecked returns -1 and
// ReadDWordLE returns 0, and both still advance by 4. ReadWordLE at position 0 raises error 5.
TEST(ByteReaders, CheckedReadersReportErrorsInTheResult) {
    int position = 0;
    EXPECT_EQ(ReadDWordBEChecked(Bytes({1, 2, 3, 4}), position), -1);
    EXPECT_EQ(position, 4);
    position = 0;
    EXPECT_EQ(ReadDWordLE(Bytes({1, 2, 3, 4}), position), 0);
    EXPECT_EQ(position, 4);
    position = 0;
    EXPECT_EQ(ErrorOf([&] { ReadWordLE(Bytes({1, 2}), position); }), 5);
}

// LongToChars4 writes the low byte first, so the result reads back through ReadDWordLE. 3e9 does
// not fit in a 16-bit word and overflows. The loops round-trip words up to 0xFFFF through the
// matching low-first and high-first readers.
TEST(ByteWriters, BytesAndTheirReaders) {
    EXPECT_EQ(WordToCharsLowFirst(0x1234), Bytes({0x34, 0x12}));
    EXPECT_EQ(WordToCharsHighFirst(0x1234), Bytes({0x12, 0x34}));
    EXPECT_EQ(WordToCharsLowFirst(-1), Bytes({0xFF, 0xFF}));
    EXPECT_EQ(WordToCharsHighFirst(0x12345), Bytes({0x23, 0x45}));  // the low 16 bits
    EXPECT_EQ(LongToChars4(0x01020304), Bytes({4, 3, 2, 1}));
    EXPECT_EQ(DoubleToWordChars(4660.5), Bytes({0x12, 0x34}));  // halves to even: 4660
    EXPECT_EQ(DoubleToWordChars(4661.5), Bytes({0x12, 0x36}));
    EXPECT_EQ(DoubleToWordChars(4660.6), Bytes({0x12, 0x35}));
    EXPECT_EQ(ErrorOf([] { DoubleToWordChars(3e9); }), ErrorNumber::Overflow);

    for (qint32 word : {0, 1, 0x7FFF, 0x8000, 0xFFFF}) {
        int p = 1;
        EXPECT_EQ(ReadWordLE(WordToCharsLowFirst(word), p), word);
        p = 1;
        EXPECT_EQ(ReadWordBE(WordToCharsHighFirst(word), p), word);
    }
    for (qint32 value : {0, 99999, std::numeric_limits<qint32>::max()}) {
        int p = 1;
        EXPECT_EQ(ReadDWordLE(LongToChars4(value), p), value);
    }
}

// ---- Sign and range conversions ------------------------------------------------------

struct SignCase {
    qint32 word;
    qint32 signedValue;  // WordToSigned and LongToSigned16
    qint32 noMax;
    qint32 limit;
};

class SignConversions : public ::testing::TestWithParam<SignCase> {};

// The same signed value is expected from both WordToSigned and LongToSigned16. The NoMax and Limit
// variants differ only at 32767: NoMax gives 0 and Limit gives -32769, while 32768 gives -32768
// from all four functions.
TEST_P(SignConversions, KeepTheirBoundaries) {
    const auto& c = GetParam();
    EXPECT_EQ(WordToSigned(c.word), c.signedValue) << c.word;
    EXPECT_EQ(LongToSigned16(c.word), c.signedValue) << c.word;
    EXPECT_EQ(WordToSignedNoMax(c.word), c.noMax) << c.word;
    EXPECT_EQ(WordToSignedLimit(c.word), c.limit) << c.word;
}

INSTANTIATE_TEST_SUITE_P(Words, SignConversions,
                         ::testing::Values(SignCase{0, 0, 0, 0}, SignCase{-5, -5, -5, -5},
                                           SignCase{32766, 32766, 32766, 32766},
                                           SignCase{32767, 32767, 0, -32769},
                                           SignCase{32768, -32768, -32768, -32768},
                                           SignCase{65535, -1, -1, -1}));

// Every qint16 maps to an unsigned word in 0 to 65535 and back to the same value. LongToUnsigned16
// leaves an out-of-range 70000 unchanged.
TEST(SignConversions, UnsignedWordsRoundTripEverySixteenBitValue) {
    for (int v = -32768; v <= 32767; ++v) {
        const qint32 word = IntToUnsigned16(qint16(v));
        ASSERT_GE(word, 0);
        ASSERT_LE(word, 65535);
        ASSERT_EQ(WordToSigned(word), v);
        ASSERT_EQ(LongToUnsigned16(v), word);
    }
    EXPECT_EQ(LongToUnsigned16(70000), 70000);
}

// ClampInt16Min maps only -32768 to 0. ZeroIfUnset32 maps only 4294967296 to 0, and keeps the
// maximum unsigned 32-bit value and negative values.
TEST(RangeConversions, ClampsAndMarks) {
    EXPECT_EQ(ClampInt16Min(-32768), 0);
    EXPECT_EQ(ClampInt16Min(-32767), -32767);
    EXPECT_EQ(ClampInt16Min(12), 12);
    EXPECT_EQ(ZeroIfUnset32(4294967296.0), 0);
    EXPECT_EQ(ZeroIfUnset32(4294967295.0), 4294967295.0);
    EXPECT_EQ(ZeroIfUnset32(-3.5), -3.5);
}

// An exact half rounds toward negative infinity: 2.5 gives 2 and -2.5 gives -3. Anything past the
// half rounds away from it. 32767.6 would round to 32768, so it overflows.
TEST(RangeConversions, RoundHalfUpRoundsAnExactHalfDown) {
    struct Case {
        double value;
        qint16 expected;
    };
    const Case cases[] = {{2.5, 2},  {2.51, 3}, {-2.5, -3}, {-2.4, -2}, {-2.6, -3},
                          {0.5, 0},  {12.5, 12}, {3, 3},    {32767.4, 32767}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfUp(c.value), c.expected) << c.value;
    EXPECT_EQ(ErrorOf([] { RoundHalfUp(32767.6); }), ErrorNumber::Overflow);
}

// ---- Packed time stamps --------------------------------------------------------------

namespace {

// The parts run seconds, minutes, hours, day, month, a slot left at 0, and year. The year counts
// from 1900, so 105 means 2005, and it sits at index 6.
UnpackedTimestamp Parts(int seconds, int minutes, int hours, int day, int month, int year) {
    return {quint8(seconds), quint8(minutes), quint8(hours), quint8(day), quint8(month), 0, quint8(year)};
}

// A refused pack fails the calling test and yields a default stamp, so the test can continue.
PackedTimestamp Pack(UnpackedTimestamp parts) {
    const auto stamp = PackTimestamp(parts);
    EXPECT_TRUE(stamp.has_value());
    return stamp.value_or(PackedTimestamp{});
}

// Splits a 32-bit word into the four stamp bytes, high byte first.
PackedTimestamp StampOf(quint32 word) {
    return {quint8(word >> 24), quint8(word >> 16), quint8(word >> 8), quint8(word)};
}

}  // namespace

// Layout: the seconds of the day occupy the low 17 bits, the day starts at bit 17, the month at
// bit 22, and the years since 1990 at bit 26. For 10:15:30, the time gives 36930 = 0x9042 and day
// 5 gives 0xA0000. Month 6 gives 0x1800000, and year 105 − 90 = 15 gives 0x3C000000. The sum is
// 0x3D8A9042, stored as 3D 8A 90 42.
TEST(Timestamps, PacksTheDocumentedExample) {
    auto parts = Parts(30, 15, 10, 5, 6, 105);
    EXPECT_EQ(PackTimestamp(parts), (PackedTimestamp{0x3D, 0x8A, 0x90, 0x42}));
}

class TimestampRoundTrip : public ::testing::TestWithParam<UnpackedTimestamp> {};

// Every year of the 6-bit field, 2022 and later included, packs and unpacks.
TEST_P(TimestampRoundTrip, UnpacksWhatWasPacked) {
    EXPECT_EQ(UnpackTimestamp(Pack(GetParam())), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Edges, TimestampRoundTrip,
                         ::testing::Values(Parts(0, 0, 0, 1, 1, 90), Parts(59, 59, 23, 31, 12, 90),
                                           Parts(59, 59, 23, 31, 12, 121), Parts(0, 0, 0, 1, 1, 122),
                                           Parts(7, 8, 9, 29, 2, 124), Parts(59, 59, 23, 31, 12, 153)));

// PackTimestamp takes the parts by reference and rewrites a two-digit year: 5 becomes 105 and 53
// becomes 153. The unpacked stamp then shows 105. Year 153 is 2053, which is 63 years after 1990,
// the largest value the 6-bit field holds.
TEST(Timestamps, TwoDigitYearsAreWrittenBack) {
    auto parts = Parts(0, 0, 12, 15, 7, 5);
    const auto stamp = PackTimestamp(parts);
    ASSERT_TRUE(stamp.has_value());
    EXPECT_EQ(parts[StampField::Year], 105);
    EXPECT_EQ(UnpackTimestamp(*stamp)[StampField::Year], 105);

    parts = Parts(0, 0, 0, 1, 1, 53);  // 2053, the last year the field holds
    EXPECT_TRUE(PackTimestamp(parts).has_value());
    EXPECT_EQ(parts[StampField::Year], 153);
}

// 2054 and later would need a year field of 64 or more. Day 32 does not fit 5 bits, and month 16
// does not fit 4 bits. Hour 37 is 133200 seconds, past the 17-bit limit of 131071, while hour 24
// (86400 seconds) still fits.
TEST(Timestamps, RefusesValuesTheFieldsCannotHold) {
    const UnpackedTimestamp refused[] = {
        Parts(0, 0, 0, 1, 1, 54),    // 2054
        Parts(0, 0, 0, 1, 1, 89),    // 2089
        Parts(0, 0, 0, 1, 1, 154),   // 2054 as years since 1900
        Parts(0, 0, 0, 32, 1, 100),  // day spills into the month
        Parts(0, 0, 0, 1, 16, 100),  // month spills into the year
        Parts(0, 0, 37, 1, 1, 100),  // time of day spills into the day
    };
    for (auto parts : refused) EXPECT_FALSE(PackTimestamp(parts).has_value()) << int(parts[6]);
    // A time of day past midnight still fits its 17 bits.
    auto late = Parts(0, 0, 24, 1, 1, 100);
    EXPECT_TRUE(PackTimestamp(late).has_value());
}

// An unpackable date comes back as day 31, month 13, year 90. The time parts are zeroed before
// comparing, so only the date is checked.
TEST(Timestamps, InvalidStampsUnpackAsTheMarker) {
    const UnpackedTimestamp marker = Parts(0, 0, 0, 31, 13, 90);
    struct Case {
        quint32 word;
        const char* why;
    };
    const Case cases[] = {
        {0, "all zero"},
        {(5u << 17) | (0u << 22) | (10u << 26), "month 0"},
        {(5u << 17) | (13u << 22) | (10u << 26), "month 13"},
        {(5u << 17) | (15u << 22) | (10u << 26), "month 15"},
        {(0u << 17) | (6u << 22) | (10u << 26), "day 0"},
        {(0u << 17) | (6u << 22) | (63u << 26) | 3600u, "day 0 in 2053"},
    };
    for (const auto& c : cases) {
        auto parts = UnpackTimestamp(StampOf(c.word));
        parts[StampField::Seconds] = parts[StampField::Minutes] = parts[StampField::Hours] = 0;
        EXPECT_EQ(parts, marker) << c.why;
    }
}

// The hours wrap modulo 24 without carrying into the day. 90000 seconds is 25 hours, which gives
// 1:00:00 on day 9. 0x1FFFF is 131071 seconds, or 36 h 24 min 31 s, which gives 12:24:31, still on
// day 9.
TEST(Timestamps, SecondsPastOneDayWrapTheHours) {
    const quint32 date = (9u << 17) | (4u << 22) | (20u << 26);
    EXPECT_EQ(UnpackTimestamp(StampOf(date | 90000u)), Parts(0, 0, 1, 9, 4, 110));
    EXPECT_EQ(UnpackTimestamp(StampOf(date | 0x1FFFFu)), Parts(31, 24, 12, 9, 4, 110));
}

// ---- Time stamp to date ----------------------------------------------------------------

class TimestampToDateTest : public ::testing::Test {
protected:
    // The reference dates are globals, so each test sets them before TimestampToDate reads them
    // through the limit argument.
    void SetUp() override {
        VLHVX3ConfigRefDate = QDate(2000, 11, 28);
        VLHVX3RefDate = QDate(1998, 9, 17);
        DRSBKiroRefDate = QDate(2002, 2, 27);
        VURefDate = QDate(1995, 4, 18);
        V5RefDate = QDate(1998, 12, 15);
    }

    // The year is stored as years since 1900, so 2005 is stored as 105.
    static PackedTimestamp StampAt(const QDate& date, int hours = 0, int minutes = 0, int seconds = 0) {
        return Pack(Parts(seconds, minutes, hours, date.day(), date.month(), date.year() - 1900));
    }

    static QString Text(const std::optional<QDateTime>& value) {
        return value ? value->toString("yyyy-MM-dd HH:mm:ss") : QStringLiteral("N/A");
    }
};

// A stamp on or before the limit gives no date. A false second argument drops the time, as the
// last pair shows with 00:00:00. Because of that, noon on the limit day counts as midnight and is
// refused. With the time kept, one second past midnight on the limit day is accepted.
TEST_F(TimestampToDateTest, EachFamilysReferenceDateIsNotAvailable) {
    for (const QDate& limit : {VLHVX3ConfigRefDate, VLHVX3RefDate, DRSBKiroRefDate, VURefDate, V5RefDate}) {
        SCOPED_TRACE(limit.toString(Qt::ISODate).toStdString());
        const QString day = limit.toString(Qt::ISODate);
        const QString next = limit.addDays(1).toString(Qt::ISODate);
        EXPECT_EQ(Text(TimestampToDate(StampAt(limit.addDays(-1), 12), true, 90, limit)), "N/A");
        EXPECT_EQ(Text(TimestampToDate(StampAt(limit, 12), false, 90, limit)), "N/A");
        EXPECT_EQ(Text(TimestampToDate(StampAt(limit), true, 90, limit)), "N/A");
        // On the limit day itself a time after midnight is later than the limit.
        EXPECT_EQ(Text(TimestampToDate(StampAt(limit, 0, 0, 1), true, 90, limit)), day + " 00:00:01");
        EXPECT_EQ(Text(TimestampToDate(StampAt(limit.addDays(1), 13, 5, 9), true, 90, limit)),
                  next + " 13:05:09");
        EXPECT_EQ(Text(TimestampToDate(StampAt(limit.addDays(1), 13, 5, 9), false, 90, limit)),
                  next + " 00:00:00");
    }
}

// An impossible day rolls into the next month: 29 February 2023 becomes 1 March and 31 April
// becomes 1 May. Leap years keep their 29th.
TEST_F(TimestampToDateTest, YearsUpTo2053AndCalendarRollOver) {
    struct Case {
        UnpackedTimestamp parts;
        const char* expected;
    };
    const Case cases[] = {
        {Parts(59, 59, 23, 31, 12, 153), "2053-12-31 23:59:59"},
        {Parts(0, 0, 0, 1, 1, 122), "2022-01-01 00:00:00"},
        {Parts(5, 4, 3, 29, 2, 100), "2000-02-29 03:04:05"},  // 2000 is a leap year
        {Parts(0, 0, 0, 29, 2, 123), "2023-03-01 00:00:00"},  // 2023 is not
        {Parts(0, 0, 0, 30, 2, 121), "2021-03-02 00:00:00"},
        {Parts(0, 0, 0, 31, 4, 110), "2010-05-01 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(TimestampToDate(Pack(c.parts), true, 90, VURefDate)).toStdString(), c.expected);
}

// The all-zero stamp is the invalid marker, so even a null limit date gives no result.
TEST_F(TimestampToDateTest, InvalidStampIsNotAvailableWhateverTheLimit) {
    EXPECT_FALSE(TimestampToDate(StampOf(0), true, 90, VURefDate).has_value());
    EXPECT_FALSE(TimestampToDate(StampOf(0), false, 90, QDate(1900, 1, 1)).has_value());
    EXPECT_FALSE(TimestampToDate(StampOf(0), false, 90, QDate()).has_value());
}

// The third argument is the pivot for the year byte. With a pivot of 90, the byte 95 reads as
// 1995. With a pivot of 100, 95 is below the pivot and reads as 2095.
TEST_F(TimestampToDateTest, YearBytesBelowThePivotAreThe2000s) {
    const auto stamp = Pack(Parts(0, 0, 0, 1, 6, 95));
    EXPECT_EQ(Text(TimestampToDate(stamp, false, 90, VURefDate)), "1995-06-01 00:00:00");
    EXPECT_EQ(Text(TimestampToDate(stamp, false, 100, VURefDate)), "2095-06-01 00:00:00");
}

// ---- Month/year words ----------------------------------------------------------------

namespace {
// Bits 9 and up hold the years since 1990, bits 5 to 8 hold the month, and the low five bits are
// extra. The Dec 1990 case shows that the extra bits do not change the result.
qint32 MonthYearWord(int month, int yearsSince1990, int unusedBits = 0) {
    return (yearsSince1990 << 9) | (month << 5) | unusedBits;
}
}  // namespace

// For slots 0 to 4, the formatter also stores the month and year in the SensorWarrantyExp arrays
// at that slot. A month outside 1 to 12 prints "N/A" and is stored as 13. Years are not capped:
// 255 years after 1990 gives 2245.
TEST(MonthYearWords, SensorTextAndExpirySlots) {
    struct Case {
        qint32 word;
        const char* text;
        qint16 month;
        qint16 year;
    };
    const Case cases[] = {
        {MonthYearWord(3, 15), "Mar 2005", 3, 2005},
        {MonthYearWord(12, 0, 31), "Dec 1990", 12, 1990},
        {MonthYearWord(0, 15), "N/A 2005", 13, 2005},
        {MonthYearWord(13, 15), "N/A 2005", 13, 2005},
        {MonthYearWord(1, 31), "Jan 2021", 1, 2021},
        {MonthYearWord(1, 32), "Jan 2022", 1, 2022},  // past 2021 is kept, not reset
        {MonthYearWord(6, 255), "Jun 2245", 6, 2245},
    };
    for (const auto& c : cases) {
        for (int slot = 0; slot <= 4; ++slot) {
            EXPECT_EQ(FormatSensorMonthYear(c.word, slot, EnglishMonths).toStdString(), c.text);
            EXPECT_EQ(SensorWarrantyExpMonth[slot], c.month);
            EXPECT_EQ(SensorWarrantyExpYear[slot], c.year);
        }
    }
}

// The arrays are pre-filled with 7 and 2007, so any write would show. Slots 5 and -1 still format
// the text but store nothing.
TEST(MonthYearWords, OtherSlotsRecordNothing) {
    SensorWarrantyExpMonth.fill(7);
    SensorWarrantyExpYear.fill(2007);
    EXPECT_EQ(FormatSensorMonthYear(MonthYearWord(3, 15), 5, EnglishMonths).toStdString(), "Mar 2005");
    EXPECT_EQ(FormatSensorMonthYear(MonthYearWord(3, 15), -1, EnglishMonths).toStdString(), "Mar 2005");
    for (int slot = 0; slot <= 4; ++slot) {
        EXPECT_EQ(SensorWarrantyExpMonth[slot], 7);
        EXPECT_EQ(SensorWarrantyExpYear[slot], 2007);
    }
}

// The text is month/two-digit year. A month outside 1 to 12 shows as 13. 10 years after 1990 shows
// "00", but 110 years shows "100", not "00".
TEST(MonthYearWords, PackedText) {
    struct Case {
        qint32 word;
        const char* text;
    };
    const Case cases[] = {
        {MonthYearWord(3, 15), "3/05"},  {MonthYearWord(12, 9), "12/99"}, {MonthYearWord(1, 0), "1/90"},
        {MonthYearWord(7, 10), "7/00"},  {MonthYearWord(0, 20), "13/10"}, {MonthYearWord(14, 20), "13/10"},
        {MonthYearWord(2, 110), "2/100"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatPackedMonthYear(c.word).toStdString(), c.text);
}

// ---- Texts, names and formats ------------------------------------------------------------

TEST(InstrumentTexts, CleanAndNul) {
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {QString("AB") + QChar(0) + "C", "AB"},
        {QString::fromUtf16(u"A\u00FFB"), QString::fromUtf16(u"A\u00FFB")},  // code 255 passes
        {QString::fromUtf16(u"A\u201EB"), QString::fromUtf16(u"A\u201EB")},  // code 132 passes
        {QString::fromUtf16(u"A\u2026B"), "A"},                   // code 133 ends the text
        {QString::fromUtf16(u"A\u00A0B"), "A"},                   // code 160 ends the text
        {QString("A\x1F" "B"), "A"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanInstrumentText(c.text), c.expected) << c.text.toStdString();

    QString nul = QString(QChar(0)) + "abc";
    ClearIfNulString(nul);
    EXPECT_TRUE(nul.isEmpty());
    QString kept = QString("a") + QChar(0);
    ClearIfNulString(kept);
    EXPECT_EQ(kept.size(), 2);
}

TEST(InstrumentTexts, HCSensorType) {
    EXPECT_TRUE(IsHCSensorType(248));
    EXPECT_FALSE(IsHCSensorType(247));
    EXPECT_FALSE(IsHCSensorType(0));
}

// The infrared name table knows codes 1, 2, 3, 8, 9, 10, 12, 13 and 14. Every other code gets
// entry 843 of the text table passed in. Code 2 has an infrared name, "Trellan", while its general
// name is "Unknown".
TEST(InstrumentTexts, ModelNames) {
    struct Case {
        qint32 code;
        const char* name;
        const char* irName;
    };
    const Case cases[] = {
        {1, "Vexa Lite", "Vexa Lite"},   {2, "Unknown", "Trellan"},
        {3, "Halvex 3", "Halvex 3"},     {4, "Vexa Ultra", "Unknown Type"},
        {5, "Vexa 5", "Unknown Type"},   {6, "Kiro Ultra", "Unknown Type"},
        {7, "Ozvi Ultra", "Unknown Type"}, {8, "Sableon", "Sableon"},
        {9, "KiroPro", "KiroPro"},       {10, "KiroLtd", "KiroLtd"},
        {11, "Unknown", "Unknown Type"}, {12, "Dorrun", "Dorrun"},
        {13, "KiroVision EX", "KiroVision EX"}, {14, "KiroVision IR", "KiroVision IR"},
        {0, "Unknown", "Unknown Type"},  {15, "Unknown", "Unknown Type"},
        {-1, "Unknown", "Unknown Type"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetInstrumentName(c.code).toStdString(), c.name) << c.code;
        EXPECT_EQ(GetIrInstrumentName(c.code, Texts()).toStdString(), c.irName) << c.code;
    }
}

// Serials below 100000 are padded to five digits; from 100000 on they are padded to nine.
TEST(ValueFormats, SerialNumbers) {
    struct Case {
        double serial;
        const char* text;
    };
    const Case cases[] = {{0, "00000"},          {123, "00123"},        {99999, "99999"},
                          {100000, "000100000"}, {123456789, "123456789"}};
    for (const auto& c : cases) EXPECT_EQ(FormatSerialNumber(c.serial).toStdString(), c.text);
}

// Celsius is (F − 32) × 5 / 9, shown to one decimal place. For 33 °F this is 0.555…, which shows
// as 0.6, and 0 °F shows as -17.8.
TEST(ValueFormats, TemperatureInBothScales) {
    struct Case {
        qint32 fahrenheit;
        const char16_t* text;
    };
    const Case cases[] = {
        {32, u" 32.0 \u00B0F  0.0 \u00B0C"},
        {212, u" 212.0 \u00B0F  100.0 \u00B0C"},
        {33, u" 33.0 \u00B0F  0.6 \u00B0C"},
        {0, u" 0.0 \u00B0F  -17.8 \u00B0C"},
        {1000, u" 1000.0 \u00B0F  537.8 \u00B0C"},
        // The Celsius value is reckoned in floating point, so no value wraps.
        {2147483647, u" 2147483647.0 \u00B0F  1193046452.8 \u00B0C"},
        {-2147483647 - 1, u" -2147483648.0 \u00B0F  -1193046488.9 \u00B0C"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTemperatureCF(c.fahrenheit), QString::fromUtf16(c.text));
}

// A single second is shown unpadded, as the singular "1 second". All other counts use two-digit
// seconds. Negative input shows as " 00 seconds". From 60 seconds on, the whole minutes grow
// without limit and never turn into hours.
TEST(ValueFormats, Minutes) {
    struct Case {
        qint32 seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, " 00 seconds"},     {1, " 1 second"},         {2, " 02 seconds"},       {59, " 59 seconds"},
        {60, " 1 min 00 sec"},  {125, " 2 min 05 sec"},   {3600, " 60 min 00 sec"}, {60000, " 1000 min 00 sec"},
        {-5, " 00 seconds"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMinutes(c.seconds, Texts()).toStdString(), c.text) << c.seconds;
}

namespace {
// value() throws if packing is refused. The cases below stay inside the field ranges, including
// month 0 and day 0.
PackedTimestamp Stamp(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    UnpackedTimestamp parts{quint8(second), quint8(minute), quint8(hour), quint8(day), quint8(month), 0,
                            quint8(year - 1900)};
    return PackTimestamp(parts).value();
}
}  // namespace

// The format is month/day/year with a 12-hour clock. Noon is 12 PM, one second past midnight is
// 12:00:01 AM, and a time of exactly midnight prints the date alone.
TEST(FormatCalibrationDate, FixedEnglishGeneralDate) {
    struct Case {
        PackedTimestamp stamp;
        const char* expected;
    } cases[] = {
        {Stamp(2005, 3, 5, 13, 2, 3), "3/5/2005 1:02:03 PM"},
        {Stamp(2005, 3, 5, 0, 0, 1), "3/5/2005 12:00:01 AM"},
        {Stamp(2005, 3, 5, 12, 0, 0), "3/5/2005 12:00:00 PM"},
        {Stamp(2005, 3, 5), "3/5/2005"},  // midnight shows the date alone
        {Stamp(1990, 1, 1, 9, 30, 0), "1/1/1990 9:30:00 AM"},
        {Stamp(2000, 2, 29, 8, 0, 0), "2/29/2000 8:00:00 AM"},
        {Stamp(2022, 6, 1, 10, 0, 0), "6/1/2022 10:00:00 AM"},      // past 2021
        {Stamp(2053, 12, 31, 23, 59, 59), "12/31/2053 11:59:59 PM"},  // the field's last year
    };
    for (const Case& c : cases) EXPECT_EQ(FormatCalibrationDate(c.stamp), c.expected);
}

// Stamps that pack but name no real calendar date give "N/A": month 0 or 13 to 15, day 0, 29
// February 2001, 30 February, 31 April, and the all-zero stamp.
TEST(FormatCalibrationDate, NotAvailableWithoutARealDate) {
    const PackedTimestamp cases[] = {
        Stamp(2005, 0, 5),   // month 0
        Stamp(2005, 13, 5),  // months 13 to 15
        Stamp(2005, 15, 5),
        Stamp(2005, 3, 0),    // day 0
        Stamp(2001, 2, 29),   // not a leap year
        Stamp(2005, 2, 30),
        Stamp(2005, 4, 31),
        PackedTimestamp{0, 0, 0, 0},
    };
    for (const PackedTimestamp& stamp : cases) EXPECT_EQ(FormatCalibrationDate(stamp), "N/A");
}
