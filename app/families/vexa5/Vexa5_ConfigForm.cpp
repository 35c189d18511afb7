// The Vexa 5 side of the configuration dialog: which controls the model
// shows, their limits and values from the records, and what an Upload packs
// back. The fill changes no record value: a value outside a spinner's limits
// is shown as it is and kept, and only what the user edited goes back new.
#include "families/vexa5/Vexa5_Config.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <span>

#include "config_editor/ConfigControls.h"
#include "config_editor/frmVexaConfig.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "families/vexa5/Vexa5.h"
#include "families/vexa5/Vexa5_CalHistory.h"
#include "link/DockedClock.h"
#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Config.h"
#include "platform/Format.h"
#include "platform/MSFlexGrid.h"
#include "platform/NumericSpinner.h"
#include "platform/TypingRules.h"

namespace fenlor {

namespace {

using namespace ConfigSlot;

constexpr int Model = 5;
const QString ModelName = QStringLiteral("Vexa 5");
constexpr double CH4Divisor = 20;
constexpr int TwipsPerPixel = 15;

// Versions in hundredths, compared exactly.
bool FirmwareFrom(int hundredths) { return V5_UnitFirmware().value_or(0) >= hundredths; }

bool English() { return Language.toUpper() == QLatin1String("ENGLISH"); }

// Bit 0x08 of option byte 1 gates the cal reminder, time/date and datalogger controls.
bool RealTimeClock() { return (V5Unit.OptionBytes[1] & 0x08) != 0; }

bool CH4Shown() { return V5_IsCH4Enabled(V5Unit.SensorFlags, V5_UnitFirmware()); }

// Bit 2 of the sensor's options; O2 and LEL never show two decimals.
bool ShowsTwoDecimals(int slot) { return slot >= TOX1 && ((V5_SensorOfSlot(slot).SensorOptions >> 2) & 1) != 0; }

// What the dialog showed once filled, to tell the user's edits from what
// was read when it closes with Upload.
struct Shown {
    // Snapshot taken at the end of Fill; ReadBack compares the dialog's values against it so that
    // only edited fields go back as new.
    DockedDialogClock clock;
    std::array<qint16, 5> dueEnabled{}, dueDay{}, dueMonth{}, dueYear{};
    qint32 calReminder = 0;
    V5NameLists lists;
    std::array<QString, 5> gasNames;
};
Shown ShownAfterFill;

// The dialog edits these in place of the record's own byte and texts.
qint32 CalReminderDays = 0;
std::array<QString, 5> ConfigGasNames;

V5DisplayFields& DisplayOf(int slot) { return V5SensorDisplay[std::size_t(slot)]; }

void SetDisplay(int slot, float resolution, const QString& format, double step, qint16 decimals, const QString& unit) {
    DisplayOf(slot) = {resolution, format, step, decimals, unit};
}

// Rounds through the display format. For example, 19.55 with "0.0" gives whatever Format yields as
// text, parsed back to a number.
double AsShown(double value, const QString& format) { return Format(value, format).toDouble(); }

// Raw value over the place's resolution, and for CH4 also over 20. For example, raw 195 at
// resolution 10 gives 19.5; CH4 raw 20 gives 2 / 20 = 0.1. SetDisplay must run for the place
// first.
double Level(int slot, qint32 raw, bool asCH4 = false) {
    return raw / double(DisplayOf(slot).Resolution) / (asCH4 ? CH4Divisor : 1);
}

void FillSpinner(NumericSpinner* spinner, int slot, double value, double max, double min, const QString& unit) {
    const V5DisplayFields& d = DisplayOf(slot);
    // Decimals and increment come from the place's display fields, so SetDisplay must have run.
    FillLevelSpinner(spinner, {unit, d.Decimals, d.Increment}, value, max, min);
}
void FillSpinner(NumericSpinner* spinner, int slot, double value, double max, double min) {
    FillSpinner(spinner, slot, value, max, min, DisplayOf(slot).Unit);
}

// The serial is stripped by CleanInstrumentText before display.
QString SerialText(const V5SensorData& sensor) { return CleanInstrumentText(QString::fromLatin1(sensor.SensorSerial)); }
QString ExpiryText(const V5SensorData& sensor, int slot) { return FormatSensorMonthYear(sensor.ExpiryMonthYear, slot); }

QStringList HistoryEntries(const V5SensorData& sensor, int kind) {
    QStringList entries;
    // Always eight entries, numbered 1 to 8.
    for (int n = 1; n <= 8; ++n) entries << V5_CalHistoryEntryText(sensor, kind, n);
    return entries;
}

// The sensor's row of the Sensor Info tab and its calibration history.
// The dual sensor's row shows the serial and expiry of the TOX place
// holding it; its history caption names its own serial.
void FillSensorRow(frmVexaConfig& form, int slot, const QString& name) {
    const V5SensorData& sensor = V5_SensorOfSlot(slot);
    // For TOX3 the holder is TOX1 when V5TOX3Slot is 1, otherwise TOX2; the other places are their
    // own holder.
    const int holder = slot == TOX3 ? (V5TOX3Slot == 1 ? TOX1 : TOX2) : slot;
    const ConfigSensorRow row = ConfigSensorRowOf(form, slot);
    row.serial->setText(SerialText(V5_SensorOfSlot(holder)));
    // TOX3's expiry is copied from the holder's row, so the holder's row must be filled first;
    // FillChannels fills TOX1 and TOX2 before TOX3.
    row.expiry->setText(slot == TOX3 ? ConfigSensorRowOf(form, holder).expiry->text() : ExpiryText(sensor, slot));
    row.name->setText(name);
    const auto s = std::size_t(slot);
    form.Display_Init_Sensor_Due_Date(*row.dueDate, V5ServiceDueDay[s], V5ServiceDueMonth[s], V5ServiceDueYear[s],
                                      *row.dueEnabled, V5ServiceDueEnabled[s]);
    // The caption uses the place's own serial, unlike the row serial above, which comes from the
    // holder.
    form.DisplayCalHistoryCaption(*row.historyFrame, name, SerialText(sensor));
    form.DisplayCalHistory(*row.historyGrid, HistoryEntries(sensor, CalibrationKind::Zero),
                           slot == O2 ? QStringList() : HistoryEntries(sensor, CalibrationKind::Span));
}

void SetChannelNames() {
    QString* names[] = {&GasNameO2, &GasNameLEL, &GasNameTOX1, &GasNameTOX2, &GasNameTOX3};
    for (int slot = O2; slot <= TOX3; ++slot) {
        // ConfigGasNames keeps the raw stored name so KeepUneditedTexts can tell an edit; the
        // display names are the trimmed text up to the first NUL.
        const QString stored = QString::fromLatin1(V5_SensorOfSlot(slot).SensorName);
        ConfigGasNames[std::size_t(slot)] = stored;
        if (slot != LEL) *names[slot] = DecodeSensorNameUpToNul(stored).trimmed();
    }
    // LEL's display name is always UIText(360) here; FillLEL may replace it with "CH4".
    GasNameLEL = UIText(360);
}

void FillO2(frmVexaConfig& form) {
    const V5SensorData& o2 = V5O2Sensor;
    SetDisplay(O2, 10, "0.0", 0.1, 1, " %");
    const double step = DisplayOf(O2).Increment;
    // Ceiling runs from one step above the low alarm up to 60. For example, a low of raw 195 gives
    // a minimum of 19.6.
    FillSpinner(form.Sspn_O2_Ceiling_Alarm, O2, Level(O2, o2.CeilingAlarm), 60.0,
                AsShown(Level(O2, o2.LowAlarm) + step, "0.0"));
    // The low alarm runs from 0 to just below the high alarm.
    FillSpinner(form.Sspn_O2_Low_Alarm, O2, Level(O2, o2.LowAlarm),
                AsShown(Level(O2, o2.CeilingAlarm) - step, "0.0"), 0.0);
    FillSensorRow(form, O2, GasNameO2);
    form.fra_CalFactors->hide();
}

void FillLEL(frmVexaConfig& form) {
    const V5SensorData& lel = V5LELSensor;
    // The combustible display frame is shown only from firmware 1.45.
    form.fra_Combustible_Sensor_Display->setVisible(FirmwareFrom(145));
    const bool ch4 = CH4Shown();
    // CH4 shows one decimal in steps of 0.1; LEL shows whole percents.
    if (ch4) SetDisplay(LEL, 10, "0.0", 0.1, 1, " %");
    else SetDisplay(LEL, 10, "0", 1, 0, " %");
    form.opt_CH4_Enabled->setChecked(ch4);
    form.opt_LEL_Enabled->setChecked(!ch4);
    GasNameLEL = ch4 ? QStringLiteral("CH4") : UIText(360);
    form.txt_Sensor_name_LEL->setText(GasNameLEL);
    const QString& format = DisplayOf(LEL).Format;
    if (ch4)
        FillSpinner(form.Sspn_LEL_Ceiling_Alarm, LEL, Level(LEL, lel.CeilingAlarm, true), AsShown(1, format),
                    AsShown(0, format));
    else
        FillSpinner(form.Sspn_LEL_Ceiling_Alarm, LEL, Level(LEL, lel.CeilingAlarm), 20.0, 0);
    const QString name = ch4 ? GasNameLEL : UIText(360);
    // Label word order differs between English and other languages.
    if (English()) {
        form.lbl_LEL_Ceiling_Alarm->setText(ch4 ? name + " " + UIText(568) : UIText(358));
        form.lbl_LEL_Autocal->setText(name + " " + UIText(351));
    } else {
        form.lbl_LEL_Ceiling_Alarm->setText(name + " " + UIText(151));
        form.lbl_LEL_Autocal->setText(UIText(351) + " " + name);
    }
    form.fra_CalFactors->show();
    const auto& w = lel.Words208;
    // Calibration level and limits come from Words208; they are divided by 20 for CH4 like the
    // ceiling.
    FillSpinner(form.Sspn_LEL_Autocal, LEL, Level(LEL, w[V5SensorData::CalGas], ch4),
                AsShown(Level(LEL, w[V5SensorData::CalGasMax], ch4), format),
                AsShown(Level(LEL, w[V5SensorData::CalGasMin], ch4), format));
    FillSensorRow(form, LEL, GasNameLEL);
}

// The CO+/H2S+ and Cl2/ClO2 choice of a dual-gas sensor, by its exact name.
void ShowGasChoice(const ConfigToxControls& c, const QString& name, const V5SensorData& sensor, bool twoDecimals) {
    // True when the two-gas radio frame should be visible.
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
        frameShown = true;
    } else if (name == QLatin1String("Cl2") || name == QLatin1String("ClO2")) {
        choose("Cl2", "ClO2", name == QLatin1String("ClO2"));
        // For ClO2 with two decimals the choice is hidden; Cl2 always shows it.
        frameShown = name == QLatin1String("Cl2") || !twoDecimals;
        c.gas1->setVisible(frameShown);
        c.gas2->setVisible(frameShown);
    }
    // Type codes 26 and 36 hide the frame whatever the name.
    if (sensor.SensorTypeCode == 26 || sensor.SensorTypeCode == 36) frameShown = false;
    c.plusFrame->setVisible(frameShown);
}

void SetToxDisplay(int slot, const QString& name) {
    // Later calls override earlier ones. A CO or H2S name, including CO+ and H2S+, ends at whole
    // ppm even when the two-decimal bit is set. TOX3 never takes two decimals here.
    SetDisplay(slot, 10, "0.0", 0.1, 1, " ppm");
    if (slot != TOX3 && ShowsTwoDecimals(slot)) SetDisplay(slot, 100, "0.00", 0.01, 2, " ppm");
    if (name.contains(QLatin1String("CO")) || name.contains(QLatin1String("H2S")))
        SetDisplay(slot, 10, "0", 1, 0, " ppm");
}

void FillTox(frmVexaConfig& form, int slot) {
    const V5SensorData& tox = V5_SensorOfSlot(slot);
    // The name as the instrument keeps it, blanks included.
    const QString name = DecodeSensorNameUpToNul(QString::fromLatin1(tox.SensorName));
    SetToxDisplay(slot, name);
    const ConfigToxControls c = ConfigToxControlsOf(form, slot);
    // Ceiling, STEL and TWA all run from 0 to 1000 in the place's display unit.
    FillSpinner(c.ceiling, slot, Level(slot, tox.CeilingAlarm), 1000.0, 0);
    FillSpinner(c.stel, slot, Level(slot, tox.STELAlarm), 1000.0, 0);
    FillSpinner(c.twa, slot, Level(slot, tox.TWAAlarm), 1000.0, 0);

    const QString caption = "Enable for " + name;
    c.decimalPoint->setText(caption);
    // A raw ceiling below 22, for example 21 giving 2.1, counts as small, unless the name contains
    // "CO".
    const bool small = tox.CeilingAlarm / 10.0 < 2.2 && !caption.contains(QLatin1String("CO"));
    const bool twoDecimals = ShowsTwoDecimals(slot);
    if (small || (slot == TOX3 && twoDecimals)) c.decimalPoint->setEnabled(true);
    else if (caption.contains(QLatin1String("CO"))) c.decimalPoint->setEnabled(false);
    // Runs after the enable choice above and overrides it: TOX1 and TOX2 with two decimals always
    // disable the decimal-point box.
    if (slot != TOX3 && twoDecimals) c.decimalPoint->setEnabled(false);
    const V5FlagArray& flags = V5Unit.SensorFlags;
    if (slot == TOX1) form.DisplayTOX1DecPTSetting(V5_IsTOX1DecimalPoint(flags));
    if (slot == TOX2) form.DisplayTOX2DecPTSetting(V5_IsTOX2DecimalPoint(flags));
    if (slot == TOX3) form.DisplayTOX3DecPTSetting(V5_IsTOX3DecimalPoint(flags));

    form.fra_CalFactors->show();
    // English appends the label text after the trimmed name; other languages put it before.
    c.autocalLabel->setText(English() ? name.trimmed() + UIText(351) : UIText(351) + name.trimmed());
    const auto& w = tox.Words208;
    const QString& format = DisplayOf(slot).Format;
    FillSpinner(c.autocal, slot, Level(slot, w[V5SensorData::CalGas]),
                AsShown(Level(slot, w[V5SensorData::CalGasMax]), format),
                AsShown(Level(slot, w[V5SensorData::CalGasMin]), format), QStringLiteral(" ppm"));
    // Only places with a plus frame get the gas choice.
    if (c.plusFrame) ShowGasChoice(c, name, tox, twoDecimals);
    const QString* shown[] = {&GasNameTOX1, &GasNameTOX2, &GasNameTOX3};
    // Indexes by slot - TOX1, so this handles TOX1 to TOX3 only.
    FillSensorRow(form, slot, *shown[slot - TOX1]);
}

void Move(QWidget* control, int leftTwips, int topTwips) {
    // A negative coordinate keeps the control's current position on that axis. Positions are in
    // twips at 15 per pixel, so 5400 becomes 360 px.
    control->move(leftTwips < 0 ? control->x() : leftTwips / TwipsPerPixel,
                  topTwips < 0 ? control->y() : topTwips / TwipsPerPixel);
}

// A dual sensor in the TOX1 place: its rows move up beside TOX1, TOX2's down.
void LayOutDualSensor(frmVexaConfig& f) {
    // Only a dual sensor held in TOX1 changes the layout; a TOX2 holder keeps the default
    // positions.
    if (!V5TOX3Present || V5TOX3Slot != 1) return;
    // TOX2's controls move only when TOX2 is installed; TOX3's always move.
    if (V5_IsTOX2Installed(V5Unit.SensorFlags)) {
        Move(f.fra_TOX2Alarms, 5400, -1);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 f.txt_Sensor_name_TOX2, f.txt_TOX2_Serial_Num, f.txt_TOX2_Sensor_Exp_Date, f.txt_TOX2_SS_Date})
            Move(w, -1, 2760);
        Move(f.chk_TOX2_SS_Due_Date_Enabled, -1, 2820);
        Move(f.lbl_TOX2_Autocal, -1, 2360);
        Move(f.Sspn_TOX2_Autocal, -1, 2600);
        Move(f.fra_TOX2_Plus, -1, 2710);
    }
    Move(f.fra_TOX3Alarms, 3660, -1);
    for (QWidget* w : std::initializer_list<QWidget*>{f.txt_Sensor_name_TOX3, f.txt_TOX3_Serial_Num,
                                                      f.txt_TOX3_Sensor_Exp_Date, f.txt_TOX3_SS_Date})
        Move(w, -1, 2280);
    Move(f.chk_TOX3_SS_Due_Date_Enabled, -1, 2380);
    Move(f.lbl_TOX3_Autocal, -1, 1680);
    Move(f.Sspn_TOX3_Autocal, -1, 1920);
}

