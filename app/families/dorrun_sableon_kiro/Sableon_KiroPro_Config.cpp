// The Dorrun and Sableon records in the configuration dialog: which places,
// spinners, switches and lists each model shows, their limits and values,
// and the fields every fill prepares for the upload. The dialog edits the
// records in place; what the user leaves alone goes back as it was read,
// but for the corrections named where they are made.
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "config_editor/ConfigControls.h"
#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_ConfigFill.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Sensors.h"
#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Config.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/MSFlexGrid.h"
#include "platform/NumericSpinner.h"
#include "platform/TypingRules.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

using namespace ConfigSlot;

// The sensor records by dialog place.
DRSBSensorData& SensorAt(int slot) {
    // Maps a dialog place to its DRSBSensors record: O2 to index 1, LEL to 2, TOX1 to 3, and any
    // other place, TOX2 included, to 4. Index 0 is never returned from here.
    switch (slot) {
        case O2: return DRSBSensors[1];
        case LEL: return DRSBSensors[2];
        case TOX1: return DRSBSensors[3];
        default: return DRSBSensors[4];
    }
}

// A place counts as installed when its Installed field is 1 or more. Any place other than the four
// (HC or TOX3, for instance) reports false. Both FillDialog and the family's SensorInstalled use
// this same test.
bool Installed(int slot) {
    switch (slot) {
        case O2: return DRSBUnit.O2Installed >= 1;
        case LEL: return DRSBUnit.LELInstalled >= 1;
        case TOX1: return DRSBUnit.TOX1Installed >= 1;
        case TOX2: return DRSBUnit.TOX2Installed >= 1;
        default: return false;
    }
}

// Compares in hundredths against DRSBUnit's own field, so 341 means 3.41. ConfigFirmwareAtLeast
// instead reads the global FirmwareVersion in thousandths.
bool Version100AtLeast(qint32 version100) { return DRSBUnit.FirmwareVersion100 >= version100; }

// Writes the record's five display fields in place. The views built by ConfigLevelView point at
// these same fields, so whatever is set here is also what the dialog writes back.
void SetDisplay(SensorDisplayFormat& display, float scale, const QString& format, double step, qint16 decimals,
                const QString& unit) {
    display.Scale = scale;
    display.NumberFormat = format;
    display.Resolution = step;
    display.Decimals = decimals;
    display.UnitText = unit;
}

// A TOX place shows its gas as the family's sensor table gives it.
void SetToxDisplay(SensorDisplayFormat& display, int model, qint32 gasCode) {
    SetDisplay(display, 10, "0", 1, 0, " ppm");
    // Asks the family's sensor table for the gas code's format, with both flags false, and copies
    // all five of its fields over the ppm default.
    const SensorDisplayFormat gas = DR_SB_KP_GetSensorDisplayFormat(model, false, gasCode, false);
    SetDisplay(display, gas.Scale, gas.NumberFormat, gas.Resolution, gas.Decimals, gas.UnitText);
}

// One of the dialog's spinners for a sensor place: value = level / scale;
// a limit that is another level is that level as the format shows it.
struct PlaceFill {
    // This is a reference, so a PlaceFill must not outlive its sensor record. Each fill builds it
    // only after SetDisplay, so the spinners see the new format.
    const SensorDisplayFormat& display;
    // Stored levels count in 1/Scale units: a level of 209 with scale 10 shows as 20.9.
    double Shown(qint32 level) const { return level / double(display.Scale); }
    // Passes the shown value through the record's number format and back, so a spinner's limit
    // equals what the neighbouring spinner displays. With the LEL's "00" format and scale 10, a
    // level of 107 shows as 10.7 and becomes the limit 11.
    double Limit(qint32 level) const { return ConfigLimitAsShown(Shown(level), display.NumberFormat); }
    // The value reaches FillLevelSpinner already divided by the scale. The max and min passed here
    // are in shown units, not stored levels.
    void Fill(NumericSpinner* spinner, qint32 value, double max, double min) const {
        FillLevelSpinner(spinner, {display.UnitText, display.Decimals, display.Resolution}, Shown(value), max, min);
    }
};

