#include "graphs/SessionChart.h"

#include <QApplication>

#include <QBuffer>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

#include "graphs/ChartCaptions.h"
#include "graphs/WmfWriter.h"
#include "platform/Format.h"
#include "platform/Printers.h"
#include "platform/SafeFile.h"

namespace fenlor {

namespace {

constexpr double TickLength = 4;
constexpr double Gap = 4;
constexpr double LegendSample = 24;
// Markers are drawn on a line only where its points lie this far apart.
constexpr double MarkerSpacing = 8;
constexpr double MarkerSize = 5;
// Device coordinates are kept this far around the plot, so values far off
// the axis never overflow the rasteriser.
constexpr double FarOff = 1e5;

// Makes lo..hi a usable range: min..min+1 when empty, reversed or not finite.
void MakeSane(double& lo, double& hi) {
    if (std::isfinite(lo) && std::isfinite(hi) && lo < hi) return;
    if (!std::isfinite(lo)) lo = 0;
    hi = lo + 1;
}

QStringList TitleLines(const QString& title) {
    return title.isEmpty() ? QStringList() : title.split(QLatin1Char('\n'));
}

// The step between labelled ticks: the least that keeps labels `need`
// apart when ticks stand `spacing` apart.
int LabelStep(double spacing, double need, int ticks) {
    for (int step = 1; step <= ticks; ++step)
        if (spacing * step >= need) return step;
    return ticks + 1;  // the first label alone
}

// The words of a title line: its parts between blanks, a title phrase that
// stands whole in the line counting as one word.
QStringList TitleWords(const QString& line, const QStringList& phrases) {
    std::vector<bool> inPhrase(std::size_t(line.size()), false);
    for (const QString& phrase : phrases) {
        if (phrase.isEmpty()) continue;
        for (qsizetype at = line.indexOf(phrase); at >= 0; at = line.indexOf(phrase, at + phrase.size()))
            std::fill_n(inPhrase.begin() + at, phrase.size(), true);
    }
    QStringList words;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && (line[i] != QLatin1Char(' ') || inPhrase[std::size_t(i)])) continue;
        words << line.mid(start, i - start);
        start = i + 1;
    }
    return words;
}

// Fills lines of a width word by word. A word that fits no line breaks at
// its own blanks (a phrase wider than the chart); one without blanks runs
// on over as many lines as it needs, so that no character is lost.
class LineFiller {
public:
    LineFiller(const QFontMetricsF& metrics, double width) : metrics_(metrics), width_(width) {}

    void add(const QString& word) {
        if (open_ && fits(line_ + QLatin1Char(' ') + word)) {
            line_ += QLatin1Char(' ') + word;
            return;
        }
        endLine();
        if (!fits(word) && word.contains(QLatin1Char(' '))) {
            for (const QString& part : word.split(QLatin1Char(' '))) add(part);
            return;
        }
        QString rest = word;
        while (!fits(rest)) {
            qsizetype head = 1;
            while (head < rest.size() && fits(rest.left(head + 1))) ++head;
            lines_ << rest.left(head);
            rest.remove(0, head);
            if (rest.isEmpty()) return;
        }
        line_ = rest;
        open_ = true;
    }
    void endLine() {
        if (open_) lines_ << metrics_.elidedText(line_, Qt::ElideRight, width_);
        open_ = false;
    }
    const QStringList& lines() const { return lines_; }

private:
    bool fits(const QString& text) const { return metrics_.horizontalAdvance(text) <= width_; }

    const QFontMetricsF& metrics_;
    double width_;
    QStringList lines_;
    QString line_;
    bool open_ = false;
};

// The lines of a title as they fit `width`: each given line wraps at its
// spaces, never inside one of `phrases` that fits the width.
QStringList WrappedLines(const QString& title, const QStringList& phrases, const QFontMetricsF& metrics, double width) {
    LineFiller filler(metrics, width);
    for (const QString& given : TitleLines(title)) {
        for (const QString& word : TitleWords(given, phrases)) filler.add(word);
        filler.endLine();
    }
    return filler.lines();
}

}  // namespace

QStringList ChartTextLines(const QString& text, const QFontMetricsF& metrics, double width) {
    return WrappedLines(text, {}, metrics, width);
}