void FillChannels(frmVexaConfig& form) {
    V5_IsSlotInstalled(O2) ? FillO2(form) : form.DisableO2SensorDisplay();
    V5_IsSlotInstalled(LEL) ? FillLEL(form) : form.DisableLELSensorDisplay(V5_IsSlotInstalled(O2));
    // The HC display is disabled for every Vexa 5.
    form.DisableHCSensorDisplay();
    V5_IsSlotInstalled(TOX1) ? FillTox(form, TOX1) : form.DisableTOX1SensorDisplay();
    V5_IsSlotInstalled(TOX2) ? FillTox(form, TOX2) : form.DisableTOX2SensorDisplay();
    V5_IsSlotInstalled(TOX3) ? FillTox(form, TOX3) : form.DisableTOX3SensorDisplay();
    // Runs last, after every place's controls are filled and shown.
    LayOutDualSensor(form);
}

// The clock as the dialog shows it: a two-digit year by its pivot (90 and
// up the 1900s), years since 1900 above 99; an impossible month or day is
// shown as January or the 1st (month 13 as "N/A").
void FillClock(frmVexaConfig& form) {
    DockedDialogClock& c = V5InstrumentClock;
    form.DisplayTIMESetting(c.Hour, c.Minute, c.Second, c.AmPmIndex);
    // Rewrites the global clock year in place to four digits (24 becomes 2024, 95 becomes 1995);
    // ReadBack subtracts 1900 after an Upload.
    c.Year = qint16(c.Year < 90 ? 2000 + c.Year : 1900 + c.Year);
    // Month 13 passes unchanged; only values outside 1..13 become 1.
    if (c.Month > 13 || c.Month < 1) c.Month = 1;
    if (c.Day > 31 || c.Day < 1) c.Day = 1;
    form.DisplayDATESetting(c.Day, c.Month, c.Year);
}

