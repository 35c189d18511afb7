// The combustible channel shown as %LEL or as methane in % by volume, and the
// Halvex 3 HC sensor's ppm display, scale link and calibration gas.
#include "config_editor/frmVexaConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QHash>
#include <QRadioButton>
#include <algorithm>
#include <optional>

#include "config_editor/ConfigFamilies.h"
#include "core/InstrumentTables.h"
#include "platform/Beep.h"
#include "platform/Format.h"
#include "platform/NumericSpinner.h"
#include "platform/SpinButton.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

// 100 %LEL of methane is 5 % by volume.
constexpr double LELPerCH4 = 20;

// The custom HC concentration, in hundredths of a percent by volume.
constexpr qint32 LowestCustomRatio = 10;
constexpr qint32 HighestCustomRatio = 1500;
// Stored ratios are hundredths of a percent, so 10 shows as 0.10 % and 1500 as 15.00 % after
// dividing by this and formatting with two decimals.
constexpr float RatioResolution = 100;
const QString RatioFormat = QStringLiteral("0.00");

// A missing level field reads as 0, so the spinners show zero instead of dereferencing a null
// pointer.
double LevelOf(const qint32* field) { return field ? *field : 0; }

// The CH4 flag of each family: (option byte, bit).
struct FlagBit {
    int byteIndex;
    quint8 mask;
};

// A name not in the table gives nullopt, and SwitchCombustibleDisplay then does nothing. Vexa 5
// and both KiroVision names share byte 0, bit 0x01.
std::optional<FlagBit> CH4FlagOf(const QString& name) {
    static const QHash<QString, FlagBit> flags = {{"Vexa Lite", {1, 0x08}},    {"Halvex 3", {1, 0x20}},
                                                  {"Vexa 5", {0, 0x01}},       {"Vexa Ultra", {2, 0x20}},
                                                  {"KiroVision EX", {0, 0x01}}, {"KiroVision IR", {0, 0x01}}};
    const auto found = flags.constFind(name);
    return found == flags.constEnd() ? std::nullopt : std::optional<FlagBit>(*found);
}

// The Halvex 3 ppm-display flag sits in byte 2 with mask 0x40, the same byte as the Vexa Ultra's
// CH4 bit 0x20 but a different bit.
constexpr FlagBit HCPPMDisplayFlag{2, 0x40};

// Sets a spinner's decimals, limits and step first, then shows the value
// brought inside the new limits.
void ShowWithin(frmVexaConfig& form, NumericSpinner& spinner, int decimals, double min, double max, double increment,
                double value) {
    spinner.SetDecimals(decimals);
    spinner.SetMin(min);
    spinner.SetMax(max);
    spinner.SetIncrement(increment);
    spinner.SetValue(form.VerifyValue(max, min, value));
}

// All five pointers must be set because the switch and both Show functions dereference each one
// without further checks.
bool HasDisplayFields(const ConfigSensor* sensor) {
    return sensor && sensor->DisplayResolution && sensor->DisplayFormat && sensor->DisplayIncrement &&
           sensor->DisplayDecimals && sensor->DisplayUnit;
}

}  // namespace

// While the form is loading, setting the radio buttons from the stored configuration must not
// write the CH4 flag or mark the configuration modified.
void frmVexaConfig::opt_CH4_Enabled_Click() {
    if (!LoadingConfigForm && opt_CH4_Enabled->isChecked()) SwitchCombustibleDisplay(true);
}

void frmVexaConfig::opt_LEL_Enabled_Click() {
    if (!LoadingConfigForm && opt_LEL_Enabled->isChecked()) SwitchCombustibleDisplay(false);
}

