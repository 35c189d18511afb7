// The Vexa Lite and Halvex 3 records shown in the configuration dialog and
// read back from it.
#include <gtest/gtest.h>

#include "config_editor/ConfigTestFamily.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Config.h"
#include "families/vexalite_halvex/VexaLiteConfigRecords.h"
#include "platform/AnsiText.h"
#include "platform/Dialogs.h"
#include "support/CalHistoryGrids.h"

#include <QFile>
#include <tuple>

namespace fenlor::test {
namespace {

// Masks for the installed-sensor byte HVX3VLUnit.SensorOptions[3] that Use writes; tests OR them
// together to fit several sensors, and 0 fits none.
constexpr quint8 O2Bit = 0x01, LELBit = 0x02, TOX1Bit = 0x04, TOX2Bit = 0x08, TOX3Bit = 0x10;

// SetUp loads the English texts and resets the records, so each test starts from the same
// defaults. TearDown unloads both forms and zeroes FirmwareVersion, so a version set by one test
// does not reach the next.
class VexaConfigForm : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishTables();
        ResetConfigRecords();
    }
    void TearDown() override {
        UnloadForm<frmVexaConfig>();
        UnloadForm<frmDownload>();
        FirmwareVersion = 0;
    }
    // The sensor byte is written before SelectInstrument so that the selection sees the sensors
    // the test asked for.
    void Use(int model, quint8 installed) {
        HVX3VLUnit.SensorOptions[3] = installed;
        SelectInstrument(model);
    }
    // The responder passes the dialog to drive only when it is a frmVexaConfig and returns 0 for
    // every modal dialog. Run returns what LoadConfigurationForm returns, which tests compare with
    // ConfigResult values.
    int Run(const std::function<void(frmVexaConfig&)>& drive) {
        ModalResponderScope responder([&](QDialog& dialog) {
            if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) drive(*form);
            return 0;
        });
        return LoadConfigurationForm();
    }
    // CB[1] is the upload button; CancelLeavesTheServiceStampsAsRead presses CB[2] and gets
    // ConfigResult::Cancel instead.
    static void Upload(frmVexaConfig& form) { form.CB[1]->click(); }

    // Temporary application folder; the export tests build the chosen file path from app.path().
    TempAppDir app;
    // Records every message box, so a test can count them and check their titles and prompts.
    MsgBoxRecorder boxes;
};

// One expected spinner, with value, limits and step in displayed units, and the number of decimals
// shown.
struct SpinnerCase {
    const char* spinner;
    double value, min, max, step;
    int decimals;
};

// What each spinner shows of its record on a Halvex 3 with every sensor,
// the combustible channel in %LEL.
TEST_F(VexaConfigForm, Halvex3SpinnersShowTheRecordsScaledWithTheirLimits) {
    // Type code 248 puts the HC sensor in the LEL place, which is why the Sspn_HC_Ceiling_Alarm
    // case below exists and is enabled.
    HVX3VLLELSensor.SensorTypeCode = 248;
    HVX3VLTOX2Sensor.SensorOptionBits = 0x04;  // two decimals
    HVX3VLTOX2Sensor.SerialNumber = "B777";     // TOX3 is the TOX2 sensor's second gas
    Use(Halvex3Model, O2Bit | LELBit | TOX1Bit | TOX2Bit | TOX3Bit);
    const SpinnerCase cases[] = {
        {"Sspn_O2_Ceiling_Alarm", 23.5, 19.6, 60.0, 0.1, 1},
        {"Sspn_O2_Low_Alarm", 19.5, 0, 23.4, 0.1, 1},
        {"Sspn_Dilution_Low_Alarm", 10.0, 0, 60.0, 0.1, 1},
        {"Sspn_LEL_Ceiling_Alarm", 10, 0, 20, 1, 0},
        {"Sspn_LEL_Autocal", 50, 10, 100, 1, 0},
        {"Sspn_HC_Ceiling_Alarm", 500, 0, 10000, 10, 0},
        {"Sspn_TOX1_Ceiling_Alarm", 10, 0, 1000, 1, 0},   // H2S: whole ppm
        {"Sspn_TOX2_Stel_Alarm", 0.5, 0, 1000, 0.01, 2},  // two decimals
        {"Sspn_TOX3_Twa_Alarm", 3.0, 0, 1000, 0.1, 1},
    };
    // ASSERT_NE leaves only the lambda, so a missing spinner skips the remaining cases and the
    // checks after the loop; SCOPED_TRACE names the spinner in any failure.
    Run([&](frmVexaConfig& form) {
        for (const SpinnerCase& c : cases) {
            SCOPED_TRACE(c.spinner);
            NumericSpinner* s = Spinner(form, c.spinner);
            ASSERT_NE(s, nullptr);
            EXPECT_NEAR(s->Value(), c.value, 1e-6);
            EXPECT_NEAR(s->Min(), c.min, 1e-6);
            EXPECT_NEAR(s->Max(), c.max, 1e-6);
            EXPECT_NEAR(s->Increment(), c.step, 1e-9);
            EXPECT_EQ(s->Decimals(), c.decimals);
            EXPECT_TRUE(s->isEnabled());
        }
        EXPECT_EQ(form.txt_Sensor_name_LEL->text(), "HC/LEL");
        EXPECT_EQ(form.txt_TOX3_Serial_Num->text().trimmed(), "B777");
        // The caption is the model name, UIText(354), then the unit serial as FormatSerialNumber
        // formats it.
        EXPECT_EQ(form.windowTitle(), "Halvex 3" + UIText(354) + " (Serial #: " + FormatSerialNumber(4711) + ")");
    });
}