void FillCalReminder(frmVexaConfig& form) {
    // Shown only from firmware 1.50 with the real-time clock bit set.
    const bool shown = FirmwareFrom(150) && RealTimeClock();
    form.fra_Cal_Reminder_Interval->setVisible(shown);
    if (!shown) return;
    // The limit is 180 days from firmware 3.18, otherwise 30.
    CalReminderIntervalMax = FirmwareFrom(318) ? 180 : 30;
    // An interval above what the firmware takes is lowered to its limit.
    if (CalReminderDays > CalReminderIntervalMax) {
        CalReminderDays = CalReminderIntervalMax;
        // The lowered value is also written to the record, so it goes back even if the user does
        // not touch it.
        V5Unit.CalReminderDays = quint8(CalReminderDays);
    }
    form.ShowCalReminderInterval(CalReminderDays);
    form.ShowLastFullCalibration(TimestampToDate(V5Unit.LastFullCalStamp, true, 90, V5RefDate));
}

void FillUnit(frmVexaConfig& form) {
    form.DisplayOTPVersion(OTPVersion);
    form.DisplayFirmwareVersion(FirmwareVersion, QString());
    const bool newer = FirmwareFrom(150);
    if (newer) {
        // From firmware 1.50 the serial passes through ValidateSerialNumber and the title shows
        // it.
        V5Unit.SerialNumber = quint32(ValidateSerialNumber(Model, qint32(V5Unit.SerialNumber)));
        form.setWindowTitle(ModelName + UIText(354) + " (Serial #: " + FormatSerialNumber(V5Unit.SerialNumber) + ")");
    }
    // These controls start hidden; the lockout box is shown again below from firmware 3.05.
    for (QWidget* w : std::initializer_list<QWidget*>{form.chk_Cal_Due_Lockout_Enabled, form.lbl_LEL_Warning_Alarm,
                                                      form.Sspn_LEL_Warning_Alarm, form.lbl_TOX1_Warning_Alarm,
                                                      form.Sspn_TOX1_Warning_Alarm, form.lbl_TOX2_Warning_Alarm,
                                                      form.Sspn_TOX2_Warning_Alarm})
        w->hide();
    form.txt_Serial_Number->setText(" " + QString::number(V5Unit.Word0));
    LimitTyping(*form.txt_Serial_Number, 6);
    // Index 0 of each list is skipped; names run from index 1.
    FillUserList(form.UserList(), Model, V5UserCount, V5NameLength, std::span(V5Lists.Users).subspan(1));
    FillLocationList(form.LocationList(), Model, V5LocationCount, V5NameLength,
                     std::span(V5Lists.Locations).subspan(1));
    // Channels are filled after the lists and before the clock.
    FillChannels(form);
    form.DisplaySamplingInterval(V5Unit.SamplingInterval, 0);
    form.DisplaySercurityBeepInterval(V5Unit.SecurityBeepInterval, 0);
    FillClock(form);
    form.DisplayAlarmLatchSetting(V5_IsAlarmLatchOn(V5Unit.SensorFlags));
    form.DisplayOKModeAlarmLatchSetting(V5_IsOKModeAlarmLatchOn(V5Unit.SensorFlags));
    form.txt_Real_Serial_Number->setText(FormatSerialNumber(V5Unit.SerialNumber));
    if (newer) {
        form.ShowTimeDateControls(RealTimeClock());
        // Datalogger controls show from firmware 3.10 or with the real-time clock.
        form.ShowDataloggerControls(FirmwareFrom(310) || RealTimeClock());
        form.DisplayRealSerialNum(qint32(V5Unit.SerialNumber));
    }
    FillCalReminder(form);
    if (FirmwareFrom(305)) {
        form.chk_Cal_Due_Lockout_Enabled->show();
        form.DisplayCALDUELOCKOUTSetting(GetCalDueLockoutOption(Model, V5Unit.OptionBytes, 0));
    }
    form.opt_Oper_Mode_Peak_Basic->setVisible(newer);
    const V5FlagArray& flags = V5Unit.SensorFlags;
    // The first mode whose flag is set wins; with none set, Peak/Basic is checked.
    if (V5_IsOKMode(flags)) form.opt_Oper_Mode_OK->setChecked(true);
    else if (V5_IsBasicMode(flags)) form.opt_Oper_Mode_Basic->setChecked(true);
    else if (V5_IsTechMode(flags)) form.opt_Oper_Mode_Tech->setChecked(true);
    else form.opt_Oper_Mode_Peak_Basic->setChecked(true);
}

