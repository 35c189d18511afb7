// The edit handlers, spin buttons, sensor change, command buttons and File
// menu of the Kiro Ultra configuration dialog.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "config_editor/frmKIROConfig.h"
#include "core/Global.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "core/frmSearchOptions.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "platform/SpinButton.h"
#include "platform/TypingRules.h"
#include "platform/WaitCursor.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

// Bit positions in OptionFlags: decimal point, alarm latch and off-display name.
constexpr int DecimalPointBit = 0, LatchBit = 2, OffNameBit = 3;
// Bit position in OptionFlags2 that ApplySensorDefaults sets when the sensor type is changed in
// this dialog.
constexpr int SensorChangedBit = 2;
// The instrument ID is always stored as exactly this many characters, padded with blanks or cut.
constexpr int UnitIDLength = 32;
// Intervals are in seconds, so 3600 is shown as " 60:00", the highest value the interval spins
// reach.
constexpr int LongestInterval = 3600;

// Zero-pads to two digits: 5 gives "05", and 123 stays "123".
QString Two(int n) { return QString::number(n).rightJustified(2, '0'); }

// The spin rules: the new value of a field from its value and the arrow.
int AlarmStep(int v, bool up) { return up ? (v < 4081 ? v + 10 : v) : (v > 11 ? v - 10 : v); }
// Moves by one tenth, from 1 up to 4090. Going down from 2, 1 or 0 gives 1.
int AlarmTenth(int v, bool up) { return up ? (v > 4089 ? 4090 : v + 1) : (v < 3 ? 1 : v - 1); }
// Unlike AlarmStep, going down below 12 drops to 1 rather than staying put: 11 gives 1 and 15
// gives 5.
int StelStep(int v, bool up) { return up ? (v < 4086 ? v + 10 : v) : (v < 12 ? 1 : v - 10); }
// Moves by one tenth, from 1 up to 4096.
int StelTenth(int v, bool up) { return up ? (v > 4095 ? 4096 : v + 1) : (v < 3 ? 1 : v - 1); }
// Moves by 1.0, reaching at most 10000 (1000.0). Going down stops above 1.
int AutoCalStep(int v, bool up) { return up ? (v < 9991 ? v + 10 : v) : (v > 11 ? v - 10 : v); }
// Moves by one tenth, from 1 up to 10000.
int AutoCalTenth(int v, bool up) { return up ? (v > 9999 ? 10000 : v + 1) : (v < 3 ? 1 : v - 1); }
// Moves by one minute. Going up happens only while the result stays at or under 3600. Going down
// happens only from 60 upward, so 45 stays 45 and 60 gives 0.
int MinuteStep(int v, bool up) { return up ? (v < 3541 ? v + 60 : v) : (v > 59 ? v - 60 : v); }
// The data log interval never reaches zero: a minute step down from 60 gives 0, which becomes 1
// second.
int DataLogMinute(int v, bool up) {
    const int next = MinuteStep(v, up);
    return next == 0 ? 1 : next;
}
// Moves by one second, from 1 up to 3600.
int DataLogSecond(int v, bool up) {
    return up ? (v > LongestInterval - 1 ? LongestInterval : v + 1) : (v < 2 ? 1 : v - 1);
}
// Unlike the data log rule, going down can reach 0, which the beep box shows as its disabled text.
int BeepSecond(int v, bool up) { return up ? (v > LongestInterval - 1 ? LongestInterval : v + 1) : (v < 2 ? 0 : v - 1); }

// The serial number a text stands for: a whole number of ASCII digits that
// its field holds.
std::optional<quint16> SerialNumberOf(const QString& text) {
    // An empty text is refused.
    bool digits = !text.isEmpty();
    // Only ASCII '0' to '9' count, so digits from other scripts, signs and blanks are refused even
    // where toUInt might accept them.
    for (const QChar c : text) digits = digits && c.isDigit() && c.unicode() < 128;
    bool number = false;
    const uint value = text.toUInt(&number);
    // A number that doesn't fit the 16-bit field is refused, for example "70000".
    if (!digits || !number || value > 65535) return std::nullopt;
    return quint16(value);
}

