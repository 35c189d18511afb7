// The printed configuration report of a Vexa Lite and a Halvex 3, from the
// dialog's Print button to the report database, the preview, the printer
// and PDF.
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include "config_editor/ConfigTestFamily.h"
#include "families/vexalite_halvex/VexaLite_HVX3.h"
#include "families/vexalite_halvex/VexaLiteConfigRecords.h"
#include "link/Instrument_IO_Codec.h"
#include "platform/Format.h"
#include "reports/ReportTestSupport.h"
#include "support/ConfigDialogScope.h"
#include "support/PrintedCalibrationRows.h"

namespace fenlor::test {
namespace {

// The same installed-sensor masks as in the form tests, for HVX3VLUnit.SensorOptions[3].
constexpr quint8 O2Bit = 0x01, LELBit = 0x02, TOX1Bit = 0x04, TOX2Bit = 0x08, TOX3Bit = 0x10;

// Every table of the database with its rows, values by field.
using Rows = QMap<QString, QList<QVariantMap>>;

// Opens the SQLite file under a named connection and reads every table into rows, keyed by field
// name. rows[table] adds even an empty table, so the tests' table count includes it.
Rows ReadDatabase(const QString& path) {
    Rows rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "config-report-test");
        db.setDatabaseName(path);
        // EXPECT rather than ASSERT, so a failed open still lets the function return, with empty
        // rows.
        EXPECT_TRUE(db.open());
        for (const QString& table : db.tables()) {
            QSqlQuery query(QStringLiteral("SELECT * FROM \"%1\"").arg(table), db);
            rows[table];
            while (query.next()) {
                QVariantMap row;
                for (int i = 0; i < query.record().count(); ++i) row[query.record().fieldName(i)] = query.value(i);
                rows[table] << row;
            }
        }
    }
    // The inner block has already destroyed db and the queries, so the named connection is no
    // longer in use when it is removed.
    QSqlDatabase::removeDatabase("config-report-test");
    return rows;
}

class ConfigReport : public ::testing::Test {
protected:
    // The users, the location and a clock fixed at 4 March 2026 15:07:09 give the printed lists
    // and Current_Date known values.
    void SetUp() override {
        LoadEnglishTables();
        ResetConfigRecords();
        HVX3VLLists = {};
        HVX3VLLists.Users[0] = "ANNA";
        HVX3VLLists.Users[1] = "BOB";
        HVX3VLLists.Locations[0] = "TANK 1";
        ConfigComputerClock = [] { return QDateTime(QDate(2026, 3, 4), QTime(15, 7, 9)); };
    }
    // Puts back English texts and the real clock, because the French test and SetUp change them.
    void TearDown() override {
        UnloadForm<frmVexaConfig>();
        UnloadForm<frmDownload>();
        FirmwareVersion = 0;
        Language = "English";
        LoadUITexts();
        ConfigComputerClock = [] { return QDateTime::currentDateTime(); };
    }

    // Loads the dialog for the model with the sensors given, runs `drive`,
    // then presses Print; previews are saved as PDF files.
    void PrintFrom(int model, quint8 installed, const std::function<void(frmVexaConfig&)>& drive = {}) {
        // Pressing CB[0] prints. enabledAfter records whether the dialog is enabled again once
        // printing returns. titles and pdfs are copied from the scope after the load, the dialog
        // having closed.
        HVX3VLUnit.SensorOptions[3] = installed;
        SelectInstrument(model);
        ConfigDialogScope dialog(
            [&](frmVexaConfig& form) {
                if (drive) drive(form);
                form.CB[0]->click();
                enabledAfter = form.isEnabled();
            },
            app.path());
        LoadConfigurationForm();
        titles = dialog.titles;
        pdfs = dialog.pdfs;
    }
    // DataDir is read on every call, so a test that moves DataDir gets the new path.
    QString DatabasePath() const { return DataDir + "VexaConfig.db"; }
    QString Value(const Rows& rows, const QString& table, const QString& field) const {
        // The first row of the table; a missing table, row or field gives an empty string.
        return rows.value(table).value(0).value(field).toString();
    }

    TempAppDir app;
    // Puts VexaConfig.rpt in the reports folder; the missing-design test deletes it again.
    ReportFolderScope folders{{"VexaConfig.rpt"}};
    MsgBoxRecorder boxes;
    QStringList titles;
    QStringList pdfs;
    bool enabledAfter = false;
};

