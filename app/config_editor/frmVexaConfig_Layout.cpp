// The controls of the configuration dialog and where they sit. Places and
// sizes are in twips (15 to a pixel).
#include "config_editor/frmVexaConfig.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "core/Utilities.h"
#include "platform/MSFlexGrid.h"
#include "platform/MenuBar.h"
#include "platform/NumericSpinner.h"
#include "platform/SpinButton.h"
#include "platform/Twips.h"
#include "platform/TypingRules.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

// The dialog has a fixed size of 10200 by 7830 twips. At 15 twips a pixel that is 680 by 522
// pixels. Every other place in this file is measured from these numbers or from the corner of a
// frame.
constexpr int DialogWidth = 10200;
constexpr int DialogHeight = 7830;
// The menu bar takes the top 330 twips. The tab control starts 60 below it, at 390.
constexpr int MenuHeight = 330;
constexpr int TabsTop = 390;
constexpr int TabsHeight = 6540;
// The button strip sits 60 below the bottom edge of the tab control: 390 + 6540 + 60 = 6990. The
// status line is 480 lower, at 7470. Its 240-twip label ends at 7710, inside the dialog's 7830.
constexpr int StripTop = TabsTop + TabsHeight + 60;
constexpr int StatusTop = StripTop + 480;

// Two columns of frames on each tab.
constexpr int LeftColumn = 90;
// The right column starts at 4860 = 90 + 4680 + 90. The two 4680-wide columns are therefore 90
// twips apart, and a frame spanning both is 2 × 4680 + 90 = 9450 wide.
constexpr int RightColumn = 4860;
constexpr int ColumnWidth = 4680;

// Label-over-spinner pairs inside a frame: two columns, rows 600 apart.
constexpr int PairColumn[2] = {150, 2400};
// Row r of a frame puts its label at 300 + r × 600, so row 0 is at 300 and row 2 at 1500. The
// spinner follows 255 lower and is 315 tall, so a row ends 870 below its start. That leaves 30
// twips before the next row.
constexpr int PairTop = 300;
constexpr int PairPitch = 600;
constexpr int LabelHeight = 240;
constexpr int LabelWidth = 2160;
constexpr int SpinnerWidth = 1560;
constexpr int BoxHeight = 315;
// Check boxes and radio buttons are 255 tall unless the caller of PlaceCaptioned passes another
// height.
constexpr int CheckHeight = 255;
constexpr int ButtonHeight = 420;
// Arrow buttons stand side by side 260 or 270 twips apart, leaving a small gap between the
// 240-wide buttons.
constexpr int ArrowWidth = 240;
// Tabs 0 (Alarms) to 6 (User / Locations); the serial-number pages 7 and 8
// are no tabs.
constexpr int TabCount = 7;

// Every control in the dialog is made here. It is created as a child of the given parent, named so
// it can be found by object name, and placed at a rectangle converted from twips. Under Qt's
// parent-child rules the parent owns the control, so callers keep only the raw pointer.
template <class W>
W* Place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* control = new W(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(TwipsRect(left, top, width, height));
    return control;
}

// Labels all share the fixed 240-twip height; only the left, top and width vary.
QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& caption, int left, int top, int width) {
    auto* label = Place<QLabel>(parent, name, left, top, width, LabelHeight);
    label->setText(caption);
    return label;
}

// Works for any control that has setText, such as check boxes, radio buttons and push buttons. The
// height defaults to a check box's 255, and buttons pass ButtonHeight instead.
template <class W>
W* PlaceCaptioned(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                  int height = CheckHeight) {
    auto* control = Place<W>(parent, name, left, top, width, height);
    control->setText(caption);
    return control;
}

// The caption becomes the group box title. Children placed in the frame take their coordinates
// from the frame's corner, not from the page's.
QGroupBox* PlaceFrame(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                      int height) {
    auto* frame = Place<QGroupBox>(parent, name, left, top, width, height);
    frame->setTitle(caption);
    return frame;
}

// A read-only box the user cannot type over. It keeps the common 315 height so it lines up with
// the spinners and with the arrow buttons beside it.
QLineEdit* PlaceLockedBox(QWidget* parent, const char* name, int left, int top, int width) {
    auto* box = Place<QLineEdit>(parent, name, left, top, width, BoxHeight);
    box->setReadOnly(true);
    return box;
}

// Arrows take a box's height so they line up with the read-only box on their left. An empty tool
// tip shows none.
SpinButton* PlaceArrows(QWidget* parent, const char* name, int left, int top, const QString& toolTip = {}) {
    auto* arrows = Place<SpinButton>(parent, name, left, top, ArrowWidth, BoxHeight);
    arrows->setToolTip(toolTip);
    return arrows;
}

// A label with its spinner below it, at a column and row of the frame.
void PlaceLevel(QGroupBox* frame, int column, int row, QLabel*& label, const char* labelName, const QString& caption,
                NumericSpinner*& spinner, const char* spinnerName) {
    const int left = PairColumn[column];
    // Example: column 1, row 2 gives left 2400 and a label top of 300 + 2 × 600 = 1500. The
    // spinner then sits at 1500 + 240 + 15 = 1755.
    const int top = PairTop + row * PairPitch;
    // The label and spinner are taken as references to the dialog's own member pointers, so this
    // call sets those members directly.
    label = PlaceLabel(frame, labelName, caption, left, top, LabelWidth);
    spinner = Place<NumericSpinner>(frame, spinnerName, left, top + LabelHeight + 15, SpinnerWidth, BoxHeight);
}

// A calibration history grid: zero and span columns, eight entries under the
// heading row.
MSFlexGrid* PlaceCalGrid(QGroupBox* frame, const char* name) {
    // The grid's size comes from the frame's current pixel size, turned back into twips. The frame
    // must therefore already have its geometry, which PlaceFrame gives it before this is called.
    auto* grid = new MSFlexGrid(frame, 0);
    grid->setObjectName(QString::fromLatin1(name));
    // The inset is 90 at the left and right, hence the width minus 180. It is 270 at the top,
    // below the caption, and 90 at the bottom, hence the height minus 360. A 3180 × 2640 frame,
    // which is 212 × 176 pixels, gives a 3000 × 2280 grid.
    grid->setGeometry(TwipsRect(90, 270, frame->width() * TwipsPerScreenPixel - 180,
                                frame->height() * TwipsPerScreenPixel - 360));
    grid->SetCols(2);
    grid->SetRows(9);
    return grid;
}

}  // namespace

