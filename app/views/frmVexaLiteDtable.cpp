/*
 * Shows the session data table a page of 500 points at a time, reading the shared table model and
 * handing each page's rows to the summary family of the model shown. The constructor builds a File
 * menu, a grid, the command buttons and a status bar with a point-position panel and a ticking
 * clock. It then sets captions from the current instrument type. Every paging command follows the
 * same path: recompute TableFirstRecord, size the grid through FillPage, select a row, re-enable
 * the buttons and rewrite the "Displaying Record" panel. Arrow and page keys at a page's first or
 * last row reach the same paging methods through an event filter on the grid. LayOutTableGrid sets
 * up the grid's columns for a family and raises GridFillInProgress while it does, so the key
 * handlers leave the grid alone.
 */
#include "views/frmVexaLiteDtable.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/frmSearchOptions.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Beep.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/MenuBar.h"
#include "platform/WaitCursor.h"
#include "platform/MSFlexGrid.h"
#include "platform/RuntimeError.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"
#include "views/TablePrint.h"
#include "views/frmAlarmLegend.h"

namespace fenlor {

// The text goes to the grid's current row, so the caller must have set the row; SetCol comes
// before SetText and the cell styling because they act on the current cell, while the
// right-centred alignment applies to the whole column.
void WriteTableGridCell(MSFlexGrid& grid, int col, const QString& text, std::uint32_t colour, bool bold) {
    grid.SetColAlignment(col, MSFlexGrid::RightCenter);
    grid.SetCol(col);
    grid.SetText(text);
    grid.SetCellForeColor(colour);
    grid.SetCellFontBold(bold);
}

namespace {

// Twips, turned into pixels by TwipsToPixels when the constructor sets the minimum size.
constexpr int MinimumWidthTwips = 10000;
constexpr int MinimumHeightTwips = 5300;

// Indices of the command buttons.
enum Button : int { Export, Print, Back, Top, Bottom, Next, Previous };

// Model codes 9 and 10 share one caption text; every other code takes its instrument name.
QString ModelText(int model) {
    if (model == 9 || model == 10) return QStringLiteral("KiroPro/Ltd");
    return GetInstrumentName(model);
}

void NotAvailableYet(const QString& what) {
    MsgBox(QStringLiteral("%1 is not available in this version of %2.").arg(what, ProgramTitle), Mb::Information,
           ProgramTitle);
}

// The summary window stays up underneath; the table takes its size when it is there.
QWidget* SummaryWindow() {
    // The first top-level widget with that object name wins; null when the summary window is not
    // open.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("frmVexaSummary")) return window;
    return nullptr;
}

// The points the window pages through: the session's, as far as the table
// model holds them, so a damaged count never sizes a page.
int TablePointsHeld() {
    // ResetTableModel sizes TableRuntimes to points + 1, so size - 1 is the points held; casting
    // to qint64 before subtracting makes an empty model give -1, not a wrapped size. Example:
    // SessionPointCount 1200 with 1201 runtimes gives 1200; with an empty model, max(-1, 0) clamps
    // any count to 0.
    const qint64 held = qint64(TableRuntimes.size()) - 1;
    return int(std::clamp<qint64>(SessionPointCount, 0, std::max<qint64>(held, 0)));
}

}  // namespace

frmVexaLiteDtable::frmVexaLiteDtable(QWidget* parent) : QDialog(parent) {
    setObjectName("frmVexaLiteDtable");
    setWindowTitle(QStringLiteral("Session Data Table"));
    // The column widths were drawn for a small dialog font.
    QFont small = font();
    // Point size 8 keeps the fixed column widths in twips wide enough for their text.
    small.setPointSize(8);
    setFont(small);
    // Holds the wait cursor until the constructor returns.
    const WaitCursor wait;

    auto* menuBar = new MenuBar(this);
    mnu_File = menuBar->addMenu(QString());
    mnu_File->setObjectName("mnu_File");
    // Indices 1 and 3 are separators; 0, 2 and 4 get their texts in the caption setter. Each
    // lambda captures its index so one handler dispatches all items.
    for (int i = 0; i < int(mnu_FileItem.size()); ++i) {
        QAction* item = mnu_File->addAction(QString());
        item->setObjectName(QStringLiteral("mnu_FileItem(%1)").arg(i));
        item->setSeparator(i == 1 || i == 3);
        connect(item, &QAction::triggered, this, [this, i] { mnu_FileItem_Click(i); });
        mnu_FileItem[std::size_t(i)] = item;
    }

    fra_DataTable = new QGroupBox(this);
    fra_DataTable->setObjectName("fra_DataTable");
    grd_Sessions = new MSFlexGrid(fra_DataTable);
    grd_Sessions->setObjectName("grd_Sessions");
    // Key presses on the grid reach eventFilter before the grid acts on them, so paging can
    // swallow a key.
    grd_Sessions->installEventFilter(this);

    fra_CB_Buttons = new QGroupBox(fra_DataTable);
    fra_CB_Buttons->setObjectName("fra_CB_Buttons");
    auto* buttons = new QHBoxLayout(fra_CB_Buttons);
    // Left to right as the user reads them: Back, Top, Prev, Next, Bottom, Export, Print.
    for (int i = 0; i < int(CB.size()); ++i) {
        auto* button = new QPushButton(fra_CB_Buttons);
        button->setObjectName(QStringLiteral("CB(%1)").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { CB_Click(i); });
        CB[std::size_t(i)] = button;
    }
    // Buttons are created in Button enum order so CB[Next] and the others index correctly; only
    // their layout order differs.
    for (int i : {Back, Top, Previous, Next, Bottom, Export, Print}) buttons->addWidget(CB[std::size_t(i)]);

    auto* frameLayout = new QVBoxLayout(fra_DataTable);
    frameLayout->addWidget(grd_Sessions, 1);
    auto* underGrid = new QHBoxLayout;
    underGrid->addStretch(1);
    underGrid->addWidget(fra_CB_Buttons);  // right-aligned under the grid
    frameLayout->addLayout(underGrid);

    stb_Main = new QStatusBar(this);
    stb_Main->setObjectName("stb_Main");
    stb_Main->setSizeGripEnabled(false);
    // Panels live at indices 1 and 2, index 0 unused; panel 1 stretches over the spare width and
    // panel 2 holds the clock.
    for (int panel = 1; panel <= 2; ++panel) {
        auto* label = new QLabel(stb_Main);
        label->setObjectName(QStringLiteral("stb_Main.Panel(%1)").arg(panel));
        stb_Main->addWidget(label, panel == 1 ? 1 : 0);
        panels_[std::size_t(panel)] = label;
    }
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &frmVexaLiteDtable::ShowTime);
    clock->start(1000);
    // Called once by hand so the clock is not blank for the first second.
    ShowTime();

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(fra_DataTable, 1);
    layout->addWidget(stb_Main);

