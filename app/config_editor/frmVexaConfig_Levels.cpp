// Alarm and calibration levels: what leaving a level spinner writes into the
// family's record, the limits it moves, and the members that show a level in
// a text box.
#include "config_editor/frmVexaConfig.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <cmath>
#include <limits>

#include "config_editor/ConfigFamilies.h"
#include "core/UITexts.h"
#include "platform/Beep.h"
#include "platform/Format.h"
#include "platform/NumericSpinner.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

// The alarm's partner: the spinner whose limit it moves, and whether it is
// the lower of the two.
struct Partner {
    // The other alarm of the same sensor, whose spinner gets a new limit when this level is
    // committed.
    frmVexaConfig::Level level;
    // True when the level passed to PartnerOf is the lower alarm of the pair: the partner then
    // gets a minimum at it. False gives the partner a maximum instead.
    bool lower;
};

// Pairs each warning alarm (or the O2 low alarm) with the ceiling alarm of the same sensor, in
// both directions. Every other level returns nullopt, so ChainPartnerLimit leaves them alone:
// STEL, TWA, autocal, dilution, HC and all TOX3 levels.
std::optional<Partner> PartnerOf(frmVexaConfig::Level level) {
    using L = frmVexaConfig;
    switch (level) {
        case L::O2Low: return Partner{L::O2Ceiling, true};
        case L::O2Ceiling: return Partner{L::O2Low, false};
        case L::LELWarning: return Partner{L::LELCeiling, true};
        case L::LELCeiling: return Partner{L::LELWarning, false};
        case L::TOX1Warning: return Partner{L::TOX1Ceiling, true};
        case L::TOX1Ceiling: return Partner{L::TOX1Warning, false};
        case L::TOX2Warning: return Partner{L::TOX2Ceiling, true};
        case L::TOX2Ceiling: return Partner{L::TOX2Warning, false};
        default: return std::nullopt;
    }
}

// The TOX levels whose size decides the decimal point: (slot number, frame).
int DecimalPointSlot(frmVexaConfig::Level level) {
    using L = frmVexaConfig;
    // Ceiling, STEL and TWA alarms of TOX1, TOX2 and TOX3 give 2, 3 and 4, the numbering
    // CLAMPCheck takes. Warning and autocal levels and every non-TOX level give 0, which
    // CheckDecimalPoint skips.
    switch (level) {
        case L::TOX1Ceiling:
        case L::TOX1Stel:
        case L::TOX1Twa: return 2;
        case L::TOX2Ceiling:
        case L::TOX2Stel:
        case L::TOX2Twa: return 3;
        case L::TOX3Ceiling:
        case L::TOX3Stel:
        case L::TOX3Twa: return 4;
        default: return 0;
    }
}

void ShowLevelText(QLineEdit& box, const QString& text, quint32 colour) {
    box.setText(text);
    SetForeColour(&box, QPalette::Text, colour);
}

// A zero level stands for "off" and shows UI text 348 in green, the same text ShowInterval uses
// for a zero interval.
void ShowDisabled(QLineEdit& box) { ShowLevelText(box, UIText(348), Bgr::Green); }

QString AutoCalText(qint32 level, const QString& sensorName, const QString& units, float resolution,
                    const QString& format) {
    // HC levels of 1000 or more ignore units, resolution and format and show percent by volume:
    // raw 2500 is shown as 2.50% by Vol.
    if (sensorName == QLatin1String("HC") && level >= 1000)
        return Format(level / 1000.0, "0.00") + "% by Vol.";
    // Every other level is raw divided by resolution. For example, 500 at resolution 10 with
    // format "0.0" gives 50.0 followed by the units.
    return Format(level / static_cast<double>(resolution), format) + units;
}