// Builds the whole dialog in one pass. The order is the menu, then the tab control and its nine
// pages, then the button strip and status line, and last the naming of every CB button.
void frmVexaConfig::BuildFrame() {
    // The size is fixed because every control below has an absolute place; resizing the dialog
    // would not move them.
    setFixedSize(TwipsToPixels(DialogWidth), TwipsToPixels(DialogHeight));

    mnuBar = new MenuBar(this);
    mnuBar->setObjectName("mnuBar");
    mnuBar->setGeometry(TwipsRect(0, 0, DialogWidth, MenuHeight));
    mnuFile = mnuBar->addMenu("&File");
    mnuFile->setObjectName("mnuFile");
    // The File menu has seven entries, and each "-" becomes a separator. The captions and
    // shortcuts arrays line up by index and must both keep seven items to match the loop.
    const char* captions[] = {"&Open ...", "-", "&Save As ...", "-", "&Options ...", "-", "E&xit"};
    const char* shortcuts[] = {"Ctrl+O", "", "Ctrl+A", "", "Ctrl+Z", "", ""};
    for (int i = 0; i < 7; ++i) {
        QAction* item = mnuFile->addAction(QString::fromLatin1(captions[i]));
        // Separators stay in mnuFileItem, so indexes 0 to 6 still match the captions.
        if (QStringLiteral("-") == QLatin1String(captions[i])) item->setSeparator(true);
        item->setObjectName(QStringLiteral("mnuFileItem(%1)").arg(i));
        // An empty string gives an empty key sequence, so the separators and Exit get no shortcut.
        item->setShortcut(QKeySequence(QString::fromLatin1(shortcuts[i])));
        // Only items 4 to 6 (Options, a separator and Exit) are shown. Open, Save As and the first
        // two separators exist but stay hidden.
        item->setVisible(i >= 4);
        mnuFileItem[i] = item;
    }

    // The tab control leaves 60 twips on each side of the dialog: 10200 − 120 = 10080 wide.
    sst_Config_Tabs = Place<QTabWidget>(this, "sst_Config_Tabs", 60, TabsTop, DialogWidth - 120, TabsHeight);
    // Every tab caption shows whole, and the bar never scrolls away from its
    // first tab.
    sst_Config_Tabs->setUsesScrollButtons(false);
    sst_Config_Tabs->setElideMode(Qt::ElideNone);
    const char* tabCaptions[] = {"Alarms",      "Datalogger",           "Features",         " Auto Calibration",
                                 "Sensor Info", "&Calibration History", " User / Locations"};
    // There are nine pages: the seven tabs, and the two serial-number pages at indexes 7 and 8
    // that BuildHiddenTabs fills.
    std::array<QWidget*, 9> pages{};
    for (int i = 0; i < 9; ++i) {
        // The two serial-number pages are hidden at load and never shown: they
        // are no tabs at all, so no click or key can reach their boxes.
        pages[i] = i < TabCount ? new QWidget : new QWidget(this);
        pages[i]->setObjectName(QStringLiteral("sst_Config_Tabs(%1)").arg(i));
        // addTab reparents each tab page to the tab control, so only the two hidden pages needed
        // the dialog as their parent when created.
        if (i < TabCount) sst_Config_Tabs->addTab(pages[i], QString::fromLatin1(tabCaptions[i]));
        else pages[i]->hide();
    }
    // The builders run in tab order, and each stores its controls in the dialog's members. Several
    // of them fill CB entries (3 to 9 and 16), which the naming loop at the end must find already
    // set.
    BuildAlarmsTab(pages[0]);
    BuildDataloggerTab(pages[1]);
    BuildFeaturesTab(pages[2]);
    BuildAutoCalibrationTab(pages[3]);
    BuildSensorInfoTab(pages[4]);
    BuildCalibrationHistoryTab(pages[5]);
    BuildUserLocationsTab(pages[6]);
    BuildHiddenTabs(pages[7], pages[8]);
    // The dialog opens on the Features tab, index 2.
    sst_Config_Tabs->setCurrentIndex(2);

    // Describes one button of the strip under the tabs: its CB index, caption, tool tip and left
    // edge.
    struct StripButton {
        int index;
        const char* caption;
        const char* toolTip;
        int left;
    };
    // The strip buttons are 1500 wide and stand 1590 apart, all on the row at StripTop.
    for (const StripButton& b : {StripButton{0, "&Print", "Print Current Configuration Report", 60},
                                 StripButton{1, "&Upload", "Upload Configuration Changes", 1650},
                                 StripButton{2, "&Cancel", "Cancel Configuration Changes", 3240},
                                 StripButton{10, "&Turn Off", "Turns Instrument Off", 4830}}) {
        CB[b.index] = PlaceCaptioned<QPushButton>(this, "", QString::fromLatin1(b.caption), b.left, StripTop, 1500,
                                                  ButtonHeight);
        CB[b.index]->setToolTip(QString::fromLatin1(b.toolTip));
    }
    // The Turn Off button, CB[10], takes its place in the row but starts hidden.
    CB[10]->setVisible(false);
    // The ppm note shares the strip's row to the right of the buttons. It sits 90 lower to centre
    // its 240 height on the buttons' 420 ((420 − 240) / 2 = 90), and it starts hidden.
    lbl_perByVolDesc =
        PlaceLabel(this, "lbl_perByVolDesc", "10000ppm = 1.00% by Volume", 6420, StripTop + 90, 3360);
    lbl_perByVolDesc->setVisible(false);
    lbl_Upload_Status = PlaceLabel(this, "lbl_Upload_Status", "Upload Status", 60, StatusTop, DialogWidth - 120);
    lbl_Upload_Status->setFrameShape(QFrame::Panel);
    lbl_Upload_Status->setFrameShadow(QFrame::Sunken);

    // This loop runs after every tab builder so that each button made anywhere gets its CB(i)
    // name. Entries never created are null and are skipped.
    for (int i = 0; i < static_cast<int>(CB.size()); ++i) {
        if (!CB[i]) continue;
        CB[i]->setObjectName(QStringLiteral("CB(%1)").arg(i));
        // Enter in a spinner takes its value; it never presses a button.
        CB[i]->setAutoDefault(false);
    }
}

