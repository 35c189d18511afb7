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

TEST(StrTest, LeadingBlankForNonNegative) {
    EXPECT_EQ(Str(12).toStdString(), " 12");
    EXPECT_EQ(Str(0).toStdString(), " 0");
    EXPECT_EQ(Str(-5).toStdString(), "-5");
    EXPECT_EQ(Str(2.5).toStdString(), " 2.5");
    EXPECT_EQ(Str(-0.25).toStdString(), "-.25");
}

TEST(ValTest, LeadingNumberBlanksIgnored) {
    EXPECT_EQ(Val(" 12 "), 12);
    EXPECT_EQ(Val("1 2"), 12);
    EXPECT_EQ(Val("-7abc"), -7);
    EXPECT_EQ(Val("abc"), 0);
    EXPECT_EQ(Val(""), 0);
    EXPECT_DOUBLE_EQ(Val("12.5x"), 12.5);
}

TEST(ValTest, NumbersBeyondADoubleReadAsInfinities) {
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Val("9e99"), 9e99);
    EXPECT_EQ(Val("1.7976931348623157e308"), std::numeric_limits<double>::max());
    EXPECT_EQ(Val("1e999"), infinity);
    EXPECT_EQ(Val("-1e999"), -infinity);
    EXPECT_EQ(Val("1e-999"), 0);
    EXPECT_EQ(Val(QString(400, '9')), infinity);
}

TEST(RoundHalfEvenTest, HalvesGoToEven) {
    EXPECT_EQ(RoundHalfEven(12.5), 12);
    EXPECT_EQ(RoundHalfEven(13.5), 14);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
}

TEST(RoundHalfEvenTest, HoldsEvery64BitWholeNumberADoubleCarries) {
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    EXPECT_EQ(RoundHalfEven(-9223372036854775808.0), lowest);
    // The largest double below 2^63.
    EXPECT_EQ(RoundHalfEven(std::nextafter(9223372036854775808.0, 0.0)), 9223372036854774784LL);
    EXPECT_EQ(RoundHalfEven(-9223372036854775808.4), lowest);  // rounds to the same double
}

TEST(RoundHalfEvenTest, RefusesWhatNo64BitWholeNumberHolds) {
    const double infinity = std::numeric_limits<double>::infinity();
    for (double value : {9223372036854775808.0, -9223372036854777856.0, 9e99, -9e99, infinity, -infinity,
                         std::numeric_limits<double>::quiet_NaN()}) {
        try {
            RoundHalfEven(value);
            ADD_FAILURE() << value << " was converted";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.Number, ErrorNumber::Overflow) << value;
            EXPECT_EQ(error.Description, "Overflow");
        }
    }
}

TEST(BgrToColorTest, BlueGreenRedOrder) {
    EXPECT_EQ(BgrToColor(255), QColor(255, 0, 0));
    EXPECT_EQ(BgrToColor(0x8000), QColor(0, 128, 0));
    EXPECT_EQ(BgrToColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(BgrToColor(0x808080), QColor(128, 128, 128));
}
