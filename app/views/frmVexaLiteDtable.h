#pragma once
#include <QDialog>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "core/TableCell.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;

namespace fenlor {

// ---- The session data table's model ------------------------------------------
//
// A family's table builder turns the session shown into these arrays once; the
// data table window pages through them, and the exports and printed tables
// read them. Most families put point k at index k; the Vexa Ultra and Kiro
// Ultra put it at k - 1. Readers follow the base of the family whose table it is.

// Slots: 1 pump; 2-4 O2 min, max, avg; 5-7 LEL peak, min, avg; then peak, min,
// STEL, avg and TWA of HC 8-12, TOX1 13-17, TOX2 18-22, TOX3 23-27, CO2 28-32;
// 33 °F; 34 °C; 35 battery. The single-gas Kiro models use the TOX1 slots.
constexpr int TableSlotCount = 35;

// Points per page of the table window.
constexpr int TablePageSize = 500;

inline std::array<std::vector<TableCell>, TableSlotCount + 1> TableColumnCells;  // slots 1-based

// Per point: run time and time of day ("hh:mm:ss"), date ("mm/dd/yy").
inline std::vector<QString> TableRuntimes;
inline std::vector<QString> TableTimes;
inline std::vector<QString> TableDates;
// Per point: the record's alarm letters, then the hex texts of its flags.
// The table's own: the graphs work out their alarm codes for themselves.
inline std::vector<QString> SessionAlarmCodes;

inline int TableFirstRecord = 0;  // points before the page shown; grid row r shows point TableFirstRecord + r
inline int TableGridRows = 0;     // grid rows of a full page, the heading row included
inline bool GridFillInProgress = false;  // a page filler is writing the grid
inline bool TableDataReady = false;      // the model holds the table of the session shown

// No family's datalogger holds more points than this: a larger count comes
// from damaged data and never sizes a table.
constexpr int TableMaxPoints = 10000;

// A point count a table model can be sized for: 0 up to the family's record
// store (`capacity`), and never past TableMaxPoints.
constexpr bool TablePointCountFits(qint64 pointCount, qint64 capacity) {
    return pointCount >= 0 && pointCount <= std::min<qint64>(capacity, TableMaxPoints);
}

// Empties the model and sizes every slot and per-point text 0 to pointCount
// (one spare cell, so both index bases fit). A count that does not fit
// TableMaxPoints is refused: the model is left empty and nothing is asked of
// memory.
inline bool ResetTableModel(qint64 pointCount) {
    const bool fits = TablePointCountFits(pointCount, TableMaxPoints);
    const auto size = fits ? std::size_t(pointCount) + 1 : 0;
    TableColumnCells[0].clear();  // slot 0 is not used
    for (int slot = 1; slot <= TableSlotCount; ++slot) TableColumnCells[slot].assign(size, {});
    TableRuntimes.assign(size, {});
    TableTimes.assign(size, {});
    TableDates.assign(size, {});
    SessionAlarmCodes.assign(size, {});
    return fits;
}

// One column of the table window's grid: its heading and width in twips.
struct TableGridColumn {
    QString heading;
    int width = 0;
};
// Lays out the table window's grid: the columns in order, headings bold,
// fixed cells aligned by `fixedAlignment` (an MSFlexGrid alignment), every
// column left-centred. The families' grid set-ups call it.
void LayOutTableGrid(const std::vector<TableGridColumn>& columns, int fixedAlignment);

// The reading without its alarm mark: a text holding "*" loses its last character.
inline QString BareCellText(const TableCell& cell) {
    return cell.Text.contains(QLatin1Char('*')) ? cell.Text.chopped(1) : cell.Text;
}

class MSFlexGrid;

// Writes a cell of the grid's current row, right-centred, in its colour
// (&HBBGGRR) and weight.
void WriteTableGridCell(MSFlexGrid& grid, int col, const QString& text, std::uint32_t colour, bool bold);

// The session data table: one grid row per point, 500 points a page. A family
// builder fills the table model, lays out the grid, fills the first page and
// shows the window; the window pages through the model with the family's
// page filler.
class frmVexaLiteDtable : public QDialog {
    Q_OBJECT
public:
    explicit frmVexaLiteDtable(QWidget* parent = nullptr);
    ~frmVexaLiteDtable() override;

    // Paging; `model` is the model code of the data shown.
    void TableTop(int model);
    void TableBottom(int model);
    void TableNext(int model);
    void TablePrevious(int model);

    // Scrolls the start row to the top and selects it (column 1).
    void HighlightRecord(int startRow, int endRow);
    // Rows of the grid's body in view, less two when more than two are.
    int RowsVisible(int totalRows) const;
    // "Displaying Record 1 to 500 (out of 1200)" in the first status panel.
    void UpdateRecordPosition(int firstRecord, int lastRecord, int total);
    // 10 shows the text in the first status panel, 20 empties and hides it.
    void UpdateNumOfPointsPanel(int action, const QString& text);
    void Set_frmVexaLiteDtable_Captions(int model);
    // Export: the family's layout of the session shown, to a file the user picks.
    void TableFileExport(int model);
    // Print: the family's printed table of the session shown (TablePrint.h).
    void InitalTablePrint(int model);

    // Appends the alarm legend's 43 lines (each ending in CR LF) to an export.
    static void ExportAlarmLegend(QString& file);

    // The text of a status panel (1 point position, 2 time of day).
    QString PanelText(int panel) const;

    QGroupBox* fra_DataTable = nullptr;
    QGroupBox* fra_CB_Buttons = nullptr;
    MSFlexGrid* grd_Sessions = nullptr;
    std::array<QPushButton*, 7> CB{};
    QStatusBar* stb_Main = nullptr;
    QMenu* mnu_File = nullptr;
    std::array<QAction*, 5> mnu_FileItem{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CB_Click(int index);
    void mnu_FileItem_Click(int index);
    void grd_Sessions_KeyDown(int keyCode, bool& handled);
    void grd_Sessions_KeyUp();
    // Sets the grid's rows for a page of `count` points and has the family write it.
    void FillPage(int model, int first, int count);
    void ShowTime();

    std::array<QLabel*, 3> panels_{};  // 1 and 2; 0 unused
};

}  // namespace fenlor
