/*
 * Builds and fills the About dialog: a two-tab widget over a single OK button. Tab 0 holds the
 * program facts, links and pictures; tab 1 holds the system and infrared facts. The constructor
 * first builds every widget with empty texts, then Form_Load fills all captions and values from
 * the program's globals and UI text table, so the build methods must run before the fill methods
 * touch their labels. The two web-page labels and the logo pass their mouse events through
 * eventFilter, which opens the matching page on a left-button release. ShowAboutBox runs the
 * dialog modally on the stack.
 */
#include "core/frmAbout.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/File_IO.h"
#include "core/Global.h"
#include "core/IrSock.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmMain.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/WaitCursor.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

// Side in pixels of each square instrument picture; the pictures are scaled to fit it.
constexpr int PictureSize = 32;
const QString NoticeText =
    QStringLiteral("This program is protected by copyright law. Copyright (C) Harnwick. All rights reserved.");

// Creates a label owned by parent, so Qt deletes it with the dialog, and gives it the same name as
// its member.
QLabel* NewLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// A frame whose grid holds captions beside their values.
QGridLayout* PairsFrame(QWidget* page, QGroupBox*& frame, const QString& name) {
    frame = new QGroupBox(page);
    frame->setObjectName(name);
    auto* grid = new QGridLayout(frame);
    // Only the value column stretches, so captions keep their natural width and values take the
    // spare room.
    grid->setColumnStretch(1, 1);
    return grid;
}

// A caption and its value on one row of a frame's grid.
void AddPair(QGridLayout* grid, QLabel*& caption, QLabel*& value, const QString& name) {
    QWidget* frame = grid->parentWidget();
    // Object names follow one pattern: "Build" gives lbl_Build and lbl_Build_Value.
    caption = NewLabel(frame, "lbl_" + name);
    value = NewLabel(frame, "lbl_" + name + "_Value");
    // Each pair goes on a new row after those already in the grid, so the order of AddPair calls
    // is the order on screen.
    const int row = grid->rowCount();
    grid->addWidget(caption, row, 0);
    grid->addWidget(value, row, 1);
}

// A label that opens a web page: blue, underlined, with the hand pointer.
void MakeLink(QLabel* label) {
    QFont underlined = label->font();
    underlined.setUnderline(true);
    label->setFont(underlined);
    // The colour is set on the WindowText role, which is the role a label draws its text with.
    SetForeColour(label, QPalette::WindowText, Bgr::Blue);
    label->setCursor(Qt::PointingHandCursor);
}

}  // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    // The widgets must exist before Form_Load sets their texts; swapping these two calls would
    // dereference null members.
    BuildControls();
    Form_Load();
}

void frmAbout::BuildControls() {
    sst_About_Info = new QTabWidget(this);
    sst_About_Info->setObjectName("sst_About_Info");
    // Tabs are added with empty titles and Form_Load names them by index, so tab 0 must stay the
    // program tab and tab 1 the system tab.
    sst_About_Info->addTab(BuildProgramTab(), QString());
    sst_About_Info->addTab(BuildSystemTab(), QString());
    CB = new QPushButton(this);
    CB->setObjectName("CB");
    CB->setDefault(true);
    // OK only accepts, because the dialog holds nothing to save.
    connect(CB, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CB);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sst_About_Info);
    layout->addLayout(buttons);
    // The fixed size constraint makes the dialog exactly as large as its contents need and keeps
    // the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* frmAbout::BuildProgramTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    lbl_ProgramName = NewLabel(page, "lbl_ProgramName");
    QFont title = lbl_ProgramName->font();
    title.setBold(true);
    // The title font is 1.4 times the label's default, so a 9-point default becomes 12.6 points.
    title.setPointSizeF(title.pointSizeF() * 1.4);
    lbl_ProgramName->setFont(title);
    lbl_Revision = NewLabel(page, "lbl_Revision");
    lbl_WebSite = NewLabel(page, "lbl_WebSite");
    lbl_UpdateWebSite = NewLabel(page, "lbl_UpdateWebSite");
    lbl_Tech_Support = NewLabel(page, "lbl_Tech_Support");
    lbl_Notice = NewLabel(page, "lbl_Notice");
    for (QLabel* label : {lbl_ProgramName, lbl_Revision, lbl_WebSite, lbl_UpdateWebSite, lbl_Tech_Support, lbl_Notice})
        layout->addWidget(label);
    for (QLabel* link : {lbl_WebSite, lbl_UpdateWebSite}) {
        MakeLink(link);
        // The dialog filters these labels' events, and eventFilter turns a left-button release
        // into opening the page.
        link->installEventFilter(this);
    }

    auto* pictures = new QHBoxLayout;
    // img_Instrument has one slot per entry of PictureModels, so this loop fills every slot. Each
    // tooltip is that model's name from InstrumentTypeNames, indexed by the model code.
    for (size_t i = 0; i < PictureModels.size(); ++i) {
        img_Instrument[i] = NewLabel(page, QStringLiteral("img_Instrument(%1)").arg(i));
        img_Instrument[i]->setFixedSize(PictureSize, PictureSize);
        img_Instrument[i]->setScaledContents(true);
        img_Instrument[i]->setToolTip(InstrumentTypeNames[PictureModels[i]]);
        pictures->addWidget(img_Instrument[i]);
    }
    pictures->addStretch();
    img_Parent_Logo = NewLabel(page, "img_Parent_Logo");
    img_Parent_Logo->setFixedSize(120, 40);
    // CompanyLogo draws a pixmap of at least 40 by 20 pixels, so the 120 by 40 label size is used
    // as given.
    img_Parent_Logo->setPixmap(CompanyLogo(QStringLiteral("Morlace"), img_Parent_Logo->size()));
    img_Parent_Logo->setCursor(Qt::PointingHandCursor);
    img_Parent_Logo->installEventFilter(this);
    pictures->addWidget(img_Parent_Logo);
    layout->addLayout(pictures);
    return page;
}

