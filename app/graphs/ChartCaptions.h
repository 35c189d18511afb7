#pragma once
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <cmath>
#include <optional>
#include <vector>

class QFontMetricsF;

namespace fenlor {

// Where the caption of a chart's limit line may stand without hiding
// anything drawn: pure geometry, in device coordinates.

// A caption is drawn on the chart's back, which reaches this far around it.
constexpr double CaptionBack = 1;

// The ink of the lines drawn in a plot, pixel column by pixel column: for
// each line, the rows its ink covers in each column of the plot. A line
// whose ink in a column falls apart (broken by a point left out) counts as
// covering the rows between as well, which hides nothing.
class PlotInk {
public:
    explicit PlotInk(const QRectF& plot);

    // A stretch of line `line` from `a` to `b` (a dot where they agree),
    // its ink reaching `reach` around it.
    void addStretch(int line, QPointF a, QPointF b, double reach);
    // For each column of the plot, whether ink lies between rows `top` and
    // `bottom`.
    std::vector<bool> columnsInkedBetween(double top, double bottom) const;

    const QRectF& plot() const { return plot_; }
    // The column holding `x`, which may lie off the plot.
    int columnAt(double x) const { return int(std::floor(x - plot_.left())); }

private:
    struct Rows {
        double top = 1, bottom = 0;  // none while top > bottom
    };
    QRectF plot_;
    int columns_;
    std::vector<std::vector<Rows>> lines_;  // [line][column]
};

// A caption set as lines stacked in one block, left aligned.
struct CaptionForm {
    QStringList lines;
    double width = 0;  // of the widest line
};

// The ways a caption may be set: whole on one line first, then broken at
// its blanks into more and narrower lines, down to a word a line. No word is
// ever cut; a word wider than `widest` is elided to it.
std::vector<CaptionForm> CaptionForms(const QString& caption, const QFontMetricsF& metrics, double widest);

// Of `forms`, the one of fewest lines no wider than `width`; the narrowest
// when none is.
const CaptionForm& NarrowestFormWithin(const std::vector<CaptionForm>& forms, double width);

// Places the captions of one chart in turn, each clear of the ink drawn,
// of the boxes already taken (texts outside the plot, earlier captions) and,
// with the back laid around it, of the plot's frame.
class CaptionPlacer {
public:
    // `beside`: the room right of the plot where a caption may stand beside
    // its line's end; its left edge is where such a caption begins.
    CaptionPlacer(const PlotInk& ink, const QRectF& beside, double lineHeight, std::vector<QRectF> taken);

    // The block of `form` by its line on row `at` inside the plot, above or
    // below the line: at the line's left end, its right end or its middle
    // where one of these is free, else at the leftmost free place; none
    // when no place along the line is free.
    std::optional<QRectF> alongLine(double at, const CaptionForm& form) const;
    // The block of `form` right of the plot, as near to row `at` as the
    // room beside the plot leaves free; none when it has no such room.
    std::optional<QRectF> besideLine(double at, const CaptionForm& form) const;
    // Beside the plot, level with row `at` as far as the plot's height
    // allows, whatever stands there.
    QRectF besideLineAnyway(double at, const CaptionForm& form) const;

    // Marks a caption's block as taken.
    void take(const QRectF& block) { taken_.push_back(block); }

    double blockHeight(const CaptionForm& form) const { return form.lines.size() * line_; }

private:
    const PlotInk& ink_;
    QRectF plot_, beside_;
    double line_;
    std::vector<QRectF> taken_;
};

}  // namespace fenlor