// A stepped level held to its limits, with a beep when it reaches one.
qint64 HeldToLimits(qint64 level, qint64 maxLevel, qint64 minLevel) {
    // The maximum is tested first, so when minLevel is not below maxLevel the result is minLevel.
    // A level landing exactly on a limit beeps too, not only one past it.
    if (level >= maxLevel) {
        level = maxLevel;
        Beep();
    }
    if (level <= minLevel) {
        level = minLevel;
        Beep();
    }
    return level;
}

}  // namespace

// Where a level spinner's value goes for the family shown: the record field,
// the record whose resolution scales it, and how.
struct frmVexaConfig::LevelTarget {
    // Points into the sensor record. It is null when the family shown does not use the level, or
    // when the slot has no sensor or no such field.
    qint32* level = nullptr;
    // The record whose DisplayResolution, DisplayFormat and DisplayIncrement scale and limit the
    // value. It is set only together with level.
    const ConfigSensor* sensor = nullptr;
    bool dividedByResolution = false;  // the Halvex 3 HC sensor shows ppm per raw unit
    bool combustibleAsCH4 = false;     // shown as one twentieth of the %LEL stored
};

// A value as a display format shows it, read back as a number.
double frmVexaConfig::AsShown(double value, const QString& format) {
    // Rounds to the format's precision by formatting and parsing back: 20.84 with "0.0" becomes
    // 20.8. An empty format returns the value untouched.
    return format.isEmpty() ? value : Val(Format(value, format));
}

NumericSpinner* frmVexaConfig::LevelSpinner(Level level) const { return levelSpinners_[level]; }

