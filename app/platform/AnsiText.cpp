/*
 * Converts text to and from single-byte file contents through one table for bytes 0x80 to 0x9F;
 * every other byte stands for the code point of the same value. It also splits file contents into
 * lines.
 */
#include "platform/AnsiText.h"

#include <QStringList>

namespace fenlor {

namespace {
// Code points of bytes 0x80..0x9F; 0 marks a byte the code page leaves unused.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
}  // namespace

QByteArray ToAnsi(const QString& text) {
    // One byte a character, written in place: exports of long sessions are megabytes.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *out++ = char(u);
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i)
            if (kHighControls[i] == u || (kHighControls[i] == 0 && u == 0x80 + i)) mapped = char(0x80 + i);
        *out++ = mapped;
    }
    return bytes;
}

QString FromAnsi(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        // A zero entry falls through to the code point of the same value, as ToAnsi expects.
        if (u >= 0x80 && u <= 0x9F && kHighControls[u - 0x80] != 0)
            text.append(QChar(kHighControls[u - 0x80]));
        else
            text.append(QChar(u));
    }
    return text;
}

QStringList SplitLines(const QString& text) {
    QString unified = text;
    unified.replace("\r\n", "\n").replace('\r', '\n');
    QStringList lines = unified.split('\n');
    // CRLF is replaced before a lone CR, so it counts once. One trailing empty piece is dropped:
    // "a\r\nb\n" gives "a" and "b", and an empty text gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace fenlor
