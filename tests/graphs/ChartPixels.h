#pragma once
// What a drawn chart shows in a text's box, and how a wrapped title breaks.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "graphs/ChartCaptions.h"

#include "graphs/SessionChart.h"

namespace fenlor::test {

// The ink of a chart's limit label: light red on the first line, light blue
// on the second.
inline QColor LimitLabelInk(int line) { return ChartPaletteColour(line == 0 ? 12 : 9); }

// The pixels of `box` that are neither the back nor the ink smoothed into
// it, as "x,y" texts: anything of a line drawn under the text.
inline QStringList ForeignPixels(const QImage& image, const QRect& box, const QColor& ink, const QColor& back) {
    const int toInk[3] = {ink.red() - back.red(), ink.green() - back.green(), ink.blue() - back.blue()};
    // The channel along which the ink departs most from the back tells how
    // far a pixel is from one to the other.
    const int k = int(std::max_element(toInk, toInk + 3, [](int a, int b) { return std::abs(a) < std::abs(b); }) - toInk);
    QStringList foreign;
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int fromBack[3] = {c.red() - back.red(), c.green() - back.green(), c.blue() - back.blue()};
            const double share = std::clamp(double(fromBack[k]) / toInk[k], 0.0, 1.0);
            bool blend = true;
            for (int i = 0; i < 3; ++i) blend = blend && std::abs(fromBack[i] - share * toInk[i]) <= 24;
            if (!blend) foreign << QStringLiteral("%1,%2").arg(x).arg(y);
        }
    return foreign;
}

// The pixels of `box` in the ink itself (or nearly), the text's strokes.
inline int InkPixels(const QImage& image, const QRect& box, const QColor& ink) {
    int count = 0;
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) < 60;
        }
    return count;
}

// The chart as the screen shows it (a picture of it may hold more).
inline QImage ShownImage(const SessionChart& chart) {
    // Grabbing only paints the widget again, which changes nothing of it.
    return const_cast<SessionChart&>(chart).grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The limit labels of a chart as drawn, each with the pixels of its box
// that show something else than the label; none when each reads clearly.
inline QStringList LabelsDrawnOver(const SessionChart& chart) {
    const QImage image = ShownImage(chart);
    const QColor back = ChartPaletteColour(chart.drawnScene().background);
    QStringList faults;
    for (const ChartText& text : chart.texts()) {
        if (text.kind != ChartText::LimitLabel) continue;
        const QRect box = text.box.toAlignedRect();
        const QStringList foreign = ForeignPixels(image, box, LimitLabelInk(text.index), back);
        if (!foreign.isEmpty())
            faults << QStringLiteral("%1 in %2: %3 pixels of something else, first at %4")
                          .arg(chart.objectName(), text.text)
                          .arg(foreign.size())
                          .arg(foreign.first());
    }
    return faults;
}

// The points of a drawn chart's sets that lie off its Y axis, as texts
// naming the chart, the set and the point; none when the axis holds them all.
inline QStringList PointsOffTheAxis(const SessionChart& chart) {
    const ChartScene& scene = chart.drawnScene();
    QStringList off;
    for (const ChartSet& set : scene.sets)
        for (std::size_t k = 0; k < set.points.size(); ++k) {
            const ChartPoint& p = set.points[k];
            if (p.excluded || !std::isfinite(p.value) || (p.value >= scene.yMin && p.value <= scene.yMax)) continue;
            off << QStringLiteral("%1 %2 point %3: %4 off %5..%6")
                       .arg(chart.objectName(), set.legend)
                       .arg(k)
                       .arg(double(p.value))
                       .arg(scene.yMin)
                       .arg(scene.yMax);
        }
    return off;
}

// Whether `lines` hold `parts` in order, joined by blanks, each line a run
// of whole parts.
inline bool BrokenOnlyBetween(const QStringList& lines, const QStringList& parts) {
    qsizetype next = 0;
    for (const QString& line : lines) {
        QString built;
        while (next < parts.size() && built.size() < line.size())
            built += (built.isEmpty() ? QString() : QStringLiteral(" ")) + parts[next++];
        if (built != line) return false;
    }
    return next == parts.size();
}

// The captions of a chart's limit lines as laid out, each whole: the rows
// of a caption broken onto more than one joined by blanks.
inline QStringList CaptionsOf(const std::vector<ChartText>& texts) {
    QStringList captions;
    int last = -1;
    for (const ChartText& text : texts) {
        if (text.kind != ChartText::LimitLabel) continue;
        if (text.index == last)
            captions.last() += QLatin1Char(' ') + text.text;
        else
            captions << text.text;
        last = text.index;
    }
    return captions;
}

// Whether the stretch from `a` to `b` meets `box`, ends included.
inline bool StretchMeets(QPointF a, QPointF b, const QRectF& box) {
    // Clipped to the box's rows, the stretch spans some columns: do they
    // reach the box's?
    if (std::max(a.y(), b.y()) < box.top() || std::min(a.y(), b.y()) > box.bottom()) return false;
    if (a.y() != b.y()) {
        const auto at = [&](double y) { return a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()); };
        const double top = std::clamp(box.top(), std::min(a.y(), b.y()), std::max(a.y(), b.y()));
        const double bottom = std::clamp(box.bottom(), std::min(a.y(), b.y()), std::max(a.y(), b.y()));
        a = {at(top), top};
        b = {at(bottom), bottom};
    }
    return std::max(a.x(), b.x()) >= box.left() && std::min(a.x(), b.x()) <= box.right();
}