// Picks the record field from the family shown. Multi-gas families use the Low/Ceiling alarm
// fields. The Dorrun/Sableon and matching Kiro sensors use FirstLevel/SecondLevel. A level the
// family lacks returns an empty target, which every caller tests through level.
frmVexaConfig::LevelTarget frmVexaConfig::TargetOf(Level level) const {
    const bool multiGas = IsMultiGas();
    const bool dorrunSableon = IsDorrunSableon();
    const bool kiro = IsKiro();
    const bool halvex3 = IsName({"Halvex 3"});
    // KiroSensorType 0 is treated as O2 and 13 as LEL below. Any other type on a Kiro counts as a
    // TOX sensor kept in TOX1.
    const int type = KiroSensorType();
    const bool kiroO2 = IsName({"KiroPro", "KiroLtd", "KiroVision EX"}) && type == 0;
    const bool kiroLEL = IsName({"KiroVision EX", "KiroVision IR"}) && type == 13;
    const bool kiroTox = kiro && type != 0 && type != 13;
    const bool sharedTox = multiGas || dorrunSableon;
    const bool tox3 = IsName({"Halvex 3", "Vexa 5"});

    // The field is itself a pointer inside the sensor record, so a record lacking it leaves the
    // target empty.
    auto at = [this](int slot, qint32* ConfigSensor::*field) {
        LevelTarget target;
        if (const ConfigSensor* sensor = Sensor(slot); sensor && sensor->*field) {
            target.level = sensor->*field;
            target.sensor = sensor;
        }
        return target;
    };
    // Applied after at(), so the flag is set even on an empty target; only level tells whether the
    // target exists.
    auto combustible = [this](LevelTarget target) {
        target.combustibleAsCH4 = CombustibleShownAsCH4();
        return target;
    };
    // Used only by the Halvex 3 HC levels. Their raw value is shown multiplied by the resolution
    // instead of divided by it.
    auto divided = [](LevelTarget target) {
        target.dividedByResolution = true;
        return target;
    };
    using S = ConfigSensor;
    using namespace ConfigSlot;
    switch (level) {
        case O2Low:
            if (multiGas) return at(O2, &S::LowAlarm);
            // On these families the O2 low alarm is SecondLevel and the O2 ceiling FirstLevel, the
            // reverse of the LEL and TOX pairs below.
            if (dorrunSableon || kiroO2) return at(O2, &S::SecondLevel);
            break;
        case O2Ceiling:
            if (multiGas) return at(O2, &S::CeilingAlarm);
            if (dorrunSableon || kiroO2) return at(O2, &S::FirstLevel);
            break;
        case DilutionLow:
            if (halvex3) return at(O2, &S::DilutionLowAlarm);
            break;
        case DilutionCeiling:
            if (halvex3) return at(O2, &S::DilutionCeilingAlarm);
            break;
        case LELWarning:
            if (dorrunSableon || kiroLEL) return combustible(at(LEL, &S::FirstLevel));
            break;
        case LELCeiling:
            if (multiGas) return combustible(at(LEL, &S::CeilingAlarm));
            if (dorrunSableon || kiroLEL) return combustible(at(LEL, &S::SecondLevel));
            break;
        case LELAutocal:
            // sharedTox covers both multi-gas and Dorrun/Sableon families, so the LEL autocal
            // exists on both, while the LEL warning exists only on the latter.
            if (sharedTox || kiroLEL) return combustible(at(LEL, &S::AutoCalLevel));
            break;
        case HCCeiling:
            if (halvex3) return divided(at(HC, &S::CeilingAlarm));
            break;
        case HCAutocal:
            if (halvex3) return divided(at(HC, &S::AutoCalLevel));
            break;
        case TOX1Warning:
            if (dorrunSableon || kiroTox) return at(TOX1, &S::FirstLevel);
            break;
        case TOX1Ceiling:
            if (multiGas) return at(TOX1, &S::CeilingAlarm);
            if (dorrunSableon || kiroTox) return at(TOX1, &S::SecondLevel);
            break;
        case TOX1Stel:
            // TOX1 STEL, TWA and autocal apply to every Kiro, not only to the sensor types counted
            // by kiroTox.
            if (sharedTox || kiro) return at(TOX1, &S::StelAlarm);
            break;
        case TOX1Twa:
            if (sharedTox || kiro) return at(TOX1, &S::TwaAlarm);
            break;
        case TOX1Autocal:
            if (sharedTox || kiro) return at(TOX1, &S::AutoCalLevel);
            break;
        case TOX2Warning:
            if (dorrunSableon) return at(TOX2, &S::FirstLevel);
            break;
        case TOX2Ceiling:
            if (multiGas) return at(TOX2, &S::CeilingAlarm);
            if (dorrunSableon) return at(TOX2, &S::SecondLevel);
            break;
        case TOX2Stel:
            if (sharedTox) return at(TOX2, &S::StelAlarm);
            break;
        case TOX2Twa:
            if (sharedTox) return at(TOX2, &S::TwaAlarm);
            break;
        case TOX2Autocal:
            if (sharedTox) return at(TOX2, &S::AutoCalLevel);
            break;
        case TOX3Ceiling:
            if (tox3) return at(TOX3, &S::CeilingAlarm);
            break;
        case TOX3Stel:
            if (tox3) return at(TOX3, &S::StelAlarm);
            break;
        case TOX3Twa:
            if (tox3) return at(TOX3, &S::TwaAlarm);
            break;
        case TOX3Autocal:
            if (tox3) return at(TOX3, &S::AutoCalLevel);
            break;
        // LevelCount names no level; listing it keeps the switch covering every enumerator.
        case LevelCount: break;
    }
    return {};
}

// True exactly when TargetOf finds a field, so it also answers whether the family shown uses the
// level.
bool frmVexaConfig::LevelWrites(Level level) const { return TargetOf(level).level != nullptr; }

// The inverse of the commit below.
double frmVexaConfig::ShownValue(const LevelTarget& target, double raw) {
    // Needs a target whose sensor has a nonzero DisplayResolution; each caller checks that first.
    // At resolution 10, raw 500 shows 50, or 2.5 with combustibleAsCH4. A divided HC target with
    // raw 40 at resolution 25 shows 1000.
    const double resolution = *target.sensor->DisplayResolution;
    return target.dividedByResolution ? raw * resolution : raw / resolution / (target.combustibleAsCH4 ? 20 : 1);
}

