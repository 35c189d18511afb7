#pragma once
#include <QByteArray>
#include <QString>
#include <array>

#include "desktop/OneLineBoxes.h"

namespace fenlor {

// The name a Kiro Ultra shows while switched off is kept as four 16-bit
// patterns of its display segments, one per character, each pattern high
// byte first in the 8-byte OffName field.

struct KUSegmentGlyph {
    char Character;
    quint16 Code;
};

// The 37 characters the display can draw; every code is distinct.
extern const std::array<KUSegmentGlyph, 37> KU_SegmentFont;

// The OffName field of the first four characters of `text`. A position after
// the end of the text is unlit (0000h); a character the display cannot draw
// (a blank, a lower-case letter) leaves its pair as two blanks.
QByteArray KU_EncodeOffName(const QString& text);

// The name an OffName field holds: the characters of the pairs that are font
// codes, in order; any other pair (unlit, blanks) adds nothing.
QString KU_DecodeOffName(const QByteArray& field);

// What the off-display name box takes in of a text: the characters the
// display can draw, and the small letters, which the box makes capitals.
desktop::FieldRule KU_OffNameField();

}  // namespace fenlor
