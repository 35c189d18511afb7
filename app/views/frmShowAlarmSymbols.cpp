/*
 * Builds a fixed-size dialog of 16 check boxes from a table, binding box i to the bool that
 * AlarmSymbolSwitches[i] points to. Each toggle writes its switch at once, so the switches and
 * boxes agree whether or not OK is pressed. The constructor seeds the boxes from the switches
 * through SetControls. Select All and Unmark All only set the boxes and let the toggles write the
 * switches. OK also clears TableDataReady before closing. The form slot is released on close and
 * again on destruction.
 */
#include "views/frmShowAlarmSymbols.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>

#include "platform/Forms.h"
#include "platform/Twips.h"
#include "core/AlarmSymbols.h"
#include "views/frmVexaLiteDtable.h"

namespace fenlor {

namespace {



// The boxes in the order of AlarmSymbolSwitches, with their captions and places.
struct SwitchBox {
    const char* name;
    const char* caption;
    // left and top are twips inside the frame. The boxes form two columns, at 120 and 2640.
    int left;
    int top;
};

// Row i is bound to AlarmSymbolSwitches[i]. The larger steps in top, such as 1800 to 2280, leave
// gaps between groups of boxes.
constexpr SwitchBox kBoxes[frmShowAlarmSymbols::SwitchCount] = {
    {"chk_Show_Ceiling_Alarm", "Ceiling Alarms", 120, 360},
    {"chk_Show_STEL_Alarm", "STEL Alarms", 120, 600},
    {"chk_Show_TWA_Alarm", "TWA Alarms", 120, 840},
    {"chk_Needs_Cal_Alarm", "Sensor Needs Cal Alarms", 120, 1080},
    {"chk_Show_Temp_Alarm", "Temperature Alarms", 120, 1320},
    {"chk_Show_Reading_Overrange_Alarm", "Reading Overrange Alarms", 120, 1560},
    {"chk_Missing_Sensor_Alarm", "Missing Sensor Alarms", 120, 1800},
    {"chk_Round_CO_Values", "Round CO Values", 120, 2280},
    {"chk_O2_to_Low_LEL_Alarm", "\"O2 to Low for LEL to Operate\" Alarms", 2640, 360},
    {"chk_LEL_Detection_Alarm", "LEL Leak Detection Alarm", 2640, 600},
    {"chk_LEL_Overrange_Alarm", "LEL Overrange Alarm", 2640, 840},
    {"chk_LEL_Fault_Alarm", "LEL Fault Alarm", 2640, 1080},
    {"chk_Low_Battery_Alarm", "Low Battery Alarm", 2640, 1440},
    {"chk_Dead_Battery_Alarm", "Dead Battery Alarm", 2640, 1680},
    {"chk_Dead_Battery_Shutdown_Alarm", "Dead Battery Shutdown Alarm", 2640, 1920},
    {"chk_Points_Logged_During_Span_Cal_Alarm", "Point Logged During SPAN Cal", 2640, 2280},
};

// The switches' order here must match the boxes'.
static_assert(std::size(AlarmSymbolSwitches) == frmShowAlarmSymbols::SwitchCount);

// Returns the first top-level widget with that object name, or null when there is none. With null,
// the dialog keeps its default position.
QWidget* GraphOptionsWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("frmGraphOptions")) return window;
    return nullptr;
}

}  // namespace

frmShowAlarmSymbols::frmShowAlarmSymbols(QWidget* parent) : QDialog(parent) {
    setObjectName("frmShowAlarmSymbols");
    setWindowTitle(QStringLiteral("Displayed Alarm Symbols"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // The 30 extra pixels are added after the twips conversion.
    setFixedSize(TwipsToPixels(6228), TwipsToPixels(2760) + 30);

    fra_Show_Alarm_Symbols = new QGroupBox(QStringLiteral("Alarm Symbols to Display"), this);
    fra_Show_Alarm_Symbols->setObjectName("fra_Show_Alarm_Symbols");
    fra_Show_Alarm_Symbols->setGeometry(TwipsRect(60, 0, 6000, 2700));
    for (int i = 0; i < SwitchCount; ++i) {
        const SwitchBox& entry = kBoxes[i];
        auto* box = new QCheckBox(QString::fromUtf8(entry.caption), fra_Show_Alarm_Symbols);
        box->setObjectName(QString::fromLatin1(entry.name));
        box->setGeometry(TwipsRect(entry.left, entry.top, 3300, 255));
        // The lambda captures the switch's pointer by value and writes through it on every toggle.
        bool* const on = AlarmSymbolSwitches[i];
        connect(box, &QCheckBox::toggled, this, [on](bool checked) { *on = checked; });
        Boxes[std::size_t(i)] = box;
    }

    const struct {
        const char* caption;
        int left;
    } buttons[] = {{"&OK", 4800}, {"&Select All", 120}, {"&Unmark All", 1320}};
    for (int i = 0; i < int(CB.size()); ++i) {
        auto* button = new QPushButton(QString::fromLatin1(buttons[i].caption), this);
        button->setObjectName(QStringLiteral("CB(%1)").arg(i));
        button->setGeometry(TwipsRect(buttons[i].left, 2760, 1100, 375));
        connect(button, &QPushButton::clicked, this, [this, i] { CB_Click(i); });
        CB[std::size_t(i)] = button;
    }

    if (QWidget* options = GraphOptionsWindow()) move(options->pos() + QPoint(TwipsToPixels(50), TwipsToPixels(50)));
    // This runs after the connections, so each box that setChecked changes emits toggled and
    // writes back the value it just read.
    SetControls();
}

frmShowAlarmSymbols::~frmShowAlarmSymbols() { ReleaseFormSlot(this); }

void frmShowAlarmSymbols::closeEvent(QCloseEvent* event) {
    ReleaseFormSlot(this);
    QDialog::closeEvent(event);
}

void frmShowAlarmSymbols::SetControls() {
    // Boxes start unchecked, so only switches that are on emit toggled here.
    for (int i = 0; i < SwitchCount; ++i) Boxes[std::size_t(i)]->setChecked(*AlarmSymbolSwitches[i]);
}

void frmShowAlarmSymbols::SelectAllAlarms() {
    // Each box that actually changes passes its new state to its switch through toggled.
    for (QCheckBox* box : Boxes) box->setChecked(true);
}

void frmShowAlarmSymbols::UnmarkAllAlamrs() {
    for (QCheckBox* box : Boxes) box->setChecked(false);
}

void frmShowAlarmSymbols::CB_Click(int index) {
    switch (index) {
    case 0:
        // Only OK marks the table data stale, so the next data table is rebuilt under the new
        // switches. The close box leaves TableDataReady as it was.
        TableDataReady = false;
        close();
        break;
    case 1: SelectAllAlarms(); break;
    case 2: UnmarkAllAlamrs(); break;
    default: break;
    }
}

}  // namespace fenlor