void frmVexaConfig::ShowStoredLevel(Level level) {
    const LevelTarget target = TargetOf(level);
    // Moves only the spinner and does not call CommitLevel itself. A missing or zero resolution
    // leaves the spinner as it was.
    if (target.level && target.sensor->DisplayResolution && *target.sensor->DisplayResolution != 0)
        LevelSpinner(level)->SetValue(ShownValue(target, *target.level));
}

// The value passes through the spinner and CommitLevel reads it back from there. The stored level
// is whatever the spinner then reports, rounded, and the return says whether that differs from
// before.
bool frmVexaConfig::RestoreLevel(Level level, double shown) {
    const LevelTarget target = TargetOf(level);
    if (!target.level) return false;
    const qint32 before = *target.level;
    LevelSpinner(level)->SetValue(shown);
    CommitLevel(level);
    return *target.level != before;
}

// A raw level the spinner is to show and commit; none when the record has no
// such level or no resolution to show it by.
bool frmVexaConfig::RestoreRawLevel(Level level, const qint32* raw) {
    const LevelTarget target = TargetOf(level);
    if (!raw || !target.level || !target.sensor->DisplayResolution || *target.sensor->DisplayResolution == 0)
        return false;
    // Converts raw to shown and lets CommitLevel convert it back, so a raw value is stored through
    // the same rounding and limit moves as an edit.
    return RestoreLevel(level, ShownValue(target, *raw));
}

// The value shown becomes the whole raw level nearest to it (halves to the
// even neighbour). A record without a resolution, or a value its field cannot
// hold, writes nothing.
void frmVexaConfig::CommitLevel(Level level) {
    const LevelTarget target = TargetOf(level);
    const float* resolution = target.sensor ? target.sensor->DisplayResolution : nullptr;
    if (target.level && resolution && *resolution != 0) {
        const double shown = LevelSpinner(level)->Value();
        // At resolution 10, a shown 20.8 gives raw 208, and an LEL spinner showing 2.5 with
        // combustibleAsCH4 gives 2.5 × 20 × 10 = 500. An HC spinner showing 1000 at resolution 25
        // gives 40.
        const double raw = target.dividedByResolution
                               ? shown / *resolution
                               : shown * (target.combustibleAsCH4 ? 20.0 : 1.0) * *resolution;
        // Tested before the cast, so an infinite, NaN or out-of-range value writes nothing and
        // moves no partner limit.
        if (std::isfinite(raw) && std::fabs(raw) < std::numeric_limits<qint32>::max()) {
            *target.level = static_cast<qint32>(RoundHalfEven(raw));
            // Both steps run after the write because each reads the stored level back.
            ChainPartnerLimit(level, target);
            CheckDecimalPoint(level, target);
        }
    }
    // Runs for TOX3Ceiling even when nothing was written, letting pending events be processed
    // before returning.
    if (level == TOX3Ceiling) QCoreApplication::processEvents();
}

// The partner alarm of the same sensor may not pass the level just committed:
// its lower or upper limit moves to it, as the display format shows it. The
// O2 low alarm stays one step below the O2 high alarm.
void frmVexaConfig::ChainPartnerLimit(Level level, const LevelTarget& target) {
    const std::optional<Partner> partner = PartnerOf(level);
    // Nothing moves when the family shown does not use the partner level.
    if (!partner || !TargetOf(partner->level).level) return;
    const ConfigSensor& sensor = *target.sensor;
    const QString format = sensor.DisplayFormat ? *sensor.DisplayFormat : QString();
    // The committed level is rounded to the display format, so the limit matches the digits the
    // user sees.
    const double shown = AsShown(ShownValue(target, *target.level), format);
    const bool o2Pair = level == O2Low || level == O2Ceiling;
    // For example, O2 low committed at 19.5 with increment 0.1 sets the O2 ceiling's minimum to
    // 19.6. Other pairs use a gap of 0, so their warning and ceiling may be equal.
    const double gap = o2Pair && sensor.DisplayIncrement ? *sensor.DisplayIncrement : 0;
    NumericSpinner* other = LevelSpinner(partner->level);
    if (partner->lower)
        other->SetMin(AsShown(shown + gap, format));
    else
        other->SetMax(AsShown(shown - gap, format));
}

