/*
 * Fills the Vexa Lite and Halvex 3 configuration dialog from the family's global records (unit,
 * sensors, clock, name lists) and builds the ConfigFamily that hands the shared dialog callbacks
 * and pointers into those same globals, so edits in the dialog land directly in the records.
 * HVX3_VL_ConfigFamily is the entry point: its NameChannels sets the gas-name globals and
 * HVX3VLConfigGasNames, Fill runs FillDialog, and ReadBack, on an upload only, packs the
 * service-due dates and writes edited gas names back. Each channel's display fields are set by
 * HVX3_VL_SetDisplayFields before its spinners are filled, because Shown and FillSpinner read
 * them. TOX3 and HC exist only on the Halvex 3.
 */
#include "families/vexalite_halvex/VexaLite_HVX3_Config.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "config_editor/ConfigControls.h"
#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Config.h"
#include "platform/Format.h"
#include "platform/MSFlexGrid.h"
#include "platform/NumericSpinner.h"

namespace fenlor {

namespace {

using namespace SensorSlot;

// The LEL record's SensorTypeCode that HCInstalled requires; with any other code the HC channel is
// disabled.
constexpr qint32 CombustibleWithHC = 248;
// Shown divides CH4 levels by this on top of the resolution: raw 100 at resolution 10 shows 10 on
// the LEL scale but 0.5 as CH4.
constexpr double CH4Divisor = 20;

// True when any bit of `mask` is set in byte `index`; FillHC reads bit 0x40 of byte 2 of the
// unit's SensorOptions this way.
bool Bit(const Bytes4& bytes, int index, quint8 mask) { return (bytes[std::size_t(index)] & mask) != 0; }

bool IsHalvex3(int model) { return model == Halvex3Model; }

bool CH4Shown(int model) { return HVX3_VL_IsCH4Enabled(model, HVX3VLUnit.SensorOptions); }

// HC needs a Halvex 3, an installed LEL sensor and the LEL record's type code 248; the HC record
// itself is not consulted.
bool HCInstalled(int model) {
    return IsHalvex3(model) && HVX3_VL_IsLELInstalled() && HVX3VLLELSensor.SensorTypeCode == CombustibleWithHC;
}

// TOX3 and HC count as installed only on the Halvex 3; any unknown slot reads as not installed.
bool SlotInstalled(int model, int slot) {
    switch (slot) {
        case O2: return HVX3_VL_IsO2Installed();
        case LEL: return HVX3_VL_IsLELInstalled();
        case TOX1: return HVX3_VL_IsTOX1Installed();
        case TOX2: return HVX3_VL_IsTOX2Installed();
        case TOX3: return IsHalvex3(model) && HVX3_IsTOX3Installed();
        case HC: return HCInstalled(model);
        default: return false;
    }
}

// A service-due year in four digits, from four digits, years since 1900
// (90 and up) or the two digits of the 2000s.
int CalendarYear(int year) {
    // Examples: 2031 stays 2031, 95 gives 1995, 31 gives 2031.
    if (year >= 1000) return year;
    return year >= 90 ? 1900 + year : 2000 + year;
}

// A computed limit as the record's number format shows it.
double AsShown(double value, const QString& format) { return Format(value, format).toDouble(); }

// Sets the five display fields together; Shown, FillSpinner and AsShown's format all read them, so
// they must be set before a channel's spinners are filled.
void SetDisplay(HVX3VLSensorData& sensor, float resolution, const QString& format, double step, qint16 decimals,
                const QString& unit) {
    sensor.DisplayResolution = resolution;
    sensor.DisplayFormat = format;
    sensor.DisplayIncrement = step;
    sensor.DisplayDecimals = decimals;
    sensor.DisplayUnit = unit;
}

void FillSpinner(NumericSpinner* spinner, const HVX3VLSensorData& sensor, double value, double max, double min) {
    FillLevelSpinner(spinner, {sensor.DisplayUnit, sensor.DisplayDecimals, sensor.DisplayIncrement}, value, max, min);
}

// A raw level of the record as its spinner shows it.
double Shown(const HVX3VLSensorData& sensor, qint32 raw, bool asCH4 = false) {
    // Example: an O2 raw 209 at resolution 10 shows 20.9; a CH4 raw 100 at resolution 10 shows
    // 0.5.
    return raw / double(sensor.DisplayResolution) / (asCH4 ? CH4Divisor : 1);
}

QStringList HistoryEntries(const HVX3VLSensorData& sensor, int kind) {
    QStringList entries;
    // The history always has eight entries, numbered 1 to 8.
    for (int n = 1; n <= 8; ++n) entries << HVX3_VL_CalHistoryEntryText(sensor, kind, n);
    return entries;
}

// The span column is filled only when `spanColumn` is set; FillSensorRow clears it for O2, so O2's
// grid lists zero calibrations only.
void FillHistory(frmVexaConfig& form, MSFlexGrid& grid, const HVX3VLSensorData& sensor, bool spanColumn) {
    form.DisplayCalHistory(grid, HistoryEntries(sensor, CalibrationKind::Zero),
                           spanColumn ? HistoryEntries(sensor, CalibrationKind::Span) : QStringList());
}

// The sensor row of the Sensor Info tab and the caption and grid of its
// calibration history. `serialOf` is the record whose serial number is shown.
void FillSensorRow(frmVexaConfig& form, int slot, const QString& name, const HVX3VLSensorData& sensor,
                   const HVX3VLSensorData& serialOf) {
    const ConfigSensorRow row = ConfigSensorRowOf(form, slot);
    row.serial->setText(CleanFixedText(serialOf.SerialNumber));
    row.expiry->setText(HVX3_VL_GetSensorDateText(sensor));
    row.name->setText(name);
    const auto s = std::size_t(slot);
    // The due date comes from the global per-slot arrays, the same ones
    // HVX3_VL_PackServiceDueDates reads back on upload.
    form.Display_Init_Sensor_Due_Date(*row.dueDate, SensorServiceDueDay[s], SensorServiceDueMonth[s],
                                      SensorServiceDueYear[s], *row.dueEnabled, SensorServiceDueEnabled[s]);
    // The caption's serial comes from `serialOf`, so TOX3 can show the serial of the TOX1 or TOX2
    // record.
    form.DisplayCalHistoryCaption(*row.historyFrame, name, HVX3_VL_GetSensorSerialNumber(serialOf));
    FillHistory(form, *row.historyGrid, sensor, slot != O2);
}

// The language is compared case-insensitively; only English puts the gas name before the label
// word.
bool English() { return Language.toUpper() == QLatin1String("ENGLISH"); }

void SetChannelNames(int model) {
    // `names` is indexed by slot, so this loop relies on O2 through TOX3 being 0 through 4.
    QString* names[] = {&GasNameO2, &GasNameLEL, &GasNameTOX1, &GasNameTOX2, &GasNameTOX3};
    for (int slot = O2; slot <= TOX3; ++slot) {
        if (slot == TOX3 && !IsHalvex3(model)) continue;
        *names[slot] = DecodeSensorNameUpToNul(HVX3_VL_SensorOfSlot(slot).GasName).trimmed();
    }
    // On the Vexa Lite GasNameHC and GasNameTOX3 are left as they were.
    if (IsHalvex3(model)) GasNameHC = QStringLiteral("HC");
    // The untrimmed GasName texts of all six slots go into HVX3VLConfigGasNames; the sensor views
    // point at these strings and StoreEditedGasNames compares them back.
    for (int slot = O2; slot <= HC; ++slot)
        HVX3VLConfigGasNames[std::size_t(slot)] = HVX3_VL_SensorOfSlot(slot).GasName.text();
}

void FillO2(frmVexaConfig& form, int model) {
    HVX3VLSensorData& o2 = HVX3VLO2Sensor;
    HVX3_VL_SetDisplayFields(model, O2, o2);
    form.lbl_O2_Low_Alarm->setText(GasNameO2 + UIText(516));
    form.lbl_O2_Ceiling_Alarm->setText(GasNameO2 + UIText(517));
    const double step = o2.DisplayIncrement;
    // The ceiling may go down to one step above the low alarm: low raw 195 at resolution 10 with
    // step 0.1 gives a floor of 19.6, rounded through the display format.
    FillSpinner(form.Sspn_O2_Ceiling_Alarm, o2, Shown(o2, o2.CeilingAlarm), 60.0,
                AsShown(Shown(o2, o2.LowAlarm) + step, o2.DisplayFormat));
    // The low alarm's floor is 0: the limit the instrument's own dialog wrote
    // there lay above the ceiling and would have pinned the alarm.
    FillSpinner(form.Sspn_O2_Low_Alarm, o2, Shown(o2, o2.LowAlarm),
                AsShown(Shown(o2, o2.CeilingAlarm) - step, o2.DisplayFormat), 0);
    // On the Halvex 3 the O2 record's STEL and TWA fields hold the dilution low and ceiling
    // alarms, both shown in 0..60.
    if (IsHalvex3(model)) {
        FillSpinner(form.Sspn_Dilution_Low_Alarm, o2, Shown(o2, o2.STELAlarm), 60.0, 0);
        FillSpinner(form.Sspn_Dilution_Ceiling_Alarm, o2, Shown(o2, o2.TWAAlarm), 60.0, 0);
    }
    FillSensorRow(form, O2, GasNameO2, o2, o2);
    // FillChannels fills O2 first, so a later installed LEL or TOX channel shows this frame again.
    form.fra_CalFactors->hide();
}

void FillLEL(frmVexaConfig& form, int model) {
    HVX3VLSensorData& lel = HVX3VLLELSensor;
    // On the Vexa Lite the combustible display choice is visible only when FirmwareAtLeast accepts
    // 1220.
    form.fra_Combustible_Sensor_Display->setVisible(IsHalvex3(model) ||
                                                    FirmwareAtLeast(FirmwareVersion, 1220));
    const bool ch4 = CH4Shown(model);
    HVX3_VL_SetDisplayFields(model, LEL, lel);
    form.opt_CH4_Enabled->setChecked(ch4);
    form.opt_LEL_Enabled->setChecked(!ch4);
    // This replaces the LEL name SetChannelNames read from the record; FillHC later builds its
    // "HC/" label from it.
    GasNameLEL = ch4 ? QStringLiteral("CH4") : UIText(360);
    const QString sensorWord = UIText(351).trimmed();
    if (English()) {
        form.lbl_LEL_Ceiling_Alarm->setText(GasNameLEL + " " + UIText(568));
        form.lbl_LEL_Autocal->setText(GasNameLEL + " " + sensorWord);
    } else {
        form.lbl_LEL_Ceiling_Alarm->setText(GasNameLEL + " " + UIText(151));
        form.lbl_LEL_Autocal->setText(sensorWord + " " + GasNameLEL);
    }
    form.txt_Sensor_name_LEL->setText(GasNameLEL);
    // As CH4 the ceiling is divided by CH4Divisor as well and limited to 0..1 after formatting; as
    // LEL it is limited to 0..20.
    if (ch4)
        FillSpinner(form.Sspn_LEL_Ceiling_Alarm, lel, Shown(lel, lel.CeilingAlarm, true),
                    AsShown(1, lel.DisplayFormat), AsShown(0, lel.DisplayFormat));
    else
        FillSpinner(form.Sspn_LEL_Ceiling_Alarm, lel, Shown(lel, lel.CeilingAlarm), 20.0, 0);
    form.fra_CalFactors->show();
    // The autocal limits come from the record's AutoCalMin and AutoCalMax, scaled like the level,
    // so as CH4 all three are divided by 20.
    FillSpinner(form.Sspn_LEL_Autocal, lel, Shown(lel, lel.AutoCalLevel, ch4),
                AsShown(Shown(lel, lel.AutoCalMax, ch4), lel.DisplayFormat),
                AsShown(Shown(lel, lel.AutoCalMin, ch4), lel.DisplayFormat));
    FillSensorRow(form, LEL, GasNameLEL, lel, lel);
}

// Runs after FillLEL, so it overwrites the LEL name box FillLEL set and reuses GasNameLEL and the
// LEL record's serial.
void FillHC(frmVexaConfig& form, int model) {
    HVX3VLSensorData& hc = HVX3VLHCSensor;
    HVX3_VL_SetDisplayFields(model, HC, hc);
    // The HC spinners show ppm: raw units times the resolution.
    const auto ppm = [&hc](qint32 raw) { return raw * double(hc.DisplayResolution); };
    FillSpinner(form.Sspn_HC_Ceiling_Alarm, hc, ppm(hc.CeilingAlarm), 10000.0, 0);
    // The HC ppm display setting is passed as 1 or 0 from bit 0x40 of byte 2 of the unit's
    // SensorOptions.
    form.DisplayHCPPMDisplaySetting(Bit(HVX3VLUnit.SensorOptions, 2, 0x40) ? 1 : 0);
    form.txt_Sensor_name_LEL->setText("HC/" + GasNameLEL);
    FillSpinner(form.Sspn_HC_Autocal, hc, ppm(hc.AutoCalLevel), AsShown(ppm(hc.AutoCalMax), hc.DisplayFormat),
                AsShown(ppm(hc.AutoCalMin), hc.DisplayFormat));
    FillHistory(form, *form.grd_HCCalDates, hc, true);
    form.DisplayCalHistoryCaption(*form.fra_HCCalHistory, GasNameHC, HVX3_VL_GetSensorSerialNumber(HVX3VLLELSensor));
    form.DisplayHCPPMToLELLinkSetting(HVX3VLLELSensor.HCLinkToLELScale);
    form.LoadHCCalGasList();
}

// Any slot other than TOX1 and TOX2 falls to the TOX3 query; it is only called for TOX slots.
bool ShowsDecimalPoint(int model, int slot) {
    switch (slot) {
        case TOX1: return HVX3_VL_ShowsTOX1Decimals(model);
        case TOX2: return HVX3_VL_ShowsTOX2Decimals(model);
        default: return HVX3_ShowsTOX3Decimals();
    }
}

// The CO+/H2S+ and Cl2/ClO2 choice of a dual-gas sensor; frames of other
// gases stay hidden.
void ShowGasChoice(const ConfigToxControls& c, const QString& name, const HVX3VLSensorData& sensor, bool twoDecimals) {
    // CO disables the decimal point; CO+ and H2S+ always show the frame with the matching choice
    // checked; Cl2 and ClO2 show it only without two decimals.
    bool frameShown = false;
    const auto choose = [&c](const char* first, const char* second, bool secondInUse) {
        c.gas1->setText(QString::fromLatin1(first));
        c.gas2->setText(QString::fromLatin1(second));
        (secondInUse ? c.gas2 : c.gas1)->setChecked(true);
        c.gas1->show();
        c.gas2->show();
    };
    if (name == QLatin1String("CO")) {
        c.decimalPoint->setEnabled(false);
    } else if (name == QLatin1String("CO+") || name == QLatin1String("H2S+")) {
        choose("CO+", "H2S+", name == QLatin1String("H2S+"));
        if (name == QLatin1String("CO+")) c.decimalPoint->setEnabled(false);
        frameShown = true;
    } else if (name == QLatin1String("Cl2") || name == QLatin1String("ClO2")) {
        choose("Cl2", "ClO2", name == QLatin1String("ClO2"));
        frameShown = !twoDecimals;
    }
    // Sensor type codes 26 and 36 hide the frame whatever the gas name.
    if (sensor.SensorTypeCode == 26 || sensor.SensorTypeCode == 36) frameShown = false;
    c.plusFrame->setVisible(frameShown);
}

void FillTox(frmVexaConfig& form, int model, int slot, const QString& name) {
    // `name` is the GasNameTOX global that SetChannelNames filled for this slot.
    HVX3VLSensorData& tox = HVX3_VL_SensorOfSlot(slot);
    HVX3_VL_SetDisplayFields(model, slot, tox);
    const ConfigToxControls c = ConfigToxControlsOf(form, slot);
    FillSpinner(c.ceiling, tox, Shown(tox, tox.CeilingAlarm), 1000.0, 0);
    FillSpinner(c.stel, tox, Shown(tox, tox.STELAlarm), 1000.0, 0);
    FillSpinner(c.twa, tox, Shown(tox, tox.TWAAlarm), 1000.0, 0);

    const QString caption = "Enable for " + name;
    c.decimalPoint->setText(caption);
    // Raw ceiling 21 reads 2.1 and enables the checkbox for a name without "CO"; 22 reads 2.2 and
    // leaves it as it was; any name containing "CO", CO+ included, disables it.
    if (tox.CeilingAlarm / 10.0 < 2.2 && !caption.contains(QLatin1String("CO")))
        c.decimalPoint->setEnabled(true);
    else if (caption.contains(QLatin1String("CO")))
        c.decimalPoint->setEnabled(false);
    const bool twoDecimals = SensorShowsTwoDecimals(model, slot);
    // A two-decimal sensor never gets the checkbox, whatever the checks above decided.
    if (twoDecimals) c.decimalPoint->setEnabled(false);
    if (slot == TOX1) form.DisplayTOX1DecPTSetting(ShowsDecimalPoint(model, slot));
    if (slot == TOX2) form.DisplayTOX2DecPTSetting(ShowsDecimalPoint(model, slot));
    if (slot == TOX3) form.DisplayTOX3DecPTSetting(ShowsDecimalPoint(model, slot));

    form.fra_CalFactors->show();
    c.autocalLabel->setText(English() ? name + UIText(351) : UIText(351) + name);
    FillSpinner(c.autocal, tox, Shown(tox, tox.AutoCalLevel), AsShown(Shown(tox, tox.AutoCalMax), tox.DisplayFormat),
                AsShown(Shown(tox, tox.AutoCalMin), tox.DisplayFormat));
    // Only slots whose controls carry a plus frame offer the dual-gas choice; otherwise
    // fra_TOX2_Plus is hidden.
    if (c.plusFrame)
        ShowGasChoice(c, name, tox, twoDecimals);
    else
        form.fra_TOX2_Plus->hide();

    const bool onTox1 = HVX3_IsTOX3OnTOX1Sensor();
    // TOX3 shows the serial of the TOX1 record when HVX3_IsTOX3OnTOX1Sensor says so, otherwise
    // that of TOX2; TOX1 and TOX2 show their own.
    const HVX3VLSensorData& serialOf = slot != TOX3 ? tox : (onTox1 ? HVX3VLTOX1Sensor : HVX3VLTOX2Sensor);
    FillSensorRow(form, slot, name, tox, serialOf);
}

void DisableChannel(frmVexaConfig& form, int slot) {
    switch (slot) {
        case O2: form.DisableO2SensorDisplay(); break;
        // Disabling LEL is told whether O2 is installed; the default case covers TOX3.
        case LEL: form.DisableLELSensorDisplay(HVX3_VL_IsO2Installed()); break;
        case TOX1: form.DisableTOX1SensorDisplay(); break;
        case TOX2: form.DisableTOX2SensorDisplay(); break;
        default: form.DisableTOX3SensorDisplay(); break;
    }
}

// The order matters: O2 before LEL and TOX, which show the calibration-factor frame again, and LEL
// before HC, which rewrites the LEL name box.
void FillChannels(frmVexaConfig& form, int model) {
    SlotInstalled(model, O2) ? FillO2(form, model) : DisableChannel(form, O2);
    if (!IsHalvex3(model)) {
        form.lbl_HC_Ceiling_Alarm->hide();
        form.Sspn_HC_Ceiling_Alarm->hide();
    }
    SlotInstalled(model, LEL) ? FillLEL(form, model) : DisableChannel(form, LEL);
    HCInstalled(model) ? FillHC(form, model) : form.DisableHCSensorDisplay();
    // Indexed by slot - TOX1, which relies on TOX1 through TOX3 being consecutive.
    const QString* names[] = {&GasNameTOX1, &GasNameTOX2, &GasNameTOX3};
    const int lastTox = IsHalvex3(model) ? TOX3 : TOX2;
    for (int slot = TOX1; slot <= lastTox; ++slot)
        SlotInstalled(model, slot) ? FillTox(form, model, slot, *names[slot - TOX1]) : DisableChannel(form, slot);
}

void FillUnitValues(frmVexaConfig& form) {
    const HVX3VLUnitData& unit = HVX3VLUnit;
    form.DisplaySamplingInterval(unit.DataloggerInterval, 0);
    form.txt_Serial_Number->setText(QString::number(unit.UnitID));
    form.DisplaySercurityBeepInterval(unit.SecurityBeepInterval, 0);
    InstrumentClockData& clock = InstrumentClock;
    form.DisplayTIMESetting(clock.Hour, clock.Minute, clock.Second, clock.AmPmIndex);
    // The clock record itself is changed: 24 becomes 2024 and 95 becomes 1995, the four-digit form
    // HVX3_VL_EncodeInstrumentClock accepts.
    if (clock.Year < 100) clock.Year = qint16(clock.Year + (clock.Year < 90 ? 2000 : 1900));
    if (clock.Month < 1 || clock.Month > 13) clock.Month = 13;
    form.DisplayDATESetting(clock.Day, clock.Month, clock.Year);
    form.DisplayFirmwareVersion(FirmwareVersion, FirmwareFlavor);
    form.DisplayOTPVersion(OTPVersion);
}

void FillOperatingMode(frmVexaConfig& form, int model) {
    form.opt_Oper_Mode_Peak_Basic->setVisible(IsHalvex3(model) || FirmwareAtLeast(FirmwareVersion, 1310));
    // The first mode that matches wins in the order OK, Basic, Tech; none matching checks Peak
    // Basic.
    if (HVX3_VL_IsOKOperMode(model))
        form.opt_Oper_Mode_OK->setChecked(true);
    else if (HVX3_VL_IsBasicOperMode(model))
        form.opt_Oper_Mode_Basic->setChecked(true);
    else if (HVX3_VL_IsTechOperMode(model))
        form.opt_Oper_Mode_Tech->setChecked(true);
    else
        form.opt_Oper_Mode_Peak_Basic->setChecked(true);
    form.DisplayAlarmLatchSetting(HVX3_VL_IsAlarmLatchEnabled(model));
    form.DisplayOKModeAlarmLatchSetting(HVX3_VL_IsOKModeAlarmLatchEnabled(model));
}

void FillSerialAndReminder(frmVexaConfig& form, int model) {
    HVX3VLUnitData& unit = HVX3VLUnit;
    const QString name = HVX3_VL_ModelName(model);
    if (IsHalvex3(model) || FirmwareAtLeast(FirmwareVersion, 1290)) {
        // The validated serial replaces the one in the unit record, not just the text shown.
        unit.UnitSerialNumber = ValidateSerialNumber(model, unit.UnitSerialNumber);
        form.setWindowTitle(name + UIText(354) + " (Serial #: " + FormatSerialNumber(unit.UnitSerialNumber) + ")");
        form.DisplayRealSerialNum(unit.UnitSerialNumber);
    }
    // The report prints the serial the caption shows.
    form.txt_Real_Serial_Number->setText(FormatSerialNumber(unit.UnitSerialNumber));
    const bool reminder = IsHalvex3(model) || (FirmwareAtLeast(FirmwareVersion, 1290) &&
                                               IsRealTimeClockEnabled(model));
    form.fra_Cal_Reminder_Interval->setVisible(reminder);
    if (reminder) {
        const bool longLimit = FirmwareAtLeast(FirmwareVersion, IsHalvex3(model) ? 3100 : 3220);
        // The maximum is 180 days on newer firmware and 30 otherwise; the record is clamped in
        // place, so 200 stored days become 30 under the short limit.
        CalReminderIntervalMax = longLimit ? 180 : 30;
        unit.CalReminderDays = std::min(unit.CalReminderDays, qint32(CalReminderIntervalMax));
        form.ShowCalReminderInterval(unit.CalReminderDays);
        form.ShowLastFullCalibration(TimestampToDate(unit.LastFullCalStamp, true, 90, VLHVX3ConfigRefDate));
    }
    // FillDialog hid the lockout checkbox first, so it appears only when this firmware check
    // passes.
    if (FirmwareAtLeast(FirmwareVersion, IsHalvex3(model) ? 3010 : 3100)) {
        form.chk_Cal_Due_Lockout_Enabled->show();
        form.DisplayCALDUELOCKOUTSetting(GetCalDueLockoutOption(model, unit.OptionBytes, 0));
    }
}

// Hides the lockout and warning-alarm widgets, the TOX3 display on the Vexa Lite and, without a
// board or an enabled datalogger, the datalogger controls, then fills the channels, unit values,
// operating mode and serial and reminder in that order.
void FillDialog(frmVexaConfig& form, int model) {
    form.chk_Cal_Due_Lockout_Enabled->hide();
    const std::initializer_list<QWidget*> warnings = {form.lbl_LEL_Warning_Alarm,  form.Sspn_LEL_Warning_Alarm,
                                                      form.lbl_TOX1_Warning_Alarm, form.Sspn_TOX1_Warning_Alarm,
                                                      form.lbl_TOX2_Warning_Alarm, form.Sspn_TOX2_Warning_Alarm};
    for (QWidget* warning : warnings)
        warning->hide();
    if (!IsHalvex3(model)) form.DisableTOX3SensorDisplay();
    if (!DataloggerBoardPresent || !HVX3_VL_IsDataloggerEnabled()) form.ShowDataloggerControls(false);
    FillChannels(form, model);
    FillUnitValues(form);
    FillOperatingMode(form, model);
    FillSerialAndReminder(form, model);

    // Both are cleared in the global unit record, so any encode of it after the dialog opened
    // carries them cleared.
    HVX3VLUnit.OptionBytes[1] &= quint8(~0x40);  // the crash-reset flag never goes back
    HVX3VLUnit.VLClearByte = 0;
    // Both lists are filled as VexaLiteModel for either model, 15 characters per name.
    FillUserList(form.UserList(), VexaLiteModel, HVX3VLUserCount, 15, HVX3VLLists.Users);
    FillLocationList(form.LocationList(), VexaLiteModel, HVX3VLLocationCount, 15, HVX3VLLists.Locations);
}

// Every field is a pointer into the global record and the gas-name string; the dialog reads and
// writes through them. The plus-gas autocal limits become the view's OtherAutoCal pair.
ConfigSensor ViewOf(HVX3VLSensorData& s, QString& gasName) {
    ConfigSensor view;
    view.LowAlarm = &s.LowAlarm;
    view.CeilingAlarm = &s.CeilingAlarm;
    view.StelAlarm = &s.STELAlarm;
    view.TwaAlarm = &s.TWAAlarm;
    view.AutoCalLevel = &s.AutoCalLevel;
    view.DisplayResolution = &s.DisplayResolution;
    view.DisplayFormat = &s.DisplayFormat;
    view.DisplayIncrement = &s.DisplayIncrement;
    view.DisplayDecimals = &s.DisplayDecimals;
    view.DisplayUnit = &s.DisplayUnit;
    view.SensorInfo = &s.SensorOptionBits;
    view.GasName = &gasName;
    view.DefaultLow = &s.DefaultLowAlarm;
    view.DefaultCeiling = &s.DefaultCeilingAlarm;
    view.DefaultStel = &s.DefaultSTELAlarm;
    view.DefaultTwa = &s.DefaultTWAAlarm;
    view.AutoCalMin = &s.AutoCalMin;
    view.AutoCalMax = &s.AutoCalMax;
    view.OtherAutoCalMin = &s.PlusAutoCalMin;
    view.OtherAutoCalMax = &s.PlusAutoCalMax;
    return view;
}

void FillSensorViews(ConfigFamily& family, int model) {
    auto& names = HVX3VLConfigGasNames;
    for (int slot = O2; slot <= HC; ++slot)
        family.Sensors[std::size_t(slot)] = ViewOf(HVX3_VL_SensorOfSlot(slot), names[std::size_t(slot)]);
    // The O2 record keeps the dilution pair in its STEL and TWA fields.
    ConfigSensor& o2 = family.Sensors[O2];
    // The generic STEL and TWA pointers are cleared so the O2 record's fields are reached only as
    // the dilution pair, and on the Vexa Lite not at all.
    o2.StelAlarm = o2.TwaAlarm = nullptr;
    o2.DefaultStel = o2.DefaultTwa = nullptr;
    if (IsHalvex3(model)) {
        o2.DilutionLowAlarm = &HVX3VLO2Sensor.STELAlarm;
        o2.DilutionCeilingAlarm = &HVX3VLO2Sensor.TWAAlarm;
        o2.DefaultDilutionLow = &HVX3VLO2Sensor.DefaultSTELAlarm;
        o2.DefaultDilutionCeiling = &HVX3VLO2Sensor.DefaultTWAAlarm;
    }
    ConfigSensor& lel = family.Sensors[LEL];
    // The HC settings and span gas type live in the LEL record and are exposed through the LEL
    // view.
    lel.HCCalGasIndex = &HVX3VLLELSensor.HCCalGasIndex;
    lel.HCCalGasRatio = &HVX3VLLELSensor.HCCalGasRatio;
    lel.HCLinkToLELScale = &HVX3VLLELSensor.HCLinkToLELScale;
    lel.SpanGasType = &HVX3VLLELSensor.SensorTypeCode;
    // On the Vexa Lite the TOX3 and HC views are replaced by a default ConfigSensor.
    if (!IsHalvex3(model)) family.Sensors[TOX3] = family.Sensors[HC] = ConfigSensor{};
}

// A gas name the dialog changed goes back into its record.
void StoreEditedGasNames() {
    for (int slot = O2; slot <= HC; ++slot) {
        HVX3VLSensorData& sensor = HVX3_VL_SensorOfSlot(slot);
        const QString& edited = HVX3VLConfigGasNames[std::size_t(slot)];
        // Only a name that differs from the record's text is assigned, so an unchanged record
        // keeps its GasName as read.
        if (edited != sensor.GasName.text()) sensor.GasName = edited;
    }
}

}  // namespace

// Any slot other than the five named, out-of-range values included, returns the HC record.
HVX3VLSensorData& HVX3_VL_SensorOfSlot(int slot) {
    switch (slot) {
        case O2: return HVX3VLO2Sensor;
        case LEL: return HVX3VLLELSensor;
        case TOX1: return HVX3VLTOX1Sensor;
        case TOX2: return HVX3VLTOX2Sensor;
        case TOX3: return HVX3VLTOX3Sensor;
        default: return HVX3VLHCSensor;
    }
}

void HVX3_VL_SetDisplayFields(int model, int slot, HVX3VLSensorData& sensor) {
    switch (slot) {
        case O2: SetDisplay(sensor, 10, "0.0", 0.1, 1, " %"); return;
        case LEL:
            if (CH4Shown(model))
                SetDisplay(sensor, 10, "0.0", 0.1, 1, " %");
            else
                SetDisplay(sensor, 10, IsHalvex3(model) ? "00" : "0", 1, 0, " %");
            return;
        case HC: SetDisplay(sensor, 10, "0", 10, 0, " ppm"); return;
        default: break;
    }
    SetDisplay(sensor, 10, "0.0", 0.1, 1, " ppm");
    // A two-decimal sensor uses resolution 100 and step 0.01.
    if (SensorShowsTwoDecimals(model, slot)) SetDisplay(sensor, 100, "0.00", 0.01, 2, " ppm");
    const QString name = sensor.GasName.text().trimmed();
    // A name containing CO or H2S forces whole ppm at resolution 10, even over two decimals.
    if (name.contains(QLatin1String("CO")) || name.contains(QLatin1String("H2S")))
        SetDisplay(sensor, 10, "0", 1, 0, " ppm");
}

void HVX3_VL_PackServiceDueDates(int model) {
    // HC has no service-due date here; TOX3 is packed only on the Halvex 3, and only installed
    // slots are touched.
    const int last = IsHalvex3(model) ? TOX3 : TOX2;
    for (int slot = O2; slot <= last; ++slot) {
        if (!SlotInstalled(model, slot)) continue;
        const auto s = std::size_t(slot);
        // A date the user left as the stamp gave it keeps the stamp as read:
        // a stamp without a date would otherwise come back as 31 January 1990.
        const HVX3VLServiceDue stored = HVX3_VL_ServiceDueOf(HVX3_VL_SensorOfSlot(slot).ServiceDueStamp);
        // The years go through CalendarYear, so a stamp year 95 and a dialog year 1995 compare
        // equal and keep the stamp.
        if (stored.Enabled == SensorServiceDueEnabled[s] && stored.Day == SensorServiceDueDay[s] &&
            stored.Month == SensorServiceDueMonth[s] && CalendarYear(stored.Year) == CalendarYear(SensorServiceDueYear[s]))
            continue;
        const int year = SensorServiceDueYear[s];
        // The year is stored within its century: 2031 gives 31, 1995 gives 95.
        UnpackedTimestamp parts{quint8(SensorServiceDueEnabled[s]), 0, 0, quint8(SensorServiceDueDay[s]),
                                quint8(SensorServiceDueMonth[s]), 0, quint8(year - (year < 2000 ? 1900 : 2000))};
        // A date PackTimestamp refuses leaves the old stamp in the record.
        if (const std::optional<PackedTimestamp> packed = PackTimestamp(parts))
            HVX3_VL_SensorOfSlot(slot).ServiceDueStamp = *packed;
    }
}

ConfigFamily HVX3_VL_ConfigFamily(int model) {
    ConfigFamily family;
    // Each callback captures the model, so the family serves one model only.
    family.NameChannels = [model] { SetChannelNames(model); };
    family.Fill = [model](frmVexaConfig& form) { FillDialog(form, model); };
    family.ReadBack = [model](int result) {
        // Only an upload packs the due dates and stores edited gas names; any other result skips
        // both.
        if (result != ConfigResult::Upload) return;
        HVX3_VL_PackServiceDueDates(model);
        StoreEditedGasNames();
    };
    family.SerialNumber = [] { return FormatSerialNumber(HVX3VLUnit.UnitSerialNumber); };
    family.StoreSerialNumber = [](qint64 serial) { HVX3VLUnit.UnitSerialNumber = qint32(serial); };
    family.OptionBytes = HVX3VLUnit.SensorOptions;
    family.IsCH4Enabled = [model] { return CH4Shown(model); };
    FillSensorViews(family, model);
    family.UnitID = &HVX3VLUnit.UnitID;
    family.DataloggerInterval = &HVX3VLUnit.DataloggerInterval;
    family.SecurityBeepInterval = &HVX3VLUnit.SecurityBeepInterval;
    family.LockoutBytes = HVX3VLUnit.OptionBytes;
    family.SensorInstalled = [model](int slot) { return SlotInstalled(model, slot); };
    family.SensorSerialText = [](int slot) { return HVX3_VL_GetSensorSerialNumber(HVX3_VL_SensorOfSlot(slot)); };
    family.SensorWarrantyText = [](int slot) { return HVX3_VL_GetSensorDateText(HVX3_VL_SensorOfSlot(slot)); };
    family.CalReminderInterval = &HVX3VLUnit.CalReminderDays;
    InstrumentClockData& clock = InstrumentClock;
    // These point into InstrumentClock, whose year and month FillUnitValues already normalized.
    family.Clock = {&clock.Hour, &clock.Minute, &clock.Second, &clock.Day, &clock.Month, &clock.Year, &clock.AmPmIndex};
    family.ServiceDueEnabled = SensorServiceDueEnabled;
    family.ServiceDueDay = SensorServiceDueDay;
    family.ServiceDueMonth = SensorServiceDueMonth;
    family.ServiceDueYear = SensorServiceDueYear;
    family.ShowCalibrationDate = [](int slot, int kind, int entry) {
        HVX3_VL_ShowCalibrationDate(HVX3_VL_SensorOfSlot(slot), kind, entry);
    };
    family.ExportCalibrationHistory = HVX3_VL_ExportCalibrationHistory;
    family.UserNames = HVX3VLLists.Users;
    family.LocationNames = HVX3VLLists.Locations;
    return family;
}

}  // namespace fenlor