// With the methane bit set, firmware 1.22 shows the combustible ceiling in %Vol: 0.5 with a
// maximum of 1.0, a twentieth of the %LEL 10 and 20 that 1.21 shows.
TEST_F(VexaConfigForm, MethaneIsShownInPercentByVolumeOnlyWhereTheFirmwareHasIt) {
    HVX3VLUnit.SensorOptions[1] = 0x08;  // the Vexa Lite's methane bit
    // The pairs sit on either side of the firmware boundary: 1.22 expects CH4, 1.21 does not.
    for (const auto& [firmware, ch4] : {std::pair{1.22f, true}, {1.21f, false}}) {
        SCOPED_TRACE(firmware);
        FirmwareVersion = firmware;
        Use(VexaLiteModel, LELBit);
        Run([&](frmVexaConfig& form) {
            NumericSpinner* ceiling = form.Sspn_LEL_Ceiling_Alarm;
            EXPECT_NEAR(ceiling->Value(), ch4 ? 0.5 : 10.0, 1e-6);
            EXPECT_NEAR(ceiling->Max(), ch4 ? 1.0 : 20.0, 1e-6);
            EXPECT_EQ(form.opt_CH4_Enabled->isChecked(), ch4);
            EXPECT_EQ(!form.fra_Combustible_Sensor_Display->isHidden(), ch4);
        });
        // GasNameLEL keeps its value after the dialog closes: "CH4" in %Vol, UIText(360)
        // otherwise.
        EXPECT_EQ(GasNameLEL, ch4 ? "CH4" : UIText(360));
    }
}

// A CO sensor asked for two decimals still shows whole ppm: the gas rule wins.
TEST_F(VexaConfigForm, DisplayFieldsOfTheToxChannels) {
    // Each case gives a gas, the option bits that ask for decimals, and the expected resolution,
    // format and step. Resolution 100 goes with "0.00" and 0.01, 10 with "0.0" and 0.1. CO and
    // H2S+ show "0" with step 1 whatever the bits ask.
    struct Case {
        const char* gas;
        qint32 optionBits;
        float resolution;
        const char* format;
        double step;
    } cases[] = {{"CO", 0x04, 10, "0", 1}, {"Cl2", 0x04, 100, "0.00", 0.01}, {"Cl2", 0, 10, "0.0", 0.1},
                 {"H2S+", 0, 10, "0", 1}};
    HVX3VLUnit.SensorOptions[3] = TOX1Bit;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gas) + " " + std::to_string(c.optionBits));
        HVX3VLTOX1Sensor.GasName = c.gas;
        HVX3VLTOX1Sensor.SensorOptionBits = c.optionBits;
        // Called directly, without the dialog, so only the display fields of the record are
        // checked.
        HVX3_VL_SetDisplayFields(VexaLiteModel, SensorSlot::TOX1, HVX3VLTOX1Sensor);
        EXPECT_EQ(HVX3VLTOX1Sensor.DisplayResolution, c.resolution);
        EXPECT_EQ(HVX3VLTOX1Sensor.DisplayFormat, c.format);
        EXPECT_DOUBLE_EQ(HVX3VLTOX1Sensor.DisplayIncrement, c.step);
    }
}