void frmVexaConfig::BuildAlarmsTab(QWidget* page) {
    // The O2/LEL frame is 2220 tall so that it holds three rows. The third row's spinner ends at
    // 1755 + 315 = 2070.
    fra_O2andLELAlarms = PlaceFrame(page, "fra_O2andLELAlarms", "O2/LEL Sensors", LeftColumn, 60, ColumnWidth, 2220);
    PlaceLevel(fra_O2andLELAlarms, 0, 0, lbl_O2_Low_Alarm, "lbl_O2_Low_Alarm", "O2 Low", Sspn_O2_Low_Alarm,
               "Sspn_O2_Low_Alarm");
    PlaceLevel(fra_O2andLELAlarms, 1, 0, lbl_O2_Ceiling_Alarm, "lbl_O2_Ceiling_Alarm", "O2 High",
               Sspn_O2_Ceiling_Alarm, "Sspn_O2_Ceiling_Alarm");
    PlaceLevel(fra_O2andLELAlarms, 0, 1, lbl_LEL_Ceiling_Alarm, "lbl_LEL_Ceiling_Alarm", "LEL Ceiling Alarm",
               Sspn_LEL_Ceiling_Alarm, "Sspn_LEL_Ceiling_Alarm");
    PlaceLevel(fra_O2andLELAlarms, 1, 1, lbl_LEL_Warning_Alarm, "lbl_LEL_Warning_Alarm", "LEL Warning Alarm",
               Sspn_LEL_Warning_Alarm, "Sspn_LEL_Warning_Alarm");
    PlaceLevel(fra_O2andLELAlarms, 0, 2, lbl_HC_Ceiling_Alarm, "lbl_HC_Ceiling_Alarm", "HC Ceiling Alarm",
               Sspn_HC_Ceiling_Alarm, "Sspn_HC_Ceiling_Alarm");
    // The HC ppm check box fills the free second column of row 2, at 300 + 1200 + 240 + 45 = 1785.
    // That is 30 below the top of the HC spinner, centring the 255-high box on the spinner's 315.
    chk_Enable_HC_PPM_Display = PlaceCaptioned<QCheckBox>(fra_O2andLELAlarms, "chk_Enable_HC_PPM_Display",
                                                          "HC ppm Display", PairColumn[1],
                                                          PairTop + 2 * PairPitch + LabelHeight + 45, LabelWidth);

    // TOX frames are 1620 tall, enough for two rows. The second row's spinner ends at 300 + 600 +
    // 255 + 315 = 1470.
    fra_TOX1Alarms = PlaceFrame(page, "fra_TOX1Alarms", "TOX1 Sensor", LeftColumn, 2340, ColumnWidth, 1620);
    PlaceLevel(fra_TOX1Alarms, 0, 0, lbl_TOX1_Ceiling_Alarm, "lbl_TOX1_Ceiling_Alarm", " Ceiling Alarm",
               Sspn_TOX1_Ceiling_Alarm, "Sspn_TOX1_Ceiling_Alarm");
    PlaceLevel(fra_TOX1Alarms, 1, 0, lbl_TOX1_Warning_Alarm, "lbl_TOX1_Warning_Alarm", " Warning Alarm",
               Sspn_TOX1_Warning_Alarm, "Sspn_TOX1_Warning_Alarm");
    PlaceLevel(fra_TOX1Alarms, 0, 1, lbl_TOX1_Stel_Alarm, "lbl_TOX1_Stel_Alarm", " STEL Alarm", Sspn_TOX1_Stel_Alarm,
               "Sspn_TOX1_Stel_Alarm");
    PlaceLevel(fra_TOX1Alarms, 1, 1, lbl_TOX1_Twa_Alarm, "lbl_TOX1_Twa_Alarm", " TWA Alarm", Sspn_TOX1_Twa_Alarm,
               "Sspn_TOX1_Twa_Alarm");

    // The TOX3 frame has no Warning level. Its three levels fill both columns of row 0 and the
    // first column of row 1, and the frame starts hidden.
    fra_TOX3Alarms = PlaceFrame(page, "fra_TOX3Alarms", "TOX3 Sensor", LeftColumn, 4020, ColumnWidth, 1620);
    PlaceLevel(fra_TOX3Alarms, 0, 0, lbl_TOX3_Ceiling_Alarm, "lbl_TOX3_Ceiling_Alarm", " Ceiling Alarm",
               Sspn_TOX3_Ceiling_Alarm, "Sspn_TOX3_Ceiling_Alarm");
    PlaceLevel(fra_TOX3Alarms, 1, 0, lbl_TOX3_Stel_Alarm, "lbl_TOX3_Stel_Alarm", " STEL Alarm", Sspn_TOX3_Stel_Alarm,
               "Sspn_TOX3_Stel_Alarm");
    PlaceLevel(fra_TOX3Alarms, 0, 1, lbl_TOX3_Twa_Alarm, "lbl_TOX3_Twa_Alarm", " TWA Alarm", Sspn_TOX3_Twa_Alarm,
               "Sspn_TOX3_Twa_Alarm");
    fra_TOX3Alarms->setVisible(false);

    // The dilution frame is one row tall (1020) and starts hidden.
    fra_Dilution_Alarms =
        PlaceFrame(page, "fra_Dilution_Alarms", "O2 Dilution Alarms", RightColumn, 60, ColumnWidth, 1020);
    PlaceLevel(fra_Dilution_Alarms, 0, 0, lbl_Dilution_Low_Alarm, "lbl_Dilution_Low_Alarm", "Low Alarm",
               Sspn_Dilution_Low_Alarm, "Sspn_Dilution_Low_Alarm");
    PlaceLevel(fra_Dilution_Alarms, 1, 0, lbl_Dilution_Ceiling_Alarm, "lbl_Dilution_Ceiling_Alarm", "Ceiling Alarm",
               Sspn_Dilution_Ceiling_Alarm, "Sspn_Dilution_Ceiling_Alarm");
    fra_Dilution_Alarms->setVisible(false);

    // The installed-sensor chooser sits in the right column between the dilution frame and TOX2.
    // Its bold blue text is set once here, and both it and its label start hidden.
    lbl_InstalledSensor = PlaceLabel(page, "lbl_InstalledSensor", "Installed Sensor", RightColumn, 1200, 2400);
    cbo_SensorSelection = Place<QComboBox>(page, "cbo_SensorSelection", RightColumn, 1455, 2400, BoxHeight);
    QFont bold = cbo_SensorSelection->font();
    bold.setBold(true);
    cbo_SensorSelection->setFont(bold);
    SetForeColour(cbo_SensorSelection, QPalette::Text, Bgr::Blue);
    lbl_InstalledSensor->setVisible(false);
    cbo_SensorSelection->setVisible(false);

    // TOX2 mirrors TOX1 in the right column at the same top, 2340, with the same four levels.
    fra_TOX2Alarms = PlaceFrame(page, "fra_TOX2Alarms", "TOX2 Sensor", RightColumn, 2340, ColumnWidth, 1620);
    PlaceLevel(fra_TOX2Alarms, 0, 0, lbl_TOX2_Ceiling_Alarm, "lbl_TOX2_Ceiling_Alarm", " Ceiling Alarm",
               Sspn_TOX2_Ceiling_Alarm, "Sspn_TOX2_Ceiling_Alarm");
    PlaceLevel(fra_TOX2Alarms, 1, 0, lbl_TOX2_Warning_Alarm, "lbl_TOX2_Warning_Alarm", " Warning Alarm",
               Sspn_TOX2_Warning_Alarm, "Sspn_TOX2_Warning_Alarm");
    PlaceLevel(fra_TOX2Alarms, 0, 1, lbl_TOX2_Stel_Alarm, "lbl_TOX2_Stel_Alarm", " STEL Alarm", Sspn_TOX2_Stel_Alarm,
               "Sspn_TOX2_Stel_Alarm");
    PlaceLevel(fra_TOX2Alarms, 1, 1, lbl_TOX2_Twa_Alarm, "lbl_TOX2_Twa_Alarm", " TWA Alarm", Sspn_TOX2_Twa_Alarm,
               "Sspn_TOX2_Twa_Alarm");

    // The four alarm options stack 300 apart from 4020 in the right column.
    chkDisableWarningAlms = PlaceCaptioned<QCheckBox>(page, "chkDisableWarningAlms",
                                                      "Silence TOX Warning and Vibrating Alarms", RightColumn, 4020,
                                                      ColumnWidth);
    chkDisableWarningAlms->setToolTip("Disables Warning and Vibrating Alarms");
    chk_Enable_STEL_Alarms = PlaceCaptioned<QCheckBox>(page, "chk_Enable_STEL_Alarms", "Enable STEL Alarms/Readings",
                                                       RightColumn, 4320, ColumnWidth);
    chk_Enable_TWA_Alarms = PlaceCaptioned<QCheckBox>(page, "chk_Enable_TWA_Alarms", "Enable TWA Alarms/Readings",
                                                      RightColumn, 4620, ColumnWidth);
    chk_Enable_PEAK_Readings = PlaceCaptioned<QCheckBox>(page, "chk_Enable_PEAK_Readings", "Enable Peak Readings",
                                                         RightColumn, 4920, ColumnWidth);
    // Only some models have these options: the family shows those its model
    // has, each holding the instrument's setting.
    for (QCheckBox* option : {chkDisableWarningAlms, chk_Enable_STEL_Alarms, chk_Enable_TWA_Alarms,
                              chk_Enable_PEAK_Readings})
        option->setVisible(false);

    // This button is known only by its CB index, 3, and is named CB(3) by the loop in BuildFrame.
    CB[3] = PlaceCaptioned<QPushButton>(page, "", "&Restore Alarm Defaults", RightColumn, 5400, 3000, ButtonHeight);
    CB[3]->setToolTip("Restore Alarm Levels to Factory Defaults");
}