// The name shown with the instrument off begins with a letter: a digit or a
// blank in front gets an "A" before it, and the name keeps its four places.
QString OffNameBeginningWithALetter(const QString& text) {
    // An empty text, or one that already begins with anything but a digit or a blank, is returned
    // unchanged.
    if (text.isEmpty() || !(text[0].isDigit() || text[0] == ' ')) return text;
    // The first three characters are kept after the "A" when there are four or more: "1ABC" gives
    // "A1AB", and "12" gives "A12".
    return "A" + (text.size() >= 4 ? text.left(3) : text);
}

}  // namespace

void frmKIROConfig::ConnectEvents() {
    // Connects clicked, which Qt emits only on user activation, so checking a button from code
    // edits nothing.
    const auto option = [this](QRadioButton* button, std::function<void()> effect) {
        connect(button, &QRadioButton::clicked, this, [effect = std::move(effect)] { effect(); });
    };
    // Writes 0 Technician, 1 Basic or 2 OK into the record.
    const auto mode = [this](quint8 value) {
        MarkModified();
        *b_.OperatingMode = value;
    };
    option(opt_Oper_Mode_Tech, [=] { mode(0); });
    option(opt_Oper_Mode_Basic, [=] { mode(1); });
    option(opt_Oper_Mode_OK, [=] { mode(2); });
    option(opt_Alarm_Latch_Enabled, [this] { SetBit(b_.OptionFlags, LatchBit, true); });
    option(opt_Alarm_Latch_Disabled, [this] { SetBit(b_.OptionFlags, LatchBit, false); });
    option(opt_TOX1_Dec_Pt_Enabled, [this] { SetBit(b_.OptionFlags, DecimalPointBit, true); });
    option(opt_TOX1_Dec_Pt_Disabled, [this] { SetBit(b_.OptionFlags, DecimalPointBit, false); });
    // The off-display name box is usable only while the name is enabled. Disabling it keeps the
    // box's text in offNameText_.
    option(opt_Offname_Enabled, [this] {
        SetBit(b_.OptionFlags, OffNameBit, true);
        txt_Offname->setEnabled(true);
    });
    option(opt_Offname_Disabled, [this] {
        SetBit(b_.OptionFlags, OffNameBit, false);
        txt_Offname->setEnabled(false);
    });
    ConnectTypingRules();
    // textEdited fires only on user typing, not on setText, so filling the form leaves the record
    // untouched.
    connect(txt_Unit_ID, &QLineEdit::textEdited, this, [this] { txt_Unit_ID_Change(); });
    connect(txt_Unit_Serial_Num, &QLineEdit::textEdited, this, [this] { txt_Unit_Serial_Num_Change(); });
    connect(txt_Offname, &QLineEdit::textEdited, this, [this] { txt_Offname_Change(); });
    // activated fires only when the user picks an entry, not on setCurrentIndex, so the restore in
    // cbo_SensorType_Click raises no second click.
    connect(cbo_SensorType, &QComboBox::activated, this, [this](int index) { cbo_SensorType_Click(index); });
    // Only buttons 0, 1 and 3 are connected. CB[2] gets no handler.
    for (const int i : {0, 1, 3}) connect(CB[std::size_t(i)], &QPushButton::clicked, this, [this, i] { CB_Click(i); });
    // All seven menu actions are connected, but mnu_FileItem_Click acts only on 0, 2, 4 and 6.
    for (int i = 0; i < int(mnu_FileItem.size()); ++i)
        connect(mnu_FileItem[i], &QAction::triggered, this, [this, i] { mnu_FileItem_Click(i); });
    ConnectSpinEvents();
}