// Edits in the dialog land in the records as raw units; Upload packs the
// service dates of the installed sensors, and only theirs.
TEST_F(VexaConfigForm, UploadWritesEditsAndServiceDatesBackIntoTheRecords) {
    // TOX2 is left out on purpose: its service stamp must come through Upload unchanged.
    Use(VexaLiteModel, O2Bit | TOX1Bit);
    // The year 99 stays 99 in the stamp, and the year 5 is packed as 105.
    SensorServiceDueYear[SensorSlot::O2] = 99;
    SensorServiceDueYear[SensorSlot::TOX1] = 5;
    SensorServiceDueEnabled[SensorSlot::TOX1] = 1;
    const PackedTimestamp tox2Before = HVX3VLTOX2Sensor.ServiceDueStamp = {1, 2, 3, 4};
    const int result = Run([&](frmVexaConfig& form) {
        // Typed values are in displayed units; the records keep them ten times larger: 12 ppm
        // becomes 120 and 18.5 becomes 185.
        ASSERT_TRUE(TypeAndLeave(form.Sspn_TOX1_Ceiling_Alarm, "12"));
        ASSERT_TRUE(TypeAndLeave(form.Sspn_O2_Low_Alarm, "18.5"));
        Upload(form);
    });
    EXPECT_EQ(result, ConfigResult::Upload);
    EXPECT_EQ(HVX3VLTOX1Sensor.CeilingAlarm, 120);
    EXPECT_EQ(HVX3VLO2Sensor.LowAlarm, 185);
    EXPECT_EQ(HVX3VLTOX2Sensor.ServiceDueStamp, tox2Before);
    for (const auto& [sensor, enabled, yearByte] :
         {std::tuple{&HVX3VLO2Sensor, 0, 99}, {&HVX3VLTOX1Sensor, 1, 105}}) {
        const UnpackedTimestamp parts = UnpackTimestamp(sensor->ServiceDueStamp);
        // The Seconds field of the packed stamp carries the reminder's enabled flag: 0 for O2, 1
        // for TOX1. Day 15 and month 6 are packed for both sensors.
        EXPECT_EQ(parts[StampField::Seconds], enabled);
        EXPECT_EQ(parts[StampField::Day], 15);
        EXPECT_EQ(parts[StampField::Month], 6);
        EXPECT_EQ(parts[StampField::Year], yearByte);
    }
}

TEST_F(VexaConfigForm, CancelLeavesTheServiceStampsAsRead) {
    Use(VexaLiteModel, O2Bit);
    const PackedTimestamp before = HVX3VLO2Sensor.ServiceDueStamp = {9, 9, 9, 9};
    // CB[2] is the cancel button; nothing is uploaded, so the stamp set above must survive.
    const int result = Run([](frmVexaConfig& form) { form.CB[2]->click(); });
    EXPECT_EQ(result, ConfigResult::Cancel);
    EXPECT_EQ(HVX3VLO2Sensor.ServiceDueStamp, before);
}

// Loading the dialog rewrites InstrumentClock. Two-digit years below 90 go to the 2000s (89 to
// 2089) and 90 goes to 1990. Months 0 and 14 both become 13, the unknown month, and 3 stays 3.
TEST_F(VexaConfigForm, ClockYearBecomesFourDigitsAndABadMonthTheUnknownOne) {
    for (const auto& [year, month, fourDigits, shownMonth] :
         {std::tuple{89, 3, 2089, 3}, {90, 0, 1990, 13}, {24, 14, 2024, 13}}) {
        InstrumentClock.Year = qint16(year);
        InstrumentClock.Month = qint16(month);
        Use(VexaLiteModel, O2Bit);
        Run([](frmVexaConfig&) {});
        EXPECT_EQ(InstrumentClock.Year, fourDigits);
        EXPECT_EQ(InstrumentClock.Month, shownMonth);
    }
}

