// Intervals, operating modes and option switches: which bit or field each
// writes for each family, the controls a model lacks staying hidden, the
// interval steps and their limits, and the switches that act on each other.
#include <gtest/gtest.h>

#include "config_editor/ConfigTestFamily.h"
#include "platform/Format.h"
#include "platform/WidgetColours.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

using OptionTest = ConfigDialogFixture;

// The text colours expected in the interval boxes: green for a zero interval, red otherwise.
const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);

// "field=value" for every option field that differs between the two records.
QStringList OptionChanges(const TestRecords& before, const TestRecords& after) {
    QStringList changes;
    // Upper-case hex with at least two digits, so 8 prints as "0x08". rightJustified only pads, so
    // an OptionWord above 0xFF keeps all its digits.
    const auto hex = [](qint64 v) { return "0x" + QString::number(v, 16).toUpper().rightJustified(2, '0'); };
    // Four option bytes and two lockout bytes are compared. The fixed counts rely on the arrays
    // being at least that long.
    for (int i = 0; i < 4; ++i)
        if (before.OptionBytes[i] != after.OptionBytes[i])
            changes << QString("OptionBytes[%1]=%2").arg(i).arg(hex(after.OptionBytes[i]));
    for (int i = 0; i < 2; ++i)
        if (before.LockoutBytes[i] != after.LockoutBytes[i])
            changes << QString("LockoutBytes[%1]=%2").arg(i).arg(hex(after.LockoutBytes[i]));
    if (before.OptionWord != after.OptionWord) changes << "OptionWord=" + hex(after.OptionWord);
    if (before.AlarmLatch != after.AlarmLatch) changes << QString("AlarmLatch=%1").arg(after.AlarmLatch);
    // Indexed by slot - TOX1, which assumes TOX1, TOX2 and TOX3 are consecutive slot numbers.
    const char* tox[] = {"TOX1", "TOX2", "TOX3"};
    for (int slot = ConfigSlot::TOX1; slot <= ConfigSlot::TOX3; ++slot)
        if (before.Sensors[slot].DecimalPointOption != after.Sensors[slot].DecimalPointOption)
            changes << QString("%1.DecimalPoint=%2").arg(tox[slot - ConfigSlot::TOX1]).arg(after.Sensors[slot].DecimalPointOption);
    return changes;
}

// What ticking a switch writes for a group of families (from cleared
// records), and what clearing it again leaves.
struct SwitchWrite {
    // The families this write applies to. A family in none of a switch's groups must have that
    // switch hidden.
    QStringList families;
    // The change list expected after ticking from cleared records. off is the list left after
    // clearing it again, and the default "" means clearing restores the cleared record.
    QString on;
    QString off = "";
};

struct SwitchCase {
    const char* box;
    // Whether a tick that writes something must also show the form as modified.
    bool marksModified;
    QList<SwitchWrite> writes;
};

const QStringList VexaUltra5Lite = {"Vexa Ultra", "Vexa 5", "Vexa Lite"};
const QStringList DorrunSableon = {"Dorrun", "Sableon"};
const QStringList AllKiro = {"KiroPro", "KiroLtd", "KiroVision EX", "KiroVision IR"};

