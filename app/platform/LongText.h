#pragma once
#include <QString>

namespace fenlor {

// The break opportunity that takes no room: a label wrapping at word
// boundaries may break a line there.
inline constexpr QChar BreakOpportunity = QChar(0x200B);

// The text with a break opportunity between the characters of every run
// too long to be sure of fitting a line (a command's hex, a reply, a path),
// so that a word-wrapping label wraps it instead of cutting it. Ordinary
// words stay whole; what the text reads is unchanged.
QString BreakableText(const QString& text);

// The text with each run longer than `longest` characters shown by its
// start and its end around "…".
QString ShortenedRuns(const QString& text, int longest);

// The text as it was before BreakableText.
QString WithoutBreakOpportunities(QString text);

}  // namespace fenlor
