// The configuration dialog as the family fills it from its records: which
// controls each model and firmware shows, and the limits of the spinners.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include "config_editor/ConfigTestFamily.h"
#include "core/Global.h"
#include "families/dorrun_sableon_kiro/DorrunSableonImages.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Codec.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Config.h"
#include "platform/MSFlexGrid.h"
#include "platform/NumericSpinner.h"
#include "sim/lib/DorrunSableonInstrument.h"
#include "support/InfraredWindowTest.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Open loads the Dorrun image into the simulator for the model, then resets the unit and sensor
// records to a known state and lets `prepare` edit them. The responder lets `inspect` read the
// dialog and then clicks CB[2], the button the configure tests use to cancel.
class ConfigFormTest : public InfraredWindowTest<sim::DorrunSableonInstrument> {
protected:
    // Fills the dialog for the model from the records as `prepare` leaves
    // them; `inspect` reads it while it is shown. Returns the result.
    int Open(int model, double firmware, const std::function<void()>& prepare,
             const std::function<void(frmVexaConfig&)>& inspect) {
        Prepare(Dorrun(), model);
        DRSBUnit = {};
        DRSBUnit.SerialNumber = 1234;
        DRSBUnit.O2Installed = DRSBUnit.LELInstalled = DRSBUnit.TOX1Installed = DRSBUnit.TOX2Installed = 1;
        // The 0.5 rounds to the nearest hundredth. As a double, 1.57 times 100 is just under 157,
        // and without the 0.5 it would be cut to 156.
        DRSBUnit.FirmwareVersion100 = int(firmware * 100 + 0.5);
        DRSBUnit.STELTime = 10;
        DRSBUnit.TOX1SensorType = 1;
        DRSBUnit.TOX2SensorType = 2;
        for (DRSBSensorData& sensor : DRSBSensors) sensor = {};
        // Levels are in tenths here: 235 and 195 show as 23.5 and 19.5, and the TOX1 levels 35 and
        // 100 show as 3.5 and 10.
        DRSBSensors[1].WarningAlarm = 235;
        DRSBSensors[1].DangerAlarm = 195;
        DRSBSensors[3].WarningAlarm = 35;
        DRSBSensors[3].DangerAlarm = 100;
        DRSBSensors[3].CalGasConcentration = 1000;
        InstrumentClock = {10, 30, 2, 6, 15, 1, 42, 1};
        // The firmware is set both as the unit field and as the global float, so checks made on
        // either one see the same version.
        FirmwareVersion = float(firmware);
        prepare();
        ModalResponderScope responder([&inspect](QDialog& dialog) {
            if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) {
                inspect(*form);
                form->CB[2]->click();
            }
            return 0;
        });
        return DR_SB_LoadConfigurationForm(model, GetInstrumentName(model));
    }
    // isHidden reports only the control's own hidden flag. isVisible would be false for every
    // control whose dialog is not on screen.
    static bool Shows(const QWidget* control) { return !control->isHidden(); }
};

struct Gate {
    const char* what;
    int model;
    // The two values are adjacent hundredths, so each gate is checked on both sides of its
    // boundary.
    double below, from;  // the last firmware without the control, the first with it
    std::function<const QWidget*(frmVexaConfig&)> control;
};

}  // namespace

// Each control appears from its firmware on, compared exactly.
TEST_F(ConfigFormTest, FirmwareGatesAreExact) {
    const Gate gates[] = {
        {"bump reminder", DorrunModel, 1.57, 1.58, [](frmVexaConfig& f) { return f.fra_BumpTestReminder; }},
        {"disable warnings", DorrunModel, 1.69, 1.70, [](frmVexaConfig& f) { return f.chkDisableWarningAlms; }},
        {"CF value", DorrunModel, 1.99, 2.00, [](frmVexaConfig& f) { return f.cboCOSHCrossSen; }},
        {"Sableon disable warnings", SableonModel, 3.59, 3.60, [](frmVexaConfig& f) { return f.chkDisableWarningAlms; }},
        {"Sableon STEL", SableonModel, 3.40, 3.41, [](frmVexaConfig& f) { return f.Sspn_TOX1_Stel_Alarm; }},
    };
    for (const Gate& gate : gates)
        for (const double firmware : {gate.below, gate.from})
            Open(gate.model, firmware, [] {}, [&](frmVexaConfig& form) {
                // Each gate opens the dialog twice, and the control must show only at the `from`
                // version.
                EXPECT_EQ(Shows(gate.control(form)), firmware == gate.from) << gate.what << " at " << firmware;
            });
}

