/*
 * Tests a table widget addressed like a grid of Rows by Cols in which row 0 and, by default,
 * column 0 are fixed. Those fixed cells are the table's header items, so grid cell (r, c) is table
 * item (r-1, c-1). Each cell is reached by setting the current Row and Col, and Text, alignment,
 * bold and colour then apply to that cell. Column widths are given in twips at 15 to a pixel, and
 * shown columns widen to fit their texts. With Redraw off, fitting and moving the view's current
 * cell wait until Redraw is turned on again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>

#include "platform/MSFlexGrid.h"
#include "platform/RuntimeError.h"

using namespace fenlor;

namespace {

// Writes the current cell the way the table fillers do.
void Put(MSFlexGrid& grid, int row, int col, const QString& text) {
    // The row and column must both be set before SetText, because the text goes to whichever cell
    // is current.
    grid.SetRow(row);
    grid.SetCol(col);
    grid.SetText(text);
}

QString At(MSFlexGrid& grid, int row, int col) {
    grid.SetRow(row);
    grid.SetCol(col);
    return grid.Text();
}

// Four columns and three rows give a 2 by 3 table: grid (0,2) is horizontal header 1, grid (2,0)
// is vertical header 1 and grid (2,3) is item (1,2). The corner (0,0) has no table item, yet its
// text is kept and read back.
TEST(MSFlexGrid, HeadingRowAndFixedColumnAreTheHeaders) {
    MSFlexGrid grid;
    grid.SetCols(4);
    grid.SetRows(3);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.columnCount(), 3);

    Put(grid, 0, 2, "O2 Max");
    Put(grid, 2, 0, "7");
    Put(grid, 2, 3, "20.9");
    Put(grid, 0, 0, "corner");
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "O2 Max");
    EXPECT_EQ(grid.verticalHeaderItem(1)->text(), "7");
    EXPECT_EQ(grid.item(1, 2)->text(), "20.9");
    EXPECT_EQ(At(grid, 0, 2), "O2 Max");
    EXPECT_EQ(At(grid, 2, 0), "7");
    EXPECT_EQ(At(grid, 2, 3), "20.9");
    EXPECT_EQ(At(grid, 0, 0), "corner");
    EXPECT_EQ(At(grid, 1, 1), "");  // never written
}

// Neither header shows the row or column numbers a table would show by default.
TEST(MSFlexGrid, NewRowsAndColumnsShowNoNumbers) {
    MSFlexGrid grid;
    grid.SetCols(5);
    grid.SetRows(10);
    QAbstractItemModel* model = grid.model();
    for (int section : {0, 3}) EXPECT_EQ(model->headerData(section, Qt::Horizontal).toString(), "");
    for (int section : {0, 8}) EXPECT_EQ(model->headerData(section, Qt::Vertical).toString(), "");
}

TEST(MSFlexGrid, WithoutAFixedColumnColumnZeroHoldsData) {
    // With 0 as the second argument, grid column 0 is table column 0 and the vertical header is
    // hidden. Row 0 is still the heading, so grid (3,0) is item (2,0).
    MSFlexGrid grid(nullptr, 0);
    grid.SetCols(2);
    grid.SetRows(9);
    Put(grid, 0, 0, "Last Zero Cal.");
    Put(grid, 3, 0, "N/A");
    EXPECT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "Last Zero Cal.");
    EXPECT_EQ(grid.item(2, 0)->text(), "N/A");
    EXPECT_TRUE(grid.verticalHeader()->isHidden());
}

TEST(MSFlexGrid, ResizingKeepsTheCellsThatRemain) {
    MSFlexGrid grid;
    grid.SetCols(3);
    grid.SetRows(5);
    Put(grid, 2, 1, "kept");
    Put(grid, 4, 2, "dropped");
    grid.SetRows(3);
    // The last Put left the current row at 4. With three rows it is moved to 2, the last row that
    // remains.
    EXPECT_EQ(grid.Row(), 2);  // the current row stays inside the grid
    grid.SetRows(5);
    EXPECT_EQ(At(grid, 2, 1), "kept");
    EXPECT_EQ(At(grid, 4, 2), "");
}

TEST(MSFlexGrid, RowsAndColumnsOutsideTheGridRaise) {
    MSFlexGrid grid;
    grid.SetCols(3);
    grid.SetRows(4);
    // Only a RuntimeError carrying InvalidIndexError counts. Any other exception escapes the
    // lambda and fails the test.
    auto raises = [](auto action) {
        try {
            action();
        } catch (const RuntimeError& error) {
            return error.Number == MSFlexGrid::InvalidIndexError;
        }
        return false;
    };
    EXPECT_TRUE(raises([&] { grid.SetRow(4); }));
    EXPECT_TRUE(raises([&] { grid.SetRow(-1); }));
    EXPECT_TRUE(raises([&] { grid.SetCol(3); }));
    EXPECT_TRUE(raises([&] { grid.SetColWidth(3, 500); }));
    // Row 0 is the fixed heading, so it cannot become the top row.
    EXPECT_TRUE(raises([&] { grid.SetTopRow(0); }));
    EXPECT_TRUE(raises([&] { grid.SetRows(0); }));
    EXPECT_FALSE(raises([&] { grid.SetRow(3); }));
}

TEST(MSFlexGrid, WidthsInTwipsAtFifteenToAPixel) {
    MSFlexGrid grid;
    grid.SetCols(4);
    grid.SetColWidth(0, 500);
    grid.SetColWidth(1, 800);
    grid.SetColWidth(2, 1);  // hides the column
    grid.SetColWidth(3, 1350);
    // Widths are divided by 15 and rounded down: 500 twips is 33.3 px for the fixed column's
    // header, 800 is 53 px for grid column 1, and 1350 is 90 px. Width 1 hides a column.
    EXPECT_EQ(grid.verticalHeader()->width(), 33);
    EXPECT_EQ(grid.columnWidth(0), 53);
    EXPECT_EQ(grid.columnWidth(1), 0);
    EXPECT_EQ(grid.columnWidth(2), 90);
    // ColWidth returns the twips that were set, even when they do not divide evenly by 15.
    for (auto [col, twips] : {std::pair{0, 500}, {1, 800}, {2, 1}, {3, 1350}}) EXPECT_EQ(grid.ColWidth(col), twips);
    grid.setColumnWidth(0, 60);  // as the user drags it
    // Once the user drags a column, its width is read back from pixels: 60 px times 15 is 900
    // twips.
    EXPECT_EQ(grid.ColWidth(1), 900);
}

// A width given is the least: a shown column widens to the texts written
// into it, bold as an alarm cell may be, and never narrows; a hidden one
// stays hidden. Texts written with redraw off are fitted when it returns.
TEST(MSFlexGrid, ColumnsWidenToShowTheirTextsWhole) {
    MSFlexGrid grid;
    grid.SetCols(4);
    grid.SetRows(3);
    QFont bold = grid.font();
    bold.setBold(true);
    // The space a cell needs around its text, built from the style's focus-frame margin. For
    // example, a margin of 2 gives 2*(2+1)+1 = 7 px.
    const int cellMargins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 1;
    // Texts are laid out in fractions of a pixel: a part pixel counts whole.
    const auto advance = [](const QFont& font, const QString& text) {
        // Rounding up counts a part pixel as whole, e.g. an advance of 103.2 px needs 104.
        return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
    };
    // Widths are measured in bold, so a cell later made bold still fits.
    const auto needs = [&](const QString& text) { return advance(bold, text) + cellMargins; };
    for (int col : {1, 2, 3}) grid.SetColWidth(col, 300);
    grid.SetColWidth(3, 1);  // hidden
    // Grid columns 1 and 2 both start at 300 twips, that is 20 px, so this is also column 2's
    // width before any fitting.
    const int given = grid.columnWidth(0);

    Put(grid, 1, 1, "12/31/2053 12:59:59 PM");
    EXPECT_EQ(grid.columnWidth(0), needs("12/31/2053 12:59:59 PM"));
    Put(grid, 2, 1, "1");
    // A shorter text leaves the column as wide as the longest text written so far.
    EXPECT_EQ(grid.columnWidth(0), needs("12/31/2053 12:59:59 PM"));  // never narrower
    Put(grid, 1, 3, "3276.7 ppm");
    EXPECT_EQ(grid.columnWidth(2), 0);

    grid.SetRedraw(false);
    Put(grid, 1, 2, "9999:59:59");
    // With Redraw off the column keeps its given width until Redraw returns.
    EXPECT_EQ(grid.columnWidth(1), given);
    grid.SetRedraw(true);
    EXPECT_EQ(grid.columnWidth(1), needs("9999:59:59"));

    Put(grid, 0, 2, "A Heading Wider Than Its Cells");
    const int headingMargins = 2 * grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid.horizontalHeader());
    QFont heading = grid.horizontalHeader()->font();
    heading.setBold(true);
    // A heading is measured in the header's font, made bold, with the header's margin on each
    // side, and here it is wider than any cell text.
    EXPECT_EQ(grid.columnWidth(1), advance(heading, "A Heading Wider Than Its Cells") + headingMargins);
}

// A page written again with redraw off fits only the columns it changed: a
// column whose cells keep their texts keeps the width the user dragged, even
// inside a grid whose redraw was already off.
TEST(MSFlexGrid, RewritingTheSameTextsWithRedrawOffFitsNothingAgain) {
    MSFlexGrid grid;
    grid.SetCols(3);
    grid.SetRows(2);
    for (int col : {1, 2}) {
        Put(grid, 1, col, "12/31/2053");
        // The drag happens after the write, so the column is narrower than its text.
        grid.setColumnWidth(col - 1, 10);  // as the user drags it
    }
    grid.SetRedraw(false);
    Put(grid, 1, 1, "12/31/2053");
    // Turning Redraw off while it is already off must not forget the column already written.
    grid.SetRedraw(false);
    Put(grid, 1, 2, "01/01/2054");
    // One call turns redraw back on after two calls turned it off, and only column 2, whose text
    // changed, is fitted again.
    grid.SetRedraw(true);
    EXPECT_EQ(grid.columnWidth(0), 10);
    EXPECT_GT(grid.columnWidth(1), 10);
    EXPECT_EQ(At(grid, 1, 1), "12/31/2053");
    EXPECT_EQ(At(grid, 1, 2), "01/01/2054");
}

TEST(MSFlexGrid, HeadingAndBodyAlignments) {
    MSFlexGrid grid;
    grid.SetCols(3);
    grid.SetRows(3);
    Put(grid, 1, 2, "12.5");
    Put(grid, 2, 2, "N/A");
    // With the default alignment a number is set to the right and other text to the left, both
    // centred vertically.
    EXPECT_EQ(grid.item(0, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));  // General: numbers right
    EXPECT_EQ(grid.item(1, 1)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));   // and text left

    grid.SetColAlignment(2, MSFlexGrid::CenterBottom);  // applies to cells already written ...
    grid.SetFixedAlignment(2, MSFlexGrid::LeftTop);
    // An alignment for column 0 is applied to the fixed column's vertical header items.
    grid.SetColAlignment(0, MSFlexGrid::RightCenter);
    Put(grid, 2, 0, "2");  // ... and to cells written later, the fixed column's included
    EXPECT_EQ(grid.item(1, 1)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignBottom));
    EXPECT_EQ(grid.horizontalHeaderItem(1)->textAlignment(), int(Qt::AlignLeft | Qt::AlignTop));
    EXPECT_EQ(grid.verticalHeaderItem(1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(grid.ColAlignment(2), MSFlexGrid::CenterBottom);
    EXPECT_EQ(grid.FixedAlignment(2), MSFlexGrid::LeftTop);
}

TEST(MSFlexGrid, CellBoldAndForeColourInBgr) {
    MSFlexGrid grid;
    grid.SetCols(3);
    grid.SetRows(3);
    struct Case {
        int row, col;
        std::uint32_t bgr;
        QColor color;
    } cases[] = {{1, 1, 255, Qt::red}, {2, 2, 0xFF0000, Qt::blue}, {0, 1, 0x8000, QColor(0, 128, 0)}, {2, 0, 0, Qt::black}};
    for (const Case& c : cases) {
        grid.SetRow(c.row);
        grid.SetCol(c.col);
        EXPECT_FALSE(grid.CellFontBold());
        grid.SetCellFontBold(true);
        grid.SetCellForeColor(c.bgr);
        EXPECT_TRUE(grid.CellFontBold());
        EXPECT_EQ(grid.CellForeColor(), c.bgr);
    }
    EXPECT_EQ(grid.item(0, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_TRUE(grid.item(0, 0)->font().bold());
    // Grid (0,1) is horizontal header 0, so the heading kept its colour.
    EXPECT_EQ(grid.horizontalHeaderItem(0)->foreground().color(), QColor(0, 128, 0));
    grid.SetRow(1);
    grid.SetCol(2);
    EXPECT_EQ(grid.CellForeColor(), 0u);  // a cell never coloured is black
}

TEST(MSFlexGrid, CurrentCellFollowsTheProgramAndTheUser) {
    MSFlexGrid grid;
    grid.SetCols(4);
    grid.SetRows(5);
    grid.SetRow(3);
    grid.SetCol(2);
    // Grid (3,2) becomes table (2,1). The user's move to table (0,2) is read back as grid (1,3).
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(grid.currentColumn(), 1);
    grid.setCurrentCell(0, 2);  // the user moves
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 3);
    grid.SetRow(0);
    EXPECT_EQ(grid.Row(), 0);
    // Choosing the heading row as current cell selects no table item.
    EXPECT_TRUE(grid.selectedItems().isEmpty());
}

TEST(MSFlexGrid, WithRedrawOffTheViewCatchesUpWithTheCurrentCellAtTheEnd) {
    MSFlexGrid grid;
    grid.SetCols(4);
    grid.SetRows(5);
    grid.SetRedraw(false);
    Put(grid, 4, 3, "last");
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(grid.Text(), "last");
    // With Redraw off the view has no current cell yet, though Row and Text already follow the
    // program.
    EXPECT_EQ(grid.currentRow(), -1);
    grid.SetRedraw(true);
    // When Redraw returns, the view catches up with the last current cell: grid (4,3) becomes
    // table (3,2).
    EXPECT_EQ(grid.currentRow(), 3);
    EXPECT_EQ(grid.currentColumn(), 2);
}

class ScrollingGrid : public ::testing::Test {
protected:
    // There are 501 rows, the heading and 500 data rows, and 29 data columns of 900 twips (60 px).
    // In a shown 400 by 300 widget they overflow both ways, so the view must scroll.
    ScrollingGrid() {
        grid.SetCols(30);
        grid.SetRows(501);
        for (int col = 1; col < 30; ++col) grid.SetColWidth(col, 900);
        grid.resize(400, 300);
        grid.show();
        QApplication::processEvents();
    }
    int VisibleRows() {
        int count = 0;
        // Counts data rows only. Row 0 is the fixed heading and always counts as visible.
        for (int row = 1; row < grid.Rows(); ++row) count += grid.RowIsVisible(row);
        return count;
    }
    MSFlexGrid grid;
};

TEST_F(ScrollingGrid, TopRowScrollsAndChoosingACellDoesNot) {
    EXPECT_EQ(grid.TopRow(), 1);
    grid.SetTopRow(100);
    EXPECT_EQ(grid.TopRow(), 100);
    grid.SetRow(400);
    grid.SetCol(5);
    // Making a far row current does not scroll the view: TopRow stays where it was set.
    EXPECT_EQ(grid.TopRow(), 100);
    grid.SetTopRow(1);
    EXPECT_EQ(grid.TopRow(), 1);
}

TEST_F(ScrollingGrid, RowsInViewAreVisible) {
    grid.SetTopRow(100);
    EXPECT_TRUE(grid.RowIsVisible(0));
    EXPECT_TRUE(grid.RowIsVisible(100));
    EXPECT_FALSE(grid.RowIsVisible(99));
    EXPECT_FALSE(grid.RowIsVisible(500));
    const int visible = VisibleRows();
    EXPECT_GT(visible, 3);
    EXPECT_LT(visible, 20);
    // The visible rows run on from the top row without a gap, from 100 to 100 + visible - 1.
    EXPECT_TRUE(grid.RowIsVisible(100 + visible - 1));
    EXPECT_FALSE(grid.RowIsVisible(100 + visible));
}

TEST_F(ScrollingGrid, LeftColumn) {
    grid.SetLeftCol(10);
    EXPECT_EQ(grid.LeftCol(), 10);
    grid.SetLeftCol(1);
    EXPECT_EQ(grid.LeftCol(), 1);
}

TEST(MSFlexGrid, RedrawOffHoldsBackPainting) {
    MSFlexGrid grid;
    grid.SetRedraw(false);
    EXPECT_FALSE(grid.Redraw());
    // Redraw is carried by the widget's own update switch.
    EXPECT_FALSE(grid.updatesEnabled());
    grid.SetRedraw(true);
    EXPECT_TRUE(grid.updatesEnabled());
}

TEST(MSFlexGrid, ClearEmptiesEveryCellAndItsFormatting) {
    MSFlexGrid grid;
    grid.SetCols(3);
    grid.SetRows(3);
    grid.SetColAlignment(1, MSFlexGrid::RightCenter);
    for (auto [row, col] : {std::pair{0, 1}, {1, 0}, {2, 2}}) {
        Put(grid, row, col, "x");
        grid.SetCellFontBold(true);
        grid.SetCellForeColor(255);
    }
    grid.Clear();
    for (auto [row, col] : {std::pair{0, 1}, {1, 0}, {2, 2}}) {
        EXPECT_EQ(At(grid, row, col), "");
        EXPECT_FALSE(grid.CellFontBold());
        EXPECT_EQ(grid.CellForeColor(), 0u);
    }
    // Clear empties text, bold and colour, headings included, but keeps the grid's size, its
    // column alignments and headers without numbers.
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.ColAlignment(1), MSFlexGrid::RightCenter);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Vertical).toString(), "");
}

TEST_F(ScrollingGrid, NoFocusRectangleWhenSetToNone) {
    grid.activateWindow();
    grid.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(grid.hasFocus());
    // Without selection the current cell is not highlighted, so the focus mark is the only
    // difference between the images.
    grid.setSelectionMode(QAbstractItemView::NoSelection);  // only the focus mark differs
    grid.SetRow(2);
    grid.SetCol(2);
    grid.SetFocusRect(MSFlexGrid::FocusLight);
    const QImage light = grid.grab().toImage();
    grid.SetFocusRect(MSFlexGrid::FocusNone);
    const QImage none = grid.grab().toImage();
    grid.clearFocus();
    QApplication::processEvents();
    const QImage unfocused = grid.grab().toImage();
    EXPECT_NE(light, none);
    // With FocusNone the focused grid looks the same as a grid without focus.
    EXPECT_EQ(none, unfocused);
}

}  // namespace
