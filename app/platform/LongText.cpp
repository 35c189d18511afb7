#include "platform/LongText.h"

#include <functional>

namespace fenlor {

namespace {

// A run of this many characters still fits the narrowest line a message
// is wrapped in, even in capitals.
constexpr int LongestUnbrokenRun = 20;

// A break may not split a character made of two code units or part a
// mark from the letter it belongs to.
bool MayBreakBefore(QChar c) { return !c.isLowSurrogate() && !c.isMark(); }

// The text with each run of characters between blanks as `runAs` gives it.
QString WithRuns(const QString& text, const std::function<QString(QStringView run)>& runAs) {
    QString out;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace()) continue;
        out += runAs(QStringView(text).mid(start, i - start));
        if (i < text.size()) out += text[i];
        start = i + 1;
    }
    return out;
}

// Where a run may be cut near `at` without splitting a character.
qsizetype CharacterStart(QStringView run, qsizetype at) {
    while (at > 0 && !MayBreakBefore(run[at])) --at;
    return at;
}

}  // namespace

QString BreakableText(const QString& text) {
    return WithRuns(text, [](QStringView run) {
        if (run.size() <= LongestUnbrokenRun) return run.toString();
        QString broken;
        broken.reserve(run.size() * 2);
        for (qsizetype i = 0; i < run.size(); ++i) {
            if (i > 0 && MayBreakBefore(run[i])) broken += BreakOpportunity;
            broken += run[i];
        }
        return broken;
    });
}

QString ShortenedRuns(const QString& text, int longest) {
    return WithRuns(text, [longest](QStringView run) {
        if (run.size() <= longest) return run.toString();
        const qsizetype head = CharacterStart(run, longest / 2);
        const qsizetype tail = CharacterStart(run, run.size() - longest / 2);
        return run.left(head).toString() + QChar(0x2026) + run.mid(tail).toString();
    });
}

QString WithoutBreakOpportunities(QString text) { return text.remove(BreakOpportunity); }

}  // namespace fenlor
