// Intervals, operating modes and the option switches: each writes one field
// or bit of the family's unit record (and for the decimal points a flag of
// the sensor record), keeping every other bit as it was.
#include "config_editor/frmVexaConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <vector>

#include "config_editor/ConfigFamilies.h"
#include "core/UITexts.h"
#include "platform/Beep.h"
#include "platform/Format.h"
#include "platform/NumericSpinner.h"
#include "platform/SpinButton.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

// A set of model codes, one bit per code.
constexpr quint32 Models(std::initializer_list<int> codes) {
    // Code n sets bit n, so codes must lie between 0 and 31. For example, {9, 10} gives 0x600.
    quint32 set = 0;
    for (const int code : codes) set |= 1u << code;
    return set;
}

constexpr quint32 VexaLite = Models({1});
constexpr quint32 Halvex3 = Models({3});
constexpr quint32 VexaUltra = Models({4});
constexpr quint32 Vexa5 = Models({5});
constexpr quint32 Sableon = Models({8});
constexpr quint32 Dorrun = Models({12});
// KiroProLtd holds codes 9 and 10, and AllKiro adds 13 and 14. A code may appear in several rules
// of one switch, and RuleFor uses the first that lists it.
constexpr quint32 KiroProLtd = Models({9, 10});
constexpr quint32 AllKiro = Models({9, 10, 13, 14});

// Where a switch keeps its setting.
enum class Store { OptionByte, LockoutByte, OptionWord, Latch };

struct SwitchRule {
    // The model codes the rule serves, built with Models().
    quint32 models;
    Store store;
    int byteIndex;  // OptionByte, LockoutByte
    // The bits written; a Latch rule ignores it.
    quint32 mask;
    // The bit is set when the option is off.
    bool setWhenOff = false;
    // The sensor whose decimal-point flag goes with the unit's bit.
    int sensorSlot = -1;
    // Option-word bits that switching the option on clears (the Kiro's cal-due
    // lockout and "cannot be turned off" exclude each other).
    quint32 clearsWhenOn = 0;
};

// FormLoading makes Switch_Click ignore the switch entirely while FormIsLoading is set.
enum class Guard { None, FormLoading };

struct SwitchInfo {
    std::vector<SwitchRule> rules;
    Guard guard = Guard::None;
    // When false, a click writes the bit but does not call ShowModifiedStatus.
    bool marksModified = true;
};