TEST_F(ConfigReport, AHalvex3PrintsTwentyOneRowTablesOfWhatTheDialogShows) {
    HVX3VLLELSensor.SensorTypeCode = 248;  // the HC sensor in the LEL place
    QString ceilingShown;
    PrintFrom(Halvex3Model, O2Bit | LELBit | TOX1Bit | TOX2Bit | TOX3Bit, [&](frmVexaConfig& form) {
        // The edit is only on screen; the report must print this text, not the record's value.
        ASSERT_TRUE(TypeAndLeave(form.Sspn_TOX1_Ceiling_Alarm, "25"));  // an edit not uploaded yet
        ceilingShown = form.Sspn_TOX1_Ceiling_Alarm->Text().trimmed();
    });
    EXPECT_EQ(titles, QStringList{"Halvex 3 Configuration Settings"});
    EXPECT_TRUE(enabledAfter);
    EXPECT_TRUE(boxes.calls().isEmpty());
    const Rows rows = ReadDatabase(DatabasePath());
    // Twenty tables, each with a single row.
    ASSERT_EQ(rows.size(), 20);
    for (const QString& table : rows.keys()) EXPECT_EQ(rows[table].size(), 1) << table.toStdString();

    EXPECT_EQ(Value(rows, "Labels_General", "lbl_Instru_Name"), "Halvex 3");
    EXPECT_EQ(Value(rows, "Settings_General", "Current_Date"), "3/4/2026 3:07:09 PM");
    EXPECT_EQ(Value(rows, "Settings_General", "Unit_ID"), "12");
    EXPECT_EQ(Value(rows, "Settings_TOX1", "TOX1_Ceiling_Alarm"), ceilingShown);
    EXPECT_TRUE(ceilingShown.startsWith("25"));
    EXPECT_EQ(Value(rows, "Settings_TOX1", "TOX1_Name"), "H2S");
    EXPECT_EQ(Value(rows, "Settings_TOX3", "TOX3_Name"), "NO2");
    // TOX3 has no warning alarm; its field is stored as NULL, not as a blank.
    EXPECT_TRUE(rows["Settings_TOX3"][0]["TOX3_Warning_Alarm"].isNull());
    EXPECT_EQ(Value(rows, "Settings_O2", "O2_Dil_Low_Alarm").isEmpty(), false);
    EXPECT_EQ(Value(rows, "Labels_O2_Sensor", "lbl_O2_Dil_Low"), "Dil Low:");
    EXPECT_EQ(Value(rows, "Settings_HC", "HC_Name"), "HC");
    EXPECT_NE(Value(rows, "Labels_HC_Sensor", "lbl_HC_Ceiling"), " ");
    EXPECT_NE(Value(rows, "Labels_LEL_Sensor", "lbl_LEL_Ceiling"), " ");
    EXPECT_EQ(Value(rows, "Settings_Users", "User_1"), "ANNA");
    // User and location slots with nothing in them print as one space.
    EXPECT_EQ(Value(rows, "Settings_Users", "User_3"), " ");
    EXPECT_EQ(Value(rows, "Settings_Users", "User_15"), " ");
    EXPECT_EQ(Value(rows, "Settings_Locations", "Location_1"), "TANK 1");
    EXPECT_EQ(Value(rows, "Settings_Locations", "Location_20"), " ");
    EXPECT_EQ(Value(rows, "Settings_Datalogger", "FW_Version"), "3.30");
    // The description is trimmed for the print only.
    EXPECT_EQ(Value(rows, "Labels_General", "User_Description"), "Acme Gas Safety");
    // The description trimmed in the report must be left with its spaces in the global.
    EXPECT_EQ(UserDescription, "  Acme Gas Safety  ");
}

