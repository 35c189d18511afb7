// How the configuration dialog shows a Vexa Ultra's records: what follows
// the firmware, the combustible channel's scales, the dual-gas choices, the
// clock, and what a closed dialog leaves in the records.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "config_editor/ConfigReport.h"
#include "config_editor/ConfigTestFamily.h"
#include "core/Settings.h"
#include "families/vexaultra_kiroultra/VexaUltraConfigImages.h"
#include "families/vexaultra_kiroultra/VexaUltra_Config.h"
#include "families/vexaultra_kiroultra/VexaUltra_ConfigForm.h"
#include "platform/Dialogs.h"
#include "platform/NumericSpinner.h"

namespace fenlor::test {
namespace {

// Written into the unit image's third flag byte by Read when a test asks for methane, and checked
// afterwards in the kept records.
constexpr quint8 CH4Bit = 0x20;

// SetUp answers every input box with no value and counts the prompts, so a test can require that
// none was asked.
class VexaUltraConfigForm : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishTables();
        SelectInstrument(4);
        SetInputBoxResponder([this](const InputBoxCall&) {
            ++serialPrompts;
            return std::optional<QString>();
        });
    }
    void TearDown() override {
        SetInputBoxResponder({});
        // TheSerialNumberFollowsTheFlag sets this global, so it is cleared here before the next
        // test.
        VUFirmwareBelow300 = false;
        UnloadForm<frmVexaConfig>();
        UnloadForm<frmDownload>();
    }

    // The records of a read: the unit with `firmware`, the methane bit as
    // given, O2, LEL and the two toxic sensors named.
    void Read(quint32 firmware, bool ch4, const QByteArray& tox1 = "CO", const QByteArray& tox2 = "H2S") {
        VUConfigRead read;
        // All four sensors are marked fitted in the unit image, so each sensor image below has a
        // place to go.
        read.Unit = VUUnitImage(VUO2 | VULEL | VUTOX1 | VUTOX2, firmware);
        if (ch4) read.Unit[VUUnitAt::Flags + 2] = char(CH4Bit);
        read.Sensors = {VUSensorImage("O2"), VUSensorImage("LEL"), VUSensorImage(tox1), VUSensorImage(tox2)};
        // Every sensor's ceiling word is 100. With methane on, the LEL spinner shows this as 100 /
        // 20 / 10 = 0.5.
        for (QByteArray& sensor : read.Sensors) PutWord(sensor, VUSensorAt::Ceiling, 100);
        // 405 blank bytes are 27 names of 15 bytes each, the size of the user and location lists.
        read.Lists = QByteArray(405, ' ');
        VU_KeepConfiguration(read);
    }
    // Opens the dialog, lets `look` see it and closes it with `button`
    // (1 Upload, 2 Cancel).
    int Open(const std::function<void(frmVexaConfig&)>& look, int button = 2) {
        ModalResponderScope modal([&](QDialog& dialog) {
            if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) {
                look(*form);
                // Clicking the closing button inside the responder is what ends the modal run.
                // Index 1 keeps the dialog's values, index 2 cancels.
                form->CB[std::size_t(button)]->click();
            }
            return 0;
        });
        // The result of the load call is handed back unchanged to the test.
        return VU_LoadConfigurationForm();
    }

    TempAppDir app;
    MsgBoxRecorder boxes;
    int serialPrompts = 0;
};

TEST_F(VexaUltraConfigForm, AnUnreadableFirmwareShowsBelow182AndClearsTheMethaneBit) {
    // 0x1A00 cannot be read as a version, so the label falls back to "<1.82", the combustible
    // display frame is hidden and the LEL scales stay in whole %LEL.
    Read(0x1A00, true);
    Open([](frmVexaConfig& f) {
        EXPECT_EQ(f.lbl_FW_Version->text(), "Firmware: <1.82");
        EXPECT_TRUE(f.fra_Combustible_Sensor_Display->isHidden());
        // Whole %LEL: the ceiling from 0 to 20, the auto-cal gas from 1 to 100.
        EXPECT_DOUBLE_EQ(f.Sspn_LEL_Ceiling_Alarm->Max(), 20.0);
        EXPECT_DOUBLE_EQ(f.Sspn_LEL_Autocal->Max(), 100.0);
        EXPECT_DOUBLE_EQ(f.Sspn_LEL_Autocal->Min(), 1.0);
    }, 1);
    EXPECT_EQ(VUUnit.SensorFlags[2] & CH4Bit, 0);
}