// What is wrong with a drawn chart's captions, one line each: a caption
// not shown whole (cut short, or missing where its line is drawn), a part of
// one past the chart's edge or over another text, and a caption whose box
// (with the back laid around it) covers a stretch of a curve or the dot of
// a point alone.
inline QStringList CaptionFaults(const SessionChart& chart) {
    const ChartScene& scene = chart.drawnScene();
    const ChartLayout layout = chart.layout();
    const std::vector<ChartText> texts = layout.texts();
    QStringList faults;
    QStringList expected;
    for (const ChartLimitLine& line : scene.limits)
        if (line.shown && line.value >= layout.yMin() && line.value <= layout.yMax()) expected << line.label;
    if (CaptionsOf(texts) != expected)
        faults << QStringLiteral("%1 shows %2 for %3")
                      .arg(chart.objectName(), CaptionsOf(texts).join(" | "), expected.join(" | "));
    const QRectF edge(QPointF(0, 0), QSizeF(chart.size()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const ChartText& caption = texts[i];
        if (caption.kind != ChartText::LimitLabel) continue;
        const QString name = chart.objectName() + " \"" + caption.text + "\"";
        if (!edge.contains(caption.box)) faults << name + " passes the chart's edge";
        for (std::size_t j = 0; j < texts.size(); ++j)
            if (j != i && texts[j].box.intersects(caption.box)) faults << name + " lies over \"" + texts[j].text + "\"";
        const QRectF back = caption.box.adjusted(-CaptionBack, -CaptionBack, CaptionBack, CaptionBack);
        for (const ChartSet& set : scene.sets) {
            const double half = std::max(set.width, 1) / 2.0;
            // Curves are drawn within the plot only.
            const QRectF reached = back.adjusted(-half, -half, half, half).intersected(layout.plot());
            if (reached.isEmpty()) continue;
            std::optional<QPointF> last;
            for (const ChartPoint& p : set.points) {
                if (p.excluded || !std::isfinite(p.value)) {
                    last.reset();
                    continue;
                }
                const QPointF at(layout.deviceX(p.x), layout.deviceY(p.value));
                if (StretchMeets(last.value_or(at), at, reached)) {
                    faults << name + " covers " + set.legend + " at point " + QString::number(p.x);
                    break;
                }
                last = at;
            }
        }
    }
    faults << LabelsDrawnOver(chart);
    return faults;
}

// Whether `lines` show `text` whole and in order: each line a run of it,
// only blanks left out between them.
inline bool ShowsWhole(const QStringList& lines, const QString& text) {
    qsizetype at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && text[at] == QLatin1Char(' ')) ++at;
    };
    for (const QString& line : lines) {
        skipBlanks();
        if (line.isEmpty() || text.mid(at, line.size()) != line) return false;
        at += line.size();
    }
    skipBlanks();
    return at == text.size();
}

// The texts of a kind as laid out, in order.
inline QStringList TextsOf(const std::vector<ChartText>& texts, ChartText::Kind kind) {
    QStringList found;
    for (const ChartText& text : texts)
        if (text.kind == kind) found << text.text;
    return found;
}

// The lines of a chart's title as laid out.
inline QStringList TitleLinesOf(const std::vector<ChartText>& texts) {
    QStringList lines;
    for (const ChartText& text : texts)
        if (text.kind == ChartText::Title) lines << text.text;
    return lines;
}

}  // namespace fenlor::test