// The boxes hold the user's edits to their rules themselves, each with its
// warning, so that the change handlers never set their text.
void frmKIROConfig::ConnectTypingRules() {
    // Builds a warning handler that shows the refused text followed by the message, titled with
    // the model name.
    const auto warning = [this](int text) {
        return [this, text](const QString& typed) { MsgBox(typed + UITexts[text], Mb::Exclamation, ModelName()); };
    };
    desktop::KeepOnly(*txt_Unit_ID, b_.UnitIDField);
    desktop::KeepOnly(*txt_Offname, b_.OffNameField);
    desktop::KeepOnly(*txt_Unit_Serial_Num, DigitsField());
    CapitaliseTyping(*txt_Offname);
    // The check always yields a text, the off-display name rewritten to begin with a letter.
    CheckTyping(*txt_Offname,
                {[](const QString& text) { return std::optional(OffNameBeginningWithALetter(text)); }, warning(908)});
    // Refuses any serial text SerialNumberOf rejects, such as an empty box or "70000".
    CheckTyping(*txt_Unit_Serial_Num,
                {[](const QString& text) { return SerialNumberOf(text) ? std::optional(text) : std::nullopt; },
                 warning(914)});
}

void frmKIROConfig::ConnectSpinEvents() {
    // The O2 model keeps its low alarm below its high alarm and the high
    // alarm at most 60.0 %.
    const auto ceilingStep = [this](int v, bool up) {
        // On the O2 model, CeilingAlarm is the low alarm. It steps up only while it stays 1.0
        // below StelAlarm: with StelAlarm at 195, 180 goes to 190, and 190 stays.
        if (!IsO2Model()) return AlarmStep(v, up);
        return up ? (v < *b_.StelAlarm - 10 ? v + 10 : v) : (v > 11 ? v - 10 : v);
    };
    const auto ceilingTenth = [this](int v, bool up) {
        if (!IsO2Model()) return AlarmTenth(v, up);
        return up ? (v < *b_.StelAlarm - 1 ? v + 1 : v) : (v < 3 ? 1 : v - 1);
    };
    const auto stelStep = [this](int v, bool up) {
        if (!IsO2Model()) return StelStep(v, up);
        // Going down, the O2 high alarm stops just above the low alarm. With CeilingAlarm at 190,
        // 205 gives 195, and 198 gives 191. Going up, 595 gives 600.
        const int floor = *b_.CeilingAlarm;
        return up ? (v > 589 ? 600 : v + 10) : (floor + 10 < v ? v - 10 : floor + 1);
    };
    const auto stelTenth = [this](int v, bool up) {
        if (!IsO2Model()) return StelTenth(v, up);
        // Going down, the value never falls below CeilingAlarm + 1.
        return up ? (v > 589 ? 590 : v + 1) : std::max(v - 1, *b_.CeilingAlarm + 1);
    };
    // Each level has a whole-unit spin and a tenths spin that share one field and one box.
    ConnectLevelSpin(spn_TOX1_Ceiling_Alarm, b_.CeilingAlarm, ceilingStep, txt_TOX1_Ceiling_Alarm);
    ConnectLevelSpin(spn_TOX1_Ceiling_Alarm_Dec, b_.CeilingAlarm, ceilingTenth, txt_TOX1_Ceiling_Alarm);
    ConnectLevelSpin(spn_TOX1_Stel_Alarm, b_.StelAlarm, stelStep, txt_TOX1_Stel_Alarm);
    ConnectLevelSpin(spn_TOX1_Stel_Alarm_Dec, b_.StelAlarm, stelTenth, txt_TOX1_Stel_Alarm);
    ConnectLevelSpin(spn_TOX1_Twa_Alarm, b_.TwaAlarm, AlarmStep, txt_TOX1_Twa_Alarm);
    ConnectLevelSpin(spn_TOX1_Twa_Alarm_Dec, b_.TwaAlarm, AlarmTenth, txt_TOX1_Twa_Alarm);
    ConnectLevelSpin(spn_TOX1_AutoCal, b_.AutoCalLevel, AutoCalStep, txt_TOX1_Autocal);
    ConnectLevelSpin(spn_TOX1_AutoCal_Dec_Pt, b_.AutoCalLevel, AutoCalTenth, txt_TOX1_Autocal);
    // The data log box never shows the disabled text, since its rules never yield 0.
    ConnectIntervalSpin(spn_DL_Interval, b_.DataLogInterval, DataLogMinute, txt_DL_interval, false);
    ConnectIntervalSpin(spn_DL_Interval_Sec, b_.DataLogInterval, DataLogSecond, txt_DL_interval, false);
    ConnectIntervalSpin(spn_Security_Beep_Interval, b_.BeepInterval, MinuteStep, txt_Security_Beep_Interval, true);
    ConnectIntervalSpin(spn_Security_Beep_Interval_Sec, b_.BeepInterval, BeepSecond, txt_Security_Beep_Interval,
                        true);
}

