// The QC station's dump of a Vexa Lite or Halvex 3 configuration, compared
// line by line with listings written by hand for the records set here.
#include <gtest/gtest.h>

#include <QDir>
#include <QTextBlock>
#include <QTextEdit>

#include "core/Global.h"
#include "core/UITexts.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLite_HVX3_Operations.h"
#include "families/vexalite_halvex/VexaLite_HVX3_QCDump.h"
#include "link/frmQCMessage.h"
#include "platform/Forms.h"
#include "support/FullQcFolder.h"
#include "support/Responders.h"

using namespace fenlor;
using namespace fenlor::test;

namespace {

// Packs the year after 1990 from bit 9 up and the month from bit 5: May 2004 gives (14 << 9) | (5
// << 5) = 7328.
qint32 Warranty(int month, int year) { return ((year - 1990) << 9) | (month << 5); }

// Sets only the gas, serial and type code; every other field keeps its default.
HVX3VLSensorData Sensor(const QString& gas, const QString& serial, qint32 type) {
    HVX3VLSensorData s;
    s.GasName = gas;
    s.SerialNumber = serial;
    s.SensorTypeCode = type;
    return s;
}

// Fills the global unit, sensor, version and clock records that the dump reads. The expected text
// is qc/VexaLite_LDiag.txt, so any change here needs the same change there.
void VexaLiteRecords() {
    HVX3VLUnitData u;
    u.UnitID = 417;
    u.SensorOptions = {0x00, 0x20, 0x00, 0x0F};
    u.SensorOptionsText = "0F002000";
    u.OptionBytes = {0x00, 0x0C};
    u.OptionBytesText = "0C00";
    u.UnitLanguage = 2;
    u.O2SensorSerial = "A12345";
    u.O2SensorName = "O2";
    u.LELSensorSerial = "B23456";
    u.LELSensorName = "LEL";
    u.SessionCounter = 12;
    u.DataloggerInterval = 60;
    // Values such as 65535 and −1 are set in several fields, so the comparison with the fixture
    // covers how each is printed.
    u.ProveO2Min = 65535;
    u.ProveLELMax = 50;
    u.ProveTOX1Max = 20;
    u.ProveTOX2Max = 5;
    u.BurnTOX1Name = "CO";
    u.BurnTOX2Name = "H2S";
    u.BurnO2Min = 190;
    u.BurnO2Max = 209;
    u.BurnLELMax = 55;
    u.BurnTOX1Max = 100;
    u.BurnTOX2Min = 1;
    u.BurnTOX2Max = 50;
    u.O2DiagnosticsCounts = 1000;
    u.LELDiagnosticsCounts = 2000;
    u.TOX1DiagnosticsCounts = 300;
    u.TOX2DiagnosticsCounts = -1;
    u.BatteryDiagnosticsCounts = 900;
    u.Channel2Counts = 11;
    u.Channel3Counts = 12;
    u.TemperatureReading = 25;
    u.SpareWord = 3;  // the zero offset
    u.LELAutoSpanValue = 500;
    u.TOX1AutoSpanValue = 1000;
    u.TOX2AutoSpanValue = 250;
    u.SoftwareVersion = 130;
    u.SecurityBeepInterval = 30;
    u.LocationNumber = 1;
    u.LocationText = "SHAFT 3";
    u.UserIDText = "ANNA";
    u.BaudRate = 384;
    u.BaseLELOffset = -5;
    u.Passcode = 1234;
    u.BacklightTimeout = 10;
    u.AlarmFrequency1 = -1;
    u.AlarmFrequency2 = 2000;
    UnpackedTimestamp calibrated{3, 2, 13, 5, 3, 0, 105};
    // The optional from PackTimestamp is read without a check, so the unpacked stamp must be one
    // that it accepts.
    u.LastFullCalStamp = *PackTimestamp(calibrated);
    u.CalReminderDays = 30;
    u.BaseLELBridgeOffset = 7;
    HVX3VLUnit = u;

    HVX3VLO2Sensor = Sensor("O2", "O1", 250);
    HVX3VLO2Sensor.WarrantyExpirationDate = Warranty(5, 2004);
    HVX3VLO2Sensor.SpareWord1 = 100;
    HVX3VLO2Sensor.SpareWord2 = 2000;
    HVX3VLO2Sensor.ZeroCorrection[4] = 10;
    HVX3VLO2Sensor.ZeroCorrection[5] = 20;
    HVX3VLO2Sensor.SpanCorrection[4] = 7;
    // 65533 is a 16-bit word; read as signed it is −3, the same way ConstantsAtTemperature reads
    // 65535 as −1.
    HVX3VLO2Sensor.SpanCorrection[5] = 65533;
    HVX3VLO2Sensor.LowAlarm = 195;
    HVX3VLO2Sensor.CeilingAlarm = 235;
    HVX3VLO2Sensor.LastCalTemperature = 20;
    HVX3VLO2Sensor.WarningAlarm = 200;
    HVX3VLO2Sensor.HighTempAlarm = 122;
    HVX3VLO2Sensor.LowTempAlarm = -4;
    HVX3VLLELSensor = Sensor("LEL", "L1", 254);
    HVX3VLLELSensor.SensorOptionBits = 0x100;
    HVX3VLLELSensor.CeilingAlarm = 10;
    HVX3VLLELSensor.WarningAlarm = 5;
    HVX3VLTOX1Sensor = Sensor("CO", "C111", 1);
    HVX3VLTOX1Sensor.WarrantyExpirationDate = Warranty(12, 2030);
    HVX3VLTOX1Sensor.CeilingAlarm = 35;
    HVX3VLTOX1Sensor.STELAlarm = 200;
    HVX3VLTOX1Sensor.TWAAlarm = 25;
    HVX3VLTOX2Sensor = Sensor("H2S", "D222", 0);
    HVX3VLTOX2Sensor.SensorOptionBits = 0x04;  // two decimals
    HVX3VLTOX2Sensor.CeilingAlarm = 100;
    HVX3VLTOX2Sensor.STELAlarm = 150;
    HVX3VLTOX2Sensor.TWAAlarm = 100;
    HVX3VLTOX2Sensor.WarningAlarm = 50;
    // The Vexa Lite has no TOX3, HC or CO2 sensor. These are cleared so that records left by an
    // earlier Halvex 3 set cannot reach this dump.
    HVX3VLTOX3Sensor = {};
    HVX3VLHCSensor = {};
    HVX3VLCO2Sensor = {};
    OTPVersion = 1.02f;
    FirmwareVersion = 1.3f;
    // The listing's date line comes from this clock and reads "Date =  13 Dec 2026" in green.
    InstrumentClock = {5, 30, 10, 12, 13, 1, 26, 0};
}

// TOX3 is the TOX1 sensor's second gas; an HC sensor sits in the LEL place;
// the clock has no month.
void Halvex3Records() {
    // Expected text is qc/Halvex3_LDiag.txt. It covers the HC link, gas code and ratio, and the
    // TOX3 correction entries set below.
    HVX3VLUnitData u;
    u.UnitID = 3003;
    u.SensorOptions = {0x48, 0x00, 0x50, 0x1F};
    u.SensorOptionsText = "1F500048";
    u.OptionBytes = {0x00, 0x64};
    u.OptionBytesText = "6400";
    u.DataloggerInterval = 30;
    u.ProveO2Zero = 7;
    u.InletPressureCounts = 77;
    u.TemperatureReading = 200;
    u.O2DilutionSpan = -1;
    u.LCDType = 2;
    u.TotalRuntime = 3600;
    HVX3VLUnit = u;

    HVX3VLO2Sensor = Sensor("O2", "", 0);
    HVX3VLO2Sensor.STELAlarm = 100;  // the dilution low alarm
    HVX3VLO2Sensor.LastCalTemperature = 22;
    HVX3VLLELSensor = Sensor("LEL", "", 248);
    HVX3VLLELSensor.HCLinkToLELScale = 1;
    HVX3VLLELSensor.HCCalGasIndex = 3;
    HVX3VLLELSensor.HCCalGasRatio = 220;
    HVX3VLTOX1Sensor = Sensor("CO", "T1", 0);
    HVX3VLTOX2Sensor = Sensor("NO2", "T2", 0);
    HVX3VLTOX3Sensor = Sensor("H2S", "T3", 0);
    HVX3VLTOX3Sensor.ZeroCorrection[16] = 30;
    HVX3VLTOX3Sensor.SpanCorrection[16] = 65534;
    HVX3VLHCSensor = Sensor("HC", "", 248);
    HVX3VLHCSensor.CeilingAlarm = 50;
    HVX3VLHCSensor.AutoCalLevel = 100;
    HVX3VLHCSensor.WarningAlarm = 3;
    HVX3VLCO2Sensor = {};
    OTPVersion = 2.0f;
    FirmwareVersion = 3.2f;
    InstrumentClock = {5, 4, 3, 0, 17, 4, 26, 1};
}

class QcDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishTables();
        VersionString = "V8.35";
        // The dump writes into this folder inside a temporary app directory; the missing-folder
        // test removes it again.
        qcDir = app.file("QC-absent");
        QDir().mkpath(qcDir);
        // The time source is fixed so every run sees the same moment. TearDown puts the real clock
        // back for other tests.
        SetTimeClock = [] { return QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)); };
    }
    void TearDown() override {
        SetTimeClock = [] { return QDateTime::currentDateTime(); };
        // Closes the display window so the next test gets a fresh one.
        UnloadForm<frmQCDownloadDisplay>();
    }

    // Dumps and keeps what the window showed when the operator saw it.
    void Dump(const QString& model) {
        // Stands in for the modal display. It copies the plain text, the caption and, for each
        // non-empty line, the colour of the line's first fragment, keyed by the line text, so a
        // repeated line keeps the colour of its last copy.
        ModalResponderScope responder([this](QDialog& dialog) {
            if (auto* display = dynamic_cast<frmQCDownloadDisplay*>(&dialog)) {
                shownText = display->rtb_Display->toPlainText();
                caption = display->windowTitle();
                const QTextDocument* document = display->rtb_Display->document();
                colours.clear();
                for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
                    if (!block.text().isEmpty())
                        colours[block.text()] = block.begin().fragment().charFormat().foreground().color();
            }
            // Counts every modal window, not only the display, so any extra dialog would show up
            // in windowsShown.
            ++windowsShown;
            return 0;
        });
        HVX3_VL_WriteQCDiagnostics(model);
    }
    QByteArray Written() const { return app.read("QC-absent/LDiag.txt"); }

    TempAppDir app;
    MsgBoxRecorder boxes;
    QString qcDir;
    QString shownText;
    QString caption;
    QMap<QString, QColor> colours;
    int windowsShown = 0;
};

}  // namespace