// Looked up by the Switch's number. Its 18 entries sit in the same order as SwitchBox's 18 boxes,
// so adding a switch means adding to both at the same position.
const SwitchInfo& InfoOf(int which) {
    using St = Store;
    // For example, {Dorrun | Sableon, St::OptionByte, 1, 0x08, true} stores the cal-due lockout in
    // bit 0x08 of option byte 1, set when the lockout is off. On a Kiro the lockout is bit 0x40 of
    // the option word and clears 0x02, the NoTurnOff bit, whose own rule clears 0x40 in turn.
    static const SwitchInfo infos[] = {
        // AlarmLatch
        {{{VexaUltra | Vexa5 | VexaLite, St::OptionByte, 2, 0x01},
          {Halvex3, St::OptionByte, 2, 0x04},
          {Dorrun | Sableon, St::Latch, 0, 1},
          {AllKiro, St::OptionByte, 1, 0x08}},
         Guard::FormLoading},
        // OkModeLatch
        {{{VexaUltra | Vexa5 | VexaLite, St::OptionByte, 2, 0x02}, {Halvex3, St::OptionByte, 2, 0x08}}},
        // CalDueLockout
        {{{Vexa5 | VexaLite, St::LockoutByte, 1, 0x80},
          {Halvex3, St::LockoutByte, 0, 0x02},
          {Dorrun | Sableon, St::OptionByte, 1, 0x08, true},
          {AllKiro, St::OptionWord, 0, 0x40, false, -1, 0x02}}},
        // SilenceWarnings
        {{{Dorrun | Sableon, St::OptionWord, 0, 0x10}, {Models({9, 13, 14}), St::OptionWord, 0, 0x20}}},
        // StelAlarms
        {{{Dorrun, St::OptionByte, 1, 0x01}, {AllKiro, St::OptionByte, 1, 0x80}}, Guard::None, false},
        // TwaAlarms
        {{{Dorrun | Sableon, St::OptionByte, 2, 0x80}, {AllKiro, St::OptionByte, 1, 0x10}}, Guard::None, false},
        // PeakReadings
        {{{Dorrun, St::OptionByte, 1, 0x02}, {AllKiro, St::OptionByte, 1, 0x20}}},
        // TOX1DecimalPoint
        {{{VexaUltra | Vexa5 | VexaLite, St::OptionByte, 3, 0x40, false, ConfigSlot::TOX1},
          {Halvex3, St::OptionByte, 2, 0x01, false, ConfigSlot::TOX1},
          {KiroProLtd, St::OptionByte, 0, 0x80}}},
        // TOX2DecimalPoint
        {{{VexaUltra | Vexa5 | VexaLite, St::OptionByte, 3, 0x80, false, ConfigSlot::TOX2},
          {Halvex3, St::OptionByte, 2, 0x02, false, ConfigSlot::TOX2}},
         Guard::None,
         false},
        // TOX3DecimalPoint
        {{{Vexa5, St::OptionByte, 2, 0x20, false, ConfigSlot::TOX3}, {Halvex3, St::OptionByte, 0, 0x01, false, ConfigSlot::TOX3}},
         Guard::None,
         false},
        // Vibrator
        {{{AllKiro | Dorrun, St::OptionWord, 0, 0x04}}},
        // NoTurnOff
        {{{AllKiro, St::OptionWord, 0, 0x02, false, -1, 0x40}}},
        // VibPowerSave
        {{{AllKiro, St::OptionByte, 0, 0x20}}},
        // Disable3ButtonCal
        {{{KiroProLtd, St::OptionWord, 0, 0x80}}},
        // StelTwaSilence
        {{{KiroProLtd, St::OptionByte, 0, 0x04}}},
        // GasIndicator
        {{{Models({10}), St::OptionByte, 0, 0x01}}, Guard::FormLoading, false},
        // SimpleClamp
        {{{AllKiro, St::OptionByte, 1, 0x02}}},
        // COMinusClamp
        {{{AllKiro, St::OptionByte, 1, 0x04}}},
    };
    return infos[which];
}

// The bits set or cleared, the others kept.
template <class T>
bool SetBits(T& value, quint32 mask, bool set) {
    // Returns whether the value changed. Value 0x05 with mask 0x04 and set false becomes 0x01 and
    // returns true. The T() casts keep the result in the field's own width, such as quint8.
    const T old = value;
    value = set ? T(value | mask) : T(value & ~mask);
    return value != old;
}

// The datalogger interval and the security beep, each "mm:ss" after a blank.
void ShowInterval(QLineEdit* box, qint32 seconds, quint32 colour) {
    // Zero shows the disabled text in green; otherwise the box shows minutes and seconds, so 125
    // seconds shows as 2 minutes and 5 seconds.
    if (seconds == 0) {
        box->setText(UIText(348));
        SetForeColour(box, QPalette::Text, Bgr::Green);
    } else {
        box->setText(Format(seconds / 60, " ##00:") + Format(seconds % 60, "##00"));
        SetForeColour(box, QPalette::Text, colour);
    }
    // repaint() draws the box at once instead of waiting for the event loop.
    box->repaint();
}

}  // namespace

// Passes changed through, so a caller can test and mark in one expression, as StepInterval does.
bool frmVexaConfig::MarkIf(bool changed) {
    if (changed) ShowModifiedStatus();
    return changed;
}

// ---- Option switches ------------------------------------------------------------------

QCheckBox* frmVexaConfig::SwitchBox(Switch which) const {
    // Box order matches InfoOf's table. GasIndicator uses chk_3YearLTD, which
    // DisplayGasIndicatorSetting relabels.
    QCheckBox* const boxes[] = {chk_Alarm_Latch_Enabled, chk_Ok_Mode_Alarm_Latch_Enabled, chk_Cal_Due_Lockout_Enabled,
                                chkDisableWarningAlms,   chk_Enable_STEL_Alarms,          chk_Enable_TWA_Alarms,
                                chk_Enable_PEAK_Readings, chk_TOX1_Dec_Pt_Enabled,        chk_TOX2_Dec_Pt_Enabled,
                                chk_TOX3_Dec_Pt_Enabled, chk_Vibrator_Installed,          chk_NoTurnOff,
                                chk_VibPowerSaveMode,    chk_Disable3ButtonCal,           chkStelTwaSilenceST,
                                chk_3YearLTD,            chkSimpleClamp,                  chkCOMinusClamp};
    return boxes[static_cast<int>(which)];
}

