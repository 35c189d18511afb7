/*
 * Tests the text and number helpers: Format's picture patterns, Str, Val, RoundHalfEven and
 * BgrToColor. In Format, "0" places always print a digit and "#" places only when needed, and
 * other pattern text is copied as it stands. Decimal halves round away from zero even when the
 * double carrying them sits just below the half. Val and RoundHalfEven are also checked at the
 * edges of the double and 64-bit ranges, where RoundHalfEven throws RuntimeError with
 * ErrorNumber::Overflow.
 */
#include <gtest/gtest.h>

#include "platform/Format.h"
#include "platform/RuntimeError.h"

#include <cmath>
#include <limits>

using namespace fenlor;

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, WritesThePictureExactly) {
    const auto& c = GetParam();
    EXPECT_EQ(Format(c.value, c.pattern).toStdString(), c.expected);
}

// Examples: 12350 is padded to ten digits. 123456 keeps all six digits under a five-place pattern.
// 2.675 and 1.005 round up although neither is exact in binary. -0.04 rounds to "0.0" and loses
// its sign. "#.##" drops the leading zero, giving ".5", and 0 under "##" prints nothing.
INSTANTIATE_TEST_SUITE_P(Patterns, FormatTest,
                         ::testing::Values(FormatCase{7, " 00:", " 07:"}, FormatCase{5, "00 ", "05 "},
                                           FormatCase{12350, "0000000000", "0000012350"},
                                           FormatCase{42, " ##0 ", " 42 "}, FormatCase{0, " ##0 ", " 0 "},
                                           FormatCase{3, " ##00 ", " 03 "}, FormatCase{123456, "00000", "123456"},
                                           FormatCase{2.5, "0", "3"}, FormatCase{-2.5, "0", "-3"},
                                           FormatCase{3.5, "0", "4"}, FormatCase{2.675, "0.00", "2.68"},
                                           FormatCase{1.005, "0.00", "1.01"}, FormatCase{0.125, "0.00", "0.13"},
                                           FormatCase{9.996, "0.00", "10.00"}, FormatCase{20.9, "0.0", "20.9"},
                                           FormatCase{-0.04, "0.0", "0.0"}, FormatCase{-12.34, "0.0", "-12.3"},
                                           FormatCase{0.5, "#.##", ".5"}, FormatCase{0, "##", ""},
                                           FormatCase{35, "0.0 ppm", "35.0 ppm"}));

// Readings and levels are whole raw units scaled for display: the families
// divide by 10 (tenths), by 20 more (methane from %LEL), by 100 (hundredths)
// and multiply by 10 (HC ppm), often in more than one binary step. A value
// that is an exact decimal half rounds away from zero however the double
// that carries it was reached.
TEST(FormatScaledTest, ExactDecimalHalvesRoundAwayFromZeroOnEveryScale) {
    struct Case {
        const char* scale;
        double value;
        const char* pattern;
        const char* expected;
    };
    // For example, 333 / 10.0 / 20 is the decimal 1.665; whichever double the steps reach, it must
    // print as 1.67.
    const Case cases[] = {
        {"tenths to whole", 25 / 10.0, "0", "3"},
        {"tenths to whole, negative", -25 / 10.0, "0", "-3"},
        {"tenths to whole, a blank in front", 7 / 10.0, " #0", " 1"},
        {"tenths to whole, 99.5", 995 / 10.0, " #0", " 100"},
        {"tenths, then by 20 (methane)", 333 / 10.0 / 20, "0.00", "1.67"},
        {"by 20, then tenths", 333 / 20.0 / 10, "0.00", "1.67"},
        {"methane, negative", -333 / 10.0 / 20, "0.00", "-1.67"},
        {"methane, a small reading", 7 / 10.0 / 20, "0.00", "0.04"},
        {"methane through a tenth factor", 81 * 0.1 / 20, "0.00", "0.41"},
        {"hundredths, then tenths", 115 / 100.0 / 10, "0.00", "0.12"},
        {"hundredths to one decimal", 1665 / 100.0 / 10, "0.00", "1.67"},
        {"hundredths", 125 / 100.0, "0.0", "1.3"},
        {"times ten", 25 * 10.0 / 100, "0", "3"},
        {"a half below one decimal stays", 0.1649, "0.00", "0.16"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.value, c.pattern).toStdString(), c.expected) << c.scale;
}

