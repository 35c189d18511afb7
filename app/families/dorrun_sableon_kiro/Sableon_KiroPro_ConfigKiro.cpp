// The Kiro records in the configuration dialog: one sensor place chosen by
// the sensor type, the options of the unit's model and firmware, and the
// corrections every fill makes before an upload.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "config_editor/ConfigControls.h"
#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Config.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_ConfigFill.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_KiroSensors.h"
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

constexpr qint32 O2Sensor = 0;
constexpr qint32 CombustibleSensor = 13;
// A methane place shows a twentieth of the stored %LEL, so a shown 100 becomes 5.00.
constexpr double CH4Divisor = 20;

// Known types are 0..15 except 14. For example, -1, 14 and 16 are refused by
// KP_KVL_KVR_LoadConfigurationForm before any fill.
bool IsKnownSensorType(qint32 type) { return type >= 0 && type <= 15 && type != 14; }
// Any type other than 0 and 13 counts as toxic.
bool IsToxSensor(qint32 type) { return type != O2Sensor && type != CombustibleSensor; }
// Methane is read only from a combustible sensor with the CH4 option set.
bool ReadsMethane() { return KPUnit.SensorType == CombustibleSensor && KVL_KVR_IsCH4Enabled(KPUnit.OptionBytes); }

// The sensor's display fields from its type; a methane reading in % by
// volume with two decimals.
void SetSensorDisplay() {
    const KPUnitData& unit = KPUnit;
    SensorDisplayFormat& display = KPSensor.Display;
    // The table lookup uses the unit type, the generation, the sensor type and the TOX1
    // decimal-point option.
    display = DR_SB_KP_GetSensorDisplayFormat(unit.UnitType, unit.NewGeneration, unit.SensorType,
                                              GetTox1DecimalPointOption(unit.UnitType, unit.OptionBytes));
    // Methane overrides the decimals, step and format only; the scale and unit text stay as the
    // table set them.
    if (ReadsMethane()) {
        display.Decimals = 2;
        display.Resolution = 0.01;
        display.NumberFormat = QStringLiteral("0.00");
    }
}

// The one sensor's spinners; a methane place shows and bounds everything in
// twentieths of the %LEL stored.
struct SensorFill {
    // The divisor is 1 for every place except a methane place, which FillCombustible builds with
    // 20.
    double divisor = 1;
    // For example, a level of 1000 at scale 10 shows 100, or 5 for a methane place.
    double Shown(qint32 level) const { return level / double(KPSensor.Display.Scale) / divisor; }
    // Rounds through the format in %LEL units and only then divides, so the result is in the
    // spinner's units.
    double Limit(qint32 level) const { return ConfigLimitAsShown(Shown(level) * divisor, KPSensor.Display.NumberFormat) / divisor; }
    void Fill(NumericSpinner* spinner, qint32 value, double max, double min) const {
        const SensorDisplayFormat& d = KPSensor.Display;
        // Max and min arrive in %LEL and are divided here. That is why FillCombustible multiplies
        // a Limit back by the divisor before passing it.
        FillLevelSpinner(spinner, {d.UnitText, d.Decimals, d.Resolution}, Shown(value), max / divisor, min / divisor);
    }
};

QString SlotCaption(const QString& gasName) { return gasName + " - " + FormatSerialNumber(KPUnit.SerialNumber); }

void FillGrid(frmVexaConfig& form, QGroupBox& frame, MSFlexGrid& grid, const QString& gasName) {
    form.DisplayCalHistoryCaption2(frame, SlotCaption(gasName));
    // Gives "N/A" when the family's date text contains it; otherwise month, day and the year's
    // last two digits, each as two digits, joined by slashes.
    const auto dateText = [](const QDateTime& date) {
        return KP_KVL_KVR_DateText(date).contains(QLatin1String("N/A")) ? QStringLiteral("N/A")
                                                                        : Format(date.date().month(), "00") + "/" +
                                                                              Format(date.date().day(), "00") + "/" +
                                                                              Format(date.date().year() % 100, "00");
    };
    // The Kiro fills both the zero and the span column for whichever place it uses.
    form.DisplayCalHistory(grid, {dateText(KPSensor.LastZeroCalDate)}, {dateText(KPSensor.LastSpanCalDate)});
}