namespace {

// The rule of the model, when its records hold the field.
const SwitchRule* RuleFor(const SwitchInfo& info, int modelCode, const ConfigFamily* family) {
    // Codes outside 0 to 31 cannot be in a mask. The first rule listing the model decides. If its
    // field is missing (a byte index past the array, or a null word or latch), the result is null
    // and later rules are not tried.
    if (!family || modelCode < 0 || modelCode >= 32) return nullptr;
    for (const SwitchRule& rule : info.rules) {
        if (!(rule.models & (1u << modelCode))) continue;
        switch (rule.store) {
            case Store::OptionByte:
                return rule.byteIndex < static_cast<int>(family->OptionBytes.size()) ? &rule : nullptr;
            case Store::LockoutByte:
                return rule.byteIndex < static_cast<int>(family->LockoutBytes.size()) ? &rule : nullptr;
            case Store::OptionWord: return family->OptionWord ? &rule : nullptr;
            case Store::Latch: return family->AlarmLatch ? &rule : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

bool frmVexaConfig::HasSwitch(Switch which) const {
    const ConfigFamily* family = Family();
    if (!RuleFor(InfoOf(static_cast<int>(which)), SelectedModelCode, family)) return false;
    // GasIndicator also needs the family's HasGasIndicator callback to exist and return true.
    return which != Switch::GasIndicator || (family->HasGasIndicator && family->HasGasIndicator());
}

// Writes the switch's bit (and what goes with it); true when a stored value changed.
bool frmVexaConfig::WriteSwitch(Switch which, bool on) {
    if (!HasSwitch(which)) return false;
    const ConfigFamily& family = *Family();
    // Cannot be null here, because HasSwitch has just found the same rule for the same family and
    // model.
    const SwitchRule& rule = *RuleFor(InfoOf(static_cast<int>(which)), SelectedModelCode, &family);
    // The stored bit follows on, inverted for setWhenOff rules: turning the Dorrun's cal-due
    // lockout on clears bit 0x08.
    const bool bit = on != rule.setWhenOff;
    bool changed = false;
    switch (rule.store) {
        case Store::OptionByte: changed = SetBits(family.OptionBytes[rule.byteIndex], rule.mask, bit); break;
        case Store::LockoutByte: changed = SetBits(family.LockoutBytes[rule.byteIndex], rule.mask, bit); break;
        case Store::OptionWord:
            changed = SetBits(*family.OptionWord, rule.mask, bit);
            // Switching on also clears the excluded bit of the same word. Turning on the Kiro
            // cal-due lockout sets 0x40 and clears 0x02.
            if (on && rule.clearsWhenOn) changed |= SetBits(*family.OptionWord, rule.clearsWhenOn, false);
            break;
        case Store::Latch: {
            // The whole latch field becomes 1 or 0, whatever value it held before.
            const qint32 latch = on ? 1 : 0;
            changed = *family.AlarmLatch != latch;
            *family.AlarmLatch = latch;
            break;
        }
    }
    // For the Vexa and Halvex 3 decimal points, bit 0x01 of the sensor's flag follows the switch
    // as well. A sensor without the flag is skipped.
    if (rule.sensorSlot >= 0)
        if (qint32* flag = family.Sensors[rule.sensorSlot].DecimalPointOption) changed |= SetBits(*flag, 0x01, on);
    return changed;
}

void frmVexaConfig::Switch_Click(Switch which, bool on) {
    const SwitchInfo& info = InfoOf(static_cast<int>(which));
    // Only AlarmLatch and GasIndicator carry this guard.
    if (info.guard == Guard::FormLoading && FormIsLoading) return;
    // While the family fills the dialog the boxes show its settings and write
    // nothing back, so a configuration nobody edited goes back as it was read.
    if (!LoadingConfigForm) {
        const bool changed = WriteSwitch(which, on);
        if (info.marksModified) MarkIf(changed);
        // On the Kiro the cal-due lockout and "cannot be turned off" exclude each other.
        const SwitchRule* rule = RuleFor(info, SelectedModelCode, Family());
        // WriteSwitch has already cleared the excluded bit. SetSwitch unticks the other box and
        // runs its click with false, which writes nothing new and starts no further exclusion.
        if (on && rule && rule->clearsWhenOn) {
            if (which == Switch::CalDueLockout) SetSwitch(Switch::NoTurnOff, false);
            if (which == Switch::NoTurnOff) SetSwitch(Switch::CalDueLockout, false);
        }
    }
    // Runs while loading as well, so the STEL and TWA spinners follow the stored setting.
    if (which == Switch::StelAlarms || which == Switch::TwaAlarms) ShowStelTwaControls(which, on);
}

void frmVexaConfig::SetSwitch(Switch which, bool on) {
    // setChecked does not emit clicked, so the click handler is called directly. The clicked
    // connections made in ConnectOptionEvents fire only on user clicks.
    SwitchBox(which)->setChecked(on);
    Switch_Click(which, on);
}

// The Dorrun (and for TWA the Sableon) shows the spinners of its installed
// TOX sensors; a Kiro's one sensor counts as TOX1 unless it is an O2 sensor.
bool frmVexaConfig::IsTOXInstalled(int slot) const {
    const ConfigFamily* family = Family();
    if (!family) return false;
    // A Kiro has only TOX1, counted as installed whenever its sensor type is not 0.
    if (IsKiro()) return slot == ConfigSlot::TOX1 && KiroSensorType() != 0;
    return family->SensorInstalled && family->SensorInstalled(slot);
}

void frmVexaConfig::ShowStelTwaControls(Switch which, bool on) {
    const bool tox1 = IsTOXInstalled(ConfigSlot::TOX1);
    const bool tox2 = IsTOXInstalled(ConfigSlot::TOX2);
    // STEL spinners belong to the Dorrun and Kiro only; TWA also to the Sableon. TOX3 is always
    // passed as not installed here.
    if (which == Switch::StelAlarms && (IsName({"Dorrun"}) || IsKiro())) {
        SetSTELAlarmsControls(on, tox1, tox2, false);
    } else if (which == Switch::TwaAlarms && (IsDorrunSableon() || IsKiro())) {
        if (on)
            EnableTWAAlarmsControls(tox1, tox2, false);
        else
            DisableTWAAlarmsControls(tox1, tox2, false);
    }
}

// Each of these ticks the box and runs its click, so a loaded setting goes through the same rules
// and guards as a user click.
void frmVexaConfig::DisplayAlarmLatchSetting(bool value) { SetSwitch(Switch::AlarmLatch, value); }
void frmVexaConfig::DisplayOKModeAlarmLatchSetting(bool value) { SetSwitch(Switch::OkModeLatch, value); }
void frmVexaConfig::DisplayCALDUELOCKOUTSetting(bool value) { SetSwitch(Switch::CalDueLockout, value); }
void frmVexaConfig::DisplayDISABLEWARNINGALMSSetting(bool value) { SetSwitch(Switch::SilenceWarnings, value); }
void frmVexaConfig::DisplaySTELAlarmsSetting(bool value) { SetSwitch(Switch::StelAlarms, value); }
void frmVexaConfig::DisplayTWAAlarmsSetting(bool value) { SetSwitch(Switch::TwaAlarms, value); }
void frmVexaConfig::DisplayPEAKAlarmsSetting(bool value) { SetSwitch(Switch::PeakReadings, value); }
void frmVexaConfig::DisplayNoShutOffSetting(bool value) { SetSwitch(Switch::NoTurnOff, value); }
void frmVexaConfig::DisplayVibPowerSaveModeSetting(bool value) { SetSwitch(Switch::VibPowerSave, value); }

void frmVexaConfig::DisplayGasIndicatorSetting(bool value) {
    // chk_3YearLTD doubles as the gas indicator box and is relabelled before it is set.
    chk_3YearLTD->setText("Gas Indicator Mode");
    SetSwitch(Switch::GasIndicator, value);
}

// The TOX1 setting always shows the decimal-point frame. TOX2 and TOX3 show it only when on, and
// none of them hides it.
void frmVexaConfig::DisplayTOX1DecPTSetting(bool value) {
    SetSwitch(Switch::TOX1DecimalPoint, value);
    ShowControl(fra_TOX_Dec_Pts, true);
}

void frmVexaConfig::DisplayTOX2DecPTSetting(bool value) {
    SetSwitch(Switch::TOX2DecimalPoint, value);
    if (value) ShowControl(fra_TOX_Dec_Pts, true);
}

void frmVexaConfig::DisplayTOX3DecPTSetting(bool value) {
    SetSwitch(Switch::TOX3DecimalPoint, value);
    if (value) ShowControl(fra_TOX_Dec_Pts, true);
}

// Any nonzero clamp value counts as on, and the box is made visible first.
void frmVexaConfig::DisplayClampSetting(int value) {
    ShowControl(chkSimpleClamp, true);
    SetSwitch(Switch::SimpleClamp, value != 0);
}

void frmVexaConfig::DisplayKDMCOmClampSetting(int value) {
    ShowControl(chkCOMinusClamp, true);
    SetSwitch(Switch::COMinusClamp, value != 0);
}

void frmVexaConfig::DisableDecimalPTSettings() { ShowControl(fra_TOX_Dec_Pts, false); }

// Groups whose sensor is not installed are left as they are, neither shown nor hidden.
void frmVexaConfig::ShowInstalledGroups(bool show, std::initializer_list<InstalledGroup> groups) {
    for (const auto& [installed, controls] : groups)
        if (installed)
            for (QWidget* control : controls) ShowControl(control, show);
}

void frmVexaConfig::SetSTELAlarmsControls(bool show, bool tox1, bool tox2, bool tox3) {
    ShowInstalledGroups(show, {{tox1, {lbl_TOX1_Stel_Alarm, Sspn_TOX1_Stel_Alarm}},
                               {tox2, {lbl_TOX2_Stel_Alarm, Sspn_TOX2_Stel_Alarm}},
                               {tox3, {lbl_TOX3_Stel_Alarm, Sspn_TOX3_Stel_Alarm}}});
}

void frmVexaConfig::EnableTWAAlarmsControls(bool tox1, bool tox2, bool tox3) {
    ShowInstalledGroups(true, {{tox1, {lbl_TOX1_Twa_Alarm, Sspn_TOX1_Twa_Alarm}},
                               {tox2, {lbl_TOX2_Twa_Alarm, Sspn_TOX2_Twa_Alarm}},
                               {tox3, {lbl_TOX3_Twa_Alarm, Sspn_TOX3_Twa_Alarm}}});
}

void frmVexaConfig::DisableTWAAlarmsControls(bool tox1, bool tox2, bool tox3) {
    ShowInstalledGroups(false, {{tox1, {lbl_TOX1_Twa_Alarm, Sspn_TOX1_Twa_Alarm}},
                                {tox2, {lbl_TOX2_Twa_Alarm, Sspn_TOX2_Twa_Alarm}},
                                {tox3, {lbl_TOX3_Twa_Alarm, Sspn_TOX3_Twa_Alarm}}});
}

// The LEL argument changes nothing: its spinners stay as they are.
void frmVexaConfig::SetPEAKAlarmsControls(bool show, bool o2, bool, bool tox1, bool tox2, bool tox3) {
    // Peak mode shows or hides the ceiling and warning spinners of installed O2 and TOX sensors.
    // TOX2 and TOX3 have only their ceiling spinner here.
    ShowInstalledGroups(
        show, {{o2, {lbl_O2_Ceiling_Alarm, Sspn_O2_Ceiling_Alarm, lbl_O2_Low_Alarm, Sspn_O2_Low_Alarm}},
               {tox1, {lbl_TOX1_Ceiling_Alarm, Sspn_TOX1_Ceiling_Alarm, lbl_TOX1_Warning_Alarm, Sspn_TOX1_Warning_Alarm}},
               {tox2, {lbl_TOX2_Ceiling_Alarm, Sspn_TOX2_Ceiling_Alarm}},
               {tox3, {lbl_TOX3_Ceiling_Alarm, Sspn_TOX3_Ceiling_Alarm}}});
}

// ---- Intervals ------------------------------------------------------------------------

void frmVexaConfig::DisplaySamplingInterval(qint32 seconds, quint32 colour) {
    ShowInterval(txt_DL_interval, seconds, colour);
}

void frmVexaConfig::DisplaySercurityBeepInterval(qint32 seconds, quint32 colour) {
    ShowInterval(txt_Security, seconds, colour);
}

void frmVexaConfig::ShowDataloggerControls(bool visible) {
    for (QWidget* control : std::initializer_list<QWidget*>{fra_Datalogging, lbl_DL_Interval, txt_DL_interval,
                                                            spn_DL_Interval, spn_DL_Interval_Sec})
        ShowControl(control, visible);
}

// One press of an interval arrow. The datalogger runs from 1 to 3600 seconds
// or 0 (off); the security beep from 10 (the Vexa Ultra and Vexa 5 from 1) to
// 3600 or 0. A press held at a limit of the Vexa models beeps.
void frmVexaConfig::StepInterval(Interval interval, IntervalArrow arrow) {
    const ConfigFamily* family = Family();
    qint32* field = !family                            ? nullptr
                    : interval == Interval::Datalogger ? family->DataloggerInterval
                                                       : family->SecurityBeepInterval;
    // A family without the field, or no family at all, ignores the arrow.
    if (!field) return;
    const bool vexa = IsMultiGas();
    const bool datalogger = interval == Interval::Datalogger;
    qint32 v = *field;
    bool beep = false;
    switch (arrow) {
        case IntervalArrow::MinutesDown:
            // Only a value of 60 or more loses a minute; 59 or less stays unchanged.
            if (v > 59) v -= 60;
            break;
        case IntervalArrow::MinutesUp:
            // Above 3540, a minute would pass 3600, so the value stays. The press beeps except on
            // a non-Vexa datalogger.
            if (v > 3540)
                beep = vexa || !datalogger;
            else
                v += 60;
            break;
        case IntervalArrow::SecondsDown:
            // A security beep at 10 drops to 0 (off) rather than 9. A Vexa datalogger at 1 or 0
            // goes to 0 and beeps. Another family's datalogger stops at 1.
            if (!datalogger)
                v = v < 11 ? 0 : v - 1;
            else if (vexa && v < 2) {
                v = 0;
                beep = true;
            } else if (vexa || v > 1)
                v -= 1;
            break;
        case IntervalArrow::SecondsUp:
            // At 3600 or more the value is set to 3600, and a datalogger press beeps. A security
            // beep of 0 to 9 jumps to 10, except on the Vexa Ultra and Vexa 5.
            if (v > 3599) {
                v = 3600;
                beep = datalogger;
            } else if (!datalogger && v < 10 && !IsName({"Vexa Ultra", "Vexa 5"}))
                v = 10;
            else
                v += 1;
            break;
    }
    if (beep) Beep();
    // An unchanged value is neither written nor redrawn. A change marks the form modified, then is
    // written and redrawn in red.
    if (!MarkIf(v != *field)) return;
    *field = v;
    if (datalogger)
        DisplaySamplingInterval(v, Bgr::Red);
    else
        DisplaySercurityBeepInterval(v, Bgr::Red);
}

// ---- Operating mode, alarm tone, STEL period ---------------------------------------------

// The two mode bits of flag byte 3: bits 4-5, on the Halvex 3 bits 6-7.
void frmVexaConfig::OperatingMode_Click(int pattern) {
    const ConfigFamily* family = Family();
    if (!family || family->OptionBytes.size() < 4) return;
    int shift = -1;
    if (IsName({"Vexa 5", "Vexa Lite"}) || (IsName({"Vexa Ultra"}) && pattern != 0))
        shift = 4;
    else if (IsName({"Halvex 3"}))
        shift = 6;
    // shift stays -1 for other families and for Vexa Ultra pattern 0, so those write nothing.
    if (shift < 0) return;
    quint8& byte = family->OptionBytes[3];
    const quint8 old = byte;
    // On the Halvex 3, pattern 2 with byte 0xC5 clears bits 6–7 to give 0x05, then sets 0x80,
    // giving 0x85.
    byte = quint8((byte & ~(0x03 << shift)) | (pattern << shift));
    MarkIf(byte != old);
}

void frmVexaConfig::cboAlarmTone_Click(int index) {
    if (FormIsLoading || index < 0 || !IsKiro()) return;
    // Indexes above 1 are stored as 1, matching the two entries LoadAlarmToneList adds.
    if (const ConfigFamily* family = Family(); family && family->AlarmTone) *family->AlarmTone = index <= 1 ? index : 1;
}

void frmVexaConfig::cbo_STELPeriod_Click(int index) {
    if (FormIsLoading || index < 0) return;
    const ConfigFamily* family = Family();
    if (!family || !family->StelPeriod || !(IsName({"Dorrun"}) || IsKiro())) return;
    // The period stored is the item text read as an integer; text that is not a number gives 0.
    const qint32 period = cbo_STELPeriod->itemText(index).toInt();
    MarkIf(*family->StelPeriod != period);
    *family->StelPeriod = period;
}

void frmVexaConfig::LoadAlarmToneList() {
    // Signals are blocked, so filling the list never reaches cboAlarmTone_Click. Index -1 leaves
    // no tone selected.
    const QSignalBlocker quiet(cboAlarmTone);
    cboAlarmTone->clear();
    cboAlarmTone->addItems({"Two Tone", "Trill"});
    cboAlarmTone->setCurrentIndex(-1);
}

void frmVexaConfig::ConnectOptionEvents() {
    // One clicked connection per switch; loading reaches Switch_Click through SetSwitch instead.
    for (int i = 0; i < static_cast<int>(Switch::Count); ++i) {
        const auto which = static_cast<Switch>(i);
        connect(SwitchBox(which), &QCheckBox::clicked, this, [this, which](bool on) { Switch_Click(which, on); });
    }
    // Only sets CalReminderStep to 10 or 1; nothing is written to the record.
    connect(chk_IncrementBy10, &QCheckBox::clicked, this, [this](bool on) { CalReminderStep = on ? 10 : 1; });

    const std::pair<QRadioButton*, int> modes[] = {
        {opt_Oper_Mode_Tech, 3}, {opt_Oper_Mode_Basic, 2}, {opt_Oper_Mode_OK, 1}, {opt_Oper_Mode_Peak_Basic, 0}};
    for (const auto& [button, pattern] : modes)
        connect(button, &QRadioButton::clicked, this, [this, p = pattern] {
            // Pattern 0 is ignored while LoadingConfigForm is set; the other patterns always
            // write.
            if (p != 0 || !LoadingConfigForm) OperatingMode_Click(p);
        });

    connect(cboAlarmTone, &QComboBox::currentIndexChanged, this, [this](int index) { cboAlarmTone_Click(index); });
    connect(cbo_STELPeriod, &QComboBox::currentIndexChanged, this, [this](int index) { cbo_STELPeriod_Click(index); });

    const struct {
        SpinButton* arrows;
        Interval interval;
        IntervalArrow down;
        IntervalArrow up;
    } intervalArrows[] = {
        {spn_DL_Interval, Interval::Datalogger, IntervalArrow::MinutesDown, IntervalArrow::MinutesUp},
        {spn_DL_Interval_Sec, Interval::Datalogger, IntervalArrow::SecondsDown, IntervalArrow::SecondsUp},
        {spn_Security_Beep_Interval_Mins, Interval::SecurityBeep, IntervalArrow::MinutesDown, IntervalArrow::MinutesUp},
        {spn_Security_Beep_Interval_Seconds, Interval::SecurityBeep, IntervalArrow::SecondsDown,
         IntervalArrow::SecondsUp}};
    // Each arrow pair steps its interval by minutes or seconds through StepInterval.
    for (const auto& a : intervalArrows) {
        connect(a.arrows, &SpinButton::SpinDown, this, [this, a] { StepInterval(a.interval, a.down); });
        connect(a.arrows, &SpinButton::SpinUp, this, [this, a] { StepInterval(a.interval, a.up); });
    }
}

}  // namespace fenlor
