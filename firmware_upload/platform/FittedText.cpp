#include "platform/FittedText.h"

#include <QLabel>
#include <QRegularExpression>

namespace romsmith {

QString WrappableText(const QString& text) {
    // Runs this long may not fit the narrowest box line.
    static const QRegularExpression longRun(QStringLiteral("\\S{21,}"));
    constexpr QChar mayBreak(0x200B);
    QString wrappable;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& run : longRun.globalMatch(text)) {
        wrappable += QStringView(text).mid(copied, run.capturedStart() - copied);
        const QString characters = run.captured();
        for (qsizetype i = 0; i < characters.size(); ++i) {
            // Never between the halves of a character or before a mark.
            if (i > 0 && !characters[i].isLowSurrogate() && !characters[i].isMark()) wrappable += mayBreak;
            wrappable += characters[i];
        }
        copied = run.capturedEnd();
    }
    return wrappable + text.mid(copied);
}

void ShowFitted(QLabel* label, const QString& text) {
    // A reply's line breaks show as blanks on the label's one line.
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    const QString line = QString(text).replace(lineBreaks, QStringLiteral(" "));
    const QString shown = label->fontMetrics().elidedText(line, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    label->setToolTip(shown == line ? QString() : WrappableText(text));
}

}  // namespace romsmith