    setMinimumSize(TwipsToPixels(MinimumWidthTwips), TwipsToPixels(MinimumHeightTwips));
    // Matching the summary window's size makes the table open over it at the same size.
    if (QWidget* summary = SummaryWindow())
        resize(summary->size());
    else
        resize(800, 560);
    SetFormIconForType(this, CurrentInstrumentType);
    // Must run after all widgets exist: it sets button texts and enabling, writes the status panel
    // and may select a grid row.
    Set_frmVexaLiteDtable_Captions(CurrentInstrumentType);
}

frmVexaLiteDtable::~frmVexaLiteDtable() { ReleaseFormSlot(this); }

void frmVexaLiteDtable::closeEvent(QCloseEvent* event) {
    // The slot is released on close as well as in the destructor.
    ReleaseFormSlot(this);
    QDialog::closeEvent(event);
}

void frmVexaLiteDtable::ShowTime() {
    // A format string with hours, minutes and an AM/PM marker, e.g. "3:07 PM".
    panels_[2]->setText(FormatDateTime(QDateTime::currentDateTime(), QStringLiteral("h:nn AM/PM")));
}

QString frmVexaLiteDtable::PanelText(int panel) const {
    // Any panel number other than 1 or 2 gives an empty string.
    if (panel < 1 || panel > 2) return QString();
    return panels_[std::size_t(panel)]->text();
}

// ---- Paging ------------------------------------------------------------------

void frmVexaLiteDtable::FillPage(int model, int first, int count) {
    // One row a point under the heading row, so no row of an earlier page is left over.
    grd_Sessions->SetRows(count + 1);
    // With no family, or a family without a page filler, only the row count changes.
    if (const SummaryFamily* family = FindSummaryFamilyOfModel(model); family && family->FillTablePage)
        family->FillTablePage(model, first, count);
}

void frmVexaLiteDtable::TableTop(int model) {
    WaitCursor pointer;
    const int total = TablePointsHeld();
    // Example: 1200 points gives a page of 500 with Next enabled; exactly 500 fills one page and
    // leaves Next disabled; 0 points leaves just the heading row.
    const int n = std::min(total, TablePageSize);
    TableFirstRecord = 0;
    FillPage(model, TableFirstRecord, n);
    HighlightRecord(1, 1);
    CB[Bottom]->setEnabled(true);
    CB[Next]->setEnabled(total > TablePageSize);
    CB[Top]->setEnabled(false);
    CB[Previous]->setEnabled(false);
    UpdateRecordPosition(TableFirstRecord, n, total);
}