// The stored levels stay in %LEL; only the display, the spinners and the
// instrument's CH4 flag change. A family without the choice changes nothing.
void frmVexaConfig::SwitchCombustibleDisplay(bool asCH4) {
    const ConfigSensor* lel = Sensor(ConfigSlot::LEL);
    const std::optional<FlagBit> flag = CH4FlagOf(SelectedInstrumentName);
    if (!flag || !HasDisplayFields(lel)) return;
    // Multi-gas families use a fixed resolution of 10. CH4 shows one decimal with a 0.1 step, and
    // %LEL shows whole numbers with a step of 1.
    if (IsMultiGas()) {
        *lel->DisplayResolution = 10;
        *lel->DisplayFormat = asCH4 ? QStringLiteral("0.0") : QStringLiteral("0");
        *lel->DisplayIncrement = asCH4 ? 0.1 : 1;
        *lel->DisplayDecimals = asCH4 ? 1 : 0;
        // Sets the family's CH4 bit when showing CH4 and clears it when showing %LEL.
        SetOptionBit(flag->byteIndex, flag->mask, asCH4);
        ShowMultiGasCombustible(*lel, asCH4);
    } else {
        // The family's reset, if it has one, first restores the default display fields. Only CH4
        // then overrides them to two decimals, so %LEL keeps whatever the reset left.
        if (const ConfigFamily* family = Family(); family->ResetSensorDisplay) family->ResetSensorDisplay();
        if (asCH4) {
            *lel->DisplayDecimals = 2;
            *lel->DisplayIncrement = 0.01;
            *lel->DisplayFormat = QStringLiteral("0.00");
        }
        SetOptionBit(flag->byteIndex, flag->mask, asCH4);
        ShowKiroCombustible(*lel, asCH4);
    }
    LoadFormTranslation();
    ShowModifiedStatus();
}

void frmVexaConfig::ShowMultiGasCombustible(const ConfigSensor& lel, bool asCH4) {
    const double resolution = *lel.DisplayResolution;
    const QString& format = *lel.DisplayFormat;
    // Example: a stored ceiling of 200 with resolution 10 is 20 %LEL. As CH4 it is 200 / 20 / 10 =
    // 1.0 % by volume, and the ceiling maximum follows the same 20-to-1 ratio.
    const double divisor = asCH4 ? LELPerCH4 : 1;
    ShowWithin(*this, *Sspn_LEL_Ceiling_Alarm, *lel.DisplayDecimals, 0, asCH4 ? AsShown(1, format) : 20,
               *lel.DisplayIncrement, LevelOf(lel.CeilingAlarm) / divisor / resolution);
    // With resolution 10, %LEL auto-cal runs from 10/10 = 1 to 1000/10 = 100. CH4 runs from 0.5/10
    // = 0.05 to 50/10 = 5, before AsShown applies the format.
    const double autoCalMin = asCH4 ? AsShown(0.5 / resolution, "0.0") : AsShown(10 / resolution, format);
    const double autoCalMax = AsShown((asCH4 ? 50 : 1000) / resolution, format);
    ShowWithin(*this, *Sspn_LEL_Autocal, *lel.DisplayDecimals, autoCalMin, autoCalMax, *lel.DisplayIncrement,
               LevelOf(lel.AutoCalLevel) / divisor / resolution);
}

void frmVexaConfig::ShowKiroCombustible(const ConfigSensor& sensor, bool asCH4) {
    const double resolution = *sensor.DisplayResolution;
    const QString& format = *sensor.DisplayFormat;
    const double divisor = asCH4 ? LELPerCH4 : 1;
    // The first level is the warning level. It becomes the ceiling spinner's minimum, so the
    // ceiling cannot be set below the warning.
    const double first = LevelOf(sensor.FirstLevel) / resolution / divisor;
    for (NumericSpinner* spinner : {Sspn_LEL_Ceiling_Alarm, Sspn_LEL_Warning_Alarm, Sspn_LEL_Autocal})
        spinner->SetUnitText(*sensor.DisplayUnit);
    // For CH4 the ceiling allows at most 1.0 % by volume in 0.01 steps. For %LEL it allows at most
    // 20 in steps of 1, and the sensor's own increment is not used here.
    ShowWithin(*this, *Sspn_LEL_Ceiling_Alarm, *sensor.DisplayDecimals, AsShown(first, format), asCH4 ? 1.0 : 20,
               asCH4 ? 0.01 : 1, LevelOf(sensor.SecondLevel) / resolution / divisor);
    // The ceiling spinner must be set first, because its value becomes the warning spinner's
    // maximum.
    ShowWithin(*this, *Sspn_LEL_Warning_Alarm, *sensor.DisplayDecimals, 0, Sspn_LEL_Ceiling_Alarm->Value(),
               *sensor.DisplayIncrement, first);
    ShowWithin(*this, *Sspn_LEL_Autocal, *sensor.DisplayDecimals, AsShown((asCH4 ? 0.5 : 10) / resolution, format),
               AsShown((asCH4 ? 50 : 1000) / resolution, format), *sensor.DisplayIncrement,
               LevelOf(sensor.AutoCalLevel) / resolution / divisor);
}

