/*
 * Maps a shown text to its document characters, counting each CR LF pair as one character.
 */
#include "desktop/CopiedText.h"

namespace desktop {

namespace {

QChar CopiedAs(QChar c) {
    if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) return u'\n';
    if (c == QChar::Nbsp) return u' ';
    return c;
}

}  // namespace

QList<DocumentCharacter> DocumentCharacters(const QString& shown) {
    QList<DocumentCharacter> characters;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // For "a\r\nb" this gives [0,1) 'a', [1,3) '\n' and [3,4) 'b'.
        const bool crlf = shown[i] == u'\r' && i + 1 < shown.size() && shown[i + 1] == u'\n';
        characters.append({i, crlf ? i + 2 : i + 1, CopiedAs(shown[i])});
        if (crlf) ++i;
    }
    return characters;
}

}  // namespace desktop
