// Configure of a Dorrun or Sableon from the search-results window, end to
// end against the simulated instrument on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpression>

#include "families/dorrun_sableon_kiro/ConfigureWindowTest.h"
#include "families/dorrun_sableon_kiro/DorrunSableonImages.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "link/frmDebug.h"
#include "platform/NumericSpinner.h"
#include "sim/lib/DorrunSableonInstrument.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Byte offsets of the unit block.
constexpr int Version100At = 2, SettingsAt = 38, ReminderAt = 60, LatchAt = 65, SensorChangedAt = 66;
constexpr int Tox1TypeAt = 72, Tox2TypeAt = 73, IrDAAt = 98, StelTimeAt = 106, BumpAt = 107;
// Byte offsets of a sensor block.
constexpr int WarningAt = 8, DangerAt = 10, TwaAt = 12, MinCountsAt = 18, CalGasAt = 22, StelAt = 50, FactorAt = 58;

struct UnitFields {
    int version100 = 150;
    quint8 fitted = AllFour;
    int settings = 0;
    int reminder = 30;
    int irda = 0;
    int stelTime = 10;
    int bump = 0;
    int tox1Type = 1, tox2Type = 2;
    int sensorChanged = 0;
};

QByteArray Unit(const UnitFields& f) {
    drsb::Block unit;
    unit.put(0, UnitBlock(f.fitted));
    unit.word(Version100At, f.version100).byte(SettingsAt, f.settings).byte(ReminderAt, f.reminder);
    unit.byte(LatchAt, 0).word(SensorChangedAt, f.sensorChanged).byte(Tox1TypeAt, f.tox1Type).byte(Tox2TypeAt, f.tox2Type);
    unit.word(IrDAAt, f.irda).byte(StelTimeAt, f.stelTime).byte(BumpAt, f.bump);
    unit.byte(120, 0xAB);  // the raw tail
    return unit;
}

// A sensor block with levels, a 7FFF word and opaque bytes.
QByteArray Sensor(int warning, int danger, int twa = 0, int stel = 0, int calGas = 100, int factor = 0) {
    drsb::Block block;
    block.word(WarningAt, warning).word(DangerAt, danger).word(TwaAt, twa).word(StelAt, stel).word(CalGasAt, calGas);
    block.word(MinCountsAt, 0x7FFF).word(FactorAt, factor).byte(90, 0x5A);
    block.put(24, drsb::Stamp(2010, 3, 4, 10, 0, 0));
    return block;
}

sim::DorrunSableonImage Image(int model, const QByteArray& flash, const UnitFields& unit) {
    sim::DorrunSableonImage image;
    image.model = model;
    image.flashVersion = flash;
    image.unitBlock = Unit(unit);
    image.sensorBlocks[3] = Sensor(235, 195);           // O2 warning 23.5, danger 19.5
    image.sensorBlocks[4] = Sensor(100, 200, 0, 0, 500);  // LEL 10, 20; cal gas 50
    image.sensorBlocks[2] = Sensor(35, 100, 25, 200, 1000, 25);
    image.sensorBlocks[5] = Sensor(10, 15, 10, 20, 250);
    return image;
}

class ConfigureTest : public ConfigureWindowTest<sim::DorrunSableonInstrument> {
protected:
    void TearDown() override {
        CancelRequested = false;
        ConfigureWindowTest::TearDown();
    }
    // The instrument's first `times` unit replies come one byte short.
    void ShortenUnitReplies(int times) {
        auto left = std::make_shared<int>(times);
        instrument->line().setHandler("RAE", [this, left](const QByteArray& arguments) {
            const int block = quint8(arguments[0]);
            QByteArray reply =
                "ACK" + (block == 1 ? instrument->image().unitBlock : instrument->image().sensorBlocks[block]);
            if (block == 1 && (*left)-- > 0) reply.chop(1);
            return reply;
        });
    }
};