QString SlotCaption(const QString& gasName) { return gasName + " - " + FormatSerialNumber(DRSBUnit.SerialNumber); }

// The O2 sensor shows its zero calibration only.
void FillGrid(frmVexaConfig& form, MSFlexGrid& grid, const DRSBSensorData& sensor, bool span) {
    // The zero column always gets the last zero calibration. The span column gets the span date
    // only when span is true; otherwise it gets an empty list.
    form.DisplayCalHistory(grid, {DR_SB_FormatCalDate(sensor, CalibrationKind::Zero)},
                           span ? QStringList{DR_SB_FormatCalDate(sensor, CalibrationKind::Span)} : QStringList());
}

// "<gas> Sensor" in English, "Sensor <gas>" in the other languages.
QString AutoCalCaption(const QString& gasName) {
    const QString sensor = UIText(351).trimmed();
    // The language test ignores case. The gas name "LEL" gives "LEL " plus the trimmed UIText 351
    // in English, and that text plus " LEL" elsewhere.
    return Language.toUpper() == QLatin1String("ENGLISH") ? gasName + " " + sensor : sensor + " " + gasName;
}

void FillO2(frmVexaConfig& form) {
    DRSBSensorData& o2 = SensorAt(O2);
    // Tenths of a percent at scale 10: a stored 209 shows as 20.9 %.
    SetDisplay(o2.Display, 10, "0.0", 0.1, 1, " %");
    form.fra_O2andLELAlarms->show();
    form.lbl_O2_Ceiling_Alarm->setText(GasNameO2 + " Warning");
    form.lbl_O2_Low_Alarm->setText(GasNameO2 + " Danger");
    form.txt_Sensor_name_O2->setText(GasNameO2);
    const PlaceFill place{o2.Display};
    // The warning (ceiling) spinner runs from the danger level, as shown, up to 60.0. The danger
    // spinner below it stops at the warning level, so the two start without crossing.
    place.Fill(form.Sspn_O2_Ceiling_Alarm, o2.WarningAlarm, 60.0, place.Limit(o2.DangerAlarm));
    // The low alarm starts at 0.0: the 60.0 of old lay above its own upper limit.
    place.Fill(form.Sspn_O2_Low_Alarm, o2.DangerAlarm, place.Limit(o2.WarningAlarm), 0.0);
    // The history caption is the gas name with the unit's serial number, which FillDialog has
    // already validated.
    form.DisplayCalHistoryCaption2(*form.fra_O2CalHistory, SlotCaption(GasNameO2));
    FillGrid(form, *form.grd_O2CalDates, o2, false);
}

void FillLEL(frmVexaConfig& form) {
    DRSBSensorData& lel = SensorAt(LEL);
    // Whole percent at scale 10: a stored 100 shows as 10 %.
    SetDisplay(lel.Display, 10, "00", 1, 0, " %");
    form.lbl_LEL_Ceiling_Alarm->setText(GasNameLEL + " Danger");
    form.txt_Sensor_name_LEL->setText(GasNameLEL);
    form.lbl_LEL_Autocal->setText(AutoCalCaption(GasNameLEL));
    const PlaceFill place{lel.Display};
    // Danger runs from the shown warning level up to 1000.0, and warning runs from 0 up to the
    // shown danger level.
    place.Fill(form.Sspn_LEL_Ceiling_Alarm, lel.DangerAlarm, 1000.0, place.Limit(lel.WarningAlarm));
    place.Fill(form.Sspn_LEL_Warning_Alarm, lel.WarningAlarm, place.Limit(lel.DangerAlarm), 0);
    // The calibration gas spinner is bounded to 5.0..100.0 in shown percent.
    place.Fill(form.Sspn_LEL_Autocal, lel.CalGasConcentration, 100.0, 5.0);
    form.fra_CalFactors->show();
    form.DisplayCalHistoryCaption2(*form.fra_LELCalHistory, SlotCaption(GasNameLEL));
    FillGrid(form, *form.grd_LELCalDates, lel, true);
}

