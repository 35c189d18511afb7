#pragma once
// Whether a data table was built and its page reached the grid.
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "WorkDone.h"
#include "platform/MSFlexGrid.h"
#include "views/frmVexaLiteDtable.h"

// What every row of a page is to show besides its point's number: a text in
// each column the grid shows (wider than a pixel: the run time, the time,
// the readings), but in those of `blank`, whose mark only some points have;
// and in each column of `fixed`, the text the session's records give it at
// every point.
struct PageCells {
    std::vector<int> blank;
    std::vector<std::pair<int, QString>> fixed;
};

// Whether a page reached the grid: each of its `rows` rows numbered with its
// point (counted on from `first`) and showing the point's cells as `cells`
// says. A page without its point cells, or with another point's, fails.
inline bool TablePageFilled(benchmark::State& state, const fenlor::MSFlexGrid& grid, int first, int rows,
                            const PageCells& cells = {}) {
    const auto mayBeBlank = [&cells](int col) {
        return std::find(cells.blank.begin(), cells.blank.end(), col) != cells.blank.end();
    };
    // What grid row `row` lacks, if anything.
    const auto lacking = [&](int row) -> QString {
        const int point = first + row;
        const QString number = grid.TextMatrix(row, 0);
        if (number != QString::number(point)) return QStringLiteral("point \"%1\", not %2").arg(number).arg(point);
        for (int col = 1; col < grid.Cols(); ++col)
            if (grid.ColWidth(col) >= 15 && !mayBeBlank(col) && grid.TextMatrix(row, col).trimmed().isEmpty())
                return QStringLiteral("no text in column %1 at point %2").arg(col).arg(point);
        for (const auto& [col, text] : cells.fixed)
            if (grid.TextMatrix(row, col) != text)
                return QStringLiteral("\"%1\" in column %2 at point %3, not \"%4\"")
                    .arg(grid.TextMatrix(row, col))
                    .arg(col)
                    .arg(point)
                    .arg(text);
        return {};
    };
    QString missing;
    for (int row = 1; row <= rows && missing.isEmpty(); ++row) missing = lacking(row);
    return WorkDone(state, missing.isEmpty(), QStringLiteral("the page's grid shows %1").arg(missing));
}

// Whether the table model was built for `points` points (counted from 1):
// every point has its run time and a text in each of `readingSlots` (a
// reading, an alarm's text or "N/A"), and the slots of `everyPoint` hold
// their text at every point. A model without its point cells fails.
inline bool TableModelBuilt(benchmark::State& state, int points, std::initializer_list<int> readingSlots,
                            std::initializer_list<std::pair<int, QString>> everyPoint = {}) {
    using namespace fenlor;
    // What the model lacks at `point`, if anything.
    const auto lacking = [&](std::size_t point) -> QString {
        if (TableRuntimes.size() <= point || TableRuntimes[point].trimmed().isEmpty())
            return QStringLiteral("no run time at point %1").arg(point);
        for (const int slot : readingSlots) {
            const std::vector<TableCell>& cells = TableColumnCells[std::size_t(slot)];
            if (cells.size() <= point || cells[point].Text.trimmed().isEmpty())
                return QStringLiteral("no text in slot %1 at point %2").arg(slot).arg(point);
        }
        for (const auto& [slot, text] : everyPoint) {
            const std::vector<TableCell>& cells = TableColumnCells[std::size_t(slot)];
            const QString found = cells.size() > point ? cells[point].Text : QString();
            if (found != text)
                return QStringLiteral("\"%1\" in slot %2 at point %3, not \"%4\"")
                    .arg(found)
                    .arg(slot)
                    .arg(point)
                    .arg(text);
        }
        return {};
    };
    QString missing;
    for (std::size_t point = 1; point <= std::size_t(points) && missing.isEmpty(); ++point) missing = lacking(point);
    return WorkDone(state, missing.isEmpty(), QStringLiteral("the table model holds %1").arg(missing));
}
