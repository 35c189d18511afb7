// The factory services of the family (ship mode, ultra sleep, alarm test,
// diagnostic mode, battery calibration) against the simulated instruments
// on a pseudo-terminal, started as the search-results window starts them.
#include <gtest/gtest.h>

#include "core/InstrumentTables.h"
#include "families/dorrun_sableon_kiro/DorrunSableonImages.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Services.h"
#include "platform/Dialogs.h"
#include "sim/lib/DorrunSableonInstrument.h"
#include "sim/lib/KiroInstrument.h"
#include "support/InfraredWindowTest.h"

using namespace fenlor;
using namespace fenlor::test;
namespace kiro = fenlor::sim::kiro;

namespace {

// Answers the input boxes in order; an empty text or the end of the list is
// the user leaving the entry empty.
class InputAnswers {
public:
    // The responder is installed process-wide at construction, so an instance must outlive the
    // service call it answers; every call is recorded before it is answered.
    explicit InputAnswers(QStringList answers) : answers_(std::move(answers)) {
        SetInputBoxResponder([this](const InputBoxCall& call) -> std::optional<QString> {
            calls << call;
            if (answers_.isEmpty()) return std::nullopt;
            // takeFirst consumes the answers in order, so an entry that is rejected and asked
            // again gets the next answer.
            return answers_.takeFirst();
        });
    }
    // Clearing the responder on destruction keeps later boxes from reaching this object's captured
    // this after it is gone.
    ~InputAnswers() { SetInputBoxResponder({}); }
    // Copying is deleted because the lambda captures this: a copy would record into, and answer
    // from, the original's lists.
    InputAnswers(const InputAnswers&) = delete;
    InputAnswers& operator=(const InputAnswers&) = delete;
    // Each input box asked, in order, with prompt, title, default text and field filter, for
    // checks after the service returns.
    QList<InputBoxCall> calls;

private:
    QStringList answers_;
};

// The data a file or an earlier download left loaded, which no service may touch.
void LoadOtherData() {
    // Both unit structures are reset and then given KiroVision values, so a service that writes
    // any of these fields fails the check made at TearDown.
    KPUnit = {};
    KPUnit.SerialNumber = 4242;
    KPUnit.UnitType = KiroVisionEXModel;
    KPUnit.OptionBytes = {1, 0};
    DRSBUnit = {};
    DRSBUnit.SerialNumber = 4343;
    CurrentInstrumentType = KiroVisionEXModel;
}

// Only the fields LoadOtherData set are compared; other members of the structures are not checked.
void ExpectOtherDataKept() {
    EXPECT_EQ(KPUnit.SerialNumber, 4242);
    EXPECT_EQ(KPUnit.UnitType, KiroVisionEXModel);
    EXPECT_EQ(KPUnit.OptionBytes[0], 1);
    EXPECT_EQ(DRSBUnit.SerialNumber, 4343);
    EXPECT_EQ(CurrentInstrumentType, KiroVisionEXModel);
}

// A Dorrun or Sableon whose unit block reports firmware `firmware100`.
sim::DorrunSableonImage DorrunFirmware(int model, int firmware100) {
    sim::DorrunSableonImage image = model == DorrunModel ? Dorrun() : Sableon("3.90");
    // A fresh block is seeded with the whole served unit block at offset 0, then its word at
    // offset 2 is overwritten; firmware100 170 is the version the ultra sleep test names as
    // "1.70".
    drsb::Block unit;
    unit.put(0, image.unitBlock).word(2, firmware100);
    image.unitBlock = unit;
    return image;
}

sim::KiroImage KiroFirmware(int model, int firmwareCode, const QByteArray& flash) {
    // Any model other than KiroLtdModel starts from the KiroPro740 image; the flash text and the
    // unit block's model and firmware code are then replaced with the requested ones.
    sim::KiroImage image = model == KiroLtdModel ? sim::KiroLtd690() : sim::KiroPro740();
    image.flashVersion = flash;
    image.unitBlock = kiro::UnitBlock(model, firmwareCode, 51234, 1, 0, kiro::Stamp(2009, 12, 1, 9, 0, 0));
    return image;
}

// Fixture for both simulated families: every test starts with the foreign data from LoadOtherData
// loaded and ends by checking it is unchanged.
template <class Instrument>
class ServiceTest : public InfraredWindowTest<Instrument> {
protected:
    using Base = InfraredWindowTest<Instrument>;
    void SetUp() override {
        Base::SetUp();
        // Loaded after the base set-up, so the data is in place before any test body runs.
        LoadOtherData();
    }
    void TearDown() override {
        // Checked first, so a service that overwrote the data fails every test that calls it.
        ExpectOtherDataKept();
        Base::TearDown();
    }
    template <class Image>
    void Connect(Image image, int listedModel) {
        // The served image and the model listed in the search results may differ, as when a
        // KiroLtd690 image is listed as a KiroPro.
        this->Prepare(std::move(image), listedModel);
        // An ASSERT inside this void helper ends only the helper; the calling test goes on, so a
        // failed connect shows up as further failures.
        ASSERT_EQ(this->window->IR_DEVICE_Connect(GetInstrumentName(listedModel), 0), 0);
    }
    // Every service ends with the link closed and no standby sent.
    void ExpectClosedWithoutStandby() const {
        EXPECT_FALSE(LinkConnected);
        EXPECT_FALSE(OperationInProgress);
        EXPECT_FALSE(this->Heard().contains("STB"));
    }
    // Hex of the first exchange heard with these letters; value(0) yields an empty string when the
    // command was never heard, so comparisons fail instead of crashing.
    QString Hex(const QByteArray& letters) const { return this->HeardHex(letters).value(0); }
    // The first box with this title since box `from`.
    const MsgBoxCall* ShownSince(qsizetype from, const QString& title) const {
        // Starting at `from` skips the boxes of earlier loop iterations, which is why the loops
        // record the box count before Connect.
        for (qsizetype i = from; i < this->boxes.calls().size(); ++i)
            if (this->boxes.calls()[i].title == title) return &this->boxes.calls()[i];
        // Null when no such box was shown, so callers ASSERT_TRUE before dereferencing.
        return nullptr;
    }
};

using DorrunServices = ServiceTest<sim::DorrunSableonInstrument>;
using KiroServices = ServiceTest<sim::KiroInstrument>;

// Drops the first six hex digits, the three command letters, leaving the argument bytes: a ship
// command for 24 months leaves "18".
QString ArgumentsHex(const QString& commandHex) { return commandHex.mid(6); }

}  // namespace

