// The printed configuration report of the family's models, read back from
// the PDF of its preview, and the calibration grids the dialog shows.
#include <gtest/gtest.h>

#include "config_editor/ConfigTestFamily.h"
#include "core/Global.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Config.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "link/Instrument_IO_Codec.h"
#include "reports/ReportTestSupport.h"
#include "support/CalHistoryGrids.h"
#include "support/ConfigDialogScope.h"
#include "support/PrintedCalibrationRows.h"

namespace fenlor::test {
namespace {

class FamilyConfigReport : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishTables();
        InstrumentClock = {10, 30, 2, 6, 15, 1, 2042, 1};
        DRSBUnit = {};
        for (DRSBSensorData& sensor : DRSBSensors) sensor = {};
        KPUnit = {};
        KPSensor = {};
    }
    void TearDown() override {
        UnloadForm<frmVexaConfig>();
        UnloadForm<frmDownload>();
        FirmwareVersion = 0;
    }

    // Fills the dialog for the model as its family does, the scope answering
    // it while it shows; the number of dialogs shown.
    int Open(int model, const ConfigDialogScope& dialog) {
        SelectInstrument(model);
        if (model == DorrunModel || model == SableonModel)
            DR_SB_LoadConfigurationForm(model, GetInstrumentName(model));
        else
            KP_KVL_KVR_LoadConfigurationForm(model, GetInstrumentName(model), true);
        return dialog.shown;
    }
    // The dialog filled for the model as its family fills it, printed to a PDF.
    QString PrintedText(int model) {
        ConfigDialogScope dialog(
            [this](frmVexaConfig& form) {
                lastFullCalShown = form.txt_Last_Full_Cal->isHidden() ? QString() : form.txt_Last_Full_Cal->text();
                form.CB[0]->click();
            },
            app.path());
        Open(model, dialog);
        EXPECT_EQ(dialog.pdfs.size(), 1);
        printedPdf = dialog.pdfs.value(0);
        return printedPdf.isEmpty() ? QString() : PdfText(printedPdf).simplified();
    }
    // A Dorrun or Sableon unit 1234 with these sensors (O2, LEL, then CO and
    // H2S in the toxic places), or a Kiro unit 51234 of the model with this
    // sensor type, on this firmware.
    static void UseUnit(int model, const std::array<qint32, 4>& installed, qint32 kiroSensor, float firmware) {
        DRSBUnit = {};
        DRSBUnit.SerialNumber = 1234;
        DRSBUnit.O2Installed = installed[0];
        DRSBUnit.LELInstalled = installed[1];
        DRSBUnit.TOX1Installed = installed[2];
        DRSBUnit.TOX2Installed = installed[3];
        DRSBUnit.TOX1SensorType = 1;
        DRSBUnit.TOX2SensorType = 2;
        DRSBUnit.STELTime = 15;
        KPUnit = {};
        KPUnit.UnitType = model;
        KPUnit.ModelName = GetInstrumentName(model);
        KPUnit.SerialNumber = 51234;
        KPUnit.SensorType = kiroSensor;
        KPUnit.DataloggerStatus = "Datalogger";
        FirmwareVersion = firmware;
    }
    static void Contains(const QString& text, std::initializer_list<const char*> shown) {
        for (const char* s : shown) EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    }

    TempAppDir app;
    ReportFolderScope folders{{"VexaConfig.rpt"}};
    MsgBoxRecorder boxes;
    QString lastFullCalShown;  // what the dialog's last full calibration box showed; empty when hidden
    QString printedPdf;        // the PDF of the last print
};

void Levels(DRSBSensorData& sensor, int warning, int danger, int twa, int stel) {
    sensor.WarningAlarm = warning;
    sensor.DangerAlarm = danger;
    sensor.TWAAlarm = twa;
    sensor.STELAlarm = stel;
}

}  // namespace

