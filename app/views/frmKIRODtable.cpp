/*
 * Builds the session data table dialog, a frame that holds the grid, two record-count labels, the
 * alarm labels and three buttons, all placed in twips and converted to pixels. The family's
 * builder fills the grid. showEvent then widens the window to the grid's columns. Every resize
 * runs LayOut, which first enforces the minimum size and then places each control from the
 * window's current size. Button 0 runs the export held in one program-wide slot that a family
 * registers. Button 1 prints through the TablePrint found for CurrentInstrumentType. Any other
 * button hides the window.
 */
#include "views/frmKIRODtable.h"

#include "core/Global.h"
#include "core/PendingFeatures.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmSearchOptions.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Format.h"
#include "platform/MSFlexGrid.h"
#include "platform/MenuBar.h"
#include "platform/RuntimeError.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "views/TablePrint.h"
#include "views/frmVexaSummary.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace fenlor {

namespace {

// Minimum window size in twips. LayOut grows a smaller window back to it.
constexpr int MinimumHeight = 5950;
constexpr int MinimumWidth = 7300;
constexpr int ButtonWidth = 1300;
constexpr int ButtonHeight = 375;
// The frame's and the grid's distance from the window's left and top.
constexpr int FrameLeft = 60, FrameTop = 60;
// The grid sits 180 twips in from the frame. showEvent's width sum and LayOut both use this inset.
constexpr int GridLeft = 3 * FrameLeft;

// Tw multiplies pixels by TwipsPerScreenPixel, so converting twips to pixels and back can round.
int Px(int twips) { return TwipsToPixels(twips); }
int Tw(int pixels) { return pixels * TwipsPerScreenPixel; }

// Sets the object name and returns the same widget, so each control is created and named in one
// assignment.
template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A function-local static gives one slot for the whole program, built on first use, so a family
// can register before any table window exists.
std::function<void()>& ExportSlot() {
    static std::function<void()> exportTable;
    return exportTable;
}

}  // namespace

// Replaces any earlier registration. An empty function makes the Export button report that the
// export is not available.
void RegisterKiroTableExport(std::function<void()> exportTable) { ExportSlot() = std::move(exportTable); }

frmKIRODtable::frmKIRODtable(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmKIRODtable"));
    setWindowTitle(QStringLiteral("Data Table"));
    auto* menuBar = new MenuBar(this);
    mnuOptions = menuBar->addAction(QStringLiteral("&Options ..."));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    connect(mnuOptions, &QAction::triggered, this, [] { ShowModal(LoadedForm<frmSearchOptions>()); });

    fra_Data_Table = Named(new QGroupBox(this), "fra_Data_Table");
    grd_Sessions = Named(new MSFlexGrid(fra_Data_Table), "grd_Sessions");
    lbl_AlarmCondiction = Named(new QLabel(fra_Data_Table), "lbl_AlarmCondiction");
    lbl_Num_Of_Records = Named(new QLabel(fra_Data_Table), "lbl_Num_Of_Records");
    lbl_Num_Of_Records_Value = Named(new QLabel(fra_Data_Table), "lbl_Num_Of_Records_Value");
    lbl_TWA_AVE_Warning = Named(new QLabel(fra_Data_Table), "lbl_TWA_AVE_Warning");
    lbl_TWA_AVE_Warning->hide();
    fra_CB_Buttons = Named(new QGroupBox(fra_Data_Table), "fra_CB_Buttons");
    // Button i is placed at 100 + i × 1400 twips, so button 2 starts at 2900.
    for (int i = 0; i < int(CB.size()); ++i) {
        CB[std::size_t(i)] = new QPushButton(fra_CB_Buttons);
        CB[std::size_t(i)]->setObjectName(QStringLiteral("CB(%1)").arg(i));
        CB[std::size_t(i)]->setGeometry(Px(100 + i * (ButtonWidth + 100)), Px(150), Px(ButtonWidth), Px(ButtonHeight));
        connect(CB[std::size_t(i)], &QPushButton::clicked, this, [this, i] { CB_Click(i); });
    }
    // The button frame is 100 + 3 × 1400 = 4300 twips wide and 375 + 250 = 625 twips high.
    fra_CB_Buttons->resize(Px(100 + 3 * (ButtonWidth + 100)), Px(ButtonHeight + 250));
    // The texts are set before the first layout, because adjustSize in LoadFormTranslation gives
    // the labels the sizeHints that LayOut reads.
    LoadFormTranslation();
    resize(Px(MinimumWidth), Px(MinimumHeight));
    if (parentWidget()) move(parentWidget()->pos() + QPoint(Px(100), Px(100)));
}

void frmKIRODtable::LoadFormTranslation() {
    lbl_AlarmCondiction->setText(UITexts[700]);
    lbl_Num_Of_Records->setText(UITexts[487]);
    lbl_TWA_AVE_Warning->setText(UITexts[511]);
    CB[0]->setText(UITexts[480]);
    CB[1]->setText(UITexts[481]);
    CB[2]->setText(UITexts[482]);
    for (QLabel* label : {lbl_AlarmCondiction, lbl_Num_Of_Records, lbl_TWA_AVE_Warning}) label->adjustSize();
}

