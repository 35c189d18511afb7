// Restore Alarm Defaults and the calibration gas Defaults: factory values put
// back into the spinners and committed exactly as a user's edit would be, so
// the records are written and the partner limits move.
#include "config_editor/frmVexaConfig.h"

#include <QGroupBox>
#include <QHash>
#include <vector>

#include "core/Utilities.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/NumericSpinner.h"
#include "platform/WaitCursor.h"

namespace fenlor {

namespace {

// A spinner, the slot whose record holds its factory level, and that level.
struct DefaultLevel {
    frmVexaConfig::Level level;
    int slot;
    qint32* ConfigSensor::*field;
};

using L = frmVexaConfig;
using S = ConfigSensor;

// The Vexa models commit each low before its ceiling, the Dorrun and
// Sableon each ceiling before its warning: each commit moves the partner's
// limit.
using Defaults = std::vector<DefaultLevel>;
const Defaults MultiGasO2 = {{L::O2Low, ConfigSlot::O2, &S::DefaultLow}, {L::O2Ceiling, ConfigSlot::O2, &S::DefaultCeiling}};
const Defaults DilutionO2 = {{L::DilutionLow, ConfigSlot::O2, &S::DefaultDilutionLow},
                             {L::DilutionCeiling, ConfigSlot::O2, &S::DefaultDilutionCeiling}};
const Defaults MultiGasTOX[] = {{{L::TOX1Ceiling, ConfigSlot::TOX1, &S::DefaultCeiling},
                                 {L::TOX1Stel, ConfigSlot::TOX1, &S::DefaultStel},
                                 {L::TOX1Twa, ConfigSlot::TOX1, &S::DefaultTwa}},
                                {{L::TOX2Ceiling, ConfigSlot::TOX2, &S::DefaultCeiling},
                                 {L::TOX2Stel, ConfigSlot::TOX2, &S::DefaultStel},
                                 {L::TOX2Twa, ConfigSlot::TOX2, &S::DefaultTwa}},
                                {{L::TOX3Ceiling, ConfigSlot::TOX3, &S::DefaultCeiling},
                                 {L::TOX3Stel, ConfigSlot::TOX3, &S::DefaultStel},
                                 {L::TOX3Twa, ConfigSlot::TOX3, &S::DefaultTwa}}};
// By installed place: O2, LEL, TOX1, TOX2.
const std::pair<int, Defaults> DorrunSableonDefaults[] = {
    {ConfigSlot::O2, {{L::O2Ceiling, ConfigSlot::O2, &S::DefaultFirstLevel}, {L::O2Low, ConfigSlot::O2, &S::DefaultSecondLevel}}},
    {ConfigSlot::LEL,
     {{L::LELCeiling, ConfigSlot::LEL, &S::DefaultSecondLevel}, {L::LELWarning, ConfigSlot::LEL, &S::DefaultFirstLevel}}},
    {ConfigSlot::TOX1,
     {{L::TOX1Ceiling, ConfigSlot::TOX1, &S::DefaultSecondLevel},
      {L::TOX1Warning, ConfigSlot::TOX1, &S::DefaultFirstLevel},
      {L::TOX1Stel, ConfigSlot::TOX1, &S::DefaultStel},
      {L::TOX1Twa, ConfigSlot::TOX1, &S::DefaultTwa}}},
    {ConfigSlot::TOX2,
     {{L::TOX2Ceiling, ConfigSlot::TOX2, &S::DefaultSecondLevel},
      {L::TOX2Warning, ConfigSlot::TOX2, &S::DefaultFirstLevel},
      {L::TOX2Stel, ConfigSlot::TOX2, &S::DefaultStel},
      {L::TOX2Twa, ConfigSlot::TOX2, &S::DefaultTwa}}}};

// The combustible channel is calibrated with 50 %LEL (2.5 % methane), the
// Halvex 3 HC sensor with 40 raw units of its LEL scale.
constexpr qint32 LELCalGas = 500;
constexpr double HCCalGasPerLELResolution = 40;
// A ClO2 sensor showing two decimals is calibrated with 1.00 ppm.
constexpr qint32 TwoDecimalClO2CalGas = 100;
constexpr qint32 ShowsTwoDecimalsBit = 0x04;

}  // namespace

float frmVexaConfig::FindSensorCalGasDefault(const QString& sensorType) {
    static const QHash<QString, float> defaults = {
        {"CL2", 50},  {"CLO2", 17}, {"CO", 500}, {"CO+", 500}, {"H2S", 250}, {"H2S+", 250}, {"HCN", 100},
        {"NH3", 500}, {"NO", 300},  {"NO2", 50}, {"PH3", 50},  {"SO2", 100}};
    return defaults.value(sensorType.toUpper(), 0);
}

void frmVexaConfig::VU_RestoreAlarmDefaults() {
    WaitCursor hourglass;
    bool changed = false;
    const auto restore = [this, &changed](const Defaults& levels) {
        for (const DefaultLevel& d : levels) {
            const ConfigSensor* sensor = Sensor(d.slot);
            changed |= RestoreRawLevel(d.level, sensor ? sensor->*d.field : nullptr);
        }
    };
    const ConfigFamily* family = Family();
    const auto installed = [family](int slot) { return family && family->SensorInstalled && family->SensorInstalled(slot); };
    if (IsMultiGas()) {
        const bool halvex3 = IsName({"Halvex 3"});
        if (installed(ConfigSlot::O2)) {
            restore(MultiGasO2);
            if (halvex3) restore(DilutionO2);
        }
        if (installed(ConfigSlot::LEL)) {
            const ConfigSensor* lel = Sensor(ConfigSlot::LEL);
            const ConfigSensor* hc = Sensor(ConfigSlot::HC);
            if (halvex3 && lel->SpanGasType && IsHCSensorType(*lel->SpanGasType))
                changed |= RestoreRawLevel(HCCeiling, hc->DefaultCeiling);
            changed |= RestoreRawLevel(LELCeiling, lel->DefaultCeiling);
        }
        const QGroupBox* frames[] = {fra_TOX1Alarms, fra_TOX2Alarms, fra_TOX3Alarms};
        const int toxCount = IsName({"Vexa 5", "Halvex 3"}) ? 3 : 2;
        for (int i = 0; i < toxCount; ++i)
            if (!frames[i]->isHidden()) restore(MultiGasTOX[i]);
    } else if (IsDorrunSableon()) {
        for (const auto& [slot, levels] : DorrunSableonDefaults)
            if (installed(slot)) restore(levels);
    }
    MarkIf(changed);
}

// The calibration gas of a toxic sensor, found by its name.
float frmVexaConfig::TOXCalGasDefault(int slot) const {
    const ConfigSensor* sensor = Sensor(slot);
    if (!sensor || !sensor->GasName) return 0;
    const QString name = DecodeSensorNameUpToNul(*sensor->GasName);
    const bool twoDecimals = sensor->SensorInfo && (*sensor->SensorInfo & ShowsTwoDecimalsBit);
    if (!IsName({"Vexa Ultra"}) && twoDecimals && name.toUpper() == QLatin1String("CLO2")) return TwoDecimalClO2CalGas;
    return FindSensorCalGasDefault(name);
}

// Only the spinners shown are restored; a gas the table lacks keeps its
// level rather than losing it to 0.
void frmVexaConfig::VU_RestoreCalGasDefaults() {
    if (!IsMultiGas()) return;
    bool changed = false;
    if (!Sspn_LEL_Autocal->isHidden()) changed |= RestoreRawLevel(LELAutocal, &LELCalGas);
    const ConfigSensor* lel = Sensor(ConfigSlot::LEL);
    if (IsName({"Halvex 3"}) && !Sspn_HC_Autocal->isHidden() && lel && lel->DisplayResolution)
        changed |= RestoreLevel(HCAutocal, HCCalGasPerLELResolution * *lel->DisplayResolution);
    const std::pair<Level, int> toxSpinners[] = {
        {TOX1Autocal, ConfigSlot::TOX1}, {TOX2Autocal, ConfigSlot::TOX2}, {TOX3Autocal, ConfigSlot::TOX3}};
    const int toxCount = IsName({"Vexa 5", "Halvex 3"}) ? 3 : 2;
    for (int i = 0; i < toxCount; ++i) {
        const auto [level, slot] = toxSpinners[i];
        const qint32 calGas = static_cast<qint32>(TOXCalGasDefault(slot));
        if (calGas != 0 && !LevelSpinner(level)->isHidden()) changed |= RestoreRawLevel(level, &calGas);
    }
    MarkIf(changed);
}

}  // namespace fenlor
