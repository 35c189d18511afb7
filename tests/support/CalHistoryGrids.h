#pragma once
// The calibration history grids of the shown configuration dialog, looked at
// as the user sees them on their tab.
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QTabWidget>
#include <vector>

#include "config_editor/frmVexaConfig.h"
#include "platform/MSFlexGrid.h"
#include "support/TextFit.h"

namespace fenlor::test {

// Brings the Calibration History tab up and lets the dialog lay it out.
inline void ShowCalibrationHistoryTab(frmVexaConfig& form) {
    form.sst_Config_Tabs->setCurrentIndex(5);
    QCoreApplication::processEvents();
}

// What is wrong with a calibration history grid as it shows, one line a
// fault: a grid or frame not shown, headings other than `headings` (one a
// column) or not bold, a column that runs past the grid's edge or under its
// vertical scroll bar, a horizontal scroll bar, a grid that runs out of its
// frame, and a heading or entry that does not fit its column.
inline QStringList CalGridFaults(const frmVexaConfig& form, const MSFlexGrid& grid, const QStringList& headings) {
    const QString name = grid.objectName();
    const auto* frame = qobject_cast<const QGroupBox*>(grid.parentWidget());
    if (!grid.isVisible() || !frame || !frame->isVisible()) return {name + " is not shown"};
    QStringList faults;
    if (grid.Cols() != headings.size())
        faults << QStringLiteral("%1 has %2 columns, not %3").arg(name).arg(grid.Cols()).arg(headings.size());
    const int room = grid.viewport()->width();
    for (int col = 0; col < grid.Cols(); ++col) {
        const QString heading = grid.TextMatrix(0, col);
        if (col < headings.size() && heading != headings[col])
            faults << QStringLiteral("%1 column %2 is headed \"%3\", not \"%4\"").arg(name).arg(col).arg(heading, headings[col]);
        if (const QTableWidgetItem* item = grid.horizontalHeaderItem(col); !item || !item->font().bold())
            faults << QStringLiteral("%1 column %2 has no bold heading").arg(name).arg(col);
        const int right = grid.columnViewportPosition(col) + grid.columnWidth(col);
        if (right > room)
            faults << QStringLiteral("%1 column %2 ends at %3 of %4 pixels").arg(name).arg(col).arg(right).arg(room);
    }
    if (grid.horizontalScrollBar()->isVisible()) faults << name + " shows a horizontal scroll bar";
    if (!frame->rect().contains(grid.geometry()))
        faults << QStringLiteral("%1 runs out of its frame").arg(name);
    for (const QString& fault : TextsThatDoNotFit(form))
        if (fault.contains(name)) faults << fault;
    return faults;
}

using CalGrids = std::vector<std::pair<const MSFlexGrid*, QStringList>>;

// The grids of a multi-gas unit's sensors with the headings they must show:
// the O2 sensor's one column of zero calibrations, a zero and a span column
// for the others.
inline CalGrids MultiGasCalGrids(const frmVexaConfig& form, bool tox3 = false, bool hc = false) {
    const QStringList both{QStringLiteral("Last Zero Cal."), QStringLiteral("Last Span Cal.")};
    CalGrids grids{{form.grd_O2CalDates, {QStringLiteral("Last Zero Cal.")}},
                   {form.grd_LELCalDates, both},
                   {form.grd_TOX1CalDates, both},
                   {form.grd_TOX2CalDates, both}};
    if (tox3) grids.push_back({form.grd_TOX3CalDates, both});
    if (hc) grids.push_back({form.grd_HCCalDates, both});
    return grids;
}

// Brings the Calibration History tab up, then the faults of each grid with
// its headings, and of each that has not one row for each of `entries`.
inline QStringList CalGridsFaults(frmVexaConfig& form, const CalGrids& grids, int entries) {
    ShowCalibrationHistoryTab(form);
    QStringList faults;
    for (const auto& [grid, headings] : grids) {
        faults << CalGridFaults(form, *grid, headings);
        if (grid->Rows() != entries + 1)
            faults << QStringLiteral("%1 has %2 rows").arg(grid->objectName()).arg(grid->Rows());
    }
    return faults;
}

}  // namespace fenlor::test