struct RoundTrip {
    const char* name;
    int model;
    QByteArray flash;
    UnitFields unit;
    QList<int> blocks;                    // read and written, in order
    Corrections unitCorrections;          // what the fill puts right in the unit block
    std::map<int, Corrections> sensorCorrections;
};

class UnchangedRoundTrip : public ConfigureTest, public ::testing::WithParamInterface<RoundTrip> {};

}  // namespace

// Nothing edited: every block goes back byte for byte (7FFF words, opaque
// words and raw tails included) but for the corrections the fill makes, in
// the instrument's order, then the clock as it was read.
TEST_P(UnchangedRoundTrip, WritesBackWhatWasReadButTheNamedCorrections) {
    const RoundTrip& trip = GetParam();
    const sim::DorrunSableonImage before = Image(trip.model, trip.flash, trip.unit);
    Prepare(before, trip.model);
    Configure(Upload);

    EXPECT_EQ(modalWindows, QStringList{"frmVexaConfig"});
    EXPECT_EQ(ReadBlocks(), trip.blocks);
    EXPECT_EQ(WrittenBlocks(), trip.blocks);
    const auto& after = instrument->image();
    EXPECT_EQ(after.unitBlock.toHex(), Corrected(before.unitBlock, trip.unitCorrections).toHex());
    for (const int block : trip.blocks.mid(1)) {
        const auto found = trip.sensorCorrections.find(block);
        const Corrections none;
        EXPECT_EQ(after.sensorBlocks[block].toHex(),
                  Corrected(before.sensorBlocks[block], found == trip.sensorCorrections.end() ? none : found->second).toHex())
            << "block " << block;
    }
    QList<QByteArray> upload;
    for (qsizetype i = 0; i < trip.blocks.size(); ++i) upload << "WAE";
    upload << "STC" << "STB";
    EXPECT_EQ(Heard().mid(Heard().indexOf("WAE")), upload);
    ASSERT_EQ(instrument->clockWrites().size(), 1);
    EXPECT_EQ(instrument->clockWrites()[0].mid(2, 3), before.clock.mid(2, 3));  // hour, day, month
    EXPECT_EQ(instrument->clockWrites()[0].mid(6), before.clock.mid(6));        // year
    const QString name = trip.model == DorrunModel ? "Dorrun" : "Sableon";
    EXPECT_TRUE(Shown(" " + name + " Configuration Upload Successful!")) << status.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Models, UnchangedRoundTrip,
    ::testing::Values(
        // STEL period 3 becomes 15, the CF value 25 and the sensor-changed
        // marker 0, the infrared on time 0 and settings bit 6 cleared.
        RoundTrip{"Dorrun",
                  DorrunModel,
                  "2.10",
                  {.version100 = 210, .settings = 0x44, .irda = 20, .stelTime = 3, .bump = 45, .sensorChanged = 1},
                  {1, 3, 4, 2, 5},
                  {{SettingsAt, 0x04}, {IrDAAt, 0}, {StelTimeAt, 15}, {SensorChangedAt, 0}},
                  {{2, {{FactorAt, 0}}}}},
        RoundTrip{"DorrunO2AndTox2", DorrunModel, "1.50", {.fitted = 0x09}, {1, 3, 5}, {}, {}},
        // The reminder maximum is 30 below 3.34; the standby time goes back 0.
        RoundTrip{"Sableon333",
                  SableonModel,
                  "3.33",
                  {.version100 = 333, .fitted = 0x07, .reminder = 45, .irda = 5},
                  {1, 3, 4, 2},
                  {{ReminderAt, 30}, {IrDAAt, 0}},
                  {}},
        // 99 is shown as 1 day and stored back as 99.
        RoundTrip{"Sableon339", SableonModel, "3.39", {.version100 = 339, .fitted = 0x07, .reminder = 99}, {1, 3, 4, 2}, {}, {}},
        RoundTrip{"SableonWithoutSensors", SableonModel, "3.90", {.version100 = 390, .fitted = 0}, {1}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// One edit of each kind changes exactly its bytes: a level, a switch, a list
// and the clock.
TEST_F(ConfigureTest, EditsChangeExactlyTheirBytes) {
    const sim::DorrunSableonImage before = Image(DorrunModel, "2.10", {.version100 = 210, .bump = 45});
    Prepare(before, DorrunModel);
    Configure([](frmVexaConfig& form) {
        ASSERT_TRUE(TypeAndLeave(form.Sspn_O2_Low_Alarm, "18.5"));
        form.chk_Alarm_Latch_Enabled->click();
        form.cbo_BumpTestReminder->setCurrentIndex(90);
        Press(form.spn_Day, true);
        Upload(form);
    });
    const auto& after = instrument->image();
    EXPECT_EQ(after.sensorBlocks[3].toHex(), Corrected(before.sensorBlocks[3], {{DangerAt, 185}}).toHex());
    EXPECT_EQ(after.unitBlock.toHex(), Corrected(before.unitBlock, {{LatchAt, 1}, {BumpAt, 90}}).toHex());
    for (const int block : {4, 5}) EXPECT_EQ(after.sensorBlocks[block], before.sensorBlocks[block]) << block;
    // The CF value 25 of a CO/H2S sensor is outside 1..20: it goes back as 0.
    EXPECT_EQ(after.sensorBlocks[2].toHex(), Corrected(before.sensorBlocks[2], {{FactorAt, 0}}).toHex());
    ASSERT_EQ(instrument->clockWrites().size(), 1);
    EXPECT_EQ(int(instrument->clockWrites()[0][3]), 16);
    EXPECT_EQ(int(instrument->clockWrites()[0][5]), 2);  // Monday 16 June 2042
}

TEST_F(ConfigureTest, CancelInTheDialogLeavesTheInstrumentUnchanged) {
    Prepare(Image(SableonModel, "3.90", {.version100 = 390}), SableonModel);
    Configure(Cancel);
    EXPECT_TRUE(instrument->eeprom().writes().isEmpty());
    EXPECT_TRUE(instrument->clockWrites().isEmpty());
    EXPECT_TRUE(Shown(" Sableon Configuration Unchanged"));
    EXPECT_EQ(Heard().last(), "STB");
}

// The dialog names this instrument's gases (not those of the data shown
// before) and shows its last full calibration.
TEST_F(ConfigureTest, TheDialogNamesThisInstrumentsGasesAndItsLastFullCalibration) {
    const struct {
        const char* name;
        int model;
        QByteArray flash;
        UnitFields unit;
        QStringList frames;
    } cases[] = {
        {"Dorrun CO and H2S", DorrunModel, "1.50", {}, {"CO Sensor", "H2S Sensor"}},
        {"Dorrun H2S and CO", DorrunModel, "1.50", {.tox1Type = 2, .tox2Type = 1}, {"H2S Sensor", "CO Sensor"}},
        {"older Sableon", SableonModel, "1.50", {}, {"CO Sensor", "H2S Sensor"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GasNameTOX1 = GasNameTOX2 = QStringLiteral("NO2");
        sim::DorrunSableonImage image = Image(c.model, c.flash, c.unit);
        image.unitBlock.replace(56, 4, drsb::Stamp(2025, 3, 5, 13, 2, 3));
        Prepare(image, c.model);
        QStringList frames;
        QString lastFullCal;
        Configure([&](frmVexaConfig& form) {
            frames << form.fra_TOX1Alarms->title() << form.fra_TOX2Alarms->title();
            lastFullCal = form.txt_Last_Full_Cal->isHidden() ? QString() : form.txt_Last_Full_Cal->text();
            Cancel(form);
        });
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(lastFullCal, "Last Full Cal: 3/5/2025 1:02:03 PM");
    }
}

// ---- Uploads that cannot or do not finish ---------------------------------------------

TEST_F(ConfigureTest, EepromErrorOnTheSecondBlockFailsNamingTheFirst) {
    Prepare(Image(DorrunModel, "1.50", {}), DorrunModel);
    instrument->eeprom().refuse(3, 100);
    Configure(Upload);
    EXPECT_EQ(WrittenBlocks(), QList<int>{1});
    EXPECT_TRUE(instrument->clockWrites().isEmpty());
    const MsgBoxCall* box = UploadError("Dorrun");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->prompt.contains("Retry attempts Failed on the following command: 57414503"));
    EXPECT_EQ(box->prompt.count("Retry attempts Failed on the following command: "), 1) << box->prompt.toStdString();
    EXPECT_TRUE(box->prompt.endsWith("Written to the instrument before the upload stopped: block 1 (unit data).\r\n"
                                     "Sent but not acknowledged, so it may have been written: block 3 (O2)."));
    EXPECT_TRUE(Shown(" Unable to Send New Dorrun Configuration"));
    EXPECT_EQ(Heard().last(), "STB");
}

// An instrument refusing every write: the retry window, then the upload's
// error box, and the run ends red, after the standby too.
TEST_F(ConfigureTest, AnUploadRefusedThroughoutEndsWithItsErrorBoxAndARedStatus) {
    Prepare(Image(DorrunModel, "1.50", {}), DorrunModel);
    instrument->eeprom().refuse(1, 100);
    Configure(Upload);
    EXPECT_TRUE(WrittenBlocks().isEmpty());
    ASSERT_NE(BoxTitled("Fenlor"), nullptr);
    EXPECT_EQ(BoxTitled("Fenlor")->prompt, "  TimeOut - Retrying Command - Retry#  10");
    ASSERT_NE(UploadError("Dorrun"), nullptr);
    EXPECT_EQ(UploadError("Dorrun")->prompt.count("Retry attempts Failed on the following command: 57414501"), 1);
    EXPECT_EQ(Heard().last(), "STB");
    EXPECT_EQ(window->lbl_Inprogress->text(), " Unable to Send New Dorrun Configuration");
    EXPECT_EQ(window->lbl_Inprogress->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

// The first block went out, so it may have been written, though this
// instrument kept nothing.
TEST_F(ConfigureTest, AnInstrumentAsleepAtUploadFailsVisiblyNamingTheBlockSent) {
    Prepare(Image(SableonModel, "3.90", {.version100 = 390}), SableonModel);
    instrument->eeprom().fallAsleep();
    Configure(Upload);
    EXPECT_TRUE(WrittenBlocks().isEmpty());
    const MsgBoxCall* box = UploadError("Sableon");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->prompt.endsWith(
        "\r\n\r\nSent but not acknowledged, so it may have been written: block 1 (unit data)."));
    EXPECT_TRUE(Shown(" Unable to Send New Sableon Configuration"));
}

TEST_F(ConfigureTest, CancelCountsOnlyBeforeTheFirstWrite) {
    Prepare(Image(DorrunModel, "1.50", {}), DorrunModel);
    Configure([](frmVexaConfig& form) {
        Upload(form);
        CancelRequested = true;
    });
    EXPECT_TRUE(WrittenBlocks().isEmpty());
    EXPECT_FALSE(Heard().contains("STC"));
    ASSERT_NE(UploadError("Dorrun"), nullptr);
    EXPECT_TRUE(UploadError("Dorrun")->prompt.contains("Configuration Upload Cancelled By User"));

    TearDown();
    SetUp();
    Prepare(Image(DorrunModel, "1.50", {}), DorrunModel);
    When("WAE", [] { CancelRequested = true; });
    Configure(Upload);
    EXPECT_EQ(WrittenBlocks(), (QList<int>{1, 3, 4, 2, 5}));
    EXPECT_EQ(instrument->clockWrites().size(), 1);
    EXPECT_TRUE(Shown(" Dorrun Configuration Upload Successful!"));
}

// Once the first block has gone Cancel is held off: a press can neither stop
// the upload nor be made, and the control is given back when it ends.
TEST_F(ConfigureTest, CancelIsHeldOffFromTheFirstWriteToTheEnd) {
    Prepare(Image(DorrunModel, "1.50", {}), DorrunModel);
    QList<bool> pressable;
    for (int write = 1; write <= 5; ++write)
        When("WAE", [this, &pressable] {
            pressable << (!window->CB_Cancel->isHidden() && window->CB_Cancel->isEnabled());
            window->CB_Cancel->click();
        }, write);
    Configure(Upload);
    EXPECT_EQ(pressable, QList<bool>(5, false));
    EXPECT_EQ(WrittenBlocks(), (QList<int>{1, 3, 4, 2, 5}));
    EXPECT_EQ(instrument->clockWrites().size(), 1);
    EXPECT_TRUE(Shown(" Dorrun Configuration Upload Successful!"));
    EXPECT_TRUE(window->CB_Cancel->isEnabled());
}

TEST_F(ConfigureTest, ALineLostMidUploadNamesTheBlockItWasTaking) {
    Prepare(Image(DorrunModel, "1.50", {}), DorrunModel);
    When("WAE", [this] { instrument->line().injectFault(sim::InfraredInstrument::Fault::DropLine); }, 2);
    Configure(Upload);
    EXPECT_EQ(WrittenBlocks(), (QList<int>{1, 3}));
    EXPECT_TRUE(instrument->clockWrites().isEmpty());
    const MsgBoxCall* box = UploadError("Dorrun");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->prompt.contains("Instrument Connection was Terminated Unexpectedly"));
    EXPECT_TRUE(box->prompt.endsWith("Written to the instrument before the upload stopped: block 1 (unit data).\r\n"
                                     "Sent but not acknowledged, so it may have been written: block 3 (O2)."))
        << box->prompt.toStdString();
    EXPECT_TRUE(Shown(" Unable to Send New Dorrun Configuration"));
}

// A clock the instrument reported as impossible is never sent as it is:
// left alone it refuses the upload before anything is written; set by the
// user it goes.
TEST_F(ConfigureTest, AnImpossibleClockMustBeSetBeforeAnythingIsWritten) {
    sim::DorrunSableonImage image = Image(DorrunModel, "1.50", {});
    image.clock[4] = 0;  // month 0
    Prepare(image, DorrunModel);
    Configure([](frmVexaConfig& form) {
        EXPECT_TRUE(form.txt_Date->text().contains("N/A"));
        Upload(form);
    });
    EXPECT_FALSE(Heard().contains("WAE"));
    EXPECT_FALSE(Heard().contains("STC"));
    const MsgBoxCall* box = UploadError("Dorrun");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->prompt.contains("The instrument's clock (15 N/A 2042 2:30:10 PM) is not a real date and time."))
        << box->prompt.toStdString();
    EXPECT_EQ(Heard().last(), "STB");

    TearDown();
    SetUp();
    Prepare(image, DorrunModel);
    Configure([](frmVexaConfig& form) {
        Press(form.spn_Month, true);  // from January (the first real month) on to February
        Upload(form);
    });
    ASSERT_EQ(instrument->clockWrites().size(), 1);
    EXPECT_EQ(int(instrument->clockWrites()[0][4]), 2);
    EXPECT_EQ(int(instrument->clockWrites()[0][3]), 15);
    EXPECT_EQ(WrittenBlocks().size(), 5);
}

TEST_F(ConfigureTest, AnotherModelAnsweringIsNotConfigured) {
    sim::DorrunSableonImage image = Image(DorrunModel, "1.50", {});
    image.model = KiroProModel;
    Prepare(image, DorrunModel);
    Configure(Upload);
    EXPECT_TRUE(modalWindows.isEmpty());
    EXPECT_FALSE(Heard().contains("RAE"));
    EXPECT_NE(BoxTitled("Configuration Download Error"), nullptr);
    EXPECT_EQ(Heard().last(), "STB");
}

// The trace file heads each command with its banner and keeps every reply
// that was not taken; the trace window says a command is tried again and
// what each written block holds.
TEST_F(ConfigureTest, TheTracesNameEachCommandAndEveryReplyNotTaken) {
    // The trace window, shown, keeps every line in its file.
    CommDetailsEnabled = true;
    LoadedForm<frmDebug>().show();
    Prepare(Image(DorrunModel, "1.50", {}), DorrunModel);
    ShortenUnitReplies(1);
    Configure(Upload);
    LoadedForm<frmDebug>().close();
    const QString window = app.read("Communications_Details.dat");

    const QString download = app.read("DR_SB_Configuration_Download.dat");
    for (const char* banner : {"WHO", "FLASH VERSION", "REAL TIME CLOCK", "UNIT EEPROM", "O2 DATA EEPROM",
                               "LEL DATA EEPROM", "TOX1 DATA EEPROM", "TOX2 DATA EEPROM"})
        EXPECT_TRUE(download.contains(QStringLiteral("**** Sending %1 Command ****").arg(banner))) << banner;
    EXPECT_EQ(download.count("Received Message NOT Expected: 41434B"), 1) << download.toStdString();
    const QString upload = app.read("DR_SB_Configuration_Upload.dat");
    for (const char* banner : {"UNIT EEPROM", "O2 EEPROM", "LEL EEPROM", "TOX1 EEPROM", "TOX2 EEPROM",
                               "SET REAL TIME CLOCK"})
        EXPECT_TRUE(upload.contains(QStringLiteral("**** Sending %1 Command ****").arg(banner))) << banner;
    EXPECT_TRUE(window.contains("Received Message NOT Expected!!! - Retrying Command ...")) << window.toStdString();
    EXPECT_TRUE(window.contains("Sending Created UNIT Data String"));
    EXPECT_TRUE(window.contains("Sending Created DATE/TIME Data String"));
}

// A unit reply one byte short is a failed try, asked again; a block that
// never comes whole ends the download without the dialog.
TEST_F(ConfigureTest, ShortBlockRepliesAreFailedTries) {
    sim::DorrunSableonImage image = Image(SableonModel, "3.90", {.version100 = 390});
    Prepare(image, SableonModel);
    ShortenUnitReplies(1);
    Configure(Cancel);
    EXPECT_GE(ReadBlocks().count(1), 2);
    EXPECT_EQ(modalWindows, QStringList{"frmVexaConfig"});

    TearDown();
    SetUp();
    Prepare(image, SableonModel);
    instrument->line().setHandler("RAE", [](const QByteArray&) { return QByteArray("ACK") + QByteArray(129, '\0'); });
    Configure(Upload);
    EXPECT_TRUE(modalWindows.isEmpty());
    EXPECT_NE(BoxTitled("Configuration Download Error"), nullptr);
    EXPECT_TRUE(instrument->eeprom().writes().isEmpty());
}

namespace {

// On a QC station Configure lists the configuration it read in the QC window
// and its "LDiag.txt" instead of showing the dialog, sends the instrument to
// standby and ends the program.
TEST_F(ConfigureTest, AQcStationListsWhatItReadAndEnds) {
    Prepare(Image(DorrunModel, "2.10", {.version100 = 210}), DorrunModel);
    QDir().mkpath(app.file("QC-absent"));
    QcEdition = true;
    window->CBConfigure->click();
    QcEdition = false;
    EXPECT_TRUE(ProgramEnded);
    ProgramEnded = false;
    EXPECT_EQ(modalWindows, QStringList{"frmQCDownloadDisplay"});
    EXPECT_TRUE(instrument->eeprom().writes().isEmpty());
    EXPECT_EQ(Heard().last(), "STB");
    const QString listing = QString::fromLatin1(app.read("QC-absent/LDiag.txt"));
    EXPECT_TRUE(listing.contains("\r\nName = Dorrun\r\n")) << listing.left(400).toStdString();
}

}  // namespace