// The dialog shows the last full calibration where the model's firmware and
// clock keep one, and the report prints it and the serial the caption shows.
TEST_F(ConfigReport, TheSerialAndLastFullCalibrationPrintAsTheDialogShowsThem) {
    const struct {
        const char* name;
        int model;
        float firmware;
        quint8 options1;  // bit 3: the real-time clock
        // The last full calibration is shown by a Vexa Lite from 1.29 with a clock, and by a
        // Halvex 3 even without one.
        bool lastFullCal;
    } cases[] = {
        {"Vexa Lite 1.29 with a clock", VexaLiteModel, 1.29f, 0x08, true},
        {"Vexa Lite 1.28", VexaLiteModel, 1.28f, 0x08, false},
        {"Vexa Lite 3.30 without a clock", VexaLiteModel, 3.3f, 0x00, false},
        {"Halvex 3", Halvex3Model, 3.3f, 0x00, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetConfigRecords();
        FirmwareVersion = c.firmware;
        HVX3VLUnit.UnitSerialNumber = 20417;
        HVX3VLUnit.OptionBytes[1] = c.options1;
        UnpackedTimestamp calibrated{3, 2, 13, 5, 3, 0, 125};  // 5 March 2025 1:02:03 PM
        // value() takes the packed stamp out of PackTimestamp's optional result.
        HVX3VLUnit.LastFullCalStamp = PackTimestamp(calibrated).value();
        QString shown;
        bool boxShown = false;
        PrintFrom(c.model, O2Bit | LELBit, [&](frmVexaConfig& form) {
            shown = form.txt_Last_Full_Cal->text();
            boxShown = !form.txt_Last_Full_Cal->isHidden();
            EXPECT_TRUE(form.windowTitle().endsWith("(Serial #: 20417)")) << form.windowTitle().toStdString();
        });
        EXPECT_EQ(boxShown, c.lastFullCal);
        const Rows rows = ReadDatabase(DatabasePath());
        EXPECT_EQ(Value(rows, "Settings_General", "Instr_Serial_Num"), "20417");
        ASSERT_FALSE(pdfs.isEmpty());
        const QString printed = PdfText(pdfs.last()).simplified();
        if (c.lastFullCal) {
            EXPECT_EQ(shown, "Last Full Cal: 3/5/2025 1:02:03 PM");
            EXPECT_EQ(Value(rows, "Settings_General", "Last_Full_Cal"), shown);
            EXPECT_TRUE(printed.contains(shown)) << printed.toStdString();
        } else {
            // Where the dialog hides the box, the field is one space and the PDF never prints the
            // label.
            EXPECT_EQ(Value(rows, "Settings_General", "Last_Full_Cal"), " ");
            EXPECT_FALSE(printed.contains("Last Full Cal")) << printed.toStdString();
        }
        UnloadForm<frmVexaConfig>();
    }
}

TEST_F(ConfigReport, TheHCLinkChoosesBetweenTheGasTypeAndTheConcentration) {
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked);
        HVX3VLLELSensor.SensorTypeCode = 248;
        HVX3VLLELSensor.HCLinkToLELScale = linked ? 1 : 0;
        HVX3VLLELSensor.HCCalGasIndex = 3;
        // The ratio is set to the chosen gas's LEL, so the printed ratio shows that LEL divided by
        // 100 to two decimals: an LEL of 500 prints "5.00".
        HVX3VLLELSensor.HCCalGasRatio = CombustibleGases[3].LEL;
        PrintFrom(Halvex3Model, O2Bit | LELBit);
        const Rows rows = ReadDatabase(DatabasePath());
        EXPECT_EQ(Value(rows, "Settings_HC", "HC_Link_PPM_Scale_To_LEL"), linked ? "True" : "False");
        // Linked, the gas type and ratio print and the concentration and its label are two spaces.
        // Unlinked, the concentration prints and the type and ratio labels are one space.
        if (linked) {
            EXPECT_EQ(Value(rows, "Settings_HC", "HC_PPM_Gas_Type"), CombustibleGases[3].Name);
            EXPECT_EQ(Value(rows, "Settings_HC", "HC_PPM_Gas_Ratio"),
                      "100% LEL = " + Format(CombustibleGases[3].LEL / 100.0, "0.00") + "% by Vol.");
            EXPECT_EQ(Value(rows, "Settings_HC", "HC_Gas_Concentr"), "  ");
            EXPECT_EQ(Value(rows, "Labels_HC_Sensor", "lbl_HC_Gas_Cal_Concent"), "  ");
            EXPECT_EQ(Value(rows, "Labels_HC_Sensor", "lbl_HC_PPM_Gas_Type"), "LEL Gas Type");
        } else {
            EXPECT_EQ(Value(rows, "Settings_HC", "HC_PPM_Gas_Type"), " ");
            EXPECT_NE(Value(rows, "Settings_HC", "HC_Gas_Concentr").trimmed(), "");
            EXPECT_EQ(Value(rows, "Labels_HC_Sensor", "lbl_HC_Gas_Cal_Concent"), "Cal Gas Concentration");
            EXPECT_EQ(Value(rows, "Labels_HC_Sensor", "lbl_HC_PPM_Gas_Type"), " ");
            EXPECT_EQ(Value(rows, "Labels_HC_Sensor", "lbl_HC_PPM_Gas_Ratio"), " ");
        }
        UnloadForm<frmVexaConfig>();
    }
}