namespace {

double WidestText(const QFontMetricsF& metrics, const QStringList& texts) {
    double widest = 0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

QStringList LegendTexts(const ChartScene& scene) {
    QStringList texts;
    for (const ChartSet& set : scene.sets) texts << set.legend;
    return texts;
}

QStringList YLabelTexts(const ChartScene& scene) {
    double lo = scene.yMin, hi = scene.yMax;
    MakeSane(lo, hi);
    QStringList texts;
    const int count = std::max(scene.yTicks, 1);
    for (int k = 0; k <= count; ++k) texts << ChartNumberText(lo + (hi - lo) * k / count);
    return texts;
}

Qt::PenStyle GridPenStyle(int style) {
    static constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                              Qt::DashDotDotLine};
    return style >= 0 && style < int(std::size(styles)) ? styles[style] : Qt::SolidLine;
}

// In monochrome the sets differ by their line patterns.
Qt::PenStyle MonochromeSetStyle(int set) { return GridPenStyle(set % 5); }

QColor Shown(const QColor& colour, bool monochrome) {
    if (!monochrome) return colour;
    const int grey = qGray(colour.rgb());
    return QColor(grey, grey, grey);
}

QColor SetColour(const ChartSet& set, bool monochrome) {
    return monochrome ? QColor(Qt::black) : ChartPaletteColour(set.colour);
}

QColor LimitColour(int line, bool monochrome) {
    return monochrome ? QColor(Qt::black) : ChartPaletteColour(line == 0 ? 12 : 9);
}

void DrawMarker(QPainter& painter, const QPointF& at, int style) {
    const double r = MarkerSize / 2;
    const QRectF box(at.x() - r, at.y() - r, MarkerSize, MarkerSize);
    switch (style % 6) {
    case 1:
        painter.drawLine(QPointF(at.x() - r, at.y()), QPointF(at.x() + r, at.y()));
        painter.drawLine(QPointF(at.x(), at.y() - r), QPointF(at.x(), at.y() + r));
        break;
    case 2:
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.bottomLeft(), box.topRight());
        break;
    case 3: painter.drawEllipse(box); break;
    case 4: painter.drawRect(box); break;
    case 5: {
        const QPointF diamond[] = {{at.x(), at.y() - r}, {at.x() + r, at.y()}, {at.x(), at.y() + r}, {at.x() - r, at.y()}};
        painter.drawPolygon(diamond, 4);
        break;
    }
    default: {
        const QPointF triangle[] = {{at.x(), at.y() - r}, {at.x() + r, at.y() + r}, {at.x() - r, at.y() + r}};
        painter.drawPolygon(triangle, 3);
        break;
    }
    }
}

// Collects a run of line points for drawing, keeping of the points that
// fall into one pixel column only those that shape the line there: the
// first, the lowest, the highest and the last. A long session then costs
// about as much to draw as the width of the chart, and looks the same.
class ColumnThinner {
public:
    explicit ColumnThinner(QPolygonF& run) : run_(run) {}

    void add(const QPointF& p) {
        const double column = std::floor(p.x());
        if (count_ > 0 && column != column_) flush();
        if (count_ == 0) {
            column_ = column;
            first_ = low_ = high_ = last_ = {p, 0};
        } else {
            if (p.y() < low_.point.y()) low_ = {p, count_};
            if (p.y() > high_.point.y()) high_ = {p, count_};
            last_ = {p, count_};
        }
        ++count_;
    }

    void flush() {
        if (count_ == 0) return;
        run_ << first_.point;
        const bool lowFirst = low_.order <= high_.order;
        for (const Kept& kept : {lowFirst ? low_ : high_, lowFirst ? high_ : low_, last_})
            if (kept.order != 0 && run_.last() != kept.point) run_ << kept.point;
        count_ = 0;
    }

private:
    struct Kept {
        QPointF point;
        int order = 0;
    };
    QPolygonF& run_;
    double column_ = 0;
    int count_ = 0;
    Kept first_, low_, high_, last_;
};

QPen SetPen(const ChartSet& set, int index, bool monochrome) {
    QPen pen(SetColour(set, monochrome), std::max(set.width, 1));
    pen.setStyle(monochrome ? MonochromeSetStyle(index) : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::BevelJoin);
    return pen;
}

// Qt draws a line one device pixel wide pixel by pixel, in time with its
// length. A wider one it fills as an outline, one polygon for a whole
// polyline, in time with the square of the edges crossing a pixel row: a
// noisy run, each of whose stretches spans the plot, took seconds. Such a
// line is drawn as short polylines, each beginning with the last stretch of
// the one before, so that every join is drawn, and going on with the pen's
// pattern where the one before left it: the pixels of one polyline, in time
// with the run's length.
constexpr int PieceStretches = 8;

bool FilledAsOutline(const QPainter& painter) {
    const QTransform& device = painter.deviceTransform();
    return painter.pen().widthF() * std::sqrt(std::fabs(device.determinant())) > 1;
}