QString AutoCalCaption(const QString& gasName) {
    const QString sensor = UIText(351).trimmed();
    return Language.toUpper() == QLatin1String("ENGLISH") ? gasName + " " + sensor : sensor + " " + gasName;
}

void ShowPeak(frmVexaConfig& form, bool o2, bool lel, bool tox) {
    form.chk_Enable_PEAK_Readings->show();
    form.DisplayPEAKAlarmsSetting(GetPeakAlarmsOption(KPUnit.UnitType, KPUnit.OptionBytes));
    // The flags enable PEAK controls for O2, LEL and TOX1; TOX2 is always false.
    form.SetPEAKAlarmsControls(true, o2, lel, tox, false, false);
}

void FillCombustible(frmVexaConfig& form, int model) {
    const KPSensorData& s = KPSensor;
    form.DisableO2SensorDisplay();
    form.DisableTOX1SensorDisplay();
    form.fra_Combustible_Sensor_Display->show();
    const bool methane = ReadsMethane();
    // The name is set before the frame title, label and caption below use it.
    GasNameLEL = methane ? QStringLiteral("CH4") : UIText(360);
    form.fra_O2andLELAlarms->setTitle("O2/" + GasNameLEL + " Sensors");
    form.lbl_LEL_Ceiling_Alarm->setText(QStringLiteral("High"));
    form.lbl_LEL_Warning_Alarm->setText(QStringLiteral("Low"));
    const SensorFill fill{methane ? CH4Divisor : 1};
    // Limit is already divided, so it is multiplied by the divisor because Fill divides again. For
    // example, warning 200 at scale 10 on methane gives Limit 0.5, passed as 10, and shown as a
    // minimum of 0.5. The high maximum is 60 %LEL on a KiroVision EX and 20 otherwise.
    fill.Fill(form.Sspn_LEL_Ceiling_Alarm, s.DangerAlarm, model == KiroVisionEXModel ? 60 : 20, fill.Limit(s.WarningAlarm) * fill.divisor);
    fill.Fill(form.Sspn_LEL_Warning_Alarm, s.WarningAlarm, fill.Limit(s.DangerAlarm) * fill.divisor, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{form.lbl_LEL_Ceiling_Alarm, form.Sspn_LEL_Ceiling_Alarm,
                                                      form.lbl_LEL_Warning_Alarm, form.Sspn_LEL_Warning_Alarm})
        w->show();
    ShowPeak(form, false, true, false);
    form.chk_Enable_TWA_Alarms->hide();
    form.chk_Enable_STEL_Alarms->hide();
    form.fra_CalFactors->show();
    form.lbl_LEL_Autocal->setText(AutoCalCaption(GasNameLEL));
    // Bounded to 5..100 %LEL, which is 0.25..5.00 on a methane place.
    fill.Fill(form.Sspn_LEL_Autocal, s.CalGasConcentration, 100.0, 5.0);
    {
        // Blocks the radio buttons' signals while one is checked, so handlers connected to them do
        // not run mid-fill. The blockers end with the braces.
        const QSignalBlocker quietCH4(form.opt_CH4_Enabled);
        const QSignalBlocker quietLEL(form.opt_LEL_Enabled);
        (methane ? form.opt_CH4_Enabled : form.opt_LEL_Enabled)->setChecked(true);
    }
    FillGrid(form, *form.fra_LELCalHistory, *form.grd_LELCalDates, GasNameLEL);
    form.fra_O2andLELAlarms->show();
}