// For the multi-gas instruments, a small TOX alarm asks for the decimal point.
void frmVexaConfig::CheckDecimalPoint(Level level, const LevelTarget& target) {
    const int slot = DecimalPointSlot(level);
    if (slot == 0 || !IsMultiGas()) return;
    const QGroupBox* frames[] = {fra_TOX1Alarms, fra_TOX2Alarms, fra_TOX3Alarms};
    // The alarm passed on is raw divided by resolution. The title of the matching TOX group box
    // decides whether the gas counts as CO. Slots 2 to 4 index the three frames.
    CLAMPCheck(slot, static_cast<float>(*target.level / *target.sensor->DisplayResolution), frames[slot - 2]->title());
}

void frmVexaConfig::CLAMPCheck(int toxSensor, float alarmValue, const QString& formCaption) {
    QCheckBox* boxes[] = {chk_TOX1_Dec_Pt_Enabled, chk_TOX2_Dec_Pt_Enabled, chk_TOX3_Dec_Pt_Enabled};
    if (toxSensor < 2 || toxSensor > 4) return;
    QCheckBox* box = boxes[toxSensor - 2];
    const bool carbonMonoxide = formCaption.contains(QLatin1String("CO"));
    // A nonzero alarm below 2.2, such as 2.0, enables the decimal-point box unless the caption
    // contains "CO". A CO caption disables it. Any other value leaves the box as it was.
    if (static_cast<double>(alarmValue) < 2.2 && alarmValue != 0 && !carbonMonoxide)
        box->setEnabled(true);
    else if (carbonMonoxide)
        box->setEnabled(false);
}

// Clamps in place and returns the result. The minimum is applied first, so if minVal exceeds
// maxVal the result is always maxVal.
double frmVexaConfig::VerifyValue(double maxVal, double minVal, double& value) {
    if (value < minVal) value = minVal;
    if (value > maxVal) value = maxVal;
    return value;
}

// The second string is ignored, and both O2 spinners get the same tooltip.
void frmVexaConfig::SetO2SpinToolTips(const QString& toolTip, const QString&) {
    for (NumericSpinner* spinner : {Sspn_O2_Ceiling_Alarm, Sspn_O2_Low_Alarm}) spinner->setToolTip(toolTip);
}

// The second string is ignored, and all five TOX1 spinners get the same tooltip.
void frmVexaConfig::SetTOX1SpinToolTips(const QString& toolTip, const QString&) {
    for (NumericSpinner* spinner : {Sspn_TOX1_Autocal, Sspn_TOX1_Ceiling_Alarm, Sspn_TOX1_Warning_Alarm,
                                    Sspn_TOX1_Stel_Alarm, Sspn_TOX1_Twa_Alarm})
        spinner->setToolTip(toolTip);
}

// ---- Levels in text boxes ------------------------------------------------------

// The level shown, and the level made to hold exactly what is shown.
void frmVexaConfig::DisplayInitAlarmSetting(QLineEdit& box, qint32& level, const QString&, const QString& units,
                                            float resolution, const QString& format, quint32 colour) {
    // A zero level is shown as disabled and left unchanged.
    if (level == 0) {
        ShowDisabled(box);
        return;
    }
    const QString number = Format(level / static_cast<double>(resolution), format);
    ShowLevelText(box, number + units, colour);
    // The level is rewritten from the rounded text. Raw 208 at resolution 10 with format "0" shows
    // 21 and stores 210, so a later write matches what is displayed.
    level = static_cast<qint32>(RoundHalfEven(resolution * Val(number)));
}