void DrawRun(QPainter& painter, const QPolygonF& run) {
    if (!FilledAsOutline(painter)) {
        painter.drawPolyline(run);
        return;
    }
    QPen pen = painter.pen();
    const bool patterned = pen.style() != Qt::SolidLine;
    double along = 0;  // the run's length before the piece, in pen widths as the pattern counts
    for (qsizetype first = 0;; first += PieceStretches - 1) {
        const qsizetype last = std::min<qsizetype>(first + PieceStretches, run.size() - 1);
        if (patterned) {
            pen.setDashOffset(along);
            painter.setPen(pen);
        }
        painter.drawPolyline(run.constData() + first, int(last - first + 1));
        if (last == run.size() - 1) return;
        if (patterned)
            for (qsizetype k = first; k < first + PieceStretches - 1; ++k)
                along += QLineF(run[k], run[k + 1]).length() / pen.widthF();
    }
}

bool IsPlotted(const ChartPoint& p) { return !p.excluded && std::isfinite(p.value) && std::isfinite(p.x); }

// Where a point lands, kept near the plot however far off its axis it lies.
QPointF PlotPoint(const ChartLayout& layout, const ChartPoint& p) {
    const QRectF plot = layout.plot();
    return {std::clamp(layout.deviceX(p.x), plot.left() - FarOff, plot.right() + FarOff),
            std::clamp(layout.deviceY(p.value), plot.top() - FarOff, plot.bottom() + FarOff)};
}

// Markers are drawn on a set's line only where its points stand apart.
bool MarkersDrawn(const ChartLayout& layout, const ChartSet& set) {
    return set.marker != 0 && set.points.size() >= 2 &&
           layout.plot().width() / double(set.points.size() - 1) >= MarkerSpacing;
}

// One set's line: a polyline per run of plotted points, a dot for a point
// that stands alone between excluded ones.
void DrawSet(QPainter& painter, const ChartLayout& layout, const ChartSet& set, int index, bool monochrome) {
    painter.setPen(SetPen(set, index, monochrome));
    painter.setBrush(Qt::NoBrush);
    QPolygonF run;
    ColumnThinner thinner(run);
    const auto flush = [&] {
        thinner.flush();
        if (run.size() == 1) painter.drawPoint(run.first());
        if (run.size() > 1) DrawRun(painter, run);
        run.clear();
    };
    for (const ChartPoint& p : set.points) {
        if (!IsPlotted(p)) {
            flush();
            continue;
        }
        thinner.add(PlotPoint(layout, p));
    }
    flush();

    if (!MarkersDrawn(layout, set)) return;
    QPen marker = painter.pen();
    marker.setWidth(1);
    marker.setStyle(Qt::SolidLine);
    painter.setPen(marker);
    for (const ChartPoint& p : set.points)
        if (IsPlotted(p)) DrawMarker(painter, PlotPoint(layout, p), set.marker);
}