// ---- Ship mode and ultra sleep ------------------------------------------------------------

TEST_F(DorrunServices, ShipModeReadsTheUnitBlockAndSendsTheShipCommand) {
    // Each model gets its own connect and UnloadWindow, and `from` keeps the box search to that
    // model's boxes.
    for (const int model : {DorrunModel, SableonModel}) {
        SCOPED_TRACE(model);
        const qsizetype from = boxes.calls().size();
        Connect(DorrunFirmware(model, 150), model);
        int reported = model;
        QString name = GetInstrumentName(model);
        int mode = ShipMode;
        EXPECT_TRUE(DR_SB_KP_SetToSHIPMode(*window, reported, name, mode));
        // Ship mode still reads the unit block (RAE) but writes nothing back, and the service side
        // of the simulator hears SHP alone.
        EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "RAE", "SHP"}));
        EXPECT_EQ(instrument->services().heard(), QList<QByteArray>{"SHP"});
        ExpectClosedWithoutStandby();
        const MsgBoxCall* box = ShownSince(from, "SHIP Mode");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->prompt, name + " is in SHIP Mode");
        // reported is an in/out argument; a matching instrument leaves it as listed.
        EXPECT_EQ(reported, model);
        UnloadWindow();
    }
}

TEST_F(DorrunServices, UltraSleepWritesTheBlockReadWithOneBitSetFromItsFirmwareFloor) {
    struct Case {
        int model;
        int firmware100;
        bool taken;
        const char* floor;
    };
    // The floors are 1.70 for a Dorrun and 3.60 for a Sableon; one step below each, 169 or 359, is
    // refused.
    for (const Case& c : {Case{DorrunModel, 169, false, "1.70"}, Case{DorrunModel, 170, true, "1.70"},
                          Case{SableonModel, 359, false, "3.60"}, Case{SableonModel, 360, true, "3.60"}}) {
        SCOPED_TRACE(QString("%1 %2").arg(c.model).arg(c.firmware100).toStdString());
        const qsizetype from = boxes.calls().size();
        Connect(DorrunFirmware(c.model, c.firmware100), c.model);
        // Captured right after connecting, this is the exact block the write must echo back with
        // one bit changed.
        const QByteArray served = instrument->image().unitBlock;
        int model = c.model;
        QString name = GetInstrumentName(c.model);
        int mode = UltraSleepMode;
        EXPECT_EQ(DR_SB_KP_SetToSHIPMode(*window, model, name, mode), c.taken);
        ExpectClosedWithoutStandby();
        if (c.taken) {
            EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "RAE", "WAE", "SHP"}));
            ASSERT_EQ(instrument->eeprom().writes().size(), 1);
            QByteArray expected = served;
            // 0x08 is ORed into byte 38 and every other byte must equal what was read.
            expected[38] = char(expected[38] | 0x08);  // the settings byte
            EXPECT_EQ(instrument->eeprom().writes()[0].bytes, expected);
            EXPECT_EQ(instrument->eeprom().writes()[0].block, 1);
            EXPECT_TRUE(ShownSince(from, "ULTRA SLEEP Mode"));
            EXPECT_EQ(mode, UltraSleepMode);
        } else {
            // A refusal stops after the read: no WAE write and no SHP follow.
            EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "RAE"}));
            const MsgBoxCall* refusal = ShownSince(from, "Wrong Firmware Version");
            ASSERT_TRUE(refusal);
            EXPECT_EQ(refusal->prompt, QString("The instrument's firmware does not Support 'ULTRA SLEEP' mode!  "
                                               "Version %1 or higher is required").arg(c.floor));
            EXPECT_EQ(mode, ShipMode);
            // The refusal leaves ship mode, which the failure names.
            const MsgBoxCall* failure = ShownSince(from, "Error Setting Instrument's To SHIP Mode");
            ASSERT_TRUE(failure);
            EXPECT_TRUE(failure->prompt.startsWith("The SHIP Mode was NOT set successfully!"));
        }
        UnloadWindow();
    }
}