// One row per check box, by object name. For Dorrun and Sableon the lockout bit is the reverse of
// the box: ticking writes nothing, and clearing sets 0x08 in byte 1.
const SwitchCase SwitchCases[] = {
    {"chk_Alarm_Latch_Enabled", true,
     {{VexaUltra5Lite, "OptionBytes[2]=0x01"}, {{"Halvex 3"}, "OptionBytes[2]=0x04"},
      {DorrunSableon, "AlarmLatch=1"}, {AllKiro, "OptionBytes[1]=0x08"}}},
    {"chk_Ok_Mode_Alarm_Latch_Enabled", true,
     {{VexaUltra5Lite, "OptionBytes[2]=0x02"}, {{"Halvex 3"}, "OptionBytes[2]=0x08"}}},
    // The Dorrun and Sableon keep the bit of a lockout that is off.
    {"chk_Cal_Due_Lockout_Enabled", true,
     {{{"Vexa 5", "Vexa Lite"}, "LockoutBytes[1]=0x80"}, {{"Halvex 3"}, "LockoutBytes[0]=0x02"},
      {DorrunSableon, "", "OptionBytes[1]=0x08"}, {AllKiro, "OptionWord=0x40"}}},
    {"chkDisableWarningAlms", true,
     {{DorrunSableon, "OptionWord=0x10"}, {{"KiroPro", "KiroVision EX", "KiroVision IR"}, "OptionWord=0x20"}}},
    {"chk_Enable_STEL_Alarms", false, {{{"Dorrun"}, "OptionBytes[1]=0x01"}, {AllKiro, "OptionBytes[1]=0x80"}}},
    {"chk_Enable_TWA_Alarms", false, {{DorrunSableon, "OptionBytes[2]=0x80"}, {AllKiro, "OptionBytes[1]=0x10"}}},
    {"chk_Enable_PEAK_Readings", true, {{{"Dorrun"}, "OptionBytes[1]=0x02"}, {AllKiro, "OptionBytes[1]=0x20"}}},
    {"chk_TOX1_Dec_Pt_Enabled", true,
     {{VexaUltra5Lite, "OptionBytes[3]=0x40 TOX1.DecimalPoint=1"},
      {{"Halvex 3"}, "OptionBytes[2]=0x01 TOX1.DecimalPoint=1"},
      {{"KiroPro", "KiroLtd"}, "OptionBytes[0]=0x80"}}},
    {"chk_TOX2_Dec_Pt_Enabled", false,
     {{VexaUltra5Lite, "OptionBytes[3]=0x80 TOX2.DecimalPoint=1"},
      {{"Halvex 3"}, "OptionBytes[2]=0x02 TOX2.DecimalPoint=1"}}},
    {"chk_TOX3_Dec_Pt_Enabled", false,
     {{{"Vexa 5"}, "OptionBytes[2]=0x20 TOX3.DecimalPoint=1"},
      {{"Halvex 3"}, "OptionBytes[0]=0x01 TOX3.DecimalPoint=1"}}},
    {"chk_Vibrator_Installed", true, {{AllKiro + QStringList{"Dorrun"}, "OptionWord=0x04"}}},
    {"chk_NoTurnOff", true, {{AllKiro, "OptionWord=0x02"}}},
    {"chk_VibPowerSaveMode", true, {{AllKiro, "OptionBytes[0]=0x20"}}},
    {"chk_Disable3ButtonCal", true, {{{"KiroPro", "KiroLtd"}, "OptionWord=0x80"}}},
    {"chkStelTwaSilenceST", true, {{{"KiroPro", "KiroLtd"}, "OptionBytes[0]=0x04"}}},
    {"chk_3YearLTD", false, {{{"KiroLtd"}, "OptionBytes[0]=0x01"}}},
};

// Returns a pointer into the const table for the first group that lists the family, or null when
// no group does.
const SwitchWrite* WriteOf(const SwitchCase& c, const QString& family) {
    for (const SwitchWrite& w : c.writes)
        if (w.families.contains(family)) return &w;
    return nullptr;
}

QColor TextColour(const QLineEdit* box) { return box->palette().color(QPalette::Text); }

}  // namespace

// ---- Switches ------------------------------------------------------------------------------