void DrawGrid(QPainter& painter, const ChartLayout& layout, const ChartScene& scene, bool monochrome) {
    QPen pen(Shown(ChartPaletteColour(8), monochrome), 1, GridPenStyle(scene.gridLineStyle));
    painter.setPen(pen);
    const QRectF plot = layout.plot();
    if ((scene.grid == ChartGrid::YAxis || scene.grid == ChartGrid::Both) && scene.yTicks > 0)
        for (int k = 1; k < scene.yTicks; ++k) {
            const double y = layout.deviceY(layout.tickValue(k, scene.yTicks));
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
    if (scene.grid == ChartGrid::XAxis || scene.grid == ChartGrid::Both)
        for (int k = 1; k < ChartScene::LabelCount - 1; ++k) {
            const double x = layout.labelX(k);
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
}

// The pixel row nearest to a limit line's value, which it is drawn on, or
// none when that lies off the plot.
std::optional<double> LimitRow(const ChartLayout& layout, const ChartLimitLine& line) {
    if (!line.shown || !std::isfinite(line.value)) return std::nullopt;
    const double y = std::round(layout.deviceY(line.value));
    if (y < layout.plot().top() || y > layout.plot().bottom()) return std::nullopt;
    return y;
}

void DrawLimitLines(QPainter& painter, const ChartLayout& layout, const ChartScene& scene, bool monochrome) {
    const QRectF plot = layout.plot();
    for (int i = 0; i < int(scene.limits.size()); ++i) {
        const std::optional<double> y = LimitRow(layout, scene.limits[std::size_t(i)]);
        if (!y) continue;
        painter.setPen(QPen(LimitColour(i, monochrome), 1, Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), *y), QPointF(plot.right(), *y));
    }
}

// A tick across, into or out of an axis, `inward` pointing into the plot.
void DrawTick(QPainter& painter, const QPointF& at, const QPointF& inward, int style) {
    const double in = style == ChartTicks::Outside ? 0 : TickLength;
    const double out = style == ChartTicks::Inside ? 0 : TickLength;
    painter.drawLine(at - inward * out, at + inward * in);
}

void DrawAxes(QPainter& painter, const ChartLayout& layout, const ChartScene& scene, const QColor& ink) {
    const QRectF plot = layout.plot();
    painter.setPen(QPen(ink, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    if (scene.yTicks > 0)
        for (int k = 0; k <= scene.yTicks; ++k)
            DrawTick(painter, QPointF(plot.left(), layout.deviceY(layout.tickValue(k, scene.yTicks))), QPointF(1, 0),
                     scene.tickStyle);
    for (int k = 0; k < ChartScene::LabelCount; ++k)
        DrawTick(painter, QPointF(layout.labelX(k), plot.bottom()), QPointF(0, -1), scene.tickStyle);
}

// The line and marker each set shows beside its legend text.
void DrawLegendSamples(QPainter& painter, const ChartLayout& layout, const ChartScene& scene, bool monochrome) {
    for (const ChartText& text : layout.texts()) {
        if (text.kind != ChartText::Legend) continue;
        const ChartSet& shown = scene.sets[std::size_t(text.index)];
        const double y = text.box.center().y();
        const double right = text.box.left() - Gap;
        painter.setPen(SetPen(shown, text.index, monochrome));
        painter.drawLine(QPointF(right - LegendSample, y), QPointF(right, y));
        if (shown.marker != 0) {
            QPen marker = painter.pen();
            marker.setWidth(1);
            marker.setStyle(Qt::SolidLine);
            painter.setPen(marker);
            DrawMarker(painter, QPointF(right - LegendSample / 2, y), shown.marker);
        }
    }
}

}  // namespace

void DrawChartText(QPainter& painter, const ChartText& text) {
    painter.save();
    if (text.kind == ChartText::Title) {
        QFont bold = painter.font();
        bold.setBold(true);
        painter.setFont(bold);
    }
    const double ascent = painter.fontMetrics().ascent();
    const QRectF box = text.box;
    if (text.kind == ChartText::LeftTitle) {
        painter.translate(box.bottomLeft());
        painter.rotate(-90);
    } else if (text.kind == ChartText::RightTitle) {
        painter.translate(box.topRight());
        painter.rotate(90);
    } else {
        painter.translate(box.topLeft());
    }
    painter.drawText(QPointF(0, ascent), text.text);
    painter.restore();
}

namespace {

// A limit label stands on the chart's back, over any line that crosses it.
void DrawTexts(QPainter& painter, const ChartLayout& layout, bool monochrome, const QColor& ink, const QColor& back) {
    for (const ChartText& text : layout.texts()) {
        if (text.kind == ChartText::Message) continue;
        if (text.kind == ChartText::LimitLabel)
            painter.fillRect(text.box.adjusted(-CaptionBack, -CaptionBack, CaptionBack, CaptionBack), back);
        painter.setPen(text.kind == ChartText::LimitLabel ? LimitColour(text.index, monochrome) : ink);
        DrawChartText(painter, text);
    }
}

void DrawCentred(QPainter& painter, const QRectF& area, const QString& text, const QColor& ink) {
    if (text.isEmpty()) return;
    painter.setPen(ink);
    painter.drawText(area, Qt::AlignCenter, text);
}

// The painter's font, drawn alike on every device: grey smoothing only, so a
// monochrome chart holds no coloured pixel.
void UseChartFont(QPainter& painter) {
    QFont font = painter.font();
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    painter.setFont(font);
}

// What a caption must not cover: the sets' lines, with their width and
// markers, and the limit lines.
PlotInk DrawnInk(const ChartLayout& layout, const ChartScene& scene) {
    PlotInk ink(layout.plot());
    if (std::none_of(scene.limits.begin(), scene.limits.end(),
                     [&layout](const ChartLimitLine& line) { return LimitRow(layout, line).has_value(); }))
        return ink;  // no caption to place
    int line = 0;
    for (const ChartSet& set : scene.sets) {
        const double reach = std::max(set.width, 1) / 2.0 + (MarkersDrawn(layout, set) ? MarkerSize / 2 : 0);
        std::optional<QPointF> last;
        for (const ChartPoint& p : set.points) {
            if (!IsPlotted(p)) {
                last.reset();
                continue;
            }
            const QPointF at = PlotPoint(layout, p);
            ink.addStretch(line, last.value_or(at), at, reach);
            last = at;
        }
        ++line;
    }
    for (const ChartLimitLine& limit : scene.limits)
        if (const std::optional<double> y = LimitRow(layout, limit))
            ink.addStretch(line++, {layout.plot().left(), *y}, {layout.plot().right(), *y}, 0.5);
    return ink;
}

// Places a chart's texts once its plot is laid out.
struct TextPlacer {
    const ChartLayout& layout;
    const QFontMetricsF& metrics;
    QRectF area;
    double column;  // the caption column between the plot and the legends; 0 for none

    double line() const { return metrics.height(); }
    double width(const QString& text) const { return metrics.horizontalAdvance(text); }
    QRectF plot() const { return layout.plot(); }

    std::vector<ChartText> titles(const QStringList& lines, const QFontMetricsF& titleMetrics) const {
        std::vector<ChartText> texts;
        double y = area.top() + Gap;
        for (const QString& title : lines) {
            const double w = titleMetrics.horizontalAdvance(title);
            if (!title.isEmpty())
                texts.push_back({ChartText::Title, title, QRectF(area.center().x() - w / 2, y, w, titleMetrics.height())});
            y += titleMetrics.lineSpacing();
        }
        return texts;
    }

    // Every step-th tick, so that labels never touch.
    std::vector<ChartText> yLabels(const ChartScene& scene) const {
        std::vector<ChartText> texts;
        const int intervals = std::max(scene.yTicks, 1);
        const int step = LabelStep(plot().height() / intervals, line() + 1, intervals);
        for (int k = 0; k <= intervals; k += step) {
            const double value = layout.tickValue(k, intervals);
            const QString text = ChartNumberText(value);
            const double w = width(text);
            texts.push_back({ChartText::YLabel, text,
                             QRectF(plot().left() - TickLength - Gap - w, layout.deviceY(value) - line() / 2, w, line())});
        }
        return texts;
    }

    // The first, and after it every step-th that stands clear of the one before.
    std::vector<ChartText> xLabels(const ChartScene& scene, double top) const {
        std::vector<ChartText> texts;
        double widest = 0;
        for (const QString& text : scene.xLabels) widest = std::max(widest, width(text));
        const int last = ChartScene::LabelCount - 1;
        const int step = LabelStep(plot().width() / last, widest + Gap, last);
        for (int k = 0; k <= last; k += step) {
            const QString& text = scene.xLabels[std::size_t(k)];
            const double w = width(text);
            if (!text.isEmpty()) texts.push_back({ChartText::XLabel, text, QRectF(layout.labelX(k) - w / 2, top, w, line())});
        }
        return texts;
    }

    // Under the X labels, and turned beside the plot, each whole on its
    // turned lines: the left one reads up, its first line on the left, the
    // right one reads down, its first line on the right; each block is
    // centred on the plot, its lines starting level.
    std::vector<ChartText> axisTitles(const ChartScene& scene, const ChartLayout::Lines& lines,
                                      double xLabelTop) const {
        std::vector<ChartText> texts;
        if (!scene.bottomTitle.isEmpty()) {
            const QString text = metrics.elidedText(scene.bottomTitle, Qt::ElideRight, area.width() - 2 * Gap);
            const double w = width(text);
            texts.push_back({ChartText::BottomTitle, text,
                             QRectF(plot().center().x() - w / 2, xLabelTop + line() + Gap, w, line())});
        }
        const double leftStart = plot().center().y() + WidestText(metrics, lines.leftTitle) / 2;
        for (qsizetype k = 0; k < lines.leftTitle.size(); ++k) {
            const double w = width(lines.leftTitle[k]);
            texts.push_back({ChartText::LeftTitle, lines.leftTitle[k],
                             QRectF(area.left() + Gap + k * metrics.lineSpacing(), leftStart - w, line(), w)});
        }
        const double rightStart = plot().center().y() - WidestText(metrics, lines.rightTitle) / 2;
        for (qsizetype k = 0; k < lines.rightTitle.size(); ++k)
            texts.push_back({ChartText::RightTitle, lines.rightTitle[k],
                             QRectF(area.right() - Gap - line() - k * metrics.lineSpacing(), rightStart, line(),
                                    width(lines.rightTitle[k]))});
        return texts;
    }

    std::vector<ChartText> legends(const ChartScene& scene) const {
        std::vector<ChartText> texts;
        const double left = plot().right() + column + Gap * 2 + LegendSample + Gap;
        for (int i = 0; i < int(scene.sets.size()); ++i) {
            const QString& text = scene.sets[std::size_t(i)].legend;
            texts.push_back({ChartText::Legend, text,
                             QRectF(left, plot().top() + i * metrics.lineSpacing(), width(text), line()), i});
        }
        return texts;
    }

    // The room right of the plot, level with it, where a caption may stand
    // beside its line's end: in the caption column where there is one, and
    // wherever the legends and the right title leave room.
    QRectF besideThePlot() const {
        return QRectF(QPointF(plot().right() + Gap, plot().top()), QPointF(area.right() - Gap, plot().bottom()));
    }

    // What a caption beside the plot keeps clear of: the texts placed, a
    // legend with the line and marker drawn before it.
    static std::vector<QRectF> TakenBoxes(const std::vector<ChartText>& placed) {
        std::vector<QRectF> taken;
        for (const ChartText& text : placed)
            taken.push_back(text.kind == ChartText::Legend ? text.box.adjusted(-(Gap + LegendSample), 0, 0, 0)
                                                           : text.box);
        return taken;
    }

    // The caption of each limit line shown, whole, where it hides nothing
    // drawn: along its line inside the plot, else beside the plot level with
    // its line (or as near as the legends allow); on one line where it finds
    // such a place, else broken onto as few lines as find one. A caption
    // that finds no such place stands in the caption column beside the plot;
    // while the chart has none, `wanted` is set to the width it needs.
    std::vector<ChartText> limitLabels(const ChartScene& scene, const std::vector<ChartText>& placed,
                                       double& wanted) const {
        const PlotInk ink = DrawnInk(layout, scene);
        CaptionPlacer placer(ink, besideThePlot(), line(), TakenBoxes(placed));
        std::vector<ChartText> texts;
        for (int i = 0; i < int(scene.limits.size()); ++i) {
            const std::optional<double> row = LimitRow(layout, scene.limits[std::size_t(i)]);
            if (!row) continue;
            // A word is cut only where the chart itself is narrower.
            const std::vector<CaptionForm> forms =
                CaptionForms(scene.limits[std::size_t(i)].label, metrics, area.width() - 2 * Gap);
            std::optional<std::pair<QRectF, const CaptionForm*>> found;
            for (const CaptionForm& form : forms) {
                std::optional<QRectF> block = placer.alongLine(*row, form);
                if (!block) block = placer.besideLine(*row, form);
                if (!block) continue;
                found = std::pair{*block, &form};
                break;
            }
            if (!found) {
                const CaptionForm& form = NarrowestFormWithin(forms, area.width() / 4);
                if (column <= 0) {
                    wanted = std::max(wanted, form.width + Gap);
                    continue;
                }
                found = std::pair{placer.besideLineAnyway(*row, form), &form};
            }
            const auto [block, form] = *found;
            placer.take(block);
            for (qsizetype k = 0; k < form->lines.size(); ++k) {
                const QString& text = form->lines[k];
                texts.push_back({ChartText::LimitLabel, text,
                                 QRectF(block.left(), block.top() + k * line(), width(text), line()), i});
            }
        }
        return texts;
    }

    std::vector<ChartText> message(const ChartScene& scene) const {
        if (!scene.sets.empty() || scene.message.isEmpty()) return {};
        const double w = width(scene.message);
        return {{ChartText::Message, scene.message,
                 QRectF(plot().center().x() - w / 2, plot().center().y() - line() / 2, w, line())}};
    }
};

}  // namespace

QColor ChartPaletteColour(int index) {
    static const QColor palette[16] = {
        {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
        {128, 128, 0},   {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
    };
    return index >= 0 && index < 16 ? palette[index] : palette[0];
}

QString ChartNumberText(double value) {
    const double rounded = std::round(value * 100) / 100;
    return Format(rounded == 0 ? 0 : rounded, QStringLiteral("0.##"));
}

// ---- Layout -------------------------------------------------------------------------

ChartLayout::ChartLayout(const ChartScene& scene, const QRectF& area, const QFont& font, const QPaintDevice* device,
                         bool withRightTitle)
    : xMin_(scene.xMin), xMax_(scene.xMax), yMin_(scene.yMin), yMax_(scene.yMax) {
    MakeSane(xMin_, xMax_);
    MakeSane(yMin_, yMax_);
    // QFontMetricsF takes the device it measures for as a non-const pointer and only reads it.
    QPaintDevice* measured = const_cast<QPaintDevice*>(device);
    const QFontMetricsF metrics(font, measured);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF titleMetrics(bold, measured);
    Lines lines;
    lines.title = WrappedLines(scene.title, scene.titlePhrases, titleMetrics, area.width() - 2 * Gap);
    const double line = metrics.height();
    // The X labels stand below the lowest Y label, which is centred on the axis.
    const double xLabelTop = std::max(TickLength, line / 2 + 1);
    const double top = Gap + lines.title.size() * std::max(titleMetrics.lineSpacing(), metrics.lineSpacing() * 1.1) +
                       Gap + line / 2;
    const double bottom = xLabelTop + line + (scene.bottomTitle.isEmpty() ? 0 : line + Gap) + Gap;
    // The axis titles stand whole beside the plot, on as many turned lines
    // as the plot's height needs; blanks around the right one (a comment
    // padded to its length) are no text.
    const double plotHeight = area.height() - top - bottom;
    lines.leftTitle = ChartTextLines(scene.leftTitle, metrics, plotHeight);
    if (withRightTitle) lines.rightTitle = ChartTextLines(scene.rightTitle.trimmed(), metrics, plotHeight);
    // The room of a title's turned lines beside the plot, its gap included.
    const auto turnedRoom = [&metrics, line](const QStringList& turned) {
        return turned.isEmpty() ? 0.0 : (turned.size() - 1) * metrics.lineSpacing() + line + Gap;
    };
    const double firstLabel = metrics.horizontalAdvance(scene.xLabels.front()) / 2 + Gap;
    const double left = std::max(firstLabel, Gap + turnedRoom(lines.leftTitle) +
                                                 WidestText(metrics, YLabelTexts(scene)) + TickLength + Gap);
    const double lastLabel = metrics.horizontalAdvance(scene.xLabels.back()) / 2;
    double right = Gap + turnedRoom(lines.rightTitle);
    if (!scene.sets.empty()) right += Gap * 2 + LegendSample + Gap + WidestText(metrics, LegendTexts(scene));
    right = std::max(right, lastLabel + Gap);
    // Laid out again, with a column for them beside the plot, when captions
    // find no place that hides nothing.
    for (double column = 0;;) {
        plot_ = area.adjusted(left, top, -(right + column), -bottom);
        if (plot_.width() < 1 || plot_.height() < 1) plot_ = QRectF(area.center(), QSizeF(1, 1));
        texts_.clear();
        const double wanted = placeTexts(scene, area, metrics, titleMetrics, lines, plot_.bottom() + xLabelTop, column);
        if (wanted <= 0) break;
        column = wanted;
    }
}

double ChartLayout::placeTexts(const ChartScene& scene, const QRectF& area, const QFontMetricsF& metrics,
                               const QFontMetricsF& titleMetrics, const Lines& lines, double xLabelTop,
                               double column) {
    const TextPlacer placer{*this, metrics, area, column};
    const auto add = [this](const std::vector<ChartText>& texts) {
        texts_.insert(texts_.end(), texts.begin(), texts.end());
    };
    for (auto&& texts : {placer.titles(lines.title, titleMetrics), placer.yLabels(scene),
                         placer.xLabels(scene, xLabelTop), placer.axisTitles(scene, lines, xLabelTop),
                         placer.legends(scene)})
        add(texts);
    double wanted = 0;
    add(placer.limitLabels(scene, texts_, wanted));
    add(placer.message(scene));
    return wanted;
}

double ChartLayout::deviceX(double x) const { return plot_.left() + (x - xMin_) / (xMax_ - xMin_) * plot_.width(); }
double ChartLayout::deviceY(double value) const {
    return plot_.bottom() - (value - yMin_) / (yMax_ - yMin_) * plot_.height();
}
double ChartLayout::dataX(double x) const { return xMin_ + (x - plot_.left()) / plot_.width() * (xMax_ - xMin_); }
double ChartLayout::dataY(double y) const { return yMin_ + (plot_.bottom() - y) / plot_.height() * (yMax_ - yMin_); }
double ChartLayout::labelX(int k) const { return plot_.left() + plot_.width() * k / (ChartScene::LabelCount - 1); }
double ChartLayout::tickValue(int k, int ticks) const {
    return ticks > 0 ? yMin_ + (yMax_ - yMin_) * k / ticks : yMin_;
}

// ---- Painting -----------------------------------------------------------------------

void PaintChart(QPainter& painter, const QRectF& area, const ChartScene& scene, bool monochrome, bool withRightTitle) {
    painter.save();
    UseChartFont(painter);
    const QColor ink = Qt::black;
    const QColor back = Shown(ChartPaletteColour(scene.background), monochrome);
    painter.fillRect(area, back);
    const ChartLayout layout(scene, area, painter.font(), painter.device(), withRightTitle);

    if (scene.grid != ChartGrid::None) DrawGrid(painter, layout, scene, monochrome);
    painter.save();
    painter.setClipRect(layout.plot());
    DrawLimitLines(painter, layout, scene, monochrome);
    for (int i = 0; i < int(scene.sets.size()); ++i)
        DrawSet(painter, layout, scene.sets[std::size_t(i)], i, monochrome);
    painter.restore();

    DrawAxes(painter, layout, scene, ink);
    DrawLegendSamples(painter, layout, scene, monochrome);
    DrawTexts(painter, layout, monochrome, ink, back);
    if (scene.sets.empty()) DrawCentred(painter, layout.plot(), scene.message, ink);
    painter.restore();
}

// ---- The widget --------------------------------------------------------------------------

SessionChart::SessionChart(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SessionChart::draw() {
    drawn_ = scene_;
    cleared_ = false;
    update();
}

void SessionChart::clear() {
    drawn_ = ChartScene();
    drawn_.background = scene_.background;
    drawn_.message = scene_.message;
    cleared_ = true;
    update();
}

void SessionChart::paint(QPainter& painter, const QRectF& area, bool monochrome) const {
    paint(painter, area, monochrome, true);
}

void SessionChart::paint(QPainter& painter, const QRectF& area, bool monochrome, bool withRightTitle) const {
    if (!cleared_) {
        PaintChart(painter, area, drawn_, monochrome, withRightTitle);
        return;
    }
    painter.save();
    UseChartFont(painter);
    painter.fillRect(area, Shown(ChartPaletteColour(drawn_.background), monochrome));
    DrawCentred(painter, area, drawn_.message, Qt::black);
    painter.restore();
}

void SessionChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), drawn_.monochrome, !rightTitleApart_);
    if (band_.isEmpty()) return;
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(band_);
}

void SessionChart::setZoomArmed(bool armed) {
    armed_ = armed;
    setMouseTracking(armed);
    if (armed)
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
}

void SessionChart::setRightTitleApart(bool apart) {
    rightTitleApart_ = apart;
    update();
}

void SessionChart::setBand(const QRect& band) {
    band_ = band;
    update();
}

ChartLayout SessionChart::layout() const {
    QFont chartFont = font();
    chartFont.setStyleStrategy(QFont::NoSubpixelAntialias);
    return ChartLayout(drawn_, rect(), chartFont, this, !rightTitleApart_);
}

int SessionChart::pointNear(double x) const {
    if (drawn_.sets.empty() || drawn_.sets.front().points.empty()) return 0;
    const std::vector<ChartPoint>& points = drawn_.sets.front().points;
    const auto nearest = std::min_element(points.begin(), points.end(), [x](const ChartPoint& a, const ChartPoint& b) {
        return std::fabs(a.x - x) < std::fabs(b.x - x);
    });
    return int(nearest - points.begin()) + 1;
}

void SessionChart::report(void (SessionChart::*signal)(int, int, int, double), const QPoint& at) {
    if (!armed_) return;
    const ChartLayout map = layout();
    emit(this->*signal)(at.x(), at.y(), pointNear(map.dataX(at.x())), map.dataY(at.y()));
}

void SessionChart::mousePressEvent(QMouseEvent* event) { report(&SessionChart::pressed, event->position().toPoint()); }
void SessionChart::mouseMoveEvent(QMouseEvent* event) { report(&SessionChart::moved, event->position().toPoint()); }
void SessionChart::mouseReleaseEvent(QMouseEvent* event) {
    report(&SessionChart::released, event->position().toPoint());
}
void SessionChart::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

// ---- Output ------------------------------------------------------------------------------

QImage SessionChart::toImage(QSize size) const {
    if (!size.isValid() || size.isEmpty()) size = this->size();
    if (size.isEmpty()) return QImage();
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(font());
    paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), drawn_.monochrome);
    return image;
}

