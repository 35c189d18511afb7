// The combustible channel shown as %LEL or as methane, and the Halvex 3 HC
// sensor's ppm display, scale link, calibration gas and custom concentration.
#include <gtest/gtest.h>

#include "config_editor/ConfigTestFamily.h"
#include "platform/SpinButton.h"

#include <QToolButton>

using namespace fenlor;
using namespace fenlor::test;

namespace {

using CombustibleTest = ConfigDialogFixture;

// Expected text colour of txt_PPM_Per_LEL after the user picks a gas or moves the custom arrows;
// the Vexa Lite test expects it here too.
const QColor Red(255, 0, 0);
// Expected text colour of txt_PPM_Per_LEL right after LoadHCCalGasList fills the list from the
// stored values.
const QColor Black(0, 0, 0);

// The CH4 flag of each family: the byte and the bit the switch sets.
struct MethaneFamily {
    // Name handed to UseFamily for this row.
    const char* family;
    // Index into records.OptionBytes of the byte that holds the flag.
    int byte;
    quint8 mask;
};
// Every row uses a different byte or bit, so each pass checks that the click touches only its own
// family's flag.
const MethaneFamily MethaneFamilies[] = {{"Vexa Lite", 1, 0x08}, {"Halvex 3", 1, 0x20}, {"Vexa 5", 0, 0x01},
                                         {"Vexa Ultra", 2, 0x20}};

// Expected range, arrow step and shown decimals of one NumericSpinner.
struct Limits {
    double min;
    double max;
    double increment;
    int decimals;
};

// Checks all four properties so a spinner rescaled in range but not in step or decimals still
// fails; the min and max messages carry the spinner's object name to tell the spinners apart.
void ExpectLimits(const NumericSpinner* spinner, const Limits& limits, const char* family) {
    EXPECT_DOUBLE_EQ(spinner->Min(), limits.min) << family << " " << spinner->objectName().toStdString();
    EXPECT_DOUBLE_EQ(spinner->Max(), limits.max) << family << " " << spinner->objectName().toStdString();
    EXPECT_DOUBLE_EQ(spinner->Increment(), limits.increment) << family;
    EXPECT_EQ(spinner->Decimals(), limits.decimals) << family;
}

}  // namespace