TEST_F(DorrunServices, AnEepromErrorOnTheBlockIsAFailureAndNoShipCommandFollows) {
    Connect(DorrunFirmware(DorrunModel, 180), DorrunModel);
    // The refusal targets block 1, the block the ultra sleep write goes to, so WAE is heard but
    // the service stops before SHP and reports the EEPROM error.
    instrument->eeprom().refuse(1, 1);
    int model = DorrunModel;
    QString name = "Dorrun";
    int mode = UltraSleepMode;
    EXPECT_FALSE(DR_SB_KP_SetToSHIPMode(*window, model, name, mode));
    EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "RAE", "WAE"}));
    EXPECT_TRUE(instrument->services().heard().isEmpty());
    const MsgBoxCall* failure = BoxTitled("Error Setting Instrument's To ULTRA SLEEP Mode");
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->prompt.contains("ERROR WRITING TO EEPROM")) << failure->prompt.toStdString();
    ExpectClosedWithoutStandby();
}

TEST_F(KiroServices, KiroShipModeAsksTheMonthsUntilOneFits) {
    Connect(KiroFirmware(KiroLtdModel, 69, "6.90"), KiroLtdModel);
    // Only "24" fits: 0, 25 and -1 are out of range and "x" is not a number, so the box is asked
    // five times and SHP carries 0x18 = 24.
    InputAnswers answers({"0", "25", "-1", "x", "24"});
    int model = KiroLtdModel;
    QString name = "KiroLtd";
    int mode = ShipMode;
    EXPECT_TRUE(DR_SB_KP_SetToSHIPMode(*window, model, name, mode));
    EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "RAE", "SHP"}));
    EXPECT_EQ(ArgumentsHex(Hex("SHP")), "18");
    ASSERT_EQ(answers.calls.size(), 5);
    EXPECT_EQ(answers.calls[0].prompt, "Enter Expiration Months");
    EXPECT_EQ(answers.calls[0].title, "Number of Months to expiration");
    EXPECT_EQ(answers.calls[0].defaultText, "24");
    // Its box takes in what a number is written with.
    ASSERT_TRUE(answers.calls[0].field);
    EXPECT_EQ(answers.calls[0].field("-1a2.5 x"), "-12.5");
    // Of the four rejected entries only "x" raises the numeric error; the out-of-range ones are
    // asked again without this box.
    QStringList numeric;
    for (const MsgBoxCall& box : Boxes())
        if (box.title == "Input Error") numeric << box.prompt;
    EXPECT_EQ(numeric, QStringList{"The value must be numeric!"});
    ExpectClosedWithoutStandby();
}