void Fill(frmVexaConfig& form) {
    // Must be set before FillUnit, because FillCalReminder may lower it.
    CalReminderDays = V5Unit.CalReminderDays;
    FillUnit(form);
    Shown& shown = ShownAfterFill;
    // Taken after FillUnit, so the snapshot holds the clock with a four-digit year and any lowered
    // reminder.
    shown.clock = V5InstrumentClock;
    shown.dueEnabled = V5ServiceDueEnabled;
    shown.dueDay = V5ServiceDueDay;
    shown.dueMonth = V5ServiceDueMonth;
    shown.dueYear = V5ServiceDueYear;
    shown.calReminder = CalReminderDays;
    shown.gasNames = ConfigGasNames;
    shown.lists = V5Lists;
    // The lists are read back from the form, so the snapshot holds them as the form normalised
    // them, matching what Upload will read.
    CopyUserListFromConfigForm(form.UserList(), Model, V5UserCount, std::span(shown.lists.Users).subspan(1));
    CopyLocationListFromConfigForm(form.LocationList(), Model, V5LocationCount,
                                   std::span(shown.lists.Locations).subspan(1));
}

// The dates and the clock the user changed; the others as read.
void PackServiceDueDates() {
    const Shown& shown = ShownAfterFill;
    // Only installed places are packed, through each sensor's service-due stamp.
    PackEditedServiceDueDates(V5_InstalledSlots(),
                              {V5ServiceDueEnabled, V5ServiceDueDay, V5ServiceDueMonth, V5ServiceDueYear},
                              {shown.dueEnabled, shown.dueDay, shown.dueMonth, shown.dueYear},
                              [](int slot) -> PackedTimestamp& { return V5_SensorOfSlot(slot).ServiceDueStamp; });
}