TEST_F(QcDumpTest, VexaLiteListing) {
    VexaLiteRecords();
    // Copied before the dump to check afterwards that InstrumentClock is left as it was.
    const InstrumentClockData clock = InstrumentClock;
    Dump("Vexa Lite");
    EXPECT_EQ(Written(), Fixture("qc/VexaLite_LDiag.txt"));
    EXPECT_EQ(windowsShown, 1);
    EXPECT_EQ(caption, "QC Data");
    EXPECT_TRUE(boxes.calls().isEmpty());
    EXPECT_EQ(colours.value("Instrument = Vexa Lite"), QColor(255, 0, 0));
    EXPECT_EQ(colours.value("O2 Part Number = 2590"), QColor(0, 0, 128));
    EXPECT_EQ(colours.value("Tox1 Name = CO"), QColor(128, 0, 0));
    EXPECT_EQ(colours.value("Date =  13 Dec 2026 "), QColor(0, 128, 0));
    EXPECT_EQ(InstrumentClock, clock);
}

TEST_F(QcDumpTest, HalvexListing) {
    Halvex3Records();
    Dump("Halvex 3");
    EXPECT_EQ(Written(), Fixture("qc/Halvex3_LDiag.txt"));
    // The same date line that is green for a valid clock is dark red here.
    EXPECT_EQ(colours.value("Date =  01 Jan 2000 "), QColor(128, 0, 0));  // the clock had no month
    EXPECT_EQ(colours.value("HC Gas Code = 3"), QColor(255, 0, 255));
    // 22 °C is 22 × 9 / 5 + 32 = 71.6 °F.
    EXPECT_EQ(colours.value("O2 Cal Temp=  22 \u00B0C  71.6 \u00B0F"), QColor(0, 0, 255));
}

