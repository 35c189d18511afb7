// What Qt's copy of a selection makes of each character a view shows, a
// line break of two characters counted as one.
#include <gtest/gtest.h>

#include "desktop/CopiedText.h"

using namespace desktop;

namespace {

TEST(CopiedText, ALineBreakIsOneCharacterAndCopiesAsLF) {
    const QString shown = QStringLiteral("a\r\nb\rc\nd") + QChar::Nbsp + QChar::LineSeparator + "e";
    QString copied;
    QList<std::pair<qsizetype, qsizetype>> spans;
    for (const DocumentCharacter& c : DocumentCharacters(shown)) {
        copied += c.copied;
        spans.append({c.first, c.end});
    }
    EXPECT_EQ(copied, "a\nb\nc\nd \ne");
    const QList<std::pair<qsizetype, qsizetype>> expected = {{0, 1}, {1, 3}, {3, 4}, {4, 5},  {5, 6},
                                                            {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}};
    EXPECT_EQ(spans, expected);
}

}  // namespace