void frmVexaConfig::BuildDataloggerTab(QWidget* page) {
    // The frame's title is where DisplayRealSerialNum adds the serial number once one greater than
    // zero is known.
    fra_InstrumentTimeDate = PlaceFrame(page, "fra_InstrumentTimeDate", "Instrument", LeftColumn, 60, 5400, 3300);
    lbl_FW_Version = PlaceLabel(fra_InstrumentTimeDate, "lbl_FW_Version", "Firmware:", 150, 300, 2500);
    lbl_OTP_Version = PlaceLabel(fra_InstrumentTimeDate, "lbl_OTP_Version", "OTP:", 2760, 300, 2500);
    // The firmware and OTP captions start hidden and dark red. DisplayFirmwareVersion and
    // DisplayOTPVersion write their text.
    for (QLabel* version : {lbl_FW_Version, lbl_OTP_Version}) {
        SetForeColour(version, QPalette::WindowText, Bgr::DarkRed);
        version->setVisible(false);
    }
    lbl_Unit_Serial_Number = PlaceLabel(fra_InstrumentTimeDate, "lbl_Unit_Serial_Number", "Unit ID#:", 150, 690, 1500);
    txt_Serial_Number = Place<QLineEdit>(fra_InstrumentTimeDate, "txt_Serial_Number", 1700, 650, 1500, BoxHeight);
    // Typing is limited to five characters and KeepOnly admits digits only. Five digits hold the
    // highest Unit ID of 25000 that txt_Serial_Number_Validate accepts.
    LimitTyping(*txt_Serial_Number, 5);
    desktop::KeepOnly(*txt_Serial_Number, DigitsField());

    lbl_Date = PlaceLabel(fra_InstrumentTimeDate, "lbl_Date", "Date (ddmyyyy)", 150, 1140, 2400);
    txt_Date = PlaceLockedBox(fra_InstrumentTimeDate, "txt_Date", 150, 1395, 2000);
    txt_Date->setToolTip("Instrument's Current Date");
    // The day, month and year arrows stand 260 apart, right of the 2000-wide date box, which ends
    // at 2150.
    spn_Day = PlaceArrows(fra_InstrumentTimeDate, "spn_Day", 2200, 1395, "Adjusts by 1 Day");
    spn_Month = PlaceArrows(fra_InstrumentTimeDate, "spn_Month", 2460, 1395, "Adjusts by 1 Month");
    spn_Year = PlaceArrows(fra_InstrumentTimeDate, "spn_Year", 2720, 1395, "Adjusts by 1 Year");
    lbl_Time = PlaceLabel(fra_InstrumentTimeDate, "lbl_Time", "Time (hh:mm)", 150, 1860, 2400);
    txt_Time = PlaceLockedBox(fra_InstrumentTimeDate, "txt_Time", 150, 2115, 2000);
    txt_Time->setToolTip("Instrument's Current Time");
    spn_Time_Hr = PlaceArrows(fra_InstrumentTimeDate, "spn_Time_Hr", 2200, 2115, "Adjusts by 1 Hour");
    spn_Time_Min = PlaceArrows(fra_InstrumentTimeDate, "spn_Time_Min", 2460, 2115, "Adjusts by 1 Minute");
    for (QLineEdit* clock : {txt_Date, txt_Time}) SetForeColour(clock, QPalette::Text, Bgr::Green);
    CB[4] = PlaceCaptioned<QPushButton>(fra_InstrumentTimeDate, "", "Set to Computer Date/&Time", 150, 2640, 3300,
                                        ButtonHeight);
    CB[4]->setToolTip("Sets Date/Time Values to Current Computer Time");
    // The timer ticks every 1000 ms once started; it is not started here. The dialog owns it as
    // its parent.
    tmr_TimeDateUpdate = new QTimer(this);
    tmr_TimeDateUpdate->setObjectName("tmr_TimeDateUpdate");
    tmr_TimeDateUpdate->setInterval(1000);

    // The datalogging frame starts 120 below the bottom of the Instrument frame, which ends at 60
    // + 3300 = 3360.
    fra_Datalogging = PlaceFrame(page, "fra_Datalogging", "Datalogging", LeftColumn, 3480, 5400, 1100);
    lbl_DL_Interval = PlaceLabel(fra_Datalogging, "lbl_DL_Interval", "Interval  (mm:ss)", 150, 300, 2400);
    txt_DL_interval = PlaceLockedBox(fra_Datalogging, "txt_DL_interval", 150, 555, 1500);
    spn_DL_Interval = PlaceArrows(fra_Datalogging, "spn_DL_Interval", 1700, 555, "Adjusts by 1 Minute");
    spn_DL_Interval_Sec = PlaceArrows(fra_Datalogging, "spn_DL_Interval_Sec", 1960, 555, "Adjusts by 1 Second");
}

