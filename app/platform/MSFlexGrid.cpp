/*
 * Presents a QTableWidget as a grid addressed by (row, col), where row 0 is the heading row kept
 * in the horizontal header and, when fixedCols_ is 1, column 0 is kept in the vertical header.
 * CellItem turns each grid position into the corner item, a header item or a body item. The cell
 * properties act on the current cell row_, col_, which SetRow and SetCol move and SyncCurrentCell
 * copies into Qt's selection. While redraw is off, text and width changes only mark columns in
 * unfitted_ and postpone the selection, and SetRedraw(true) does that pending work in one pass. An
 * index out of range throws RuntimeError with InvalidIndexError.
 */
#include "platform/MSFlexGrid.h"

#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Format.h"
#include "platform/RuntimeError.h"

namespace fenlor {

namespace {

// Leaves out the focus rectangle when the grid is set to show none, so the
// highlighted row alone marks the position.
class FlexItemDelegate : public QStyledItemDelegate {
public:
    explicit FlexItemDelegate(MSFlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    // The focus setting is read every time a cell is painted, so a change shows at the next
    // repaint, which SetFocusRect asks for.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (grid_->FocusRect() == MSFlexGrid::FocusNone) option->state &= ~QStyle::State_HasFocus;
    }

private:
    MSFlexGrid* grid_;
};

Qt::Alignment ToQtAlignment(int alignment, const QString& text) {
    // Any value outside LeftTop..RightBottom aligns by the text. A text that reads wholly as a
    // number ("12.5", " 3 ") goes right, and anything else, the empty text included, goes left;
    // both are centred vertically.
    if (alignment < MSFlexGrid::LeftTop || alignment > MSFlexGrid::RightBottom) {
        bool numeric = false;
        text.trimmed().toDouble(&numeric);
        return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    static constexpr Qt::AlignmentFlag horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static constexpr Qt::AlignmentFlag vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // A value v inside the range picks horizontal[v / 3] and vertical[v % 3], so 5 is centred
    // horizontally and sits at the bottom.
    return horizontal[alignment / 3] | vertical[alignment % 3];
}

std::uint32_t ColorToBgr(const QColor& color) {
    // This is the reverse of BgrToColor: red goes to the low byte and blue to the third, so pure
    // blue gives 0xFF0000. Alpha is dropped.
    return std::uint32_t(color.red()) | std::uint32_t(color.green()) << 8 | std::uint32_t(color.blue()) << 16;
}

// The widest a text of this form can be: its digits stand for any digit, so
// one measure serves every reading of the same form.
QString WidestOfItsForm(const QString& text, QChar widestDigit) {
    QString form = text;
    for (QChar& c : form)
        if (c.isDigit()) c = widestDigit;
    return form;
}

QChar WidestDigit(const QFontMetrics& metrics) {
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest)) widest = QLatin1Char(digit);
    return widest;
}

// Headings are bold, and a cell may turn bold when it alarms.
QFont BoldFontOf(const QWidget& widget) {
    QFont bold = widget.font();
    bold.setBold(true);
    return bold;
}

// Every history and every page of a table writes the same texts and forms in
// the same fonts again and again: each is measured once. Fed ever new texts
// (times, readings), the grids measure afresh now and then rather than keep
// every one. The text is laid out in fractions of a pixel: a width rounded
// down would wrap it onto a second line.
int Advance(const QFont& font, const QString& text) {
    // The cache is shared by every grid and keyed on the font together with the text.
    static QHash<std::pair<QFont, QString>, int> measured;
    constexpr qsizetype MostKept = 4096;
    std::pair<QFont, QString> key{font, text};
    if (const auto kept = measured.constFind(key); kept != measured.constEnd()) return *kept;
    // When it is full, the whole cache is dropped rather than single entries, so it never holds
    // more than 4096 texts.
    if (measured.size() >= MostKept) measured.clear();
    // The width is rounded up, so 37.2 pixels gives 38.
    const int advance = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
    measured.insert(std::move(key), advance);
    return advance;
}

QChar WidestDigitOf(const QFont& font) {
    static QHash<QFont, QChar> widest;
    if (const auto kept = widest.constFind(font); kept != widest.constEnd()) return *kept;
    // insert returns an iterator to the new entry, and dereferencing it gives the digit now stored
    // for this font.
    return *widest.insert(font, WidestDigit(QFontMetrics(font)));
}

[[noreturn]] void InvalidIndex(const char* what) {
    // The message names the property, as in "Invalid Row value".
    throw RuntimeError(MSFlexGrid::InvalidIndexError, QStringLiteral("Invalid %1 value").arg(what));
}

}  // namespace