QWidget* frmAbout::BuildSystemTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop);
    // PairsFrame hands back the new group box through fra_Windows and returns its grid for
    // AddPair.
    QGridLayout* windows = PairsFrame(page, fra_Windows, "fra_Windows");
    AddPair(windows, lbl_Windows, lbl_Windows_Value, "Windows");
    AddPair(windows, lbl_Version_Number, lbl_Version_Number_Value, "Version_Number");
    AddPair(windows, lbl_Service_Pack, lbl_Service_Pack_Value, "Service_Pack");
    AddPair(windows, lbl_Build, lbl_Build_Value, "Build");

    QGridLayout* infrared = PairsFrame(page, fra_Infrared, "fra_Infrared");
    AddPair(infrared, lbl_Installed, lbl_Installed_Value, "Installed");
    AddPair(infrared, lbl_IR_Port, lbl_IR_Port_Value, "IR_Port");
    lbl_IrSock_Error = NewLabel(fra_Infrared, "lbl_IrSock_Error");
    QFont small = lbl_IrSock_Error->font();
    small.setItalic(true);
    // The error text is italic at 0.8 of the default size, so 10 points become 8.
    small.setPointSizeF(small.pointSizeF() * 0.8);
    lbl_IrSock_Error->setFont(small);
    // The error label takes a whole row below the pairs and spans both the caption and value
    // columns.
    infrared->addWidget(lbl_IrSock_Error, infrared->rowCount(), 0, 1, 2);

    layout->addWidget(fra_Windows);
    layout->addWidget(fra_Infrared);
    return page;
}

void frmAbout::Form_Load() {
    // The hourglass guard restores the cursor when it goes out of scope at the end of loading.
    WaitCursor hourglass;
    setWindowTitle(UIText(0) + ProgramTitle);
    SetFormIconForType(this, 5);
    sst_About_Info->setTabText(0, UIText(259));
    sst_About_Info->setTabText(1, UIText(260));
    CB->setText(OkCaption);
    ShowProgramFacts();
    ShowSystemFacts();
    // The dialog always opens on the program tab.
    sst_About_Info->setCurrentIndex(0);
    if (HelpFileExists) setProperty("HelpContextID", 1076);
    // Sizing to the filled texts comes before centring, so CenterForm works from the final size.
    adjustSize();
    CenterForm(this);
}

void frmAbout::ShowProgramFacts() {
    lbl_ProgramName->setText(ProgramTitle + " - " + VersionString);
    lbl_Revision->setText("Rev: " + Format(ProgramRevision, "0000"));
    lbl_WebSite->setText(UIText(1) + MakerWebSite);
    lbl_UpdateWebSite->setText("Check for Updates at " + UpdateWebSite);
    lbl_Tech_Support->setText(UIText(2));
    lbl_Notice->setText(NoticeText);
    for (size_t i = 0; i < PictureModels.size(); ++i)
        LoadInstrumentPicture(img_Instrument[i], ModelIconFileName(PictureModels[i]));
}

void frmAbout::ShowSystemFacts() {
    fra_Windows->setTitle(UIText(261));
    lbl_Windows->setText(UIText(262));
    lbl_Windows_Value->setText(WindowsName);
    lbl_Version_Number->setText(UIText(263));
    lbl_Version_Number_Value->setText(WindowsVersion);
    lbl_Service_Pack->setText(UIText(651));
    lbl_Service_Pack_Value->setText(WindowsServicePack);
    lbl_Build->setText(UIText(1332));
    lbl_Build_Value->setText(WindowsBuild);

    fra_Infrared->setTitle(UIText(264));
    lbl_Installed->setText(UIText(265));
    // The installed value is one of two UI texts, chosen by InfraredInstalled.
    lbl_Installed_Value->setText(UIText(InfraredInstalled ? 861 : 862));
    lbl_IR_Port->setText(UIText(266));
    // When UseIrSock is set, the port shows the fixed word IrSock in place of InfraredPortName.
    lbl_IR_Port_Value->setText(UseIrSock ? QStringLiteral("IrSock") : InfraredPortName);
    // The port caption and its value are hidden together when no infrared device is installed.
    lbl_IR_Port->setVisible(InfraredInstalled);
    lbl_IR_Port_Value->setVisible(InfraredInstalled);
    // Only a system that could have the infrared socket says why the probe failed.
    const bool oldSystem = WindowsName.contains("95") || WindowsName.contains("98") || WindowsName.contains("NT");
    // The error label shows the bare number held in IrSockLastError.
    lbl_IrSock_Error->setText(QString::number(IrSockLastError));
    lbl_IrSock_Error->setVisible(!InfraredInstalled && !oldSystem);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Only a left-button release acts, and each watched widget maps to one web address; other
        // events and other widgets pass through untouched.
        if (watched == lbl_WebSite) OpenWebLink(MakerWebSite);
        else if (watched == lbl_UpdateWebSite) OpenWebLink(UpdateWebSite);
        else if (watched == img_Parent_Logo) OpenWebLink(ParentWebSite);
    }
    // The base class result is returned even after a link has opened, so the event still reaches
    // the label.
    return QDialog::eventFilter(watched, event);
}

void ShowAboutBox() {
    // The box lives on the stack and is destroyed when the modal run returns.
    frmAbout box;
    // This arrow-cursor guard lives until the modal run returns; the Help menu calls this function
    // inside WithHourglass.
    WaitCursor normal(Qt::ArrowCursor);
    ShowModal(box);
}

}  // namespace fenlor
