#pragma once
// The promises of a program's one-line rule on any text a paste or a drop
// can bring: the input's bytes taken as UTF-16 code units, so that every
// character, a lone surrogate too, can come. Plain Qt: both programs'
// targets use it, each with its own rule and its own way to fail.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>

template <typename Rule, typename Require>
void CheckOneLineRule(const uint8_t* data, size_t size, Rule rule, Require require) {
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size_t(text.size()) * 2);
    const auto breaks = [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    };
    const QString line = rule(text);
    for (const QChar c : line) require(!breaks(c), "the box holds no break and no control character");
    require(line.size() == text.size() - text.count(QStringLiteral("\r\n")), "each break is one blank, CR LF too");
    for (qsizetype i = 0, j = 0; i < text.size(); ++i, ++j) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        require(line[j] == (breaks(text[i]) ? QChar(u' ') : text[i]), "every other character stays as it stands");
    }
    require(rule(line) == line, "a line is kept as it is");
}
