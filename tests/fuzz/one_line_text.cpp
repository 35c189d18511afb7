// What a one-line box of either program holds of any text pasted or dropped
// into it: the input's bytes taken as UTF-16 code units, so that every
// character, a lone surrogate too, can come.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "desktop/OneLineBoxes.h"

namespace {

void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

bool Breaks(QChar c) {
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size_t(text.size()) * 2);
    const QString line = desktop::OneLineText(text);
    for (const QChar c : line) Require(!Breaks(c), "the box holds no break and no control character");
    Require(line.size() == text.size() - text.count(QStringLiteral("\r\n")), "each break is one blank, CR LF too");
    for (qsizetype i = 0, j = 0; i < text.size(); ++i, ++j) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        Require(line[j] == (Breaks(text[i]) ? QChar(u' ') : text[i]), "every other character stays as it stands");
    }
    Require(desktop::OneLineText(line) == line, "a line is kept as it is");
    return 0;
}