void frmKIROConfig::ConnectLevelSpin(SpinButton* spin, quint16* field, std::function<int(int, bool)> rule,
                                     QLineEdit* box) {
    // Captures the field's pointer, so each press applies the rule to the value stored at that
    // moment, including any change from the other spin of the pair.
    const auto press = [this, field, rule, box](bool up) {
        MarkModified();
        *field = quint16(rule(*field, up));
        // Red marks a value changed by spinning.
        SetForeColour(box, QPalette::Text, Bgr::Red);
        box->setText(LevelText(*field, true));
        // Draws the box at once rather than waiting for the next paint event.
        box->repaint();
    };
    connect(spin, &SpinButton::SpinUp, this, [press] { press(true); });
    connect(spin, &SpinButton::SpinDown, this, [press] { press(false); });
}

void frmKIROConfig::ConnectIntervalSpin(SpinButton* spin, qint32* field, std::function<int(int, bool)> rule,
                                        QLineEdit* box, bool disabledWhenZero) {
    const auto press = [this, field, rule, box, disabledWhenZero](bool up) {
        MarkModified();
        *field = rule(*field, up);
        // Only the beep interval treats 0 as disabled. It shows UITexts[449] in green instead of a
        // time.
        const bool disabled = disabledWhenZero && *field == 0;
        SetForeColour(box, QPalette::Text, disabled ? Bgr::Green : Bgr::Red);
        // Formats minutes and seconds: 125 gives " 02:05", and 3600 gives " 60:00".
        box->setText(disabled ? UITexts[449] : " " + Two(*field / 60) + ":" + Two(*field % 60));
        box->repaint();
    };
    connect(spin, &SpinButton::SpinUp, this, [press] { press(true); });
    connect(spin, &SpinButton::SpinDown, this, [press] { press(false); });
}

// ---- Texts -------------------------------------------------------------------------------------

void frmKIROConfig::txt_Unit_ID_Change() {
    MarkModified();
    *b_.UnitID = ToAnsi(txt_Unit_ID->text().toUpper()).leftJustified(UnitIDLength, ' ', true);
}

// The serial box refuses, with its warning, any text but a whole number that
// its field holds (ConnectTypingRules), so the number stored is the one shown.
void frmKIROConfig::txt_Unit_Serial_Num_Change() {
    MarkModified();
    // An empty box stores nothing, so the record keeps its previous serial number.
    if (const std::optional<quint16> serial = SerialNumberOf(txt_Unit_Serial_Num->text())) *b_.SerialNumber = *serial;
}

// The box holds the name in capitals, beginning with a letter.
void frmKIROConfig::txt_Offname_Change() {
    MarkModified();
    // Only the text is kept here. Prepare encodes it into the record before an upload, a print or
    // a save.
    offNameText_ = txt_Offname->text();
}

