// The instrument clock: shown and uploaded as read, run by the 1 s timer,
// set with its arrows or from the computer's clock; and the sensors'
// service-due dates with their arrows and switches.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "config_editor/ConfigTestFamily.h"
#include "platform/Format.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// The clock's text is Green while it is as read or taken from the computer, and Red once the user
// sets it with an arrow.
const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);

// The clock record as "hh:mm:ss AM dd/mm/yyyy".
QString ClockText(const TestRecords& r) {
    const auto& c = r.Clock;
    return QString("%1:%2:%3 %4 %5/%6/%7")
        .arg(c[0], 2, 10, QChar('0'))
        .arg(c[1], 2, 10, QChar('0'))
        .arg(c[2], 2, 10, QChar('0'))
        .arg(c[6] == 1 ? "PM" : c[6] == 0 ? "AM" : "??")
        .arg(c[3], 2, 10, QChar('0'))
        .arg(c[4], 2, 10, QChar('0'))
        .arg(c[5]);
}

// Parses the same form back into the same seven fields with no range check, so "13:61:30 AM
// 31/13/2026" is stored as written. On text that does not match, ASSERT_TRUE returns from this
// function and leaves the clock unchanged.
void SetClock(TestRecords& r, const QString& text) {
    const QRegularExpressionMatch m =
        QRegularExpression(R"((\d+):(\d+):(\d+) (AM|PM) (\d+)/(\d+)/(\d+))").match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    r.Clock = {qint16(m.captured(1).toInt()), qint16(m.captured(2).toInt()), qint16(m.captured(3).toInt()),
               qint16(m.captured(5).toInt()), qint16(m.captured(6).toInt()), qint16(m.captured(7).toInt()),
               qint16(m.captured(4) == "PM" ? 1 : 0)};
}

// Each test drives the dialog's timer itself: the fill stops the real one,
// and shows the clock as the families do.
class ClockTest : public ConfigDialogFixture {
protected:
    void UseClock(const QString& family, const QString& clock,
                  std::function<void(frmVexaConfig&)> more = {}) {
        // The record is set first so that the fill below shows the new clock.
        SetClock(records, clock);
        UseFamily(family, [this, more](frmVexaConfig& form) {
            // With the timer stopped, a tick comes only when a test calls
            // tmr_TimeDateUpdate_Timer, so no second passes between checks.
            form.tmr_TimeDateUpdate->stop();
            const auto& c = records.Clock;
            // Hour, minute, second and the AM/PM flag go to the time display; day, month and year
            // go to the date display.
            form.DisplayTIMESetting(c[0], c[1], c[2], c[6]);
            form.DisplayDATESetting(c[3], c[4], c[5]);
            if (more) more(form);
        });
    }
};

QColor TextColour(const QLineEdit* box) { return box->palette().color(QPalette::Text); }

// One press of an arrow: the value before, the arrow, and the value after.
struct ArrowCase {
    // Clock text "hh:mm:ss AM dd/mm/yyyy" for the clock arrows, or "d/m/yyyy" for the service
    // dates.
    const char* from;
    // Object name of the SpinButton to press, looked up with Find.
    const char* arrows;
    bool up;
    const char* to;
};

}  // namespace

// ---- Shown and uploaded as read --------------------------------------------------------------------