TEST_F(FamilyConfigReport, DorrunWithCOAndH2S) {
    DRSBUnit.SerialNumber = 1234;
    DRSBUnit.TOX1Installed = DRSBUnit.TOX2Installed = 1;
    DRSBUnit.TOX1SensorType = 1;
    DRSBUnit.TOX2SensorType = 2;
    DRSBUnit.STELTime = 15;
    Levels(DRSBSensors[3], 350, 1000, 250, 2000);
    Levels(DRSBSensors[4], 100, 150, 50, 100);
    FirmwareVersion = 1.50f;
    Contains(PrintedText(DorrunModel), {"Dorrun Configuration Settings", "CO", "H2S", "01234"});
}

TEST_F(FamilyConfigReport, SableonWithO2AndLEL) {
    DRSBUnit.SerialNumber = 4321;
    DRSBUnit.O2Installed = DRSBUnit.LELInstalled = 1;
    DRSBUnit.FirmwareVersion100 = 390;
    Levels(DRSBSensors[1], 235, 195, 0, 0);
    Levels(DRSBSensors[2], 100, 200, 0, 0);
    FirmwareVersion = 3.90f;
    Contains(PrintedText(SableonModel), {"Sableon Configuration Settings", "O2", "LEL", "19.5", "23.5"});
}

TEST_F(FamilyConfigReport, KiroProCOWithStel) {
    KPUnit.UnitType = KiroProModel;
    KPUnit.ModelName = "KiroPro";
    KPUnit.SerialNumber = 51234;
    KPUnit.SensorType = 1;
    KPUnit.StelTime = 15;
    KPUnit.OptionBytes[1] = 0x80 | 0x10;  // STEL and TWA alarms on
    KPUnit.DataloggerStatus = "Datalogger";
    KPSensor.WarningAlarm = 35;
    KPSensor.DangerAlarm = 200;
    KPSensor.StelAlarm = 400;
    KPSensor.TwaAlarm = 250;
    FirmwareVersion = 7.40f;
    Contains(PrintedText(KiroProModel), {"KiroPro Configuration Settings", "CO", "STEL", "TWA"});
}

TEST_F(FamilyConfigReport, KiroVisionEXWithMethane) {
    KPUnit.UnitType = KiroVisionEXModel;
    KPUnit.ModelName = "KiroVision EX";
    KPUnit.SerialNumber = 71234;
    KPUnit.SensorType = 13;
    KPUnit.OptionBytes[0] = 0x01;  // methane
    KPUnit.DataloggerStatus = "Datalogger";
    KPSensor.WarningAlarm = 100;
    KPSensor.DangerAlarm = 200;
    KPSensor.CalGasConcentration = 500;
    FirmwareVersion = 2.10f;
    Contains(PrintedText(KiroVisionEXModel), {"KiroVision EX Configuration Settings", "CH4"});
}