MSFlexGrid::MSFlexGrid(QWidget* parent, int fixedCols)
    : QTableWidget(parent), fixedCols_(std::clamp(fixedCols, 0, 1)), corner_(std::make_unique<QTableWidgetItem>()) {
    setEditTriggers(NoEditTriggers);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerItem);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setVisible(fixedCols_ > 0);
    setItemDelegate(new FlexItemDelegate(this));
    // A current cell chosen in Qt, by click or key, is copied back into grid coordinates. With one
    // fixed column, Qt cell (0,0) becomes row_ 1, col_ 1. A negative index, meaning no current
    // cell, leaves them as they are.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        if (row < 0 || col < 0) return;
        row_ = row + 1;
        col_ = col + fixedCols_;
    });
    // SetCols has to come first: SetRows aligns the new fixed-column items from colAlignment_[0],
    // which SetCols sizes. The grid starts with one heading row and one body row.
    SetCols(2);
    SetRows(2);
    // These calls pass the members' starting settings on to the Qt view.
    SetScrollBars(scrollBars_);
    SetGridLines(gridLines_);
    SetAllowUserResizing(allowUserResizing_);
}

MSFlexGrid::~MSFlexGrid() = default;

void MSFlexGrid::CheckRow(int row) const {
    // The valid rows run from 0, the heading row, to Rows() - 1.
    if (row < 0 || row >= Rows()) InvalidIndex("Row");
}

void MSFlexGrid::CheckCol(int col) const {
    if (col < 0 || col >= Cols()) InvalidIndex("Col");
}

void MSFlexGrid::SetRows(int rows) {
    // The count includes the heading row, so Qt gets rows - 1 body rows, and SetRows(1) leaves the
    // headings alone.
    if (rows < 1) InvalidIndex("Rows");
    const int old = rowCount();
    setRowCount(rows - 1);
    // Without an item of its own a header section shows its number.
    if (fixedCols_ > 0) {
        // Only the rows added here get items; rows that already existed keep their text.
        for (int r = old; r < rows - 1; ++r) {
            auto* item = new QTableWidgetItem;
            setVerticalHeaderItem(r, item);
            ApplyAlignment(item, r + 1, 0);
        }
    }
    // The current row is clamped (row_ 9 becomes 4 under SetRows(5)), but Qt's selection is not
    // resynced here.
    row_ = std::min(row_, rows - 1);
}

void MSFlexGrid::SetCols(int cols) {
    // The count includes the fixed column, so it has to be at least 1 and at least fixedCols_.
    if (cols < fixedCols_ || cols < 1) InvalidIndex("Cols");
    const int old = Cols();
    setColumnCount(cols - fixedCols_);
    // These vectors are indexed by grid column, fixed column included. New entries get width -1,
    // meaning never set, and General alignment; shrinking drops the trailing entries.
    colTwips_.resize(std::size_t(cols), -1);
    unfitted_.resize(std::size_t(cols), false);
    colAlignment_.resize(std::size_t(cols), General);
    fixedAlignment_.resize(std::size_t(cols), General);
    // Heading items are made only for the new body columns. The fixed column has no horizontal
    // header item, hence the start at fixedCols_ at least.
    for (int c = std::max(old, fixedCols_); c < cols; ++c) {
        auto* item = new QTableWidgetItem;
        setHorizontalHeaderItem(c - fixedCols_, item);
        ApplyAlignment(item, 0, c);
    }
    col_ = std::min(col_, cols - 1);
}

void MSFlexGrid::SetRow(int row) {
    CheckRow(row);
    // CheckRow throws before row_ changes, so a bad index leaves the current cell where it was.
    row_ = row;
    SyncCurrentCell();
}

void MSFlexGrid::SetCol(int col) {
    CheckCol(col);
    col_ = col;
    SyncCurrentCell();
}