// ---- Sensor type -------------------------------------------------------------------------------

void frmKIROConfig::cbo_SensorType_Click(int index) {
    // Does nothing for the O2 model, when nothing is selected, or when the stored type is chosen
    // again.
    if (IsO2Model() || index < 0 || index == *b_.SensorTypeIndex) return;
    if (MsgBox(UITexts[909], Mb::YesNo, QStringLiteral("Kiro Ultra")) != Mb::Yes) {
        // On No, the list returns to the stored type, or to no selection when the stored index
        // lies beyond the list.
        cbo_SensorType->setCurrentIndex(*b_.SensorTypeIndex < cbo_SensorType->count() ? *b_.SensorTypeIndex : -1);
        return;
    }
    MarkModified();
    cbo_SensorType->setEnabled(false);
    ApplySensorDefaults(index);
    cbo_SensorType->setEnabled(true);
}

void frmKIROConfig::ApplySensorDefaults(int index) {
    // The sensor code picks which of the two lists the defaults and gas names come from.
    const int list = KU_SensorListNumber(*b_.SensorCode);
    const KU_SensorDefaults& d = KU_ConfigDefaultTables[std::size_t(list)][std::size_t(index)];
    *b_.SensorTypeIndex = quint8(index);
    *b_.OptionFlags2 |= quint8(1 << SensorChangedBit);
    // Setup word 1 is set to 1 only when it is zero. Otherwise it is kept.
    if (*b_.SensorSetupWord1 == 0) *b_.SensorSetupWord1 = 1;
    // The low three bytes of SetupValue go in low-byte-first order: 0x123456 gives 56h, 34h and
    // 12h.
    for (int i = 0; i < 3; ++i) (*b_.SensorSetupBytes)[std::size_t(i)] = quint8(d.SetupValue >> (8 * i));
    (*b_.SensorSetupBytes)[3] = quint8(d.SetupByte);
    *b_.SensorSetupWord2 = quint16(d.SetupWord);
    *b_.CeilingAlarm = quint16(d.CeilingAlarm);
    *b_.StelAlarm = quint16(d.StelAlarm);
    *b_.TwaAlarm = quint16(d.TwaAlarm);
    *b_.AutoCalLevel = quint16(d.AutoCalLevel);
    // The decimal point bit and its radio button follow the new sensor's default. setChecked emits
    // no clicked, so SetBit isn't run a second time.
    if (d.DecimalPoint) *b_.OptionFlags |= quint8(1 << DecimalPointBit);
    else *b_.OptionFlags &= quint8(~(1 << DecimalPointBit));
    (d.DecimalPoint ? opt_TOX1_Dec_Pt_Enabled : opt_TOX1_Dec_Pt_Disabled)->setChecked(true);

    gasName_ = KU_SensorGasLists[std::size_t(list)][std::size_t(index)];
    SetForeColour(cbo_SensorType, QPalette::Text, Bgr::Red);
    SetAlarmLabels(true);
    txt_TOX1_Ceiling_Alarm->setText(LevelText(*b_.CeilingAlarm, false));
    txt_TOX1_Stel_Alarm->setText(LevelText(*b_.StelAlarm, false));
    txt_TOX1_Twa_Alarm->setText(LevelText(*b_.TwaAlarm, false));
    // The last calibration times no longer apply to the new sensor, so both boxes show
    // UITexts[913].
    txt_TOX1_Zero_Cal->setText(UITexts[913]);
    txt_TOX1_Last_Span->setText(UITexts[913]);
    lbl_TOX1_Autocal->setText(gasName_);
    txt_TOX1_Autocal->setText(LevelText(*b_.AutoCalLevel, true));
}

// ---- Commands ----------------------------------------------------------------------------------