bool SessionChart::copyToClipboard() const {
    const QImage image = toImage();
    if (image.isNull()) return false;
    QGuiApplication::clipboard()->setImage(image);
    return true;
}

bool SessionChart::saveBitmap(const QString& path, QString* error) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(toImage())) {
        if (error) *error = writer.errorString();
        return false;
    }
    return WriteFileSafely(path, bytes, error);
}

bool SessionChart::saveMetafile(const QString& path, QString* error) const {
    const QSize size = this->size();
    const QByteArray bytes = WriteMetafile(size, [this, size](QPainter& painter) {
        painter.setFont(font());
        paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), drawn_.monochrome);
    });
    return WriteFileSafely(path, bytes, error);
}

void SessionChart::printPage(QPainter& painter, const QPrinter& printer, bool monochrome) const {
    constexpr double ScreenDotsPerInch = 96;
    const double scale = printer.resolution() / ScreenDotsPerInch;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    painter.save();
    painter.scale(scale, scale);
    // A size in pixels of the screen layout, which the scaling then enlarges.
    QFont pageFont = font();
    if (pageFont.pixelSize() <= 0)
        pageFont.setPixelSize(std::max(1, int(std::lround(pageFont.pointSizeF() * ScreenDotsPerInch / 72))));
    painter.setFont(pageFont);
    paint(painter, QRectF(0, 0, page.width() / scale, page.height() / scale), monochrome);
    painter.restore();
}

void SetGraphWindowLook(QWidget& window) {
    QFont design = window.font();
    design.setPointSizeF(7.8);
    design.setBold(true);
    window.setFont(design);
    QPalette back = window.palette();
    back.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    window.setPalette(back);
    window.setAutoFillBackground(true);
}

void SetPlainChartFont(QWidget& chart) {
    QFont plain = QApplication::font();
    plain.setBold(false);
    chart.setFont(plain);
}

bool PrintChartPages(QPrinter& printer, const std::vector<const SessionChart*>& pages, bool monochrome,
                     QString* reason) {
    const int copies = std::max(printer.copyCount(), 1);
    printer.setCopyCount(1);
    const bool printed = RunPrintJob(
        printer,
        [&](QPrinter& target) {
            return PaintPages(target, int(pages.size()), copies, [&](QPainter& painter, int page) {
                pages[std::size_t(page)]->printPage(painter, target, monochrome);
            });
        },
        reason);
    printer.setCopyCount(copies);
    return printed;
}

}  // namespace fenlor