void frmKIRODtable::SetCaption(const QString& modelName, const QString& sessionCaption) {
    modelName_ = modelName;
    // The stored name also titles the message box of a failed print.
    setWindowTitle(modelName + " " + UITexts[498] + " - " + sessionCaption);
}

void frmKIRODtable::TableFileExport() {
    if (ExportSlot()) ExportSlot()();
    else SayNotAvailable(QStringLiteral("The Kiro Ultra table export"));
}

void frmKIRODtable::PrintTable() {
    // The lookup uses the model of the data in memory.
    const TablePrint* print = FindTablePrint(CurrentInstrumentType);
    if (!print) {
        SayNotAvailable(QStringLiteral("The printed Kiro Ultra table"));
        return;
    }
    // The wait cursor lasts until the function returns, including the path through the catch.
    const WaitCursor wait;
    try {
        (*print)(CurrentInstrumentType);
    } catch (const RuntimeError& error) {
        // The message is built from the error's number and description, and the box is titled with
        // the stored model name.
        MsgBox(UITexts[442] + Str(error.Number) + "\r\n" + UITexts[443] + error.Description + "\r\n\r\n" + UITexts[444],
               Mb::Critical, modelName_ + " " + UITexts[499]);
    }
}

void frmKIRODtable::CB_Click(int index) {
    switch (index) {
        case 0: TableFileExport(); break;
        case 1: PrintTable(); break;
        default:
            // Any index from 2 up blanks entry 20 of the summary's action panel, if the summary is
            // loaded, and then only hides the window, so its grid survives for the next show.
            if (IsLoaded<frmVexaSummary>()) LoadedForm<frmVexaSummary>().UpdateACTIONPanel(20, " ");
            hide();
            break;
    }
}

void frmKIRODtable::closeEvent(QCloseEvent* event) {
    ReleaseFormSlot(this);
    QDialog::closeEvent(event);
}

void frmKIRODtable::showEvent(QShowEvent* event) {
    // The session is shown whole: the window widens to the grid's columns,
    // as far as the screen allows, so none is cut at the right edge.
    const int twips = Tw(GridWidthForColumns(*grd_Sessions)) + 2 * GridLeft + 2 * FrameLeft;
    // Dividing by 0.99 undoes LayOut's 99% frame width, and ceil plus one pixel keep rounding from
    // cutting the last column. For 6000 twips of columns: 6000 + 360 + 120 = 6480, then 6480 /
    // 0.99 rounds up to 6546.
    WidenWithinScreen(*this, Px(int(std::ceil(twips / 0.99))) + 1);
    QDialog::showEvent(event);
}

void frmKIRODtable::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOut();
}

// Sizes in twips, as the window's design gives them: the frame fills the
// window, the grid the frame but for the labels and buttons below it.
void frmKIRODtable::LayOut() {
    WaitCursor wait;
    // A window under the minimum is only resized here. The resize raises another resize event,
    // which lays the window out at the new size.
    if (width() < Px(MinimumWidth) || height() < Px(MinimumHeight)) {
        resize(std::max(width(), Px(MinimumWidth)), std::max(height(), Px(MinimumHeight)));
        return;
    }
    // At the minimum height of 5950 the frame is 5950 − 1020 = 4930 twips high, and the grid below
    // is 4930 − 1650 = 3280.
    const int frameHeight = Tw(height()) - 17 * FrameTop;
    // At the minimum width of 7300 the frame is 7227 − 120 = 7107 twips wide, and the grid is 7107
    // − 360 = 6747.
    const int frameWidth = int(Tw(width()) * 0.99) - 2 * FrameLeft;
    fra_Data_Table->setGeometry(TwipsRect(FrameLeft, FrameTop, frameWidth, frameHeight));
    const int gridTop = 2 * FrameTop + 200, gridLeft = GridLeft;
    const int gridHeight = frameHeight - 1650, gridWidth = frameWidth - 2 * gridLeft;
    grd_Sessions->setGeometry(TwipsRect(gridLeft, gridTop, gridWidth, gridHeight));
    // The label row starts 50 twips under the grid.
    const int below = gridTop + gridHeight + 50;
    const int gridRight = gridLeft + gridWidth;
    // The value label is right-aligned to the grid's right edge, with 100 twips added to its text
    // width. The count label sits directly to its left, with 60 twips added.
    const int valueWidth = Tw(lbl_Num_Of_Records_Value->sizeHint().width()) + 100;
    lbl_Num_Of_Records_Value->setGeometry(TwipsRect(gridRight - valueWidth, below, valueWidth, 255));
    const int countWidth = Tw(lbl_Num_Of_Records->sizeHint().width()) + 60;
    lbl_Num_Of_Records->setGeometry(TwipsRect(gridRight - valueWidth - countWidth, below, countWidth, 255));
    lbl_AlarmCondiction->move(Px(2 * FrameLeft), Px(below));
    // The warning goes 50 twips under the alarm label, measured from that label's actual bottom,
    // so it follows the alarm text's height.
    lbl_TWA_AVE_Warning->move(Px(2 * FrameLeft), lbl_AlarmCondiction->geometry().bottom() + Px(50));
    // The button frame's right edge meets the grid's right edge, one 255-twip label row plus 50
    // twips below the labels.
    fra_CB_Buttons->move(Px(gridRight) - fra_CB_Buttons->width(), Px(below + 255 + 50));
}

}  // namespace fenlor
