// Dual-gas sensors switched between their two gases (CO+ or H2S+, Cl2 or
// ClO2), the Dorrun's CO/H2S cross-sensitivity value, and the Kiro clamps.
#include "config_editor/frmVexaConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Format.h"
#include "platform/NumericSpinner.h"

namespace fenlor {

namespace {

// The two gases of a dual-gas sensor as its buttons name them, and the
// calibration gas concentration of each in raw units.
struct GasPair {
    const char* gas[2];
    qint32 calGas[2];
};
constexpr GasPair COPlus{{"CO+", "H2S+"}, {500, 250}};
constexpr GasPair Chlorine{{"Cl2", "ClO2"}, {50, 17}};

struct GasInUse {
    const GasPair* pair;
    int gas;  // 1 or 2
};

constexpr qint32 DecimalPointShownBit = 0x01;
constexpr qint32 GasSwitchedBit = 0x02;

// The gas name as the record holds it, up to its first unprintable
// character, without blanks around it.
QString ReadGasName(const QString& field) { return PrintablePrefix(field).trimmed(); }

// The pair the sensor's gas belongs to and the gas it is; none for a sensor
// of no dual-gas pair the slot can hold.
std::optional<GasInUse> GasInUseOf(const ConfigSensor* sensor, bool chlorineToo) {
    if (!sensor || !sensor->GasName) return std::nullopt;
    const QString name = ReadGasName(*sensor->GasName);
    for (const GasPair* pair : {&COPlus, &Chlorine}) {
        if (pair == &Chlorine && !chlorineToo) break;
        for (int gas = 1; gas <= 2; ++gas)
            if (name.startsWith(QLatin1String(pair->gas[gas - 1]))) return GasInUse{pair, gas};
    }
    return std::nullopt;
}

// A new name takes the first four of the five characters; a shorter name is
// ended with a NUL.
void WriteGasName(QString& field, const QString& name) {
    field = (name.size() < 4 ? name + QChar(0) : name.left(4)) + field.mid(4);
}

void Exchange(qint32* a, qint32* b) {
    if (a && b) std::swap(*a, *b);
}

void CopyLevel(qint32* to, const qint32* from) {
    if (to && from) *to = *from;
}

// The user's ceiling, STEL and TWA alarms become the factory levels of the
// first gas's set, or of the other gas's.
void LoadUserLevels(const ConfigSensor& s, bool otherGas) {
    CopyLevel(s.CeilingAlarm, otherGas ? s.OtherDefaultCeiling : s.DefaultCeiling);
    CopyLevel(s.StelAlarm, otherGas ? s.OtherDefaultStel : s.DefaultStel);
    CopyLevel(s.TwaAlarm, otherGas ? s.OtherDefaultTwa : s.DefaultTwa);
}

// The span factor follows the sensitivities once they are exchanged. Without
// a sensitivity on either side the factor has no defined value and is kept.
void RescaleSpanFactor(const ConfigSensor& s) {
    if (!s.SpanFactor || !s.Sensitivity || !s.OtherSensitivity) return;
    if (*s.Sensitivity == 0 || *s.OtherSensitivity == 0) return;
    const double factor = double(*s.SpanFactor) * *s.Sensitivity / *s.OtherSensitivity;
    if (std::fabs(factor) < std::numeric_limits<qint32>::max()) *s.SpanFactor = qint32(RoundHalfEven(factor));
}

}  // namespace

bool frmVexaConfig::HasGasSwitch(int slot) const {
    const ConfigSensor* sensor = Sensor(slot);
    return IsName({"Vexa Lite", "Vexa 5", "Vexa Ultra"}) && sensor && sensor->GasName;
}

// Every dual-gas slot takes CO+ or H2S+; the Vexa Lite's both and the first
// of the others also Cl2 or ClO2.
bool frmVexaConfig::SlotTakesChlorine(int slot) const { return slot == ConfigSlot::TOX1 || IsName({"Vexa Lite"}); }

// The family's own selection of the gas in use, while it fills the dialog,
// arms the buttons and changes nothing; after that a click on the other gas
// switches the sensor. A click on the gas in use changes nothing.
void frmVexaConfig::PlusGas_Click(int slot, int gas) {
    quint8& armed = slot == ConfigSlot::TOX1 ? TOX1PlusGasClickArmed : TOX2PlusGasClickArmed;
    armed = 1;
    if (LoadingConfigForm) return;
    MarkIf(SwitchGas(slot, gas));
    SelectPlusGasButton(slot);
    update();
}

bool frmVexaConfig::SwitchGas(int slot, int gas) {
    if (!HasGasSwitch(slot)) return false;
    const ConfigSensor& sensor = *Sensor(slot);
    const std::optional<GasInUse> inUse = GasInUseOf(&sensor, SlotTakesChlorine(slot));
    if (!inUse || inUse->gas == gas) return false;
    if (IsName({"Vexa Lite"}) && inUse->pair == &COPlus) {
        SwitchVexaLiteCOPlus(slot, gas);
    } else {
        WriteGasName(*sensor.GasName, QString::fromLatin1(inUse->pair->gas[gas - 1]));
        LoadUserLevels(sensor, gas == 2);
    }
    if (sensor.AutoCalLevel) *sensor.AutoCalLevel = inUse->pair->calGas[gas - 1];
    if (sensor.SensorInfo) *sensor.SensorInfo |= GasSwitchedBit;
    gasSwitched_[slot] = true;
    RedrawGasSlot(slot);
    return true;
}

// The Vexa Lite record carries both gases' data and exchanges it; CO+ shows
// no decimal point.
void frmVexaConfig::SwitchVexaLiteCOPlus(int slot, int gas) {
    SwapCOPlusValues(slot, QString::fromLatin1(COPlus.gas[gas - 1]));
    const bool tox1 = slot == ConfigSlot::TOX1;
    QCheckBox* decimalPoint = tox1 ? chk_TOX1_Dec_Pt_Enabled : chk_TOX2_Dec_Pt_Enabled;
    if (gas == 1) {
        decimalPoint->setEnabled(false);
        if (tox1)
            DisplayTOX1DecPTSetting(false);
        else
            DisplayTOX2DecPTSetting(false);
        if (qint32* info = Sensor(slot)->SensorInfo) *info &= ~DecimalPointShownBit;
    } else {
        decimalPoint->setEnabled(!tox1);
    }
}

void frmVexaConfig::SwapTOX1COPlusValues(const QString& newName) { SwapCOPlusValues(ConfigSlot::TOX1, newName); }
void frmVexaConfig::SwapTOX2COPlusValues(const QString& newName) { SwapCOPlusValues(ConfigSlot::TOX2, newName); }

void frmVexaConfig::SwapCOPlusValues(int slot, const QString& newName) {
    const ConfigSensor* sensor = Sensor(slot);
    if (!sensor) return;
    const ConfigSensor& s = *sensor;
    Exchange(s.DefaultCeiling, s.OtherDefaultCeiling);
    Exchange(s.DefaultStel, s.OtherDefaultStel);
    Exchange(s.DefaultTwa, s.OtherDefaultTwa);
    LoadUserLevels(s, false);
    Exchange(s.Sensitivity, s.OtherSensitivity);
    RescaleSpanFactor(s);
    Exchange(s.AutoCalMin, s.OtherAutoCalMin);
    Exchange(s.AutoCalMax, s.OtherAutoCalMax);
    // The instrument's name field holds five characters, never more.
    if (s.GasName) *s.GasName = (newName + QChar(0)).leftJustified(5, u' ', true);
}

// Every caption, level and identity box of the slot names the gas the record
// now holds.
void frmVexaConfig::RedrawGasSlot(int slot) {
    const ConfigSensor* sensor = Sensor(slot);
    if (!sensor || !sensor->GasName) return;
    const QString name = ReadGasName(*sensor->GasName);
    const bool tox1 = slot == ConfigSlot::TOX1;
    (tox1 ? lbl_TOX1_Twa_Alarm : lbl_TOX2_Twa_Alarm)->setText(name + " " + UIText(362));
    (tox1 ? lbl_TOX1_Stel_Alarm : lbl_TOX2_Stel_Alarm)->setText(name + " " + UIText(361));
    (tox1 ? lbl_TOX1_Ceiling_Alarm : lbl_TOX2_Ceiling_Alarm)->setText(name + " " + UIText(349));
    (tox1 ? fra_TOX1Alarms : fra_TOX2Alarms)->setTitle(SensorCaption(name));
    const Level levels[2][4] = {{TOX1Ceiling, TOX1Stel, TOX1Twa, TOX1Autocal},
                                {TOX2Ceiling, TOX2Stel, TOX2Twa, TOX2Autocal}};
    for (Level level : levels[tox1 ? 0 : 1]) ShowStoredLevel(level);
    (tox1 ? chk_TOX1_Dec_Pt_Enabled : chk_TOX2_Dec_Pt_Enabled)->setText("Enabled for " + name);
    (tox1 ? lbl_TOX1_Autocal : lbl_TOX2_Autocal)->setText(SensorCaption(name));
    (tox1 ? txt_Sensor_name_TOX1 : txt_Sensor_name_TOX2)->setText(name);
    const ConfigFamily& family = *Family();
    if (family.SensorSerialText)
        (tox1 ? txt_TOX1_Serial_Num : txt_TOX2_Serial_Num)->setText(family.SensorSerialText(slot));
    if (family.SensorWarrantyText)
        (tox1 ? txt_TOX1_Sensor_Exp_Date : txt_TOX2_Sensor_Exp_Date)->setText(family.SensorWarrantyText(slot));
}

// The buttons show the pair of the sensor's gases with the gas in use
// selected; a sensor of neither pair has no button selected.
void frmVexaConfig::SelectPlusGasButton(int slot) {
    QRadioButton* const buttons[2] = {slot == ConfigSlot::TOX1 ? opt_TOX1_Plus_Gas1 : opt_TOX2_Plus_Gas1,
                                      slot == ConfigSlot::TOX1 ? opt_TOX1_Plus_Gas2 : opt_TOX2_Plus_Gas2};
    const std::optional<GasInUse> inUse = GasInUseOf(Sensor(slot), SlotTakesChlorine(slot));
    for (int i = 0; i < 2; ++i) {
        const QSignalBlocker quiet(buttons[i]);
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(inUse && inUse->gas == i + 1);
        buttons[i]->setAutoExclusive(true);
        if (inUse) buttons[i]->setText(QString::fromLatin1(inUse->pair->gas[i]));
    }
}

// ---- The Dorrun's cross-sensitivity value --------------------------------------------

void frmVexaConfig::cboCOSHCrossSen_Click(int index) {
    if (FormIsLoading || LoadingConfigForm || index < 0 || SelectedModelCode != 12) return;
    const ConfigSensor* tox1 = Sensor(ConfigSlot::TOX1);
    if (!tox1 || !tox1->CrossSensitivity) return;
    const auto value = static_cast<qint32>(RoundHalfEven(Val(cboCOSHCrossSen->itemText(index))));
    if (!MarkIf(value != *tox1->CrossSensitivity)) return;
    *tox1->CrossSensitivity = value;
    if (qint32* changed = Family()->SensorChanged) *changed = 2;
}

void frmVexaConfig::ConnectDualGasEvents() {
    const struct {
        QRadioButton* button;
        int slot;
        int gas;
    } buttons[] = {{opt_TOX1_Plus_Gas1, ConfigSlot::TOX1, 1},
                   {opt_TOX1_Plus_Gas2, ConfigSlot::TOX1, 2},
                   {opt_TOX2_Plus_Gas1, ConfigSlot::TOX2, 1},
                   {opt_TOX2_Plus_Gas2, ConfigSlot::TOX2, 2}};
    for (const auto& b : buttons)
        connect(b.button, &QRadioButton::toggled, this, [this, b](bool on) {
            if (on) PlusGas_Click(b.slot, b.gas);
        });
    connect(cboCOSHCrossSen, &QComboBox::currentIndexChanged, this, [this](int index) { cboCOSHCrossSen_Click(index); });
}

}  // namespace fenlor