// The TOX1 or TOX2 controls gathered into one struct, so FillTox can fill either place with the
// same code.
struct ToxControls {
    QLabel* ceilingLabel;
    NumericSpinner* ceiling;
    NumericSpinner* warning;
    QLabel* stelLabel;
    NumericSpinner* stel;
    NumericSpinner* twa;
    QLabel* autocalLabel;
    NumericSpinner* autocal;
    QGroupBox* historyFrame;
    MSFlexGrid* historyGrid;
};

ToxControls ToxControlsOf(frmVexaConfig& f, int slot) {
    // Any place other than TOX1 gets the TOX2 controls.
    if (slot == TOX1)
        return {f.lbl_TOX1_Ceiling_Alarm, f.Sspn_TOX1_Ceiling_Alarm, f.Sspn_TOX1_Warning_Alarm, f.lbl_TOX1_Stel_Alarm,
                f.Sspn_TOX1_Stel_Alarm,   f.Sspn_TOX1_Twa_Alarm,     f.lbl_TOX1_Autocal,        f.Sspn_TOX1_Autocal,
                f.fra_TOX1CalHistory,     f.grd_TOX1CalDates};
    return {f.lbl_TOX2_Ceiling_Alarm, f.Sspn_TOX2_Ceiling_Alarm, f.Sspn_TOX2_Warning_Alarm, f.lbl_TOX2_Stel_Alarm,
            f.Sspn_TOX2_Stel_Alarm,   f.Sspn_TOX2_Twa_Alarm,     f.lbl_TOX2_Autocal,        f.Sspn_TOX2_Autocal,
            f.fra_TOX2CalHistory,     f.grd_TOX2CalDates};
}

void FillTox(frmVexaConfig& form, int model, int slot, qint32 gasCode, const QString& gasName) {
    DRSBSensorData& sensor = SensorAt(slot);
    // Must run before the PlaceFill below is built, since both the shown values and the limits
    // come from this display format.
    SetToxDisplay(sensor.Display, model, gasCode);
    const ToxControls c = ToxControlsOf(form, slot);
    // The printed report names the gas as the (hidden) sensor tab does.
    (slot == TOX1 ? form.txt_Sensor_name_TOX1 : form.txt_Sensor_name_TOX2)->setText(gasName);
    const PlaceFill place{sensor.Display};
    c.ceilingLabel->setText(QStringLiteral("Danger"));
    place.Fill(c.ceiling, sensor.DangerAlarm, 1000.0, place.Limit(sensor.WarningAlarm));
    place.Fill(c.warning, sensor.WarningAlarm, place.Limit(sensor.DangerAlarm), 0);
    // The STEL level shows on a Dorrun at any firmware, and on a Sableon only from firmware 3.41
    // (hundredths). When it is hidden, its spinner is not filled.
    const bool stel = model == DorrunModel || Version100AtLeast(341);
    c.stelLabel->setVisible(stel);
    c.stel->setVisible(stel);
    if (stel) place.Fill(c.stel, sensor.STELAlarm, 1000.0, 0);
    c.twa->show();
    place.Fill(c.twa, sensor.TWAAlarm, 1000.0, 0);
    form.fra_CalFactors->show();
    c.autocalLabel->setText(AutoCalCaption(gasName));
    // The smallest calibration gas follows the decimals: 5.0 with none, 0.5 with one, and 0.05
    // with two or more.
    const double autocalMin = sensor.Display.Decimals == 0 ? 5.0 : sensor.Display.Decimals == 1 ? 0.5 : 0.05;
    place.Fill(c.autocal, sensor.CalGasConcentration, 1000.0, autocalMin);
    form.DisplayCalHistoryCaption2(*c.historyFrame, SlotCaption(gasName));
    FillGrid(form, *c.historyGrid, sensor, true);
}