void MSFlexGrid::SyncCurrentCell() {
    // A page filler moves through every cell with redraw off; the view's
    // selection follows once, when redraw comes back on.
    if (!redraw_) {
        syncPending_ = true;
        return;
    }
    syncPending_ = false;
    // The heading row has no body cell to select, so the selection and Qt's current index are
    // cleared.
    if (row_ == 0) {
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    // A fixed-column cell has no Qt cell, so Qt's selection stays as it was.
    if (col_ < fixedCols_) return;
    // Choosing a cell does not scroll; the callers set the top row themselves.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    setCurrentCell(row_ - 1, col_ - fixedCols_);
    setAutoScroll(scrolls);
}

QTableWidgetItem* MSFlexGrid::CellItem(int row, int col) const {
    // With one fixed column, (0,0) is the corner item, (0,c) is header item c - 1, (r,0) is row
    // header r - 1, and any other cell is body item (r - 1, c - 1). A body cell never written
    // gives null.
    if (row == 0 && col < fixedCols_) return corner_.get();
    if (row == 0) return horizontalHeaderItem(col - fixedCols_);
    if (col < fixedCols_) return verticalHeaderItem(row - 1);
    return item(row - 1, col - fixedCols_);
}

QTableWidgetItem* MSFlexGrid::WritableCell(int row, int col) {
    // Heading and fixed-column items are made by SetRows and SetCols, so the item created here is
    // a body cell.
    if (QTableWidgetItem* existing = CellItem(row, col)) return existing;
    auto* created = new QTableWidgetItem;
    setItem(row - 1, col - fixedCols_, created);
    ApplyAlignment(created, row, col);
    return created;
}

void MSFlexGrid::ApplyAlignment(QTableWidgetItem* item, int row, int col) const {
    // Row 0 takes the heading alignment, and every other row, fixed column included, takes the
    // column's alignment. The text is passed in so that a General alignment follows what the cell
    // holds now.
    const int alignment = row == 0 ? fixedAlignment_[std::size_t(col)] : colAlignment_[std::size_t(col)];
    item->setTextAlignment(ToQtAlignment(alignment, item->text()));
}

QString MSFlexGrid::Text() const { return TextMatrix(row_, col_); }

QString MSFlexGrid::TextMatrix(int row, int col) const {
    const QTableWidgetItem* item = CellItem(row, col);
    return item ? item->text() : QString();
}

void MSFlexGrid::SetText(const QString& text) {
    if (!redraw_) {
        // A page written again: a cell that keeps its text needs nothing.
        if (const QTableWidgetItem* kept = CellItem(row_, col_); kept && kept->text() == text) return;
        // A changed text only marks its column; SetRedraw(true) fits it later.
        unfitted_[std::size_t(col_)] = true;
    }
    QTableWidgetItem* item = WritableCell(row_, col_);
    item->setText(text);
    ApplyAlignment(item, row_, col_);  // a General column aligns by the text
    // An empty text never widens its column, and WidenCol only ever widens, never narrows.
    if (redraw_ && !text.isEmpty()) WidenCol(col_, PixelsToShow(row_, col_, text));
}

int MSFlexGrid::ShownPixels(int col) const {
    // A hidden column counts as zero width, and so does a column set to width 0, which keeps the
    // fitting from growing it again.
    if (col >= fixedCols_) return isColumnHidden(col - fixedCols_) ? 0 : columnWidth(col - fixedCols_);
    // A fixed column never given a width sizes itself to its texts.
    return colTwips_[std::size_t(col)] >= 0 ? verticalHeader()->minimumWidth() : 0;
}

int MSFlexGrid::PixelsToShow(int row, int col, const QString& text) const {
    if (row == 0 || col < fixedCols_) {
        const QHeaderView* header = row == 0 ? horizontalHeader() : verticalHeader();
        // Headings are measured in their header's font made bold, plus the header margin on each
        // side.
        return Advance(BoldFontOf(*header), text) + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    }
    // Body cells are measured bold, so a cell that turns bold still fits. For example, advance 40,
    // focus margin 3 and grid lines shown give 40 + 2 * 4 + 1 = 49.
    return Advance(BoldFontOf(*this), text) +
           2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + (showGrid() ? 1 : 0);
}

void MSFlexGrid::WidenCol(int col, int pixels) {
    const int shown = ShownPixels(col);
    // A column that is not shown, or that is already wide enough, is left as it is.
    if (shown <= 0 || pixels <= shown) return;
    if (col < fixedCols_)
        verticalHeader()->setFixedWidth(pixels);
    else
        setColumnWidth(col - fixedCols_, pixels);
}

void MSFlexGrid::FitColToText(int col) {
    if (ShownPixels(col) <= 0) return;
    // Body cells of one form (digits aside) need the same room: each form is measured once.
    const QChar widestDigit = WidestDigitOf(BoldFontOf(*this));
    QSet<QString> forms;
    int need = 0;
    for (int row = 0; row < Rows(); ++row) {
        const QTableWidgetItem* item = CellItem(row, col);
        if (!item || item->text().isEmpty()) continue;
        // Heading and fixed-column texts are each measured as they stand.
        if (row == 0 || col < fixedCols_) {
            need = std::max(need, PixelsToShow(row, col, item->text()));
            continue;
        }
        const QString form = WidestOfItsForm(item->text(), widestDigit);
        // "12.5" and "99.1" share the form "88.8", so the second costs no measuring.
        if (!forms.contains(form)) {
            forms.insert(form);
            need = std::max(need, PixelsToShow(row, col, form));
        }
    }
    WidenCol(col, need);
}

bool MSFlexGrid::CellFontBold() const {
    const QTableWidgetItem* item = CellItem(row_, col_);
    // A cell that has no item reads as not bold.
    return item && item->font().bold();
}

void MSFlexGrid::SetCellFontBold(bool bold) {
    // An unwritten cell gets an item here, so its bold setting has somewhere to live.
    QTableWidgetItem* item = WritableCell(row_, col_);
    QFont font = item->font();
    font.setBold(bold);
    item->setFont(font);
}

std::uint32_t MSFlexGrid::CellForeColor() const {
    const QTableWidgetItem* item = CellItem(row_, col_);
    // With no colour set, the value is 0, which is black in &HBBGGRR.
    if (!item || item->foreground().style() == Qt::NoBrush) return 0;
    return ColorToBgr(item->foreground().color());
}

void MSFlexGrid::SetCellForeColor(std::uint32_t bgr) {
    WritableCell(row_, col_)->setForeground(BgrToColor(bgr));
}

int MSFlexGrid::ColWidth(int col) const {
    CheckCol(col);
    const int pixels = col < fixedCols_ ? verticalHeader()->width() : columnWidth(col - fixedCols_);
    const int twips = colTwips_[std::size_t(col)];
    // A width the user dragged reads back in whole pixels.
    if (twips >= 0 && (col < fixedCols_ || qRound(twips / double(TwipsPerPixel)) == pixels)) return twips;
    return pixels * TwipsPerPixel;
}

void MSFlexGrid::SetColWidth(int col, int twips) {
    CheckCol(col);
    // A negative width is stored as 0, which also keeps the fitting from widening the column.
    twips = std::max(twips, 0);
    colTwips_[std::size_t(col)] = twips;
    const int pixels = qRound(twips / double(TwipsPerPixel));
    if (col < fixedCols_)
        verticalHeader()->setFixedWidth(pixels);
    else
        setColumnWidth(col - fixedCols_, pixels);
    // Fitting can make the column wider than asked for, to show its texts; ColWidth then reports
    // the wider pixel width, since it no longer matches the stored twips.
    if (redraw_) FitColToText(col);
    else unfitted_[std::size_t(col)] = true;
}

int MSFlexGrid::ColAlignment(int col) const {
    CheckCol(col);
    return colAlignment_[std::size_t(col)];
}

void MSFlexGrid::SetColAlignment(int col, int alignment) {
    CheckCol(col);
    // Table fillers set the alignment again for every row they write.
    if (colAlignment_[std::size_t(col)] == alignment) return;
    colAlignment_[std::size_t(col)] = alignment;
    // Only body rows take the column alignment; row 0 follows SetFixedAlignment.
    for (int row = 1; row < Rows(); ++row)
        if (QTableWidgetItem* item = CellItem(row, col)) ApplyAlignment(item, row, col);
}

int MSFlexGrid::FixedAlignment(int col) const {
    CheckCol(col);
    return fixedAlignment_[std::size_t(col)];
}

void MSFlexGrid::SetFixedAlignment(int col, int alignment) {
    CheckCol(col);
    fixedAlignment_[std::size_t(col)] = alignment;
    // Row 0 of every column has an item (a heading item, or the corner), so this never
    // dereferences null.
    ApplyAlignment(CellItem(0, col), 0, col);
}

int MSFlexGrid::TopRow() const {
    // Scrolling goes by whole rows (ScrollPerItem), so the scroll value counts body rows; adding 1
    // turns it into a grid row.
    return verticalScrollBar()->value() + 1;
}

void MSFlexGrid::SetTopRow(int row) {
    CheckRow(row);
    // CheckRow accepts row 0, the heading row, which cannot be a top row, so it is refused here.
    if (row < 1) InvalidIndex("TopRow");
    updateGeometries();  // the scroll range must know the present row count
    verticalScrollBar()->setValue(row - 1);
}

int MSFlexGrid::LeftCol() const {
    // Scrolling goes by whole columns, so the scroll value plus the fixed column gives the grid
    // column.
    return horizontalScrollBar()->value() + fixedCols_;
}

void MSFlexGrid::SetLeftCol(int col) {
    CheckCol(col);
    if (col < fixedCols_) InvalidIndex("LeftCol");
    updateGeometries();
    horizontalScrollBar()->setValue(col - fixedCols_);
}

bool MSFlexGrid::RowIsVisible(int row) const {
    CheckRow(row);
    // The heading row is always shown.
    if (row == 0) return true;
    const int top = rowViewportPosition(row - 1);
    // The row counts as visible when any part of it is inside the viewport; its position is
    // negative once it is scrolled above the top.
    return top + rowHeight(row - 1) > 0 && top < viewport()->height();
}

void MSFlexGrid::SetRedraw(bool on) {
    // Only a change from off to on does the pending work, so a second SetRedraw(true) adds
    // nothing.
    const bool resumed = on && !redraw_;
    redraw_ = on;
    if (resumed) {
        // The marked columns are fitted before updates are switched back on, so the repaint shows
        // the final widths.
        for (int col = 0; col < Cols(); ++col)
            if (unfitted_[std::size_t(col)]) FitColToText(col);
        std::fill(unfitted_.begin(), unfitted_.end(), false);
    }
    setUpdatesEnabled(on);
    // The postponed selection is synced after redraw_ is set, because SyncCurrentCell would
    // otherwise just postpone it again.
    if (on && syncPending_) SyncCurrentCell();
}

void MSFlexGrid::Refresh() {
    viewport()->update();
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
}

void MSFlexGrid::Clear() {
    // clearContents deletes the body items, while header items and the corner stay and are emptied
    // of text, font and colour. Column widths and alignments are kept.
    clearContents();
    auto reset = [this](QTableWidgetItem* item, int row, int col) {
        for (int role : {Qt::DisplayRole, Qt::FontRole, Qt::ForegroundRole}) item->setData(role, QVariant());
        // Realigning matters for a General column: its now empty heading goes left.
        ApplyAlignment(item, row, col);
    };
    for (int col = 0; col < Cols(); ++col) reset(CellItem(0, col), 0, col);
    if (fixedCols_ > 0)
        for (int row = 1; row < Rows(); ++row) reset(CellItem(row, 0), row, 0);
}

void MSFlexGrid::SetScrollBars(int setting) {
    scrollBars_ = setting;
    // Any setting other than the four named ones turns both scroll bars off.
    const bool horizontal = setting == ScrollHorizontal || setting == ScrollBoth;
    const bool vertical = setting == ScrollVertical || setting == ScrollBoth;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void MSFlexGrid::SetGridLines(int setting) {
    gridLines_ = setting;
    setShowGrid(setting != GridNone);  // the raised and inset styles draw as flat lines
}

void MSFlexGrid::SetAllowUserResizing(int setting) {
    allowUserResizing_ = setting;
    // As with scroll bars, a setting outside the named ones fixes both headers against resizing.
    const bool columns = setting == ResizeColumns || setting == ResizeBoth;
    const bool rows = setting == ResizeRows || setting == ResizeBoth;
    horizontalHeader()->setSectionResizeMode(columns ? QHeaderView::Interactive : QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(rows ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void MSFlexGrid::SetFocusRect(int setting) {
    focusRect_ = setting;
    // The setting is stored and a repaint requested; the item delegate reads it while painting.
    viewport()->update();
}

int GridWidthForColumns(const MSFlexGrid& grid) {
    const QHeaderView* rowHeadings = grid.verticalHeader();
    // The row headings count only when they are shown, at the larger of their minimum width and
    // the width they ask for.
    int pixels = rowHeadings->isHidden() ? 0 : std::max(rowHeadings->minimumWidth(), rowHeadings->sizeHint().width());
    for (int col = 0; col < grid.columnCount(); ++col)
        if (!grid.isColumnHidden(col)) pixels += grid.columnWidth(col);
    // Room for a vertical scroll bar is added whether or not one is showing.
    return pixels + 2 * grid.frameWidth() + grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
}

}  // namespace fenlor