TEST_F(KiroServices, AKiroProInShipModeReadsNoBlockAndAnEmptyEntryCancels) {
    Connect(KiroFirmware(KiroProModel, 74, "7.40"), KiroProModel);
    InputAnswers answers({" "});
    StatusLines status(*window);
    int model = KiroProModel;
    QString name = "KiroPro";
    int mode = ShipMode;
    EXPECT_FALSE(DR_SB_KP_SetToSHIPMode(*window, model, name, mode));
    // A KiroPro in ship mode reads no unit block; an answer of only a space counts as an empty
    // entry and cancels with a status line and the failure box.
    EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL"}));
    EXPECT_TRUE(status.lines.contains(" Ship Mode Cancelled!")) << status.lines.join("|").toStdString();
    EXPECT_TRUE(BoxTitled("Error Setting Instrument's To SHIP Mode"));
    ExpectClosedWithoutStandby();
}

// The block goes back as it came, whatever model's data is loaded (a
// KiroVision's here), with the ultra-sleep bit alone changed.
TEST_F(KiroServices, KiroUltraSleepWritesTheBlockReadWithOneBitSetFromFirmware69) {
    // 68 is one below the Kiro ultra sleep floor of 69; the flash text is "6.90" in both cases, so
    // the firmware code in the unit block decides.
    for (const int code : {68, 69}) {
        SCOPED_TRACE(code);
        const qsizetype from = boxes.calls().size();
        Connect(KiroFirmware(KiroProModel, code, "6.90"), KiroProModel);
        const QByteArray served = instrument->image().unitBlock;
        InputAnswers answers({"12"});
        int model = KiroProModel;
        QString name = "KiroPro";
        int mode = UltraSleepMode;
        EXPECT_EQ(DR_SB_KP_SetToSHIPMode(*window, model, name, mode), code == 69);
        if (code == 69) {
            EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "RAE", "WAE", "SHP"}));
            ASSERT_EQ(instrument->eeprom().writes().size(), 1);
            QByteArray expected = served;
            // Only offset 5 changes, by 0x08; the rest echoes the served block even though
            // KiroVision data is loaded.
            expected[5] = char(expected[5] | 0x08);  // option byte 0
            EXPECT_EQ(instrument->eeprom().writes()[0].bytes, expected);
            // The 12 months entered go out as 0x0C.
            EXPECT_EQ(ArgumentsHex(Hex("SHP")), "0C");
        } else {
            EXPECT_TRUE(instrument->eeprom().writes().isEmpty());
            EXPECT_TRUE(ShownSince(from, "Wrong Firmware Version"));
            EXPECT_EQ(mode, ShipMode);
        }
        ExpectClosedWithoutStandby();
        UnloadWindow();
    }
}

TEST_F(KiroServices, AKiroVisionIsTheWrongModelAtOnce) {
    Connect(sim::KiroVisionEXMethane(), KiroVisionEXModel);
    int model = KiroProModel;
    QString name = "KiroPro";
    int mode = UltraSleepMode;
    EXPECT_FALSE(DR_SB_KP_SetToSHIPMode(*window, model, name, mode));
    EXPECT_EQ(Heard(), QList<QByteArray>{"WHO"});
    // The model check runs right after WHO: the caller's model is overwritten with the one found
    // and the found-instruments entry is updated before the failure box.
    EXPECT_EQ(model, KiroVisionEXModel);
    EXPECT_EQ(FoundInstruments[1].InstrumentType, KiroVisionEXModel);
    const MsgBoxCall* failure = BoxTitled("Error Setting Instrument's To ULTRA SLEEP Mode");
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->prompt.contains("Instrument connected is NOT a KiroPro!")) << failure->prompt.toStdString();
    EXPECT_TRUE(failure->prompt.contains("KiroVision EX(13)!")) << failure->prompt.toStdString();
    ExpectClosedWithoutStandby();
}

