// Configure of a KiroPro, KiroLtd or KiroVision from the search-results
// window against the simulated instrument, and the dialog as the family
// fills it for each model.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "families/dorrun_sableon_kiro/ConfigureWindowTest.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Config.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "link/CommandExchange.h"
#include "platform/NumericSpinner.h"
#include "sim/lib/KiroInstrument.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

namespace kiro = fenlor::sim::kiro;

// Byte offsets of the unit block.
constexpr int OptionByte0At = 5, StelTimeAt = 44, BumpAt = 45, ZeroCalReminderAt = 54, ReminderAt = 55, PinAt = 58,
              ToneAt = 60;
// Byte offsets of the sensor block.
constexpr int WarningAt = 2, DangerAt = 4, TwaAt = 6, StelAt = 8, MinCurrentAt = 14, CalGasAt = 18;

// Builds a 64-byte sensor block with the warning, danger, TWA, STEL and cal-gas words at their
// offsets. The min-current word is fixed at 0x7FFF and byte 63 at 0xA5, so every image built here
// carries the same values in both places.
QByteArray SensorBlock(int warning, int danger, int twa, int stel, int calGas) {
    kiro::Block block(64);
    block.word(WarningAt, warning).word(DangerAt, danger).word(TwaAt, twa).word(StelAt, stel).word(CalGasAt, calGas);
    block.word(MinCurrentAt, 0x7FFF).byte(63, 0xA5);
    return block;
}

// The unit-block values that Kiro writes over the defaults from kiro::UnitBlock. Cases set only
// what they test through designated initializers, which C++ requires in declaration order, so
// reordering these members breaks the case tables below.
struct UnitFields {
    int model;
    int firmwareCode;
    int sensorType;
    int optionByte0 = 0;
    int stelTime = 10;
    int zeroCalReminder = 0;
    int reminder = 30;
    int bump = 0;
    int tone = 0;
    int pin = 0;
};

// Builds the simulated instrument's image. The unit block starts from kiro::UnitBlock with serial
// 51234, then each UnitFields value is written at its offset, the PIN as a word and the rest as
// single bytes.
sim::KiroImage Kiro(const QByteArray& flash, const UnitFields& f) {
    sim::KiroImage image;
    image.model = f.model;
    image.flashVersion = flash;
    kiro::Block unit = kiro::UnitBlock(f.model, f.firmwareCode, 51234, f.sensorType, 0x80);
    unit.byte(OptionByte0At, f.optionByte0).byte(StelTimeAt, f.stelTime).byte(BumpAt, f.bump);
    unit.byte(ZeroCalReminderAt, f.zeroCalReminder).byte(ReminderAt, f.reminder).byte(ToneAt, f.tone);
    unit.word(PinAt, f.pin);
    image.unitBlock = unit;
    // Sensor type 13 gets TWA and STEL words of 0 and a cal gas of 500. Every other type gets
    // 250/350/100/400/1000, so the round trip checks a sensor block with all four alarm words
    // filled.
    image.sensorBlock = f.sensorType == 13 ? SensorBlock(100, 200, 0, 0, 500) : SensorBlock(250, 350, 100, 400, 1000);
    return image;
}

// Binds the configure-window harness to the simulated Kiro; Prepare, Configure, Heard and the
// message-box helpers used below come from that base.
class KiroConfigureTest : public ConfigureWindowTest<sim::KiroInstrument> {};

// One model's round trip: the flash version string and unit fields it is built from, the
// unit-block bytes the upload is expected to change (offset to value), and the commands the
// download must send first.
struct RoundTrip {
    const char* name;
    QByteArray flash;
    UnitFields unit;
    Corrections unitCorrections;
    QList<QByteArray> reads;  // the download's commands
};

class KiroUnchangedRoundTrip : public KiroConfigureTest, public ::testing::WithParamInterface<RoundTrip> {};

// The download's command sequence before the dialog opens; the two lists differ only by FLV, and
// in the table below only the 9.05 case uses the list with FLV.
const QList<QByteArray> WithFlavor{"WHO", "VFL", "FLV", "RSC", "RTC", "CKD", "RAE", "RAE"};
const QList<QByteArray> WithoutFlavor{"WHO", "VFL", "RSC", "RTC", "CKD", "RAE", "RAE"};

}  // namespace