TEST_F(ConfigReport, AVexaLiteWithCOAndWithoutTOX2InFrench) {
    HVX3VLTOX1Sensor.GasName = "CO";
    // Labels are taken from the French UI texts; TearDown loads English again.
    Language = "Francais";
    LoadUITexts();
    PrintFrom(VexaLiteModel, O2Bit | LELBit | TOX1Bit);
    const Rows rows = ReadDatabase(DatabasePath());
    // A CO channel in TOX1 prints no decimal-point setting, only a space in both value and label.
    EXPECT_EQ(Value(rows, "Settings_TOX1", "TOX1_Dec_Pt"), " ");
    EXPECT_EQ(Value(rows, "Labels_TOX1_Sensor", "lbl_Dec_Pt_TOX1"), " ");
    EXPECT_EQ(Value(rows, "Labels_TOX1_Sensor", "lbl_TOX1_Ceiling"), UIText(437) + " CO");
    // TOX2 is not fitted, so its fields print a space; the HC and TOX3 labels are blank on a Vexa
    // Lite too.
    for (const char* field : {"TOX2_Ceiling_Alarm", "TOX2_Name", "TOX2_Serial_Num", "TOX2_Zero_Cal_Date1"})
        EXPECT_EQ(Value(rows, "Settings_TOX2", field), " ") << field;
    EXPECT_EQ(Value(rows, "Labels_TOX2_Sensor", "lbl_TOX2_Ceiling"), " ");
    EXPECT_EQ(Value(rows, "Labels_HC_Sensor", "lbl_HC_Ceiling"), " ");
    EXPECT_EQ(Value(rows, "Labels_TOX3_Sensor", "lbl_TOX3_Ceiling"), " ");
    EXPECT_EQ(Value(rows, "Labels_General", "lbl_Config"), UIText(400));
}