// ---- Alarm test and diagnostics --------------------------------------------------------------

TEST_F(DorrunServices, DorrunAlarmTestAndDiagnostics) {
    Connect(Dorrun(), DorrunModel);
    {
        // 1999 and 3501 are rejected and 2115 is accepted, so 2115 lies inside the Dorrun's range
        // and is sent as 0x0843.
        InputAnswers answers({"1999", "3501", "2115"});
        StatusLines status(*window);
        QString name;
        EXPECT_TRUE(DR_KP_SetAlarm(*window, name));
        // The service fills in name with the connected instrument's name.
        EXPECT_EQ(name, "Dorrun");
        // A Dorrun's alarm test reads no unit block: no RAE comes between VFL and ALM, unlike the
        // Kiro cases below.
        EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "ALM"}));
        EXPECT_EQ(ArgumentsHex(Hex("ALM")), "0843");
        ASSERT_EQ(answers.calls.size(), 3);
        EXPECT_EQ(answers.calls[0].defaultText, "2115");
        EXPECT_EQ(answers.calls[0].prompt, "Enter Alarm Frequency ");
        EXPECT_TRUE(status.lines.contains(" Dorrun is in SET ALARM Mode")) << status.lines.join("|").toStdString();
        ExpectClosedWithoutStandby();
    }
    // Each service closes the link, so the diagnostics need a fresh window and connect.
    UnloadWindow();
    Connect(Dorrun(), DorrunModel);
    QString name = "Dorrun";
    EXPECT_TRUE(DR_KP_SetDiagnosticMode(*window, name));
    // Diagnostics sends DIA straight after WHO, with no VFL.
    EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "DIA"}));
    const MsgBoxCall* box = BoxTitled("Diagnostic Mode");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->prompt, "Dorrun is in Diagnostic Mode");
    ExpectClosedWithoutStandby();
}

TEST_F(DorrunServices, ASableonIsRefusedTheAlarmTestAndDiagnostics) {
    Connect(Sableon("3.90"), SableonModel);
    QString name;
    EXPECT_FALSE(DR_KP_SetAlarm(*window, name));
    // The Sableon is refused right after WHO, before any value is asked.
    EXPECT_EQ(Heard(), QList<QByteArray>{"WHO"});
    const MsgBoxCall* failure = BoxTitled("Error Sending SET ALARM Command");
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->prompt.contains("Instrument connected is NOT a KiroPro/Ltd!  This is a Sableon(8)!"))
        << failure->prompt.toStdString();
    UnloadWindow();

    Connect(Sableon("3.90"), SableonModel);
    name = "Dorrun";
    EXPECT_FALSE(DR_KP_SetDiagnosticMode(*window, name));
    // Searching from 0 also covers the boxes of the first half, whose failure box has a different
    // title.
    failure = ShownSince(0, "Error Setting Instrument's To Diagnostic Mode");
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->prompt.startsWith("\r\n\r\nInstrument connected is NOT a Dorrun!")) << failure->prompt.toStdString();
    EXPECT_TRUE(instrument->services().heard().isEmpty());
    ExpectClosedWithoutStandby();
}