// Uploads the dialog untouched and compares the instrument's blocks afterwards with what it held
// before. A difference is allowed only at the offsets a case names in unitCorrections.
TEST_P(KiroUnchangedRoundTrip, WritesBackWhatWasReadButTheNamedCorrections) {
    const RoundTrip& trip = GetParam();
    const sim::KiroImage before = Kiro(trip.flash, trip.unit);
    Prepare(before, trip.unit.model);
    Configure(Upload);

    EXPECT_EQ(modalWindows, QStringList{"frmVexaConfig"});
    // Only the first reads.size() commands are compared, so the upload's own commands after them
    // do not take part.
    EXPECT_EQ(Heard().mid(0, trip.reads.size()), trip.reads);
    EXPECT_EQ(WrittenBlocks(), (QList<int>{1, 2}));
    EXPECT_EQ(instrument->image().unitBlock.toHex(), Corrected(before.unitBlock, trip.unitCorrections).toHex());
    EXPECT_EQ(instrument->image().sensorBlock.toHex(), before.sensorBlock.toHex());
    // From the first WAE on, the tail must be exactly two writes, a clock set and a standby, so
    // nothing may follow the standby and no third block may be written.
    EXPECT_EQ(Heard().mid(Heard().indexOf("WAE")), (QList<QByteArray>{"WAE", "WAE", "STC", "STB"}));
    // ASSERT rather than EXPECT: with no clock write recorded, the test stops here instead of
    // indexing an empty list below.
    ASSERT_EQ(instrument->clockWrites().size(), 1);
    // The instrument's own date and hour go back, not the PC's.
    EXPECT_EQ(instrument->clockWrites()[0].mid(2, 3), before.clock.mid(2, 3));
    // Bytes 0–1 and 5 of the clock write are not compared; bytes 2–4 and everything from byte 6 on
    // must match the image's own clock.
    EXPECT_EQ(instrument->clockWrites()[0].mid(6), before.clock.mid(6));
    EXPECT_TRUE(Shown(" " + GetInstrumentName(trip.unit.model) + " Configuration Upload Successful!"))
        << status.join("\n").toStdString();
}

// One instance per model. The name lambda gives each instance its RoundTrip::name, which
// GoogleTest requires to be made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Models, KiroUnchangedRoundTrip,
    ::testing::Values(
        RoundTrip{"KiroPro905", "9.05", {.model = 9, .firmwareCode = 905, .sensorType = 1, .bump = 30, .tone = 7}, {}, WithFlavor},
        // A STEL period of 3 minutes goes back as 15.
        RoundTrip{"KiroPro740StelThree", "7.40", {.model = 9, .firmwareCode = 740, .sensorType = 2, .stelTime = 3},
                  {{StelTimeAt, 15}}, WithoutFlavor},
        // A zero-calibration reminder of 45 days goes back as 30.
        RoundTrip{"KiroLtdZeroCal45", "6.90", {.model = 10, .firmwareCode = 690, .sensorType = 1, .zeroCalReminder = 45},
                  {{ZeroCalReminderAt, 30}}, WithoutFlavor},
        RoundTrip{"KiroVisionEXMethane", "2.10", {.model = 13, .firmwareCode = 210, .sensorType = 13, .optionByte0 = 1},
                  {}, WithoutFlavor},
        RoundTrip{"KiroVisionIR", "2.10", {.model = 14, .firmwareCode = 210, .sensorType = 15}, {}, WithoutFlavor}),
    [](const auto& info) { return std::string(info.param.name); });

