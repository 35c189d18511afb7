/*
 * Builds the event list dialog: a File menu, an MSFlexGrid of events and OK, Print and Export
 * buttons. File actions and Export go to the EventListFamily registered for the model, while
 * filling and printing go to the model's SummaryFamily. Form_Load copies CurrentInstrumentType
 * into EventInstrumentType, and each action looks the family up again by that value, so after a
 * successful Open the window follows the model that is current then. A family fills the grid
 * through SetupEventGrid, SetHeading, SetCell and SetEventNumber, bracketed by BeginFill and
 * EndFill. Prompts about unsaved data only happen for families that offer SaveAs.
 */
#include "views/frmEventTable.h"

#include <QCloseEvent>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/PendingFeatures.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/MSFlexGrid.h"
#include "platform/MenuBar.h"
#include "platform/Twips.h"
#include "views/SessionViews.h"
#include "views/SummaryFamilies.h"
#include "views/frmVexaLiteDtable.h"

namespace fenlor {

namespace {

constexpr int MinimumWidthTwips = 7500;
constexpr int MinimumHeightTwips = 5700;

QMap<int, EventListFamily>& Families() {
    static QMap<int, EventListFamily> families;
    return families;
}

}  // namespace

// QMap::insert replaces any earlier family registered for the same model.
void RegisterEventListFamily(int model, EventListFamily family) { Families().insert(model, std::move(family)); }

const EventListFamily* frmEventTable::Family() const {
    const auto found = Families().constFind(EventInstrumentType);
    // The pointer goes into the static map; it is nullptr when the model has no family.
    return found == Families().constEnd() ? nullptr : &*found;
}

frmEventTable::frmEventTable(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
    setObjectName("frmEventTable");
    setWindowTitle("Instrument Event List");
    setMinimumSize(TwipsToPixels(MinimumWidthTwips), TwipsToPixels(MinimumHeightTwips));
    resize(TwipsToPixels(7608), TwipsToPixels(4464));

    menuBar = new MenuBar(this);
    mnuFile = menuBar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName("mnuFile");
    const char* items[] = {"&Open", "-", "&Save", "Save &As", "-", "&Exit"};
    // Separators also take an index, so the indices 0, 2, 3 and 5 are Open, Save, Save As and
    // Exit, matching mnuFileItem_Click.
    for (int i = 0; i < int(mnuFileItem.size()); ++i) {
        QAction* item = QString::fromLatin1(items[i]) == "-" ? mnuFile->addSeparator()
                                                              : mnuFile->addAction(QString::fromLatin1(items[i]));
        item->setObjectName(QStringLiteral("mnuFileItem(%1)").arg(i));
        connect(item, &QAction::triggered, this, [this, i] { mnuFileItem_Click(i); });
        mnuFileItem[i] = item;
    }
    // Form_Load may enable Save when a data file is available, but the item stays hidden.
    mnuFileItem[2]->setVisible(false);
    mnuFileItem[2]->setEnabled(false);

    grdEvents = new MSFlexGrid(this);
    grdEvents->setObjectName("grdEvents");
    grdEvents->setToolTip(QStringLiteral("Logged Instrument Events"));
    grdEvents->move(TwipsToPixels(60), menuBar->sizeHint().height());

    const char* captions[] = {"&OK", "&Print", "Export"};
    // The button index is what CB_Click switches on: 0 OK, 1 Print, 2 Export.
    for (int i = 0; i < int(CB.size()); ++i) {
        CB[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        CB[i]->setObjectName(QStringLiteral("CB(%1)").arg(i));
        CB[i]->resize(TwipsToPixels(1200), TwipsToPixels(372));
        connect(CB[i], &QPushButton::clicked, this, [this, i] { CB_Click(i); });
    }
    CB[0]->setDefault(true);
    QFont bold = CB[2]->font();
    bold.setBold(true);
    CB[2]->setFont(bold);

    Form_Load();
}

void frmEventTable::Form_Load() {
    EventInstrumentType = CurrentInstrumentType;
    EventInstrumentName = GetInstrumentName(EventInstrumentType);
    // Cleared before the family fills the grid, so a value from an earlier load does not carry
    // over.
    EventValuesCH4 = false;
    if (SummaryFamily* family = FindSummaryFamilyOfModel(EventInstrumentType); family && family->FillEventList)
        family->FillEventList(*this);
    if (DataFileAvailable) mnuFileItem[2]->setEnabled(true);
    const EventListFamily* family = Family();
    // Open is enabled only when the family provides it.
    mnuFileItem[0]->setEnabled(family && family->Open);
    WidenToColumns();
    LayOut();
}

void frmEventTable::WidenToColumns() {
    // LayOut gives the grid 99 % of the window less its margins.
    WidenWithinScreen(*this, int(std::ceil((GridWidthForColumns(*grdEvents) + 2 * grdEvents->x()) / 0.99)) + 1);
}

void frmEventTable::SetupEventGrid(int windowTwips, int gridTwips, int columns, int events) {
    // The window never becomes narrower than its minimum width, and its height is kept.
    resize(std::max(TwipsToPixels(windowTwips), minimumWidth()), height());
    grdEvents->resize(TwipsToPixels(gridTwips), grdEvents->height());
    grdEvents->SetCols(columns);
    // The extra row is row 0, which holds the headings.
    grdEvents->SetRows(events + 1);
    GridFillInProgress = true;
    grdEvents->Clear();
    grdEvents->SetRow(0);
    SetupTableGrid(*grdEvents);
    for (int col = 0; col < columns; ++col) {
        grdEvents->SetFixedAlignment(col, MSFlexGrid::LeftTop);
        // Every heading is left-top aligned and data columns from 1 on are right-centred;
        // SetEventNumber aligns column 0.
        if (col >= 1) grdEvents->SetColAlignment(col, MSFlexGrid::RightCenter);
    }
    GridFillInProgress = false;
}

void frmEventTable::SetHeading(int col, const QString& text, int widthTwips) {
    SetCell(0, col, text, true);
    grdEvents->SetColWidth(col, widthTwips);
}

void frmEventTable::SetCell(int row, int col, const QString& text, bool bold, std::uint32_t colour) {
    // This moves the grid's current cell, which later Set calls then act on.
    grdEvents->SetRow(row);
    grdEvents->SetCol(col);
    grdEvents->SetText(text);
    grdEvents->SetCellFontBold(bold);
    grdEvents->SetCellForeColor(colour);
}

void frmEventTable::SetEventNumber(int row) {
    grdEvents->SetColAlignment(0, MSFlexGrid::RightCenter);
    SetCell(row, 0, QString::number(row), true);
}

void frmEventTable::BeginFill() {
    GridFillInProgress = true;
    // Redraw stays off until EndFill, so each BeginFill needs a matching EndFill.
    grdEvents->SetRedraw(false);
}

void frmEventTable::EndFill(int count) {
    grdEvents->SetRedraw(true);
    // Row 1 exists only when there are events, so the scroll is skipped for an empty list.
    if (count > 0) grdEvents->SetTopRow(1);
    grdEvents->Refresh();
    GridFillInProgress = false;
}

void frmEventTable::CB_Click(int index) {
    switch (index) {
        case 0: close(); break;
        case 1: PrintEvents(); break;
        case 2:
            if (const EventListFamily* family = Family(); family && family->Export)
                family->Export(*this);
            else
                SayNotAvailable(QStringLiteral("Exporting the event list"));
            break;
        default: break;
    }
}

void frmEventTable::PrintEvents() {
    const SummaryFamily* family = FindSummaryFamilyOfModel(EventInstrumentType);
    if (family && family->PrintEventList)
        family->PrintEventList(*this);
    else
        SayNotAvailable(QStringLiteral("Printing the event list"));
}

void frmEventTable::mnuFileItem_Click(int index) {
    const EventListFamily* family = Family();
    switch (index) {
    case 0:
        // The user must first deal with unsaved data. After a successful Open the whole window is
        // loaded again.
        if (!family || !family->Open || !MayLeaveUnsavedData()) return;
        if (family->Open(*this)) Form_Load();
        return;
    case 2:
        // Save needs a current file path; without one, message 789 is shown.
        if (CurrentDataFilePath.isEmpty()) {
            MsgBox(UITexts[789]);
        } else if (family && family->Save) {
            if (family->Save(*this)) SessionDataSaved = true;
        } else {
            SayNotAvailable(QStringLiteral("Saving the event list"));
        }
        return;
    case 3:
        if (family && family->SaveAs) {
            if (family->SaveAs(*this)) SessionDataSaved = true;
        } else {
            SayNotAvailable(QStringLiteral("Saving the event list"));
        }
        return;
    case 5: close(); return;
    default: return;
    }
}

bool frmEventTable::CheckFileSaved() {
    // Returns false when nothing is unsaved or the user declines. It returns true after running
    // Save As whatever its outcome, so callers check SessionDataSaved.
    if (SessionDataSaved) return false;
    if (MsgBox(QStringLiteral("Eventlogger Data has not been saved!  Do you want to save the Event Data?"),
               Mb::YesNo | Mb::Question, UITexts[791]) != Mb::Yes)
        return false;
    mnuFileItem_Click(3);
    return true;
}

bool frmEventTable::MayLeaveUnsavedData() {
    const EventListFamily* family = Family();
    if (!family || !family->SaveAs) return true;
    // A declined prompt lets the user leave; a Save As that was asked for and then failed or
    // cancelled keeps them.
    return !CheckFileSaved() || SessionDataSaved;
}

void frmEventTable::showEvent(QShowEvent* event) {
    SetFormIconForType(this, CurrentInstrumentType);
    // Shown, the window knows the frame the screen must hold beside it.
    WidenToColumns();
    CenterForm(this);
    QDialog::showEvent(event);
}

void frmEventTable::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOut();
}

// The grid fills the window above the buttons, which sit at its lower right.
void frmEventTable::LayOut() {
    if (!grdEvents) return;
    // The menu bar hides with the File menu, and the grid then starts at the top.
    const bool menu = mnuFile->menuAction()->isVisible();
    menuBar->setVisible(menu);
    const int top = menu ? menuBar->sizeHint().height() : 0;
    const int left = grdEvents->x();
    const int buttonHeight = CB[0]->height();
    const int spare = TwipsToPixels(menu ? 500 : 200);
    // The grid takes 99 % of the width less a margin on each side, and its height never goes below
    // zero.
    grdEvents->setGeometry(left, top, int(0.99 * width()) - 2 * left, std::max(0, height() - 2 * buttonHeight - spare));
    const int buttonTop = grdEvents->y() + grdEvents->height() + TwipsToPixels(50);
    // OK sits 50 twips in from the grid's right edge; Print and Export follow leftwards with
    // 300-twip gaps.
    CB[0]->move(grdEvents->x() + grdEvents->width() - CB[0]->width() - TwipsToPixels(50), buttonTop);
    CB[1]->move(CB[0]->x() - (CB[0]->width() + TwipsToPixels(300)), buttonTop);
    CB[2]->move(CB[1]->x() - (CB[2]->width() + TwipsToPixels(300)), buttonTop);
}

void frmEventTable::closeEvent(QCloseEvent* event) {
    // Events without sessions have no summary window to ask for them; a save
    // asked for and then cancelled keeps the list open.
    if (isVisible() && SessionCount == 0 && !MayLeaveUnsavedData()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
    // The slot is released only when the close was accepted.
    if (event->isAccepted()) ReleaseFormSlot(this);
}

}  // namespace fenlor
