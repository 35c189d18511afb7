#include "graphs/GraphCommentColumn.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace fenlor {

namespace {

// Around the lines, as around a chart's texts.
constexpr double Gap = 4;
// The back of the graphs beside it.
constexpr int ChartBack = 15;

}  // namespace

GraphCommentColumn::GraphCommentColumn(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The font of the graphs' own texts, drawn alike on every device.
    SetPlainChartFont(*this);
    QFont drawn = font();
    drawn.setStyleStrategy(QFont::NoSubpixelAntialias);
    setFont(drawn);
}

void GraphCommentColumn::setComment(const QString& comment) {
    comment_ = comment.trimmed();
    update();
}

QStringList GraphCommentColumn::lines(double height) const {
    // Before the window is laid out it has no height to break the lines to.
    if (height <= 2 * Gap) return {};
    return ChartTextLines(comment_, QFontMetricsF(font(), this), height - 2 * Gap);
}

int GraphCommentColumn::widthFor(int height) const {
    const QStringList shown = lines(height);
    if (shown.isEmpty()) return 0;
    const QFontMetricsF metrics(font(), this);
    return int(std::ceil(Gap + (shown.size() - 1) * metrics.lineSpacing() + metrics.height() + Gap));
}

std::vector<ChartText> GraphCommentColumn::texts() const {
    const QFontMetricsF metrics(font(), this);
    const QStringList shown = lines(height());
    double longest = 0;
    for (const QString& line : shown) longest = std::max(longest, metrics.horizontalAdvance(line));
    const double top = std::max(Gap, (height() - longest) / 2);
    std::vector<ChartText> texts;
    for (qsizetype k = 0; k < shown.size(); ++k)
        texts.push_back({ChartText::RightTitle, shown[k],
                         QRectF(width() - Gap - metrics.height() - k * metrics.lineSpacing(), top, metrics.height(),
                                metrics.horizontalAdvance(shown[k]))});
    return texts;
}

void GraphCommentColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ChartPaletteColour(ChartBack));
    painter.setPen(Qt::black);
    for (const ChartText& text : texts()) DrawChartText(painter, text);
}

}  // namespace fenlor