TEST_F(ClockTest, AClockIsShownAndUploadedAsTheInstrumentReportedIt) {
    // Time reads " hh:mm:ss AM" with a leading space. The date reads " dd Mon yyyy ", with a space
    // on each side and the month taken from MonthNames.
    const struct {
        const char* family;
        const char* clock;
        const char* time;
        const char* date;
    } cases[] = {
        {"Vexa Lite", "10:15:30 AM 14/07/2026", " 10:15:30 AM", " 14 Jul 2026 "},
        {"Halvex 3", "03:07:09 PM 05/03/2009", " 03:07:09 PM", " 05 Mar 2009 "},
        {"Dorrun", "12:00:00 AM 31/12/2053", " 12:00:00 AM", " 31 Dec 2053 "},
        {"KiroPro", "11:59:58 PM 29/02/2040", " 11:59:58 PM", " 29 Feb 2040 "},
        {"KiroVision IR", "01:00:00 AM 01/01/1990", " 01:00:00 AM", " 01 Jan 1990 "},
    };
    for (const auto& c : cases) {
        UseClock(c.family, c.clock);
        // Taken before the run, so the record after closing can be compared with what was read.
        const QString asRead = ClockText(records);
        Run([&](frmVexaConfig& form) {
            EXPECT_EQ(form.txt_Time->text(), c.time);
            EXPECT_EQ(form.txt_Date->text(), c.date);
            EXPECT_EQ(TextColour(form.txt_Date), Green);
            form.CB[1]->click();
        });
        // Showing the dialog and closing it leave the record as read, field for field.
        EXPECT_EQ(ClockText(records), asRead) << c.family;
        RestoreFamilyRegistries();
    }
}

// Closing zeroes the seconds on the Vexa Ultra and Vexa 5, so 30 becomes 0, and keeps them on the
// Vexa Lite.
TEST_F(ClockTest, TheVexaUltraAndVexa5ClocksCountNoSeconds) {
    for (const char* family : {"Vexa Ultra", "Vexa 5", "Vexa Lite"}) {
        UseClock(family, "10:15:30 AM 14/07/2026");
        Run([](frmVexaConfig& form) { form.CB[1]->click(); });
        EXPECT_EQ(records.Clock[2], QString(family) == "Vexa Lite" ? 30 : 0) << family;
        RestoreFamilyRegistries();
    }
}

// Month 13 has no name, so the date shows "N/A" in its place. A tick leaves the time at 10:15:30,
// and the record keeps month 13.
TEST_F(ClockTest, AMonthTheInstrumentCouldNotTellIsShownAndUploadedAsItIs) {
    UseClock("Halvex 3", "10:15:30 AM 14/13/2026");
    Run([](frmVexaConfig& form) {
        EXPECT_EQ(form.txt_Date->text(), " 14 N/A 2026 ");
        form.tmr_TimeDateUpdate_Timer();
        EXPECT_EQ(form.txt_Time->text(), " 10:15:30 AM") << "an impossible clock does not run";
        form.CB[1]->click();
    });
    // The family refuses to send it; nothing here made it look real.
    EXPECT_EQ(ClockText(records), "10:15:30 AM 14/13/2026");
}

// One minute press replaces every impossible field: hour 13 reads 01, minute 61 becomes 01 and
// month 13 becomes 01. The day, 31, which January has, stays, and so do the seconds.
TEST_F(ClockTest, TheFirstPressMakesAClockOfTheUsersOwn) {
    UseClock("Halvex 3", "13:61:30 AM 31/13/2026");
    Run([](frmVexaConfig& form) {
        Press(form.spn_Time_Min, true);
        form.CB[1]->click();
    });
    EXPECT_EQ(ClockText(records), "01:01:30 AM 31/01/2026");
}

// ---- The timer ------------------------------------------------------------------------------------------

TEST_F(ClockTest, TheTimerTicksEverySecondFromTheMomentTheDialogLoads) {
    // Without UseClock the fill does not stop the timer. LoadedForm loads the dialog without
    // running it, so the timer can be read as the load left it.
    UseFamily("Vexa Lite");
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    EXPECT_TRUE(form.tmr_TimeDateUpdate->isActive());
    EXPECT_EQ(form.tmr_TimeDateUpdate->interval(), 1000);
    EXPECT_FALSE(form.tmr_TimeDateUpdate->isSingleShot());
}

