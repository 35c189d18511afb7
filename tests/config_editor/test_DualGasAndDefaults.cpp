// Dual-gas sensors switched between their gases, the Dorrun's cross-sensitivity
// value, the Kiro clamps, and the factory alarm and calibration gas levels put
// back by Restore Alarm Defaults and Defaults.
#include "ConfigTestFamily.h"

namespace fenlor::test {
namespace {

// Raw levels of a dual-gas sensor: the first gas's factory set, the other
// gas's, and the user's own, which no switch leaves in place.
constexpr qint32 FirstCeiling = 350, FirstStel = 200, FirstTwa = 100;
// The second gas has its own factory set, and the user's values differ from both sets, so a level
// left unchanged is easy to spot.
constexpr qint32 OtherCeiling = 150, OtherStel = 90, OtherTwa = 40;
constexpr qint32 UserCeiling = 999, UserStel = 888, UserTwa = 777, UserAutoCal = 333;

// Set in SensorInfo when a switch between gases happened.
constexpr qint32 GasSwitchedBit = 0x02;

// Loads a dual-gas sensor into a family's dialog and clicks between its two gas buttons.
class DualGasTest : public ConfigDialogFixture {
protected:
    // A sensor of the gas given (its 5-character field) in a slot, with the
    // family's own selection of the gas in use made while it fills the dialog.
    void UseDualGas(const QString& family, int slot, const QString& field, int selected) {
        // The records are written before UseFamily, which fills the dialog from them.
        TestSensor& s = records.Sensors[slot];
        s.GasName = field;
        s.DefaultCeiling = FirstCeiling;
        s.DefaultStel = FirstStel;
        s.DefaultTwa = FirstTwa;
        s.OtherDefaultCeiling = OtherCeiling;
        s.OtherDefaultStel = OtherStel;
        s.OtherDefaultTwa = OtherTwa;
        s.CeilingAlarm = UserCeiling;
        s.StelAlarm = UserStel;
        s.TwaAlarm = UserTwa;
        s.AutoCalLevel = UserAutoCal;
        // The callback shows the dual-gas frame of the slot and checks the button of the selected
        // gas while the family fills the dialog; a selection of 0 checks neither button.
        UseFamily(family, [slot, selected](frmVexaConfig& form) {
            const bool tox1 = slot == ConfigSlot::TOX1;
            (tox1 ? form.fra_TOX1_Plus : form.fra_TOX2_Plus)->setVisible(true);
            if (selected == 1) (tox1 ? form.opt_TOX1_Plus_Gas1 : form.opt_TOX2_Plus_Gas1)->setChecked(true);
            if (selected == 2) (tox1 ? form.opt_TOX1_Plus_Gas2 : form.opt_TOX2_Plus_Gas2)->setChecked(true);
        });
    }