void FillToxic(frmVexaConfig& form) {
    const KPSensorData& s = KPSensor;
    const int unitModel = KPUnit.UnitType;
    const bool infrared = unitModel == KiroVisionIRModel;
    form.DisableO2SensorDisplay();
    form.DisableLELSensorDisplay(false);
    form.fra_O2andLELAlarms->hide();
    form.fra_Combustible_Sensor_Display->hide();
    form.lbl_TOX1_Ceiling_Alarm->setText(QStringLiteral("Danger"));
    form.lbl_TOX1_Warning_Alarm->setText(QStringLiteral("Warning"));
    form.lbl_TOX1_Stel_Alarm->setText(QStringLiteral("STEL"));
    form.lbl_TOX1_Twa_Alarm->setText(QStringLiteral("TWA"));
    const SensorFill fill;
    // The ceiling is 50000 on the KiroVision IR and 1000 otherwise, and it bounds danger, STEL,
    // TWA and calibration gas alike.
    const double ceiling = infrared ? 50000.0 : 1000.0;
    fill.Fill(form.Sspn_TOX1_Ceiling_Alarm, s.DangerAlarm, ceiling, fill.Limit(s.WarningAlarm));
    fill.Fill(form.Sspn_TOX1_Warning_Alarm, s.WarningAlarm, fill.Limit(s.DangerAlarm), 0);
    // STEL and TWA are filled for every model; the KiroLtd hides them just below.
    fill.Fill(form.Sspn_TOX1_Stel_Alarm, s.StelAlarm, ceiling, 0);
    fill.Fill(form.Sspn_TOX1_Twa_Alarm, s.TwaAlarm, ceiling, 0);
    form.lbl_perByVolDesc->setVisible(infrared);
    form.SetTOX1SpinToolTips(QStringLiteral("Hold Down Spin button to Scroll Faster"), QString());
    // Every model shows its peak switch as the instrument holds it. The
    // KiroPro and the KiroVision IR hold STEL and TWA switches too; the
    // KiroVision EX has none (its STEL and TWA levels always show), and the
    // KiroLtd neither switches nor levels.
    ShowPeak(form, false, false, true);
    if (unitModel == KiroProModel || infrared) {
        form.chk_Enable_TWA_Alarms->show();
        const bool twa = GetTwaAlarmsOption(unitModel, KPUnit.OptionBytes);
        form.DisplayTWAAlarmsSetting(twa);
        twa ? form.EnableTWAAlarmsControls(true, false, false) : form.DisableTWAAlarmsControls(true, false, false);
        form.chk_Enable_STEL_Alarms->show();
        const bool stel = GetStelAlarmsOption(unitModel, KPUnit.OptionBytes);
        form.DisplaySTELAlarmsSetting(stel);
        form.SetSTELAlarmsControls(stel, true, false, false);
    } else if (unitModel == KiroLtdModel) {
        for (QWidget* w : std::initializer_list<QWidget*>{form.lbl_TOX1_Twa_Alarm, form.Sspn_TOX1_Twa_Alarm,
                                                          form.lbl_TOX1_Stel_Alarm, form.Sspn_TOX1_Stel_Alarm})
            w->hide();
    }
    form.fra_CalFactors->show();
    form.lbl_TOX1_Autocal->setText(AutoCalCaption(GasNameTOX1));
    // The smallest calibration gas is 100 on the infrared model; otherwise it follows the decimals
    // as on the Dorrun.
    const double autocalMin = infrared                      ? 100.0
                              : KPSensor.Display.Decimals == 0 ? 5.0
                              : KPSensor.Display.Decimals == 1 ? 0.5
                                                               : 0.05;
    fill.Fill(form.Sspn_TOX1_Autocal, s.CalGasConcentration, ceiling, autocalMin);
    FillGrid(form, *form.fra_TOX1CalHistory, *form.grd_TOX1CalDates, GasNameTOX1);
}

void FillOxygen(frmVexaConfig& form) {
    const KPSensorData& s = KPSensor;
    form.DisableLELSensorDisplay(false);
    form.DisableTOX1SensorDisplay();
    form.fra_Combustible_Sensor_Display->hide();
    form.lbl_O2_Ceiling_Alarm->setText(QStringLiteral("Warning"));
    form.lbl_O2_Low_Alarm->setText(QStringLiteral("Danger"));
    const SensorFill fill;
    form.Sspn_O2_Low_Alarm->show();
    form.Sspn_O2_Ceiling_Alarm->show();
    // The low alarm starts at 0.0: the 60.0 of old lay above its own upper limit.
    fill.Fill(form.Sspn_O2_Low_Alarm, s.DangerAlarm, fill.Limit(s.WarningAlarm), 0.0);
    fill.Fill(form.Sspn_O2_Ceiling_Alarm, s.WarningAlarm, 60.0, fill.Limit(s.DangerAlarm));
    form.SetO2SpinToolTips(QStringLiteral("Hold Down Spin button to Scroll Faster"), QString());
    ShowPeak(form, true, false, false);
    form.chk_Enable_TWA_Alarms->hide();
    form.chk_Enable_STEL_Alarms->hide();
    FillGrid(form, *form.fra_O2CalHistory, *form.grd_O2CalDates, GasNameO2);
    form.DisableLELSensorDisplay(true);
    form.fra_O2andLELAlarms->show();
}