TEST_F(CombustibleTest, SwitchingToMethaneAndBackRescalesTheSpinnersAndKeepsTheRawLevels) {
    for (const MethaneFamily& f : MethaneFamilies) {
        // Cleared on every pass so levels and flags written for one family cannot leak into the
        // next.
        records = {};
        records.OptionBytes = {0x5A, 0x5A, 0x5A, 0x5A};
        // Only the flag bit is cleared and the other bits stay at 0x5A, so the %LEL reading is the
        // start state and any stray bit change shows up.
        records.OptionBytes[f.byte] &= ~f.mask;
        records.CH4Byte = f.byte;
        records.CH4Mask = f.mask;
        TestSensor& lel = records.Sensors[ConfigSlot::LEL];
        lel = {.CeilingAlarm = 100, .AutoCalLevel = 500, .DisplayFormat = "0", .DisplayIncrement = 1,
               .DisplayDecimals = 0, .DisplayUnit = " %"};
        // Copy of the bytes before any click, used to prove the round trip restores them exactly.
        const auto optionsAsRead = records.OptionBytes;
        UseFamily(f.family, [this](frmVexaConfig& form) {
            const TestSensor& lel = records.Sensors[ConfigSlot::LEL];
            // Loads raw 100 into a 0 to 20 %LEL range; with a resolution of 10 it shows as 10
            // %LEL, as the later check expects.
            ShowLevel(form.Sspn_LEL_Ceiling_Alarm, lel, lel.CeilingAlarm, 0, 20);
            ShowLevel(form.Sspn_LEL_Autocal, lel, lel.AutoCalLevel, 1, 100);
            // Setting the %LEL choice during setup makes the CH4 click below a real switch away
            // from it.
            form.opt_LEL_Enabled->setChecked(true);
        });
        Run([&](frmVexaConfig& form) {
            // The switch sets only the family's bit: 0x5A with the bit cleared, ORed with the mask
            // again.
            form.opt_CH4_Enabled->click();
            EXPECT_EQ(records.OptionBytes[f.byte], optionsAsRead[f.byte] | f.mask) << f.family;
            // Resolution stays 10 while the format gains one decimal, so methane is shown in
            // tenths of a percent by volume.
            EXPECT_EQ(lel.DisplayResolution, 10);
            EXPECT_EQ(lel.DisplayFormat, "0.0");
            EXPECT_EQ(lel.DisplayIncrement, 0.1);
            EXPECT_EQ(lel.DisplayDecimals, 1);
            // Raw 100 is 10 %LEL, and methane shows a twentieth of that: 0.5 %.
            EXPECT_DOUBLE_EQ(form.Sspn_LEL_Ceiling_Alarm->Value(), 0.5) << f.family;
            EXPECT_DOUBLE_EQ(form.Sspn_LEL_Autocal->Value(), 2.5) << f.family;
            // The %LEL limits 0 to 20 and 1 to 100 divided by 20 give 0 to 1.0 and 0.05 to 5.0;
            // the calibration minimum is expected at 0.1 instead, which is one step.
            ExpectLimits(form.Sspn_LEL_Ceiling_Alarm, {0, 1.0, 0.1, 1}, f.family);
            ExpectLimits(form.Sspn_LEL_Autocal, {0.1, 5.0, 0.1, 1}, f.family);
            EXPECT_EQ(form.lbl_LEL_Ceiling_Alarm->text(), "CH4 Ceiling Alarm");
            EXPECT_EQ(form.fra_O2andLELAlarms->title(), "O2/CH4 Sensors");
            // Same status message the other tests expect after a stored change.
            EXPECT_EQ(form.lbl_Upload_Status->text(), UIText(347));
            // Committed unchanged, the stored %LEL comes back.
            EXPECT_TRUE(form.Sspn_LEL_Ceiling_Alarm->CommitEdit());
            EXPECT_TRUE(form.Sspn_LEL_Autocal->CommitEdit());
            // No rounding on an unchanged commit: 0.5 and 2.5 convert back to exactly 100 and 500.
            EXPECT_EQ(lel.CeilingAlarm, 100) << f.family;
            EXPECT_EQ(lel.AutoCalLevel, 500) << f.family;

            // Choosing %LEL clears the bit again, so all four option bytes equal the copy taken
            // before the switch.
            form.opt_LEL_Enabled->click();
            EXPECT_EQ(records.OptionBytes, optionsAsRead) << f.family;
            EXPECT_EQ(lel.DisplayFormat, "0");
            // Raw 100 and 500 divided by the resolution of 10 show again as 10 and 50 %LEL.
            EXPECT_DOUBLE_EQ(form.Sspn_LEL_Ceiling_Alarm->Value(), 10);
            EXPECT_DOUBLE_EQ(form.Sspn_LEL_Autocal->Value(), 50);
            ExpectLimits(form.Sspn_LEL_Ceiling_Alarm, {0, 20, 1, 0}, f.family);
            ExpectLimits(form.Sspn_LEL_Autocal, {1, 100, 1, 0}, f.family);
            EXPECT_EQ(form.lbl_LEL_Ceiling_Alarm->text(), "LEL Ceiling Alarm");
            EXPECT_TRUE(form.Sspn_LEL_Ceiling_Alarm->CommitEdit());
            EXPECT_TRUE(form.Sspn_LEL_Autocal->CommitEdit());
            form.CB[1]->click();
        });
        // After the form closes the raw levels still equal what was loaded, so the two switches
        // and commits left them unchanged.
        EXPECT_EQ(lel.CeilingAlarm, 100) << f.family;
        EXPECT_EQ(lel.AutoCalLevel, 500) << f.family;
        // Called at the end of each pass, before the next family is registered.
        RestoreFamilyRegistries();
    }
}