TEST_F(ConfigReport, ThePdfShowsTheConfigurationAndTheLogo) {
    // A dark red PNG is written as the user logo; the PDF must hold exactly one image.
    QFile logo(app.file("logo.png"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.write(PngPicture(Qt::darkRed));
    logo.close();
    UserLogo = app.file("logo.png");
    PrintFrom(VexaLiteModel, O2Bit | LELBit | TOX1Bit | TOX2Bit);
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = PdfText(pdfs[0]).simplified();
    for (const char* shown : {"Vexa Lite Configuration Settings", "O2 Low:", "H2S Ceiling:", "SO2 TWA:", "ANNA",
                              "TANK 1", "3/4/2026 3:07:09 PM", "Users", "Locations"})
        EXPECT_TRUE(text.contains(shown)) << shown;
    EXPECT_EQ(PdfImageCount(pdfs[0]), 1);
}

// The calibration history prints a zero and a span row for each fitted
// sensor only (the O2 sensor's zero row alone), closed up in the dialog's
// order, and the report ends on the page its content ends on.
TEST_F(ConfigReport, TheCalibrationHistoryPrintsTheFittedSensorsClosedUp) {
    const struct {
        const char* name;
        int model;
        quint8 installed;
        bool hc;
        QStringList sensors;
        int pages;
    } cases[] = {
        {"Vexa Lite without TOX2", VexaLiteModel, O2Bit | LELBit | TOX1Bit, false, {"O2", "LEL", "H2S"}, 1},
        {"Vexa Lite with toxic sensors only", VexaLiteModel, TOX1Bit | TOX2Bit, false, {"H2S", "SO2"}, 1},
        {"Halvex 3 without TOX2", Halvex3Model, O2Bit | LELBit | TOX1Bit | TOX3Bit, false, {"O2", "LEL", "H2S", "NO2"}, 2},
        {"Halvex 3 with every sensor", Halvex3Model, O2Bit | LELBit | TOX1Bit | TOX2Bit | TOX3Bit, true,
         {"O2", "LEL", "HC", "H2S", "SO2", "NO2"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetConfigRecords();
        if (c.hc) HVX3VLLELSensor.SensorTypeCode = 248;
        PrintFrom(c.model, c.installed);
        ASSERT_EQ(pdfs.size(), 1);
        QStringList withSpan = c.sensors;
        // Span rows are expected for every sensor except O2, which keeps zero calibrations only.
        withSpan.removeAll("O2");
        const QStringList faults = CalHistoryFaults(pdfs[0], c.sensors, withSpan, c.pages);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        // The users and locations lists come last, so the last page holds "ANNA".
        EXPECT_TRUE(PdfPages(pdfs[0]).last().contains("ANNA"));  // the lists end the report
        UnloadForm<frmVexaConfig>();
    }
}

// ---- Printer and failures ----------------------------------------------------------

TEST_F(ConfigReport, ThePrinterPrintsOneRunPerCopyAndACancelPrintsNothingQuietly) {
    // With preview off, the report goes to the printer. Copies of -1 and 0 give no jobs and no
    // message box; 3 gives three jobs.
    ShowPrintPreview = false;
    for (const int copies : {-1, 0, 3}) {
        PrinterStandInScope printer;
        PrinterDialogScope dialog(copies);
        PrintFrom(VexaLiteModel, O2Bit);
        // The print dialog must be shown once, with the same flags in every case.
        EXPECT_EQ(dialog.shownFlags, QList<int>{0x10000C});
        EXPECT_EQ(printer.jobs.size(), std::max(copies, 0));
        if (!printer.jobs.isEmpty()) {
            EXPECT_TRUE(PdfText(printer.jobs.last()).simplified().contains("Vexa Lite Configuration Settings"));
        }
        UnloadForm<frmVexaConfig>();
    }
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(ConfigReport, WithoutAPrinterThePrinterMessageIsShown) {
    ShowPrintPreview = false;
    // No printer scope is made, so the print fails with the printer message.
    PrinterDialogScope dialog(1);
    PrintFrom(VexaLiteModel, O2Bit);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "No printer is installed");
    EXPECT_TRUE(boxes.calls()[0].prompt.endsWith("A printer MUST BE installed in order to print reports!"));
}

TEST_F(ConfigReport, AMissingDesignIsNamedAndTheOldDatabaseAndTheUsersFilesStay) {
    // Old files whose content is their own name; after the failure they must still hold exactly
    // that.
    for (const QString& name : {QString("VexaConfig.db"), QString("VexaConfig.txt")}) {
        QFile file(DataDir + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
    }
    // With the design gone, the missing-files box names it and no report is shown.
    QFile::remove(ReportsDir + "VexaConfig.rpt");
    PrintFrom(Halvex3Model, O2Bit);
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls()[0].title, "Fenlor Missing Files");
    EXPECT_TRUE(boxes.calls()[0].prompt.startsWith(ReportsDir + "VexaConfig.rpt file is missing."));
    EXPECT_TRUE(titles.isEmpty());
    for (const QString& name : {QString("VexaConfig.db"), QString("VexaConfig.txt")}) {
        QFile file(DataDir + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), name.toUtf8());
    }
}

TEST_F(ConfigReport, ADatabaseThatCannotBeMadeNamesBothFiles) {
    QFile user(DataDir + "VexaConfig.txt");
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("notes");
    user.close();
    const QString dataFolder = DataDir;
    // Two ways for the database to fail: a DataDir folder that does not exist, and a folder called
    // VexaConfig.db in the real folder.
    for (const QString& dataDir : {app.path() + "/no such folder/", QString()}) {
        if (dataDir.isEmpty())
            QDir(DataDir).mkpath("VexaConfig.db");  // something in the way that is not a database
        else
            DataDir = dataDir;
        // A recorder made for each case, so each case counts only its own message box.
        MsgBoxRecorder recorder;
        PrintFrom(VexaLiteModel, O2Bit);
        ASSERT_EQ(recorder.calls().size(), 1) << dataDir.toStdString();
        const MsgBoxCall& box = recorder.calls()[0];
        EXPECT_EQ(box.title, "Vexa Lite Printing Error");
        // The prompt gives error 3051 and names both the report design and the database path.
        EXPECT_TRUE(box.prompt.startsWith("         Error # was:  3051\r\nError Description: ")) << box.prompt.toStdString();
        EXPECT_TRUE(box.prompt.contains("\r\n\r\nReport File: " + ReportsDir + "VexaConfig.rpt\r\n\r\nDatabase File: " +
                                        DataDir + "VexaConfig.db"));
        EXPECT_FALSE(box.prompt.contains("file is missing"));
        EXPECT_EQ(box.buttons, Mb::Critical);
        EXPECT_TRUE(titles.isEmpty());
        UnloadForm<frmVexaConfig>();
        // DataDir is put back after each case, so the second case and the final check use the real
        // folder.
        DataDir = dataFolder;
    }
    QFile notes(DataDir + "VexaConfig.txt");
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    // The user's notes file stays as it was after both failures.
    EXPECT_EQ(notes.readAll(), "notes");
}

}  // namespace
}  // namespace fenlor::test