void FillIdentityAndClock(frmVexaConfig& form) {
    KPUnitData& unit = KPUnit;
    const int unitModel = unit.UnitType;
    form.lbl_FW_Version->show();
    // The firmware code is in hundredths on a new-generation unit and in tenths otherwise: 615
    // shows 6.15 and 61 shows 6.1.
    form.DisplayFirmwareVersion(float(unit.FirmwareCode / (unit.NewGeneration ? 100.0 : 10.0)), FirmwareFlavor);
    form.lbl_Unit_Serial_Number->setText(QStringLiteral("Serial Number"));
    const bool datalogging = unitModel == KiroProModel || unitModel == KiroVisionEXModel || unitModel == KiroVisionIRModel;
    // The window title carries the datalogger status on the datalogging models only.
    form.setWindowTitle(unit.ModelName + UIText(354) + " (Serial #: " + FormatSerialNumber(unit.SerialNumber) +
                        (datalogging ? " - " + unit.DataloggerStatus : QString()) + ")");
    // KiroPro and KiroLtd serial numbers take 9 characters; the others take 5.
    LimitTyping(*form.txt_Serial_Number, unitModel == KiroProModel || unitModel == KiroLtdModel ? 9 : 5);
    form.txt_Serial_Number->setText(FormatSerialNumber(unit.SerialNumber));
    form.txt_Serial_Number->setReadOnly(true);
    form.DisplayRealSerialNum(unit.SerialNumber);

    FillConfigClock(form);
    form.DisplaySamplingInterval(unit.SamplingInterval, Bgr::Black);
    const bool blackbox = unit.DataloggerStatus == QLatin1String("Blackbox");
    // These hide controls that FillConfigClock has just shown: on a KiroLtd always, and on a
    // Blackbox unit the datalogger and, unless it is a KiroPro or has a datalogger, the clock.
    if (unitModel == KiroLtdModel) {
        form.ShowTimeDateControls(false);
        form.ShowDataloggerControls(false);
    } else if (blackbox) {
        form.ShowDataloggerControls(false);
        if (unitModel != KiroProModel && !KVL_KVR_IsDataloggerInstalled(unitModel, unit.ConfigFlags))
            form.ShowTimeDateControls(false);
    }
}

