// A value written as a settings line reads back as it was, whatever it holds;
// one the file keeps as it stands is written as it always was.
#include <gtest/gtest.h>

#include <QList>

#include "desktop/SettingLine.h"

using namespace desktop;

namespace {

// Each case checks two things: the exact line written, and that parsing that line gives back the
// key and the value unchanged.
TEST(SettingLine, EveryValueReadsBackAndOnlyThoseThatMustAreEncoded) {
    struct Case {
        const char* kind;
        QString value;
        QString line;
    };
    // The cases show what this predicate decides. Values that pass it and hold no line break are
    // written after "Name=" as they stand, even with '=', ';', a tab or '%'. Any other value is
    // written after "Name*=" with its UTF-8 bytes percent-encoded, so '%' becomes %25 and "ü"
    // becomes %C3%BC.
    const auto noBlankEnds = [](const QString& value) { return value.trimmed() == value; };
    const QList<Case> cases = {
        {"plain", "COM5", "Name=COM5"},
        {"an equals sign and a semicolon stand", "a=b;c", "Name=a=b;c"},
        {"CR LF", "L1\r\nL2", "Name*=L1%0D%0AL2"},
        {"a tab and a percent sign inside stand", "X\t5%", "Name=X\t5%"},
        {"a percent sign in an encoded value", "5%\n", "Name*=5%25%0A"},
        {"blanks at the ends", " padded ", "Name*=%20padded%20"},
        {"letters past ASCII, as UTF-8", QString::fromUtf8("Müller\n"), "Name*=M%C3%BCller%0A"},
        {"empty", "", "Name="},
    };
    for (const Case& c : cases) {
        const QString line = SettingLine("Name", c.value, noBlankEnds);
        EXPECT_EQ(line, c.line) << c.kind;
        const auto read = ParseSettingLine(line);
        // This is an ASSERT so that a failed parse ends the case before read is dereferenced
        // below.
        ASSERT_TRUE(read) << c.kind;
        EXPECT_EQ(read->key, "Name") << c.kind;
        EXPECT_EQ(read->value, c.value) << c.kind;
    }
}

TEST(SettingLine, ALineSplitsAtItsFirstEqualsSign) {
    EXPECT_FALSE(ParseSettingLine(u"no setting here"));
    // With true, blanks around the key and the value are trimmed. The split is at the first '=',
    // so the value keeps its inner " = ".
    const auto trimmed = ParseSettingLine(u"  Key  =  a = b  ", true);
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->key, "Key");
    EXPECT_EQ(trimmed->value, "a = b");
    // Without the flag, the value's blanks at both ends are kept.
    const auto kept = ParseSettingLine(u"Key= a ");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->value, " a ");
}

}  // namespace
