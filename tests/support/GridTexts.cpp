/*
 * Measures a table view's texts and columns against the space the view gives them, and returns one
 * readable fault line for each misfit. TextsNotOnOneLine walks each shown column. It checks the
 * heading against the column width less the header margins, and each shown cell against that width
 * less the grid line and the cell margins. It then checks the row headings against the vertical
 * header's width. ColumnsOutOfView compares each shown column's span in the viewport with the
 * viewport's width. Both give an empty list when the view has no model.
 */
#include "support/GridTexts.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

namespace fenlor::test {

namespace {

// A cell's or heading's font: the view's, with what the item sets of its own.
QFont OwnFont(const QVariant& own, const QFont& base) {
    // resolve() takes the item's own font attributes and fills every attribute the item leaves
    // unset from the base font. A missing or non-font value gives the base font unchanged.
    return own.isValid() && own.canConvert<QFont>() ? qvariant_cast<QFont>(own).resolve(base) : base;
}

QString Name(const QTableView& grid) { return grid.objectName().isEmpty() ? QStringLiteral("grid") : grid.objectName(); }

}  // namespace

QStringList TextsNotOnOneLine(const QTableView& grid) {
    QStringList faults;
    const QAbstractItemModel* model = grid.model();
    // A grid without a model has nothing to measure, so it yields no faults.
    if (!model) return faults;
    const QStyle* style = grid.style();
    const QHeaderView* top = grid.horizontalHeader();
    // A cell draws its text inside the grid line and the style's margin on
    // each side; a heading inside the header's margins.
    const int cellMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    const int headingMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, top);
    // Empty texts are skipped. The fractional width is compared with whole pixels, so 92.4 px
    // needed against a room of 92 is a fault.
    const auto check = [&](const QString& where, const QString& text, const QFont& font, int room) {
        if (text.isEmpty()) return;
        const qreal need = QFontMetricsF(font, &grid).horizontalAdvance(text);
        if (need > room)
            faults << QStringLiteral("%1 %2: \"%3\" needs %4 px on one line, has %5")
                          .arg(Name(grid), where, text)
                          .arg(need, 0, 'f', 2)
                          .arg(room);
    };
    for (int col = 0; col < model->columnCount(); ++col) {
        // Hidden or zero-width columns show nothing to the user.
        if (grid.isColumnHidden(col) || grid.columnWidth(col) <= 0) continue;
        const int width = grid.columnWidth(col);
        // A heading is only checked while the horizontal header is shown.
        if (!top->isHidden())
            check(QStringLiteral("heading of column %1").arg(col), model->headerData(col, Qt::Horizontal).toString(),
                  OwnFont(model->headerData(col, Qt::Horizontal, Qt::FontRole), top->font()), width - 2 * headingMargin);
        // For example, a 100 px column with the grid shown and a focus-frame margin of 2
        // (cellMargin 3) leaves 100 - 1 - 6 = 93 px.
        const int room = width - (grid.showGrid() ? 1 : 0) - 2 * cellMargin;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (grid.isRowHidden(row)) continue;
            const QModelIndex cell = model->index(row, col);
            check(QStringLiteral("row %1, column %2").arg(row + 1).arg(col), cell.data().toString(),
                  OwnFont(cell.data(Qt::FontRole), grid.font()), room);
        }
    }
    const QHeaderView* side = grid.verticalHeader();
    // A hidden vertical header ends the check with the cell faults alone.
    if (side->isHidden()) return faults;
    for (int row = 0; row < model->rowCount(); ++row)
        if (!grid.isRowHidden(row))
            check(QStringLiteral("heading of row %1").arg(row + 1), model->headerData(row, Qt::Vertical).toString(),
                  OwnFont(model->headerData(row, Qt::Vertical, Qt::FontRole), side->font()),
                  side->width() - 2 * headingMargin);
    return faults;
}

QStringList ColumnsOutOfView(const QTableView& grid) {
    QStringList faults;
    const QAbstractItemModel* model = grid.model();
    if (!model) return faults;
    // The viewport excludes the vertical header and any scroll bar, so positions are measured from
    // its left edge.
    const int view = grid.viewport()->width();
    for (int col = 0; col < model->columnCount(); ++col) {
        if (grid.isColumnHidden(col) || grid.columnWidth(col) <= 0) continue;
        // The position is negative for a column scrolled off to the left. For example, left -20
        // with width 80 gives -20 to 60, which is a fault.
        const int left = grid.columnViewportPosition(col);
        const int right = left + grid.columnWidth(col);
        if (left < 0 || right > view)
            faults << QStringLiteral("%1 column %2 \"%3\" stands at %4 to %5 px, the view shows 0 to %6")
                          .arg(Name(grid))
                          .arg(col)
                          .arg(model->headerData(col, Qt::Horizontal).toString())
                          .arg(left)
                          .arg(right)
                          .arg(view);
    }
    return faults;
}

}  // namespace fenlor::test
