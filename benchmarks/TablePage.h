#pragma once
// Whether a data table was built and its page reached the grid.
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

// Whether the table model was built for `points` points: the last one (the
// model counts from 1) has its run time.
inline bool TableModelBuilt(benchmark::State& state, int points) {
    using fenlor::TableRuntimes;
    const bool built = qsizetype(TableRuntimes.size()) > points && !TableRuntimes[std::size_t(points)].trimmed().isEmpty();
    return WorkDone(state, built, QStringLiteral("the table model holds no run time for point %1").arg(points));
}