TEST_F(CombustibleTest, MethaneEditsAreStoredAsTwentyTimesTheVolumeShown) {
    TestSensor& lel = records.Sensors[ConfigSlot::LEL];
    lel = {.CeilingAlarm = 300, .AutoCalLevel = 500, .DisplayFormat = "0", .DisplayIncrement = 1,
           .DisplayDecimals = 0, .DisplayUnit = " %"};
    // Vexa 5 keeps its flag in bit 0 of byte 0, matching its row in MethaneFamilies.
    records.CH4Byte = 0;
    records.CH4Mask = 0x01;
    UseFamily("Vexa 5", [this](frmVexaConfig& form) {
        const TestSensor& lel = records.Sensors[ConfigSlot::LEL];
        ShowLevel(form.Sspn_LEL_Ceiling_Alarm, lel, lel.CeilingAlarm, 0, 20);
        ShowLevel(form.Sspn_LEL_Autocal, lel, lel.AutoCalLevel, 1, 100);
    });
    // Counts beeps from here on; each rejected entry below adds one.
    BeepCounter beeps;
    Run([&](frmVexaConfig& form) {
        NumericSpinner* ceiling = form.Sspn_LEL_Ceiling_Alarm;
        NumericSpinner* autoCal = form.Sspn_LEL_Autocal;
        form.opt_CH4_Enabled->click();
        // 30 %LEL lies beyond methane's 1.0 % and shows as the limit; the
        // stored level changes only when the spinner is left.
        EXPECT_DOUBLE_EQ(ceiling->Value(), 1.0);
        EXPECT_EQ(lel.CeilingAlarm, 300);
        // Below, at and above each bound.
        EXPECT_FALSE(TypeAndLeave(ceiling, "-0.1"));
        EXPECT_TRUE(TypeAndLeave(ceiling, "0"));
        EXPECT_TRUE(TypeAndLeave(ceiling, "1.0"));
        EXPECT_FALSE(TypeAndLeave(ceiling, "1.1"));
        EXPECT_TRUE(TypeAndLeave(ceiling, "0.7"));
        // Stored value is shown volume times 20 times the resolution of 10: 0.7 × 200 = 140.
        EXPECT_EQ(lel.CeilingAlarm, 140);
        // 0.0 is below the 0.1 minimum; 0.1 is accepted and stored as 0.1 × 200 = 20.
        EXPECT_FALSE(TypeAndLeave(autoCal, "0.0"));
        EXPECT_TRUE(TypeAndLeave(autoCal, "0.1"));
        EXPECT_EQ(lel.AutoCalLevel, 20);
        EXPECT_TRUE(TypeAndLeave(autoCal, "5.0"));
        EXPECT_FALSE(TypeAndLeave(autoCal, "5.1"));
        // 5.1 was rejected, so the 1000 stored from 5.0 stays.
        EXPECT_EQ(lel.AutoCalLevel, 1000);
        // The four rejections are -0.1, 1.1, 0.0 and 5.1.
        EXPECT_EQ(beeps.count, 4);
        // One step down is 0.1 from 5.0, giving 4.9 × 200 = 980.
        autoCal->stepBy(-1);
        EXPECT_TRUE(autoCal->CommitEdit());
        EXPECT_EQ(lel.AutoCalLevel, 980);

        form.opt_LEL_Enabled->click();
        // Raw 140 from the 0.7 methane edit shows as 140 / 10 = 14 %LEL.
        EXPECT_DOUBLE_EQ(ceiling->Value(), 14);
        EXPECT_FALSE(TypeAndLeave(ceiling, "21"));
        EXPECT_TRUE(TypeAndLeave(ceiling, "20"));
        EXPECT_FALSE(TypeAndLeave(autoCal, "0"));
        EXPECT_TRUE(TypeAndLeave(autoCal, "1"));
        EXPECT_TRUE(TypeAndLeave(autoCal, "100"));
        EXPECT_FALSE(TypeAndLeave(autoCal, "101"));
        form.CB[1]->click();
    });
    // Last accepted entries were 20 %LEL for the ceiling (20 × 10) and 100 %LEL for calibration
    // (100 × 10); 21 and 101 were rejected.
    EXPECT_EQ(lel.CeilingAlarm, 200);
    EXPECT_EQ(lel.AutoCalLevel, 1000);
}