// The Dorrun's list of installed TOX sensors, selected as the unit says.
void FillInstalledSensorList(frmVexaConfig& form, qint32 tox1Code, qint32 tox2Code) {
    // Only the Dorrun shows this list. FillDialog calls this before FillDorrunOptions, which reads
    // the selection it leaves.
    form.lbl_InstalledSensor->show();
    form.cbo_SensorSelection->show();
    form.LoadSensSelectList(DorrunModel, QString(), 0);
    // TOX1's code is looked up first, with "0" as its text argument. TOX2 is consulted only when
    // that gives 0 or 1, with the first result passed as text; a first result above 1 is kept as
    // it is.
    int index = form.GetInstalledSensorTypeListIndex(1, tox1Code, QStringLiteral("0"));
    if (index == 0 || index == 1) index = form.GetInstalledSensorTypeListIndex(2, tox2Code, QString::number(index));
    // An index at or past the list's end clears the selection (-1) rather than picking an entry.
    form.cbo_SensorSelection->setCurrentIndex(index < form.cbo_SensorSelection->count() ? index : -1);
}

// The switch shows bit 4 of the unit's settings byte, the bit it writes.
void ShowSilenceWarnings(frmVexaConfig& form, int model, bool shown) {
    form.chkDisableWarningAlms->setVisible(shown);
    // Passes the settings byte as the second argument and 0 as the third; the Kiro fill passes
    // them the other way round. When the switch is hidden, its setting is not read.
    if (shown) form.DisplayDISABLEWARNINGALMSSetting(GetDisableWarningAlarmsOption(model, DRSBUnit.Settings, 0));
}

void FillDorrunOptions(frmVexaConfig& form, const std::array<bool, 4>& installed) {
    DRSBUnitData& unit = DRSBUnit;
    form.chk_Enable_PEAK_Readings->show();
    form.DisplayPEAKAlarmsSetting(GetPeakAlarmsOption(DorrunModel, unit.OptionFlags));
    // PEAK controls are set for all four places as installed.
    form.SetPEAKAlarmsControls(true, installed[O2], installed[LEL], installed[TOX1], installed[TOX2], false);
    form.chk_Enable_STEL_Alarms->show();
    const bool stel = GetStelAlarmsOption(DorrunModel, unit.OptionFlags);
    form.DisplaySTELAlarmsSetting(stel);
    form.SetSTELAlarmsControls(stel, installed[TOX1], installed[TOX2], false);
    form.chk_Vibrator_Installed->show();
    form.chk_Vibrator_Installed->setChecked(DR_SB_KP_IsVibratorInstalled(unit.Settings));
    // The silence-warnings switch appears from firmware 1.700 (thousandths).
    ShowSilenceWarnings(form, DorrunModel, ConfigFirmwareAtLeast(1700));
    // The cross-sensitivity list appears only from firmware 2.000, and only when entry 3 is
    // selected in the installed-sensor list filled earlier.
    if (ConfigFirmwareAtLeast(2000) && form.cbo_SensorSelection->currentIndex() == 3) {
        form.lblCOSHCrossSen->show();
        form.cboCOSHCrossSen->show();
        // A value outside 1..20 is shown, and goes back, as 0.
        qint32& factor = SensorAt(TOX1).CrossSensitivityFactor;
        // The list index is the factor itself, 0..20. For example, 25 is written back as 0 and
        // shown at index 0.
        if (factor < 1 || factor > 20) factor = 0;
        form.cboCOSHCrossSen->setCurrentIndex(factor);
        // SensorChanged is cleared in the record whenever the cross-sensitivity list is shown.
        unit.SensorChanged = 0;
    }
}

void FillBumpReminder(frmVexaConfig& form, qint32& days) {
    form.fra_BumpTestReminder->show();
    // The list index equals the day count. A value outside 1..180 is written back as 0.
    if (days < 1 || days > 180) days = 0;
    form.cbo_BumpTestReminder->setCurrentIndex(days);
    // Index 0 (off) shows in green; any set interval shows in black.
    ShowConfigListColour(form.cbo_BumpTestReminder, days == 0 ? Bgr::Green : Bgr::Black);
}