// The reminder stops at 30 days below the firmware that takes 180.
TEST_F(VexaConfigForm, CalibrationReminderIsClampedToWhatTheFirmwareTakes) {
    // Bit 3 of OptionBytes[1] marks a real-time clock. The clamp is only checked with the clock
    // present.
    HVX3VLUnit.OptionBytes[1] = 0x08;  // real-time clock
    struct Case {
        int model;
        float firmware;
        qint32 kept;
    } cases[] = {{VexaLiteModel, 3.0f, 30}, {VexaLiteModel, 3.22f, 45}, {Halvex3Model, 3.09f, 30},
                 {Halvex3Model, 3.1f, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        // This is reset on every pass, because the previous case may already have clamped it to
        // 30.
        HVX3VLUnit.CalReminderDays = 45;
        FirmwareVersion = c.firmware;
        Use(c.model, O2Bit);
        Run([](frmVexaConfig&) {});
        EXPECT_EQ(HVX3VLUnit.CalReminderDays, c.kept);
    }
}

TEST_F(VexaConfigForm, NoSensorInstalledStillShowsTheUnitSettings) {
    // With an installed byte of 0, the dialog must still open. The shown flag proves that drive
    // ran at all.
    Use(Halvex3Model, 0);
    bool shown = false;
    Run([&](frmVexaConfig& form) {
        shown = true;
        EXPECT_EQ(form.txt_Serial_Number->text(), "12");
        EXPECT_TRUE(form.Sspn_TOX1_Ceiling_Alarm->isHidden());
    });
    EXPECT_TRUE(shown);
}

// Each fitted sensor's calibration grid is headed "Last Zero Cal." and
// "Last Span Cal." in bold (the O2 sensor keeps zero calibrations only, in
// one column), and shows every column whole beside its scroll bar.
TEST_F(VexaConfigForm, EachCalibrationGridShowsItsHeadingsAndEveryColumnWhole) {
    // Records are reset for each model because the Halvex pass changes the LEL sensor's type code.
    // Only the Halvex fits TOX3.
    for (const int model : {VexaLiteModel, Halvex3Model}) {
        SCOPED_TRACE(model);
        ResetConfigRecords();
        const bool halvex = model == Halvex3Model;
        if (halvex) HVX3VLLELSensor.SensorTypeCode = 248;  // the HC sensor in the LEL place
        Use(model, O2Bit | LELBit | TOX1Bit | TOX2Bit | (halvex ? TOX3Bit : 0));
        int shown = 0;
        Run([&](frmVexaConfig& form) {
            // Adding isVisible() from each drive call shows the dialog was on screen exactly once
            // for the model.
            shown += form.isVisible();
            const QStringList faults = CalGridsFaults(form, MultiGasCalGrids(form, halvex, halvex), 8);
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        });
        EXPECT_EQ(shown, 1);
        // The form is unloaded inside the loop so that the second model opens a fresh dialog.
        UnloadForm<frmVexaConfig>();
    }
}

// A plain test without the fixture, so it loads the English tables itself.
TEST(VexaCalHistory, EntryTextsOfValidAndInvalidStamps) {
    LoadEnglishTables();
    HVX3VLSensorData sensor;
    // The fields are second 9, minute 7, hour 14, day 5, month 3, then 0 and year 104, read back
    // as 5 March 2004 (MonthNames[2]).
    UnpackedTimestamp march{9, 7, 14, 5, 3, 0, 104};
    sensor.ZeroCalStamps[1] = *PackTimestamp(march);
    EXPECT_EQ(HVX3_VL_CalHistoryEntryText(sensor, CalibrationKind::Zero, 1), "05 " + MonthNames[2] + " 2004");
    // An empty span slot and a slot index of 9 both give the text for an invalid stamp: day 00,
    // the thirteenth month name, and year 2000.
    EXPECT_EQ(HVX3_VL_CalHistoryEntryText(sensor, CalibrationKind::Span, 1), "00 " + MonthNames[12] + " 2000");
    EXPECT_EQ(HVX3_VL_CalHistoryEntryText(sensor, CalibrationKind::Zero, 9), "00 " + MonthNames[12] + " 2000");
}

}  // namespace
}  // namespace fenlor::test