void PackClock() { PackEditedDialogClock(V5InstrumentClock, ShownAfterFill.clock, V5Unit.Clock); }

// Names and lists the dialog did not change go back as they were read.
void KeepUneditedTexts() {
    const Shown& shown = ShownAfterFill;
    for (int slot = O2; slot <= TOX3; ++slot) {
        const auto s = std::size_t(slot);
        // An edited name is cut to its first 5 Latin-1 bytes.
        if (ConfigGasNames[s] != shown.gasNames[s])
            V5_SensorOfSlot(slot).SensorName = ConfigGasNames[s].toLatin1().left(5);
    }
    const V5NameLists& read = V5ConfigImagesRead.Lists;
    for (int i = 1; i <= V5UserCount; ++i)
        if (V5Lists.Users[i] == shown.lists.Users[i]) V5Lists.Users[i] = read.Users[i];
    for (int i = 1; i <= V5LocationCount; ++i)
        if (V5Lists.Locations[i] == shown.lists.Locations[i]) V5Lists.Locations[i] = read.Locations[i];
    // Only an edited interval is written, clamped to 0..255 to fit the byte.
    if (CalReminderDays != shown.calReminder) V5Unit.CalReminderDays = quint8(std::clamp(CalReminderDays, 0, 255));
}

void ReadBack(int result) {
    // Any result other than Upload leaves every record as it is.
    if (result != ConfigResult::Upload) return;
    PackServiceDueDates();
    PackClock();
    KeepUneditedTexts();
    // Runs after PackClock, which compares against a snapshot holding the same four-digit year.
    // The subtraction returns to years since 1900: 2024 becomes 124.
    V5InstrumentClock.Year = qint16(V5InstrumentClock.Year - 1900);
}