void FillCalReminder(frmVexaConfig& form, int model) {
    DRSBUnitData& unit = DRSBUnit;
    form.fra_Cal_Reminder_Interval->show();
    // The global ceiling is 180 days on a Dorrun or on a Sableon from firmware 3.34, and 30 days
    // otherwise.
    CalReminderIntervalMax = model == DorrunModel || Version100AtLeast(334) ? 180 : 30;
    // A value above the ceiling is clamped, except 99. For example, 45 on an older Sableon becomes
    // 30. The ReadBack in DR_SB_ConfigFamily turns the 1 set below back into 99.
    if (unit.CalReminderInterval > CalReminderIntervalMax && unit.CalReminderInterval != 99)
        unit.CalReminderInterval = CalReminderIntervalMax;
    // An older Sableon keeps "1 day" as 99; the dialog shows it as 1.
    if (model == SableonModel && !Version100AtLeast(340) && unit.CalReminderInterval == 99)
        unit.CalReminderInterval = 1;
    form.ShowCalReminderInterval(unit.CalReminderInterval);
    form.DisplayCALDUELOCKOUTSetting(GetCalDueLockoutOption(model, unit.OptionFlags, 0));
}

void NameChannels(int model) {
    // FillO2, FillLEL and FillTox read these globals, so this must run before Fill for captions
    // and labels to carry the unit's gas names.
    GasNameO2 = QStringLiteral("O2");
    GasNameLEL = QStringLiteral("LEL");
    qint32 tox1Code = 0, tox2Code = 0;
    // Uses the same codes FillDialog derives, so the TOX names match the display formats FillTox
    // picks.
    DR_SB_GetTOXGasCodes(model, DRSBUnit, FirmwareVersion, tox1Code, tox2Code);
    GasNameTOX1 = DR_SB_GetTOXGasName(tox1Code);
    GasNameTOX2 = DR_SB_GetTOXGasName(tox2Code);
}

void FillDialog(frmVexaConfig& form, int model, const QString& instrumentName) {
    DRSBUnitData& unit = DRSBUnit;
    qint32 tox1Code = 0, tox2Code = 0;
    // The gas codes pick both the TOX display formats and the Dorrun's installed-sensor list.
    DR_SB_GetTOXGasCodes(model, unit, FirmwareVersion, tox1Code, tox2Code);
    // The serial number is validated and written back before any caption, title or text box
    // formats it.
    unit.SerialNumber = ValidateSerialNumber(model, unit.SerialNumber);

    form.chk_Enable_TWA_Alarms->show();
    form.lbl_FW_Version->show();
    form.DisableHCSensorDisplay();
    form.DisableTOX3SensorDisplay();
    // Serial entry is limited to 5 characters and made read-only; the number is only shown.
    LimitTyping(*form.txt_Serial_Number, 5);
    form.txt_Serial_Number->setReadOnly(true);
    if (model == DorrunModel) FillInstalledSensorList(form, tox1Code, tox2Code);

    // A snapshot of the installed flags. The same four flags drive the place fills, the Dorrun
    // options and the TWA controls.
    const std::array<bool, 4> installed{Installed(O2), Installed(LEL), Installed(TOX1), Installed(TOX2)};
    installed[O2] ? FillO2(form) : form.DisableO2SensorDisplay();
    if (installed[LEL]) {
        FillLEL(form);
    } else {
        form.DisableLELSensorDisplay(false);
        // Disabling the LEL display can hide the O2/LEL alarm frame, so it is shown again when O2
        // still uses it.
        if (installed[O2]) form.fra_O2andLELAlarms->show();
    }
    installed[TOX1] ? FillTox(form, model, TOX1, tox1Code, GasNameTOX1) : form.DisableTOX1SensorDisplay();
    installed[TOX2] ? FillTox(form, model, TOX2, tox2Code, GasNameTOX2) : form.DisableTOX2SensorDisplay();

    if (model == DorrunModel) {
        FillDorrunOptions(form, installed);
    } else {
        ShowSilenceWarnings(form, model, ConfigFirmwareAtLeast(3600));
    }
    const bool twa = DR_SB_IsTWAAlarmsEnabled(unit.OptionFlags);
    form.DisplayTWAAlarmsSetting(twa);
    // TWA controls are enabled or disabled only for the TOX places that are installed.
    twa ? form.EnableTWAAlarmsControls(installed[TOX1], installed[TOX2], false)
        : form.DisableTWAAlarmsControls(installed[TOX1], installed[TOX2], false);

    form.DisplayFirmwareVersion(FirmwareVersion, FirmwareFlavor);
    form.lbl_Unit_Serial_Number->setText(QStringLiteral("Serial Number"));
    form.setWindowTitle(instrumentName + UIText(354) + " (Serial #: " + FormatSerialNumber(unit.SerialNumber) + ")");
    form.txt_Serial_Number->setText(FormatSerialNumber(unit.SerialNumber));
    form.DisplayRealSerialNum(unit.SerialNumber);

    FillConfigClock(form);
    form.DisplaySamplingInterval(unit.SamplingInterval, Bgr::Black);
    form.DisplaySercurityBeepInterval(unit.SecurityInterval, Bgr::Black);
    form.DisplayAlarmLatchSetting(unit.LatchingAlarm == 1);
    // Only the Dorrun has a STEL calculation period. An out-of-range value is corrected there with
    // a message.
    if (model == DorrunModel) FillConfigStelPeriod(form, unit.STELTime, QStringLiteral("STEL Calculation Interval Error"));
    FillCalReminder(form, model);
    // Only the Dorrun has a bump-test reminder, and only from firmware 1.580.
    if (model == DorrunModel && ConfigFirmwareAtLeast(1580)) FillBumpReminder(form, unit.BumpTestReminder);
    form.ShowLastFullCalibration(TimestampToDate(unit.LastFullCalDate, true, 90, DRSBKiroRefDate));

    // The infrared standby and on times and the settings' bit 6 go back cleared.
    unit.IrDAStandbyTime = 0;
    unit.IrDAOnTime = 0;
    unit.Settings &= ~0x40;
}

