// The Vexa Ultra side of the configuration dialog: which controls the model
// shows, their limits and values from the records, and what an Upload packs
// back. The fill changes no record value but the one correction it names
// (the methane bit of a firmware below 1.82): a value outside a spinner's
// limits is shown as it is and kept, only what the user edited goes back new,
// and a dialog closed without Upload leaves every record as it was.
#include "families/vexaultra_kiroultra/VexaUltra_ConfigForm.h"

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
#include "families/vexaultra_kiroultra/VexaUltra_CalHistory.h"
#include "families/vexaultra_kiroultra/VexaUltra_Config.h"
#include "families/vexaultra_kiroultra/VexaUltra_Link.h"
#include "link/DockedClock.h"
#include "link/Instrument_IO_Codec.h"
#include "link/Instrument_IO_Config.h"
#include "platform/AnsiText.h"
#include "platform/Format.h"
#include "platform/MSFlexGrid.h"
#include "platform/NumericSpinner.h"
#include "platform/TypingRules.h"

namespace fenlor {

namespace {

using namespace ConfigSlot;

// Extra divisor for a methane reading: Level divides the raw value by the slot's resolution and
// then by 20, so raw 100 at resolution 10 gives 0.5 instead of 10.
constexpr double CH4Divisor = 20;
// The bit of SensorFlags[2] that FillLEL clears when the firmware is below 182.
constexpr quint8 CH4Bit = 0x20;

// The decoded version is in hundredths: FillUnit shows 182 as 1.82, and shows a decode of 0 as
// "Firmware: <1.82".
int Firmware() { return VU_DecodeFirmwareVersion(quint32(VUUnit.FirmwareWord)); }

// Case-insensitive match of the language setting; it only chooses the word order of the LEL
// labels.
bool English() { return Language.toUpper() == QLatin1String("ENGLISH"); }

// Methane is shown only from firmware 182 on and with the flag set; the same test serves the
// dialog as IsCH4Enabled.
bool CH4Shown() { return Firmware() >= 182 && VU_IsCH4Enabled(VUUnit.SensorFlags); }

// The names the dialog edits in place of the records' bytes.
std::array<QString, VUSensorPlaces> ConfigGasNames;
// The last entry of each list is the one family.CurrentUser or family.CurrentLocation points to;
// PackNames writes back only entries that differ from ShownAfterFill.
std::array<QString, VUUserCount> DialogUsers;
std::array<QString, VULocationCount> DialogLocations;

// The records before the dialog opened, and what it showed once filled, to
// tell the user's edits from what was read.
struct Before {
    VUUnitData unit;
    std::array<VUSensorData, VUSensorPlaces> sensors;
    VUNameLists lists;
};
// Restored by RestoreRecords when the dialog closes without Upload.
Before BeforeDialog;

struct Shown {
    // The clock after FillClock has made the year four-digit and fixed the month, so those
    // conversions alone never count as an edit.
    DockedDialogClock clock;
    // Service-due arrays as filled; PackServiceDueDates writes back only the values that differ
    // from these.
    std::array<qint16, VUSensorPlaces> dueEnabled{}, dueDay{}, dueMonth{}, dueYear{};
    // Names as the dialog hands them back unedited, not as read, so that the dialog's own handling
    // of them is not taken for an edit.
    std::array<QString, VUUserCount> users;
    std::array<QString, VULocationCount> locations;
    std::array<QString, VUSensorPlaces> gasNames;
};
Shown ShownAfterFill;

// A reference into the shared display table, so SetDisplay changes what ViewOf's pointers and
// FillSpinner read.
VUDisplayFields& DisplayOf(int slot) { return VUSensorDisplay[std::size_t(slot)]; }

// Replaces the slot's whole display entry; each call puts 10 in its first field, then the format,
// step, decimals and unit given.
void SetDisplay(int slot, const QString& format, double step, qint16 decimals, const QString& unit) {
    DisplayOf(slot) = {10, format, step, decimals, unit};
}

// Rounds through the display format so a limit equals a shown value: 20.9 - 0.1 gives
// 20.799999..., which "0.0" turns into 20.8.
double AsShown(double value, const QString& format) { return Format(value, format).toDouble(); }

// Raw value over the slot's resolution, and over 20 more for methane: raw 209 at resolution 10 is
// 20.9.
double Level(int slot, qint32 raw, bool asCH4 = false) {
    return raw / double(DisplayOf(slot).Resolution) / (asCH4 ? CH4Divisor : 1);
}

// Takes unit, decimals and increment from the slot's display entry, so SetDisplay for that slot
// must run first; the limits come as maximum, then minimum.
void FillSpinner(NumericSpinner* spinner, int slot, double value, double max, double min) {
    const VUDisplayFields& d = DisplayOf(slot);
    FillLevelSpinner(spinner, {d.Unit, d.Decimals, d.Increment}, value, max, min);
}

QString SerialText(const VUSensorData& sensor) { return CleanInstrumentText(QString::fromLatin1(sensor.SensorSerial)); }
QString ExpiryText(const VUSensorData& sensor, int slot) { return FormatSensorMonthYear(sensor.ExpiryMonthYear, slot); }

QStringList HistoryEntries(const VUSensorData& sensor, int kind) {
    QStringList entries;
    for (int n = 1; n <= 8; ++n) entries << VU_CalHistoryEntryText(sensor, kind, n);
    return entries;
}

void FillSensorRow(frmVexaConfig& form, int slot, const QString& name) {
    const VUSensorData& sensor = VU_SensorOfSlot(slot);
    const ConfigSensorRow row = ConfigSensorRowOf(form, slot);
    row.serial->setText(SerialText(sensor));
    row.expiry->setText(ExpiryText(sensor, slot));
    row.name->setText(name);
    const auto s = std::size_t(slot);
    // The due date comes from the shared due arrays at this slot's index, the same arrays
    // ShownAfterFill copies once the fill ends.
    form.Display_Init_Sensor_Due_Date(*row.dueDate, VUServiceDueDay[s], VUServiceDueMonth[s], VUServiceDueYear[s],
                                      *row.dueEnabled, VUServiceDueEnabled[s]);
    form.DisplayCalHistoryCaption(*row.historyFrame, name, SerialText(sensor));
    // O2 gets only its zero history; every other slot gets both zero and span.
    form.DisplayCalHistory(*row.historyGrid, HistoryEntries(sensor, CalibrationKind::Zero),
                           slot == O2 ? QStringList() : HistoryEntries(sensor, CalibrationKind::Span));
}

// Runs apart from Fill; ConfigGasNames takes each slot's stored name as read, and PackTexts later
// compares those values with what was shown.
void SetChannelNames() {
    QString* names[] = {&GasNameO2, &GasNameLEL, &GasNameTOX1, &GasNameTOX2};
    for (int slot = O2; slot <= TOX2; ++slot) {
        const QString stored = QString::fromLatin1(VU_SensorOfSlot(slot).SensorName);
        ConfigGasNames[std::size_t(slot)] = stored;
        // LEL is skipped here because its display name is set just below, whatever is stored.
        if (slot != LEL) *names[slot] = DecodeSensorNameUpToNul(stored).trimmed();
    }
    GasNameLEL = UIText(360);
    // A fitted TOX2 sensor goes by its name as far as it is printable.
    if (VU_IsSlotInstalled(TOX2)) GasNameTOX2 = PrintablePrefix(QString::fromLatin1(VUTOX2Sensor.SensorName));
}

void FillO2(frmVexaConfig& form) {
    const VUSensorData& o2 = VUO2Sensor;
    SetDisplay(O2, "0.0", 0.1, 1, " %");
    const double step = DisplayOf(O2).Increment;
    // The ceiling runs from one step above the low alarm up to 60: with raw 235 and 195 at
    // resolution 10, the ceiling shows 23.5 within 19.6 to 60, and the low alarm 19.5 within 0 to
    // 23.4.
    FillSpinner(form.Sspn_O2_Ceiling_Alarm, O2, Level(O2, o2.CeilingAlarm), 60.0,
                AsShown(Level(O2, o2.LowAlarm) + step, "0.0"));
    // The low alarm runs from 0 to just below the high alarm.
    FillSpinner(form.Sspn_O2_Low_Alarm, O2, Level(O2, o2.LowAlarm), AsShown(Level(O2, o2.CeilingAlarm) - step, "0.0"),
                0.0);
    FillSensorRow(form, O2, GasNameO2);
}

void FillLELLabels(frmVexaConfig& form, bool ch4) {
    // English puts the gas name first in both labels; other languages put it after the ceiling
    // word and before the autocal word, and only the English LEL ceiling uses text 358 with no
    // name.
    const QString name = ch4 ? QStringLiteral("CH4") : UIText(360);
    if (English()) {
        form.lbl_LEL_Ceiling_Alarm->setText(ch4 ? name + " " + UIText(568) : UIText(358));
        form.lbl_LEL_Autocal->setText(name + " " + UIText(351));
    } else {
        form.lbl_LEL_Ceiling_Alarm->setText(name + " " + UIText(151));
        form.lbl_LEL_Autocal->setText(UIText(351) + " " + name);
    }
}

void FillLEL(frmVexaConfig& form) {
    const VUSensorData& lel = VULELSensor;
    form.fra_CalFactors->show();
    const bool methaneFirmware = Firmware() >= 182;
    form.fra_Combustible_Sensor_Display->setVisible(methaneFirmware);
    // The methane bit is cleared in the live unit record, so CH4Shown is false next; BeforeDialog
    // still holds the bit, so a close without Upload restores it.
    if (!methaneFirmware) VUUnit.SensorFlags[2] &= quint8(~CH4Bit);
    const bool ch4 = CH4Shown();
    // Methane shows one decimal, LEL whole percent.
    if (ch4) SetDisplay(LEL, "0.0", 0.1, 1, " %");
    else SetDisplay(LEL, "0", 1, 0, " %");
    form.opt_CH4_Enabled->setChecked(ch4);
    form.opt_LEL_Enabled->setChecked(!ch4);
    form.txt_Sensor_name_LEL->setText(ch4 ? QStringLiteral("CH4") : UIText(360));
    const QString& format = DisplayOf(LEL).Format;
    const double resolution = DisplayOf(LEL).Resolution;
    // The methane ceiling runs from 0 to 1, and the autocal level from 0.5 to 50 over the
    // resolution, with 5.0 at its top for resolution 10.
    if (ch4) {
        FillSpinner(form.Sspn_LEL_Ceiling_Alarm, LEL, Level(LEL, lel.CeilingAlarm, true), AsShown(1, format),
                    AsShown(0, format));
        FillSpinner(form.Sspn_LEL_Autocal, LEL, Level(LEL, lel.AutoCalGasLevel, true),
                    AsShown(50 / resolution, format), AsShown(0.5 / resolution, format));
    } else {
        // LEL ceiling from 0 to 20 percent; autocal from 10 to 1000 over the resolution, that is 1
        // to 100 at resolution 10.
        FillSpinner(form.Sspn_LEL_Ceiling_Alarm, LEL, Level(LEL, lel.CeilingAlarm), 20.0, 0);
        FillSpinner(form.Sspn_LEL_Autocal, LEL, Level(LEL, lel.AutoCalGasLevel), AsShown(1000 / resolution, format),
                    AsShown(10 / resolution, format));
    }
    FillLELLabels(form, ch4);
    FillSensorRow(form, LEL, ch4 ? QStringLiteral("CH4") : UIText(360));
}

// The CO+/H2S+ and Cl2/ClO2 choice of a dual-gas sensor, by its exact name;
// the TOX2 place offers only CO+/H2S+.
void ShowGasChoice(const ConfigToxControls& c, const QString& name, int slot) {
    // Sets both captions, checks the one matching the current name and reveals the choice.
    const auto choose = [&c](const char* first, const char* second, bool secondInUse) {
        c.gas1->setText(QString::fromLatin1(first));
        c.gas2->setText(QString::fromLatin1(second));
        (secondInUse ? c.gas2 : c.gas1)->setChecked(true);
        c.plusFrame->show();
    };
    // Hidden first, so a name that matches neither pair, such as Cl2 in the TOX2 place, leaves the
    // choice hidden.
    c.plusFrame->hide();
    if (name == QLatin1String("CO+") || name == QLatin1String("H2S+"))
        choose("CO+", "H2S+", name == QLatin1String("H2S+"));
    else if (slot == TOX1 && (name == QLatin1String("Cl2") || name == QLatin1String("ClO2")))
        choose("Cl2", "ClO2", name == QLatin1String("ClO2"));
}

// The decimal-point box ends enabled only when it was and no level is below
// 2.2 ppm, and never for a CO sensor.
void SetDecimalPointBox(QCheckBox* box, const VUSensorData& tox) {
    const QString caption = box->text();
    const bool co = caption.contains(QLatin1String("CO"));
    // Levels here are raw values over a fixed 10, not over the slot's display resolution: a raw
    // ceiling of 21 counts as 2.1.
    if (tox.CeilingAlarm / 10.0 < 2.2 && !co) box->setEnabled(true);
    else if (co) box->setEnabled(false);
    // This test runs last and wins: any of the three levels below 2.2 disables the box, whatever
    // the lines above set.
    if (tox.CeilingAlarm / 10.0 < 2.2 || tox.STELAlarm / 10.0 < 2.2 || tox.TWAAlarm / 10.0 < 2.2)
        box->setEnabled(false);
}

void FillTox(frmVexaConfig& form, int slot) {
    const VUSensorData& tox = VU_SensorOfSlot(slot);
    const QString name = slot == TOX1 ? GasNameTOX1 : GasNameTOX2;
    // One decimal ppm by default; any name containing CO or H2S, and so also CO+ and H2S+,
    // switches to whole ppm.
    SetDisplay(slot, "0.0", 0.1, 1, " ppm");
    if (name.contains(QLatin1String("CO")) || name.contains(QLatin1String("H2S"))) SetDisplay(slot, "0", 1, 0, " ppm");
    const ConfigToxControls c = ConfigToxControlsOf(form, slot);
    FillSpinner(c.ceiling, slot, Level(slot, tox.CeilingAlarm), 1000.0, 0);
    FillSpinner(c.stel, slot, Level(slot, tox.STELAlarm), 1000.0, 0);
    FillSpinner(c.twa, slot, Level(slot, tox.TWAAlarm), 1000.0, 0);
    // This caption is what SetDecimalPointBox searches for "CO", so it has to be set first.
    c.decimalPoint->setText("Enable for " + name);
    SetDecimalPointBox(c.decimalPoint, tox);
    if (slot == TOX1) form.DisplayTOX1DecPTSetting(VU_IsTOX1DecimalPoint(VUUnit.SensorFlags));
    else form.DisplayTOX2DecPTSetting(VU_IsTOX2DecimalPoint(VUUnit.SensorFlags));
    form.fra_CalFactors->show();
    // Autocal minimum chosen by decimals clamped to 0..2: whole ppm gives 5.0, one decimal 0.5,
    // two decimals 0.05.
    const double autocalMin[] = {5.0, 0.5, 0.05};
    FillSpinner(c.autocal, slot, Level(slot, tox.AutoCalGasLevel), 1000.0,
                autocalMin[qBound(0, int(DisplayOf(slot).Decimals), 2)]);
    ShowGasChoice(c, name, slot);
    FillSensorRow(form, slot, name);
}

void FillChannels(frmVexaConfig& form) {
    // A missing sensor gets its display disabled instead of filled; the HC display is disabled in
    // every case, and the LEL one is told whether O2 is fitted.
    VU_IsSlotInstalled(O2) ? FillO2(form) : form.DisableO2SensorDisplay();
    VU_IsSlotInstalled(LEL) ? FillLEL(form) : form.DisableLELSensorDisplay(VU_IsSlotInstalled(O2));
    form.DisableHCSensorDisplay();
    VU_IsSlotInstalled(TOX1) ? FillTox(form, TOX1) : form.DisableTOX1SensorDisplay();
    VU_IsSlotInstalled(TOX2) ? FillTox(form, TOX2) : form.DisableTOX2SensorDisplay();
}

// The two-digit year by its pivot (below 90 the 2000s); a month the clock
// cannot hold is shown as "N/A" (13); the day as read.
void FillClock(frmVexaConfig& form) {
    DockedDialogClock& c = VUInstrumentClock;
    form.DisplayTIMESetting(c.Hour, c.Minute, c.Second, c.AmPmIndex);
    // Converts in place in the live clock: 24 becomes 2024 and 95 becomes 1995; ReadBack takes the
    // 1900 off again on every close.
    c.Year = qint16((c.Year < 90 ? c.Year + 100 : c.Year) + 1900);
    if (c.Month > 13 || c.Month < 1) c.Month = 13;
    form.DisplayDATESetting(c.Day, c.Month, c.Year);
}

void FillSerialNumber(frmVexaConfig& form) {
    // Below firmware 3.00 the serial number is set to 0 and left out of the title; otherwise it is
    // replaced by ValidateSerialNumber's result.
    if (VUFirmwareBelow300) {
        VUUnit.SerialNumber = 0;
        form.setWindowTitle(VUModelName + UIText(354));
    } else {
        VUUnit.SerialNumber = quint32(ValidateSerialNumber(VUModelCode, qint32(VUUnit.SerialNumber)));
        form.setWindowTitle(VUModelName + UIText(354) + " (Serial #: " + FormatSerialNumber(VUUnit.SerialNumber) +
                            ")");
    }
    form.txt_Real_Serial_Number->setText(FormatSerialNumber(VUUnit.SerialNumber));
}

void FillNameLists(frmVexaConfig& form) {
    // Latin-1 copies of every entry, the last included, for the dialog to edit.
    for (int i = 0; i < VUUserCount; ++i) DialogUsers[std::size_t(i)] = QString::fromLatin1(VULists.Users[std::size_t(i)]);
    for (int i = 0; i < VULocationCount; ++i)
        DialogLocations[std::size_t(i)] = QString::fromLatin1(VULists.Locations[std::size_t(i)]);
    // The lists get the count minus one, the same value Fill passes when it copies them back.
    FillUserList(form.UserList(), VUModelCode, VUUserCount - 1, VUNameLength, DialogUsers);
    FillLocationList(form.LocationList(), VUModelCode, VULocationCount - 1, VUNameLength, DialogLocations);
}

void FillUnit(frmVexaConfig& form) {
    FillSerialNumber(form);
    for (QWidget* w : std::initializer_list<QWidget*>{form.chk_Cal_Due_Lockout_Enabled, form.lbl_LEL_Warning_Alarm,
                                                      form.Sspn_LEL_Warning_Alarm, form.lbl_TOX1_Warning_Alarm,
                                                      form.Sspn_TOX1_Warning_Alarm, form.lbl_TOX2_Warning_Alarm,
                                                      form.Sspn_TOX2_Warning_Alarm})
        w->hide();
    form.DisableTOX3SensorDisplay();
    form.lbl_FW_Version->show();
    // Sets the shared FirmwareVersion, so 182 becomes 1.82.
    FirmwareVersion = float(Firmware()) / 100;
    if (Firmware() == 0) form.lbl_FW_Version->setText(QStringLiteral("Firmware: <1.82"));
    else form.DisplayFirmwareVersion(FirmwareVersion, QString());
    FillNameLists(form);
    FillChannels(form);
    form.DisplaySamplingInterval(VUUnit.DatalogInterval, 0);
    form.DisplaySercurityBeepInterval(VUUnit.SecurityBeepInterval, 0);
    form.txt_Serial_Number->setText(FormatSerialNumber(VUUnit.UnitID));
    // The unit ID takes at most 6 typed characters and cannot be edited.
    LimitTyping(*form.txt_Serial_Number, 6);
    form.txt_Serial_Number->setReadOnly(true);
    FillClock(form);
    const VUFlagArray& flags = VUUnit.SensorFlags;
    // OK mode wins over Basic, and Tech is chosen when neither flag is set.
    if (VU_IsOKMode(flags)) form.opt_Oper_Mode_OK->setChecked(true);
    else if (VU_IsBasicMode(flags)) form.opt_Oper_Mode_Basic->setChecked(true);
    else form.opt_Oper_Mode_Tech->setChecked(true);
    form.opt_Oper_Mode_Peak_Basic->hide();
    form.DisplayAlarmLatchSetting(VU_IsAlarmLatchEnabled(flags));
    form.DisplayOKModeAlarmLatchSetting(VU_IsOKModeAlarmLatchEnabled(flags));
    form.fra_Cal_Reminder_Interval->hide();
}

void Fill(frmVexaConfig& form) {
    // Taken before FillUnit, which writes to the records (methane bit, serial number), so a close
    // without Upload undoes those writes too.
    BeforeDialog = {VUUnit, {VUO2Sensor, VULELSensor, VUTOX1Sensor, VUTOX2Sensor}, VULists};
    FillUnit(form);
    Shown& shown = ShownAfterFill;
    // Taken after FillUnit, so the fill's own conversions of the clock and names count as what was
    // shown.
    shown.clock = VUInstrumentClock;
    shown.dueEnabled = VUServiceDueEnabled;
    shown.dueDay = VUServiceDueDay;
    shown.dueMonth = VUServiceDueMonth;
    shown.dueYear = VUServiceDueYear;
    shown.gasNames = ConfigGasNames;
    // The names as the dialog will hand them back when nobody edits them.
    shown.users = DialogUsers;
    shown.locations = DialogLocations;
    // One round trip through the dialog's copy-back gives the names as they come back unedited;
    // DialogUsers and DialogLocations are set to the same values, so PackNames sees no change
    // until the user types.
    CopyUserListFromConfigForm(form.UserList(), VUModelCode, VUUserCount - 1, shown.users);
    CopyLocationListFromConfigForm(form.LocationList(), VUModelCode, VULocationCount - 1, shown.locations);
    DialogUsers = shown.users;
    DialogLocations = shown.locations;
}

// The dates and the clock the user changed; the others as read.
void PackServiceDueDates() {
    const Shown& shown = ShownAfterFill;
    // The lambda names the packed stamp in each slot's sensor record, where an edited date is
    // written.
    PackEditedServiceDueDates(VU_InstalledSlots(),
                              {VUServiceDueEnabled, VUServiceDueDay, VUServiceDueMonth, VUServiceDueYear},
                              {shown.dueEnabled, shown.dueDay, shown.dueMonth, shown.dueYear},
                              [](int slot) -> PackedTimestamp& { return VU_SensorOfSlot(slot).ServiceDueStamp; });
}

// Compares the live clock with the one shown, both holding four-digit years, so it must run before
// ReadBack takes off the 1900.
void PackClock() { PackEditedDialogClock(VUInstrumentClock, ShownAfterFill.clock, VUUnit.Clock); }

// Names the user changed go back as typed (cut or padded to the field);
// the others as read.
template <std::size_t N>
void PackNames(std::array<QByteArray, N>& names, const std::array<QString, N>& edited,
               const std::array<QString, N>& shown) {
    // An untouched name keeps its read bytes; an edited name of 3 characters is padded with spaces
    // to VUNameLength, and a longer one is cut to it.
    for (std::size_t i = 0; i < N; ++i)
        if (edited[i] != shown[i]) names[i] = ToAnsi(edited[i]).left(VUNameLength).leftJustified(VUNameLength, ' ');
}

void PackTexts() {
    const Shown& shown = ShownAfterFill;
    for (int slot = O2; slot <= TOX2; ++slot) {
        const auto s = std::size_t(slot);
        // A changed gas name is cut to 5 bytes and not padded, unlike the user and location names.
        if (ConfigGasNames[s] != shown.gasNames[s]) VU_SensorOfSlot(slot).SensorName = ToAnsi(ConfigGasNames[s]).left(5);
    }
    PackNames(VULists.Users, DialogUsers, shown.users);
    PackNames(VULists.Locations, DialogLocations, shown.locations);
}

// Only the unit, the four sensors and the lists come back; the clock, the due arrays, the display
// table and the dialog's name strings stay as the dialog left them.
void RestoreRecords() {
    VUUnit = BeforeDialog.unit;
    for (int slot = O2; slot <= TOX2; ++slot) VU_SensorOfSlot(slot) = BeforeDialog.sensors[std::size_t(slot)];
    VULists = BeforeDialog.lists;
}

void ReadBack(int result) {
    if (result == ConfigResult::Upload) {
        PackServiceDueDates();
        PackClock();
        PackTexts();
    } else {
        RestoreRecords();
    }
    // Runs on every close, Upload or not, since RestoreRecords leaves the clock alone.
    VUInstrumentClock.Year = qint16(VUInstrumentClock.Year - 1900);
}

// Pointers into the live sensor record and display table, so the dialog reads and writes them
// directly: low alarm only for O2; STEL, TWA and the plus defaults from TOX1 on; autocal for every
// slot but O2.
ConfigSensor ViewOf(int slot) {
    VUSensorData& s = VU_SensorOfSlot(slot);
    VUDisplayFields& d = DisplayOf(slot);
    ConfigSensor view;
    if (slot == O2) {
        view.LowAlarm = &s.LowAlarm;
        view.DefaultLow = &s.DefaultLow;
    }
    view.CeilingAlarm = &s.CeilingAlarm;
    view.DefaultCeiling = &s.DefaultCeiling;
    if (slot >= TOX1) {
        view.StelAlarm = &s.STELAlarm;
        view.TwaAlarm = &s.TWAAlarm;
        view.DefaultStel = &s.DefaultSTEL;
        view.DefaultTwa = &s.DefaultTWA;
        view.OtherDefaultCeiling = &s.PlusDefaultCeiling;
        view.OtherDefaultStel = &s.PlusDefaultSTEL;
        view.OtherDefaultTwa = &s.PlusDefaultTWA;
    }
    if (slot != O2) view.AutoCalLevel = &s.AutoCalGasLevel;
    view.DisplayResolution = &d.Resolution;
    view.DisplayFormat = &d.Format;
    view.DisplayIncrement = &d.Increment;
    view.DisplayDecimals = &d.Decimals;
    view.DisplayUnit = &d.Unit;
    view.SensorInfo = &s.SensorOptions;
    view.GasName = &ConfigGasNames[std::size_t(slot)];
    return view;
}

}  // namespace

ConfigFamily VU_ConfigFamily() {
    ConfigFamily family;
    family.NameChannels = SetChannelNames;
    family.Fill = Fill;
    family.ReadBack = ReadBack;
    family.SerialNumber = [] { return FormatSerialNumber(VUUnit.SerialNumber); };
    // The getter and setter work on the live unit record; the setter keeps only the low 32 bits of
    // what it is given.
    family.StoreSerialNumber = [](qint64 serial) { VUUnit.SerialNumber = quint32(serial); };
    family.OptionBytes = VUUnit.SensorFlags;
    family.IsCH4Enabled = CH4Shown;
    for (int slot = O2; slot <= TOX2; ++slot) family.Sensors[std::size_t(slot)] = ViewOf(slot);
    family.UnitID = &VUUnit.UnitID;
    family.DataloggerInterval = &VUUnit.DatalogInterval;
    family.SecurityBeepInterval = &VUUnit.SecurityBeepInterval;
    family.SensorInstalled = VU_IsSlotInstalled;
    family.SensorSerialText = [](int slot) { return SerialText(VU_SensorOfSlot(slot)); };
    family.SensorWarrantyText = [](int slot) { return ExpiryText(VU_SensorOfSlot(slot), slot); };
    // The current user and location are the last entry of each dialog list.
    family.CurrentUser = &DialogUsers[VUUserCount - 1];
    family.CurrentLocation = &DialogLocations[VULocationCount - 1];
    DockedDialogClock& clock = VUInstrumentClock;
    // The clock fields point into the live clock, which holds the four-digit year while the dialog
    // is open.
    family.Clock = {&clock.Hour, &clock.Minute, &clock.Second, &clock.Day, &clock.Month, &clock.Year, &clock.AmPmIndex};
    family.ServiceDueEnabled = VUServiceDueEnabled;
    family.ServiceDueDay = VUServiceDueDay;
    family.ServiceDueMonth = VUServiceDueMonth;
    family.ServiceDueYear = VUServiceDueYear;
    // The zero kind shows a zero calibration date; any other kind shows a span date.
    family.ShowCalibrationDate = [](int slot, int kind, int entry) {
        if (kind == CalibrationKind::Zero) VU_ShowZeroCalDate(VU_SensorOfSlot(slot), entry);
        else VU_ShowSpanCalDate(VU_SensorOfSlot(slot), entry);
    };
    family.ExportCalibrationHistory = VU_ExportCalibrationHistory;
    family.UserNames = DialogUsers;
    family.LocationNames = DialogLocations;
    return family;
}

// Delegates to the shared dialog loader and returns its result unchanged.
int VU_LoadConfigurationForm() { return LoadConfigurationForm(); }

}  // namespace fenlor