    // Any slot other than TOX1 maps to the TOX2 buttons.
    static QRadioButton* Button(frmVexaConfig& form, int slot, int gas) {
        if (slot == ConfigSlot::TOX1) return gas == 1 ? form.opt_TOX1_Plus_Gas1 : form.opt_TOX1_Plus_Gas2;
        return gas == 1 ? form.opt_TOX2_Plus_Gas1 : form.opt_TOX2_Plus_Gas2;
    }
};

// Which levels a switch leaves the user with.
enum class Loaded { First, Other, Unchanged };

struct GasSwitchCase {
    const char* family;
    int slot;
    QString field;  // the name as the record holds it
    int selected;   // the button the family selected (0 none)
    int clicked;
    QString fieldAfter;
    // The calibration level after the switch. The values match the concentrations of the table
    // tested in CalGasDefaultTest: CO 500, H2S 250, Cl2 50, ClO2 17.
    qint32 autoCalAfter;
    Loaded levels;
};

// A one-character string of code 0. "CO+" + Nul + " " pads the name to the five characters the
// record holds.
const QString Nul(1, QChar(0));

TEST_F(DualGasTest, EachGasSwitchRenamesTheSensorAndLoadsThatGasesLevels) {
    using enum Loaded;
    const int T1 = ConfigSlot::TOX1, T2 = ConfigSlot::TOX2;
    // Each case names the family, slot, stored name, selected button and clicked button, then the
    // name, calibration level and levels expected afterwards.
    const GasSwitchCase cases[] = {
        // The Vexa 5 and Vexa Ultra keep both gases' factory levels and write the name over the old one.
        {"Vexa 5", T1, "CO+" + Nul + " ", 1, 2, "H2S+ ", 250, Other},
        {"Vexa 5", T1, "H2S+ ", 2, 1, "CO+" + Nul + " ", 500, First},
        {"Vexa 5", T1, "Cl2" + Nul + " ", 1, 2, "ClO2 ", 17, Other},
        {"Vexa 5", T1, "ClO2 ", 2, 1, "Cl2" + Nul + " ", 50, First},
        {"Vexa Ultra", T1, "CO+" + Nul + " ", 1, 2, "H2S+ ", 250, Other},
        {"Vexa Ultra", T1, "ClO2 ", 2, 1, "Cl2" + Nul + " ", 50, First},
        {"Vexa 5", T2, "CO+" + Nul + " ", 1, 2, "H2S+ ", 250, Other},
        {"Vexa Ultra", T2, "H2S+ ", 2, 1, "CO+" + Nul + " ", 500, First},
        // The gas in use, a slot that holds no chlorine sensor, or a gas of no pair: nothing changes.
        {"Vexa 5", T1, "CO+" + Nul + " ", 0, 1, "CO+" + Nul + " ", UserAutoCal, Unchanged},
        {"Vexa Ultra", T1, "H2S+ ", 0, 2, "H2S+ ", UserAutoCal, Unchanged},
        {"Vexa 5", T2, "Cl2" + Nul + " ", 1, 2, "Cl2" + Nul + " ", UserAutoCal, Unchanged},
        {"Vexa 5", T2, "SO2" + Nul + " ", 0, 1, "SO2" + Nul + " ", UserAutoCal, Unchanged},
        {"Vexa Ultra", T1, "SO2" + Nul + " ", 0, 2, "SO2" + Nul + " ", UserAutoCal, Unchanged},
        // The Vexa Lite exchanges the CO+/H2S+ record's two sets, so the user
        // gets the former other set either way, and its chlorine sensors sit in either slot.
        {"Vexa Lite", T1, "CO+" + Nul + " ", 1, 2, "H2S+" + Nul, 250, Other},
        {"Vexa Lite", T1, "H2S+ ", 2, 1, "CO+" + Nul + " ", 500, Other},
        {"Vexa Lite", T2, "CO+" + Nul + " ", 1, 2, "H2S+" + Nul, 250, Other},
        {"Vexa Lite", T1, "Cl2" + Nul + " ", 1, 2, "ClO2 ", 17, Other},
        {"Vexa Lite", T2, "ClO2 ", 2, 1, "Cl2" + Nul + " ", 50, First},
        {"Vexa Lite", T2, "H2S+ ", 0, 2, "H2S+ ", UserAutoCal, Unchanged},
        {"Vexa Lite", T1, "HCN" + Nul + " ", 0, 1, "HCN" + Nul + " ", UserAutoCal, Unchanged},
    };
    // The records are cleared for each case because UseDualGas sets only the fields it names.
    for (const GasSwitchCase& c : cases) {
        records = {};
        UseDualGas(c.family, c.slot, c.field, c.selected);
        const QString what = QString("%1 slot %2 %3 -> gas %4").arg(c.family).arg(c.slot).arg(c.field).arg(c.clicked);
        // A reference into the records, read both during Run and after the dialog closes.
        const TestSensor& s = records.Sensors[c.slot];
        Run([&](frmVexaConfig& form) {
            // The family's own selection armed the buttons and changed nothing.
            EXPECT_EQ(s.GasName, c.field) << what.toStdString();
            EXPECT_FALSE(ShowsModified(form)) << what.toStdString();
            // Clicking the other gas's button is the switch; clicking the gas already in use, or a
            // gas with no pair, must change nothing.
            Button(form, c.slot, c.clicked)->click();
            const bool switched = c.levels != Loaded::Unchanged;
            EXPECT_EQ(ShowsModified(form), switched) << what.toStdString();
            EXPECT_EQ(bool(s.SensorInfo & GasSwitchedBit), switched) << what.toStdString();
            if (switched) {
                const bool tox1 = c.slot == ConfigSlot::TOX1;
                // The shown name is the first four characters of the stored name, with Nul removed
                // and trimmed: "CO+\0 " gives "CO+" and "H2S+ " gives "H2S+".
                const QString name = c.fieldAfter.left(4).remove(QChar(0)).trimmed();
                // The spinners show the raw record values divided by 10, so a ceiling of 150 shows
                // as 15.0.
                EXPECT_EQ((tox1 ? form.Sspn_TOX1_Ceiling_Alarm : form.Sspn_TOX2_Ceiling_Alarm)->Value(),
                          s.CeilingAlarm / 10.0) << what.toStdString();
                EXPECT_EQ((tox1 ? form.Sspn_TOX1_Autocal : form.Sspn_TOX2_Autocal)->Value(), c.autoCalAfter / 10.0)
                    << what.toStdString();
                EXPECT_EQ((tox1 ? form.lbl_TOX1_Twa_Alarm : form.lbl_TOX2_Twa_Alarm)->text(), name + " TWA");
                // The ceiling caption holds two spaces before "Ceiling", unlike the TWA caption.
                EXPECT_EQ((tox1 ? form.lbl_TOX1_Ceiling_Alarm : form.lbl_TOX2_Ceiling_Alarm)->text(),
                          name + "  Ceiling");
                EXPECT_EQ((tox1 ? form.fra_TOX1Alarms : form.fra_TOX2Alarms)->title(), name + " Sensor");
                EXPECT_EQ((tox1 ? form.chk_TOX1_Dec_Pt_Enabled : form.chk_TOX2_Dec_Pt_Enabled)->text(),
                          "Enabled for " + name);
                EXPECT_EQ((tox1 ? form.txt_Sensor_name_TOX1 : form.txt_Sensor_name_TOX2)->text(), name);
                // After the switch, the serial box shows "SN" followed by the slot number.
                EXPECT_EQ((tox1 ? form.txt_TOX1_Serial_Num : form.txt_TOX2_Serial_Num)->text(),
                          QString("SN%1").arg(c.slot));
                EXPECT_TRUE(Button(form, c.slot, c.clicked)->isChecked()) << what.toStdString();
                // The first button is captioned Cl2 for the chlorine pair and CO+ for every other
                // pair.
                EXPECT_EQ(Button(form, c.slot, 1)->text(), name == "Cl2" || name == "ClO2" ? "Cl2" : "CO+");
            }
            // The record checks after Run read the values as they stand once the dialog is closed
            // with CB[1].
            form.CB[1]->click();
        });
        EXPECT_EQ(s.GasName, c.fieldAfter) << what.toStdString();
        EXPECT_EQ(s.AutoCalLevel, c.autoCalAfter) << what.toStdString();
        const std::array<qint32, 3> first{FirstCeiling, FirstStel, FirstTwa};
        const std::array<qint32, 3> other{OtherCeiling, OtherStel, OtherTwa};
        const std::array<qint32, 3> user{UserCeiling, UserStel, UserTwa};
        // The user's levels must be replaced by the first gas's set, by the other gas's set, or
        // left as they were, according to the case.
        const std::array<qint32, 3> expected = c.levels == Loaded::First   ? first
                                               : c.levels == Loaded::Other ? other
                                                                           : user;
        EXPECT_EQ((std::array<qint32, 3>{s.CeilingAlarm, s.StelAlarm, s.TwaAlarm}), expected) << what.toStdString();
        // Even a case in which nothing changed ends with an upload as the last read-back result.
        EXPECT_EQ(log.ReadBackResults.last(), ConfigResult::Upload);
        // Each case restores the family registries so that it does not see the settings of the
        // case before.
        RestoreFamilyRegistries();
    }
}

TEST_F(DualGasTest, TheVexaLiteExchangesTheWholeCOPlusRecordAndSwitchesTheDecimalPointOff) {
    TestSensor& s = records.Sensors[ConfigSlot::TOX1];
    s.Sensitivity = 40;
    s.OtherSensitivity = 60;
    s.SpanFactor = 1000;
    s.AutoCalMin = 100;
    s.AutoCalMax = 900;
    s.OtherAutoCalMin = 50;
    s.OtherAutoCalMax = 450;
    // After the switch, bit 0x01 is cleared, 0x04 is kept and GasSwitchedBit is added: 0x04 |
    // 0x02.
    s.SensorInfo = 0x01 | 0x04;
    s.DecimalPointOption = 0x01;
    // Bit 0x40 of option byte 3 is cleared by the switch and 0x01 is kept, so 0x41 becomes 0x01.
    records.OptionBytes[3] = 0x40 | 0x01;
    UseDualGas("Vexa Lite", ConfigSlot::TOX1, "H2S+ ", 2);
    Run([&](frmVexaConfig& form) {
        // The click goes from H2S+ to CO+ in TOX1, where the decimal point box ends disabled and
        // unchecked.
        form.opt_TOX1_Plus_Gas1->click();
        EXPECT_FALSE(form.chk_TOX1_Dec_Pt_Enabled->isEnabled());
        EXPECT_FALSE(form.chk_TOX1_Dec_Pt_Enabled->isChecked());
        form.CB[1]->click();
    });
    EXPECT_EQ(s.GasName, "CO+" + Nul + " ");
    EXPECT_EQ((std::array{s.DefaultCeiling, s.DefaultStel, s.DefaultTwa}),
              (std::array{OtherCeiling, OtherStel, OtherTwa}));
    EXPECT_EQ((std::array{s.OtherDefaultCeiling, s.OtherDefaultStel, s.OtherDefaultTwa}),
              (std::array{FirstCeiling, FirstStel, FirstTwa}));
    EXPECT_EQ(s.CeilingAlarm, OtherCeiling);
    EXPECT_EQ(s.Sensitivity, 60);
    EXPECT_EQ(s.OtherSensitivity, 40);
    // 1000 × 60 / 40 = 1500: the factor is scaled by the old other sensitivity over the old own
    // one.
    EXPECT_EQ(s.SpanFactor, 1500);  // x old second / old first
    // The minimum and maximum calibration levels trade places with the other gas's pair.
    EXPECT_EQ((std::array{s.AutoCalMin, s.AutoCalMax, s.OtherAutoCalMin, s.OtherAutoCalMax}),
              (std::array{50, 450, 100, 900}));
    EXPECT_EQ(s.AutoCalLevel, 500);
    // The decimal point goes off in the unit and the sensor; the switch is marked.
    EXPECT_EQ(records.OptionBytes[3], 0x01);
    EXPECT_EQ(s.DecimalPointOption & 0x01, 0);
    EXPECT_EQ(s.SensorInfo, 0x04 | GasSwitchedBit);
}

TEST_F(DualGasTest, AZeroSensitivityKeepsTheSpanFactorAndTheRestIsExchanged) {
    // Either sensitivity is zero in turn. In both orders the span factor 1234 is kept, while the
    // sensitivities and the rest of the record are still exchanged.
    for (const auto& [first, second] : {std::pair{0, 60}, {40, 0}}) {
        records = {};
        TestSensor& s = records.Sensors[ConfigSlot::TOX2];
        s.Sensitivity = first;
        s.OtherSensitivity = second;
        s.SpanFactor = 1234;
        s.AutoCalMin = 1;
        s.OtherAutoCalMin = 2;
        UseDualGas("Vexa Lite", ConfigSlot::TOX2, "CO+" + Nul + " ", 1);
        Run([](frmVexaConfig& form) {
            form.opt_TOX2_Plus_Gas2->click();
            // H2S+ in the second slot may show its decimal point.
            EXPECT_TRUE(form.chk_TOX2_Dec_Pt_Enabled->isEnabled());
            form.CB[1]->click();
        });
        EXPECT_EQ(s.SpanFactor, 1234);
        EXPECT_EQ(s.Sensitivity, second);
        EXPECT_EQ(s.OtherSensitivity, first);
        EXPECT_EQ(s.AutoCalMin, 2);
        // The Vexa Lite stores H2S+ padded with Nul, where the Vexa 5 stores "H2S+ ".
        EXPECT_EQ(s.GasName, "H2S+" + Nul);
        RestoreFamilyRegistries();
    }
}

TEST_F(DualGasTest, ASwappedNameKeepsTheFieldsFiveCharacters) {
    UseDualGas("Vexa Lite", ConfigSlot::TOX1, "CO+" + Nul + " ", 1);
    Run([](frmVexaConfig& form) {
        // The name passed is longer than five characters; the record keeps only its first five.
        form.SwapTOX1COPlusValues("LONGNAME");
        // The record holds the cut name even though the dialog is closed with CB[2].
        form.CB[2]->click();
    });
    EXPECT_EQ(records.Sensors[ConfigSlot::TOX1].GasName, "LONGN");
}

TEST_F(DualGasTest, AFamilyWithoutAGasSwitchShowsNoChoiceAndAClickStoresNothing) {
    for (const char* family : {"Halvex 3", "KiroPro", "Dorrun"}) {
        records = {};
        UseDualGas(family, ConfigSlot::TOX1, "CO+" + Nul + " ", 1);
        // A copy of the records. Comparing against it after the dialog closes proves that the
        // click stored nothing.
        const TestRecords before = records;
        Run([&](frmVexaConfig& form) {
            // The frame is hidden even though the fill showed it, for each of these families.
            EXPECT_TRUE(form.fra_TOX1_Plus->isHidden()) << family;
            form.opt_TOX1_Plus_Gas2->click();
            EXPECT_FALSE(ShowsModified(form)) << family;
            form.CB[1]->click();
        });
        EXPECT_EQ(records, before) << family;
        RestoreFamilyRegistries();
    }
}

TEST_F(DualGasTest, TheDorrunStoresTheCrossSensitivityValueAndMarksTheSensorChanged) {
    records.Sensors[ConfigSlot::TOX1].CrossSensitivity = 3;
    // The fill shows the box at index 3, the stored value, so the dialog opens unmodified.
    UseFamily("Dorrun", [](frmVexaConfig& form) {
        form.lblCOSHCrossSen->setVisible(true);
        form.cboCOSHCrossSen->setVisible(true);
        form.cboCOSHCrossSen->setCurrentIndex(3);
    });
    Run([&](frmVexaConfig& form) {
        EXPECT_FALSE(form.cboCOSHCrossSen->isHidden());
        EXPECT_EQ(records.SensorChanged, 0);
        // A new index marks the dialog modified, and after CB[1] the record holds 7 and
        // SensorChanged holds 2.
        form.cboCOSHCrossSen->setCurrentIndex(7);
        EXPECT_TRUE(ShowsModified(form));
        form.CB[1]->click();
    });
    EXPECT_EQ(records.Sensors[ConfigSlot::TOX1].CrossSensitivity, 7);
    EXPECT_EQ(records.SensorChanged, 2);
}

TEST_F(DualGasTest, TheSableonHasNoCrossSensitivityValue) {
    records.Sensors[ConfigSlot::TOX1].CrossSensitivity = 3;
    // The box is hidden again even though the fill showed it; changing its index stores nothing
    // and leaves SensorChanged at 0.
    UseFamily("Sableon", [](frmVexaConfig& form) { form.cboCOSHCrossSen->setVisible(true); });
    Run([&](frmVexaConfig& form) {
        EXPECT_TRUE(form.cboCOSHCrossSen->isHidden());
        form.cboCOSHCrossSen->setCurrentIndex(7);
        EXPECT_FALSE(ShowsModified(form));
        form.CB[1]->click();
    });
    EXPECT_EQ(records.Sensors[ConfigSlot::TOX1].CrossSensitivity, 3);
    EXPECT_EQ(records.SensorChanged, 0);
}

TEST_F(DualGasTest, TheKiroClampsShowAsReadAndWriteTheirBitsOnly) {
    // 0x80 is set beside the clamp bit 0x02 to show that the clamp clicks leave other bits alone.
    records.OptionBytes[1] = 0x02 | 0x80;
    UseFamily("KiroPro", [](frmVexaConfig& form) {
        form.DisplayClampSetting(1);
        form.DisplayKDMCOmClampSetting(0);
    });
    Run([&](frmVexaConfig& form) {
        EXPECT_FALSE(form.chkSimpleClamp->isHidden());
        EXPECT_TRUE(form.chkSimpleClamp->isChecked());
        EXPECT_FALSE(form.chkCOMinusClamp->isChecked());
        EXPECT_FALSE(ShowsModified(form));
        // The option byte changes on the click itself, before CB[1]. Clamp 0x04 is added, and the
        // next click clears 0x02.
        form.chkCOMinusClamp->click();
        EXPECT_EQ(records.OptionBytes[1], 0x02 | 0x04 | 0x80);
        form.chkSimpleClamp->click();
        EXPECT_EQ(records.OptionBytes[1], 0x04 | 0x80);
        EXPECT_TRUE(ShowsModified(form));
        form.CB[1]->click();
    });
}

TEST_F(DualGasTest, OnlyTheKiroHasClamps) {
    // The Vexa 5 hides the clamp box even when the fill displays a clamp setting, and all four
    // option bytes stay zero.
    UseFamily("Vexa 5", [](frmVexaConfig& form) { form.DisplayClampSetting(1); });
    Run([&](frmVexaConfig& form) {
        EXPECT_TRUE(form.chkSimpleClamp->isHidden());
        form.CB[1]->click();
    });
    EXPECT_EQ(records.OptionBytes, (std::array<quint8, 4>{}));
}

// ---- Factory levels ------------------------------------------------------------------

TEST(CalGasDefaultTest, TheTableGivesEachGasItsConcentrationInAnyCase) {
    // The lookup ignores case and allows a trailing "+". O2, CO2, an unknown gas and the empty
    // name all give 0.
    const std::pair<const char*, float> cases[] = {
        {"CL2", 50}, {"Cl2", 50},  {"CLO2", 17}, {"clo2", 17}, {"CO", 500}, {"CO+", 500}, {"H2S", 250},
        {"h2s+", 250}, {"HCN", 100}, {"nh3", 500}, {"NO", 300}, {"NO2", 50}, {"PH3", 50}, {"SO2", 100},
        {"O2", 0},   {"XYZ", 0},   {"", 0},      {"CO2", 0}};
    for (const auto& [gas, concentration] : cases)
        EXPECT_EQ(frmVexaConfig::FindSensorCalGasDefault(gas), concentration) << gas;
}

class DefaultsTest : public ConfigDialogFixture {
protected:
    // Every place installed, each record with factory levels its own.
    void SetUp() override {
        ConfigDialogFixture::SetUp();
        records.Installed.fill(true);
        for (int slot = 0; slot < ConfigSlot::Count; ++slot) {
            TestSensor& s = records.Sensors[slot];
            s.DefaultLow = 195 + slot;
            s.DefaultCeiling = 235 + slot;
            s.DefaultFirstLevel = 100 + slot;
            s.DefaultSecondLevel = 200 + slot;
            s.DefaultStel = 60 + slot;
            s.DefaultTwa = 30 + slot;
            // The dilution defaults are the same for every slot.
            s.DefaultDilutionLow = 150;
            s.DefaultDilutionCeiling = 250;
        }
    }
};

TEST_F(DefaultsTest, RestoreAlarmDefaultsPutsBackTheMultiGasFactoryLevels) {
    records.Sensors[ConfigSlot::LEL].SpanGasType = 248;  // the HC sensor sits in the LEL place
    records.Sensors[ConfigSlot::HC].DisplayResolution = 10;  // ppm shown per raw unit
    UseFamily("Halvex 3");
    Run([&](frmVexaConfig& form) {
        // CB[3] is Restore Alarm Defaults, which marks the dialog modified.
        form.CB[3]->click();
        EXPECT_TRUE(ShowsModified(form));
        // 195 / 10 = 19.5. The ceiling's minimum is one step above the low (19.6), and the low's
        // maximum is one step below the ceiling of 23.5 (23.4).
        EXPECT_EQ(form.Sspn_O2_Low_Alarm->Value(), 19.5);
        EXPECT_EQ(form.Sspn_O2_Ceiling_Alarm->Min(), 19.6);
        EXPECT_EQ(form.Sspn_O2_Low_Alarm->Max(), 23.4);
        // 240 raw × a display resolution of 10 = 2400. The raw 240 is 235 + 5, the HC slot's
        // default.
        EXPECT_EQ(form.Sspn_HC_Ceiling_Alarm->Value(), 2400);
        form.CB[1]->click();
    });
    const auto& s = records.Sensors;
    EXPECT_EQ(s[ConfigSlot::O2].LowAlarm, 195);
    EXPECT_EQ(s[ConfigSlot::O2].CeilingAlarm, 235);
    EXPECT_EQ(s[ConfigSlot::O2].DilutionLowAlarm, 150);
    EXPECT_EQ(s[ConfigSlot::O2].DilutionCeilingAlarm, 250);
    EXPECT_EQ(s[ConfigSlot::LEL].CeilingAlarm, 236);
    EXPECT_EQ(s[ConfigSlot::HC].CeilingAlarm, 240);
    for (int slot : {ConfigSlot::TOX1, ConfigSlot::TOX2, ConfigSlot::TOX3})
        EXPECT_EQ((std::array{s[slot].CeilingAlarm, s[slot].StelAlarm, s[slot].TwaAlarm}),
                  (std::array{235 + slot, 60 + slot, 30 + slot}))
            << slot;
}

// O2 is not installed and TOX2's alarm frame is hidden, so both keep the user's levels. TOX1 is
// restored to 235 + 2 = 237.
TEST_F(DefaultsTest, RestoreAlarmDefaultsSkipsWhatIsNotInstalledOrShown) {
    records.Installed[ConfigSlot::O2] = false;
    records.Sensors[ConfigSlot::O2].LowAlarm = 180;
    records.Sensors[ConfigSlot::TOX2].CeilingAlarm = 77;
    records.Sensors[ConfigSlot::TOX3].CeilingAlarm = 66;
    UseFamily("Vexa Ultra", [](frmVexaConfig& form) { form.fra_TOX2Alarms->setVisible(false); });
    Run([&](frmVexaConfig& form) {
        form.CB[3]->click();
        form.CB[1]->click();
    });
    EXPECT_EQ(records.Sensors[ConfigSlot::O2].LowAlarm, 180);
    EXPECT_EQ(records.Sensors[ConfigSlot::TOX2].CeilingAlarm, 77);
    EXPECT_EQ(records.Sensors[ConfigSlot::TOX3].CeilingAlarm, 66);  // the Vexa Ultra has no TOX3
    EXPECT_EQ(records.Sensors[ConfigSlot::TOX1].CeilingAlarm, 237);
    EXPECT_EQ(records.Sensors[ConfigSlot::LEL].CeilingAlarm, 236);
}

TEST_F(DefaultsTest, TheMethaneDisplayRestoresTheLELCeilingAsOneTwentieth) {
    // Sets the methane display bit of the option bytes.
    records.OptionBytes[records.CH4Byte] = records.CH4Mask;
    records.Sensors[ConfigSlot::LEL].DefaultCeiling = 200;
    UseFamily("Vexa Lite");
    Run([&](frmVexaConfig& form) {
        form.CB[3]->click();
        // 200 raw is 20.0 at one decimal, shown as one twentieth, 1.0, in the methane display; the
        // stored value stays 200.
        EXPECT_EQ(form.Sspn_LEL_Ceiling_Alarm->Value(), 1.0);
        form.CB[1]->click();
    });
    EXPECT_EQ(records.Sensors[ConfigSlot::LEL].CeilingAlarm, 200);
}

// The Dorrun commits each ceiling before its warning, so a restored pair
// holds its limits whatever the user had done to them.
TEST_F(DefaultsTest, TheDorrunRestoresEachCeilingBeforeItsWarning) {
    // For O2 on the Dorrun, the first level is the ceiling (235) and the second the low (195).
    TestSensor& o2 = records.Sensors[ConfigSlot::O2];
    o2.DefaultFirstLevel = 235;
    o2.DefaultSecondLevel = 195;
    UseFamily("Dorrun", [&](frmVexaConfig& form) {
        // The user's ceiling below the default low: the low's limit is under 19.5.
        ShowLevel(form.Sspn_O2_Ceiling_Alarm, o2, 180, 17.0, 25.0);
        ShowLevel(form.Sspn_O2_Low_Alarm, o2, 170, 0.0, 17.9);
    });
    Run([&](frmVexaConfig& form) {
        form.CB[3]->click();
        EXPECT_EQ(form.Sspn_O2_Ceiling_Alarm->Value(), 23.5);
        EXPECT_EQ(form.Sspn_O2_Ceiling_Alarm->Min(), 19.6);
        EXPECT_EQ(form.Sspn_O2_Low_Alarm->Value(), 19.5);
        EXPECT_EQ(form.Sspn_O2_Low_Alarm->Max(), 23.4);
        form.CB[1]->click();
    });
    const auto& s = records.Sensors;
    EXPECT_EQ(s[ConfigSlot::O2].FirstLevel, 235);
    EXPECT_EQ(s[ConfigSlot::O2].SecondLevel, 195);
    // LEL is slot 1: second level 200 + 1, first level 100 + 1.
    EXPECT_EQ(s[ConfigSlot::LEL].SecondLevel, 201);
    EXPECT_EQ(s[ConfigSlot::LEL].FirstLevel, 101);
    // Only TOX1 and TOX2 are checked for the Dorrun.
    for (int slot : {ConfigSlot::TOX1, ConfigSlot::TOX2})
        EXPECT_EQ((std::array{s[slot].SecondLevel, s[slot].FirstLevel, s[slot].StelAlarm, s[slot].TwaAlarm}),
                  (std::array{200 + slot, 100 + slot, 60 + slot, 30 + slot}))
            << slot;
}

TEST_F(DefaultsTest, ARestoreThatChangesNothingLeavesTheStatusAlone) {
    // Every level already equals its default, so the restore changes no value.
    for (TestSensor& s : records.Sensors) {
        s.LowAlarm = s.DefaultLow;
        s.CeilingAlarm = s.DefaultCeiling;
        s.StelAlarm = s.DefaultStel;
        s.TwaAlarm = s.DefaultTwa;
    }
    UseFamily("Vexa 5");
    Run([&](frmVexaConfig& form) {
        form.CB[3]->click();
        EXPECT_FALSE(ShowsModified(form));
        form.CB[1]->click();
    });
}

TEST_F(DefaultsTest, TheKiroHasNoRestoreButtons) {
    UseFamily("KiroPro");
    Run([&](frmVexaConfig& form) {
        // The Kiro hides both CB[3] (the alarm restore) and CB[9] (the calibration gas restore).
        EXPECT_TRUE(form.CB[3]->isHidden());
        EXPECT_TRUE(form.CB[9]->isHidden());
        form.CB[1]->click();
    });
}

// ---- Calibration gas defaults ------------------------------------------------------------

struct CalGasCase {
    const char* family;
    QString field;
    // True gives the sensor SensorInfo bit 0x04 and a display resolution of 100 instead of 10.
    bool twoDecimals;
    qint32 autoCalAfter;
};

TEST_F(DefaultsTest, EachToxicGasIsRestoredToItsCalibrationGasAndAGasWithoutOneKeepsItsLevel) {
    // ClO2 with two decimals stores 100 on the Vexa Lite and the Vexa 5 but 17 on the Vexa Ultra.
    // A gas missing from the table, and the empty name, keep the level 123.
    const CalGasCase cases[] = {
        {"Vexa Lite", "CO" + Nul + "  ", false, 500},   {"Vexa Lite", "H2S+ ", false, 250},
        {"Vexa Lite", "ClO2 ", true, 100},              {"Vexa Lite", "ClO2 ", false, 17},
        {"Vexa 5", "clo2 ", true, 100},                 {"Vexa Ultra", "ClO2 ", true, 17},
        {"Vexa Ultra", "NO2" + Nul + "  ", false, 50},  {"Halvex 3", "HCN" + Nul + Nul + " ", false, 100},
        {"Vexa 5", "XYZ" + Nul + "  ", false, 123},     {"Vexa Lite", "", false, 123},
    };
    for (const CalGasCase& c : cases) {
        records = {};
        TestSensor& tox1 = records.Sensors[ConfigSlot::TOX1];
        tox1.GasName = c.field;
        // 123 marks "unchanged": cases expecting it skip the spinner check.
        tox1.AutoCalLevel = 123;
        tox1.SensorInfo = c.twoDecimals ? 0x04 : 0;
        tox1.DisplayResolution = c.twoDecimals ? 100 : 10;
        UseFamily(c.family);
        Run([&](frmVexaConfig& form) {
            form.CB[9]->click();
            if (c.autoCalAfter != 123) {
                // The spinner shows the raw level divided by the display resolution: 100 / 100 =
                // 1.0, and 250 / 10 = 25.0.
                EXPECT_DOUBLE_EQ(form.Sspn_TOX1_Autocal->Value(), double(c.autoCalAfter) / tox1.DisplayResolution);
            }
            form.CB[1]->click();
        });
        EXPECT_EQ(tox1.AutoCalLevel, c.autoCalAfter) << c.family << " " << c.field.toStdString();
        RestoreFamilyRegistries();
    }
}

TEST_F(DefaultsTest, TheCombustibleChannelIsCalibratedWithHalfItsLELInBothDisplays) {
    for (const bool methane : {false, true}) {
        records = {};
        // The combustible channel is checked with the methane display bit both off and on.
        records.OptionBytes[records.CH4Byte] = methane ? records.CH4Mask : 0;
        UseFamily("Vexa 5");
        Run([&](frmVexaConfig& form) {
            form.CB[9]->click();
            // 500 raw is 50.0 % LEL, which the methane display shows as 50.0 / 20 = 2.5; the
            // stored level is 500 both ways.
            EXPECT_EQ(form.Sspn_LEL_Autocal->Value(), methane ? 2.5 : 50.0);
            EXPECT_TRUE(ShowsModified(form));
            form.CB[1]->click();
        });
        EXPECT_EQ(records.Sensors[ConfigSlot::LEL].AutoCalLevel, 500);
        RestoreFamilyRegistries();
    }
}

TEST_F(DefaultsTest, TheHalvex3HCSensorIsCalibratedWithFortyTimesTheLELResolution) {
    records.Sensors[ConfigSlot::LEL].DisplayResolution = 10;
    records.Sensors[ConfigSlot::HC].DisplayResolution = 2;  // ppm shown per raw unit
    UseFamily("Halvex 3");
    Run([&](frmVexaConfig& form) {
        form.CB[9]->click();
        // 40 × the LEL resolution of 10 = 400 shown. It is stored as 400 / 2 = 200 raw, at the HC
        // resolution of 2.
        EXPECT_EQ(form.Sspn_HC_Autocal->Value(), 400);
        form.CB[1]->click();
    });
    EXPECT_EQ(records.Sensors[ConfigSlot::HC].AutoCalLevel, 200);
}

}  // namespace
}  // namespace fenlor::test