ConfigSensor ViewOf(DRSBSensorData& s, bool tox) {
    // Only TOX places get STEL and TWA pointers; O2 and LEL get null for both.
    ConfigSensor view = ConfigLevelView(s.WarningAlarm, s.DangerAlarm, tox ? &s.STELAlarm : nullptr,
                                        tox ? &s.TWAAlarm : nullptr, s.CalGasConcentration, s.Display);
    if (tox) {
        view.DefaultStel = &s.DefaultSTELAlarm;
        view.DefaultTwa = &s.DefaultTWAAlarm;
    }
    // Every place gets pointers to its default warning and danger levels.
    view.DefaultFirstLevel = &s.DefaultWarningAlarm;
    view.DefaultSecondLevel = &s.DefaultDangerAlarm;
    return view;
}

}  // namespace

void DR_SB_GetTOXGasCodes(int model, const DRSBUnitData& unit, double firmwareVersion, qint32& tox1, qint32& tox2) {
    // Both codes start at 0, which any model other than Dorrun or Sableon keeps.
    tox1 = tox2 = 0;
    if (model == DorrunModel) {
        tox1 = unit.TOX1SensorType;
        tox2 = unit.TOX2SensorType;
    } else if (model == SableonModel && VersionThousandths(firmwareVersion) >= 3900) {
        tox1 = unit.TOX1Installed;
        tox2 = unit.TOX2Installed;
    } else if (model == SableonModel) {
        // An older Sableon has fixed codes: 1 for TOX1 and 2 for TOX2.
        tox1 = 1;
        tox2 = 2;
    }
}

// Mask 0x04 tests bit 2. For example, flags 0x06 give true and 0x03 give false.
bool DR_SB_KP_IsVibratorInstalled(qint32 flags) { return (flags & 0x04) != 0; }

QString DR_SB_FormatCalDate(const DRSBSensorData& sensor, int which) {
    // Span selects the span stamp; any other value of which selects the zero stamp.
    const UnpackedTimestamp parts = UnpackTimestamp(which == CalibrationKind::Span ? sensor.LastSpanCal : sensor.LastZeroCal);
    int day = parts[StampField::Day], month = parts[StampField::Month], year = parts[StampField::Year];
    // The year counts from 1900, so 105 is 2005 and 95 is 1995. A bad day or month, or a year
    // under 90, replaces all three parts with day 0, month 13 and year 0, which formats with year
    // 2000 and MonthNames[12].
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 90) day = 0, month = 13, year = 0;
    return Format(day, "##00 ") + MonthNames[std::size_t(month - 1)] + Format(year + (year > 89 ? 1900 : 2000), " ##00");
}

