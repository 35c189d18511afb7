#pragma once
#include <QString>
#include <QTableWidget>
#include <cstdint>
#include <memory>

#include "platform/Twips.h"
#include <vector>

namespace fenlor {

// Stand-in for the flex grid of the data tables, event lists and calibration
// histories. Cells are addressed as the program addresses them: row 0 is the
// fixed heading row (the table's horizontal header, so it stays in view), and
// with one fixed column, column 0 is the vertical header. Row, Col and Text
// work on the current cell; widths are in twips (15 to a pixel); colours are
// &HBBGGRR. Setting a row or column outside the grid raises error 381.
//
// A width given to a column is its least: a shown column widens to show each
// text written into it whole, its heading included, as bold as an alarm cell
// may be. Texts written while redraw is off are fitted when it comes back on
// (the columns written or given a width meanwhile; writing a cell the text it
// holds is no change). A column given less than a pixel stays hidden.
class MSFlexGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int InvalidIndexError = 381;
    static constexpr int TwipsPerPixel = TwipsPerScreenPixel;

    // Cell alignments: horizontal (left, centre, right) by vertical (top,
    // centre, bottom), then General: text to the left, numbers to the right.
    enum Alignment : int {
        LeftTop, LeftCenter, LeftBottom, CenterTop, CenterCenter, CenterBottom,
        RightTop, RightCenter, RightBottom, General
    };

    // fixedCols is 1 for the data and event tables and 0 for the grids whose
    // first column holds data.
    explicit MSFlexGrid(QWidget* parent = nullptr, int fixedCols = 1);
    ~MSFlexGrid() override;

    int Rows() const { return rowCount() + 1; }
    void SetRows(int rows);
    int Cols() const { return columnCount() + fixedCols_; }
    void SetCols(int cols);
    int FixedCols() const { return fixedCols_; }

    // The current cell; a body cell also becomes Qt's current cell, and the
    // user's moves are read back.
    int Row() const { return row_; }
    void SetRow(int row);
    int Col() const { return col_; }
    void SetCol(int col);

    QString Text() const;
    void SetText(const QString& text);
    // The text of any cell, read without moving the current cell.
    QString TextMatrix(int row, int col) const;
    bool CellFontBold() const;
    void SetCellFontBold(bool bold);
    std::uint32_t CellForeColor() const;
    void SetCellForeColor(std::uint32_t bgr);

    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    // Alignment of the column's cells below the heading row.
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    // Alignment of the column's heading cell.
    int FixedAlignment(int col) const;
    void SetFixedAlignment(int col, int alignment);

    // The first scrollable row or column in view.
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    void SetLeftCol(int col);
    // True when any part of the row is in view; the heading row always is.
    bool RowIsVisible(int row) const;

    // While Redraw is off the grid is not repainted, so a page fills in one go.
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool on);
    void Refresh();
    // Empties every cell, headings included, and drops their formatting.
    void Clear();

    // Display settings applied before a table is filled.
    enum ScrollBarsSetting : int { ScrollNone, ScrollHorizontal, ScrollVertical, ScrollBoth };
    enum GridLinesSetting : int { GridNone, GridFlat, GridInset, GridRaised };
    enum ResizingSetting : int { ResizeNone, ResizeColumns, ResizeRows, ResizeBoth };
    enum FocusRectSetting : int { FocusNone, FocusLight, FocusHeavy };
    int ScrollBars() const { return scrollBars_; }
    void SetScrollBars(int setting);
    int GridLines() const { return gridLines_; }
    void SetGridLines(int setting);
    int AllowUserResizing() const { return allowUserResizing_; }
    void SetAllowUserResizing(int setting);
    int FocusRect() const { return focusRect_; }
    void SetFocusRect(int setting);

private:
    void CheckRow(int row) const;
    void CheckCol(int col) const;
    QTableWidgetItem* CellItem(int row, int col) const;  // nullptr for a cell never written
    QTableWidgetItem* WritableCell(int row, int col);
    void ApplyAlignment(QTableWidgetItem* item, int row, int col) const;
    void SyncCurrentCell();
    // Widening to the texts: a shown column's width in pixels (0 when hidden),
    // the pixels a text needs in a cell of the column, and the widening.
    int ShownPixels(int col) const;
    int PixelsToShow(int row, int col, const QString& text) const;
    void WidenCol(int col, int pixels);
    void FitColToText(int col);

    int fixedCols_;
    int row_ = 0;
    int col_ = 0;
    bool redraw_ = true;
    bool syncPending_ = false;  // the current cell moved while redraw was off
    int scrollBars_ = ScrollBoth;
    int gridLines_ = GridFlat;
    int allowUserResizing_ = ResizeNone;
    int focusRect_ = FocusLight;
    std::vector<int> colTwips_;  // the width each column was given, so it reads back as set
    std::vector<bool> unfitted_;  // columns changed while redraw was off, fitted when it comes back on
    std::vector<int> colAlignment_;
    std::vector<int> fixedAlignment_;
    std::unique_ptr<QTableWidgetItem> corner_;  // the cell where the heading row meets the fixed column
};

// The pixels `grid` needs to show every shown column side by side without
// scrolling sideways: its row headings, its columns, its frame and room for
// the scroll bar a long table shows beside its rows.
int GridWidthForColumns(const MSFlexGrid& grid);

}  // namespace fenlor