// The second dump lists only its own instrument: nothing of the first stays.
TEST_F(QcDumpTest, TwoDumpsInARowEachStartEmpty) {
    // Both dumps write the same file. Matching the Vexa Lite fixture shows the second dump
    // replaced the Halvex 3 listing whole, and the window shows a single instrument line.
    Halvex3Records();
    Dump("Halvex 3");
    VexaLiteRecords();
    Dump("Vexa Lite");
    EXPECT_EQ(Written(), Fixture("qc/VexaLite_LDiag.txt"));
    EXPECT_EQ(shownText.count("Instrument = "), 1);
    EXPECT_EQ(windowsShown, 2);
}

TEST_F(QcDumpTest, MissingQcFolderSaysSoAndWritesNothing) {
    QDir(qcDir).removeRecursively();
    VexaLiteRecords();
    Dump("Vexa Lite");
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].prompt,
              "QC Directory NOT Available.  Contact your Supervisor for proper QC Installation");
    // With no folder, the dump stops after the message: no window opens and no file is written.
    EXPECT_EQ(windowsShown, 0);
    EXPECT_FALSE(QFileInfo::exists(qcDir + "/LDiag.txt"));
}

// A full disk is said with the number every file error with no room has,
// and the last listing stays whole.
TEST_F(QcDumpTest, AFullDiskIsSaidAsNoSpaceAndTheLastListingStaysWhole) {
    VexaLiteRecords();
    FullDisk disk;
    // The earlier listing goes onto the full disk first. After the failed dump it must read the
    // same and be the only entry, so nothing half-written is left behind.
    disk.write("LDiag.txt", "the last listing\r\n");
    DumpOntoFullDisk(disk, [this] { Dump("Vexa Lite"); });
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Vexa Lite QC File File");
    EXPECT_EQ(boxes.calls()[0].prompt, QcFileErrorPrompt(61, disk.noSpaceReason()));
    EXPECT_EQ(disk.read("LDiag.txt"), "the last listing\r\n");
    EXPECT_EQ(disk.entries(), QStringList{"LDiag.txt"});
}

