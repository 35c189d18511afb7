#pragma once
// Texts a box, a file or an instrument can hand to a writer of text files,
// each of which breaks a line- or column-based file written carelessly. Plain
// Qt, so that Romsmith's tests use the same table.
#include <QList>
#include <QString>
#include <utility>

namespace fenlor::test {

struct HostileText {
    const char* name;
    QString text;
};

inline QList<HostileText> HostileTexts() {
    return {
        {"CR LF and a tab", QStringLiteral("L1\r\nL2\tX")},
        {"a lone LF", QStringLiteral("A\nB")},
        {"a lone CR", QStringLiteral("A\rB")},
        {"tabs at the ends", QStringLiteral("\tTabbed\t")},
        {"control characters", QStringLiteral("a") + QChar(0) + QChar(1) + QChar(0x1B) + QChar(0x7F) + QChar(0x85) + "b"},
        {"blanks at the ends", QStringLiteral("  lead and trail  ")},
        {"only blanks", QStringLiteral("   ")},
        {"quotes", QStringLiteral("\"Quoted\" and 'single'")},
        {"separators", QStringLiteral("=a;b[c]#d,e\\f")},
        {"a section heading", QStringLiteral("[Section]")},
        {"a comment", QStringLiteral(";comment")},
        {"an encoded look", QStringLiteral("100%25 %0D%0A")},
        {"an encoded key look", QStringLiteral("Key*=Value")},
        {"outside Windows-1252", QString::fromUtf8("\xC5\x81\xC3\xB3\x64\xC5\xBA \xCE\xA9 \xE2\x80\x93 Caf\xC3\xA9 \xE2\x82\xAC")},
        {"outside the first plane", QString::fromUtf8("gas \xF0\x9F\x94\xA5")},
        {"empty", QString()},
        {"very long", QString::fromUtf8("Long \xCE\xA9\r\n\t,\"").repeated(6000)},
    };
}

}  // namespace fenlor::test