TEST_F(CombustibleTest, TheKiroVisionShowsMethaneInHundredths) {
    // This record uses slot 0 and a sensor type code instead of the LEL slot.
    records.SensorTypeCode = 13;
    records.CH4Byte = 0;
    records.CH4Mask = 0x01;
    // Byte 0 already has 0x80 set, so the expected 0x81 shows the switch adds bit 0 without
    // clearing the other bit.
    records.OptionBytes = {0x80, 0x20, 0, 0};
    TestSensor& sensor = records.Sensors[0];
    sensor = {.FirstLevel = 100, .SecondLevel = 200, .AutoCalLevel = 500, .DisplayFormat = "0",
              .DisplayIncrement = 1, .DisplayDecimals = 0, .DisplayUnit = " %"};
    UseFamily("KiroVision IR");
    Run([&](frmVexaConfig& form) {
        form.opt_CH4_Enabled->click();
        EXPECT_EQ(records.OptionBytes[0], 0x81);
        // This family shows methane in hundredths, while resolution stays 10.
        EXPECT_EQ(sensor.DisplayFormat, "0.00");
        EXPECT_EQ(sensor.DisplayIncrement, 0.01);
        EXPECT_EQ(sensor.DisplayDecimals, 2);
        EXPECT_EQ(sensor.DisplayResolution, 10);
        // Ceiling minimum equals the warning level shown: FirstLevel 100 / 200 = 0.5.
        ExpectLimits(form.Sspn_LEL_Ceiling_Alarm, {0.5, 1.0, 0.01, 2}, "ceiling");
        // SecondLevel 200 / 200 = 1.0, which is also the ceiling maximum.
        EXPECT_DOUBLE_EQ(form.Sspn_LEL_Ceiling_Alarm->Value(), 1.0);
        ExpectLimits(form.Sspn_LEL_Warning_Alarm, {0, 1.0, 0.01, 2}, "warning");
        EXPECT_DOUBLE_EQ(form.Sspn_LEL_Warning_Alarm->Value(), 0.5);
        // Calibration minimum 0.05 is the %LEL minimum of 1 divided by 20.
        ExpectLimits(form.Sspn_LEL_Autocal, {0.05, 5.0, 0.01, 2}, "calibration");
        EXPECT_DOUBLE_EQ(form.Sspn_LEL_Autocal->Value(), 2.5);
        // Text is the value in the two-decimal format followed by DisplayUnit " %".
        EXPECT_EQ(form.Sspn_LEL_Autocal->Text(), "2.50 %");
        EXPECT_TRUE(TypeAndLeave(form.Sspn_LEL_Warning_Alarm, "0.25"));
        // 0.25 × 200 = 50 raw.
        EXPECT_EQ(sensor.FirstLevel, 50);
        // Lowering the warning level moves the ceiling minimum down with it.
        EXPECT_DOUBLE_EQ(form.Sspn_LEL_Ceiling_Alarm->Min(), 0.25);

        form.opt_LEL_Enabled->click();
        // Only bit 0 is cleared, so 0x80 remains.
        EXPECT_EQ(records.OptionBytes[0], 0x80);
        EXPECT_EQ(sensor.DisplayFormat, "0");
        // The ceiling minimum still tracks the warning level: raw 50 / 10 = 5 %LEL.
        ExpectLimits(form.Sspn_LEL_Ceiling_Alarm, {5, 20, 1, 0}, "ceiling");
        EXPECT_DOUBLE_EQ(form.Sspn_LEL_Ceiling_Alarm->Value(), 20);
        ExpectLimits(form.Sspn_LEL_Warning_Alarm, {0, 20, 1, 0}, "warning");
        ExpectLimits(form.Sspn_LEL_Autocal, {1, 100, 1, 0}, "calibration");
        EXPECT_DOUBLE_EQ(form.Sspn_LEL_Autocal->Value(), 50);
        form.CB[2]->click();
    });
    // SecondLevel and AutoCalLevel were never edited and keep their loaded values; FirstLevel was
    // changed to 50 above.
    EXPECT_EQ(sensor.SecondLevel, 200);
    EXPECT_EQ(sensor.AutoCalLevel, 500);
}