bool frmKIROConfig::KU_ConfirmHcnUpload() {
    // The HCN confirmation is asked only when HCN is shown and the list is enabled. Otherwise the
    // upload goes on.
    if (cbo_SensorType->currentText().trimmed() != "HCN" || !cbo_SensorType->isEnabled()) return true;
    const QString model = QStringLiteral("Kiro Ultra");
    const QString text = UITexts[1142] + model + UITexts[1143] + "\r\n\r\n" + UITexts[1144] + "\r\n" + UITexts[1145] +
                         "\r\n" + UITexts[1146] + model + ".\r\n\r\n" + UITexts[1147] + "\r\n" + UITexts[1148] +
                         "\r\n\r\n" + UITexts[1149];
    // Yes lets the upload go on.
    return MsgBox(text, Mb::Information | Mb::YesNo, UITexts[1150]) == Mb::Yes;
}

bool frmKIROConfig::Upload_Checks() {
    // A data log interval over 60 seconds on a toxic model only brings up a notice. It doesn't
    // stop the upload.
    if (*b_.DataLogInterval > 60 && !IsO2Model())
        MsgBox(UITexts[901] + "\r\n" + UITexts[902], Mb::Information, UITexts[903]);
    if (!KU_ConfirmHcnUpload()) return false;
    if (IsO2Model()) return true;
    const int list = KU_SensorListNumber(*b_.SensorCode);
    // A sensor index past the defaults table skips the range check.
    if (*b_.SensorTypeIndex >= KU_SensorDefaultsPerList) return true;
    const int range = KU_ConfigDefaultTables[std::size_t(list)][*b_.SensorTypeIndex].SensorRange;
    // The level is stored in tenths: 1005 is 100.5, which exceeds a range of 100 and raises the
    // question.
    if (*b_.AutoCalLevel / 10.0 <= range) return true;
    const QString question = UITexts[904] + QString::number(range, 'f', 1) + " ppm" + UITexts[905];
    // Answering Yes stops the upload (returns false). No lets it go on.
    return MsgBox(question, Mb::Question | Mb::YesNo, ModelName()) != Mb::Yes;
}

void frmKIROConfig::CB_Click(int index) {
    switch (index) {
        case 0: {
            {
                // The wait cursor lasts only while Prepare runs, and is gone before any message
                // box from Upload_Checks.
                const WaitCursor wait;
                b_.Prepare(offNameText_);
            }
            if (!Upload_Checks()) return;
            // Result() reads 10 after the dialog closes, and stays 20 when a check stops the
            // upload.
            result_ = UploadResult;
            close();
            return;
        }
        case 1:
            b_.Prepare(offNameText_);
            if (b_.Print) b_.Print(*this);
            return;
        case 3:
            result_ = CancelResult;
            close();
            return;
        default: return;
    }
}

void frmKIROConfig::mnu_FileItem_Click(int index) {
    switch (index) {
        case 0: {
            // A nullopt from OpenFile leaves the dialog as it was.
            const std::optional<QString> title = b_.OpenFile(this);
            if (!title) return;
            b_.FromFile = true;
            // The sensor list is cleared before KU_LoadConfigurationForm refills the form from the
            // record just read.
            cbo_SensorType->clear();
            KU_LoadConfigurationForm();
            SetForeColour(txt_Displayed_Config_From, QPalette::Text, Bgr::Green);
            txt_Displayed_Config_From->setText(UITexts[906] + " - " + *title);
            return;
        }
        case 2: {
            // Encodes the off-display name box into the record before it is saved.
            b_.Prepare(offNameText_);
            const std::optional<QString> title = b_.SaveFile(this);
            // Each save appends the file's name again to the current title.
            if (title && !title->isEmpty()) setWindowTitle(windowTitle() + " - " + *title);
            return;
        }
        case 4: ShowOptionsDialog(); return;
        case 6:
            // Exit gives the same result as Cancel.
            result_ = CancelResult;
            close();
            return;
        default: return;
    }
}

}  // namespace fenlor