// A fill that shows every switch: the dialog hides again each one whose
// field the family's records lack.
TEST_F(OptionTest, EachSwitchWritesItsBitForEachFamilyThatShowsItAndIsHiddenElsewhere) {
    for (const QString& family : ConfigFamilyNames) {
        records = {};
        // Every family is run with sensor type 2.
        records.SensorTypeCode = 2;
        const TestRecords cleared = records;
        UseFamily(family, [](frmVexaConfig& form) {
            // The fill shows every switch, so a switch that ends up hidden was hidden again by the
            // dialog for that family.
            for (const SwitchCase& c : SwitchCases) Find<QCheckBox>(form, c.box)->show();
        });
        Run([&](frmVexaConfig& form) {
            for (const SwitchCase& c : SwitchCases) {
                QCheckBox* box = Find<QCheckBox>(form, c.box);
                ASSERT_NE(box, nullptr) << c.box;
                const SwitchWrite* write = WriteOf(c, family);
                // A switch is hidden exactly when no group of its row names this family.
                EXPECT_EQ(box->isHidden(), write == nullptr) << family.toStdString() << " " << c.box;
                records = cleared;
                // Unticking first makes the click below always a tick.
                box->setChecked(false);
                form.ShowInstrumentStatus();
                box->click();
                const QString on = OptionChanges(cleared, records).join(' ');
                EXPECT_EQ(on, write ? write->on : "") << family.toStdString() << " " << c.box << " ticked";
                // Switches with marksModified false, such as the STEL and TWA enables, must not
                // show the form as modified, even when they write.
                EXPECT_EQ(ShowsModified(form), c.marksModified && !on.isEmpty())
                    << family.toStdString() << " " << c.box;
                // The second click clears the box. The result is compared against the cleared
                // records, not against the state after the tick.
                box->click();
                EXPECT_EQ(OptionChanges(cleared, records).join(' '), write ? write->off : "")
                    << family.toStdString() << " " << c.box << " cleared";
            }
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
}

TEST_F(OptionTest, SwitchesKeepEveryOtherBitOfTheirByte) {
    // All option bits start set, so clearing one switch must turn off only its own bit.
    records.OptionBytes = {0xFF, 0xFF, 0xFF, 0xFF};
    records.Sensors[ConfigSlot::TOX2].DecimalPointOption = 0x7E;
    UseFamily("Halvex 3");
    Run([&](frmVexaConfig& form) {
        form.chk_TOX2_Dec_Pt_Enabled->setChecked(true);
        // Clearing turns off 0x02 of byte 2, so 0xFF becomes 0xFD. The 0x7E decimal-point value
        // stays as it was.
        form.chk_TOX2_Dec_Pt_Enabled->click();
        // The Halvex 3 keeps its TOX2 decimal point in byte 2, not byte 3.
        EXPECT_EQ(records.OptionBytes, (std::array<quint8, 4>{0xFF, 0xFF, 0xFD, 0xFF}));
        EXPECT_EQ(records.Sensors[ConfigSlot::TOX2].DecimalPointOption, 0x7E);
        form.CB[2]->click();
    });
}

TEST_F(OptionTest, TheKiroLockoutAndCannotBeTurnedOffExcludeEachOther) {
    for (const char* first : {"chk_Cal_Due_Lockout_Enabled", "chk_NoTurnOff"}) {
        // Reset for each order. The 0x11 bits belong to neither switch and must survive both
        // clicks.
        records.OptionWord = 0x11;
        UseFamily("KiroLtd");
        Run([&](frmVexaConfig& form) {
            const bool lockoutFirst = QString(first) == "chk_Cal_Due_Lockout_Enabled";
            QCheckBox* earlier = lockoutFirst ? form.chk_Cal_Due_Lockout_Enabled : form.chk_NoTurnOff;
            QCheckBox* later = lockoutFirst ? form.chk_NoTurnOff : form.chk_Cal_Due_Lockout_Enabled;
            earlier->click();
            later->click();
            EXPECT_FALSE(earlier->isChecked()) << first;
            EXPECT_TRUE(later->isChecked()) << first;
            // The later one wins: lockout &H40 or cannot-be-turned-off &H02.
            EXPECT_EQ(records.OptionWord, 0x11 | (lockoutFirst ? 0x02 : 0x40)) << first;
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
}

TEST_F(OptionTest, SettingsAFillShowsAreNeverWrittenBack) {
    // Both exclusive Kiro bits set, and decimal points of sensors the fill hides.
    records.OptionWord = 0x42;
    records.OptionBytes = {0x80, 0, 0x23, 0xC0};
    records.Sensors[ConfigSlot::TOX2].DecimalPointOption = 1;
    const struct {
        const char* family;
        std::function<void(frmVexaConfig&)> fill;
    } cases[] = {
        {"KiroPro",
         [](frmVexaConfig& f) {
             // The fill ticks both of the mutually exclusive Kiro boxes, matching the 0x40 and
             // 0x02 bits set in OptionWord.
             f.DisplayCALDUELOCKOUTSetting(true);
             f.DisplayNoShutOffSetting(true);
         }},
        {"Vexa 5",
         [](frmVexaConfig& f) {
             // The TOX displays are disabled, while their decimal-point bits stay set in the
             // records.
             f.DisableTOX1SensorDisplay();
             f.DisableTOX2SensorDisplay();
             f.DisableTOX3SensorDisplay();
         }},
    };
    for (const auto& c : cases) {
        const TestRecords asRead = records;
        UseFamily(c.family, c.fill);
        Run([](frmVexaConfig& form) { form.CB[1]->click(); });
        // Uploading must write back none of the settings the fill showed.
        EXPECT_EQ(OptionChanges(asRead, records), QStringList()) << c.family;
        RestoreFamilyRegistries();
    }
}

TEST_F(OptionTest, TheFamilysSettingsRunThroughTheSwitchesAndChangeNothing) {
    // Byte 1 0xB8 is 0x80 | 0x20 | 0x10 | 0x08, which the switch table gives as the Kiro STEL,
    // PEAK, TWA and latch bits. Byte 0 0x24 holds the vibrator power-save and STEL/TWA silence
    // bits, and OptionWord 0x0C includes the vibrator bit.
    records.OptionBytes = {0x24, 0xB8, 0x80, 0x00};
    records.OptionWord = 0x0C;
    records.SensorTypeCode = 2;
    const TestRecords asRead = records;
    UseFamily("KiroPro", [](frmVexaConfig& form) {
        form.DisplayAlarmLatchSetting(true);
        form.DisplayCALDUELOCKOUTSetting(false);
        form.DisplayDISABLEWARNINGALMSSetting(false);
        form.DisplaySTELAlarmsSetting(true);
        form.DisplayTWAAlarmsSetting(true);
        form.DisplayPEAKAlarmsSetting(true);
        form.DisplayNoShutOffSetting(false);
        form.DisplayVibPowerSaveModeSetting(true);
        form.DisplayTOX1DecPTSetting(false);
    });
    Run([&](frmVexaConfig& form) {
        EXPECT_TRUE(form.chk_Alarm_Latch_Enabled->isChecked());
        EXPECT_TRUE(form.chk_Enable_TWA_Alarms->isChecked());
        EXPECT_TRUE(form.chk_VibPowerSaveMode->isChecked());
        EXPECT_FALSE(form.chk_NoTurnOff->isChecked());
        EXPECT_FALSE(form.chk_TOX1_Dec_Pt_Enabled->isChecked());
        // Filling the switches leaves the status line at UIText(907).
        EXPECT_EQ(form.lbl_Upload_Status->text(), UIText(907));
        form.CB[1]->click();
    });
    EXPECT_EQ(OptionChanges(asRead, records), QStringList());
}

TEST_F(OptionTest, DecimalPointFrameFollowsTheTOX1SettingAndOnlyTheTicksOfTOX2AndTOX3) {
    const struct {
        std::function<void(frmVexaConfig&)> display;
        bool frameShown;
    } cases[] = {
        {[](frmVexaConfig& f) { f.DisplayTOX1DecPTSetting(false); }, true},
        {[](frmVexaConfig& f) { f.DisplayTOX2DecPTSetting(false); }, false},
        {[](frmVexaConfig& f) { f.DisplayTOX3DecPTSetting(false); }, false},
        {[](frmVexaConfig& f) { f.DisplayTOX3DecPTSetting(true); }, true},
        {[](frmVexaConfig& f) { f.DisableTOX1SensorDisplay(); }, true},
        {[](frmVexaConfig& f) { f.DisableTOX2SensorDisplay(); }, false},
    };
    for (const auto& c : cases) {
        UseFamily("Vexa 5", [&](frmVexaConfig& form) {
            // Each case starts with the decimal-point settings disabled, then makes one display
            // call.
            form.DisableDecimalPTSettings();
            c.display(form);
        });
        Run([&](frmVexaConfig& form) {
            // Any TOX1 setting shows the frame, even false. TOX2 alone never does, and TOX3 shows
            // it only when true.
            EXPECT_EQ(!form.fra_TOX_Dec_Pts->isHidden(), c.frameShown);
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
    // A family without decimal points never shows the frame.
    UseFamily("Dorrun", [](frmVexaConfig& form) { form.DisplayTOX1DecPTSetting(true); });
    Run([](frmVexaConfig& form) {
        EXPECT_TRUE(form.fra_TOX_Dec_Pts->isHidden());
        form.CB[2]->click();
    });
}

TEST_F(OptionTest, STELAndTWAEnablesShowTheSpinnersOfTheInstalledSensors) {
    const struct {
        const char* family;
        const char* box;
        int sensorType;
        bool tox1;
        bool tox2;
        bool tox1Follows;
        bool tox2Follows;
    } cases[] = {
        {"Dorrun", "chk_Enable_STEL_Alarms", 0, true, true, true, true},
        {"Dorrun", "chk_Enable_STEL_Alarms", 0, false, true, false, true},
        {"Sableon", "chk_Enable_TWA_Alarms", 0, true, true, true, true},
        {"KiroPro", "chk_Enable_STEL_Alarms", 2, false, false, true, false},
        // A Kiro O2 sensor keeps its TOX1 controls as they are.
        {"KiroPro", "chk_Enable_STEL_Alarms", 0, false, false, false, false},
        {"KiroLtd", "chk_Enable_TWA_Alarms", 2, false, false, true, false},
    };
    for (const auto& c : cases) {
        records = {};
        records.SensorTypeCode = c.sensorType;
        // Installed flags decide which slots' STEL or TWA spinners follow the switch.
        records.Installed[ConfigSlot::TOX1] = c.tox1;
        records.Installed[ConfigSlot::TOX2] = c.tox2;
        UseFamily(c.family);
        Run([&](frmVexaConfig& form) {
            const bool stel = QString(c.box) == "chk_Enable_STEL_Alarms";
            const char* kind = stel ? "Stel" : "Twa";
            QWidget* tox1 = Find<QWidget>(form, QString("Sspn_TOX1_%1_Alarm").arg(kind));
            QWidget* tox1Label = Find<QWidget>(form, QString("lbl_TOX1_%1_Alarm").arg(kind));
            QWidget* tox2 = Find<QWidget>(form, QString("Sspn_TOX2_%1_Alarm").arg(kind));
            const bool tox1Before = !tox1->isHidden();
            const bool tox2Before = !tox2->isHidden();
            QCheckBox* box = Find<QCheckBox>(form, c.box);
            // Ticking without a click, then clicking, clears the box as the first step.
            box->setChecked(true);
            box->click();  // cleared
            // A slot that follows is hidden on clearing. Any other slot keeps the visibility it
            // had before the click.
            EXPECT_EQ(!tox1->isHidden(), c.tox1Follows ? false : tox1Before) << c.family << c.sensorType;
            // The TOX1 label follows its spinner.
            EXPECT_EQ(!tox1Label->isHidden(), !tox1->isHidden());
            EXPECT_EQ(!tox2->isHidden(), c.tox2Follows ? false : tox2Before) << c.family;
            box->click();  // ticked
            // A KiroPro or KiroLtd with sensor type 2 shows its TOX1 spinner again even when TOX1
            // is not installed.
            EXPECT_EQ(!tox1->isHidden(), c.tox1Follows ? true : tox1Before) << c.family << c.sensorType;
            EXPECT_EQ(form.lbl_Upload_Status->text(), UIText(907)) << "the enables leave the status line";
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
}

TEST_F(OptionTest, PeakSettingShowsOrHidesTheCeilingSpinnersOfTheSlotsNamed) {
    // The fill passes six flags to the PEAK setup.
    UseFamily("Dorrun", [](frmVexaConfig& form) { form.SetPEAKAlarmsControls(false, true, true, true, false, false); });
    Run([](frmVexaConfig& form) {
        // These ceiling and warning or low spinners must be hidden.
        for (QWidget* hidden : std::initializer_list<QWidget*>{form.Sspn_O2_Ceiling_Alarm, form.Sspn_O2_Low_Alarm,
                                                               form.Sspn_TOX1_Ceiling_Alarm, form.Sspn_TOX1_Warning_Alarm})
            EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
        // The TOX1 STEL spinner is not affected, and the LEL and TOX2 ceilings stay shown.
        for (QWidget* kept : std::initializer_list<QWidget*>{form.Sspn_LEL_Ceiling_Alarm, form.Sspn_TOX2_Ceiling_Alarm,
                                                             form.Sspn_TOX1_Stel_Alarm})
            EXPECT_FALSE(kept->isHidden()) << kept->objectName().toStdString();
        form.CB[2]->click();
    });
}

// ---- Operating modes ----------------------------------------------------------------------------

TEST_F(OptionTest, OperatingModesWriteTheirTwoBitsOfByteThree) {
    const struct {
        const char* family;
        const char* button;
        quint8 before;
        quint8 after;
    } cases[] = {
        {"Halvex 3", "opt_Oper_Mode_Basic", 0x7F, 0xBF}, {"Halvex 3", "opt_Oper_Mode_Peak_Basic", 0xFF, 0x3F},
        {"Halvex 3", "opt_Oper_Mode_OK", 0x00, 0x40},    {"Vexa Ultra", "opt_Oper_Mode_Tech", 0x00, 0x30},
        {"Vexa Lite", "opt_Oper_Mode_OK", 0xFF, 0xDF},   {"Vexa 5", "opt_Oper_Mode_Peak_Basic", 0xF3, 0xC3},
        {"Vexa 5", "opt_Oper_Mode_Basic", 0x20, 0x20},
    };
    for (const auto& c : cases) {
        // Only byte 3 is set, with the other bytes zero.
        records.OptionBytes = {0, 0, 0, c.before};
        UseFamily(c.family);
        Run([&](frmVexaConfig& form) {
            QRadioButton* button = Find<QRadioButton>(form, c.button);
            EXPECT_FALSE(button->isHidden());
            button->click();
            EXPECT_EQ(records.OptionBytes[3], c.after) << c.family << " " << c.button;
            // Vexa 5 Basic on 0x20 leaves the byte unchanged, so the form must not show as
            // modified.
            EXPECT_EQ(ShowsModified(form), c.before != c.after) << c.family << " " << c.button;
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
}

TEST_F(OptionTest, ModesAreHiddenWhereTheModelHasNone) {
    for (const char* family : {"Vexa Ultra", "Dorrun", "KiroVision IR"}) {
        UseFamily(family);
        // Unloading before and after each family builds a fresh form for that family.
        UnloadForm<frmVexaConfig>();
        frmVexaConfig& form = LoadedForm<frmVexaConfig>();
        const bool ultra = QString(family) == "Vexa Ultra";
        // Only the Vexa Ultra shows the mode frame, and even there Peak Basic stays hidden.
        EXPECT_EQ(form.fra_Op_Mode->isHidden(), !ultra) << family;
        if (ultra) {
            EXPECT_TRUE(form.opt_Oper_Mode_Peak_Basic->isHidden());
        }
        UnloadForm<frmVexaConfig>();
        RestoreFamilyRegistries();
    }
}

// ---- Intervals ----------------------------------------------------------------------------------

TEST_F(OptionTest, IntervalArrowsStepWithinTheirLimits) {
    const struct {
        const char* family;
        const char* arrows;
        bool up;
        qint32 before;
        qint32 after;
        bool beep;
    } cases[] = {
        {"Vexa Ultra", "spn_DL_Interval_Sec", true, 0, 1, false},
        {"Vexa Lite", "spn_DL_Interval_Sec", false, 1, 0, true},
        {"Vexa Lite", "spn_DL_Interval_Sec", false, 0, 0, true},
        {"Dorrun", "spn_DL_Interval_Sec", false, 1, 1, false},
        {"KiroPro", "spn_DL_Interval_Sec", false, 2, 1, false},
        {"Halvex 3", "spn_DL_Interval", true, 3541, 3541, true},
        {"KiroPro", "spn_DL_Interval", true, 3541, 3541, false},
        {"Vexa 5", "spn_DL_Interval", true, 3540, 3600, false},
        {"KiroLtd", "spn_DL_Interval", true, 3540, 3600, false},
        {"Sableon", "spn_DL_Interval_Sec", true, 3600, 3600, true},
        {"Vexa Lite", "spn_DL_Interval_Sec", true, 3599, 3600, false},
        {"Dorrun", "spn_DL_Interval", false, 70, 10, false},
        {"Dorrun", "spn_DL_Interval", false, 59, 59, false},
        {"Halvex 3", "spn_Security_Beep_Interval_Seconds", true, 0, 10, false},
        {"Vexa 5", "spn_Security_Beep_Interval_Seconds", true, 0, 1, false},
        {"Vexa Ultra", "spn_Security_Beep_Interval_Seconds", true, 3600, 3600, false},
        {"KiroVision EX", "spn_Security_Beep_Interval_Seconds", true, 9, 10, false},
        {"Vexa Lite", "spn_Security_Beep_Interval_Seconds", false, 10, 0, false},
        {"Dorrun", "spn_Security_Beep_Interval_Seconds", false, 11, 10, false},
        {"Sableon", "spn_Security_Beep_Interval_Mins", true, 3541, 3541, true},
        {"Vexa 5", "spn_Security_Beep_Interval_Mins", true, 3540, 3600, false},
        {"KiroPro", "spn_Security_Beep_Interval_Mins", false, 70, 10, false},
    };
    for (const auto& c : cases) {
        const bool datalogger = QString(c.arrows).startsWith("spn_DL");
        // Both intervals get the same starting value, so whichever arrows a case presses start
        // from c.before.
        records.DataloggerInterval = records.SecurityBeepInterval = c.before;
        UseFamily(c.family);
        Run([&](frmVexaConfig& form) {
            BeepCounter beeps;
            Press(Find<SpinButton>(form, c.arrows), c.up);
            const qint32 stored = datalogger ? records.DataloggerInterval : records.SecurityBeepInterval;
            const std::string what = std::string(c.family) + " " + c.arrows + " from " + std::to_string(c.before);
            EXPECT_EQ(stored, c.after) << what;
            EXPECT_EQ(beeps.count, c.beep ? 1 : 0) << what;
            EXPECT_EQ(ShowsModified(form), c.before != c.after) << what;
            QLineEdit* box = datalogger ? form.txt_DL_interval : form.txt_Security;
            if (c.before != c.after) {
                // A changed value is shown as minutes:seconds, so 3600 reads " 60:00", and 0 shows
                // UIText(348).
                EXPECT_EQ(box->text(), c.after == 0 ? UIText(348)
                                                    : Format(c.after / 60, " ##00:") + Format(c.after % 60, "##00"))
                    << what;
                // A zero interval is green and any other value red.
                EXPECT_EQ(TextColour(box), c.after == 0 ? Green : Red) << what;
            }
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
}

TEST_F(OptionTest, IntervalsShowMinutesAndSecondsOrDisabled) {
    UseFamily("Vexa Ultra", [](frmVexaConfig& form) {
        // 330 seconds shows as " 05:30" in black.
        form.DisplaySamplingInterval(330, Bgr::Black);
        // Zero shows "Disabled" in green, although red was passed.
        form.DisplaySercurityBeepInterval(0, Bgr::Red);
    });
    Run([](frmVexaConfig& form) {
        EXPECT_EQ(form.txt_DL_interval->text(), " 05:30");
        EXPECT_EQ(TextColour(form.txt_DL_interval), QColor(Qt::black));
        EXPECT_EQ(form.txt_Security->text(), "Disabled");
        EXPECT_EQ(TextColour(form.txt_Security), Green);
        form.DisplaySamplingInterval(3600, Bgr::Red);
        EXPECT_EQ(form.txt_DL_interval->text(), " 60:00");
        // Hiding the datalogger controls hides the frame, the label, the box and both arrow pairs.
        form.ShowDataloggerControls(false);
        for (QWidget* control : std::initializer_list<QWidget*>{form.fra_Datalogging, form.lbl_DL_Interval,
                                                                form.txt_DL_interval, form.spn_DL_Interval,
                                                                form.spn_DL_Interval_Sec})
            EXPECT_TRUE(control->isHidden());
        form.CB[2]->click();
    });
}

// ---- Lists ----------------------------------------------------------------------------------------

TEST_F(OptionTest, TheSTELPeriodTakesTheFamilysSelectionAndTheUsersChoice) {
    // 40 is outside the list's range.
    records.StelPeriod = 40;
    UseFamily("KiroPro", [](frmVexaConfig& form) {
        // An out-of-range period is shown, and stored, as 15 minutes.
        form.cbo_STELPeriod->setCurrentIndex(10);
    });
    Run([&](frmVexaConfig& form) {
        EXPECT_EQ(records.StelPeriod, 15);
        EXPECT_EQ(form.cbo_STELPeriod->count(), 26);
        // Both checks fit index + 5: index 10 stores 15 and index 25 stores 30.
        form.cbo_STELPeriod->setCurrentIndex(25);
        EXPECT_EQ(records.StelPeriod, 30);
        EXPECT_TRUE(ShowsModified(form));
        form.CB[2]->click();
    });
    UseFamily("Sableon");
    Run([&](frmVexaConfig& form) {
        EXPECT_TRUE(form.cbo_STELPeriod->isHidden());
        EXPECT_TRUE(form.lbl_STEL_Period->isHidden());
        // The Sableon hides the list. Selecting index 0 there stores nothing, so the 30 kept from
        // the KiroPro run stays.
        form.cbo_STELPeriod->setCurrentIndex(0);
        EXPECT_EQ(records.StelPeriod, 30);
        form.CB[2]->click();
    });
}

TEST_F(OptionTest, TheAlarmToneListLoadsWithoutTouchingTheToneAndStoresTheChoice) {
    records.AlarmTone = 1;
    // Loading the list leaves no item selected and writes no tone.
    UseFamily("KiroVision IR", [](frmVexaConfig& form) { form.LoadAlarmToneList(); });
    Run([&](frmVexaConfig& form) {
        EXPECT_EQ(records.AlarmTone, 1) << "loading the list stores nothing";
        ASSERT_EQ(form.cboAlarmTone->count(), 2);
        EXPECT_EQ(form.cboAlarmTone->itemText(0), "Two Tone");
        EXPECT_EQ(form.cboAlarmTone->itemText(1), "Trill");
        EXPECT_EQ(form.cboAlarmTone->currentIndex(), -1);
        form.cboAlarmTone->setCurrentIndex(0);
        EXPECT_EQ(records.AlarmTone, 0);
        // Clearing the selection keeps the last stored tone.
        form.cboAlarmTone->setCurrentIndex(-1);
        EXPECT_EQ(records.AlarmTone, 0) << "no selection stores nothing";
        form.CB[2]->click();
    });
    UseFamily("Vexa Lite");
    // The Vexa Lite hides the tone list.
    EXPECT_TRUE(LoadedForm<frmVexaConfig>().cboAlarmTone->isHidden());
}

TEST_F(OptionTest, GasIndicatorModeNeedsAKiroLtdThatHasIt) {
    for (const bool capable : {true, false}) {
        records.GasIndicator = capable;
        records.OptionBytes = {};
        UseFamily("KiroLtd", [](frmVexaConfig& form) {
            // The fill shows the box before the setting is displayed, so a hidden box means the
            // dialog hid it again.
            form.chk_3YearLTD->show();
            form.DisplayGasIndicatorSetting(false);
        });
        Run([&](frmVexaConfig& form) {
            EXPECT_EQ(form.chk_3YearLTD->text(), "Gas Indicator Mode");
            EXPECT_EQ(form.chk_3YearLTD->isHidden(), !capable);
            form.chk_3YearLTD->click();
            // Only a capable KiroLtd writes bit 0x01 of byte 0. Otherwise the byte stays zero.
            EXPECT_EQ(records.OptionBytes[0], capable ? 0x01 : 0x00);
            form.CB[2]->click();
        });
        RestoreFamilyRegistries();
    }
}

TEST_F(OptionTest, IncrementByTenSetsTheReminderStep) {
    UseFamily("Halvex 3");
    Run([](frmVexaConfig& form) {
        EXPECT_EQ(form.CalReminderStep, 1);
        // The checkbox toggles the calibration reminder step between 1 and 10.
        form.chk_IncrementBy10->click();
        EXPECT_EQ(form.CalReminderStep, 10);
        form.chk_IncrementBy10->click();
        EXPECT_EQ(form.CalReminderStep, 1);
        form.CB[2]->click();
    });
}