// Every model of the family shows its last full calibration in the dialog,
// and the report prints it as the dialog shows it.
TEST_F(FamilyConfigReport, TheLastFullCalibrationPrintsAsTheDialogShowsIt) {
    UnpackedTimestamp calibrated{};
    calibrated[StampField::Year] = 109;
    calibrated[StampField::Month] = 11;
    calibrated[StampField::Day] = 5;
    calibrated[StampField::Hours] = 14;
    calibrated[StampField::Minutes] = 30;
    const struct {
        int model;
        const char* shown;
    } cases[] = {
        {DorrunModel, "Last Full Cal: 11/5/2009 2:30:00 PM"},
        {SableonModel, "Last Full Cal: 11/5/2009 2:30:00 PM"},
        {KiroProModel, "Last Full Cal: 3/4/2010 12:05:00 PM"},
        {KiroVisionIRModel, "Last Full Cal: 3/4/2010 12:05:00 PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        DRSBUnit.SerialNumber = 1234;
        DRSBUnit.O2Installed = 1;
        DRSBUnit.LastFullCalDate = *PackTimestamp(calibrated);
        KPUnit.UnitType = c.model;
        KPUnit.ModelName = GetInstrumentName(c.model);
        KPUnit.SerialNumber = 51234;
        KPUnit.SensorType = 1;
        KPUnit.DataloggerStatus = "Datalogger";
        KPUnit.LastFullCalDate = QDateTime(QDate(2010, 3, 4), QTime(12, 5));
        FirmwareVersion = 7.40f;
        const QString printed = PrintedText(c.model);
        EXPECT_EQ(lastFullCalShown, c.shown);
        EXPECT_TRUE(printed.contains(c.shown)) << printed.toStdString();
        EXPECT_EQ(printed.count("Last Full Cal"), 1);
        UnloadForm<frmVexaConfig>();
    }
}

// Each model prints a zero and a span row for its fitted sensors only, in
// the dialog's order and closed up, and its report ends on its one page.
TEST_F(FamilyConfigReport, TheCalibrationHistoryPrintsTheFittedSensorsOnOnePage) {
    const struct {
        const char* name;
        int model;
        std::array<qint32, 4> installed;  // O2, LEL, TOX1, TOX2 (Dorrun, Sableon)
        qint32 kiroSensor;
        float firmware;
        QStringList sensors;
    } cases[] = {
        {"Dorrun with CO and H2S", DorrunModel, {0, 0, 1, 1}, 0, 1.50f, {"CO", "H2S"}},
        {"Dorrun with every sensor", DorrunModel, {1, 1, 1, 1}, 0, 1.50f, {"O2", "LEL", "CO", "H2S"}},
        {"Sableon with O2 and CO", SableonModel, {1, 0, 1, 0}, 0, 3.90f, {"O2", "CO"}},
        {"KiroPro with O2", KiroProModel, {}, 0, 7.40f, {"O2"}},
        {"KiroLtd with CO", KiroLtdModel, {}, 1, 7.40f, {"CO"}},
        {"KiroVision EX", KiroVisionEXModel, {}, 13, 2.10f, {"LEL"}},
        {"KiroVision IR", KiroVisionIRModel, {}, 13, 2.10f, {"LEL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseUnit(c.model, c.installed, c.kiroSensor, c.firmware);
        const QString text = PrintedText(c.model);
        ASSERT_FALSE(printedPdf.isEmpty());
        QStringList withSpan = c.sensors;
        if (c.model == DorrunModel || c.model == SableonModel) withSpan.removeAll("O2");
        const QStringList faults = CalHistoryFaults(printedPdf, c.sensors, withSpan, 1);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString() << "\n" << text.toStdString();
        UnloadForm<frmVexaConfig>();
    }
}

// The Dorrun's O2 grid has its zero column only, its other grids and every
// Kiro grid a zero and a span column, under bold headings, each column
// whole, with the one row of the last calibrations.
TEST_F(FamilyConfigReport, EachCalibrationGridShowsItsHeadingsAndEveryColumnWhole) {
    const QStringList both{"Last Zero Cal.", "Last Span Cal."};
    const struct {
        int model;
        qint32 kiroSensor;
        float firmware;
        std::function<CalGrids(const frmVexaConfig&)> grids;
    } cases[] = {
        {DorrunModel, 0, 1.50f, [](const frmVexaConfig& form) { return MultiGasCalGrids(form); }},
        {KiroProModel, 0, 7.40f, [&](const frmVexaConfig& form) { return CalGrids{{form.grd_O2CalDates, both}}; }},
        {KiroLtdModel, 1, 7.40f, [&](const frmVexaConfig& form) { return CalGrids{{form.grd_TOX1CalDates, both}}; }},
        {KiroVisionEXModel, 13, 2.10f,
         [&](const frmVexaConfig& form) { return CalGrids{{form.grd_LELCalDates, both}}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        UseUnit(c.model, {1, 1, 1, 1}, c.kiroSensor, c.firmware);
        ConfigDialogScope dialog([&](frmVexaConfig& form) {
            const QStringList faults = CalGridsFaults(form, c.grids(form), 1);
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        });
        EXPECT_EQ(Open(c.model, dialog), 1);
        UnloadForm<frmVexaConfig>();
    }
}

}  // namespace fenlor::test