TEST_F(KiroServices, ANewGenerationKiroProTakesItsOwnAlarmRange) {
    struct Case {
        sim::KiroImage image;
        QStringList answers;
        QString sent;
        QString offered;
    };
    // A KiroPro905 accepts 150 and 225 but rejects 149 and 301, and offers 225. The KiroLtd690
    // image, though listed as a KiroPro, offers 2115, rejects 300 and takes 3500. These are sent
    // as 0x0096, 0x00E1 and 0x0DAC.
    const std::vector<Case> cases = {
        {sim::KiroPro905(), {"149", "301", "225"}, "00E1", "225"},
        {sim::KiroPro905(), {"150"}, "0096", "225"},
        {sim::KiroLtd690(), {"300", "3500"}, "0DAC", "2115"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.toStdString());
        Connect(c.image, KiroProModel);
        InputAnswers answers(c.answers);
        QString name;
        EXPECT_TRUE(DR_KP_SetAlarm(*window, name));
        // Unlike the Dorrun, a Kiro reads the unit block (RAE) before ALM.
        EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "VFL", "RAE", "ALM"}));
        EXPECT_EQ(ArgumentsHex(Hex("ALM")), c.sent);
        // As many boxes are asked as answers are given, so the last answer in each case is the one
        // sent.
        EXPECT_EQ(answers.calls.size(), c.answers.size());
        EXPECT_EQ(answers.calls.value(0).defaultText, c.offered);
        ExpectClosedWithoutStandby();
        UnloadWindow();
    }
}

TEST_F(KiroServices, ACancelledAlarmEntryEndsWithoutAFailureBox) {
    Connect(sim::KiroPro905(), KiroProModel);
    // With no answers the first box gets no value; the service then returns false without sending
    // ALM and without a failure box.
    InputAnswers answers({});
    QString name;
    EXPECT_FALSE(DR_KP_SetAlarm(*window, name));
    EXPECT_FALSE(Heard().contains("ALM"));
    EXPECT_FALSE(BoxTitled("Error Sending SET ALARM Command"));
    ExpectClosedWithoutStandby();
}

// ---- Battery calibration ---------------------------------------------------------------------

TEST_F(KiroServices, BatteryCalibrationSendsVoltageAndTemperatureInsideTheirBounds) {
    Connect(sim::KiroLtd690(), KiroLtdModel);
    // 2.5 and 3.8 are rejected voltages and 50 and 100 rejected temperatures. 3.60 and 68 go out
    // as 0x0168 = 360 and 0x02A8 = 680, hundredths of a volt and tenths of a degree.
    InputAnswers answers({"2.5", "3.8", "3.60", "50", "100", "68"});
    QString name;
    float voltage = 0, temperature = 0;
    EXPECT_TRUE(KP_CalBattery(*window, name, voltage, temperature));
    // Battery calibration sends SET straight after WHO, with no firmware or block read.
    EXPECT_EQ(Heard(), (QList<QByteArray>{"WHO", "SET"}));
    EXPECT_EQ(ArgumentsHex(Hex("SET")), "016802A8");
    EXPECT_FLOAT_EQ(voltage, 3.6f);
    EXPECT_FLOAT_EQ(temperature, 68);
    ASSERT_EQ(answers.calls.size(), 6);
    EXPECT_EQ(answers.calls[0].defaultText, "3.6");
    EXPECT_EQ(answers.calls[3].title, "Temperature for Calibration");
    EXPECT_EQ(answers.calls[3].defaultText, "68");
    EXPECT_TRUE(BoxTitled("Verify Voltage Level"));
    EXPECT_EQ(instrument->services().heard().size(), 1);
    ExpectClosedWithoutStandby();
}

TEST_F(KiroServices, CalibrateAnotherAsksWithTheValuesSent) {
    // The instrument is prepared but not connected: KP_CalBatteryRounds makes its own connection.
    Prepare(sim::KiroPro905(), KiroProModel);
    InputAnswers answers({"2.51", "99.5"});
    boxes.queueAnswers({Mb::OK, Mb::OK, Mb::No});  // the connect, the voltage check, no other instrument
    KP_CalBatteryRounds(*window);
    // 2.51 and 99.5 go out as 251 = 0x00FB and 995 = 0x03E3.
    EXPECT_EQ(ArgumentsHex(Hex("SET")), "00FB03E3");
    // This KiroPro905 is offered 3.0 V, where the KiroLtd690 above was offered 3.6.
    EXPECT_EQ(answers.calls.value(0).defaultText, "3.0");
    const MsgBoxCall* another = BoxTitled("Calibrate Another");
    ASSERT_TRUE(another);
    EXPECT_EQ(another->prompt,
              "Calibrate another instrument with the following?\r\n\r\nBattery Voltage: 2.51\r\nTemperature: 99.5");
    ExpectClosedWithoutStandby();
}