TEST_F(CombustibleTest, TheSwitchDoesNothingWhileFillingOrForAFamilyWithoutIt) {
    records.OptionBytes = {0, 0, 0, 0};
    // A click made while the form is still being filled in setup must not set the flag.
    UseFamily("Vexa Lite", [](frmVexaConfig& form) { form.opt_CH4_Enabled->click(); });
    Run([&](frmVexaConfig& form) {
        EXPECT_EQ(records.OptionBytes[1], 0);
        // Status still shows the message the tests expect when nothing has been stored.
        EXPECT_EQ(form.lbl_Upload_Status->text(), UIText(907));
        form.CB[2]->click();
    });
    RestoreFamilyRegistries();
    // These families have no CH4 switch; the whole record is compared with a copy made before the
    // form opened.
    for (const char* family : {"Dorrun", "KiroPro"}) {
        const TestRecords asRead = records;
        UseFamily(family);
        Run([&](frmVexaConfig& form) {
            form.opt_CH4_Enabled->click();
            EXPECT_EQ(form.lbl_Upload_Status->text(), UIText(907)) << family;
            form.CB[1]->click();
        });
        EXPECT_EQ(records, asRead) << family;
        RestoreFamilyRegistries();
    }
}

// ---- The Halvex 3 HC sensor --------------------------------------------------------------

TEST_F(CombustibleTest, TheHCppmDisplayFlagIsTheHalvex3s) {
    // Byte 2 starts with other bits set (0x05) so the checks show only 0x40 is toggled.
    records.OptionBytes = {0, 0, 0x05, 0};
    // Shows the checkbox as off before the form runs.
    UseFamily("Halvex 3", [](frmVexaConfig& form) { form.DisplayHCPPMDisplaySetting(0); });
    Run([&](frmVexaConfig& form) {
        EXPECT_FALSE(form.chk_Enable_HC_PPM_Display->isChecked());
        form.chk_Enable_HC_PPM_Display->click();
        // Checking adds 0x40: 0x05 | 0x40 = 0x45; unchecking clears it back to 0x05.
        EXPECT_EQ(records.OptionBytes[2], 0x45);
        EXPECT_EQ(form.lbl_Upload_Status->text(), UIText(347));
        form.chk_Enable_HC_PPM_Display->click();
        EXPECT_EQ(records.OptionBytes[2], 0x05);
        form.CB[1]->click();
    });
    // OptionBytes carry over, so Vexa Lite starts from the 0x05 left by the Halvex 3 pass.
    RestoreFamilyRegistries();
    UseFamily("Vexa Lite");
    Run([&](frmVexaConfig& form) {
        // For another family the checkbox click leaves byte 2 and the status untouched.
        form.chk_Enable_HC_PPM_Display->click();
        EXPECT_EQ(records.OptionBytes[2], 0x05);
        EXPECT_EQ(form.lbl_Upload_Status->text(), UIText(907));
        form.CB[2]->click();
    });
}