TEST(FormatScaledTest, LargeWholeNumbersKeepEveryDigit) {
    // 1234567890123456789 has no exact double; the nearest one, ending in 768, is printed in full
    // with no exponent.
    EXPECT_EQ(Format(1234567890123456789.0, "0").toStdString(), "1234567890123456768");
    // .4 rounds down, and all 15 digits are printed.
    EXPECT_EQ(Format(999999999999999.4, "0").toStdString(), "999999999999999");
}

// Non-negative values get a blank where the sign would be, and the zero before the decimal point
// is dropped, as in "-.25".
TEST(StrTest, LeadingBlankForNonNegative) {
    EXPECT_EQ(Str(12).toStdString(), " 12");
    EXPECT_EQ(Str(0).toStdString(), " 0");
    EXPECT_EQ(Str(-5).toStdString(), "-5");
    EXPECT_EQ(Str(2.5).toStdString(), " 2.5");
    EXPECT_EQ(Str(-0.25).toStdString(), "-.25");
}

// Val reads a leading number, skips blanks inside it ("1 2" gives 12), stops at the first other
// character and gives 0 when no number is found.
TEST(ValTest, LeadingNumberBlanksIgnored) {
    EXPECT_EQ(Val(" 12 "), 12);
    EXPECT_EQ(Val("1 2"), 12);
    EXPECT_EQ(Val("-7abc"), -7);
    EXPECT_EQ(Val("abc"), 0);
    EXPECT_EQ(Val(""), 0);
    EXPECT_DOUBLE_EQ(Val("12.5x"), 12.5);
}

// Overflow gives signed infinity rather than an error, and underflow gives 0; 400 nines overflow
// too.
TEST(ValTest, NumbersBeyondADoubleReadAsInfinities) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Val("9e99"), 9e99);
    EXPECT_EQ(Val("1.7976931348623157e308"), std::numeric_limits<double>::max());
    EXPECT_EQ(Val("1e999"), infinity);
    EXPECT_EQ(Val("-1e999"), -infinity);
    EXPECT_EQ(Val("1e-999"), 0);
    EXPECT_EQ(Val(QString(400, '9')), infinity);
}

// Exact halves go to the even neighbour, so 12.5 becomes 12 and -2.5 becomes -2.
TEST(RoundHalfEvenTest, HalvesGoToEven) {
    EXPECT_EQ(RoundHalfEven(12.5), 12);
    EXPECT_EQ(RoundHalfEven(13.5), 14);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
}

TEST(RoundHalfEvenTest, HoldsEvery64BitWholeNumberADoubleCarries) {
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    // -2^63 is exactly a double and exactly the lowest qint64.
    EXPECT_EQ(RoundHalfEven(-9223372036854775808.0), lowest);
    // The largest double below 2^63.
    EXPECT_EQ(RoundHalfEven(std::nextafter(9223372036854775808.0, 0.0)), 9223372036854774784LL);
    EXPECT_EQ(RoundHalfEven(-9223372036854775808.4), lowest);  // rounds to the same double
}

// 2^63 is one past the qint64 range, and -9223372036854777856 is the next double below -2^63. Both
// must throw, as must infinities and NaN.
TEST(RoundHalfEvenTest, RefusesWhatNo64BitWholeNumberHolds) {
    const double infinity = std::numeric_limits<double>::infinity();
    for (double value : {9223372036854775808.0, -9223372036854777856.0, 9e99, -9e99, infinity, -infinity,
                         std::numeric_limits<double>::quiet_NaN()}) {
        try {
            RoundHalfEven(value);
            // Reached only when no exception is thrown.
            ADD_FAILURE() << value << " was converted";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.Number, ErrorNumber::Overflow) << value;
            EXPECT_EQ(error.Description, "Overflow");
        }
    }
}

// The low byte is red, the middle byte green and the high byte blue.
TEST(BgrToColorTest, BlueGreenRedOrder) {
    EXPECT_EQ(BgrToColor(255), QColor(255, 0, 0));
    EXPECT_EQ(BgrToColor(0x8000), QColor(0, 128, 0));
    EXPECT_EQ(BgrToColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(BgrToColor(0x808080), QColor(128, 128, 128));
}
