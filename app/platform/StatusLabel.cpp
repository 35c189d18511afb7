#include "platform/StatusLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

#include "platform/LongText.h"

namespace fenlor {

namespace {

// The width a status line asks for whatever it shows: the layout around it
// decides how wide it is.
constexpr int RequestedCharacters = 20;

}  // namespace

StatusLabel::StatusLabel(QWidget* parent, int lines) : QLabel(parent), lines_(qMax(1, lines)) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Where the lines are drawn: inside the frame and margin, and half an "x"
// further in on both sides when framed, as a label keeps its text off its
// frame.
QRect StatusLabel::TextRoom() const {
    const int indent = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    return contentsRect().adjusted(margin() + indent, margin(), -margin() - indent, -margin());
}

// The text's own line breaks are kept where the label has lines for them;
// a one-line label shows them as blanks.
QString StatusLabel::FlowingText() const {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QString text = this->text();
    return text.replace(breaks, lines_ > 1 ? QString(QChar::LineSeparator) : QStringLiteral(" "));
}

// A run too long for a line (a command's hex) fills the line it starts on
// and goes on in the next, as in a message box.
StatusLabel::Shown StatusLabel::ShownText() const {
    const QString text = BreakableText(FlowingText());
    const int width = qMax(1, TextRoom().width());
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    Shown shown;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown.lines.size() == lines_ - 1) {
            // The last line the label has takes the rest, elided.
            QString rest = WithoutBreakOpportunities(text.mid(line.textStart()));
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            const QString elided = fontMetrics().elidedText(rest, Qt::ElideRight, width);
            shown.whole = elided == rest;
            shown.lines << elided;
            break;
        }
        QString part = WithoutBreakOpportunities(text.mid(line.textStart(), line.textLength()));
        if (part.endsWith(QChar::LineSeparator)) part.chop(1);
        shown.lines << part;
    }
    layout.endLayout();
    return shown;
}

QString StatusLabel::ToolTipText() const { return ShownText().whole ? toolTip() : BreakableText(text()); }

QSize StatusLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = qMax(metrics.height(), metrics.lineSpacing());
    const int indent = frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const QMargins around = contentsMargins();
    const int border = 2 * (frameWidth() + margin());
    return QSize(RequestedCharacters * metrics.averageCharWidth() + 2 * indent + border + around.left() + around.right(),
                 lines_ * lineHeight + border + around.top() + around.bottom());
}

QSize StatusLabel::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void StatusLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = TextRoom();
    const QStringList lines = ShownText().lines;
    const int lineHeight = fontMetrics().lineSpacing();
    const int height = int(lines.size()) * lineHeight;
    int top = room.top() + (room.height() - height) / 2;
    if (alignment() & Qt::AlignTop) top = room.top();
    if (alignment() & Qt::AlignBottom) top = room.bottom() + 1 - height;
    const int across = int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    for (const QString& line : lines) {
        style()->drawItemText(&painter, QRect(room.left(), top, room.width(), lineHeight), across, palette(),
                              isEnabled(), line, foregroundRole());
        top += lineHeight;
    }
}

bool StatusLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ToolTipText(), this);
        return true;
    }
    return QLabel::event(event);
}

}  // namespace fenlor