void FillOptions(frmVexaConfig& form, int model) {
    KPUnitData& unit = KPUnit;
    const int unitModel = unit.UnitType;
    const bool proOrLtd = unitModel == KiroProModel || unitModel == KiroLtdModel;
    // This runs after the place fill and leaves the TOX1 warning label visible only for a toxic
    // sensor.
    form.lbl_TOX1_Warning_Alarm->setVisible(IsToxSensor(unit.SensorType));
    form.chk_Vibrator_Installed->show();
    form.chk_Vibrator_Installed->setChecked(DR_SB_KP_IsVibratorInstalled(unit.ConfigFlags));

    // The switch needs a KiroPro unit, a dialog model that is neither EX nor IR, and firmware
    // 6.910. Its option is read from the config flags as the third argument.
    const bool silenceWarnings = unitModel == KiroProModel && model != KiroVisionEXModel &&
                                 model != KiroVisionIRModel && ConfigFirmwareAtLeast(6910);
    form.chkDisableWarningAlms->setVisible(silenceWarnings);
    if (silenceWarnings)
        form.DisplayDISABLEWARNINGALMSSetting(GetDisableWarningAlarmsOption(unitModel, 0, unit.ConfigFlags));

    // Power save shows on a KiroPro from firmware 7.500, or on a new-generation KiroLtd.
    const bool powerSave = (ConfigFirmwareAtLeast(7500) && unitModel == KiroProModel) ||
                           (unitModel == KiroLtdModel && unit.NewGeneration);
    form.chk_VibPowerSaveMode->setVisible(powerSave);
    if (powerSave) {
        form.chk_VibPowerSaveMode->setText(unit.NewGeneration ? "Low Power Alarm Mode" : "Vibrator Warning Power Save Mode");
        form.chk_VibPowerSaveMode->setToolTip(unit.NewGeneration
                                                  ? "Show Alarm State every 2 seconds instead of 1 second (saves battery life)"
                                                  : "Turns Vibrator off after 1 min in alarm");
        form.DisplayVibPowerSaveModeSetting(GetVibPowerSaveOption(unitModel, unit.OptionBytes));
    }

    const bool tone = FirmwareFlavor != QLatin1String("S") && unit.NewGeneration && unitModel == KiroProModel;
    form.lbl_AlarmTone->setVisible(tone);
    form.cboAlarmTone->setVisible(tone);
    if (tone) {
        form.LoadAlarmToneList();
        // Shown only: a tone the list cannot name goes back as it was read.
        const QSignalBlocker quiet(form.cboAlarmTone);
        // Only tone 0 or 1 is selected as itself; any other value selects index 1. The blocker
        // keeps this change from reaching the list's handlers.
        form.cboAlarmTone->setCurrentIndex(unit.AlarmTone == 0 || unit.AlarmTone == 1 ? unit.AlarmTone : 1);
    }

    if (unitModel == KiroLtdModel && unit.FirmwareCode >= 51) {
        form.fra_ZeroCalReminder->show();
        // The list index equals the value. Above 30, the value is clamped to 30 in the record with
        // a message.
        if (unit.ZeroCalReminder > 30) {
            unit.ZeroCalReminder = 30;
            form.cbo_ZeroCalReminder->setCurrentIndex(30);
            MsgBox("The Zero Cal Reminder is Out of Range.  The instrument's configuration must be upload to restore "
                   "this value.  A default of 30 minitues has been set.",
                   Mb::Critical);
        } else {
            form.cbo_ZeroCalReminder->setCurrentIndex(unit.ZeroCalReminder);
        }
    }

    // The calibration reminder and no-turn-off block needs firmware 5.600 on a model other than
    // EX, or the IR at any firmware.
    if ((ConfigFirmwareAtLeast(5600) && model != KiroVisionEXModel) || model == KiroVisionIRModel) {
        if (unitModel == KiroProModel || (unitModel == KiroLtdModel && ConfigFirmwareAtLeast(6000)) ||
            model == KiroVisionIRModel) {
            form.fra_Cal_Reminder_Interval->show();
            // The Kiro's ceiling is always 180 days, with no clamping or 99 case as on the Dorrun.
            CalReminderIntervalMax = 180;
            form.ShowCalReminderInterval(unit.CalReminderInterval);
            form.chk_Cal_Due_Lockout_Enabled->show();
            form.DisplayCALDUELOCKOUTSetting(GetCalDueLockoutOption(unitModel, unit.OptionBytes, unit.ConfigFlags));
        }
        if (proOrLtd) {
            form.chk_NoTurnOff->show();
            form.DisplayNoShutOffSetting(GetNoShutOffOption(unitModel, unit.ConfigFlags));
            form.CB[10]->show();
        }
    }

    if (ConfigFirmwareAtLeast(6000) && model != KiroVisionEXModel && unit.SensorType != O2Sensor) {
        form.fra_BumpTestReminder->show();
        // Same 0..180 rule as the Dorrun: an out-of-range value is written back as 0 and shown
        // green.
        if (unit.BumpTestReminder < 1 || unit.BumpTestReminder > 180) unit.BumpTestReminder = 0;
        form.cbo_BumpTestReminder->setCurrentIndex(unit.BumpTestReminder);
        ShowConfigListColour(form.cbo_BumpTestReminder, unit.BumpTestReminder == 0 ? Bgr::Green : Bgr::Black);
    }
    form.ShowLastFullCalibration(KP_KVL_KVR_DateText(unit.LastFullCalDate));
    form.DisableDecimalPTSettings();
}