void frmVexaConfig::BuildFeaturesTab(QWidget* page) {
    fra_Security_Beep =
        PlaceFrame(page, "fra_Security_Beep", "Security Beep Interval", LeftColumn, 60, ColumnWidth, 900);
    txt_Security = PlaceLockedBox(fra_Security_Beep, "txt_Security", 150, 360, 1500);
    // The minute and second arrows follow the read-only box 260 apart, laid out as for the
    // datalogging interval.
    spn_Security_Beep_Interval_Mins =
        PlaceArrows(fra_Security_Beep, "spn_Security_Beep_Interval_Mins", 1700, 360, "Adjusts by 1 Minute");
    spn_Security_Beep_Interval_Seconds =
        PlaceArrows(fra_Security_Beep, "spn_Security_Beep_Interval_Seconds", 1960, 360, "Adjust by 1 Second");

    fra_Alarm_Options = PlaceFrame(page, "fra_Alarm_Options", "Alarm Options", LeftColumn, 1020, ColumnWidth, 900);
    chk_Alarm_Latch_Enabled = PlaceCaptioned<QCheckBox>(fra_Alarm_Options, "chk_Alarm_Latch_Enabled",
                                                        "Enable Latch Alarm", 150, 300, 4400);
    chk_Alarm_Latch_Enabled->setToolTip("Enable/Disable Latch Alarm");
    chk_Ok_Mode_Alarm_Latch_Enabled = PlaceCaptioned<QCheckBox>(
        fra_Alarm_Options, "chk_Ok_Mode_Alarm_Latch_Enabled", "Enable 'OK' Mode Alarm Latch", 150, 570, 4400);
    chk_Ok_Mode_Alarm_Latch_Enabled->setToolTip("Enable/Disable 'OK' Mode Alarm Latch");

    // Tall enough that the last option ends above the frame's bottom line.
    fra_Op_Mode = PlaceFrame(page, "fra_Op_Mode", "Operating Modes", LeftColumn, 1980, ColumnWidth, 1290);
    // The radio buttons stand 240 apart from 300. The fourth ends at 1020 + 255 = 1275, inside the
    // 1290 frame.
    opt_Oper_Mode_Tech = PlaceCaptioned<QRadioButton>(fra_Op_Mode, "opt_Oper_Mode_Tech", "Technician", 150, 300, 4400);
    opt_Oper_Mode_Basic = PlaceCaptioned<QRadioButton>(fra_Op_Mode, "opt_Oper_Mode_Basic", "Basic", 150, 540, 4400);
    opt_Oper_Mode_OK = PlaceCaptioned<QRadioButton>(fra_Op_Mode, "opt_Oper_Mode_OK", "OK - Text Only", 150, 780, 4400);
    opt_Oper_Mode_Peak_Basic =
        PlaceCaptioned<QRadioButton>(fra_Op_Mode, "opt_Oper_Mode_Peak_Basic", "Basic/Peak", 150, 1020, 4400);

    fra_TOX_Dec_Pts =
        PlaceFrame(page, "fra_TOX_Dec_Pts", "Decimal Point Display", LeftColumn, 3300, ColumnWidth, 1140);
    // Each entry holds a reference to a member pointer. Assigning d.box therefore sets
    // chk_TOX1_Dec_Pt_Enabled and its two siblings directly.
    const struct {
        QCheckBox*& box;
        const char* name;
        const char* channel;
        int top;
    } decimalPoints[] = {{chk_TOX1_Dec_Pt_Enabled, "chk_TOX1_Dec_Pt_Enabled", "TOX1", 300},
                         {chk_TOX2_Dec_Pt_Enabled, "chk_TOX2_Dec_Pt_Enabled", "TOX2", 570},
                         {chk_TOX3_Dec_Pt_Enabled, "chk_TOX3_Dec_Pt_Enabled", "TOX3", 840}};
    for (const auto& d : decimalPoints) {
        const QString channel = QString::fromLatin1(d.channel);
        // The captions read "Enable for TOX1" and so on. RedrawGasSlot later renames a dual-gas
        // slot's box for its gas.
        d.box = PlaceCaptioned<QCheckBox>(fra_TOX_Dec_Pts, d.name, "Enable for " + channel, 150, d.top, 4400);
        d.box->setToolTip("Enable/Disable Decimal Point Display for " + channel + " Sensor");
    }

    lbl_STEL_Period = PlaceLabel(page, "lbl_STEL_Period", "STEL Calculation Interval", LeftColumn, 4590, 2400);
    cbo_STELPeriod = Place<QComboBox>(page, "cbo_STELPeriod", 2550, 4545, 900, BoxHeight);
    // There are 26 items for 5 to 30 minutes, so index i stands for i + 5 minutes.
    for (int minutes = 5; minutes <= 30; ++minutes) cbo_STELPeriod->addItem(QString::number(minutes));
    cbo_STELPeriod->setToolTip("Time Interval for STEL Calculations");
    lbl_SBIM[1] = PlaceLabel(page, "lbl_SBIM(1)", "min(s)", 3510, 4590, 900);

    chk_Vibrator_Installed =
        PlaceCaptioned<QCheckBox>(page, "chk_Vibrator_Installed", "Vibrator Installed", RightColumn, 120, ColumnWidth);
    chk_NoTurnOff = PlaceCaptioned<QCheckBox>(page, "chk_NoTurnOff", "Instrument Cannot Be Turned Off", RightColumn,
                                              420, ColumnWidth);
    chk_NoTurnOff->setToolTip("Instrument can not be turned off with MODE button");
    chk_VibPowerSaveMode = PlaceCaptioned<QCheckBox>(page, "chk_VibPowerSaveMode", "Vibrator Warning Power Save Mode",
                                                     RightColumn, 720, ColumnWidth);
    chk_Disable3ButtonCal = PlaceCaptioned<QCheckBox>(page, "chk_Disable3ButtonCal", "Disable 3 Button Calibration",
                                                      RightColumn, 1020, ColumnWidth);
    chk_3YearLTD = PlaceCaptioned<QCheckBox>(page, "chk_3YearLTD", "Gas Indicator Mode", RightColumn, 1320, ColumnWidth);
    chkSimpleClamp =
        PlaceCaptioned<QCheckBox>(page, "chkSimpleClamp", "Enable Simple Clamp", RightColumn, 1620, ColumnWidth);
    chkSimpleClamp->setToolTip("Enables Simple Clamping");
    chkCOMinusClamp = PlaceCaptioned<QCheckBox>(page, "chkCOMinusClamp", "Use Special CO- Clamp (KDM Only)",
                                                RightColumn, 1920, ColumnWidth);
    chkCOMinusClamp->setToolTip("Use Special KDM CO- Clamp");
    for (QCheckBox* clamp : {chkSimpleClamp, chkCOMinusClamp}) clamp->setVisible(false);
    lbl_AlarmTone = PlaceLabel(page, "lbl_AlarmTone", "Alarm Type", RightColumn, 2310, 1500);
    cboAlarmTone = Place<QComboBox>(page, "cboAlarmTone", RightColumn + 1560, 2265, 1800, BoxHeight);
    lblCOSHCrossSen = PlaceLabel(page, "lblCOSHCrossSen", "CF Value", RightColumn, 2760, 1500);
    cboCOSHCrossSen = Place<QComboBox>(page, "cboCOSHCrossSen", RightColumn + 1560, 2715, 900, BoxHeight);
    // There are 21 items, 0 to 20, so index and value agree. cboCOSHCrossSen_Click reads the value
    // back from the item text.
    for (int value = 0; value <= 20; ++value) cboCOSHCrossSen->addItem(QString::number(value));
    lblCOSHCrossSen->setVisible(false);
    cboCOSHCrossSen->setVisible(false);
    lblPinNum = PlaceLabel(page, "lblPinNum", "PIN Number", RightColumn, 3210, 1500);
    txtPinNum = PlaceLockedBox(page, "txtPinNum", RightColumn + 1560, 3165, 1200);
    lblPinNum->setVisible(false);
    txtPinNum->setVisible(false);
    chkStelTwaSilenceST = PlaceCaptioned<QCheckBox>(page, "chkStelTwaSilenceST",
                                                    "Silence STEL/TWA Alarm for Short Time with Mode Press",
                                                    LeftColumn, 5040, 2 * ColumnWidth);
    chkStelTwaSilenceST->setToolTip(
        "The STEL/TWA alarm can be silenced for a short period time by pressing the MODE button");
    // The STEL period and the instrument options belong to some models only:
    // the family shows those its model has, each holding the instrument's
    // setting, so none shows a setting of the design.
    for (QWidget* option : std::initializer_list<QWidget*>{
             lbl_STEL_Period, cbo_STELPeriod, lbl_SBIM[1], chk_Vibrator_Installed, chk_NoTurnOff, chk_VibPowerSaveMode,
             chk_Disable3ButtonCal, chk_3YearLTD, lbl_AlarmTone, cboAlarmTone, chkStelTwaSilenceST})
        option->setVisible(false);
}