// The dialog's turn-off button switches a KiroPro off; a KiroVision only
// goes to standby.
TEST_F(KiroConfigureTest, TurnOffSwitchesOnlyAKiroProOrLtdOff) {
    // TearDown and SetUp at the end of each pass rebuild the fixture, so the KiroVision run starts
    // with a fresh instrument, window and command log. No EEPROM write may happen in either pass;
    // only the last command differs.
    for (const int model : {KiroProModel, KiroVisionEXModel}) {
        Prepare(Kiro("9.05", {.model = model, .firmwareCode = 905, .sensorType = 1}), model);
        Configure([](frmVexaConfig& form) { form.CB[10]->click(); });
        EXPECT_TRUE(instrument->eeprom().writes().isEmpty());
        EXPECT_EQ(Heard().last(), model == KiroProModel ? "OFF" : "STB") << model;
        TearDown();
        SetUp();
    }
}

TEST_F(KiroConfigureTest, UnknownSensorTypesAreRefusedWithoutTheDialog) {
    // 0xFFFF may be reported either as -1 (read as a signed word) or as 65535, so the check below
    // accepts either number. A refused type must leave the configuration unchanged and end on a
    // standby.
    for (const int type : {14, 16, 0xFFFF}) {
        Prepare(Kiro("9.05", {.model = 9, .firmwareCode = 905, .sensorType = type}), KiroProModel);
        Configure(Upload);
        EXPECT_TRUE(modalWindows.isEmpty()) << type;
        const MsgBoxCall* box = BoxTitled("Unknown Sensor Type");
        ASSERT_NE(box, nullptr) << type;
        EXPECT_TRUE(box->prompt.contains("(Sensor ID = " + QString::number(type == 0xFFFF ? -1 : type) + ")")
                    || box->prompt.contains("(Sensor ID = " + QString::number(type) + ")"))
            << box->prompt.toStdString();
        EXPECT_TRUE(Shown(" KiroPro Configuration Unchanged"));
        EXPECT_EQ(Heard().last(), "STB");
        TearDown();
        SetUp();
    }
}

// A unit block one byte short or long is never decoded: after ten tries
// the download ends without the dialog.
TEST_F(KiroConfigureTest, UnitRepliesOfTheWrongLengthEndTheDownload) {
    // Lengths 63 and 65 sit one byte either side of the expected block. The handler answers every
    // RAE with ACK and that many 0x01 bytes, and the absence of WAE shows nothing was written.
    for (const int length : {63, 65}) {
        Prepare(Kiro("9.05", {.model = 9, .firmwareCode = 905, .sensorType = 1}), KiroProModel);
        instrument->line().setHandler("RAE", [length](const QByteArray&) { return "ACK" + QByteArray(length, '\x01'); });
        Configure(Upload);
        EXPECT_TRUE(modalWindows.isEmpty()) << length;
        EXPECT_NE(BoxTitled("Configuration Download Error"), nullptr);
        EXPECT_FALSE(Heard().contains("WAE"));
        EXPECT_EQ(Heard().last(), "STB");
        TearDown();
        SetUp();
    }
}

// A KiroVision that falls silent as the first block arrives: the Cancel
// pressed then is held off, and the failure names the block as possibly
// written, nothing as acknowledged.
TEST_F(KiroConfigureTest, SilenceFromTheFirstWriteIsNotACancelAndNamesTheBlockSent) {
    // When runs its lambda as the first WAE is heard. It silences the line for 1 << 20 (1048576),
    // records whether Cancel could be pressed at that moment, then presses it anyway.
    Prepare(Kiro("2.10", {.model = 13, .firmwareCode = 210, .sensorType = 13, .optionByte0 = 1}), KiroVisionEXModel);
    bool pressable = true;
    When("WAE", [this, &pressable] {
        instrument->line().injectFault(sim::InfraredInstrument::Fault::Silence, 1 << 20);
        pressable = window->CB_Cancel->isEnabled();
        window->CB_Cancel->click();
    });
    Configure(Upload);
    EXPECT_FALSE(pressable);
    EXPECT_TRUE(window->CB_Cancel->isEnabled());
    // Sent and resent, never another block.
    const QStringList writes = HeardHex("WAE");
    EXPECT_GE(writes.size(), CommandExchange::MaxFailures);
    // Every WAE sent is byte-for-byte the first one: the count of the first equals the list's
    // size, so the same block was resent and no later block was sent.
    EXPECT_EQ(writes.count(writes.front()), writes.size());
    const MsgBoxCall* box = UploadError("KiroVision EX");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->prompt.contains("Cancelled")) << box->prompt.toStdString();
    EXPECT_TRUE(box->prompt.endsWith("Retry attempts Failed on the following command: " + HeardHex("WAE").front() +
                                     "\r\n\r\nSent but not acknowledged, so it may have been written: block 1 "
                                     "(unit data)."))
        << box->prompt.toStdString();
}