TEST_F(CombustibleTest, TheLinkToTheLELScaleEnablesTheGasChoice) {
    // The link setting is read from the LEL slot, and the gas list must be loaded before the
    // setting is displayed.
    records.Sensors[ConfigSlot::LEL].HCLinkToLELScale = 1;
    UseFamily("Halvex 3", [this](frmVexaConfig& form) {
        form.LoadHCCalGasList();
        form.DisplayHCPPMToLELLinkSetting(records.Sensors[ConfigSlot::LEL].HCLinkToLELScale);
    });
    Run([&](frmVexaConfig& form) {
        EXPECT_TRUE(form.chk_Link_HC_PPM_to_LEL_Scale->isChecked());
        EXPECT_TRUE(form.cbo_HC_Cal_Gases->isEnabled());
        form.chk_Link_HC_PPM_to_LEL_Scale->click();
        // Unchecking stores 0 and disables the gas list and all three custom arrow controls
        // together.
        EXPECT_EQ(records.Sensors[ConfigSlot::LEL].HCLinkToLELScale, 0);
        for (QWidget* control : std::initializer_list<QWidget*>{form.cbo_HC_Cal_Gases, form.spn_HC_Custom_Cal_Ratio,
                                                                form.spn_HC_Custom_Cal_Ratio_Dec1,
                                                                form.spn_HC_Custom_Cal_Ratio_Dec2})
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_EQ(form.lbl_Upload_Status->text(), UIText(907));
        form.chk_Link_HC_PPM_to_LEL_Scale->click();
        // Checking again stores 1 and re-enables the gas list.
        EXPECT_EQ(records.Sensors[ConfigSlot::LEL].HCLinkToLELScale, 1);
        EXPECT_TRUE(form.cbo_HC_Cal_Gases->isEnabled());
        form.CB[2]->click();
    });
}

// Each case gives the stored gas index and ratio, the expected selection, the volume text and
// whether the custom arrows show.
TEST_F(CombustibleTest, TheGasListShowsTheStoredGasAndItsVolumeAtTheLEL) {
    const struct {
        qint32 index;
        qint32 ratio;
        int selected;
        const char* text;
        bool customArrows;
    } cases[] = {{12, 500, 12, "100% LEL = 5.00% by Vol.", false},
                 {0, 137, 0, "100% LEL = 1.37% by Vol.", true},
                 {19, 137, -1, "100% LEL = 1.37% by Vol.", false},
                 {-1, 250, -1, "100% LEL = 2.50% by Vol.", false}};
    // The text is the stored ratio in hundredths of a percent: 137 → 1.37%. Index 19 is past the
    // 19 entries and -1 selects nothing, yet the text still comes from the ratio.
    for (const auto& c : cases) {
        records.Sensors[ConfigSlot::LEL].HCCalGasIndex = c.index;
        records.Sensors[ConfigSlot::LEL].HCCalGasRatio = c.ratio;
        UseFamily("Halvex 3", [](frmVexaConfig& form) { form.LoadHCCalGasList(); });
        Run([&](frmVexaConfig& form) {
            QComboBox* gases = form.cbo_HC_Cal_Gases;
            EXPECT_FALSE(gases->isHidden());
            // Entry 0 is CUSTOM, and only that selection shows the custom arrows.
            ASSERT_EQ(gases->count(), 19);
            EXPECT_EQ(gases->itemText(0), "CUSTOM");
            EXPECT_EQ(gases->itemText(12), "Methane");
            EXPECT_EQ(gases->itemText(18), "Toluene");
            EXPECT_EQ(gases->currentIndex(), c.selected) << c.index;
            EXPECT_EQ(form.txt_PPM_Per_LEL->text(), c.text) << c.index;
            // Freshly loaded text is black; only a user change turns it red.
            EXPECT_EQ(form.txt_PPM_Per_LEL->palette().color(QPalette::Text), Black);
            EXPECT_EQ(!form.spn_HC_Custom_Cal_Ratio->isHidden(), c.customArrows) << c.index;
            EXPECT_EQ(!form.spn_HC_Custom_Cal_Ratio_Dec2->isHidden(), c.customArrows) << c.index;
            form.CB[2]->click();
        });
        EXPECT_EQ(records.Sensors[ConfigSlot::LEL].HCCalGasIndex, c.index) << "loading the list stores nothing";
        EXPECT_EQ(records.Sensors[ConfigSlot::LEL].HCCalGasRatio, c.ratio);
        RestoreFamilyRegistries();
    }
}

