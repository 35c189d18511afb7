#pragma once
// What a drawn chart shows in a text's box, and how a wrapped title breaks.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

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

// The limit labels of a chart as drawn, each with the pixels of its box
// that show something else than the label; none when each reads clearly.
inline QStringList LabelsDrawnOver(const SessionChart& chart) {
    const QImage image = chart.toImage();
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

// The lines of a chart's title as laid out.
inline QStringList TitleLinesOf(const std::vector<ChartText>& texts) {
    QStringList lines;
    for (const ChartText& text : texts)
        if (text.kind == ChartText::Title) lines << text.text;
    return lines;
}

}  // namespace fenlor::test
