// The sensor slots: each sensor's controls on every tab, shown or hidden in
// one step, and the Dorrun's installed-sensor list with which the user
// changes its toxic sensor combination.
#include "config_editor/frmVexaConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "config_editor/ConfigFamilies.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/MSFlexGrid.h"
#include "platform/NumericSpinner.h"
#include "platform/SpinButton.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

// The Dorrun's installed-sensor list: TOX1 and TOX2 sensor codes by index
// (1 CO, 2 H2S). Indexes 4 to 7 stand for sensors the list does not offer.
struct SensorPair {
    const char* text;
    qint32 tox1;
    qint32 tox2;
};
// The array index is the combo box index: GetSensorTypeFromListIndex reads the TOX1 and TOX2 codes
// from an entry, and GetInstalledSensorTypeListIndex maps codes back to an index. For example,
// index 3 gives TOX1 code 1 and TOX2 code 2.
constexpr SensorPair SensorPairs[] = {{"Not Installed", 0, 0}, {"CO", 1, 0},  {"H2S", 0, 2}, {"CO/H2S", 1, 2},
                                      {nullptr, 0, 3},         {nullptr, 5, 0}, {nullptr, 9, 0}, {nullptr, 0, 7}};
// Only the first four entries have text, and LoadSensSelectList adds just these, so the box never
// offers indexes 4 to 7. GetInstalledSensorTypeListIndex can still return those indexes.
constexpr int ListedSensorPairs = 4;

// The same title is used for both message boxes in CheckInstalledSensorChange.
const QString SensorChangeTitle = QStringLiteral("IMPORTANT NOTE");

// The gas name and serial boxes start green with the slot's own name and
// "N/A"; the dates "N/A".
void ResetSlotTexts(QLineEdit* name, const char* defaultName, QLineEdit* serial, QLineEdit* expiry, QLineEdit* due) {
    // Only the name box is tested: a slot without one (HC) passes nullptr for all four boxes, and
    // a slot with one is expected to pass the other three as well.
    if (name) {
        name->setText(QString::fromLatin1(defaultName));
        serial->setText("N/A");
        for (QLineEdit* box : {name, serial}) SetForeColour(box, QPalette::Text, Bgr::Green);
        expiry->setText("N/A");
        due->setText("N/A");
    }
}

}  // namespace

