#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace fenlor {

// ---- The session data table's model ------------------------------------------
//
// A family's table builder turns the session shown into these arrays once; the
// data table window pages through them, and the exports and printed tables
// read them. Most families put point k at index k; the Vexa Ultra and Kiro
// Ultra put it at k - 1. Readers follow the base of the family whose table it is.

// One cell of the table: the text shown and the marks the cell-mark routines set.
struct TableCell {
    QString Text;                 // a builder's marks ("*", "©") stay at its end
    std::uint32_t ForeColor = 0;  // &HBBGGRR: 0 black, 255 red, &H8000 green, &HFF0000 blue
    QString Symbol;               // the alarm symbol, as in the alarm legend
    bool Alarm = false;           // the cell shows an alarm

    friend bool operator==(const TableCell&, const TableCell&) = default;
};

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

inline int TableFirstRecord = 0;  // points before the page shown; grid row r shows point TableFirstRecord + r
inline int TableGridRows = 0;     // grid rows of a full page, the heading row included
inline bool GridFillInProgress = false;  // a page filler is writing the grid
inline bool TableDataReady = false;      // the model holds the table of the session shown

// Empties the model and sizes every slot and per-point text 0 to pointCount
// (one spare cell, so both index bases fit).
inline void ResetTableModel(int pointCount) {
    const auto size = static_cast<std::size_t>(pointCount < 0 ? 1 : pointCount + 1);
    TableColumnCells[0].clear();  // slot 0 is not used
    for (int slot = 1; slot <= TableSlotCount; ++slot) TableColumnCells[slot].assign(size, {});
    TableRuntimes.assign(size, {});
    TableTimes.assign(size, {});
    TableDates.assign(size, {});
}

// The reading without its alarm mark: a text holding "*" loses its last character.
inline QString BareCellText(const TableCell& cell) {
    return cell.Text.contains(QLatin1Char('*')) ? cell.Text.chopped(1) : cell.Text;
}

}  // namespace fenlor