void frmVexaConfig::BuildAutoCalibrationTab(QWidget* page) {
    fra_CalFactors = PlaceFrame(page, "fra_CalFactors", "Calibration Gas Concentration", LeftColumn, 60, ColumnWidth,
                                3300);
    const struct {
        QLabel*& label;
        const char* labelName;
        const char* caption;
        NumericSpinner*& spinner;
        const char* spinnerName;
    } calibrations[] = {{lbl_LEL_Autocal, "lbl_LEL_Autocal", "LEL Sensor", Sspn_LEL_Autocal, "Sspn_LEL_Autocal"},
                        {lbl_HC_Autocal, "lbl_HC_Autocal", "HC Sensor", Sspn_HC_Autocal, "Sspn_HC_Autocal"},
                        {lbl_TOX1_Autocal, "lbl_TOX1_Autocal", "TOX1 Sensor", Sspn_TOX1_Autocal, "Sspn_TOX1_Autocal"},
                        {lbl_TOX2_Autocal, "lbl_TOX2_Autocal", "TOX2 Sensor", Sspn_TOX2_Autocal, "Sspn_TOX2_Autocal"},
                        {lbl_TOX3_Autocal, "lbl_TOX3_Autocal", "TOX3 Sensor", Sspn_TOX3_Autocal, "Sspn_TOX3_Autocal"}};
    // There are five rows 540 apart from 360, at 360, 900, 1440, 1980 and 2520. Labels sit 45
    // lower to line up with the spinner's text, and the last spinner ends at 2835, inside the 3300
    // frame.
    int top = 360;
    for (const auto& c : calibrations) {
        c.label = PlaceLabel(fra_CalFactors, c.labelName, QString::fromLatin1(c.caption), 150, top + 45, 2400);
        c.spinner = Place<NumericSpinner>(fra_CalFactors, c.spinnerName, 2640, top, 1860, BoxHeight);
        top += 540;
    }
    // The TOX3 label and spinner start hidden, as the TOX3 alarm frame does.
    lbl_TOX3_Autocal->setVisible(false);
    Sspn_TOX3_Autocal->setVisible(false);
    // Each sensor with a calibration gas shows the frame; an oxygen sensor
    // alone leaves it hidden rather than empty.
    fra_CalFactors->setVisible(false);

    // Each dual-gas frame starts with the CO+ and H2S+ captions. SelectPlusGasButton rewrites them
    // for the pair in use, which may be Cl2 and ClO2.
    fra_TOX1_Plus = PlaceFrame(page, "fra_TOX1_Plus", "TOX1", LeftColumn, 3420, 2280, 800);
    opt_TOX1_Plus_Gas1 = PlaceCaptioned<QRadioButton>(fra_TOX1_Plus, "opt_TOX1_Plus_Gas1", "CO+", 150, 270, 2000);
    opt_TOX1_Plus_Gas2 = PlaceCaptioned<QRadioButton>(fra_TOX1_Plus, "opt_TOX1_Plus_Gas2", "H2S+", 150, 510, 2000);
    // TOX2's frame starts 2400 to the right, leaving 120 after TOX1's 2280-wide frame.
    fra_TOX2_Plus = PlaceFrame(page, "fra_TOX2_Plus", "TOX2", LeftColumn + 2400, 3420, 2280, 800);
    opt_TOX2_Plus_Gas1 = PlaceCaptioned<QRadioButton>(fra_TOX2_Plus, "opt_TOX2_Plus_Gas1", "CO+", 150, 270, 2000);
    opt_TOX2_Plus_Gas2 = PlaceCaptioned<QRadioButton>(fra_TOX2_Plus, "opt_TOX2_Plus_Gas2", "H2S+", 150, 510, 2000);
    // The family shows the choice for a dual-gas sensor.
    for (QGroupBox* choice : {fra_TOX1_Plus, fra_TOX2_Plus}) choice->setVisible(false);

    fra_Combustible_Sensor_Display = PlaceFrame(page, "fra_Combustible_Sensor_Display", "Combustible Sensor Display",
                                                LeftColumn, 4320, ColumnWidth, 700);
    opt_CH4_Enabled = PlaceCaptioned<QRadioButton>(fra_Combustible_Sensor_Display, "opt_CH4_Enabled",
                                                   "%CH4 by Volume", 150, 330, 2400);
    opt_LEL_Enabled =
        PlaceCaptioned<QRadioButton>(fra_Combustible_Sensor_Display, "opt_LEL_Enabled", "%LEL", 2640, 330, 1900);
    // Shown by the families whose combustible sensor can read either way.
    fra_Combustible_Sensor_Display->setVisible(false);
    chk_Link_HC_PPM_to_LEL_Scale = PlaceCaptioned<QCheckBox>(page, "chk_Link_HC_PPM_to_LEL_Scale",
                                                             "Link HC ppm to LEL Scale", LeftColumn, 5130, ColumnWidth);

    fra_LEL_PPM_Ratio =
        PlaceFrame(page, "fra_LEL_PPM_Ratio", "HC Calibration Gas", RightColumn, 60, ColumnWidth, 1260);
    // The HC gas list starts hidden, while the ppm-per-LEL box below it is always placed.
    cbo_HC_Cal_Gases = Place<QComboBox>(fra_LEL_PPM_Ratio, "cbo_HC_Cal_Gases", 150, 330, 2700, BoxHeight);
    cbo_HC_Cal_Gases->setVisible(false);
    txt_PPM_Per_LEL = PlaceLockedBox(fra_LEL_PPM_Ratio, "txt_PPM_Per_LEL", 150, 780, 3300);
    // Three arrows, 270 apart, step the custom ratio by 1.00, 0.10 and 0.01 percent.
    spn_HC_Custom_Cal_Ratio = PlaceArrows(fra_LEL_PPM_Ratio, "spn_HC_Custom_Cal_Ratio", 3540, 780, "Adjusts by 1.00%");
    spn_HC_Custom_Cal_Ratio_Dec1 =
        PlaceArrows(fra_LEL_PPM_Ratio, "spn_HC_Custom_Cal_Ratio_Dec1", 3810, 780, "Adjusts by 0.10%");
    spn_HC_Custom_Cal_Ratio_Dec2 =
        PlaceArrows(fra_LEL_PPM_Ratio, "spn_HC_Custom_Cal_Ratio_Dec2", 4080, 780, "Adjusts by 0.01%");

    fra_Cal_Reminder_Interval = PlaceFrame(page, "fra_Cal_Reminder_Interval", "Calibration Reminder Interval",
                                           RightColumn, 1440, ColumnWidth, 1320);
    txt_Cal_Remind_Interval = PlaceLockedBox(fra_Cal_Reminder_Interval, "txt_Cal_Remind_Interval", 150, 360, 1800);
    spn_Cal_Remind_Interval = PlaceArrows(fra_Cal_Reminder_Interval, "spn_Cal_Remind_Interval", 2000, 360,
                                          "Adjusts by 1 Day. '0' Disables Reminder");
    // The check box sits 30 lower than the box at 360, centring its 255 height on the box's 315.
    chk_IncrementBy10 =
        PlaceCaptioned<QCheckBox>(fra_Cal_Reminder_Interval, "chk_IncrementBy10", "Increment by 10", 2400, 390, 2160);
    chk_Cal_Due_Lockout_Enabled = PlaceCaptioned<QCheckBox>(fra_Cal_Reminder_Interval, "chk_Cal_Due_Lockout_Enabled",
                                                            "Cal Due Lockout", 150, 870, 4400);
    chk_Cal_Due_Lockout_Enabled->setToolTip("This option NOT allow the instrument to operate if out of calibration");
    fra_Cal_Reminder_Interval->setVisible(false);

    fra_ZeroCalReminder =
        PlaceFrame(page, "fra_ZeroCalReminder", "Zero Cal Reminder", RightColumn, 2880, ColumnWidth, 780);
    cbo_ZeroCalReminder = Place<QComboBox>(fra_ZeroCalReminder, "cbo_ZeroCalReminder", 150, 330, 1500, BoxHeight);
    // "Disabled" takes index 0, so for n from 1 to 30, index n stands for n days.
    cbo_ZeroCalReminder->addItem("Disabled");
    for (int days = 1; days <= 30; ++days) cbo_ZeroCalReminder->addItem(QString::number(days));
    PlaceLabel(fra_ZeroCalReminder, "", "Day(s)", 1740, 375, 1000);
    fra_BumpTestReminder =
        PlaceFrame(page, "fra_BumpTestReminder", "Bump Test Reminder", RightColumn, 3780, ColumnWidth, 780);
    // Unlike the zero-cal list, the bump test list gets no items here.
    cbo_BumpTestReminder = Place<QComboBox>(fra_BumpTestReminder, "cbo_BumpTestReminder", 150, 330, 1500, BoxHeight);
    PlaceLabel(fra_BumpTestReminder, "", "Day(s)", 1740, 375, 1000);
    // Both reminder frames start hidden.
    for (QGroupBox* reminder : {fra_ZeroCalReminder, fra_BumpTestReminder}) reminder->setVisible(false);

    // The Defaults button is known only by its CB index, 9.
    CB[9] = PlaceCaptioned<QPushButton>(page, "", "&Defaults", RightColumn, 4740, 1800, ButtonHeight);
    CB[9]->setToolTip("Restores Default Calibration Gas Concentrations");
}