void frmVexaLiteDtable::TablePrevious(int model) {
    WaitCursor pointer;
    const int total = TablePointsHeld();
    // Example: from first 1000 of 1200, first becomes 500, last 1000, 500 rows; clamping at 0 lets
    // a short step back from first 200 land on 0.
    TableFirstRecord = std::max(TableFirstRecord - TablePageSize, 0);
    const int last = std::min(TableFirstRecord + TablePageSize, total);
    const int n = last - TableFirstRecord;
    FillPage(model, TableFirstRecord, n);
    HighlightRecord(1, 1);
    CB[Bottom]->setEnabled(true);
    // Earlier points are reachable whatever page came before.
    CB[Top]->setEnabled(TableFirstRecord > 0);
    CB[Previous]->setEnabled(TableFirstRecord > 0);
    // Example: first 500 of 1200 gives 1200 >= 1000, so Next stays enabled.
    CB[Next]->setEnabled(total >= TableFirstRecord + TablePageSize);
    UpdateRecordPosition(TableFirstRecord, last, total);
    // Lets the new page and status text paint before the key handler goes on to move the
    // selection.
    QApplication::processEvents();
}

void frmVexaLiteDtable::TableNext(int model) {
    WaitCursor pointer;
    const int total = TablePointsHeld();
    const int old = TableFirstRecord;
    TableFirstRecord = old + TablePageSize;
    int last = 0;
    // Example: from first 500 of 1200, first 1000 < 1200, so last = min(1500, 1200) = 1200 and 200
    // rows are shown.
    if (TableFirstRecord < total) {
        last = std::min(old + 2 * TablePageSize, total);
    } else {
        // No further full page: the last point alone.
        TableFirstRecord = total - 1;
        last = total;
        CB[Next]->setEnabled(false);
    }
    const int n = last - TableFirstRecord;
    FillPage(model, TableFirstRecord, n);
    HighlightRecord(1, 1);
    CB[Top]->setEnabled(true);
    CB[Bottom]->setEnabled(true);
    CB[Previous]->setEnabled(TableFirstRecord > 0);
    CB[Next]->setEnabled(total >= TableFirstRecord + TablePageSize);
    UpdateRecordPosition(TableFirstRecord, last, total);
}

void frmVexaLiteDtable::TableBottom(int model) {
    WaitCursor pointer;
    const int total = TablePointsHeld();
    // Example: 1200 points gives first 700 and a 500-row page; 300 points gives first 0 and 300
    // rows.
    TableFirstRecord = std::max(total - TablePageSize, 0);
    const int n = total - TableFirstRecord;
    // A RuntimeError while filling or scrolling is reported, and the buttons and status text keep
    // their earlier state.
    try {
        FillPage(model, TableFirstRecord, n);
        // The last point at the foot of the view.
        const int lastRow = std::min(total, TablePageSize);
        HighlightRecord(lastRow, lastRow);
        const int visible = RowsVisible(grd_Sessions->Rows());
        // If 20 rows are visible on a 500-row page, row 480 goes to the top so row 500 sits at the
        // foot; the floor of 1 keeps the heading row from being the target.
        grd_Sessions->SetTopRow(std::max(lastRow - visible, 1));
    } catch (const RuntimeError& error) {
        MsgBox(ErrorReportText(error.Number, error.Description), Mb::Critical, ProgramTitle);
        return;
    }
    CB[Bottom]->setEnabled(false);
    CB[Next]->setEnabled(false);
    CB[Top]->setEnabled(true);
    CB[Previous]->setEnabled(TableFirstRecord > 0);
    UpdateRecordPosition(TableFirstRecord, total, total);
}

// Only the start row is used; the end row is ignored.
void frmVexaLiteDtable::HighlightRecord(int startRow, int) {
    grd_Sessions->SetTopRow(startRow);
    grd_Sessions->SetRow(startRow);
    grd_Sessions->SetCol(1);
}

int frmVexaLiteDtable::RowsVisible(int totalRows) const {
    int visible = 0;
    for (int row = 1; row < totalRows; ++row)
        if (grd_Sessions->RowIsVisible(row)) ++visible;
    return visible > 2 ? visible - 2 : visible;
}

