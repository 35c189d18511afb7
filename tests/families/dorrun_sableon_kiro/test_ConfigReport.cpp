// The printed configuration report of the family's models, read back from
// the PDF of its preview.
#include <gtest/gtest.h>

#include <QPrintPreviewDialog>

#include "config_editor/ConfigTestFamily.h"
#include "core/Global.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Config.h"
#include "families/dorrun_sableon_kiro/Sableon_KiroPro_Kiro.h"
#include "link/Instrument_IO_Codec.h"
#include "reports/ReportTestSupport.h"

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

    // The dialog filled for the model as its family fills it, printed to a PDF.
    QString PrintedText(int model) {
        SelectInstrument(model);
        QString pdf;
        ModalResponderScope responder([&](QDialog& dialog) {
            if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) {
                lastFullCalShown = form->txt_Last_Full_Cal->isHidden() ? QString() : form->txt_Last_Full_Cal->text();
                form->CB[0]->click();
            } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
                pdf = app.file("preview.pdf");
                preview->findChild<QAction*>("SaveAsPdf")->trigger();
            }
            return 0;
        });
        FileDialogScope files([&pdf](const FileDialogRequest&) { return pdf; });
        if (model == DorrunModel || model == SableonModel)
            DR_SB_LoadConfigurationForm(model, GetInstrumentName(model));
        else
            KP_KVL_KVR_LoadConfigurationForm(model, GetInstrumentName(model), true);
        EXPECT_FALSE(pdf.isEmpty());
        return pdf.isEmpty() ? QString() : PdfText(pdf).simplified();
    }
    static void Contains(const QString& text, std::initializer_list<const char*> shown) {
        for (const char* s : shown) EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    }

    TempAppDir app;
    ReportFolderScope folders{{"VexaConfig.rpt"}};
    MsgBoxRecorder boxes;
    QString lastFullCalShown;  // what the dialog's last full calibration box showed; empty when hidden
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

}  // namespace fenlor::test