// The stored custom ratio 444 is replaced by Methane's 500 first; choosing CUSTOM afterwards keeps
// 500 instead of restoring 444.
TEST_F(CombustibleTest, ChoosingAGasStoresItsVolumeAndCustomKeepsTheOwnValue) {
    TestSensor& lel = records.Sensors[ConfigSlot::LEL];
    lel.HCCalGasIndex = 0;
    lel.HCCalGasRatio = 444;
    UseFamily("Halvex 3", [](frmVexaConfig& form) { form.LoadHCCalGasList(); });
    Run([&](frmVexaConfig& form) {
        QComboBox* gases = form.cbo_HC_Cal_Gases;
        gases->setCurrentIndex(12);
        // QComboBox::setCurrentIndex does not emit activated, so the signal is emitted by hand to
        // act like a user's choice.
        emit gases->activated(12);
        EXPECT_EQ(form.txt_PPM_Per_LEL->text(), "100% LEL = 5.00% by Vol.");
        EXPECT_EQ(form.txt_PPM_Per_LEL->palette().color(QPalette::Text), Red);
        // Methane's ratio 500 is stored, shown as 5.00%, and the text turns red.
        EXPECT_EQ(lel.HCCalGasRatio, 500);
        EXPECT_EQ(lel.HCCalGasIndex, 12);
        EXPECT_TRUE(form.spn_HC_Custom_Cal_Ratio->isHidden());
        EXPECT_EQ(form.lbl_Upload_Status->text(), UIText(347));
        // Choosing CUSTOM stores only the index and shows the arrows again.
        gases->setCurrentIndex(0);
        emit gases->activated(0);
        EXPECT_EQ(lel.HCCalGasRatio, 500);
        EXPECT_EQ(lel.HCCalGasIndex, 0);
        EXPECT_EQ(form.txt_PPM_Per_LEL->text(), "100% LEL = 5.00% by Vol.");
        EXPECT_FALSE(form.spn_HC_Custom_Cal_Ratio->isHidden());
        form.CB[1]->click();
    });
}

// Each case sets the stored ratio, clicks one arrow and checks the new ratio and whether a single
// beep sounded. The main arrows step 100, Dec1 steps 10 and Dec2 steps 1.
TEST_F(CombustibleTest, CustomConcentrationArrowsStayWithinATenthAndFifteenPercent) {
    const struct {
        const char* arrows;
        bool up;
        qint32 from;
        qint32 to;
        bool beep;
    } cases[] = {
        {"spn_HC_Custom_Cal_Ratio", false, 601, 501, false},
        {"spn_HC_Custom_Cal_Ratio", false, 600, 10, true},
        {"spn_HC_Custom_Cal_Ratio", true, 1400, 1500, false},
        {"spn_HC_Custom_Cal_Ratio", true, 1450, 1500, true},
        {"spn_HC_Custom_Cal_Ratio", true, 1500, 1500, true},
        {"spn_HC_Custom_Cal_Ratio", false, 2000, 1500, true},
        {"spn_HC_Custom_Cal_Ratio_Dec1", false, 62, 52, false},
        {"spn_HC_Custom_Cal_Ratio_Dec1", false, 61, 10, true},
        {"spn_HC_Custom_Cal_Ratio_Dec1", true, 1495, 1500, true},
        {"spn_HC_Custom_Cal_Ratio_Dec2", false, 52, 51, false},
        {"spn_HC_Custom_Cal_Ratio_Dec2", false, 51, 10, true},
        {"spn_HC_Custom_Cal_Ratio_Dec2", true, 0, 10, true},
        {"spn_HC_Custom_Cal_Ratio_Dec2", true, 137, 138, false},
    };
    TestSensor& lel = records.Sensors[ConfigSlot::LEL];
    UseFamily("Halvex 3", [](frmVexaConfig& form) { form.LoadHCCalGasList(); });
    Run([&](frmVexaConfig& form) {
        // Ratio is overwritten before each click, so the cases do not depend on each other.
        for (const auto& c : cases) {
            BeepCounter beeps;
            lel.HCCalGasRatio = c.from;
            SpinButton* arrows = Find<SpinButton>(form, c.arrows);
            (c.up ? arrows->UpArrow() : arrows->DownArrow())->click();
            // Worked cases: 601 down by 100 gives 501 without a beep, and 1450 up stops at 1500
            // with a beep. A start of 2000 comes down to 1500 with a beep, and Dec2 up from 0
            // gives 10 with a beep.
            EXPECT_EQ(lel.HCCalGasRatio, c.to) << c.arrows << " " << c.from;
            EXPECT_EQ(beeps.count, c.beep ? 1 : 0) << c.arrows << " " << c.from;
        }
        // Left by the last case, 137 up by 1 = 138, shown as 1.38% in red.
        EXPECT_EQ(form.txt_PPM_Per_LEL->text(), "100% LEL = 1.38% by Vol.");
        EXPECT_EQ(form.txt_PPM_Per_LEL->palette().color(QPalette::Text), Red);
        EXPECT_EQ(form.lbl_Upload_Status->text(), UIText(347));
        form.CB[1]->click();
    });
}