ConfigSensor ViewOf(int slot) {
    V5SensorData& s = V5_SensorOfSlot(slot);
    V5DisplayFields& d = DisplayOf(slot);
    ConfigSensor view;
    // Fields the place lacks stay unset in the view: low alarm only for O2, STEL and TWA only for
    // TOX places, and calibration levels for every place but O2.
    if (slot == O2) view.LowAlarm = &s.LowAlarm;
    view.CeilingAlarm = &s.CeilingAlarm;
    if (slot >= TOX1) {
        view.StelAlarm = &s.STELAlarm;
        view.TwaAlarm = &s.TWAAlarm;
    }
    if (slot != O2) {
        view.AutoCalLevel = &s.Words208[V5SensorData::CalGas];
        view.AutoCalMin = &s.Words208[V5SensorData::CalGasMin];
        view.AutoCalMax = &s.Words208[V5SensorData::CalGasMax];
    }
    view.DisplayResolution = &d.Resolution;
    view.DisplayFormat = &d.Format;
    view.DisplayIncrement = &d.Increment;
    view.DisplayDecimals = &d.Decimals;
    view.DisplayUnit = &d.Unit;
    view.SensorInfo = &s.SensorOptions;
    // Points at the editable name copy, not the record, so KeepUneditedTexts decides what reaches
    // SensorName.
    view.GasName = &ConfigGasNames[std::size_t(slot)];
    view.DefaultLow = slot == O2 ? &s.DefaultLow : nullptr;
    view.DefaultCeiling = &s.DefaultCeiling;
    if (slot >= TOX1) {
        view.DefaultStel = &s.DefaultSTEL;
        view.DefaultTwa = &s.DefaultTWA;
        // The Plus defaults live in Words208 for TOX places.
        view.OtherDefaultCeiling = &s.Words208[V5SensorData::PlusDefaultCeiling];
        view.OtherDefaultStel = &s.Words208[V5SensorData::PlusDefaultSTEL];
        view.OtherDefaultTwa = &s.Words208[V5SensorData::PlusDefaultTWA];
    }
    return view;
}

}  // namespace

