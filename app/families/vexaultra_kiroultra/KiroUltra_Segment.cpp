/*
 * Converts a name of up to four characters to and from the eight-byte OffName field, and gives the
 * rule the name box uses to accept characters. Each character becomes one 16-bit code found in
 * KU_SegmentFont, and each code read back becomes its character again, so the font table is the
 * only link between the two. Encoding and decoding both scan the whole font for each position.
 */
#include "families/vexaultra_kiroultra/KiroUltra_Segment.h"

#include <algorithm>

namespace fenlor {

const std::array<KUSegmentGlyph, 37> KU_SegmentFont{{
    {'A', 0xAB21}, {'B', 0x882F}, {'C', 0x0309}, {'D', 0x880F}, {'E', 0x2329}, {'F', 0x2321}, {'G', 0x8329},
    {'H', 0xAB20}, {'I', 0x000F}, {'J', 0x8A08}, {'K', 0x2350}, {'L', 0x0308}, {'M', 0x9B14}, {'N', 0x9B40},
    {'O', 0x8B09}, {'P', 0x2B21}, {'Q', 0x8B49}, {'R', 0x2B61}, {'S', 0x9029}, {'T', 0x0007}, {'U', 0x8B08},
    {'V', 0x4310}, {'W', 0xCB40}, {'X', 0x5050}, {'Y', 0x1014}, {'Z', 0x4019}, {'0', 0xCB19}, {'1', 0x8800},
    {'2', 0x2A29}, {'3', 0xA829}, {'4', 0xA920}, {'5', 0xA129}, {'6', 0xA329}, {'7', 0x8801}, {'8', 0xAB29},
    {'9', 0xA929}, {'+', 0x2026},
}};

namespace {

constexpr int Positions = 4;

// Writes the code high byte first into bytes 2·position and 2·position+1; code 1234h at position 1
// puts 12h in byte 2 and 34h in byte 3.
void PutCode(QByteArray& field, int position, quint16 code) {
    field[2 * position] = char(code >> 8);
    field[2 * position + 1] = char(code & 0xFF);
}

}  // namespace

QByteArray KU_EncodeOffName(const QString& text) {
    // Starts as eight blanks, so a position whose character matches no glyph keeps its two blanks.
    QByteArray field(2 * Positions, ' ');
    for (int i = 0; i < Positions; ++i) {
        // Positions past the end of the text get code 0, which is no glyph's code, so decoding
        // skips them.
        if (i >= text.size()) {
            PutCode(field, i, 0);
            continue;
        }
        // The match is exact and case-sensitive, so a lower-case letter is left as blanks.
        for (const KUSegmentGlyph& glyph : KU_SegmentFont)
            if (text[i] == QLatin1Char(glyph.Character)) PutCode(field, i, glyph.Code);
    }
    return field;
}

QString KU_DecodeOffName(const QByteArray& field) {
    QString name;
    // Reads at most four pairs and ignores a last odd byte; a shorter field gives a shorter name.
    for (int i = 0; i + 1 < field.size() && i < 2 * Positions; i += 2) {
        const quint16 code = quint16(quint8(field[i]) << 8 | quint8(field[i + 1]));
        for (const KUSegmentGlyph& glyph : KU_SegmentFont)
            if (glyph.Code == code) name += QLatin1Char(glyph.Character);
    }
    return name;
}

desktop::FieldRule KU_OffNameField() {
    // Accepts a character when its upper-case form is in the font, so 'a' passes because 'A' does.
    return desktop::KeepingEach([](QChar c) {
        const QChar capital = c.toUpper();
        return std::any_of(KU_SegmentFont.begin(), KU_SegmentFont.end(),
                           [capital](const KUSegmentGlyph& glyph) { return capital == QLatin1Char(glyph.Character); });
    });
}

}  // namespace fenlor