// Ticks follow the twelve-hour form: 12:59:59 PM goes to 01:00:00 PM, 11:59:59 AM to 12:00:00 PM,
// and 11:59:59 PM to 12:00:00 AM of the next day. February has 29 days in 2008, 2024 and 2000, and
// 28 in 2009 and 2100.
TEST_F(ClockTest, EachTickAdvancesTheRunningClockOneSecondThroughDaysMonthsAndLeapYears) {
    const struct {
        const char* from;
        const char* to;
    } cases[] = {
        {"10:15:30 AM 14/07/2026", "10:15:31 AM 14/07/2026"},
        {"10:59:59 AM 14/07/2026", "11:00:00 AM 14/07/2026"},
        {"12:59:59 PM 14/07/2026", "01:00:00 PM 14/07/2026"},
        {"11:59:59 AM 14/07/2026", "12:00:00 PM 14/07/2026"},
        {"11:59:59 PM 31/12/2009", "12:00:00 AM 01/01/2010"},
        {"11:59:59 PM 28/02/2009", "12:00:00 AM 01/03/2009"},
        {"11:59:59 PM 28/02/2008", "12:00:00 AM 29/02/2008"},
        {"11:59:59 PM 28/02/2024", "12:00:00 AM 29/02/2024"},
        {"11:59:59 PM 29/02/2024", "12:00:00 AM 01/03/2024"},
        {"11:59:59 PM 28/02/2100", "12:00:00 AM 01/03/2100"},
        {"11:59:59 PM 28/02/2000", "12:00:00 AM 29/02/2000"},
        {"11:59:59 PM 30/04/2026", "12:00:00 AM 01/05/2026"},
        {"11:59:59 PM 31/12/2021", "12:00:00 AM 01/01/2022"},
    };
    for (const auto& c : cases) {
        UseClock("Vexa Lite", c.from);
        Run([&](frmVexaConfig& form) {
            form.tmr_TimeDateUpdate_Timer();
            EXPECT_EQ(ClockText(records), c.to) << c.from;
            const auto& k = records.Clock;
            // The time box is rebuilt from the advanced record, and the date box must hold its
            // year and month name.
            EXPECT_EQ(form.txt_Time->text(), QString(" %1:%2:%3 %4")
                                                 .arg(k[0], 2, 10, QChar('0'))
                                                 .arg(k[1], 2, 10, QChar('0'))
                                                 .arg(k[2], 2, 10, QChar('0'))
                                                 .arg(k[6] ? "PM" : "AM"));
            EXPECT_TRUE(form.txt_Date->text().contains(QString::number(k[5])));
            EXPECT_TRUE(form.txt_Date->text().contains(MonthNames[k[4] - 1])) << c.from;
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
}

// One tick takes the seconds from 30 to 31. Once the day arrow sets ClockEdited, five more ticks
// change nothing, so the record keeps 31 seconds and 15 July.
TEST_F(ClockTest, AClockTheUserSetNoLongerRuns) {
    UseClock("Vexa Lite", "10:15:30 AM 14/07/2026");
    Run([&](frmVexaConfig& form) {
        form.tmr_TimeDateUpdate_Timer();
        EXPECT_EQ(records.Clock[2], 31);
        Press(form.spn_Day, true);
        EXPECT_TRUE(form.ClockEdited);
        for (int i = 0; i < 5; ++i) form.tmr_TimeDateUpdate_Timer();
        EXPECT_EQ(ClockText(records), "10:15:31 AM 15/07/2026");
        EXPECT_EQ(TextColour(form.txt_Time), Red);
        EXPECT_EQ(TextColour(form.txt_Date), Red);
        EXPECT_TRUE(ShowsModified(form));
        form.CB[1]->click();
    });
    EXPECT_EQ(ClockText(records), "10:15:31 AM 15/07/2026");
}

// ---- The arrows -----------------------------------------------------------------------------------------

TEST_F(ClockTest, EachArrowStepsItsOwnFieldAndKeepsTheDateReal) {
    // The hour runs 12 AM, 1 to 11 AM, 12 PM, 1 to 11 PM without changing the date, so 12:30 AM
    // down gives 11:30 PM of the same day. Minutes wrap from 59 to 00 without carrying into the
    // hour. The day stops at 1 and at the month's last day. Month and year changes cut the day to
    // the new month's length, so 31/03/2009 down gives 28/02/2009. The month wraps from 12 to 1 in
    // the same year, and the year holds at 1990 and 2053.
    const ArrowCase cases[] = {
        {"12:30:00 AM 14/07/2026", "spn_Time_Hr", false, "11:30:00 PM 14/07/2026"},
        {"01:30:00 AM 14/07/2026", "spn_Time_Hr", false, "12:30:00 AM 14/07/2026"},
        {"11:30:00 AM 14/07/2026", "spn_Time_Hr", true, "12:30:00 PM 14/07/2026"},
        {"12:30:00 PM 14/07/2026", "spn_Time_Hr", true, "01:30:00 PM 14/07/2026"},
        {"11:59:00 PM 31/12/2026", "spn_Time_Min", true, "11:00:00 PM 31/12/2026"},
        {"11:00:00 PM 31/12/2026", "spn_Time_Min", false, "11:59:00 PM 31/12/2026"},
        {"10:00:00 AM 31/01/2026", "spn_Day", true, "10:00:00 AM 31/01/2026"},
        {"10:00:00 AM 30/04/2026", "spn_Day", true, "10:00:00 AM 30/04/2026"},
        {"10:00:00 AM 02/03/2026", "spn_Day", false, "10:00:00 AM 01/03/2026"},
        {"10:00:00 AM 01/03/2026", "spn_Day", false, "10:00:00 AM 01/03/2026"},
        {"10:00:00 AM 28/02/2023", "spn_Day", true, "10:00:00 AM 28/02/2023"},
        {"10:00:00 AM 28/02/2024", "spn_Day", true, "10:00:00 AM 29/02/2024"},
        {"10:00:00 AM 28/02/2100", "spn_Day", true, "10:00:00 AM 28/02/2100"},
        {"10:00:00 AM 28/02/2000", "spn_Day", true, "10:00:00 AM 29/02/2000"},
        {"10:00:00 AM 31/03/2009", "spn_Month", false, "10:00:00 AM 28/02/2009"},
        {"10:00:00 AM 31/03/2008", "spn_Month", false, "10:00:00 AM 29/02/2008"},
        {"10:00:00 AM 31/03/2024", "spn_Month", false, "10:00:00 AM 29/02/2024"},
        {"10:00:00 AM 31/03/2100", "spn_Month", false, "10:00:00 AM 28/02/2100"},
        {"10:00:00 AM 31/01/2026", "spn_Month", true, "10:00:00 AM 28/02/2026"},
        {"10:00:00 AM 15/12/2026", "spn_Month", true, "10:00:00 AM 15/01/2026"},
        {"10:00:00 AM 15/01/2026", "spn_Month", false, "10:00:00 AM 15/12/2026"},
        {"10:00:00 AM 29/02/2020", "spn_Year", true, "10:00:00 AM 28/02/2021"},
        {"10:00:00 AM 29/02/2024", "spn_Year", false, "10:00:00 AM 28/02/2023"},
        {"10:00:00 AM 28/02/2023", "spn_Year", true, "10:00:00 AM 28/02/2024"},
        {"10:00:00 AM 14/07/2021", "spn_Year", true, "10:00:00 AM 14/07/2022"},
        {"10:00:00 AM 14/07/2053", "spn_Year", true, "10:00:00 AM 14/07/2053"},
        {"10:00:00 AM 14/07/1990", "spn_Year", false, "10:00:00 AM 14/07/1990"},
    };
    for (const auto& c : cases) {
        UseClock("KiroLtd", c.from);
        Run([&](frmVexaConfig& form) {
            Press(Find<SpinButton>(form, c.arrows), c.up);
            EXPECT_EQ(ClockText(records), c.to) << c.from << " " << c.arrows << (c.up ? " up" : " down");
            const auto& k = records.Clock;
            // The date box shows the day through " ##00 ", then the month name, then the year
            // through " #### ".
            EXPECT_EQ(form.txt_Date->text(), Format(k[3], " ##00 ") + MonthNames[k[4] - 1] + Format(k[5], " #### "));
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
}

// ---- Set to Computer Date/Time --------------------------------------------------------------------------

TEST_F(ClockTest, SetToComputerTimeCopiesTheComputersClockInTwelveHourForm) {
    // 0:30 becomes 12:30 AM, 12:15 stays 12:15 PM and 13:05 reads 01:05 PM.
    const struct {
        QDateTime now;
        const char* clock;
    } cases[] = {
        {QDateTime(QDate(2026, 3, 5), QTime(0, 30, 15)), "12:30:15 AM 05/03/2026"},
        {QDateTime(QDate(2026, 3, 5), QTime(12, 15, 0)), "12:15:00 PM 05/03/2026"},
        {QDateTime(QDate(2026, 3, 5), QTime(13, 5, 59)), "01:05:59 PM 05/03/2026"},
        {QDateTime(QDate(2048, 2, 29), QTime(23, 59, 59)), "11:59:59 PM 29/02/2048"},
    };
    for (const auto& c : cases) {
        // The lambda holds c by reference, so it is valid only within this pass. After the loop it
        // is put back to the real clock, so later tests read the current time.
        ConfigComputerClock = [&c] { return c.now; };
        UseClock("Vexa Ultra", "10:00:00 AM 14/07/2009");
        Run([&](frmVexaConfig& form) {
            // Pressing first stops the clock, so the checks below show that CB[4] clears
            // ClockEdited, turns both boxes green and lets ticks run again.
            Press(form.spn_Time_Min, true);  // the clock stops
            form.CB[4]->click();
            EXPECT_EQ(ClockText(records), c.clock);
            EXPECT_FALSE(form.ClockEdited);
            EXPECT_EQ(TextColour(form.txt_Time), Green);
            EXPECT_EQ(TextColour(form.txt_Date), Green);
            EXPECT_TRUE(ShowsModified(form));
            form.tmr_TimeDateUpdate_Timer();  // and runs again
            // One tick adds a second to the copied time, wrapping 59 to 0.
            EXPECT_EQ(records.Clock[2], (c.now.time().second() + 1) % 60);
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
    ConfigComputerClock = [] { return QDateTime::currentDateTime(); };
}

// ShowTimeDateControls(false) hides all ten listed controls, and true shows them again. For a
// family with no Clock, the controls are hidden from load, stay hidden when shown, and a tick does
// nothing.
TEST_F(ClockTest, ClockControlsShowTogetherAndOnlyWhereThereIsAClock) {
    UseClock("Vexa Lite", "10:00:00 AM 14/07/2026", [](frmVexaConfig& form) { form.ShowTimeDateControls(false); });
    Run([](frmVexaConfig& form) {
        for (QWidget* c : std::initializer_list<QWidget*>{form.lbl_Date, form.txt_Date, form.spn_Day, form.spn_Month,
                                                          form.spn_Year, form.lbl_Time, form.txt_Time,
                                                          form.spn_Time_Hr, form.spn_Time_Min, form.CB[4]})
            EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
        form.ShowTimeDateControls(true);
        EXPECT_FALSE(form.spn_Time_Min->isHidden());
        EXPECT_FALSE(form.CB[4]->isHidden());
        form.CB[2]->click();
    });
    ConfigFamily family = TestFamily(records, log, false, {});
    // An empty Clock member gives the family no clock.
    family.Clock = {};
    RegisterConfigFamily("Sableon", family);
    SelectInstrument(8);
    // Unloading first makes LoadedForm build a new dialog under the clockless family, rather than
    // return the one from the run above.
    UnloadForm<frmVexaConfig>();
    frmVexaConfig& form = LoadedForm<frmVexaConfig>();
    EXPECT_TRUE(form.txt_Date->isHidden());
    EXPECT_TRUE(form.CB[4]->isHidden());
    form.ShowTimeDateControls(true);
    EXPECT_TRUE(form.spn_Year->isHidden());
    form.tmr_TimeDateUpdate_Timer();  // nothing to run
}

// ---- Service-due dates ------------------------------------------------------------------------------------

namespace {

using ServiceDateTest = ConfigDialogFixture;

// The family fill: each slot's date shown with its "Enabled" box.
void ShowServiceDates(frmVexaConfig& form, TestRecords& r, int count) {
    // Slot order is O2, LEL, TOX1, TOX2, TOX3. count stops at the slots the family shows, so slot
    // 5 is never displayed here.
    QLineEdit* boxes[] = {form.txt_O2_SS_Date, form.txt_LEL_SS_Date, form.txt_TOX1_SS_Date, form.txt_TOX2_SS_Date,
                          form.txt_TOX3_SS_Date};
    QCheckBox* enables[] = {form.chk_O2_SS_Due_Date_Enabled, form.chk_LEL_SS_Due_Date_Enabled,
                            form.chk_Tox1_SS_Due_Date_Enabled, form.chk_TOX2_SS_Due_Date_Enabled,
                            form.chk_TOX3_SS_Due_Date_Enabled};
    // The call takes the record fields by reference. As the next test checks, it writes a
    // two-digit year back as four digits (95 as 1995, 24 as 2024) and leaves a four-digit year as
    // it is.
    for (int slot = 0; slot < count; ++slot)
        form.Display_Init_Sensor_Due_Date(*boxes[slot], r.ServiceDueDay[slot], r.ServiceDueMonth[slot],
                                          r.ServiceDueYear[slot], *enables[slot], r.ServiceDueEnabled[slot]);
}

// The family's packing: a four-digit year back to the instrument's two.
void PackServiceYears(TestRecords& r) {
    // Covers slots O2 to TOX3 only: 1995 goes back to 95, and 2031 to 31.
    for (int slot = ConfigSlot::O2; slot <= ConfigSlot::TOX3; ++slot) {
        qint16& year = r.ServiceDueYear[slot];
        year = qint16(year < 2000 ? year - 1900 : year - 2000);
    }
}

// No zero padding, so 9 July 2031 reads "9/7/2031".
QString DueDate(const TestRecords& r, int slot) {
    return QString("%1/%2/%3").arg(r.ServiceDueDay[slot]).arg(r.ServiceDueMonth[slot]).arg(r.ServiceDueYear[slot]);
}

}  // namespace

TEST_F(ServiceDateTest, UntouchedServiceDatesGoBackAsTheInstrumentSentThem) {
    // Slot 5 is neither shown nor packed, so it must also come through unchanged.
    records.ServiceDueDay = {31, 29, 1, 15, 30, 0};
    records.ServiceDueMonth = {12, 2, 1, 6, 4, 0};
    records.ServiceDueYear = {95, 24, 5, 40, 53, 0};
    records.ServiceDueEnabled = {1, 0, 1, 0, 1, 0};
    // A copy taken before the fill turns the years into four digits.
    const TestRecords asRead = records;
    UseFamily("Vexa 5", [this](frmVexaConfig& form) {
        ShowServiceDates(form, records, 5);
        ShowServiceDates(form, records, 5);  // a year already in four digits stays
    });
    Run([&](frmVexaConfig& form) {
        EXPECT_EQ(form.txt_O2_SS_Date->text(), " 31 Dec 1995 ");
        EXPECT_EQ(form.txt_LEL_SS_Date->text(), " 29 Feb 2024 ");
        EXPECT_EQ(form.txt_TOX1_SS_Date->text(), " 01 Jan 2005 ");
        EXPECT_EQ(form.txt_TOX2_SS_Date->text(), " 15 Jun 2040 ");
        EXPECT_EQ(form.txt_TOX3_SS_Date->text(), " 30 Apr 2053 ");
        EXPECT_TRUE(form.chk_O2_SS_Due_Date_Enabled->isChecked());
        EXPECT_FALSE(form.chk_LEL_SS_Due_Date_Enabled->isChecked());
        EXPECT_FALSE(form.chk_TOX3_SS_Due_Date_Enabled->isHidden());
        EXPECT_EQ(form.lbl_Upload_Status->text(), UIText(907));
        form.CB[1]->click();
    });
    EXPECT_EQ(records.ServiceDueYear[0], 1995) << "the dialog shows four digits";
    PackServiceYears(records);
    // Packing the four-digit years back must give exactly the record as read, so nothing else may
    // have moved.
    EXPECT_EQ(records, asRead);
}

// Unlike the clock's, these day arrows wrap within the month: 31/1 up gives 1/1, and 1/3 down
// gives 31/3. They reach 29 only in a leap February. The month wraps from 12 to 1 without changing
// the year and cuts the day, so 31/1/2009 up gives 28/2/2009. The year arrow cuts 29 February to
// 28 and holds at 1990 and 2053.
TEST_F(ServiceDateTest, ServiceDateArrowsWrapTheDayAndMonthAndHoldTheYear) {
    const ArrowCase cases[] = {
        {"31/1/2009", "spn_O2_SS_Due_Date_Day", true, "1/1/2009"},
        {"1/3/2009", "spn_O2_SS_Due_Date_Day", false, "31/3/2009"},
        {"2/3/2009", "spn_O2_SS_Due_Date_Day", false, "1/3/2009"},
        {"28/2/2009", "spn_O2_SS_Due_Date_Day", true, "1/2/2009"},
        {"28/2/2008", "spn_O2_SS_Due_Date_Day", true, "29/2/2008"},
        {"28/2/2100", "spn_O2_SS_Due_Date_Day", true, "1/2/2100"},
        {"28/2/2000", "spn_O2_SS_Due_Date_Day", true, "29/2/2000"},
        {"1/2/2009", "spn_O2_SS_Due_Date_Day", false, "28/2/2009"},
        {"31/1/2009", "spn_O2_SS_Due_Date_Month", true, "28/2/2009"},
        {"31/1/2008", "spn_O2_SS_Due_Date_Month", true, "29/2/2008"},
        {"10/12/2009", "spn_O2_SS_Due_Date_Month", true, "10/1/2009"},
        {"10/1/2009", "spn_O2_SS_Due_Date_Month", false, "10/12/2009"},
        {"29/2/2008", "spn_O2_SS_Due_Date_Year", true, "28/2/2009"},
        {"14/7/2021", "spn_O2_SS_Due_Date_Year", true, "14/7/2022"},
        {"14/7/2053", "spn_O2_SS_Due_Date_Year", true, "14/7/2053"},
        {"14/7/1990", "spn_O2_SS_Due_Date_Year", false, "14/7/1990"},
        {"31/1/2009", "spn_LEL_SS_Date_Due_Month", true, "28/2/2009"},
        {"14/7/2030", "spn_TOX2_SS_Due_Date_Year", false, "14/7/2029"},
    };
    for (const auto& c : cases) {
        const QStringList parts = QString(c.from).split('/');
        // Every slot gets the same date, so whichever slot the arrow belongs to starts from
        // c.from.
        records.ServiceDueDay.fill(qint16(parts[0].toInt()));
        records.ServiceDueMonth.fill(qint16(parts[1].toInt()));
        records.ServiceDueYear.fill(qint16(parts[2].toInt()));
        UseFamily("Vexa Ultra", [this](frmVexaConfig& form) { ShowServiceDates(form, records, 4); });
        Run([&](frmVexaConfig& form) {
            const QString name = c.arrows;
            // The slot comes from the arrow's name: LEL is 1, TOX2 is 3, and the rest are O2 at 0.
            const int slot = name.contains("LEL") ? 1 : name.contains("TOX2") ? 3 : 0;
            Press(Find<SpinButton>(form, c.arrows), c.up);
            EXPECT_EQ(DueDate(records, slot), c.to) << c.from << " " << c.arrows << (c.up ? " up" : " down");
            const bool changed = QString(c.from) != c.to;
            EXPECT_EQ(ShowsModified(form), changed) << c.from << " " << c.arrows;
            // The box's name comes from the arrow's: "spn_LEL_SS_Date_Due_Month" cut before "_SS"
            // is "spn_LEL", which becomes "txt_LEL_SS_Date".
            QLineEdit* box = Find<QLineEdit>(form, name.section("_SS", 0, 0).replace("spn_", "txt_") + "_SS_Date");
            ASSERT_NE(box, nullptr);
            // An unchanged date, such as one held at the 2053 limit, has no text or colour check.
            if (changed) {
                const QStringList to = QString(c.to).split('/');
                EXPECT_EQ(box->text(), Format(to[0].toInt(), " ##00 ") + MonthNames[to[1].toInt() - 1] +
                                           Format(to[2].toInt(), " #### "));
                EXPECT_EQ(TextColour(box), Red);
            }
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
}

// The TOX3 row is shown only on the Vexa 5 and Halvex 3. There the two presses and the click give
// 11/5/2031, enabled. Elsewhere the hidden controls leave 10/5/2030, disabled.
TEST_F(ServiceDateTest, TheTOX3RowWritesWhereItIsShown) {
    for (const char* family : {"Vexa 5", "Halvex 3", "Vexa Ultra", "Vexa Lite"}) {
        // Reset on each pass, since a pass with a TOX3 row changes these fields.
        records.ServiceDueDay[4] = 10;
        records.ServiceDueMonth[4] = 5;
        records.ServiceDueYear[4] = 2030;
        records.ServiceDueEnabled[4] = 0;
        const bool tox3 = QString(family) == "Vexa 5" || QString(family) == "Halvex 3";
        UseFamily(family);
        Run([&](frmVexaConfig& form) {
            EXPECT_EQ(form.spn_TOX3_SS_Due_Date_Day->isHidden(), !tox3) << family;
            EXPECT_EQ(form.txt_TOX3_SS_Date->isHidden(), !tox3) << family;
            Press(form.spn_TOX3_SS_Due_Date_Day, true);
            Press(form.spn_TOX3_SS_Due_Date_Year, true);
            form.chk_TOX3_SS_Due_Date_Enabled->click();
            form.CB[2]->click();
        });
        EXPECT_EQ(DueDate(records, 4), tox3 ? "11/5/2031" : "10/5/2030") << family;
        EXPECT_EQ(records.ServiceDueEnabled[4], tox3 ? 1 : 0) << family;
        RestoreFamilyRegistries();
    }
}

// Year 31 shows as 2031 and is kept as 2031. Unchecking changes only the enabled flag, yet it
// still marks the dialog modified.
TEST_F(ServiceDateTest, UncheckingEnabledKeepsTheDate) {
    records.ServiceDueDay[2] = 9;
    records.ServiceDueMonth[2] = 7;
    records.ServiceDueYear[2] = 31;
    records.ServiceDueEnabled[2] = 1;
    UseFamily("Halvex 3", [this](frmVexaConfig& form) { ShowServiceDates(form, records, 3); });
    Run([&](frmVexaConfig& form) {
        form.chk_Tox1_SS_Due_Date_Enabled->click();
        EXPECT_TRUE(ShowsModified(form));
        EXPECT_EQ(form.txt_TOX1_SS_Date->text(), " 09 Jul 2031 ");
        form.CB[1]->click();
    });
    EXPECT_EQ(records.ServiceDueEnabled[2], 0);
    EXPECT_EQ(DueDate(records, 2), "9/7/2031");
}

// On these families the service-date tab, index 4, is hidden. Its hidden controls ignore presses
// and clicks, leaving the record and the modified flag as they were.
TEST_F(ServiceDateTest, TheDorrunSableonAndKiroHaveNoServiceDates) {
    for (const char* family : {"Dorrun", "Sableon", "KiroPro", "KiroVision EX"}) {
        records.ServiceDueDay[0] = 10;
        UseFamily(family);
        Run([&](frmVexaConfig& form) {
            EXPECT_FALSE(form.sst_Config_Tabs->isTabVisible(4));
            EXPECT_TRUE(form.spn_O2_SS_Due_Date_Day->isHidden());
            Press(form.spn_O2_SS_Due_Date_Day, true);
            form.chk_O2_SS_Due_Date_Enabled->click();
            EXPECT_FALSE(ShowsModified(form));
            form.CB[2]->click();
        });
        EXPECT_EQ(records.ServiceDueDay[0], 10) << family;
        EXPECT_EQ(records.ServiceDueEnabled[0], 0) << family;
        RestoreFamilyRegistries();
    }
}