TEST_F(ConfigFormTest, CalReminderMaximumAndTheSableonsNinetyNine) {
    struct Case {
        int model;
        double firmware;
        int stored;
        int maximum;
        const char* shown;
        int storedAfter;
    };
    // Below Sableon 3.34 the maximum is 30, so 45 is clamped to 30. At 3.39 a stored 99 shows as 1
    // day but is kept as 99, and from 3.40 it shows as 99. On the Dorrun, 200 is clamped to the
    // 180 maximum.
    for (const Case& c : {Case{SableonModel, 3.33, 45, 30, " 30 day(s)", 30}, Case{SableonModel, 3.34, 45, 180, " 45 day(s)", 45},
                          Case{SableonModel, 3.39, 99, 180, " 1 day(s)", 99}, Case{SableonModel, 3.40, 99, 180, " 99 day(s)", 99},
                          Case{DorrunModel, 1.50, 99, 180, " 99 day(s)", 99}, Case{DorrunModel, 1.50, 200, 180, " 180 day(s)", 180}}) {
        Open(c.model, c.firmware, [&c] { DRSBUnit.CalReminderInterval = c.stored; }, [&c](frmVexaConfig& form) {
            EXPECT_EQ(CalReminderIntervalMax, c.maximum) << c.firmware;
            EXPECT_EQ(form.txt_Cal_Remind_Interval->text(), c.shown) << c.firmware;
        });
        // A clamp changes the record itself, even though the dialog was cancelled; a value only
        // shown differently stays unchanged.
        EXPECT_EQ(DRSBUnit.CalReminderInterval, c.storedAfter) << c.model << " " << c.firmware << " " << c.stored;
    }
}

// Both limits of every spinner are set; the O2 low alarm starts at 0.0.
TEST_F(ConfigFormTest, SpinnerLimits) {
    Open(DorrunModel, 1.50, [] {}, [](frmVexaConfig& form) {
        struct Limits {
            NumericSpinner* spinner;
            double min, max, value;
        };
        // Each level's limit follows the other level: the O2 low maximum 23.5 is the ceiling
        // value, and the TOX1 ceiling minimum 4 is the 3.5 warning rounded up. LEL autocal stays
        // at 0, below its minimum, because the LEL sensor record was left zeroed.
        for (const Limits& l : {Limits{form.Sspn_O2_Low_Alarm, 0.0, 23.5, 19.5}, Limits{form.Sspn_O2_Ceiling_Alarm, 19.5, 60.0, 23.5},
                                // CO in whole ppm at ten counts a ppm: a limit is the other level as shown.
                                Limits{form.Sspn_TOX1_Warning_Alarm, 0, 10, 3.5}, Limits{form.Sspn_TOX1_Ceiling_Alarm, 4, 1000, 10},
                                Limits{form.Sspn_TOX1_Autocal, 5, 1000, 100}, Limits{form.Sspn_LEL_Autocal, 5, 100, 0}}) {
            EXPECT_DOUBLE_EQ(l.spinner->Min(), l.min) << l.spinner->objectName().toStdString();
            EXPECT_DOUBLE_EQ(l.spinner->Max(), l.max) << l.spinner->objectName().toStdString();
            EXPECT_DOUBLE_EQ(l.spinner->Value(), l.value) << l.spinner->objectName().toStdString();
        }
    });
}

TEST_F(ConfigFormTest, WhatTheSableonLacksIsHidden) {
    // A bump reminder stored in the unit record does not make the Sableon show the bump frame.
    Open(SableonModel, 3.90, [] { DRSBUnit.BumpTestReminder = 45; }, [](frmVexaConfig& form) {
        for (const QWidget* control : std::initializer_list<const QWidget*>{
                 form.fra_BumpTestReminder, form.chk_Enable_STEL_Alarms, form.chk_Enable_PEAK_Readings,
                 form.chk_Vibrator_Installed, form.cbo_STELPeriod, form.cbo_SensorSelection})
            EXPECT_FALSE(Shows(control)) << control->objectName().toStdString();
    });
}

TEST_F(ConfigFormTest, NoO2AndNoLELHidesTheirFrame) {
    Open(DorrunModel, 1.50, [] { DRSBUnit.O2Installed = DRSBUnit.LELInstalled = 0; },
         [](frmVexaConfig& form) { EXPECT_FALSE(Shows(form.fra_O2andLELAlarms)); });
    Open(DorrunModel, 1.50, [] { DRSBUnit.O2Installed = 0; }, [](frmVexaConfig& form) {
        EXPECT_TRUE(Shows(form.fra_O2andLELAlarms));
        EXPECT_FALSE(Shows(form.Sspn_O2_Low_Alarm));
        EXPECT_TRUE(Shows(form.Sspn_LEL_Ceiling_Alarm));
    });
}

TEST_F(ConfigFormTest, InvalidCalibrationStampShowsNotAvailable) {
    DRSBSensorData sensor;  // stamps of zeros hold no date
    // In Open the sensors are zeroed, so the dialog's calibration grids show "N/A" as well.
    EXPECT_EQ(DR_SB_FormatCalDate(sensor, 1), "00 N/A 2000");
    Open(DorrunModel, 1.50, [] {}, [](frmVexaConfig& form) {
        EXPECT_EQ(form.grd_O2CalDates->TextMatrix(1, 0), "N/A");
        EXPECT_EQ(form.grd_TOX1CalDates->TextMatrix(1, 1), "N/A");
    });
}