void frmVexaConfig::BuildSensorInfoTab(QWidget* page) {
    // The sensor info frame spans both columns, 2 × 4680 + 90 = 9450 wide, and has no caption.
    fra_Sensor_Info = PlaceFrame(page, "fra_Sensor_Info", "", LeftColumn, 60, 2 * ColumnWidth + 90, 3900);
    lbl_Sensor_Type = PlaceLabel(fra_Sensor_Info, "lbl_Sensor_Type", "Sensor Type", 150, 300, 1300);
    lbl_Serial_Number = PlaceLabel(fra_Sensor_Info, "lbl_Serial_Number", "Serial Number", 1500, 300, 1450);
    lbl_Warranty_Exp = PlaceLabel(fra_Sensor_Info, "lbl_Warranty_Exp", "Warranty Expiration", 3000, 300, 2050);
    lbl_SS_Due_Date = PlaceLabel(fra_Sensor_Info, "lbl_SS_Due_Date", "Sensor Service Due Date", 5100, 300, 2800);

    // Holds references to the member pointers of one sensor's row, with the object names to give
    // them, so that one loop can make all five rows.
    struct Row {
        QLineEdit*& name;
        const char* nameName;
        QLineEdit*& serial;
        const char* serialName;
        QLineEdit*& expiry;
        const char* expiryName;
        QLineEdit*& due;
        const char* dueName;
        SpinButton*& day;
        const char* dayName;
        SpinButton*& month;
        const char* monthName;
        SpinButton*& year;
        const char* yearName;
        QCheckBox*& enabled;
        const char* enabledName;
    };
    const Row rows[] = {
        {txt_Sensor_name_O2, "txt_Sensor_name_O2", txt_O2_Serial_Num, "txt_O2_Serial_Num", txt_O2_Sensor_Exp_Date,
         "txt_O2_Sensor_Exp_Date", txt_O2_SS_Date, "txt_O2_SS_Date", spn_O2_SS_Due_Date_Day, "spn_O2_SS_Due_Date_Day",
         spn_O2_SS_Due_Date_Month, "spn_O2_SS_Due_Date_Month", spn_O2_SS_Due_Date_Year, "spn_O2_SS_Due_Date_Year",
         chk_O2_SS_Due_Date_Enabled, "chk_O2_SS_Due_Date_Enabled"},
        {txt_Sensor_name_LEL, "txt_Sensor_name_LEL", txt_LEL_Serial_Num, "txt_LEL_Serial_Num", txt_LEL_Sensor_Exp_Date,
         "txt_LEL_Sensor_Exp_Date", txt_LEL_SS_Date, "txt_LEL_SS_Date", spn_LEL_SS_Due_Date_Day,
         "spn_LEL_SS_Due_Date_Day", spn_LEL_SS_Date_Due_Month, "spn_LEL_SS_Date_Due_Month", spn_LEL_SS_Date_Due_Year,
         "spn_LEL_SS_Date_Due_Year", chk_LEL_SS_Due_Date_Enabled, "chk_LEL_SS_Due_Date_Enabled"},
        {txt_Sensor_name_TOX1, "txt_Sensor_name_TOX1", txt_TOX1_Serial_Num, "txt_TOX1_Serial_Num",
         txt_TOX1_Sensor_Exp_Date, "txt_TOX1_Sensor_Exp_Date", txt_TOX1_SS_Date, "txt_TOX1_SS_Date",
         spn_TOX1_SS_Due_Date_Day, "spn_TOX1_SS_Due_Date_Day", spn_TOX1_SS_Due_Date_Month,
         "spn_TOX1_SS_Due_Date_Month", spn_TOX1_SS_Due_Date_Year, "spn_TOX1_SS_Due_Date_Year",
         chk_Tox1_SS_Due_Date_Enabled, "chk_Tox1_SS_Due_Date_Enabled"},
        {txt_Sensor_name_TOX2, "txt_Sensor_name_TOX2", txt_TOX2_Serial_Num, "txt_TOX2_Serial_Num",
         txt_TOX2_Sensor_Exp_Date, "txt_TOX2_Sensor_Exp_Date", txt_TOX2_SS_Date, "txt_TOX2_SS_Date",
         spn_TOX2_SS_Due_Date_Day, "spn_TOX2_SS_Due_Date_Day", spn_TOX2_SS_Due_Date_Month,
         "spn_TOX2_SS_Due_Date_Month", spn_TOX2_SS_Due_Date_Year, "spn_TOX2_SS_Due_Date_Year",
         chk_TOX2_SS_Due_Date_Enabled, "chk_TOX2_SS_Due_Date_Enabled"},
        {txt_Sensor_name_TOX3, "txt_Sensor_name_TOX3", txt_TOX3_Serial_Num, "txt_TOX3_Serial_Num",
         txt_TOX3_Sensor_Exp_Date, "txt_TOX3_Sensor_Exp_Date", txt_TOX3_SS_Date, "txt_TOX3_SS_Date",
         spn_TOX3_SS_Due_Date_Day, "spn_TOX3_SS_Due_Date_Day", spn_TOX3_SS_Due_Date_Month,
         "spn_TOX3_SS_Due_Date_Month", spn_TOX3_SS_Due_Date_Year, "spn_TOX3_SS_Due_Date_Year",
         chk_TOX3_SS_Due_Date_Enabled, "chk_TOX3_SS_Due_Date_Enabled"},
    };
    // Rows stand 600 apart from 600, one each for O2, LEL, TOX1, TOX2 and TOX3, below the column
    // captions at 300. The last row starts at 3000 and its boxes end at 3315, inside the 3900
    // frame.
    int top = 600;
    for (const Row& r : rows) {
        r.name = PlaceLockedBox(fra_Sensor_Info, r.nameName, 150, top, 1300);
        r.serial = PlaceLockedBox(fra_Sensor_Info, r.serialName, 1500, top, 1450);
        r.expiry = PlaceLockedBox(fra_Sensor_Info, r.expiryName, 3000, top, 2000);
        // The name, serial and expiry boxes are grey; the due date box keeps the default colour.
        for (QLineEdit* grey : {r.name, r.serial, r.expiry}) SetForeColour(grey, QPalette::Text, Bgr::Grey);
        r.due = PlaceLockedBox(fra_Sensor_Info, r.dueName, 5100, top, 1900);
        r.day = PlaceArrows(fra_Sensor_Info, r.dayName, 7050, top, "Adjusts by 1 Day");
        r.month = PlaceArrows(fra_Sensor_Info, r.monthName, 7320, top, "Adjust by 1 Month");
        r.year = PlaceArrows(fra_Sensor_Info, r.yearName, 7590, top, "Adjust by 1 Year");
        // The Enabled box sits 30 lower to centre on the row's 315 height. It starts hidden for
        // every sensor, so the TOX3 one needs no place in the list below.
        r.enabled = PlaceCaptioned<QCheckBox>(fra_Sensor_Info, r.enabledName, "Enabled", 7920, top + 30, 1500);
        r.enabled->setVisible(false);
        top += 600;
    }
    // The TOX3 row is there only for the models that have a third toxic sensor.
    for (QWidget* tox3 : std::initializer_list<QWidget*>{txt_Sensor_name_TOX3, txt_TOX3_Serial_Num,
                                                         txt_TOX3_Sensor_Exp_Date, txt_TOX3_SS_Date,
                                                         spn_TOX3_SS_Due_Date_Day, spn_TOX3_SS_Due_Date_Month,
                                                         spn_TOX3_SS_Due_Date_Year})
        tox3->setVisible(false);
}

