// The calibration history grids and their double clicks, and the calibration,
// zero-calibration and bump-test reminders.
#include "ConfigTestFamily.h"
#include "platform/MSFlexGrid.h"

namespace fenlor::test {
namespace {

// The reminder tests expect Red text for a reminder of some days and Green text for 0, the "Never"
// setting.
const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);

// Reads the Text role of the control's palette, where the dialog's colouring shows for these
// checks.
QColor TextColour(const QWidget* control) { return control->palette().color(QPalette::Text); }

// Moves the grid's current cell before reading it, so each call leaves the grid on that cell. Row
// 0 is the heading row, and column 0 is the zero-calibration column.
QString Cell(MSFlexGrid& grid, int row, int col) {
    grid.SetRow(row);
    grid.SetCol(col);
    return grid.Text();
}

// The user double-clicks an entry of a grid (row 1 is the first entry).
void DoubleClick(MSFlexGrid* grid, int row, int col) { emit grid->cellDoubleClicked(row - 1, col); }

using CalHistoryTest = ConfigDialogFixture;

// In English the sensor name comes before UIText(351), and in French after it. The O2 caption with
// serial 12345 is "O2" + UIText(351) + " - 12345" in English and UIText(351) + " O2 - 12345" in
// French.
TEST_F(CalHistoryTest, CaptionsNameTheSensorInTheWordOrderOfTheLanguage) {
    // Language must be set before LoadUITexts, which loads the texts of the language then in
    // force. Both the fill and the expectations read UIText afterwards.
    for (const char* language : {"English", "Francais"}) {
        Language = language;
        LoadUITexts();
        UseFamily("Vexa Lite", [](frmVexaConfig& form) {
            form.DisplayCalHistoryCaption(*form.fra_O2CalHistory, "O2", "12345");
            form.DisplayCalHistoryCaption2(*form.fra_TOX1CalHistory, "CO - 4711");
        });
        Run([&](frmVexaConfig& form) {
            const bool english = QString(language) == "English";
            EXPECT_EQ(form.fra_O2CalHistory->title(),
                      (english ? "O2" + UIText(351) : UIText(351) + " O2") + " - 12345");
            EXPECT_EQ(form.fra_TOX1CalHistory->title(), english ? "CO - 4711 Sensor" : UIText(351) + " CO - 4711");
            form.CB[2]->click();
        });
        // Each pass registers the family again through UseFamily, so the registries return to
        // their start before the next language.
        RestoreFamilyRegistries();
    }
}

// A grid has a row for each entry under its headings, and a span column
// only for a sensor with span entries.
TEST_F(CalHistoryTest, TheGridsShowEachEntryAndReadBackAsFilled) {
    // The last entry has spaces round it, and the grid shows it trimmed, as "N/A" in row 4.
    const QStringList zero = {"01/02/2009 10:00", "N/A", "03/04/2009 11:30", "  N/A  "};
    // There are two span entries against four zero entries. Rows 3 and 4 of the span column stay
    // empty, and the grid still has 5 rows: the heading and four entries.
    const QStringList span = {"01/03/2009 10:05", "02/03/2009 09:00"};
    UseFamily("Vexa 5", [&](frmVexaConfig& form) {
        form.DisplayCalHistory(*form.grd_TOX1CalDates, zero, span);
        // With no span entries, the O2 grid keeps a single column.
        form.DisplayCalHistory(*form.grd_O2CalDates, zero, {});
        QStringList many;
        for (int i = 1; i <= 10; ++i) many << QString("entry %1").arg(i);
        // Ten entries in both lists give 11 rows, the heading and one per entry, so row 10 holds
        // "entry 10".
        form.DisplayCalHistory(*form.grd_LELCalDates, many, many);
    });
    Run([&](frmVexaConfig& form) {
        MSFlexGrid& tox1 = *form.grd_TOX1CalDates;
        const QStringList zeroShown = {"01/02/2009 10:00", "N/A", "03/04/2009 11:30", "N/A"};
        for (int row = 1; row <= 4; ++row) EXPECT_EQ(Cell(tox1, row, 0), zeroShown[row - 1]) << row;
        for (int row = 1; row <= 2; ++row) EXPECT_EQ(Cell(tox1, row, 1), span[row - 1]) << row;
        EXPECT_EQ(Cell(tox1, 3, 1), "");
        EXPECT_EQ(Cell(tox1, 0, 0), UIText(518));
        EXPECT_EQ(Cell(tox1, 0, 1), UIText(519));
        // The heading row plus the four zero entries.
        EXPECT_EQ(tox1.Rows(), 5);
        EXPECT_EQ(form.grd_O2CalDates->Cols(), 1);
        EXPECT_EQ(Cell(*form.grd_O2CalDates, 0, 0), UIText(518));
        EXPECT_EQ(Cell(*form.grd_O2CalDates, 4, 0), "N/A");
        EXPECT_EQ(form.grd_LELCalDates->Rows(), 11);
        EXPECT_EQ(Cell(*form.grd_LELCalDates, 10, 1), "entry 10");
        form.CB[2]->click();
    });
}

// slot, grid row and column double-clicked, and what the family was asked
// to show (kind 0: nothing).
struct ClickCase {
    // Family name as UseFamily takes it.
    const char* family;
    // ConfigSlot index, passed to GridOf and expected back in the log.
    int slot;
    // 1-based entry row; DoubleClick emits row - 1.
    int row;
    int col;
    // CalibrationKind Zero or Span expected in the log, or 0 when the click must ask for nothing.
    int kind;
};

// The slot must be 0 to 5, in this order: O2, LEL, TOX1, TOX2, TOX3, HC. There is no range check.
MSFlexGrid* GridOf(frmVexaConfig& form, int slot) {
    MSFlexGrid* const grids[] = {form.grd_O2CalDates,   form.grd_LELCalDates,  form.grd_TOX1CalDates,
                                 form.grd_TOX2CalDates, form.grd_TOX3CalDates, form.grd_HCCalDates};
    return grids[slot];
}

TEST_F(CalHistoryTest, ADoubleClickAsksTheFamilyForThatEntrysCalibration) {
    using namespace ConfigSlot;
    using namespace CalibrationKind;
    // Column 0 is the zero column and column 1 the span column. Cases with kind 0 expect no
    // request, e.g. column 1 of the O2 grid on the Vexa 5, which has no span column, or a TOX3
    // click on the Vexa Lite.
    const ClickCase cases[] = {
        {"Vexa 5", O2, 3, 0, Zero},      {"Vexa 5", O2, 3, 1, 0},         {"Vexa 5", LEL, 2, 1, Span},
        {"Vexa 5", TOX1, 8, 0, Zero},    {"Vexa 5", TOX2, 1, 1, Span},    {"Vexa 5", TOX3, 4, 1, Span},
        {"Halvex 3", TOX3, 5, 0, Zero},  {"Halvex 3", HC, 2, 1, Span},    {"Vexa Lite", TOX3, 1, 0, 0},
        {"Vexa Ultra", TOX3, 1, 0, 0},   {"Vexa Ultra", HC, 1, 0, Zero},  {"Dorrun", TOX2, 1, 1, Span},
        {"Sableon", O2, 1, 1, 0},        {"Dorrun", TOX3, 1, 0, 0},
    };
    for (const ClickCase& c : cases) {
        // The log accumulates across passes, so it is emptied before each case.
        log.CalibrationsShown.clear();
        UseFamily(c.family);
        Run([&](frmVexaConfig& form) {
            DoubleClick(GridOf(form, c.slot), c.row, c.col);
            form.CB[2]->click();
        });
        // The request carries the 1-based row. {"Vexa 5", TOX1, 8, 0, Zero} expects {TOX1, Zero,
        // 8}, although the grid signal carried row 7.
        const QList<std::array<int, 3>> expected =
            c.kind ? QList<std::array<int, 3>>{{c.slot, c.kind, c.row}} : QList<std::array<int, 3>>{};
        EXPECT_EQ(log.CalibrationsShown, expected) << c.family << " slot " << c.slot << " col " << c.col;
        // These families answer through the log alone, so a double click must open no message box.
        EXPECT_TRUE(boxes.calls().isEmpty());
        RestoreFamilyRegistries();
    }
}

// Each shown case gives two message boxes, zero then span. Each date reads month/day/year, two
// spaces, then the time: 5 March 2009 14:07:09 reads "03/05/2009  14:07:09".
TEST_F(CalHistoryTest, AKiroGridShowsTheLastZeroAndThenTheLastSpanCalibration) {
    using namespace ConfigSlot;
    // slot, column, whether the messages come
    const struct {
        const char* family;
        int slot;
        int col;
        bool shown;
    } cases[] = {
        {"KiroPro", TOX1, 0, true},       {"KiroPro", TOX1, 1, true},  {"KiroLtd", O2, 0, true},
        {"KiroLtd", O2, 1, false},        {"KiroPro", LEL, 0, false},  {"KiroVision EX", LEL, 1, true},
        {"KiroVision IR", LEL, 0, true},  {"KiroPro", TOX2, 0, false}, {"KiroPro", TOX3, 0, false},
    };
    // Only sensor record 0 is filled, and every shown case, whatever its slot, expects these two
    // times.
    records.Sensors[0].ZeroCalibrationTime = QDateTime(QDate(2009, 3, 5), QTime(14, 7, 9));
    records.Sensors[0].SpanCalibrationTime = QDateTime(QDate(2009, 3, 5), QTime(14, 12, 0));
    for (const auto& c : cases) {
        // A new recorder per case, so boxes from earlier passes are not counted.
        MsgBoxRecorder clicked;
        UseFamily(c.family);
        Run([&](frmVexaConfig& form) {
            DoubleClick(GridOf(form, c.slot), 1, c.col);
            form.CB[2]->click();
        });
        const QString what = QString("%1 slot %2 col %3").arg(c.family).arg(c.slot).arg(c.col);
        if (!c.shown) {
            EXPECT_TRUE(clicked.calls().isEmpty()) << what.toStdString();
        } else {
            // ASSERT ends the case before calls()[1] is read when fewer than two boxes came.
            ASSERT_EQ(clicked.calls().size(), 2) << what.toStdString();
            EXPECT_EQ(clicked.calls()[0].title, "Zero Calibration Date");
            EXPECT_EQ(clicked.calls()[0].prompt, "03/05/2009  14:07:09");
            EXPECT_EQ(clicked.calls()[1].title, "Span Calibration Date");
            EXPECT_EQ(clicked.calls()[1].prompt, "03/05/2009  14:12:00");
        }
        RestoreFamilyRegistries();
    }
}

// A zero time of exactly 00:00:00 on 1 January 2000 shows as "N/A". The span time, one second
// later, is shown as a date.
TEST_F(CalHistoryTest, AKiroCalibrationNeverMadeIsNotAvailable) {
    records.Sensors[0].ZeroCalibrationTime = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    records.Sensors[0].SpanCalibrationTime = QDateTime(QDate(2000, 1, 1), QTime(0, 0, 1));
    UseFamily("KiroPro");
    Run([&](frmVexaConfig& form) {
        DoubleClick(form.grd_TOX1CalDates, 1, 0);
        form.CB[2]->click();
    });
    ASSERT_EQ(boxes.calls().size(), 2);
    EXPECT_EQ(boxes.calls()[0].prompt, "N/A");
    EXPECT_EQ(boxes.calls()[1].prompt, "01/01/2000  00:00:01");
}

// ---- The calibration reminder interval --------------------------------------------------

class ReminderTest : public ConfigDialogFixture {
protected:
    // The reminder cases change the global maximum, so it goes back to 30 before the fixture's own
    // teardown. Otherwise the next test would start with the last case's maximum.
    void TearDown() override {
        CalReminderIntervalMax = 30;
        ConfigDialogFixture::TearDown();
    }
};

struct ReminderCase {
    const char* family;
    qint32 days;
    // Days per press; 10 makes the test tick chk_IncrementBy10 first.
    int step;
    int max;
    bool up;
    // Interval the record must hold after the press.
    qint32 after;
    // Whether the press must beep once.
    bool beeps;
};

// Vexa Lite at 25, with step 10 and maximum 30, goes to 30 and beeps, since 35 would pass the
// maximum. Vexa 5 from 29 by 1 reaches 30 silently, while KiroPro beeps on the same step. Going
// down, Vexa 5 from 11 by 10 reaches 1 silently, while Vexa Lite from 10 reaches 0 with a beep.
TEST_F(ReminderTest, EachPressStepsTheIntervalAndStopsAtItsEndsWithABeep) {
    const ReminderCase cases[] = {
        // The Vexa models beep only when a step would pass the longest interval.
        {"Vexa Lite", 25, 10, 30, true, 30, true},
        {"Vexa Lite", 30, 10, 30, true, 30, true},
        {"Vexa 5", 28, 1, 30, true, 29, false},
        {"Vexa 5", 29, 1, 30, true, 30, false},
        {"Vexa 5", 30, 1, 30, true, 30, true},
        {"Halvex 3", 170, 10, 180, true, 180, false},
        // The Dorrun, Sableon and Kiro beep on reaching it.
        {"Dorrun", 25, 10, 30, true, 30, true},
        {"KiroPro", 28, 1, 30, true, 29, false},
        {"KiroPro", 29, 1, 30, true, 30, true},
        {"Sableon", 170, 10, 180, true, 180, true},
        // Down stops at 0, "Never".
        {"Vexa Lite", 10, 10, 30, false, 0, true},
        {"Vexa 5", 11, 10, 30, false, 1, false},
        {"KiroLtd", 1, 1, 30, false, 0, true},
        {"Dorrun", 0, 1, 30, false, 0, true},
        {"Halvex 3", 0, 1, 30, true, 1, false},
    };
    for (const ReminderCase& c : cases) {
        records.CalReminderInterval = c.days;
        CalReminderIntervalMax = c.max;
        // The fill makes the reminder frame visible for every case.
        UseFamily(c.family, [](frmVexaConfig& form) { form.fra_Cal_Reminder_Interval->setVisible(true); });
        const QString what = QString("%1 %2 step %3 %4").arg(c.family).arg(c.days).arg(c.step).arg(c.up ? "up" : "down");
        Run([&](frmVexaConfig& form) {
            if (c.step == 10) form.chk_IncrementBy10->click();
            // Counting starts after the step box is ticked, so only the press's beeps count.
            BeepCounter beeps;
            Press(form.spn_Cal_Remind_Interval, c.up);
            EXPECT_EQ(beeps.count, c.beeps ? 1 : 0) << what.toStdString();
            // The dialog shows itself modified only when the interval changed, so a press held at
            // an end leaves it unmodified.
            EXPECT_EQ(ShowsModified(form), c.after != c.days) << what.toStdString();
            // 0 reads as UIText(38) in green. Any other interval reads " days " + UIText(104) in
            // red, e.g. " 29 " + UIText(104).
            if (c.after == 0) {
                EXPECT_EQ(form.txt_Cal_Remind_Interval->text(), UIText(38));
                EXPECT_EQ(TextColour(form.txt_Cal_Remind_Interval), Green);
            } else {
                EXPECT_EQ(form.txt_Cal_Remind_Interval->text(), QString(" %1 ").arg(c.after) + UIText(104));
                EXPECT_EQ(TextColour(form.txt_Cal_Remind_Interval), Red);
            }
            form.CB[1]->click();
        });
        EXPECT_EQ(records.CalReminderInterval, c.after) << what.toStdString();
        RestoreFamilyRegistries();
    }
}

TEST_F(ReminderTest, AFamilyWithoutAReminderIntervalShowsNoArrows) {
    ConfigFamily family = TestFamily(records, log, false, [](frmVexaConfig& form) {
        form.fra_Cal_Reminder_Interval->setVisible(true);
    });
    // With no CalReminderInterval member, the dialog hides the arrows and the text, ignores the
    // press and leaves the record at 30.
    family.CalReminderInterval = nullptr;
    // The test family replaces the one registered as "Vexa Ultra". The instrument must then be
    // selected for the dialog to use it.
    RegisterConfigFamily("Vexa Ultra", family);
    SelectInstrument(ModelOfName("Vexa Ultra"));
    Run([&](frmVexaConfig& form) {
        EXPECT_TRUE(form.spn_Cal_Remind_Interval->isHidden());
        EXPECT_TRUE(form.txt_Cal_Remind_Interval->isHidden());
        Press(form.spn_Cal_Remind_Interval, true);
        EXPECT_FALSE(ShowsModified(form));
        form.CB[1]->click();
    });
    EXPECT_EQ(records.CalReminderInterval, 30);
}

// ---- Zero-calibration and bump-test reminders ----------------------------------------------

TEST_F(ReminderTest, TheZeroCalibrationReminderStoresTheDaysChosen) {
    records.ZeroCalReminder = 12;
    UseFamily("KiroLtd", [&](frmVexaConfig& form) {
        form.fra_ZeroCalReminder->setVisible(true);
        // An index set in the fill, before the run, does not count as a change, as the next checks
        // show.
        form.cbo_ZeroCalReminder->setCurrentIndex(records.ZeroCalReminder);
    });
    // The combo index is the number of days, and each change reaches the record at once, before
    // the dialog closes.
    Run([&](frmVexaConfig& form) {
        EXPECT_EQ(records.ZeroCalReminder, 12);
        EXPECT_FALSE(ShowsModified(form));
        form.cbo_ZeroCalReminder->setCurrentIndex(30);
        EXPECT_EQ(records.ZeroCalReminder, 30);
        EXPECT_TRUE(ShowsModified(form));
        form.cbo_ZeroCalReminder->setCurrentIndex(0);
        EXPECT_EQ(records.ZeroCalReminder, 0);
        form.CB[1]->click();
    });
}

TEST_F(ReminderTest, TheBumpTestReminderStoresTheListIndexInItsColour) {
    records.BumpTestReminder = 90;
    UseFamily("Dorrun", [&](frmVexaConfig& form) {
        form.fra_BumpTestReminder->setVisible(true);
        form.cbo_BumpTestReminder->setCurrentIndex(records.BumpTestReminder);
    });
    Run([&](frmVexaConfig& form) {
        EXPECT_EQ(records.BumpTestReminder, 90);
        EXPECT_FALSE(ShowsModified(form));
        // Index 180 stores 180 days and turns the text red; index 0 later stores 0 and turns it
        // green.
        form.cbo_BumpTestReminder->setCurrentIndex(180);
        EXPECT_EQ(records.BumpTestReminder, 180);
        EXPECT_EQ(TextColour(form.cbo_BumpTestReminder), Red);
        EXPECT_TRUE(ShowsModified(form));
        form.cbo_BumpTestReminder->setCurrentIndex(0);
        EXPECT_EQ(records.BumpTestReminder, 0);
        EXPECT_EQ(TextColour(form.cbo_BumpTestReminder), Green);
        form.CB[1]->click();
    });
}

TEST_F(ReminderTest, AModelWithoutAReminderFieldHidesItAndStoresNothing) {
    ConfigFamily family = TestFamily(records, log, false, [](frmVexaConfig& form) {
        form.fra_ZeroCalReminder->setVisible(true);
        form.fra_BumpTestReminder->setVisible(true);
    });
    // With both members null, the frames are hidden even though the fill showed them. The combos
    // then change neither colour nor record, and the modified flag stays off.
    family.ZeroCalReminder = nullptr;
    family.BumpTestReminder = nullptr;
    RegisterConfigFamily("Vexa 5", family);
    SelectInstrument(ModelOfName("Vexa 5"));
    Run([&](frmVexaConfig& form) {
        EXPECT_TRUE(form.fra_ZeroCalReminder->isHidden());
        EXPECT_TRUE(form.fra_BumpTestReminder->isHidden());
        const QColor before = TextColour(form.cbo_BumpTestReminder);
        form.cbo_BumpTestReminder->setCurrentIndex(5);
        form.cbo_ZeroCalReminder->setCurrentIndex(5);
        EXPECT_EQ(TextColour(form.cbo_BumpTestReminder), before);
        EXPECT_FALSE(ShowsModified(form));
        form.CB[1]->click();
    });
    EXPECT_EQ(records.ZeroCalReminder, 0);
    EXPECT_EQ(records.BumpTestReminder, 0);
}

}  // namespace
}  // namespace fenlor::test
