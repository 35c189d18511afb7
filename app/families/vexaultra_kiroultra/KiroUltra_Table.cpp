/*
 * Builds and shows the data table of one session. KU_BuildTableModel fills the shared table model:
 * a runtime, a clock time and cells for reading, average, STEL and TWA for each row, each cell
 * marked against its alarm level. KU_LoadDataTable copies that model into the table window's grid
 * and shows the window modally. FillGrid reads the gas name back from the summary window's toxic
 * name box, so the summary must already be filled for the same session. The O2 model gets only the
 * reading column.
 */
#include "families/vexaultra_kiroultra/KiroUltra_Table.h"

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/UITexts.h"
#include "families/vexaultra_kiroultra/KiroUltra_Codec.h"
#include "families/vexaultra_kiroultra/KiroUltra_Sessions.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "platform/WaitCursor.h"
#include "views/SessionViews.h"
#include "views/frmKIRODtable.h"
#include "views/frmVexaLiteDtable.h"
#include "views/frmVexaSummary.h"

#include <QLabel>
#include <QLineEdit>

namespace fenlor {

namespace {

// Indexes into TableColumnCells; this model fills only these four.
constexpr int ReadingSlot = 13, StelSlot = 15, AverageSlot = 16, TwaSlot = 17;
constexpr int CentreCentre = 2, RightCentre = 7;

QString ClockText(qint64 seconds, bool wrapHours) {
    // Without wrapping the hours keep counting: 90,061 s gives "25:01:01" as a runtime and
    // "01:01:01" as a clock time.
    const qint64 hours = wrapHours ? seconds / 3600 % 24 : seconds / 3600;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// A value in tenths against a level in tenths: the text, "*" and the mark
// when it is above the level.
TableCell LevelCell(qint32 value, quint16 level, const QString& format, void (*mark)(TableCell&)) {
    TableCell cell;
    cell.Text = Format(value / 10.0, format);
    ClearCellMark(cell);
    // A level of 0 marks nothing.
    if (level != 0 && value > level) {
        cell.Text += "*";
        mark(cell);
    }
    return cell;
}

TableCell ComputedCell(qint32 value, quint16 level, const QString& format, void (*mark)(TableCell&)) {
    // The not-computed marker becomes " N/A" with the not-available mark instead of a value of
    // -99.9.
    if (value != KUNotComputed) return LevelCell(value, level, format, mark);
    TableCell cell;
    cell.Text = QStringLiteral(" N/A");
    MarkCellNotAvailable(cell);
    return cell;
}

// The O2 model's reading: marked unless it lies between the low and the
// high level. A reading raised to the floor (-99.0) lies below any low level.
TableCell OxygenCell(qint32 reading, const KUHeaderData& h) {
    TableCell cell;
    cell.Text = Format(reading / 10.0, QStringLiteral("0.0"));
    ClearCellMark(cell);
    // Limits here are inclusive: with a low level of 195, a reading of exactly 195 is marked.
    const bool low = h.CeilingAlarm != 0 && !(h.CeilingAlarm < reading);
    const bool high = h.StelAlarm != 0 && !(reading < h.StelAlarm);
    if (low || high) {
        cell.Text += "*";
        MarkCellCeilingAlarm(cell);
    }
    return cell;
}

void SetHeader(MSFlexGrid& grid, int col, int twips, const QString& text) {
    grid.SetColWidth(col, twips);
    grid.SetFixedAlignment(col, CentreCentre);
    grid.SetRow(0);
    grid.SetCol(col);
    grid.SetCellFontBold(true);
    grid.SetText(text);
}

void SetCell(MSFlexGrid& grid, int row, int col, const QString& text, quint32 colour = 0) {
    // The grid writes to its current cell, so row and column are set before the text and colour.
    grid.SetRow(row);
    grid.SetCol(col);
    grid.SetText(text);
    grid.SetCellForeColor(colour);
}

void SetCell(MSFlexGrid& grid, int row, int col, const TableCell& cell) {
    SetCell(grid, row, col, cell.Text, cell.ForeColor);
}

void FillGrid(frmKIRODtable& form, int points, bool oxygen) {
    MSFlexGrid& grid = *form.grd_Sessions;
    SetupTableGrid(grid);
    // Drawing is held off while every cell is written and turned back on once the grid is full.
    grid.SetRedraw(false);
    const int cols = oxygen ? 4 : 7;
    grid.SetCols(cols);
    // One more row than points, for the header row 0.
    grid.SetRows(points + 1);
    // The toxic header is taken from the summary's name box, trimmed of its leading blank.
    const QString gasHeader =
        oxygen ? QStringLiteral("O2") : LoadedForm<frmVexaSummary>().txt_TOX1_Name->text().trimmed();
    SetHeader(grid, 0, 500, QString());
    SetHeader(grid, 1, 1000, UITexts[504]);
    SetHeader(grid, 2, 1000, UITexts[502]);
    SetHeader(grid, 3, 800, gasHeader);
    if (!oxygen) {
        SetHeader(grid, 4, 1000, UITexts[510]);
        SetHeader(grid, 5, 800, UITexts[361]);
        SetHeader(grid, 6, 800, UITexts[362]);
    }
    // Column 0 keeps its default alignment; the data columns are right-aligned.
    for (int col = 1; col < cols; ++col) grid.SetColAlignment(col, RightCentre);
    for (int i = 0; i < points; ++i) {
        const int row = i + 1;
        grid.SetRow(row);
        grid.SetCol(0);
        grid.SetCellFontBold(true);
        grid.SetText(QString::number(row));
        SetCell(grid, row, 1, TableRuntimes[std::size_t(i)]);
        SetCell(grid, row, 2, TableTimes[std::size_t(i)]);
        // The columns run reading, average, STEL, TWA; the O2 model stops after the reading.
        SetCell(grid, row, 3, TableColumnCells[ReadingSlot][std::size_t(i)]);
        if (oxygen) continue;
        SetCell(grid, row, 4, TableColumnCells[AverageSlot][std::size_t(i)]);
        SetCell(grid, row, 5, TableColumnCells[StelSlot][std::size_t(i)]);
        SetCell(grid, row, 6, TableColumnCells[TwaSlot][std::size_t(i)]);
    }
    grid.SetRedraw(true);
    grid.SetTopRow(1);
    grid.Refresh();
}

// STEL and TWA need a minute or less over a quarter-hour and an hour.
void WarnOfMissingValues(const KUSession& s) {
    // Both warnings can appear: at a 30 s interval over 1,800 s only the TWA warning is shown.
    if (s.Interval > 60 || s.Duration < 900) MsgBox(UITexts[512], Mb::Exclamation, UITexts[513]);
    if (s.Interval > 60 || s.Duration < 3600) MsgBox(UITexts[514], Mb::Exclamation, UITexts[515]);
}

void MarkDerivedColumns(frmKIRODtable& form) {
    MSFlexGrid& grid = *form.grd_Sessions;
    for (const int col : {5, 6}) {
        grid.SetRow(0);
        grid.SetCol(col);
        // Appends "**" to the STEL and TWA headers, pointing to the warning label shown below.
        grid.SetText(grid.Text() + "**");
    }
    form.lbl_TWA_AVE_Warning->show();
}

}  // namespace

void KU_BuildTableModel(const KUSession& s, const KUHeaderData& h) {
    const int n = s.PointCount;
    ResetTableModel(n);
    SessionPointCount = n;
    const auto start = KU_TimeStampToDateParts(s.StartTime, h.TimeBase);
    // Seconds since midnight at the start, from the hour, minute and second parts.
    const qint64 startOfDay = qint64(start[2]) * 3600 + start[1] * 60 + start[0];
    const QString format = h.OptionFlags & 1 ? QStringLiteral("0.0") : QStringLiteral("0");
    for (int i = 0; i < n; ++i) {
        const auto k = std::size_t(i);
        // Row i is one interval after reading i starts, so the first row shows one interval of
        // runtime.
        const qint64 elapsed = qint64(i + 1) * s.Interval;
        TableRuntimes[k] = ClockText(elapsed, false);
        // A start at 23:30:00 with a 60 s interval gives 00:01:00 on row 31.
        TableTimes[k] = ClockText(startOfDay + elapsed, true);
        if (h.IsO2Model()) {
            TableColumnCells[ReadingSlot][k] = OxygenCell(s.Samples[k], h);
            continue;
        }
        TableColumnCells[ReadingSlot][k] = LevelCell(s.Samples[k], h.CeilingAlarm, format, MarkCellCeilingAlarm);
        // The running average is marked against the ceiling level, like the readings.
        TableColumnCells[AverageSlot][k] = ComputedCell(s.AverageValues[k], h.CeilingAlarm, format, MarkCellCeilingAlarm);
        TableColumnCells[StelSlot][k] = ComputedCell(s.StelValues[k], h.StelAlarm, format, MarkCellSTELAlarm);
        TableColumnCells[TwaSlot][k] = ComputedCell(s.TwaValues[k], h.TwaAlarm, format, MarkCellTWAAlarm);
    }
    TableDataReady = true;
}

void KU_LoadDataTable(const KUSession& session) {
    frmKIRODtable* form = nullptr;
    {
        WaitCursor wait;
        LoadedForm<frmVexaSummary>().UpdateACTIONPanel(10, UITexts[1097]);
        KU_BuildTableModel(session, KUHeader);
        form = &LoadedForm<frmKIRODtable>();
        form->SetCaption(KUModelName, SessionCaption);
        form->lbl_Num_Of_Records_Value->setText(QString::number(session.PointCount));
        form->lbl_Num_Of_Records_Value->adjustSize();
        const bool oxygen = KUHeader.IsO2Model();
        FillGrid(*form, session.PointCount, oxygen);
        // Uses the same limits as the TWA computation, so the columns are marked only when TWAs
        // exist.
        if (!oxygen && session.Interval < 901 && session.Duration > 3599) MarkDerivedColumns(*form);
        if (!oxygen) WarnOfMissingValues(session);
    }
    ShowModal(*form);
}

bool KU_ShowLoadedTable() {
    // Shows the table built last time again without rebuilding it; false when it was never loaded.
    if (!IsLoaded<frmKIRODtable>()) return false;
    ShowModal(LoadedForm<frmKIRODtable>());
    return true;
}

}  // namespace fenlor
