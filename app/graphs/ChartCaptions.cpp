#include "graphs/ChartCaptions.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <map>

namespace fenlor {

namespace {

// Between a caption and its line, and between a caption and the ends of the
// room it stands in.
constexpr double Gap = 4;
// A pixel more than the ink and the back reach, for the rounding of both to
// whole pixels.
constexpr double Clearance = 1;
// Between two boxes, each with its back laid around it.
constexpr double Apart = 2 * CaptionBack + Clearance;

// A run of rows a block may start at, or that one blocks.
struct Span {
    double from, to;
};

// What is left of `from`..`to` once `blocked` (ends included) is taken out,
// in order.
std::vector<Span> FreeSpans(double from, double to, std::vector<Span> blocked) {
    std::sort(blocked.begin(), blocked.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    std::vector<Span> free;
    double next = from;
    for (const Span& span : blocked) {
        if (next > to || span.from > to) break;
        if (span.from > next) free.push_back({next, std::nextafter(span.from, from)});
        next = std::max(next, std::nextafter(span.to, to + 1));
    }
    if (next <= to) free.push_back({next, to});
    return free;
}

// The words of a caption put greedily on lines no wider than `width`.
QStringList FilledLines(const QStringList& words, const QFontMetricsF& metrics, double width) {
    QStringList lines;
    QString line;
    for (const QString& word : words) {
        const QString longer = line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) <= width) {
            line = longer;
            continue;
        }
        if (!line.isEmpty()) lines << line;
        line = word;
    }
    lines << line;
    return lines;
}

double WidestLine(const QStringList& lines, const QFontMetricsF& metrics) {
    double widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

}  // namespace

std::vector<CaptionForm> CaptionForms(const QString& caption, const QFontMetricsF& metrics, double widest) {
    QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return {{{caption}, metrics.horizontalAdvance(caption)}};
    double widestWord = 0;
    for (QString& word : words) {
        word = metrics.elidedText(word, Qt::ElideRight, widest);
        widestWord = std::max(widestWord, metrics.horizontalAdvance(word));
    }
    // Each run of words is a line some form may have: filled to the width
    // of each run in turn, the words give every form worth having; of those
    // of a number of lines, the narrowest.
    std::map<qsizetype, CaptionForm> byLines;
    for (qsizetype first = 0; first < words.size(); ++first)
        for (qsizetype count = 1; first + count <= words.size(); ++count) {
            const double width = metrics.horizontalAdvance(words.mid(first, count).join(QLatin1Char(' ')));
            if (width < widestWord) continue;
            const QStringList lines = FilledLines(words, metrics, width);
            const CaptionForm form{lines, WidestLine(lines, metrics)};
            auto [at, added] = byLines.try_emplace(lines.size(), form);
            if (!added && form.width < at->second.width) at->second = form;
        }
    std::vector<CaptionForm> forms;
    for (auto& [count, form] : byLines) forms.push_back(std::move(form));
    return forms;
}

const CaptionForm& NarrowestFormWithin(const std::vector<CaptionForm>& forms, double width) {
    for (const CaptionForm& form : forms)
        if (form.width <= width) return form;
    return *std::min_element(forms.begin(), forms.end(),
                             [](const CaptionForm& a, const CaptionForm& b) { return a.width < b.width; });
}

PlotInk::PlotInk(const QRectF& plot)
    : plot_(plot), columns_(std::max(int(std::ceil(plot.width())) + 1, 1)) {}

void PlotInk::addStretch(int line, QPointF a, QPointF b, double reach) {
    if (line >= int(lines_.size())) lines_.resize(std::size_t(line) + 1, std::vector<Rows>(std::size_t(columns_)));
    std::vector<Rows>& rows = lines_[std::size_t(line)];
    if (a.x() > b.x()) std::swap(a, b);
    const int first = std::max(columnAt(a.x() - reach), 0), last = std::min(columnAt(b.x() + reach), columns_ - 1);
    const double slope = b.x() > a.x() ? (b.y() - a.y()) / (b.x() - a.x()) : 0;
    for (int column = first; column <= last; ++column) {
        // The part of the stretch whose ink reaches into the column.
        const double left = plot_.left() + column - reach, right = plot_.left() + column + 1 + reach;
        double y1 = a.y(), y2 = b.y();
        if (b.x() > a.x()) {
            y1 = a.y() + slope * (std::clamp(left, a.x(), b.x()) - a.x());
            y2 = a.y() + slope * (std::clamp(right, a.x(), b.x()) - a.x());
        }
        Rows& inked = rows[std::size_t(column)];
        const double top = std::min(y1, y2) - reach, bottom = std::max(y1, y2) + reach;
        const bool empty = inked.top > inked.bottom;
        inked.top = empty ? top : std::min(inked.top, top);
        inked.bottom = empty ? bottom : std::max(inked.bottom, bottom);
    }
}

std::vector<bool> PlotInk::columnsInkedBetween(double top, double bottom) const {
    std::vector<bool> inked(std::size_t(columns_), false);
    for (const std::vector<Rows>& rows : lines_)
        for (std::size_t column = 0; column < rows.size(); ++column)
            inked[column] = inked[column] || (rows[column].top <= rows[column].bottom &&
                                              rows[column].top <= bottom && rows[column].bottom >= top);
    return inked;
}

CaptionPlacer::CaptionPlacer(const PlotInk& ink, const QRectF& beside, double lineHeight, std::vector<QRectF> taken)
    : ink_(ink), plot_(ink.plot()), beside_(beside), line_(lineHeight), taken_(std::move(taken)) {}

std::optional<QRectF> CaptionPlacer::alongLine(double at, const CaptionForm& form) const {
    const double w = form.width, h = blockHeight(form);
    const double from = plot_.left() + Gap, to = plot_.right() - Gap - w;
    if (from > to) return std::nullopt;
    // A block stands clear where no column its back reaches into holds ink
    // or another caption's block.
    constexpr double Margin = CaptionBack + Clearance;
    struct Row {
        double top;
        std::vector<int> inkedBefore;  // the inked columns left of each column
    };
    std::vector<Row> rows;
    for (const double top : {at - Gap - h, at + Gap}) {
        // With its back, the block stays off the plot's frame.
        if (top - Margin < plot_.top() || top + h + Margin > plot_.bottom()) continue;
        std::vector<bool> inked = ink_.columnsInkedBetween(top - Margin, top + h + Margin);
        for (const QRectF& box : taken_) {
            if (box.top() - Apart >= top + h || box.bottom() + Apart <= top) continue;
            const int first = std::max(ink_.columnAt(box.left() - Apart), 0);
            const int last = std::min(ink_.columnAt(box.right() + Apart), int(inked.size()) - 1);
            for (int column = first; column <= last; ++column) inked[std::size_t(column)] = true;
        }
        Row row{top, std::vector<int>(inked.size() + 1, 0)};
        for (std::size_t column = 0; column < inked.size(); ++column)
            row.inkedBefore[column + 1] = row.inkedBefore[column] + inked[column];
        rows.push_back(std::move(row));
    }
    const auto clear = [&](const Row& row, double x) {
        const int last = int(row.inkedBefore.size()) - 2;
        const int first = std::clamp(ink_.columnAt(x - Margin), 0, last);
        const int end = std::clamp(ink_.columnAt(x + w + Margin), 0, last);
        return row.inkedBefore[std::size_t(end) + 1] == row.inkedBefore[std::size_t(first)];
    };
    for (const double x : {from, to, (from + to) / 2})
        for (const Row& row : rows)
            if (clear(row, x)) return QRectF(x, row.top, w, h);
    for (const Row& row : rows)
        for (double x = from; x <= to; ++x)
            if (clear(row, x)) return QRectF(x, row.top, w, h);
    return std::nullopt;
}

std::optional<QRectF> CaptionPlacer::besideLine(double at, const CaptionForm& form) const {
    const double w = form.width, h = blockHeight(form);
    const double left = beside_.left();
    if (left + w > beside_.right()) return std::nullopt;
    std::vector<Span> blocked;
    for (const QRectF& box : taken_)
        if (box.left() - Apart < left + w && box.right() + Apart > left)
            blocked.push_back({box.top() - Apart - h, box.bottom() + Apart});
    const std::vector<Span> free = FreeSpans(beside_.top(), beside_.bottom() - h, std::move(blocked));
    if (free.empty()) return std::nullopt;
    // Level with the line, or as near to that as the room allows.
    const double wanted = at - h / 2;
    double best = free.front().from;
    for (const Span& span : free) {
        const double nearest = std::clamp(wanted, span.from, span.to);
        if (std::fabs(nearest - wanted) < std::fabs(best - wanted)) best = nearest;
    }
    return QRectF(left, best, w, h);
}

QRectF CaptionPlacer::besideLineAnyway(double at, const CaptionForm& form) const {
    const double h = blockHeight(form);
    const double top = std::max(std::min(at - h / 2, beside_.bottom() - h), beside_.top());
    return QRectF(beside_.left(), top, form.width, h);
}

}  // namespace fenlor
