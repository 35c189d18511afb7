#pragma once
// Whether a data table was built and its page reached the grid.
#include <initializer_list>
#include <utility>

#include "WorkDone.h"
#include "platform/MSFlexGrid.h"
#include "views/frmVexaLiteDtable.h"

// Whether a page reached the grid: its last row numbered with the last point
// of the page and showing that point's run time.
inline bool TablePageFilled(benchmark::State& state, const fenlor::MSFlexGrid& grid, int first, int rows) {
    const QString number = grid.TextMatrix(rows, 0);
    const QString runtime = grid.TextMatrix(rows, 1).trimmed();
    return WorkDone(state, number == QString::number(first + rows) && !runtime.isEmpty(),
                    QStringLiteral("grid row %1 shows point \"%2\" at \"%3\", not point %4")
                        .arg(rows).arg(number, runtime).arg(first + rows));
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