namespace fenlor::test {
namespace {

// Fits O2 and TOX2 (named CO), and fills one zero stamp and one span stamp, so the export has one
// line with real dates.
class VexaCalHistoryExport : public VexaConfigForm {
protected:
    void SetUp() override {
        VexaConfigForm::SetUp();
        GasNameO2 = "O2";
        GasNameLEL = "LEL";
        GasNameTOX2 = "CO";
        UnpackedTimestamp zero{9, 7, 14, 5, 3, 0, 104};
        UnpackedTimestamp span{31, 20, 9, 6, 3, 0, 104};
        HVX3VLO2Sensor.ZeroCalStamps[1] = *PackTimestamp(zero);
        HVX3VLTOX2Sensor.SpanCalStamps[1] = *PackTimestamp(span);
        HVX3VLUnit.SensorOptions[3] = O2Bit | TOX2Bit;
    }
};

// The tab form keeps a tab after every heading; no data line ends with a
// separator after the TOX2 span; the comma form's heading ends bare too.
TEST_F(VexaCalHistoryExport, TabAndCommaForms) {
    // The text written for an empty or invalid stamp.
    const QString na = " 00 " + MonthNames[12] + " 2000 0:00:00 AM";
    const QString mar = MonthNames[2];
    const QStringList tab = HVX3_VL_CalibrationHistoryText(u'\t').split("\r\n");
    // The text ends in CRLF, so the split leaves an empty tenth part after the eight entry lines.
    ASSERT_EQ(tab.size(), 10);  // heading, eight entries, the end of the last line
    // O2 gets a zero column only; the TOX2 sensor appears under its gas name CO with zero and span
    // columns.
    EXPECT_EQ(tab[0], "O2_Zero_Cal\tCO_Zero_Cal\tCO_Span_Cal\t");
    // The stamps stored at index 1 print on the first data line; the span stamp {31, 20, 9, …}
    // reads as 9:20:31 AM.
    EXPECT_EQ(tab[1], " 05 " + mar + " 2004 2:07:09 PM\t" + na + "\t 06 " + mar + " 2004 9:20:31 AM");
    EXPECT_EQ(tab[8], na + "\t" + na + "\t" + na);
    EXPECT_EQ(tab[9], "");
    const QStringList comma = HVX3_VL_CalibrationHistoryText(u',').split("\r\n");
    // In the comma form, headings use spaces instead of underscores.
    EXPECT_EQ(comma[0], "O2 Zero Cal,CO Zero Cal,CO Span Cal");
    EXPECT_EQ(comma[2], na + "," + na + "," + na);
}

// With O2 alone, each non-empty comma line, heading included, must end with the separator.
TEST_F(VexaCalHistoryExport, OnlyO2EndsEveryLineWithTheSeparator) {
    HVX3VLUnit.SensorOptions[3] = O2Bit;
    for (const QString& line : HVX3_VL_CalibrationHistoryText(u',').split("\r\n", Qt::SkipEmptyParts))
        EXPECT_TRUE(line.endsWith(',')) << line.toStdString();
}

TEST_F(VexaCalHistoryExport, ExportWritesTheChosenFileAndSaysWhere) {
    FileExportType = 1;
    const QString path = app.path() + "/history.txt";
    // The responder answers every file dialog with the path, as though the user had chosen it.
    SetFileDialogResponder([&](const FileDialogRequest&) { return path; });
    HVX3_VL_ExportCalibrationHistory();
    // The responder is cleared so that later tests do not get this path.
    SetFileDialogResponder({});
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file holds the tab form, converted by ToAnsi.
    EXPECT_EQ(written.readAll(), ToAnsi(HVX3_VL_CalibrationHistoryText(u'\t')));
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_TRUE(boxes.calls()[0].prompt.contains(path));
    // A single message box gives the path; its title is the model name followed by UIText(1219).
    EXPECT_EQ(boxes.calls()[0].title, "Vexa Lite " + UIText(1219));
}

TEST_F(VexaCalHistoryExport, CancelWritesNothing) {
    // An empty path counts as a cancelled dialog: nothing is written and no message box appears.
    SetFileDialogResponder([](const FileDialogRequest&) { return QString(); });
    HVX3_VL_ExportCalibrationHistory();
    SetFileDialogResponder({});
    EXPECT_TRUE(boxes.calls().isEmpty());
}

}  // namespace
}  // namespace fenlor::test