// Shows or hides every control of a slot and resets its texts.
void frmVexaConfig::ShowSlot(int slot, bool visible) {
    // Each slot's controls, with its optional text boxes and its calibration grid. Every case
    // fills the grid, while the text boxes stay nullptr for HC.
    struct Slot {
        std::vector<QWidget*> controls;
        QLineEdit* name = nullptr;
        const char* defaultName = "";
        QLineEdit* serial = nullptr;
        QLineEdit* expiry = nullptr;
        QLineEdit* due = nullptr;
        MSFlexGrid* grid = nullptr;
    };
    using namespace ConfigSlot;
    // This starts empty, and the default case returns before it is used, so an unknown slot never
    // reaches the loops below.
    Slot s;
    switch (slot) {
        case O2:
            s = {{lbl_O2_Low_Alarm, Sspn_O2_Low_Alarm, lbl_O2_Ceiling_Alarm, Sspn_O2_Ceiling_Alarm, fra_Dilution_Alarms,
                  spn_O2_SS_Due_Date_Day, spn_O2_SS_Due_Date_Month, spn_O2_SS_Due_Date_Year,
                  chk_O2_SS_Due_Date_Enabled, fra_O2CalHistory, grd_O2CalDates},
                 txt_Sensor_name_O2, "O2", txt_O2_Serial_Num, txt_O2_Sensor_Exp_Date, txt_O2_SS_Date, grd_O2CalDates};
            break;
        case LEL:
            s = {{lbl_LEL_Ceiling_Alarm, Sspn_LEL_Ceiling_Alarm, lbl_LEL_Warning_Alarm, Sspn_LEL_Warning_Alarm,
                  lbl_HC_Ceiling_Alarm, Sspn_HC_Ceiling_Alarm, lbl_LEL_Autocal, Sspn_LEL_Autocal,
                  fra_Combustible_Sensor_Display, spn_LEL_SS_Due_Date_Day, spn_LEL_SS_Date_Due_Month,
                  spn_LEL_SS_Date_Due_Year, chk_LEL_SS_Due_Date_Enabled, fra_LELCalHistory, grd_LELCalDates},
                 txt_Sensor_name_LEL, "LEL", txt_LEL_Serial_Num, txt_LEL_Sensor_Exp_Date, txt_LEL_SS_Date,
                 grd_LELCalDates};
            break;
        case HC:
            // lbl_HC_Ceiling_Alarm and Sspn_HC_Ceiling_Alarm are also in the LEL list, so showing
            // or hiding either slot switches them.
            s = {{lbl_HC_Ceiling_Alarm, Sspn_HC_Ceiling_Alarm, chk_Enable_HC_PPM_Display, lbl_HC_Autocal,
                  Sspn_HC_Autocal, chk_Link_HC_PPM_to_LEL_Scale, fra_LEL_PPM_Ratio, cbo_HC_Cal_Gases,
                  spn_HC_Custom_Cal_Ratio, spn_HC_Custom_Cal_Ratio_Dec1, spn_HC_Custom_Cal_Ratio_Dec2,
                  fra_HCCalHistory, grd_HCCalDates},
                 nullptr, "", nullptr, nullptr, nullptr, grd_HCCalDates};
            break;
        case TOX1:
            s = {{fra_TOX1Alarms, lbl_TOX1_Ceiling_Alarm, Sspn_TOX1_Ceiling_Alarm, lbl_TOX1_Warning_Alarm,
                  Sspn_TOX1_Warning_Alarm, lbl_TOX1_Stel_Alarm, Sspn_TOX1_Stel_Alarm, lbl_TOX1_Twa_Alarm,
                  Sspn_TOX1_Twa_Alarm, chk_TOX1_Dec_Pt_Enabled, lbl_TOX1_Autocal, Sspn_TOX1_Autocal, fra_TOX1_Plus,
                  spn_TOX1_SS_Due_Date_Day, spn_TOX1_SS_Due_Date_Month, spn_TOX1_SS_Due_Date_Year,
                  chk_Tox1_SS_Due_Date_Enabled, fra_TOX1CalHistory, grd_TOX1CalDates},
                 txt_Sensor_name_TOX1, "TOX1", txt_TOX1_Serial_Num, txt_TOX1_Sensor_Exp_Date, txt_TOX1_SS_Date,
                 grd_TOX1CalDates};
            break;
        case TOX2:
            s = {{fra_TOX2Alarms, lbl_TOX2_Ceiling_Alarm, Sspn_TOX2_Ceiling_Alarm, lbl_TOX2_Warning_Alarm,
                  Sspn_TOX2_Warning_Alarm, lbl_TOX2_Stel_Alarm, Sspn_TOX2_Stel_Alarm, lbl_TOX2_Twa_Alarm,
                  Sspn_TOX2_Twa_Alarm, chk_TOX2_Dec_Pt_Enabled, lbl_TOX2_Autocal, Sspn_TOX2_Autocal, fra_TOX2_Plus,
                  spn_TOX2_SS_Due_Date_Day, spn_TOX2_SS_Due_Date_Month, spn_TOX2_SS_Due_Date_Year,
                  chk_TOX2_SS_Due_Date_Enabled, fra_TOX2CalHistory, grd_TOX2CalDates},
                 txt_Sensor_name_TOX2, "TOX2", txt_TOX2_Serial_Num, txt_TOX2_Sensor_Exp_Date, txt_TOX2_SS_Date,
                 grd_TOX2CalDates};
            break;
        case TOX3:
            s = {{fra_TOX3Alarms, lbl_TOX3_Ceiling_Alarm, Sspn_TOX3_Ceiling_Alarm, lbl_TOX3_Stel_Alarm,
                  Sspn_TOX3_Stel_Alarm, lbl_TOX3_Twa_Alarm, Sspn_TOX3_Twa_Alarm, chk_TOX3_Dec_Pt_Enabled,
                  lbl_TOX3_Autocal, Sspn_TOX3_Autocal, spn_TOX3_SS_Due_Date_Day, spn_TOX3_SS_Due_Date_Month,
                  spn_TOX3_SS_Due_Date_Year, chk_TOX3_SS_Due_Date_Enabled, fra_TOX3CalHistory, grd_TOX3CalDates},
                 txt_Sensor_name_TOX3, "TOX3", txt_TOX3_Serial_Num, txt_TOX3_Sensor_Exp_Date, txt_TOX3_SS_Date,
                 grd_TOX3CalDates};
            break;
        // An unknown slot number is ignored without touching any control.
        default: return;
    }
    for (QWidget* control : s.controls) ShowControl(control, visible);
    // The nullptr boxes of the HC slot are skipped.
    for (QWidget* box : {s.name, s.serial, s.expiry, s.due})
        if (box) ShowControl(box, visible);
    // The texts are reset whether the slot is being shown or hidden.
    ResetSlotTexts(s.name, s.defaultName, s.serial, s.expiry, s.due);
    // Every calibration entry "N/A".
    const QStringList notAvailable(8, QStringLiteral("N/A"));
    // The grid is dereferenced without a test: each case sets it, and the default case has already
    // returned.
    DisplayCalHistory(*s.grid, notAvailable, notAvailable);
}

void frmVexaConfig::EnableO2SensorDisplay() { ShowSlot(ConfigSlot::O2, true); }
void frmVexaConfig::DisableO2SensorDisplay() { ShowSlot(ConfigSlot::O2, false); }

// The shared O2 and LEL alarm frame is hidden only when O2 is off too. Otherwise it stays for the
// O2 controls.
void frmVexaConfig::DisableLELSensorDisplay(bool o2Enabled) {
    ShowSlot(ConfigSlot::LEL, false);
    if (!o2Enabled) ShowControl(fra_O2andLELAlarms, false);
}