ConfigFamily V5_ConfigFamily() {
    ConfigFamily family;
    family.NameChannels = SetChannelNames;
    family.Fill = Fill;
    family.ReadBack = ReadBack;
    // The serial is read and written through V5Unit each time it is needed, not copied.
    family.SerialNumber = [] { return FormatSerialNumber(V5Unit.SerialNumber); };
    family.StoreSerialNumber = [](qint64 serial) { V5Unit.SerialNumber = quint32(serial); };
    family.OptionBytes = V5Unit.SensorFlags;
    family.IsCH4Enabled = CH4Shown;
    // The views hold pointers into the global records and display fields, so they stay valid only
    // while those globals are not replaced.
    for (int slot = O2; slot <= TOX3; ++slot) family.Sensors[std::size_t(slot)] = ViewOf(slot);
    family.UnitID = &V5Unit.Word0;
    family.DataloggerInterval = &V5Unit.SamplingInterval;
    family.SecurityBeepInterval = &V5Unit.SecurityBeepInterval;
    family.LockoutBytes = V5Unit.OptionBytes;
    family.SensorInstalled = V5_IsSlotInstalled;
    family.SensorSerialText = [](int slot) { return SerialText(V5_SensorOfSlot(slot)); };
    family.SensorWarrantyText = [](int slot) { return ExpiryText(V5_SensorOfSlot(slot), slot); };
    family.CalReminderInterval = &CalReminderDays;
    DockedDialogClock& clock = V5InstrumentClock;
    // Binds the dialog to the global clock fields that FillClock and ReadBack convert.
    family.Clock = {&clock.Hour, &clock.Minute, &clock.Second, &clock.Day, &clock.Month, &clock.Year, &clock.AmPmIndex};
    family.ServiceDueEnabled = V5ServiceDueEnabled;
    family.ServiceDueDay = V5ServiceDueDay;
    family.ServiceDueMonth = V5ServiceDueMonth;
    family.ServiceDueYear = V5ServiceDueYear;
    family.ShowCalibrationDate = [](int slot, int kind, int entry) {
        if (kind == CalibrationKind::Zero) V5_ShowZeroCalDate(V5_SensorOfSlot(slot), entry);
        else V5_ShowSpanCalDate(V5_SensorOfSlot(slot), entry);
    };
    family.ExportCalibrationHistory = V5_ExportCalibrationHistory;
    // Both spans skip index 0, like the fills.
    family.UserNames = std::span(V5Lists.Users).subspan(1);
    family.LocationNames = std::span(V5Lists.Locations).subspan(1);
    return family;
}

int V5_LoadConfigurationForm() { return LoadConfigurationForm(); }

}  // namespace fenlor