// For a family without the HC sensor the arrow changes neither the ratio nor the status.
TEST_F(CombustibleTest, CustomArrowsChangeNothingForAnotherFamily) {
    TestSensor& lel = records.Sensors[ConfigSlot::LEL];
    lel.HCCalGasRatio = 300;
    UseFamily("Vexa Lite");
    Run([&](frmVexaConfig& form) {
        form.spn_HC_Custom_Cal_Ratio->UpArrow()->click();
        EXPECT_EQ(lel.HCCalGasRatio, 300);
        EXPECT_EQ(form.lbl_Upload_Status->text(), UIText(907));
        EXPECT_EQ(form.txt_PPM_Per_LEL->palette().color(QPalette::Text), Red);
        form.CB[2]->click();
    });
}

TEST_F(CombustibleTest, TheHalvex3HCLevelsAreShownInPpmPerRawUnit) {
    // The HC slot, unlike the LEL slot, is shown in ppm with an arrow step of 10.
    TestSensor& hc = records.Sensors[ConfigSlot::HC];
    hc.CeilingAlarm = 40;
    hc.DisplayFormat = "0";
    hc.DisplayDecimals = 0;
    hc.DisplayIncrement = 10;
    UseFamily("Halvex 3", [this](frmVexaConfig& form) {
        const TestSensor& hc = records.Sensors[ConfigSlot::HC];
        for (NumericSpinner* spinner : {form.Sspn_HC_Ceiling_Alarm, form.Sspn_HC_Autocal}) {
            ShowLevel(spinner, hc, 0, 0, 5000);
            // Both spinners are loaded from CeilingAlarm, so the calibration spinner also starts
            // at 40 × 10 = 400.
            spinner->SetValue(hc.CeilingAlarm * hc.DisplayResolution);
        }
    });
    Run([&](frmVexaConfig& form) {
        // Shown value is raw 40 times resolution 10 with the unit " ppm".
        EXPECT_EQ(form.Sspn_HC_Ceiling_Alarm->Text(), "400 ppm");
        EXPECT_TRUE(TypeAndLeave(form.Sspn_HC_Ceiling_Alarm, "500"));
        // Entered 500 ppm divided by 10 is stored as 50.
        EXPECT_EQ(hc.CeilingAlarm, 50);
        form.Sspn_HC_Autocal->stepBy(1);
        EXPECT_TRUE(form.Sspn_HC_Autocal->CommitEdit());
        // One step of 10 from 400 gives 410 ppm, stored as 41.
        EXPECT_EQ(hc.AutoCalLevel, 41);
        form.CB[1]->click();
    });
}