void DR_SB_ShowCalDate(const DRSBSensorData& sensor, int which) {
    const UnpackedTimestamp parts = UnpackTimestamp(which == CalibrationKind::Span ? sensor.LastSpanCal : sensor.LastZeroCal);
    int hour = parts[StampField::Hours];
    const QString amPm = hour >= 12 ? QStringLiteral("PM") : QStringLiteral("AM");
    // Hour 0 stays 0 with AM, 12 stays 12 with PM, and 13 becomes 1 PM.
    if (hour > 12) hour -= 12;
    const QString text = DR_SB_FormatCalDate(sensor, which) + Format(hour, " #0:") +
                         Format(parts[StampField::Minutes], "00:") + Format(parts[StampField::Seconds], "00 ") + amPm;
    // The box title is UIText 992 for span and 1052 for zero.
    MsgBox(text, Mb::OKOnly, UIText(which == CalibrationKind::Span ? 992 : 1052));
}

ConfigFamily DR_SB_ConfigFamily(int model) {
    ConfigFamily family;
    // Each lambda captures the model by value, so the family works for whichever model it was
    // built for.
    family.NameChannels = [model] { NameChannels(model); };
    family.Fill = [model](frmVexaConfig& form) { FillDialog(form, model, GetInstrumentName(model)); };
    // Undoes FillCalReminder's change from 99 to 1 for a Sableon before firmware 3.40, so the
    // upload carries 99 again.
    family.ReadBack = [model](int) {
        if (model == SableonModel && !Version100AtLeast(340) && DRSBUnit.CalReminderInterval == 1)
            DRSBUnit.CalReminderInterval = 99;
    };
    family.SerialNumber = [] { return FormatSerialNumber(DRSBUnit.SerialNumber); };
    family.StoreSerialNumber = [](qint64 serial) { DRSBUnit.SerialNumber = qint32(serial); };
    family.OptionBytes = DRSBUnit.OptionFlags;
    for (const int slot : {O2, LEL, TOX1, TOX2})
        family.Sensors[std::size_t(slot)] = ViewOf(SensorAt(slot), slot == TOX1 || slot == TOX2);
    // O2 has no calibration-gas spinner, so its view drops that pointer.
    family.Sensors[O2].AutoCalLevel = nullptr;
    family.DataloggerInterval = &DRSBUnit.SamplingInterval;
    family.SecurityBeepInterval = &DRSBUnit.SecurityInterval;
    family.OptionWord = &DRSBUnit.Settings;
    family.AlarmLatch = &DRSBUnit.LatchingAlarm;
    // These fields belong to the Dorrun only, matching the controls FillDorrunOptions,
    // FillInstalledSensorList and FillBumpReminder show.
    if (model == DorrunModel) {
        family.StelPeriod = &DRSBUnit.STELTime;
        family.TOX1SensorType = &DRSBUnit.TOX1SensorType;
        family.TOX2SensorType = &DRSBUnit.TOX2SensorType;
        family.SensorChanged = &DRSBUnit.SensorChanged;
        family.BumpTestReminder = &DRSBUnit.BumpTestReminder;
        family.Sensors[TOX1].CrossSensitivity = &SensorAt(TOX1).CrossSensitivityFactor;
    }
    // The dialog tests installation with the same predicate the fill used.
    family.SensorInstalled = Installed;
    family.CalReminderInterval = &DRSBUnit.CalReminderInterval;
    family.Clock = ConfigClockOfInstrument();
    // The third argument is ignored, and the slot is mapped through SensorAt as in the fill.
    family.ShowCalibrationDate = [](int slot, int kind, int) { DR_SB_ShowCalDate(SensorAt(slot), kind); };
    return family;
}

// Both the model and the name are ignored; LoadConfigurationForm is called with no arguments.
int DR_SB_LoadConfigurationForm(int, const QString&) { return LoadConfigurationForm(); }

}  // namespace fenlor