TEST_F(VexaUltraConfigForm, MethaneFrom182ReadsInPercentByVolume) {
    // At 0x1182 the methane bit survives, the frame shows, the LEL box is renamed "CH4" and the
    // scales switch to percent by volume.
    Read(0x1182, true);
    Open([](frmVexaConfig& f) {
        EXPECT_FALSE(f.fra_Combustible_Sensor_Display->isHidden());
        EXPECT_TRUE(f.opt_CH4_Enabled->isChecked());
        EXPECT_EQ(f.txt_Sensor_name_LEL->text(), "CH4");
        EXPECT_DOUBLE_EQ(f.Sspn_LEL_Ceiling_Alarm->Max(), 1.0);
        EXPECT_DOUBLE_EQ(f.Sspn_LEL_Ceiling_Alarm->Min(), 0.0);
        EXPECT_DOUBLE_EQ(f.Sspn_LEL_Autocal->Max(), 5.0);
        EXPECT_DOUBLE_EQ(f.Sspn_LEL_Autocal->Min(), 0.1);
        EXPECT_DOUBLE_EQ(f.Sspn_LEL_Ceiling_Alarm->Value(), 0.5);  // 100 / 20 / 10
    });
}

TEST_F(VexaUltraConfigForm, TheSerialNumberFollowsTheFlag) {
    // Each case pairs the below-300 flag with a firmware word. The title and the serial box follow
    // the flag alone: 0x1300 with the flag set still shows no serial.
    const struct {
        bool below300;
        quint32 firmware;
        const char* title;
        int prompts;
    } cases[] = {
        {true, 0x1299, "Vexa Ultra Configuration Settings", 0},
        {true, 0x1300, "Vexa Ultra Configuration Settings", 0},
        {false, 0x1300, "Vexa Ultra Configuration Settings (Serial #: 04321)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware);
        VUFirmwareBelow300 = c.below300;
        // The counter is reset for each case, because the fixture, and with it the responder,
        // lives across the loop.
        serialPrompts = 0;
        Read(c.firmware, false);
        Open([&c](frmVexaConfig& f) {
            EXPECT_EQ(f.windowTitle(), c.title);
            // All three cases keep seven tabs.
            EXPECT_EQ(f.sst_Config_Tabs->count(), 7) << "the serial-number page is never a tab";
            EXPECT_EQ(f.txt_Real_Serial_Number->text(), c.below300 ? "00000" : "04321");
        });
        // No case may prompt for a serial number.
        EXPECT_EQ(serialPrompts, c.prompts);
    }
}

TEST_F(VexaUltraConfigForm, DualGasChoicesGoByTheExactNameAndPlace) {
    // "Cl2" in both places gives TOX1 a dual-gas frame, with "ClO2" as its second choice, yet
    // leaves TOX2's frame hidden. So the choice depends on the place as well as the name.
    Read(0x1300, false, "Cl2", "Cl2");
    Open([](frmVexaConfig& f) {
        EXPECT_FALSE(f.fra_TOX1_Plus->isHidden());
        EXPECT_TRUE(f.opt_TOX1_Plus_Gas1->isChecked());
        EXPECT_EQ(f.opt_TOX1_Plus_Gas2->text(), "ClO2");
        EXPECT_TRUE(f.fra_TOX2_Plus->isHidden());
    });
    // A trailing "+" picks the other gas: "H2S+" in TOX1 checks the second choice, while "CO+" in
    // TOX2 shows that frame with the first choice checked.
    Read(0x1300, false, "H2S+", "CO+");
    Open([](frmVexaConfig& f) {
        EXPECT_TRUE(f.opt_TOX1_Plus_Gas2->isChecked());
        EXPECT_FALSE(f.fra_TOX2_Plus->isHidden());
        EXPECT_TRUE(f.opt_TOX2_Plus_Gas1->isChecked());
    });
}

TEST_F(VexaUltraConfigForm, TheClockShowsAnImpossibleMonthAsNAAndTheDayAsRead) {
    Read(0x1300, false);
    // Month 14, day 35 and year 5 are set after the read, so loading the form is what turns them
    // into month 13, day 35 and year 2005.
    VUInstrumentClock.Month = 14;
    VUInstrumentClock.Day = 35;
    VUInstrumentClock.Year = 5;
    // The clock is checked while the dialog is still open, so this shows what loading did, before
    // any close can write back.
    Open([](frmVexaConfig&) {
        EXPECT_EQ(VUInstrumentClock.Month, 13);
        EXPECT_EQ(VUInstrumentClock.Day, 35);
        EXPECT_EQ(VUInstrumentClock.Year, 2005);
    });
}

TEST_F(VexaUltraConfigForm, ClosingWithoutUploadLeavesEveryRecordAsRead) {
    Read(0x1300, false);
    // The encoded unit payload is compared, rather than the struct, so that any byte the closed
    // dialog touched shows up.
    const QByteArray unitBefore = VU_EncodeUnitPayload(VUUnit, false);
    const VUSensorData tox1Before = VUTOX1Sensor;
    Open([](frmVexaConfig& f) {
        // A TOX1 ceiling edit and an hour press are then thrown away by Open's default Cancel.
        ASSERT_TRUE(TypeAndLeave(f.Sspn_TOX1_Ceiling_Alarm, "40"));
        Press(f.spn_Time_Hr, true);
    });
    EXPECT_EQ(VU_EncodeUnitPayload(VUUnit, false), unitBefore);
    EXPECT_EQ(VUTOX1Sensor.CeilingAlarm, tox1Before.CeilingAlarm);
}

TEST_F(VexaUltraConfigForm, TheReportPrintsTheCurrentNamesAndTheCODecimalPoint) {
    Read(0x1300, false, "CO");
    QByteArray lists = QByteArray(405, ' ');
    // The location list takes slots 0 to 15, and slot 15 is the current location. Slot 26, the
    // last of the 27, is the current user.
    lists.replace(15 * 15, 15, QByteArray("Boiler House   "));  // the current location
    lists.replace(15 * 26, 15, QByteArray("Dana           "));  // the current user
    VULists = VU_DecodeUserLocationLists(lists);
    // The read copy of the lists is set to match, so both hold the same names.
    VUConfigImagesRead.Lists = VULists;
    std::vector<FilledReportTable> tables;
    Open([&tables](frmVexaConfig& f) { tables = ConfigurationReportTables(f, 4, "Vexa Ultra"); });
    QHash<QString, QString> values;
    for (const FilledReportTable& t : tables)
        for (const auto& [name, value] : t.Rows.at(0)) values.insert(t.Table.Name + "." + name, value.toString());
    EXPECT_EQ(values.value("Labels_Users.lbl_Current_User"), "Current User:");
    EXPECT_EQ(values.value("Labels_Locations.lbl_Current_Location"), "Current Location:");
    // The 15-byte padded names come out trimmed in the report.
    EXPECT_EQ(values.value("Settings_Users.Current_User"), "Dana");
    EXPECT_EQ(values.value("Settings_Locations.Current_Location"), "Boiler House");
    QStringList tox1Labels;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key().startsWith("Labels_TOX1_Sensor.")) tox1Labels << it.value();
    EXPECT_TRUE(tox1Labels.contains("Decimal Point for CO:")) << tox1Labels.join("|").toStdString();
}

}  // namespace
}  // namespace fenlor::test