void frmVexaLiteDtable::UpdateRecordPosition(int firstRecord, int lastRecord, int total) {
    const QString number = QStringLiteral("####0");
    // The first record shown is firstRecord + 1 because TableFirstRecord counts the points before
    // the page. Example: 500, 1000, 1200 reads "Displaying Record 501 to 1000 (out of 1200)".
    UpdateNumOfPointsPanel(10, "Displaying Record " + Format(firstRecord + 1, number) + " to " +
                                   Format(lastRecord, number) + " (out of " + Format(total, number) + ")");
}

void frmVexaLiteDtable::UpdateNumOfPointsPanel(int action, const QString& text) {
    QLabel* panel = panels_[1];
    // Any action code other than 10 or 20 leaves the panel unchanged.
    if (action == 10) {
        panel->setText(text);
        panel->setVisible(true);
    } else if (action == 20) {
        panel->setText(QString());
        panel->setVisible(false);
    }
}

// ---- Captions --------------------------------------------------------------------

void frmVexaLiteDtable::Set_frmVexaLiteDtable_Captions(int model) {
    const QString modelText = ModelText(model);
    if (SessionCaption.isEmpty()) {
        setWindowTitle(modelText + " " + UITexts[475]);
    } else {
        // The family can only refresh a caption that is already set; an empty SessionCaption stays
        // empty and the title omits it.
        if (const SummaryFamily* family = FindSummaryFamilyOfModel(model); family && family->TableSessionCaption)
            SessionCaption = family->TableSessionCaption();
        setWindowTitle(modelText + " " + UITexts[475] + " - " + SessionCaption);
    }

    mnu_File->setTitle(UITexts[476]);
    mnu_FileItem[0]->setText(UITexts[477]);
    mnu_FileItem[2]->setText(UITexts[478]);
    mnu_FileItem[4]->setText(UITexts[479]);

    const int total = TablePointsHeld();
    // Example: at construction with first 0 and 300 points, the panel reads "1 to 300".
    UpdateRecordPosition(TableFirstRecord, std::min(TableFirstRecord + TablePageSize, total), total);

    // Texts 480 to 486 are taken in Button enum order, Export through Previous.
    for (int i = 0; i < int(CB.size()); ++i) CB[std::size_t(i)]->setText(UITexts[480 + i]);
    // Next and Previous show from 500 points up; their texts hard-code "500", the value of
    // TablePageSize.
    const bool paged = total > TablePageSize - 1;
    if (paged) {
        CB[Next]->setText(UITexts[500] + "500" + " >>");
        CB[Previous]->setText(UITexts[501] + "500");
    }
    CB[Next]->setVisible(paged);
    CB[Previous]->setVisible(paged);
    // A page of exactly 500 points has nothing after it to page to.
    CB[Next]->setEnabled(total > TablePageSize);
    CB[Top]->setEnabled(false);
    CB[Previous]->setEnabled(false);
    // The grid has rows below the heading only once a page has been filled.
    if (grd_Sessions->Rows() > 1) HighlightRecord(1, 1);
}

// ---- Commands --------------------------------------------------------------------

void frmVexaLiteDtable::CB_Click(int index) {
    // Read at click time, so each command acts on the data now in memory.
    const int model = CurrentInstrumentType;
    switch (index) {
    case Export: TableFileExport(model); break;
    case Print: InitalTablePrint(model); break;
    case Back: close(); break;
    case Top: TableTop(model); break;
    case Bottom: TableBottom(model); break;
    case Next: TableNext(model); break;
    case Previous: TablePrevious(model); break;
    default: break;
    }
}

void frmVexaLiteDtable::TableFileExport(int model) {
    const SummaryFamily* family = FindSummaryFamilyOfModel(model);
    if (!family || !family->ExportLayout) {
        NotAvailableYet(QStringLiteral("Exporting the data table"));
        return;
    }
    // Families with ZeroBasedSessions get the index plus one, e.g. index 0 is exported as session
    // 1.
    const int session = family->ZeroBasedSessions ? CurrentSessionIndex + 1 : CurrentSessionIndex;
    QString serial;
    if (QWidget* summary = SummaryWindow())
        if (const auto* value = summary->findChild<QLabel*>(QStringLiteral("lbl_Serial_Num_Value"))) serial = value->text();
    ExportSessionTable(family->ExportLayout(model), model, serial.trimmed(), session);
}

void frmVexaLiteDtable::InitalTablePrint(int model) {
    const TablePrint* print = FindTablePrint(model);
    // A model with no printed table does nothing, with no message.
    if (!print) return;
    const WaitCursor wait;
    try {
        (*print)(model);
    } catch (const RuntimeError& error) {
        MsgBox(UIText(442) + Str(error.Number) + "\r\n" + UIText(443) + error.Description + "\r\n\r\n" + UIText(444),
               Mb::Critical, GetInstrumentName(model) + UIText(499));
    }
}