void frmVexaConfig::BuildCalibrationHistoryTab(QWidget* page) {
    // Three frames a row, each with room for a grid of a zero and a span
    // column beside its vertical scroll bar.
    constexpr int HistoryWidth = 3180;
    // Middle = 90 + 3180 + 60 = 3330 and Right = 3330 + 3180 + 60 = 6570. The third frame
    // therefore ends at 9750, inside the tab control's 10080.
    constexpr int Middle = LeftColumn + HistoryWidth + 60;
    constexpr int Right = Middle + HistoryWidth + 60;
    const struct {
        QGroupBox*& frame;
        const char* frameName;
        const char* caption;
        MSFlexGrid*& grid;
        const char* gridName;
        int left;
        int top;
    } histories[] = {
        {fra_O2CalHistory, "fra_O2CalHistory", "O2 Sensor", grd_O2CalDates, "grd_O2CalDates", LeftColumn, 60},
        {fra_LELCalHistory, "fra_LELCalHistory", "LEL Sensor", grd_LELCalDates, "grd_LELCalDates", Middle, 60},
        {fra_HCCalHistory, "fra_HCCalHistory", "HC Sensor", grd_HCCalDates, "grd_HCCalDates", Right, 60},
        {fra_TOX1CalHistory, "fra_TOX1CalHistory", "TOX1 Sensor", grd_TOX1CalDates, "grd_TOX1CalDates", LeftColumn,
         2760},
        {fra_TOX2CalHistory, "fra_TOX2CalHistory", "TOX2 Sensor", grd_TOX2CalDates, "grd_TOX2CalDates", Middle, 2760},
        {fra_TOX3CalHistory, "fra_TOX3CalHistory", "TOX3 Sensor", grd_TOX3CalDates, "grd_TOX3CalDates", Right, 2760},
    };
    // The first row of frames starts at 60 and the second at 2760 = 60 + 2640 + 60.
    for (const auto& h : histories) {
        h.frame = PlaceFrame(page, h.frameName, QString::fromLatin1(h.caption), h.left, h.top, HistoryWidth, 2640);
        // The grid is placed after its frame because it takes its size from the frame's geometry.
        h.grid = PlaceCalGrid(h.frame, h.gridName);
    }
    // The TOX3 history frame starts hidden, as the other TOX3 controls do.
    fra_TOX3CalHistory->setVisible(false);
    // The export button sits below both rows at 5520. The last full calibration box is beside it,
    // 45 lower, and starts hidden.
    CB[16] = PlaceCaptioned<QPushButton>(page, "", "&Export Dates", LeftColumn, 5520, 2400, ButtonHeight);
    CB[16]->setToolTip("Export Calibration Dates for All Sensor to a Text File");
    txt_Last_Full_Cal = PlaceLockedBox(page, "txt_Last_Full_Cal", 2610, 5565, 4800);
    txt_Last_Full_Cal->setVisible(false);
}

void frmVexaConfig::BuildUserLocationsTab(QWidget* page) {
    fra_Users = PlaceFrame(page, "fra_Users", "Users", LeftColumn, 60, ColumnWidth, 1500);
    cbo_UserList = Place<QComboBox>(fra_Users, "cbo_UserList", 150, 360, 4380, BoxHeight);
    CB[6] = PlaceCaptioned<QPushButton>(fra_Users, "", "&Edit ...", 150, 870, 1400, ButtonHeight);
    CB[6]->setToolTip("Edits Selected User");
    CB[7] = PlaceCaptioned<QPushButton>(fra_Users, "", "&New ...", 1650, 870, 1400, ButtonHeight);
    CB[7]->setToolTip("Define New User");

    fra_Locations = PlaceFrame(page, "fra_Locations", "Locations", RightColumn, 60, ColumnWidth, 1500);
    cbo_LocationsList = Place<QComboBox>(fra_Locations, "cbo_LocationsList", 150, 360, 4380, BoxHeight);
    CB[5] = PlaceCaptioned<QPushButton>(fra_Locations, "", "E&dit ...", 150, 870, 1400, ButtonHeight);
    CB[5]->setToolTip("Edits Selected Location");
    CB[8] = PlaceCaptioned<QPushButton>(fra_Locations, "", "Ne&w ...", 1650, 870, 1400, ButtonHeight);
    CB[8]->setToolTip("Define New Location");

    // One bold copy of the user list's font serves both lists. Their text colours then differ:
    // green for users, dark blue for locations.
    QFont bold = cbo_UserList->font();
    bold.setBold(true);
    cbo_UserList->setFont(bold);
    cbo_LocationsList->setFont(bold);
    SetForeColour(cbo_UserList, QPalette::Text, Bgr::Green);
    SetForeColour(cbo_LocationsList, QPalette::Text, Bgr::DarkBlue);

    fra_CurrentDefaults =
        PlaceFrame(page, "fra_CurrentDefaults", "Current Settings", LeftColumn, 1680, 2 * ColumnWidth + 90, 1200);
    lbl_Current_User = PlaceLabel(fra_CurrentDefaults, "lbl_Current_User", "User", 150, 390, 1200);
    txt_Current_User = Place<QLineEdit>(fra_CurrentDefaults, "txt_Current_User", 1400, 345, 3000, BoxHeight);
    lbl_Current_Location = PlaceLabel(fra_CurrentDefaults, "lbl_Current_Location", "Location", 150, 810, 1200);
    txt_Current_Location = Place<QLineEdit>(fra_CurrentDefaults, "txt_Current_Location", 1400, 765, 3000, BoxHeight);
    for (QLineEdit* current : {txt_Current_User, txt_Current_Location}) {
        // Typing stops at 28 characters, and KeepOnly admits only the name field's characters. For
        // the Vexa Ultra, CurrentName_LostFocus stores at most 15 of them, padded with blanks.
        LimitTyping(*current, 28);
        desktop::KeepOnly(*current, GraphicAsciiNameField());
    }
}

void frmVexaConfig::BuildHiddenTabs(QWidget* serialTab, QWidget* serviceTab) {
    txt_Real_Serial_Number = Place<QLineEdit>(serialTab, "txt_Real_Serial_Number", LeftColumn, 60, 1500, BoxHeight);
    txt_SCV_SerNum = Place<QLineEdit>(serviceTab, "txt_SCV_SerNum", LeftColumn, 60, 1500, BoxHeight);
    // The copies follow the same five-digit rule as txt_Serial_Number, so SerialNumValidate gets
    // the same kind of text from any of the three.
    for (QLineEdit* serial : {txt_Real_Serial_Number, txt_SCV_SerNum}) {
        LimitTyping(*serial, 5);
        desktop::KeepOnly(*serial, DigitsField());
    }
}

}  // namespace fenlor