void FillModelSwitches(frmVexaConfig& form, int model) {
    KPUnitData& unit = KPUnit;
    const int unitModel = unit.UnitType;
    if (unitModel == KiroLtdModel) {
        // The KiroLtd has no security-beep or alarm-option frames.
        form.fra_Security_Beep->hide();
        form.fra_Alarm_Options->hide();
        if (unit.NewGeneration) {
            form.chk_3YearLTD->show();
            form.DisplayGasIndicatorSetting(GetGasIndicatorOption(unitModel, unit.OptionBytes));
        }
    } else {
        // The STEL period applies only to a toxic sensor. An empty title makes its message use the
        // program's title.
        if (IsToxSensor(unit.SensorType)) FillConfigStelPeriod(form, unit.StelTime, QString());
        form.DisplaySercurityBeepInterval(unit.SecurityInterval, Bgr::Black);
        form.DisplayAlarmLatchSetting(KP_GetAlarmLatchOption(unit.OptionBytes));
        if (model == KiroVisionEXModel || model == KiroVisionIRModel)
            form.chk_Alarm_Latch_Enabled->setText(QStringLiteral("Latching Danger Alarm Only"));
    }
    if (unitModel == KiroProModel || unitModel == KiroLtdModel) {
        // The PIN number shows from firmware 6.300, and the three-button calibration switch from
        // 5.900.
        if (ConfigFirmwareAtLeast(6300)) form.ShowPinNumber(unit.PinNumber);
        const bool threeButton = ConfigFirmwareAtLeast(5900);
        form.chk_Disable3ButtonCal->setVisible(threeButton);
        if (threeButton) form.chk_Disable3ButtonCal->setChecked(KP_IsThreeButtonCalDisabled(unit.ConfigFlags));
    }
    // These need a flavour other than "S", a new-generation unit and a sensor other than O2. The
    // decimal-point settings are set only for sensor type 2 on a KiroPro.
    if (FirmwareFlavor != QLatin1String("S") && unit.NewGeneration && unit.SensorType != O2Sensor) {
        if (unit.SensorType == 2 && unitModel == KiroProModel) {
            form.DisplayTOX1DecPTSetting(GetTox1DecimalPointOption(unitModel, unit.OptionBytes));
            form.DisplayTOX2DecPTSetting(false);
            form.DisplayTOX3DecPTSetting(false);
        }
        form.chkStelTwaSilenceST->setVisible(unitModel == KiroProModel);
        if (unitModel == KiroProModel) form.chkStelTwaSilenceST->setChecked(GetStelTwaSilenceOption(unitModel, unit.OptionBytes));
        form.DisplayClampSetting(KP_GetSimpleClampOption(unit.OptionBytes));
    }
}

void FillDialog(frmVexaConfig& form, int model) {
    KPUnitData& unit = KPUnit;
    // The unused places are disabled first, and the display format is set before the place fill
    // because SensorFill reads KPSensor.Display.
    form.DisableTOX2SensorDisplay();
    form.DisableTOX3SensorDisplay();
    form.DisableHCSensorDisplay();
    SetSensorDisplay();
    if (unit.SensorType == CombustibleSensor)
        FillCombustible(form, model);
    else if (unit.SensorType == O2Sensor)
        FillOxygen(form);
    else
        FillToxic(form);
    // Identity, options and switches follow the place fill; FillOptions relies on this order to
    // override the TOX1 warning label's visibility.
    FillIdentityAndClock(form);
    FillOptions(form, model);
    FillModelSwitches(form, model);
}

// The one sensor names its place.
void NameChannels() {
    // Only the global for the sensor's own place is set; the other gas names are left as they
    // were.
    const qint32 type = KPUnit.SensorType;
    if (type == O2Sensor) GasNameO2 = KP_KVL_KVR_GetSensorGasName(type);
    else if (type == CombustibleSensor) GasNameLEL = KP_KVL_KVR_GetSensorGasName(type);
    else GasNameTOX1 = KP_KVL_KVR_GetSensorGasName(type);
}