void frmVexaLiteDtable::mnu_FileItem_Click(int index) {
    switch (index) {
    case 0: {
        // The legend is loaded, shown modally, then unloaded after it closes, so each opening gets
        // a fresh form.
        frmAlarmLegend& legend = LoadedForm<frmAlarmLegend>();
        ShowModal(legend);
        UnloadForm<frmAlarmLegend>();
        break;
    }
    // Indices 1 and 3 are separators and never trigger.
    case 2: ShowOptionsDialog(); break;
    case 4: close(); break;
    default: break;
    }
}

// ---- Keys ------------------------------------------------------------------------

bool frmVexaLiteDtable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grd_Sessions) {
        if (event->type() == QEvent::KeyPress) {
            bool handled = false;
            grd_Sessions_KeyDown(static_cast<QKeyEvent*>(event)->key(), handled);
            // Returning true swallows the key so the grid does not move the selection placed by
            // paging; key releases always go on to the grid.
            return handled;
        }
        if (event->type() == QEvent::KeyRelease) grd_Sessions_KeyUp();
    }
    return QDialog::eventFilter(watched, event);
}

void frmVexaLiteDtable::grd_Sessions_KeyDown(int keyCode, bool& handled) {
    // Keys are ignored while a filler is writing the grid or while the heading row is current.
    if (GridFillInProgress || grd_Sessions->Row() == 0) return;
    const int model = CurrentInstrumentType;
    const int lastRow = grd_Sessions->Rows() - 1;
    switch (keyCode) {
    case Qt::Key_PageUp:
    case Qt::Key_Up: {
        const int savedRow = grd_Sessions->Row();
        const int savedCol = grd_Sessions->Col();
        grd_Sessions->SetRow(1);
        grd_Sessions->SetCol(0);
        // Column 0 of the first body row is read as a number; anything but 1 means earlier points
        // exist.
        const int firstPoint = grd_Sessions->Text().trimmed().toInt();
        grd_Sessions->SetRow(savedRow);
        grd_Sessions->SetCol(savedCol);
        if (savedRow == 1 && firstPoint != 1) {
            TablePrevious(model);
            // After paging back, the selection moves to the last row of the earlier page.
            grd_Sessions->SetRow(grd_Sessions->Rows() - 1);
            handled = true;  // the selection is placed; the grid must not move it again
        } else {
            Beep();
        }
        break;
    }
    case Qt::Key_PageDown:
    case Qt::Key_Down:
        // TableFirstRecord + lastRow is the number of the last row's point. Example: first 500,
        // lastRow 500, total 1200 gives 1000, so Down pages on; at 1200 there is no next page.
        if (grd_Sessions->Row() == lastRow && TableFirstRecord + lastRow != TablePointsHeld()) {
            TableNext(model);
            grd_Sessions->SetRow(1);
            handled = true;
        }
        break;
    default: break;
    }
    // Every handled key keeps column 1 leftmost and re-selects the current row.
    grd_Sessions->SetLeftCol(1);
    HighlightRecord(grd_Sessions->Row(), grd_Sessions->Row());
}

void frmVexaLiteDtable::grd_Sessions_KeyUp() {
    if (GridFillInProgress || grd_Sessions->Row() == 0) return;
    grd_Sessions->SetLeftCol(1);
    HighlightRecord(grd_Sessions->Row(), grd_Sessions->Row());
}

void LayOutTableGrid(const std::vector<TableGridColumn>& columns, int fixedAlignment) {
    // Works on the loaded table window's grid, whatever family calls it.
    MSFlexGrid& grid = *LoadedForm<frmVexaLiteDtable>().grd_Sessions;
    // The flag keeps the key handlers out while the column count and headings change; row 0 is
    // selected so the headings land in the heading row.
    GridFillInProgress = true;
    grid.SetCols(int(columns.size()));
    grid.SetRow(0);
    SetupTableGrid(grid);
    for (int c = 0; c < int(columns.size()); ++c) {
        grid.SetFixedAlignment(c, MSFlexGrid::Alignment(fixedAlignment));
        grid.SetColAlignment(c, MSFlexGrid::LeftCenter);
        // Heading text and bold go to the current cell, so the column is selected first.
        grid.SetCol(c);
        grid.SetCellFontBold(true);
        grid.SetText(columns[std::size_t(c)].heading);
        grid.SetColWidth(c, columns[std::size_t(c)].width);
    }
    GridFillInProgress = false;
}

}  // namespace fenlor