TEST_F(KiroServices, AKiroVisionIsNotCalibrated) {
    Connect(sim::KiroVisionIR(), KiroVisionIRModel);
    InputAnswers answers({"3.0", "68"});
    QString name;
    float voltage = 0, temperature = 0;
    EXPECT_FALSE(KP_CalBattery(*window, name, voltage, temperature));
    EXPECT_EQ(Heard(), QList<QByteArray>{"WHO"});
    // A refused model sets the voltage to -999 and asks for no values.
    EXPECT_EQ(voltage, -999);
    EXPECT_TRUE(answers.calls.isEmpty());
    EXPECT_TRUE(BoxTitled("Error Battery Calibration"));
    ExpectClosedWithoutStandby();
}

// ---- Failures end red -----------------------------------------------------------------------

// A service whose command the instrument refuses at every try, or whose
// instrument is the wrong model, ends on a red line naming the failure,
// under its failure box.
TEST_F(KiroServices, EveryFailedServiceEndsRedWithItsBox) {
    struct Case {
        const char* name;
        std::function<sim::KiroImage()> image;
        int listed;
        const char* refused;  // refused at every try; "XXX": none
        QStringList answers;
        std::function<bool(frmDownload&)> service;
        QString failure;  // the box's title, and the line the service ends on
    };
    // Each lambda builds its own in/out arguments, so one table of cases drives every service
    // through the same checks.
    const auto ship = [](frmDownload& window) {
        int model = KiroProModel, mode = ShipMode;
        QString name = "KiroPro";
        return DR_SB_KP_SetToSHIPMode(window, model, name, mode);
    };
    const auto alarm = [](frmDownload& window) {
        QString name;
        return DR_KP_SetAlarm(window, name);
    };
    const auto diagnostics = [](frmDownload& window) {
        QString name = "KiroPro";
        return DR_KP_SetDiagnosticMode(window, name);
    };
    const auto battery = [](frmDownload& window) {
        QString name;
        float voltage = 0, temperature = 0;
        return KP_CalBattery(window, name, voltage, temperature);
    };
    const Case cases[] = {
        {"ship mode refused", sim::KiroPro905, KiroProModel, "SHP", {"12"}, ship, "Error Setting Instrument's To SHIP Mode"},
        {"alarm test refused", sim::KiroPro905, KiroProModel, "ALM", {"225"}, alarm, "Error Sending SET ALARM Command"},
        {"diagnostics refused", sim::KiroLtd690, KiroLtdModel, "DIA", {}, diagnostics, "Error Setting Instrument's To Diagnostic Mode"},
        {"battery calibration refused", sim::KiroPro905, KiroProModel, "SET", {"3.0", "68"}, battery, "Error Battery Calibration"},
        {"battery calibration of a KiroVision", sim::KiroVisionIR, KiroVisionIRModel, "XXX", {}, battery, "Error Battery Calibration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype from = boxes.calls().size();
        Connect(c.image(), c.listed);
        // The handler answers NAK to every send of the refused letters; "XXX" matches no command,
        // so that case fails on the model check alone.
        instrument->line().setHandler(c.refused, [](const QByteArray&) { return QByteArray("NAK"); });
        InputAnswers answers(c.answers);
        EXPECT_FALSE(c.service(*window));
        EXPECT_TRUE(ShownSince(from, c.failure));
        // The final status line is the failure title with a leading space, drawn in pure red.
        EXPECT_EQ(Status(), " " + c.failure);
        EXPECT_EQ(StatusColour(), QColor(255, 0, 0));
        ExpectClosedWithoutStandby();
        UnloadWindow();
    }
}

TEST(ServiceEntries, NumbersAreReadWithAPointWhateverTheLocale) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Spaces are trimmed and an optional sign is allowed. A comma, an exponent, a leading point or
    // empty text gives no value.
    for (const Case& c : {Case{"24", 24}, Case{" 3.60 ", 3.6}, Case{"-1", -1}, Case{"+5", 5}, Case{"3,6", std::nullopt},
                          Case{"x", std::nullopt}, Case{"1e3", std::nullopt}, Case{".5", std::nullopt},
                          Case{"", std::nullopt}})
        EXPECT_EQ(DR_SB_KP_EnteredNumber(c.text), c.value) << c.text;
}