// ---- The Halvex 3 HC sensor ----------------------------------------------------------

void frmVexaConfig::DisplayHCPPMDisplaySetting(int hcPpmDisplay) { chk_Enable_HC_PPM_Display->setChecked(hcPpmDisplay != 0); }

// Only a stored value of exactly 1 counts as linked. Any other value unchecks the box and disables
// the cal-gas controls.
void frmVexaConfig::DisplayHCPPMToLELLinkSetting(qint32 setting) {
    chk_Link_HC_PPM_to_LEL_Scale->setChecked(setting == 1);
    PPM_LEL_CalGasSelectionEnableControls(setting == 1);
}

void frmVexaConfig::PPM_LEL_CalGasSelectionEnableControls(bool enable) {
    for (QWidget* control : std::initializer_list<QWidget*>{cbo_HC_Cal_Gases, spn_HC_Custom_Cal_Ratio,
                                                            spn_HC_Custom_Cal_Ratio_Dec1, spn_HC_Custom_Cal_Ratio_Dec2})
        control->setEnabled(enable);
}

// Returns 0 when the sensor or its ratio field is absent.
qint32 frmVexaConfig::CustomCalGasRatio() const {
    const ConfigSensor* lel = Sensor(ConfigSlot::LEL);
    return lel && lel->HCCalGasRatio ? *lel->HCCalGasRatio : 0;
}

void frmVexaConfig::LoadHCCalGasList() {
    ShowControl(cbo_HC_Cal_Gases, true);
    cbo_HC_Cal_Gases->clear();
    for (const CombustibleGas& gas : CombustibleGases) cbo_HC_Cal_Gases->addItem(gas.Name.trimmed());
    const ConfigSensor* lel = Sensor(ConfigSlot::LEL);
    const int stored = lel && lel->HCCalGasIndex ? *lel->HCCalGasIndex : -1;
    // A stored index outside the list selects nothing.
    const int index = stored >= 0 && stored < cbo_HC_Cal_Gases->count() ? stored : -1;
    cbo_HC_Cal_Gases->setCurrentIndex(index);
    // At load the box shows the stored custom ratio in black whatever gas is selected. Only index
    // 0, the custom entry, shows the ratio arrows.
    DisplayHCPPMByLELValue(*txt_PPM_Per_LEL, Bgr::Black, index, CustomCalGasRatio(), "HC", RatioResolution,
                           RatioFormat);
    cbo_HC_Cal_Gases->update();
    // Lets pending events run so the refilled list is drawn before loading continues.
    QCoreApplication::processEvents();
}

void frmVexaConfig::DisplayHCPPMByLELValue(QLineEdit& box, quint32 colour, int gasIndex, qint32 alarmLevel,
                                           const QString&, float resolution, const QString& format) {
    for (SpinButton* arrows : {spn_HC_Custom_Cal_Ratio, spn_HC_Custom_Cal_Ratio_Dec1, spn_HC_Custom_Cal_Ratio_Dec2})
        ShowControl(arrows, gasIndex == 0);
    // For the custom entry the stored ratio wins over the passed level. Example: 250 / 100 with
    // format 0.00 reads "100% LEL = 2.50% by Vol.".
    const qint32 value = gasIndex == 0 ? CustomCalGasRatio() : alarmLevel;
    box.setText("100% LEL = " + Format(value / static_cast<double>(resolution), format) + "% by Vol.");
    SetForeColour(&box, QPalette::Text, colour);
}

