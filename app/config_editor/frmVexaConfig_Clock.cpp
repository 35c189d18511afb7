// The instrument clock, kept running one second a second while the dialog is
// open and frozen once the user sets it, and the sensors' service-due dates.
#include "config_editor/frmVexaConfig.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "config_editor/ConfigFamilies.h"
#include "core/InstrumentTables.h"
#include "core/UITexts.h"
#include "core/Utilities.h"
#include "platform/Format.h"
#include "platform/SpinButton.h"
#include "platform/WidgetColours.h"

namespace fenlor {

namespace {

// The real length of a month (1..12), February by the Gregorian rule.
int DaysInMonth(int month, int year) {
    if (month == 2) return IsLeapYear(year) ? 29 : 28;
    return DaysPerMonth[std::size_t(month - 1)];
}

// A service-due year as the instrument keeps it (two digits, or years since
// 1900) in four digits; a year already in four digits stays.
int FourDigitYear(int year) {
    if (year >= FirstSpinYear) return year;
    return year > 89 ? year + 1900 : year + 2000;
}

// The clock's fields as plain numbers, written back in one step.
struct ClockValues {
    int hour, minute, second, day, month, year, amPm;
};

ClockValues Read(const ConfigClock& c) {
    return {*c.Hour, *c.Minute, *c.Second, *c.Day, *c.Month, *c.Year, *c.AmPmIndex};
}

void Write(const ConfigClock& c, const ClockValues& v) {
    *c.Hour = qint16(v.hour);
    *c.Minute = qint16(v.minute);
    *c.Second = qint16(v.second);
    *c.Day = qint16(v.day);
    *c.Month = qint16(v.month);
    *c.Year = qint16(v.year);
    *c.AmPmIndex = qint16(v.amPm);
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

// " 05 Mar 2009 "; a month the table lacks reads "N/A".
QString frmVexaConfig::DateText(int day, int month, int year) {
    const int name = InRange(month, 1, 13) ? month - 1 : 12;
    return Format(day, " ##00 ") + MonthNames[std::size_t(name)] + Format(year, " #### ");
}

// ---- The clock ---------------------------------------------------------------------------

bool frmVexaConfig::HasClock() const {
    const ConfigFamily* family = Family();
    if (!family) return false;
    const ConfigClock& c = family->Clock;
    return c.Hour && c.Minute && c.Second && c.Day && c.Month && c.Year && c.AmPmIndex;
}

// A clock the instrument may be sent: every field within its range and a day
// its month has.
bool frmVexaConfig::ClockIsReal() const {
    const ClockValues v = Read(Family()->Clock);
    return InRange(v.hour, 1, 12) && InRange(v.minute, 0, 59) && InRange(v.second, 0, 59) && InRange(v.amPm, 0, 1) &&
           InRange(v.month, 1, 12) && InRange(v.day, 1, DaysInMonth(v.month, v.year));
}

// The first press of a clock arrow makes the user's clock out of the one the
// instrument reported: a field it could not hold starts from its first value.
void frmVexaConfig::MakeClockReal() {
    ClockValues v = Read(Family()->Clock);
    if (!InRange(v.second, 0, 59)) v.second = 0;
    if (!InRange(v.minute, 0, 59)) v.minute = 0;
    if (!InRange(v.hour, 1, 12)) v.hour = 1;
    if (!InRange(v.amPm, 0, 1)) v.amPm = 0;
    if (!InRange(v.month, 1, 12)) v.month = 1;
    if (!InRange(v.day, 1, DaysInMonth(v.month, v.year))) v.day = 1;
    Write(Family()->Clock, v);
}

void frmVexaConfig::DisplayTIMESetting(int hours, int minutes, int seconds, int amPmIndex) {
    const QString amPm = InRange(amPmIndex, 0, 1) ? AmPmNames[std::size_t(amPmIndex)] : QString();
    txt_Time->setText(Format(hours, " ##00:") + Format(minutes, "##00:") + Format(seconds, "##00 ") + amPm);
    txt_Time->repaint();
}

void frmVexaConfig::DisplayDATESetting(int day, int month, int year) {
    txt_Date->setText(DateText(day, month, year));
    txt_Date->repaint();
}

void frmVexaConfig::RedrawClock() {
    const ClockValues v = Read(Family()->Clock);
    DisplayTIMESetting(v.hour, v.minute, v.second, v.amPm);
    DisplayDATESetting(v.day, v.month, v.year);
}

void frmVexaConfig::ShowTimeDateControls(bool visible) {
    for (QWidget* control : std::initializer_list<QWidget*>{lbl_Date, txt_Date, spn_Day, spn_Month, spn_Year, lbl_Time,
                                                            txt_Time, spn_Time_Hr, spn_Time_Min, CB[4]})
        ShowControl(control, visible);
}

// The clock goes on by one second: past midnight the date moves on, through
// month and year ends and leap days. A clock the instrument reported as
// impossible stands still.
void frmVexaConfig::tmr_TimeDateUpdate_Timer() {
    if (ClockEdited || !HasClock() || !ClockIsReal()) return;
    ClockValues v = Read(Family()->Clock);
    bool dateChanged = false;
    if (++v.second > 59) {
        v.second = 0;
        if (++v.minute > 59) {
            v.minute = 0;
            if (++v.hour > 12) v.hour = 1;
            if (v.hour == 12) {
                dateChanged = v.amPm == 1;
                v.amPm = 1 - v.amPm;
            }
        }
    }
    if (dateChanged && ++v.day > DaysInMonth(v.month, v.year)) {
        v.day = 1;
        if (++v.month > 12) {
            v.month = 1;
            ++v.year;
        }
    }
    Write(Family()->Clock, v);
    if (dateChanged) DisplayDATESetting(v.day, v.month, v.year);
    DisplayTIMESetting(v.hour, v.minute, v.second, v.amPm);
}

// One press of a clock arrow sets the clock: it stops running and shows red.
// Hours and minutes wrap without carrying into the next field; the day stops
// at the month's ends; the year stays within what the instrument can hold.
void frmVexaConfig::ClockSpin(ClockArrow arrow) {
    if (!HasClock()) return;
    ShowModifiedStatus();
    ClockEdited = true;
    for (QLineEdit* box : {txt_Time, txt_Date}) SetForeColour(box, QPalette::Text, Bgr::Red);
    MakeClockReal();
    ClockValues v = Read(Family()->Clock);
    const QString up = QStringLiteral("+");
    const QString down = QStringLiteral("-");
    switch (arrow) {
        case ClockArrow::HourUp:
            v.hour = v.hour == 12 ? 1 : v.hour + 1;
            if (v.hour == 12) v.amPm = 1 - v.amPm;
            break;
        case ClockArrow::HourDown:
            v.hour = v.hour == 1 ? 12 : v.hour - 1;
            if (v.hour == 11) v.amPm = 1 - v.amPm;
            break;
        case ClockArrow::MinuteUp: v.minute = v.minute == 59 ? 0 : v.minute + 1; break;
        case ClockArrow::MinuteDown: v.minute = v.minute == 0 ? 59 : v.minute - 1; break;
        case ClockArrow::DayUp:
        case ClockArrow::DayDown:
            SpinDay(v.day, v.month, arrow == ClockArrow::DayUp ? up : down);
            CorrectLeapDay(v.day, v.month, v.year);
            break;
        case ClockArrow::MonthUp:
        case ClockArrow::MonthDown:
            SpinMonth(v.month, arrow == ClockArrow::MonthUp ? up : down, 1);
            v.day = std::min(v.day, DaysPerMonth[std::size_t(v.month - 1)]);
            CorrectLeapDay(v.day, v.month, v.year);
            break;
        case ClockArrow::YearUp:
        case ClockArrow::YearDown:
            SpinYear(v.year, arrow == ClockArrow::YearUp ? up : down, 1);
            if (v.month == 2) CorrectLeapDay(v.day, v.month, v.year);
            break;
    }
    Write(Family()->Clock, v);
    RedrawClock();
    if (arrow == ClockArrow::HourUp || arrow == ClockArrow::HourDown) QCoreApplication::processEvents();
}

// One reading of the computer's clock, in the instrument's 12-hour form.
void frmVexaConfig::VU_SetToCurrentTimeDate() {
    if (!HasClock()) return;
    ShowModifiedStatus();
    const QDateTime now = ConfigComputerClock();
    const int hour = now.time().hour();
    ClockValues v{};
    v.amPm = hour >= 12 ? 1 : 0;
    v.hour = hour > 12 ? hour - 12 : hour == 0 ? 12 : hour;
    v.minute = now.time().minute();
    v.second = now.time().second();
    v.day = now.date().day();
    v.month = now.date().month();
    v.year = now.date().year();
    Write(Family()->Clock, v);
    ClockEdited = false;
    for (QLineEdit* box : {txt_Time, txt_Date}) SetForeColour(box, QPalette::Text, Bgr::Green);
    RedrawClock();
}

// ---- Service-due dates ----------------------------------------------------------------------

frmVexaConfig::ServiceDueRow frmVexaConfig::ServiceDueRowOf(int slot) const {
    switch (slot) {
        case ConfigSlot::O2:
            return {txt_O2_SS_Date, spn_O2_SS_Due_Date_Day, spn_O2_SS_Due_Date_Month, spn_O2_SS_Due_Date_Year,
                    chk_O2_SS_Due_Date_Enabled};
        case ConfigSlot::LEL:
            return {txt_LEL_SS_Date, spn_LEL_SS_Due_Date_Day, spn_LEL_SS_Date_Due_Month, spn_LEL_SS_Date_Due_Year,
                    chk_LEL_SS_Due_Date_Enabled};
        case ConfigSlot::TOX1:
            return {txt_TOX1_SS_Date, spn_TOX1_SS_Due_Date_Day, spn_TOX1_SS_Due_Date_Month, spn_TOX1_SS_Due_Date_Year,
                    chk_Tox1_SS_Due_Date_Enabled};
        case ConfigSlot::TOX2:
            return {txt_TOX2_SS_Date, spn_TOX2_SS_Due_Date_Day, spn_TOX2_SS_Due_Date_Month, spn_TOX2_SS_Due_Date_Year,
                    chk_TOX2_SS_Due_Date_Enabled};
        default:
            return {txt_TOX3_SS_Date, spn_TOX3_SS_Due_Date_Day, spn_TOX3_SS_Due_Date_Month, spn_TOX3_SS_Due_Date_Year,
                    chk_TOX3_SS_Due_Date_Enabled};
    }
}

// The Vexa models keep service dates; the TOX3 row only the Vexa 5 and the Halvex 3.
bool frmVexaConfig::HasServiceDue(int slot) const {
    const ConfigFamily* family = Family();
    if (!family || !IsMultiGas() || slot < 0 || slot > ConfigSlot::TOX3) return false;
    if (slot == ConfigSlot::TOX3 && !IsName({"Vexa 5", "Halvex 3"})) return false;
    const auto holds = [slot](std::span<qint16> parts) { return slot < static_cast<int>(parts.size()); };
    return holds(family->ServiceDueEnabled) && holds(family->ServiceDueDay) && holds(family->ServiceDueMonth) &&
           holds(family->ServiceDueYear);
}

void frmVexaConfig::Display_Init_Sensor_Due_Date(QLineEdit& dateBox, qint16& day, qint16& month, qint16& year,
                                                 QCheckBox& enabledBox, qint16& enabled) {
    year = qint16(FourDigitYear(year));
    dateBox.setText(DateText(day, month, year));
    ShowControl(&enabledBox, true);
    enabledBox.setChecked(enabled != 0);
}

// One press of a service-due arrow. The day wraps within its month, the
// month within the year; the year stays within what the instrument can hold.
void frmVexaConfig::ServiceDueSpin(int slot, DatePart part, bool up) {
    if (!HasServiceDue(slot)) return;
    const ConfigFamily& family = *Family();
    int day = family.ServiceDueDay[slot];
    int month = InRange(family.ServiceDueMonth[slot], 1, 12) ? family.ServiceDueMonth[slot] : 1;
    int year = FourDigitYear(family.ServiceDueYear[slot]);
    const QString direction = up ? QStringLiteral("+") : QStringLiteral("-");
    switch (part) {
        case DatePart::Day: {
            const int length = DaysInMonth(month, year);
            day = std::clamp(day, 1, length);
            day = up ? (day == length ? 1 : day + 1) : (day == 1 ? length : day - 1);
            break;
        }
        case DatePart::Month: SpinMonth(month, direction, 1); break;
        case DatePart::Year: SpinYear(year, direction, 1); break;
    }
    day = std::min(day, DaysInMonth(month, year));
    const bool changed = day != family.ServiceDueDay[slot] || month != family.ServiceDueMonth[slot] ||
                         year != family.ServiceDueYear[slot];
    if (!MarkIf(changed)) return;
    family.ServiceDueDay[slot] = qint16(day);
    family.ServiceDueMonth[slot] = qint16(month);
    family.ServiceDueYear[slot] = qint16(year);
    QLineEdit* box = ServiceDueRowOf(slot).box;
    box->setText(DateText(day, month, year));
    SetForeColour(box, QPalette::Text, Bgr::Red);
    box->repaint();
}

void frmVexaConfig::ServiceDueEnabled_Click(int slot, bool on) {
    if (!HasServiceDue(slot)) return;
    qint16& enabled = Family()->ServiceDueEnabled[slot];
    MarkIf(enabled != (on ? 1 : 0));
    enabled = on ? 1 : 0;
}

void frmVexaConfig::ConnectClockEvents() {
    const struct {
        SpinButton* arrows;
        ClockArrow up;
        ClockArrow down;
    } clockArrows[] = {{spn_Time_Hr, ClockArrow::HourUp, ClockArrow::HourDown},
                       {spn_Time_Min, ClockArrow::MinuteUp, ClockArrow::MinuteDown},
                       {spn_Day, ClockArrow::DayUp, ClockArrow::DayDown},
                       {spn_Month, ClockArrow::MonthUp, ClockArrow::MonthDown},
                       {spn_Year, ClockArrow::YearUp, ClockArrow::YearDown}};
    for (const auto& a : clockArrows) {
        connect(a.arrows, &SpinButton::SpinUp, this, [this, a] { ClockSpin(a.up); });
        connect(a.arrows, &SpinButton::SpinDown, this, [this, a] { ClockSpin(a.down); });
    }
    connect(tmr_TimeDateUpdate, &QTimer::timeout, this, [this] { tmr_TimeDateUpdate_Timer(); });

    for (int slot = ConfigSlot::O2; slot <= ConfigSlot::TOX3; ++slot) {
        const ServiceDueRow row = ServiceDueRowOf(slot);
        const std::pair<SpinButton*, DatePart> parts[] = {
            {row.day, DatePart::Day}, {row.month, DatePart::Month}, {row.year, DatePart::Year}};
        for (const auto& [arrows, part] : parts) {
            connect(arrows, &SpinButton::SpinUp, this, [this, slot, p = part] { ServiceDueSpin(slot, p, true); });
            connect(arrows, &SpinButton::SpinDown, this, [this, slot, p = part] { ServiceDueSpin(slot, p, false); });
        }
        connect(row.enabled, &QCheckBox::clicked, this, [this, slot](bool on) { ServiceDueEnabled_Click(slot, on); });
    }
}

}  // namespace fenlor