void frmVexaConfig::DisableHCSensorDisplay() { ShowSlot(ConfigSlot::HC, false); }

void frmVexaConfig::EnableTOX1SensorDisplay() {
    ShowSlot(ConfigSlot::TOX1, true);
    // The decimal point setting is shown or hidden with the slot, after the slot's own controls.
    DisplayTOX1DecPTSetting(true);
}

void frmVexaConfig::DisableTOX1SensorDisplay() {
    ShowSlot(ConfigSlot::TOX1, false);
    DisplayTOX1DecPTSetting(false);
}

void frmVexaConfig::DisableTOX2SensorDisplay() {
    ShowSlot(ConfigSlot::TOX2, false);
    DisplayTOX2DecPTSetting(false);
}

void frmVexaConfig::DisableTOX3SensorDisplay() {
    ShowSlot(ConfigSlot::TOX3, false);
    DisplayTOX3DecPTSetting(false);
}

// ---- The Dorrun's installed-sensor list ---------------------------------------------------

void frmVexaConfig::LoadSensSelectList(int modelCode, const QString&, qint32) {
    // The blocker stops the box from emitting change signals while it is cleared and refilled. It
    // is released when the method returns.
    const QSignalBlocker quiet(cbo_SensorSelection);
    cbo_SensorSelection->clear();
    // Only model code 12 gets entries. Every other model leaves the list empty, and the last two
    // parameters are unused.
    if (modelCode == 12)
        for (int i = 0; i < ListedSensorPairs; ++i) cbo_SensorSelection->addItem(SensorPairs[i].text);
    // An index of -1 leaves nothing selected until the caller picks an entry.
    cbo_SensorSelection->setCurrentIndex(-1);
}

int frmVexaConfig::GetInstalledSensorTypeListIndex(int position, int sensorCode, const QString& tox1IndexText) {
    // This is the fallback for any code that has no fixed index.
    const int chosen = static_cast<int>(Val(tox1IndexText));
    // Position 1 is TOX1: code 0 maps to index 0, 1 to 1, 5 to 5 and 9 to 6.
    if (position == 1) {
        switch (sensorCode) {
            case 0: return 0;
            case 1: return 1;
            case 5: return 5;
            case 9: return 6;
            default: return chosen;
        }
    }
    if (position == 2) {
        switch (sensorCode) {
            // H2S joins with the TOX1 choice. If the TOX1 text reads 1 (CO), the result is the
            // CO/H2S index 3, otherwise the H2S index 2.
            case 2: return chosen == 1 ? 3 : 2;
            case 3: return 4;
            case 7: return 7;
            default: return chosen;
        }
    }
    // Any position other than 1 or 2 gives the TOX1 index text's value.
    return chosen;
}

bool frmVexaConfig::GetSensorTypeFromListIndex(int listIndex, qint32& tox1Code, qint32& tox2Code) {
    // A negative index, which includes -1 for no selection, or one past the eight entries leaves
    // both codes untouched and reports no change.
    if (listIndex < 0 || listIndex >= static_cast<int>(std::size(SensorPairs))) return false;
    // The change is worked out before the codes are overwritten. For example, index 3 with codes 1
    // and 0 returns true and leaves 1 and 2.
    const bool changed = tox1Code != SensorPairs[listIndex].tox1 || tox2Code != SensorPairs[listIndex].tox2;
    tox1Code = SensorPairs[listIndex].tox1;
    tox2Code = SensorPairs[listIndex].tox2;
    return changed;
}

// A new sensor combination asks for work on the board and clears the event
// log; the unit is marked as changed unless a cross-sensitivity change
// already marked it.
void frmVexaConfig::CheckInstalledSensorChange() {
    const ConfigFamily* family = Family();
    // This acts only for the Dorrun, and only when the family exposes both sensor type codes.
    if (!IsName({"Dorrun"}) || !family || !family->TOX1SensorType || !family->TOX2SensorType) return;
    // The family's codes are written in place. Nothing is shown if the selection is out of range
    // or equals the stored pair.
    if (!GetSensorTypeFromListIndex(cbo_SensorSelection->currentIndex(), *family->TOX1SensorType,
                                    *family->TOX2SensorType))
        return;
    MsgBox("IMPORTANT: For proper operation, please do the following:\r\n\r\n"
           "1) Board Revision A-F: check if R13 is the correct resistance value.\r\n"
           "2) Board G or higher: SW3(CO) = OFF | SW3(H2S or Bimera) = ON",
           Mb::Exclamation, SensorChangeTitle);
    MsgBox("IMPORTANT: The eventlogger will be cleared when sensor is changed.", Mb::Exclamation, SensorChangeTitle);
    // A SensorChanged value of 2 is kept. Any other value becomes 1, and a missing field is
    // skipped.
    if (family->SensorChanged && *family->SensorChanged != 2) *family->SensorChanged = 1;
}

void frmVexaConfig::cbo_SensorSelection_Click() {
    // Selections made while the form is loading do not prompt or mark the unit.
    if (!LoadingConfigForm) CheckInstalledSensorChange();
}

}  // namespace fenlor