ConfigSensor SensorView() {
    KPSensorData& s = KPSensor;
    // Every place's view points at the one KPSensor record.
    ConfigSensor view = ConfigLevelView(s.WarningAlarm, s.DangerAlarm, &s.StelAlarm, &s.TwaAlarm, s.CalGasConcentration,
                                        s.Display);
    // The Kiro views carry the calibration date pointers that the Dorrun views do not.
    view.ZeroCalibrationTime = &s.LastZeroCalDate;
    view.SpanCalibrationTime = &s.LastSpanCalDate;
    return view;
}

}  // namespace

// Bit 7 (0x80) of the config flags.
bool KP_IsThreeButtonCalDisabled(qint32 flags) { return (flags & 0x80) != 0; }
// Bit 3 (0x08) of the second option byte.
bool KP_GetAlarmLatchOption(const ByteGroup<2>& optionBytes) { return (optionBytes[1] & 0x08) != 0; }
// Bit 1 (0x02) of the second option byte.
bool KP_GetSimpleClampOption(const ByteGroup<2>& optionBytes) { return (optionBytes[1] & 0x02) != 0; }

ConfigFamily KP_KVL_KVR_ConfigFamily(int model) {
    ConfigFamily family;
    family.NameChannels = NameChannels;
    family.Fill = [model](frmVexaConfig& form) { FillDialog(form, model); };
    family.SerialNumber = [] { return FormatSerialNumber(KPUnit.SerialNumber); };
    family.StoreSerialNumber = [](qint64 serial) { KPUnit.SerialNumber = qint32(serial); };
    family.OptionBytes = KPUnit.OptionBytes;
    family.IsCH4Enabled = [] { return KVL_KVR_IsCH4Enabled(KPUnit.OptionBytes); };
    family.SensorTypeCode = [] { return int(KPUnit.SensorType); };
    family.ResetSensorDisplay = SetSensorDisplay;
    // O2, LEL and TOX1 all view KPSensor, while TOX2, TOX3 and HC are reset to empty views.
    // SensorInstalled decides which of the three counts.
    for (auto& sensor : family.Sensors) sensor = SensorView();
    family.Sensors[ConfigSlot::TOX2] = family.Sensors[ConfigSlot::TOX3] = family.Sensors[ConfigSlot::HC] = {};
    family.DataloggerInterval = &KPUnit.SamplingInterval;
    family.SecurityBeepInterval = &KPUnit.SecurityInterval;
    family.OptionWord = &KPUnit.ConfigFlags;
    family.StelPeriod = &KPUnit.StelTime;
    family.AlarmTone = &KPUnit.AlarmTone;
    // Only a new-generation KiroLtd has the gas indicator, matching FillModelSwitches.
    family.HasGasIndicator = [] { return KPUnit.UnitType == KiroLtdModel && KPUnit.NewGeneration; };
    family.SensorInstalled = [](int slot) {
        const qint32 type = KPUnit.SensorType;
        // For example, type 13 makes LEL installed and O2 and TOX1 not; type 0 makes only O2
        // installed.
        return slot == ConfigSlot::O2 ? type == O2Sensor
               : slot == ConfigSlot::LEL ? type == CombustibleSensor
               : slot == ConfigSlot::TOX1 && IsToxSensor(type);
    };
    family.CalReminderInterval = &KPUnit.CalReminderInterval;
    family.ZeroCalReminder = &KPUnit.ZeroCalReminder;
    family.BumpTestReminder = &KPUnit.BumpTestReminder;
    family.Clock = ConfigClockOfInstrument();
    return family;
}

// The model and name are ignored; the unit's own type drives the fill.
int KP_KVL_KVR_LoadConfigurationForm(int, const QString&, bool show) {
    const qint32 type = KPUnit.SensorType;
    // An unknown type is refused before any fill or serial validation, returning Cancel (20).
    if (!IsKnownSensorType(type)) {
        MsgBox("This Sensor Type is not supported by this version of Fenlor (Sensor ID = " + QString::number(type) +
                   ")!  Please call Harnwick for an upgrade.",
               Mb::Information, QStringLiteral("Unknown Sensor Type"));
        return ConfigResult::Cancel;
    }
    // The serial number is validated against the unit's own type and written back before the
    // dialog formats it.
    KPUnit.SerialNumber = ValidateSerialNumber(KPUnit.UnitType, KPUnit.SerialNumber);
    return LoadConfigurationForm(show);
}

}  // namespace fenlor
