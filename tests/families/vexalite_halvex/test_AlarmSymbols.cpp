/*
 * Checks that VL_GetAlarmSymbols and HVX3_GetAlarmSymbols turn alarm flag bits into letters,
 * against tables that give each letter's array, byte and bit in the order the letters must come
 * out. Each parameterised test runs once per model: one bit at a time, every bit at once, no bit,
 * and record level, where the session-only letters must never appear. FlagsWithOnly builds
 * single-bit inputs from a table entry, and SymbolsOf sends them to the model's function, which
 * for the Vexa Lite has no second array. The last tests check the header and record helpers and
 * bits that have no letter.
 */
#include <gtest/gtest.h>

#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_AlarmSymbols.h"

#include <QSet>

using namespace fenlor;

namespace {

// Where each letter's flag lives, written out here from the instruments'
// flag layouts. "S" is the session flag byte; "A"/"B" the two arrays (the
// Vexa Lite has only A). Listed in the order the letters must appear.
struct Flag {
    char code;
    char array;  // 'A', 'B' or 'S'
    // Index 0 to 3 into the four-byte array; for 'S' entries only 0 is used, since the session
    // flag is a single byte.
    int byte;
    int bit;
};

// Six rows of six give 36 letters; A and S are the only sources, and session bits 0 to 3 are the
// only session bits used.
const std::vector<Flag> kVexaLite = {
    {'z', 'A', 3, 0}, {'N', 'A', 3, 1}, {'O', 'A', 3, 2}, {'P', 'A', 3, 3}, {'Q', 'A', 3, 4}, {'R', 'A', 3, 5},
    {'C', 'A', 2, 0}, {'d', 'A', 0, 6}, {'p', 'S', 0, 2}, {'A', 'A', 3, 6}, {'B', 'A', 3, 7}, {'D', 'A', 2, 1},
    {'E', 'A', 2, 2}, {'n', 'S', 0, 0}, {'F', 'A', 2, 3}, {'G', 'A', 2, 4}, {'H', 'A', 2, 5}, {'I', 'A', 2, 6},
    {'J', 'A', 2, 7}, {'K', 'A', 1, 5}, {'M', 'A', 1, 6}, {'L', 'A', 1, 7}, {'o', 'S', 0, 1}, {'S', 'A', 1, 0},
    {'T', 'A', 1, 1}, {'U', 'A', 1, 2}, {'V', 'A', 1, 3}, {'W', 'A', 1, 4}, {'c', 'A', 0, 5}, {'e', 'A', 0, 7},
    {'q', 'S', 0, 3}, {'X', 'A', 0, 0}, {'Y', 'A', 0, 1}, {'Z', 'A', 0, 2}, {'a', 'A', 0, 3}, {'b', 'A', 0, 4},
};

// Sixty letters in ten rows of six, from both arrays and session bits 0 to 6; the session bit 0x80
// has no entry.
const std::vector<Flag> kHalvex3 = {
    {'z', 'B', 3, 0}, {'S', 'B', 3, 1}, {'T', 'B', 3, 2}, {'U', 'B', 3, 3}, {'V', 'B', 3, 4}, {'W', 'B', 3, 5},
    {'c', 'A', 3, 5}, {'e', 'A', 3, 6}, {'q', 'S', 0, 3}, {'N', 'B', 3, 6}, {'O', 'B', 3, 7}, {'P', 'B', 2, 0},
    {'Q', 'B', 2, 1}, {'R', 'B', 2, 2}, {'C', 'A', 3, 3}, {'d', 'A', 3, 4}, {'p', 'S', 0, 2}, {'A', 'B', 2, 3},
    {')', 'B', 2, 4}, {'B', 'B', 2, 5}, {'D', 'B', 2, 6}, {'E', 'B', 2, 7}, {'n', 'S', 0, 0}, {'F', 'B', 1, 0},
    {'G', 'B', 1, 1}, {'H', 'B', 1, 2}, {'I', 'B', 1, 3}, {'J', 'B', 1, 4}, {'K', 'A', 3, 0}, {'M', 'A', 3, 1},
    {'L', 'A', 3, 2}, {'o', 'S', 0, 1}, {'!', 'A', 1, 6}, {'@', 'A', 1, 7}, {'*', 'A', 0, 0}, {'?', 'S', 0, 6},
    {'s', 'B', 1, 5}, {'t', 'B', 1, 6}, {'u', 'B', 1, 7}, {'v', 'B', 0, 0}, {'w', 'B', 0, 1}, {'#', 'A', 2, 1},
    {'$', 'A', 2, 2}, {'%', 'S', 0, 5}, {'g', 'B', 0, 2}, {'h', 'B', 0, 3}, {'i', 'B', 0, 4}, {'j', 'B', 0, 5},
    {'k', 'B', 0, 6}, {'l', 'A', 3, 7}, {'m', 'A', 2, 0}, {'r', 'S', 0, 4}, {'Y', 'A', 2, 3}, {'-', 'A', 1, 2},
    {'^', 'A', 2, 4}, {'&', 'A', 2, 5}, {'=', 'A', 1, 3}, {'Z', 'A', 2, 6}, {'a', 'A', 2, 7}, {'b', 'A', 1, 0},
};

// Letters that only a session (never a datalogger record) carries.
const QString kSessionOnly = QStringLiteral("nopqr?%");

// All three fields start at zero, so Flags{} is the no-alarm input.
struct Flags {
    Bytes4 a{};
    Bytes4 b{};
    quint8 session = 0;
};

// Sets exactly one bit; for a session entry, flag.byte is ignored and the whole session byte
// becomes the mask.
Flags FlagsWithOnly(const Flag& flag) {
    Flags f;
    const auto mask = quint8(1u << flag.bit);
    if (flag.array == 'A') f.a[flag.byte] = mask;
    if (flag.array == 'B') f.b[flag.byte] = mask;
    if (flag.array == 'S') f.session = mask;
    return f;
}

struct ModelCase {
    const char* name;
    int model;
    const std::vector<Flag>* flags;
};

// The Vexa Lite call has no second array, so f.b never reaches it.
QString SymbolsOf(int model, int level, const Flags& f) {
    return model == VexaLiteModel ? VL_GetAlarmSymbols(level, f.a, f.session)
                                  : HVX3_GetAlarmSymbols(level, f.a, f.b, f.session);
}

// Concatenating in table order gives the exact string expected when every listed bit is set.
QString AllLetters(const std::vector<Flag>& flags) {
    QString letters;
    for (const Flag& flag : flags) letters += QLatin1Char(flag.code);
    return letters;
}

class AlarmSymbolsTest : public ::testing::TestWithParam<ModelCase> {};

// A flag that also lit a second letter, or a letter lit by the wrong bit, fails here; SCOPED_TRACE
// names the letter in the failure.
TEST_P(AlarmSymbolsTest, EachFlagAloneGivesItsOwnLetterOnly) {
    const ModelCase& m = GetParam();
    for (const Flag& flag : *m.flags) {
        SCOPED_TRACE(std::string(1, flag.code));
        EXPECT_EQ(SymbolsOf(m.model, AlarmLevelSession, FlagsWithOnly(flag)), QString(QLatin1Char(flag.code)));
    }
}

// Every byte is 0xFF, including bits with no table entry, so the equality also proves that
// unlisted bits add nothing.
TEST_P(AlarmSymbolsTest, EveryFlagSetGivesTheLettersInTheModelsOrderWithZFirst) {
    const ModelCase& m = GetParam();
    Flags all{{0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}, 0xFF};
    const QString letters = SymbolsOf(m.model, AlarmLevelSession, all);
    EXPECT_EQ(letters, AllLetters(*m.flags));
    EXPECT_TRUE(letters.startsWith('z'));
    // Comparing the set size with the string length catches any letter that appears more than
    // once.
    EXPECT_EQ(QSet<QChar>(letters.begin(), letters.end()).size(), letters.size()) << "a letter appears twice";
}

TEST_P(AlarmSymbolsTest, NoFlagSetGivesAnEmptyString) {
    EXPECT_EQ(SymbolsOf(GetParam().model, AlarmLevelSession, Flags{}), QString());
}

TEST_P(AlarmSymbolsTest, ARecordNeverCarriesTheSessionOnlyLetters) {
    const ModelCase& m = GetParam();
    // Tries all 256 session bytes with both arrays full, so no session bit, alone or combined,
    // leaks a session-only letter into a record.
    for (int session = 0; session < 256; ++session) {
        Flags f{{0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}, quint8(session)};
        const QString letters = SymbolsOf(m.model, AlarmLevelRecord, f);
        for (QChar c : kSessionOnly) ASSERT_FALSE(letters.contains(c)) << session << " gave " << c.toLatin1();
    }
    // ... while the other letters still come, in order.
    QString expected = AllLetters(*m.flags);
    // kSessionOnly lists letters for both models; removing one that a model lacks leaves the
    // expected string unchanged.
    for (QChar c : kSessionOnly) expected.remove(c);
    EXPECT_EQ(SymbolsOf(m.model, AlarmLevelRecord, Flags{{0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}, 0xFF}),
              expected);
}

TEST_P(AlarmSymbolsTest, SessionAndRecordHelpersReadTheirOwnFlagFields) {
    const ModelCase& m = GetParam();
    // "z" sits in the only array of the Vexa Lite, in the second of the Halvex 3.
    HVX3VLSessionHeader header;
    (m.model == VexaLiteModel ? header.AlarmFlags : header.AlarmFlags2) = {0x00, 0x00, 0x00, 0x01};
    header.SessionAlarmByte = 0x01;  // n
    EXPECT_EQ(HVX3_VL_SessionAlarmSymbols(m.model, header), "zn");

    HVX3VLDataloggerRecord record;
    record.AlarmFlags = header.AlarmFlags;
    record.AlarmFlags2 = header.AlarmFlags2;
    // The record gets the same arrays but has no session byte, so the 'n' from the header cannot
    // appear.
    EXPECT_EQ(HVX3_VL_RecordAlarmSymbols(m.model, record), "z");
}

INSTANTIATE_TEST_SUITE_P(Models, AlarmSymbolsTest,
                         ::testing::Values(ModelCase{"VexaLite", VexaLiteModel, &kVexaLite},
                                           ModelCase{"Halvex3", Halvex3Model, &kHalvex3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every bit of the second array is set, but the Vexa Lite helper must not read that array at all.
TEST(AlarmSymbols, VexaLiteIgnoresASecondFlagArray) {
    HVX3VLSessionHeader header;
    header.AlarmFlags2 = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(HVX3_VL_SessionAlarmSymbols(VexaLiteModel, header), QString());
}

TEST(AlarmSymbols, Halvex3AmbientO2TooLowAloneIsEmpty) {
    // Byte 1, bit 1 of array A has no entry in kHalvex3, so it yields nothing when set alone.
    EXPECT_EQ(HVX3_GetAlarmSymbols(AlarmLevelSession, {0x00, 0x02, 0x00, 0x00}, {}, 0), QString());
}

TEST(AlarmSymbols, Halvex3UnusedSessionBitGivesNoLetter) {
    // Session bit 7 is the one session bit kHalvex3 leaves without a letter.
    EXPECT_EQ(HVX3_GetAlarmSymbols(AlarmLevelSession, {}, {}, 0x80), QString());
}

TEST(AlarmSymbols, VexaLiteUnusedSessionBitsGiveNoLetter) {
    // The Vexa Lite uses only session bits 0 to 3, so 0xF0 sets only unused bits.
    EXPECT_EQ(VL_GetAlarmSymbols(AlarmLevelSession, {}, 0xF0), QString());
}

}  // namespace