// Makes the simulated EEPROM refuse block 2. Block 1 is written and acknowledged, block 2 is not,
// and since the upload stops there no clock write is made.
TEST_F(KiroConfigureTest, AnEepromErrorFailsTheUploadNamingWhatWasWritten) {
    Prepare(Kiro("9.05", {.model = 9, .firmwareCode = 905, .sensorType = 1}), KiroProModel);
    instrument->eeprom().refuse(2, 100);
    Configure(Upload);
    EXPECT_EQ(WrittenBlocks(), QList<int>{1});
    const MsgBoxCall* box = UploadError("KiroPro");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->prompt.endsWith("Written to the instrument before the upload stopped: block 1 (unit data).\r\n"
                                     "Sent but not acknowledged, so it may have been written: block 2 (sensor data)."));
    EXPECT_TRUE(instrument->clockWrites().isEmpty());
    // The run ends red, after the standby's own status too.
    EXPECT_EQ(Heard().last(), "STB");
    EXPECT_EQ(window->lbl_Inprogress->text(), " Unable to Send New KiroPro Configuration");
    EXPECT_EQ(window->lbl_Inprogress->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// ---- The dialog as the Kiro fill leaves it ---------------------------------------------

namespace {

// Each Open builds one image, opens the dialog, hands it to inspect, then cancels it. TearDown and
// SetUp run afterwards, so a test can call Open many times and each call starts from a fresh
// fixture.
class KiroFormTest : public KiroConfigureTest {
protected:
    void Open(const QByteArray& flash, const UnitFields& unit, const std::function<void(frmVexaConfig&)>& inspect) {
        Prepare(Kiro(flash, unit), unit.model);
        Configure([&inspect](frmVexaConfig& form) {
            inspect(form);
            Cancel(form);
        });
        TearDown();
        SetUp();
    }
    // isHidden reports only the control's own hidden flag, so the result does not depend on
    // whether the dialog or its parents are shown on screen at the time.
    static bool Shows(const QWidget* control) { return !control->isHidden(); }
};

}  // namespace

TEST_F(KiroFormTest, FirmwareGatesAreExact) {
    // One firmware gate: the version just below it must hide the control, and the version from
    // which the control must be shown.
    struct Gate {
        const char* what;
        QByteArray below, from;
        std::function<const QWidget*(frmVexaConfig&)> control;
    };
    const Gate gates[] = {
        {"disable warnings", "6.90", "6.91", [](frmVexaConfig& f) { return f.chkDisableWarningAlms; }},
        {"vibrator power save", "7.49", "7.50", [](frmVexaConfig& f) { return f.chk_VibPowerSaveMode; }},
        {"cal reminder", "5.59", "5.60", [](frmVexaConfig& f) { return f.fra_Cal_Reminder_Interval; }},
    };
    // firmwareCode stays 740 for every open, so only the flash version string differs between the
    // two opens of a gate. For example, 6.90 must hide the disable-warnings box and 6.91 must show
    // it.
    for (const Gate& gate : gates)
        for (const QByteArray& flash : {gate.below, gate.from})
            Open(flash, {.model = 9, .firmwareCode = 740, .sensorType = 1}, [&](frmVexaConfig& form) {
                EXPECT_EQ(Shows(gate.control(form)), flash == gate.from) << gate.what << " at " << flash.data();
            });
}

TEST_F(KiroFormTest, KiroVisionLimits) {
    // KiroVision IR with sensor type 15: the three toxic alarm spinners top out at 50000 and
    // autocal cannot go below 100.
    Open("2.10", {.model = 14, .firmwareCode = 210, .sensorType = 15}, [](frmVexaConfig& form) {
        EXPECT_DOUBLE_EQ(form.Sspn_TOX1_Ceiling_Alarm->Max(), 50000.0);
        EXPECT_DOUBLE_EQ(form.Sspn_TOX1_Stel_Alarm->Max(), 50000.0);
        EXPECT_DOUBLE_EQ(form.Sspn_TOX1_Twa_Alarm->Max(), 50000.0);
        EXPECT_DOUBLE_EQ(form.Sspn_TOX1_Autocal->Min(), 100.0);
        EXPECT_TRUE(Shows(form.lbl_perByVolDesc));
    });
    // KiroVision EX with sensor type 13 and option byte 0 set to 1: the LEL ceiling is capped at
    // 3.0 with two decimals, and the CH4 option starts checked.
    Open("2.10", {.model = 13, .firmwareCode = 210, .sensorType = 13, .optionByte0 = 1}, [](frmVexaConfig& form) {
        EXPECT_EQ(form.fra_O2andLELAlarms->title(), "O2/CH4 Sensors");
        EXPECT_DOUBLE_EQ(form.Sspn_LEL_Ceiling_Alarm->Max(), 3.0);
        EXPECT_EQ(form.Sspn_LEL_Ceiling_Alarm->Decimals(), 2);
        EXPECT_TRUE(form.opt_CH4_Enabled->isChecked());
    });
}

TEST_F(KiroFormTest, KiroLtdShowsNoClockAlarmOptionsOrStelControls) {
    Open("6.90", {.model = 10, .firmwareCode = 690, .sensorType = 1}, [](frmVexaConfig& form) {
        // Each hidden control is reported by its object name, so a failure names the control that
        // was shown.
        for (const QWidget* control : std::initializer_list<const QWidget*>{
                 form.txt_Date, form.fra_Datalogging, form.fra_Security_Beep, form.fra_Alarm_Options,
                 form.chk_Enable_TWA_Alarms, form.Sspn_TOX1_Stel_Alarm, form.Sspn_TOX1_Twa_Alarm})
            EXPECT_FALSE(Shows(control)) << control->objectName().toStdString();
        // The zero-calibration reminder frame is the one frame in this list of checks that the
        // KiroLtd must show.
        EXPECT_TRUE(Shows(form.fra_ZeroCalReminder));
    });
}

// The KiroPro and KiroLtd show their PIN from firmware 6.3 on (the KiroVision
// never); every model shows its last full calibration.
TEST_F(KiroFormTest, ThePinFromFirmware63AndTheLastFullCalibrationOnEveryModel) {
    // Each case pairs a model and flash version with whether the PIN label and field are shown;
    // 6.29 and 6.30 sit on either side of the gate.
    const struct {
        const char* name;
        QByteArray flash;
        int model;
        bool pin;
    } cases[] = {
        {"KiroPro 6.29", "6.29", 9, false}, {"KiroPro 6.30", "6.30", 9, true},
        {"KiroLtd 6.29", "6.29", 10, false}, {"KiroLtd 6.30", "6.30", 10, true},
        {"KiroVision EX 6.30", "6.30", 13, false}, {"KiroVision IR 6.30", "6.30", 14, false},
    };
    for (const auto& c : cases) {
        // firmwareCode stays 630 and the PIN is 4321 in every case, so only the flash string and
        // the model decide the PIN's visibility.
        Open(c.flash, {.model = c.model, .firmwareCode = 630, .sensorType = 1, .pin = 4321}, [&c](frmVexaConfig& form) {
            EXPECT_EQ(Shows(form.lblPinNum), c.pin) << c.name;
            EXPECT_EQ(Shows(form.txtPinNum), c.pin) << c.name;
            if (c.pin) {
                EXPECT_EQ(form.txtPinNum->text(), "4321") << c.name;
                // A shown PIN is filled from the unit block but cannot be edited in the dialog.
                EXPECT_TRUE(form.txtPinNum->isReadOnly());
            }
            EXPECT_TRUE(Shows(form.txt_Last_Full_Cal)) << c.name;
            EXPECT_TRUE(form.txt_Last_Full_Cal->text().startsWith("Last Full Cal: ")) << c.name;
        });
    }
}