void frmVexaConfig::chk_Enable_HC_PPM_Display_Click(bool checked) {
    // Only the Halvex 3 has this flag, so other families ignore the click.
    if (!IsName({"Halvex 3"})) return;
    SetOptionBit(HCPPMDisplayFlag.byteIndex, HCPPMDisplayFlag.mask, checked);
    ShowModifiedStatus();
}

void frmVexaConfig::chk_Link_HC_PPM_to_LEL_Scale_Click(bool checked) {
    const qint32 link = checked ? 1 : 0;
    // The link value is written only when the sensor has the field, but the checkbox and the
    // controls are updated either way.
    if (const ConfigSensor* lel = Sensor(ConfigSlot::LEL); lel && lel->HCLinkToLELScale) *lel->HCLinkToLELScale = link;
    DisplayHCPPMToLELLinkSetting(link);
}

void frmVexaConfig::cbo_HC_Cal_Gases_Click(int index) {
    if (FormIsLoading || index < 0 || index >= static_cast<int>(CombustibleGases.size())) return;
    // Custom keeps the stored ratio, while any listed gas shows its own LEL concentration.
    const qint32 concentration = index == 0 ? CustomCalGasRatio() : CombustibleGases[index].LEL;
    // The box turns red before the field check, so it is recoloured even when the sensor cannot
    // store the choice.
    DisplayHCPPMByLELValue(*txt_PPM_Per_LEL, Bgr::Red, index, concentration, "HC", RatioResolution, RatioFormat);
    const ConfigSensor* lel = Sensor(ConfigSlot::LEL);
    if (!lel || !lel->HCCalGasIndex || !lel->HCCalGasRatio) return;
    // Copying a listed gas's concentration into the ratio keeps the stored ratio equal to what the
    // box shows. Picking custom leaves the previous ratio as its starting value.
    if (index > 0) *lel->HCCalGasRatio = CombustibleGases[index].LEL;
    *lel->HCCalGasIndex = index;
    ShowModifiedStatus();
}

// One press of a custom concentration arrow. Down at or below its threshold
// falls to 0.10 % with a beep; the value never leaves 0.10 to 15.00 %, and a
// press held at either end beeps.
void frmVexaConfig::StepCustomCalRatio(int step, int lowerThreshold, bool up) {
    const ConfigSensor* lel = Sensor(ConfigSlot::LEL);
    if (IsName({"Halvex 3"}) && lel && lel->HCCalGasRatio) {
        qint32& ratio = *lel->HCCalGasRatio;
        const bool fallsToLowest = !up && ratio <= lowerThreshold;
        // The arithmetic uses 64 bits so a large ratio plus the step cannot overflow. Example:
        // ratio 1450 up by 100 gives 1550, which is clamped to 1500 with a beep.
        qint64 next = up ? qint64{ratio} + step : fallsToLowest ? LowestCustomRatio : qint64{ratio} - step;
        const bool outside = next < LowestCustomRatio || next > HighestCustomRatio;
        ratio = static_cast<qint32>(std::clamp<qint64>(next, LowestCustomRatio, HighestCustomRatio));
        if (fallsToLowest || outside) Beep();
        // Passes the list's current index, so a listed gas keeps its own text and only the custom
        // entry shows the new ratio.
        DisplayHCPPMByLELValue(*txt_PPM_Per_LEL, Bgr::Red, cbo_HC_Cal_Gases->currentIndex(), ratio, "HC",
                               RatioResolution, RatioFormat);
        ShowModifiedStatus();
    }
    // The colour is set outside the check, so the box turns red on every press, even when nothing
    // was stored.
    SetForeColour(txt_PPM_Per_LEL, QPalette::Text, Bgr::Red);
    txt_PPM_Per_LEL->update();
}

}  // namespace fenlor