// ---- The numbers the listing works out ------------------------------------------------------

TEST(QcDumpValues, PartNumbers) {
    // 253 has its own O2 part number, while 254 falls back to 999 as an unknown type would.
    EXPECT_EQ(HVX3_VL_O2SensorPartNumber(253), "2590");
    EXPECT_EQ(HVX3_VL_O2SensorPartNumber(254), "999");
    // Type 254 depends on the option bits: 0x300 gives 2570, 0x100 gives 2580A and none gives
    // 2580. Type 248 gives 2571, and type 1 falls back to 999.
    for (const auto& [type, option, part] : {std::tuple{248, 0, "2571"}, {254, 0x300, "2570"}, {254, 0x100, "2580A"},
                                             {254, 0, "2580"}, {1, 0, "999"}})
        EXPECT_EQ(HVX3_VL_LELSensorPartNumber(type, option), part) << type << " " << option;
    // Type 0's part depends on the partner gas: h2s gives 2514 and CO gives 2501. Types 11 and 254
    // have their own numbers, and type 3 falls back to 999.
    for (const auto& [type, partner, part] :
         {std::tuple{0, "h2s", "2514"}, {0, "CO", "2501"}, {11, "H2S", "2505"}, {254, "", "2583"}, {3, "", "999"}})
        EXPECT_EQ(HVX3_VL_TOXSensorPartNumber(type, partner), part) << type << " " << partner;
}

// The tables hold -20 to 140 degrees; a reading beyond them takes the end
// entry, and each of the two weighted terms carries its own half.
TEST(QcDumpValues, ConstantsAtTemperature) {
    HVX3VLSensorData sensor;
    sensor.SensorTypeCode = 1;  // takes the zero offset
    sensor.SpareWord1 = 100;
    sensor.SpareWord2 = 50;
    // Entry i of both tables holds i, so an interpolated result reads off as a table position. The
    // 17 entries step 10 degrees from −20, making entry 4 = 20 and entry 16 = 140.
    for (int i = 0; i < 17; ++i) sensor.ZeroCorrection[std::size_t(i)] = sensor.SpanCorrection[std::size_t(i)] = i;
    sensor.SpanCorrection[4] = 65535;  // -1
    struct Case {
        int temperature, zero, span;
    } cases[] = {
        {20, 100 + 7 + 4 + 1, 50 + 0},    // entry 4 alone; a span entry of -1 gains one
        // Halfway: 107 + (4 x 5 + 5 + 5 x 5 + 5) / 10 = 112.5 goes to the even
        // 112; the span's two terms are (-5 + 5) \ 10 and (25 + 5) \ 10.
        {25, 100 + 7 + 5, 50 + 0 + 3},
        {140, 100 + 7 + 16 + 1, 50 + 16},
        {200, 100 + 7 + 16 + 1, 50 + 16},
        {-40, 100 + 7 + 0 + 1, 50 + 0},
    };
    // 200 lies beyond the table and takes entry 16 as at 140; −40 takes entry 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temperature);
        EXPECT_EQ(HVX3_VL_ZeroConstantAtTemperature(sensor, c.temperature, 7), c.zero);
        EXPECT_EQ(HVX3_VL_SpanConstantAtTemperature(sensor, c.temperature), c.span);
    }
    // Type 16 takes no offset, so the 7 drops out: 100 + 4 + 1 = 105 at 20 degrees.
    sensor.SensorTypeCode = 16;  // a type that takes no zero offset
    EXPECT_EQ(HVX3_VL_ZeroConstantAtTemperature(sensor, 20, 7), 100 + 4 + 1);
}

// Month 0 is no month; a year past 2021 is kept (its field holds it).
TEST(QcDumpValues, ExpirationText) {
    HVX3VLSensorData sensor;
    sensor.WarrantyExpirationDate = Warranty(5, 2004);
    // 7328, that is May 2004, prints as " 5 2004".
    EXPECT_EQ(HVX3_VL_SensorExpirationText(sensor), " 5 2004");
    sensor.WarrantyExpirationDate = Warranty(0, 2030);
    EXPECT_EQ(HVX3_VL_SensorExpirationText(sensor), " 13 2030");
}