void frmVexaConfig::DisplayAutoCalLevel(QLineEdit& box, qint32 level, const QString& sensorName, const QString& units,
                                        float resolution, const QString& format, quint32 colour) {
    if (level == 0)
        ShowDisabled(box);
    else
        ShowLevelText(box, AutoCalText(level, sensorName, units, resolution, format), colour);
}

void frmVexaConfig::StepAlarmLevel(QLineEdit& box, qint32& level, double change, float multiplier, int maxAlarm,
                                   int minAlarm, const QString& format, const QString& alarmSymbol) {
    // The step is added and rounded half to even before clamping. Level 205 with step 2.5 gives
    // 207.5, rounded to 208; with a maximum of 200 it is held at 200 with a beep. Landing on zero
    // shows the disabled text.
    level = static_cast<qint32>(HeldToLimits(RoundHalfEven(level + change), maxAlarm, minAlarm));
    if (level == 0) {
        ShowDisabled(box);
        return;
    }
    const QString number = Format(level / static_cast<double>(multiplier), format);
    ShowLevelText(box, number + alarmSymbol, Bgr::Red);
    // As in DisplayInitAlarmSetting, the stored level is brought to exactly what the text shows.
    level = static_cast<qint32>(RoundHalfEven(multiplier * Val(number)));
}

void frmVexaConfig::AlarmLevelIncrement(QLineEdit& box, qint32& level, float increment, float multiplier,
                                        int maxAlarm, int minAlarm, const QString& format,
                                        const QString& alarmSymbol) {
    StepAlarmLevel(box, level, increment, multiplier, maxAlarm, minAlarm, format, alarmSymbol);
}

void frmVexaConfig::AlarmLevelDecrement(QLineEdit& box, qint32& level, float decrement, float multiplier,
                                        int maxAlarm, int minAlarm, const QString& format,
                                        const QString& alarmSymbol) {
    // The decrement is negated as a double, so a fractional float step keeps its fraction.
    StepAlarmLevel(box, level, -static_cast<double>(decrement), multiplier, maxAlarm, minAlarm, format, alarmSymbol);
}

void frmVexaConfig::StepAutoCalLevel(QLineEdit& box, const QString& sensorName, qint32& level, qint64 change,
                                     float multiplier, qint32 maxLevel, qint32 minLevel, const QString& format,
                                     const QString& alarmSymbol) {
    // Steps are whole raw units, so no rounding is needed. The sum is formed in qint64 before the
    // clamp. Unlike StepAlarmLevel, the stored level is not rewritten from the text.
    level = static_cast<qint32>(HeldToLimits(level + change, maxLevel, minLevel));
    if (level == 0)
        ShowDisabled(box);
    else
        ShowLevelText(box, AutoCalText(level, sensorName, alarmSymbol, multiplier, format), Bgr::Red);
}

void frmVexaConfig::AutoCalLevelIncrement(QLineEdit& box, const QString& sensorName, qint32& level, int increment,
                                          float multiplier, qint32 maxLevel, qint32 minLevel, const QString& format,
                                          const QString& alarmSymbol) {
    StepAutoCalLevel(box, sensorName, level, increment, multiplier, maxLevel, minLevel, format, alarmSymbol);
}

void frmVexaConfig::AutoCalLevelDecrement(QLineEdit& box, const QString& sensorName, qint32& level, int decrement,
                                          float multiplier, qint32 maxLevel, qint32 minLevel, const QString& format,
                                          const QString& alarmSymbol) {
    // The decrement is widened to qint64 before it is negated.
    StepAutoCalLevel(box, sensorName, level, -static_cast<qint64>(decrement), multiplier, maxLevel, minLevel, format,
                     alarmSymbol);
}

}  // namespace fenlor
